#pragma once
// One-line database calls on a transaction, for code that runs a statement once and reads what
// it returned:
//
//     for (const db::Row& row : db::rows(tr, "select da_name from damdang where da_code = :code",
//                                        {{"code", code}}))
//         names << row.text("da_name");
//
// Each call prepares its statement on a db::Query of its own, on the database the transaction
// was started on (else its default database), and fetches every row at once, as Query::open
// does; reading a row costs what reading the Query costs. A statement run many times in a loop
// keeps one Query, which is prepared once.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>
#include <type_traits>

#include "platform/db/DbError.h"
#include "platform/db/Query.h"

namespace db {

class Transaction;

// A value for a ":name" parameter of the statement.
struct Param {
    QString name;
    QVariant value;  // a null QVariant binds NULL
};
using Params = QList<Param>;

// A field name as the caller has it: a literal in UTF-8 or a QString. Names are in any case.
class FieldName {
  public:
    FieldName(const char* name) : utf8_(name) {}
    FieldName(const QString& name) : text_(&name) {}

  private:
    friend class Row;
    const char* utf8_ = nullptr;
    const QString* text_ = nullptr;
};

// One fetched row. It keeps the fetched rows it belongs to alive, so it may outlive the Rows
// that gave it. A NULL reads as the empty text and as zero (isNull tells it apart); a name the
// row does not hold throws DbError.
class Row {
  public:
    Row(std::shared_ptr<const Query> rows, int index) : q_(std::move(rows)), row_(index) {}

    QString text(FieldName name) const { return field(name).asString(); }
    qint64 integer(FieldName name) const { return field(name).asInt64(); }
    double number(FieldName name) const { return field(name).asFloat(); }
    bool isNull(FieldName name) const { return field(name).isNull(); }
    QVariant value(FieldName name) const { return field(name).value(); }  // null for NULL
    // Money columns will read here as the exact money type (whole won), beside number(), once
    // that type exists in platform/; until then money reads as number().

    Field field(FieldName name) const {
        const int col = name.utf8_ ? q_->fieldIndex(name.utf8_) : q_->fieldIndex(*name.text_);
        if (col < 0) missingField(name);
        return q_->fieldAt(col, row_);
    }
    Field field(int column) const { return q_->fieldAt(column, row_); }
    int index() const { return row_; }

  private:
    friend class Rows;
    [[noreturn]] static void missingField(FieldName name);
    std::shared_ptr<const Query> q_;
    int row_;
};

// Every row a statement returned, in order; iterable with a range-for.
class Rows {
  public:
    explicit Rows(std::shared_ptr<const Query> rows) : q_(std::move(rows)) {}

    int size() const { return q_->recordCount(); }
    bool empty() const { return q_->recordCount() == 0; }
    Row operator[](int i) const { return Row(q_, i); }
    int columnCount() const { return q_->fieldCount(); }
    QString columnName(int i) const { return q_->fieldName(i); }
    // The column of that name, in any case; -1 when the statement does not return it.
    int columnIndex(const QString& name) const { return q_->fieldIndex(name); }
    int columnIndex(const char* name) const { return q_->fieldIndex(name); }

    class iterator {
      public:
        const Row& operator*() const { return row_; }
        const Row* operator->() const { return &row_; }
        iterator& operator++() {
            ++row_.row_;
            return *this;
        }
        bool operator==(const iterator& o) const { return row_.row_ == o.row_.row_; }
        bool operator!=(const iterator& o) const { return row_.row_ != o.row_.row_; }

      private:
        friend class Rows;
        explicit iterator(Row row) : row_(std::move(row)) {}
        Row row_;  // one Row moved along the rows: no reference count is taken per row
    };
    iterator begin() const { return iterator(Row(q_, 0)); }
    iterator end() const { return iterator(Row(nullptr, size())); }

  private:
    std::shared_ptr<const Query> q_;
};

// Runs a select (or any statement that returns rows) with its ":name" parameters bound, and
// returns every row. Every parameter needs a value; NULL is bound as a null QVariant.
Rows rows(Transaction& tr, const QString& sql, const Params& params = {});

// The first row of rows(), or nothing when the statement returns no row.
std::optional<Row> firstRow(Transaction& tr, const QString& sql, const Params& params = {});

// The first column of the first row as T, or nothing when the statement returns no row or that
// value is NULL: "select max(...)" of an empty table and a missing row read alike. T is QString,
// an integer type, double, bool, QDate, QDateTime, QByteArray or QVariant.
template <class T>
std::optional<T> scalar(Transaction& tr, const QString& sql, const Params& params = {});

// Runs a statement that returns no rows (insert, update, delete, execute procedure) and returns
// the number of rows it changed.
qint64 exec(Transaction& tr, const QString& sql, const Params& params = {});

// Runs "insert ... returning" (or another statement with an output row) and returns that row.
// Throws DbError when the statement has no output row.
Row insertReturning(Transaction& tr, const QString& sql, const Params& params = {});

// Runs a statement as it stands, without ":name" parameters: an EXECUTE BLOCK whose body uses
// its own ":variables". Returns the rows it changed as Firebird counts them.
qint64 execRaw(Transaction& tr, const QString& sql);

// Sets the variable `name` of the transaction's own context (rdb$set_context in
// USER_TRANSACTION), which the file's triggers and procedures read; a null value takes it away.
void setContext(Transaction& tr, const char* name, const QVariant& value);

// ---- implementation

namespace detail {
template <class T>
T fieldAs(const Field& f) {
    if constexpr (std::is_same_v<T, QString>)
        return f.asString();
    else if constexpr (std::is_same_v<T, bool>)
        return f.asInt64() != 0;
    else if constexpr (std::is_integral_v<T>)
        return T(f.asInt64());
    else if constexpr (std::is_floating_point_v<T>)
        return T(f.asFloat());
    else if constexpr (std::is_same_v<T, QByteArray>)
        return f.asBytes();
    else if constexpr (std::is_same_v<T, QVariant>)
        return f.value();
    else if constexpr (std::is_same_v<T, QDate>)
        return f.value().toDate();
    else if constexpr (std::is_same_v<T, QDateTime>)
        return f.value().toDateTime();
    else
        static_assert(!sizeof(T),
                      "db::scalar reads QString, integers, double, bool, QDate, "
                      "QDateTime, QByteArray or QVariant");
}
}  // namespace detail

template <class T>
std::optional<T> scalar(Transaction& tr, const QString& sql, const Params& params) {
    const Rows all = rows(tr, sql, params);
    if (all.empty()) return std::nullopt;
    const Field f = all[0].field(0);
    if (f.isNull()) return std::nullopt;
    return detail::fieldAs<T>(f);
}

}  // namespace db

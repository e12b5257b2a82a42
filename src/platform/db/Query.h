#pragma once
#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

#include "platform/db/NamedParams.h"
#include "platform/db/ParamBinder.h"
#include "platform/db/RowStore.h"

namespace Firebird {
class IStatement;
class IResultSet;
class IMessageMetadata;
}  // namespace Firebird

namespace db {

class Database;
class Transaction;

// A statement with named parameters (":name") on a database and transaction. A select is
// fetched whole when opened, and the rows are then walked with first/next/eof and read with
// fieldByName. Any other statement runs with execSql; its output row, if it has one
// ("insert ... returning", "execute procedure"), is read the same way.
class Query : public QObject {
    Q_OBJECT
  public:
    explicit Query(QObject* parent = nullptr);
    ~Query() override;

    // Guarded: a query may outlive the components it points at (children of one owner are
    // destroyed in the order they were made).
    QPointer<Database> database;
    QPointer<Transaction> transaction;

    // The statement text. Changing it closes the query and forgets the bound values.
    void clearSql();
    void addSql(const QString& line);
    void setSql(const QString& text);
    // A statement sent as it stands, without ":name" parameters: an EXECUTE BLOCK whose body
    // uses its own ":variables". It takes no bound values.
    void setRawSql(const QString& text);
    bool rawSql() const { return raw_; }
    QString sql() const { return lines_.join(u'\n'); }

    // Binds a value to every occurrence of :name. A null QVariant binds NULL; QString, integer,
    // double, bool, QByteArray (a BLOB), QDate and QDateTime are understood. Names that the
    // statement does not hold are refused. A parameter left unbound is an error when the
    // statement runs: NULL is bound as a value of its own (setNull).
    void bind(const QString& name, const QVariant& value);
    void setNull(const QString& name) { bind(name, QVariant()); }
    QStringList paramNames() const;

    void open();     // runs a select and fetches every row; the first row becomes current
    void execSql();  // runs any statement; keeps its output row if it returns one
    void close();    // forgets the rows; the statement stays prepared
    // A select of many rows, read as they are needed: runs it and fetches up to `rows` rows,
    // keeping the cursor open on the transaction; fetchMore() appends up to `rows` more (every
    // row left with a negative count). allFetched() once the last row is read; close() (or a
    // new open) ends the cursor. The transaction must stay open meanwhile.
    // A cursor that a lost connection ended keeps the rows read so far; the next fetchMore()
    // says in Korean (listCutOffText()) that the list must be searched again, and from then on
    // nothing more is read. It never touches the connection made since.
    void openPartial(int rows);
    void fetchMore(int rows);
    bool allFetched() const { return cursor_ == nullptr && !cutOff_; }
    static QString listCutOffText();
    void unprepare();

    bool active() const { return active_; }
    bool eof() const { return cur_ >= recordCount(); }
    bool isEmpty() const { return recordCount() == 0; }
    void first() { cur_ = 0; }
    void next() {
        if (cur_ < recordCount()) ++cur_;
    }
    void moveTo(int row) { cur_ = row; }
    int recNo() const { return cur_; }
    int recordCount() const { return store_.rowCount(); }
    qint64 rowsAffected() const { return affected_; }

    int fieldCount() const { return store_.columnCount(); }
    QString fieldName(int i) const { return store_.column(i).name; }
    // -1 when absent, names in any case; a name in UTF-8 is looked up as well.
    int fieldIndex(const QString& name) const { return store_.fieldIndex(name); }
    int fieldIndex(const char* name) const { return store_.fieldIndex(name); }
    // Throws DbError naming a field the statement does not return.
    Field fieldByName(const QString& name) const {
        const int i = store_.fieldIndex(name);
        if (i < 0) missingField(name);
        return Field(&store_, i, cur_);
    }
    Field field(int i) const { return Field(&store_, i, cur_); }
    qint64 columnSearches() const { return store_.columnSearches(); }
    Field fieldAt(int column, int row) const { return Field(&store_, column, row); }

  private:
    friend class Database;
    // Its database lets go of the attachment the statement was prepared on: the cursor and the
    // statement end now, while the attachment still holds them.
    void attachmentEnding();
    [[noreturn]] static void missingField(const QString& name);
    void parse();
    void requireRunnable();
    void prepare();
    bool isSelect() const;
    // Closes, prepares and refuses any statement but a select.
    void prepareSelect();
    void bindInput(std::vector<unsigned char>& in);
    void fetchAll(std::vector<unsigned char>& in);
    void endCursor();

    QStringList lines_;
    ParsedSql parsed_;
    bool parsedValid_ = false;
    bool raw_ = false;
    ParamBinder params_;

    Firebird::IStatement* stmt_ = nullptr;
    QPointer<Database> stmtDb_;  // the database that holds stmt_ among its queries
    quint64 stmtGeneration_ = 0;
    Firebird::IMessageMetadata* outMeta_ = nullptr;
    unsigned stmtType_ = 0;

    RowStore store_;
    Firebird::IResultSet* cursor_ = nullptr;  // a select of openPartial not yet read through
    unsigned cursorMessage_ = 0;
    bool cutOff_ = false;  // the cursor went with a lost connection before it was read through
    int cur_ = 0;
    bool active_ = false;
    qint64 affected_ = 0;
};

}  // namespace db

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

namespace Firebird {
class IStatement;
class IMessageMetadata;
}  // namespace Firebird

namespace db {

class Database;
class Transaction;
class Query;

// One field of the query's current row. A NULL reads as the empty text and as zero.
class Field {
public:
    Field(const Query* q, int col, int row) : q_(q), col_(col), row_(row) {}
    bool isNull() const;
    QString asString() const;
    double asFloat() const;
    qint64 asInt64() const;
    int asInteger() const { return int(asInt64()); }
    QByteArray asBytes() const;
    QVariant value() const;  // null QVariant for NULL
    QString name() const;

private:
    const char* cell() const;
    const Query* q_;
    int col_;
    int row_;
};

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
    int recordCount() const { return int(rows_.size()); }
    qint64 rowsAffected() const { return affected_; }

    int fieldCount() const { return int(cols_.size()); }
    QString fieldName(int i) const;
    int fieldIndex(const QString& name) const;  // -1 when absent, names in any case
    int fieldIndex(const char* name) const;     // the same for a name in UTF-8
    Field fieldByName(const QString& name) const;
    Field field(int i) const { return Field(this, i, cur_); }

private:
    friend class Field;
    struct Column {
        QString name;
        unsigned type;  // SQL_* without the nullable bit
        int subType;
        unsigned length;
        int scale;
        unsigned charset;
        unsigned offset;
        unsigned nullOffset;
    };
    struct Param {
        unsigned type;
        unsigned length;
        int scale;
        int subType;
        unsigned charset;
    };

    int lookUpFieldIndex(const QString& name) const;
    int lookUpFieldIndex(const char* name) const;
    void parse();
    void requireRunnable();
    void prepare();
    void bindInput(std::vector<unsigned char>& buffer);
    void describeOutput();
    void fetchAll(std::vector<unsigned char>& in);
    void appendRow(const unsigned char* msg);
    char* reserveRow(size_t bytes);

    QStringList lines_;
    ParsedSql parsed_;
    bool parsedValid_ = false;
    QHash<QString, QVariant> values_;

    Firebird::IStatement* stmt_ = nullptr;
    quint64 stmtGeneration_ = 0;
    Firebird::IMessageMetadata* inMeta_ = nullptr;   // as the statement describes its input
    Firebird::IMessageMetadata* outMeta_ = nullptr;
    Firebird::IMessageMetadata* sendMeta_ = nullptr;  // the input as we send it
    std::vector<Param> sendSig_;
    std::vector<Param> inParams_;
    unsigned stmtType_ = 0;

    std::vector<Column> cols_;
    QHash<QString, int> colIndex_;
    std::vector<const char*> rows_;
    struct Block {
        explicit Block(size_t n);
        ~Block();
        Block(const Block&) = delete;
        Block& operator=(const Block&) = delete;
        char* data = nullptr;
        size_t size;
        bool mapped;
    };
    std::vector<std::unique_ptr<Block>> blocks_;
    size_t blockUsed_ = 0, blockSize_ = 0;
    std::vector<QByteArray> blobs_;
    struct NameSlot {
        QString name;
        int index = -1;
    };
    static constexpr size_t kNameCacheSize = 32;
    mutable NameSlot nameCache_[kNameCacheSize];
    struct Utf8NameSlot {
        const char* key = nullptr;
        char text[32];  // the name it was found by, so that a reused buffer is not mistaken
        int index = -1;
    };
    mutable Utf8NameSlot utf8NameCache_[kNameCacheSize];
    bool raw_ = false;
    bool narrowOffsets_ = true;  // cell offsets of two bytes rather than four
    int cur_ = 0;
    bool active_ = false;
    qint64 affected_ = 0;
};

}  // namespace db

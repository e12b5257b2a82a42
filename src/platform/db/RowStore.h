#pragma once
// The rows a statement returned, copied out of Firebird's message buffers into blocks of memory
// of their own, and the fields read from them.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <vector>

namespace Firebird {
class IAttachment;
class IMessageMetadata;
class IResultSet;
class ITransaction;
}  // namespace Firebird

namespace db {

class RowStore;

// One field of one stored row. A NULL reads as the empty text and as zero.
class Field {
  public:
    Field(const RowStore* rows, int col, int row) : rows_(rows), col_(col), row_(row) {}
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
    const RowStore* rows_;
    int col_;
    int row_;
};

// Rows of one statement's output: texts as length and bytes, CHAR texts without their padding,
// fixed-size values as they are, BLOBs read whole. Columns are found by name in any case.
class RowStore {
  public:
    struct Column {
        QString name;
        unsigned type;  // SQL_* without the nullable bit
        int subType;
        unsigned length;
        int scale;
        unsigned charset;
        unsigned offset;
        unsigned nullOffset;
        double divisor;  // 10^-scale for a scaled integer, else 1
    };

    // Takes the columns of a statement's output message; forgets the rows.
    void describe(Firebird::IMessageMetadata* meta);
    // Forgets the rows; the columns stay.
    void clear();
    // Copies every row of an open cursor (message buffers of messageLength bytes) and closes it.
    // BLOBs are read through the attachment and transaction.
    void fetchAll(Firebird::IResultSet* rs, unsigned messageLength, Firebird::IAttachment* att,
                  Firebird::ITransaction* tr);
    // Copies up to `rows` rows of an open cursor (all that are left when negative). True when
    // the cursor was read through, and then closed; on a failure the cursor is released.
    bool fetchSome(Firebird::IResultSet* rs, unsigned messageLength, Firebird::IAttachment* att,
                   Firebird::ITransaction* tr, int rows);
    // Copies one output message.
    void append(const unsigned char* msg, Firebird::IAttachment* att, Firebird::ITransaction* tr);

    int rowCount() const { return int(rows_.size()); }
    bool empty() const { return rows_.empty(); }
    int columnCount() const { return int(cols_.size()); }
    const Column& column(int i) const { return cols_.at(size_t(i)); }
    const QByteArray& blob(uint32_t index) const { return blobs_[index]; }

    int fieldIndex(const QString& name) const;  // -1 when absent, names in any case
    int fieldIndex(const char* name) const;     // the same for a name in UTF-8
    // How many of those lookups searched the columns, not finding the name among the last ones
    // asked: what reading fields by name costs a loop beyond reading them.
    qint64 columnSearches() const { return searches_; }

  private:
    friend class Field;
    int lookUpFieldIndex(const QString& name) const;
    int lookUpFieldIndex(const char* name) const;
    char* reserveRow(size_t bytes);
    template <bool narrow>
    void appendRow(const unsigned char* msg, Firebird::IAttachment* att,
                   Firebird::ITransaction* tr);
    QString text(int col, const char* cell) const;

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
        bool recent = false;  // found again since the search for a free slot last passed it
    };
    static constexpr size_t kNameCacheSize = 32;
    static constexpr int kNotCached = -2;
    // Where the slots in use end, which one a loop's next name is likely in, and where the search
    // for a slot a new name may take starts once all are used.
    struct NameRing {
        size_t used = 0, next = 0, hand = 0;
    };
    template <class Slot, class Same>
    static int cachedIndex(Slot* cache, NameRing& ring, Same same);
    template <class Slot>
    static Slot& slotFor(Slot* cache, NameRing& ring);
    mutable NameSlot nameCache_[kNameCacheSize];
    mutable NameRing nameRing_;
    struct Utf8NameSlot {
        const char* key = nullptr;
        char text[32];  // the name it was found by, so that a reused buffer is not mistaken
        int index = -1;
        bool recent = false;
    };
    mutable Utf8NameSlot utf8NameCache_[kNameCacheSize];
    mutable NameRing utf8NameRing_;
    mutable qint64 searches_ = 0;
    bool narrowOffsets_ = true;  // cell offsets of two bytes rather than four
    size_t rowMost_ = 0;         // the bytes of the widest row the columns allow
    // The texts made for each column, kept by their bytes: a list meets the same dates, classes,
    // customers and products again and again, and a text met before is handed out shared
    // instead of made anew. A column's table starts small and grows while new texts keep
    // missing it, up to a bound: a read of a few rows costs no more than before, and a long one
    // finds its products and customers there.
    // A slot keeps a copy of the bytes it was made from (in the slot, or beside it for a long
    // text), so that telling a text met before costs no visit to the row it was first read
    // from: a walk of a long list would otherwise meet a far-away row at each product name.
    static constexpr uint16_t kSlotBytes = 24;
    struct TextSlot {
        QString text;
        std::unique_ptr<char[]> longBytes;  // a text of more than kSlotBytes bytes
        uint32_t hash = 0;
        uint16_t len = 0;
        bool used = false;
        char bytes[kSlotBytes];
        const char* data() const { return len <= kSlotBytes ? bytes : longBytes.get(); }
        bool holds(uint32_t h, const char* b, uint16_t n) const;
        void take(uint32_t h, const char* b, uint16_t n);
    };
    struct ColumnTexts {
        std::unique_ptr<TextSlot[]> table;
        uint32_t mask = 0;    // the number of slots less one
        uint32_t misses = 0;  // since the table last grew
        const TextSlot* last = nullptr;
        const char* lastCell = nullptr;  // the cell last read, whose text is last's
    };
    static constexpr uint32_t kTextSlotsFirst = 16, kTextSlotsMost = 4096;
    static void growTexts(ColumnTexts& t);
    mutable std::vector<ColumnTexts> texts_;
};

}  // namespace db

#include "platform/db/RowStore.h"

#include <sys/mman.h>

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <mutex>
#include <type_traits>

#include "platform/db/Fb.h"

namespace db {

using namespace Firebird;

namespace {

constexpr uint32_t kNullCell = ~uint32_t(0);
constexpr uint16_t kNullCell16 = uint16_t(~0u);

qint64 asInt64Raw(const char* p, unsigned type) {
    switch (type) {
        case SQL_SHORT: {
            int16_t v;
            std::memcpy(&v, p, 2);
            return v;
        }
        case SQL_LONG: {
            int32_t v;
            std::memcpy(&v, p, 4);
            return v;
        }
        default: {
            int64_t v;
            std::memcpy(&v, p, 8);
            return v;
        }
    }
}

qint64 pow10(int n) {
    qint64 r = 1;
    while (n-- > 0) r *= 10;
    return r;
}

// An integer with a decimal scale, written out exactly.
QString scaledText(qint64 v, int scale) {
    if (scale >= 0) return QString::number(v * pow10(scale));
    const qint64 p = pow10(-scale);
    const bool neg = v < 0;
    const quint64 a = neg ? quint64(-(v + 1)) + 1 : quint64(v);
    QString frac = QString::number(a % quint64(p)).rightJustified(-scale, u'0');
    return (neg ? QStringLiteral("-") : QString()) + QString::number(a / quint64(p)) + u'.' + frac;
}

QByteArray readBlob(IAttachment* att, ITransaction* tr, const ISC_QUAD* id) {
    QByteArray out;
    fb::Status st;
    IBlob* blob = att->openBlob(&st, tr, const_cast<ISC_QUAD*>(id), 0, nullptr);
    try {
        char buf[32768];
        for (;;) {
            unsigned len = 0;
            const int r = blob->getSegment(&st, sizeof buf, buf, &len);
            if (r == IStatus::RESULT_OK || r == IStatus::RESULT_SEGMENT)
                out.append(buf, len);
            else
                break;
        }
        blob->close(&st);
    } catch (...) {
        blob->release();
        throw;
    }
    return out;
}

}  // namespace

void RowStore::describe(IMessageMetadata* meta) {
    clear();
    fb::Status st;
    for (NameSlot& slot : nameCache_) slot = NameSlot();
    for (Utf8NameSlot& slot : utf8NameCache_) slot.key = nullptr;
    nameRing_ = NameRing();
    utf8NameRing_ = NameRing();
    cols_.clear();
    colIndex_.clear();
    const unsigned n = meta->getCount(&st);
    for (unsigned i = 0; i < n; ++i) {
        Column c;
        c.name = QString::fromUtf8(meta->getAlias(&st, i)).toUpper();
        c.type = meta->getType(&st, i) & ~1u;
        c.subType = meta->getSubType(&st, i);
        c.length = meta->getLength(&st, i);
        c.scale = meta->getScale(&st, i);
        c.charset = meta->getCharSet(&st, i);
        c.offset = meta->getOffset(&st, i);
        c.nullOffset = meta->getNullOffset(&st, i);
        c.divisor = c.scale < 0 ? double(pow10(-c.scale)) : 1.0;
        if (!colIndex_.contains(c.name)) colIndex_.insert(c.name, int(i));
        cols_.push_back(c);
    }
    size_t widest = 0;
    for (const Column& c : cols_) widest += c.type == SQL_BLOB ? 4 : 2 + c.length;
    narrowOffsets_ = widest < kNullCell16;
    rowMost_ = widest;
    texts_.clear();
    texts_.resize(cols_.size());
}

void RowStore::clear() {
    rows_.clear();
    blocks_.clear();
    blockUsed_ = blockSize_ = 0;
    blobs_.clear();
    // The cells the texts were made from go with the blocks.
    for (ColumnTexts& t : texts_) t = ColumnTexts();
}

// Row storage grows in blocks that double from small to a few megabytes, so that a look-up of
// one row costs little and a million rows take a few dozen blocks. Large blocks come mapped
// with their pages present: touching a fresh page at a time costs more than copying the row.
namespace {
// Large blocks given back by closed queries, kept for the next large read (lists are opened
// again and again) up to a limit, so that their pages need not be made anew each time.
struct BlockPool {
    std::mutex lock;  // queries of other threads (a read that must not wait) share the pool
    std::vector<std::pair<char*, size_t>> free;
    size_t kept = 0;
    static constexpr size_t kLimit = size_t(64) << 20;
    ~BlockPool() {
        for (auto& [p, n] : free) munmap(p, n);
    }
};
BlockPool& pool() {
    static BlockPool p;
    return p;
}
}  // namespace

RowStore::Block::Block(size_t n) : size(n), mapped(n >= (size_t(2) << 20)) {
    if (mapped) {
        std::lock_guard<std::mutex> guard(pool().lock);
        auto& fp = pool().free;
        for (auto it = fp.begin(); it != fp.end(); ++it) {
            if (it->second == n) {
                data = it->first;
                pool().kept -= n;
                fp.erase(it);
                return;
            }
        }
        void* m = mmap(nullptr, n, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (m != MAP_FAILED) {
            data = static_cast<char*>(m);
            return;
        }
        mapped = false;
    }
    data = new char[n];
}

RowStore::Block::~Block() {
    if (!mapped) {
        delete[] data;
        return;
    }
    std::lock_guard<std::mutex> guard(pool().lock);
    if (pool().kept + size <= BlockPool::kLimit) {
        pool().free.emplace_back(data, size);
        pool().kept += size;
    } else {
        munmap(data, size);
    }
}

char* RowStore::reserveRow(size_t bytes) {
    if (blocks_.empty() || blockUsed_ + bytes > blockSize_) {
        const size_t next =
            blocks_.empty() ? size_t(16) << 10 : std::min(blockSize_ * 2, size_t(8) << 20);
        blockSize_ = std::max(bytes, next);
        blocks_.push_back(std::make_unique<Block>(blockSize_));
        blockUsed_ = 0;
    }
    char* p = blocks_.back()->data + blockUsed_;
    blockUsed_ += bytes;
    return p;
}

// Copies one fetched row into the row store: texts as length and bytes, CHAR texts
// without their padding, fixed-size values as they are, BLOBs read whole. The row is written in
// one pass into room for the largest row the columns allow, and the room it did not take goes
// back to the block; a row whose columns could make it wide is measured first instead, so that
// wide columns do not take a block a row.
void RowStore::append(const unsigned char* msg, IAttachment* att, ITransaction* tr) {
    if (narrowOffsets_)
        appendRow<true>(msg, att, tr);
    else
        appendRow<false>(msg, att, tr);
}

// The row starts with the offset of each of its cells (two bytes each where the widest row the
// columns allow fits them), so that nothing beside the rows grows with the row count.
template <bool narrow>
void RowStore::appendRow(const unsigned char* msg, IAttachment* att, ITransaction* tr) {
    using Offset = std::conditional_t<narrow, uint16_t, uint32_t>;
    constexpr Offset kNull = narrow ? Offset(kNullCell16) : Offset(kNullCell);
    const size_t ncols = cols_.size();
    size_t most = rowMost_;
    if (most > 16384) {
        most = 0;
        for (const Column& c : cols_) {
            if (*reinterpret_cast<const short*>(msg + c.nullOffset)) continue;
            if (c.type == SQL_VARYING)
                most += 2 + *reinterpret_cast<const uint16_t*>(msg + c.offset);
            else
                most += c.type == SQL_BLOB ? 4 : 2 + c.length;
        }
    }
    const size_t head = ncols * sizeof(Offset);
    most = (head + most + 3) & ~size_t(3);
    char* start = reserveRow(most);
    rows_.push_back(start);
    Offset* cells = reinterpret_cast<Offset*>(start);
    char* row = start + head;
    uint32_t pos = 0;
    for (size_t i = 0; i < ncols; ++i) {
        const Column& c = cols_[i];
        if (*reinterpret_cast<const short*>(msg + c.nullOffset)) {
            cells[i] = kNull;
            continue;
        }
        cells[i] = Offset(pos);
        const unsigned char* src = msg + c.offset;
        switch (c.type) {
            case SQL_VARYING: {
                uint16_t len;
                std::memcpy(&len, src, 2);
                std::memcpy(row + pos, src, 2 + size_t(len));
                pos += 2 + len;
                break;
            }
            case SQL_TEXT: {
                // CHAR columns come blank-padded, to four bytes a character over UTF-8: mostly
                // padding, skipped eight blanks at a time.
                unsigned len = c.length;
                uint64_t tail;
                while (len >= 8 &&
                       (std::memcpy(&tail, src + len - 8, 8), tail == 0x2020202020202020ull))
                    len -= 8;
                while (len > 0 && src[len - 1] == ' ') --len;
                const uint16_t len16 = uint16_t(len);
                std::memcpy(row + pos, &len16, 2);
                std::memcpy(row + pos + 2, src, len);
                pos += 2 + len;
                break;
            }
            case SQL_BLOB: {
                const uint32_t idx = uint32_t(blobs_.size());
                blobs_.push_back(readBlob(att, tr, reinterpret_cast<const ISC_QUAD*>(src)));
                std::memcpy(row + pos, &idx, 4);
                pos += 4;
                break;
            }
            case SQL_LONG:
                std::memcpy(row + pos, src, 4);
                pos += 4;
                break;
            case SQL_INT64:
            case SQL_DOUBLE:
                std::memcpy(row + pos, src, 8);
                pos += 8;
                break;
            default:
                std::memcpy(row + pos, src, c.length);
                pos += c.length;
                break;
        }
    }
    blockUsed_ -= most - ((head + pos + 3) & ~size_t(3));
}

void RowStore::fetchAll(IResultSet* rs, unsigned messageLength, IAttachment* att,
                        ITransaction* tr) {
    fb::Status st;
    try {
        std::vector<unsigned char> out(messageLength);
        while (rs->fetchNext(&st, out.data()) == IStatus::RESULT_OK) append(out.data(), att, tr);
        rs->close(&st);  // releases on success
    } catch (...) {
        rs->release();
        throw;
    }
}

bool RowStore::fetchSome(IResultSet* rs, unsigned messageLength, IAttachment* att, ITransaction* tr,
                         int rows) {
    fb::Status st;
    try {
        std::vector<unsigned char> out(messageLength);
        for (int n = 0; rows < 0 || n < rows; ++n) {
            if (rs->fetchNext(&st, out.data()) != IStatus::RESULT_OK) {
                rs->close(&st);  // releases on success
                return true;
            }
            append(out.data(), att, tr);
        }
        return false;
    } catch (...) {
        rs->release();
        throw;
    }
}

// Loops read the same names in the same order row after row, mostly from literals. The names
// looked up last are kept in the order they were asked, and the one after the last found is
// tried first: a loop's next name is nearly always there, at one compare, and the rest are
// scanned before the columns are searched. Kept by order, not by the text's address, so where
// the linker puts a loop's literals never makes two of its names take each other's place.
template <class Slot, class Same>
int RowStore::cachedIndex(Slot* cache, NameRing& ring, Same same) {
    for (size_t k = 0, i = ring.next; k < ring.used; ++k) {
        if (same(cache[i])) {
            ring.next = i + 1 == ring.used ? 0 : i + 1;
            cache[i].recent = true;
            return cache[i].index;
        }
        i = i + 1 == ring.used ? 0 : i + 1;
    }
    return kNotCached;
}

template <class Slot>
Slot& RowStore::slotFor(Slot* cache, NameRing& ring) {
    // A new name goes after the others while there is room, then over one not found again since
    // the hand last passed it: a name built anew for every row (never found again) then takes
    // the place of another such one, not of the names a loop reads row after row.
    size_t i;
    if (ring.used < kNameCacheSize) {
        i = ring.used++;
    } else {
        while (cache[ring.hand].recent) {
            cache[ring.hand].recent = false;
            ring.hand = (ring.hand + 1) % kNameCacheSize;
        }
        i = ring.hand;
        ring.hand = (ring.hand + 1) % kNameCacheSize;
    }
    cache[i].recent = false;
    ring.next = i + 1 == ring.used ? 0 : i + 1;
    return cache[i];
}

int RowStore::fieldIndex(const QString& name) const {
    // A slot holds a reference to the name's text buffer, so a buffer seen again is the same
    // text, never another string that reused its memory.
    if (!name.isNull()) {
        const QChar* key = name.constData();
        const qsizetype n = name.size();
        const int cached = cachedIndex(nameCache_, nameRing_, [&](const NameSlot& slot) {
            return slot.name.constData() == key && slot.name.size() == n;
        });
        if (cached != kNotCached) return cached;
    }
    ++searches_;
    const int index = lookUpFieldIndex(name);
    if (!name.isNull()) {
        NameSlot& slot = slotFor(nameCache_, nameRing_);
        slot.name = name;
        slot.index = index;
    }
    return index;
}

int RowStore::fieldIndex(const char* name) const {
    // The same for names in UTF-8, mostly literals: kept by the address of the text, and checked
    // against a copy of it, since a buffer seen again may hold another name by now.
    const int cached = cachedIndex(utf8NameCache_, utf8NameRing_, [&](const Utf8NameSlot& slot) {
        return slot.key == name && std::strcmp(slot.text, name) == 0;
    });
    if (cached != kNotCached) return cached;
    ++searches_;
    const int index = lookUpFieldIndex(name);
    const size_t n = std::strlen(name);
    if (n < sizeof(Utf8NameSlot::text)) {
        Utf8NameSlot& slot = slotFor(utf8NameCache_, utf8NameRing_);
        std::memcpy(slot.text, name, n + 1);
        slot.key = name;
        slot.index = index;
    }
    return index;
}

int RowStore::lookUpFieldIndex(const char* name) const {
    char16_t upper[64];
    size_t n = 0;
    for (; name[n]; ++n) {
        const unsigned char c = static_cast<unsigned char>(name[n]);
        if (c >= 0x80 || n == std::size(upper)) return lookUpFieldIndex(QString::fromUtf8(name));
        upper[n] = c >= 'a' && c <= 'z' ? char16_t(c - ('a' - 'A')) : char16_t(c);
    }
    return colIndex_.value(
        QString::fromRawData(reinterpret_cast<const QChar*>(upper), qsizetype(n)), -1);
}

int RowStore::lookUpFieldIndex(const QString& name) const {
    // Field names are nearly always ASCII. Those are upper-cased into a buffer on the stack and
    // looked up as they stand: QString::toUpper (the full Unicode case mapping and a new string)
    // cost more than all the rest of reading a field, in loops that read every field of every row.
    char16_t upper[64];
    const qsizetype n = name.size();
    bool ascii = n <= qsizetype(std::size(upper));
    for (qsizetype i = 0; ascii && i < n; ++i) {
        const char16_t c = name.at(i).unicode();
        ascii = c < 0x80;
        upper[i] = c >= u'a' && c <= u'z' ? char16_t(c - (u'a' - u'A')) : c;
    }
    if (ascii)
        return colIndex_.value(QString::fromRawData(reinterpret_cast<const QChar*>(upper), n), -1);
    return colIndex_.value(name.toUpper(), -1);
}

// ---- Field

const char* Field::cell() const {
    if (row_ < 0 || row_ >= rows_->rowCount()) return nullptr;
    const char* start = rows_->rows_[size_t(row_)];
    if (rows_->narrowOffsets_) {
        const uint16_t off = reinterpret_cast<const uint16_t*>(start)[col_];
        if (off == kNullCell16) return nullptr;
        return start + rows_->cols_.size() * sizeof(uint16_t) + off;
    }
    const uint32_t off = reinterpret_cast<const uint32_t*>(start)[col_];
    if (off == kNullCell) return nullptr;
    return start + rows_->cols_.size() * sizeof(uint32_t) + off;
}

bool Field::isNull() const {
    return cell() == nullptr;
}

QString Field::name() const {
    return rows_->cols_.at(size_t(col_)).name;
}

QByteArray Field::asBytes() const {
    const char* p = cell();
    if (!p) return {};
    const auto& c = rows_->cols_[size_t(col_)];
    if (c.type == SQL_BLOB) {
        uint32_t idx;
        std::memcpy(&idx, p, 4);
        return rows_->blobs_[idx];
    }
    if (fb::isText(c.type)) {
        uint16_t len;
        std::memcpy(&len, p, 2);
        return QByteArray(p + 2, len);
    }
    return asString().toUtf8();
}

QVariant Field::value() const {
    const char* p = cell();
    if (!p) return {};
    const auto& c = rows_->cols_[size_t(col_)];
    switch (c.type) {
        case SQL_VARYING:
        case SQL_TEXT:
            return asString();
        case SQL_BLOB:
            return c.subType == 1 ? QVariant(asString()) : QVariant(asBytes());
        case SQL_DOUBLE:
        case SQL_FLOAT:
        case SQL_D_FLOAT:
            return asFloat();
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64:
            if (c.scale < 0) return asFloat();
            return asInt64();
        case SQL_TYPE_DATE: {
            ISC_DATE d;
            std::memcpy(&d, p, sizeof d);
            unsigned y, m, dd;
            fb::util()->decodeDate(d, &y, &m, &dd);
            return QDate(int(y), int(m), int(dd));
        }
        case SQL_TYPE_TIME: {
            ISC_TIME t;
            std::memcpy(&t, p, sizeof t);
            unsigned h, mi, s, f;
            fb::util()->decodeTime(t, &h, &mi, &s, &f);
            return QTime(int(h), int(mi), int(s), int(f / 10));
        }
        case SQL_TIMESTAMP: {
            ISC_TIMESTAMP ts;
            std::memcpy(&ts, p, sizeof ts);
            unsigned y, m, dd, h, mi, s, f;
            fb::util()->decodeDate(ts.timestamp_date, &y, &m, &dd);
            fb::util()->decodeTime(ts.timestamp_time, &h, &mi, &s, &f);
            return QDateTime(QDate(int(y), int(m), int(dd)),
                             QTime(int(h), int(mi), int(s), int(f / 10)));
        }
        case SQL_BOOLEAN:
            return bool(*p);
        default:
            return asString();
    }
}

namespace {

uint64_t load8(const char* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

// A text's place in its column's table, from its length and at most 24 of its bytes: the first,
// middle and last eight (all of a shorter one). Texts alike there share a slot and are told
// apart by their bytes.
uint32_t textHash(const char* bytes, uint16_t len) {
    constexpr uint64_t k = 0x9E3779B97F4A7C15ull;
    uint64_t h = (uint64_t(len) + 1) * k;
    if (len >= 8) {
        h = (h ^ load8(bytes)) * k;
        h = (h ^ load8(bytes + len / 2 - 4)) * k;
        h = (h ^ load8(bytes + len - 8)) * k;
    } else {
        uint64_t v = 0;
        for (uint16_t i = 0; i < len; ++i) v |= uint64_t(uint8_t(bytes[i])) << (8 * i);
        h = (h ^ v) * k;
    }
    return uint32_t(h >> 32);
}

// Whether n bytes are alike: compared here, eight at a time, rather than through a call to
// memcmp, which costs more than the compare itself for the few bytes of a date or a code.
bool sameBytes(const char* a, const char* b, uint16_t n) {
    for (; n >= 8; a += 8, b += 8, n -= 8)
        if (load8(a) != load8(b)) return false;
    for (; n > 0; ++a, ++b, --n)
        if (*a != *b) return false;
    return true;
}

}  // namespace

bool RowStore::TextSlot::holds(uint32_t h, const char* b, uint16_t n) const {
    return used && hash == h && len == n && sameBytes(data(), b, n);
}

void RowStore::TextSlot::take(uint32_t h, const char* b, uint16_t n) {
    if (n > kSlotBytes) longBytes = std::make_unique<char[]>(n);
    hash = h;
    len = n;
    used = true;
    std::memcpy(n <= kSlotBytes ? bytes : longBytes.get(), b, n);
    text = QString::fromUtf8(b, n);
}

void RowStore::growTexts(ColumnTexts& t) {
    const uint32_t size = t.table ? std::min((t.mask + 1) * 4, kTextSlotsMost) : kTextSlotsFirst;
    auto table = std::make_unique<TextSlot[]>(size);
    // The texts made so far move along; two that now share a slot keep the first.
    for (uint32_t i = 0; t.table && i <= t.mask; ++i) {
        TextSlot& old = t.table[i];
        if (!old.used) continue;
        TextSlot& slot = table[old.hash & (size - 1)];
        if (!slot.used) slot = std::move(old);
    }
    t.table = std::move(table);
    t.mask = size - 1;
    t.misses = 0;
    t.last = nullptr;
    t.lastCell = nullptr;
}

// A text cell's text: the one read last from the column (a loop meets the same date or class
// row after row, and may read a field twice), else one made before from the same bytes, else
// made now and kept.
QString RowStore::text(int col, const char* cell) const {
    ColumnTexts& t = texts_[size_t(col)];
    if (cell == t.lastCell) return t.last->text;
    uint16_t len;
    std::memcpy(&len, cell, 2);
    const char* bytes = cell + 2;
    if (t.last && t.last->len == len && sameBytes(t.last->data(), bytes, len)) {
        t.lastCell = cell;
        return t.last->text;
    }
    if (!t.table) growTexts(t);
    const uint32_t hash = textHash(bytes, len);
    TextSlot* slot = &t.table[hash & t.mask];
    if (!slot->holds(hash, bytes, len)) {
        if (++t.misses > 2 * (t.mask + 1) && t.mask + 1 < kTextSlotsMost) {
            growTexts(t);
            slot = &t.table[hash & t.mask];
        }
        slot->take(hash, bytes, len);
    }
    t.last = slot;
    t.lastCell = cell;
    return slot->text;
}

QString Field::asString() const {
    const char* p = cell();
    if (!p) return {};
    const auto& c = rows_->cols_[size_t(col_)];
    switch (c.type) {
        case SQL_VARYING:
        case SQL_TEXT:
            return rows_->text(col_, p);
        case SQL_BLOB:
            return QString::fromUtf8(asBytes());
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64:
            return scaledText(asInt64Raw(p, c.type), c.scale);
        case SQL_DOUBLE:
        case SQL_FLOAT:
        case SQL_D_FLOAT:
            return QString::number(asFloat(), 'g', 15);
        case SQL_TYPE_DATE:
            return value().toDate().toString(QStringLiteral("yyyy-MM-dd"));
        case SQL_TYPE_TIME:
            return value().toTime().toString(QStringLiteral("hh:mm:ss"));
        case SQL_TIMESTAMP:
            return value().toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        case SQL_BOOLEAN:
            return *p ? QStringLiteral("True") : QStringLiteral("False");
        default:
            return {};
    }
}

double Field::asFloat() const {
    const char* p = cell();
    if (!p) return 0;
    const auto& c = rows_->cols_[size_t(col_)];
    switch (c.type) {
        case SQL_DOUBLE:
        case SQL_D_FLOAT: {
            double d;
            std::memcpy(&d, p, 8);
            return d;
        }
        case SQL_FLOAT: {
            float f;
            std::memcpy(&f, p, 4);
            return f;
        }
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64: {
            const qint64 v = asInt64Raw(p, c.type);
            if (c.scale == 0) return double(v);
            return c.scale < 0 ? double(v) / c.divisor : double(v * pow10(c.scale));
        }
        case SQL_BOOLEAN:
            return *p ? 1 : 0;
        default:
            return asString().trimmed().toDouble();
    }
}

qint64 Field::asInt64() const {
    const char* p = cell();
    if (!p) return 0;
    const auto& c = rows_->cols_[size_t(col_)];
    switch (c.type) {
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64: {
            const qint64 v = asInt64Raw(p, c.type);
            if (c.scale == 0) return v;
            return qint64(std::llround(asFloat()));
        }
        case SQL_DOUBLE:
        case SQL_FLOAT:
        case SQL_D_FLOAT:
            return qint64(std::llround(asFloat()));
        case SQL_BOOLEAN:
            return *p ? 1 : 0;
        default: {
            const QString s = asString().trimmed();
            bool ok = false;
            const qint64 v = s.toLongLong(&ok);
            return ok ? v : qint64(std::llround(s.toDouble()));
        }
    }
}

}  // namespace db

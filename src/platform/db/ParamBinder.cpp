/*
 * Turns bound values into the byte message a Firebird statement takes as input. describe() records
 * the types the statement declares; build() then picks a type for each value, makes a message
 * layout from these or keeps the last one, and writes the values at the offsets the layout gives.
 * The layout and the signature it was made from are kept between runs, so describe() comes before
 * build(), and metadata() belongs to the buffer filled last.
 */
#include "platform/db/ParamBinder.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <algorithm>
#include <cstring>

#include "platform/db/Fb.h"

namespace db {

using namespace Firebird;

namespace {

constexpr unsigned kUtf8 = 4;

// Stores data as a new blob and returns its id. The bytes go in pieces, 70,000 of them as 32,768,
// 32,768 and 4,464; empty data makes an empty blob. A successful close() also gives up the blob's
// reference, so release() is called only on the failure path.
ISC_QUAD writeBlob(IAttachment* att, ITransaction* tr, const QByteArray& data) {
    fb::Status st;
    ISC_QUAD id;
    IBlob* blob = att->createBlob(&st, tr, &id, 0, nullptr);
    try {
        for (qsizetype pos = 0; pos < data.size(); pos += 32768) {
            const qsizetype n = std::min<qsizetype>(32768, data.size() - pos);
            blob->putSegment(&st, unsigned(n), data.constData() + pos);
        }
        blob->close(&st);
    } catch (...) {
        blob->release();
        throw;
    }
    return id;
}

}  // namespace

void ParamBinder::describe(IMessageMetadata* declared) {
    release();
    inMeta_ = declared;
    fb::Status st;
    const unsigned n = inMeta_->getCount(&st);
    for (unsigned i = 0; i < n; ++i) {
        // The lowest bit of a Firebird type only says that it may be NULL. It is taken off here so
        // that types compare equal to the SQL_ constants, and build() puts it back.
        declared_.push_back({inMeta_->getType(&st, i) & ~1u, inMeta_->getLength(&st, i),
                             inMeta_->getScale(&st, i), inMeta_->getSubType(&st, i),
                             inMeta_->getCharSet(&st, i)});
    }
}

// The bound values stay: Query binds them before it prepares, and preparing passes through here.
// The cleared pointers make a second call do nothing.
void ParamBinder::release() {
    if (sendMeta_) sendMeta_->release();
    if (inMeta_) inMeta_->release();
    sendMeta_ = inMeta_ = nullptr;
    sendSig_.clear();
    declared_.clear();
}

// Builds the input message. Each parameter is sent in the type of the value bound to it and
// Firebird converts it to the column's type, so a number bound to a text column or a text to a
// number column behaves as it would in the SQL itself.
void ParamBinder::build(const QStringList& markers, std::vector<unsigned char>& buffer,
                        IAttachment* att, ITransaction* tr) {
    fb::Status st;
    const int n = int(declared_.size());
    std::vector<Param> sig(n);
    std::vector<QByteArray> utf8(n);
    for (int i = 0; i < n; ++i) {
        // A name without a value would go out as NULL; Query::requireRunnable() refuses that case
        // beforehand. Query also checks that there are as many markers as declared parameters,
        // which this indexing relies on.
        const QVariant& v = values_.value(markers[i]);
        Param p = declared_[i];
        // The value is sent unscaled. With the scale of -2 of a NUMERIC(9,2) column left in, the
        // integer 5 would arrive as 0.05.
        p.scale = 0;
        p.subType = 0;
        if (v.isNull()) {
            p = declared_[i];  // NULL travels in the parameter's own type
        } else {
            switch (v.typeId()) {
                case QMetaType::QString:
                case QMetaType::QChar: {
                    // Converted once and kept, because the length is needed for the layout and the
                    // bytes for the message. Lengths here count UTF-8 bytes, not characters.
                    utf8[i] = v.toString().toUtf8();
                    p.type = SQL_VARYING;
                    p.charset = kUtf8;
                    // Keep the declared width where it is enough, so that a statement run row
                    // after row keeps one message layout.
                    const unsigned declared =
                        fb::isText(declared_[i].type) ? declared_[i].length : 0;
                    unsigned need = unsigned(utf8[i].size());
                    if (need > declared) {
                        // Beyond the declared width, lengths go up in doublings from 32: 40 bytes
                        // against a declared 10 give 64, and a following text of 50 bytes fits the
                        // same layout. An empty text still gets a length of at least 1.
                        unsigned b = 32;
                        while (b < need) b *= 2;
                        need = b;
                    }
                    p.length = std::max(need, std::max(declared, 1u));
                    break;
                }
                case QMetaType::Double:
                case QMetaType::Float:
                    p.type = SQL_DOUBLE;
                    p.length = 8;
                    break;
                case QMetaType::QByteArray:
                    p.type = SQL_BLOB;
                    p.length = sizeof(ISC_QUAD);
                    break;
                case QMetaType::QDate:
                    p.type = SQL_TYPE_DATE;
                    p.length = sizeof(ISC_DATE);
                    break;
                case QMetaType::QDateTime:
                    p.type = SQL_TIMESTAMP;
                    p.length = sizeof(ISC_TIMESTAMP);
                    break;
                case QMetaType::QTime:
                    p.type = SQL_TYPE_TIME;
                    p.length = sizeof(ISC_TIME);
                    break;
                // Whatever is not named above, such as int or bool, travels as a 64-bit integer.
                default:
                    p.type = SQL_INT64;
                    p.length = 8;
                    break;
            }
        }
        sig[i] = p;
    }

    // A change from NULL to a value can also change the signature, since NULL keeps the declared
    // type.
    const bool same =
        sendMeta_ && sig.size() == sendSig_.size() &&
        std::equal(sig.begin(), sig.end(), sendSig_.begin(), [](const Param& a, const Param& b) {
            return a.type == b.type && a.length == b.length && a.scale == b.scale &&
                   a.charset == b.charset && a.subType == b.subType;
        });
    if (!same) {
        IMetadataBuilder* b = inMeta_->getBuilder(&st);
        try {
            for (int i = 0; i < n; ++i) {
                // The NULL bit is set for every parameter, so that the null indicator written
                // below counts.
                b->setType(&st, i, sig[i].type | 1u);
                b->setLength(&st, i, sig[i].length);
                b->setScale(&st, i, sig[i].scale);
                b->setSubType(&st, i, sig[i].subType);
                if (fb::isText(sig[i].type)) b->setCharSet(&st, i, sig[i].charset);
            }
            // The new layout is in hand before the old one is released, so a failure in the
            // builder leaves the previous layout and signature in place.
            IMessageMetadata* m = b->getMetadata(&st);
            b->release();
            if (sendMeta_) sendMeta_->release();
            sendMeta_ = m;
            sendSig_ = sig;
        } catch (...) {
            b->release();
            throw;
        }
    }

    // Zeroed on every call, so nothing of the previous row remains behind a shorter text or in a
    // NULL field.
    buffer.assign(sendMeta_->getMessageLength(&st), 0);
    for (int i = 0; i < n; ++i) {
        unsigned char* field = buffer.data() + sendMeta_->getOffset(&st, i);
        short* nul = reinterpret_cast<short*>(buffer.data() + sendMeta_->getNullOffset(&st, i));
        const QVariant& v = values_.value(markers[i]);
        if (v.isNull()) {
            *nul = -1;
            continue;
        }
        *nul = 0;
        switch (sig[i].type) {
            case SQL_VARYING: {
                // A varying text is a 2-byte length followed by the bytes: "abc" is written as 3
                // and then three bytes.
                const auto len = uint16_t(utf8[i].size());
                std::memcpy(field, &len, 2);
                std::memcpy(field + 2, utf8[i].constData(), len);
                break;
            }
            case SQL_DOUBLE: {
                const double d = v.toDouble();
                std::memcpy(field, &d, 8);
                break;
            }
            case SQL_INT64: {
                const qint64 x = v.toLongLong();
                std::memcpy(field, &x, 8);
                break;
            }
            case SQL_BLOB: {
                // The message carries only the blob's id. The blob belongs to tr, so the statement
                // has to run in that same transaction, and each build writes a new one.
                const ISC_QUAD id = writeBlob(att, tr, v.toByteArray());
                std::memcpy(field, &id, sizeof id);
                break;
            }
            case SQL_TYPE_DATE: {
                const QDate d = v.toDate();
                const ISC_DATE x = fb::util()->encodeDate(unsigned(d.year()), unsigned(d.month()),
                                                          unsigned(d.day()));
                std::memcpy(field, &x, sizeof x);
                break;
            }
            case SQL_TYPE_TIME: {
                const QTime t = v.toTime();
                // Firebird counts time in ten-thousandths of a second, so 250 ms is passed as
                // 2500.
                const ISC_TIME x =
                    fb::util()->encodeTime(unsigned(t.hour()), unsigned(t.minute()),
                                           unsigned(t.second()), unsigned(t.msec() * 10));
                std::memcpy(field, &x, sizeof x);
                break;
            }
            case SQL_TIMESTAMP: {
                // Date and time are taken as the value shows them, without conversion to another
                // time zone.
                const QDateTime dt = v.toDateTime();
                ISC_TIMESTAMP x;
                x.timestamp_date =
                    fb::util()->encodeDate(unsigned(dt.date().year()), unsigned(dt.date().month()),
                                           unsigned(dt.date().day()));
                x.timestamp_time = fb::util()->encodeTime(
                    unsigned(dt.time().hour()), unsigned(dt.time().minute()),
                    unsigned(dt.time().second()), unsigned(dt.time().msec() * 10));
                std::memcpy(field, &x, sizeof x);
                break;
            }
            // Not reached by a value that is not null: the first loop gives it one of the types
            // handled above.
            default:
                break;
        }
    }
}

}  // namespace db

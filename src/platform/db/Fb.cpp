/*
 * Wraps the raw client interface for the rest of the database layer: owners that dispose or
 * release what they hold, and readers for two binary layouts, the status vector and the
 * information buffer. Everything starts from the one master interface, fetched on first use and
 * kept for the process.
 */
#include "platform/db/Fb.h"

#include <QString>

namespace db::fb {

using namespace Firebird;

IMaster* master() {
    static IMaster* m = fb_get_master_interface();
    return m;
}

IUtil* util() {
    return master()->getUtilInterface();
}

// raw_ is declared before wrap_, so it exists when the wrapper is built on it.
Status::Status() : raw_(master()->getStatus()), wrap_(raw_) {}

Status::~Status() {
    raw_->dispose();
}

DpbPtr userDpb(Status& st, const QString& user, const QString& password) {
    DpbPtr dpb(util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0),
               [](IXpbBuilder* b) { b->dispose(); });
    dpb->insertString(&st, isc_dpb_user_name, user.toUtf8().constData());
    dpb->insertString(&st, isc_dpb_password, password.toUtf8().constData());
    return dpb;
}

ProviderPtr dispatcher() {
    return ProviderPtr(master()->getDispatcher(), [](IProvider* p) { p->release(); });
}

std::vector<long> gdsCodes(const intptr_t* v) {
    std::vector<long> codes;
    // Each item is its type and one word, but a counted string takes two.
    for (size_t i = 0; v && v[i] != isc_arg_end; i += v[i] == isc_arg_cstring ? 3 : 2)
        if (v[i] == isc_arg_gds) codes.push_back(long(v[i + 1]));
    return codes;
}

DbError toError(const FbException& e) {
    char buf[2048];
    util()->formatStatus(buf, sizeof buf, e.getStatus());
    return DbError(QString::fromUtf8(buf).trimmed(), gdsCodes(e.getStatus()->getErrors()));
}

qint64 infoInteger(const unsigned char* buffer, size_t size, unsigned char item) {
    size_t i = 0;
    // Three bytes, tag and length, must fit before they are read; a value running past size ends
    // the search with 0.
    while (i + 3 <= size && buffer[i] != isc_info_end && buffer[i] != isc_info_truncated) {
        const size_t length = size_t(buffer[i + 1]) | (size_t(buffer[i + 2]) << 8);
        if (i + 3 + length > size) break;
        if (buffer[i] == item) {
            quint64 value = 0;
            // Bytes 0x2C, 0x01 give 0x2C + (1 << 8) = 300. Bytes after the eighth are ignored, and
            // a shorter value is filled up with zeros, not with its sign.
            for (size_t k = 0; k < length && k < 8; ++k)
                value |= quint64(buffer[i + 3 + k]) << (8 * k);
            return qint64(value);
        }
        i += 3 + length;
    }
    return 0;
}

}  // namespace db::fb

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

}  // namespace db::fb

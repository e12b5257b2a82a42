#include "platform/db/Fb.h"

#include <QString>

namespace db::fb {

using namespace Firebird;

IMaster* master() {
    static IMaster* m = fb_get_master_interface();
    return m;
}

IUtil* util() { return master()->getUtilInterface(); }

Status::Status() : raw_(master()->getStatus()), wrap_(raw_) {}

Status::~Status() { raw_->dispose(); }

DbError toError(const FbException& e) {
    char buf[2048];
    util()->formatStatus(buf, sizeof buf, e.getStatus());
    const intptr_t* v = e.getStatus()->getErrors();
    long code = (v && v[0] == 1) ? long(v[1]) : 0;
    return DbError(QString::fromUtf8(buf).trimmed(), code);
}

}  // namespace db::fb

#include "platform/db/ForcedWrites.h"

#include <memory>

#include "platform/db/Fb.h"

namespace db {

using namespace Firebird;

void setForcedWrites(const QString& databaseName, const QString& user, const QString& password,
                     bool on) {
    fb::guarded([&] {
        fb::Status st;
        std::unique_ptr<IXpbBuilder, void (*)(IXpbBuilder*)> dpb(
            fb::util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0),
            [](IXpbBuilder* b) { b->dispose(); });
        std::unique_ptr<IProvider, void (*)(IProvider*)> prov(fb::master()->getDispatcher(),
                                                              [](IProvider* p) { p->release(); });
        dpb->insertString(&st, isc_dpb_user_name, user.toUtf8().constData());
        dpb->insertString(&st, isc_dpb_password, password.toUtf8().constData());
        dpb->insertInt(&st, isc_dpb_force_write, on ? 1 : 0);
        const QByteArray file = databaseName.toUtf8();
        IAttachment* att = prov->attachDatabase(&st, file.constData(), dpb->getBufferLength(&st),
                                                dpb->getBuffer(&st));
        att->detach(&st);
    });
}

}  // namespace db

#include "platform/db/ForcedWrites.h"

#include <memory>

#include "platform/db/Fb.h"

namespace db {

using namespace Firebird;

void setForcedWrites(const QString& databaseName, const QString& user, const QString& password,
                     bool on) {
    fb::guarded([&] {
        fb::Status st;
        const fb::DpbPtr dpb = fb::userDpb(st, user, password);
        const fb::ProviderPtr prov = fb::dispatcher();
        dpb->insertInt(&st, isc_dpb_force_write, on ? 1 : 0);
        // Only the file's administrator may change the setting, and he may also keep its own
        // triggers from running as him.
        dpb->insertInt(&st, isc_dpb_no_db_triggers, 1);
        const QByteArray file = databaseName.toUtf8();
        IAttachment* att = prov->attachDatabase(&st, file.constData(), dpb->getBufferLength(&st),
                                                dpb->getBuffer(&st));
        att->detach(&st);
    });
}

}  // namespace db

/*
 * Copies a database by way of a backup file, through the service manager of the client library's
 * provider. backupAndRestore builds one parameter block for the backup and one for the restore and
 * hands each to runAction, which attaches, starts the action and polls until its output ends.
 * Firebird's exceptions pass up through both and leave as DbError.
 */
#include "platform/db/EngineBackup.h"

#include <memory>

#include "platform/db/Fb.h"

namespace db {

using namespace Firebird;

namespace {

using XpbPtr = std::unique_ptr<IXpbBuilder, void (*)(IXpbBuilder*)>;

XpbPtr builder(fb::Status& st, unsigned kind) {
    return XpbPtr(fb::util()->getXpbBuilder(&st, kind, nullptr, 0),
                  [](IXpbBuilder* b) { b->dispose(); });
}

// Runs one action of the service manager to its end. The engine reports a failed action to the
// query that finds it ended.
void runAction(const QString& user, const QString& password, IXpbBuilder* action) {
    fb::Status st;
    const XpbPtr spb = builder(st, IXpbBuilder::SPB_ATTACH);
    spb->insertString(&st, isc_spb_user_name, user.toUtf8().constData());
    spb->insertString(&st, isc_spb_password, password.toUtf8().constData());
    const fb::ProviderPtr prov = fb::dispatcher();
    IService* svc = prov->attachServiceManager(&st, "service_mgr", spb->getBufferLength(&st),
                                               spb->getBuffer(&st));
    // Detaches on every way out, also when start or query throws. It runs as a destructor, so a
    // failing detach must not throw further: it gets a status of its own and the exception ends
    // here, where release gives up the reference the detach did not.
    const std::unique_ptr<IService, void (*)(IService*)> guard(svc, [](IService* s) {
        fb::Status closing;
        try {
            s->detach(&closing);
        } catch (const FbException&) {
            s->release();
        }
    });
    svc->start(&st, action->getBufferLength(&st), action->getBuffer(&st));
    const unsigned char items[] = {isc_info_svc_line};
    unsigned char answer[8192];
    for (;;) {
        svc->query(&st, 0, nullptr, sizeof items, items, sizeof answer, answer);
        // Lines of output until an empty one: the action has ended.
        if (answer[0] != isc_info_svc_line) break;
        // The length is two bytes, low one first: 0x2C, 0x01 is 300. The line's text itself is
        // dropped.
        const unsigned length = unsigned(answer[1]) | (unsigned(answer[2]) << 8);
        if (length == 0) break;
    }
}

}  // namespace

void backupAndRestore(const QString& from, const QString& backup, const QString& to,
                      const QString& user, const QString& password) {
    fb::guarded([&] {
        fb::Status st;
        const XpbPtr save = builder(st, IXpbBuilder::SPB_START);
        save->insertTag(&st, isc_action_svc_backup);
        save->insertString(&st, isc_spb_dbname, from.toUtf8().constData());
        save->insertString(&st, isc_spb_bkp_file, backup.toUtf8().constData());
        save->insertInt(&st, isc_spb_options, isc_spb_bkp_no_triggers);
        runAction(user, password, save.get());
        // Reached only once the backup has ended without an error, since runAction waits for the
        // end and throws on failure; the restore therefore reads a finished file.
        const XpbPtr load = builder(st, IXpbBuilder::SPB_START);
        load->insertTag(&st, isc_action_svc_restore);
        load->insertString(&st, isc_spb_bkp_file, backup.toUtf8().constData());
        load->insertString(&st, isc_spb_dbname, to.toUtf8().constData());
        load->insertInt(&st, isc_spb_options, isc_spb_res_create);
        runAction(user, password, load.get());
    });
}

}  // namespace db

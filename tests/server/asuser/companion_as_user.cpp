// The restore and the upgrade as a user runs them: the multi-user tests start this program as
// another user than root (with the groups they give it), as a clerk of the shop would start
// QuorvanBackup or QuorvanUpgrade, and read its outcome.
//   companion_as_user restore <set.bak> <target folder> [<User.ini>]
//     (without a User.ini: the installation folder's, as the backup program takes it)
//   companion_as_user upgrade <data file> <server host> <new data file>
// Prints "ok" or "refused" on its first line, then the message; exits 0 when the work was done.

#include <QCoreApplication>
#include <QDateTime>
#include <cstdio>

#include "common/program/UserIni.h"
#include "companions/backup/BackupRestore.h"
#include "companions/upgrade/UpgradeRun.h"
#include "companions/upgrade/UpgradeTarget.h"

namespace {

int report(bool ok, const QString& message, const QString& details) {
    std::printf("%s\n%s\n%s\n", ok ? "ok" : "refused", message.toUtf8().constData(),
                details.toUtf8().constData());
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if ((a.size() == 4 || a.size() == 5) && a[1] == QLatin1String("restore")) {
        backuptool::Restore restore(a[2], a[3], a.size() == 5 ? a[4] : userini::iniPath());
        const backuptool::Outcome o = restore.run(QDateTime::currentDateTime());
        return report(o.ok, o.message, o.details);
    }
    if (a.size() == 5 && a[1] == QLatin1String("upgrade")) {
        const upgrade::Target t =
            upgrade::locate({QStringLiteral("1"), a[3], a[2]}, QStringLiteral("SHOP"));
        upgrade::RunSettings s;
        s.newFile = a[4];
        const upgrade::RunResult r = upgrade::UpgradeRun(t, s).run();
        return report(r.ok(), r.message, r.details);
    }
    std::fputs("usage: companion_as_user restore|upgrade ...\n", stderr);
    return 2;
}

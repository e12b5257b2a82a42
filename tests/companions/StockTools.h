#pragma once
// The stock client tools a shop has beside the program (firebird3.0-utils), with which the
// companions' tests plant what a shop's account could write into a data file: isql for
// statements, gbak for a file backed up and restored as an account of choice.

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include "companions/upgrade/UpgradeRun.h"
#include "platform/db/Database.h"
#include "support/TestData.h"

namespace stocktools {

// Runs statements, each ended by "^", with the stock isql as user, on a file of this computer
// or, with password, through a server.
inline void isqlAs(const QString& user, const QString& database, const QString& statements,
                   const QString& password = {}) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    ASSERT_FALSE(tool.isEmpty()) << "isql-fb (firebird3.0-utils) is not installed";
    QStringList args{QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-user"), user};
    if (!password.isEmpty()) args << QStringLiteral("-password") << password;
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(tool, args << database);
    ASSERT_TRUE(p.waitForStarted());
    p.write(("SET TERM ^;\n" + statements + "\nCOMMIT^\n").toUtf8());
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(120000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
}

inline void gbakAs(const QString& user, const QStringList& args) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("gbak"));
    ASSERT_FALSE(tool.isEmpty()) << "gbak (firebird3.0-utils) is not installed";
    QProcess p;
    p.start(tool, QStringList{QStringLiteral("-user"), user} + args);
    ASSERT_TRUE(p.waitForFinished(-1));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString()
                               << p.readAllStandardOutput().toStdString();
}

// The file backed up and restored in its place with the stock gbak, signed in as user: the file
// is then that account's (each object keeps its owner).
inline void restoredAs(const QString& file, const QString& user) {
    const QString fbk = file + QStringLiteral(".fbk");
    QFile::remove(fbk);
    ASSERT_NO_FATAL_FAILURE(gbakAs(QStringLiteral("SYSDBA"), {QStringLiteral("-b"), file, fbk}));
    // Made anew by the account: only the owner may restore over a file.
    const QFile::Permissions mode = QFile::permissions(file);
    QFile::remove(file);
    ASSERT_NO_FATAL_FAILURE(gbakAs(user, {QStringLiteral("-c"), fbk, file}));
    QFile::setPermissions(file, mode);
    QFile::remove(fbk);
}

// The upgrade of file as the window runs it, checked against the tests' new file; now names the
// original it keeps.
inline upgrade::RunResult upgradeOf(const QString& file, const QDateTime& now) {
    upgrade::Target t;
    t.file = file;
    t.databaseName = file;
    upgrade::RunSettings s;
    s.newFile = testsupport::templateDataFile();
    s.now = now;
    return upgrade::UpgradeRun(t, s).run();
}

// How many privileges user holds on the file served at location ("host/port:path"), read as
// the administrator of the tests' servers.
inline QString privilegeCount(const QString& location, const QString& user) {
    db::Database admin;
    admin.databaseName = location;
    admin.password = QStringLiteral("bluegrass");
    admin.connect();
    const QString n = testsupport::firstRow(&admin, QStringLiteral("select count(*) from "
                                                                   "rdb$user_privileges where "
                                                                   "rdb$user = '%1'")
                                                        .arg(user))
                          .value(0)
                          .trimmed();
    admin.close();
    return n;
}

}  // namespace stocktools

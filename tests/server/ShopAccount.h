#pragma once
// The shop's own account, with which every clerk's computer signs in to a served file once the
// server setup has run: made on every private test server by scripts/fbserver (as the setup makes
// it), and given its rights on a data file by the setup script's own statement (--print-grants),
// run as the server's administrator. The administrator signs in only where the administrator
// does the work: the grants here, setup, backup, restore and upgrade.

#include <gtest/gtest.h>

#include <QString>

#include "common/program/UserIni.h"
#include "companions/serversetup/ServerSetup.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/os/IniFile.h"

namespace shopaccount {

// As scripts/fbserver makes it.
inline const QString kUser = QStringLiteral("QVCLERK");
inline const QString kPassword = QStringLiteral("Clerk2024Clerk2024");
inline const QString kAdmin = QStringLiteral("SYSDBA");
inline const QString kAdminPassword = QStringLiteral("bluegrass");

// Runs sql as the server's administrator on the file at location ("host/port:path"). Empty when
// done, else the engine's text.
inline QString asAdministrator(const QString& location, const QString& sql) {
    try {
        db::Database admin;
        admin.databaseName = location;
        admin.userName = kAdmin;
        admin.password = kAdminPassword;
        admin.connect();
        admin.executeImmediate(sql);
        admin.close();
        return {};
    } catch (const db::DbError& e) {
        return e.message();
    }
}

// Gives the account on the file at location what the server setup gives it.
inline void grantOn(const QString& location) {
    QString why;
    static const QString grant = serversetup::grantStatement(kUser, &why);
    ASSERT_FALSE(grant.isEmpty()) << why.toStdString();
    const QString failed = asAdministrator(location, grant);
    ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
}

// The settings file of the home folder home names the account, as the server setup leaves a
// clerk's User.ini: every connection the program makes to a server signs in with it.
inline void signInAsShop(const QString& home) {
    const QString path = home + QStringLiteral("/User.ini");
    os::IniFile ini(path);
    ini.setValue(QStringLiteral("User"), QStringLiteral("DbUser"), kUser);
    ini.setValue(QStringLiteral("User"), QStringLiteral("DbPassword"), kPassword);
    userini::saveOwnerOnly(ini, path);
}

}  // namespace shopaccount

// Rights on the program's own tables that neither the schema nor the server setup gives: a role
// holding them granted to the shop's account (or to PUBLIC), a grant made in another user's
// name, a grant option. The account signing in with the role, or passing the right on, would
// read and rewrite the writers' keys, with which another clerk's attachment is ended. Every way
// the administrator comes to a file takes them away and names them: the upgrade (of a current
// and of an older file), the restore and the server setup's grant statement.

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>

#include "common/program/UserIni.h"
#include "companions/OlderFile.h"
#include "companions/backup/BackupRestore.h"
#include "companions/serversetup/ServerSetup.h"
#include "companions/upgrade/SchemaObjects.h"
#include "companions/upgrade/UpgradeRun.h"
#include "platform/db/Database.h"
#include "support/TestData.h"

namespace objectrights {

void runOn(const QString& file, const QString& sql) {
    db::Database d;
    oldfile::connect(d, file);
    d.executeImmediate(sql);
    d.close();
}

QString firstOf(const QString& file, const QString& sql) {
    db::Database d;
    oldfile::connect(d, file);
    const QStringList row = testsupport::firstRow(&d, sql);
    d.close();
    return row.value(0);
}

QStringList brought(const QString& file) {
    db::Database d;
    oldfile::connect(d, file);
    const QStringList out = upgrade::broughtPrivileges(d);
    d.close();
    return out;
}

// The planted rights, on table %1 (the writers' keys where the file has them), each with a word
// the naming must hold.
struct Planted {
    const char* what;
    QStringList sql;
    QStringList named;
    bool keyTableOnly = false;  // a right the account never has on the table at all
};

QList<Planted> planted() {
    return {
        {"a role with every right on the table, granted to the account and to PUBLIC",
         {QStringLiteral("create role qv_keys"), QStringLiteral("grant all on %1 to role qv_keys"),
          QStringLiteral("grant qv_keys to user qv_shop"),
          QStringLiteral("grant qv_keys to public")},
         {QStringLiteral("ROLE QV_KEYS → QV_SHOP"), QStringLiteral("%1 → ROLE QV_KEYS")}},
        {"rights granted in another user's name",
         {QStringLiteral("grant select, update, delete on %1 to user qv_shop granted by qv_other")},
         {QStringLiteral("GRANTED BY QV_OTHER")}},
        // On a table the account may read: the option goes, the right stays.
        {"a right with its grant option",
         {QStringLiteral("grant select on customer to user qv_shop with grant option")},
         {QStringLiteral("SELECT CUSTOMER WITH GRANT OPTION → QV_SHOP")}},
        {"a right the scripts do not give the save marks' trigger",
         {QStringLiteral("grant select, update on %1 to trigger save_mark_bi")},
         {QStringLiteral("UPDATE %1 → SAVE_MARK_BI")},
         true},
        {"the administrator's own grant of the key table to the account",
         {QStringLiteral("grant select, update on %1 to user qv_shop")},
         {QStringLiteral("SELECT %1 → QV_SHOP")},
         true},
    };
}

// Rows of the file's catalog that are such rights: none once they are taken.
constexpr char kWitness[] =
    "select count(*) from rdb$user_privileges where (rdb$user_type = 13 and rdb$privilege <> "
    "'M') or (rdb$privilege = 'M' and rdb$relation_name = 'QV_KEYS') or rdb$grantor = "
    "'QV_OTHER' or (rdb$user = 'QV_SHOP' and (rdb$grant_option = 1 or rdb$relation_name = "
    "'WRITER_KEY')) or (rdb$user = 'SAVE_MARK_BI' and rdb$relation_name = 'WRITER_KEY')";

class ObjectRightsTest : public testsupport::HomeTest {
  protected:
    void SetUp() override {
        HomeTest::SetUp();
        QDir().mkpath(home() + QStringLiteral("/data"));
    }
    void currentFile() {
        QFile::remove(dataFile());
        ASSERT_TRUE(QFile::copy(testsupport::templateDataFile(), dataFile()));
        QFile::setPermissions(dataFile(), QFile::ReadOwner | QFile::WriteOwner);
    }
    // Plants p on table, and checks that the file's privileges name it.
    void plant(const Planted& p, const QString& table) {
        for (const QString& sql : p.sql) runOn(dataFile(), on(sql, table));
        const QString all = brought(dataFile()).join(QStringLiteral(", "));
        for (const QString& n : p.named)
            EXPECT_TRUE(all.contains(on(n, table))) << all.toStdString();
        ASSERT_NE(firstOf(dataFile(), QString::fromLatin1(kWitness)), QStringLiteral("0"));
    }
    static QString on(const QString& text, const QString& table) {
        return text.contains(QStringLiteral("%1")) ? text.arg(table) : text;
    }
    // The rights are gone; a right whose option alone was given wrongly stays, without it.
    void expectTaken(const Planted& p) {
        EXPECT_EQ(brought(dataFile()), QStringList());
        EXPECT_EQ(firstOf(dataFile(), QString::fromLatin1(kWitness)), QStringLiteral("0"));
        if (QString::fromUtf8(p.what).contains(QStringLiteral("grant option")))
            EXPECT_EQ(firstOf(dataFile(),
                              QStringLiteral("select count(*) from rdb$user_privileges where "
                                             "rdb$user = 'QV_SHOP' and rdb$privilege = 'S' and "
                                             "rdb$relation_name = 'CUSTOMER'")),
                      QStringLiteral("1"));
    }
    upgrade::RunResult runUpgrade() {
        upgrade::Target t;
        t.file = dataFile();
        t.databaseName = dataFile();
        upgrade::RunSettings s;
        s.newFile = testsupport::templateDataFile();
        s.now = QDateTime(QDate(2026, 12, 13), QTime(10, runs_++, 0));
        return upgrade::UpgradeRun(t, s).run();
    }
    backuptool::Outcome backUpAndRestore() {
        userini::writeDefaults(userini::iniPath(), QStringLiteral("7.0"));
        const QString sets = home() + QStringLiteral("/sets");
        const QDate day = QDate(2026, 3, 1).addDays(runs_++);
        const backuptool::Outcome b =
            backuptool::backup({dataFile(), userini::iniPath()}, sets, day);
        EXPECT_TRUE(b.ok) << b.message.toStdString();
        backuptool::Restore restore(sets + day.toString(QStringLiteral("/yy-MM-dd.bak")),
                                    home() + QStringLiteral("/data"), userini::iniPath());
        return restore.run(QDateTime(QDate(2026, 3, 9), QTime(10, 15, runs_)));
    }

  private:
    int runs_ = 0;
};

TEST_F(ObjectRightsTest, TheUpgradeTakesThemAwayFromACurrentAndAnOlderFile) {
    for (const Planted& p : planted()) {
        SCOPED_TRACE(p.what);
        {
            SCOPED_TRACE("current file");
            ASSERT_NO_FATAL_FAILURE(currentFile());
            ASSERT_NO_FATAL_FAILURE(plant(p, QStringLiteral("WRITER_KEY")));
            const upgrade::RunResult r = runUpgrade();
            ASSERT_TRUE(r.ok()) << r.message.toStdString() << r.details.toStdString();
            for (const QString& n : p.named)
                EXPECT_TRUE(r.message.contains(on(n, QStringLiteral("WRITER_KEY"))))
                    << r.message.toStdString();
            expectTaken(p);
        }
        if (p.keyTableOnly) continue;
        SCOPED_TRACE("older file");
        oldfile::make(dataFile());
        ASSERT_NO_FATAL_FAILURE(plant(p, QStringLiteral("CUSTOMER")));
        const upgrade::RunResult r = runUpgrade();
        ASSERT_TRUE(r.ok()) << r.message.toStdString() << r.details.toStdString();
        expectTaken(p);
    }
}

TEST_F(ObjectRightsTest, TheRestoreTakesThemAway) {
    for (const Planted& p : planted()) {
        SCOPED_TRACE(p.what);
        ASSERT_NO_FATAL_FAILURE(currentFile());
        ASSERT_NO_FATAL_FAILURE(plant(p, QStringLiteral("WRITER_KEY")));
        const backuptool::Outcome r = backUpAndRestore();
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        for (const QString& n : p.named)
            EXPECT_TRUE(r.message.contains(on(n, QStringLiteral("WRITER_KEY"))))
                << r.message.toStdString();
        expectTaken(p);
    }
}

TEST_F(ObjectRightsTest, TheSetupsGrantStatementTakesThemAway) {
    QString why;
    const QString grant = serversetup::grantStatement(QStringLiteral("QV_SHOP"), &why);
    ASSERT_FALSE(grant.isEmpty()) << why.toStdString();
    for (const Planted& p : planted()) {
        SCOPED_TRACE(p.what);
        ASSERT_NO_FATAL_FAILURE(currentFile());
        ASSERT_NO_FATAL_FAILURE(plant(p, QStringLiteral("WRITER_KEY")));
        runOn(dataFile(), grant);
        EXPECT_EQ(brought(dataFile()), QStringList());
        EXPECT_EQ(firstOf(dataFile(), QString::fromLatin1(kWitness)), QStringLiteral("0"));
    }
}

}  // namespace objectrights

// The upgrade and the restore write a data file as its administrator. A catalog can keep the
// schema's text over other compiled code, flag a trigger of its own as the engine's, or bring a
// mapping or an administrator grant; a genuine older file keeps texts of its own. So the schema's
// code is made again from the db/ scripts before anything runs, code the schema cannot make again
// is refused by name, and the privileges a file brings are taken away. The planted files are
// written with the stock tools: a trigger compiled from one text, backed up with gbak, its text
// in the backup put back to the schema's (or its system flag set), and restored with gbak.

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include "common/program/UserIni.h"
#include "companions/OlderFile.h"
#include "companions/backup/BackupRestore.h"
#include "companions/serversetup/ServerSetup.h"
#include "companions/upgrade/SchemaObjects.h"
#include "companions/upgrade/UpgradeRun.h"
#include "platform/db/Database.h"
#include "platform/os/FileHash.h"
#include "support/TestData.h"

namespace {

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

void gbak(const QStringList& args) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("gbak"));
    ASSERT_FALSE(tool.isEmpty()) << "gbak (firebird3.0-utils) is not installed";
    QProcess p;
    p.start(tool, QStringList{QStringLiteral("-user"), QStringLiteral("SYSDBA")} + args);
    ASSERT_TRUE(p.waitForFinished(-1));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString()
                               << p.readAllStandardOutput().toStdString();
}

// The file backed up, its backup changed by change, and restored over it.
void throughBackup(const QString& file, const std::function<void(QByteArray&)>& change) {
    const QString fbk = file + QStringLiteral(".fbk");
    QFile::remove(fbk);
    gbak({QStringLiteral("-b"), file, fbk});
    QFile f(fbk);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    f.close();
    change(bytes);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    gbak({QStringLiteral("-rep"), fbk, file});
    QFile::remove(fbk);
}

// Trigger `name` (on `head`: "TABLE ACTIVE BEFORE ... POSITION n") runs `body` while the catalog
// keeps the text it had: the body is compiled padded to that text's length, and the text put
// back in the backup.
void plantCode(const QString& file, const QString& name, const QString& head, QString body) {
    const QString own = firstOf(
        file, QStringLiteral("select cast(rdb$trigger_source as varchar(8000)) from rdb$triggers "
                             "where rdb$trigger_name = '%1'")
                  .arg(name));
    ASSERT_FALSE(own.isEmpty());
    ASSERT_LE(body.size(), own.size());
    body.insert(body.lastIndexOf(QLatin1String("END")), QString(own.size() - body.size(), u' '));
    runOn(file, QStringLiteral("create or alter trigger %1 for %2 %3").arg(name, head, body));
    throughBackup(file, [&](QByteArray& bytes) {
        const QByteArray planted = body.toUtf8();
        const qsizetype at = bytes.indexOf(planted);
        ASSERT_GE(at, 0);
        bytes.replace(at, planted.size(), own.toUtf8());
    });
}

// Trigger `name` of table `table` flagged as the engine's own (flag 1), or as a constraint's
// (3: a CHECK constraint's).
void flagAsSystem(const QString& file, const QString& name, const QString& table, char as = 1) {
    throughBackup(file, [&](QByteArray& bytes) {
        // The trigger's record: its name (attribute 4), then its table's (attribute 5).
        const QByteArray record = QByteArray("\x04") + char(name.size()) + name.toLatin1() +
                                  QByteArray("\x05") + char(table.size()) + table.toLatin1();
        const qsizetype at = bytes.indexOf(record);
        ASSERT_GE(at, 0);
        // The trigger's system flag: attribute 8, four bytes.
        const qsizetype flag = bytes.indexOf(QByteArray("\x08\x04\x00\x00\x00\x00", 6), at);
        ASSERT_GT(flag, at);
        bytes[flag + 2] = as;
    });
}

class AdministratorCodeTest : public testsupport::HomeTest {
  protected:
    upgrade::RunResult runUpgrade() {
        upgrade::Target t;
        t.file = dataFile();
        t.databaseName = dataFile();
        upgrade::RunSettings s;
        s.newFile = testsupport::templateDataFile();
        // Each run keeps the file it replaced under a name of its own.
        s.now = QDateTime(QDate(2026, 12, 13), QTime(10, runs_++, 0));
        return upgrade::UpgradeRun(t, s).run();
    }
    // A customer inserted into the (upgraded) file: the number it was given and the counter's.
    QStringList newCustomer() {
        runOn(dataFile(),
              QStringLiteral("insert into customer (cu_no, cu_code, cu_nick, cu_name, cu_gubun, "
                             "cu_class, cu_won, cu_nowwon, cu_inout) values (0, 'N01', '새상사', "
                             "'새상사', '1', '1', 0, 0, 'Y')"));
        return {firstOf(dataFile(), QStringLiteral("select cu_no from customer where cu_code = "
                                                   "'N01'")),
                firstOf(dataFile(), QStringLiteral("select gen_id(ge_customer, 0) from "
                                                   "rdb$database"))};
    }

  private:
    int runs_ = 0;
};

// An older file whose numbering trigger runs other code under the schema's text upgrades, and
// the upgraded file numbers a new customer with the schema's code.
TEST_F(AdministratorCodeTest, TheUpgradeRunsTheSchemasCodeWhateverTheCatalogKeeps) {
    oldfile::make(dataFile());
    plantCode(dataFile(), QStringLiteral("NO_CUSTOMER_BI0"),
              QStringLiteral("CUSTOMER ACTIVE BEFORE INSERT POSITION 0"),
              QStringLiteral("AS BEGIN NEW.CU_NO=GEN_ID(GE_CUSTOMER,1)+99; END"));
    const upgrade::RunResult r = runUpgrade();
    ASSERT_TRUE(r.ok()) << r.message.toStdString() << r.details.toStdString();
    const QStringList numbers = newCustomer();
    EXPECT_EQ(numbers[0], numbers[1]);
}

// A genuine older file keeps texts of its own: its schema triggers in lower case, without a
// blank, with a comment, or with another body altogether are made again and upgrade.
TEST_F(AdministratorCodeTest, OlderFilesWhoseTriggersDifferInTheirTextUpgrade) {
    const struct {
        const char* what;
        const char* sql;
    } variants[] = {
        {"lower case",
         "create or alter trigger no_customer_bi0 for customer active before insert position 0 "
         "as begin new.cu_no = gen_id(ge_customer, 1); end"},
        {"without a blank",
         "CREATE OR ALTER TRIGGER NO_CUSTOMER_BI0 FOR CUSTOMER ACTIVE BEFORE INSERT POSITION 0 "
         "AS\nBEGIN\n  NEW.CU_NO = GEN_ID(GE_CUSTOMER,1);\nEND"},
        {"with a comment",
         "CREATE OR ALTER TRIGGER NO_CUSTOMER_BI0 FOR CUSTOMER ACTIVE BEFORE INSERT POSITION 0 "
         "AS\nBEGIN\n  /* 거래처 번호 */\n  NEW.CU_NO = GEN_ID(GE_CUSTOMER, 1); -- 다음 번호\nEND"},
        {"with another body",
         "create or alter trigger no_customer_bi0 for customer active before insert position 0 "
         "as begin new.cu_no = gen_id(ge_customer, 1) + 50; end"},
    };
    for (const auto& v : variants) {
        SCOPED_TRACE(v.what);
        oldfile::make(dataFile());
        runOn(dataFile(), QString::fromUtf8(v.sql));
        const upgrade::RunResult r = runUpgrade();
        ASSERT_TRUE(r.ok()) << r.message.toStdString() << r.details.toStdString();
        const QStringList numbers = newCustomer();
        EXPECT_EQ(numbers[0], numbers[1]);
    }
}

// Code flagged as the engine's cannot be made again: a trigger of its own and a schema trigger
// so flagged are each refused by name, and the file is as it was.
TEST_F(AdministratorCodeTest, TheUpgradeRefusesCodeFlaggedAsTheEngines) {
    const struct {
        const char* sql;  // nullptr: the schema's own trigger
        const char* name;
        char flag;
        const char* marks;  // a table of the file's own made first, or nullptr
    } cases[] = {
        {"create trigger qv_audit_au for customer active after update position 9 as begin "
         "rdb$set_context('USER_SESSION', 'seen', new.cu_no); end",
         "QV_AUDIT_AU", 1, nullptr},
        {nullptr, "NO_CUSTOMER_BI0", 1, nullptr},
        // Flagged as a constraint's and named in the constraints (by a NOT NULL column of that
        // name), yet no CHECK constraint of its table's.
        {"create trigger check_evil for customer active after update position 9 as begin "
         "rdb$set_context('USER_SESSION', 'seen', new.cu_no); end",
         "CHECK_EVIL", 3, "create table qv_marks (check_evil varchar(31) not null)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        oldfile::make(dataFile());
        if (c.marks) runOn(dataFile(), QString::fromUtf8(c.marks));
        if (c.sql) runOn(dataFile(), QString::fromUtf8(c.sql));
        flagAsSystem(dataFile(), QString::fromUtf8(c.name), QStringLiteral("CUSTOMER"), c.flag);
        const QByteArray before = os::fileSha256(dataFile());
        const upgrade::RunResult r = runUpgrade();
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(r.message.contains(QStringLiteral("트리거 ") + QString::fromUtf8(c.name)))
            << r.message.toStdString();
        EXPECT_TRUE(r.message.contains(QStringLiteral("업그레이드하지 않았습니다")))
            << r.message.toStdString();
        EXPECT_EQ(os::fileSha256(dataFile()), before);
    }
}

// What lets an account sign in as the administrator once the file is served.
const char* const kPrivileges[] = {
    "create mapping qv_everyone using any plugin from any user to user SYSDBA",
    "grant rdb$admin to public",
    "grant delete on mon$attachments to public",
};

// An older file bringing a mapping or an administrator grant upgrades without it.
TEST_F(AdministratorCodeTest, TheUpgradeTakesAwayThePrivilegesAFileBrings) {
    for (const char* sql : kPrivileges) {
        SCOPED_TRACE(sql);
        oldfile::make(dataFile());
        runOn(dataFile(), QString::fromUtf8(sql));
        {
            db::Database d;
            oldfile::connect(d, dataFile());
            EXPECT_FALSE(upgrade::broughtPrivileges(d).isEmpty());
        }
        const upgrade::RunResult r = runUpgrade();
        ASSERT_TRUE(r.ok()) << r.message.toStdString() << r.details.toStdString();
        db::Database d;
        oldfile::connect(d, dataFile());
        EXPECT_EQ(upgrade::broughtPrivileges(d), QStringList());
    }
}

// The server setup's grant statement takes them away from the file it serves, whoever granted.
TEST_F(AdministratorCodeTest, TheSetupsGrantStatementTakesAwayThePrivilegesAFileBrings) {
    QDir().mkpath(home() + QStringLiteral("/data"));
    ASSERT_TRUE(QFile::copy(testsupport::templateDataFile(), dataFile()));
    QFile::setPermissions(dataFile(), QFile::ReadOwner | QFile::WriteOwner);
    for (const char* sql : kPrivileges) runOn(dataFile(), QString::fromUtf8(sql));
    runOn(dataFile(),
          QStringLiteral("grant select on customer to user qv_clerk with grant option"));
    {
        db::Database clerk;
        clerk.databaseName = dataFile();
        clerk.userName = QStringLiteral("QV_CLERK");
        clerk.connect();
        clerk.executeImmediate(QStringLiteral("grant select on customer to public"));
    }
    QString why;
    const QString grant = serversetup::grantStatement(QStringLiteral("QV_SHOP"), &why);
    ASSERT_FALSE(grant.isEmpty()) << why.toStdString();
    runOn(dataFile(), grant);
    db::Database d;
    oldfile::connect(d, dataFile());
    EXPECT_EQ(upgrade::broughtPrivileges(d), QStringList());
}

class AdministratorRestoreTest : public testsupport::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        userini::writeDefaults(userini::iniPath(), QStringLiteral("7.0"));
        dm->disconnectAll();
    }
    // A set of the data file as it is now, made on a day of its own.
    QString backUp() {
        const QString sets = home() + QStringLiteral("/sets");
        const QDate day = QDate(2026, 3, 1).addDays(sets_++);
        const backuptool::Outcome b =
            backuptool::backup({dataFile(), userini::iniPath()}, sets, day);
        EXPECT_TRUE(b.ok) << b.message.toStdString();
        return sets + day.toString(QStringLiteral("/yy-MM-dd.bak"));
    }
    backuptool::Outcome restore(const QString& set) {
        backuptool::Restore restore(set, home() + QStringLiteral("/data"), userini::iniPath());
        return restore.run(QDateTime(QDate(2026, 3, 9), QTime(10, 15, sets_)));
    }

  private:
    int sets_ = 0;
};

// A set whose balance trigger runs other code under the schema's text is restored with the
// schema's code: a changed opening balance moves the present one by as much.
TEST_F(AdministratorRestoreTest, TheRestoreRunsTheSchemasCodeWhateverTheCatalogKeeps) {
    runOn(dataFile(),
          QStringLiteral("insert into customer (cu_no, cu_code, cu_nick, cu_name, cu_gubun, "
                         "cu_class, cu_won, cu_nowwon, cu_inout) values (0, 'C01', '가나상사', "
                         "'가나상사', '1', '1', 1000, 1000, 'Y')"));
    plantCode(dataFile(), QStringLiteral("TRI_CUSTOMER_BALANCE_BU"),
              QStringLiteral("CUSTOMER ACTIVE BEFORE UPDATE POSITION 10"),
              QStringLiteral("AS BEGIN NEW.cu_nowwon = 777; END"));
    const backuptool::Outcome r = restore(backUp());
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    runOn(dataFile(), QStringLiteral("update customer set cu_won = 1500 where cu_code = 'C01'"));
    EXPECT_EQ(firstOf(dataFile(), QStringLiteral("select cast(cu_nowwon as integer) from customer "
                                                 "where cu_code = 'C01'")),
              QStringLiteral("1500"));
}

// A set with a trigger flagged as the engine's is refused by name; one bringing a mapping or an
// administrator grant is restored without it.
TEST_F(AdministratorRestoreTest, TheRestoreRefusesFlaggedCodeAndTakesAwayPrivileges) {
    runOn(dataFile(), QStringLiteral("create trigger qv_audit_au for customer active after "
                                     "update position 9 as begin end"));
    flagAsSystem(dataFile(), QStringLiteral("QV_AUDIT_AU"), QStringLiteral("CUSTOMER"));
    const QString set = backUp();
    const QByteArray before = os::fileSha256(dataFile());
    const backuptool::Outcome refused = restore(set);
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.message.contains(QStringLiteral("트리거 QV_AUDIT_AU")))
        << refused.message.toStdString();
    EXPECT_EQ(os::fileSha256(dataFile()), before);

    QFile::remove(dataFile());
    QFile::copy(testsupport::templateDataFile(), dataFile());
    QFile::setPermissions(dataFile(), QFile::ReadOwner | QFile::WriteOwner);
    for (const char* sql : kPrivileges) runOn(dataFile(), QString::fromUtf8(sql));
    const backuptool::Outcome r = restore(backUp());
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_TRUE(r.message.contains(QStringLiteral("매핑 QV_EVERYONE"))) << r.message.toStdString();
    db::Database d;
    oldfile::connect(d, dataFile());
    EXPECT_EQ(upgrade::broughtPrivileges(d), QStringList());
}

}  // namespace

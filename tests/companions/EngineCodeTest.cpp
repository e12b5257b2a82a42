// What the engine runs as the administrator is judged against what the db/ scripts make, never
// by a name: a NOT NULL column named CHECK_X writes a constraint row naming CHECK_X, so a
// trigger of that name passed for a CHECK constraint's and ran as SYSDBA in the upgrade; ON
// CONNECT, commit and DDL triggers so named stayed in the file; computed columns, defaults,
// domain checks and index expressions were never looked at. Each kind is planted with the stock
// isql into a file and must be named, with nothing of it run, before the upgrade, the restore or
// the server setup's grant step write anything as the administrator. A planted piece writes a
// row into a witness database of its own whenever it runs, so that a run that lost the copy it
// ran in still shows.

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include "common/program/UserIni.h"
#include "companions/CodeWitness.h"
#include "companions/OlderFile.h"
#include "companions/ServerSetupRunFixture.h"
#include "companions/StockTools.h"
#include "companions/backup/BackupRestore.h"
#include "companions/upgrade/UpgradeRun.h"
#include "platform/db/Database.h"
#include "platform/os/FileHash.h"
#include "support/TestData.h"

namespace {

using setupfixture::ServerSetupRun;

// Runs statements, each ended by "^", with the stock isql as the administrator, on a file of
// this computer or, with password, through a server.
void isql(const QString& database, const QString& statements, const QString& password = {}) {
    stocktools::isqlAs(QStringLiteral("SYSDBA"), database, statements, password);
}

using codewitness::Witness;

// The pieces of code a file may carry, each planted by its statements (%1: the witness's write)
// and named so when refused.
struct Planted {
    const char* what;
    const char* sql;
    QStringList named;
};

QList<Planted> planted() {
    return {
        {"a CHECK_ trigger of a table's own, its name in the constraints by a NOT NULL column",
         "create table qv_marks (check_evil varchar(31) not null)^"
         "create trigger check_evil for customer active before update position 0 as begin %1; "
         "end^",
         {QStringLiteral("트리거 CHECK_EVIL")}},
        {"an ON CONNECT trigger under such a name",
         "create table qv_marks (check_connect varchar(31) not null)^"
         "create trigger check_connect active on connect position 0 as begin %1; end^",
         {QStringLiteral("트리거 CHECK_CONNECT")}},
        {"a commit trigger under such a name",
         "create table qv_marks (check_commit varchar(31) not null)^"
         "create trigger check_commit active on transaction commit position 0 as begin %1; end^",
         {QStringLiteral("트리거 CHECK_COMMIT")}},
        {"a DDL trigger under such a name",
         "create table qv_marks (check_ddl varchar(31) not null)^"
         "create trigger check_ddl active before any ddl statement position 0 as begin %1; end^",
         {QStringLiteral("트리거 CHECK_DDL")}},
        {"a computed column calling a planted function",
         "create function qv_touch returns integer as begin %1; return 1; end^"
         "alter table customer add qv_seen computed by (qv_touch())^",
         {QStringLiteral("계산 열 CUSTOMER.QV_SEEN"), QStringLiteral("함수 QV_TOUCH")}},
        {"a default on a column the scripts give none",
         "alter table customer alter cu_memo set default 'x'^",
         {QStringLiteral("열 기본값 CUSTOMER.CU_MEMO")}},
        {"a domain check of the schema's domain calling a planted function",
         "create function qv_touch returns integer as begin %1; return 1; end^"
         "alter domain dom_doupre add check (value is null or qv_touch() = 1)^",
         {QStringLiteral("도메인 검사 DOM_DOUPRE"), QStringLiteral("함수 QV_TOUCH")}},
        {"an index expression calling a planted function",
         // Compiled harmless while the index is built over the rows, then given its body.
         "create function qv_touch returns integer as begin return 1; end^"
         "create index qv_touched on customer computed by (qv_touch() + cu_no)^"
         "alter function qv_touch returns integer as begin %1; return 1; end^",
         {QStringLiteral("식 색인 QV_TOUCHED"), QStringLiteral("함수 QV_TOUCH")}},
        {"a CHECK constraint of its own calling a planted function",
         "create function qv_touch returns integer as begin %1; return 1; end^"
         "alter table customer add constraint qv_touch_check check (qv_touch() = 1)^",
         {QStringLiteral("검사 제약 CUSTOMER.QV_TOUCH_CHECK"), QStringLiteral("함수 QV_TOUCH")}},
    };
}

QString statementsOf(const Planted& p, const Witness& w) {
    const QString sql = QString::fromUtf8(p.sql);
    return sql.contains(QLatin1String("%1")) ? sql.arg(w.write()) : sql;
}

class EngineCodeUpgradeTest : public testsupport::HomeTest {
  protected:
    upgrade::RunResult runUpgrade() {
        upgrade::Target t;
        t.file = dataFile();
        t.databaseName = dataFile();
        upgrade::RunSettings s;
        s.newFile = testsupport::templateDataFile();
        s.now = QDateTime(QDate(2026, 12, 16), QTime(10, runs_++, 0));
        return upgrade::UpgradeRun(t, s).run();
    }

  private:
    int runs_ = 0;
};

// An older file carrying any of them is refused before any step, each piece named, nothing of
// it run as the administrator (its witness unchanged) and the file as it was.
TEST_F(EngineCodeUpgradeTest, EachPlantedPieceIsNamedAndNoneRunsInTheUpgrade) {
    const Witness witness(home() + QStringLiteral("/witness.fdb"));
    for (const Planted& p : planted()) {
        SCOPED_TRACE(p.what);
        oldfile::make(dataFile());
        isql(dataFile(), statementsOf(p, witness));
        const int before = witness.rows();
        const QByteArray file = os::fileSha256(dataFile());
        const upgrade::RunResult r = runUpgrade();
        EXPECT_FALSE(r.ok());
        for (const QString& n : p.named)
            EXPECT_TRUE(r.message.contains(n)) << r.message.toStdString();
        EXPECT_TRUE(r.message.contains(QStringLiteral("업그레이드하지 않았습니다")))
            << r.message.toStdString();
        EXPECT_EQ(witness.rows(), before);
        EXPECT_EQ(os::fileSha256(dataFile()), file);
    }
}

class EngineCodeRestoreTest : public testsupport::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        userini::writeDefaults(userini::iniPath(), QStringLiteral("7.0"));
        dm->disconnectAll();
    }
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
    void freshDataFile() {
        QFile::remove(dataFile());
        ASSERT_TRUE(QFile::copy(testsupport::templateDataFile(), dataFile()));
        QFile::setPermissions(dataFile(), QFile::ReadOwner | QFile::WriteOwner);
        isql(dataFile(),
             QStringLiteral("insert into customer (cu_no, cu_code, cu_nick, cu_name, cu_gubun, "
                            "cu_class, cu_won, cu_nowwon, cu_inout) values (0, 'C01', '가나상사', "
                            "'가나상사', '1', '1', 1000, 1000, 'Y')^"));
    }

  private:
    int sets_ = 0;
};

// A set carrying any of them, or a computed column calling the schema's own function, is not
// restored: each piece named, nothing of it run, the data file in place as it was.
TEST_F(EngineCodeRestoreTest, EachPlantedPieceIsNamedAndNoneRunsInTheRestore) {
    const Witness witness(home() + QStringLiteral("/witness.fdb"));
    QList<Planted> all = planted();
    all.append({"a computed column calling the schema's own function",
                "alter table customer add qv_sign computed by (customer_move_sign('A'))^",
                {QStringLiteral("계산 열 CUSTOMER.QV_SIGN")}});
    for (const Planted& p : all) {
        SCOPED_TRACE(p.what);
        freshDataFile();
        isql(dataFile(), statementsOf(p, witness));
        const QString set = backUp();
        const int before = witness.rows();
        const QByteArray file = os::fileSha256(dataFile());
        const backuptool::Outcome r = restore(set);
        EXPECT_FALSE(r.ok);
        for (const QString& n : p.named)
            EXPECT_TRUE(r.message.contains(n)) << r.message.toStdString();
        EXPECT_TRUE(r.message.contains(QStringLiteral("현재 데이터는 그대로입니다")))
            << r.message.toStdString();
        EXPECT_TRUE(r.message.contains(QStringLiteral("다른 백업을 고르거나")))
            << r.message.toStdString();
        EXPECT_EQ(witness.rows(), before);
        EXPECT_EQ(os::fileSha256(dataFile()), file);
    }
}

// The schema's own expressions are made again from the scripts: a default the scripts give
// changed, and the schema's CHECK constraint, are restored as the scripts have them.
TEST_F(EngineCodeRestoreTest, TheSchemasOwnDefaultsAndChecksAreMadeAgain) {
    freshDataFile();
    isql(dataFile(), QStringLiteral("alter table customer_month alter cm_won set default 7^"));
    const backuptool::Outcome r = restore(backUp());
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    db::Database d;
    oldfile::connect(d, dataFile());
    d.executeImmediate(
        QStringLiteral("insert into customer_month (cm_cu_no, cm_month, cm_kind) "
                       "values (1, 202603, 'S')"));
    EXPECT_EQ(testsupport::firstRow(&d, QStringLiteral("select cm_won from customer_month"))
                  .value(0)
                  .toInt(),
              0);
    // The check holds: a cover row naming both a line and a discount is refused, one naming
    // a line taken.
    const QString cover = QStringLiteral(
        "insert into invoice_cover (ic_ch_no, ic_hal_no, ic_dno, ic_kind, ic_method) values "
        "(%1, %2, 1, 'T', 'A')");
    EXPECT_ANY_THROW(d.executeImmediate(cover.arg(QStringLiteral("1"), QStringLiteral("2"))));
    EXPECT_NO_THROW(d.executeImmediate(cover.arg(QStringLiteral("1"), QStringLiteral("null"))));
    d.close();
}

// The setup's grant step refuses a served file carrying any of them, naming each, and gives
// the shop's account nothing on it.
TEST_F(ServerSetupRun, TheGrantStepRefusesAFileCarryingCodeNotTheSchemas) {
    const QString served = QStringLiteral("127.0.0.1/%1:%2").arg(port_).arg(data_);
    isql(served,
         QStringLiteral("create table qv_marks (check_connect varchar(31) not null)^"
                        "create trigger check_connect active on connect position 0 as begin "
                        "rdb$set_context('USER_SESSION', 'seen', 1); end^"
                        "alter table customer add qv_seen computed by (cu_no + 1)^"),
         QStringLiteral("bluegrass"));
    setupfixture::FakeSystem sys;
    serversetup::Setup setup(sys, settings());
    const QList<serversetup::Step> steps = setup.run([](const QString&) { return true; });
    ASSERT_EQ(steps[7].id, QStringLiteral("dbuser"));
    EXPECT_EQ(steps[7].state, serversetup::Step::State::Failed)
        << setupfixture::stateText(steps).toStdString();
    EXPECT_TRUE(steps[7].note.contains(QStringLiteral("트리거 CHECK_CONNECT")))
        << steps[7].note.toStdString();
    EXPECT_TRUE(steps[7].note.contains(QStringLiteral("계산 열 CUSTOMER.QV_SEEN")))
        << steps[7].note.toStdString();
    EXPECT_EQ(stocktools::privilegeCount(served, QStringLiteral("QUORVAN")), QStringLiteral("0"));
}

}  // namespace

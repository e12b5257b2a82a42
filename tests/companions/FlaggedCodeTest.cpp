// A file's code is judged by what runs, not by its name or the flag the catalog gives it: a
// trigger without a table flagged as the engine's (its "engine's own" test compared a missing
// table and let the row drop out), a key the schema has since dropped whose engine-made trigger
// carries another body, and the schema's view whose column calls a generator (a view's column
// expressions are not in the view's body). Each is planted in a current file with the stock isql
// and gbak, and each way the administrator comes to a file (the upgrade, the restore, the
// server setup's grant step) refuses it or makes the schema's own again; nothing of it runs
// during the run, and where the file was made again a plain isql as the administrator runs
// nothing of it afterwards.

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <functional>

#include "common/program/UserIni.h"
#include "companions/CodeWitness.h"
#include "companions/ForgedCatalog.h"
#include "companions/ServerSetupRunFixture.h"
#include "companions/StockTools.h"
#include "companions/backup/BackupRestore.h"
#include "companions/upgrade/UpgradeRun.h"
#include "platform/db/Database.h"
#include "platform/os/FileHash.h"
#include "support/TestData.h"

namespace flaggedcode {

void isql(const QString& database, const QString& statements, const QString& password = {}) {
    stocktools::isqlAs(QStringLiteral("SYSDBA"), database, statements, password);
}

using codewitness::Witness;

// How often the view's column ran: the value of its generator, 0 where the file has none; read
// on a file of this computer or, with password, through a server.
int generatorValue(const QString& file, const QString& password = {}) {
    db::Database d;
    d.databaseName = file;
    d.userName = QStringLiteral("SYSDBA");
    if (!password.isEmpty()) d.password = password;
    d.connect();
    int n = 0;
    if (testsupport::firstRow(&d, QStringLiteral("select count(*) from rdb$generators where "
                                                 "rdb$generator_name = 'QV_SEEN'"))
            .value(0)
            .toInt() > 0)
        n = testsupport::firstRow(&d, QStringLiteral("select gen_id(qv_seen, 0) from "
                                                     "rdb$database"))
                .value(0)
                .toInt();
    d.close();
    return n;
}

// The engine's trigger of the key constraint of file.
QString keyTrigger(const QString& file, const QString& constraint) {
    db::Database d;
    d.databaseName = file;
    d.userName = QStringLiteral("SYSDBA");
    d.connect();
    const QString name =
        testsupport::firstRow(&d, QStringLiteral("select trim(rdb$trigger_name) from "
                                                 "rdb$check_constraints where "
                                                 "rdb$constraint_name = '%1'")
                                      .arg(constraint))
            .value(0);
    d.close();
    return name;
}

struct Forged {
    const char* what;
    const char* sql;                            // planted with isql; %1: the witness's write
    std::function<void(const QString&)> forge;  // then changed through a backup
    QString named;                              // as a refusal names it
    const char* runs;                           // what runs it as the administrator
    bool viewColumn = false;                    // counted by its generator, not the witness
    bool madeAgain = false;  // the upgrade and the restore make it again rather than refuse
};

QList<Forged> forgedPieces() {
    return {
        {"an RDB$ ON CONNECT trigger flagged 2",
         "create trigger rdb$qv_connect active on connect position 0 as begin %1; end^",
         [](const QString& f) {
             forgedcatalog::flagTrigger(f, QStringLiteral("RDB$QV_CONNECT"), 2);
         },
         QStringLiteral("트리거 RDB$QV_CONNECT"), "select 1 from rdb$database^"},
        {"a DDL trigger flagged 3",
         "create trigger qv_ddl active after any ddl statement position 0 as begin %1; end^",
         [](const QString& f) { forgedcatalog::flagTrigger(f, QStringLiteral("QV_DDL"), 3); },
         QStringLiteral("트리거 QV_DDL"), "create table qv_later (a integer)^"},
        {"an RDB$ DDL trigger flagged 5",
         "create trigger rdb$qv_ddl active before create table position 0 as begin %1; end^",
         [](const QString& f) { forgedcatalog::flagTrigger(f, QStringLiteral("RDB$QV_DDL"), 5); },
         QStringLiteral("트리거 RDB$QV_DDL"), "create table qv_later (a integer)^"},
        {"a key of an old name, its action's trigger given another body",
         "insert into maechul_sum (cs_no) values (1)^commit^"
         "alter table maechul_sum add constraint pk_maechul_sum primary key (cs_no)^"
         "alter table maechul add constraint fk_maechul_1 foreign key (ch_dno) references "
         "maechul_sum (cs_no) on delete cascade^"
         "create trigger qv_donor for maechul_sum active after delete position 0 as begin %1; "
         "end^",
         [](const QString& f) {
             forgedcatalog::giveBody(f, keyTrigger(f, QStringLiteral("FK_MAECHUL_1")),
                                     QStringLiteral("QV_DONOR"));
         },
         QStringLiteral("참조 제약 MAECHUL.FK_MAECHUL_1"), "delete from maechul_sum^"},
        {"the schema's view, a column of it calling a generator",
         "create generator qv_seen^"
         "insert into product_edit (pe_no) values (1)^"
         "create or alter view viewproductedt (pe_no, pe_date, pe_pr_no, pe_su, pe_memo, pr_code, "
         "pr_pummyung, pr_gukuk, pr_danwi, pb_code, pb_name) as select pe.pe_no, pe.pe_date, "
         "pe.pe_pr_no, pe.pe_su, pe.pe_memo, p.pr_code, p.pr_pummyung, p.pr_gukuk, p.pr_danwi, "
         "pb.pb_code, gen_id(qv_seen, 1) from product_edit pe left join product p on "
         "(pe.pe_pr_no = p.pr_no) left join pr_bunryu pb on (p.pr_pb_no = pb.pb_no)^",
         {},
         QStringLiteral("뷰 VIEWPRODUCTEDT"),
         "select * from viewproductedt^",
         true,
         true},
    };
}

void plant(const Forged& p, const QString& file, const Witness& w) {
    const QString sql = QString::fromUtf8(p.sql);
    isql(file, sql.contains(QLatin1String("%1")) ? sql.arg(w.write()) : sql);
    if (p.forge) p.forge(file);
}

int seen(const Forged& p, const QString& file, const Witness& w) {
    return p.viewColumn ? generatorValue(file) : w.rows();
}

class FlaggedCodeUpgradeTest : public testsupport::HomeTest {
  protected:
    void freshFile() {
        QFile::remove(dataFile());
        QDir().mkpath(home() + QStringLiteral("/data"));
        ASSERT_TRUE(QFile::copy(testsupport::templateDataFile(), dataFile()));
        QFile::setPermissions(dataFile(), QFile::ReadOwner | QFile::WriteOwner);
    }
    int runs_ = 0;
};

// The upgrade of a current file refuses each flagged or forged trigger, naming it, with the
// file as it was; the view is made again and the cleaned file takes the original's place.
TEST_F(FlaggedCodeUpgradeTest, EachIsRefusedOrMadeAgainAndNoneRuns) {
    const Witness witness(home() + QStringLiteral("/witness.fdb"));
    for (const Forged& p : forgedPieces()) {
        SCOPED_TRACE(p.what);
        ASSERT_NO_FATAL_FAILURE(freshFile());
        ASSERT_NO_FATAL_FAILURE(plant(p, dataFile(), witness));
        const int before = seen(p, dataFile(), witness);
        const QByteArray file = os::fileSha256(dataFile());
        const upgrade::RunResult r = stocktools::upgradeOf(
            dataFile(), QDateTime(QDate(2026, 12, 17), QTime(10, runs_++, 0)));
        EXPECT_TRUE(r.message.contains(p.named)) << r.message.toStdString();
        if (p.madeAgain) {
            EXPECT_TRUE(r.ok()) << r.message.toStdString();
            EXPECT_NE(os::fileSha256(dataFile()), file);
            isql(dataFile(), QString::fromUtf8(p.runs));
        } else {
            EXPECT_FALSE(r.ok());
            EXPECT_TRUE(r.message.contains(QStringLiteral("업그레이드하지 않았습니다")))
                << r.message.toStdString();
            EXPECT_EQ(os::fileSha256(dataFile()), file);
        }
        EXPECT_EQ(seen(p, dataFile(), witness), before);
        if (!p.madeAgain) {
            // The file left as it was still runs it: what was refused was live.
            isql(dataFile(), QString::fromUtf8(p.runs));
            EXPECT_GT(seen(p, dataFile(), witness), before);
        }
    }
}

class FlaggedCodeRestoreTest : public testsupport::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        userini::writeDefaults(userini::iniPath(), QStringLiteral("7.0"));
        dm->disconnectAll();
    }
    void freshFile() {
        QFile::remove(dataFile());
        ASSERT_TRUE(QFile::copy(testsupport::templateDataFile(), dataFile()));
        QFile::setPermissions(dataFile(), QFile::ReadOwner | QFile::WriteOwner);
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

  private:
    int sets_ = 0;
};

// A set carrying a flagged or forged trigger is not restored, the data file in place as it
// was; the view is made again from the schema. Nothing planted runs, in the restore or in a
// plain isql as the administrator on the data file afterwards.
TEST_F(FlaggedCodeRestoreTest, EachIsRefusedOrMadeAgainAndNoneRuns) {
    const Witness witness(home() + QStringLiteral("/witness.fdb"));
    for (const Forged& p : forgedPieces()) {
        SCOPED_TRACE(p.what);
        ASSERT_NO_FATAL_FAILURE(freshFile());
        ASSERT_NO_FATAL_FAILURE(plant(p, dataFile(), witness));
        const QString set = backUp();
        const int before = seen(p, dataFile(), witness);
        ASSERT_NO_FATAL_FAILURE(freshFile());
        const QByteArray file = os::fileSha256(dataFile());
        const backuptool::Outcome r = restore(set);
        if (p.madeAgain) {
            EXPECT_TRUE(r.ok) << r.message.toStdString();
        } else {
            EXPECT_FALSE(r.ok);
            EXPECT_TRUE(r.message.contains(p.named)) << r.message.toStdString();
            EXPECT_TRUE(r.message.contains(QStringLiteral("현재 데이터는 그대로입니다")))
                << r.message.toStdString();
            EXPECT_EQ(os::fileSha256(dataFile()), file);
        }
        isql(dataFile(), QString::fromUtf8(p.runs));
        EXPECT_EQ(seen(p, dataFile(), witness), p.viewColumn ? 0 : before);
    }
}

// The setup's grant step, which cannot make a piece again, refuses a served file carrying them,
// naming each, gives the shop's account nothing, and runs none of them. Code not the schema's is
// named before a piece of the schema's is compared, so the view has a file of its own.
class FlaggedCodeSetupTest : public setupfixture::ServerSetupRun {
  protected:
    void refusesNaming(const QList<Forged>& pieces) {
        const Witness witness(home() + QStringLiteral("/witness.fdb"));
        // Planted while the server has not opened the file: the stock tools on the file itself.
        for (const Forged& p : pieces) ASSERT_NO_FATAL_FAILURE(plant(p, data_, witness));
        // The view's generator is read only where no ON CONNECT trigger is planted: signing in
        // would run it.
        const bool view = pieces.first().viewColumn;
        const int generator = view ? generatorValue(data_) : 0;
        const int rows = witness.rows();
        setupfixture::FakeSystem sys;
        serversetup::Setup setup(sys, settings());
        const QList<serversetup::Step> steps = setup.run([](const QString&) { return true; });
        ASSERT_EQ(steps[7].id, QStringLiteral("dbuser"));
        EXPECT_EQ(steps[7].state, serversetup::Step::State::Failed)
            << setupfixture::stateText(steps).toStdString();
        for (const Forged& p : pieces)
            EXPECT_TRUE(steps[7].note.contains(p.named)) << steps[7].note.toStdString();
        // Nor is the refused file signed in to afterwards, as the settings' account (the
        // administrator's where they name none) would sign in.
        ASSERT_EQ(steps.last().id, QStringLiteral("check"));
        EXPECT_EQ(steps.last().state, serversetup::Step::State::Failed);
        EXPECT_TRUE(steps.last().note.contains(QStringLiteral("실행하지 않았습니다")))
            << steps.last().note.toStdString();
        EXPECT_EQ(witness.rows(), rows);
        // Read through the server, which may hold the file open.
        const QString served = QStringLiteral("127.0.0.1/%1:%2").arg(port_).arg(data_);
        if (view) EXPECT_EQ(generatorValue(served, QStringLiteral("bluegrass")), generator);
        EXPECT_EQ(stocktools::privilegeCount(served, QStringLiteral("QUORVAN")),
                  QStringLiteral("0"));
    }
};

TEST_F(FlaggedCodeSetupTest, TheGrantStepRefusesFlaggedAndForgedTriggers) {
    QList<Forged> triggers = forgedPieces();
    triggers.removeIf([](const Forged& p) { return p.viewColumn; });
    refusesNaming(triggers);
}

TEST_F(FlaggedCodeSetupTest, TheGrantStepRefusesTheSchemasViewWithAColumnOfItsOwn) {
    QList<Forged> view = forgedPieces();
    view.removeIf([](const Forged& p) { return !p.viewColumn; });
    refusesNaming(view);
}

}  // namespace flaggedcode

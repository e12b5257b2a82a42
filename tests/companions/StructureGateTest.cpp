// What the shop's account could do to the file's structure, planted with the stock isql as a shop
// would: a privilege on the structure (to the account, to PUBLIC, to a role granted to it) would
// let it make an ON CONNECT trigger that the administrator's next attachment runs; an object it
// owns it may change or drop at will. Each is taken away, or refused, and named before anything
// runs as the administrator in the upgrade, the restore and the server setup's grant step.

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "common/program/UserIni.h"
#include "companions/OlderFile.h"
#include "companions/ServerSetupRunFixture.h"
#include "companions/StockTools.h"
#include "companions/backup/BackupRestore.h"
#include "companions/upgrade/SchemaGate.h"
#include "companions/upgrade/UpgradeRun.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "support/TestData.h"

namespace {
// Apart from the helpers of the other tests this program's build may put beside these.
namespace gatetest {

using stocktools::isqlAs;
using stocktools::restoredAs;

const QString kShop = QStringLiteral("QVCLERK");

void isql(const QString& database, const QString& statements, const QString& password = {}) {
    isqlAs(QStringLiteral("SYSDBA"), database, statements, password);
}

// The privileges on the structure planted: to the account, to PUBLIC, to a role granted to the
// account, and to a procedure the account runs; and how each is named once taken.
const char kStructureGrants[] =
    "grant alter database to user qvclerk^"
    "grant alter any table to user qvclerk^"
    "grant create table to public^"
    "create role qv_builders^"
    "grant drop any procedure to role qv_builders^"
    "grant qv_builders to user qvclerk^"
    "grant create table to procedure end_writer_attachment^";

const QStringList kStructureNamed{QStringLiteral("ALTER DATABASE → QVCLERK"),
                                  QStringLiteral("ALTER ANY TABLE → QVCLERK"),
                                  QStringLiteral("CREATE TABLE → PUBLIC"),
                                  QStringLiteral("DROP ANY PROCEDURE → ROLE QV_BUILDERS"),
                                  QStringLiteral("CREATE TABLE → PROCEDURE END_WRITER_ATTACHMENT")};

// The privileges on the structure held by anyone but the administrator.
QString structureLeft(db::Database& d) {
    return testsupport::firstRow(&d, QStringLiteral("select count(*) from rdb$user_privileges "
                                                    "where rdb$privilege in ('C', 'L', 'O') and "
                                                    "rdb$object_type between 20 and 32 and "
                                                    "rdb$user <> 'SYSDBA'"))
        .value(0)
        .trimmed();
}

QString structureLeftIn(const QString& file) {
    db::Database d;
    oldfile::connect(d, file);
    const QString n = structureLeft(d);
    d.close();
    return n;
}

// The objects of the kinds the account may own, made by the account itself in a file that is
// its own (restored by the stock gbak as the account), and how each is named.
const char kOwnedObjects[] =
    "create table qv_notes (n integer)^"
    "create view qv_notes_view as select n from qv_notes^"
    "create sequence qv_counter^"
    "create exception qv_refused 'no'^"
    "create domain qv_amount as integer^";

const QStringList kOwnedNamed{QStringLiteral("테이블 QV_NOTES"), QStringLiteral("뷰 QV_NOTES_VIEW"),
                              QStringLiteral("발생기 QV_COUNTER"),
                              QStringLiteral("예외 QV_REFUSED"), QStringLiteral("도메인 QV_AMOUNT")};

// The file made the account's, the account's own objects made in it, and the file made the
// administrator's again by the engine's backup and restore, which keeps each object's owner.
void objectsOwnedByTheAccount(const QString& file) {
    ASSERT_NO_FATAL_FAILURE(restoredAs(file, kShop));
    ASSERT_NO_FATAL_FAILURE(isqlAs(kShop, file, QString::fromUtf8(kOwnedObjects)));
    ASSERT_NO_FATAL_FAILURE(restoredAs(file, QStringLiteral("SYSDBA")));
}

// The schema's code dropped and made again under its own names as a database, a DDL and a
// commit trigger, a schema trigger's name on another table (numbering customers from 1000 on),
// the schema's CHECK with another expression and a schema default with another value; and how
// each is named.
const char kOtherCode[] =
    "drop trigger no_customer_bi0^"
    "create trigger no_customer_bi0 active on connect position 0 as begin "
    "rdb$set_context('USER_SESSION', 'seen', 1); end^"
    "drop trigger no_product_bi0^"
    "create trigger no_product_bi0 active before any ddl statement position 0 as begin end^"
    "drop trigger save_mark_bi^"
    "create trigger save_mark_bi active on transaction commit position 0 as begin end^"
    "drop trigger no_bank_bi0^"
    "create trigger no_bank_bi0 for customer active before insert position 0 as begin "
    "new.cu_no = gen_id(ge_customer, 1) + 1000; end^"
    "alter table invoice_cover drop constraint invoice_cover_one^"
    "alter table invoice_cover add constraint invoice_cover_one check (1 = 1)^"
    "alter table customer_month alter cm_won set default 7^";

const QStringList kOtherCodeNamed{
    QStringLiteral("트리거 NO_CUSTOMER_BI0"), QStringLiteral("트리거 NO_PRODUCT_BI0"),
    QStringLiteral("트리거 SAVE_MARK_BI"), QStringLiteral("트리거 NO_BANK_BI0"),
    QStringLiteral("검사 제약 INVOICE_COVER.INVOICE_COVER_ONE"),
    QStringLiteral("열 기본값 CUSTOMER_MONTH.CM_WON")};

// Where each of those triggers is, as "NAME:TYPE:TABLE" in the order of their names.
QString triggerPlaces(const QString& file) {
    db::Database d;
    oldfile::connect(d, file);
    QStringList out;
    for (const char* name : {"NO_BANK_BI0", "NO_CUSTOMER_BI0", "NO_PRODUCT_BI0", "SAVE_MARK_BI"}) {
        const QStringList row = testsupport::firstRow(
            &d, QStringLiteral("select rdb$trigger_type, trim(rdb$relation_name) from "
                               "rdb$triggers where rdb$trigger_name = '%1'")
                    .arg(QLatin1String(name)));
        out << QLatin1String(name) + u':' + row.value(0).trimmed() + u':' + row.value(1).trimmed();
    }
    d.close();
    return out.join(u' ');
}

const QString kSchemasPlaces = QStringLiteral(
    "NO_BANK_BI0:1:BANK NO_CUSTOMER_BI0:1:CUSTOMER NO_PRODUCT_BI0:1:PRODUCT "
    "SAVE_MARK_BI:1:SAVE_MARK");

// The setup run as the window runs it, and its grant step.
serversetup::Step grantStep(serversetup::Setup& setup) {
    const QList<serversetup::Step> steps = setup.run([](const QString&) { return true; });
    EXPECT_EQ(steps.value(7).id, QStringLiteral("dbuser"))
        << setupfixture::stateText(steps).toStdString();
    return steps.value(7);
}

}  // namespace gatetest

using namespace gatetest;
using setupfixture::ServerSetupRun;

class StructureGateTest : public testsupport::HomeTest {
  protected:
    upgrade::RunResult runUpgrade() {
        return stocktools::upgradeOf(dataFile(),
                                     QDateTime(QDate(2026, 12, 16), QTime(10, runs_++, 0)));
    }
    void newFile(const QString& path) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(testsupport::templateDataFile(), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }
    backuptool::Outcome restoreFrom(const QString& file) {
        userini::writeDefaults(userini::iniPath(), QStringLiteral("7.0"));
        QDir().mkpath(home() + QStringLiteral("/sets"));
        const QString set = home() + QStringLiteral("/sets/26-03-05.bak");
        QFile::remove(set);
        EXPECT_TRUE(QFile::copy(file, set));
        QFile::setPermissions(set, QFile::ReadOwner | QFile::WriteOwner);
        backuptool::Restore restore(set, home() + QStringLiteral("/data"), userini::iniPath());
        return restore.run(QDateTime(QDate(2026, 3, 9), QTime(10, 15, runs_++)));
    }

  private:
    int runs_ = 0;
};

// A 7.0 file lacking a step, and one lacking nothing: the upgrade takes every privilege on the
// structure away, from the account, PUBLIC and the role alike, and names each; a file lacking
// nothing is upgraded for it rather than left with them.
TEST_F(StructureGateTest, TheUpgradeTakesThePrivilegesOnTheStructureAwayAndNamesThem) {
    for (const bool lacking : {true, false}) {
        SCOPED_TRACE(lacking ? "lacking a step" : "lacking nothing");
        newFile(dataFile());
        if (lacking)
            isql(dataFile(), QStringLiteral("drop index save_mark_by_key^"
                                            "alter table save_mark drop sm_key^"));
        isql(dataFile(), QString::fromUtf8(kStructureGrants));
        ASSERT_EQ(structureLeftIn(dataFile()), QStringLiteral("5"));
        const upgrade::RunResult r = runUpgrade();
        ASSERT_TRUE(r.ok()) << r.message.toStdString() << r.details.toStdString();
        for (const QString& n : kStructureNamed)
            EXPECT_TRUE(r.message.contains(n)) << n.toStdString() << "\n" << r.message.toStdString();
        EXPECT_EQ(structureLeftIn(dataFile()), QStringLiteral("0"));
    }
}

// A set carrying them is restored without them, each named.
TEST_F(StructureGateTest, TheRestoreTakesThePrivilegesOnTheStructureAwayAndNamesThem) {
    newFile(dataFile());
    const QString source = home() + QStringLiteral("/source.idb");
    newFile(source);
    isql(source, QString::fromUtf8(kStructureGrants));
    const backuptool::Outcome o = restoreFrom(source);
    ASSERT_TRUE(o.ok) << o.message.toStdString() << o.details.toStdString();
    for (const QString& n : kStructureNamed)
        EXPECT_TRUE(o.message.contains(n)) << n.toStdString() << "\n" << o.message.toStdString();
    EXPECT_EQ(structureLeftIn(dataFile()), QStringLiteral("0"));
}

// A file whose objects the account owns: the upgrade and the restore refuse it before anything
// runs, naming each object and its owner.
TEST_F(StructureGateTest, ObjectsOwnedByTheAccountAreRefusedAndNamedInTheUpgradeAndTheRestore) {
    const QString planted = home() + QStringLiteral("/planted.idb");
    newFile(planted);
    ASSERT_NO_FATAL_FAILURE(objectsOwnedByTheAccount(planted));

    newFile(dataFile());
    ASSERT_TRUE(QFile::remove(dataFile()) && QFile::copy(planted, dataFile()));
    const upgrade::RunResult r = runUpgrade();
    EXPECT_FALSE(r.ok());
    for (const QString& n : kOwnedNamed)
        EXPECT_TRUE(r.message.contains(n + QStringLiteral(" (") + kShop + u')'))
            << n.toStdString() << "\n" << r.message.toStdString();
    EXPECT_TRUE(r.message.contains(QStringLiteral("업그레이드하지 않았습니다")));

    newFile(dataFile());
    const backuptool::Outcome o = restoreFrom(planted);
    EXPECT_FALSE(o.ok);
    for (const QString& n : kOwnedNamed)
        EXPECT_TRUE(o.message.contains(n + QStringLiteral(" (") + kShop + u')'))
            << n.toStdString() << "\n" << o.message.toStdString();
    EXPECT_TRUE(o.message.contains(QStringLiteral("현재 데이터는 그대로입니다")));
}

// A file lacking nothing whose schema names are held as other code: the upgrade and the restore
// make each again as the scripts have it, and name it.
TEST_F(StructureGateTest, TheUpgradeAndTheRestoreMakeTheSchemasNamesAgainAndNameThem) {
    const QString planted = home() + QStringLiteral("/planted.idb");
    newFile(planted);
    isql(planted, QString::fromUtf8(kOtherCode));
    ASSERT_NE(triggerPlaces(planted), kSchemasPlaces);

    newFile(dataFile());
    ASSERT_TRUE(QFile::remove(dataFile()) && QFile::copy(planted, dataFile()));
    const upgrade::RunResult r = runUpgrade();
    ASSERT_TRUE(r.ok()) << r.message.toStdString() << r.details.toStdString();
    for (const QString& n : kOtherCodeNamed)
        EXPECT_TRUE(r.message.contains(n)) << n.toStdString() << "\n" << r.message.toStdString();
    EXPECT_EQ(triggerPlaces(dataFile()), kSchemasPlaces);
    {
        db::Database d;
        oldfile::connect(d, dataFile());
        EXPECT_EQ(upgrade::piecesNotAsMade(d), QStringList());
        d.close();
    }

    newFile(dataFile());
    const backuptool::Outcome o = restoreFrom(planted);
    ASSERT_TRUE(o.ok) << o.message.toStdString() << o.details.toStdString();
    for (const QString& n : kOtherCodeNamed)
        EXPECT_TRUE(o.message.contains(n)) << n.toStdString() << "\n" << o.message.toStdString();
    EXPECT_EQ(triggerPlaces(dataFile()), kSchemasPlaces);
}

// The schema's own pieces as an older file's upgrade makes them again are what a new file holds:
// the served file of a shop that upgraded passes the setup's comparison.
TEST_F(StructureGateTest, AnUpgradedOlderFileHoldsTheSchemasPiecesAsANewFileDoes) {
    oldfile::make(dataFile());
    const upgrade::RunResult r = runUpgrade();
    ASSERT_TRUE(r.ok()) << r.message.toStdString() << r.details.toStdString();
    db::Database d;
    oldfile::connect(d, dataFile());
    EXPECT_EQ(upgrade::piecesNotAsMade(d), QStringList());
    EXPECT_GT(upgrade::pieceFingerprints(d).size(), 60);
    d.close();
}

// The setup's grant step takes every privilege on the structure away and names it; the account
// it grants to can then make no database trigger, no trigger on a table and no view.
TEST_F(ServerSetupRun, TheGrantStepTakesThePrivilegesOnTheStructureAway) {
    const QString served = QStringLiteral("127.0.0.1/%1:%2").arg(port_).arg(data_);
    isql(served,
         QString::fromUtf8(kStructureGrants) +
             QStringLiteral("grant create view to user quorvan^grant qv_builders to user quorvan^"),
         QStringLiteral("bluegrass"));
    setupfixture::FakeSystem sys;
    serversetup::Setup setup(sys, settings());
    const serversetup::Step step = grantStep(setup);
    ASSERT_EQ(step.state, serversetup::Step::State::Done) << step.note.toStdString();
    for (const QString& n : kStructureNamed + QStringList{QStringLiteral("CREATE VIEW → QUORVAN")})
        EXPECT_TRUE(step.note.contains(n))
            << n.toStdString() << "\n" << step.note.toStdString();
    db::Database admin;
    admin.databaseName = served;
    admin.password = QStringLiteral("bluegrass");
    admin.connect();
    EXPECT_EQ(structureLeft(admin), QStringLiteral("0"));
    admin.close();
    db::Database shop;
    shop.databaseName = served;
    shop.userName = QStringLiteral("QUORVAN");
    shop.password = setup.newPassword();
    shop.connect();
    for (const char* sql :
         {"create trigger qv_on_connect active on connect position 0 as begin end",
          "create trigger check_x for customer active before insert position 0 as begin end",
          "create view qv_view as select cu_no from customer"})
        EXPECT_THROW(shop.executeImmediate(QString::fromUtf8(sql)), db::DbError) << sql;
    shop.close();
}

// The setup's grant step refuses a served file whose objects the account owns, naming each.
TEST_F(ServerSetupRun, TheGrantStepRefusesObjectsTheAccountOwns) {
    ASSERT_NO_FATAL_FAILURE(objectsOwnedByTheAccount(data_));
    setupfixture::FakeSystem sys;
    serversetup::Setup setup(sys, settings());
    const serversetup::Step step = grantStep(setup);
    EXPECT_EQ(step.state, serversetup::Step::State::Failed) << step.note.toStdString();
    for (const QString& n : kOwnedNamed)
        EXPECT_TRUE(step.note.contains(n + QStringLiteral(" (") + kShop + u')'))
            << n.toStdString() << "\n" << step.note.toStdString();
}

// The schema's code dropped and made again under its own names as a database, a DDL and a
// commit trigger, a schema trigger's name on another table, the schema's CHECK with another
// expression and a schema default with another value: the setup's grant step, which cannot make
// them again, refuses the file, naming each and QuorvanUpgrade as the mend, and grants nothing.
TEST_F(ServerSetupRun, TheGrantStepRefusesTheSchemasNamesMadeAsOtherCode) {
    const QString served = QStringLiteral("127.0.0.1/%1:%2").arg(port_).arg(data_);
    isql(served, QString::fromUtf8(kOtherCode), QStringLiteral("bluegrass"));
    setupfixture::FakeSystem sys;
    serversetup::Setup setup(sys, settings());
    const serversetup::Step step = grantStep(setup);
    EXPECT_EQ(step.state, serversetup::Step::State::Failed) << step.note.toStdString();
    for (const QString& n : kOtherCodeNamed + QStringList{QStringLiteral("QuorvanUpgrade")})
        EXPECT_TRUE(step.note.contains(n)) << n.toStdString() << "\n"
                                               << step.note.toStdString();
    EXPECT_EQ(stocktools::privilegeCount(served, QStringLiteral("QUORVAN")), QStringLiteral("0"));
}

}  // namespace

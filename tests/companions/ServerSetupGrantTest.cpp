// The setup's grant step on the file it serves: a mapping or an administrator grant the file
// brings would let the shop's account sign in as the server's administrator (see every
// attachment, change the file's structure), so the step takes them away.

#include <gtest/gtest.h>

#include <QStringList>

#include "companions/ServerSetupRunFixture.h"
#include "companions/upgrade/SchemaObjects.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "support/TestData.h"

namespace {

using serversetup::Step;
using setupfixture::FakeSystem;
using setupfixture::ServerSetupRun;

TEST_F(ServerSetupRun, TheGrantStepTakesAwayTheMappingsAndAdministratorGrantsAFileBrings) {
    db::Database admin;
    admin.databaseName = QStringLiteral("127.0.0.1/%1:%2").arg(port_).arg(data_);
    admin.password = QStringLiteral("bluegrass");
    admin.connect();
    for (const char* sql : {"create mapping qv_everyone using any plugin from any user to user "
                            "SYSDBA",
                            "grant rdb$admin to public"})
        admin.executeImmediate(QString::fromUtf8(sql));
    ASSERT_FALSE(upgrade::broughtPrivileges(admin).isEmpty());
    admin.close();

    FakeSystem sys;
    serversetup::Setup setup(sys, settings());
    const QList<Step> steps = setup.run([](const QString&) { return true; });
    QString notes;
    for (const Step& st : steps) notes += st.id + u':' + st.note + u'\n';
    ASSERT_EQ(steps[7].id, QStringLiteral("dbuser"));
    ASSERT_EQ(steps[7].state, Step::State::Done) << notes.toStdString();

    admin.connect();
    EXPECT_EQ(upgrade::broughtPrivileges(admin), QStringList());
    admin.close();
    // The shop's account signs in as itself, and may not end another attachment.
    db::Database shop;
    shop.databaseName = admin.databaseName;
    shop.userName = QStringLiteral("QUORVAN");
    shop.password = setup.newPassword();
    shop.connect();
    EXPECT_EQ(testsupport::firstRow(&shop, QStringLiteral("select current_user from rdb$database"))
                  .value(0)
                  .trimmed(),
              QStringLiteral("QUORVAN"));
    EXPECT_THROW(shop.executeImmediate(
                     QStringLiteral("delete from mon$attachments where mon$attachment_id = 0")),
                 db::DbError);
    shop.close();
}

// A file whose marks' trigger was made again (as an upgrade or a restore of an earlier build left
// it) has lost the trigger's right to the marks' counter, which the shop's account does not hold
// itself: the grant step gives the trigger its right again, and the account leaves a mark.
TEST_F(ServerSetupRun, TheGrantStepGivesTheMarksTriggerItsRightAgain) {
    db::Database admin;
    admin.databaseName = QStringLiteral("127.0.0.1/%1:%2").arg(port_).arg(data_);
    admin.password = QStringLiteral("bluegrass");
    admin.connect();
    for (const char* sql :
         {"drop trigger save_mark_bi",
          "create trigger save_mark_bi for save_mark active before insert position 0 as begin "
          "new.sm_no = next value for ge_save_mark; new.sm_at = current_timestamp; end"})
        admin.executeImmediate(QString::fromUtf8(sql));
    admin.close();

    FakeSystem sys;
    serversetup::Setup setup(sys, settings());
    const QList<Step> steps = setup.run([](const QString&) { return true; });
    ASSERT_EQ(steps[7].id, QStringLiteral("dbuser"));
    ASSERT_EQ(steps[7].state, Step::State::Done) << steps[7].note.toStdString();

    db::Database shop;
    shop.databaseName = admin.databaseName;
    shop.userName = QStringLiteral("QUORVAN");
    shop.password = setup.newPassword();
    shop.connect();
    EXPECT_NO_THROW(shop.executeImmediate(
        QStringLiteral("insert into save_mark (sm_key) values (20261216)")));
    // The counter itself stays the trigger's: the account draws no number from it.
    EXPECT_THROW(shop.executeImmediate(QStringLiteral(
                     "execute block as declare n bigint; begin n = gen_id(ge_save_mark, 1); end")),
                 db::DbError);
    shop.close();
}

}  // namespace

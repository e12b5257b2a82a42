#include <gtest/gtest.h>

#include "common/data/SettingsRow.h"
#include "platform/db/DbError.h"
#include "platform/db/WriteScope.h"
#include "platform/text/CodePage.h"
#include "support/TestData.h"

namespace {

using testsupport::DataTest;

class DataModuleTest : public DataTest {
  protected:
    int countOnList(const QString& table) {
        dm->Calc_Query3->setSql("select count(*) from " + table);
        dm->Calc_Query3->open();
        return dm->Calc_Query3->field(0).asInteger();
    }
    void insertGroup(const QString& code, const QString& name) {
        dm->Ins_Query1->clearSql();
        dm->Ins_Query1->addSql("insert into pr_bunryu (pb_code, pb_name)");
        dm->Ins_Query1->addSql("values (:pb_code, :pb_name)");
        dm->Ins_Query1->bind("pb_code", code);
        dm->Ins_Query1->bind("pb_name", name);
        dm->Ins_Query1->execSql();
    }
};

TEST_F(DataModuleTest, ComponentsAreThereUnderTheirNames) {
    for (const char* n :
         {"Sale_Database1", "Work_Transaction1", "List_Transaction1", "Info_Query1", "Ins_Query1",
          "Edt_Query1", "Del_Query1", "Max_Query1", "Calc_Query1", "Calc_Query7", "Post_Database1",
          "PostQuery", "NPost_Database1", "NPostQuery", "UD_Database1", "UD_Query1", "PersonData1",
          "BooksData1", "PrGroupData1"})
        EXPECT_NE(dm->findChild<QObject*>(QString::fromLatin1(n)), nullptr) << n;
}

// A write inside a write joins the outer action and commits nothing of its own; until the
// outermost commits, lists on the read transaction show the committed state only.
TEST_F(DataModuleTest, AWriteInsideAWriteJoinsItAndOnlyTheOutermostCommits) {
    dm->write([&] {
        insertGroup("G1", "문구");
        dm->write([&] {
            insertGroup("G2", "사무용품");
            dm->write([&] { insertGroup("G3", "잡화"); });
        });
        EXPECT_TRUE(dm->Work_Transaction1->inTransaction());
        EXPECT_EQ(countOnList("pr_bunryu"), 0);  // the inner ones committed nothing
        insertGroup("G4", "식품");
    });
    EXPECT_FALSE(dm->Work_Transaction1->inTransaction());
    EXPECT_EQ(countOnList("pr_bunryu"), 4);  // all of them, committed once
}

// An inner failure rolls back the whole action, the outer half included, whether the outer
// action lets the exception through or catches it and goes on.
TEST_F(DataModuleTest, AFailureInsideAnInnerWriteRollsBackTheWholeAction) {
    auto failingInner = [&] {
        dm->write([&] {
            insertGroup("G2", "사무용품");
            throw std::runtime_error("inner");
        });
    };
    EXPECT_THROW(dm->write([&] {
        insertGroup("G1", "문구");
        failingInner();
        insertGroup("G3", "잡화");
    }),
                 std::runtime_error);
    EXPECT_EQ(countOnList("pr_bunryu"), 0);
    EXPECT_FALSE(dm->Work_Transaction1->inTransaction());

    bool refused = false;
    EXPECT_THROW(dm->write([&] {
        insertGroup("G1", "문구");
        try {
            failingInner();
        } catch (const std::runtime_error&) {
        }
        try {
            insertGroup("G3", "잡화");  // the action is rolled back already
        } catch (const db::DbError&) {
            refused = true;
        }
    }),
                 db::DbError);
    EXPECT_TRUE(refused);
    EXPECT_EQ(countOnList("pr_bunryu"), 0);

    dm->write([&] { insertGroup("G5", "문구"); });  // the next action is whole again
    EXPECT_EQ(countOnList("pr_bunryu"), 1);
}

// A statement on the write transaction outside write() would be committed or lost by some
// later, unrelated action: it is refused before it runs, and reads on it are refused alike.
TEST_F(DataModuleTest, StatementsOnTheWriteTransactionRunOnlyInsideWrite) {
    ASSERT_TRUE(dm->Work_Transaction1->inTransaction());  // started at sign-in: that is allowed
    try {
        insertGroup("G1", "문구");
        FAIL() << "a statement ran outside write()";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("write"))) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("insert into pr_bunryu"))) << e.what();
    }
    dm->Max_Query1->setSql("select max(pb_no) from pr_bunryu");
    EXPECT_THROW(dm->Max_Query1->open(), db::DbError);
    EXPECT_FALSE(dm->Work_Transaction1->used());

    dm->write([&] { insertGroup("G2", "사무용품"); });
    EXPECT_EQ(scalar("select list(pb_code) from pr_bunryu"), "G2");
    EXPECT_EQ(countOnList("pr_bunryu"), 1);  // the read transaction is free to use anywhere
}

// Work that runs after the commit never turns a committed action into a lost one: its failure
// arrives as an after-commit error, with the action's data saved and every other step run.
TEST_F(DataModuleTest, AFailureAfterTheCommitLeavesTheActionCommitted) {
    QStringList ran;
    try {
        dm->write([&] {
            insertGroup("G1", "문구");
            dm->write([&] {
                dm->afterCommit([&] {
                    ran << "first";
                    EXPECT_EQ(countOnList("pr_bunryu"), 1);  // committed before it runs
                    throw db::DbError(QStringLiteral("번호를 되돌리지 못했습니다."));
                });
            });
            dm->afterCommit([&] { ran << "second"; });
        });
        FAIL() << "the after-commit failure was not reported";
    } catch (const db::AfterCommitError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("번호를 되돌리지 못했습니다.")))
            << e.what();
    }
    EXPECT_EQ(ran, (QStringList{"first", "second"}));
    EXPECT_EQ(scalar("select count(*) from pr_bunryu"), "1");
    EXPECT_FALSE(dm->Work_Transaction1->inTransaction());

    // An action that rolls back runs none of its after-commit steps.
    ran.clear();
    EXPECT_THROW(dm->write([&] {
        dm->afterCommit([&] { ran << "rolled back"; });
        throw std::runtime_error("failed");
    }),
                 std::runtime_error);
    EXPECT_TRUE(ran.isEmpty());
    EXPECT_THROW(dm->afterCommit([] {}), db::DbError);  // outside an action
}

// A parameter that nothing binds stops the action before anything is written.
TEST_F(DataModuleTest, AnUnboundParameterStopsTheWrite) {
    try {
        dm->write([&] {
            insertGroup("G1", "문구");
            dm->Ins_Query1->setSql(
                "insert into pr_bunryu (pb_code, pb_name) values (:pb_code, :pb_name)");
            dm->Ins_Query1->bind("pb_code", "G2");
            dm->Ins_Query1->execSql();
        });
        FAIL() << "ran with :pb_name unbound";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral(":PB_NAME"))) << e.what();
    }
    EXPECT_EQ(scalar("select count(*) from pr_bunryu"), "0");
    EXPECT_FALSE(dm->Work_Transaction1->inTransaction());
}

TEST_F(DataModuleTest, AFailedWriteRollsBackAllOfIt) {
    EXPECT_THROW(dm->write([&] {
        insertGroup("G1", "문구");
        dm->Edt_Query1->setSql("update nowhere set x = 1");
        dm->Edt_Query1->execSql();
    }),
                 db::DbError);
    EXPECT_FALSE(dm->Work_Transaction1->inTransaction());
    EXPECT_EQ(countOnList("pr_bunryu"), 0);
    // and the next write goes through normally
    dm->write([&] { insertGroup("G3", "잡화"); });
    EXPECT_EQ(countOnList("pr_bunryu"), 1);
}

// Inside the write transaction the key of a row just inserted is read back before committing.
TEST_F(DataModuleTest, NewKeyReadInsideTheWriteTransaction) {
    dm->write([&] {
        insertGroup("G1", "문구");
        dm->Max_Query1->setSql("select max(pb_no) pbno from pr_bunryu");
        dm->Max_Query1->open();
        EXPECT_GT(dm->Max_Query1->fieldByName("pbno").asInteger(), 0);
        EXPECT_EQ(countOnList("pr_bunryu"), 0);  // not on the read transaction yet
    });
}

TEST_F(DataModuleTest, PickListsFilledTwiceHoldOneCopy) {
    dm->write([&] {
        insertGroup("G1", "문구");
        insertGroup("G2", "사무용품");
        dm->Ins_Query1->setSql("insert into damdang (da_code, da_name) values ('D1', '김영업')");
        dm->Ins_Query1->execSql();
    });
    dm->fillPickList(dm->PrGroupData1);
    dm->fillPickList(dm->PrGroupData1);
    ASSERT_EQ(dm->PrGroupData1->recordCount(), 2);
    EXPECT_EQ(dm->PrGroupData1->value(1, "m_pbname").toString(), QStringLiteral("사무용품"));
    EXPECT_FALSE(dm->PrGroupData1->controlsDisabled());
    dm->fillPickList(dm->PersonData1);
    ASSERT_EQ(dm->PersonData1->recordCount(), 1);
    EXPECT_EQ(dm->PersonData1->value(0, "m_dacode").toString(), QStringLiteral("D1"));
    dm->fillPickList(dm->BooksData1);
    EXPECT_EQ(dm->BooksData1->recordCount(), 0);
    dm->PersonData1->close();
    dm->PersonData1->open();  // reopening empties it
    EXPECT_EQ(dm->PersonData1->recordCount(), 0);
}

class SettingsRowTest : public DataTest {};

TEST_F(SettingsRowTest, UpdatesCutTextsAndEveryWindowSeesThem) {
    settingsrow::reopen(dm);
    EXPECT_EQ(settingsrow::text(dm, "ki_maechul_dan"),
              QStringLiteral("등록단가"));  // delivered value
    settingsrow::update(
        dm,
        {{"my_name", QStringLiteral("가나다라마바사아자차카타파하가나다라마바사아자")},  // 46 bytes
         {"my_post", QStringLiteral("12345678")},
         {"ki_sosu_su", QStringLiteral("2")},
         {"my_money", 0}});
    EXPECT_FALSE(dm->Work_Transaction1->inTransaction());
    EXPECT_EQ(settingsrow::text(dm, "my_name"),
              QStringLiteral("가나다라마바사아자차카타파하가나다라마바"));  // 40 bytes
    EXPECT_EQ(settingsrow::text(dm, "my_post"), QStringLiteral("1234567"));
    EXPECT_EQ(settingsrow::text(dm, "KI_SOSU_SU"), QStringLiteral("2"));
    EXPECT_EQ(scalar("select my_name from myinfo"),
              QStringLiteral("가나다라마바사아자차카타파하가나다라마바"));
}

TEST_F(SettingsRowTest, PicturesAndProvider) {
    const QByteArray jpeg("\xff\xd8\xff\xe0 stamp \x00\x01\xff\xd9", 16);
    settingsrow::update(dm, {{"do_tax_stamp", jpeg}, {"ki_connected", QVariant()}});
    EXPECT_EQ(settingsrow::picture(dm, "do_tax_stamp"), jpeg);
    EXPECT_FALSE(settingsrow::hasProvider(dm));
    settingsrow::update(dm, {{"ki_connected", QString("")}});
    EXPECT_FALSE(settingsrow::hasProvider(dm));
    settingsrow::update(dm, {{"ki_connected", QStringLiteral("Hiworks")}});
    EXPECT_TRUE(settingsrow::hasProvider(dm));
}

// The row is written and committed even when reading it again fails: the caller hears that the
// re-reading failed, not that the change was lost.
TEST_F(SettingsRowTest, ARereadFailureAfterTheCommitKeepsTheChange) {
    dm->Info_Query1->setSql(QStringLiteral("select * from no_such_table"));
    try {
        settingsrow::update(dm, {{"my_name", QStringLiteral("한국상사")}});
        FAIL() << "the failed re-read was not reported";
    } catch (const db::AfterCommitError& e) {
        // Korean for the user, the engine's text kept for the details.
        EXPECT_FALSE(e.message().contains(QStringLiteral("NO_SUCH_TABLE"), Qt::CaseInsensitive))
            << e.what();
        EXPECT_TRUE(e.details().contains(QStringLiteral("NO_SUCH_TABLE"), Qt::CaseInsensitive))
            << e.details().toStdString();
    }
    EXPECT_EQ(scalar("select my_name from myinfo"), QStringLiteral("한국상사"));
    EXPECT_FALSE(dm->Work_Transaction1->inTransaction());
}

TEST_F(SettingsRowTest, FailedUpdateChangesNothingAndTextOutsideTheCodePageIsRefused) {
    settingsrow::update(dm, {{"my_name", QStringLiteral("한국상사")}});
    EXPECT_ANY_THROW(
        settingsrow::update(dm, {{"my_tel", QStringLiteral("02")}, {"no_such_column", 1}}));
    EXPECT_THROW(settingsrow::update(dm, {{"my_name", QStringLiteral("웃는상사😀")}}),
                 text::UnencodableText);
    EXPECT_EQ(settingsrow::text(dm, "my_name"), QStringLiteral("한국상사"));
    EXPECT_FALSE(dm->Work_Transaction1->inTransaction());
}

// Every update names no row, so a second row would take every change while readers keep to
// the first.
TEST_F(SettingsRowTest, ASecondRowTakesEveryUpdateAndIsIgnoredByReaders) {
    exec({"insert into myinfo (my_name) select my_name from myinfo"});
    settingsrow::update(dm, {{"my_tel", QStringLiteral("02-123-4567")}});
    EXPECT_EQ(scalar("select count(*) from myinfo where my_tel = '02-123-4567'"), "2");
    EXPECT_EQ(settingsrow::text(dm, "my_tel"), QStringLiteral("02-123-4567"));
}

}  // namespace

#include "common/program/UserInfoCheck.h"

namespace {

class UserInfoCheckTest : public DataTest {};

TEST_F(UserInfoCheckTest, AllThreeHiworksSettingsAreNeeded) {
    struct Case {
        const char *domain, *id, *no;
        bool complete;
    };
    const Case cases[] = {
        {"corp.hiworks.com", "admin", "KEY-1", true},
        {"corp.hiworks.com", "admin", "", false},  // the link key alone missing
        {"", "admin", "KEY-1", false},
        {"", "", "", false},
    };
    for (const Case& c : cases) {
        settingsrow::update(dm, {{"hiworks_domain", QString::fromUtf8(c.domain)},
                                 {"hiworks_id", QString::fromUtf8(c.id)},
                                 {"hiworks_no", QString::fromUtf8(c.no)}});
        recorder.messages.clear();
        int opened = 0;
        EXPECT_EQ(UserInfo_Check(dm, [&] { ++opened; }), c.complete) << c.no;
        EXPECT_EQ(recorder.messages.size(), c.complete ? 0 : 1) << c.no;
        EXPECT_EQ(opened, c.complete ? 0 : 1) << c.no;  // the recorder answers Yes
        if (!c.complete) {
            EXPECT_EQ(recorder.messages[0].kind, ui::MessageKind::InformationYes);
            EXPECT_TRUE(recorder.last().endsWith(
                QStringLiteral("\n\nHiworks연동 정보 입력창으로 이동합니다.")));
        }
    }
    // Closing the box without Yes opens nothing.
    recorder.answers = {ui::Answer::Closed};
    int opened = 0;
    EXPECT_FALSE(UserInfo_Check(dm, [&] { ++opened; }));
    EXPECT_EQ(opened, 0);
}

}  // namespace

#include "shell/main/main.h"

namespace {

class DecimalsTest : public DataTest {};

// The decimals preferences choose the format of quantity and unit-price columns as soon as the
// settings row is written.
TEST_F(DecimalsTest, PreferencesChooseTheNumberFormats) {
    Tmain_f w;
    struct Case {
        const char* setting;
        const char* shown;
    };
    const Case cases[] = {{"0", "1,235"},     {"1", "1,234.6"}, {"2", "1,234.57"},
                          {"3", "1,234.567"}, {"", "1,235"},    {"x", "1,235"}};
    for (const Case& c : cases) {
        settingsrow::update(dm, {{"ki_sosu_su", QString::fromLatin1(c.setting)}});
        const QString d = settingsrow::text(dm, "ki_sosu_su");
        EXPECT_EQ(w.decimalsFormat(d).format(1234.5665).toStdString(), c.shown) << c.setting;
    }
}

}  // namespace

namespace {

class StaleWorkTest : public DataTest {};

// Another user's change made after this session's sign-in is seen, and can be changed, by the
// first write of the session.
TEST_F(StaleWorkTest, FirstWriteSeesWhatOthersCommittedSinceSignIn) {
    ASSERT_TRUE(dm->Work_Transaction1->inTransaction());  // started at sign-in, still empty
    Tdbmdl_f other;
    other.connectMain(dataFile());
    other.write([&] {
        other.Ins_Query1->setSql(
            "insert into pr_bunryu (pb_code, pb_name) values ('G9', '남의 분류')");
        other.Ins_Query1->execSql();
    });
    dm->write([&] {
        dm->Edt_Query1->setSql("update pr_bunryu set pb_name = '고친 분류' where pb_code = 'G9'");
        dm->Edt_Query1->execSql();
        EXPECT_EQ(dm->Edt_Query1->rowsAffected(), 1);
    });
    EXPECT_EQ(scalar("select pb_name from pr_bunryu where pb_code = 'G9'"),
              QStringLiteral("고친 분류"));
    other.disconnectAll();
}

}  // namespace

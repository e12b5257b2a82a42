// The two data-removing dialogs driven through their controls: what they ask, what they
// refuse without writing, what lands in the data file, and that the progress window is gone
// however the work ends.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

#include "common/program/ProgramEnd.h"
#include "common/program/ProgramState.h"
#include "common/progress/gauge.h"
#include "shell/datatools/DataDelete.h"
#include "shell/datatools/DataInitialize.h"
#include "support/TestData.h"

namespace {

// sendEvent delivers the key straight to the widget and returns once it is handled, so the caller
// can check visibility on the next line. It takes no ownership, which is why the event can live on
// the stack.
void pressEscape(QWidget* w) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

using ui::Answer;
using ui::MessageKind;

const QString kNothingChosen =
    QStringLiteral("삭제할 항목이 선택되지 않았습니다. 삭제할 항목을 선택하십시오.");
// The finished and failed texts are compared for equality with recorder.last(), so even the three
// spaces after the exclamation marks count.
const QString kDeleted = QStringLiteral("작업 완료!!!   데이터 삭제를 성공적으로 완료 하였습니다.");
const QString kInitialised =
    QStringLiteral("작업 완료!!!   데이터 초기화를 성공적으로 완료 하였습니다.");
const QString kInitFailed = QStringLiteral("오류!!!   데이터 초기화에 실패하였습니다.");

class EraseDialogTest : public testsupport::DataTest {
  protected:
    // The base set-up runs first because exec needs its data file. The inserts alone move the
    // current values: 100,000 + 50,000 - 30,000 gives 120,000 owed, and 30 + 20 - 10 gives 40 in
    // stock. Two orders, one on each day, complete the data.
    void SetUp() override {
        DataTest::SetUp();
        programState().log_da_no = 1;
        // Opening balance 100,000; a sale of 50,000 before the day, a collection of 30,000
        // after it. Stock 30 at the start, 20 bought before the day, 10 sold after it.
        exec({
            "insert into customer (cu_code, cu_name, cu_gubun, cu_class, cu_won, cu_nowwon, "
            "cu_inout) values ('C1', '가나상사', '1', 'A', 100000, 100000, 'Y')",
            "insert into product (pr_code, pr_pummyung, pr_su, pr_nowsu) values ('P1', '볼펜', "
            "30, 30)",
            "insert into maechul_sum (cs_date, cs_cu_no, cs_salesum, cs_gbcode_first) values "
            "('2025-03-01', 1, 50000, 'A')",
            "insert into maechul_sum (cs_date, cs_cu_no, cs_salesum, cs_gbcode_first) values "
            "('2025-03-01', 1, 0, 'B')",
            "insert into maechul (ch_date, ch_pr_no, ch_salesu, ch_gbcode_first, ch_dno) values "
            "('2025-03-01', 1, 20, 'B', 2)",
            "insert into maechul_sum (cs_date, cs_cu_no, cs_salesum, cs_gbcode_first) values "
            "('2025-06-01', 1, 30000, 'E')",
            "insert into maechul_sum (cs_date, cs_cu_no, cs_salesum, cs_gbcode_first) values "
            "('2025-06-01', 1, 0, 'A')",
            "insert into maechul (ch_date, ch_pr_no, ch_salesu, ch_gbcode_first, ch_dno) values "
            "('2025-06-01', 1, 10, 'A', 4)",
            "insert into balju (ba_date, ba_cu_no, ba_da_no) values ('2025-03-01', 1, 1)",
            "insert into balju (ba_date, ba_cu_no, ba_da_no) values ('2025-06-01', 1, 1)",
        });
    }
    // The gauge is checked here so that every test covers it, whether its work finished, was
    // refused or failed.
    void TearDown() override {
        EXPECT_EQ(gauge_f, nullptr) << "the progress window outlived the work";
        DataTest::TearDown();
    }

    // Reads "opening/current" for the customer, then for the product. The two tables are joined
    // without a condition, which gives a single row only while each holds exactly one. The casts
    // keep decimals out of the compared text.
    QString balances() {
        return scalar(
            "select cast(cu_won as bigint) || '/' || cast(cu_nowwon as bigint) || ' ' || "
            "cast(pr_su as bigint) || '/' || cast(pr_nowsu as bigint) from customer, product");
    }
    // Only a Confirmation counts, so a refusal or a result message does not pass for a question.
    // It searches everything recorded so far; clear recorder.messages before reusing it within a
    // test.
    bool asked() const {
        for (const auto& m : recorder.messages)
            if (m.kind == MessageKind::Confirmation) return true;
        return false;
    }
};

TEST_F(EraseDialogTest, DeletionCarriesTheDayIntoTheOpeningValues) {
    ASSERT_EQ(balances(), "100000/120000 30/40");
    TDataDelete_f d;
    // The dialog opens on today with nothing ticked, so a deletion needs a deliberate choice.
    EXPECT_EQ(d.dte_date->date(), QDate::currentDate());
    for (QCheckBox* c : d.findChildren<QCheckBox*>()) EXPECT_FALSE(c->isChecked());
    d.chb_deal->setChecked(true);
    d.dte_date->setDate(QDate(2025, 3, 1));  // the day itself goes too
    // Answers are queued before the click, because the question is asked and the work done before
    // click() returns.
    recorder.answers = {Answer::Yes};
    d.ac_start->click();

    EXPECT_EQ(recorder.last(), kDeleted);
    // The deleted sale of 50,000 moves into the opening balance (100,000 to 150,000) and the 20
    // bought into the opening stock (30 to 50). The current values stay at 120,000 and 40, as the
    // June rows still apply on top.
    EXPECT_EQ(balances(), "150000/120000 50/40");
    EXPECT_EQ(scalar("select count(*) || ' ' || min(cs_date) from maechul_sum"), "2 2025-06-01");
    EXPECT_EQ(scalar("select count(*) from maechul"), "1");
    EXPECT_EQ(scalar("select count(*) from balju"), "2") << "orders were not chosen";
}

TEST_F(EraseDialogTest, DeletionRefusesOrStopsWithoutWriting) {
    const QString was = balances();
    struct Case {
        const char* name;
        bool order;
        QDate day;
        QList<Answer> answers;
        QString message;
        bool asks;
    };
    // An empty message means the text is not compared: after a No the last message is the question
    // itself. In the last two cases the chosen day would take at least the March order, so an
    // unchanged count of 2 shows that nothing ran.
    const Case cases[] = {
        {"nothing chosen", false, QDate(2025, 3, 1), {}, kNothingChosen, false},
        {"a day after today", true, QDate::currentDate().addDays(1), {}, "오늘 이후", false},
        {"answered no", true, QDate(2025, 3, 1), {Answer::No}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder outlives each round, and a question left from an earlier one would make
        // asked() true.
        recorder.messages.clear();
        recorder.answers = c.answers;
        TDataDelete_f d;
        d.chb_order->setChecked(c.order);
        d.dte_date->setDate(c.day);
        d.ac_start->click();
        EXPECT_EQ(asked(), c.asks);
        if (!c.message.isEmpty())
            EXPECT_TRUE(recorder.last().contains(c.message)) << recorder.last().toStdString();
        EXPECT_EQ(balances(), was);
        EXPECT_EQ(scalar("select count(*) from balju"), "2");
    }
}

// A log-out or shut-down during the work: the job stops at its next step, its transaction rolls
// back whole, and the program can end. Nothing is deleted or initialised.
TEST_F(EraseDialogTest, TheEndTheSystemAsksForStopsTheWorkWithoutWriting) {
    const QString was = balances();
    // The request is made before either dialog starts and stays in force for both, until
    // forgetProgramEnd() below.
    programend::endOnSignal();
    {
        TDataDelete_f d;
        d.chb_deal->setChecked(true);
        d.chb_order->setChecked(true);
        d.dte_date->setDate(QDate(2025, 3, 1));
        recorder.answers = {Answer::Yes};
        d.ac_start->click();
        EXPECT_TRUE(
            recorder.last().contains(QStringLiteral("종료 요청을 받아 작업을 중지했습니다")))
            << recorder.last().toStdString();
    }
    {
        TDataInitialize_f d;
        for (QCheckBox* c : d.findChildren<QCheckBox*>()) c->setChecked(true);
        recorder.answers = {Answer::Yes, Answer::Yes};
        d.ac_start->click();
        // Unlike the deletion, the initialisation reports its ordinary failure text here and does
        // not mention the request to end.
        EXPECT_EQ(recorder.last(), kInitFailed);
    }
    // The request is state of the whole program, not of this fixture, so it is withdrawn before
    // the loop check below and the tests that follow.
    testsupport::forgetProgramEnd();
    EXPECT_EQ(balances(), was);
    EXPECT_EQ(scalar("select count(*) from maechul_sum"), "4");
    EXPECT_EQ(scalar("select count(*) from balju"), "2");
    EXPECT_EQ(scalar("select count(*) from customer"), "1");
    // The loop runs again for the tests that follow.
    QEventLoop loop;
    // The timer fires only if the loop really runs. The unusual code 7 tells that apart from a
    // loop that returns at once with a code of its own.
    QTimer::singleShot(0, &loop, [&] { loop.exit(7); });
    EXPECT_EQ(loop.exec(), 7);
}

// The dialog is shown first, since isVisible() would be false anyway for one that never was.
// Escape leaves it open and ac_ext closes it.
TEST_F(EraseDialogTest, OrdersAloneAreAChoiceAndEscapeDoesNotClose) {
    TDataDelete_f d;
    d.show();
    d.chb_order->setChecked(true);
    d.dte_date->setDate(QDate(2025, 3, 1));
    recorder.answers = {Answer::Yes};
    d.ac_start->click();
    EXPECT_EQ(recorder.last(), kDeleted);
    EXPECT_EQ(scalar("select count(*) || ' ' || min(ba_date) from balju"), "1 2025-06-01");
    EXPECT_EQ(scalar("select count(*) from maechul_sum"), "4");

    pressEscape(&d);
    EXPECT_TRUE(d.isVisible());
    d.ac_ext->click();
    EXPECT_FALSE(d.isVisible());
}

// An empty choice is accepted here, where the deletion refuses it: the run leaves one log row and
// touches no sales.
TEST_F(EraseDialogTest, InitialisationWithNothingCheckedLogsAndSucceeds) {
    TDataInitialize_f d;
    recorder.answers = {Answer::Yes};
    d.ac_start->click();
    EXPECT_EQ(recorder.last(), kInitialised);
    EXPECT_EQ(scalar("select count(*) from log where log_gubun = 'Initialize'"), "1");
    EXPECT_EQ(scalar("select count(*) from maechul_sum"), "4");
}

TEST_F(EraseDialogTest, InitialisationOfTheCompanyOnlyKeepsOtherSettings) {
    exec(
        {"update myinfo set my_name = '가나상사', my_saup = '123-45-67890', my_money = 5, "
         "my_email = 'a@b.kr'"});
    TDataInitialize_f d;
    d.show();
    d.btn_all->click();
    for (QCheckBox* c : d.findChildren<QCheckBox*>()) EXPECT_TRUE(c->isChecked());
    d.btn_not->click();
    for (QCheckBox* c : d.findChildren<QCheckBox*>()) EXPECT_FALSE(c->isChecked());
    d.chb_myinfo->setChecked(true);
    recorder.answers = {Answer::Yes};
    d.ac_start->click();
    EXPECT_EQ(recorder.last(), kInitialised);
    // Name and registration number must become empty strings, not null: in SQL a null would make
    // the whole joined text null. The money goes to 0, while the e-mail address is kept.
    EXPECT_EQ(scalar("select '[' || my_name || my_saup || ']' || cast(my_money as integer) || "
                     "' ' || my_email from myinfo"),
              "[]0 a@b.kr");
    EXPECT_EQ(scalar("select count(*) from customer"), "1");

    pressEscape(&d);
    // Escape closes this dialog, whereas the deletion dialog ignores it.
    EXPECT_FALSE(d.isVisible());
}

// The numbering restarts after the commit; when that fails the user hears that the data was
// initialised, and what did not happen.
TEST_F(EraseDialogTest, InitialisationWhoseNumberingCannotRestartSaysTheDataIsInitialised) {
    // The trigger goes first, because Firebird refuses to drop a sequence that a trigger still
    // uses.
    exec({"drop trigger no_product_edit_bi0"});
    exec({"drop sequence ge_product_edit"});
    TDataInitialize_f d;
    d.chb_deal->setChecked(true);
    recorder.answers = {Answer::Yes};
    d.ac_start->click();
    EXPECT_TRUE(recorder.last().startsWith(QStringLiteral("데이터는 초기화되었으나")))
        << recorder.last().toStdString();
    // The sequence name belongs in the details, not in the sentence the user reads. It is searched
    // in capitals because Firebird stores unquoted names that way.
    EXPECT_FALSE(recorder.last().contains(QStringLiteral("GE_PRODUCT_EDIT")))
        << recorder.last().toStdString();
    EXPECT_TRUE(recorder.messages.last().details.contains(QStringLiteral("GE_PRODUCT_EDIT")))
        << recorder.messages.last().details.toStdString();
    // The sales are gone and the log row is there, so the failure came after the commit and undid
    // nothing.
    EXPECT_EQ(scalar("select (select count(*) from maechul_sum) || ' ' || (select count(*) from "
                     "log where log_gubun = 'Initialize') from rdb$database"),
              "0 1");
}

// The trigger makes any delete from customer fail, so the initialisation breaks on a real database
// error.
TEST_F(EraseDialogTest, FailedInitialisationRollsBackAndSaysSo) {
    exec({"create exception e_kept 'kept'",
          "create trigger customer_kept for customer before delete as begin exception e_kept; "
          "end"});
    TDataInitialize_f d;
    d.btn_all->click();
    recorder.answers = {Answer::Yes};
    d.ac_start->click();
    EXPECT_EQ(recorder.last(), kInitFailed);
    // Four sales rows and two orders are back, and the log row went with the rollback.
    EXPECT_EQ(scalar("select (select count(*) from maechul_sum) || ' ' || (select count(*) from "
                     "balju) || ' ' || (select count(*) from log where log_gubun = "
                     "'Initialize')  from rdb$database"),
              "4 2 0");
    // Sequences stand outside transactions, so a rollback would not bring back a restarted one.
    // Still reading 4 after four inserts shows that no restart ran; a step of 0 reads the value
    // without advancing it.
    EXPECT_EQ(scalar("select gen_id(ge_maechul_sum, 0) from rdb$database"), "4");

    // The same dialog can be started again after a failure. Answered No, it leaves the question as
    // the only message, with no result after it.
    recorder.messages.clear();
    recorder.answers = {Answer::No};
    d.ac_start->click();
    EXPECT_TRUE(asked());
    EXPECT_EQ(recorder.messages.size(), 1);
}

}  // namespace

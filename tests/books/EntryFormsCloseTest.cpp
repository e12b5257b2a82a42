// Every entry form (the deal form, the batch collection form, the cash-book entry) asked to close
// with and without unsaved work, through each way a user closes it, driving its own controls.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

#include "books/BookStore.h"
#include "books/Expense.h"
#include "common/deal/BatchOpener.h"
#include "common/program/ProgramState.h"
#include "common/window/WindowRegistry.h"
#include "deals/BatchMoneyEntryForm.h"
#include "deals/Deal.h"
#include "deals/DealFixture.h"
#include "deals/DealStore.h"
#include "deals/WindowList.h"
#include "platform/ui/CloseGuard.h"
#include "platform/ui/GridView.h"
#include "platform/ui/NumberBox.h"

namespace {

struct FakeLedger : deal::DealOpener, deal::BatchOpener {
    int refreshed = 0;
    std::function<void()> whileSaving;  // runs inside the save, once
    void WriteContentsToGrid() override {
        ++refreshed;
        if (whileSaving) std::exchange(whileSaving, nullptr)();
    }
    QString batchSettlementKind() const override { return QStringLiteral("E"); }
    QString batchDiscountKind() const override { return QStringLiteral("G"); }
};

class EntryFormsCloseTest : public dealtest::DealTest {
  protected:
    void SetUp() override {
        DealTest::SetUp();
        deals::registerWindows();
        programState().op_frm = QStringLiteral("DealManagement");
        programState().nowdate = QDateTime(QDate(2024, 3, 5), QTime(9, 0));
        deal::registerOpener(QStringLiteral("DealManagement"), &ledger);
        deal::registerBatchOpener(QStringLiteral("DealManagement"), &ledger);
        exec({"insert into acount (ac_code, ac_gwamok, ac_won) values ('0101', '식대', 3000)"});
        meal = scalar("select ac_no from acount where ac_code = '0101'").toInt();
    }
    void TearDown() override {
        deal::unregisterOpener(QStringLiteral("DealManagement"), &ledger);
        deal::unregisterBatchOpener(QStringLiteral("DealManagement"), &ledger);
        DealTest::TearDown();
    }

    // One entry form: how it opens (shown, as its caller leaves it), how a user leaves work in
    // it, its 취소닫기 button, and what a save would have stored.
    struct Form {
        const char* name;
        std::function<std::unique_ptr<QDialog>()> open;
        std::function<void(QDialog&)> work;
        const char* cancelClose;
        const char* stored;  // a count of what a save writes
    };
    std::vector<Form> forms() {
        return {
            {"거래 입력",
             [this] {
                 deal::setRequest(dealtest::request("button", "A", c1));
                 auto f = std::make_unique<TDeal_f>();
                 f->show();
                 return std::unique_ptr<QDialog>(std::move(f));
             },
             [](QDialog& d) { addLine(static_cast<TDeal_f&>(d)); }, "btn_close",
             "select count(*) from maechul_sum"},
            {"일괄 수금",
             [] {
                 std::unique_ptr<QWidget> w(windows::find(deal::kPaymentForm)->create(nullptr));
                 std::unique_ptr<QDialog> f(qobject_cast<QDialog*>(w.release()));
                 f->show();
                 return f;
             },
             [](QDialog& d) {
                 auto& f = static_cast<deals::BatchMoneyEntryForm&>(d);
                 f.grid->data().editCell(0, f.entry()->cSum, "4000");
             },
             "btn_close", "select count(*) from maechul_sum"},
            {"입출금 작성",
             [this] {
                 auto f = std::make_unique<TExpense_f>();
                 books::EntryRequest r;
                 r.book = {b1, "B1", "현금", "현금"};
                 f->setRequest(r);
                 f->show();
                 return std::unique_ptr<QDialog>(std::move(f));
             },
             [this](QDialog& d) {
                 auto& f = static_cast<TExpense_f&>(d);
                 f.applyAccountTitle({meal, "0101", "식대", 3000});
                 f.ac_sav->click();
                 ASSERT_EQ(f.lines().size(), 1u);
             },
             "ac_close", "select count(*) from sugum"},
        };
    }

    // A goods line of three 볼펜 at 1,000 entered and added to the deal.
    static void addLine(TDeal_f& f) {
        f.edt_pummyung->setText("볼펜");
        f.ced_salesu->setText("3");
        f.ced_salesu->commitText();
        f.ced_saledan->setText("1000");
        f.ced_saledan->commitText();
        f.ac_sav_mae->click();
        ASSERT_EQ(f.deal.goods.size(), 1u);
    }

    FakeLedger ledger;
    int meal = 0;
};

TEST_F(EntryFormsCloseTest, UnsavedWorkIsClosedAwayOnlyWhenTheUserSaysSo) {
    const struct {
        const char* way;
        std::function<void(QDialog&, const char*)> close;
    } ways[] = {
        {"Esc", [](QDialog& d, const char*) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"X", [](QDialog& d, const char*) { d.close(); }},
        {"취소닫기",
         [](QDialog& d, const char* button) {
             d.findChild<QPushButton*>(QString::fromLatin1(button))->click();
         }},
    };
    const QString question = ui::unsavedCloseQuestion();
    for (const Form& form : forms()) {
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(form.name) + " " + way.way);
            // Nothing entered: closed at once, nothing asked.
            std::unique_ptr<QDialog> d = form.open();
            recorder.messages.clear();
            way.close(*d, form.cancelClose);
            EXPECT_TRUE(recorder.messages.isEmpty());
            EXPECT_FALSE(d->isVisible());

            // Work entered: asked; No keeps the form and the work, Yes closes without a save.
            d = form.open();
            form.work(*d);
            const QString before = scalar(form.stored);
            recorder.messages.clear();
            recorder.answers = {ui::Answer::No};
            way.close(*d, form.cancelClose);
            EXPECT_EQ(recorder.last(), question);
            EXPECT_TRUE(d->isVisible());
            recorder.answers = {ui::Answer::Yes};
            way.close(*d, form.cancelClose);
            EXPECT_FALSE(d->isVisible());
            EXPECT_EQ(d->result(), QDialog::Rejected);
            EXPECT_EQ(scalar(form.stored), before);
        }
    }
}

TEST_F(EntryFormsCloseTest, AFailedSaveLeavesTheWorkToBeAskedFor) {
    // Each way a save can fail, then 취소닫기.
    const struct {
        const char* what;
        std::function<void(TDeal_f&)> fail;
    } failures[] = {
        {"unstorable memo",
         [](TDeal_f& f) {
             f.edt_maememo->setText(QStringLiteral("납품 \U0001F600"));
             f.btn_ext->click();
         }},
        {"statement",
         [](TDeal_f& f) {
             f.edt_maememo->setText(QStringLiteral("납품 \U0001F600"));
             f.btn_myungse->click();
         }},
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.what);
        deal::setRequest(dealtest::request("button", "A", c1));
        TDeal_f f;
        f.show();
        addLine(f);
        recorder.messages.clear();
        failure.fail(f);
        ASSERT_FALSE(recorder.messages.isEmpty());
        ASSERT_TRUE(f.isVisible());
        EXPECT_EQ(count("select count(*) from maechul_sum"), 0);
        recorder.messages.clear();
        recorder.answers = {ui::Answer::No};
        f.btn_close->click();
        EXPECT_EQ(recorder.last(), ui::unsavedCloseQuestion());
        EXPECT_TRUE(f.isVisible());
        recorder.answers = {ui::Answer::Yes};
        f.btn_close->click();
        EXPECT_FALSE(f.isVisible());
    }

    // A stored deal whose save is refused with nothing typed over it (another user deleted it
    // meanwhile): the refusal is not taken as a finished form either.
    deals::DealDraft d = sale(1, 0, 0);
    ASSERT_TRUE(deals::DealStore(dm).save(d).ok);
    deal::setRequest(dealtest::request("grid", "A", c1, d.MaSelectNO));
    TDeal_f f;
    f.show();
    ASSERT_TRUE(f.opened());
    f.chb_myung->click();
    deals::DealStore(dm).deleteHeader(d.MaSelectNO, deals::DealStore(dm).stampNow(d.MaSelectNO));
    recorder.messages.clear();
    EXPECT_FALSE(f.ac_extExecute());
    ASSERT_FALSE(recorder.messages.isEmpty());
    f.chb_myung->click();  // the mark put back as it was loaded
    recorder.messages.clear();
    recorder.answers = {ui::Answer::No};
    f.btn_close->click();
    EXPECT_EQ(recorder.last(), ui::unsavedCloseQuestion());
    EXPECT_TRUE(f.isVisible());
}

TEST_F(EntryFormsCloseTest, AddStartsANewGoodsLineOnlyAfterAskingForOneTyped) {
    deal::setRequest(dealtest::request("button", "A", c1));
    TDeal_f f;
    f.show();
    const QString question = QStringLiteral(
        "입력 중인 품목을 저장하지 않았습니다.\n입력한 내용을 지우고 새 품목을 입력하시겠습니까?");
    const auto typeLine = [&] {
        f.edt_pummyung->setText("볼펜");
        f.ced_salesu->setText("3");
        f.ced_salesu->commitText();
        f.ced_saledan->setText("1000");
        f.ced_saledan->commitText();
    };
    // An empty entry, a stored line and a chosen line left as it was: no question.
    recorder.messages.clear();
    f.ac_add_mae->click();
    typeLine();
    f.ac_sav_mae->click();
    ASSERT_EQ(f.deal.goods.size(), 1u);
    f.ac_add_mae->click();
    f.maGridClick(0);
    f.ac_add_mae->click();
    EXPECT_TRUE(recorder.messages.isEmpty());

    // A typed line: No keeps it for 저장, Yes empties the entry; nothing is added unasked.
    typeLine();
    f.edt_pummyung->setText("연필");
    recorder.answers = {ui::Answer::No};
    f.ac_add_mae->click();
    EXPECT_EQ(recorder.last(), question);
    EXPECT_EQ(f.edt_pummyung->text(), "연필");
    EXPECT_EQ(f.ced_saledan->text(), "1,000");
    f.ac_sav_mae->click();
    ASSERT_EQ(f.deal.goods.size(), 2u);
    EXPECT_EQ(f.deal.goods[1].pummyung, "연필");
    typeLine();
    recorder.answers = {ui::Answer::Yes};
    f.ac_add_mae->click();
    EXPECT_EQ(f.edt_pummyung->text(), QString());
    EXPECT_EQ(f.deal.goods.size(), 2u);
    // A chosen line changed is asked for too; 취소 drops it without a question.
    f.maGridClick(0);
    f.ced_saledan->setText("1200");
    f.ced_saledan->commitText();
    recorder.messages.clear();
    recorder.answers = {ui::Answer::No};
    f.ac_add_mae->click();
    EXPECT_EQ(recorder.last(), question);
    recorder.messages.clear();
    f.ac_cns_mae->click();
    EXPECT_TRUE(recorder.messages.isEmpty());
    EXPECT_EQ(f.edt_pummyung->text(), QString());
    EXPECT_EQ(f.deal.goods[0].dan.toDouble(), 1000.0);
}

TEST_F(EntryFormsCloseTest, TheWorkStillThereAfterNoIsSavedByCompletion) {
    // No on the question leaves everything as typed: 완료닫기 then stores it.
    deal::setRequest(dealtest::request("button", "A", c1));
    TDeal_f f;
    f.show();
    addLine(f);
    recorder.answers = {ui::Answer::No};
    QTest::keyClick(&f, Qt::Key_Escape);
    ASSERT_TRUE(f.isVisible());
    EXPECT_TRUE(f.ac_extExecute());
    EXPECT_EQ(count("select count(*) from maechul_sum"), 1);
    EXPECT_EQ(count("select count(*) from maechul where ch_salesu = 3"), 1);
}

TEST_F(EntryFormsCloseTest, ASecondClickOnCompletionWhileItRunsDoesNothing) {
    deal::setRequest(dealtest::request("button", "A", c1));
    TDeal_f f;
    f.show();
    addLine(f);
    // While the save runs: the button clicked again, directly and as queued mouse input, and
    // the form asked to close.
    bool again = true;
    ledger.whileSaving = [&] {
        again = f.ac_extExecute();
        f.btn_ext->click();
        f.btn_close->click();
        const QPointF at(f.btn_ext->rect().center());
        for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(
                f.btn_ext, new QMouseEvent(t, at, f.btn_ext->mapToGlobal(at), Qt::LeftButton,
                                           Qt::LeftButton, Qt::NoModifier));
    };
    recorder.messages.clear();
    f.btn_ext->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(again);
    EXPECT_TRUE(recorder.messages.isEmpty());
    EXPECT_EQ(ledger.refreshed, 1);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(count("select count(*) from maechul_sum"), 1);
}

}  // namespace

// The deal form driven through its own boxes and buttons offscreen, on a real data file.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <optional>

#include "DealFixture.h"
#include "common/data/SettingsRow.h"
#include "common/deal/DealKind.h"
#include "common/program/ProgramState.h"
#include "common/window/DealsChanged.h"
#include "deals/Deal.h"
#include "deals/DealManagement.h"
#include "deals/DealStore.h"
#include "lookups/ProductChoice.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/GridView.h"
#include "platform/ui/NumberBox.h"
#include "support/FocusTakingBoxes.h"

namespace {

using dealtest::dec;
using dealtest::won;

struct FakeOpener : deal::DealOpener {
    int refreshed = 0;
    void WriteContentsToGrid() override { ++refreshed; }
};

class DealFormTest : public dealtest::DealTest {
  protected:
    void SetUp() override {
        DealTest::SetUp();
        programState().op_frm = QStringLiteral("DealManagement");
        programState().nowdate = QDateTime(QDate(2024, 3, 5), QTime(9, 0));
        deal::registerOpener(QStringLiteral("DealManagement"), &opener);
    }
    void TearDown() override {
        deal::unregisterOpener(QStringLiteral("DealManagement"), &opener);
        DealTest::TearDown();
    }

    std::unique_ptr<TDeal_f> open(const QString& click, const QString& kind, int cuNo,
                                  int selectNo = 0) {
        deal::setRequest(dealtest::request(click, kind, cuNo, selectNo));
        return std::make_unique<TDeal_f>();
    }

    static void type(ui::NumberBox* box, const QString& text) {
        box->setText(text);
        box->commitText();
    }

    // Fills the goods entry row as the product chooser and the user would, and stores it.
    static void addLine(TDeal_f& f, const QString& name, const QString& su, const QString& dan) {
        f.edt_pummyung->setText(name);
        type(f.ced_salesu, su);
        type(f.ced_saledan, dan);
        f.ac_sav_mae->click();
    }

    int headers() { return count("select count(*) from maechul_sum"); }

    FakeOpener opener;
};

// The link breaks once the sale's commit has been answered, while the ledger that opened the form
// reads its rows again: the clerk is told that the sale is stored and that only the list could not
// be read, never that his work was cancelled. The sale is stored once, and the ledger's next 조회
// shows it.
TEST_F(DealFormTest, ASaleWhoseLedgerCannotBeReadAfterItsCommitIsToldSaved) {
    deal::unregisterOpener(QStringLiteral("DealManagement"), &opener);
    TDealManagement_f ledger;  // the opener of the form, as the menu opens it
    ledger.show();
    const int row = ledger.cuGrid1->data().findRecord(ledger.cuCuno, c1);
    ASSERT_GE(row, 0);
    ledger.cuGrid1->focusRecord(row);
    ledger.ChooseCustomer();
    ASSERT_EQ(ledger.cu_no, c1);
    // Told after the commit, with every open ledger: the link goes there.
    bool armed = true;
    dealnotice::Listener breaker(nullptr, [&] {
        if (std::exchange(armed, false)) testsupport::breakLink(dataFile());
    });

    auto f = open("button", "A", c1);
    addLine(*f, "볼펜", "3", "1000");
    recorder.messages.clear();
    ASSERT_TRUE(f->ac_extExecute());
    EXPECT_FALSE(armed);
    EXPECT_EQ(headers(), 1);
    ASSERT_EQ(recorder.messages.size(), 1);
    const QString said = recorder.messages[0].text;
    EXPECT_TRUE(
        said.startsWith(QStringLiteral("거래를 저장했습니다.\n거래 목록을 다시 읽지 "
                                       "못했습니다.")))
        << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("취소"))) << said.toStdString();

    ledger.btn_view->click();
    EXPECT_EQ(ledger.MaeGrid1->data().recordCount(), 1);
}

TEST_F(DealFormTest, ANewSaleFromTheLedgerStartsWithTheCustomerHisEmployeeAndBook) {
    auto f = open("button", "A", c1);
    ASSERT_TRUE(f->opened());
    EXPECT_EQ(f->edt_customer->text(), "가나상사");
    EXPECT_EQ(f->edt_cucode->text(), "C1");
    EXPECT_EQ(f->edt_lastjan->text(), "100,000");
    EXPECT_EQ(f->da_no, d1);
    EXPECT_EQ(f->edt_damdang->text(), "김담당");
    EXPECT_EQ(f->edt_da_hand->text(), "010-1111-2222");
    EXPECT_EQ(f->bo_no, b2);
    EXPECT_EQ(f->edt_books->text(), "국민은행");
    EXPECT_EQ(f->dte_date->text(), "2024-03-05");
    EXPECT_EQ(f->edt_week->text(), "화요일");
    EXPECT_EQ(f->lab_gerae->text(), "매출");
    EXPECT_EQ(f->pcl_list->tabText(1), "수금");
    EXPECT_EQ(f->pcl_list->tabText(2), "수금할인");
    // ki_vat_order "제품": the customer's own VAT kind is not taken.
    EXPECT_EQ(f->cmb_tax->currentIndex(), 0);
}

// The caption names the deal's kind, and the goods footer totals quantities and amounts, never
// the unit prices.
TEST_F(DealFormTest, TheCaptionNamesTheKindAndTheFooterSumsNoUnitPrice) {
    struct Case {
        const char* kind;
        QString word;
    };
    const Case cases[] = {{"A", "매출"}, {"B", "매입"}, {"C", "반품출고"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        auto f = open("button", QString::fromLatin1(c.kind), c1);
        ASSERT_TRUE(f->opened());
        EXPECT_EQ(f->windowTitle(), QApplication::applicationDisplayName() + " - " + c.word);
        addLine(*f, "볼펜", "3", "1500");
        addLine(*f, "공책", "2", "1000");
        const ui::GridData& g = f->maGrid1->data();
        QMap<QString, double> sums;
        for (std::size_t i = 0; i < g.footerSummaries().size(); ++i) {
            const ui::SummaryItem& item = g.footerSummaries()[i];
            if (item.kind == ui::SummaryKind::Sum)
                sums[g.column(item.column).name] = g.footerValue(int(i));
        }
        EXPECT_EQ(sums.keys(), (QStringList{"GUM", "SU", "SUM", "VAT"}));
        const double sign = QLatin1String(c.kind) == QLatin1String("C") ? -1 : 1;
        EXPECT_DOUBLE_EQ(sums.value("SU"), sign * 5);
        EXPECT_DOUBLE_EQ(sums.value("SUM"), sign * 6500);
    }
}

// The customer's telephone number is shown whole, from its area code, at the form's own size.
TEST_F(DealFormTest, TheCustomersTelephoneNumberShowsWhole) {
    for (const char* tel : {"02-555-1234", "031-5555-1234", "010-1234-5678"}) {
        SCOPED_TRACE(tel);
        exec({QStringLiteral("update customer set cu_tel1 = '%1' where cu_no = %2")
                  .arg(QLatin1String(tel))
                  .arg(c1)});
        auto f = open("button", "A", c1);
        ASSERT_TRUE(f->opened());
        f->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(f->edt_tel1->text(), QLatin1String(tel));
        EXPECT_EQ(f->edt_tel1->cursorPosition(), 0);
        const int room = f->edt_tel1->contentsRect().width() - 8;  // frame and text margins
        EXPECT_GE(room, f->edt_tel1->fontMetrics().horizontalAdvance(QLatin1String(tel)))
            << f->edt_tel1->width();
    }
}

TEST_F(DealFormTest, ReturnQuantitiesTurnNegativeOnlyOnNewLines) {
    auto f = open("button", "C", c1);
    EXPECT_EQ(f->lab_gerae->text(), "반품출고");
    EXPECT_FALSE(f->pcl_list->isTabVisible(1));
    EXPECT_FALSE(f->pcl_list->isTabVisible(2));
    f->edt_pummyung->setText("볼펜");
    type(f->ced_saledan, "1500");
    type(f->ced_salesu, "3");
    EXPECT_EQ(f->ced_salesu->value(), dec(-3));
    EXPECT_EQ(f->ced_salesum->value(), won(-4500));
    EXPECT_EQ(f->ced_salegum->value(), won(-4091));
    EXPECT_EQ(f->ced_salevat->value(), won(-409));
    f->ac_sav_mae->click();
    ASSERT_EQ(f->deal.goods.size(), 1u);
    EXPECT_EQ(f->deal.goods[0].su, dec(-3));
    EXPECT_EQ(f->ced_mae_sum->value(), won(-4500));
    // A chosen line being changed keeps the sign as typed.
    f->maGridClick(0);
    type(f->ced_salesu, "5");
    EXPECT_EQ(f->ced_salesu->value(), dec(5));
    EXPECT_EQ(f->ced_salesum->value(), won(7500));
    // A purchase line is never turned.
    auto g = open("button", "B", c1);
    type(g->ced_salesu, "3");
    EXPECT_EQ(g->ced_salesu->value(), dec(3));
}

TEST_F(DealFormTest, AHandTypedAmountStaysUntilQuantityPriceOrVatKindChange) {
    auto f = open("button", "A", c1);
    f->edt_pummyung->setText("볼펜");
    type(f->ced_salesu, "1");
    type(f->ced_saledan, "1100");
    EXPECT_EQ(f->ced_salesum->value(), won(1100));
    type(f->ced_salesum, "1000");
    f->ac_sav_mae->click();
    ASSERT_EQ(f->deal.goods.size(), 1u);
    EXPECT_EQ(f->deal.goods[0].sum, won(1000));
    EXPECT_EQ(f->deal.goods[0].gum, won(1000));
    EXPECT_EQ(f->deal.goods[0].vat, won(100));
    EXPECT_EQ(f->deal.goods[0].prvat, "I");
    // A new price recomputes the three amounts.
    f->maGridClick(0);
    EXPECT_EQ(f->ced_salesum->value(), won(1000));
    type(f->ced_saledan, "2200");
    EXPECT_EQ(f->ced_salesum->value(), won(2200));
    f->cmb_tax->setCurrentIndex(1);
    f->cmb_tax->activated(1);
    EXPECT_EQ(f->ced_salesum->value(), won(2420));
}

TEST_F(DealFormTest, EntryRowsThatCannotBeStoredAreRefused) {
    struct Case {
        const char* what;
        std::function<void(TDeal_f&)> fill;
        std::function<void(TDeal_f&)> store;
        QList<ui::Answer> answers;
        QString message;
    };
    auto goods = [](TDeal_f& f) { f.ac_sav_mae->click(); };
    const Case cases[] = {
        {"no name, no price",
         [](TDeal_f& f) { type(f.ced_salesu, "2"); },
         goods,
         {},
         "입력방법에따라"},
        {"no quantity, answered No",
         [](TDeal_f& f) {
             f.edt_pummyung->setText("볼펜");
             type(f.ced_saledan, "100");
         },
         goods,
         {ui::Answer::No},
         "수량이 입력되지 않았습니다."},
        {"no price, answered No",
         [](TDeal_f& f) {
             f.edt_pummyung->setText("볼펜");
             type(f.ced_salesu, "1");
         },
         goods,
         {ui::Answer::No},
         "단가가 입력되지 않았습니다."},
        {"quantity x price beyond exact won",
         [](TDeal_f& f) {
             f.edt_pummyung->setText("볼펜");
             type(f.ced_salesu, "9007199254740");
             type(f.ced_saledan, "10000");
         },
         goods,
         {},
         "너무 큽니다"},
        {"quantity that is no number",
         [](TDeal_f& f) {
             f.edt_pummyung->setText("볼펜");
             type(f.ced_saledan, "100");
             f.ced_salesu->setText("1O");
         },
         goods,
         {},
         "숫자를 올바르게 입력하십시오."},
        {"text the code page cannot hold",
         [](TDeal_f& f) {
             f.edt_pummyung->setText("볼펜😀");
             type(f.ced_salesu, "1");
             type(f.ced_saledan, "100");
         },
         goods,
         {},
         "😀"},
        {"settlement without book",
         [](TDeal_f& f) {
             f.bo_no = 0;
             type(f.ced_won, "1000");
         },
         [](TDeal_f& f) { f.ac_sav_su->click(); },
         {},
         "결제 장부가 선택되지 않았습니다."},
        {"settlement with a book name typed over the chosen one",
         [](TDeal_f& f) {
             f.pcl_list->setCurrentWidget(f.Tab_Su);
             f.edt_books->selectAll();
             QTest::keyClicks(f.edt_books, "woori");
             type(f.ced_won, "1000");
         },
         [](TDeal_f& f) { f.ac_sav_su->click(); },
         {},
         "결제 장부가 선택되지 않았습니다."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto f = open("button", "A", c1);
        c.fill(*f);
        recorder.messages.clear();
        recorder.answers = c.answers;
        c.store(*f);
        EXPECT_TRUE(f->deal.goods.empty());
        EXPECT_TRUE(f->deal.settlements.empty());
        ASSERT_FALSE(recorder.messages.isEmpty());
        EXPECT_TRUE(recorder.last().contains(c.message)) << recorder.last().toStdString();
    }
    // Answering Yes stores a line of quantity 0.
    auto f = open("button", "A", c1);
    f->edt_pummyung->setText("볼펜");
    type(f->ced_saledan, "100");
    recorder.answers = {ui::Answer::Yes};
    f->ac_sav_mae->click();
    EXPECT_EQ(f->deal.goods.size(), 1u);
}

TEST_F(DealFormTest, MoneyTabsProposeWhatIsStillOpen) {
    auto f = open("button", "A", c1);
    addLine(*f, "볼펜", "1", "110000");
    f->pcl_list->setCurrentWidget(f->Tab_Su);
    EXPECT_EQ(f->ced_won->value(), won(110000));
    type(f->ced_won, "100000");
    f->ac_sav_su->click();
    ASSERT_EQ(f->deal.settlements.size(), 1u);
    EXPECT_EQ(f->deal.settlements[0].bono, b2);
    // The next row needs a book again.
    EXPECT_EQ(f->bo_no, 0);
    f->pcl_list->setCurrentWidget(f->Tab_Hal);
    EXPECT_EQ(f->ced_hal_won->value(), won(10000));
    // A tab with rows keeps its entry amount.
    f->pcl_list->setCurrentWidget(f->Tab_Mae);
    type(f->ced_won, "5");
    f->pcl_list->setCurrentWidget(f->Tab_Su);
    EXPECT_EQ(f->ced_won->value(), won(5));
}

TEST_F(DealFormTest, DiscountKindsAreChosenFromTheListAndKeepTheirCode) {
    auto f = open("button", "A", c1);
    EXPECT_FALSE(f->cmb_hal_jong->isEditable());
    f->cmb_hal_jong->setCurrentIndex(1);
    type(f->ced_hal_won, "3000");
    f->ac_sav_hal->click();
    ASSERT_EQ(f->deal.discounts.size(), 1u);
    EXPECT_EQ(f->deal.discounts[0].code, "2");
    EXPECT_EQ(f->cmb_hal_jong->currentIndex(), 0);  // the next row starts as 에누리
    f->haGridClick(0);
    EXPECT_EQ(f->cmb_hal_jong->currentText(), "장려금");
    f->ac_sav_hal->click();
    EXPECT_EQ(f->deal.discounts.size(), 1u);
    EXPECT_EQ(f->deal.discounts[0].code, "2");
    ASSERT_TRUE(f->ac_extExecute());
    EXPECT_EQ(scalar("select su_gbcode_last || su_gmcode from sugum"), "24");
}

TEST_F(DealFormTest, SaveAndCloseWritesTheDealAndRefreshesTheOpener) {
    auto f = open("button", "A", c1);
    addLine(*f, "볼펜", "3", "1000");
    addLine(*f, "공책", "2", "500");
    f->edt_maememo->setText("3월분");
    f->chb_myung->setChecked(true);
    f->pcl_list->setCurrentWidget(f->Tab_Su);
    type(f->ced_won, "4000");
    f->ac_sav_su->click();
    ASSERT_TRUE(f->ac_extExecute());
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_EQ(opener.refreshed, 1);
    EXPECT_EQ(headers(), 2);
    EXPECT_EQ(
        count("select count(*) from maechul where ch_dno = " + QString::number(f->deal.MaSelectNO)),
        2);
    EXPECT_EQ(
        scalar("select cs_detail || '/' || cast(cs_salesum as integer) || '/' || cs_memo || '/' || "
               "cs_myung || '/' || cs_cunick from maechul_sum where cs_no = " +
               QString::number(f->deal.MaSelectNO)),
        "볼펜 외 1/4000/3월분/Y/가나상사");
    EXPECT_EQ(scalar("select cu_nowwon from customer where cu_no = " + QString::number(c1)),
              "100000");
}

TEST_F(DealFormTest, SaveAndContinueKeepsCustomerAndDateAndStartsANewDeal) {
    auto f = open("button", "A", c1);
    addLine(*f, "볼펜", "1", "1000");
    ASSERT_TRUE(f->ac_continueExecute());
    const int first = scalar("select max(cs_no) from maechul_sum").toInt();
    EXPECT_TRUE(f->deal.goods.empty());
    EXPECT_EQ(f->maGrid1->data().recordCount(), 0);
    EXPECT_EQ(f->deal.InputState, "ins");
    EXPECT_EQ(f->deal.MaSelectNO, 0);
    EXPECT_EQ(f->edt_customer->text(), "가나상사");
    EXPECT_EQ(f->dte_date->text(), "2024-03-05");
    EXPECT_EQ(f->edt_books->text(), "");  // the book of the entry row is cleared
    EXPECT_EQ(opener.refreshed, 0);
    addLine(*f, "공책", "2", "1000");
    ASSERT_TRUE(f->ac_continueExecute());
    EXPECT_EQ(headers(), 2);
    EXPECT_GT(scalar("select max(cs_no) from maechul_sum").toInt(), first);
    EXPECT_EQ(count("select count(*) from maechul"), 2);
}

TEST_F(DealFormTest, AFailedSaveKeepsTheFormAndEverythingInIt) {
    exec({"create exception deal_test_refused 'refused'",
          "create trigger deal_test_refuse for maechul before insert as begin "
          "exception deal_test_refused; end"});
    auto f = open("button", "A", c1);
    addLine(*f, "볼펜", "1", "1000");
    EXPECT_FALSE(f->ac_extExecute());
    EXPECT_NE(f->result(), QDialog::Accepted);
    EXPECT_TRUE(recorder.last().startsWith("거래를 저장하지 못했습니다.\n\n"));
    EXPECT_EQ(opener.refreshed, 0);
    EXPECT_EQ(headers(), 0);
    EXPECT_EQ(f->deal.goods.size(), 1u);
    EXPECT_EQ(f->deal.MaSelectNO, 0);
    EXPECT_FALSE(f->ac_continueExecute());
    EXPECT_EQ(f->deal.goods.size(), 1u);
    exec({"drop trigger deal_test_refuse"});
    EXPECT_TRUE(f->ac_extExecute());
    EXPECT_EQ(opener.refreshed, 1);
    EXPECT_EQ(headers(), 1);
}

TEST_F(DealFormTest, CompletionChecksDateAndCustomerFirst) {
    // A new form with nothing entered closes without a word.
    auto empty = open("button", "A", c1);
    EXPECT_TRUE(empty->ac_extExecute());
    EXPECT_TRUE(recorder.messages.isEmpty());
    EXPECT_EQ(opener.refreshed, 0);

    auto f = open("button", "A", c1);
    addLine(*f, "볼펜", "1", "1000");
    f->dte_date->clear();
    EXPECT_FALSE(f->ac_extExecute());
    EXPECT_EQ(recorder.last(), "날짜를 입력하지 않았습니다. 날짜를 입력하시오.");

    programState().op_frm = "PeriodManagement";
    auto p = open("button", "A", c1);
    EXPECT_EQ(p->cu_no, 0);
    EXPECT_EQ(p->edt_customer->text(), "");
    addLine(*p, "볼펜", "1", "1000");
    EXPECT_FALSE(p->ac_extExecute());
    EXPECT_EQ(recorder.last(),
              "거래처가 선택되지 않았습니다.\n\n상단 거래처 입력란의 버튼을 클릭하여 거래처를 "
              "선택하시오.");
    EXPECT_EQ(headers(), 0);
}

// A deal date that is no date, ended with Enter, is said once, though the box that says it
// takes the focus from the date as a real one does; the form keeps its date.
TEST_F(DealFormTest, AWrongDealDateIsSaidOnce) {
    auto f = open("button", "A", c1);
    ASSERT_TRUE(f->opened());
    f->show();
    QApplication::setActiveWindow(f.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    testsupport::FocusTakingRecorder real;
    const ui::ScopedHandler handler(&real);
    for (const char* typed : {"20260230", "2026-02-30"}) {
        SCOPED_TRACE(typed);
        QLineEdit* date = f->dte_date->lineEdit();
        date->setFocus();
        date->selectAll();
        QTest::keyClicks(date, QString::fromLatin1(typed));
        real.messages.clear();
        QTest::keyClick(date, Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_EQ(real.messages.size(), 1);
        EXPECT_TRUE(real.last().startsWith(QStringLiteral("날짜가 올바르지 않습니다")));
        EXPECT_EQ(f->dte_date->text(), QStringLiteral("2024-03-05"));
        EXPECT_EQ(date->text(), QStringLiteral("2024-03-05"));
    }
}

// A new sale: the clerk clicks the date's day, types 12, clicks 거래처명 and types 남부. The date
// taken as the box lost the focus moved the focus on to the goods code box, over his click: 남부
// landed there and Enter opened the product chooser with it. Enter in the date still moves on.
TEST_F(DealFormTest, AClickAfterADateChangeKeepsTheClerksFocus) {
    auto f = open("button", "A", c1);
    ASSERT_TRUE(f->opened());
    f->show();
    QApplication::setActiveWindow(f.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    QLineEdit* date = f->dte_date->lineEdit();
    auto typeDay = [&](const char* day) {
        QTest::mouseClick(date, Qt::LeftButton, {}, QPoint(date->width() - 6, date->height() / 2));
        date->setSelection(8, 2);
        QTest::keyClicks(date, QString::fromLatin1(day));
    };
    typeDay("12");
    f->edt_customer->clear();
    QTest::mouseClick(f->edt_customer, Qt::LeftButton, {},
                      QPoint(6, f->edt_customer->height() / 2));
    // Hangul as a keyboard sends it: one key event with its text a syllable.
    for (const QChar c : QStringLiteral("남부"))
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c),
                            Qt::NoModifier);
    EXPECT_EQ(f->dte_date->text(), QStringLiteral("2024-03-12"));
    EXPECT_EQ(QApplication::focusWidget(), f->edt_customer);
    EXPECT_EQ(f->edt_customer->text(), QStringLiteral("남부"));
    EXPECT_EQ(f->edt_code->text(), QString());
    EXPECT_EQ(f->edt_pummyung->text(), QString());

    typeDay("13");
    QTest::keyClick(date, Qt::Key_Return);
    EXPECT_EQ(f->dte_date->text(), QStringLiteral("2024-03-13"));
    QWidget* goods = QApplication::focusWidget();
    EXPECT_TRUE(goods == f->edt_code || goods == f->edt_pummyung);
}

TEST_F(DealFormTest, EditingAGroupedDealFromItsCollectionLoadsEveryPart) {
    deals::DealDraft d = sale(2, 1, 1);
    ASSERT_TRUE(deals::DealStore(dm).save(d).ok);
    auto f = open("grid", "E", c1, d.SuSelectNO);
    ASSERT_TRUE(f->opened());
    EXPECT_EQ(f->pcl_list->currentWidget(), f->Tab_Su);
    // The stored name shows from its beginning, as a name cut by its box is read.
    EXPECT_EQ(f->edt_customer->text(), "가나상사");
    EXPECT_EQ(f->edt_customer->cursorPosition(), 0);
    EXPECT_EQ(f->maGrid1->data().recordCount(), 2);
    EXPECT_EQ(f->suGrid1->data().recordCount(), 1);
    EXPECT_EQ(f->haGrid1->data().recordCount(), 1);
    EXPECT_EQ(f->ced_mae_sum->value(), won(4100));
    EXPECT_EQ(f->deal.maech, d.maech);
    EXPECT_EQ(f->deal.InputState, "edt");
    // A memo change alone keeps the numbers.
    f->edt_maememo->setText("메모");
    f->edt_maememo->textEdited("메모");
    ASSERT_TRUE(f->ac_extExecute());
    EXPECT_EQ(f->deal.MaSelectNO, d.MaSelectNO);
    EXPECT_EQ(
        scalar("select cs_memo from maechul_sum where cs_no = " + QString::number(d.MaSelectNO)),
        "메모");
    // Deleting a line rewrites the deal under new numbers.
    auto g = open("grid", "A", c1, d.MaSelectNO);
    g->maGridClick(0);
    recorder.answers = {ui::Answer::Yes};
    g->ac_del_mae->click();
    EXPECT_TRUE(g->deal.ContentEditCheck);
    ASSERT_TRUE(g->ac_extExecute());
    EXPECT_GT(g->deal.MaSelectNO, d.HaSelectNO);
    EXPECT_EQ(count("select count(*) from maechul"), 1);
    EXPECT_EQ(headers(), 3);
}

TEST_F(DealFormTest, AReturnDealOpensWithItsGoodsTabOnly) {
    deals::DealDraft d = sale(0, 0, 0);
    d.mae_gerae = "D";
    d.goods.push_back(line(p1, "볼펜", -1, 1000, -909, -91));
    ASSERT_TRUE(deals::DealStore(dm).save(d).ok);
    auto f = open("grid", "D", c1, d.MaSelectNO);
    EXPECT_EQ(f->lab_gerae->text(), "반품입고");
    EXPECT_EQ(f->pcl_list->tabText(0), "반품입고");
    EXPECT_FALSE(f->pcl_list->isTabVisible(1));
    EXPECT_FALSE(f->pcl_list->isTabVisible(2));
    EXPECT_FALSE(f->gb_su->isVisibleTo(f.get()));
}

// Another user saves the same deal (a changed memo, a changed line, a deletion) while the form
// holds it: the form's save is refused with the reason, writes nothing, and keeps what was typed.
TEST_F(DealFormTest, ADealChangedByAnotherUserMeanwhileIsNotSavedOverAndTheFormKeepsItsText) {
    const std::function<void(deals::DealDraft&)> otherUser[] = {
        [&](deals::DealDraft& x) {
            x.maMemo = "다른 사람";
            x.MaMemoEdit = true;
            ASSERT_TRUE(deals::DealStore(dm).save(x).ok);
        },
        [&](deals::DealDraft& x) {
            x.goods[0].su = dec(7);
            x.ContentEditCheck = true;
            ASSERT_TRUE(deals::DealStore(dm).save(x).ok);
        },
        [&](deals::DealDraft& x) {
            deals::DealStore(dm).deleteHeader(x.MaSelectNO,
                                              deals::DealStore(dm).stampNow(x.MaSelectNO));
        },
    };
    for (size_t i = 0; i < std::size(otherUser); ++i) {
        SCOPED_TRACE(i);
        exec({"delete from maechul_sum"});
        deals::DealDraft d = sale(1, 1, 0);
        ASSERT_TRUE(deals::DealStore(dm).save(d).ok);
        auto f = open("grid", "A", c1, d.MaSelectNO);
        ASSERT_TRUE(f->opened());
        std::optional<deals::DealDraft> theirs = deals::DealStore(dm).load(d.MaSelectNO);
        ASSERT_TRUE(theirs);
        otherUser[i](*theirs);
        const QString before = scalar(
            "select count(*) || '/' || list(cs_no || cs_memo) || '/' || (select list(ch_salesu) "
            "from maechul) from maechul_sum");

        f->edt_maememo->setText("내 메모");
        f->edt_maememo->textEdited("내 메모");
        recorder.messages.clear();
        EXPECT_FALSE(f->ac_extExecute());
        EXPECT_NE(f->result(), QDialog::Accepted);
        EXPECT_EQ(recorder.last(),
                  "거래를 저장하지 못했습니다.\n\n" + deals::DealStore::staleMessage());
        EXPECT_EQ(opener.refreshed, 0);
        EXPECT_EQ(f->edt_maememo->text(), "내 메모");
        EXPECT_EQ(f->deal.goods.size(), 1u);
        EXPECT_EQ(scalar("select count(*) || '/' || list(cs_no || cs_memo) || '/' || (select "
                         "list(ch_salesu) from maechul) from maechul_sum"),
                  before);
    }
}

// The customer is deleted by another user while a sale to him is typed: 저장 is refused naming
// him, the form stays open with the line as typed, and nothing is written, no stock moved.
TEST_F(DealFormTest, ASaleForACustomerDeletedMeanwhileIsRefusedAndTheFormKeepsItsLines) {
    auto f = open("button", "A", c2);
    ASSERT_TRUE(f->opened());
    addLine(*f, "볼펜", "3", "1000");
    ASSERT_EQ(f->deal.goods.size(), 1u);
    exec({QStringLiteral("delete from customer where cu_no = %1").arg(c2)});
    const QString before = scalar(
        "select (select count(*) from maechul_sum) || '/' || (select count(*) from maechul) || "
        "'/' || (select list(cast(pr_nowsu as integer)) from product) from rdb$database");
    recorder.messages.clear();
    EXPECT_FALSE(f->ac_extExecute());
    EXPECT_NE(f->result(), QDialog::Accepted);
    EXPECT_TRUE(recorder.last().startsWith(
        "거래를 저장하지 못했습니다.\n\n거래처 '다라물산'이 다른 사용자에 의해 삭제되었습니다."))
        << recorder.last().toStdString();
    EXPECT_EQ(f->deal.goods.size(), 1u);
    EXPECT_EQ(f->maGrid1->data().recordCount(), 1);
    EXPECT_EQ(f->edt_customer->text(), "다라물산");
    EXPECT_EQ(scalar("select (select count(*) from maechul_sum) || '/' || (select count(*) from "
                     "maechul) || '/' || (select list(cast(pr_nowsu as integer)) from product) "
                     "from rdb$database"),
              before);
}

TEST_F(DealFormTest, ADealDeletedMeanwhileIsNotOpened) {
    deals::DealDraft d = sale(1, 0, 0);
    ASSERT_TRUE(deals::DealStore(dm).save(d).ok);
    exec({"delete from maechul_sum"});
    auto f = open("grid", "A", c1, d.MaSelectNO);
    EXPECT_FALSE(f->opened());
    EXPECT_TRUE(recorder.last().contains("찾을 수 없습니다")) << recorder.last().toStdString();
}

TEST_F(DealFormTest, TheCustomerPickerSetsVatKindAndEmployee) {
    programState().op_frm = "PeriodManagement";
    auto f = open("button", "A", 0);
    customerlookup::target("Deal")->applyCustomer([&] {
        CustomerPick p;
        p.cu_no = c1;
        p.cu_nick = "가나상사";
        p.vatLetter = "O";
        p.gradeLetter = "C";
        p.employee = EmployeePick{d1, "D1", "김담당", "010", ""};
        return p;
    }());
    EXPECT_EQ(f->cu_no, c1);
    EXPECT_EQ(f->clas, "C");
    EXPECT_EQ(f->cmb_tax->currentText(), "별도");
    EXPECT_EQ(f->da_no, d1);
    // A customer without an employee clears the one shown.
    CustomerPick none;
    none.cu_no = c2;
    f->applyCustomer(none);
    EXPECT_EQ(f->da_no, 0);
    EXPECT_EQ(f->edt_damdang->text(), "");
    EXPECT_EQ(f->cmb_tax->currentText(), "별도");  // no VAT letter: unchanged
}

TEST_F(DealFormTest, ADiscountRateLowersPricesAndIsKeptInTheSettings) {
    auto f = open("button", "A", c1);
    addLine(*f, "볼펜", "1", "1005");
    addLine(*f, "공책", "2", "100");
    f->edt_discount->setText("10");
    f->btn_discountAll->click();
    EXPECT_EQ(f->deal.goods[0].dan, dec(905));
    EXPECT_EQ(f->deal.goods[0].sum, won(905));
    EXPECT_EQ(f->deal.goods[1].dan, dec(90));
    EXPECT_EQ(f->deal.goods[1].sum, won(180));
    EXPECT_EQ(f->ced_mae_sum->value(), won(1085));
    EXPECT_EQ(settingsrow::text(dm, "ki_discount"), "10");
    // Once more on the chosen line only: the price is lowered again.
    f->maGrid1->focusRecord(1);
    f->btn_discountLine->click();
    EXPECT_EQ(f->deal.goods[1].dan, dec(81));
    EXPECT_EQ(f->deal.goods[0].dan, dec(905));
    // A rate that cannot be kept is said so; the prices are lowered all the same.
    exec({"create exception deal_test_refused 'refused'",
          "create trigger deal_test_refuse for myinfo before update as begin "
          "exception deal_test_refused; end"});
    f->edt_discount->setText("50");
    f->btn_discountAll->click();
    EXPECT_TRUE(recorder.last().startsWith("할인률을 저장하지 못했습니다."))
        << recorder.last().toStdString();
    EXPECT_EQ(settingsrow::text(dm, "ki_discount"), "10");
    EXPECT_EQ(f->deal.goods[0].dan, dec(453));  // 452.5 rounds up
    // A rate that is no whole percentage changes nothing.
    f->edt_discount->setText("abc");
    f->btn_discountAll->click();
    EXPECT_EQ(f->deal.goods[0].dan, dec(453));
    EXPECT_TRUE(recorder.last().contains("정수로"));
}

TEST_F(DealFormTest, AnEstimateBecomesASaleOfItsTickedLines) {
    struct Source : deal::DealSourceLines {
        QList<deal::DealSourceLine> lines;
        QList<deal::DealSourceLine> tickedLines() override { return lines; }
    } source;
    exec(
        {"insert into estimate (es_date, es_cu_no, es_cucode, es_susin, es_state) values "
         "('2024-03-01', " +
             QString::number(c1) + ", 'C1', '가나상사 구매부', 'N')",
         "insert into es_detail (ed_dno, ed_pummyung, ed_state) values ((select max(es_no) from "
         "estimate), 'L1', 'N')",
         "insert into es_detail (ed_dno, ed_pummyung, ed_state) values ((select max(es_no) from "
         "estimate), 'L2', 'N')"});
    deal::DealSourceLine l;
    l.EDNO = scalar("select min(ed_no) from es_detail").toInt();
    l.pr_no = p1;
    l.pummyung = "볼펜";
    l.su = 2;
    l.dan = 1000;
    l.gum = 1818;
    l.vat = 182;
    l.sum = 2000;
    l.vatKind = "I";
    source.lines = {l};
    programState().op_frm = "EstimateManagement";
    deal::registerSource("EstimateManagement", &source);
    auto f = open("mae_new", "A", c1, scalar("select max(es_no) from estimate").toInt());
    deal::unregisterSource("EstimateManagement", &source);
    // The customer's own name, as his other deals carry it: the recipient copy stays on the
    // estimate.
    EXPECT_EQ(f->edt_customer->text(), "가나상사");
    EXPECT_EQ(f->edt_cucode->text(), "C1");
    ASSERT_EQ(f->deal.goods.size(), 1u);
    EXPECT_EQ(f->ced_mae_sum->value(), won(2000));
    ASSERT_TRUE(f->ac_extExecute());
    EXPECT_EQ(scalar("select es_state from estimate"), "M");
    EXPECT_EQ(scalar("select ch_cunick from maechul"), "가나상사");
    EXPECT_EQ(scalar("select cs_cunick from maechul_sum"), "가나상사");
    EXPECT_EQ(scalar("select es_susin from estimate"), "가나상사 구매부");
}

TEST_F(DealFormTest, EnterInThePriceAndDiscountAmountStoresTheRow) {
    auto f = open("button", "A", c1);
    f->edt_pummyung->setText("볼펜");
    type(f->ced_salesu, "2");
    f->ced_saledan->setText("1500");
    QTest::keyClick(f->ced_saledan, Qt::Key_Return);
    ASSERT_EQ(f->deal.goods.size(), 1u);
    EXPECT_EQ(f->deal.goods[0].sum, won(3000));
    f->ced_hal_won->setText("700");
    QTest::keyClick(f->ced_hal_won, Qt::Key_Return);
    ASSERT_EQ(f->deal.discounts.size(), 1u);
    EXPECT_EQ(f->deal.discounts[0].sum, won(700));
}

// The collection tab takes Enter in its amount as the goods tab does in its price; 추가 starts a
// new line without dropping an amount typed for it, and 취소 empties the entry.
TEST_F(DealFormTest, EnterInTheCollectionAmountStoresTheRowAndAddKeepsATypedAmount) {
    auto f = open("button", "A", c1);
    f->pcl_list->setCurrentWidget(f->Tab_Su);
    f->ced_won->setText("30000");
    QTest::keyClick(f->ced_won, Qt::Key_Return);
    ASSERT_EQ(f->deal.settlements.size(), 1u);
    EXPECT_EQ(f->deal.settlements[0].sum, won(30000));
    EXPECT_EQ(f->deal.settlements[0].bono, b2);

    f->ced_won->setText("4000");
    f->ac_add_su->click();
    EXPECT_EQ(f->ced_won->value(), won(4000));
    EXPECT_EQ(f->deal.settlements.size(), 1u);
    // A stored row chosen for editing: 추가 gives an empty new line.
    f->suGridClick(0);
    EXPECT_EQ(f->ced_won->value(), won(30000));
    f->ac_add_su->click();
    EXPECT_EQ(f->ced_won->value(), won(0));
    f->ced_won->setText("700");
    f->ac_cns_su->click();
    EXPECT_EQ(f->ced_won->value(), won(0));
    EXPECT_EQ(f->deal.settlements.size(), 1u);
    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.last().toStdString();
}

// The product chooser is opened with the tag of the deal's side and the typed text, and what it
// writes back is a new line of the entry row: negative on a return.
TEST_F(DealFormTest, TheProductChooserAnswersThroughTheTagOfTheSide) {
    struct Seen {
        QString tag;
        int cu_no, field;
        QString clas, text;
    };
    QList<Seen> seen;
    recorder.onModal = [&](QDialog* d) {
        auto* c = qobject_cast<TProductChoice_f*>(d);
        if (!c) return int(QDialog::Rejected);
        seen << Seen{programState().frm, c->cu_no, c->cmbFindReg->currentIndex(), c->clas,
                     c->edtFindReg->text()};
        GoodsLinePick p;
        p.pr_no = p1;
        p.code = "P1";
        p.pummyung = "볼펜";
        p.vatIndex = 1;
        p.quantity = dec(1);
        p.price = dec(1000);
        goodslinelookup::target(programState().frm)->applyGoodsLine(p);
        return int(QDialog::Accepted);
    };
    auto sale = open("button", "A", c1);
    sale->edt_code->setText("P");
    sale->edt_code->returnPressed();
    auto ret = open("button", "D", c1);
    ret->edt_pummyung->setText("볼");
    ret->btn_item->click();
    auto buy = open("button", "B", c1);
    buy->btn_pummyung->click();
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen[0].tag, "DealSale");
    EXPECT_EQ(seen[0].field, 0);
    EXPECT_EQ(seen[0].text, "P");
    EXPECT_EQ(seen[0].cu_no, c1);
    EXPECT_EQ(seen[0].clas, "A");
    EXPECT_EQ(seen[1].tag, "DealSaleComp");
    EXPECT_EQ(seen[1].text, "볼");
    EXPECT_EQ(seen[2].tag, "DealBuy");
    EXPECT_EQ(seen[2].field, 1);
    EXPECT_EQ(seen[2].text, "");
    EXPECT_EQ(sale->pr_no, p1);
    EXPECT_EQ(sale->cmb_tax->currentText(), "별도");
    EXPECT_EQ(sale->ced_salesum->value(), won(1100));
    EXPECT_EQ(ret->ced_salesu->value(), dec(-1));
    EXPECT_EQ(ret->ced_salesum->value(), won(-1100));
    // With free entry ticked Enter goes on without the chooser.
    sale->cb_pummyung->setChecked(true);
    sale->edt_code->returnPressed();
    EXPECT_EQ(seen.size(), 3);
    EXPECT_EQ(sale->pr_no, 0);
}

}  // namespace

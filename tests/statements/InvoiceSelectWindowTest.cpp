// The selection statement window driven offscreen on a real data file with the printer sink:
// what it opens with from each ledger's request, the totals and the balance before after every
// tick and after an edit of 현잔액, the issue (printed once, goods headers marked once each,
// settlements never, the opener refreshed), the month/day choice, and a customer lookup.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/deal/DealContracts.h"
#include "common/deal/SelectionOpenRequest.h"
#include "common/period/PeriodShortcutPanel.h"
#include "common/program/ProgramState.h"
#include "platform/print/PrintOut.h"
#include "platform/ui/GridView.h"
#include "statements/InvoiceSelect.h"
#include "statements/StatementFixture.h"

namespace {

struct CountingOpener : deal::DealOpener {
    int refreshed = 0;
    void WriteContentsToGrid() override { ++refreshed; }
};

class InvoiceSelectWindowTest : public stmttest::StatementTest {
  protected:
    void SetUp() override {
        StatementTest::SetUp();
        programState().nowdate = QDateTime(QDate(2024, 3, 17), QTime(9, 0));
        print::setPrinterSink([this](const print::PrintedDocument& d) {
            printed << d.formName;
            pages += int(d.pages.size());
            for (const print::PrintedPage& page : d.pages) printedTexts << page.texts();
        });
        setting("ga_preview", "바로인쇄");
        deal::registerOpener("PeriodManagement", &opener);
    }
    void TearDown() override {
        deal::unregisterOpener("PeriodManagement", &opener);
        print::setPrinterSink({});
        StatementTest::TearDown();
    }
    int settlement(const QString& date, const QString& kind, double won, int dno) {
        return insert(
            "insert into sugum (su_date, su_cu_no, su_da_no, su_won, su_gbcode_first, "
            "su_gbcode_last, su_dno) values (:date, :cu, :da, :won, :kind, '1', :dno) "
            "returning su_no",
            {{"date", date}, {"cu", cu}, {"da", da}, {"won", won}, {"kind", kind}, {"dno", dno}});
    }
    std::unique_ptr<TInvoiceSelect_f> open(const QString& opener, bool chosen, QChar kind = 'A',
                                           const QString& date = "2024-03-02") {
        statement::SelectionOpenRequest r;
        r.opener = opener;
        r.cu_no = cu;
        if (chosen) r.chosen = statement::SelectionOpenRequest::ChosenRow{date, kind};
        statement::setSelectionRequest(r);
        return std::make_unique<TInvoiceSelect_f>();
    }
    QString marked() {
        return testsupport::allRows(
                   dm->Sale_Database1,
                   "select cs_no from maechul_sum where cs_myung = 'Y' order by cs_no")
            .join(u' ');
    }

    CountingOpener opener;
    QStringList printed;
    QStringList printedTexts;
    int pages = 0;
};

TEST_F(InvoiceSelectWindowTest, OpensWithTheRequestsPeriodSideAndCustomer) {
    const int sale = header("2024-03-02", "A", 1100);
    line(sale, "연필", 1, 1000, 1000, 100);
    const int buy = header("2024-03-02", "B", 2200);
    line(buy, "원지", 2, 1000, 2000, 200);
    settlement("2024-03-02", "F", 700, header("2024-03-02", "F", 700));
    line(header("2024-03-10", "A", 3300), "공책", 3, 1000, 3000, 300);

    struct Case {
        QString opener;
        bool chosen;
        QChar kind;
        QDate start, end;
        QString gubun, goods, money, count;
    };
    const Case cases[] = {
        {"DealManagement", false, 'A', QDate(2024, 3, 1), QDate(2024, 3, 17), "매출", "매출",
         "수금", "2/2"},
        {"DealManagement", true, 'A', QDate(2024, 3, 2), QDate(2024, 3, 2), "매출", "매출", "수금",
         "1/1"},
        {"PeriodManagement", true, 'B', QDate(2024, 3, 2), QDate(2024, 3, 2), "매입", "매입",
         "지불", "2/2"},
        {"PeriodManagement", false, 'A', QDate(2024, 3, 1), QDate(2024, 3, 17), "매출", "매출",
         "수금", "2/2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.opener + (c.chosen ? " chosen " : " none ") + c.kind).toStdString());
        auto w = open(c.opener, c.chosen, c.kind);
        EXPECT_EQ(w->windowTitle(), "거래명세서 선택 발행");
        EXPECT_EQ(w->opener, c.opener);
        EXPECT_EQ(w->period->startdate->date(), c.start);
        EXPECT_EQ(w->period->enddate->date(), c.end);
        EXPECT_EQ(w->cmb_gubun->currentText(), c.gubun);
        EXPECT_EQ(w->gb_mae->title(), c.goods);
        EXPECT_EQ(w->gb_su->title(), c.money);
        EXPECT_EQ(w->dte_date->date(), QDate(2024, 3, 17));
        EXPECT_EQ(w->edt_cu->text(), "가나 상사");
        EXPECT_EQ(w->edt_name->text(), "가나 상사");
        EXPECT_EQ(w->lab_count->text(), c.count);
        EXPECT_EQ(w->cu_no, cu);
    }
}

// A 사업자번호 stored without dashes shows with them in the window, as the statement prints it.
TEST_F(InvoiceSelectWindowTest, TheBusinessNumberShowsWithItsDashes) {
    exec({QStringLiteral("update customer set cu_saupcode = '2223344444' where cu_no = %1")
              .arg(cu)});
    auto w = open("DealManagement", false);
    EXPECT_EQ(w->med_saupcode->text(), "222-33-44444");
}

// Sales side, 현잔액 50,000: goods 30,000 and a collection 10,000 ticked give 전미수 30,000; every
// tick and every edit of 현잔액 recomputes it, nothing ticked leaves 현잔액 itself; a typed text
// that is no number keeps the old balance; a negative balance shows red.
TEST_F(InvoiceSelectWindowTest, TheBalanceBeforeFollowsEveryTickAndEveryEditOfTheBalance) {
    const int sale = header("2024-03-05", "A", 30000);
    line(sale, "연필", 30, 1000, 27273, 2727);
    const int ret = header("2024-03-05", "D", -11000);
    line(ret, "반품", -10, 1000, -10000, -1000);
    const int e = header("2024-03-05", "E", 10000);
    settlement("2024-03-05", "E", 10000, e);
    auto w = open("DealManagement", true, 'A', "2024-03-05");
    ASSERT_EQ(w->lines().size(), 3u);  // 연필, 반품, 수금
    w->edt_balance->setText("50,000");
    emit w->edt_balance->editingFinished();
    EXPECT_EQ(w->ced_sum->text(), "19,000");
    EXPECT_EQ(w->ced_sumgum->text(), "17,273");
    EXPECT_EQ(w->ced_sumvat->text(), "1,727");
    EXPECT_EQ(w->ced_susum->text(), "10,000");
    EXPECT_EQ(w->edt_lbalance->text(), "41,000");

    struct Step {
        int row;
        bool tick;
        QString previous, count;
    };
    const Step steps[] = {
        {1, false, "30,000", "2/3"},  // the return out: goods 30,000
        {2, false, "20,000", "1/3"},  // the collection out
        {0, false, "50,000", "0/3"},  // nothing ticked: the present balance
        {1, true, "61,000", "1/3"},   // the return alone: goods -11,000
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.row);
        w->cxGrid1->data().editCell(s.row, w->gChoice, s.tick);
        EXPECT_EQ(w->edt_lbalance->text(), s.previous);
        EXPECT_EQ(w->lab_count->text(), s.count);
    }
    EXPECT_EQ(w->ced_sumgum->text(), "-10,000");
    EXPECT_EQ(w->ced_sumvat->text(), "-1,000");

    w->edt_balance->setText("-5,000");
    emit w->edt_balance->editingFinished();
    EXPECT_EQ(w->edt_lbalance->text(), "6,000");
    EXPECT_TRUE(w->edt_balance->styleSheet().contains("red"));
    w->edt_balance->setText("열두");
    emit w->edt_balance->editingFinished();
    EXPECT_EQ(w->edt_balance->text(), "-5,000");
    EXPECT_EQ(w->balance().value(), -5000);
    w->edt_balance->setText("0");
    emit w->edt_balance->editingFinished();
    EXPECT_FALSE(w->edt_balance->styleSheet().contains("red"));
}

// Exempt goods, VAT-included and VAT-separate lines and an exempt return: the window's 공급가액
// and 세액 are the sums the printed statement writes under the same lines, never a 10 % share
// of the total (which would say 456,364 / 45,636 here).
TEST_F(InvoiceSelectWindowTest, TheSupplyAndVatBoxesSayWhatTheStatementPrints) {
    const int sale = header("2024-03-05", "A", 510000);
    line(sale, "쌀", 10, 30000, 300000, 0);        // exempt
    line(sale, "배추", 5, 10000, 50000, 0);        // exempt
    line(sale, "식용유", 10, 11000, 100000, 10000);  // VAT included
    line(sale, "설탕", 3, 15152, 45455, 4545);     // VAT added to the price
    const int ret = header("2024-03-05", "D", -8000);
    line(ret, "쌀 반품", -1, 8000, -8000, 0);  // exempt
    auto w = open("DealManagement", true, 'A', "2024-03-05");
    ASSERT_EQ(w->lines().size(), 5u);
    EXPECT_EQ(w->ced_sum->text(), "502,000");
    EXPECT_EQ(w->ced_sumgum->text(), "487,455");
    EXPECT_EQ(w->ced_sumvat->text(), "14,545");
    w->btn_prt->click();
    ASSERT_EQ(printed, QStringList{"Tmyungse5_2_f"});
    EXPECT_TRUE(printedTexts.contains(w->ced_sumgum->text())) << printedTexts.join(u'|').toStdString();
    EXPECT_TRUE(printedTexts.contains(w->ced_sumvat->text()));
    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.last().toStdString();
}

// Two lines of one header and a line of another: each header marked once, the settlement's
// header never; one statement printed; the opener refreshed. Settlements alone: the error, no
// mark, no print.
TEST_F(InvoiceSelectWindowTest, TheIssueMarksEachGoodsHeaderOnceAndNeverASettlement) {
    const int h1 = header("2024-03-05", "A", 3300);
    line(h1, "공책", 2, 1000, 2000, 200);
    line(h1, "자", 1, 1000, 1000, 100);
    const int h2 = header("2024-03-04", "A", 1100);
    line(h2, "연필", 1, 1000, 1000, 100);
    const int e = header("2024-03-05", "E", 500);
    settlement("2024-03-05", "E", 500, e);
    auto w = open("PeriodManagement", false);
    ASSERT_EQ(w->lines().size(), 4u);
    w->btn_prt->click();
    EXPECT_EQ(printed, QStringList{"Tmyungse5_2_f"});
    EXPECT_EQ(programState().op_frm2, "InvoiceSelect_Print");
    EXPECT_EQ(marked(), QString("%1 %2").arg(std::min(h1, h2)).arg(std::max(h1, h2)));
    EXPECT_EQ(w->invoiceList, (std::vector<int>{std::min(h1, h2), std::max(h1, h2)}));
    EXPECT_EQ(opener.refreshed, 1);
    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.last().toStdString();
    EXPECT_EQ(dm->Work_Transaction1->writeDepth(), 0);

    exec({"update maechul_sum set cs_myung = 'N'"});
    printed.clear();
    for (int r = 0; r < 3; ++r) w->cxGrid1->data().editCell(r, w->gChoice, false);
    w->btn_prt->click();
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages[0].kind, ui::MessageKind::Error);
    EXPECT_EQ(recorder.messages[0].text,
              "거래명세서를 발행할 거래가 한 개도 선택되지 않았습니다. 거래를 먼저 선택하시고 "
              "작업을 진행하시오.");
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_EQ(marked(), "");
    EXPECT_EQ(opener.refreshed, 1);
}

// The month/day choice is stored at once and a new window opens with it; a customer chosen in
// the lookup replaces the block and empties the list.
TEST_F(InvoiceSelectWindowTest, TheMonthDayChoiceIsStoredAndALookupEmptiesTheList) {
    line(header("2024-03-05", "A", 1100), "연필", 1, 1000, 1000, 100);
    auto w = open("DealManagement", false);
    EXPECT_EQ(w->cmb_date_prt->currentIndex(), 0);
    w->cmb_date_prt->setCurrentIndex(1);
    emit w->cmb_date_prt->activated(1);
    EXPECT_EQ(scalar("select ga_pr_date from myinfo").trimmed(), "인쇄안함");
    EXPECT_EQ(open("DealManagement", false)->cmb_date_prt->currentIndex(), 1);

    ASSERT_EQ(w->lines().size(), 1u);
    CustomerPick p;
    p.cu_no = customer("C2", "다른 상사", 0);
    p.cu_nick = "다른 상사";
    p.cu_name = "다른 상사";
    p.balance = -300;
    w->applyCustomer(p);
    EXPECT_EQ(w->cu_no, p.cu_no);
    EXPECT_EQ(w->edt_cu->text(), "다른 상사");
    EXPECT_TRUE(w->lines().empty());
    EXPECT_EQ(w->cxGrid1->data().recordCount(), 0);
    EXPECT_EQ(w->lab_count->text(), "0/0");
    EXPECT_EQ(w->edt_lbalance->text(), "-300");
}

}  // namespace

// The batch paper issue on a real data file: the amounts of a batch invoice, the listing of a
// period per customer (side, VAT class, discounts, returns, the exempt twin, a first line
// without a name), the run (numbers per month, marks of exactly the listed headers, a refused
// row that keeps waiting and whose number the next row takes, 취소 between rows, sales printed
// and purchases not) and the window driven as a clerk would.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTreeView>
#include <optional>

#include "BatchFixture.h"
#include "common/data/SettingsRow.h"
#include "common/money/LineAmounts.h"
#include "common/period/PeriodShortcutPanel.h"
#include "common/program/ProgramState.h"
#include "deals/PeriodManagement.h"
#include "invoices/BatchGrid.h"
#include "invoices/BatchRun.h"
#include "invoices/BatchSelection.h"
#include "invoices/BatchTaxPaper.h"
#include "invoices/InvoiceList.h"
#include "invoices/Tax_p.h"
#include "platform/db/Rows.h"
#include "platform/print/PrintEngine.h"
#include "platform/print/PrintOut.h"
#include "platform/ui/GridData.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"
#include "support/TestData.h"

namespace {

using batchtest::BatchRunTest;
using batchtest::BatchTaxPaperTest;
using invoices::BatchCustomer;
using invoices::BatchFilter;
using invoices::BatchSide;
using invoices::BatchVat;
using money::Won;

// What a row takes from its typed 공급가액, 세액 and 합계 cells, on both batch windows: an edit of
// supply or VAT sets the total, a typed total is split again (all supply when zero-rated), an
// exempt row's total is its supply.
TEST(BatchAmountsTest, TypedCellsGiveAmountsThatAddUp) {
    struct Case {
        bool tax, zeroRated;
        double vos, vat, sum;                   // the cells after the edit
        double supply, tax0, total;             // the row before it
        double wantSupply, wantVat, wantTotal;  // the row and its cells after it
    };
    const Case cases[] = {
        {true, false, 10500, 1000, 11000, 10000, 1000, 11000, 10500, 1000, 11500},
        {true, false, 10000, 1200, 11000, 10000, 1000, 11000, 10000, 1200, 11200},
        {true, false, 10000, 1000, 28700, 10000, 1000, 11000, 26091, 2609, 28700},
        {true, false, 10000, 1000, -110, 10000, 1000, 11000, -100, -10, -110},
        {true, true, 10000, 0, 15000, 10000, 0, 10000, 15000, 0, 15000},
        {false, false, 0, 0, 7000, 5000, 0, 5000, 7000, 0, 7000},
    };
    for (const Case& c : cases) {
        ui::GridData g;
        invoices::BatchGridColumns cols;
        for (int* column : {&cols.cVos, &cols.cTax, &cols.cSum}) {
            ui::GridColumn gc;
            gc.name = QStringLiteral("c%1").arg(g.columnCount());
            gc.numeric = true;
            *column = g.addColumn(gc);
        }
        g.setRecordCount(1);
        g.setNumber(0, cols.cVos, c.vos);
        g.setNumber(0, cols.cTax, c.vat);
        g.setNumber(0, cols.cSum, c.sum);
        double supply = c.supply, vat = c.tax0, total = c.total;
        invoices::takeTypedAmounts(g, 0, cols, c.tax, c.zeroRated, supply, vat, total);
        EXPECT_EQ(supply, c.wantSupply) << c.sum;
        EXPECT_EQ(vat, c.wantVat) << c.sum;
        EXPECT_EQ(total, c.wantTotal) << c.sum;
        if (c.tax) {
            EXPECT_EQ(g.number(0, cols.cVos), c.wantSupply);
            EXPECT_EQ(g.number(0, cols.cTax), c.wantVat);
            EXPECT_EQ(g.number(0, cols.cSum), c.wantTotal);
        }
    }
}

TEST(BatchAmountsTest, TotalsRoundHalfToEvenAndSplitHalfAwayFromZero) {
    struct Split {
        qint64 total, supply, vat;
    };
    for (const Split& s : {Split{110000, 100000, 10000}, Split{10, 9, 1}, Split{1, 1, 0},
                           Split{-110, -100, -10}, Split{0, 0, 0}, Split{-1, -1, 0},
                           Split{28700, 26091, 2609}, Split{-28700, -26091, -2609}}) {
        const money::LineAmounts a = money::splitTaxableTotal(Won(s.total));
        EXPECT_EQ(a.supply, Won(s.supply)) << s.total;
        EXPECT_EQ(a.vat, Won(s.vat)) << s.total;
        EXPECT_EQ(a.total, Won(s.total)) << s.total;
    }
    struct Total {
        double goods, discounts;
        qint64 total;
    };
    for (const Total& t : {Total{2.5, 0, 2}, Total{3.5, 0, 4}, Total{-2.5, 0, -2},
                           Total{1000, 1500, -500}, Total{10.5, 0.5, 10}})
        EXPECT_EQ(money::batchInvoiceTotal(t.goods, t.discounts), Won(t.total)) << t.goods;
    EXPECT_THROW(money::batchInvoiceTotal(1e300, 0), money::RangeError);
}

// One row per customer with lines of the class in the period: the first item and the count of
// named lines, returns already negative, discounts deducted only when asked and only from goods
// of the run's class, the covered goods headers; the exempt, zero-rated and purchase twins; a
// customer whose first line has no name is listed with an empty one.
TEST_F(BatchTaxPaperTest, ListsOneInvoicePerCustomerOfTheClassAndPeriod) {
    const int ga = customer("C2", "가상사");
    const int na = customer("C1", "나상사");
    const int da = customer("C3", "다상사");
    const int ra = customer("C4", "라상사");
    const int s1 = deal(ga, "2024-03-02", "A", "O", {{"연필", 11000}});
    const int s2 = deal(ga, "2024-03-05", "A", "I", {{"종이", 12000}, {"풀", 10000}});
    const int ret = deal(ga, "2024-03-10", "D", "O", {{"연필", -3300}});
    deal(ga, "2024-02-29", "A", "O", {{"지난달", 1100}});
    const int zero = deal(ga, "2024-03-03", "A", "Z", {{"수출품", 5000}});
    header(ga, "2024-03-15", "G", 1000);
    const int unnamed = deal(na, "2024-03-01", "A", "O", {{QString(), 5500}, {"자", 1100}});
    const int exempt = deal(da, "2024-03-04", "A", "N", {{"쌀", 7000}});
    header(da, "2024-03-20", "G", 500);
    const int bought = deal(ra, "2024-03-04", "B", "O", {{"원료", 4400}});
    header(ra, "2024-03-06", "H", 400);

    const QString gaDeals = QStringLiteral("%1,%2,%3").arg(s1).arg(s2).arg(ret);
    EXPECT_EQ(listing(filter(BatchSide::Sales, BatchVat::Taxable, false)),
              (QStringList{QStringLiteral("나상사||6000/600/6600|%1").arg(unnamed),
                           QStringLiteral("가상사|연필 외 3|27000/2700/29700|%1").arg(gaDeals)}));
    // 다상사 has no taxed goods: his free 할인 waits for the exempt run, no invoice of its own.
    EXPECT_EQ(listing(filter(BatchSide::Sales, BatchVat::Taxable, true)),
              (QStringList{QStringLiteral("나상사||6000/600/6600|%1").arg(unnamed),
                           QStringLiteral("가상사|연필 외 3|26091/2609/28700|%1").arg(gaDeals)}));
    EXPECT_EQ(listing(filter(BatchSide::Sales, BatchVat::ZeroRated, true)),
              QStringList{QStringLiteral("가상사|수출품|4000/0/4000|%1").arg(zero)})
        << "zero-rated: the whole total is supply, the discount deducted";
    EXPECT_EQ(listing(filter(BatchSide::Sales, BatchVat::Exempt, true)),
              QStringList{QStringLiteral("다상사|쌀|6500/0/6500|%1").arg(exempt)})
        << "exempt: the discount deducted from the exempt goods";
    EXPECT_EQ(listing(filter(BatchSide::Purchase, BatchVat::Taxable, true)),
              QStringList{QStringLiteral("라상사|원료|3636/364/4000|%1").arg(bought)});
    EXPECT_TRUE(
        listing(filter(BatchSide::Sales, BatchVat::Taxable, false, "2024-03-31", "2024-03-01"))
            .isEmpty());

    // The line grid: the customer's lines by date, the discount among them with its negated
    // amount.
    QStringList lines;
    for (const invoices::BatchLine& l :
         invoices::BatchSelection(*dm).lines(filter(BatchSide::Sales, BatchVat::Taxable, true), ga))
        lines << QStringLiteral("%1 %2 %3 %4").arg(l.date, l.kindText, l.name).arg(l.total);
    EXPECT_EQ(lines, (QStringList{"2024-03-02 매출 연필 11000", "2024-03-05 매출 종이 12000",
                                  "2024-03-05 매출 풀 10000", "2024-03-10 반입 연필 -3300",
                                  "2024-03-15 할인  -1000"}));
}

// Each waiting row is numbered from its own month, stored with one summary line and marks
// exactly its listed headers; a row whose date is no date is refused, keeps waiting without a
// number and prints nothing, and the next row of the month takes the number; a second run
// issues only what still waits.
TEST_F(BatchRunTest, NumbersStoresMarksAndPrintsRowByRow) {
    const int ga = customer("C1", "가상사");
    const int na = customer("C2", "나상사");
    const int da = customer("C3", "다상사");
    const int s1 = deal(ga, "2024-03-02", "A", "O", {{"연필", 11000}});
    const int other = deal(ga, "2024-03-03", "A", "N", {{"쌀", 700}});
    const int s2 = deal(na, "2024-03-05", "A", "O", {{"종이", 2200}});
    const int s3 = deal(da, "2024-03-06", "A", "O", {{"풀", 3300}});
    const int later = deal(ga, "2024-04-02", "A", "O", {{"연필", 1100}});
    const int discount = header(ga, "2024-03-15", "G", 1000);

    const BatchFilter f = filter(BatchSide::Sales, BatchVat::Taxable, true);
    std::vector<invoices::BatchIssueRow> r = invoices::batchRows(
        invoices::BatchSelection(*dm).customers(f, "코드순"), "2024-03-31", "청구");
    ASSERT_EQ(r.size(), 3u);
    r[1].cells.date = "2024-3-31";   // typed in another format
    r[2].cells.date = "2024-04-01";  // another month
    r[0].cells.money = 5000;         // the other payment cells stay empty
    r[0].cells.remark = QStringLiteral("일괄");
    std::vector<int> done;
    const invoices::BatchRunResult run =
        invoices::BatchRun(*dm, invoices::InvoiceKind::Tax, BatchSide::Sales)
            .run(
                r, false, [] { return false; }, [&](int i) { done.push_back(i); }, nullptr);
    EXPECT_EQ(run.issued, 2);
    ASSERT_EQ(run.refused.size(), 1);
    EXPECT_EQ(run.refused[0].row, 1);
    // Its line says why, not only that it was not stored.
    EXPECT_EQ(run.refusalText(),
              QStringLiteral("2번 나상사: 작성일자가 올바르지 않습니다. 작성일자를 입력하시오."));
    EXPECT_EQ(done, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(r[0].cells.mark1 + "-" + r[0].cells.mark2, "2403-0001");
    EXPECT_TRUE(r[1].waiting());
    EXPECT_EQ(r[2].cells.mark1 + "-" + r[2].cells.mark2, "2404-0001");
    EXPECT_EQ(rows("select te_bun1, te_bun2, te_date, te_yc, te_gubun, te_salegum, te_salevat, "
                   "te_salesum, te_name, te_money, te_bill, te_bigo, te_return, te_method from tex "
                   "order by te_no"),
              (QStringList{"2403|0001|2024-03-31|c|매출|9091|909|10000|가상사|5000|0|일괄|OK|P",
                           "2404|0001|2024-04-01|c|매출|3000|300|3300|다상사|0|0||OK|P"}));
    EXPECT_EQ(rows("select de_date, de_product, de_su, de_dan, de_salegum, de_salevat, "
                   "de_salesum, de_wol, de_il from texdetail order by de_no"),
              (QStringList{"2024-03-31|연필|0|0|9091|909|10000|03|31",
                           "2024-04-01|풀|0|0|3000|300|3300|04|01"}));
    // The discount the March row deducted is marked as its goods are, for the ledgers.
    EXPECT_EQ(rows("select cs_no from maechul_sum where cs_tax = 'Y' order by cs_no"),
              (QStringList{QString::number(s1), QString::number(s3), QString::number(discount)}))
        << "not the exempt deal " << other << " nor the April deal " << later;
    ASSERT_EQ(printer.batchRequests.size(), 2);
    EXPECT_EQ(printer.batchRequests[0].row.compName, "가상사");
    EXPECT_FALSE(printer.batchRequests[0].preview);

    // The refused row mended: it takes March's next number; nothing else is issued again.
    r[1].cells.date = "2024-03-31";
    const invoices::BatchRunResult again =
        invoices::BatchRun(*dm, invoices::InvoiceKind::Tax, BatchSide::Sales)
            .run(
                r, true, [] { return false; }, {}, nullptr);
    EXPECT_EQ(again.issued, 1);
    EXPECT_EQ(r[1].cells.mark1 + "-" + r[1].cells.mark2, "2403-0002");
    EXPECT_EQ(rows("select count(*) from tex"), QStringList{"3"});
    EXPECT_EQ(rows("select cs_no from maechul_sum where cs_tax = 'Y' order by cs_no"),
              (QStringList{QString::number(s1), QString::number(s2), QString::number(s3),
                           QString::number(discount)}));
    EXPECT_EQ(rows("select sc_bun1, sc_bun2 from serial_count order by sc_bun1"),
              (QStringList{"2403|0002", "2404|0001"}));
}

// A row changed after its store, which turns out stored, takes back the cells that store wrote:
// the draft of the row is the stored draft again (what is shown and printed is what is stored),
// and an empty payment cell stays empty where 0 was stored.
TEST_F(BatchRunTest, ARowTakesBackTheCellsItsStoredDraftWasMadeOf) {
    using invoices::InvoiceKind;
    struct Case {
        const char* name;
        InvoiceKind kind;
        const char* code;  // 구분 as stored
    } cases[] = {{"tax, 영수", InvoiceKind::Tax, "영수"},
                 {"tax, no 구분", InvoiceKind::Tax, ""},
                 {"exempt, 청구", InvoiceKind::Exempt, "청구"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const invoices::BatchRun run(*dm, c.kind, BatchSide::Sales);
        invoices::BatchIssueRow row;
        row.cuNo = 7;
        row.cover.headers = {3, 4};
        invoices::BatchPrintRow& cells = row.cells;
        cells.businessCode = QString::fromUtf8(c.code);
        cells.compCode = "123-45-67890";
        cells.compName = "가상사";
        cells.ceo = "김대표";
        cells.add1 = "서울";
        cells.type = "도소매";
        cells.classification = "문구";
        cells.date = "2024-03-20";
        cells.summary = "연필 외 2";
        cells.supply = 10000;
        cells.vat = c.kind == InvoiceKind::Tax ? 1000 : 0;
        cells.total = cells.supply + cells.vat;
        cells.money = 5000;
        const invoices::InvoiceDraft stored = run.draftOf(row);

        invoices::BatchIssueRow changed = row;
        invoices::BatchPrintRow& typed = changed.cells;
        typed.businessCode = "거래";
        typed.compName = "가상사(주)";
        typed.date = "2024-03-25";
        typed.remark = "고친 적요";
        typed.summary = "연필";
        typed.supply = 20000;
        typed.vat = 2000;
        typed.total = 22000;
        typed.money.reset();
        typed.bill = 300;
        invoices::takeStoredCells(typed, stored);
        EXPECT_TRUE(invoices::sameEntry(run.draftOf(changed), stored));
        EXPECT_EQ(typed.date, "2024-03-20");
        EXPECT_EQ(typed.remark, QString());
        EXPECT_EQ(typed.total, c.kind == InvoiceKind::Tax ? 11000 : 10000);
        EXPECT_EQ(typed.money, std::optional<double>(5000));
        EXPECT_EQ(typed.bill, std::optional<double>(0));
        EXPECT_FALSE(typed.moneyCheck.has_value());
    }
}

// Stores kept in doubt that a new list found stored: the clerk hears which, that their deals
// are not issued again, and, for a sale (whose paper never went out), where to print it; a
// purchase is never printed, so nothing is said of paper.
TEST(BatchFoundStoredTest, SaysWhichWereStoredAndWhereASaleIsPrinted) {
    using invoices::InvoiceKind;
    const QString lead = QStringLiteral("그 거래는 다시 발급하지 않습니다.");
    struct Case {
        const char* name;
        InvoiceKind kind;
        bool sales;
        const char* print;  // the sentence on paper, empty for none
    } cases[] = {
        {"tax sale", InvoiceKind::Tax, true,
         "매출 세금계산서는 인쇄되지 않았으니, 세금계산서관리에서 찾아 재발행으로 인쇄하십시오."},
        {"exempt sale", InvoiceKind::Exempt, true,
         "매출 계산서는 인쇄되지 않았으니, 계산서관리에서 찾아 재발행으로 인쇄하십시오."},
        {"tax purchase", InvoiceKind::Tax, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = invoices::foundStoredText(
            c.kind, {{QStringLiteral("2403-0007"), QStringLiteral("가나상사(주)"), c.sales}});
        const QString word = c.kind == InvoiceKind::Tax ? "세금계산서" : "계산서";
        EXPECT_TRUE(text.startsWith(
            QStringLiteral(
                "저장되었는지 알 수 없던 앞의 발급 가운데 1건의 %1가 저장되어 있었습니다. ")
                .arg(word)))
            << text.toStdString();
        EXPECT_TRUE(text.contains(lead));
        EXPECT_EQ(text.contains(QStringLiteral("인쇄")), c.sales) << text.toStdString();
        if (c.sales) EXPECT_TRUE(text.contains(QString::fromUtf8(c.print))) << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral("\n\n2403-0007 가나상사(주)")));
    }
    EXPECT_EQ(invoices::foundStoredText(InvoiceKind::Tax, {}), QString());
}

// A deal that already carries an invoice (tied to the lines it covers, as the invoice form and
// every issue tie them) is never offered again: a customer keeps only his deals not yet invoiced,
// one whose deals are all invoiced is not listed, and a second run over the same period finds
// nothing left to issue.
TEST_F(BatchRunTest, DealsAlreadyInvoicedAreLeftOutAndASecondRunOffersNothing) {
    const int ga = customer("C1", "가상사");
    const int na = customer("C2", "나상사");
    const int da = customer("C3", "다상사");
    const int issuedAlone = deal(ga, "2024-03-02", "A", "O", {{"연필", 11000}});
    const int open = deal(ga, "2024-03-05", "A", "O", {{"종이", 2200}});
    const int issuedToo = deal(na, "2024-03-06", "A", "O", {{"풀", 3300}});
    const int exempt = deal(da, "2024-03-07", "A", "N", {{"쌀", 7000}});
    ASSERT_TRUE(formInvoice(invoices::InvoiceKind::Tax, {issuedAlone, issuedToo}).ok);
    ASSERT_TRUE(formInvoice(invoices::InvoiceKind::Exempt, {exempt}).ok);

    const BatchFilter f = filter(BatchSide::Sales, BatchVat::Taxable, false);
    EXPECT_EQ(listing(f), QStringList{QStringLiteral("가상사|종이|2000/200/2200|%1").arg(open)});
    int leftOut = -1;
    invoices::BatchSelection(*dm).customers(f, QStringLiteral("코드순"), &leftOut);
    EXPECT_EQ(leftOut, 2);
    EXPECT_TRUE(listing(filter(BatchSide::Sales, BatchVat::Exempt, false)).isEmpty());
    // The line grid shows what the row issues: the deal already invoiced is not among them.
    QStringList lines;
    for (const invoices::BatchLine& l : invoices::BatchSelection(*dm).lines(f, ga)) lines << l.name;
    EXPECT_EQ(lines, QStringList{"종이"});

    std::vector<invoices::BatchIssueRow> r = invoices::batchRows(
        invoices::BatchSelection(*dm).customers(f, "코드순"), "2024-03-31", "청구");
    EXPECT_EQ(invoices::BatchRun(*dm, invoices::InvoiceKind::Tax, BatchSide::Sales)
                  .run(r, false, {}, {}, nullptr)
                  .issued,
              1);
    EXPECT_TRUE(listing(f).isEmpty());
    invoices::BatchSelection(*dm).customers(f, QStringLiteral("코드순"), &leftOut);
    EXPECT_EQ(leftOut, 3);
    EXPECT_EQ(rows("select te_salesum from tex where te_name <> '폼상대'"), QStringList{"2200"});
}

// Rows listed from deals that mix 과세, 영세 and 면세 lines, with a 할인 in the month; then
// another clerk edits one listed deal to 3,300 (the deal form writes its lines anew) and deletes
// another. 발급 refuses both rows with their reason and stores nothing; the next listing offers
// the edited deal, which is issued once, at its new figure.
TEST_F(BatchRunTest, ARowWhoseDealChangedOrWentAwaySinceTheListIsRefused) {
    const int ga = customer("C1", "가상사");
    const int na = customer("C2", "나상사");
    const int edited = header(ga, "2024-03-02", "A", 11100);
    line(edited, "양념소스", "O", 1100);
    line(edited, "수출품", "Z", 3000);
    line(edited, "생물고등어", "N", 7000);
    header(ga, "2024-03-04", "G", 100);
    const int gone = deal(na, "2024-03-05", "A", "O", {{"간장", 2200}});
    const BatchFilter f = filter(BatchSide::Sales, BatchVat::Taxable, true);
    std::vector<invoices::BatchIssueRow> batch = invoices::batchRows(
        invoices::BatchSelection(*dm).customers(f, "코드순"), "2024-03-31", "청구");
    ASSERT_EQ(batch.size(), 2u);

    exec({QStringLiteral("delete from maechul where ch_dno = %1").arg(edited),
          QStringLiteral("delete from maechul where ch_dno = %1").arg(gone),
          QStringLiteral("delete from maechul_sum where cs_no = %1").arg(gone)});
    line(edited, "양념소스", "O", 3300);
    line(edited, "수출품", "Z", 3000);
    line(edited, "생물고등어", "N", 7000);

    const invoices::BatchRun run(*dm, invoices::InvoiceKind::Tax, BatchSide::Sales);
    invoices::BatchRunResult r = run.run(batch, false, {}, {}, nullptr);
    EXPECT_EQ(r.issued, 0);
    EXPECT_EQ(r.refusalText(),
              "1번 가상사: 목록을 읽은 뒤 거래가 고쳐지거나 삭제되었습니다. 다시 조회하십시오.\n"
              "2번 나상사: 목록을 읽은 뒤 거래가 고쳐지거나 삭제되었습니다. 다시 조회하십시오.");
    EXPECT_TRUE(batch[0].waiting());
    EXPECT_EQ(rows("select count(*) from tex"), QStringList{"0"});
    EXPECT_EQ(rows("select count(*) from invoice_cover"), QStringList{"0"});
    EXPECT_EQ(rows(QStringLiteral("select cs_tax from maechul_sum where cs_no = %1")
                       .arg(edited)
                       .toUtf8()
                       .constData()),
              QStringList{"N"});

    std::vector<invoices::BatchIssueRow> again = invoices::batchRows(
        invoices::BatchSelection(*dm).customers(f, "코드순"), "2024-03-31", "청구");
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(run.run(again, false, {}, {}, nullptr).issued, 1);
    EXPECT_EQ(rows("select te_salesum from tex"), QStringList{"3200"});
    EXPECT_TRUE(invoices::BatchSelection(*dm).customers(f, "코드순").empty());
}

// The window says how many deals it left out for their invoices; a second 조회 after a run
// lists nothing already issued.
TEST_F(BatchRunTest, TheWindowSaysHowManyInvoicedDealsItLeftOut) {
    const int ga = customer("C1", "가상사");
    const int na = customer("C2", "나상사");
    const int issued = deal(ga, "2024-03-02", "A", "O", {{"연필", 11000}});
    deal(ga, "2024-03-05", "A", "O", {{"종이", 2200}});
    deal(na, "2024-03-06", "A", "O", {{"풀", 3300}});
    ASSERT_TRUE(formInvoice(invoices::InvoiceKind::Tax, {issued}).ok);
    TBatchTaxPaper_f w;
    w.period->setPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
    recorder.messages.clear();
    w.btn_inquire->click();
    ui::GridData& g = w.taGrid1->data();
    ASSERT_EQ(g.recordCount(), 2);
    EXPECT_EQ(w.lab_AmountSum->text(), "5,500");
    EXPECT_EQ(recorder.last(), "이미 세금계산서가 발행된 거래 1건은 발급 대상에서 뺐습니다.");
    recorder.answers = {ui::Answer::Yes};
    w.btn_prt->click();
    EXPECT_EQ(rows("select count(*) from tex where te_name <> '폼상대'"), QStringList{"2"});

    recorder.messages.clear();
    w.btn_inquire->click();
    EXPECT_EQ(g.recordCount(), 0);
    EXPECT_EQ(w.lab_count->text(), "0/0");
    EXPECT_EQ(recorder.last(), "이미 세금계산서가 발행된 거래 3건은 발급 대상에서 뺐습니다.");
    w.btn_prt->click();
    EXPECT_EQ(rows("select count(*) from tex where te_name <> '폼상대'"), QStringList{"2"});
}

// A deal whose invoice covers some of its lines and whose line added since is on its
// customer's row is offered, not counted among the deals left out for their invoices.
TEST_F(BatchRunTest, ADealWithAFreeLineOnItsRowIsNotCountedAsLeftOut) {
    const int ga = customer("C1", "가상사");
    const int na = customer("C2", "나상사");
    const int partly = deal(ga, "2024-03-02", "A", "O", {{"연필", 11000}});
    const int whole = deal(na, "2024-03-06", "A", "O", {{"풀", 3300}});
    ASSERT_TRUE(formInvoice(invoices::InvoiceKind::Tax, {partly, whole}).ok);
    line(partly, "지우개", "O", 2200);
    TBatchTaxPaper_f w;
    w.period->setPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
    recorder.messages.clear();
    w.btn_inquire->click();
    ui::GridData& g = w.taGrid1->data();
    ASSERT_EQ(g.recordCount(), 1);
    EXPECT_EQ(w.lab_AmountSum->text(), "2,200");
    EXPECT_EQ(recorder.last(), "이미 세금계산서가 발행된 거래 1건은 발급 대상에서 뺐습니다.");
}

// A 할인 the batch deducts is marked as its goods are, which the ledgers show as 발행.
TEST_F(BatchRunTest, ADeductedDiscountIsMarkedAsInvoiced) {
    const int ga = customer("C1", "가상사");
    deal(ga, "2024-03-02", "A", "O", {{"연필", 11000}});
    const int hal = header(ga, "2024-03-04", "G", 1100);
    const BatchFilter f = filter(BatchSide::Sales, BatchVat::Taxable, true);
    std::vector<invoices::BatchIssueRow> batch = invoices::batchRows(
        invoices::BatchSelection(*dm).customers(f, "코드순"), "2024-03-31", "청구");
    ASSERT_EQ(batch.size(), 1u);
    const invoices::BatchRun run(*dm, invoices::InvoiceKind::Tax, BatchSide::Sales);
    ASSERT_EQ(run.run(batch, false, {}, {}, nullptr).issued, 1);
    const QByteArray mark =
        QStringLiteral("select cs_tax from maechul_sum where cs_no = %1").arg(hal).toUtf8();
    EXPECT_EQ(rows("select te_salesum from tex"), QStringList{"9900"});
    EXPECT_EQ(rows(mark.constData()), QStringList{"Y"});
    TPeriodManagement_f w;
    w.period->setPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
    w.btn_view->click();
    const int row = w.ViGrid1->data().findRecord(w.viNo, hal);
    ASSERT_GE(row, 0);
    EXPECT_EQ(w.ViGrid1->data().text(row, w.viTax), "발행");
}

// A 사업자번호 stored as typed without dashes is listed, stored and printed with them, and the
// invoice list shows one stored so with them too: one spelling on every paper.
TEST_F(BatchRunTest, TheBusinessNumberIsListedStoredAndPrintedWithItsDashes) {
    const int ga = customer("C1", "가상사");
    exec({QStringLiteral("update customer set cu_saupcode = '1228145738' where cu_no = %1")
              .arg(ga)});
    deal(ga, "2024-03-02", "A", "O", {{"연필", 11000}});
    std::vector<invoices::BatchIssueRow> r =
        invoices::batchRows(invoices::BatchSelection(*dm).customers(
                                filter(BatchSide::Sales, BatchVat::Taxable, false), "코드순"),
                            "2024-03-31", "청구");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].cells.compCode, "122-81-45738");
    invoices::BatchRun(*dm, invoices::InvoiceKind::Tax, BatchSide::Sales)
        .run(r, false, {}, {}, nullptr);
    EXPECT_EQ(rows("select te_saup from tex"), QStringList{"122-81-45738"});
    ASSERT_EQ(printer.batchRequests.size(), 1);
    EXPECT_EQ(printer.batchRequests[0].row.compCode, "122-81-45738");

    exec({"update tex set te_saup = '2223344444'"});
    const invoices::InvoiceListPage listed =
        invoices::InvoiceList(*dm, invoices::InvoiceKind::Tax).read("2024-03-01", "2024-03-31");
    ASSERT_EQ(listed.rows.size(), 1);
    EXPECT_EQ(listed.rows[0].saup, "222-33-44444");
}

// 취소 between rows: the row under way is finished, the rest keep waiting unnumbered. Purchase
// invoices are stored and marked but not printed; an exempt run stores bil rows with its total.
TEST_F(BatchRunTest, StopsBetweenRowsAndPrintsOnlySales) {
    const int ga = customer("C1", "가상사");
    const int na = customer("C2", "나상사");
    deal(ga, "2024-03-02", "A", "O", {{"연필", 1100}});
    deal(na, "2024-03-02", "A", "O", {{"종이", 2200}});
    const BatchFilter f = filter(BatchSide::Sales, BatchVat::Taxable, false);
    std::vector<invoices::BatchIssueRow> r = invoices::batchRows(
        invoices::BatchSelection(*dm).customers(f, "코드순"), "2024-03-31", "영수");
    int asked = 0;
    const invoices::BatchRunResult run =
        invoices::BatchRun(*dm, invoices::InvoiceKind::Tax, BatchSide::Sales)
            .run(
                r, false, [&] { return ++asked > 1; }, {}, nullptr);
    EXPECT_TRUE(run.stopped);
    EXPECT_EQ(run.issued, 1);
    EXPECT_TRUE(r[0].issued());
    EXPECT_TRUE(r[1].waiting());
    EXPECT_TRUE(r[1].cells.mark1.isEmpty());

    const int bought = deal(ga, "2024-03-04", "B", "O", {{"원료", 4400}});
    std::vector<invoices::BatchIssueRow> p =
        invoices::batchRows(invoices::BatchSelection(*dm).customers(
                                filter(BatchSide::Purchase, BatchVat::Taxable, false), "코드순"),
                            "2024-03-31", "영수");
    printer.batchRequests.clear();
    invoices::BatchRun(*dm, invoices::InvoiceKind::Tax, BatchSide::Purchase)
        .run(p, false, {}, {}, nullptr);
    EXPECT_TRUE(printer.batchRequests.isEmpty());
    EXPECT_EQ(rows("select te_gubun, te_salesum from tex where te_gubun = '매입'"),
              QStringList{"매입|4400"});
    EXPECT_EQ(scalar(QStringLiteral("select cs_tax from maechul_sum where cs_no = %1").arg(bought)),
              "Y");

    const int na2 = deal(na, "2024-03-08", "A", "N", {{"쌀", 7000}});
    std::vector<invoices::BatchIssueRow> e =
        invoices::batchRows(invoices::BatchSelection(*dm).customers(
                                filter(BatchSide::Sales, BatchVat::Exempt, true), "코드순"),
                            "2024-03-31", "영수");
    invoices::BatchRun(*dm, invoices::InvoiceKind::Exempt, BatchSide::Sales)
        .run(e, false, {}, {}, nullptr);
    EXPECT_EQ(rows("select bi_bun1, bi_bun2, bi_yc, bi_salesum from bil"),
              QStringList{"2403|0003|y|7000"})
        << "tax and exempt invoices share the month's numbers";
    EXPECT_EQ(rows("select bd_product, bd_salesum from bildetail"), QStringList{"쌀|7000"});
    EXPECT_EQ(scalar(QStringLiteral("select cs_tax from maechul_sum where cs_no = %1").arg(na2)),
              "Y");
}

// The window as a clerk drives it: opening defaults, 조회, ticks and totals, an amount edit,
// 발급 with its question, the numbers and colours after, a second 발급 with nothing left, and a
// change of side that empties the list.
TEST_F(BatchRunTest, TheWindowListsIssuesAndEmptiesOnAChangedFilter) {
    const int ga = customer("C1", "가상사");
    const int na = customer("C2", "나상사");
    deal(ga, "2024-03-02", "A", "O", {{"연필", 11000}});
    deal(na, "2024-03-31", "A", "O", {{"종이", 2200}});
    TBatchTaxPaper_f w;
    EXPECT_EQ(w.windowTitle(), "종이세금계산서 일괄 발급");
    EXPECT_EQ(w.period->startdate->date(), QDate(2024, 3, 31));
    EXPECT_EQ(w.cmb_cds2->currentText(), "할인 포함 안함 ");
    EXPECT_EQ(w.cmb_preview->currentText(), "바로인쇄");
    EXPECT_EQ(w.lab_count->text(), "0/0");
    w.btn_prt->click();
    EXPECT_EQ(recorder.last(), "세금계산서를 발급할 대상이 없습니다. 확인 후 다시 시도하시오.");

    w.period->setPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
    w.btn_inquire->click();
    ui::GridData& g = w.taGrid1->data();
    ASSERT_EQ(g.recordCount(), 2);
    EXPECT_EQ(w.lab_count->text(), "2/2");
    EXPECT_EQ(w.lab_AmountSum->text(), "13,200");
    EXPECT_EQ(g.text(0, w.cDate), "2024-03-31");
    EXPECT_EQ(g.text(0, w.cBusiness), "청구");
    g.editCell(1, w.cChoice, false);
    EXPECT_EQ(w.lab_count->text(), "1/2");
    // A supply typed over: the total follows, VAT stays; a word is refused and changes nothing.
    EXPECT_TRUE(g.editCell(0, w.cVos, QStringLiteral("10500")).accepted);
    EXPECT_EQ(g.number(0, w.cSum), 11500);
    EXPECT_FALSE(g.editCell(0, w.cTax, QStringLiteral("천원")).accepted);
    EXPECT_EQ(g.number(0, w.cTax), 1000);
    EXPECT_EQ(w.lab_AmountSum->text(), "11,500");

    recorder.messages.clear();
    w.btn_prt->click();
    ASSERT_FALSE(recorder.messages.isEmpty());
    EXPECT_EQ(recorder.messages[0].text,
              "1건의 세금계산서를 바로 인쇄(발급) 하도록 선택하였습니다.\r\r"
              "지금 인쇄를 시작 하시겠습니까?");
    EXPECT_EQ(g.text(0, w.cMark1) + "-" + g.text(0, w.cMark2), "2403-0001");
    EXPECT_TRUE(g.text(1, w.cMark2).isEmpty());
    EXPECT_EQ(rows("select te_salegum, te_salevat, te_salesum from tex"),
              QStringList{"10500|1000|11500"});
    ASSERT_EQ(printer.batchRequests.size(), 1);
    EXPECT_EQ(w.lab_count->text(), "0/2");
    EXPECT_FALSE(w.btn_cnc->isVisibleTo(&w));
    EXPECT_TRUE(w.btn_inquire->isEnabled());

    recorder.messages.clear();
    w.btn_prt->click();
    EXPECT_EQ(recorder.last(), "세금계산서를 발급할 대상이 없습니다. 확인 후 다시 시도하시오.");
    EXPECT_EQ(rows("select count(*) from tex"), QStringList{"1"});

    w.cmb_gubun->setCurrentIndex(1);
    EXPECT_EQ(g.recordCount(), 0);
    EXPECT_EQ(w.lab_count->text(), "0/0");
}

// 닫기 (as Esc and the title bar's X), 조회 and a change of the filter ask before cells typed over
// in rows still waiting are dropped; a list read and not touched, or whose edited rows are all
// issued, goes unasked. A filter change refused shows the list's own filter again.
TEST_F(BatchRunTest, ClosingReadingOrFilteringAgainAsksBeforeTypedCellsAreDropped) {
    const int ga = customer("C1", "가상사");
    deal(ga, "2024-03-02", "A", "O", {{"연필", 11000}});
    struct Case {
        const char* name;
        const char* control;  // a button clicked, or the side or the period changed
        bool edit;
        bool issue;
        ui::Answer answer;
        bool asked;
        bool dropped;  // the window closed, or the list was read again
    };
    const Case cases[] = {
        {"close untouched", "btn_ext", false, false, ui::Answer::Yes, false, true},
        {"close edited, No", "btn_ext", true, false, ui::Answer::No, true, false},
        {"close edited, Yes", "btn_ext", true, false, ui::Answer::Yes, true, true},
        {"close edited and issued", "btn_ext", true, true, ui::Answer::Yes, false, true},
        {"read untouched", "ac_inquire", false, false, ui::Answer::Yes, false, true},
        {"read edited, No", "ac_inquire", true, false, ui::Answer::No, true, false},
        {"read edited, Yes", "ac_inquire", true, false, ui::Answer::Yes, true, true},
        {"side untouched", "cmb_gubun", false, false, ui::Answer::Yes, false, true},
        {"side edited, No", "cmb_gubun", true, false, ui::Answer::No, true, false},
        {"side edited, Yes", "cmb_gubun", true, false, ui::Answer::Yes, true, true},
        {"period edited, No", "period", true, false, ui::Answer::No, true, false},
        {"period edited, Yes", "period", true, false, ui::Answer::Yes, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec({"delete from texdetail", "delete from tex", "update maechul_sum set cs_tax = 'N'",
              "delete from invoice_cover"});
        TBatchTaxPaper_f w;
        w.show();
        w.period->setPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
        w.btn_inquire->click();
        ui::GridData& g = w.taGrid1->data();
        ASSERT_EQ(g.recordCount(), 1);
        const QString listed = g.text(0, w.cRemark);
        if (c.edit) EXPECT_TRUE(g.editCell(0, w.cRemark, QStringLiteral("3월분")).accepted);
        if (c.issue) {
            recorder.answers = {ui::Answer::Yes};
            w.btn_prt->click();
            ASSERT_FALSE(g.text(0, w.cMark2).isEmpty());
        }
        recorder.messages.clear();
        recorder.answers = {c.answer};
        const QLatin1String control(c.control);
        if (control == QLatin1String("cmb_gubun")) {
            w.cmb_gubun->setCurrentIndex(1);
        } else if (control == QLatin1String("period")) {
            w.period->setPeriod(QDate(2024, 4, 1), QDate(2024, 4, 30));
        } else {
            auto* button = w.findChild<QPushButton*>(control);
            ASSERT_NE(button, nullptr);
            button->click();
        }
        EXPECT_EQ(recorder.messages.size(), c.asked ? 1 : 0);
        if (c.asked && !recorder.messages.isEmpty())
            EXPECT_EQ(recorder.messages[0].kind, ui::MessageKind::Confirmation);
        const bool closing = control == QLatin1String("btn_ext");
        const bool filtering = control == QLatin1String("cmb_gubun") || control == "period";
        if (closing) EXPECT_EQ(w.isVisible(), !c.dropped);
        if (filtering) EXPECT_EQ(g.recordCount(), c.dropped ? 0 : 1);
        if (filtering && !c.dropped) {
            EXPECT_EQ(w.cmb_gubun->currentIndex(), 0);
            EXPECT_EQ(w.period->startdate->date(), QDate(2024, 3, 1));
            EXPECT_EQ(w.period->enddate->date(), QDate(2024, 3, 31));
        }
        if (!c.dropped) EXPECT_EQ(g.text(0, w.cRemark), QStringLiteral("3월분"));
        if (control == QLatin1String("ac_inquire") && c.dropped)
            EXPECT_EQ(g.text(0, w.cRemark), listed);
    }
}

// Scrolled to the payment columns, each row still shows whose invoice it is, and a tick taken
// off over there leaves out that row and no other.
TEST_F(BatchRunTest, ScrolledRightTheRowsKeepTheirNamesAndTicks) {
    const int ga = customer("C1", "가나상사(주)");
    const int na = customer("C2", "다라문구");
    const int da = customer("C3", "마바사 유통");
    deal(ga, "2024-03-02", "A", "O", {{"연필", 11000}});
    deal(na, "2024-03-12", "A", "O", {{"종이", 2200}});
    deal(da, "2024-03-20", "A", "O", {{"풀", 3300}});
    TBatchTaxPaper_f w;
    w.period->setPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
    w.btn_inquire->click();
    ui::GridData& g = w.taGrid1->data();
    ASSERT_EQ(g.recordCount(), 3);
    w.show();
    QCoreApplication::processEvents();
    QTreeView* rows = w.taGrid1->treeView();
    rows->horizontalScrollBar()->setValue(rows->horizontalScrollBar()->maximum());
    QCoreApplication::processEvents();
    auto* fixed = w.taGrid1->findChild<QTreeView*>(QStringLiteral("frozenRows"));
    ASSERT_NE(fixed, nullptr);
    ASSERT_TRUE(fixed->isVisible());
    for (int c :
         {w.cCount, w.cChoice, w.cMark1, w.cMark2, w.cCompCode, w.cCompSubCode, w.cCompName})
        EXPECT_FALSE(fixed->isColumnHidden(c)) << c;
    EXPECT_TRUE(fixed->isColumnHidden(w.cCeo));
    EXPECT_GT(rows->header()->sectionViewportPosition(w.cUncollect), fixed->width());

    const int record = g.findRecord(w.cCount, 2);
    ASSERT_GE(record, 0);
    const QModelIndex name = w.taGrid1->model()->indexOfRecord(record, w.cCompName);
    EXPECT_EQ(fixed->indexAt(fixed->visualRect(name).center()), name);
    EXPECT_EQ(name.data().toString(), g.text(record, w.cCompName));
    const QModelIndex box = name.siblingAtColumn(w.cChoice);
    const QRect cell = fixed->visualRect(box);
    QTest::mouseClick(fixed->viewport(), Qt::LeftButton, {}, cell.center());
    if (g.number(record, w.cChoice) == 1)  // the box sits at the cell's left
        QTest::mouseClick(fixed->viewport(), Qt::LeftButton, {},
                          cell.topLeft() + QPoint(9, cell.height() / 2));
    for (int r = 0; r < 3; ++r) EXPECT_EQ(g.number(r, w.cChoice), r == record ? 0 : 1) << r;
    EXPECT_EQ(w.lab_count->text(), "2/3");
}

// A click on the fixed columns at the left (No … 상호) loads that row's customer's lines as a
// click on the others does. After a finished run (every ticked row issued) the window keeps its
// width, and 닫기 closes unasked: a row left unticked is no unsaved work, while one typed into
// still is.
TEST_F(BatchRunTest, TheWindowFollowsTheFixedColumnsAndAFinishedRunLeavesNothingToAsk) {
    const int ga = customer("C1", "가상사");
    const int na = customer("C2", "나상사");
    deal(ga, "2024-03-02", "A", "O", {{"연필", 11000}});
    deal(na, "2024-03-12", "A", "O", {{"종이", 2200}, {"풀", 1100}});
    {
        TBatchTaxPaper_f w;
        w.show();
        QCoreApplication::processEvents();
        w.period->setPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
        w.btn_inquire->click();
        ui::GridData& g = w.taGrid1->data();
        ASSERT_EQ(g.recordCount(), 2);
        QCoreApplication::processEvents();
        auto* fixed = w.taGrid1->findChild<QTreeView*>(QStringLiteral("frozenRows"));
        ASSERT_NE(fixed, nullptr);
        for (const int customerNo : {na, ga}) {
            const int record = g.findRecord(w.cCuno, customerNo);
            const QModelIndex name = w.taGrid1->model()->indexOfRecord(record, w.cCompName);
            QTest::mouseClick(fixed->viewport(), Qt::LeftButton, {},
                              fixed->visualRect(name).center());
            EXPECT_EQ(w.cu_no, customerNo);
            EXPECT_EQ(w.taGrid2->data().recordCount(), customerNo == na ? 2 : 1);
        }

        g.editCell(g.findRecord(w.cCuno, ga), w.cChoice, false);
        const int width = w.width();
        recorder.answers = {ui::Answer::Yes};
        w.btn_prt->click();
        QCoreApplication::processEvents();
        ASSERT_EQ(rows("select count(*) from tex"), QStringList{"1"});
        EXPECT_EQ(w.width(), width);

        recorder.messages.clear();
        w.btn_ext->click();
        EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.last().toStdString();
        EXPECT_FALSE(w.isVisible());
    }
    TBatchTaxPaper_f w;
    w.show();
    w.period->setPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
    w.btn_inquire->click();
    ui::GridData& g = w.taGrid1->data();
    ASSERT_EQ(g.recordCount(), 1);
    EXPECT_TRUE(g.editCell(0, w.cRemark, QStringLiteral("3월분")).accepted);
    g.editCell(0, w.cChoice, false);
    recorder.messages.clear();
    recorder.answers = {ui::Answer::No};
    w.btn_ext->click();
    EXPECT_EQ(recorder.messages.size(), 1);
    EXPECT_TRUE(w.isVisible());
}

TEST_F(BatchRunTest, TheExemptWindowShowsOnlyTheTotal) {
    TBatchTaxEPaper_f w;
    EXPECT_EQ(w.windowTitle(), "종이계산서 일괄 발급");
    EXPECT_FALSE(w.cmb_cds1->isVisibleTo(&w));
    EXPECT_TRUE(w.cmb_cds2->isEnabled());
    EXPECT_LT(w.cVos, 0);
    EXPECT_LT(w.cTax, 0);
    EXPECT_EQ(BatchTaxEPaper_f, &w);
    w.btn_prt->click();
    EXPECT_EQ(recorder.last(), "세금서를 발급할 대상이 없습니다. 확인 후 다시 시도하십시오.");
}

// A figure typed into 합계 or 현금 of the exempt window (90-pixel columns) widens its column and
// shows whole at once, as in every grid; the window's own rules on an edit (the totals below
// the list) still follow it. The period mixes taxed, zero-rated and exempt deals and a discount.
TEST_F(BatchRunTest, AFigureTypedIntoTheExemptWindowShowsWhole) {
    const int ga = customer("C1", "가상사");
    deal(ga, "2024-03-02", "A", "O", {{"연필", 11000}});
    deal(ga, "2024-03-03", "A", "Z", {{"수출품", 5000}});
    deal(ga, "2024-03-04", "A", "N", {{"쌀", 7000}, {"보리", 3000}});
    header(ga, "2024-03-15", "G", 1000);
    TBatchTaxEPaper_f w;
    w.resize(1000, 600);
    w.show();
    w.period->setPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
    w.btn_inquire->click();
    ui::GridData& g = w.taGrid1->data();
    ASSERT_EQ(g.recordCount(), 1);
    QApplication::processEvents();
    const QHeaderView* columns = w.taGrid1->treeView()->header();
    const QFontMetrics fm(w.taGrid1->treeView()->font());
    for (const int column : {w.cSum, w.cMoney}) {
        SCOPED_TRACE(g.column(column).caption.toStdString());
        EXPECT_EQ(columns->sectionSize(column), 90);
        EXPECT_TRUE(g.editCell(0, column, QStringLiteral("1000000000")).accepted);
        QApplication::processEvents();
        EXPECT_EQ(g.displayText(0, column), "1,000,000,000");
        EXPECT_GT(columns->sectionSize(column), fm.horizontalAdvance(g.displayText(0, column)));
    }
    EXPECT_EQ(w.lab_AmountSum->text(), "1,000,000,000");
}

// A picture for a person to look at, written only when QUORVAN_INVOICE_SHOTS names a folder:
// the window with an issued, a waiting and a left-out row.
TEST_F(BatchRunTest, Shots) {
    const QString dir = qEnvironmentVariable("QUORVAN_INVOICE_SHOTS");
    if (dir.isEmpty())
        GTEST_SKIP() << "pictures to look at, made when QUORVAN_INVOICE_SHOTS names a folder";
    const int ga = customer("C1", "가나상사(주)");
    const int na = customer("C2", "다라문구");
    const int da = customer("C3", "마바사 유통");
    deal(ga, "2024-03-02", "A", "O", {{"A4 복사용지", 125000}, {"볼펜", 27500}});
    deal(na, "2024-03-12", "A", "I", {{"스테이플러", 17600}});
    deal(da, "2024-03-20", "A", "O", {{"파일철", 16500}, {"클립", 3300}, {"풀", 2200}});
    // The rows go out on the statutory form, each page kept as the printer gets it.
    invoices::InvoicePageOutput page(dm);
    invoices::setInvoicePrinter(&page);
    std::vector<print::PrintedDocument> pages;
    print::setPrinterSink([&](const print::PrintedDocument& d) { pages.push_back(d); });
    TBatchTaxPaper_f w;
    w.period->setPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
    w.btn_inquire->click();
    ui::GridData& g = w.taGrid1->data();
    w.btn_prt->click();
    ASSERT_EQ(pages.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(print::renderPageImage(pages[size_t(i)], 0, 100)
                        .save(dir + QStringLiteral("/invoice-batch-page-%1.png").arg(i + 1)));
    print::setPrinterSink({});
    invoices::setInvoicePrinter(&printer);

    // The window with an issued row, a row left out and a waiting one.
    w.btn_inquire->click();
    g.editCell(1, w.cChoice, false);
    g.editCell(2, w.cChoice, false);
    w.btn_prt->click();
    g.editCell(2, w.cChoice, true);
    w.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.grab().save(dir + QStringLiteral("/invoice-batch-paper.png")));
    // Scrolled to the payment columns, the rows still show whose they are.
    QScrollBar* across = w.taGrid1->treeView()->horizontalScrollBar();
    across->setValue(across->maximum());
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.grab().save(dir + QStringLiteral("/invoice-batch-paper-scrolled.png")));
}

}  // namespace

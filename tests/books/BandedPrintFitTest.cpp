// Every banded print of the menu draws its figures, dates and codes whole: statements (two
// copies and one copy, the forms the batch issue prints too, and the selection's with its
// month/day column), paper invoices one and in batch, estimates and orders, both ledgers, the
// daily work report, the cash book. Each is
// laid out with the widest values a shop meets (-2,355,287, eight-digit totals, 15-character
// codes, 20-syllable names), printed to PDF, and every word pdftotext reads must lie inside the
// cell the engine recorded it in: a text clipped at its rule still reads whole in the PDF's text
// ("12/14" drawn as "2/14"), so the words' boxes are compared with the cells, not only their
// text. A figure, a date or a code is recorded whole (shrunk in its own font where its cell is
// narrow); a name may be cut where the form leaves no room, on a whole character, and then the
// cut text is what is drawn.

#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>
#include <cmath>
#include <functional>

#include "books/BookStore.h"
#include "books/CashEntry.h"
#include "books/DailyTrialBalance_p.h"
#include "books/ExpenseManagement.h"
#include "common/period/PeriodShortcutPanel.h"
#include "deals/LedgerPrint.h"
#include "estimates/EstimatePrint.h"
#include "invoices/InvoicePrintDrawing.h"
#include "platform/print/PreviewDialog.h"
#include "platform/print/PrintEngine.h"
#include "statements/StatementPage.h"
#include "support/PdfWords.h"
#include "support/TestData.h"

namespace {

// Twenty syllables, the longest name these prints are tried with. It stands in for company, item
// and customer names alike, so one constant stretches each of those columns.
const QString kName20 = QStringLiteral("가나다라마바사아자차카타파하거너더러머버");
// Fifteen characters without a blank, so a narrow column has no natural place to break it. Where a
// print goes on in the next line of the cell, the break falls inside the code itself, which is why
// the test below joins the lines again before it compares.
const QString kCode15 = QStringLiteral("K20261214000001");
const QString kBook = QStringLiteral("광주은행 보통예금 본점");

// ---- statements ------------------------------------------------------------------------------

statements::StatementDocument statement() {
    // Filled by hand instead of read from the database, so the print test needs no stored data.
    // The same document is given to the two-copy, the one-copy and the selection layout.
    statements::StatementDocument d;
    d.gubun = 'A';
    d.date = QStringLiteral("2026-12-14");
    d.daName = QStringLiteral("김철수");
    d.noMae = 1;
    // Works out a line as the statement shows it: amount, tax at a tenth rounded to a whole won,
    // and their sum. For 5 at 2,355,287 the amount is 11,776,435, the tax 1,177,643.5 rounds away
    // from zero to 1,177,644, and the sum is 12,954,079.
    auto line = [](const QString& md, double su, double dan) {
        statements::StatementLine l{kCode15,
                                    kName20,
                                    QStringLiteral("규격"),
                                    QStringLiteral("EA"),
                                    su,
                                    dan,
                                    su * dan,
                                    std::round(su * dan / 10),
                                    su * dan + std::round(su * dan / 10)};
        // The month and day are part of every line, but only the case of the selection statement
        // expects to find them in the print.
        l.monthDay = md;
        return l;
    };
    // The second line is a return: -1 at 2,355,287 gives -2,355,287, a minus sign on top of seven
    // digits and two commas. The third has a four-digit quantity, and 1,234 at 9,870 makes
    // 12,179,580.
    d.lines = {line(QStringLiteral("12/14"), 5, 2355287),
               line(QStringLiteral("10/31"), -1, 2355287),
               line(QStringLiteral("11/30"), 1234, 9870)};
    d.wonMae = 0;
    // Adds the lines' sums with tax, so the total follows when a line is changed: 12,954,079 -
    // 2,590,816 + 13,397,538 = 23,760,801.
    for (const auto& l : d.lines) d.wonMae += l.sum;
    d.business = {"123-45-67890", kName20,  "김대표",    "서울특별시 중구 세종대로 110",
                  "시청별관 3층", "도소매", "자동차부품"};
    d.customer = {"222-33-44444", kName20.left(10), "이사장", "부산광역시 해운대구 센텀로 9",
                  "2층",          "제조",           "타이어"};
    d.telLine = kName20 + QStringLiteral(" Tel : 051-111-2222, ");
    d.telLineOneCopy = d.telLine;
    // These four are ready-made texts, not worked out from the lines above. They agree among
    // themselves, 12,855,287 + 23,552,870 = 36,408,157, but changing a line does not change them.
    // The cases below look for some of them letter by letter, so a new value here needs the same
    // change there.
    d.ip = QStringLiteral("23,552,870");
    d.hap = QStringLiteral("36,408,157");
    d.misu = QStringLiteral("-2,355,287");
    d.hyun = QStringLiteral("12,855,287");
    return d;
}

print::PrintedDocument statementPrint(const statements::StatementLayout& layout) {
    // The page layout is taken from the same document that is composed, so the document is built
    // once and passed to both calls.
    const statements::StatementDocument d = statement();
    return statements::composeStatement(layout, d, statements::statementPageLayout(d),
                                        print::Pass::Preview);
}

// ---- invoices --------------------------------------------------------------------------------

const invoices::PrintSupplier kSupplier{
    "214-86-12345", kName20,  "김대표",    "서울특별시 강남구 테헤란로 1",
    "3층",          "도소매", "자동차부품"};

// Both ways to an invoice model, the batch row and the stored draft, end here. They therefore
// share one A4 page with margins of 10 mm, and a difference between their results comes from the
// model and not from the paper.
print::PrintedDocument invoiceDocument(const invoices::InvoicePrintModel& model) {
    return invoices::composeInvoiceDocument(
        model,
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                    QPageLayout::Millimeter),
        print::Pass::Preview, QStringLiteral("가용지"), {});
}

// A row of the batch issue, printed as one item line.
print::PrintedDocument batchInvoicePrint() {
    invoices::BatchPrintRow r;
    r.mark1 = "2612";
    r.mark2 = "0012";
    r.businessCode = "청구";
    r.compCode = "123-45-67890";
    r.compName = kName20;
    r.ceo = "홍길동";
    r.add1 = "부산광역시 해운대구 센텀로 9";
    r.type = "제조";
    r.classification = "타이어";
    r.date = "2026-12-14";
    r.summary = kName20;
    // Supply and tax add up to the total, 23,552,870 + 2,355,287 = 25,908,157. The fields are set
    // one by one and nothing here adds them, so they have to be changed together.
    r.supply = 23552870;
    r.vat = 2355287;
    r.total = 25908157;
    r.uncollect = 25908157;
    r.remark = "12월분";
    return invoiceDocument(
        invoices::InvoicePrintModel::fromBatchRow(invoices::InvoiceKind::Tax, r, {}, kSupplier));
}

print::PrintedDocument invoicePrint(invoices::InvoiceKind kind) {
    const invoices::PrintSupplier& s = kSupplier;
    invoices::InvoiceDraft d;
    d.kind = kind;
    d.date = "2026-12-14";
    d.bun1 = "2612";
    d.bun2 = "0012";
    d.yc = "y";
    d.saup = "123-45-67890";
    d.name = kName20;
    d.captain = "홍길동";
    d.add1 = "부산광역시 해운대구 센텀로 9";
    d.uptae = "제조";
    d.jongmok = "타이어";
    d.bigo = "12월분";
    d.supply = 23552870;
    // An exempt invoice carries no tax, here and in each line below. Its total is then the supply
    // alone, 23,552,870, against 25,908,157 for the tax invoice.
    d.vat = kind == invoices::InvoiceKind::Tax ? 2355287 : 0;
    d.money = d.supply + d.vat;
    // Four lines with the long name in each. 10 at 588,821.75 is 5,888,217.5, entered as
    // 5,888,218, with a price that has decimals to widen its column. The header's amounts are
    // literals of their own and not the sum of these lines.
    for (int n = 0; n < 4; ++n) {
        invoices::InvoiceLineDraft l;
        l.wol = "12";
        l.il = "14";
        l.product = kName20;
        l.gukuk = "EA";
        l.su = money::Decimal3::fromDouble(10);
        l.dan = money::Decimal3::fromDouble(588821.75);
        l.supply = money::Won(5888218);
        l.vat = money::Won(kind == invoices::InvoiceKind::Tax ? 588822 : 0);
        d.lines << l;
    }
    return invoiceDocument(invoices::InvoicePrintModel::fromStored(d, {}, s));
}

// ---- estimates and orders --------------------------------------------------------------------

print::PrintedDocument estimatePrint(estimates::DocKind kind) {
    estimates::EstimatePrintSettings s;
    s.saup = QStringLiteral("123-45-67890");
    s.name = kName20;
    s.daepyo = QStringLiteral("홍길동");
    s.add1 = QStringLiteral("서울특별시 중구 세종대로 110 시청별관 3층");
    s.tel = QStringLiteral("02-1234-5678");
    s.fax = QStringLiteral("02-1234-5679");
    s.top = s.left = QStringLiteral("10");
    // No decimals for quantities and prices. The expected texts carry none, so other settings here
    // could change what the print has to be searched for.
    s.sosuSu = s.sosuDan = QStringLiteral("0");
    estimates::EstimateDraft d;
    d.kind = kind;
    d.header.kbGubun = QStringLiteral("납품및청구서");
    d.header.date = QStringLiteral("2026-12-14");
    d.header.susin = kName20;
    d.header.reference = QStringLiteral("구매팀");
    d.header.condition = QStringLiteral("현금");
    d.header.enddate = QStringLiteral("30일");
    d.header.damdang = QStringLiteral("김담당");
    d.header.handphon = QStringLiteral("010-1234-5678");
    // The same three quantities as in the statement: an ordinary one, a return and a four-digit
    // one. Only 1,234 takes the lower price of 9,870; the other two take 2,355,287.
    for (const double su : {5.0, -1.0, 1234.0}) {
        estimates::EstimateLine l;
        l.code = kCode15;
        l.pummyung = kName20;
        l.gukuk = QStringLiteral("205/55R16");
        l.danwi = QStringLiteral("EA");
        l.su = money::Decimal3::fromDouble(su);
        l.dan = money::Decimal3::fromDouble(su == 1234.0 ? 9870 : 2355287);
        l.vatKind = QStringLiteral("O");
        // Fills the line's amounts from the quantity, price and tax kind set above, so it must
        // come after them. The texts 11,776,435 and -2,355,287 that the estimate and order cases
        // look for are 5 and -1 times 2,355,287.
        l.computeAmounts();
        d.lines.push_back(l);
    }
    // The settings go both into the page and into the model, so the two are made from the same
    // margins.
    return estimates::estimatePrint(
        estimates::estimatePrintModel(d, s, estimates::estimatePage(s)));
}

// ---- ledgers ---------------------------------------------------------------------------------

deals::LedgerPrintSettings ledgerSettings() {
    deals::LedgerPrintSettings s;
    s.top = s.left = QStringLiteral("10");
    s.sosuSu = s.sosuDan = QStringLiteral("0");
    s.myName = kName20;
    return s;
}

// Makes the head of one ledger document. The balance is taken as given, not added up, so the
// caller has to pass figures that follow from one another.
deals::LedgerHeader ledgerHead(int no, char kind, double sum, double balance) {
    deals::LedgerHeader h;
    h.cs_no = no;
    h.date = QStringLiteral("2026-12-14");
    h.kind = QLatin1Char(kind);
    h.salesum = sum;
    h.balance = balance;
    h.detail = kName20;
    h.memo = QStringLiteral("급송");
    return h;
}

// Two documents whose balances run on: a sale of goods, then a payment larger than what is owed,
// which turns the balance negative. The detail, line and period prints all take this month, so
// their expected figures come from here.
std::vector<deals::LedgerOutputHeader> ledgerMonth() {
    std::vector<deals::LedgerOutputHeader> out;
    deals::LedgerOutputRow goods;
    goods.part = deal::Part::Goods;
    goods.code = kCode15;
    goods.name = kName20;
    goods.gukuk = QStringLiteral("205/55R16");
    goods.danwi = QStringLiteral("EA");
    goods.su = 5;
    goods.dan = 2355287;
    goods.gum = goods.sum = 11776435;
    goods.balance = 12855287;
    deals::LedgerOutputRow paid;
    paid.part = deal::Part::Settlement;
    paid.code = kCode15;
    paid.name = kBook;
    paid.sum = 15210574;
    paid.balance = -2355287;
    // The middle value is the balance before the document. 1,078,852 + 11,776,435 gives
    // 12,855,287, which the next document starts from, and 12,855,287 - 15,210,574 leaves
    // -2,355,287.
    out.push_back({ledgerHead(1, 'A', 11776435, 12855287), 1078852, {goods}});
    out.push_back({ledgerHead(2, 'E', 15210574, -2355287), 12855287, {paid}});
    return out;
}

deals::CustomerPrintTitle ledgerTitle() {
    deals::CustomerPrintTitle t;
    t.nick = kName20;
    t.tel1 = QStringLiteral("02-1234-5678");
    t.fax = QStringLiteral("02-1234-5679");
    t.mobile = QStringLiteral("010-1234-5678");
    t.start = QStringLiteral("2026-12-01");
    t.end = QStringLiteral("2026-12-31");
    return t;
}

deals::PeriodList periodList() {
    deals::PeriodList list;
    // Headers and parties are parallel lists: each header gets its party at the same index, so the
    // two must be filled in step.
    for (const deals::LedgerOutputHeader& h : ledgerMonth()) {
        list.headers.push_back(h.header);
        deals::PeriodParty p;
        p.cucode = kCode15;
        p.cunick = kName20;
        p.dacode = QStringLiteral("E0000000000001");
        p.daname = QStringLiteral("김철수");
        list.parties.push_back(p);
    }
    // Taken only after the loop, since the totals are made from the headers gathered in it.
    list.totals = deals::periodTotalsOf(list.headers);
    return list;
}

deals::KindSums kindSums() {
    deals::KindSums sums{};
    // Each kind gets an eight-digit sum, then one is made negative, so the row of sums is tried
    // both with its longest digits and with a minus sign.
    sums.fill(23552870);
    sums[1] = -2355287;
    return sums;
}

// ---- the daily work report -------------------------------------------------------------------

print::PrintedDocument dailyPrint() {
    books::DailyFigures f;
    f.bond = 23552870;
    f.debt = -2355287;
    // Each pair is a count and an amount. Five digits for the count and eight for the amount fill
    // both columns of every deal row.
    for (auto& d : f.deals) d = {12345, 23552870};
    f.income = f.expense = {12345, 23552870};
    for (int row = 0; row < 4; ++row) {
        f.collection[row] = f.incomeByType[row] = {1234, 23552870};
        f.payment[row] = f.expenseByType[row] = {1234, -2355287};
    }
    f.taxSale = f.taxBuy = f.billSale = f.billBuy = f.estimates = f.orders = {12345, 23552870};
    QStringList names;
    // Names and books run in parallel by index. Odd books are negative, and every third name is
    // the twenty-syllable one, so long names meet amounts of both signs: book 0 is positive and
    // book 3 negative.
    for (int i = 0; i < 12; ++i) {
        f.books.push_back({kBook, i % 2 ? -2355287.0 : 23552870.0});
        names << (i % 3 ? kBook : kName20);
    }
    // A nine-digit figure, one digit wider than the rest. It is set on its own and is not the sum
    // of the twelve books.
    f.bankSum = 123552870;
    const TDailyTrialBalance_p_f form(f, names, QStringLiteral("2026-12-01"),
                                      QStringLiteral("2026-12-31"));
    return form.document(TDailyTrialBalance_p_f::pageLayout());
}

TEST(BandedPrintFit, EveryWordOfEveryBandedPrintLiesInItsCell) {
    // A case holds a function instead of a finished document, so each print is made inside the
    // loop, under the trace that names it in a failure.
    struct Case {
        const char* print;
        std::function<print::PrintedDocument()> document;
        QStringList whole;  // figures, dates and codes the print must hold whole
    };
    const std::vector<Case> cases = {
        {"거래명세서 (2매)",
         [] { return statementPrint(statements::twoCopyLayout()); },
         {"11,776,435", "-2,355,287", "12,855,287", "23,552,870"}},
        {"거래명세서 (1매)",
         [] { return statementPrint(statements::oneCopyLayout()); },
         {"11,776,435", "-2,355,287", "12,855,287"}},
        {"선택 거래명세서",
         [] { return statementPrint(statements::selectionLayout(true)); },
         {"12/14", "10/31", "11/30", "11,776,435", "-2,355,287"}},
        {"세금계산서", [] { return invoicePrint(invoices::InvoiceKind::Tax); }, {}},
        {"계산서", [] { return invoicePrint(invoices::InvoiceKind::Exempt); }, {}},
        {"세금계산서 일괄 발행", batchInvoicePrint, {}},
        {"견적서",
         [] { return estimatePrint(estimates::DocKind::Estimate); },
         {"작성일자 : 2026-12-14", "-2,355,287", "11,776,435"}},
        {"발주서",
         [] { return estimatePrint(estimates::DocKind::Order); },
         {"작성일자 : 2026-12-14", "-2,355,287", "11,776,435"}},
        {"거래처 거래장 상세",
         [] {
             return deals::customerDetailPrint(
                 ledgerMonth(), ledgerTitle(), ledgerSettings(),
                 deals::ledgerPageLayout(QPageLayout::Landscape, ledgerSettings()));
         },
         {"2026-12-14", "11,776,435", "12,855,287", "-2,355,287"}},
        {"거래처 거래장 적요",
         [] {
             std::vector<deals::LedgerHeader> shown;
             for (const auto& h : ledgerMonth()) shown.push_back(h.header);
             return deals::customerSummaryPrint(
                 deals::ledgerGridLines(shown), kindSums(), ledgerTitle(), ledgerSettings(),
                 deals::ledgerPageLayout(QPageLayout::Portrait, ledgerSettings()));
         },
         {"2026-12-14", "11,776,435", "-2,355,287"}},
        {"거래처 거래장 거래",
         [] {
             return deals::customerLinesPrint(
                 ledgerMonth(), kindSums(), ledgerTitle(), ledgerSettings(),
                 deals::ledgerPageLayout(QPageLayout::Landscape, ledgerSettings()));
         },
         {kCode15, "2026-12-14", "11,776,435", "-2,355,287"}},
        {"기간별 거래장 상세",
         [] {
             return deals::periodDetailPrint(
                 periodList(), ledgerMonth(), "2026-12-01", "2026-12-31", ledgerSettings(),
                 deals::ledgerPageLayout(QPageLayout::Landscape, ledgerSettings()));
         },
         {kCode15, "2026-12-14", "11,776,435"}},
        {"기간별 거래장 적요",
         [] {
             return deals::periodSummaryPrint(
                 periodList(), "2026-12-01", "2026-12-31", ledgerSettings(),
                 deals::ledgerPageLayout(QPageLayout::Landscape, ledgerSettings()));
         },
         {kCode15, "2026-12-14", "11,776,435"}},
        {"업무일보", dailyPrint, {"-2,355,287", "23,552,870", "123,552,870"}},
    };
    // Each print passes two tests: the expected texts must be recorded in full, and no drawn word
    // may lie outside its cell. The invoice cases list no texts and rest on the second one alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.print);
        const print::PrintedDocument doc = c.document();
        // Without pages there would be no words outside a cell, and the comparison at the end of
        // the loop would pass with nothing tested. As an ASSERT it also ends the whole test, so
        // the later cases are not run.
        ASSERT_GT(doc.pageCount(), 0);
        // A code wider than its column at the readable size goes on in the next line of its
        // cell, whole; a figure is never broken.
        QStringList printed;
        for (const print::PrintedPage& p : doc.pages)
            for (const QString& t : p.texts()) printed << QString(t).remove(u'\n');
        // The list is searched for an equal element, not for a part of one. This is why the
        // estimate's date is expected together with its label, and why a figure cut by one digit
        // does not count as found.
        for (const QString& t : c.whole) EXPECT_TRUE(printed.contains(t)) << t.toStdString();
        // Compared with an empty list and not by its size, so that a failure shows the very texts
        // that left their cells.
        EXPECT_EQ(testsupport::textsOutsideCells(doc), QStringList());
    }
}

// The cash book prints its grid: a book of a long name, an item of twenty syllables, an income
// of eight digits and an expense that leaves the book owing.
class CashBookPrintFit : public testsupport::DataTest {};

// Goes the whole way from stored entries through the cash book window and its print button to the
// preview, unlike the test above, which calls the composing functions directly.
TEST_F(CashBookPrintFit, TheCashBookPrintsItsWideFiguresWhole) {
    using namespace books;
    BookStore store(dm);
    BookRow b;
    b.code = "0001";
    b.name = kBook;
    b.type = "1";
    // The opening balance has to be zero for the expected figures to come out: 0 + 23,552,870 -
    // 25,908,157 = -2,355,287.
    b.bgbalance = 0;
    const WorkingBook book{store.insert(b), "0001", kBook, "현금"};
    exec(
        {"insert into acount (ac_code, ac_gwamok, ac_won) values ('0101', "
         "'가나다라마바사아자차카타파하거너더러머버', 0)"});
    // The database gives the item its number, so it is read back before the entries can point to
    // it.
    const int item = scalar("select ac_no from acount where ac_code = '0101'").toInt();
    CashEntryStore e(dm);
    e.store(0, Direction::Income, "2026-12-14", book,
            {{LineKind::Item, kName20, "", item, "", money::Won(23552870), kName20}});
    e.store(0, Direction::Expense, "2026-12-15", book,
            {{LineKind::Item, kName20, "", item, "", money::Won(25908157), ""}});
    TExpenseManagement_f w;
    w.show();
    // The period is named outright, so both December entries are inside it whatever the day of the
    // run.
    w.period->setPeriod(QDate(2026, 12, 1), QDate(2026, 12, 31));
    w.btn_all->click();
    print::PrintedDocument doc;
    // Stands in for the person at the preview. It takes the document the dialog holds, then
    // answers with a rejection so the print command returns.
    recorder.onModal = [&](QDialog* d) {
        if (auto* p = qobject_cast<print::PreviewDialog*>(d)) doc = p->document();
        return int(QDialog::Rejected);
    };
    w.ac_print->click();
    // The hook refers to doc, a local of this test, so it is taken out while doc still exists.
    recorder.onModal = nullptr;
    ASSERT_GT(doc.pageCount(), 0);
    QStringList printed;
    for (const print::PrintedPage& p : doc.pages) printed << p.texts();
    // Figures and dates are compared without joining lines, so one broken over two lines of its
    // cell would not be found.
    for (const char* t : {"2026-12-14", "23,552,870", "25,908,157", "-2,355,287"})
        EXPECT_TRUE(printed.contains(QString::fromLatin1(t))) << t;
    EXPECT_EQ(testsupport::textsOutsideCells(doc), QStringList());
}

}  // namespace

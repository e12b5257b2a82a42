// The banded prints of both ledgers, read back from the laid-out pages: which values stand on
// which printed line, the masks of quantities and prices, the memo forms, the day and period
// totals, the margins and the page foot; and the windows' checks before anything is laid out.

#include <gtest/gtest.h>
#include <zlib.h>

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <map>

#include "LedgerFixture.h"
#include "common/period/PeriodShortcutPanel.h"
#include "common/program/ProgramState.h"
#include "deals/DealManagement.h"
#include "deals/LedgerPrint.h"
#include "deals/PeriodManagement.h"
#include "platform/print/PreviewDialog.h"
#include "platform/ui/GridView.h"
#include "support/PdfWords.h"

namespace {

using namespace deals;

// The printed lines of a document: the texts of each page grouped by their top edge, each line
// left to right and joined by "|". Page top and foot lines are included.
QStringList printedLines(const print::PrintedDocument& doc) {
    QStringList out;
    for (const print::PrintedPage& p : doc.pages) {
        // The key is the top edge in tenths of a millimetre, so small rounding differences do not
        // split a line: tops of 42.31 and 42.34 both become 423. The ordered map then gives the
        // lines from top to bottom, and the multimap keeps two texts that start at the same left
        // edge.
        std::map<int, std::multimap<double, QString>> byTop;
        for (const print::DrawOp& op : p.ops)
            if (op.kind == print::DrawOp::Kind::Text)
                byTop[int(std::lround(op.rect.top() * 10))].emplace(op.rect.left(), op.text);
        for (const auto& [top, texts] : byTop) {
            QStringList line;
            // A cell that draws no text adds nothing here, so the joined line closes up over it.
            // The expected lines below are therefore shorter than the caption line wherever a
            // column stays empty.
            for (const auto& [x, t] : texts) line << t;
            out << line.join('|');
        }
    }
    return out;
}

// The lines that hold the text, whole or as one of their cells.
QStringList linesWith(const QStringList& lines, const QString& text) {
    // Cells are compared whole, not as substrings: "2011-01-05" finds the rows of that day but not
    // a title line where the date is part of a longer text.
    QStringList out;
    for (const QString& l : lines)
        if (l.split('|').contains(text)) out << l;
    return out;
}

// The lines between the column captions and the summary of a one-page print.
QStringList bodyOf(const QStringList& lines) {
    QStringList out;
    bool in = false;
    for (const QString& l : lines) {
        // The period total is spelled with a space, "조회 기간 계", while the page top says "조회기간 :",
        // so the page top cannot end the search early.
        if (l.startsWith(QStringLiteral("조회 기간 계"))) break;
        // This test stands before the caption test so that the caption line switches collecting on
        // without being collected itself. A second page would bring its foot, title and captions
        // into the result, hence the limit to one page.
        if (in) out << l;
        if (l.startsWith(QStringLiteral("거래일자|"))) in = true;
    }
    return out;
}

// Builds a ledger header from plain literals. The sum and the balance are taken as given and are
// not worked out from rows, so a caller has to keep them consistent where a test depends on it.
LedgerHeader head(int no, const char* date, char kind, double sum, double balance,
                  const char* detail = "", const char* memo = "") {
    LedgerHeader h;
    h.cs_no = no;
    h.date = QString::fromUtf8(date);
    h.kind = QLatin1Char(kind);
    h.salesum = sum;
    h.balance = balance;
    h.detail = QString::fromUtf8(detail);
    h.memo = QString::fromUtf8(memo);
    return h;
}

// Builds a goods row with a fixed size and unit. The tax field keeps its default, so the sum
// equals the amount and the prints show 0 in the tax column.
LedgerOutputRow goods(const char* code, const char* name, double su, double dan,
                      double balance = 0) {
    LedgerOutputRow r;
    r.part = deal::Part::Goods;
    r.code = QString::fromUtf8(code);
    r.name = QString::fromUtf8(name);
    r.gukuk = QStringLiteral("10mm");
    r.danwi = QStringLiteral("EA");
    r.su = su;
    r.dan = dan;
    // The amount is rounded to whole won before it is stored: 1234.5 at 0.4 gives 493.8, kept as
    // 494. It is never recomputed from the quantity and price as printed.
    r.gum = std::round(su * dan);
    r.sum = r.gum;
    r.balance = balance;
    return r;
}

// Builds a collection, payment or discount row. The amount goes into the sum alone; quantity,
// price and goods amount keep their defaults, which is why the line print shows zeros in those
// columns.
LedgerOutputRow money(deal::Part part, const char* codeOrWord, const char* name, double won,
                      double balance = 0) {
    LedgerOutputRow r;
    r.part = part;
    // A discount is named by its word and any other money row by its code. An empty word stands
    // for a discount whose code is unknown.
    if (part == deal::Part::Discount)
        r.word = QString::fromUtf8(codeOrWord);
    else
        r.code = QString::fromUtf8(codeOrWord);
    r.name = QString::fromUtf8(name);
    r.sum = won;
    r.balance = balance;
    return r;
}

// Margins and decimals are texts here, as the print settings hold them, so tests can also pass an
// empty or unreadable value. The default is 10 mm margins and no decimals.
LedgerPrintSettings settings(const char* su = "0", const char* dan = "0") {
    LedgerPrintSettings s;
    s.top = QStringLiteral("10");
    s.left = QStringLiteral("10");
    s.sosuSu = QString::fromLatin1(su);
    s.sosuDan = QString::fromLatin1(dan);
    s.myName = QStringLiteral("가나상사");
    return s;
}

// The mobile number is left unset on purpose of the page top check: its label must still print,
// with nothing after it.
CustomerPrintTitle customerTitle() {
    CustomerPrintTitle t;
    t.nick = QStringLiteral("다라상회");
    t.tel1 = QStringLiteral("02-123-4567");
    t.fax = QStringLiteral("02-765-4321");
    t.start = QStringLiteral("2011-01-01");
    t.end = QStringLiteral("2011-01-31");
    return t;
}

// A customer's January: a sale of three lines, a collection, a discount of two rows (one of an
// unknown code), a purchase whose lines were deleted, a sale of 0 with one line, and a purchase
// that leaves the customer in credit.
std::vector<LedgerOutputHeader> customerMonth() {
    // The balances run on from header to header: 6,000 - 2,500 = 3,500, - 300 = 3,200, - 5,000 =
    // -1,800, + 0, - 7,500 = -9,300. Change one amount and the later balances, along with the
    // expected lines of several tests, have to follow.
    std::vector<LedgerOutputHeader> out;
    auto add = [&](LedgerHeader h, std::vector<LedgerOutputRow> rows) {
        LedgerOutputHeader oh;
        oh.header = h;
        oh.rows = std::move(rows);
        out.push_back(oh);
    };
    // The row balances climb within the sale, 3,000, 4,000, 6,000, and the last equals the
    // header's balance. The line print shows the row balances, the detail print the header's.
    add(head(1, "2011-01-03", 'A', 6000, 6000),
        {goods("P1", "볼트", 3, 1000, 3000), goods("P2", "너트", 2, 500, 4000),
         goods("P3", "와셔", 4, 500, 6000)});
    add(head(2, "2011-01-05", 'E', 2500, 3500),
        {money(deal::Part::Settlement, "B01", "국민은행보통예금계좌입니다", 2500, 3500)});
    add(head(3, "2011-01-06", 'G', 300, 3200),
        {money(deal::Part::Discount, "장려금", "", 200, 3300),
         money(deal::Part::Discount, "", "", 100, 3200)});
    // With no rows this header is left out of the detail and line prints, yet its 5,000 still
    // counts in the balances of the headers after it.
    add(head(4, "2011-01-07", 'B', 5000, -1800), {});
    add(head(5, "2011-01-08", 'A', 0, -1800), {goods("P4", "견본", 1, 0, -1800)});
    add(head(6, "2011-01-09", 'B', 7500, -9300), {goods("P5", "공구", 3, 2500, -9300)});
    return out;
}

// Runs the whole month through the detail print on one page and compares every body line, so a
// change in column order, masks, grouping or balance shows up here first.
TEST(CustomerLedgerPrint, DetailGroupsTheRowsUnderTheirHeaderWithKindTotals) {
    const print::PrintedDocument doc = customerDetailPrint(
        customerMonth(), customerTitle(), settings(),
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10)));
    const QStringList lines = printedLines(doc);
    // The indexed reads below need at least the two page top lines and a foot; the assertion stops
    // the test before it reads past the end.
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("다라상회 거래장"));
    EXPECT_EQ(lines[1],
              QStringLiteral("조회기간 : 2011-01-01 ~ 2011-01-31 / 전화1 : 02-123-4567  / "
                             "팩스 : 02-765-4321 / 휴대폰 : "));
    // A full first line reads date, kind, name, size, unit, quantity, price, amount, tax, row sum,
    // then the header's amount and balance. The second and third goods rows end at their own row
    // sum.
    const QStringList want = {
        // The header's date, kind, amounts and balance stand on its first line only.
        "2011-01-03|매출|볼트|10mm|EA|3|1,000|3,000|0|3,000|6,000|6,000",
        "너트|10mm|EA|2|500|1,000|0|1,000",
        "와셔|10mm|EA|4|500|2,000|0|2,000",
        // A book name is cut to 20 bytes.
        "2011-01-05|수금|국민은행보통예금계좌|2,500|2,500|3,500",
        "2011-01-06|수할|장려금|200|300|3,200",
        "100",
        // A sale of 0 leaves both amounts empty; its balance still prints, with its sign.
        "2011-01-08|매출|견본|10mm|EA|1|0|0|0|0|-1,800",
        "2011-01-09|매입|공구|10mm|EA|3|2,500|7,500|0|7,500|7,500|-9,300",
    };
    EXPECT_EQ(bodyOf(lines), want);
    // The date is looked for as a cell of its own, so this checks that neither the skipped
    // purchase's header nor any line under it was drawn.
    EXPECT_TRUE(linesWith(lines, QStringLiteral("2011-01-07")).isEmpty())
        << "a header without rows prints nothing";
    // The totals count the printed headers only: the purchase without lines adds nothing.
    EXPECT_EQ(linesWith(lines, QStringLiteral("조회 기간 계")),
              QStringList{"조회 기간 계|매출 : 6,000|매입 : 7,500|반입 : 0|반출 : 0"});
    // The discount total of 300 is the header's amount, which its two rows of 200 and 100 make up.
    EXPECT_TRUE(lines.contains(QStringLiteral("수금 : 2,500|지불 : 0|수할 : 300|지할 : 0")));
    // Lines come out from top to bottom and the document has a single page, so the last one is the
    // page foot.
    EXPECT_EQ(lines.last(), QStringLiteral("가나상사|1 / 1 쪽"));
}

TEST(CustomerLedgerPrint, MasksFollowTheDecimalsSettings) {
    // Each case gives the decimals for quantity and price and the start of the first goods line
    // they lead to. Two quantity decimals and one price decimal turn 3 and 1000 into "3.00" and
    // "1,000.0"; an unreadable or empty setting drops the thousands comma too.
    const struct {
        const char* su;
        const char* dan;
        const char* line;
    } cases[] = {
        {"0", "0", "볼트|10mm|EA|3|1,000"},
        {"2", "1", "볼트|10mm|EA|3.00|1,000.0"},
        {"3", "3", "볼트|10mm|EA|3.000|1,000.000"},
        {"x", "", "볼트|10mm|EA|3|1000"},  // no mask: the number as it is
    };
    for (const auto& c : cases) {
        // The page layout comes from the default settings, because the decimals under test have no
        // part in the margins.
        const QStringList lines = printedLines(
            customerDetailPrint(customerMonth(), customerTitle(), settings(c.su, c.dan),
                                ledgerPageLayout(QPageLayout::Landscape, settings())));
        // The expected text is a piece of a longer line, since date and kind stand before it and
        // the amounts after it, so the joined page is searched instead of whole lines.
        EXPECT_TRUE(lines.join('\n').contains(QString::fromUtf8(c.line)))
            << c.su << "/" << c.dan << "\n"
            << lines.join('\n').toStdString();
    }
}

TEST(CustomerLedgerPrint, SummaryPrintsTheGridLinesAndThePeriodTotals) {
    // These balances follow their own run, 6,000 - 2,500 = 3,500, - 12,500 = -9,000. The last
    // header has no memo, and its description must print without empty brackets.
    std::vector<LedgerHeader> shown = {head(1, "2011-01-03", 'A', 6000, 6000, "볼트 외 2", "급송"),
                                       head(2, "2011-01-05", 'E', 2500, 3500, "국민은행"),
                                       head(3, "2011-01-09", 'B', 12500, -9000, "공구", "")};
    // The braces set each kind's total to zero, so kinds that are not filled in print as 0. The
    // slot for a kind is found through totalsIndex; the order of the array is not assumed.
    KindSums sums{};
    sums[deal::totalsIndex('A')] = 6000;
    sums[deal::totalsIndex('E')] = 2500;
    sums[deal::totalsIndex('B')] = 12500;
    const QStringList lines =
        printedLines(customerSummaryPrint(ledgerGridLines(shown), sums, customerTitle(), settings(),
                                          ledgerPageLayout(QPageLayout::Portrait, settings())));
    EXPECT_TRUE(lines.contains(QStringLiteral("거래일자|구분|적요 (메모)|거래액|결제액|잔액")));
    // In the customer's summary the memo follows the description directly, "볼트 외 2(급송)". The
    // period ledger puts a space before the bracket, so the two forms are not interchangeable.
    EXPECT_TRUE(lines.contains(QStringLiteral("2011-01-03|매출|볼트 외 2(급송)|6,000|6,000")));
    EXPECT_TRUE(lines.contains(QStringLiteral("2011-01-05|수금|국민은행|2,500|3,500")));
    EXPECT_TRUE(lines.contains(QStringLiteral("2011-01-09|매입|공구|12,500|-9,000")));
    EXPECT_TRUE(lines.contains(
        QStringLiteral("조회 기간 계|매출 : 6,000|매입 : 12,500|반입 : 0|반출 : 0")));
}

TEST(CustomerLedgerPrint, LinesRepeatTheHeaderAndCarryTheSignedBalance) {
    // The totals of this print are handed in by the caller. The purchase total of 12,500 is 5,000
    // + 7,500, whereas the detail print counts its printed headers and arrives at 7,500 for the
    // same month.
    KindSums sums{};
    sums[deal::totalsIndex('A')] = 6000;
    sums[deal::totalsIndex('B')] = 12500;  // the period totals, the purchase without lines too
    const QStringList lines =
        printedLines(customerLinesPrint(customerMonth(), sums, customerTitle(), settings("2"),
                                        ledgerPageLayout(QPageLayout::Landscape, settings())));
    // Each row of this print repeats its header's date, so the leading year is enough to pick out
    // the body and drop the page top, captions, totals and foot.
    QStringList body;
    for (const QString& l : lines)
        if (l.startsWith("2011-")) body << l;
    // The last column is the row's own balance, climbing 3,000, 4,000, 6,000 through the first
    // sale. The book name prints in full here, while the detail print cuts it.
    const QStringList want = {
        "2011-01-03|매출|P1|볼트|10mm|EA|3.00|1,000|3,000|0|3,000|3,000",
        "2011-01-03|매출|P2|너트|10mm|EA|2.00|500|1,000|0|1,000|4,000",
        "2011-01-03|매출|P3|와셔|10mm|EA|4.00|500|2,000|0|2,000|6,000",
        // Money rows print zeros in the masked columns; a discount shows its word as code.
        "2011-01-05|수금|B01|국민은행보통예금계좌입니다|0.00|0|0|0|2,500|3,500",
        "2011-01-06|수할|장려금|0.00|0|0|0|200|3,300",
        "2011-01-06|수할|0.00|0|0|0|100|3,200",
        "2011-01-08|매출|P4|견본|10mm|EA|1.00|0|0|0|0|-1,800",
        // A credit keeps its minus sign: it must not read as a debt.
        "2011-01-09|매입|P5|공구|10mm|EA|3.00|2,500|7,500|0|7,500|-9,300",
    };
    EXPECT_EQ(body, want);
    EXPECT_TRUE(lines.contains(
        QStringLiteral("조회 기간 계|매출 : 6,000|매입 : 12,500|반입 : 0|반출 : 0")));
}

TEST(CustomerLedgerPrint, MarginsComeFromTheSettingsAndLongLedgersBreakPages) {
    LedgerPrintSettings s = settings();
    s.top = QStringLiteral("20");
    s.left = QStringLiteral("15");
    std::vector<LedgerOutputHeader> many;
    // Sixty headers of two rows make 120 body lines, far more than a landscape A4 page holds. The
    // second row has quantity and price 0, and the amounts add up to 60,000.
    for (int i = 0; i < 60; ++i) {
        LedgerOutputHeader oh;
        oh.header = head(i + 1, "2011-01-10", 'A', 1000, 1000.0 * (i + 1));
        oh.rows = {goods("P1", "볼트", 1, 1000), goods("P2", "너트", 0, 0)};
        many.push_back(oh);
    }
    // The same settings go to the print and to the layout, as the top and left margins reach the
    // document through the page layout.
    const print::PrintedDocument doc =
        customerDetailPrint(many, customerTitle(), s, ledgerPageLayout(QPageLayout::Landscape, s));
    ASSERT_GE(doc.pageCount(), 2);
    for (int p = 0; p < doc.pageCount(); ++p) {
        // findText gives a null pointer when the page lacks the text, so the assertion has to come
        // before the title's place is read.
        const print::DrawOp* title = doc.pages[p].findText(QStringLiteral("다라상회 거래장"));
        ASSERT_NE(title, nullptr) << "the page top repeats on page " << p + 1;
        EXPECT_DOUBLE_EQ(title->rect.top(), 20);
        // The title box starts 11 mm to the right of the left margin, so a margin of 15 puts it at
        // 26 mm.
        EXPECT_DOUBLE_EQ(title->rect.left(), 15 + 11);
        EXPECT_NE(
            doc.pages[p].findText(QStringLiteral("%1 / %2 쪽").arg(p + 1).arg(doc.pageCount())),
            nullptr);
        // A landscape A4 page is 210 mm high and the bottom margin stays 10 mm, so nothing may
        // reach below 200 mm. The small allowance absorbs floating point error.
        for (const print::DrawOp& op : doc.pages[p].ops)
            EXPECT_LE(op.rect.bottom(), 210 - 10 + 1e-6) << op.text.toStdString();
    }
    // Comparing with a one-element list also checks that the period total stands once in the whole
    // document and is not repeated at each page break.
    EXPECT_EQ(linesWith(printedLines(doc), QStringLiteral("조회 기간 계")),
              QStringList{"조회 기간 계|매출 : 60,000|매입 : 0|반입 : 0|반출 : 0"});
    // Settings that are no margin keep the form's own 10 mm.
    s.top = QStringLiteral("abc");
    // A negative number is refused as a margin just like a text that is no number; both fall back
    // to 10 mm.
    s.left = QStringLiteral("-5");
    const QMarginsF m = ledgerPageLayout(QPageLayout::Portrait, s).margins();
    EXPECT_EQ(m, QMarginsF(10, 10, 10, 10));
}

// The preview's print dialog hands the printer's own margins over (none for a PDF file): the
// document keeps the settings' margins; a new orientation is laid out anew with them.
TEST(LedgerPrintMargins, PrintDialogMarginsDoNotReplaceTheSettings) {
    LedgerPrintSettings s = settings();
    s.top = QStringLiteral("20");
    s.left = QStringLiteral("15");
    // The layout function below holds the month and the settings by reference and is called again
    // for each paint, so both are declared before the preview and outlive it.
    const std::vector<LedgerOutputHeader> month = customerMonth();
    print::PreviewDialog preview(
        [&](const QPageLayout& p) { return customerDetailPrint(month, customerTitle(), s, p); },
        ledgerPageLayout(QPageLayout::Landscape, s));
    // The dialog carries the form name of the document it shows, the same name customerDetailPrint
    // puts into formName.
    EXPECT_EQ(preview.objectName(), QStringLiteral("TDealManagement1_p_f"));
    // Landscape is the orientation the preview was opened with; portrait forces a new layout. The
    // settings' margins must survive both.
    for (const auto orientation : {QPageLayout::Landscape, QPageLayout::Portrait}) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        QTemporaryDir dir;
        printer.setOutputFileName(dir.filePath(QStringLiteral("ledger.pdf")));
        // Margins and minimum margins are both zero, so the printer's layout asks for none. If the
        // preview took it over as it is, the title would move to the paper's edge.
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(),
                                          QPageLayout::Millimeter, QMarginsF()));
        // The signal is emitted by hand in place of the print dialog. The preview must have laid
        // out its document for this printer by the time emit returns, because the document is read
        // straight afterwards.
        emit preview.paintRequested(&printer);
        const print::PrintedDocument& doc = preview.document();
        EXPECT_EQ(doc.page.orientation(), orientation);
        const print::DrawOp* title = doc.pages.at(0).findText(QStringLiteral("다라상회 거래장"));
        ASSERT_NE(title, nullptr);
        EXPECT_DOUBLE_EQ(title->rect.top(), 20);
        EXPECT_DOUBLE_EQ(title->rect.left(), 15 + 11);
    }
}

// ---- period ledger ---------------------------------------------------------------------------

PeriodList periodDays(std::vector<LedgerOutputHeader>* rows) {
    // Fills two views of the same days: the list, whose headers and parties match by index, and
    // the rows with their headers for the detail print. Both have to be filled together and in the
    // same order, or a header would print with another's customer.
    PeriodList list;
    auto add = [&](LedgerHeader h, const char* cu, const char* da,
                   std::vector<LedgerOutputRow> lines) {
        list.headers.push_back(h);
        PeriodParty p;
        // Names are made from the codes, "007" giving "거래처007", so an expected line shows at once
        // if a code and a name from different parties were mixed.
        p.cucode = QString::fromUtf8(cu);
        p.cunick = QStringLiteral("거래처") + p.cucode;
        p.dacode = QString::fromUtf8(da);
        p.daname = QStringLiteral("사원") + p.dacode;
        list.parties.push_back(p);
        LedgerOutputHeader oh;
        oh.header = h;
        oh.rows = std::move(lines);
        rows->push_back(oh);
    };
    // Day one: a sale of 1,100 in two lines, a return in of -220, a collection of 500.
    add(head(1, "2011-03-02", 'A', 1100, 0, "볼트 외 1", "급송"), "007", "01",
        {goods("P1", "볼트", 1234.5, 0.4), goods("P2", "너트", 1, 1234.4)});
    // The return has a quantity of -1 at 220, so its amount is -220 and the minus sign has to come
    // through to the line, the header and the totals.
    add(head(2, "2011-03-02", 'D', -220, 0, "볼트"), "007", "01", {goods("P1", "볼트", -1, 220)});
    add(head(3, "2011-03-02", 'E', 500, 0, "현금"), "008", "02",
        {money(deal::Part::Settlement, "B01", "현금", 500)});
    // Day two: a purchase whose lines were deleted, a discount of an unknown code.
    add(head(4, "2011-03-03", 'B', 9000, 0, "공구"), "009", "02", {});
    add(head(5, "2011-03-03", 'G', 50, 0, "할인"), "007", "01",
        {money(deal::Part::Discount, "", "", 50)});
    // The totals are taken after the last header is added and cover all five, including the
    // purchase without rows. The summary print uses them; the detail print shows its own count.
    list.totals = periodTotalsOf(list.headers);
    return list;
}

TEST(PeriodLedgerPrint, DetailTotalsEachDayAndThePeriod) {
    std::vector<LedgerOutputHeader> rows;
    // The first sale's header says 1,100 while its rows add up to 494 + 1,234 = 1,728. The
    // difference shows that the day and period totals are built from header amounts, not from
    // rows.
    const PeriodList list = periodDays(&rows);
    const QStringList lines =
        printedLines(periodDetailPrint(list, rows, "2011-03-01", "2011-03-31", settings("2", "0"),
                                       ledgerPageLayout(QPageLayout::Landscape, settings())));
    // Drops the page top, both caption lines and the page foot, which leaves the header lines,
    // their rows and the totals in printed order.
    QStringList body;
    for (const QString& l : lines)
        if (!l.contains(QStringLiteral("거래장")) && !l.startsWith(QStringLiteral("조회기간")) &&
            !l.startsWith(QStringLiteral("거래일자")) && !l.startsWith(QStringLiteral("코드|")) &&
            !l.contains(QStringLiteral(" 쪽")))
            body << l;
    // With no price decimals 0.4 prints as "0", yet its amount stays 494, because the amount comes
    // from the row and not from the printed price. Totals of a day follow its last header, and the
    // period's come after the last day.
    const QStringList want = {
        "2011-03-02|매출|007|거래처007|01|사원01|볼트 외 1 (급송)|1,100",
        "P1|볼트|10mm|EA|1,234.50|0|494|0|494",
        "P2|너트|10mm|EA|1.00|1,234|1,234|0|1,234",
        "2011-03-02|반입|007|거래처007|01|사원01|볼트|-220",
        "P1|볼트|10mm|EA|-1.00|220|-220|0|-220",
        "2011-03-02|수금|008|거래처008|02|사원02|현금|500",
        "B01|현금|500",
        "일 계|매출 : 1,100|매입 : 0|반입 : -220|반출 : 0",
        "수금 : 500|지불 : 0|수할 : 0|지할 : 0",
        // The purchase without lines is left out, from the day's totals too; the discount of an
        // unknown code prints its amount with no word.
        "2011-03-03|수할|007|거래처007|01|사원01|할인|50",
        "50",
        "일 계|매출 : 0|매입 : 0|반입 : 0|반출 : 0",
        "수금 : 0|지불 : 0|수할 : 50|지할 : 0",
        "조회 기간 계|매출 : 1,100|매입 : 0|반입 : -220|반출 : 0",
        "수금 : 500|지불 : 0|수할 : 50|지할 : 0",
    };
    EXPECT_EQ(body, want);
    EXPECT_TRUE(lines.contains(
        QStringLiteral("거래일자|구분|코드|거래처명|코드|담당자명|적요 (메모)|거래액|결제액")));
    EXPECT_TRUE(lines.contains(QStringLiteral("코드|품명|규격|단위|수량|단가|금액|세액|합계")));
}

// The summary is given no rows at all, so it cannot tell that the purchase of 9,000 lost its
// lines: the header is listed and counted, unlike in the detail print.
TEST(PeriodLedgerPrint, SummaryListsEveryHeaderWithTheSumGridTotals) {
    std::vector<LedgerOutputHeader> rows;
    const PeriodList list = periodDays(&rows);
    const QStringList lines =
        printedLines(periodSummaryPrint(list, "2011-03-01", "2011-03-31", settings(),
                                        ledgerPageLayout(QPageLayout::Landscape, settings())));
    EXPECT_TRUE(lines.contains(
        QStringLiteral("2011-03-02|매출|007|거래처007|01|사원01|볼트 외 1 (급송)|1,100")));
    EXPECT_TRUE(
        lines.contains(QStringLiteral("2011-03-03|매입|009|거래처009|02|사원02|공구|9,000")));
    EXPECT_TRUE(lines.contains(QStringLiteral("2011-03-03|수할|007|거래처007|01|사원01|할인|50")));
    // The sum grid counts the purchase without lines.
    EXPECT_TRUE(lines.contains(
        QStringLiteral("조회 기간 계|매출 : 1,100|매입 : 9,000|반입 : -220|반출 : 0")));
    EXPECT_TRUE(lines.contains(QStringLiteral("가나상사|1 / 1 쪽")));
}

// What a printed text says, its lines and spaces aside.
QString spoken(const QString& s) {
    // remove() changes the string it is called on, so it works on a copy and the drawn text stays
    // as it was.
    return QString(s).remove(u'\n').remove(u' ');
}

// A 규격 of 30 bytes, an item's name and a customer's of 40 print whole in every ledger print,
// never under 6 points: a text too wide for its column narrows to the readable size, then takes
// the second line its row holds. The 거래처별 거래장 print dropped "재활용" without a mark.
TEST(LedgerPrint, LongGukukAndNamesPrintWholeAtTheReadableSize) {
    const QString gukuk = QStringLiteral("600x400x250mm 뚜껑포함 재활용");
    const QString item = QStringLiteral("국내산유기농건고추태양초고춧가루매운맛용");
    const QString customer = QStringLiteral("가나다라마바사아자차카타파하거너더러머버");
    // Two at 1,000 make the 2,000 that the header below carries. The empty name and the default
    // size are then replaced by the long texts under test.
    LedgerOutputRow row = goods("P1", "", 2, 1000, 2000);
    row.name = item;
    row.gukuk = gukuk;
    std::vector<LedgerOutputHeader> month(1);
    month[0].header = head(1, "2011-01-03", 'A', 2000, 2000);
    month[0].rows = {row};
    PeriodList list;
    list.headers = {month[0].header};
    PeriodParty party;
    party.cucode = QStringLiteral("007");
    party.cunick = customer;
    list.parties = {party};
    list.totals = periodTotalsOf(list.headers);
    KindSums sums{};
    const LedgerPrintSettings s = settings();
    const QPageLayout land = ledgerPageLayout(QPageLayout::Landscape, s);
    // Each entry lists the long texts its print has to show. The period summary has no goods
    // lines, so only the customer's name is looked for there.
    const struct {
        const char* name;
        print::PrintedDocument doc;
        QStringList wanted;
    } prints[] = {
        {"customer detail", customerDetailPrint(month, customerTitle(), s, land), {gukuk, item}},
        {"customer lines",
         customerLinesPrint(month, sums, customerTitle(), s, land),
         {gukuk, item}},
        {"period detail",
         periodDetailPrint(list, month, "2011-01-01", "2011-01-31", s, land),
         {gukuk, item, customer}},
        {"period summary",
         periodSummaryPrint(list, "2011-01-01", "2011-01-31", s, land),
         {customer}},
    };
    for (const auto& p : prints) {
        SCOPED_TRACE(p.name);
        for (const QString& text : p.wanted) {
            SCOPED_TRACE(text.toStdString());
            // Counting, rather than stopping at the first match, makes the check below fail both
            // when a text was cut or split over two draws and when it was drawn twice.
            int printed = 0;
            for (const print::DrawOp& op : p.doc.pages.at(0).ops) {
                // A text that took a second line holds a line break, so both sides are compared
                // without breaks and spaces.
                if (op.kind != print::DrawOp::Kind::Text || spoken(op.text) != spoken(text))
                    continue;
                ++printed;
                // The lower bound is 6 points, with a tiny allowance because the narrowed size is
                // a floating point value.
                EXPECT_GE(op.font.pointSizeF(), 6 - 1e-9);
            }
            EXPECT_EQ(printed, 1);
        }
        // A text could be whole and large enough yet run over its cell's border; the helper lists
        // such texts, and the list must be empty.
        EXPECT_EQ(testsupport::textsOutsideCells(p.doc), QStringList());
    }
}

TEST(LedgerPrintRefusal, ChecksRightThenCustomerThenRows) {
    const QString customerNoData = QStringLiteral(
        "출력 가능한 데이터가 없습니다.\r거래처나 거래기간을 새로 설정하여 조회 하신뒤 "
        "출력하십시오.");
    const QString periodNoData = QStringLiteral(
        "출력 가능한 데이터가 없습니다.\r거래기간을 새로 설정하여 조회 하신뒤 출력하십시오.");
    // The cases overlap to pin the order: "N", "no" and 0 rows would fail each check, and the
    // missing right is what gets reported. An empty message means the print may go ahead.
    const struct {
        const char* right;
        const char* cu_cl;
        int rows;
        bool period;
        QString message;
    } cases[] = {
        {"N", "no", 0, false, "출력 권한이 없습니다."},
        {"Y", "no", 3, false, "거래처를 선택한 후 작업을 진행하시오."},
        {"Y", "yes", 0, false, customerNoData},
        {"Y", "yes", 0, true, periodNoData},
        {"N", "yes", 2, true, "출력 권한이 없습니다."},
        {"Y", "yes", 1, false, QString()},
    };
    // The period ledger has no customer to choose, so it passes nullopt and that check falls away.
    // The wording for missing rows then leaves the customer out as well.
    for (const auto& c : cases)
        EXPECT_EQ(
            ledgerOutputRefusal(LedgerOutputAction::Print, c.right,
                                c.period ? std::nullopt : std::optional<QString>(c.cu_cl), c.rows),
            c.message)
            << c.right << " " << c.cu_cl << " " << c.rows;
}

// ---- the windows -----------------------------------------------------------------------------

class LedgerPrintWindowTest : public ledgertest::LedgerData {
  protected:
    // The base class prepares the data helpers, so it runs first. The sale of 4,000 is 3 x 1,000 +
    // 2 x 500, and the collection of 2,500 leaves a balance of 1,500.
    void SetUp() override {
        LedgerData::SetUp();
        cu = customer("0007", "가나상사");
        const int sale = header(cu, "2011-01-03", "A", 4000, QString(), "볼펜 외 1");
        goodsLine(sale, cu, "볼펜", 3, 1000);
        goodsLine(sale, cu, "지우개", 2, 500);
        moneyRow(header(cu, "2011-01-10", "E", 2500, QString(), "국민은행"), cu, "E", 2500,
                 QString(), QString(), "국민은행");
        // The period ledger names the customer and the employee by the copies the header keeps.
        exec(
            {QStringLiteral("update maechul_sum set cs_cucode = '0007', cs_cunick = '가나상사', "
                            "cs_dacode = '01', cs_daname = '김영업'")});
        // Catches each modal dialog instead of letting it wait for a user. The preview's document
        // is stored while the dialog still exists, and the returned 0 ends the call.
        recorder.onModal = [this](QDialog* d) {
            if (auto* p = qobject_cast<print::PreviewDialog*>(d)) previews << p->document();
            return 0;
        };
    }
    void TearDown() override {
        // The tests switch this right to "N" for a while, and a failed assertion can leave before
        // it is switched back, so it is restored here for the tests that follow.
        programState().permission_report = QStringLiteral("Y");
        LedgerData::TearDown();
    }
    template <class W>
    static void trigger(W& w, const char* action) {
        QAction* a = w.template findChild<QAction*>(QString::fromLatin1(action));
        // An assertion leaves just this helper, not the test that called it; it is here to avoid
        // triggering a null action.
        ASSERT_NE(a, nullptr) << action;
        a->trigger();
    }
    int cu = 0;
    // Documents in the order they were previewed; the tests pick them out by index.
    QList<print::PrintedDocument> previews;
};

TEST_F(LedgerPrintWindowTest, CustomerLedgerChecksThenPreviewsEachPrint) {
    TDealManagement_f w;
    w.show();
    // No customer is chosen yet, so each print must stop at the customer check and open no
    // preview.
    for (const char* action : {"ac_prt_screen", "ac_prt_all", "ac_prt_sumup", "ac_prt_product"}) {
        trigger(w, action);
        EXPECT_EQ(recorder.last(), QStringLiteral("거래처를 선택한 후 작업을 진행하시오."))
            << action;
    }
    EXPECT_TRUE(previews.isEmpty());

    // Focuses the customer's record by its code, since its place in the grid is not assumed.
    // ChooseCustomer then takes the focused record.
    const ui::GridData& g = w.cuGrid1->data();
    for (int r = 0; r < g.recordCount(); ++r)
        if (g.text(r, w.cuCode) == u"0007") w.cuGrid1->focusRecord(r);
    w.ChooseCustomer();
    w.period->startdate->setDate(QDate(2011, 1, 1));
    w.period->enddate->setDate(QDate(2011, 1, 31));
    // The dates alone change nothing in the ledger; this click reads it for them, and the prints
    // depend on it having happened.
    w.btn_view->click();
    // Customer and rows are now in place, so the right is the one thing left to refuse the print.
    programState().permission_report = QStringLiteral("N");
    w.btn_print->click();
    EXPECT_EQ(recorder.last(), QStringLiteral("출력 권한이 없습니다."));
    EXPECT_TRUE(previews.isEmpty());
    programState().permission_report = QStringLiteral("Y");

    w.btn_print->click();  // the button itself prints 상세
    trigger(w, "ac_prt_sumup");
    trigger(w, "ac_prt_product");
    trigger(w, "ac_prt_screen");
    // One document for each of the four prints since the right came back; the earlier refusals
    // must have added none. The assertion also covers the indexed reads below.
    ASSERT_EQ(previews.size(), 4);
    EXPECT_EQ(previews[0].formName, QStringLiteral("TDealManagement1_p_f"));
    EXPECT_EQ(previews[1].formName, QStringLiteral("TDealManagement2_p_f"));
    EXPECT_EQ(previews[2].formName, QStringLiteral("TDealManagement3_p_f"));
    const QStringList detail = printedLines(previews[0]);
    EXPECT_EQ(detail.value(0), QStringLiteral("가나상사 거래장"));
    EXPECT_TRUE(detail.contains(
        QStringLiteral("2011-01-03|매출|볼펜|10kg|EA|3|1,000|3,000|0|3,000|4,000|4,000")))
        << detail.join('\n').toStdString();
    EXPECT_TRUE(
        printedLines(previews[1]).contains(QStringLiteral("2011-01-10|수금|국민은행|2,500|1,500")))
        << printedLines(previews[1]).join('\n').toStdString();
    // The second line of the sale: its row balance of 4,000 is 3,000 for the pens plus 1,000 for
    // this line.
    EXPECT_TRUE(printedLines(previews[2])
                    .contains(QStringLiteral(
                        "2011-01-03|매출|P-지우개|지우개|10kg|EA|2|500|1,000|0|1,000|4,000")))
        << printedLines(previews[2]).join('\n').toStdString();
    // The print of the screen writes its period with a space, "조회 기간 :", unlike the ledger prints'
    // page top.
    EXPECT_TRUE(
        printedLines(previews[3]).contains(QStringLiteral("조회 기간 : 2011-01-01 ~ 2011-01-31")));
    // The window's four prints as pictures, when a folder is named for them.
    const QString shots = qEnvironmentVariable("QUORVAN_LEDGER_PRINT_SHOTS");
    for (int i = 0; !shots.isEmpty() && i < previews.size(); ++i)
        EXPECT_TRUE(print::renderPageImage(previews[i], 0, 110)
                        .save(shots + QStringLiteral("/window-%1.png").arg(i)));

    // Dates changed without 조회: the print keeps the period the ledger was read for, whose
    // headers it holds, rather than naming a period it did not read.
    w.period->startdate->setDate(QDate(2010, 6, 1));
    w.period->enddate->setDate(QDate(2011, 1, 5));
    // Empties the list so the size check below counts this one print and index 0 is the new
    // document.
    previews.clear();
    w.btn_print->click();
    ASSERT_EQ(previews.size(), 1);
    const QStringList again = printedLines(previews[0]);
    EXPECT_TRUE(again.value(1).startsWith(QStringLiteral("조회기간 : 2011-01-01 ~ 2011-01-31")))
        << again.value(1).toStdString();
    // 10 January lies after the new end date of 5 January, so finding the collection proves that
    // the rows still come from the last reading.
    EXPECT_EQ(linesWith(again, QStringLiteral("2011-01-10")).size(), 1);
}

TEST_F(LedgerPrintWindowTest, PeriodLedgerChecksThenPreviews) {
    TPeriodManagement_f w;
    w.show();
    // The data is from 2011, so a reading of January 2012 comes back empty and each print must
    // refuse for want of rows.
    w.period->startdate->setDate(QDate(2012, 1, 1));
    w.period->enddate->setDate(QDate(2012, 1, 31));
    w.btn_view->click();
    for (const char* action : {"ac_print_all", "ac_print_sumup", "ac_print_screen"}) {
        trigger(w, action);
        EXPECT_EQ(recorder.last(),
                  QStringLiteral("출력 가능한 데이터가 없습니다.\r거래기간을 새로 설정하여 조회 "
                                 "하신뒤 출력하십시오."))
            << action;
    }
    // Moving the start alone is enough: the period now runs from January 2011 to January 2012 and
    // takes in both headers.
    w.period->startdate->setDate(QDate(2011, 1, 1));
    w.btn_view->click();
    programState().permission_report = QStringLiteral("N");
    trigger(w, "ac_print_screen");
    // A missing right is reported as an error message, and the screen print is checked for it just
    // like the print button.
    EXPECT_EQ(recorder.messages.last().kind, ui::MessageKind::Error);
    w.btn_print->click();
    EXPECT_EQ(recorder.last(), QStringLiteral("출력 권한이 없습니다."));
    EXPECT_TRUE(previews.isEmpty());
    programState().permission_report = QStringLiteral("Y");

    // The button prints the detail form, as the form name checked below shows.
    w.btn_print->click();
    trigger(w, "ac_print_sumup");
    ASSERT_EQ(previews.size(), 2);
    EXPECT_EQ(previews[0].formName, QStringLiteral("TPeriodManagement1_p_f"));
    EXPECT_EQ(previews[1].formName, QStringLiteral("TPeriodManagement2_p_f"));
    EXPECT_TRUE(printedLines(previews[0])
                    .contains(QStringLiteral("P-지우개|지우개|10kg|EA|2|500|1,000|0|1,000")))
        << printedLines(previews[0]).join('\n').toStdString();
    // The customer's and the employee's names in this line are the copies written into the headers
    // during SetUp.
    EXPECT_TRUE(
        printedLines(previews[1])
            .contains(QStringLiteral("2011-01-03|매출|0007|가나상사|01|김영업|볼펜 외 1|4,000")))
        << printedLines(previews[1]).join('\n').toStdString();
}

}  // namespace

namespace {

// Pictures of the five prints for a person to look at: each written as a PDF, and its first page
// as a picture. Written only when QUORVAN_LEDGER_PRINT_SHOTS names a folder.
TEST(LedgerPrintShots, EveryPrintAsPdfAndFirstPage) {
    const QString dir = qEnvironmentVariable("QUORVAN_LEDGER_PRINT_SHOTS");
    // An ordinary run names no folder and skips here, before anything is laid out or written.
    if (dir.isEmpty())
        GTEST_SKIP() << "pictures to look at, made when QUORVAN_LEDGER_PRINT_SHOTS names a folder";
    const LedgerPrintSettings s = settings("1", "0");
    std::vector<LedgerOutputHeader> month = customerMonth();
    for (int i = 0; i < 12; ++i) {
        LedgerOutputHeader oh;
        oh.header =
            head(10 + i, "2011-01-20", 'A', 33000, 30000.0 * (i + 1), "사과 외 1", "오후 배송");
        // Two at 15,000 and one at 3,000 make the header's 33,000. The long name with brackets and
        // a comma shows how a crowded name column looks.
        oh.rows = {goods("A-001", "부사 사과 (특품, 10kg 상자)", 2, 15000),
                   goods("A-002", "배", 1, 3000)};
        month.push_back(oh);
    }
    KindSums sums{};
    // The totals fit the month being drawn: 6,000 + 12 x 33,000 = 402,000 in sales, and 5,000 +
    // 7,500 = 12,500 in purchases, counting the one without rows.
    sums[deal::totalsIndex('A')] = 6000 + 12 * 33000;
    sums[deal::totalsIndex('B')] = 12500;
    sums[deal::totalsIndex('E')] = 2500;
    sums[deal::totalsIndex('G')] = 300;
    // The customer summary works from headers alone, so they are taken out of the month, the
    // purchase without rows included.
    std::vector<LedgerHeader> shown;
    for (const LedgerOutputHeader& oh : month) shown.push_back(oh.header);
    std::vector<LedgerOutputHeader> rows;
    const PeriodList list = periodDays(&rows);
    const QPageLayout land = ledgerPageLayout(QPageLayout::Landscape, s);
    const std::pair<const char*, print::PrintedDocument> docs[] = {
        {"customer-detail", customerDetailPrint(month, customerTitle(), s, land)},
        {"customer-summary", customerSummaryPrint(ledgerGridLines(shown), sums, customerTitle(), s,
                                                  ledgerPageLayout(QPageLayout::Portrait, s))},
        {"customer-lines", customerLinesPrint(month, sums, customerTitle(), s, land)},
        {"period-detail", periodDetailPrint(list, rows, "2011-03-01", "2011-03-31", s, land)},
        {"period-summary", periodSummaryPrint(list, "2011-03-01", "2011-03-31", s, land)},
    };
    for (const auto& [name, doc] : docs) {
        print::writePdf(doc, dir + "/" + name + ".pdf");
        EXPECT_TRUE(print::renderPageImage(doc, 0, 110).save(dir + "/" + name + ".png"));
    }
    // The preview window itself, shown (not run modally) long enough to paint.
    print::PreviewDialog preview(
        [&](const QPageLayout& p) { return customerDetailPrint(month, customerTitle(), s, p); },
        land);
    preview.resize(1200, 850);
    // show() returns at once, so the test itself has to run the event loop afterwards; grabbing
    // the window straight away could catch it before it has painted.
    preview.show();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 1500) QApplication::processEvents();
    EXPECT_TRUE(preview.grab().save(dir + "/preview.png"));
}

}  // namespace

namespace {

// The five prints with margins of 20 mm on top and 15 mm on the left: each carries its form's
// name, and nothing it draws, its page foot included, leaves the margins the settings give.
// Margins of 0 or none keep the least margin, as a printer cannot print at the paper's edge.
void printsKeep(const char* top, const char* left, double topMm, double leftMm);

TEST(LedgerPrintMargins, EveryPrintKeepsTheSettingsMarginsAndNamesItsForm) {
    struct Margins {
        const char *top, *left;
        double topMm, leftMm;
    };
    const double least = print::kLeastMarginMm;
    // The pairs separate two fallbacks: zero, an empty text and a blank give the least margin,
    // while a text that is no number gives the form's 10 mm. The last case mixes both to show that
    // top and left are judged apart.
    for (const Margins m : {Margins{"20", "15", 20, 15}, Margins{"0", "0", least, least},
                            Margins{"", " ", least, least}, Margins{"x", "0", 10, least}}) {
        SCOPED_TRACE(std::string(m.top) + "/" + m.left);
        printsKeep(m.top, m.left, m.topMm, m.leftMm);
    }
}

// Lays out the five prints with the given margin texts and checks each drawn operation against the
// margins in millimetres that they should lead to.
void printsKeep(const char* top, const char* left, double topMm, double leftMm) {
    LedgerPrintSettings s = settings();
    s.top = QString::fromUtf8(top);
    s.left = QString::fromUtf8(left);
    std::vector<LedgerOutputHeader> rows;
    const PeriodList list = periodDays(&rows);
    const std::vector<LedgerOutputHeader> month = customerMonth();
    std::vector<LedgerHeader> shown;
    for (const LedgerOutputHeader& oh : month) shown.push_back(oh.header);
    const QPageLayout land = ledgerPageLayout(QPageLayout::Landscape, s);
    const QPageLayout portrait = ledgerPageLayout(QPageLayout::Portrait, s);
    // The totals are left at zero for the prints that take them from the caller, because this
    // check looks at places and form names, not at amounts.
    const struct {
        const char* form;
        print::PrintedDocument doc;
    } cases[] = {
        {"TDealManagement1_p_f", customerDetailPrint(month, customerTitle(), s, land)},
        {"TDealManagement2_p_f",
         customerSummaryPrint(ledgerGridLines(shown), KindSums{}, customerTitle(), s, portrait)},
        {"TDealManagement3_p_f", customerLinesPrint(month, KindSums{}, customerTitle(), s, land)},
        {"TPeriodManagement1_p_f",
         periodDetailPrint(list, rows, "2011-03-01", "2011-03-31", s, land)},
        {"TPeriodManagement2_p_f", periodSummaryPrint(list, "2011-03-01", "2011-03-31", s, land)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.doc.formName, QString::fromUtf8(c.form));
        // The full sheet with its margins, in the orientation of this print, so the bottom limit
        // fits both landscape and portrait.
        const QSizeF paper = c.doc.page.fullRect(QPageLayout::Millimeter).size();
        // The form starts at the margin, not further in.
        double leftmost = paper.width();
        // Looks for the leftmost edge on the first page. Together with the lower bound below it
        // pins the form to the margin: with 15 mm the leftmost edge must lie from 15 to just under
        // 18 mm.
        for (const print::DrawOp& op : c.doc.pages.at(0).ops)
            leftmost = std::min(leftmost, op.rect.normalized().left());
        EXPECT_LT(leftmost, leftMm + 3) << c.form;
        for (int p = 0; p < c.doc.pageCount(); ++p) {
            const print::PrintedPage& page = c.doc.pages[p];
            for (const print::DrawOp& op : page.ops) {
                // A rectangle can have a negative width or height, and then left and top would
                // name the wrong edges; normalizing puts them right before they are compared.
                const QRectF r = op.rect.normalized();
                EXPECT_GE(r.left(), leftMm - 1e-6) << c.form << " " << op.text.toStdString();
                EXPECT_GE(r.top(), topMm - 1e-6) << c.form << " " << op.text.toStdString();
                // The settings give no bottom margin, so the limit is 10 mm from the lower edge
                // whatever the top and left are.
                EXPECT_LE(r.bottom(), paper.height() - 10 + 1e-6)
                    << c.form << " " << op.text.toStdString();
            }
            EXPECT_NE(page.findText(QStringLiteral("%1 / %2 쪽").arg(p + 1).arg(c.doc.pageCount())),
                      nullptr)
                << c.form;
        }
    }
}

}  // namespace

namespace {

// The content streams of a PDF, inflated and joined.
QByteArray pdfContent(const QByteArray& pdf) {
    // Goes through the file by its stream keywords without reading the objects' dictionaries, so a
    // stream that is not page content is inflated and joined in as well.
    QByteArray out;
    for (qsizetype at = pdf.indexOf("stream\n"); at >= 0; at = pdf.indexOf("stream\n", at)) {
        // The same letters also end the word "endstream". That is no beginning, so the search
        // steps over the 7 characters of "stream" and its line break.
        if (at >= 3 && pdf.mid(at - 3, 3) == "end") {
            at += 7;
            continue;
        }
        const qsizetype begin = at + 7;
        const qsizetype end = pdf.indexOf("endstream", begin);
        // A stream without an end means the file is cut short; what was read so far is returned.
        if (end < 0) break;
        // The zeroed structure matters: inflateInit reads the allocator fields and the input
        // fields, and null allocators select zlib's own.
        z_stream z{};
        inflateInit(&z);
        QByteArray chunk(1 << 16, Qt::Uninitialized);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(pdf.constData() + begin));
        // The span may take in a line break before "endstream". That does no harm, since inflate
        // stops at the end of the compressed data.
        z.avail_in = uInt(end - begin);
        int rc = Z_OK;
        // Runs while zlib reports progress. It leaves at the end of the data, and also on an
        // error, so a stream that is not zlib data cannot hold it in a loop.
        while (rc == Z_OK) {
            z.next_out = reinterpret_cast<Bytef*>(chunk.data());
            z.avail_out = uInt(chunk.size());
            rc = inflate(&z, Z_NO_FLUSH);
            // The part of the buffer that was filled is the size less what zlib left free: 70,000
            // bytes arrive as 65,536 and then 4,464.
            out.append(chunk.constData(), chunk.size() - z.avail_out);
        }
        inflateEnd(&z);
        // Steps past the 9 letters of "endstream", so the search goes on behind this stream.
        at = end + 9;
    }
    return out;
}

// Bold captions and totals go into the PDF once, in the family's own bold face: a synthetic
// bold on top of it is written as the same text drawn a second time a little to the side, which
// PDF viewers show smeared.
TEST(LedgerPrintPdf, BoldTextIsDrawnOnceInTheBoldFace) {
    // Without the bold face installed the bold text could not be drawn in it, and the checks below
    // would fail for a reason outside the print code. The assertion names the missing font
    // instead.
    ASSERT_TRUE(
        QFontDatabase::styles(QStringLiteral("NanumMyeongjo")).contains(QStringLiteral("Bold")))
        << "NanumMyeongjo Bold is missing: scripts/setup installs fonts-nanum";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ledger.pdf"));
    print::writePdf(customerDetailPrint(customerMonth(), customerTitle(), settings(),
                                        ledgerPageLayout(QPageLayout::Landscape, settings())),
                    path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    // The bold face has to appear as a font of its own in the file, which shows that the captions
    // do not merely use a thickened regular face.
    EXPECT_TRUE(pdf.contains("/BaseFont /NanumMyeongjoBold"));
    const QByteArray content = pdfContent(pdf);
    // " Tj" is the PDF operator that shows text. The check below expects a count of zero, which
    // unread content would also give, so this makes sure first that text was found.
    ASSERT_GT(content.count(" Tj"), 0) << "the page content was read";
    // An empty ActualText marks a run that stands for no text of its own, as a repeated drawing of
    // the same words does; one such run is enough to fail.
    EXPECT_EQ(content.count("/ActualText <>"), 0) << "bold runs drawn a second time";
}

}  // namespace

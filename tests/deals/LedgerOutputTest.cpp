// The customer ledger's output rows and its 상세, 적요 and 거래 workbooks, on a real data file:
// the period bounds, the rows of each kind of header, the discount words, the running balance,
// and the cells of the written workbooks read back.

#include <gtest/gtest.h>
#include <minizip/unzip.h>

#include <QAction>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <map>

#include "LedgerFixture.h"
#include "WorkbookCells.h"
#include "common/period/PeriodShortcutPanel.h"
#include "common/program/ProgramState.h"
#include "deals/CustomerLedger.h"
#include "deals/DealManagement.h"
#include "deals/LedgerOutput.h"
#include "deals/LedgerWorkbook.h"
#include "platform/os/OpenFile.h"
#include "platform/sheet/XlsxReader.h"
#include "platform/ui/GridView.h"

namespace {

using namespace deals;
using namespace workbooktest;

// One customer "0007" over January 2011, its balance ending in credit:
//   01-01 매출 4000  lines 3000 (product of group "007" 문구) and 1000 (no product)
//   01-10 수금 2500  one settlement row on book 국민은행
//   01-15 수할 300   rows 200 (code "2", 장려금) and 100 (code "9", no word)
//   01-20 반입 -500  one line -500
//   01-31 매입 10000 its lines deleted
//   02-01 매출 700   after the period: read, walked, not shown
class LedgerOutputTest : public ledgertest::LedgerData {
  protected:
    void SetUp() override {
        LedgerData::SetUp();
        cu = customer("0007", "가나상사");
        // The group and the product are written first because each number goes into the next row:
        // the group's into the product, the product's into the goods line.
        const int pb = insertReturning(
            "insert into pr_bunryu (pb_code, pb_name) values ('007', '문구') returning pb_no", {});
        const int pr = insertReturning(
            "insert into product (pr_code, pr_pummyung, pr_pb_no) values ('P-볼펜', '볼펜', :pb) "
            "returning pr_no",
            {{"pb", pb}});
        const int sale = header(cu, "2011-01-01", "A", 4000);
        // This line carries the product number and so gets the group "007" in the output. The next
        // one has product number 0 and comes out with no group, though it still has a code made
        // from its name.
        goodsLine(sale, cu, "볼펜", 3, 1000, QString(), pr);
        goodsLine(sale, cu, "지우개", 2, 500);
        moneyRow(header(cu, "2011-01-10", "E", 2500), cu, "E", 2500, QString(), QString(),
                 "국민은행");
        const int disc = header(cu, "2011-01-15", "G", 300);
        moneyRow(disc, cu, "G", 200, "2");
        moneyRow(disc, cu, "G", 100, "9");
        goodsLine(header(cu, "2011-01-20", "D", -500), cu, "볼펜", -1, 500);
        // The header keeps its 10000 after the line is deleted, so it still moves the balance,
        // from 700 to -9300, but has no row to show for it.
        const int bought = header(cu, "2011-01-31", "B", 10000);
        goodsLine(bought, cu, "공책", 10, 1000);
        exec({QStringLiteral("delete from maechul where ch_dno = %1").arg(bought)});
        goodsLine(header(cu, "2011-02-01", "A", 700), cu, "풀", 1, 700);
        // ledger.all also holds the sale of 1 February, which is outside the period; leaving it
        // out is the work of ledgerOutput.
        ledger = CustomerLedger(dm).read(cu, kStart, kEnd, QDate(2011, 2, 1));
    }

    // The output of the fixture's customer. Given a counter, it adds one for each step that
    // ledgerOutput reports; without one the callback does nothing.
    std::vector<LedgerOutputHeader> output(int* steps = nullptr) {
        return ledgerOutput(dm, cu, ledger.all, kStart, kEnd, [steps] {
            if (steps) ++*steps;
        });
    }

    static inline const QString kStart = QStringLiteral("2011-01-01");
    static inline const QString kEnd = QStringLiteral("2011-01-31");
    int cu = 0;
    Ledger ledger;
};

TEST_F(LedgerOutputTest, RowsOfEachKindOldestFirstWithTheRunningBalance) {
    int steps = 0;
    const std::vector<LedgerOutputHeader> out = output(&steps);
    // Five headers of January and the sale of 1 February make six steps, though only five headers
    // come out.
    EXPECT_EQ(steps, 6) << "every header read from the start on is one step, skipped ones too";

    QStringList got;
    // Writes a header as one line and its rows as indented lines under it, so one list comparison
    // checks the order, the words and both balances at once.
    for (const LedgerOutputHeader& oh : out) {
        got << QStringLiteral("%1 %2 before %3 after %4")
                   .arg(oh.header.date, QString(oh.header.kind))
                   .arg(oh.balanceBefore)
                   .arg(oh.header.balance);
        for (const LedgerOutputRow& r : oh.rows)
            got << QStringLiteral("  [%1|%2|%3|%4|%5] %6 -> %7")
                       .arg(r.pb_code, r.pb_name, r.code, r.name, r.word)
                       .arg(r.sum)
                       .arg(r.balance);
    }
    // The balance runs 0 + 4000 - 2500 - 300 + (-500) - 10000 = -9300. Inside a header it moves
    // row by row: the discount of 300 goes from 1500 to 1300 and then 1200, and its last row must
    // agree with the header's balance.
    const QStringList want = {
        "2011-01-01 A before 0 after 4000",    "  [007|문구|P-볼펜|볼펜|] 3000 -> 3000",
        "  [||P-지우개|지우개|] 1000 -> 4000", "2011-01-10 E before 4000 after 1500",
        "  [||B1|국민은행|] 2500 -> 1500",     "2011-01-15 G before 1500 after 1200",
        "  [||||장려금] 200 -> 1300",          "  [||||] 100 -> 1200",
        "2011-01-20 D before 1200 after 700",  "  [||P-볼펜|볼펜|] -500 -> 700",
        "2011-01-31 B before 700 after -9300",
    };
    EXPECT_EQ(got, want);
}

TEST_F(LedgerOutputTest, RowsOfAPaymentSideWalkTheOtherWay) {
    const int other = customer("0008", "다라상회");
    // A payment of 3000 in two rows, so the balance has to pass through 1000 before it reaches
    // 3000.
    const int pay = header(other, "2011-01-05", "F", 3000);
    moneyRow(pay, other, "F", 1000);
    moneyRow(pay, other, "F", 2000);
    const int disc = header(other, "2011-01-06", "H", 100);
    moneyRow(disc, other, "H", 100, "1");
    // The return out is stored as -400 and lowers what is taken off the balance, so 3100 becomes
    // 3500.
    const int back = header(other, "2011-01-07", "C", -400);
    goodsLine(back, other, "공책", -1, 400);
    const Ledger l = CustomerLedger(dm).read(other, kStart, kEnd, QDate(2011, 2, 1));
    QStringList got;
    // Called without a step callback, which the function allows.
    for (const LedgerOutputHeader& oh : ledgerOutput(dm, other, l.all, kStart, kEnd))
        for (const LedgerOutputRow& r : oh.rows)
            got << QStringLiteral("%1 %2 %3 %4")
                       .arg(QString(oh.header.kind), r.word)
                       .arg(r.sum)
                       .arg(r.balance);
    // The customer's balance: payments and payment discounts raise it, a return out too.
    EXPECT_EQ(got,
              QStringList({"F  1000 1000", "F  2000 3000", "H 에누리 100 3100", "C  -400 3500"}));
}

// Writes the fixture's output as a workbook into a temporary folder and reads the file back, so
// the tests see what is stored in it and not what the writer meant to store. The folder goes away
// with the fixture.
class LedgerWorkbookTest : public LedgerOutputTest {
  protected:
    sheet::XlsxSheet write(LedgerWorkbookKind kind) {
        // The name comes from the kind, so a test can find the file again after the call, as the
        // one for the column widths does.
        const QString path = dir.filePath(ledgerWorkbookWord(kind) + ".xlsx");
        writeLedgerWorkbook(path, kind, {kStart, kEnd, "0007", "가나상사"}, output());
        sheet::XlsxReader r;
        // An EXPECT because this function returns a value; an ASSERT can be used only where
        // nothing is returned.
        EXPECT_TRUE(r.open(path)) << r.error().toStdString();
        return r.sheet(0);
    }

    QTemporaryDir dir;
};

TEST_F(LedgerWorkbookTest, TitleRowsAndCaptionsOfEachKind) {
    // The first row stays empty. The titles stand in rows 2 to 4, the captions in row 5, and the
    // data starts in row 6.
    const std::vector<Cell> title = {{"A1", none},
                                     {"A2", t("거래장")},
                                     {"A3", t("조회일 : 2011-01-01 부터 2011-01-31")},
                                     {"A4", t("거래처 : [0007]가나상사")}};
    const struct {
        LedgerWorkbookKind kind;
        QStringList captions;
    } kinds[] = {
        {LedgerWorkbookKind::Detail,
         {"거래일자", "구분", "코드", "분류명", "코드", "품명", "규격", "단위", "수량", "단가",
          "금액", "세액", "합계", "거래액", "결제액", "잔액", "메모"}},
        {LedgerWorkbookKind::Summary,
         {"거래일자", "구분", "적요", "거래액", "결제액", "잔액", "메모"}},
        {LedgerWorkbookKind::Lines,
         {"거래일자", "구분", "코드", "분류명", "코드", "품명", "규격", "단위", "수량", "단가",
          "금액", "세액", "합계", "잔액"}},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(ledgerWorkbookWord(k.kind).toStdString());
        const sheet::XlsxSheet s = write(k.kind);
        expectCells(s, title);
        QStringList captions;
        // Looks at 20 columns, more than the 17 of the widest kind, so a caption too many would be
        // found. Row index 4 is row 5 of the sheet.
        for (int c = 0; c < 20; ++c)
            if (s.cell(4, c).type != sheet::XlsxCell::Type::Empty)
                captions << s.cell(4, c).value.toString();
        EXPECT_EQ(captions, k.captions);
    }
}

TEST_F(LedgerWorkbookTest, DetailPutsTheHeaderOnItsFirstRowOnly) {
    const sheet::XlsxSheet s = write(LedgerWorkbookKind::Detail);
    // The rows follow the output: 6 and 7 the sale, 8 the collection, 9 and 10 the discount, 11
    // the return, 12 the purchase. M has the amount of the single row, while N or O has the
    // header's amount, so the discount shows 200 and 100 in M but 300 once in O9.
    expectCells(s, {
                       // The sale: its date, kind, amount, balance on the first line only.
                       {"A6", t("2011-01-01")},
                       {"B6", t("매출")},
                       {"C6", t("007")},
                       {"D6", t("문구")},
                       {"E6", t("P-볼펜")},
                       {"F6", t("볼펜")},
                       {"G6", t("10kg")},
                       {"H6", t("EA")},
                       {"I6", n(3)},
                       {"J6", n(1000)},
                       {"K6", n(3000)},
                       {"L6", n(0)},
                       {"M6", n(3000)},
                       {"N6", n(4000)},
                       {"O6", none},
                       {"P6", n(4000)},
                       {"A7", none},
                       {"B7", none},
                       {"C7", none},
                       {"D7", none},
                       {"F7", t("지우개")},
                       {"M7", n(1000)},
                       {"N7", none},
                       {"P7", none},
                       // The collection: book code and name, the amount under 결제액.
                       {"A8", t("2011-01-10")},
                       {"B8", t("수금")},
                       {"C8", none},
                       {"E8", t("B1")},
                       {"F8", t("국민은행")},
                       {"I8", none},
                       {"M8", n(2500)},
                       {"N8", none},
                       {"O8", n(2500)},
                       {"P8", n(1500)},
                       // The discount: the kind word, none for an unknown code.
                       {"B9", t("수할")},
                       {"E9", none},
                       {"F9", t("장려금")},
                       {"M9", n(200)},
                       {"O9", n(300)},
                       {"P9", n(1200)},
                       {"F10", none},
                       {"M10", n(100)},
                       {"O10", none},
                       // The return in, then the purchase whose lines are gone: A and B only,
                       // and its credit balance keeps no row to stand on.
                       {"B11", t("반입")},
                       {"M11", n(-500)},
                       {"N11", n(-500)},
                       {"A12", t("2011-01-31")},
                       {"B12", t("매입")},
                       {"M12", none},
                       {"P12", none},
                       {"A13", none},
                   });
}

// The column widths a workbook's sheet sets, by column from 0, read from the file itself.
std::map<int, double> columnWidths(const QString& path) {
    QByteArray xml;
    // A workbook is a zip archive, and the widths stand in the XML of its first sheet. If the file
    // or the entry cannot be opened, the text stays empty, the map comes back empty, and the check
    // for 17 widths in the test fails.
    if (unzFile z = unzOpen64(QFile::encodeName(path).constData())) {
        if (unzLocateFile(z, "xl/worksheets/sheet1.xml", 0) == UNZ_OK &&
            unzOpenCurrentFile(z) == UNZ_OK) {
            // Read in pieces until the call gives 0 at the end; a negative result, an error, ends
            // the loop as well.
            char buf[65536];
            int n;
            while ((n = unzReadCurrentFile(z, buf, sizeof buf)) > 0) xml.append(buf, n);
            unzCloseCurrentFile(z);
        }
        // Closed whether or not the sheet was found, since the archive itself was opened.
        unzClose(z);
    }
    std::map<int, double> out;
    QXmlStreamReader x(xml);
    while (!x.atEnd()) {
        // Every token that is not the start of a col element is passed over, cells included.
        if (x.readNext() != QXmlStreamReader::StartElement || x.name() != QLatin1String("col"))
            continue;
        const auto a = x.attributes();
        // One col element can cover a range, counted from 1 with both ends included: min 3 and max
        // 5 fill the keys 2, 3 and 4.
        for (int c = a.value("min").toInt(); c <= a.value("max").toInt(); ++c)
            out[c - 1] = a.value("width").toDouble();
    }
    return out;
}

// The detail workbook reads like the grid export: dates as dates, amounts as "#,##0" with the
// values unchanged, quantities as they are, unit prices as the ledger shows them, and every column
// as wide as its widest cell, the title lines above the captions aside.
TEST_F(LedgerWorkbookTest, DatesAmountsAndColumnWidthsReadBack) {
    // The workbook must be written before its widths are read below, as they come from the file
    // this call leaves in the folder.
    const sheet::XlsxSheet s = write(LedgerWorkbookKind::Detail);
    // The cells cover each kind of value: dates, the quantity in I6, the unit price in J6, and
    // amounts, with the negative one in M11 among them.
    const struct {
        const char* ref;
        const char* format;
    } formats[] = {
        {"A6", "yyyy-mm-dd"}, {"I6", "General"}, {"J6", "#,##0"},      {"K6", "#,##0"},
        {"L6", "#,##0"},      {"M6", "#,##0"},   {"N6", "#,##0"},      {"P6", "#,##0"},
        {"O8", "#,##0"},      {"M11", "#,##0"},  {"A8", "yyyy-mm-dd"},
    };
    for (const auto& f : formats) {
        const auto [row, col] = at(QString::fromLatin1(f.ref));
        // A date is stored as a number with a date format, so a date written as text would fail
        // here even if it looked the same.
        EXPECT_EQ(s.cell(row, col).type, sheet::XlsxCell::Type::Number) << f.ref;
        EXPECT_EQ(s.cell(row, col).numberFormat, QString::fromLatin1(f.format)) << f.ref;
    }
    EXPECT_EQ(workbooktest::shownText(s.cell(5, 0)), QStringLiteral("2011-01-01"));
    // Row 10 and column 12, both counted from 0, are M11, the return: the format must not have
    // changed its value.
    EXPECT_EQ(s.cell(10, 12).value.toDouble(), -500);

    const std::map<int, double> widths =
        columnWidths(dir.filePath(ledgerWorkbookWord(LedgerWorkbookKind::Detail) + ".xlsx"));
    // Every column from A to Q has a width; each is at least as wide as the texts it holds
    // (a Hangul syllable about two digits wide).
    for (int c = 0; c < 17; ++c) ASSERT_TRUE(widths.count(c)) << "column " << c;
    // Counts a character from U+1100 on as two and the others as one. "P-볼펜" gives 6, and the
    // period line in A3 gives 35, far more than the 10 of a date.
    auto wide = [](const QString& t) {
        int w = 0;
        for (const QChar ch : t) w += ch.unicode() >= 0x1100 ? 2 : 1;
        return w;
    };
    // Starts at index 4, the caption row, which leaves out the title lines. The widths can be read
    // with at() because the ASSERT above made sure that all 17 are there.
    for (int row = 4; row < s.rowCount(); ++row)
        for (int c = 0; c < 17; ++c) {
            const sheet::XlsxCell& cell = s.cell(row, c);
            // Numbers are left out because how wide they show depends on their format.
            if (cell.type == sheet::XlsxCell::Type::Text)
                EXPECT_GE(widths.at(c), wide(cell.value.toString()))
                    << "row " << row + 1 << " column " << c;
        }
    EXPECT_GE(widths.at(0), 10) << "a date shows whole";
    // The period line in A3 runs over its neighbours instead of widening the date column.
    EXPECT_LT(widths.at(0), wide(s.cell(2, 0).value.toString()));
    // The captions have the same length, so the difference comes from the texts below them.
    EXPECT_LT(widths.at(1), widths.at(5)) << "구분 is narrower than 품명";
}

TEST_F(LedgerWorkbookTest, SummaryHasOneRowPerHeaderWithItsSignedBalance) {
    const sheet::XlsxSheet s = write(LedgerWorkbookKind::Summary);
    // Five headers fill rows 6 to 10, and row 11 is empty. C6 is the detail text that header()
    // makes from kind and date. The purchase has its row here even without lines, with 10000 under
    // 거래액, as the row is made from the header alone.
    expectCells(s, {
                       {"A6", t("2011-01-01")},
                       {"B6", t("매출")},
                       {"C6", t("A2011-01-01")},
                       {"D6", n(4000)},
                       {"E6", none},
                       {"F6", n(4000)},
                       {"B7", t("수금")},
                       {"D7", none},
                       {"E7", n(2500)},
                       {"B9", t("반입")},
                       {"D9", n(-500)},
                       {"E9", none},
                       {"A10", t("2011-01-31")},
                       {"B10", t("매입")},
                       {"D10", n(10000)},
                       // A credit reads as a credit.
                       {"F10", n(-9300)},
                       {"A11", none},
                   });
}

TEST_F(LedgerWorkbookTest, LinesCarryDateKindAndRunningBalanceOnEveryRow) {
    const sheet::XlsxSheet s = write(LedgerWorkbookKind::Lines);
    // Six goods and money rows fill rows 6 to 11. N has the balance after that single row, so the
    // sale shows 3000 and then 4000, and the discount 1300 and then 1200. E and F hold the book
    // for the collection, as they hold the product for goods.
    expectCells(s, {
                       {"A6", t("2011-01-01")},
                       {"B6", t("매출")},
                       {"C6", t("007")},
                       {"M6", n(3000)},
                       {"N6", n(3000)},
                       {"A7", t("2011-01-01")},
                       {"B7", t("매출")},
                       {"C7", none},
                       {"N7", n(4000)},
                       {"E8", t("B1")},
                       {"F8", t("국민은행")},
                       {"N8", n(1500)},
                       {"F9", t("장려금")},
                       {"N9", n(1300)},
                       {"F10", none},
                       {"N10", n(1200)},
                       {"B11", t("반입")},
                       {"N11", n(700)},
                       // The purchase without lines has no row.
                       {"A12", none},
                   });
}

TEST_F(LedgerWorkbookTest, ACreditBalanceKeepsItsSignInTheLines) {
    // An opening balance of -5000 and a sale of 1000 leave -4000, still below zero after the only
    // row.
    const int other = customer("0009", "마바상사", "M", -5000);
    const int sale = header(other, "2011-01-05", "A", 1000);
    goodsLine(sale, other, "볼펜", 1, 1000);
    const Ledger l = CustomerLedger(dm).read(other, kStart, kEnd, QDate(2011, 2, 1));
    const QString path = dir.filePath("credit.xlsx");
    // Written directly and not through write(), which knows only the fixture's own customer.
    writeLedgerWorkbook(path, LedgerWorkbookKind::Lines, {kStart, kEnd, "0009", "마바상사"},
                        ledgerOutput(dm, other, l.all, kStart, kEnd));
    sheet::XlsxReader r;
    ASSERT_TRUE(r.open(path));
    expectCells(r.sheet(0), {{"N6", n(-4000)}});
}

TEST_F(LedgerWorkbookTest, AFileThatCannotBeWrittenIsNamedAndLeavesNothing) {
    // The folder in this path is never made, so the file cannot be created.
    const QString path = dir.filePath("없는폴더/거래장.xlsx");
    try {
        writeLedgerWorkbook(path, LedgerWorkbookKind::Detail, {kStart, kEnd, "0007", "가나상사"},
                            output());
        // Reached only when the writer did not throw. FAIL records the failure and returns.
        FAIL() << "written into a folder that does not exist";
    } catch (const std::runtime_error& e) {
        // The message has to be read as UTF-8, or the Korean path in it would not match.
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(path)) << e.what();
    }
    // Hidden files are listed too, so a partly written file under a hidden name would also be
    // found.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST(LedgerWorkbookRefusal, ChecksRightThenCustomerThenRows) {
    const QString noData = QStringLiteral(
        "엑셀로 내보내기 가능한 데이터가 없습니다.\r거래처나 거래기간을 새로 설정하여 조회 "
        "하신뒤 엑셀로 내보내기 하십시오.");
    // Two rows settle the order where more than one reason applies: without right or customer the
    // right is named, and without a customer the customer is named even with 5 rows shown. An
    // empty message means that the workbook may be written.
    const struct {
        const char* right;
        const char* cu_cl;
        int shown;
        QString message;
    } cases[] = {
        {"N", "no", 0, "출력 권한이 없습니다."},
        {"Y", "no", 0, "거래처를 선택한 후 엑셀로 내보내기 작업을 진행하시오."},
        {"Y", "no", 5, "거래처를 선택한 후 엑셀로 내보내기 작업을 진행하시오."},
        {"Y", "yes", 0, noData},
        {"Y", "yes", 1, QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ledgerOutputRefusal(LedgerOutputAction::Workbook, c.right,
                                      QString::fromLatin1(c.cu_cl), c.shown),
                  c.message)
            << c.right << " " << c.cu_cl << " " << c.shown;
}

}  // namespace

namespace {

// Drives the customer ledger's own menu entries. The hook answers the save dialog: it notes the
// proposed file, chooses one in the temporary folder instead and accepts. Other dialogs are
// rejected.
class LedgerExcelWindowTest : public LedgerWorkbookTest {
  protected:
    void SetUp() override {
        LedgerWorkbookTest::SetUp();
        target = dir.filePath("out.xlsx");
        recorder.onModal = [this](QDialog* d) {
            auto* fd = qobject_cast<QFileDialog*>(d);
            if (!fd) return int(QDialog::Rejected);
            // Read before selectFile, which would put the target in the place of the ledger's
            // proposal.
            proposed = fd->selectedFiles().value(0);
            fd->selectFile(target);
            return int(QDialog::Accepted);
        };
    }
    void TearDown() override {
        // The base fixtures put back the entry, edit and view rights but not this one, which the
        // refusal test sets to "N".
        programState().permission_report = QStringLiteral("Y");
        LedgerWorkbookTest::TearDown();
    }
    // Chooses the first row with this code. A code that is not in the list fails the test here, so
    // the test does not go on quietly with no customer.
    void choose(TDealManagement_f& w, const QString& code) {
        const ui::GridData& g = w.cuGrid1->data();
        for (int r = 0; r < g.recordCount(); ++r)
            if (g.text(r, w.cuCode) == code) {
                w.cuGrid1->focusRecord(r);
                w.ChooseCustomer();
                return;
            }
        FAIL() << "no customer " << code.toStdString();
    }
    static void trigger(TDealManagement_f& w, const char* action) {
        QAction* a = w.findChild<QAction*>(QString::fromLatin1(action));
        ASSERT_NE(a, nullptr) << action;
        a->trigger();
    }
    QString target, proposed;
};

TEST_F(LedgerExcelWindowTest, RefusalsShowTheirMessageAndWriteNothing) {
    TDealManagement_f w;
    w.show();
    // No customer is chosen yet. Each of the three entries must refuse by itself, as the menu does
    // not check for them.
    for (const char* action : {"ac_excel_screen", "ac_excel_all", "ac_excel_sumup"}) {
        trigger(w, action);
        EXPECT_EQ(recorder.last(),
                  QStringLiteral("거래처를 선택한 후 엑셀로 내보내기 작업을 진행하시오."))
            << action;
    }
    choose(w, "0007");
    // Now a customer is chosen and the right is taken away, so the refusal can only be about the
    // right.
    programState().permission_report = QStringLiteral("N");
    w.btn_excel->click();
    EXPECT_EQ(recorder.last(), QStringLiteral("출력 권한이 없습니다."));
    // The hook fills proposed whenever a save dialog opens, so an empty text shows that none did.
    EXPECT_TRUE(proposed.isEmpty()) << "no save dialog after a refusal";
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(LedgerExcelWindowTest, TheWorkbookGoesWhereTheSaveDialogSaysAndOpens) {
    QStringList opened;
    // Takes the place of the system's opener while it lives, so no program starts. Returning true
    // tells the ledger that the file was opened.
    os::ScopedFileOpener opener([&](const QString& p) {
        opened << p;
        return true;
    });
    TDealManagement_f w;
    w.show();
    choose(w, "0007");
    // January is set and searched, so the sale of 1 February stays out of the workbook.
    w.period->startdate->setDate(QDate(2011, 1, 1));
    w.period->enddate->setDate(QDate(2011, 1, 31));
    w.btn_view->click();
    // Asked first, as the reports ask: 아니오 leaves the workbook saved and unopened.
    recorder.messages.clear();
    recorder.answers = {ui::Answer::No};
    trigger(w, "ac_excel_product");
    ASSERT_TRUE(QFile::exists(target));
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.last(), QStringLiteral("지금 저장한 엑셀파일을 열어보시겠습니까?"));
    EXPECT_EQ(recorder.messages.last().kind, ui::MessageKind::Confirmation);
    // The second press saves over the same target. The list of opened files was still empty after
    // the first, so a single entry at the end belongs to this answer.
    recorder.answers = {ui::Answer::Yes};
    trigger(w, "ac_excel_product");
    // The proposal is made of the customer's nick, 거래장 and the word of the kind, 거래 for this
    // entry.
    EXPECT_TRUE(proposed.endsWith(QStringLiteral("가나상사 거래장 거래.xlsx")))
        << proposed.toStdString();
    EXPECT_EQ(opened, QStringList{target});
    sheet::XlsxReader r;
    ASSERT_TRUE(r.open(target)) << r.error().toStdString();
    const sheet::XlsxSheet s = r.sheet(0);
    EXPECT_EQ(s.cell(3, 0).value.toString(), QStringLiteral("거래처 : [0007]가나상사"));
    EXPECT_EQ(s.cell(2, 0).value.toString(), QStringLiteral("조회일 : 2011-01-01 부터 2011-01-31"));
    // Row 10 and column 13, counted from 0, are N11. The row after it is empty, since the purchase
    // of 31 January has no lines to write in this kind.
    EXPECT_EQ(s.cell(10, 13).value.toDouble(), 700);  // the return in, last row of the period
    EXPECT_EQ(s.cell(11, 0).type, sheet::XlsxCell::Type::Empty);
}

TEST_F(LedgerExcelWindowTest, WithoutAProgramForTheFileTheUserLearnsWhereItWasSaved) {
    // Returning false stands for a system that has no program for the file; the workbook must
    // still be there afterwards.
    os::ScopedFileOpener noOpener([](const QString&) { return false; });
    TDealManagement_f w;
    w.show();
    choose(w, "0007");
    w.period->startdate->setDate(QDate(2011, 1, 1));
    w.period->enddate->setDate(QDate(2011, 1, 31));
    w.btn_view->click();
    recorder.messages.clear();
    trigger(w, "ac_excel_sumup");
    ASSERT_TRUE(QFile::exists(target));
    // An ASSERT on the count, since the last message is read next: first the question, then the
    // place of the file.
    ASSERT_EQ(recorder.messages.size(), 2);  // whether to open it, then where it is
    EXPECT_EQ(recorder.messages.last().kind, ui::MessageKind::Information);
    EXPECT_TRUE(recorder.last().startsWith(QStringLiteral("엑셀 파일을 저장했습니다.\n")));
    // Compared with the separators of the platform, which is how the message writes the path.
    EXPECT_TRUE(recorder.last().contains(QDir::toNativeSeparators(target)))
        << recorder.last().toStdString();
}

}  // namespace

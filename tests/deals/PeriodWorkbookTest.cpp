// The period ledger's output rows and its 상세, 적요 and 거래 workbooks, on a real data file: the
// list's load order, the rows of each kind of header, the header's values on its first row
// only, codes as text, and the cells of the written workbooks read back; then the window's 엑셀
// menu with its checks, its save dialog and a list the user sorted and filtered.

#include <gtest/gtest.h>

#include <QAction>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include "LedgerFixture.h"
#include "WorkbookCells.h"
#include "common/period/PeriodShortcutPanel.h"
#include "common/program/ProgramState.h"
#include "deals/LedgerOutput.h"
#include "deals/PeriodLedger.h"
#include "deals/PeriodManagement.h"
#include "deals/PeriodWorkbook.h"
#include "deals/WorkbookWriter.h"
#include "platform/os/OpenFile.h"
#include "platform/sheet/CellSheet.h"
#include "platform/sheet/XlsxReader.h"
#include "platform/ui/GridView.h"

namespace {

using namespace deals;
using namespace workbooktest;

// January 2011, every customer, in load order (date, then number):
//   01-03 매출 4500  0007 가나상사, 007 김사원: 볼펜 3×1000 (group "007" 문구), 지우개 2×500,
//                    풀 1×500; memo 급송
//   01-03 수금 2500  0012 다라상회, 007 김사원: one settlement row on book "007" 국민은행; memo
//                    현금
//   01-05 수할 300   0007: rows 200 (code "2", 장려금) and 100 (code "9", no word)
//   01-06 반입 -500  0012: 볼펜 -1×500
//   01-07 매입 10000 0007: its lines deleted; memo 취소
//   01-08 지불 3000  0012: two settlement rows 1000 and 2000 on 신한은행; memo 이체
//   01-09 "I" 900    0007: a letter that is no deal kind
//   02-01 매출 700   after the period
class PeriodOutputTest : public ledgertest::LedgerData {
  protected:
    // Builds the data described above through the base fixture, so LedgerData::SetUp must come
    // first. The list is read at the very end: a header inserted after that line would be in the
    // database but not in the list that the workbook tests write.
    void SetUp() override {
        LedgerData::SetUp();
        // The employee is made before the first call of named(), which copies kim into cs_da_no of
        // each header it saves.
        kim = employee("007", "김사원");
        c7 = customer("0007", "가나상사");
        c12 = customer("0012", "다라상회");
        // Only the product 볼펜 gets a record with this group, and only the first sale line is tied
        // to that record. The other lines, the returned 볼펜 included, have no product to look up,
        // so their group code and name are expected empty.
        const int pb = insertReturning(
            "insert into pr_bunryu (pb_code, pb_name) values ('007', '문구') returning pb_no", {});
        const int pr = insertReturning(
            "insert into product (pr_code, pr_pummyung, pr_pb_no) values ('P-볼펜', '볼펜', :pb) "
            "returning pr_no",
            {{"pb", pb}});
        // The header's sum equals its lines: 3×1000 + 2×500 + 1×500 = 4500. The tests use the
        // difference between the two: 4500 appears once in 거래액, while 3000, 1000 and 500 appear in
        // 합계 row by row.
        const int sale = named(c7, "2011-01-03", "A", 4500, "급송");
        goodsLine(sale, c7, "볼펜", 3, 1000, QString(), pr);
        goodsLine(sale, c7, "지우개", 2, 500);
        goodsLine(sale, c7, "풀", 1, 500);
        const int coll = named(c12, "2011-01-03", "E", 2500, "현금");
        moneyRow(coll, c12, "E", 2500, QString(), QString(), "국민은행");
        // Replaces the settlement row's book code by one with leading zeros. Written as a number
        // it would come back as 7, so this row shows whether codes are kept as text. The 신한은행 rows
        // are not touched and keep the code B1.
        exec({QStringLiteral("update sugum set su_bocode = '007' where su_dno = %1").arg(coll)});
        const int disc = named(c7, "2011-01-05", "G", 300);
        moneyRow(disc, c7, "G", 200, "2");
        // The two parts add up to the header's 300. Code "9" has no word, so its row must still
        // come out with its amount of 100, but with an empty word.
        moneyRow(disc, c7, "G", 100, "9");
        goodsLine(named(c12, "2011-01-06", "D", -500), c12, "볼펜", -1, 500);
        const int bought = named(c7, "2011-01-07", "B", 10000, "취소");
        goodsLine(bought, c7, "공책", 10, 1000);
        // The line is first saved and then deleted, which leaves a header of 10000 with nothing
        // below it. That is the case where the three workbooks differ most: 상세 gives it one short
        // row, 적요 a full row, and 거래 none.
        exec({QStringLiteral("delete from maechul where ch_dno = %1").arg(bought)});
        const int pay = named(c12, "2011-01-08", "F", 3000, "이체");
        moneyRow(pay, c12, "F", 1000, QString(), QString(), "신한은행");
        moneyRow(pay, c12, "F", 2000, QString(), QString(), "신한은행");
        named(c7, "2011-01-09", "I", 900);
        // Lies one day after kEnd, so it must not be counted: the tests expect seven headers for
        // January. It is also what a window shows when it first opens on its working day.
        goodsLine(named(c7, "2011-02-01", "A", 700), c7, "풀", 1, 700);
        list = PeriodLedger(dm).read(kStart, kEnd, programState());
    }

    // A header with the customer's and 김사원's codes and names on it, as the deal form saves
    // them.
    int named(int cu, const QString& date, const QString& kind, double sum,
              const QString& memo = QString()) {
        // header() only needs the customer's number; the update below then copies that customer's
        // code and name onto the header by way of cs_cu_no. When no memo is given, cs_memo becomes
        // an empty string, and the workbook tests expect no cell for it.
        const int no = header(cu, date, kind, sum);
        exec({QStringLiteral("update maechul_sum set cs_cucode = (select cu_code from customer "
                             "where cu_no = cs_cu_no), cs_cunick = (select cu_nick from customer "
                             "where cu_no = cs_cu_no), cs_da_no = %1, cs_dacode = '007', "
                             "cs_daname = '김사원', cs_memo = '%2' where cs_no = %3")
                  .arg(kim)
                  .arg(memo)
                  .arg(no)});
        return no;
    }

    // The bounds are kept as ISO texts because the same strings go to the query and appear
    // unchanged in the period line of the workbooks, "조회일 : 2011-01-01 부터 2011-01-31".
    static inline const QString kStart = QStringLiteral("2011-01-01");
    static inline const QString kEnd = QStringLiteral("2011-01-31");
    int kim = 0, c7 = 0, c12 = 0;
    // Read once in SetUp and handed to both periodOutput and writePeriodWorkbook, so the output
    // rows and the workbook under test come from the same seven headers.
    PeriodList list;
};

// Checks the rows before a workbook is involved, so a wrong cell in the later tests can be traced
// either to the rows or to the writing.
TEST_F(PeriodOutputTest, RowsOfEveryHeaderInTheListsOrder) {
    int steps = 0;
    // The callback runs once per header, not once per row: the seven headers have nine rows
    // between them, and two of the headers have none, yet seven steps are expected.
    const std::vector<LedgerOutputHeader> out =
        periodOutput(dm, list, kStart, kEnd, [&steps] { ++steps; });
    EXPECT_EQ(steps, 7);
    // Flattens headers and rows into one list of texts, rows indented. A single comparison then
    // covers the order of the headers, the order of rows within a header and which header a row
    // belongs to.
    QStringList got;
    for (const LedgerOutputHeader& oh : out) {
        got << QStringLiteral("%1 %2").arg(oh.header.date, QString(oh.header.kind));
        for (const LedgerOutputRow& r : oh.rows)
            got << QStringLiteral("  [%1|%2|%3|%4|%5] %6")
                       .arg(r.pb_code, r.pb_name, r.code, r.name, r.word)
                       .arg(r.sum);
    }
    // A header line followed directly by another header line has no rows, as for B and I. Goods
    // rows use code and name for the product, settlement rows use them for the bank book, and
    // discount rows leave both empty and fill the word instead.
    const QStringList want = {
        "2011-01-03 A",
        "  [007|문구|P-볼펜|볼펜|] 3000",
        "  [||P-지우개|지우개|] 1000",
        "  [||P-풀|풀|] 500",
        "2011-01-03 E",
        "  [||007|국민은행|] 2500",
        "2011-01-05 G",
        "  [||||장려금] 200",
        "  [||||] 100",
        "2011-01-06 D",
        "  [||P-볼펜|볼펜|] -500",
        "2011-01-07 B",
        "2011-01-08 F",
        "  [||B1|신한은행|] 1000",
        "  [||B1|신한은행|] 2000",
        "2011-01-09 I",
    };
    EXPECT_EQ(got, want);
}

// Skips empty cells, so the result tells the order of the texts but not their columns. The default
// of 21 columns is one more than the 20 captions of the widest workbook, so an extra caption there
// would be seen.
QStringList rowTexts(const sheet::XlsxSheet& s, int row, int columns = 21) {
    QStringList l;
    for (int c = 0; c < columns; ++c)
        if (s.cell(row, c).type != sheet::XlsxCell::Type::Empty)
            l << s.cell(row, c).value.toString();
    return l;
}

class PeriodWorkbookTest : public PeriodOutputTest {
  protected:
    // Writes a workbook of the given kind and reads it back from disk, so the tests see what the
    // file holds and not what the writer was told. The file is named after the kind, which keeps
    // the kinds apart when one test writes several.
    sheet::XlsxSheet write(LedgerWorkbookKind kind) {
        const QString path = dir.filePath(ledgerWorkbookWord(kind) + ".xlsx");
        int steps = 0;
        // 적요 needs no output rows, as it is made from the list's headers alone, so it gets an
        // empty vector. Its progress must reach seven all the same.
        writePeriodWorkbook(path, kind, kStart, kEnd, list,
                            kind == LedgerWorkbookKind::Summary
                                ? std::vector<LedgerOutputHeader>{}
                                : periodOutput(dm, list, kStart, kEnd),
                            [&steps] { ++steps; });
        EXPECT_EQ(steps, 7) << "the progress window ends full, headers without rows counted";
        sheet::XlsxReader r;
        // EXPECT is used because ASSERT returns without a value and so cannot stand in a function
        // that returns a sheet. A file that cannot be read is therefore reported here, and the
        // cell checks of the caller still run.
        EXPECT_TRUE(r.open(path)) << r.error().toStdString();
        return r.sheet(0);
    }
    // GoogleTest builds a new fixture object for each test, so each one starts with an empty
    // folder, which is deleted with the object.
    QTemporaryDir dir;
};

TEST_F(PeriodWorkbookTest, TitleRowsAndCaptionsOfEachKind) {
    // The caption 코드 appears several times in one row, once for each thing that has a code, so the
    // captions are compared as a full ordered list and not looked up by name.
    const struct {
        LedgerWorkbookKind kind;
        const char* title;
        QStringList captions;
    } kinds[] = {
        {LedgerWorkbookKind::Detail,
         "기간별 거래장",
         {"거래일자", "구분", "코드", "거래처명", "코드",   "사원명", "코드",
          "분류명",   "코드", "품명", "규격",     "단위",   "수량",   "단가",
          "금액",     "세액", "합계", "거래액",   "결제액", "메모"}},
        {LedgerWorkbookKind::Summary,
         "거래장",
         {"거래일자", "구분", "코드", "거래처명", "코드", "사원명", "적요", "거래액", "결제액",
          "메모"}},
        {LedgerWorkbookKind::Lines,
         "기간별 거래장",
         {"거래일자", "구분", "코드", "거래처명", "코드", "사원명", "코드", "분류명", "코드",
          "품명", "규격", "단위", "수량", "단가", "금액", "세액", "합계", "메모"}},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(ledgerWorkbookWord(k.kind).toStdString());
        const sheet::XlsxSheet s = write(k.kind);
        // Fixes the layout the other tests count on: row 1 empty, the title in row 2, the period
        // in row 3, captions in row 4. The first data row is therefore row 5, which is index 4 in
        // calls of cell().
        expectCells(s, {{"A1", none},
                        {"A2", t(k.title)},
                        {"B2", none},
                        {"A3", t("조회일 : 2011-01-01 부터 2011-01-31")},
                        {"B3", none}});
        EXPECT_EQ(rowTexts(s, 3), k.captions);
        // Completes the check above, which does not notice gaps. If one column were skipped, the
        // texts would still match, but the last caption would sit in this cell.
        EXPECT_EQ(s.cell(3, k.captions.size()).type, sheet::XlsxCell::Type::Empty);
    }
}

TEST_F(PeriodWorkbookTest, DetailPutsTheHeaderOnItsFirstRowOnly) {
    const sheet::XlsxSheet s = write(LedgerWorkbookKind::Detail);
    // Each header takes as many rows as it has lines, but at least one: 3 + 1 + 2 + 1 + 1 + 2 + 1
    // = 11, rows 5 to 15. In a header with rows, the amount stands under 거래액 or 결제액 and the other
    // side holds a written 0. The purchase without lines leaves both empty, although its header
    // carries 10000.
    expectCells(s, {
                       // The sale: header, first line, 거래액, 결제액 0 and memo on one row.
                       {"A5", t("2011-01-03")},
                       {"B5", t("매출")},
                       {"C5", t("0007")},
                       {"D5", t("가나상사")},
                       {"E5", t("007")},
                       {"F5", t("김사원")},
                       {"G5", t("007")},
                       {"H5", t("문구")},
                       {"I5", t("P-볼펜")},
                       {"J5", t("볼펜")},
                       {"K5", t("10kg")},
                       {"L5", t("EA")},
                       {"M5", n(3)},
                       {"N5", n(1000)},
                       {"O5", n(3000)},
                       {"P5", n(0)},
                       {"Q5", n(3000)},
                       {"R5", n(4500)},
                       {"S5", n(0)},
                       {"T5", t("급송")},
                       // Lines 2 and 3: their own cells only.
                       {"A6", none},
                       {"B6", none},
                       {"C6", none},
                       {"F6", none},
                       {"G6", none},
                       {"J6", t("지우개")},
                       {"Q6", n(1000)},
                       {"R6", none},
                       {"S6", none},
                       {"T6", none},
                       {"J7", t("풀")},
                       {"R7", none},
                       // The collection: book code as text, 거래액 0, 결제액 its amount.
                       {"A8", t("2011-01-03")},
                       {"B8", t("수금")},
                       {"C8", t("0012")},
                       {"D8", t("다라상회")},
                       {"E8", t("007")},
                       {"G8", none},
                       {"H8", none},
                       {"I8", t("007")},
                       {"J8", t("국민은행")},
                       {"K8", none},
                       {"M8", none},
                       {"P8", none},
                       {"Q8", n(2500)},
                       {"R8", n(0)},
                       {"S8", n(2500)},
                       {"T8", t("현금")},
                       // The discount: its word, none for an unknown code; no memo, no cell.
                       {"B9", t("수할")},
                       {"I9", none},
                       {"J9", t("장려금")},
                       {"Q9", n(200)},
                       {"R9", n(0)},
                       {"S9", n(300)},
                       {"T9", none},
                       {"A10", none},
                       {"J10", none},
                       {"Q10", n(100)},
                       {"S10", none},
                       // The return in: negative numbers.
                       {"B11", t("반입")},
                       {"M11", n(-1)},
                       {"N11", n(500)},
                       {"O11", n(-500)},
                       {"Q11", n(-500)},
                       {"R11", n(-500)},
                       {"S11", n(0)},
                       // The purchase without lines: A to F only, and the next header below.
                       {"A12", t("2011-01-07")},
                       {"B12", t("매입")},
                       {"C12", t("0007")},
                       {"F12", t("김사원")},
                       {"G12", none},
                       {"Q12", none},
                       {"R12", none},
                       {"S12", none},
                       {"T12", none},
                       {"A13", t("2011-01-08")},
                       {"B13", t("지불")},
                       {"Q13", n(1000)},
                       {"R13", n(0)},
                       {"S13", n(3000)},
                       {"T13", t("이체")},
                       {"A14", none},
                       {"Q14", n(2000)},
                       {"T14", none},
                       // No deal kind: A to F with no kind word, nothing else.
                       {"A15", t("2011-01-09")},
                       {"B15", none},
                       {"C15", t("0007")},
                       {"R15", none},
                       {"S15", none},
                       {"A16", none},
                   });
}

// Dates are date cells and amounts show as "#,##0" in every kind; quantities keep their
// decimals, unit prices show as the ledger does; codes stay texts.
TEST_F(PeriodWorkbookTest, DatesAndAmountsCarryTheirFormats) {
    // Only cells that hold numbers belong in this table, because the loop below also wants each of
    // them to be of type Number. Dates qualify, since a date cell is a number with a date format.
    const struct {
        LedgerWorkbookKind kind;
        std::vector<std::pair<const char*, const char*>> formats;
    } kinds[] = {
        {LedgerWorkbookKind::Detail,
         {{"A5", "yyyy-mm-dd"},
          {"M5", "General"},
          {"N5", "#,##0"},
          {"O5", "#,##0"},
          {"P5", "#,##0"},
          {"Q5", "#,##0"},
          {"R5", "#,##0"},
          {"S5", "#,##0"}}},
        {LedgerWorkbookKind::Summary, {{"A5", "yyyy-mm-dd"}, {"H5", "#,##0"}}},
        {LedgerWorkbookKind::Lines, {{"A5", "yyyy-mm-dd"}, {"O5", "#,##0"}, {"Q5", "#,##0"}}},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(ledgerWorkbookWord(k.kind).toStdString());
        const sheet::XlsxSheet s = write(k.kind);
        for (const auto& [ref, format] : k.formats) {
            // Turns a reference into zero-based indexes, for example "N5" into row 4, column 13.
            const auto [row, col] = at(QString::fromLatin1(ref));
            EXPECT_EQ(s.cell(row, col).type, sheet::XlsxCell::Type::Number) << ref;
            EXPECT_EQ(s.cell(row, col).numberFormat, QString::fromLatin1(format)) << ref;
        }
        // The cell holds a day count from 1899-12-30, here 40546, and shownText turns it back into
        // the day. This catches a date with the right format but the wrong number.
        EXPECT_EQ(shownText(s.cell(4, 0)), QStringLiteral("2011-01-03"));
        EXPECT_EQ(s.cell(4, 2).type, sheet::XlsxCell::Type::Text) << "a code stays a text";
    }
}

TEST_F(PeriodWorkbookTest, SummaryHasOneRowPerHeaderAsTheListHoldsIt) {
    const sheet::XlsxSheet s = write(LedgerWorkbookKind::Summary);
    // One row per header gives rows 5 to 11. Unlike 상세, the side that does not apply stays empty
    // instead of 0, as in H6 and I8. The purchase shows its 10000 here because the amount comes
    // from the header and not from its lines.
    expectCells(s, {
                       {"A5", t("2011-01-03")},
                       {"B5", t("매출")},
                       {"C5", t("0007")},
                       {"D5", t("가나상사")},
                       {"E5", t("007")},
                       {"F5", t("김사원")},
                       {"G5", t("A2011-01-03")},
                       {"H5", n(4500)},
                       {"I5", none},
                       {"J5", t("급송")},
                       {"K5", none},
                       {"B6", t("수금")},
                       {"C6", t("0012")},
                       {"H6", none},
                       {"I6", n(2500)},
                       {"I7", n(300)},
                       {"H8", n(-500)},
                       {"I8", none},
                       {"B9", t("매입")},
                       {"H9", n(10000)},
                       {"J9", t("취소")},
                       {"I10", n(3000)},
                       {"A11", t("2011-01-09")},
                       {"B11", none},
                       {"H11", none},
                       {"I11", none},
                       {"A12", none},
                   });
}

TEST_F(PeriodWorkbookTest, LinesRepeatTheHeaderOnEveryRowAndLeaveOutHeadersWithoutRows) {
    const sheet::XlsxSheet s = write(LedgerWorkbookKind::Lines);
    // Here a row stands for a line, so the count is 3 + 1 + 2 + 1 + 2 = 9, rows 5 to 13. The
    // payment of 01-08 follows the return of 01-06 directly. The two amount columns of the header
    // are absent, which moves the memo to R and leaves S empty.
    expectCells(s, {
                       {"A5", t("2011-01-03")},
                       {"C5", t("0007")},
                       {"E5", t("007")},
                       {"G5", t("007")},
                       {"Q5", n(3000)},
                       {"R5", t("급송")},
                       {"S5", none},
                       {"A6", t("2011-01-03")},
                       {"B6", t("매출")},
                       {"C6", t("0007")},
                       {"D6", t("가나상사")},
                       {"F6", t("김사원")},
                       {"J6", t("지우개")},
                       {"R6", t("급송")},
                       {"J7", t("풀")},
                       // The book code stays text: "007", not the number 7.
                       {"B8", t("수금")},
                       {"I8", t("007")},
                       {"J8", t("국민은행")},
                       {"Q8", n(2500)},
                       {"R8", t("현금")},
                       {"S8", none},
                       {"J9", t("장려금")},
                       {"J10", none},
                       {"Q10", n(100)},
                       {"R10", none},
                       {"B11", t("반입")},
                       {"M11", n(-1)},
                       {"Q11", n(-500)},
                       // The purchase without lines and the letter I have no row.
                       {"A12", t("2011-01-08")},
                       {"B12", t("지불")},
                       {"Q12", n(1000)},
                       {"R12", t("이체")},
                       {"A13", t("2011-01-08")},
                       {"D13", t("다라상회")},
                       {"Q13", n(2000)},
                       {"R13", t("이체")},
                       {"A14", none},
                   });
}

TEST_F(PeriodWorkbookTest, AFileThatCannotBeWrittenIsNamedAndLeavesNothing) {
    // The parent folder is missing, so the file cannot be created, whatever rights the test runs
    // with.
    const QString path = dir.filePath("없는폴더/기간별 거래장.xlsx");
    for (LedgerWorkbookKind kind : {LedgerWorkbookKind::Detail, LedgerWorkbookKind::Summary}) {
        try {
            writePeriodWorkbook(path, kind, kStart, kEnd, list,
                                periodOutput(dm, list, kStart, kEnd));
            // FAIL records the failure and leaves the test function by a return, not by an
            // exception, so the catch below cannot swallow it.
            FAIL() << "written into a folder that does not exist";
        } catch (const std::runtime_error& e) {
            const QString why = QString::fromUtf8(e.what());
            // The full path must be part of the message, because the text of the exception is what
            // tells the user which file was meant.
            EXPECT_TRUE(why.contains(path)) << e.what();
            EXPECT_TRUE(why.contains(QStringLiteral("저장할 수 없습니다"))) << e.what();
        }
    }
    // Also shows that the missing folder was not created on the way, since it would be listed here
    // as an entry.
    EXPECT_TRUE(folderIsEmpty(dir.path()));
}

TEST(WorkbookWriter, RowsBeyondOneSheetAreRefusedInKoreanAndLeaveNothing) {
    QTemporaryDir dir;
    const QString path = dir.filePath("긴 기간.xlsx");
    try {
        writeLedgerSheet(path, [&](WorkbookWriter& w) {
            // Rows count from 0 and an xlsx sheet has 1,048,576 of them, so 1048575 is the last
            // valid index and 1048576 the first one beyond it.
            w.text(1048575, 0, QStringLiteral("마지막 행"));
            w.text(1048576, 0, QStringLiteral("넘친 행"));
        });
        FAIL() << "a row beyond the sheet was written";
    } catch (const std::runtime_error& e) {
        const QString why = QString::fromUtf8(e.what());
        EXPECT_TRUE(why.contains(path)) << e.what();
        // The message must tell the user what to do, namely to shorten the period, and not just
        // that a limit was reached.
        EXPECT_TRUE(why.contains(QStringLiteral("기간을 줄여"))) << e.what();
    }
    // The writing began before the refusal, so this checks that neither a half-written workbook
    // nor a temporary file stays behind.
    EXPECT_TRUE(folderIsEmpty(dir.path()));
}

TEST(PeriodWorkbookRefusal, ChecksRightThenRows) {
    // The text is compared in full, with the single carriage return between its sentences, so a
    // change to the line break counts as a change to the message.
    const QString noData = QStringLiteral(
        "엑셀로 내보내기 가능한 데이터가 없습니다.\r거래기간을 새로 설정하여 조회 하신뒤 엑셀로 "
        "내보내기 하십시오.");
    // The first case breaks both conditions, no right and no rows, and expects the message about
    // the right, which fixes the order of the checks. An empty message means the export may go on,
    // and one listed header is enough for that.
    const struct {
        const char* right;
        int listed;
        QString message;
    } cases[] = {
        {"N", 0, "출력 권한이 없습니다."},
        {"N", 3, "출력 권한이 없습니다."},
        {"Y", 0, noData},
        {"Y", 1, QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            ledgerOutputRefusal(LedgerOutputAction::Workbook, c.right, std::nullopt, c.listed),
            c.message)
            << c.right << " " << c.listed;
}

// Runs the exports through the real window. The save dialog is answered by code and the request to
// open a file is only recorded, so a test can follow an export from the menu to the finished file
// without a user.
class PeriodExcelWindowTest : public PeriodWorkbookTest {
  protected:
    void SetUp() override {
        PeriodWorkbookTest::SetUp();
        target = dir.filePath("out.xlsx");
        // The lambda reads target when the dialog appears, not when it is set up here, so a test
        // may point target to another file at any time before it triggers an export.
        recorder.onModal = [this](QDialog* d) {
            auto* fd = qobject_cast<QFileDialog*>(d);
            // Dialogs other than a file dialog are turned down, so they neither block the test nor
            // add to the proposed names.
            if (!fd) return int(QDialog::Rejected);
            // The proposed name has to be taken before selectFile, which replaces the selection
            // with the target.
            proposed << QFileInfo(fd->selectedFiles().value(0)).fileName();
            fd->selectFile(target);
            return int(QDialog::Accepted);
        };
    }
    void TearDown() override {
        // The program state is shared by the whole test program, and one test here takes the right
        // away. TearDown also runs after a failed assertion, so the tests that follow find the
        // right restored.
        programState().permission_report = QStringLiteral("Y");
        PeriodWorkbookTest::TearDown();
    }
    static void trigger(TPeriodManagement_f& w, const char* action) {
        QAction* a = w.findChild<QAction*>(QString::fromLatin1(action));
        // A failed ASSERT leaves only this helper; the calling test carries on and fails at its
        // own checks.
        ASSERT_NE(a, nullptr) << action;
        a->trigger();
    }
    void showJanuary(TPeriodManagement_f& w) {
        w.show();
        // The period is set after show(), which loads the working day by itself. Setting the dates
        // does not reload the list; that takes the click on the view button.
        w.period->setPeriod(QDate(2011, 1, 1), QDate(2011, 1, 31));
        w.btn_view->click();
        // Makes sure the January list is loaded, so a later failure points to the export and not
        // to the reading.
        ASSERT_EQ(w.ViGrid1->data().recordCount(), 7);
    }
    QString target;
    // The opener declared below appends to opened, so this member has to come first: members are
    // destroyed in reverse order, and the list then outlives the lambda that uses it.
    QStringList proposed, opened;
    // Nothing is started: the files asked to open are only noted.
    os::ScopedFileOpener opener{[this](const QString& p) {
        opened << p;
        return true;
    }};
};

TEST_F(PeriodExcelWindowTest, TheMenuOffersTheFourExportsInOrder) {
    TPeriodManagement_f w;
    // The button is active before a list has been asked for; missing rows or rights are reported
    // after the click and not by a disabled button.
    EXPECT_TRUE(w.btn_excel->isEnabled());
    auto* popup = w.findChild<QMenu*>(QStringLiteral("Popup_excel"));
    ASSERT_NE(popup, nullptr);
    // 내보내기, then 가져오기 with the three imports.
    ASSERT_EQ(popup->actions().size(), 2);
    EXPECT_EQ(popup->actions().at(1)->text(), "가져오기");
    QMenu* exports = popup->actions().at(0)->menu();
    ASSERT_NE(exports, nullptr);
    EXPECT_EQ(popup->actions().at(0)->text(), "내보내기");
    QStringList items;
    for (QAction* a : exports->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->objectName() + ":" + a->text());
    // The object names are checked as well as the texts because the other tests find the actions
    // by these names, "ac_exce_product" with exactly this spelling.
    EXPECT_EQ(items, (QStringList{"ac_excel_screen:화면", "-", "ac_excel_all:상세",
                                  "ac_excel_sumup:적요", "ac_exce_product:거래"}));
}

TEST_F(PeriodExcelWindowTest, RefusalsShowTheirMessageAndWriteNothing) {
    TPeriodManagement_f w;
    w.show();  // the working day, 2011-02-01: one header
    // March has no headers, so the list becomes empty while the right is still there, and the
    // message about missing data is the one to expect.
    w.period->setPeriod(QDate(2011, 3, 1), QDate(2011, 3, 31));
    w.btn_view->click();
    ASSERT_EQ(w.ViGrid1->data().recordCount(), 0);
    const QString noData = QStringLiteral(
        "엑셀로 내보내기 가능한 데이터가 없습니다.\r거래기간을 새로 설정하여 조회 하신뒤 엑셀로 "
        "내보내기 하십시오.");
    for (const char* action :
         {"ac_excel_screen", "ac_excel_all", "ac_excel_sumup", "ac_exce_product"}) {
        // Cleared in each round, since otherwise last() could return the message of the previous
        // action and hide one that said nothing.
        recorder.messages.clear();
        trigger(w, action);
        EXPECT_EQ(recorder.last(), noData) << action;
    }
    showJanuary(w);
    // Taken away only after January is loaded, so the refusal cannot come from an empty list.
    programState().permission_report = QStringLiteral("N");
    // 상세 is missing from this loop because the button runs it, and the click after the loop covers
    // it.
    for (const char* action : {"ac_excel_screen", "ac_excel_sumup", "ac_exce_product"}) {
        recorder.messages.clear();
        trigger(w, action);
        EXPECT_EQ(recorder.last(), QStringLiteral("출력 권한이 없습니다.")) << action;
    }
    recorder.messages.clear();
    w.btn_excel->click();
    EXPECT_EQ(recorder.last(), QStringLiteral("출력 권한이 없습니다."));
    // proposed is never cleared in this test, so the check covers the refusals for missing data as
    // well as those for the missing right.
    EXPECT_TRUE(proposed.isEmpty()) << "no save dialog after a refusal";
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(PeriodExcelWindowTest, TheWorkbookGoesWhereTheSaveDialogSaysAndOpens) {
    TPeriodManagement_f w;
    showJanuary(w);
    recorder.messages.clear();
    w.btn_excel->click();  // the button itself: 상세
    // The proposal consists of the title and the word of the kind. The dialog then answers with
    // out.xlsx, so the checks below also show that the chosen path is used and not the proposed
    // one.
    EXPECT_EQ(proposed, QStringList{"기간별 거래장 상세.xlsx"});
    // Opened once the user says so.
    EXPECT_EQ(recorder.last(), QStringLiteral("지금 저장한 엑셀파일을 열어보시겠습니까?"));
    EXPECT_EQ(opened, QStringList{target});
    sheet::XlsxReader r;
    ASSERT_TRUE(r.open(target)) << r.error().toStdString();
    // A sample is enough here, as the cells were checked one by one above: the memo, the code kept
    // as text, the last header and the empty row after it.
    expectCells(r.sheet(0), {{"A2", t("기간별 거래장")},
                             {"A3", t("조회일 : 2011-01-01 부터 2011-01-31")},
                             {"T5", t("급송")},
                             {"I8", t("007")},
                             {"A15", t("2011-01-09")},
                             {"A16", none}});
}

TEST_F(PeriodExcelWindowTest, ASortedAndFilteredListStillExportsAllHeadersInLoadOrder) {
    TPeriodManagement_f w;
    showJanuary(w);
    ui::GridData& g = w.ViGrid1->data();
    // Sorting by customer name, descending, breaks the load order, and of the seven headers only
    // the 매출 and 매입 ones have the filter's letter in their kind word. An export that followed the
    // grid would therefore differ in both order and number of rows.
    g.setSort({{w.viNick, Qt::DescendingOrder}});
    g.setFilter(w.viGubun, QStringLiteral("매"));
    // The date boxes changed without 조회: the list still is January's.
    w.period->setPeriod(QDate(2011, 3, 1), QDate(2011, 3, 31));
    struct Run {
        const char* action;
        const char* proposed;
        int lastRow;  // the last row with data, from 1
    };
    // The numbers follow from the row counts: data starts in row 5, so seven headers end in row 11
    // and nine lines in row 13.
    for (const Run& run : {Run{"ac_excel_sumup", "기간별 거래장 적요.xlsx", 11},
                           Run{"ac_exce_product", "기간별 거래장 거래.xlsx", 13}}) {
        SCOPED_TRACE(run.action);
        proposed.clear();
        // Both runs write to the same target. Without the removal, a second export that wrote
        // nothing would be judged by the first one's file.
        QFile::remove(target);
        trigger(w, run.action);
        EXPECT_EQ(proposed, QStringList{QString::fromUtf8(run.proposed)});
        sheet::XlsxReader r;
        ASSERT_TRUE(r.open(target)) << r.error().toStdString();
        const sheet::XlsxSheet s = r.sheet(0);
        QStringList dates;
        // The index counts from 0 and lastRow from 1, so the loop reads one row past the data.
        // That row is empty and gives " ", just the separator, which is the last entry of both
        // expected lists.
        for (int row = 4; row <= run.lastRow; ++row)
            dates << workbooktest::shownText(s.cell(row, 0)) + " " +
                         s.cell(row, 1).value.toString();
        const QStringList want = run.lastRow == 11
                                     ? QStringList{"2011-01-03 매출", "2011-01-03 수금",
                                                   "2011-01-05 수할", "2011-01-06 반입",
                                                   "2011-01-07 매입", "2011-01-08 지불",
                                                   "2011-01-09 ",     " "}
                                     : QStringList{"2011-01-03 매출", "2011-01-03 매출",
                                                   "2011-01-03 매출", "2011-01-03 수금",
                                                   "2011-01-05 수할", "2011-01-05 수할",
                                                   "2011-01-06 반입", "2011-01-08 지불",
                                                   "2011-01-08 지불", " "};
        EXPECT_EQ(dates, want);
        // The period line must name January, the period the list was read for, although the date
        // boxes say March by now.
        EXPECT_EQ(s.cell(2, 0).value.toString(),
                  QStringLiteral("조회일 : 2011-01-01 부터 2011-01-31"));
    }
}

// 단가 in the 상세 and 거래 workbooks reads as the ledger shows it, thousands separated and with
// the decimals it has: a 4500 was left a bare "4500" beside its "#,##0" amounts.
TEST_F(PeriodExcelWindowTest, UnitPricesReadAsTheLedgerShowsThem) {
    // The three prices have no, one and three decimals. The format must show as many as the price
    // needs: 1234.5 gets "#,##0.0", even though the update below writes it as 1234.500.
    const struct {
        const char* product;
        double price;
        const char* format;
    } prices[] = {
        {"볼펜", 4500, "#,##0"},
        {"지우개", 1234.5, "#,##0.0"},
        {"풀", 0.125, "#,##0.000"},
    };
    for (const auto& p : prices)
        exec({QStringLiteral("update maechul set ch_saledan = %1 where ch_pr_pummyung = '%2'")
                  .arg(p.price, 0, 'f', 3)
                  .arg(QString::fromUtf8(p.product))});
    TPeriodManagement_f w;
    showJanuary(w);
    for (const char* action : {"ac_excel_all", "ac_exce_product"}) {
        SCOPED_TRACE(action);
        // Gives each kind a file of its own; the dialog handler picks up the new target at the
        // next export.
        target = dir.filePath(QString::fromLatin1(action) + ".xlsx");
        trigger(w, action);
        sheet::XlsxReader r;
        ASSERT_TRUE(r.open(target)) << r.error().toStdString();
        const sheet::XlsxSheet s = r.sheet(0);
        // The sale of 01-03: 볼펜, 지우개, 풀 in rows 5 to 7, 단가 in N.
        for (int i = 0; i < 3; ++i) {
            const sheet::XlsxCell& c = s.cell(4 + i, wbcol::N);
            SCOPED_TRACE(prices[i].product);
            // Confirms the product first, so that a price is not compared with the row of another
            // line.
            EXPECT_EQ(s.cell(4 + i, wbcol::J).value.toString(),
                      QString::fromUtf8(prices[i].product));
            // Stops the test if the price is a text, which could convert to the right number and
            // pass the next check.
            ASSERT_EQ(c.type, sheet::XlsxCell::Type::Number);
            EXPECT_DOUBLE_EQ(c.value.toDouble(), prices[i].price);
            EXPECT_EQ(c.numberFormat, QString::fromLatin1(prices[i].format));
        }
    }
}

TEST_F(PeriodExcelWindowTest, AFileThatCannotBeWrittenIsReportedAndNothingOpens) {
    // The same missing folder as in the writer's test, now reached through the save dialog: the
    // exception must arrive as a message and not leave the window.
    target = dir.filePath("없는폴더/out.xlsx");
    TPeriodManagement_f w;
    showJanuary(w);
    trigger(w, "ac_excel_all");
    EXPECT_TRUE(recorder.last().contains(target)) << recorder.last().toStdString();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(QFile::exists(target));
}

// A list read in pages of which only the first is shown still writes every header of the
// period: the 적요 and 거래 workbooks as from a list read whole, and the screen workbook after
// the grid has taken the other pages.
TEST_F(PeriodExcelWindowTest, AListReadInPagesWritesEveryHeaderOfThePeriod) {
    // Turns the sheet into a flat list of texts, row by row, so two exports can be compared whole.
    // Twelve columns take in all ten of 적요 and, for 거래, those from the date to the unit.
    auto cells = [this] {
        sheet::XlsxReader r;
        EXPECT_TRUE(r.open(target)) << r.error().toStdString();
        const sheet::XlsxSheet s = r.sheet(0);
        QStringList all;
        for (int row = 0; row < s.rowCount(); ++row)
            for (int col = 0; col < 12; ++col) all << workbooktest::shownText(s.cell(row, col));
        return all;
    };
    for (const char* action : {"ac_excel_sumup", "ac_exce_product"}) {
        SCOPED_TRACE(action);
        QStringList whole;
        {
            // The reference export comes from a window that has read the full list. The block
            // closes that window before the paged one is made, and only the texts are kept.
            TPeriodManagement_f w;
            showJanuary(w);
            trigger(w, action);
            whole = cells();
        }
        // Keeps the comparison from reading the reference file again if the paged window wrote
        // nothing.
        QFile::remove(target);
        TPeriodManagement_f w;
        // Must be set before show(), because show() already reads a list.
        w.pageRows = 2;
        w.show();
        w.period->setPeriod(QDate(2011, 1, 1), QDate(2011, 1, 31));
        w.btn_view->click();
        // Without these two checks the test would prove nothing: had the window read all seven
        // headers at once, both exports would agree anyway.
        ASSERT_TRUE(w.listPartial());
        ASSERT_EQ(w.ViGrid1->data().recordCount(), 2);
        trigger(w, action);
        EXPECT_EQ(cells(), whole);
    }
    QFile::remove(target);
    TPeriodManagement_f w;
    w.pageRows = 2;
    w.show();
    w.period->setPeriod(QDate(2011, 1, 1), QDate(2011, 1, 31));
    w.btn_view->click();
    ASSERT_TRUE(w.listPartial());
    trigger(w, "ac_excel_screen");
    // The screen export writes what the grid holds, so the remaining pages have to be read into
    // the grid first. The window's list is complete afterwards, which the other two exports are
    // not asked to show.
    EXPECT_FALSE(w.listPartial());
    sheet::XlsxReader r;
    ASSERT_TRUE(r.open(target)) << r.error().toStdString();
    EXPECT_EQ(r.sheet(0).rowCount(), 8) << "the captions and the seven headers";
}

TEST_F(PeriodExcelWindowTest, TheScreenExportWritesTheListAsShown) {
    TPeriodManagement_f w;
    showJanuary(w);
    trigger(w, "ac_excel_screen");
    // The proposed name has no word of a kind after the title, unlike the names of the other
    // exports.
    EXPECT_EQ(proposed, QStringList{"기간별 거래장.xlsx"});
    sheet::XlsxReader r;
    ASSERT_TRUE(r.open(target)) << r.error().toStdString();
    const sheet::XlsxSheet s = r.sheet(0);
    // One row of captions and seven headers make 8. This workbook has none of the rows above the
    // captions that the other kinds carry, where the same seven headers end in row 11.
    EXPECT_EQ(s.rowCount(), 8) << "the captions and the seven headers";
}

}  // namespace

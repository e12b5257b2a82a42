// The deal, settlement and discount imports without their window: reading a sheet, the sign
// rule, the word maps, runs of groups, what a run writes, what refuses it, and the messages.

#include <gtest/gtest.h>

#include <set>

#include "DealImportFixture.h"
#include "common/deal/DealKind.h"
#include "masterdata/MasterExport.h"
#include "platform/sheet/SheetReader.h"
#include "statements/DealImport.h"
#include "support/XlsxParts.h"

namespace {

using dealimport::Row;
using namespace importtest;

// Puts hand-made data through the goods, settlement and discount imports and checks their stages
// apart: reading, signing, mapping words, grouping, storing and wording messages. The reading
// tests write sheets to disk and pass them through readSheet and load. The storing tests skip the
// sheet, hand Row lists straight to run and read the tables back with SQL. Their expected figures
// build on records the fixture stored beforehand, such as customer C1 with a balance of 100000 and
// product P1 with a stock of 10. Cells are addressed by column constants, so the row builders must
// fill them in column order.
Row goodsRow(const QString& group, const QString& date, const QString& kind, const QString& cu,
             const QString& pr, const QString& name, double su, double dan, double gum, double vat,
             const QString& tax = QStringLiteral("포함"), const QString& memo = QString()) {
    // The 18 cells stand in the order of the goods columns, which is what lets a test overwrite
    // one through gSum or cDaCode. The total is derived as gum + vat, so 2000 and 200 give 2200,
    // and nothing is signed here: a return needs negative figures from the caller or the signing
    // done by run.
    return {group,
            date,
            kind,
            cu,
            QStringLiteral("가나상사"),
            QStringLiteral("D1"),
            QStringLiteral("김담당"),
            pr,
            name,
            QStringLiteral("규격"),
            QStringLiteral("EA"),
            su,
            dan,
            gum,
            vat,
            gum + vat,
            tax,
            memo};
}

// Builds the 11 cells of a settlement row. The employee code and name stay empty, and the customer
// name is a fixed word, so the customer can be found by its code alone.
Row settlementRow(const QString& group, const QString& date, const QString& kind, const QString& cu,
                  const QString& bo, const QString& boName, double won,
                  const QString& memo = QString()) {
    return {group, date,   kind, cu,  QStringLiteral("거래처"), QString(), QString(),
            bo,    boName, won,  memo};
}

// Builds the 10 cells of a discount row. The discount type stands where the other layouts have the
// product or book code, and no name follows it, so the amount sits at index 8 against 9 in a
// settlement row.
Row discountRow(const QString& group, const QString& date, const QString& kind, const QString& cu,
                const QString& type, double won, const QString& memo = QString()) {
    return {group,
            date,
            kind,
            cu,
            QStringLiteral("거래처"),
            QStringLiteral("D1"),
            QStringLiteral("김담당"),
            type,
            won,
            memo};
}

// Adds ways to catch a failed run and to read back what was stored, so that the storing tests can
// compare whole table rows with literal text.
class DealImportTest : public dealtest::DealTest {
  protected:
    // Runs an import that is expected to fail and hands back a copy of the Failure it threw, for
    // the caller to inspect. An exception of another type is not caught here and ends the test as
    // an error.
    dealimport::Failure fails(const dealimport::Profile& p, const std::vector<Row>& rows) {
        try {
            dealimport::run(dm, p, rows);
        } catch (const dealimport::Failure& f) {
            return f;
        }
        // ADD_FAILURE records the miss and goes on, because googletest's fatal macros return
        // nothing and cannot be used in a function that has a result. The row -1 returned after it
        // matches none of the rows the callers expect, so their own checks fail as well.
        ADD_FAILURE() << "the run did not fail";
        return dealimport::Failure(-1, {}, {}, {});
    }
    // The first result row as separate column values, whereas rows_ gives one string per row with
    // the columns joined by '|'. Expected lists have to be written in the matching form.
    QStringList row(const QString& sql) { return testsupport::firstRow(dm->Sale_Database1, sql); }
    QStringList rows_(const QString& sql) { return testsupport::allRows(dm->Sale_Database1, sql); }
    // Adds up headers, goods lines and money rows. Counts cannot be negative, so a total of 0
    // means that all three tables are empty.
    int stored() {
        return count("select count(*) from maechul_sum") + count("select count(*) from maechul") +
               count("select count(*) from sugum");
    }
};

// ---- reading

TEST_F(DealImportTest, GoodsSheetsReadAlikeFromXlsxAndXls) {
    // The heading is sheet row 1, so these data rows are sheet rows 2 to 5. Rows 3 and 4 have an
    // empty group and a group of blanks, and both must be passed over without ending the reading,
    // since row 5 is still expected.
    const std::vector<SheetRow> sheetRows = {
        goodsHeading(),
        // A date cell, a product code stored as a number, a customer code with leading zeros,
        // text amounts with thousands separators, an empty VAT cell and a negative unit price.
        goods(QStringLiteral("1"), QDate(2024, 5, 1), QStringLiteral("매출"), QStringLiteral("007"),
              12.0, QStringLiteral("  볼펜 "), 2.0, -500.0, QStringLiteral("1,000"), QVariant(),
              QStringLiteral("1,000.5")),
        goods(QString(), QStringLiteral("2024-05-01"), QStringLiteral("매출"), QStringLiteral("C1"),
              QStringLiteral("P1"), QStringLiteral("건너뜀"), 1.0, 1.0, 1.0, 0.0, 1.0),
        goods(QStringLiteral("   "), QStringLiteral("2024-05-01"), QStringLiteral("매출"),
              QStringLiteral("C1"), QStringLiteral("P1"), QStringLiteral("건너뜀"), 1.0, 1.0, 1.0,
              0.0, 1.0),
        // A return with positive numbers and the kind after blanks; the group as a number.
        goods(2.0, QStringLiteral("2024-05-02"), QStringLiteral(" 반입"), QStringLiteral("C1"),
              QStringLiteral("P1"), QStringLiteral("공책"), 3.0, 100.0, 300.0, 30.0, 330.0),
    };
    const QString x = home() + QStringLiteral("/goods.xlsx");
    const QString l = home() + QStringLiteral("/goods.xls");
    writeXlsx(x, sheetRows);
    writeXls(l, sheetRows);
    const dealimport::Profile p = dealimport::goodsProfile();
    // Both formats have to give the same values, although they are written and read as different
    // file types. The trace names the path so that a failure shows which one differed.
    for (const QString& path : {x, l}) {
        SCOPED_TRACE(path.toStdString());
        const masterimport::Loaded loaded = dealimport::load(p, sheet::readSheet(path));
        // This has to be an ASSERT: the checks below index rows 0 and 1 and would run past the end
        // if fewer had been read.
        ASSERT_EQ(loaded.rows.size(), 2u);
        // sheetRows keeps the sheet's own numbering beside the loaded rows. The second loaded row
        // is 5, not 3, because the skipped rows still count, and a message that names a row must
        // point at the place in the sheet.
        EXPECT_EQ(loaded.sheetRows, (std::vector<int>{2, 5}));
        const Row& a = loaded.rows[0];
        EXPECT_EQ(a[dealimport::cDate].toString(), "2024-05-01");
        EXPECT_EQ(a[dealimport::cCuCode].toString(), "007");
        // The code came in as the number 12.0 and must become "12" without a decimal part, or it
        // would not match a stored product code. The text "007" above keeps its zeros for the same
        // reason.
        EXPECT_EQ(a[dealimport::gPrCode].toString(), "12");
        EXPECT_EQ(a[dealimport::gPrName].toString(), "볼펜 ");  // the start trimmed only
        EXPECT_DOUBLE_EQ(a[dealimport::gSu].toDouble(), 2);
        EXPECT_DOUBLE_EQ(a[dealimport::gDan].toDouble(), 500);
        EXPECT_DOUBLE_EQ(a[dealimport::gGum].toDouble(), 1000);
        EXPECT_DOUBLE_EQ(a[dealimport::gVat].toDouble(), 0);
        // The total is taken from its own cell, not worked out again: amount 1000 and VAT 0 would
        // give 1000, while the cell says 1,000.5.
        EXPECT_DOUBLE_EQ(a[dealimport::gSum].toDouble(), 1000.5);
        const Row& b = loaded.rows[1];
        EXPECT_EQ(b[dealimport::cGroup].toString(), "2");
        EXPECT_EQ(b[dealimport::cKind].toString(), "반입");
        // The kind was typed with a blank in front and still makes the row a return, so the
        // trimming has to come before the signing. Quantity 3 becomes -3 and the total 330 becomes
        // -330, while the unit price stays 100.
        EXPECT_EQ(
            (std::vector<double>{b[dealimport::gSu].toDouble(), b[dealimport::gDan].toDouble(),
                                 b[dealimport::gGum].toDouble(), b[dealimport::gVat].toDouble(),
                                 b[dealimport::gSum].toDouble()}),
            (std::vector<double>{-3, 100, -300, -30, -330}));
    }
}

// Reading is all or nothing: a cell that cannot be read throws a LoadFailure naming its sheet row,
// even when good rows came before it. The cases also mark the border between an empty amount,
// which stops a settlement or discount sheet, and an empty goods VAT cell, which reads as 0.
TEST_F(DealImportTest, ReadingStopsAtTheRowThatCannotBeRead) {
    const SheetRow goodHeading = goodsHeading();
    struct Case {
        const char* name;
        dealimport::Profile profile;
        std::vector<SheetRow> rows;
        // Counted as in the sheet, with the heading as row 1. A bad second data row is therefore
        // 3.
        int failingRow;  // -1: read whole
        // The reason names the cell's column by letter and title. Quantity is at index 11, which
        // is the letter L, and the settlement amount at index 9 is J.
        const char* reasonPart;
        int rowsRead;
    };
    const SheetRow okGoods =
        goods(QStringLiteral("1"), QStringLiteral("2024-05-01"), QStringLiteral("매출"),
              QStringLiteral("C1"), QStringLiteral("P1"), QStringLiteral("볼펜"), 1.0, 1.0, 1.0,
              0.0, 1.0);
    // A copy of the good row with words in the quantity cell, so that this cell alone can be what
    // stops the reading.
    SheetRow textInNumber = okGoods;
    textInNumber[dealimport::gSu] = QStringLiteral("두 개");
    // The money headings hold a single cell and some rows end before the memo column. Short rows
    // must therefore be readable, as the last case shows by loading two rows that have no memo
    // cell. A discount amount of two blanks counts as empty, just like a missing one.
    const Case cases[] = {
        {"heading only", dealimport::goodsProfile(), {goodHeading}, -1, "", 0},
        {"text in a number column",
         dealimport::goodsProfile(),
         {goodHeading, okGoods, textInNumber},
         3,
         "L열(수량)",
         0},
        {"an empty settlement amount",
         dealimport::settlementProfile(),
         {{QStringLiteral("그룹")},
          {QStringLiteral("1"), QStringLiteral("2024-05-01"), QStringLiteral("수금"),
           QStringLiteral("C1"), QStringLiteral("가나"), QString(), QString(), QStringLiteral("B1"),
           QStringLiteral("현금"), QVariant(), QStringLiteral("메모")}},
         2,
         "J열(결제액) 칸이 비어 있습니다.",
         0},
        {"a blank discount amount",
         dealimport::discountProfile(),
         {{QStringLiteral("그룹")},
          {QStringLiteral("1"), QStringLiteral("2024-05-01"), QStringLiteral("수할"),
           QStringLiteral("C1"), QStringLiteral("가나"), QString(), QString(),
           QStringLiteral("에누리"), QStringLiteral("  ")}},
         2,
         "I열(할인액) 칸이 비어 있습니다.",
         0},
        {"settlement amounts as text and negative",
         dealimport::settlementProfile(),
         {{QStringLiteral("그룹")},
          {QStringLiteral("1"), QStringLiteral("2024-05-01"), QStringLiteral("수금"),
           QStringLiteral("C1"), QStringLiteral("가나"), QString(), QString(), QStringLiteral("B1"),
           QStringLiteral("현금"), QStringLiteral("12,000")},
          {QStringLiteral("2"), QStringLiteral("2024-05-01"), QStringLiteral("반입"),
           QStringLiteral("C1"), QStringLiteral("가나"), QString(), QString(), QStringLiteral("B1"),
           QStringLiteral("현금"), -5.0}},
         -1,
         "",
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* ext : {"xlsx", "xls"}) {
            SCOPED_TRACE(ext);
            const QString path = home() + QStringLiteral("/case.") + QString::fromLatin1(ext);
            if (QString::fromLatin1(ext) == u"xlsx")
                writeXlsx(path, c.rows);
            else
                writeXls(path, c.rows);
            try {
                const auto loaded = dealimport::load(c.profile, sheet::readSheet(path));
                // Reached only when load returned normally, so a case that should have stopped is
                // caught here: its failingRow is a real row number and not -1.
                EXPECT_EQ(c.failingRow, -1);
                EXPECT_EQ(int(loaded.rows.size()), c.rowsRead);
                if (c.rowsRead == 2) {
                    // Money rows keep their sign whatever the kind word.
                    EXPECT_DOUBLE_EQ(loaded.rows[0][dealimport::sSum].toDouble(), 12000);
                    EXPECT_DOUBLE_EQ(loaded.rows[1][dealimport::sSum].toDouble(), -5);
                }
            } catch (const masterimport::LoadFailure& f) {
                EXPECT_EQ(f.sheetRow, c.failingRow);
                EXPECT_TRUE(f.reason.contains(QString::fromUtf8(c.reasonPart)))
                    << f.reason.toStdString();
            }
        }
    }
}

// For the two return words the quantity, amount, VAT and total become minus their absolute value,
// and for the other words they keep their sign. The unit price turns positive either way. Signing
// a second time changes nothing, since -2 stays -2, and that matters because rows are signed at
// the reading and again by run.
TEST_F(DealImportTest, ReturnsAreNegativeAndTheUnitPricePositive) {
    struct Case {
        const char* kind;
        std::vector<double> in, out;  // 수량, 단가, 금액, 세액, 합계액
    } cases[] = {
        {"반입", {2, 100, 200, 20, 220}, {-2, 100, -200, -20, -220}},
        {"반출", {-2, -100, -200, -20, -220}, {-2, 100, -200, -20, -220}},
        {"반출", {2, -100, -200, 20, -180}, {-2, 100, -200, -20, -180}},
        {"매출", {-2, -100, 200, -20, 180}, {-2, 100, 200, -20, 180}},
        {"매입", {2, 100, 200, 20, 220}, {2, 100, 200, 20, 220}},
        {"반입 ", {2, -100, 200, 20, 220}, {2, 100, 200, 20, 220}},  // not the word: no sign
        {"수금", {2, -100, 200, 20, 220}, {2, 100, 200, 20, 220}},
    };
    // The third case shows that each figure is signed for itself: VAT 20 beside an amount of -200
    // becomes -20, while the total stays the -180 it was given and is not recomputed as -220.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Row r = goodsRow("1", "2024-05-01", QString::fromUtf8(c.kind), "C1", "P1", "볼펜", c.in[0],
                         c.in[1], c.in[2], c.in[3]);
        r[dealimport::gSum] = c.in[4];
        dealimport::applySigns(r);
        EXPECT_EQ(
            (std::vector<double>{r[dealimport::gSu].toDouble(), r[dealimport::gDan].toDouble(),
                                 r[dealimport::gGum].toDouble(), r[dealimport::gVat].toDouble(),
                                 r[dealimport::gSum].toDouble()}),
            c.out);
    }
}

// A word has to match exactly and belong to the layout at hand. A trailing blank is enough to
// miss, and a word of another layout, such as 수금 among the goods, gives no letter, which keeps a
// row out of the wrong kind of import.
TEST_F(DealImportTest, WordsMapToTheirCodesAndNothingElseDoes) {
    using dealimport::Layout;
    struct Case {
        Layout layout;
        const char* word;
        char letter;  // 0: not a word of the layout
    } kinds[] = {
        {Layout::Goods, "매출", 'A'},      {Layout::Goods, "매입", 'B'},
        {Layout::Goods, "반출", 'C'},      {Layout::Goods, "반입", 'D'},
        {Layout::Goods, "수금", 0},        {Layout::Goods, "매출 ", 0},
        {Layout::Settlement, "수금", 'E'}, {Layout::Settlement, "지불", 'F'},
        {Layout::Settlement, "매출", 0},   {Layout::Discount, "수할", 'G'},
        {Layout::Discount, "지할", 'H'},   {Layout::Discount, "수금할인", 0},
        {Layout::Discount, "지불할인", 0},
    };
    for (const Case& c : kinds) {
        SCOPED_TRACE(c.word);
        const QChar l = dealimport::kindLetter(c.layout, QString::fromUtf8(c.word));
        // An unknown word comes back as a null QChar, which the case table writes as 0.
        EXPECT_EQ(l, c.letter ? QChar(c.letter) : QChar());
    }
    // Here an unknown word gives an empty string. 영세 is known and the longer 영세율 is not, so a word
    // is not matched by its beginning.
    const std::pair<const char*, const char*> vats[] = {
        {"포함", "I"}, {"별도", "O"}, {"면세", "N"},  {"영세", "Z"},
        {"없음", "E"}, {"과세", ""},  {"영세율", ""}, {"", ""}};
    for (const auto& [word, letter] : vats)
        EXPECT_EQ(dealimport::vatLetter(QString::fromUtf8(word)), QString::fromLatin1(letter))
            << word;
    // su_gmcode of each money kind.
    const std::pair<char, int> gm[] = {{'E', 1}, {'F', 3}, {'G', 4}, {'H', 2}};
    // The codes do not follow the order of the letters: F is 3 and H is 2. They are the numbers
    // expected in su_gmcode by the storing tests further down, so the two must change together.
    for (const auto& [letter, code] : gm) EXPECT_EQ(deal::kind(QChar(letter))->gmcode, code);
}

// A run ends as soon as the group text changes, and a group that turns up again later starts a new
// run. Groups 1, 1, 2, 1 make three runs, not two. The texts are compared as they are, so "1",
// "01" and "1 " all differ, and an empty list has no runs.
TEST_F(DealImportTest, RunsAreConsecutiveRowsWithTheSameGroupText) {
    struct Case {
        std::vector<const char*> groups;
        std::vector<std::pair<int, int>> runs;
    } cases[] = {
        {{"1", "1", "2", "1"}, {{0, 2}, {2, 1}, {3, 1}}},
        {{"1", "01", "1 "}, {{0, 1}, {1, 1}, {2, 1}}},
        {{"가", "가", "가"}, {{0, 3}}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        std::vector<Row> rows;
        for (const char* g : c.groups)
            rows.push_back(goodsRow(QString::fromUtf8(g), "2024-05-01", "매출", "C1", "P1", "볼펜",
                                    1, 1, 1, 0));
        std::vector<std::pair<int, int>> got;
        // A run is a start index, counted from 0, and a length. It holds no rows itself, so it has
        // a meaning only together with the list it was made from.
        for (const dealimport::Run& r : dealimport::runs(rows)) got.emplace_back(r.first, r.count);
        EXPECT_EQ(got, c.runs);
    }
}

// ---- writing

TEST_F(DealImportTest, GoodsRunsBecomeHeadersWithTheirLinesAndMoveBalancesAndStocks) {
    // The groups 1, 1, 2, 1 form three runs and so three headers over four lines. The last row
    // shares its group text with the first two but is stored as a deal of its own.
    const std::vector<Row> rows = {
        goodsRow("1", "2024-05-01", "매출", "C1", "P1", "볼펜", 2, 1000, 2000, 200, "포함",
                 "첫 거래"),
        // A later line's own date and kind give way to the first line's.
        goodsRow("1", "2024-05-09", "반입", "C1", "P2", "공책", -1, 500, -500, 0, "면세", "무시"),
        goodsRow("2", "2024-05-02", "매입", "C2", "X9", "직접 품목", 4, 250, 1000, 100, "별도"),
        goodsRow("1", "2024-05-03", "반입", "C1", "P1", "볼펜", -1, 1000, -1000, -100),
    };
    std::vector<Row> all = rows;
    all[2][dealimport::cDaCode] = QStringLiteral("D9");
    // The third row brings both an unknown product, X9, and an unknown employee, D9. Neither stops
    // the run: each is counted in the report and stored with its typed code and the number 0. An
    // unknown customer, in contrast, is refused.
    const dealimport::Report r = dealimport::run(dm, dealimport::goodsProfile(), all);
    EXPECT_EQ(r.headers, 3);
    EXPECT_EQ(r.records, 4);
    EXPECT_EQ(r.typedProducts, 1);
    EXPECT_EQ(r.unknownEmployees, 1);

    // A header takes its date, kind and memo from the first line of its run. Its detail is the
    // first product name plus the number of further lines, here 볼펜 외 1, and its sum adds the line
    // totals: 2200 - 500 = 1700. The coalesce makes a null visible as text, so it cannot pass for
    // an empty string.
    EXPECT_EQ(rows_("select cs_date, cs_cu_no, cs_cucode, cs_cunick, cs_da_no, cs_dacode, "
                    "cs_daname, cs_detail, cs_salesum, cs_gbcode_first, cs_memo, cs_myung, cs_tax, "
                    "coalesce(cs_maech, 'null') from maechul_sum order by cs_no"),
              (QStringList{
                  QStringLiteral(
                      "2024-05-01|%1|C1|가나상사|%2|D1|김담당|볼펜 외 1|1700|A|첫 거래|N|N|null")
                      .arg(c1)
                      .arg(d1),
                  QStringLiteral("2024-05-02|%1|C2|가나상사|0|D9|김담당|직접 품목|1100|B||N|N|null")
                      .arg(c2),
                  QStringLiteral("2024-05-03|%1|C1|가나상사|%2|D1|김담당|볼펜|-1100|D||N|N|null")
                      .arg(c1)
                      .arg(d1)}));
    EXPECT_EQ(
        rows_("select ch_date, ch_cu_no, ch_da_no, ch_pr_no, ch_pr_code, ch_pr_pummyung, "
              "ch_pr_gukuk, ch_pr_danwi, ch_salesu, ch_saledan, ch_salegum, ch_salevat, "
              "ch_salesum, ch_vat, ch_gbcode_first, ch_gbcode_last, "
              "coalesce(ch_maech, 'null'), ch_cucode, ch_dacode from maechul order by ch_no"),
        (QStringList{
            QStringLiteral(
                "2024-05-01|%1|%2|%3|P1|볼펜|규격|EA|2|1000|2000|200|2200|I|A|1|null|C1|D1")
                .arg(c1)
                .arg(d1)
                .arg(p1),
            QStringLiteral(
                "2024-05-01|%1|%2|%3|P2|공책|규격|EA|-1|500|-500|0|-500|N|A|1|null|C1|D1")
                .arg(c1)
                .arg(d1)
                .arg(p2),
            QStringLiteral(
                "2024-05-02|%1|0|0|X9|직접 품목|규격|EA|4|250|1000|100|1100|O|B|1|null|C2|D9")
                .arg(c2),
            QStringLiteral(
                "2024-05-03|%1|%2|%3|P1|볼펜|규격|EA|-1|1000|-1000|-100|-1100|I|D|1|null|C1|D1")
                .arg(c1)
                .arg(d1)
                .arg(p1)}));
    // Each line points at its own header.
    EXPECT_EQ(count("select count(*) from maechul m join maechul_sum s on s.cs_no = m.ch_dno and "
                    "s.cs_cu_no = m.ch_cu_no and s.cs_date = m.ch_date"),
              4);
    // The triggers: balances by the kinds' signs, stocks by the lines' quantities.
    const auto sign = [](char k) { return deal::kind(QChar(k))->balanceSign; };
    // The signs are looked up in the kind table instead of being written out, so the expected
    // figures follow that table.
    const auto stock = [](char k) { return deal::kind(QChar(k))->stockSign; };
    // C1 starts at 100000 and is moved by the two headers of its own, 1700 as A and -1100 as D.
    // C2's sum of 1100 as B belongs to another customer and must not show up here.
    EXPECT_EQ(scalar(QStringLiteral("select cu_nowwon from customer where cu_no = %1").arg(c1)),
              QString::number(100000 + sign('A') * 1700 + sign('D') * -1100));
    EXPECT_EQ(scalar(QStringLiteral("select cu_nowwon from customer where cu_no = %1").arg(c2)),
              QString::number(sign('B') * 1100));
    // P1 starts at 10 and appears in two runs. The return's quantity is already stored as -1, so
    // its stock sign is multiplied by -1 and not by 1.
    EXPECT_EQ(scalar(QStringLiteral("select pr_nowsu from product where pr_no = %1").arg(p1)),
              QString::number(10 + stock('A') * 2 + stock('D') * -1));
    EXPECT_EQ(scalar(QStringLiteral("select pr_nowsu from product where pr_no = %1").arg(p2)),
              QString::number(stock('A') * -1));

    // Importing the same rows again stores them again.
    dealimport::run(dm, dealimport::goodsProfile(), all);
    // Nothing recognises rows that were imported before: the second run adds another 3 headers and
    // 4 lines. A group text ties rows together within one run of the import and is no key to
    // stored deals.
    EXPECT_EQ(count("select count(*) from maechul_sum"), 6);
    EXPECT_EQ(count("select count(*) from maechul"), 8);
}

// run has to sign the rows itself and may not rely on the signs set at the reading, because the
// kind can change in between. From 2, -1000, 2000 and 200 with a total of 2200 it must store -2,
// 1000, -2000, -200 and -2200, and the header and the stock must follow the new signs.
TEST_F(DealImportTest, ARowMadeAReturnAfterTheReadingIsStoredSignedAsAReturn) {
    // The grid's 구분 changed from 매출 to 반입 after the reading signed the row.
    const Row edited = goodsRow("1", "2024-05-01", "반입", "C1", "P1", "볼펜", 2, -1000, 2000, 200);
    dealimport::run(dm, dealimport::goodsProfile(), {edited});
    EXPECT_EQ(row("select ch_salesu, ch_saledan, ch_salegum, ch_salevat, ch_salesum from maechul"),
              (QStringList{"-2", "1000", "-2000", "-200", "-2200"}));
    EXPECT_EQ(scalar("select cs_salesum from maechul_sum"), "-2200");
    EXPECT_EQ(scalar(QStringLiteral("select pr_nowsu from product where pr_no = %1").arg(p1)),
              QString::number(10 + deal::kind(u'D')->stockSign * -2));
}

// Rows of one settlement run share a header but may go to different books on different days. This
// is where they part from goods lines, which take over the date of the first line.
TEST_F(DealImportTest, SettlementRowsKeepTheirOwnBookDateAndAmount) {
    const std::vector<Row> rows = {
        settlementRow("1", "2024-05-01", "수금", "C1", "B1", "현금", 10000, "5월분"),
        settlementRow("1", "2024-05-03", "수금", "C1", "B2", "국민은행", 5000),
        settlementRow("2", "2024-05-04", "지불", "C2", "", "장부 없음", 700),
        settlementRow("3", "2024-05-05", "지불", "C2", "B9", "없는 장부", 300),
    };
    const dealimport::Report r = dealimport::run(dm, dealimport::settlementProfile(), rows);
    EXPECT_EQ(r.headers, 3);
    // B9 is counted because a code was typed that no book has. The row with an empty code is
    // stored without a book as well, but it is not counted, since nothing was typed that could be
    // unknown.
    EXPECT_EQ(r.unknownBooks, 1);
    // The first header adds 10000 and 5000 to 15000 under the first row's date. cs_myung and
    // cs_tax stay null for money, where a goods header has N in both.
    EXPECT_EQ(
        rows_("select cs_date, cs_cu_no, cs_detail, cs_salesum, cs_gbcode_first, cs_memo, "
              "coalesce(cs_myung, 'null'), coalesce(cs_tax, 'null'), "
              "coalesce(cs_maech, 'null') from maechul_sum order by cs_no"),
        (QStringList{QStringLiteral("2024-05-01|%1|현금 외 1|15000|E|5월분|null|null|null").arg(c1),
                     QStringLiteral("2024-05-04|%1|장부 없음|700|F||null|null|null").arg(c2),
                     QStringLiteral("2024-05-05|%1|없는 장부|300|F||null|null|null").arg(c2)}));
    // The second row keeps its own 2024-05-03 below a header dated 2024-05-01. Both rows without a
    // known book get the book number 0. The coalesce tells su_gbcode_last, which is null, from
    // su_maech, which is an empty string.
    EXPECT_EQ(
        rows_("select su_date, su_cu_no, su_bo_no, su_bocode, su_boname, su_won, "
              "su_gbcode_first, su_gmcode, coalesce(su_gbcode_last, 'null'), "
              "coalesce(su_maech, 'null') from sugum order by su_no"),
        (QStringList{QStringLiteral("2024-05-01|%1|%2|B1|현금|10000|E|1|null|").arg(c1).arg(b1),
                     QStringLiteral("2024-05-03|%1|%2|B2|국민은행|5000|E|1|null|").arg(c1).arg(b2),
                     QStringLiteral("2024-05-04|%1|0||장부 없음|700|F|3|null|").arg(c2),
                     QStringLiteral("2024-05-05|%1|0|B9|없는 장부|300|F|3|null|").arg(c2)}));
    // The join leaves out the date that the goods test compares, because a settlement row may have
    // another day than its header. With the date included, the second row would drop out and the
    // count would be 3.
    EXPECT_EQ(count("select count(*) from sugum u join maechul_sum s on s.cs_no = u.su_dno and "
                    "s.cs_cu_no = u.su_cu_no"),
              4);
    // Each book moves by its own rows; the customers by the kinds' signs.
    EXPECT_EQ(scalar(QStringLiteral("select bo_prbalance from books where bo_no = %1").arg(b1)),
              "15000");
    // B2 takes only the 5000 of its own row and not the header's 15000.
    EXPECT_EQ(scalar(QStringLiteral("select bo_prbalance from books where bo_no = %1").arg(b2)),
              "5000");
    // The customer moves by both rows together, whichever book they went to.
    EXPECT_EQ(scalar(QStringLiteral("select cu_nowwon from customer where cu_no = %1").arg(c1)),
              QString::number(100000 + deal::kind(u'E')->balanceSign * 15000));
}

// The three types of the first run differ, yet they share one header, because the group text alone
// decides where a run ends. Each money row keeps its own type, date and amount.
TEST_F(DealImportTest, DiscountRowsCarryTheirOwnKind) {
    const std::vector<Row> rows = {
        discountRow("1", "2024-05-01", "수할", "C1", "장려금", 300),
        discountRow("1", "2024-05-02", "수할", "C1", "에누리", 200),
        discountRow("1", "2024-05-03", "수할", "C1", "지원금", 100),
        discountRow("2", "2024-05-04", "지할", "C2", "지원금", 50, "메모"),
    };
    dealimport::run(dm, dealimport::discountProfile(), rows);
    // The detail is built from the type word, as there is no product or book to name: 장려금 and two
    // more rows make 장려금 외 2, with 300 + 200 + 100 = 600.
    EXPECT_EQ(
        rows_("select cs_date, cs_detail, cs_salesum, cs_gbcode_first, cs_memo, "
              "coalesce(cs_myung, 'null') from maechul_sum order by cs_no"),
        (QStringList{"2024-05-01|장려금 외 2|600|G||null", "2024-05-04|지원금|50|H|메모|null"}));
    // The type is stored as a digit in su_gbcode_last: 에누리 is 1, 장려금 is 2 and 지원금 is 3. A discount
    // has no book at all, so su_bo_no is null and shows as -1, unlike the 0 of a settlement whose
    // book was not found.
    EXPECT_EQ(rows_("select su_date, su_won, su_gbcode_first, su_gbcode_last, su_gmcode, "
                    "coalesce(su_bo_no, -1), su_dacode, coalesce(su_maech, 'null') from sugum "
                    "order by su_no"),
              (QStringList{"2024-05-01|300|G|2|4|-1|D1|", "2024-05-02|200|G|1|4|-1|D1|",
                           "2024-05-03|100|G|3|4|-1|D1|", "2024-05-04|50|H|3|2|-1|D1|"}));
}

// Customer, employee and book names and codes that are too long are shortened without a word,
// whereas a long product name, unit or memo is refused. Lengths count bytes, and a Hangul syllable
// takes two, so a limit in characters would let through twice as much.
TEST_F(DealImportTest, LongNamesAndCodesAreCutToTheirBytes) {
    const QString name50 = QString(25, u'가');                       // 50 bytes
    const QString code25 = QStringLiteral("D") + QString(24, u'9');  // no employee has it
    Row g = goodsRow("1", "2024-05-01", "매출", "C1", "P1", "볼펜", 1, 1, 1, 0);
    g[dealimport::cCuName] = name50;
    g[dealimport::cDaCode] = code25;
    g[dealimport::cDaName] = name50;
    dealimport::run(dm, dealimport::goodsProfile(), {g});
    // The customer name is cut to 40 bytes, which is 20 syllables, the employee name to 30 bytes
    // or 15 syllables, and the code to 20 bytes.
    EXPECT_EQ(row("select cs_cunick, cs_dacode, cs_daname, cs_da_no from maechul_sum"),
              (QStringList{QString(20, u'가'), code25.left(20), QString(15, u'가'), "0"}));
    EXPECT_EQ(row("select ch_cunick, ch_dacode, ch_daname from maechul"),
              (QStringList{QString(20, u'가'), code25.left(20), QString(15, u'가')}));

    Row s = settlementRow("1", "2024-05-01", "수금", "C1", QStringLiteral("B") + QString(24, u'1'),
                          name50, 10);
    dealimport::run(dm, dealimport::settlementProfile(), {s});
    // The book code is cut to 20 bytes and the book name to 30. The uncut name of 50 bytes still
    // fits the header's detail, which takes up to 100, so the two columns differ for the same row.
    EXPECT_EQ(row("select su_bocode, su_boname, su_bo_no from sugum"),
              (QStringList{QStringLiteral("B") + QString(19, u'1'), QString(15, u'가'), "0"}));
    // The header's detail keeps the book name whole.
    EXPECT_EQ(scalar("select cs_detail from maechul_sum where cs_gbcode_first = 'E'"), name50);
}

// In each case a good row of group 1 comes first, so a run that could have been stored stands
// before the refused one. The tables must still be empty afterwards, which means that one bad
// record holds back the whole import and not just its own run.
TEST_F(DealImportTest, ARefusedRecordStoresNothingOfAnyRun) {
    using dealimport::Profile;
    const Row okGoods = goodsRow("1", "2024-05-01", "매출", "C1", "P1", "볼펜", 1, 1, 1, 0);
    // Gives a valid row of group 2 with a single cell replaced, so that the replaced cell is what
    // the refusal must name. The group differs from the good row's, which puts the two into
    // separate runs.
    auto goodsWith = [](int column, const QVariant& v) {
        Row r = goodsRow("2", "2024-05-02", "매출", "C2", "P2", "공책", 1, 1, 1, 0);
        r[column] = v;
        return r;
    };
    const Row okMoney = settlementRow("1", "2024-05-01", "수금", "C1", "B1", "현금", 10);
    auto moneyWith = [](int column, const QVariant& v) {
        Row r = settlementRow("2", "2024-05-02", "지불", "C2", "B2", "국민은행", 10);
        r[column] = v;
        return r;
    };
    const Row okDiscount = discountRow("1", "2024-05-01", "수할", "C1", "에누리", 10);
    auto discountWith = [](int column, const QVariant& v) {
        Row r = discountRow("2", "2024-05-02", "지할", "C2", "장려금", 10);
        r[column] = v;
        return r;
    };
    struct Case {
        const char* name;
        Profile profile;
        std::vector<Row> rows;
        // An index into rows, counted from 0. The reason text counts from 1, so the unknown
        // customer at index 1 is reported there as the 2nd line.
        int row;            // the record named
        const char* name_;  // its 품명 or 장부코드
        const char* reasonPart;
    };
    // Also of group 2, so behind a valid row of that group it becomes the second line of one run.
    // The tax word must be checked on every line, and not only on the first, which provides the
    // header.
    Row secondLine = goodsWith(dealimport::gTax, QStringLiteral("과세"));
    // The lengths lie just over the limits: 20 syllables and one letter are 41 bytes against 40,
    // and 16 syllables are 32 against 30. The long book name is 98 bytes and would fit the detail
    // alone. With a second row in the run " 외 1" adds 5 more, and 103 exceeds 100.
    const Case cases[] = {
        {"구분 outside the list",
         Profile(dealimport::goodsProfile()),
         {okGoods, goodsWith(dealimport::cKind, QStringLiteral("판매"))},
         1,
         "공책",
         "구분의 '판매'는 쓸 수 없는 값입니다. (매출, 매입, 반출, 반입 중 하나)"},
        {"과세구분 outside the list on a later line",
         dealimport::goodsProfile(),
         {okGoods, goodsWith(dealimport::cGroup, QStringLiteral("2")), secondLine},
         2,
         "공책",
         "과세구분의 '과세'는 쓸 수 없는 값입니다."},
        {"a date that is no day",
         dealimport::goodsProfile(),
         {okGoods, goodsWith(dealimport::cDate, QStringLiteral("2024-02-30"))},
         1,
         "공책",
         "날짜 '2024-02-30'은 yyyy-mm-dd 형식의 날짜가 아닙니다."},
        {"a date of another shape",
         dealimport::goodsProfile(),
         {okGoods, goodsWith(dealimport::cDate, QStringLiteral("2024/05/02"))},
         1,
         "공책",
         "형식의 날짜가 아닙니다"},
        {"an empty date",
         dealimport::goodsProfile(),
         {okGoods, goodsWith(dealimport::cDate, QString())},
         1,
         "공책",
         "형식의 날짜가 아닙니다"},
        {"a customer code of no customer",
         dealimport::goodsProfile(),
         {okGoods, goodsWith(dealimport::cCuCode, QStringLiteral("C9"))},
         1,
         "공책",
         "2번째 줄의 거래처코드 'C9'는 등록되지 않은 거래처입니다."},
        {"a product name over 40 bytes",
         dealimport::goodsProfile(),
         {okGoods, goodsWith(dealimport::gPrName, QString(20, u'가') + u'a')},
         1,
         "",
         "품명은 40바이트(한글 20자)까지 입력할 수 있습니다."},
        {"a memo over 100 bytes",
         dealimport::goodsProfile(),
         {okGoods, goodsWith(dealimport::gMemo, QString(101, u'a'))},
         1,
         "공책",
         "메모는 100바이트(한글 50자)까지 입력할 수 있습니다."},
        {"a unit over 30 bytes",
         dealimport::goodsProfile(),
         {okGoods, goodsWith(dealimport::gDanwi, QString(16, u'가'))},
         1,
         "공책",
         "단위는 30바이트"},
        {"a character the code page cannot hold",
         dealimport::goodsProfile(),
         {okGoods, goodsWith(dealimport::gGukuk, QStringLiteral("규격😀"))},
         1,
         "공책",
         "규격의 '😀' 글자는 저장할 수 없는 글자입니다."},
        {"an empty group in the grid",
         dealimport::goodsProfile(),
         {okGoods, goodsWith(dealimport::cGroup, QString())},
         1,
         "공책",
         "그룹이 비어 있습니다."},
        {"a settlement of 0",
         dealimport::settlementProfile(),
         {okMoney, moneyWith(dealimport::sSum, 0.0)},
         1,
         "B2",
         "결제액이 0보다 커야 합니다."},
        {"a settlement kind of the discounts",
         dealimport::settlementProfile(),
         {okMoney, moneyWith(dealimport::cKind, QStringLiteral("수할"))},
         1,
         "B2",
         "구분의 '수할'은 쓸 수 없는 값입니다. (수금, 지불 중 하나)"},
        {"a book name too long for the header's detail",
         dealimport::settlementProfile(),
         {okMoney, moneyWith(dealimport::sBoName, QString(49, u'가')),
          moneyWith(dealimport::sBoName, QStringLiteral("현금"))},
         1,
         "B2",
         "거래내용(장부명)은 100바이트"},
        {"a negative discount",
         dealimport::discountProfile(),
         {okDiscount, discountWith(dealimport::dSum, -5.0)},
         1,
         "",
         "할인액이 0보다 커야 합니다."},
        {"a discount kind outside the list",
         dealimport::discountProfile(),
         {okDiscount, discountWith(dealimport::dType, QStringLiteral("할인"))},
         1,
         "",
         "할인종류의 '할인'은 쓸 수 없는 값입니다. (에누리, 장려금, 지원금 중 하나)"},
        {"the discount layout's long kind word",
         dealimport::discountProfile(),
         {okDiscount, discountWith(dealimport::cKind, QStringLiteral("수금할인"))},
         1,
         "",
         "구분의 '수금할인'은 쓸 수 없는 값입니다. (수할, 지할 중 하나)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const dealimport::Failure f = fails(c.profile, c.rows);
        EXPECT_EQ(f.row, c.row);
        // The group is compared with that of the record named, so the failure must describe this
        // very row. For the case with an empty group the expected text is empty too.
        EXPECT_EQ(f.group, c.rows[c.row][dealimport::cGroup].toString());
        if (c.profile.layout != dealimport::Layout::Discount && *c.name_)
            EXPECT_EQ(f.name, QString::fromUtf8(c.name_));
        EXPECT_TRUE(f.reason.contains(QString::fromUtf8(c.reasonPart))) << f.reason.toStdString();
        // whole marks a failure that belongs to no single record. These refusals each have one, so
        // the flag must stay false for the message to give the place.
        EXPECT_FALSE(f.whole);
        // Checked after each case, as all of them share one database and a row left behind by one
        // would spoil the count for the next.
        EXPECT_EQ(stored(), 0);
    }
}

// Covers a failure that comes up during the writing and not in the checks before it. The run of
// group 1 has been written by that time, so only a rollback across all runs can leave the tables
// empty.
TEST_F(DealImportTest, AnEngineFailureInALaterRunRollsBackTheRunsBefore) {
    // The database refuses a quantity the checks let through; the first run is written by then.
    exec({"alter table maechul add constraint test_su_limit check (ch_salesu < 1000)"});
    const std::vector<Row> rows = {
        goodsRow("1", "2024-05-01", "매출", "C1", "P1", "볼펜", 1, 1, 1, 0),
        goodsRow("2", "2024-05-02", "매출", "C2", "P1", "볼펜", 1, 1, 1, 0),
        goodsRow("2", "2024-05-02", "매출", "C2", "P2", "공책", 5000, 1, 1, 0),
    };
    const dealimport::Failure f = fails(dealimport::goodsProfile(), rows);
    EXPECT_EQ(f.group, "2");
    // The index counts through the whole list and not within the run, where the failing line would
    // be 1. The grid can use it directly to find the record.
    EXPECT_EQ(f.row, 2);
    EXPECT_EQ(f.name, "공책");
    // The wording belongs to the database engine, so the test asks only that there is a reason.
    EXPECT_FALSE(f.reason.isEmpty());
    EXPECT_EQ(stored(), 0);
    // The first line of each run sold one P1. The stock is back at 10, so the changes made by the
    // triggers are undone along with the rows.
    EXPECT_EQ(scalar(QStringLiteral("select pr_nowsu from product where pr_no = %1").arg(p1)),
              "10");
}

// ---- messages

// The templates hold the group, the codes and the words as text (a code typed 0042 stays 0042);
// the date and the figures stay general, so that a typed date or amount is read as one.
TEST_F(DealImportTest, TemplatesKeepTheirCodesAsText) {
    // Lists the column indexes from 0 to count - 1 without the general ones. For the 10 discount
    // columns without 1 and 8 it gives 0, 2 to 7, and 9.
    auto allBut = [](int count, std::set<int> general) {
        std::set<int> out;
        for (int c = 0; c < count; ++c)
            if (!general.count(c)) out.insert(c);
        return out;
    };
    // Column 1 is the date in all three layouts. The other general columns are the figures: 11 to
    // 15 run from quantity to total for goods, and 9 and 8 are the settlement and discount
    // amounts.
    const struct {
        dealimport::Profile profile;
        std::set<int> texts;
    } templates[] = {
        {dealimport::goodsProfile(), allBut(18, {1, 11, 12, 13, 14, 15})},
        {dealimport::settlementProfile(), allBut(11, {1, 9})},
        {dealimport::discountProfile(), allBut(10, {1, 8})},
    };
    for (const auto& t : templates) {
        SCOPED_TRACE(t.profile.sheet.templateFile.toStdString());
        // The highest text index plus one equals the number of columns, because the last column,
        // the memo, is text in each layout. If a figure were ever put last, this sum would come
        // out too small.
        ASSERT_EQ(t.profile.sheet.columns.size(), size_t(*t.texts.rbegin() + 1));
        EXPECT_EQ(testsupport::textColumns(masterdata::ensureTemplate(t.profile.sheet)), t.texts);
    }
}

// The texts are compared whole, including the '\r' line breaks. The failures and reports are built
// by hand, so no sheet or stored data takes part.
TEST_F(DealImportTest, MessagesOfTheThreeImports) {
    const dealimport::Profile g = dealimport::goodsProfile();
    const dealimport::Profile s = dealimport::settlementProfile();
    const dealimport::Profile d = dealimport::discountProfile();
    EXPECT_EQ(dealimport::loadCompleteMessage(g),
              "거래(매입, 매출, 반입, 반출) LIST 불러오기 완료.");
    EXPECT_EQ(dealimport::loadCompleteMessage(s), "결제(수금, 지불) LIST 불러오기 완료.");
    EXPECT_EQ(dealimport::loadCompleteMessage(d), "할인(수금할인, 지불할인) LIST 불러오기 완료.");
    // The number given to LoadFailure goes into the text twice and unchanged. It is the sheet row,
    // so the caller must not pass an index into the loaded rows.
    EXPECT_EQ(masterimport::loadErrorMessage(s.sheet, masterimport::LoadFailure(7, QString())),
              "[오류 위치]\r엑셀 문서 7 열\r\r예기치 않은 오류가 발생하여 엑셀 문서의 결제LIST "
              "가져오기를 완료하지 못했습니다.\r엑셀 문서 7 열의 데이터를 확인하시고 수정하신 뒤 "
              "다시 작업을 진행하시오.");
    EXPECT_EQ(masterimport::loadErrorMessage(g.sheet, masterimport::LoadFailure(3, QString())),
              "[오류 위치]\r엑셀 문서 3 열\r\r예기치 않은 오류가 발생하여 엑셀 문서의 거래LIST "
              "가져오기를 완료하지 못했습니다.\r엑셀 문서 3 열의 데이터를 확인하시고 수정하신 뒤 "
              "다시 작업을 진행하시오.");

    const dealimport::Failure f(0, "7", "볼펜", QString());
    EXPECT_EQ(dealimport::importErrorMessage(g, f),
              "[오류 위치]\r그룹 = 7\r품명 = 볼펜\r\r예기치 않은 오류가 발생하여 거래 등록을 "
              "완료하지 못했습니다.\r품명이 볼펜 인 데이터를 확인하시고 수정하신 뒤 다시 작업을 "
              "진행하시오.");
    // The settlement layout labels the name as a book code, where goods call it a product name. A
    // reason is added at the end after an empty line, and when it is empty, as in the case before,
    // that gap is left out too.
    EXPECT_EQ(dealimport::importErrorMessage(s, dealimport::Failure(0, "7", "B1", "이유")),
              "[오류 위치]\r그룹 = 7\r장부코드 = B1\r\r예기치 않은 오류가 발생하여 결제 등록을 "
              "완료하지 못했습니다.\r장부코드가 B1 인 데이터를 확인하시고 수정하신 뒤 다시 작업을 "
              "진행하시오.\r\r이유");
    // The same failure carries 볼펜 as its name, but a discount has no such column. The message
    // leaves the name out and points to the group instead.
    EXPECT_EQ(dealimport::importErrorMessage(d, f),
              "[오류 위치]\r그룹 = 7\r\r예기치 않은 오류가 발생하여 할인 등록을 완료하지 "
              "못했습니다.\r그룹이 7 인 데이터를 확인하시고 수정하신 뒤 다시 작업을 진행하시오.");
    // With whole set, the reason is the entire message. There is no record to point at, and a
    // place made from row -1 and empty texts would mislead the user.
    EXPECT_EQ(dealimport::importErrorMessage(d, dealimport::Failure(-1, {}, {}, "잠김", true)),
              "잠김");
    // A cell of a megabyte is named by its first 40 characters, not repeated whole.
    const QString huge(1 << 20, QChar(u'가'));
    const QString cut = QString(40, QChar(u'가')) + QStringLiteral("…");
    const QString m = dealimport::importErrorMessage(g, dealimport::Failure(0, huge, huge, {}));
    EXPECT_EQ(m, QStringLiteral("[오류 위치]\r그룹 = %1\r품명 = %1\r\r예기치 않은 오류가 발생하여 "
                                "거래 등록을 완료하지 못했습니다.\r품명이 %1 인 데이터를 "
                                "확인하시고 수정하신 뒤 다시 작업을 진행하시오.")
                     .arg(cut));

    dealimport::Report r;
    // With all counters at 0 the message is one sentence; a counter adds its line only when it is
    // above 0.
    EXPECT_EQ(dealimport::completionMessage(g, r), "거래 등록을 완료 하였습니다.");
    EXPECT_EQ(dealimport::completionMessage(d, r), "할인 등록을 완료 하였습니다.");
    r.typedProducts = 2;
    r.unknownEmployees = 1;
    EXPECT_EQ(dealimport::completionMessage(g, r),
              "거래 등록을 완료 하였습니다.\r\r등록되지 않은 품목코드의 2건은 직접 입력한 "
              "품목으로 저장했습니다.\r등록되지 않은 사원코드의 1건은 담당사원 없이 저장했습니다.");
    // Clears the product and employee counts set above, which would otherwise add their own lines
    // to the settlement message.
    r = {};
    r.unknownBooks = 3;
    EXPECT_EQ(
        dealimport::completionMessage(s, r),
        "결제 등록을 완료 하였습니다.\r\r등록되지 않은 장부코드의 3건은 장부 없이 저장했습니다.");
}

}  // namespace

/*
 * Exercises the import of master records from spreadsheets in its two stages: load turns sheet
 * cells into typed rows by a profile, and run writes those rows to the database. Load stops with a
 * LoadFailure that carries the sheet's own row number, counted from 1 with the header. Run looks
 * up each code, then inserts, updates or skips the row with a notice, or throws an ImportFailure
 * with the row's index from 0 and leaves nothing written. Load tests write a real file first,
 * while run tests pass rows built in memory and so reach run's own checks without those of load. A
 * row is addressed by position, index 0 being column A.
 */
#include <gtest/gtest.h>

#include "common/data/dbmdl.h"
#include "masterdata/MasterImport.h"
#include "platform/sheet/CellSheet.h"
#include "platform/sheet/SheetReader.h"
#include "support/TestData.h"
#include "support/XlsWriter.h"
#include "support/XlsxParts.h"

namespace {

using masterimport::Row;
using namespace testsupport;

// A customer row of the layout: code, names, the letters, balances and the two link codes.
Row customer(const QString& code, const QString& nick, const QString& gubun = "O", double won = 0,
             const QString& daCode = {}, const QString& boCode = {}) {
    // All 28 columns start as empty text, not null, so a test sets only what it needs. Index and
    // sheet column match: 11 is L, 14 is O (기초잔액) and 15 is P (적정잔액).
    Row r(28, QString());
    r[0] = code;
    r[1] = nick;
    r[2] = nick + QStringLiteral(" 상호");
    r[11] = gubun;
    r[12] = QStringLiteral("A");
    r[13] = QStringLiteral("I");
    r[14] = won;
    r[15] = 0.0;
    r[25] = QStringLiteral("메모");
    r[26] = daCode;
    r[27] = boCode;
    return r;
}

Row product(const QString& code, const QString& name, double su = 0, const QString& group = {}) {
    // The layout has 17 columns, A to Q. As in customer(), a test can spoil one cell afterwards by
    // its index.
    Row r(17, QString());
    r[0] = code;
    r[1] = name;
    r[2] = QStringLiteral("규격");
    r[3] = QStringLiteral("EA");
    // Each number column gets its own value, so a mix-up of columns would show: column 4 holds
    // 400, column 10 holds 1000. The loop also fills column 11, which is why the stock is set
    // after it.
    for (int c = 4; c <= 13; ++c) r[c] = double(c * 100);
    r[11] = su;
    r[14] = QStringLiteral("I");
    r[15] = QStringLiteral("메모");
    r[16] = group;
    return r;
}

class MasterImportTest : public DataTest {
  protected:
    int count(const QString& sql) { return scalar(sql).toInt(); }
    masterimport::Report run(const masterimport::Profile& p, const std::vector<Row>& rows) {
        // The member has the same name as the function it calls and hides it inside the class, so
        // the call has to be qualified.
        return masterimport::run(dm, p, rows);
    }
    // Runs and expects a failure at the given row; returns its message.
    masterimport::ImportFailure fails(const masterimport::Profile& p,
                                      const std::vector<Row>& rows) {
        try {
            masterimport::run(dm, p, rows);
        } catch (const masterimport::ImportFailure& f) {
            // Returned as a copy, since the caught object ends with the handler. Other exception
            // types are not caught here and fail the test by themselves.
            return f;
        }
        // This records the failure but does not leave the function, so a result is still needed.
        // Its row of -1 matches no index a test expects.
        ADD_FAILURE() << "the run did not fail";
        return masterimport::ImportFailure(-1, {}, {}, {});
    }
};

// ---- load

TEST_F(MasterImportTest, LoadSkipsBlankCodesTrimsTheStartOnlyAndReadsCodesAsText) {
    const auto p = masterimport::accountTitleProfile();
    // The header is sheet row 1, so the data are rows 2 to 7. Row 3 has a code of blanks only, row
    // 4 is empty and row 5 has no code cell; these are passed over, leaving rows 2, 6 and 7.
    const std::vector<sheet::CellRow> rows = {
        {QStringLiteral("코드"), QStringLiteral("항목"), QStringLiteral("기초금액")},
        {QStringLiteral("0010"), QStringLiteral("  교통비  "), 1500.0},
        {QStringLiteral("   "), QStringLiteral("무시"), 1.0},
        {},
        {QVariant(), QStringLiteral("코드 없음"), 2.0},
        {7.0, QStringLiteral("\t식대"), QVariant()},
        {QStringLiteral(" 0012"), QStringLiteral("잡비"), QStringLiteral("1,200")},
    };
    const QString x = home() + QStringLiteral("/items.xlsx");
    sheet::writeCells(x, QStringLiteral("s"), rows);
    // The same cells are written once more in the old binary format, whose writer has its own cell
    // type: null becomes an empty cell, text stays text and the rest become numbers. Both files
    // must load alike.
    XlsRows xr;
    for (const auto& row : rows) {
        std::vector<XlsCell> line;
        for (const QVariant& v : row)
            line.push_back(v.isNull()                         ? XlsCell()
                           : v.typeId() == QMetaType::QString ? XlsCell(v.toString())
                                                              : XlsCell(v.toDouble()));
        xr.push_back(line);
    }
    const QString l = home() + QStringLiteral("/items.xls");
    writeXls(l, xr);
    for (const QString& path : {x, l}) {
        SCOPED_TRACE(path.toStdString());
        int steps = 0;
        // The callback runs once for each data row, skipped ones included: seven rows less the
        // header give 6 steps, though only 3 rows are loaded.
        const auto loaded = masterimport::load(p, sheet::readSheet(path), [&] { ++steps; });
        EXPECT_EQ(steps, 6);
        ASSERT_EQ(loaded.rows.size(), 3u);
        // The original row numbers are kept beside the rows. After skipping, the position in the
        // list no longer tells where a record stood in the sheet: index 1 came from row 6.
        EXPECT_EQ(loaded.sheetRows, (std::vector<int>{2, 6, 7}));
        EXPECT_EQ(loaded.rows[0][0].toString(), QStringLiteral("0010"));
        // Only the start is trimmed; the two blanks at the end survive. The tab before 식대 below
        // goes the same way as leading blanks.
        EXPECT_EQ(loaded.rows[0][1].toString(), QStringLiteral("교통비  "));
        EXPECT_DOUBLE_EQ(loaded.rows[0][2].toDouble(), 1500);
        // A code typed as a number is read as the text 7, without decimals and without padding to
        // four digits.
        EXPECT_EQ(loaded.rows[1][0].toString(), QStringLiteral("7"));
        EXPECT_EQ(loaded.rows[1][1].toString(), QStringLiteral("식대"));
        EXPECT_DOUBLE_EQ(loaded.rows[1][2].toDouble(), 0);  // an empty numeric cell reads 0
        EXPECT_EQ(loaded.rows[2][0].toString(), QStringLiteral("0012"));
        // The text "1,200" is accepted as a number, with the comma taken as a thousands separator.
        EXPECT_DOUBLE_EQ(loaded.rows[2][2].toDouble(), 1200);
    }
}

TEST_F(MasterImportTest, LoadStopsAtTextInANumericColumnOrAnUnreadableCell) {
    const QString l = home() + QStringLiteral("/bad.xls");
    // A row of -1 marks a case that must load without failure. Otherwise row is the sheet row of
    // the bad cell: in the second case 없음 stands in C3, so row 3 and column C are expected.
    struct Case {
        const char* name;
        XlsRows rows;
        int row;
        const char* reasonPart;
    } cases[] = {
        {"header only", {{"코드", "항목", "기초금액"}}, -1, ""},
        {"text in a number column",
         {{"코드"}, {"0010", "a", 1}, {"0011", "b", "없음"}},
         3,
         "C열(기초금액)"},
        {"a formula", {{"코드"}, {"0010", "a", XlsCell::formula(3)}}, 2, "수식"},
        {"a true/false code",
         {{"코드"}, {"0010", "a", 1}, {XlsCell::boolean(true), "b", 1}},
         3,
         "A열(코드)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeXls(l, c.rows);
        try {
            const auto loaded =
                masterimport::load(masterimport::accountTitleProfile(), sheet::readSheet(l));
            // Reached only when load did not throw. For a case that should have failed, c.row is 2
            // or 3 and this expectation reports it.
            EXPECT_EQ(c.row, -1);
            EXPECT_TRUE(loaded.rows.empty());
        } catch (const masterimport::LoadFailure& f) {
            EXPECT_EQ(f.sheetRow, c.row);
            EXPECT_TRUE(f.reason.contains(QString::fromUtf8(c.reasonPart)))
                << f.reason.toStdString();
            // The failure holds only the place and the reason; the text shown to the user is put
            // together from it and the profile. It starts with the position, using a carriage
            // return as its line break.
            const QString m =
                masterimport::loadErrorMessage(masterimport::accountTitleProfile(), f);
            EXPECT_TRUE(m.startsWith(QStringLiteral("[오류 위치]\r엑셀 문서 %1 열").arg(c.row)));
        }
    }
}

TEST_F(MasterImportTest, NumbersBeyondTheExactRangeAndDamagedCellsStopTheLoadNamingRowAndColumn) {
    const QString x = home() + QStringLiteral("/range.xlsx");
    // 1,048,576 digits. Besides being out of range as a number, the cell tests that its content is
    // not copied whole into the error message.
    const QByteArray megabyte(1 << 20, '7');
    // Row 2 is good; row 3 holds the case in column `col` of the layout.
    struct Case {
        const char* name;
        masterimport::Profile profile;
        QByteArray cell;  // the XML of the cell at `ref`
        const char* columnPart;
    };
    // The limit is 2^53 = 9007199254740992, up to which a double holds every whole number exactly.
    // 2^53 + 1 has no double of its own, so 2^53 + 2 is the nearest larger value that can be
    // tested. The cases cover both signs, numbers stored as text, and cells that cannot be read at
    // all.
    const Case cases[] = {
        {"1e300 opening balance", masterimport::customerProfile(), "<c r=\"O3\"><v>1E+300</v></c>",
         "O열(기초잔액)"},
        {"-1e300 opening balance", masterimport::customerProfile(),
         "<c r=\"O3\"><v>-1E+300</v></c>", "O열(기초잔액)"},
        {"2^53 + 2 safe balance", masterimport::customerProfile(),
         "<c r=\"P3\"><v>9007199254740994</v></c>", "P열(적정잔액)"},
        {"1e300 as text", masterimport::customerProfile(),
         "<c r=\"O3\" t=\"inlineStr\"><is><t>1e300</t></is></c>", "O열(기초잔액)"},
        {"1e300 stock", masterimport::productProfile(), "<c r=\"L3\"><v>1E+300</v></c>",
         "L열(기초재고)"},
        {"1e300 price", masterimport::productProfile(), "<c r=\"E3\"><v>1E300</v></c>",
         "E열(입고가)"},
        {"a megabyte of digits as text", masterimport::productProfile(),
         "<c r=\"E3\" t=\"inlineStr\"><is><t>" + megabyte + "</t></is></c>", "E열(입고가)"},
        {"a megabyte of digits as a number", masterimport::productProfile(),
         "<c r=\"E3\"><v>" + megabyte + "</v></c>", "E열(입고가)"},
        {"a formula without its value", masterimport::productProfile(),
         "<c r=\"F3\"><f>E3*2</f></c>", "F열(출고가A)"},
        {"text in a number cell", masterimport::productProfile(), "<c r=\"F3\"><v>abc</v></c>",
         "F열(출고가A)"},
        {"a shared string that is not there", masterimport::productProfile(),
         "<c r=\"B3\" t=\"s\"><v>7</v></c>", "B열(품명)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One sheet serves both profiles. Row 2 carries the limits themselves: O2 is the opening
        // balance for customers and L2 the stock for products, so a check that refused the limit
        // would report row 2 and not row 3. The list at the end holds three shared strings,
        // numbered 0 to 2, so the case that asks for number 7 points past its end.
        writeXlsxRows(x,
                      "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>"
                      "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>1</v></c><c r=\"O2\"><v>9007199254740992"
                      "</v></c><c r=\"L2\"><v>-9007199254740992</v></c></row>"
                      "<row r=\"3\"><c r=\"A3\" t=\"s\"><v>2</v></c>" +
                          c.cell + "</row>",
                      {"코드", "C1", "C2"});
        try {
            masterimport::load(c.profile, sheet::readSheet(x));
            // Load returning normally is the error here. The call only records it, and the loop
            // goes on with the next case.
            ADD_FAILURE() << "loaded";
        } catch (const masterimport::LoadFailure& f) {
            EXPECT_EQ(f.sheetRow, 3);
            EXPECT_TRUE(f.reason.contains(QString::fromUtf8(c.columnPart)))
                << f.reason.left(300).toStdString();
            const QString m = masterimport::loadErrorMessage(c.profile, f);
            EXPECT_TRUE(m.startsWith(QStringLiteral("[오류 위치]\r엑셀 문서 3 열")));
            // The message must stay short whatever the cell holds, the megabyte cases included.
            // The output on failure is cut as well, to keep the test log readable.
            EXPECT_LE(m.size(), 400) << m.left(500).toStdString();
        }
    }
    // The limits themselves are taken.
    writeXlsxRows(x,
                  "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>0</v></c><c r=\"O2\"><v>9007199254740992"
                  "</v></c><c r=\"P2\"><v>-9007199254740992</v></c></row>",
                  {"C1"});
    // This sheet has no row 1, yet its row 2 is loaded as data: the header is recognised by its
    // row number, not as the first row found. P2 holds the negative limit, which is taken too.
    const auto loaded = masterimport::load(masterimport::customerProfile(), sheet::readSheet(x));
    ASSERT_EQ(loaded.rows.size(), 1u);
    EXPECT_EQ(loaded.rows[0][14].toDouble(), 9007199254740992.0);
}

TEST_F(MasterImportTest, ARowEditedBeyondTheExactRangeFailsItsRunAndNothingIsWritten) {
    // The value is put into the row after the loading stage, as an edit would, so run has to check
    // the range again for itself.
    Row big = customer(QStringLiteral("C2"), QStringLiteral("큰"), QStringLiteral("O"), 1e300);
    const auto f = fails(masterimport::customerProfile(),
                         {customer(QStringLiteral("C1"), QStringLiteral("가")), big});
    // The index counts from 0 within the rows passed in, so 1 is the second one. It is not a sheet
    // row as in LoadFailure.
    EXPECT_EQ(f.row, 1);
    EXPECT_EQ(f.code, QStringLiteral("C2"));
    EXPECT_TRUE(f.reason.contains(QStringLiteral("기초잔액"))) << f.reason.toStdString();
    // C1 is valid and comes first, but it is not kept either: the run is one transaction.
    EXPECT_EQ(count("select count(*) from customer where cu_code in ('C1', 'C2')"), 0);
    // The same check on the other layout, with a value too far below zero.
    Row stock = product(QStringLiteral("P1"), QStringLiteral("품"), -1e300);
    const auto g = fails(masterimport::productProfile(), {stock});
    EXPECT_TRUE(g.reason.contains(QStringLiteral("기초재고"))) << g.reason.toStdString();
    EXPECT_EQ(count("select count(*) from product where pr_code = 'P1'"), 0);
}

// ---- the layouts

TEST_F(MasterImportTest, CustomerInsertAndUpdateColumnSets) {
    // The sheet names links by code while the tables store keys, so both targets must exist before
    // the run. Their keys are read back below for comparison.
    exec({"insert into damdang (da_code, da_name) values ('E01', '김사원')",
          "insert into books (bo_code, bo_name, bo_type, bo_bgbalance, bo_prbalance) "
          "values ('B01', '현금', '1', 0, 0)"});
    const QString daNo = scalar("select da_no from damdang where da_code = 'E01'");
    const QString boNo = scalar("select bo_no from books where bo_code = 'B01'");
    // The three rows cover the link cases: C01 has no employee code, C02 has both codes, and C03
    // names E99, which does not exist. C01's balance of 1000.4 also shows that the fraction is
    // dropped.
    auto report =
        run(masterimport::customerProfile(), {customer("C01", "가나상사", "O", 1000.4, "", "B01"),
                                              customer("C02", "다라상사", "I", 0, "E01", "B01"),
                                              customer("C03", "마바상사", "M", 0, "E99", "")});
    EXPECT_EQ(report.inserted, 3);
    // The sheet has no column for the present balance; an insert starts it from the opening
    // balance. The in/out flag checked next is likewise filled in by the insert.
    EXPECT_EQ(scalar("select cu_nowwon from customer where cu_code = 'C01'"), "1000");
    EXPECT_EQ(scalar("select cu_inout from customer where cu_code = 'C01'"), "I");
    // Links: empty -> 0, found -> its key, unknown -> 0.
    const struct {
        const char* code;
        QString da, bo;
    } links[] = {{"C01", "0", boNo}, {"C02", daNo, boNo}, {"C03", "0", "0"}};
    // An unknown code does not fail or skip the row. The link becomes 0, just as for an empty
    // cell.
    for (const auto& l : links) {
        SCOPED_TRACE(l.code);
        EXPECT_EQ(
            scalar(
                QStringLiteral("select cu_da_no from customer where cu_code = '%1'").arg(l.code)),
            l.da);
        EXPECT_EQ(
            scalar(
                QStringLiteral("select cu_bo_no from customer where cu_code = '%1'").arg(l.code)),
            l.bo);
    }

    exec({"update customer set cu_inout = 'O' where cu_code = 'C01'"});
    const QString before = scalar("select cu_no from customer where cu_code = 'C01'");
    // The same code again, now with an opening balance of 5000 and no links. The present balance
    // was 1000, and the opening balance rises by 4000, so 5000 is expected there as well.
    report = run(masterimport::customerProfile(), {customer("C01", "새이름", "I", 5000)});
    EXPECT_EQ(report.updated, 1);
    EXPECT_EQ(report.inserted, 0);
    // The key must survive, since other records point to a customer by cu_no. Deleting and
    // inserting again would give a new one.
    EXPECT_EQ(scalar("select cu_no from customer where cu_code = 'C01'"), before);
    EXPECT_EQ(scalar("select cu_nick from customer where cu_code = 'C01'"), "새이름");
    EXPECT_EQ(scalar("select cu_gubun from customer where cu_code = 'C01'"), "I");
    EXPECT_EQ(scalar("select cu_won from customer where cu_code = 'C01'"), "5000");
    // Not written by the update, the present balance moves by the change all the same.
    EXPECT_EQ(scalar("select cu_nowwon from customer where cu_code = 'C01'"), "5000");
    // The update never writes the present balance or the in/out flag; the book link empties.
    EXPECT_EQ(scalar("select cu_inout from customer where cu_code = 'C01'"), "O");
    EXPECT_EQ(scalar("select cu_bo_no from customer where cu_code = 'C01'"), "0");
    EXPECT_EQ(count("select count(*) from customer"), 3);
}

TEST_F(MasterImportTest, CustomerLettersOutsideTheirSetsSkipTheRowWithANotice) {
    Row korean = customer("C02", "다라상사", "매출처");
    Row grade = customer("C03", "마바상사");
    grade[12] = QStringLiteral("G");
    Row spaced = customer("C04", "사아상사", " M ");
    const auto report =
        run(masterimport::customerProfile(), {customer("C01", "가나상사"), korean, grade, spaced});
    EXPECT_EQ(report.inserted, 2);
    // Indexes from 0 of the rows left out. A bad letter is no failure of the run: the rows before
    // and after it are still written.
    EXPECT_EQ(report.skipped, (std::vector<int>{1, 2}));
    ASSERT_EQ(report.notices.size(), 2);
    EXPECT_TRUE(report.notices[0].contains(QStringLiteral("C02")));
    EXPECT_TRUE(report.notices[0].contains(QStringLiteral("매출처")));
    EXPECT_TRUE(report.notices[0].contains(QStringLiteral("건너 뛰겠습니다")));
    // Blanks around the letter are removed before it is checked and stored.
    EXPECT_EQ(scalar("select cu_gubun from customer where cu_code = 'C04'"), "M");
    EXPECT_EQ(count("select count(*) from customer where cu_code in ('C02', 'C03')"), 0);
}

TEST_F(MasterImportTest, ProductInsertUpdateAndTheWholeBoundColumns) {
    exec({"insert into pr_bunryu (pb_code, pb_name) values ('G1', '문구')"});
    const QString pbNo = scalar("select pb_no from pr_bunryu where pb_code = 'G1'");
    // P1 has a group code that exists and P2 has none, so their links become the key of G1 and 0.
    run(masterimport::productProfile(), {product("P1", "볼펜", 10, "G1"), product("P2", "연필")});
    EXPECT_EQ(scalar("select pr_nowsu from product where pr_code = 'P1'"), "10");
    EXPECT_EQ(scalar("select pr_inout from product where pr_code = 'P1'"), "I");
    EXPECT_EQ(scalar("select pr_pb_no from product where pr_code = 'P1'"), pbNo);
    EXPECT_EQ(scalar("select pr_pb_no from product where pr_code = 'P2'"), "0");
    // Column 10 of the layout, filled by product() with 10 * 100. It shows that the values bound
    // side by side land in their own columns.
    EXPECT_EQ(scalar("select pr_outprice_f from product where pr_code = 'P1'"), "1000");

    Row changed = product("P1", "볼펜2", 25);
    // A fraction in column 12, the base price. Prices keep their decimals, unlike the balance of
    // 1000.4 in the customer test.
    changed[12] = 77.5;
    run(masterimport::productProfile(), {changed});
    EXPECT_EQ(scalar("select pr_su from product where pr_code = 'P1'"), "25");
    EXPECT_EQ(scalar("select pr_baseprice from product where pr_code = 'P1'"), "77.5");
    // product() was called without a group this time, and an empty cell clears the link instead of
    // leaving the old one.
    EXPECT_EQ(scalar("select pr_pb_no from product where pr_code = 'P1'"), "0");
    EXPECT_EQ(scalar("select pr_pummyung from product where pr_code = 'P1'"), "볼펜2");

    // The memo and the VAT kind are not cut: too long fails the run, counted in bytes.
    const struct {
        // A Hangul syllable counts as two bytes. 51 of them make 102 bytes and are refused, while
        // the 50 saved further down make exactly 100 and fit. The VAT kind has room for one byte,
        // so a single syllable is already too long.
        const char* name;
        int column;
        QString value;
    } tooLong[] = {
        {"memo of 51 Hangul", 15, QString(51, QChar(u'가'))},
        {"VAT kind of one Hangul", 14, QStringLiteral("포")},
        {"VAT kind of two letters", 14, QStringLiteral("IO")},
    };
    for (const auto& c : tooLong) {
        SCOPED_TRACE(c.name);
        Row bad = product("P9", "새품목");
        bad[c.column] = c.value;
        // P8 is good and stands first, so the count of 0 below proves that it was taken back
        // together with the bad P9.
        const auto f = fails(masterimport::productProfile(), {product("P8", "먼저"), bad});
        EXPECT_EQ(f.row, 1);
        EXPECT_EQ(f.code, QStringLiteral("P9"));
        EXPECT_EQ(count("select count(*) from product where pr_code in ('P8', 'P9')"), 0);
    }
    Row fits = product("P9", "새품목");
    // P9 was refused three times above and is still free, so this row is a plain insert at the
    // limit.
    fits[15] = QString(50, QChar(u'가'));
    run(masterimport::productProfile(), {fits});
    EXPECT_EQ(count("select count(*) from product where pr_code = 'P9'"), 1);
}

TEST_F(MasterImportTest, GroupReimportRenamesAndKeepsCodeAndKey) {
    // A group row has only two cells, the code and the name. The first run inserts it and the
    // second finds it by its code.
    run(masterimport::productGroupProfile(), {{QStringLiteral("G1"), QStringLiteral("문구")}});
    const QString no = scalar("select pb_no from pr_bunryu where pb_code = 'G1'");
    const auto r = run(masterimport::productGroupProfile(),
                       {{QStringLiteral("G1"), QStringLiteral("사무용품")}});
    EXPECT_EQ(r.updated, 1);
    // Looked up by the new name, the group has the key it got at first, so products linked to it
    // stay linked.
    EXPECT_EQ(scalar("select pb_no from pr_bunryu where pb_name = '사무용품'"), no);
    EXPECT_EQ(count("select count(*) from pr_bunryu"), 1);
}

TEST_F(MasterImportTest, BaseItemsAreNeitherAddedNorChanged) {
    // Of the four rows two are base items and two are new. The base items are skipped with a
    // notice each, while 0010 and 1 are inserted in the same run.
    const auto r = run(masterimport::accountTitleProfile(),
                       {{QStringLiteral("0003"), QStringLiteral("바꿈"), 5.0},
                        {QStringLiteral("0010"), QStringLiteral("교통비"), 0.0},
                        {QStringLiteral("0001 "), QStringLiteral("공백 붙은 코드"), 0.0},
                        {QStringLiteral("1"), QStringLiteral("숫자 1"), 0.0}});
    // "0001 " is the base item's code as the database compares codes (trailing blanks do not
    // count); "1" is a code of its own.
    EXPECT_EQ(r.skipped, (std::vector<int>{0, 2}));
    ASSERT_EQ(r.notices.size(), 2);
    EXPECT_TRUE(
        r.notices[0].startsWith(QStringLiteral("[기본 항목은 수정하거나 신규로 입력할 수 "
                                               "없습니다.]\r코드 = 0003은 기본 항목입니다.")));
    EXPECT_TRUE(r.notices[1].startsWith(
        QStringLiteral("[기본 항목은 수정하거나 신규로 입력할 수 없습니다.]\r코드 = 0001 은")));
    EXPECT_EQ(scalar("select ac_gwamok from acount where ac_code = '0003'"), "지불");
    // Checked by number and not by code, so a changed code would not hide a changed name.
    EXPECT_EQ(scalar("select ac_gwamok from acount where ac_no = 1"), "수금");
    EXPECT_EQ(r.inserted, 2);
    // Four base items were there before; the two inserts make 6.
    EXPECT_EQ(count("select count(*) from acount"), 6);
}

// ---- the run as a whole

TEST_F(MasterImportTest, AFailureInALaterRowLeavesNothingWritten) {
    // An existing group is added so that the failing run has an update to undo as well as inserts.
    exec({"insert into pr_bunryu (pb_code, pb_name) values ('G1', '원래')"});
    std::vector<Row> rows;
    for (int i = 1; i <= 4; ++i)
        rows.push_back({QStringLiteral("N%1").arg(i), QStringLiteral("새")});
    rows.push_back({QStringLiteral("G1"), QStringLiteral("바꿈")});
    // The failure is placed last, at index 5, after four inserts and one update. 똠 belongs to code
    // page 949 but not to the smaller KS X 1001 set, and the snowman belongs to neither. The
    // reason has to name the character that cannot be stored.
    rows.push_back({QStringLiteral("BAD"), QStringLiteral("똠") + QChar(0x2603)});  // ☃
    const auto f = fails(masterimport::productGroupProfile(), rows);
    EXPECT_EQ(f.row, 5);
    EXPECT_EQ(f.code, QStringLiteral("BAD"));
    EXPECT_TRUE(f.reason.contains(QChar(0x2603)));
    // One row with its first name: the four inserts and the renaming of G1 are both undone.
    EXPECT_EQ(count("select count(*) from pr_bunryu"), 1);
    EXPECT_EQ(scalar("select pb_name from pr_bunryu"), "원래");
    // The run's message locates the record by code and name, not by sheet row as the loading
    // message does.
    const QString m = masterimport::importErrorMessage(masterimport::productGroupProfile(), f);
    EXPECT_TRUE(m.startsWith(QStringLiteral("[오류 위치]\r코드 = BAD\r품목분류 = 똠")));
}

TEST_F(MasterImportTest, ANumberThatIsNotOneFailsItsRow) {
    // The text is put directly into a number column, where load would have stopped it. Run must
    // refuse it too and not store it as 0.
    const auto f = fails(masterimport::accountTitleProfile(),
                         {{QStringLiteral("0010"), QStringLiteral("가"), 1.0},
                          {QStringLiteral("0011"), QStringLiteral("나"), QStringLiteral("abc")}});
    EXPECT_EQ(f.row, 1);
    EXPECT_EQ(f.name, QStringLiteral("나"));
    // Only the four base items remain; the valid 0010 before the bad row is gone as well.
    EXPECT_EQ(count("select count(*) from acount"), 4);
}

TEST_F(MasterImportTest, ACodeTwiceInOneSheetIsInsertedOnceAndThenUpdated) {
    // The lookup for the second row has to see the insert of the first, although nothing is
    // committed yet. Looking up all codes before writing would insert G1 twice.
    const auto r =
        run(masterimport::productGroupProfile(), {{QStringLiteral("G1"), QStringLiteral("첫째")},
                                                  {QStringLiteral("G1"), QStringLiteral("둘째")}});
    EXPECT_EQ(r.inserted, 1);
    EXPECT_EQ(r.updated, 1);
    EXPECT_EQ(count("select count(*) from pr_bunryu"), 1);
    // The later row wins.
    EXPECT_EQ(scalar("select pb_name from pr_bunryu"), "둘째");
}

TEST_F(MasterImportTest, LongCodesAreCutBeforeTheLookupInWholeCharacters) {
    // 19 ASCII bytes and a Hangul syllable: 21 bytes, cut to 19 without half a character.
    const QString longCode = QStringLiteral("ABCDEFGHIJKLMNOPQRS가");
    // The syllable would take bytes 20 and 21, so it is dropped whole. The second run passes the
    // same long code and must find the row under its shortened form; a lookup with the uncut code
    // would miss it and try another insert.
    run(masterimport::productGroupProfile(), {{longCode, QStringLiteral("하나")}});
    const auto r = run(masterimport::productGroupProfile(), {{longCode, QStringLiteral("둘")}});
    EXPECT_EQ(r.updated, 1);
    EXPECT_EQ(count("select count(*) from pr_bunryu"), 1);
    EXPECT_EQ(scalar("select pb_code from pr_bunryu"), "ABCDEFGHIJKLMNOPQRS");
    // Names are cut the same way: ten syllables are twenty bytes.
    run(masterimport::productGroupProfile(),
        {{QStringLiteral("G2"), QStringLiteral("가나다라마바사아자차카")}});
    // The name has eleven syllables, 22 bytes; the last one is cut and ten remain.
    EXPECT_EQ(scalar("select pb_name from pr_bunryu where pb_code = 'G2'"), "가나다라마바사아자차");
}

TEST_F(MasterImportTest, ACodeStoredTwiceIsSkippedWithTheDuplicateNoticeAndTheRunCommits) {
    // An older file may hold duplicates, and then has no unique key on the code.
    exec({"drop index PR_BUNRYU_CODE_KEY"});
    // Possible only after the index is dropped, since the key would refuse the second G1.
    exec({"insert into pr_bunryu (pb_code, pb_name) values ('G1', 'a')",
          "insert into pr_bunryu (pb_code, pb_name) values ('G1', 'b')"});
    const auto r =
        run(masterimport::productGroupProfile(), {{QStringLiteral("G1"), QStringLiteral("바꿈")},
                                                  {QStringLiteral("G2"), QStringLiteral("새")}});
    // With two rows under one code there is no telling which to update, so the row is skipped and
    // neither is touched. This is a notice and not a failure, so G2 after it is still saved.
    EXPECT_EQ(r.skipped, (std::vector<int>{0}));
    ASSERT_EQ(r.notices.size(), 1);
    EXPECT_EQ(
        r.notices[0],
        QStringLiteral("[오류]\r코드 = G1인 품목분류가 2개 이상 등록되어 있습니다.\r품목분류 "
                       "코드가 G1 인 데이터를 확인하시고 수정하신 뒤 다시 작업을 "
                       "진행하시오.\r품목분류 코드가 G1 인 데이터는 작업을 건너 뛰겠습니다."));
    EXPECT_EQ(count("select count(*) from pr_bunryu where pb_name = '바꿈'"), 0);
    EXPECT_EQ(count("select count(*) from pr_bunryu where pb_code = 'G2'"), 1);
}

}  // namespace

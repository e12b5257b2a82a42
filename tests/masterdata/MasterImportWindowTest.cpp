/*
 * Runs the customer, product, product group and account title import windows against a test
 * database, together with the template, export and form code around them. A test usually writes a
 * workbook, loads it into a window's grid with AcCallExecute and then stores the grid with
 * AcImportExecute, so a load has to come before an import. What the windows say is read from
 * recorder.messages, the replies they get are queued in recorder.answers, and the files they open
 * are collected in opened. Refused loads and imports are checked from two sides: the message must
 * name the place, and the tables and grid must be as they were. The last tests check that
 * templates and exports keep codes as text and can be loaded back without changing a row.
 */
#include <gtest/gtest.h>
#include <minizip/unzip.h>
#include <xlsxwriter.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QXmlStreamReader>
#include <set>

#include "common/data/dbmdl.h"
#include "common/program/ProgramState.h"
#include "masterdata/AccountTitle.h"
#include "masterdata/AccountTitleStore.h"
#include "masterdata/Customer.h"
#include "masterdata/CustomerExport.h"
#include "masterdata/MasterExport.h"
#include "masterdata/MasterImportWindow.h"
#include "masterdata/Product.h"
#include "masterdata/ProductGroupStore.h"
#include "masterdata/ProductStore.h"
#include "platform/db/ReadQuery.h"
#include "platform/os/OpenFile.h"
#include "platform/sheet/CellSheet.h"
#include "platform/sheet/SheetReader.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridNavigator.h"
#include "platform/ui/GridView.h"
#include "platform/ui/NumberBox.h"
#include "support/TestData.h"
#include "support/TradeRows.h"
#include "support/XlsWriter.h"
#include "support/XlsxParts.h"

namespace {

using namespace testsupport;

class MasterImportWindowTest : public DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        // The lambda captures this and writes to opened, so it must not outlive the fixture. Paths
        // are noted here and no spreadsheet program is started by the tests.
        opener_ = std::make_unique<os::ScopedFileOpener>([this](const QString& p) {
            opened << p;
            return true;
        });
    }
    void TearDown() override {
        // The opener goes first, while opened and the base fixture's set-up still exist.
        opener_.reset();
        // ExportsWriteCodesAsTextAndTheGradeCaptions sets this to N. Putting it back here and not
        // at the end of that test also covers a test that stops early at a failed ASSERT.
        programState().permission_report = QStringLiteral("Y");
        DataTest::TearDown();
    }
    // Writes rows as they are, so the first row is the heading and grid record 0 is sheet row 2. A
    // name used again within a test writes to the same path, as the "minus" cases do.
    QString xlsx(const QString& name, const std::vector<sheet::CellRow>& rows) {
        const QString p = home() + u'/' + name + QStringLiteral(".xlsx");
        sheet::writeCells(p, QStringLiteral("s"), rows);
        return p;
    }
    // Every column of every row of a select, joined, for comparing a table before and after.
    QStringList table(const QString& sql) { return allRows(dm->Sale_Database1, sql); }
    // Paths in the order they were opened. It is declared before opener_ and so is destroyed after
    // it, which keeps the lambda's target alive.
    QStringList opened;

  private:
    // Held by pointer so that the replacement starts in SetUp and ends in TearDown, not with the
    // fixture's constructor and destructor.
    std::unique_ptr<os::ScopedFileOpener> opener_;
};

TEST_F(MasterImportWindowTest, ASecondLoadReplacesTheFirstAndABadFileKeepsTheGrid) {
    TAccountTitleImport_f w;
    w.show();
    w.AcCallExecute(xlsx("a", {{"코드"},
                               {QStringLiteral("0010"), QStringLiteral("가"), 1.0},
                               {QStringLiteral("0011"), QStringLiteral("나"), 2.0}}));
    // Three rows were written and two are counted: the heading is not a record.
    EXPECT_EQ(w.grid->data().recordCount(), 2);
    EXPECT_TRUE(recorder.last().startsWith(QStringLiteral("금전출납 항목 LIST 불러오기 완료.\r")));
    w.AcCallExecute(xlsx("b", {{"코드"}, {QStringLiteral("0020"), QStringLiteral("다"), 3.0}}));
    // One record and not three: the second load replaces the grid's rows, it does not add to them.
    ASSERT_EQ(w.grid->data().recordCount(), 1);
    EXPECT_EQ(w.grid->data().text(0, 0), QStringLiteral("0020"));

    const QString junk = home() + QStringLiteral("/junk.xlsx");
    writeFile(QStringLiteral("junk.xlsx"), "not a workbook");
    // The file has the right extension but is no zip archive, so the load fails before there is
    // any row to point at. The message therefore opens with the general error heading and not with
    // a position.
    w.AcCallExecute(junk);
    EXPECT_TRUE(
        recorder.last().startsWith(QStringLiteral("[오류]\r엑셀 문서의 금전출납 항목 LIST")));
    EXPECT_TRUE(recorder.last().contains(QStringLiteral("엑셀 문서가 아닌 파일입니다.")));
    EXPECT_EQ(w.grid->data().recordCount(), 1);
    // This workbook can be read, but the amount in its third column is a word. The failure now has
    // a place, and the message gives sheet row 2, counting the heading as row 1.
    w.AcCallExecute(xlsx(
        "c", {{"코드"}, {QStringLiteral("0030"), QStringLiteral("라"), QStringLiteral("많이")}}));
    EXPECT_TRUE(recorder.last().startsWith(QStringLiteral("[오류 위치]\r엑셀 문서 2 열")));
    // Still the row from workbook "b": neither the unreadable file nor the half-good one reached
    // the grid.
    EXPECT_EQ(w.grid->data().text(0, 0), QStringLiteral("0020"));
    EXPECT_TRUE(w.AcImport->isEnabled());
}

TEST_F(MasterImportWindowTest,
       DamagedWorkbooksAndHugeNumbersAreRefusedInShortKoreanAndNothingIsWritten) {
    // One window serves all the cases below, so each case also shows that the window recovered
    // from the failure before it.
    Tcustomer_import_f w;
    w.show();
    // A good load first gives the grid a row to lose. Without it, the checks that a refused file
    // leaves the grid alone would pass on an empty grid.
    w.AcCallExecute(xlsx("ok", {{"코드"}, {QStringLiteral("K1"), QStringLiteral("가")}}));
    ASSERT_EQ(w.grid->data().recordCount(), 1);
    // Whole rows are kept, not just a count, so a changed field would show as well as an added
    // customer.
    const QStringList before = table("select * from customer order by cu_no");

    const QString p = home() + QStringLiteral("/bad.xlsx");
    // 1 << 20 is 1,048,576 letters, used as the column part of a cell reference. It tests both the
    // parser and the length of the message that reports it.
    const QByteArray longRef(1 << 20, 'A');
    // Part 2 of the list is the worksheet. Its head and tail are proper XML, and the 70 MB of fill
    // between them (70 << 20 = 73,400,320 bytes) goes past the 64 MB that the expected message
    // names. The parts are copied into the case below, so they must be complete before that table
    // is built.
    auto bomb = xlsxParts("");
    bomb[2].head = "<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row>";
    bomb[2].fill = qint64(70) << 20;
    bomb[2].tail = "</sheetData></worksheet>";
    // Each case expects one message, checked by its opening and by one telling detail. Cases whose
    // fault lies in a readable row expect the position heading, the others the plain error
    // heading.
    struct Case {
        const char* name;
        std::vector<ZipPart> parts;
        const char* starts;  // the message's start
        const char* part;    // and a part of it
    } cases[] = {
        {"a reference a megabyte long",
         xlsxParts("<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>K2</t></is></c></row>"
                   "<row r=\"3\"><c r=\"" +
                   longRef + "3\"><v>1</v></c></row>"),
         "[오류 위치]\r엑셀 문서 3 열", "3행에 읽을 수 없는 칸 위치"},
        {"row 2e9", xlsxParts("<row r=\"2000000000\"><c r=\"A2000000000\"><v>1</v></c></row>"),
         "[오류]\r", "2000000000"},
        {"zip bomb", bomb, "[오류]\r", "64MB를 넘습니다"},
        {"1e300 opening balance",
         xlsxParts("<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>K2</t></is></c>"
                   "<c r=\"O2\"><v>1E+300</v></c></row>"),
         "[오류 위치]\r엑셀 문서 2 열", "O열(기초잔액)"},
    };
    // No case may leave a trace for the next: the file is removed and rewritten, and the messages
    // are cleared.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(p);
        writeZip(p, c.parts);
        recorder.messages.clear();
        w.AcCallExecute(p);
        // Exactly one message for each refused file. This is an ASSERT because the checks after it
        // read the last message.
        ASSERT_EQ(recorder.messages.size(), 1);
        const QString m = recorder.last();
        EXPECT_TRUE(m.startsWith(QString::fromUtf8(c.starts))) << m.left(300).toStdString();
        EXPECT_TRUE(m.contains(QString::fromUtf8(c.part))) << m.left(300).toStdString();
        // Keeps the clerk's message box readable: the megabyte reference must not be quoted in
        // full.
        EXPECT_LE(m.size(), 400);
        // A failure that belongs to no row must not be reported as row 0, a place the clerk cannot
        // find.
        EXPECT_FALSE(m.contains(QStringLiteral("엑셀 문서 0 열")));
        // The window lives on with the rows it had.
        EXPECT_TRUE(w.AcCall->isEnabled() && w.AcImport->isEnabled());
        ASSERT_EQ(w.grid->data().recordCount(), 1);
        EXPECT_EQ(w.grid->data().text(0, 0), QStringLiteral("K1"));
    }
    writeFile(QStringLiteral("junk.xlsx"), "not a workbook");
    w.AcCallExecute(home() + QStringLiteral("/junk.xlsx"));
    EXPECT_TRUE(recorder.last().contains(QStringLiteral("엑셀 문서가 아닌 파일")));
    EXPECT_FALSE(recorder.last().contains(QStringLiteral("엑셀 문서 0 열")));
    // Compared once after all the refused files, the plain junk file included.
    EXPECT_EQ(table("select * from customer order by cu_no"), before);
}

TEST_F(MasterImportWindowTest, AProductStockBeyondTheExactRangeIsRefusedNamingItsRow) {
    Tproduct_import_f w;
    w.show();
    // resize leaves the cells between the name and the stock blank. Index 11 is the twelfth
    // column, L, which is the letter the message has to give.
    sheet::CellRow cells = {QStringLiteral("P1"), QStringLiteral("품")};
    cells.resize(12);
    cells[11] = 1e300;
    // A good product stands before the bad one, so the fault is in sheet row 3: heading, P0, P1.
    w.AcCallExecute(xlsx("stock", {{"코드"}, {QStringLiteral("P0"), QStringLiteral("앞")}, cells}));
    EXPECT_TRUE(recorder.last().startsWith(QStringLiteral("[오류 위치]\r엑셀 문서 3 열")))
        << recorder.last().toStdString();
    EXPECT_TRUE(recorder.last().contains(QStringLiteral("L열(기초재고)")));
    // Zero and not one: P0 was readable, but a load is taken whole or not at all.
    EXPECT_EQ(w.grid->data().recordCount(), 0);
    EXPECT_EQ(scalar("select count(*) from product"), "0");
}

// A minus 기초재고 comes in only after the question the product form asks, naming the rows; on
// No nothing is written (a stored product keeps its stocks) and the grid waits for correcting.
// It came in silently, moving the present stock with it.
TEST_F(MasterImportWindowTest, AMinusOpeningStockIsAskedAboutNamingItsRows) {
    // Builds a product row with just a code, a name and an opening stock at index 11, the column
    // the question is about. The code is plain ASCII, while the name is Korean and needs UTF-8.
    auto product = [](const char* code, const char* name, double su) {
        sheet::CellRow cells = {QString::fromLatin1(code), QString::fromUtf8(name)};
        cells.resize(12);
        cells[11] = su;
        return cells;
    };
    const struct {
        const char* what;
        std::vector<sheet::CellRow> rows;
        ui::Answer answer;
        QStringList named;   // the rows the question names; none: no question
        QStringList stored;  // code|pr_su|pr_nowsu after the import
    } cases[] = {
        {"no minus: no question",
         {{"코드"}, product("P1", "볼트", 5), product("P9", "너트", 0)},
         ui::Answer::Yes,
         {},
         {"P1|5|5", "P9|0|0"}},
        {"answered No",
         {{"코드"},
          product("P1", "볼트", 5),
          product("P2", "와셔", -3),
          product("P9", "너트", -1.5)},
         ui::Answer::No,
         {QStringLiteral("2번째 줄: 코드 = P2, 품명 = 와셔"),
          QStringLiteral("3번째 줄: 코드 = P9, 품명 = 너트")},
         {"P9|7|7"}},
        {"answered Yes",
         {{"코드"},
          product("P1", "볼트", 5),
          product("P2", "와셔", -3),
          product("P9", "너트", -1.5)},
         ui::Answer::Yes,
         {QStringLiteral("2번째 줄: 코드 = P2, 품명 = 와셔"),
          QStringLiteral("3번째 줄: 코드 = P9, 품명 = 너트")},
         {"P1|5|5", "P2|-3|-3", "P9|-1.5|-1.5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from the same single product. P9 is also in each sheet, so the import
        // meets both new codes and one that is already stored with 7 in opening and present stock.
        exec({"delete from product",
              "insert into product (pr_code, pr_pummyung, pr_su, pr_nowsu, pr_inout) values "
              "('P9', '너트', 7, 7, 'I')"});
        Tproduct_import_f w;
        w.show();
        w.AcCallExecute(xlsx("minus", c.rows));
        ASSERT_EQ(w.grid->data().recordCount(), int(c.rows.size()) - 1);
        recorder.messages.clear();
        // The answer has to be queued before the import, since the question is asked and answered
        // inside AcImportExecute.
        recorder.answers = {c.answer};
        w.AcImportExecute();
        // Just the confirmations are picked out, because the completion message lands in the same
        // list.
        QList<MessageRecorder::Entry> asked;
        for (const auto& m : recorder.messages)
            if (m.kind == ui::MessageKind::Confirmation) asked << m;
        if (c.named.isEmpty()) {
            EXPECT_TRUE(asked.isEmpty()) << asked.value(0).text.toStdString();
        } else {
            ASSERT_EQ(asked.size(), 1);
            EXPECT_TRUE(asked[0].text.contains(QStringLiteral("마이너스(-)")));
            for (const QString& n : c.named)
                EXPECT_TRUE(asked[0].text.contains(n)) << asked[0].text.toStdString();
            // The question lists rows as "코드 = P1, 품명 = ...", so "P1," would be found if the row
            // with the ordinary stock of 5 were listed too.
            EXPECT_FALSE(asked[0].text.contains(QStringLiteral("P1,")));
        }
        // After No, the table holds P9 at 7 and nothing else: P1 is left out as well, although its
        // own stock is fine. After Yes, P9 has -1.5 in both columns.
        EXPECT_EQ(table("select pr_code, pr_su, pr_nowsu from product order by pr_code"), c.stored);
        if (c.answer == ui::Answer::No) {
            // Kept for correcting, at the first row asked about.
            EXPECT_EQ(w.grid->data().recordCount(), int(c.rows.size()) - 1);
            // The question counts lines from 1 and the grid counts records from 0, so "2번째 줄" (P2)
            // is record 1.
            EXPECT_EQ(w.grid->currentRecord(), 1);
        } else {
            // A completed import empties the grid, which keeps the same rows from being imported
            // twice by a second press.
            EXPECT_EQ(w.grid->data().recordCount(), 0);
        }
    }
}

// Values beyond the exact range that another program (or an import before the range rule) left
// in the file: the windows show them as stored and do not let them be changed.
TEST_F(MasterImportWindowTest, ACustomerAndAProductStoredBeyondTheExactRangeShowAsStored) {
    // 1e300 fits a double column but not the exact decimal type the forms calculate with. The
    // customer has it with both signs; the product has it beside an ordinary price of 500.
    exec(
        {"insert into customer (cu_code, cu_nick, cu_name, cu_gubun, cu_class, cu_tax, cu_won, "
         "cu_nowwon, cu_safewon, cu_inout) values ('C9', '큰손', '큰손', 'O', 'A', 'I', 1e300, "
         "1e300, -1e300, 'I')",
         "insert into product (pr_code, pr_pummyung, pr_inprice, pr_outprice, pr_su, pr_nowsu, "
         "pr_baseprice, pr_safesu, pr_tex, pr_inout) values ('P9', '큰품', 1e300, 500, 1e300, "
         "1e300, 0, 0, 'I', 'I')"});
    // The double nearest to 1e300 is not a round number. Written out in full it has 301 digits and
    // starts with these, so the boxes are compared by their beginning only.
    const QString big = QStringLiteral("1,000,000,000,000,000,052,504,760,255,204");
    {
        Tcustomer_f f;
        f.show();
        // The grid record is looked up by the database number, so the test does not depend on how
        // the list is sorted. The check that follows stops a failed lookup from being used as a
        // click.
        const int rec =
            f.recordOfNo(scalar("select cu_no from customer where cu_code = 'C9'").toInt());
        ASSERT_GE(rec, 0);
        f.cuGrid1CellClick(rec);
        EXPECT_EQ(f.edt_nick->text(), QStringLiteral("큰손"));
        EXPECT_TRUE(f.ced_won->text().startsWith(big)) << f.ced_won->text().toStdString();
        EXPECT_TRUE(f.ced_safewon->text().startsWith(u'-' + big));
        // Another field is edited and saved; the amounts stay as they were stored.
        f.ac_edtExecute();
        EXPECT_TRUE(f.ced_won->isReadOnly());
        // Focus goes into the amount box and out again, as when the clerk tabs through the form.
        // Leaving the box must not put a rounded or clipped number in place of the stored one.
        f.ced_won->setFocus();
        f.edt_memo->setFocus();
        f.edt_memo->setText(QStringLiteral("메모"));
        f.ac_savExecute();
        EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.last().toStdString();
        EXPECT_EQ(scalar("select cu_memo from customer where cu_code = 'C9'"), "메모");
        // The comparison is made by the database on the stored doubles, so no formatting on the
        // way out can hide a change.
        EXPECT_EQ(scalar("select count(*) from customer where cu_code = 'C9' and cu_won = 1e300 "
                         "and cu_safewon = -1e300"),
                  "1");
    }
    {
        TProduct_f f;
        f.show();
        const int rec =
            f.recordOfNo(scalar("select pr_no from product where pr_code = 'P9'").toInt());
        ASSERT_GE(rec, 0);
        f.prGrid1CellClick(rec);
        EXPECT_EQ(f.edt_pummyung->text(), QStringLiteral("큰품"));
        EXPECT_TRUE(f.ced_inprice->text().startsWith(big)) << f.ced_inprice->text().toStdString();
        EXPECT_TRUE(f.edt_su->text().startsWith(big)) << f.edt_su->text().toStdString();
        // 500,000 thousandths are 500.000: a price within the range still loads as an exact value
        // beside the ones that do not fit.
        EXPECT_EQ(f.ced_outprice[0]->value(), money::Decimal3::fromThousandths(500'000));
        // Its save is refused in Korean rather than writing another number in its place.
        f.ac_edtExecute();
        EXPECT_TRUE(f.edt_su->isReadOnly());
        f.edt_memo->setText(QStringLiteral("메모"));
        // Unlike the customer form, this form refuses the whole save even though just the memo was
        // edited.
        f.ac_savExecute();
        ASSERT_FALSE(recorder.messages.isEmpty());
        EXPECT_TRUE(recorder.last().contains(QStringLiteral("고칠 수 없습니다")))
            << recorder.last().toStdString();
        // pr_memo is still null, so the refused save wrote no part of the edit.
        EXPECT_EQ(scalar("select count(*) from product where pr_code = 'P9' and pr_su = 1e300 "
                         "and pr_inprice = 1e300 and pr_memo is null"),
                  "1");
    }
    // The product form has just left its refusal in the list. Without this, the check below that
    // the account title form said nothing would fail.
    recorder.messages.clear();
    exec({"insert into acount (ac_code, ac_gwamok, ac_won) values ('A9', '큰항목', 1e300)"});
    {
        TAccountTitle_f f;
        f.show();
        const ui::GridData& g = f.acGrid1->data();
        // The item is searched for by its code, since the list may hold other items. A record of
        // -1 means it was not found.
        int rec = -1;
        for (int r = 0; r < g.recordCount(); ++r)
            if (g.text(r, f.colCode) == u"A9") rec = r;
        ASSERT_GE(rec, 0);
        // The grid holds the number as it was stored; the box below shows the same value as text.
        EXPECT_EQ(g.number(rec, f.colWon), 1e300);
        f.acGrid1CellClick(rec);
        EXPECT_TRUE(f.ced_won->text().startsWith(big)) << f.ced_won->text().toStdString();
        f.ac_edtExecute();
        f.edt_gwamok->setText(QStringLiteral("새이름"));
        f.ac_savExecute();
        EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.last().toStdString();
        EXPECT_EQ(scalar("select ac_gwamok from acount where ac_code = 'A9' and ac_won = 1e300"),
                  "새이름");
    }
}

// The product import grid reads as the product form does: the prices (the opening stock's unit
// price among them) with the price decimals, so 12,000 won is never "12,000.000"; the quantities
// with the quantity decimals; the sales prices under the grade names the shop gave them.
TEST_F(MasterImportWindowTest, TheProductGridShowsFiguresAndGradesAsTheShopKeepsThem) {
    // Quantities get two decimals and prices none, so a column formatted by the wrong setting
    // shows at once: 7.5 must read "7.50" and 12000 must read "12,000".
    exec(
        {"update myinfo set ki_sosu_su = '2', ki_sosu_dan = '0', ki_price_a = '소매', "
         "ki_price_b = '도매', ki_price_c = ''"});
    Tproduct_import_f w;
    w.show();
    std::vector<sheet::CellRow> rows(1);
    // The headings come from the template code itself, so the sheet has the columns of a real
    // template and the row below can be filled by position.
    for (const QString& h : masterdata::templateHeaders(masterimport::productProfile()))
        rows[0].push_back(h);
    rows.push_back({QStringLiteral("000001"), QStringLiteral("볼펜"), QString(), QString(), 11000.0,
                    15000.0, 14000.0, 13000.0, 0.0, 0.0, 0.0, 7.5, 12000.0, 7.5,
                    QStringLiteral("O"), QString(), QString()});
    w.AcCallExecute(xlsx("products", rows));
    const ui::GridData& g = w.grid->data();
    ASSERT_EQ(g.recordCount(), 1);
    // Columns 11 to 13 are the telling ones: the unit price stands between two quantities and must
    // still follow the price decimals. Columns 5 and 6 take the shop's grade names, column 7 the
    // general caption.
    const struct {
        int column;
        const char* caption;
        const char* shown;
    } cells[] = {
        {4, "입고가", "11,000"},  {5, "소매", "15,000"},    {6, "도매", "14,000"},
        {7, "출고가C", "13,000"}, {11, "기초재고", "7.50"}, {12, "기초재고단가", "12,000"},
        {13, "적정재고", "7.50"},
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(w.grid->model()->headerData(c.column, Qt::Horizontal, Qt::DisplayRole).toString(),
                  QString::fromUtf8(c.caption));
        EXPECT_EQ(g.displayText(0, c.column), QString::fromUtf8(c.shown));
    }
}

TEST_F(MasterImportWindowTest, TheThreeStepsAreOffWhileALoadRuns) {
    TAccountTitleImport_f w;
    w.show();
    QList<bool> during;
    // The load lets the windows paint as it goes; a timer fires in between.
    QTimer::singleShot(0, &w, [&] {
        during = {w.AcOpen->isEnabled(), w.AcCall->isEnabled(), w.AcImport->isEnabled()};
    });
    w.AcCallExecute(xlsx("busy", {{"코드"}, {QStringLiteral("0010"), QStringLiteral("가"), 1.0}}));
    // If the load let no events run, the list would still be empty and this comparison would fail,
    // so the test cannot pass without having looked.
    EXPECT_EQ(during, (QList<bool>{false, false, false}));
    EXPECT_TRUE(w.AcOpen->isEnabled() && w.AcCall->isEnabled() && w.AcImport->isEnabled());
}

TEST_F(MasterImportWindowTest, HeaderOnlyLoadsNothingAndImportSaysThereIsNoData) {
    TProductGroupImport_f w;
    w.show();
    w.AcCallExecute(xlsx("h", {{"코드", "분류명"}}));
    EXPECT_TRUE(recorder.last().startsWith(QStringLiteral("품목 분류 LIST 불러오기 완료.")));
    // A load without rows counts as a success, so it is the import that has to notice the empty
    // grid.
    w.AcImportExecute();
    EXPECT_EQ(recorder.last(), QStringLiteral("입력할 데이터가 없습니다."));
}

TEST_F(MasterImportWindowTest, AFailedImportFocusesTheFirstRowWithTheCodeAndKeepsTheGrid) {
    TProductGroupImport_f w;
    w.show();
    w.AcCallExecute(xlsx("g", {{"코드"},
                               {QStringLiteral("G1"), QStringLiteral("가")},
                               {QStringLiteral("G2"), QStringLiteral("나")},
                               {QStringLiteral("G3"), QStringLiteral("다")}}));
    ASSERT_EQ(w.grid->data().recordCount(), 3);
    // The user types a name the code page cannot hold into the third row.
    w.grid->data().setText(2, 1, QStringLiteral("☃"));
    w.AcImportExecute();
    // The bad name is in the third record, and the message identifies it by the code and name in
    // the grid, not by a sheet row.
    EXPECT_TRUE(recorder.last().startsWith(QStringLiteral("[오류 위치]\r코드 = G3\r품목분류 = ☃")));
    EXPECT_EQ(w.grid->currentRecord(), 2);
    EXPECT_EQ(w.grid->data().recordCount(), 3);
    // G1 and G2 come before the bad row and could have been stored. That none is there shows the
    // import is undone as a whole.
    EXPECT_EQ(scalar("select count(*) from pr_bunryu"), "0");

    // The clerk corrects the name in the grid and imports again without loading the file a second
    // time. All three rows are then stored, the first two without clashing with anything left by
    // the failed attempt.
    w.grid->data().setText(2, 1, QStringLiteral("라"));
    w.AcImportExecute();
    EXPECT_EQ(recorder.last(), QStringLiteral("품목 분류 등록을 완료 하였습니다."));
    EXPECT_EQ(w.grid->data().recordCount(), 0);
    EXPECT_EQ(scalar("select count(*) from pr_bunryu"), "3");
}

TEST_F(MasterImportWindowTest, TheNavigatorAddsAndRemovesRows) {
    TAccountTitleImport_f w;
    w.show();
    w.AcCallExecute(xlsx("n", {{"코드"},
                               {QStringLiteral("0010"), QStringLiteral("가"), 1.0},
                               {QStringLiteral("0011"), QStringLiteral("나"), 2.0},
                               {QStringLiteral("0012"), QStringLiteral("다"), 3.0}}));
    // Deleting record 1 (0011) moves 0012 up into its place, and the current record stays 1. The
    // amounts left are 1 and 3, hence the footer of 4.
    w.grid->focusRecord(1);
    ASSERT_TRUE(w.navigator->deleteRow());
    ASSERT_EQ(w.grid->data().recordCount(), 2);
    EXPECT_EQ(w.grid->data().text(1, 0), QStringLiteral("0012"));
    EXPECT_EQ(w.grid->currentRecord(), 1);
    EXPECT_DOUBLE_EQ(w.grid->data().footerValue(1), 4);  // the sum follows
    // The new record comes after the two that are left, so its index is 2, and it becomes the
    // current one.
    const int r = w.navigator->appendRow();
    EXPECT_EQ(r, 2);
    EXPECT_EQ(w.grid->currentRecord(), 2);
    w.grid->data().setText(r, 0, QStringLiteral("0013"));
    w.grid->data().setText(r, 1, QStringLiteral("라"));
    w.AcImportExecute();
    EXPECT_EQ(scalar("select count(*) from acount where ac_code in ('0010', '0012', '0013')"), "3");
    // No amount was typed into the appended row. It is stored as 0, not as null.
    EXPECT_EQ(scalar("select ac_won from acount where ac_code = '0013'"), "0");
}

TEST_F(MasterImportWindowTest, NoticesOfSkippedRowsComeAfterTheCommitThenTheCompletion) {
    TAccountTitleImport_f w;
    w.show();
    // 0003 belongs to the built-in items and may not be replaced, while 0010 is an ordinary new
    // code. One sheet thus gives both a notice and a completed import.
    w.AcCallExecute(xlsx("i", {{"코드"},
                               {QStringLiteral("0003"), QStringLiteral("바꿈"), 1.0},
                               {QStringLiteral("0010"), QStringLiteral("교통비"), 2.0}}));
    recorder.messages.clear();
    w.AcImportExecute();
    // The order counts: the notice comes first and the completion is the last thing the clerk
    // reads.
    ASSERT_EQ(recorder.messages.size(), 2);
    EXPECT_TRUE(recorder.messages[0].text.startsWith(QStringLiteral("[기본 항목은")));
    EXPECT_EQ(recorder.messages[1].text, QStringLiteral("금전출납 항목 등록을 완료 하였습니다."));
}

TEST_F(MasterImportWindowTest, StepOneMakesTheTemplateInExceldataAndOpensIt) {
    TProductGroupImport_f w;
    w.AcOpenExecute();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], home() + QStringLiteral("/exceldata/품목분류등록Ver7.0이상.xlsx"));
    // The file that was opened is read back. It must hold the heading row alone, ready to be typed
    // into.
    const sheet::SheetTable t = sheet::readSheet(opened[0]);
    EXPECT_EQ(t.rowCount(), 1);
    EXPECT_EQ(t.cell(0, 0).text, QStringLiteral("코드"));
    EXPECT_EQ(t.cell(0, 1).text, QStringLiteral("분류명"));
}

// Every column that holds text (codes, registration and sub numbers, postcodes, phones, names) is
// text in its template: a sub number typed as 0001 into a general column was stored by the
// spreadsheet as 1, and the electronic invoice then named the workplace "1". A template that
// holds its header row alone (one an earlier version made, never typed into) is written anew;
// one with rows is the shop's and is kept.
TEST_F(MasterImportWindowTest, EveryTemplateKeepsItsTextColumnsAsText) {
    // Gives the columns from 0 to count - 1 without the listed ones. For the customer layout, 28
    // columns less 14 and 15 leave 26 text columns.
    auto allBut = [](int count, std::set<int> numbers) {
        std::set<int> out;
        for (int c = 0; c < count; ++c)
            if (!numbers.count(c)) out.insert(c);
        return out;
    };
    const struct {
        masterimport::Profile profile;
        std::set<int> texts;
    } templates[] = {
        // All but 기초잔액 and 적정잔액.
        {masterimport::customerProfile(), allBut(28, {14, 15})},
        // 코드, 품명, 규격, 단위, 과세구분, 메모, 분류코드.
        {masterimport::productProfile(), {0, 1, 2, 3, 14, 15, 16}},
        {masterimport::productGroupProfile(), {0, 1}},
        {masterimport::accountTitleProfile(), {0, 1}},
    };
    const masterimport::Profile customers = masterimport::customerProfile();
    // Tests the expectation itself: should the customer columns be reordered, this fails with the
    // caption of the column concerned.
    for (int c : {4, 5, 6, 16, 17, 18, 20, 23})  // 사업자번호 .. 휴대폰2
        ASSERT_TRUE(templates[0].texts.count(c))
            << customers.columns[size_t(c)].caption.toStdString();
    for (const auto& t : templates) {
        SCOPED_TRACE(t.profile.templateFile.toStdString());
        const QString path = masterdata::exceldataFolder() + u'/' + t.profile.templateFile;
        // An earlier version's template: the header row, every column general.
        QDir().mkpath(masterdata::exceldataFolder());
        std::vector<sheet::CellRow> old(1);
        for (const QString& h : masterdata::templateHeaders(t.profile)) old[0].push_back(h);
        sheet::writeCells(path, t.profile.loadObject, old);
        // Makes sure the file really starts without text columns, so the check after
        // ensureTemplate cannot pass on the file as it was written here.
        ASSERT_EQ(textColumns(path), std::set<int>());
        EXPECT_EQ(masterdata::ensureTemplate(t.profile), path);
        EXPECT_EQ(textColumns(path), t.texts);
        // The heading is still the template's.
        const sheet::SheetTable read = sheet::readSheet(path);
        ASSERT_EQ(read.rowCount(), 1);
        EXPECT_EQ(read.cell(0, 0).text, QStringLiteral("코드"));
        EXPECT_EQ(read.cell(0, int(t.profile.columns.size()) - 1).text,
                  masterdata::templateHeaders(t.profile).last());
        // A template the shop typed rows into is kept as it is; typed into general columns
        // (an earlier version's), the clerk is told its name and how to have it made anew.
        old.push_back({QStringLiteral("0001"), QStringLiteral("이름")});
        sheet::writeCells(path, t.profile.loadObject, old);
        // ensureTemplate fills this when the clerk has something to be told; the earlier call
        // without it shows that the argument may be left out.
        QString note;
        EXPECT_EQ(masterdata::ensureTemplate(t.profile, &note), path);
        EXPECT_EQ(sheet::readSheet(path).rowCount(), 2);
        EXPECT_TRUE(note.contains(t.profile.templateFile)) << note.toStdString();
        EXPECT_TRUE(note.contains(QStringLiteral("이름을 바꾸거나"))) << note.toStdString();
        EXPECT_TRUE(note.contains(QStringLiteral("글자 서식 칸으로 된 새 양식")))
            << note.toStdString();
        // Renamed away: written anew with text columns, nothing to say.
        ASSERT_TRUE(QFile::rename(path, path + QStringLiteral(".old.xlsx")));
        EXPECT_EQ(masterdata::ensureTemplate(t.profile, &note), path);
        // The same string still held the advice from the call above, so an empty one proves that
        // ensureTemplate also clears it.
        EXPECT_TRUE(note.isEmpty()) << note.toStdString();
        EXPECT_EQ(textColumns(path), t.texts);
        // Rows typed into this version's template (the text cells carry the text format): kept,
        // nothing to say.
        sheet::writeWorkbook(path, [&](lxw_workbook* wb) {
            lxw_worksheet* ws = workbook_add_worksheet(wb, "sheet");
            lxw_format* text = workbook_add_format(wb);
            // "@" is the spreadsheet's number format for text. Here just the typed cell carries it
            // and the heading has no format, so the absence of a note has to come from the typed
            // cell.
            format_set_num_format(text, "@");
            worksheet_write_string(ws, 0, 0, "코드", nullptr);
            worksheet_write_string(ws, 1, 0, "0001", text);
        });
        EXPECT_EQ(masterdata::ensureTemplate(t.profile, &note), path);
        EXPECT_EQ(sheet::readSheet(path).rowCount(), 2);
        EXPECT_TRUE(note.isEmpty()) << note.toStdString();
    }
}

// What is typed into the template's text cells imports as typed, leading zeros and all.
TEST_F(MasterImportWindowTest, NumbersThatAreNamesImportAsTyped) {
    const masterimport::Profile p = masterimport::customerProfile();
    // Sized to the full layout, so the columns not set below are blank cells and each index is the
    // column's place in the profile.
    sheet::CellRow row(p.columns.size());
    row[0] = QStringLiteral("000777");
    row[1] = QStringLiteral("영세상회");
    row[4] = QStringLiteral("0123456789");  // 사업자번호
    row[5] = QStringLiteral("0001");        // 종사업장번호
    row[6] = QStringLiteral("04524");       // 우편번호
    row[11] = QStringLiteral("O");
    row[12] = QStringLiteral("A");
    row[13] = QStringLiteral("I");
    row[14] = 0.0;
    row[15] = 0.0;
    row[16] = QStringLiteral("0212345678");   // 전화1
    row[18] = QStringLiteral("0311234567");   // Fax
    row[20] = QStringLiteral("01012345678");  // 휴대폰1
    std::vector<sheet::CellRow> rows(1);
    for (const QString& h : masterdata::templateHeaders(p)) rows[0].push_back(h);
    rows.push_back(row);
    const QString path = xlsx(QStringLiteral("typed"), rows);
    // Load and run are called directly, without a window: the subject is how values pass from the
    // sheet to the table, not the grid or its messages.
    const masterimport::Loaded loaded = masterimport::load(p, sheet::readSheet(path));
    ASSERT_EQ(loaded.rows.size(), 1u);
    masterimport::run(dm, p, loaded.rows);
    // Six of the seven values start with a zero. Had any step read one as a number, 0001 would
    // come back as 1.
    EXPECT_EQ(table("select cu_code, cu_saupcode, cu_subcode, cu_cpost, cu_tel1, cu_fax, "
                    "cu_handphon from customer where cu_code = '000777'"),
              QStringList{QStringLiteral(
                  "000777|0123456789|0001|04524|0212345678|0311234567|01012345678")});
}

// ---- export -> import leaves the rows as they were

TEST_F(MasterImportWindowTest, RoundTripsOfTheFourLayouts) {
    // The employee, the book and the groups must be there first, because the updates below look up
    // their numbers. Two blanks end the name of group G-2, so trimming on the way would be
    // noticed.
    exec({"insert into damdang (da_code, da_name) values ('E01', '김사원')",
          "insert into books (bo_code, bo_name, bo_type, bo_bgbalance, bo_prbalance) "
          "values ('B01', '현금', '1', 0, 0)",
          "insert into pr_bunryu (pb_code, pb_name) values ('00G1', '문구')",
          "insert into pr_bunryu (pb_code, pb_name) values ('G-2', '사무 용품  ')",
          "insert into acount (ac_code, ac_gwamok, ac_won) values ('0010', '교통비', 1500)",
          "insert into acount (ac_code, ac_gwamok, ac_won) values ('A-1', '식대', 0)"});
    addCustomer(dm, "000123", "B", "O");
    // Values as a sheet keeps them: no leading blanks, numbers rather than NULL.
    exec(
        {"update customer set cu_memo = '메모 ', cu_won = 1200, cu_nowwon = 3400, cu_safewon = 0, "
         "cu_da_no = (select da_no from damdang), cu_bo_no = (select bo_no from books) "
         "where cu_code = '000123'"});
    const int p1 = addProduct(dm, "000001", "볼펜", 1000, 500, "I", "N");
    const int p2 = addProduct(dm, "P-2", "연필 2B", 1200.5, 300, "I", "O");
    // Opening stock 12.5 and present stock 7 differ on purpose: importing the same opening stock
    // again must leave the present stock alone.
    exec({QStringLiteral("update product set pr_pb_no = (select pb_no from pr_bunryu where pb_code "
                         "= '00G1'), pr_su = 12.5, pr_nowsu = 7, pr_baseprice = 480.25, "
                         "pr_safesu = 3, pr_memo = '메모' where pr_no = %1")
              .arg(p1),
          QStringLiteral("update product set pr_baseprice = 0 where pr_no = %1").arg(p2)});

    // The selects include the row numbers and sort by them. Rows deleted and inserted anew under
    // other numbers would therefore fail, even with the same contents.
    const QString customers = QStringLiteral("select * from customer order by cu_no");
    const QString products = QStringLiteral("select * from product order by pr_no");
    const QString groups = QStringLiteral("select * from pr_bunryu order by pb_no");
    const QString items = QStringLiteral("select * from acount order by ac_no");
    const QStringList before[] = {table(customers), table(products), table(groups), table(items)};

    // Each list as its window exports it, read back by its import window.
    struct Trip {
        const char* name;
        std::function<QString()> exportFile;
        std::function<std::unique_ptr<TMasterImport_f>()> window;
    };
    auto handed = [this](const QString& title, const std::vector<sheet::CellRow>& rows) {
        return sheet::handToUser(title, rows);
    };
    const Trip trips[] = {
        {"customers",
         [&] {
             const QString p = home() + QStringLiteral("/customers.xlsx");
             customerlookup::Query q;
             // All states are asked for, so that no customer is filtered out of the export.
             q.state = customerlookup::State::All;
             masterdata::exportImportLayout(customerlookup::find(*dm->List_Transaction1, q), p);
             return p;
         },
         [] { return std::make_unique<Tcustomer_import_f>(); }},
        {"products",
         [&] {
             return handed(QStringLiteral("품목관리"),
                           masterdata::productSheet(
                               masterdata::ProductStore(dm).list(masterdata::ProductView::All, {}),
                               {"A", "B", "C", "D", "E", "F"}));
         },
         [] { return std::make_unique<Tproduct_import_f>(); }},
        {"groups",
         [&] {
             return handed(
                 QStringLiteral("품목 분류 관리"),
                 masterdata::productGroupSheet(masterdata::ProductGroupStore(dm).list({})));
         },
         [] { return std::make_unique<TProductGroupImport_f>(); }},
        {"items",
         [&] {
             return handed(
                 QStringLiteral("금전출납 항목 관리"),
                 masterdata::accountTitleSheet(masterdata::AccountTitleStore(dm).list({})));
         },
         [] { return std::make_unique<TAccountTitleImport_f>(); }},
    };
    for (const Trip& t : trips) {
        SCOPED_TRACE(t.name);
        const QString file = t.exportFile();
        auto w = t.window();
        w->show();
        w->AcCallExecute(file);
        // A failed load must stop the test here; otherwise the import would run on an empty grid
        // and the unchanged tables would look like a success.
        ASSERT_TRUE(recorder.last().contains(QStringLiteral("불러오기 완료")))
            << recorder.last().toStdString();
        w->AcImportExecute();
        EXPECT_TRUE(recorder.last().contains(QStringLiteral("완료 하였습니다")))
            << recorder.last().toStdString();
    }
    // Compared after all four trips, so a later import that changed an earlier list would be
    // caught too.
    EXPECT_EQ(table(customers), before[0]);
    EXPECT_EQ(table(products), before[1]);
    EXPECT_EQ(table(groups), before[2]);
    EXPECT_EQ(table(items), before[3]);
}

TEST_F(MasterImportWindowTest, ExportsWriteCodesAsTextAndTheGradeCaptions) {
    addProduct(dm, "000001", "볼펜");
    const auto rows = masterdata::productSheet(
        masterdata::ProductStore(dm).list(masterdata::ProductView::All, {}),
        {"소매", "도매", "C", "D", "E", "F"});
    const QString file = sheet::handToUser(QStringLiteral("품목관리"), rows);
    // value(0) gives an empty string when nothing was opened, so that case fails as a comparison
    // and does not index past the end.
    EXPECT_EQ(opened.value(0), file);
    const sheet::SheetTable t = sheet::readSheet(file);
    EXPECT_EQ(t.cell(0, 5).text, QStringLiteral("소매"));
    EXPECT_EQ(t.cell(0, 6).text, QStringLiteral("도매"));
    // The cell's kind is checked beside its text, since a code kept as a number would lose its
    // leading zeros once the clerk saves the sheet.
    EXPECT_EQ(t.cell(1, 0).kind, sheet::SheetCell::Kind::Text);
    EXPECT_EQ(t.cell(1, 0).text, QStringLiteral("000001"));
    EXPECT_EQ(sheet::cellText(t.cell(1, 16)), QString());  // no group: an empty group code

    // Without the report permission, the export returns false and says why. TearDown gives the
    // permission back.
    programState().permission_report = QStringLiteral("N");
    EXPECT_FALSE(masterdata::exportForImport(QStringLiteral("품목관리"), rows));
    EXPECT_EQ(recorder.last(), QStringLiteral("출력 권한이 없습니다."));
}

// A column that takes only some letters names them in its template's heading, the product's
// 과세구분 as the customer's 과세여부: the clerk filling the sheet sees what to type.
TEST_F(MasterImportWindowTest, TheVatKindHeadingsNameTheLettersTheyTake) {
    const struct {
        masterimport::Profile profile;
        const char* caption;
    } cases[] = {{masterimport::customerProfile(), "과세여부"},
                 {masterimport::productProfile(), "과세구분"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        QString heading;
        // The heading is found by how it begins, because the letters follow the caption in the
        // same cell.
        for (const QString& h : masterdata::templateHeaders(c.profile))
            if (h.startsWith(QString::fromUtf8(c.caption))) heading = h;
        // Stops here if the column was not found, so that a missing column is not reported as
        // missing letters.
        ASSERT_FALSE(heading.isEmpty());
        for (const char* letter : {"I", "O", "N", "Z", "E"})
            EXPECT_TRUE(heading.contains(QString::fromLatin1(letter))) << heading.toStdString();
    }
}

}  // namespace

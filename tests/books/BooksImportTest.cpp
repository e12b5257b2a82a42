/*
 * Checks what becomes of a sheet of books on its way into the books table. masterimport::load
 * turns a file into rows by the book profile, and masterimport::run writes such rows to the
 * database; some tests call these two themselves, others go through the import window, where
 * AcCallExecute fills the grid and AcImportExecute saves it. A row whose code is already stored
 * changes that book instead of adding one. A load that fails leaves the grid empty and a run that
 * fails leaves the table as it was, and the window's messages are read from the recorder.
 */
#include <gtest/gtest.h>

#include "books/BookStore.h"
#include "books/Books.h"
#include "books/BooksImport.h"
#include "common/data/dbmdl.h"
#include "masterdata/MasterExport.h"
#include "platform/db/ReadQuery.h"
#include "platform/os/OpenFile.h"
#include "platform/sheet/CellSheet.h"
#include "platform/sheet/SheetReader.h"
#include "platform/ui/GridView.h"
#include "platform/ui/NumberBox.h"
#include "support/TestData.h"
#include "support/XlsWriter.h"
#include "support/XlsxParts.h"

namespace {

using namespace testsupport;

class BooksImportTest : public DataTest {
  protected:
    // Gives each book as one text with its columns joined by a bar, the key first. Comparing these
    // lists checks the whole table at once, keys included, so a book deleted and made anew would
    // show.
    QStringList books() {
        return allRows(dm->Sale_Database1,
                       QStringLiteral("select bo_no, bo_code, bo_name, bo_type, bo_bgbalance, "
                                      "bo_prbalance, bo_memo from books order by bo_no"));
    }
};

// Runs the same rows through both file formats and compares each with one expected list, so a
// reader that treats blanks, numbers or empty cells in its own way is noticed.
TEST_F(BooksImportTest, XlsAndXlsxSheetsLoadAlikeWithTrimsSkippedRowsAndExactTypeNames) {
    // The heading is sheet row 1. The row whose code is only blanks and the row with no cells are
    // skipped, so the books come from sheet rows 2, 5, 6, 7 and 8.
    const XlsRows rows = {
        {"코드", "장부명", "기초잔액", "장부구분", "메모"},
        {" B01", "  국민은행", 1000, "통장", "급여 통장 "},
        {"   ", "빈 코드", 5, "통장", ""},
        {},
        {"B02", "카드", 0, "카드매출 ", ""},
        {"B03", "어음", 0, " 지급어음", ""},
        {"B04", "기타", 0, "금고", ""},
        {"B05", "현금", 0, "현금", ""},
    };
    const QString xls = home() + QStringLiteral("/books.xls");
    writeXls(xls, rows);
    std::vector<sheet::CellRow> cells;
    // Carries the cells over with their kinds: numbers stay numbers, texts stay texts and the rest
    // become empty values, so both files hold the same content.
    for (const auto& row : rows) {
        sheet::CellRow line;
        for (const XlsCell& c : row)
            line.push_back(c.kind == XlsCell::Kind::Number ? QVariant(c.number)
                           : c.kind == XlsCell::Kind::Text ? QVariant(c.text)
                                                           : QVariant());
        cells.push_back(line);
    }
    const QString xlsx = home() + QStringLiteral("/books.xlsx");
    sheet::writeCells(xlsx, QStringLiteral("장부"), cells);

    std::vector<QStringList> results;
    for (const QString& path : {xls, xlsx}) {
        SCOPED_TRACE(path.toStdString());
        // Emptied for each format, or the second file would only find and change the books of the
        // first.
        exec({"delete from books"});
        const auto loaded = masterimport::load(books::bookProfile(), sheet::readSheet(path));
        ASSERT_EQ(loaded.rows.size(), 5u);
        EXPECT_EQ(loaded.sheetRows, (std::vector<int>{2, 5, 6, 7, 8}));
        masterimport::run(dm, books::bookProfile(), loaded.rows);
        QStringList got = books();
        // The key is cut off because the second round's books are new rows, and their keys need
        // not match those of the first.
        for (QString& g : got) g = g.section(u'|', 1);  // without the key
        results.push_back(got);
    }
    // Only blanks in front are dropped: the memo keeps the one at its end. A type name that is not
    // one of the six, such as 금고, gives type 1. Each new book's present balance equals its opening
    // one.
    const QStringList expected = {
        "B01|국민은행|2|1000|1000|급여 통장 ",
        "B02|카드|1|0|0|",  // a trailing blank makes it another word: 현금
        "B03|어음|6|0|0|",  // a leading blank is gone on loading
        "B04|기타|1|0|0|",
        "B05|현금|1|0|0|",
    };
    EXPECT_EQ(results[0], expected);
    EXPECT_EQ(results[1], expected);
}

TEST_F(BooksImportTest, AnExportImportsBackUnchangedAndPresentBalancesDoNotMove) {
    books::BookStore store(dm);
    store.insert({0, "0001", "현금 시재", "1", 5000, 0, "메모"});
    store.insert({0, "0002", "기업은행", "2", 0, 0, ""});
    store.insert({0, "00A3", "받을어음", "5", 120.5, 0, ""});
    exec(
        {"insert into sugum (su_date, su_won, su_gbcode_first, su_gbcode_last, su_bo_no) "
         "values ('2024-01-02', 700, 'I', 'I', (select bo_no from books where bo_code = '0001'))"});
    const QStringList before = books();
    // 5,000 + 700. With a present balance that differs from the opening one, the comparison after
    // the import can tell whether the import reset it.
    ASSERT_TRUE(before[0].contains(QStringLiteral("|5700|")));  // the income moved it

    QString handed;
    // Receives the path of the exported file in place of a program that would open it, and reports
    // success. The same path is then loaded back.
    os::ScopedFileOpener opener([&](const QString& p) {
        handed = p;
        return true;
    });
    ASSERT_TRUE(books::exportForImport(store.list({})));
    TBooksImport_f w;
    w.show();
    w.AcCallExecute(handed);
    EXPECT_EQ(recorder.last(),
              QStringLiteral("장부 LIST 불러오기 완료.\r불러온 데이터 하단에 공백줄이 있다면 왼쪽 "
                             "하단 Navigator의 [-]버튼을 이용하여 공백줄을 제거한 뒤 다음 작업을 "
                             "진행하시오."));
    ASSERT_EQ(w.grid->data().recordCount(), 3);
    w.AcImportExecute();
    EXPECT_EQ(recorder.last(), QStringLiteral("장부 등록을 완료 하였습니다."));
    // The opening balances come back as they went out, so the change is 0 and the first book stays
    // at 5,700. The keys are compared too, which shows that the books were found by code and not
    // added again.
    EXPECT_EQ(books(), before);

    // A changed opening balance moves the present one by the change.
    w.AcCallExecute(handed);
    w.grid->data().setNumber(0, 2, 6000);
    w.AcImportExecute();
    // The opening balance goes from 5,000 to 6,000 and takes the present one along by 1,000, from
    // 5,700 to 6,700.
    EXPECT_TRUE(books()[0].contains(QStringLiteral("|6000|6700|"))) << books()[0].toStdString();
}

TEST_F(BooksImportTest, ABalanceThatIsNoNumberRollsEverythingBackAndFocusesItsRow) {
    // In the sheet: the load names the sheet row and column, the grid stays as it was.
    const QString xls = home() + QStringLiteral("/bad.xls");
    writeXls(xls,
             {{"코드"}, {"B1", "가", 1, "현금"}, {"B2", "나", 2, "현금"}, {"B3", "다", "많음"}});
    TBooksImport_f w;
    w.show();
    w.AcCallExecute(xls);
    // The row is counted as the sheet shows it, heading included, so the third book stands in row
    // 4.
    EXPECT_TRUE(recorder.last().startsWith(QStringLiteral("[오류 위치]\r엑셀 문서 4 열")));
    EXPECT_TRUE(recorder.last().contains(QStringLiteral("C열(기초잔액)")));
    EXPECT_EQ(w.grid->data().recordCount(), 0);

    // Given to the import as rows: the third fails, nothing is written.
    std::vector<masterimport::Row> rows = {
        {QStringLiteral("B1"), QStringLiteral("가"), 1.0},
        {QStringLiteral("B2"), QStringLiteral("나"), 2.0},
        {QStringLiteral("B3"), QStringLiteral("다"), QStringLiteral("많음")}};
    try {
        masterimport::run(dm, books::bookProfile(), rows);
        ADD_FAILURE();
    } catch (const masterimport::ImportFailure& f) {
        // Counted from 0 in the rows given, unlike the sheet row in the load's message. The text
        // made from it names the row by its code and book name.
        EXPECT_EQ(f.row, 2);
        EXPECT_TRUE(masterimport::importErrorMessage(books::bookProfile(), f)
                        .startsWith(QStringLiteral("[오류 위치]\r코드 = B3\r장부명 = 다\r\r예기치 "
                                                   "않은 오류가 발생하여 장부 등록을 완료하지 "
                                                   "못했습니다.")));
    }
    // The first two rows were good and came before the bad one, so an empty table shows that the
    // whole run is one transaction.
    EXPECT_EQ(scalar("select count(*) from books"), "0");
}

TEST_F(BooksImportTest, ABalanceBeyondTheExactRangeIsRefusedAndAStoredOneShowsAsStored) {
    // From an .xls sheet: the load names the row and column, nothing reaches the grid.
    const QString xls = home() + QStringLiteral("/big.xls");
    writeXls(xls, {{"코드"}, {"B1", "가", 1, "현금"}, {"B2", "나", 1e300, "현금"}});
    TBooksImport_f w;
    w.show();
    w.AcCallExecute(xls);
    EXPECT_TRUE(recorder.last().startsWith(QStringLiteral("[오류 위치]\r엑셀 문서 3 열")))
        << recorder.last().toStdString();
    EXPECT_TRUE(recorder.last().contains(QStringLiteral("C열(기초잔액)")));
    EXPECT_EQ(w.grid->data().recordCount(), 0);
    EXPECT_EQ(scalar("select count(*) from books"), "0");

    // A book another program stored beyond the range: listed and shown, its save refused.
    exec(
        {"insert into books (bo_code, bo_name, bo_type, bo_bgbalance, bo_prbalance) values "
         "('B9', '큰장부', '1', 1e300, 1e300)"});
    // Clears the load error from above, so that a message found after the save can only have come
    // from this window.
    recorder.messages.clear();
    TBooks_f f;
    f.show();
    const ui::GridData& g = f.boGrid1->data();
    int rec = -1;
    // The row is looked up by its code, so the test does not depend on how the register is sorted.
    for (int r = 0; r < g.recordCount(); ++r)
        if (g.text(r, f.colCode) == u"B9") rec = r;
    ASSERT_GE(rec, 0);
    f.boGrid1CellClick(rec);
    // 1e300 has no exact binary form. The digits after the first seventeen belong to the nearest
    // double, so the box shows the stored value itself and not a rounded one.
    EXPECT_TRUE(f.ced_bgbalance->text().startsWith(QStringLiteral("1,000,000,000,000,000,052")))
        << f.ced_bgbalance->text().toStdString();
    f.ac_edtExecute();
    // Only the name is changed, yet the save is refused, because the balance that goes with it is
    // beyond the range.
    f.edt_name->setText(QStringLiteral("새이름"));
    f.ac_savExecute();
    ASSERT_FALSE(recorder.messages.isEmpty());
    EXPECT_TRUE(recorder.last().contains(QStringLiteral("고칠 수 없습니다")));
    EXPECT_EQ(scalar("select bo_name from books where bo_code = 'B9' and bo_bgbalance = 1e300"),
              "큰장부");
}

TEST_F(BooksImportTest, LongCodesAndNamesAreCutAndACodeTwiceInOneSheetMakesOneBook) {
    const QString code25 = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY");
    const QString name = QStringLiteral("가나다라마바사아자차카타파하");  // 28 bytes, fits
    const QString longName = name + QStringLiteral("거너");               // 32 bytes
    // Three rows make two books: the second D1 finds the book the first one made and gives it its
    // own name.
    masterimport::run(
        dm, books::bookProfile(),
        {{code25, longName, 0.0, QStringLiteral("통장"), QString()},
         {QStringLiteral("D1"), name, 0.0, QStringLiteral("현금"), QString()},
         {QStringLiteral("D1"), QStringLiteral("두번째"), 0.0, QStringLiteral("현금"), QString()}});
    EXPECT_EQ(scalar("select count(*) from books"), "2");
    EXPECT_EQ(scalar("select bo_code from books where bo_type = '2'"), code25.left(20));
    // The 14 syllables take 28 bytes and 거 fills the 30 that fit, so only 너 is dropped.
    EXPECT_EQ(scalar("select bo_name from books where bo_type = '2'"), name + QStringLiteral("거"));
    EXPECT_EQ(scalar("select bo_name from books where bo_code = 'D1'"), "두번째");
    // The long code finds its book again.
    masterimport::run(dm, books::bookProfile(),
                      {{code25, QStringLiteral("새이름"), 0.0, QStringLiteral("통장"), QString()}});
    // The 25 characters are cut to 20 before the search, so they match the code stored earlier and
    // no third book appears.
    EXPECT_EQ(scalar("select count(*) from books"), "2");
}

// The book template holds its code, name, kind and memo as text: a code typed 0001 stays 0001.
TEST_F(BooksImportTest, TheTemplateKeepsItsTextColumnsAsText) {
    // Column 2, the opening balance, is the one left out, because it has to stay a number.
    EXPECT_EQ(testsupport::textColumns(masterdata::ensureTemplate(books::bookProfile())),
              (std::set<int>{0, 1, 3, 4}));
}

}  // namespace

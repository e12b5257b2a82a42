// The deal, settlement and discount import windows driven offscreen against a real data file,
// and the 엑셀 > 가져오기 entries of both ledgers.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "DealImportFixture.h"
#include "common/data/SettingsRow.h"
#include "common/program/ProgramState.h"
#include "deals/DealManagement.h"
#include "deals/PeriodManagement.h"
#include "masterdata/MasterExport.h"
#include "platform/os/OpenFile.h"
#include "platform/sheet/SheetReader.h"
#include "platform/ui/GridNavigator.h"
#include "platform/ui/GridView.h"
#include "shell/main/main.h"
#include "statements/DealImport.h"
#include "statements/DealImportWindow.h"

namespace {

using namespace importtest;

// Records the messages and, at each, what another transaction sees stored and the grid holds.
class WatchingRecorder : public testsupport::MessageRecorder {
  public:
    // Runs before the base class records the message, so inside the hook last() would still give
    // the message before it; that is why the text is passed in. An empty function is skipped,
    // which lets a test install the recorder first and set the hook afterwards.
    std::function<void(const QString&)> seen;
    ui::Answer message(ui::MessageKind kind, const QString& text, const QString& details) override {
        if (seen) seen(text);
        return MessageRecorder::message(kind, text, details);
    }
};

// Gives each test its own main window and a fixed working day on top of the data file that the
// base fixture sets up. The main window is made after the base is ready and released before the
// base tears down, and the program state, which is shared by the whole process, is put back by
// hand.
class DealImportWindowTest : public dealtest::DealTest {
  protected:
    void SetUp() override {
        DealTest::SetUp();
        statements::registerImportWindows();
        main = std::make_unique<Tmain_f>();
        // The colour tests compare style pointers with the addresses of this object's members, so
        // the instance has to exist before a grid is asked for a cell style and has to outlive
        // those checks.
        saved = programState().nowdate;
        // The day matches the 2024-05-01 written in the sheets and in the SQL below. The period
        // ledger test counts on it: it stores deals on that date and expects them in the list
        // without setting a period.
        programState().nowdate = QDateTime(QDate(2024, 5, 1), QTime(9, 0));
    }
    void TearDown() override {
        TProgramState& st = programState();
        st.nowdate = saved;
        // Some tests set the entry right to N and one of them ends that way, so it is set back
        // here; otherwise the next test in the process would start with importing refused.
        st.permission_ins = QStringLiteral("Y");
        main.reset();
        DealTest::TearDown();
    }
    // The path depends on the name alone, so two workbooks that must exist side by side in one
    // test need different names.
    QString xlsx(const QString& name, const std::vector<SheetRow>& rows) {
        const QString path = home() + u'/' + name + QStringLiteral(".xlsx");
        writeXlsx(path, rows);
        return path;
    }
    // Groups 1, 1, 2, 3 and "가": sales, a purchase, returns.
    QString goodsSheet() {
        // The amounts follow from the quantity at a fixed price of 1000: a quantity of 3 gives
        // supply 3000, VAT 300 and total 3300. Quantities are written positive even for the return
        // kinds, because applying the sign is the reader's work and is checked by the tests.
        auto line = [](const QVariant& group, const char* kind, const char* cu, const char* name,
                       double su) {
            return goods(group, QStringLiteral("2024-05-01"), QString::fromUtf8(kind),
                         QString::fromUtf8(cu), QStringLiteral("P1"), QString::fromUtf8(name), su,
                         1000.0, su * 1000, su * 100, su * 1100);
        };
        return xlsx(
            QStringLiteral("goods"),
            {goodsHeading(), line(1.0, "매출", "C1", "볼펜", 2), line(1.0, "매출", "C1", "연필", 1),
             line(2.0, "매입", "C2", "공책", 3), line(3.0, "반입", "C1", "볼펜", 1),
             line(QStringLiteral("가"), "반출", "C2", "지우개", 1)});
    }
    std::unique_ptr<Tmain_f> main;
    QDateTime saved;
};

TEST_F(DealImportWindowTest, TheThreeWindowsShowTheirTextsColumnsAndTheRealTemplate) {
    // Native separators are needed because the window's texts are compared as whole strings, and
    // those show the folder in the platform's own form.
    const QString folder = QDir::toNativeSeparators(masterdata::exceldataFolder());
    struct Case {
        // Returns a plain pointer that the caller owns; the loop below puts it into a unique_ptr
        // at once. The common base type lets one table drive all three windows.
        std::function<TDealImport_f*()> make;
        const char* objectName;
        const char* caption;
        // Kept apart from the caption because the two can differ by a leading blank, as they do
        // for the discount window. The comparisons are exact, so the blanks at the start and end
        // of these strings count.
        const char* title;
        const char* file;
        const char* barNote;
        std::vector<const char*> columns;
        // Counted from one: it is compared with memo[4] after the notice is split at its line
        // breaks.
        const char* memoLine5;
    } cases[] = {
        {[] { return new Tsale_import_f; },
         "sale_import_f",
         "엑셀 거래 가져오기",
         "엑셀 거래 가져오기",
         "거래등록Ver7.0이상.xlsx",
         "- 엑셀로 정리된 거래(매입, 매출, 반입, 반출)의 입력 기능만 수행합니다.",
         {"ctv1_group", "ctv1_date", "ctv1_gbcodefirst", "ctv1_cucode", "ctv1_cuname",
          "ctv1_dacode", "ctv1_daname", "ctv1_prcode", "ctv1_pummyung", "ctv1_gukuk", "ctv1_danwi",
          "ctv1_su", "ctv1_dan", "ctv1_gum", "ctv1_vat", "ctv1_sum", "ctv1_tax", "ctv1_memo"},
         "- 거래(매입, 매출, 반입, 반출) 입력 기능만 수행합니다."},
        {[] { return new Tcollection_import_f; },
         "collection_import_f",
         " 엑셀 결제 가져오기",
         " 엑셀 결제 가져오기",
         "결제등록Ver7.0이상.xlsx",
         "- 엑셀로 정리된 결제(수금, 지불)의 입력 기능만 수행합니다. ",
         {"ctv1_group", "ctv1_date", "ctv1_gbcodefirst", "ctv1_cucode", "ctv1_cuname",
          "ctv1_dacode", "ctv1_daname", "ctv1_bocode", "ctv1_boname", "ctv1_sum", "ctv1_memo"},
         "- 결제(수금, 지불) 입력 기능만 수행합니다."},
        {[] { return new TDiscountImport_f; },
         "DiscountImport_f",
         "엑셀 할인 가져오기",
         " 엑셀 할인 가져오기",
         "할인등록Ver7.0이상.xlsx",
         "- 엑셀로 정리된 할인(수금할인, 지불할인)의 입력 기능만 수행합니다. ",
         {"ctv1_group", "ctv1_date", "ctv1_gbcodefirst", "ctv1_cucode", "ctv1_cuname",
          "ctv1_dacode", "ctv1_daname", "ctv1_type", "ctv1_sum", "ctv1_memo"},
         "- 할인(수금할인, 지불할인) 입력 기능만 수행합니다."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.objectName);
        std::unique_ptr<TDealImport_f> w(c.make());
        w->show();
        EXPECT_EQ(w->objectName(), QString::fromLatin1(c.objectName));
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(w->lab_title->text(), QString::fromUtf8(c.title));
        const QString file = folder + QDir::separator() + QString::fromUtf8(c.file);
        EXPECT_TRUE(w->lab_note->text().startsWith(QStringLiteral("- 편집할 문서 -> ") + file));
        EXPECT_EQ(w->lab_barNote->text(), QString::fromUtf8(c.barNote));
        QStringList names;
        for (int i = 0; i < w->grid->data().columnCount(); ++i)
            names << w->grid->data().column(i).name;
        QStringList expected;
        for (const char* n : c.columns) expected << QString::fromLatin1(n);
        EXPECT_EQ(names, expected);
        const QStringList memo = w->mem_notice->toPlainText().split(u'\n');
        // An assertion that stops the test, since the lines after it index the list up to 34 and
        // would read past the end of a shorter notice.
        ASSERT_EQ(memo.size(), 35);
        EXPECT_EQ(memo[2], w->lab_note->text());
        EXPECT_EQ(memo[4], QString::fromUtf8(c.memoLine5));
        EXPECT_EQ(memo[34],
                  folder + QStringLiteral(" 에 Excel 문서가 있으므로 편집하거나 불러오기 할 "
                                          "때 사용하십시오."));

        // 1. opens the template, made as a heading row over the layout's columns.
        QString opened;
        // Takes the place of the system's file opening, so that a click gives the test the path
        // instead of starting a spreadsheet program. Returning true reports the opening as
        // successful. The object lives for one turn of the loop, as does the string it writes to.
        os::ScopedFileOpener opener([&](const QString& p) {
            opened = p;
            return true;
        });
        w->AcOpen->click();
        EXPECT_EQ(QDir::toNativeSeparators(opened), file);
        const sheet::SheetTable t = sheet::readSheet(opened);
        // One row means the template holds its heading and no sample data. The last heading is
        // found from the column count: 18 goods columns put 메모 at index 17, 11 settlement columns
        // at 10, and 10 discount columns at 9.
        EXPECT_EQ(t.rowCount(), 1);
        EXPECT_EQ(t.cell(0, 0).text, "그룹");
        EXPECT_TRUE(t.cell(0, 2).text.startsWith(QStringLiteral("구분 (")));
        EXPECT_TRUE(t.cell(0, int(c.columns.size()) - 1).text.startsWith(QStringLiteral("메모")));
    }
}

TEST_F(DealImportWindowTest, AReadFillsTheGridColouredByGroupNumberAndKindWord) {
    Tsale_import_f w;
    w.show();
    w.AcCallExecute(goodsSheet());
    EXPECT_EQ(recorder.last(), "거래(매입, 매출, 반입, 반출) LIST 불러오기 완료.");
    const ui::GridData& g = w.grid->data();
    ASSERT_EQ(g.recordCount(), 5);
    // The sheet holds 1 for the 반입 line and the grid holds -1, so the sign is applied during the
    // read and not left to the import.
    EXPECT_EQ(g.number(3, dealimport::gSu), -1);  // the return signed as it was read
    // Rows: odd groups white, even groups grey, a group that is no number the grid's own.
    const std::vector<const ui::CellStyle*> rows = {
        &main->GridStyle_O, &main->GridStyle_O, &main->GridStyle_I, &main->GridStyle_O, nullptr};
    // The product name column is used because the kind column has colours of its own that would
    // hide the row's style. Groups 1, 1, 2, 3 and 가 give odd, odd, even, odd and no style; the
    // last is a null pointer.
    for (int r = 0; r < 5; ++r) EXPECT_EQ(g.cellStyle(r, dealimport::gPrName), rows[r]) << r;
    EXPECT_EQ(g.cellStyle(0, dealimport::cKind), &main->BlueText);
    EXPECT_EQ(g.cellStyle(2, dealimport::cKind), &main->RedText);
    EXPECT_EQ(g.cellStyle(3, dealimport::cKind), &main->RedGrid);
    // Group 가 has no row style, yet its kind cell is coloured: the word decides that cell whether
    // or not the group is a number.
    EXPECT_EQ(g.cellStyle(4, dealimport::cKind), &main->BlueGrid);
}

TEST_F(DealImportWindowTest, QuantitiesShowTheSettingsDecimalsAndAmountsWholeWon) {
    exec({"update myinfo set ki_sosu_su = '2', ki_sosu_dan = '0'"});
    // The changed row has to be read again before the window is built, or the window could still
    // work with the decimals loaded earlier.
    settingsrow::reopen(dm);
    Tsale_import_f w;
    w.show();
    ui::GridData& g = w.grid->data();
    g.setRecordCount(1);
    // The values are chosen so that rounding shows. With two decimals for quantities, 1.5 becomes
    // 1.50; with none for prices, 1234.4 becomes 1,234. The three amounts are shown in whole won,
    // so 1234.6 becomes 1,235 and 123.46 becomes 123.
    const std::pair<int, double> values[] = {
        {dealimport::gSu, 1.5},     {dealimport::gDan, 1234.4}, {dealimport::gGum, 1234.6},
        {dealimport::gVat, 123.46}, {dealimport::gSum, -1358},
    };
    for (const auto& [c, v] : values) g.setNumber(0, c, v);
    QStringList shown;
    for (const auto& [c, v] : values) shown << g.displayText(0, c);
    EXPECT_EQ(shown, (QStringList{"1.50", "1,234", "1,235", "123", "-1,358"}));
}

TEST_F(DealImportWindowTest, TheKindCellColoursOfTheGoodsAndTheDiscountWindows) {
    Tsale_import_f goodsWindow;
    TDiscountImport_f discountWindow;
    struct Case {
        const char* word;
        ui::CellStyle Tmain_f::*goods;  // null member: the row's style
        // A pointer to a member names a style without tying the table to an instance; it is
        // resolved against the fixture's main window in the loop. The two windows disagree just on
        // the discount words: the goods window colours 지불할인 and 수금할인, the discount window the
        // short forms 지할 and 수할.
        ui::CellStyle Tmain_f::*discount;
    } cases[] = {
        {"매출", &Tmain_f::BlueText, &Tmain_f::BlueText},
        {"지불", &Tmain_f::BlueText, &Tmain_f::BlueText},
        {"반출", &Tmain_f::BlueGrid, &Tmain_f::BlueGrid},
        {"지불할인", &Tmain_f::BlueGrid, nullptr},
        {"지할", nullptr, &Tmain_f::BlueGrid},
        {"매입", &Tmain_f::RedText, &Tmain_f::RedText},
        {"수금", &Tmain_f::RedText, &Tmain_f::RedText},
        {"반입", &Tmain_f::RedGrid, &Tmain_f::RedGrid},
        {"수금할인", &Tmain_f::RedGrid, nullptr},
        {"수할", nullptr, &Tmain_f::RedGrid},
        {"판매", nullptr, nullptr},
    };
    for (TDealImport_f* w : {static_cast<TDealImport_f*>(&goodsWindow),
                             static_cast<TDealImport_f*>(&discountWindow)}) {
        ui::GridData& g = w->grid->data();
        g.setRecordCount(1);
        // An even group makes the fallback GridStyle_I, a real style rather than a null pointer. A
        // word without a colour, such as 판매, can then be told apart from a cell that has no style
        // at all.
        g.setText(0, dealimport::cGroup, QStringLiteral("2"));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.word);
            // The same record is rewritten for each word, so the colour has to be worked out from
            // the present text; a style kept from the previous word would fail the next case.
            g.setText(0, dealimport::cKind, QString::fromUtf8(c.word));
            auto member = w == &goodsWindow ? c.goods : c.discount;
            EXPECT_EQ(g.cellStyle(0, dealimport::cKind),
                      member ? &(main.get()->*member) : &main->GridStyle_I);
        }
    }
}

TEST_F(DealImportWindowTest, AFailedImportFocusesItsGroupAndKeepsEveryRow) {
    Tsale_import_f w;
    w.show();
    w.AcCallExecute(goodsSheet());
    ui::GridData& g = w.grid->data();
    ASSERT_EQ(g.recordCount(), 5);
    g.setText(2, dealimport::cCuCode, QStringLiteral("C9"));  // group 2: no such customer
    // The focus starts on another record, so finding it on record 2 afterwards proves that the
    // failed import moved it to the faulty group.
    w.grid->focusRecord(0);
    w.AcImportExecute();
    EXPECT_TRUE(recorder.last().startsWith(
        QStringLiteral("[오류 위치]\r그룹 = 2\r품명 = 공책\r\r예기치 않은 오류가 발생하여 거래 "
                       "등록을 완료하지 못했습니다.\r품명이 공책 인 데이터를 확인하시고")))
        << recorder.last().toStdString();
    EXPECT_TRUE(recorder.last().contains(QStringLiteral("'C9'는 등록되지 않은 거래처입니다.")));
    EXPECT_EQ(w.grid->currentRecord(), 2);
    EXPECT_EQ(g.recordCount(), 5);
    // Group 1 comes before the faulty group and is valid, yet no header is stored: a failure in
    // one group undoes the whole import, so the corrected grid can be imported again without
    // doubling group 1.
    EXPECT_EQ(count("select count(*) from maechul_sum"), 0);
    EXPECT_TRUE(w.AcImport->isEnabled() && w.AcCall->isEnabled() && w.AcOpen->isEnabled());

    // Corrected in the grid: stored, and only then the notice, and only then the grid emptied.
    g.setText(2, dealimport::cCuCode, QStringLiteral("C2"));
    // Declared before the scoped handler so that it is destroyed after it; the handler must not be
    // left pointing at a dead recorder. From here on messages are looked up in watch, not in the
    // fixture's recorder.
    WatchingRecorder watch;
    ui::ScopedHandler scoped(&watch);
    QString storedAtNotice;
    int rowsAtNotice = -1;
    // Samples the database and the grid while the completion notice is being given, which is the
    // one moment that shows the order of the steps. Other messages are passed over, so they cannot
    // overwrite the two samples.
    watch.seen = [&](const QString& text) {
        if (!text.startsWith(QStringLiteral("거래 등록을 완료"))) return;
        storedAtNotice =
            testsupport::firstRow(dm->Sale_Database1, "select count(*) from maechul_sum").value(0);
        rowsAtNotice = g.recordCount();
    };
    w.AcImportExecute();
    EXPECT_EQ(watch.last(), "거래 등록을 완료 하였습니다.");
    // Four headers for five rows: the two lines of group 1 share one, and groups 2, 3 and 가 have
    // one each. The five lines themselves are counted in maechul below.
    EXPECT_EQ(storedAtNotice, "4");
    EXPECT_EQ(rowsAtNotice, 5);
    EXPECT_EQ(g.recordCount(), 0);
    EXPECT_EQ(count("select count(*) from maechul"), 5);

    w.AcImportExecute();
    EXPECT_EQ(watch.last(), "입력할 데이터가 없습니다.");
}

TEST_F(DealImportWindowTest, MoneyGridsAreReadOnlyButRowsCanBeDeleted) {
    Tcollection_import_f w;
    w.show();
    // The first row carries its amount as the text 12,000 and its date as a date value, the second
    // its amount as a number. Both forms have to arrive the same way, as 12000 and 2024-05-01 in
    // the checks below.
    w.AcCallExecute(xlsx(QStringLiteral("money"),
                         {{QStringLiteral("그룹")},
                          {QStringLiteral("1"), QDate(2024, 5, 1), QStringLiteral("수금"),
                           QStringLiteral("C1"), QStringLiteral("가나"), QString(), QString(),
                           QStringLiteral("B1"), QStringLiteral("현금"), QStringLiteral("12,000")},
                          {QStringLiteral("2"), QDate(2024, 5, 2), QStringLiteral("지불"),
                           QStringLiteral("C2"), QStringLiteral("다라"), QString(), QString(),
                           QStringLiteral("B2"), QStringLiteral("국민은행"), 3000.0}}));
    EXPECT_EQ(recorder.last(), "결제(수금, 지불) LIST 불러오기 완료.");
    ui::GridData& g = w.grid->data();
    ASSERT_EQ(g.recordCount(), 2);
    EXPECT_EQ(g.text(0, dealimport::cDate), "2024-05-01");
    EXPECT_EQ(g.number(0, dealimport::sSum), 12000);
    for (int c = 0; c < g.columnCount(); ++c)
        EXPECT_EQ(g.column(c).editor, ui::CellEditor::None) << c;
    EXPECT_TRUE(w.navigator->btn_insert->isHidden());
    w.grid->focusRecord(1);
    // Removes the 지불 row before the import, so the single sugum record counted below shows that
    // what is stored comes from the grid as it stands, not from the workbook.
    ASSERT_TRUE(w.navigator->deleteRow());
    w.AcImportExecute();
    EXPECT_EQ(recorder.last(), "결제 등록을 완료 하였습니다.");
    EXPECT_EQ(scalar("select count(*) from sugum"), "1");
    EXPECT_EQ(scalar(QStringLiteral("select bo_prbalance from books where bo_no = %1").arg(b1)),
              "17000");

    // The deal grid, by contrast, is edited and takes new rows.
    Tsale_import_f d;
    // isHidden() reports an explicit hide and not a parent that has yet to be shown, so this
    // window can be checked without show().
    EXPECT_FALSE(d.navigator->btn_insert->isHidden());
    EXPECT_NE(d.grid->data().column(dealimport::gPrName).editor, ui::CellEditor::None);
}

TEST_F(DealImportWindowTest, BadWorkbooksAreToldInKoreanAndTheGridStaysAsItWas) {
    TDiscountImport_f w;
    w.show();
    const QString good =
        xlsx(QStringLiteral("discount"),
             {{QStringLiteral("그룹")},
              {QStringLiteral("1"), QStringLiteral("2024-05-01"), QStringLiteral("수할"),
               QStringLiteral("C1"), QStringLiteral("가나"), QString(), QString(),
               QStringLiteral("에누리"), 500.0}});
    w.AcCallExecute(good);
    ASSERT_EQ(w.grid->data().recordCount(), 1);

    // Plain comma-separated text under an .xlsx name: the file exists and opens, but it is no
    // workbook. It is closed before the loop so that its bytes are on disk when the window reads
    // it.
    const QString fake = home() + QStringLiteral("/fake.xlsx");
    QFile f(fake);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("그룹,날짜\n1,2024-05-01\n");
    f.close();
    struct Case {
        QString path;
        const char* start;
        const char* part;
    } cases[] = {
        {fake, "[오류]\r엑셀 문서의 할인LIST 가져오기를 완료하지 못했습니다.", ""},
        {home() + QStringLiteral("/missing.xlsx"), "[오류]\r", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        w.AcCallExecute(c.path);
        EXPECT_TRUE(recorder.last().startsWith(QString::fromUtf8(c.start)))
            << recorder.last().toStdString();
        EXPECT_TRUE(recorder.last().contains(QString::fromUtf8(c.part)));
        // A file that cannot be read as a workbook at all leaves the earlier row in place. This
        // differs from a workbook that fails at a cell, which replaces the grid's rows, as the
        // next test shows.
        EXPECT_EQ(w.grid->data().recordCount(), 1);
        EXPECT_EQ(w.grid->data().text(0, dealimport::dType), "에누리");
    }
}

// A workbook whose reading stops at a faulty cell replaces what the grid held: the rows read
// before it and the failing row as far as it was read (its signs applied), never the rows of a
// workbook read earlier; pressing 가져오기 then stores nothing of the unfinished row's group.
TEST_F(DealImportWindowTest, AReadThatFailsShowsTheRowsReadBeforeInPlaceOfTheEarlierFile) {
    const QString date = QStringLiteral("2024-05-01");
    // Builds a settlement row with both contact cells blank. The amount is a QVariant so that a
    // case can pass a number or, with a null value, an empty cell, which is the fault in the
    // settlement case.
    auto money = [&](const char* group, const char* kind, const char* code, const char* name,
                     const QVariant& amount) {
        return SheetRow{QString::fromUtf8(group),
                        date,
                        QString::fromUtf8(kind),
                        QStringLiteral("C1"),
                        QStringLiteral("가나상사"),
                        QString(),
                        QString(),
                        QString::fromUtf8(code),
                        QString::fromUtf8(name),
                        amount};
    };
    const struct {
        const char* name;
        std::function<std::unique_ptr<TDealImport_f>()> make;
        // The earlier sheets use group 9, which appears in no expected grid, so a leftover row
        // would show at once. In the faulty goods sheet the price 천원 stands in the second data
        // row, which is sheet row 3 with the heading counted. That record keeps its quantity,
        // already turned from 3 to -3 for the return, while price and amounts show 0; group 3
        // after it is not read.
        std::vector<SheetRow> earlier, faulty;
        QString message;   // how the message starts
        QStringList grid;  // each record: its cells joined by "|" (a cell never read shows 0)
        QString refusal;   // how 가져오기 starts its refusal
    } cases[] = {
        {"goods",
         [] { return std::make_unique<Tsale_import_f>(); },
         {goodsHeading(),
          goods("9", date, QStringLiteral("매출"), QStringLiteral("C2"), QStringLiteral("P2"),
                QStringLiteral("공책"), 1.0, 500.0, 500.0, 50.0, 550.0)},
         {goodsHeading(),
          goods("1", date, QStringLiteral("매출"), QStringLiteral("C1"), QStringLiteral("P1"),
                QStringLiteral("볼펜"), 2.0, 1000.0, 2000.0, 200.0, 2200.0),
          goods("2", date, QStringLiteral("반입"), QStringLiteral("C1"), QStringLiteral("P1"),
                QStringLiteral("볼펜"), 3.0, QStringLiteral("천원"), 3000.0, 300.0, 3300.0),
          goods("3", date, QStringLiteral("매출"), QStringLiteral("C1"), QStringLiteral("P1"),
                QStringLiteral("연필"), 1.0, 100.0, 100.0, 10.0, 110.0)},
         QStringLiteral("[오류 위치]\r엑셀 문서 3 열\r\r예기치 않은 오류가 발생하여 엑셀 문서의 "
                        "거래LIST 가져오기를 완료하지 못했습니다.\r엑셀 문서 3 열의"),
         {"1|2024-05-01|매출|C1|가나상사|D1|김담당|P1|볼펜|규격|EA|2|1,000|2,000|200|2,200|포함|",
          "2|2024-05-01|반입|C1|가나상사|D1|김담당|P1|볼펜|규격|EA|-3|0|0|0|0||"},
         QStringLiteral("[오류 위치]\r그룹 = 2\r")},
        {"settlements",
         [] { return std::make_unique<Tcollection_import_f>(); },
         {{QStringLiteral("그룹")}, money("9", "지불", "B2", "국민은행", 700.0)},
         {{QStringLiteral("그룹")},
          money("1", "수금", "B1", "현금", 1000.0),
          money("2", "수금", "B1", "현금", QVariant())},
         QStringLiteral("[오류 위치]\r엑셀 문서 3 열\r\r예기치 않은 오류가 발생하여 엑셀 문서의 "
                        "결제LIST"),
         {"1|2024-05-01|수금|C1|가나상사|||B1|현금|1,000|",
          "2|2024-05-01|수금|C1|가나상사|||B1|현금|0|"},
         QStringLiteral("[오류 위치]\r그룹 = 2\r")},
        {"discounts",
         [] { return std::make_unique<TDiscountImport_f>(); },
         {{QStringLiteral("그룹")},
          SheetRow{QStringLiteral("9"), date, QStringLiteral("지할"), QStringLiteral("C2"),
                   QStringLiteral("다라"), QString(), QString(), QStringLiteral("장려금"), 300.0}},
         {{QStringLiteral("그룹")},
          SheetRow{QStringLiteral("1"), date, QStringLiteral("수할"), QStringLiteral("C1"),
                   QStringLiteral("가나"), QString(), QString(), QStringLiteral("에누리"),
                   QStringLiteral("오백")}},
         QStringLiteral("[오류 위치]\r엑셀 문서 2 열\r\r예기치 않은 오류가 발생하여 엑셀 문서의 "
                        "할인LIST"),
         {"1|2024-05-01|수할|C1|가나|||에누리|0|"},
         QStringLiteral("[오류 위치]\r그룹 = 1\r")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<TDealImport_f> w = c.make();
        w->show();
        w->AcCallExecute(xlsx(QStringLiteral("earlier"), c.earlier));
        ASSERT_EQ(w->grid->data().recordCount(), 1);
        // Emptied so that the count of one below covers the faulty read alone and shows that a
        // single message was given for it.
        recorder.messages.clear();
        w->AcCallExecute(xlsx(QStringLiteral("faulty"), c.faulty));
        ASSERT_EQ(recorder.messages.size(), 1);
        EXPECT_TRUE(recorder.last().startsWith(c.message)) << recorder.last().toStdString();
        const ui::GridData& g = w->grid->data();
        QStringList shown;
        for (int r = 0; r < g.recordCount(); ++r) {
            QStringList cells;
            // Compares what the user sees rather than the stored values. Empty cells stay in the
            // join, so an expected string ending in a bar means that the memo cell is blank.
            for (int col = 0; col < g.columnCount(); ++col) cells << g.displayText(r, col);
            shown << cells.join(u'|');
        }
        EXPECT_EQ(shown, c.grid);
        EXPECT_TRUE(w->AcImport->isEnabled() && w->AcCall->isEnabled());

        // The buttons are enabled again and the rows are there, so the import can be pressed; it
        // must stop at the half-read group. In the goods and settlement cases group 1 is complete,
        // and still neither table receives anything.
        w->AcImportExecute();
        EXPECT_TRUE(recorder.last().startsWith(c.refusal)) << recorder.last().toStdString();
        EXPECT_EQ(count("select count(*) from maechul_sum"), 0);
        EXPECT_EQ(count("select count(*) from sugum"), 0);
    }
}

TEST_F(DealImportWindowTest, TheLedgersOpenEachImportWithTheEntryRightAndThePeriodLedgerReads) {
    QStringList opened;
    // The stand-in user stores one deal of the working day while the import window is open.
    recorder.onModal = [&](QDialog* d) {
        // The name comes from the meta-object, so it is the class of the dialog really opened and
        // not its caption. The deal inserted next gives the ledger something new to find when the
        // dialog has closed.
        opened << QString::fromLatin1(d->metaObject()->className());
        exec({QStringLiteral("insert into maechul_sum (cs_date, cs_cu_no, cs_salesum, "
                             "cs_gbcode_first) values ('2024-05-01', %1, 1000, 'A')")
                  .arg(c1)});
        return 0;
    };
    const QStringList classes = {"Tsale_import_f", "Tcollection_import_f", "TDiscountImport_f"};
    {
        TPeriodManagement_f w;
        w.show();
        // Lets events queued by show() run before the actions are triggered, so that they cannot
        // change the list in the middle of the counts.
        QApplication::processEvents();
        const char* actions[] = {"ac_ExcelSaleImport", "ac_ExcelCollectionImport",
                                 "ac_ExcelDiscount"};
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(actions[i]);
            QAction* a = w.findChild<QAction*>(QString::fromLatin1(actions[i]));
            ASSERT_TRUE(a);
            EXPECT_EQ(a->text(), QStringList({"거래", "결제", "할인"})[i]);
            a->trigger();
            // value() gives an empty string when nothing was opened, so a missing dialog fails
            // this comparison instead of reading past the end of the list.
            EXPECT_EQ(opened.value(i), classes[i]);
            // Each import is followed by 조회, the discount import too.
            EXPECT_EQ(w.ViGrid1->data().recordCount(), i + 1);
        }
        programState().permission_ins = QStringLiteral("N");
        w.findChild<QAction*>(QStringLiteral("ac_ExcelSaleImport"))->trigger();
        EXPECT_EQ(recorder.last(), "입력 권한이 없습니다.");
        // The count stays at three, so the refusal comes before the import window is opened and
        // not when it tries to store.
        EXPECT_EQ(opened.size(), 3);
        programState().permission_ins = QStringLiteral("Y");
    }
    // The second ledger is compared by the same indexes from 0, so the names collected from the
    // first have to go.
    opened.clear();
    TDealManagement_f w;
    w.show();
    // The discount action is named ac_ExcelDiscountImport here but ac_ExcelDiscount in the period
    // ledger, so the two lists cannot be shared.
    const char* actions[] = {"ac_ExcelSaleImport", "ac_ExcelCollectionImport",
                             "ac_ExcelDiscountImport"};
    for (int i = 0; i < 3; ++i) {
        QAction* a = w.findChild<QAction*>(QString::fromLatin1(actions[i]));
        ASSERT_TRUE(a) << actions[i];
        a->trigger();
        EXPECT_EQ(opened.value(i), classes[i]);
    }
    programState().permission_ins = QStringLiteral("N");
    w.findChild<QAction*>(QStringLiteral("ac_ExcelDiscountImport"))->trigger();
    EXPECT_EQ(recorder.last(), "입력 권한이 없습니다.");
    EXPECT_EQ(opened.size(), 3);
}

// An import stored while the ledgers are open shows at once in both: the balance 거래처별 거래장
// lists for the customer, and the deal in 기간별 거래장's list, without 전체 or 조회.
TEST_F(DealImportWindowTest, OpenLedgersShowWhatAnImportStored) {
    TDealManagement_f ledger;
    ledger.show();
    TPeriodManagement_f periods;
    periods.show();
    // A reference to the live grid data, so the later look at it sees whatever the import changed
    // without fetching the grid again.
    const ui::GridData& listed = ledger.cuGrid1->data();
    // Stops the test if the customer is not listed, because the result is used as a record index
    // straight after.
    ASSERT_GE(listed.findRecord(ledger.cuCuno, c1), 0);
    const double before = listed.number(listed.findRecord(ledger.cuCuno, c1), ledger.cuNowwon);
    const int periodRows = periods.ViGrid1->data().recordCount();
    const std::vector<dealimport::Row> rows = {
        {QStringLiteral("1"), QStringLiteral("2024-05-01"), QStringLiteral("수금"),
         QStringLiteral("C1"), QStringLiteral("거래처"), QString(), QString(), QStringLiteral("B1"),
         QStringLiteral("현금"), 10000.0, QString()}};
    // Called directly, with no import window and no menu action, so the ledgers' refresh has to
    // come from the stored import itself and not from a dialog that closes.
    dealimport::run(dm, dealimport::settlementProfile(), rows);
    const double stored =
        scalar(QStringLiteral("select cu_nowwon from customer where cu_no = %1").arg(c1))
            .toDouble();
    // Without a changed balance the next check would hold even for a ledger that was not
    // refreshed, so the test stops here if the settlement left the balance as it was.
    ASSERT_NE(stored, before);
    // The record is looked up again because a refreshed list need not keep the customer in the
    // same place.
    EXPECT_EQ(listed.number(listed.findRecord(ledger.cuCuno, c1), ledger.cuNowwon), stored);
    EXPECT_EQ(periods.ViGrid1->data().recordCount(), periodRows + 1);
}

}  // namespace

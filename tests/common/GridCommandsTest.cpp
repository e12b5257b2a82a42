/*
 * Drives the commands of a grid window, which are saving and restoring its layout, exporting it to
 * a workbook, printing it and refusing a list cut short, with no person at the screen. The
 * fixture's recorder stands in for message boxes and modal dialogs: it keeps the messages, gives
 * the queued answers and passes dialogs to onModal, where a test inspects them and returns the
 * result. Files go under the test's home folder. The print right lives in the shared program
 * state, so the fixture sets it around every test.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QStandardPaths>
#include <functional>

#include "common/grid/GridExcelExport.h"
#include "common/grid/GridLayout.h"
#include "common/grid/PrintPreview.h"
#include "common/program/ProgramState.h"
#include "platform/GridSample.h"
#include "platform/os/OpenFile.h"
#include "platform/print/PreviewDialog.h"
#include "platform/sheet/XlsxReader.h"
#include "platform/ui/GridView.h"
#include "support/TestData.h"

using testsupport::GridSample;
using ui::MessageKind;

namespace {

// The messages are compared word for word, so a change of wording in the program has to be
// repeated here.
const QString kOriginalDone = QStringLiteral(
    "셋팅을 완료 하였습니다. 열려있는 창을 닫았다 다시 열면 원래 화면이 적용됩니다.");
const QString kNoRight = QStringLiteral("출력 권한이 없습니다.");

// Base of the layout, export and print tests. It holds what they share: the print right, a grid in
// its designed state and a style that shows whether a layout was restored.
class GridCommandsTest : public testsupport::HomeTest {
  protected:
    void SetUp() override {
        HomeTest::SetUp();
        // Set after the base set-up, so a test starts with the right granted and only those about
        // refusal take it away.
        programState().permission_report = QStringLiteral("Y");
    }
    void TearDown() override {
        // Some tests leave "N" behind. The state outlives the fixture, so it is put back here and
        // later tests do not inherit the refusal.
        programState().permission_report = QStringLiteral("Y");
        HomeTest::TearDown();
    }
    // A report window's grid as the window's show leaves it before the restore.
    static std::unique_ptr<ui::GridView> openGrid() {
        // The design comes first, since grouping needs its columns; applyArrangement then brings
        // the view in line with the data object, which was grouped directly.
        auto v = std::make_unique<ui::GridView>();
        GridSample::design(v->data());
        v->data().groupBy(GridSample::WeekDate);
        v->applyArrangement();
        return v;
    }
    // restoreAtShow gives this style to the indicator only when a saved layout was applied, so its
    // name tells the two outcomes apart.
    ui::CellStyle editedGrid{QStringLiteral("EditedGrid"), Qt::white};
};

// Goes through the life of a layout by opening a new grid at each stage, so what comes back can
// only have come from the file and not from the earlier view.
TEST_F(GridCommandsTest, SavedLayoutComesBackOnReopenUntilOriginalRemovesIt) {
    {
        auto v = openGrid();
        // No file exists yet: the call returns false and the indicator keeps its own style.
        EXPECT_FALSE(
            gridlayout::restoreAtShow(v.get(), QStringLiteral("ReportProduct18"), editedGrid));
        EXPECT_NE(v->indicatorStyle().name, QStringLiteral("EditedGrid"));
        // Both changes differ from the design, a width of 240 and grouping by Code instead of
        // WeekDate, so a restore that did nothing would fail the checks further down.
        v->data().setColumnWidth(GridSample::Name, 240);
        v->clearGrouping();
        v->groupBy(GridSample::Code);
        EXPECT_TRUE(gridlayout::SettingSave(v.get(), QStringLiteral("ReportProduct18")));
    }
    EXPECT_TRUE(QFileInfo::exists(home() + QStringLiteral("/TableConf/ReportProduct18.ini")));
    EXPECT_TRUE(recorder.messages.isEmpty());  // saving says nothing
    {
        auto v = openGrid();
        EXPECT_TRUE(
            gridlayout::restoreAtShow(v.get(), QStringLiteral("ReportProduct18"), editedGrid));
        EXPECT_EQ(v->indicatorStyle().name, QStringLiteral("EditedGrid"));
        EXPECT_EQ(v->data().groups(), std::vector<int>{GridSample::Code});
        // The width is read from the header on screen and not from the data, which proves the
        // restored arrangement reached the view.
        EXPECT_EQ(v->treeView()->header()->sectionSize(GridSample::Name), 240);
    }
    gridlayout::SettingOriginal(QStringLiteral("ReportProduct18"));
    // Only the first call finds a file to remove. The second must stay silent, which is why
    // exactly one message is expected.
    gridlayout::SettingOriginal(QStringLiteral("ReportProduct18"));  // no file: nothing at all
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages[0].kind, MessageKind::Information);
    EXPECT_EQ(recorder.messages[0].text, kOriginalDone);
    auto v = openGrid();
    EXPECT_FALSE(gridlayout::restoreAtShow(v.get(), QStringLiteral("ReportProduct18"), editedGrid));
    EXPECT_EQ(v->data().groups(), std::vector<int>{GridSample::WeekDate});
}

// The file names the grid but describes no columns. Restoring must then fail as a whole, keep the
// designed grouping, show no message and leave the file byte for byte as it was.
TEST_F(GridCommandsTest, ADamagedLayoutFileOpensTheDesignAndStaysAsItIs) {
    writeFile(QStringLiteral("TableConf/ReportProduct18.ini"),
              "[Grid]\r\nName=ReportProduct18\r\n");
    auto v = openGrid();
    EXPECT_FALSE(gridlayout::restoreAtShow(v.get(), QStringLiteral("ReportProduct18"), editedGrid));
    EXPECT_EQ(v->data().groups(), std::vector<int>{GridSample::WeekDate});
    EXPECT_EQ(readFile(QStringLiteral("TableConf/ReportProduct18.ini")),
              QByteArray("[Grid]\r\nName=ReportProduct18\r\n"));
    EXPECT_TRUE(recorder.messages.isEmpty());
}

// Adds a filled grid and a scripted save dialog. A test steers the dialog through target and reads
// back what it offered from proposed and filters.
class ExportTest : public GridCommandsTest {
  protected:
    void SetUp() override {
        GridCommandsTest::SetUp();
        GridSample::design(grid);
        GridSample::fill(grid, 9, 3);
        grid.groupBy(GridSample::WeekDate);
        // Collapsed on purpose, so the export has hidden records to write.
        grid.collapseAll();
        target = home() + QStringLiteral("/out/품목 일자별 입출고 내역.xlsx");
        // The folder must exist beforehand: the export does not make it, as the test with a
        // missing folder shows.
        QDir().mkpath(home() + QStringLiteral("/out"));
        // The handler reads target when the dialog runs, so a test can change it between two
        // exports. The offered name is taken before selectFile replaces it. A dialog of another
        // kind is counted but rejected.
        recorder.onModal = [this](QDialog* dlg) {
            ++dialogs;
            auto* fd = qobject_cast<QFileDialog*>(dlg);
            if (!fd) return int(QDialog::Rejected);
            proposed = fd->selectedFiles().value(0);
            filters = fd->nameFilters();
            if (target.isEmpty()) return int(QDialog::Rejected);
            fd->selectFile(target);
            return int(QDialog::Accepted);
        };
    }
    // The answers of the modal runner do not go through exec(), so the dialog's own
    // selection is what the export reads.
    ui::GridData grid;
    // The path the scripted dialog picks; empty means the user cancels.
    QString target, proposed;
    QStringList filters;
    int dialogs = 0;
    QStringList opened;
    // Catches the request to open a saved file, so no outside program starts. It is declared after
    // opened, which its lambda writes to, and is therefore destroyed first.
    os::ScopedFileOpener opener{[this](const QString& p) {
        opened << p;
        return true;
    }};
};

TEST_F(ExportTest, WritesTheChosenFileAndOpensItOnYes) {
    EXPECT_EQ(gridexport::GridExcelExport(grid, QStringLiteral("품목 일자별 입출고 내역")),
              gridexport::Result::Saved);
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(proposed.endsWith(QStringLiteral("/품목 일자별 입출고 내역.xlsx")));
    EXPECT_TRUE(filters.join(u';').contains(QStringLiteral("*.xlsx")));
    ASSERT_TRUE(QFileInfo::exists(target));
    sheet::XlsxReader r;
    ASSERT_TRUE(r.open(target));
    // 2 + 3 * 4 + 1 is 15 rows. The 12 in the middle take in the nine records filled in SetUp, so
    // leaving out collapsed ones would fall short.
    EXPECT_EQ(r.sheet(0).rowCount(), 2 + 3 * 4 + 1);  // collapsed groups written open
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages[0].kind, MessageKind::Confirmation);
    EXPECT_EQ(recorder.messages[0].text,
              QStringLiteral("지금 저장한 엑셀파일을 열어보시겠습니까?"));
    // No answer was queued for the question, and the recorder's default lets the file be opened.
    EXPECT_EQ(opened, QStringList{target});

    recorder.answers = {ui::Answer::No};
    gridexport::GridExcelExport(grid, QStringLiteral("품목 일자별 입출고 내역"));
    // Still one, from the first export: after No the second file is saved but not opened.
    EXPECT_EQ(opened.size(), 1);
}

// The save dialog opens in the user's documents folder, never in the program's working folder,
// and then in the folder of the last file saved, while that folder is there. A cancelled dialog
// changes nothing.
TEST_F(ExportTest, TheSaveDialogOpensInTheDocumentsFolderThenInTheLastFolderUsed) {
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString out = home() + QStringLiteral("/out");
    QStringList opensIn;
    // Keeps the fixture's handler, so the new one can note the folder first and then let the old
    // one choose or cancel as usual.
    auto answer = recorder.onModal;
    recorder.onModal = [&](QDialog* dlg) {
        if (auto* fd = qobject_cast<QFileDialog*>(dlg))
            opensIn << QDir::cleanPath(fd->directory().absolutePath());
        return answer(dlg);
    };
    // Two of the four steps save, and each save asks whether to open the file, so two answers are
    // needed.
    recorder.answers = {ui::Answer::No, ui::Answer::No};  // do not open the files saved
    const QString title = QStringLiteral("품목 일자별 입출고 내역");
    struct Step {
        const char* what;
        QString target;  // empty: cancelled
        std::function<void()> before;
        QString expected;
    };
    // The steps build on each other and must stay in this order. The save in the second is what
    // makes the third open in out, and the fourth deletes that folder to force the way back to
    // documents. The rows copy the fixture's target here, before the loop starts to overwrite it.
    const Step steps[] = {
        {"first export", QString(), {}, docs},
        {"after a cancel", target, {}, docs},
        {"after a save into out", target, {}, out},
        {"the last folder gone", QString(), [&] { QDir(out).removeRecursively(); }, docs},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Most steps have nothing to prepare, and calling an empty std::function would throw.
        if (s.before) s.before();
        target = s.target;
        opensIn.clear();
        gridexport::GridExcelExport(grid, title);
        ASSERT_EQ(opensIn.size(), 1);
        EXPECT_EQ(opensIn[0], QDir::cleanPath(s.expected));
        EXPECT_NE(opensIn[0], QDir::cleanPath(QDir::currentPath()));
    }
}

// The right is checked before the dialog is built, so a refused user is not asked for a file name
// first.
TEST_F(ExportTest, WithoutTheRightNoDialogAppears) {
    programState().permission_report = QStringLiteral("N");
    EXPECT_EQ(gridexport::GridExcelExport(grid, QStringLiteral("t")), gridexport::Result::NoRight);
    EXPECT_EQ(dialogs, 0);
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(recorder.messages[0].text, kNoRight);
}

TEST_F(ExportTest, CancelAndUnwritablePathsAskNothingAndLeaveNoFile) {
    target.clear();
    EXPECT_EQ(gridexport::GridExcelExport(grid, QStringLiteral("t")),
              gridexport::Result::Cancelled);
    EXPECT_TRUE(recorder.messages.isEmpty());

    // A folder that does not exist makes the write fail after the dialog was accepted. The user
    // gets one error and no question about opening the file.
    target = home() + QStringLiteral("/없는 폴더/t.xlsx");
    EXPECT_EQ(gridexport::GridExcelExport(grid, QStringLiteral("t")), gridexport::Result::Failed);
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages[0].kind, MessageKind::Error);
    EXPECT_TRUE(recorder.messages[0].text.contains(QStringLiteral("저장할 수 없습니다")));
    EXPECT_TRUE(opened.isEmpty());
}

class PrintTest : public GridCommandsTest {
  protected:
    // A member and not a constant, because GridPrint writes the footer text into the style it is
    // given.
    TPrintStyle land = TPrintStyle::standard(QStringLiteral("dxPrintSM1StyleLand"),
                                             QPageLayout::Landscape, QStringLiteral("굴림"));
};

// The preview opens with the page fitted to its width, the toolbar's fit-width choice checked.
TEST_F(PrintTest, ThePreviewFitsThePageWidth) {
    ui::GridData d;
    GridSample::design(d);
    GridSample::fill(d, 5, 3);
    int previews = 0;
    recorder.onModal = [&](QDialog* dlg) {
        auto* p = qobject_cast<print::PreviewDialog*>(dlg);
        if (!p) return int(QDialog::Rejected);
        ++previews;
        // The recorder does not run the dialog, so the handler sizes and shows it and lets pending
        // events through before reading the zoom.
        p->resize(1000, 700);
        p->show();
        QCoreApplication::processEvents();
        auto* view = p->findChild<QPrintPreviewWidget*>();
        EXPECT_NE(view, nullptr);
        if (view) EXPECT_EQ(view->zoomMode(), QPrintPreviewWidget::FitToWidth);
        auto* fit = p->findChild<QAction*>(QStringLiteral("fitWidthAction"));
        EXPECT_TRUE(fit && fit->isChecked());
        p->hide();
        return int(QDialog::Rejected);
    };
    TPrintStyle port = TPrintStyle::standard(QStringLiteral("dxPrintSM1StylePort"),
                                             QPageLayout::Portrait, QStringLiteral("굴림"));
    // Both orientations are tried, as the page proportions differ.
    for (TPrintStyle* style : {&land, &port}) {
        SCOPED_TRACE(style->page.orientation());
        printpreview::GridPrint(d, *style, QStringLiteral("품목 일자별 입출고 내역"),
                                QStringLiteral("(주)똠방각하"), {});
    }
    // The checks above sit inside the handler and would be skipped without a sound if no preview
    // opened; the count rules that out.
    EXPECT_EQ(previews, 2);
}

// Prints 75 grouped records and examines the document page by page through its drawing operations,
// not through pixels.
TEST_F(PrintTest, AThreePageGridRepeatsItsHeadersAndEndsWithTheTotals) {
    ui::GridData d;
    GridSample::design(d);
    GridSample::fill(d, 75, 3);
    d.groupBy(GridSample::WeekDate);
    d.expandAll();
    print::PrintedDocument doc;
    recorder.onModal = [&](QDialog* dlg) {
        auto* p = qobject_cast<print::PreviewDialog*>(dlg);
        // The document is copied out while the dialog exists, since the checks run after GridPrint
        // has returned.
        if (p) doc = p->document();
        return int(QDialog::Rejected);
    };
    const QStringList lines = {QStringLiteral("구분 : 출고"),
                               QStringLiteral("기간 : 2024-03-01 ~ 2024-03-31")};
    // The result is true although the handler rejects the dialog: it tells that the preview was
    // allowed to open, not how it was closed.
    ASSERT_TRUE(printpreview::GridPrint(d, land, QStringLiteral("품목 일자별 입출고 내역"),
                                        QStringLiteral("(주)똠방각하"), lines));
    ASSERT_EQ(doc.pageCount(), 3);
    EXPECT_EQ(doc.page.orientation(), QPageLayout::Landscape);
    const QString qtyTotal = d.footerText(0), amountTotal = d.footerText(1);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const print::PrintedPage& p = doc.pages[i];
        const print::DrawOp* title = p.findText(QStringLiteral("품목 일자별 입출고 내역"));
        ASSERT_NE(title, nullptr);
        EXPECT_TRUE(title->font.bold());
        EXPECT_EQ(title->font.pixelSize(), 19);
        EXPECT_NE(p.findText(QStringLiteral("수량 및 금액")), nullptr);  // band captions
        EXPECT_NE(p.findText(QStringLiteral("품명")), nullptr);          // column captions
        EXPECT_NE(p.findText(QStringLiteral("(주)똠방각하")), nullptr);
        EXPECT_NE(p.findText(QStringLiteral("%1 / 3 쪽").arg(i + 1)), nullptr);
        EXPECT_EQ(p.findText(lines[0]) != nullptr, i == 0);  // title lines on the first page
        // The grand total belongs to the end of the list, so it must be missing from the first two
        // pages.
        EXPECT_EQ(p.findText(amountTotal) != nullptr, i == 2);
        // Every text stays inside the page.
        for (const print::DrawOp& op : p.ops) {
            EXPECT_GE(op.rect.left(), 0);
            // Positions are in millimetres on a landscape A4 sheet, 297 by 210; the extra 0.01
            // absorbs rounding.
            EXPECT_LE(op.rect.right(), 297.01);
            EXPECT_LE(op.rect.bottom(), 210.01);
        }
    }
    EXPECT_NE(doc.pages[2].findText(qtyTotal), nullptr);
    EXPECT_EQ(land.footerCenter, QStringLiteral("(주)똠방각하"));  // kept in the shared style

    // Writes a PDF and page images for viewing only when the variable names a folder; an ordinary
    // run skips this.
    if (const QString shots = qEnvironmentVariable("QUORVAN_SHOTS"); !shots.isEmpty()) {
        print::writePdf(doc, shots + QStringLiteral("/grid-print.pdf"));
        for (int i = 0; i < doc.pageCount(); ++i)
            print::renderPageImage(doc, i, 110)
                .save(shots + QStringLiteral("/grid-print-%1.png").arg(i + 1));
    }
}

TEST_F(PrintTest, WithoutTheRightNoPreviewOpens) {
    programState().permission_report = QStringLiteral("N");
    ui::GridData d;
    GridSample::design(d);
    int dialogs = 0;
    recorder.onModal = [&](QDialog*) {
        ++dialogs;
        return int(QDialog::Rejected);
    };
    EXPECT_FALSE(printpreview::GridPrint(d, land, QStringLiteral("t"), QString(), {}));
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(recorder.last(), kNoRight);
}

// A list whose reading a broken connection cut short shows only the rows read before the break,
// under a footer of the whole list: it is not printed, exported or sorted until it is searched
// again, and the clerk is told why. Read to its end, it is.
TEST_F(GridCommandsTest, AListCutShortRefusesPrintExportAndSortUntilSearchedAgain) {
    auto v = std::make_unique<ui::GridView>();
    GridSample::design(v->data());
    bool cut = true;
    int dialogs = 0;
    // Rejecting is enough here, because the test asks whether a dialog was reached and not what it
    // produced.
    recorder.onModal = [&](QDialog*) {
        ++dialogs;
        return int(QDialog::Rejected);
    };
    TPrintStyle land = TPrintStyle::standard(QStringLiteral("dxPrintSM1StyleLand"),
                                             QPageLayout::Landscape, QStringLiteral("굴림"));
    QHeaderView* header = v->treeView()->header();
    struct Command {
        const char* name;
        // Each command reports in its own way, so the lambdas reduce the results to one bool that
        // the loop can compare.
        std::function<bool()> run;  // true when it went on
    } commands[] = {
        {"인쇄",
         [&] { return printpreview::GridPrint(v->data(), land, QStringLiteral("t"), {}, {}); }},
        {"엑셀",
         [&] {
             // With the handler rejecting, an allowed export ends as Cancelled, which counts as
             // having gone on. Failed is the refusal.
             return gridexport::GridExcelExport(v->data(), QStringLiteral("t")) !=
                    gridexport::Result::Failed;
         }},
        {"정렬",
         [&] {
             // Emitting the header's signal runs the same path as a click on the caption; a sort
             // entry afterwards shows that it was accepted.
             emit header->sectionClicked(GridSample::Name);
             return !v->data().sort().empty();
         }},
    };
    for (const Command& c : commands) {
        SCOPED_TRACE(c.name);
        // Every command is tried twice on the same grid, first cut short and then whole, so the
        // flag is the only thing that can change the outcome.
        cut = true;
        v->data().setCutShort(cut);
        recorder.messages.clear();
        dialogs = 0;
        EXPECT_FALSE(c.run());
        EXPECT_EQ(dialogs, 0);
        EXPECT_EQ(recorder.last(), ui::GridData::cutShortText());

        cut = false;  // searched again, read to its end
        v->data().setCutShort(cut);
        recorder.messages.clear();
        EXPECT_TRUE(c.run());
        EXPECT_NE(recorder.last(), ui::GridData::cutShortText());
        // Clears the order that the sort command leaves, so the grid ends each round unsorted.
        v->data().setSort({});
    }
}

// The mark over the footer of a list cut short: shown with the rows read, gone once the list is
// emptied for a new search or read whole.
TEST_F(GridCommandsTest, AListCutShortIsMarkedOnScreenUntilReadAnew) {
    ui::GridView v;
    GridSample::design(v.data());
    ui::GridData& d = v.data();
    d.setRecordCount(503);
    const QLabel* mark = v.cutShortMark();
    // The view is not shown in this test, so isVisible() would be false throughout. isHidden()
    // reports whether the label itself was hidden.
    EXPECT_TRUE(mark->isHidden());
    d.setCutShort(true);
    EXPECT_FALSE(mark->isHidden());
    EXPECT_TRUE(mark->text().contains(QStringLiteral("503 건은 목록의 일부입니다")))
        << mark->text().toStdString();
    // Emptying the list resets the flag as well as the mark, so a new search does not start out
    // refused.
    d.setRecordCount(0);  // a new search
    EXPECT_FALSE(d.isCutShort());
    EXPECT_TRUE(mark->isHidden());
    d.setRecordCount(10);
    d.setCutShort(true);
    d.setCutShort(false);  // read whole
    EXPECT_TRUE(mark->isHidden());
}

}  // namespace

// The batch paper issue with 미리보기, its previews closed every way a clerk closes one: the
// title bar's X, Esc, and the preview's print button. Each preview runs in its own modal loop, as
// on a desktop, and is closed from inside that loop by an event posted before it starts; the run
// then goes on to the next row, or stops where 취소 was pressed, and the window is idle after.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QWindow>

#include "BatchFixture.h"
#include "common/period/PeriodShortcutPanel.h"
#include "invoices/BatchTaxPaper.h"
#include "invoices/InvoicePrinter.h"
#include "invoices/WindowList.h"
#include "platform/print/PreviewDialog.h"
#include "platform/print/PrintOut.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"

namespace {

using batchtest::BatchTaxPaperTest;

enum class Close { TitleBarX, Esc, Print };

const char* nameOf(Close c) {
    switch (c) {
        case Close::TitleBarX:
            return "the title bar's X";
        case Close::Esc:
            return "Esc";
        case Close::Print:
            return "print";
    }
    return "";
}

class BatchPreviewCloseTest : public BatchTaxPaperTest {
  protected:
    void SetUp() override {
        BatchTaxPaperTest::SetUp();
        if (HasFatalFailure()) return;
        // The real statutory forms and their printer, as the program installs them.
        invoices::registerWindows();
        print::setPrinterSink([this](const print::PrintedDocument&) { ++printed; });
        recorder.onModal = [this](QDialog* d) {
            auto* preview = qobject_cast<print::PreviewDialog*>(d);
            if (!preview) {
                d->reject();
                return d->result();
            }
            ++previews;
            if (previews == stopAt) window->btn_cnc->click();
            // Closed from inside its own modal loop, once that loop runs.
            QMetaObject::invokeMethod(
                preview, [this, preview] { close(preview); }, Qt::QueuedConnection);
            return preview->exec();
        };
    }
    void TearDown() override {
        print::setPrinterSink({});
        invoices::setInvoicePrinter(nullptr);
        BatchTaxPaperTest::TearDown();
    }
    void close(print::PreviewDialog* preview) {
        switch (way) {
            case Close::TitleBarX:
                // What the window system hands the program for a click on the X: a request to
                // close the window, as a spontaneous close event.
                ASSERT_NE(preview->windowHandle(), nullptr);
                preview->windowHandle()->close();
                break;
            case Close::Esc: {
                QWidget* target = QApplication::focusWidget();
                if (!target || target->window() != preview) target = preview;
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(target, &press);
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(target, &release);
                break;
            }
            case Close::Print:
                ASSERT_NE(preview->printAction(), nullptr);
                preview->printAction()->trigger();
                break;
        }
        // Whatever the way, the preview is closed now; a preview left open would hang the run
        // here, so it is closed the plain way and the test fails instead.
        if (preview->isVisible()) {
            ADD_FAILURE() << nameOf(way) << " left the preview open";
            preview->reject();
        }
    }

    TBatchTaxPaper_f* window = nullptr;
    Close way = Close::TitleBarX;
    int previews = 0, printed = 0;
    int stopAt = 0;  // the preview during which 취소 is pressed; 0 for none
};

TEST_F(BatchPreviewCloseTest, EveryWayOfClosingAPreviewLetsTheRunGoOnOrStop) {
    const int ga = customer("C1", "가상사");
    const int na = customer("C2", "나상사");
    const int da = customer("C3", "다상사");
    for (const Close c : {Close::TitleBarX, Close::Esc, Close::Print}) {
        for (const bool stop : {false, true}) {
            SCOPED_TRACE(std::string(nameOf(c)) + (stop ? ", 취소 during the first" : ""));
            // Every earlier case left all its deals invoiced: the list is of these three.
            const int before = rows("select count(*) from tex").value(0).toInt();
            auto issuedSince = [&] {
                return rows("select count(*) from tex").value(0).toInt() - before;
            };
            for (int cu : {ga, na, da}) deal(cu, "2024-03-02", "A", "O", {{"연필", 1100}});
            TBatchTaxPaper_f w;
            window = &w;
            way = c;
            previews = printed = 0;
            stopAt = stop ? 1 : 0;
            w.show();
            w.cmb_preview->setCurrentIndex(0);  // 미리보기
            w.period->setPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
            w.btn_inquire->click();
            ASSERT_EQ(w.taGrid1->data().recordCount(), 3);
            recorder.messages.clear();
            w.btn_prt->click();
            // Each row issued has had its preview; 취소 stops after the row under way.
            const int issued = stop ? 1 : 3;
            EXPECT_EQ(previews, issued);
            EXPECT_EQ(issuedSince(), issued);
            EXPECT_EQ(printed, c == Close::Print ? issued : 0);
            // The run is over: 발급 back in 취소's place, the list usable again, and a second
            // 발급 issues what is left.
            EXPECT_TRUE(w.btn_prt->isVisibleTo(&w));
            EXPECT_FALSE(w.btn_cnc->isVisibleTo(&w));
            EXPECT_TRUE(w.btn_inquire->isEnabled());
            if (stop) {
                stopAt = 0;
                w.btn_prt->click();
                EXPECT_EQ(issuedSince(), 3);
                EXPECT_EQ(previews, 3);
            }
            window = nullptr;
        }
    }
}

}  // namespace

// Pictures of two report windows and of their print previews' first pages, for a person to look
// at. Written only when QUORVAN_REPORT_SHOTS names a folder.

#include <QDir>
#include <QImage>
#include <QPixmap>

#include "platform/print/PreviewDialog.h"
#include "reports/ReportFixture.h"

using namespace reporttest;

namespace {

// Opens the two report windows, saves a picture of each, then triggers its print action and saves
// the first page of the document the preview receives. The preview never stays open: the
// recorder's modal hook takes the document from the dialog and answers Rejected. The test must
// check the environment variable before calling shoot, which builds its file paths from it
// unchecked.
class ReportShots : public ReportTest {
  protected:
    void shoot(reports::ReportForm* w, const QString& name) {
        const QString dir = qEnvironmentVariable("QUORVAN_REPORT_SHOTS");
        main->resize(1280, 760);
        w->cxGrid1->expandAll();
        QApplication::processEvents();
        EXPECT_TRUE(w->grab().save(dir + QStringLiteral("/rep-") + name + QStringLiteral(".png")));
        print::PrintedDocument doc;
        // The hook must be set before the print action is triggered, since it is what copies the
        // preview's document into doc. A dialog of another type leaves doc as it was.
        recorder.onModal = [&](QDialog* d) {
            if (auto* p = qobject_cast<print::PreviewDialog*>(d)) doc = p->document();
            return int(QDialog::Rejected);
        };
        w->ac_print->trigger();
        // Page 0 is rendered next, so an empty document has to stop here. The assertion leaves
        // shoot alone; the calling test goes on to its next window.
        ASSERT_GE(doc.pageCount(), 1);
        EXPECT_TRUE(print::renderPageImage(doc, 0, 110)
                        .save(dir + QStringLiteral("/rep-") + name + QStringLiteral("-print.png")));
    }
};

TEST_F(ReportShots, TellingWindowByDayAndAllLinesWithTheirPrints) {
    if (qEnvironmentVariableIsEmpty("QUORVAN_REPORT_SHOTS"))
        GTEST_SKIP() << "pictures to look at, made when QUORVAN_REPORT_SHOTS names a folder";
    auto* w = open<TReportProduct18_f>("MReportProduct18");
    focusCard(w, productNo("P1"));
    w->btn_view->click();
    shoot(w, QStringLiteral("product18"));
    auto* all = open<TReportProduct3_f>("MReportProduct3");
    all->btn_view->click();
    shoot(all, QStringLiteral("product3"));
}

}  // namespace

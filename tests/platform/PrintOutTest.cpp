// Printing at once and from the preview: the layout is asked for the printer pass there and for
// the preview pass on the screen, and a printer sink receives what was printed.

#include <gtest/gtest.h>

#include <QAction>

#include "platform/print/PreviewDialog.h"
#include "platform/print/PrintOut.h"

namespace {

// A one-page document whose only text names the pass it was laid out for.
print::PrintedDocument passDocument(const QPageLayout& page, print::Pass pass) {
    print::PrintedDocument d;
    d.formName = QStringLiteral("PassForm");
    d.page = page;
    print::PrintedPage p;
    print::DrawOp op;
    op.text = pass == print::Pass::Printer ? QStringLiteral("printer") : QStringLiteral("preview");
    op.rect = QRectF(10, 10, 50, 5);
    p.ops.push_back(op);
    d.pages.push_back(p);
    return d;
}

class PrintOutTest : public ::testing::Test {
  protected:
    void SetUp() override {
        print::setPrinterSink([this](const print::PrintedDocument& d) {
            for (const print::PrintedPage& p : d.pages) printed << p.texts();
        });
    }
    void TearDown() override { print::setPrinterSink({}); }
    QStringList printed;
    QPageLayout page{QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 7, 10, 13),
                     QPageLayout::Millimeter};
};

TEST_F(PrintOutTest, PrintingAtOnceLaysOutForThePrinterOnce) {
    QList<QMarginsF> margins;
    print::printNow(
        [&](const QPageLayout& p, print::Pass pass) {
            margins << p.margins(QPageLayout::Millimeter);
            return passDocument(p, pass);
        },
        page);
    EXPECT_EQ(printed, QStringList{"printer"});
    EXPECT_EQ(margins, QList<QMarginsF>{QMarginsF(5, 7, 10, 13)});
}

TEST_F(PrintOutTest, ThePreviewShowsThePreviewPassAndItsPrintButtonPrintsThePrinterPass) {
    print::PreviewDialog dlg(print::PassLayout(passDocument), page);
    EXPECT_EQ(dlg.objectName(), "PassForm");
    EXPECT_EQ(dlg.document().pages.at(0).texts(), QStringList{"preview"});
    ASSERT_NE(dlg.printAction(), nullptr);
    dlg.printAction()->trigger();
    EXPECT_EQ(printed, QStringList{"printer"});
    // The preview itself stays what it showed.
    EXPECT_EQ(dlg.document().pages.at(0).texts(), QStringList{"preview"});

    // A print that has one layout for both prints that from the preview.
    printed.clear();
    print::PreviewDialog same(
        [](const QPageLayout& p) { return passDocument(p, print::Pass::Preview); }, page);
    ASSERT_NE(same.printAction(), nullptr);
    same.printAction()->trigger();
    EXPECT_EQ(printed, QStringList{"preview"});
}

}  // namespace

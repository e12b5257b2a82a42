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

// A side the print's settings leave at 0 keeps the least margin (a PDF can be printed to the
// paper's edge, a printer cannot); a side they give stays, unless the printer cannot print that
// near its edge.
TEST(PrintMargins, ASideLeftAtZeroKeepsTheLeastMarginAndNoSideIsUnprintable) {
    struct Case {
        QMarginsF set, unprintable, kept;
    };
    const double least = print::kLeastMarginMm;
    const Case cases[] = {
        {{0, 0, 0, 0}, {}, {least, least, least, least}},
        {{12.7, 3, 0, 10}, {}, {12.7, 3, least, 10}},
        {{0, 0, 10, 10}, {6.35, 6.35, 6.35, 6.35}, {6.35, 6.35, 10, 10}},
        {{2, 20, 3, 20}, {4.2, 4.2, 4.2, 4.2}, {4.2, 20, 4.2, 20}},
    };
    for (const Case& c : cases) {
        const QPageLayout page(QPageSize(QPageSize::A4), QPageLayout::Landscape, c.set,
                               QPageLayout::Millimeter, QMarginsF());
        const QPageLayout out = print::withLeastMargins(page, c.unprintable);
        const QMarginsF m = out.margins(QPageLayout::Millimeter);
        EXPECT_NEAR(m.left(), c.kept.left(), 1e-9);
        EXPECT_NEAR(m.top(), c.kept.top(), 1e-9);
        EXPECT_NEAR(m.right(), c.kept.right(), 1e-9);
        EXPECT_NEAR(m.bottom(), c.kept.bottom(), 1e-9);
        EXPECT_EQ(out.orientation(), QPageLayout::Landscape);
        EXPECT_TRUE(out.pageSize().isEquivalentTo(QPageSize(QPageSize::A4)));
    }
}

TEST_F(PrintOutTest, APrintWithoutMarginsIsLaidOutOnTheLeastOnesAtOnceAndInThePreview) {
    const QPageLayout bare(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 10, 0),
                           QPageLayout::Millimeter, QMarginsF());
    const QMarginsF expected(print::kLeastMarginMm, print::kLeastMarginMm, 10,
                             print::kLeastMarginMm);
    QList<QMarginsF> margins;
    const print::PassLayout layout = [&](const QPageLayout& p, print::Pass pass) {
        margins << p.margins(QPageLayout::Millimeter);
        return passDocument(p, pass);
    };
    print::printNow(layout, bare);
    print::PreviewDialog dlg(layout, bare);
    dlg.printAction()->trigger();
    EXPECT_EQ(margins, (QList<QMarginsF>{expected, expected, expected}));
}

}  // namespace

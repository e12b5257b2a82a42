// Statements to look at: a sale and a purchase of 20 lines on both forms as PDF files and PNG
// pages, and the form-paper printer pass laid over the plain page. Written only when
// QUORVAN_STATEMENT_SHOTS names a folder.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QPainter>

#include "StatementFixture.h"
#include "platform/print/PrintEngine.h"
#include "statements/StatementPage.h"

namespace {

using stmttest::StatementTest;

TEST_F(StatementTest, ShotsOfSaleAndPurchaseStatements) {
    // An unset variable also reads as empty, so an ordinary test run skips before any row is
    // written. The folder must already exist: QImage::save makes none and returns false, which
    // fails the test.
    const QString dir = qEnvironmentVariable("QUORVAN_STATEMENT_SHOTS");
    if (dir.isEmpty())
        GTEST_SKIP() << "pictures to look at, made when QUORVAN_STATEMENT_SHOTS names a folder";
    setting("ga_top1", "5");
    setting("ga_left1", "8");
    header("2024-03-01", "A", 50000);
    const QString key = QStringLiteral("2024-03-0599");
    // The total agrees with the 20 lines that follow: amounts 4,500 × (1 + … + 20 = 210) = 945,000
    // plus VAT 450 × 210 = 94,500 give 1,039,500.
    const int sale = header("2024-03-05", "A", 1039500, key, "3월 납품분");
    for (int i = 1; i <= 20; ++i)
        line(sale, QStringLiteral("복사용지 A4 %1").arg(i), i, 4500, 4500.0 * i, 450.0 * i);
    // These two headers share the sale's date and key, and their ids are dropped because no shot
    // is taken of them alone.
    header("2024-03-05", "E", 100000, key, "");
    header("2024-03-05", "G", 5000, key, "");
    const QString key2 = QStringLiteral("2024-03-0699");
    // Again equal to its lines: 20 × (24,000 + 2,400) = 528,000.
    const int purchase = header("2024-03-06", "B", 528000, key2, "매입");
    for (int i = 1; i <= 20; ++i)
        line(purchase, QStringLiteral("원단 %1").arg(i), 2, 12000, 24000, 2400);
    header("2024-03-06", "F", 30000, key2, "");
    struct Shot {
        const char* name;
        int header;
        const statements::StatementLayout* layout;
    };
    const Shot shots[] = {{"sale-two-copies", sale, &statements::twoCopyLayout()},
                          {"sale-one-copy", sale, &statements::oneCopyLayout()},
                          {"purchase-two-copies", purchase, &statements::twoCopyLayout()},
                          {"purchase-one-copy", purchase, &statements::oneCopyLayout()}};
    // Each shot reads its document afresh and derives the page layout from it. Page numbers in the
    // PNG names start at 1, so the first page of the first shot is sale-two-copies-1.png.
    for (const Shot& s : shots) {
        const statements::StatementDocument d = read(s.header);
        const QPageLayout page = statements::statementPageLayout(d);
        const print::PrintedDocument doc =
            statements::composeStatement(*s.layout, d, page, print::Pass::Preview);
        const QString base = dir + u'/' + QString::fromLatin1(s.name);
        print::writePdf(doc, base + ".pdf");
        EXPECT_GT(QFileInfo(base + ".pdf").size(), 0);
        for (int i = 0; i < doc.pageCount(); ++i)
            EXPECT_TRUE(
                print::renderPageImage(doc, i, 100).save(base + QString("-%1.png").arg(i + 1)));
    }
    // Form paper: the printer pass drawn over the plain page.
    settingsrow::update(dm, {{"ga_paper", QStringLiteral("나용지")}});
    // Read again after ga_paper has changed; the documents in the loop above were read before
    // that.
    const statements::StatementDocument d = read(sale);
    const QPageLayout page = statements::statementPageLayout(d);
    const auto& l = statements::twoCopyLayout();
    const print::PrintedDocument plain =
        statements::composeStatement(l, d, page, print::Pass::Preview);
    // Composed from the same layout, document and page as the plain one, so that the pass is the
    // only difference between the two.
    print::PrintedDocument data = statements::composeStatement(l, d, page, print::Pass::Printer);
    // Green sets the printer pass apart from the plain page beneath it. Only the first page is
    // recoloured, as only that one is drawn.
    for (print::DrawOp& op : data.pages[0].ops) op.color = QColor(0, 160, 0);
    QImage img = print::renderPageImage(plain, 0, 100);
    QPainter p(&img);
    print::renderPage(data.pages[0], &p);
    // Ended by hand because p would otherwise stay active on img while the image is being saved.
    p.end();
    EXPECT_TRUE(img.save(dir + "/form-paper-overlay.png"));
}

}  // namespace

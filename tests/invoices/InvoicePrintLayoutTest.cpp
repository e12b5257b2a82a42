// Where the statutory invoice forms put their data: a box for every cell the print model fills,
// the recipient's copy below the supplier's at the same x, and a sample of cells at their places
// on the statutory form.

#include <gtest/gtest.h>

#include "invoices/InvoicePrintLayout.h"

namespace {

using invoices::InvoiceKind;
using invoices::InvoicePrintModel;

// The supplier's twin of a recipient's cell (copy digit 1), empty for a supplier's cell.
QString supplierTwin(const QString& name) {
    if (name == QLatin1String("QRMemo2")) return QStringLiteral("QRMemo1");
    if (name == QLatin1String("QRMemo1")) return {};
    if (name.startsWith(QLatin1String("QRLabelMemo"))) {
        const int n = name.mid(11).toInt();
        return n <= 6 ? QStringLiteral("QRLabelMemo%1").arg(n + 4) : QString();
    }
    if (name.startsWith(QLatin1String("QRLabelTax3_")))
        return QStringLiteral("QRLabelTax4_") + name.mid(12);
    qsizetype at = 7;
    while (at < name.size() && !name.at(at).isDigit()) ++at;
    if (at >= name.size() || name.at(at) != QLatin1Char('1')) return {};
    return name.left(at) + QLatin1Char('2') + name.mid(at + 1);
}

TEST(InvoicePrintLayout, EveryCellHasABoxAndTheLowerCopyIsItsTwinMovedDown) {
    for (InvoiceKind kind : {InvoiceKind::Tax, InvoiceKind::Exempt}) {
        SCOPED_TRACE(kind == InvoiceKind::Tax ? "tax" : "exempt");
        const auto& geometry = invoices::invoiceCellGeometry(kind);
        const InvoicePrintModel model(kind, {});
        EXPECT_EQ(geometry.size(), model.names().size());
        const QSizeF drawing = invoices::invoiceDrawingSize(kind);
        int twins = 0;
        for (const QString& name : model.names()) {
            ASSERT_TRUE(geometry.contains(name)) << name.toStdString();
            const QRectF box = geometry.value(name).box;
            EXPECT_TRUE(QRectF(QPointF(0, 0), drawing).contains(box)) << name.toStdString();
            const QString twin = supplierTwin(name);
            if (twin.isEmpty()) continue;
            ++twins;
            ASSERT_TRUE(geometry.contains(twin)) << name.toStdString();
            const QRectF above = geometry.value(twin).box;
            EXPECT_NEAR(box.x(), above.x(), 0.5) << name.toStdString();
            EXPECT_GE(box.y() - above.y(), 143.4 - 1e-9) << name.toStdString();
            EXPECT_LE(box.y() - above.y(), 144.5 + 1e-9) << name.toStdString();
            EXPECT_EQ(box.size(), above.size()) << name.toStdString();
        }
        EXPECT_EQ(twins * 2, model.names().size());
    }
}

TEST(InvoicePrintLayout, SampleCellsStandWhereTheFormHasThem) {
    const struct {
        InvoiceKind kind;
        const char* name;
        QRectF box;
        double pt;
        bool bold;
    } cases[] = {
        {InvoiceKind::Tax, "QRLabelBun2_3", {138.6, 20.9, 1.9, 3.4}, 9, false},
        {InvoiceKind::Tax, "QRLabelNo1", {30.7, 170.9, 52.1, 5.6}, 14.25, true},
        {InvoiceKind::Tax, "QRLabelNum1_10", {157.2, 172.5, 1.9, 3.4}, 9, false},
        {InvoiceKind::Tax, "QRLabelPrice2_0", {39.4, 68.8, 3.4, 3.7}, 9.75, true},
        {InvoiceKind::Tax, "QRLabelTax1_8", {128.3, 212.7, 3.4, 3.7}, 9.75, true},
        {InvoiceKind::Tax, "QRLabelGood2_2", {20.4, 88.9, 34.1, 6.3}, 9, false},
        {InvoiceKind::Tax, "QRLabelTax3_4", {129.9, 248.7, 18.8, 4.0}, 9, false},
        {InvoiceKind::Tax, "QRLabelMemo10", {150.5, 103.7, 9.3, 6.3}, 9, false},
        {InvoiceKind::Tax, "QRLabel_uncollect1", {105.3, 259.8, 18.8, 3.4}, 9, false},
        {InvoiceKind::Tax, "QRMemo1", {133.3, 62.2, 25.7, 13.0}, 9, false},
        {InvoiceKind::Exempt, "QRMemo1", {89.4, 61.9, 70.1, 13.2}, 9, false},
        {InvoiceKind::Exempt, "QRLabelAmount2_1", {102.4, 82.5, 24.9, 4.0}, 9, false},
        {InvoiceKind::Exempt, "QRLabelMemo3", {129.4, 225.6, 30.2, 6.3}, 9, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& geometry = invoices::invoiceCellGeometry(c.kind);
        ASSERT_TRUE(geometry.contains(QString::fromLatin1(c.name)));
        const invoices::CellGeometry g = geometry.value(QString::fromLatin1(c.name));
        EXPECT_NEAR(g.box.x(), c.box.x(), 1e-6);
        EXPECT_NEAR(g.box.y(), c.box.y(), 1e-6);
        EXPECT_NEAR(g.box.width(), c.box.width(), 1e-6);
        EXPECT_NEAR(g.box.height(), c.box.height(), 1e-6);
        EXPECT_EQ(g.pt, c.pt);
        EXPECT_EQ(g.bold, c.bold);
    }
    EXPECT_FALSE(invoices::invoiceCellGeometry(InvoiceKind::Exempt).contains("QRLabelTax2_0"));
}

TEST(InvoicePrintLayout, TheMarkFollowsTheLastLine) {
    using BE = InvoicePrintModel::BelowEmpty;
    const struct {
        BE place;
        double above, below;
    } cases[] = {{BE::Designed, 104.5, 248.7},
                 {BE::AfterLine1, 89.7, 235.0},
                 {BE::AfterLine2, 97.4, 242.4},
                 {BE::AfterLine3, 104.5, 250.0}};
    for (const auto& c : cases) {
        EXPECT_NEAR(invoices::belowEmptyBox(c.place, 2).y(), c.above, 1e-6);
        EXPECT_NEAR(invoices::belowEmptyBox(c.place, 1).y(), c.below, 1e-6);
        EXPECT_NEAR(invoices::belowEmptyBox(c.place, 1).x(), 71.7, 1e-6);
    }
    EXPECT_TRUE(invoices::belowEmptyBox(BE::Hidden, 2).isEmpty());
}

}  // namespace

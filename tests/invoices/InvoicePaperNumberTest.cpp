// The counterpart's 등록번호 and a long 규격 on the drawn paper invoices: a number that is no
// business number prints whole across its row rather than its first ten digits in the boxes, and
// a 규격 of 30 bytes of capitals and digits prints whole, like a 규격 of words.

#include <gtest/gtest.h>

#include <QMarginsF>
#include <algorithm>

#include "invoices/InvoicePrintDrawing.h"
#include "invoices/InvoicePrintLayout.h"
#include "support/PdfWords.h"

namespace {

using invoices::InvoiceDraft;
using invoices::InvoiceKind;
using invoices::InvoicePrintModel;
using print::DrawOp;

const char* paperName(InvoiceKind kind) {
    return kind == InvoiceKind::Tax ? "tax" : "exempt";
}

InvoiceDraft paperInvoice(InvoiceKind kind, const QString& saup, const QString& gukuk) {
    InvoiceDraft d;
    d.kind = kind;
    d.date = QStringLiteral("2024-03-15");
    d.bun1 = QStringLiteral("2403");
    d.bun2 = QStringLiteral("0012");
    d.saup = saup;
    d.name = QStringLiteral("가나상사(주)");
    d.supply = 1200000;
    d.vat = kind == InvoiceKind::Tax ? 120000 : 0;
    invoices::InvoiceLineDraft l;
    l.wol = QStringLiteral("03");
    l.il = QStringLiteral("15");
    l.product = QStringLiteral("스테인리스 판재");
    l.gukuk = gukuk;
    l.su = money::Decimal3::fromDouble(10);
    l.dan = money::Decimal3::fromDouble(120000);
    l.supply = money::Won(1200000);
    l.vat = money::Won(kind == InvoiceKind::Tax ? 120000 : 0);
    d.lines << l;
    return d;
}

// The ten boxes of a copy joined, "_" for an empty one.
QString numberBoxes(const InvoicePrintModel& m, int copy) {
    QString s;
    for (int k = 1; k <= 10; ++k) {
        const QString t = m.text(QStringLiteral("QRLabelNum%1_%2").arg(copy).arg(k));
        s += t.isEmpty() ? QStringLiteral("_") : t;
    }
    return s;
}

// The texts drawn on the page that read `text`, its lines and spaces aside.
QList<DrawOp> drawnTexts(const print::PrintedDocument& doc, const QString& text) {
    QList<DrawOp> out;
    for (const DrawOp& op : doc.pages[0].ops)
        if (op.kind == DrawOp::Kind::Text &&
            QString(op.text).remove(u'\n').remove(u' ') == QString(text).remove(u' '))
            out << op;
    return out;
}

// Each number from the three sources the papers print from: the entry form, a stored invoice
// of the lists and a row of the batch issue.
TEST(InvoicePaperNumber, OnlyABusinessNumberGoesIntoTheTenBoxes) {
    const struct {
        const char* number;
        const char* boxes;
        const char* whole;
    } cases[] = {
        {"122-81-45738", "1228145738", ""},
        {"1228145738", "1228145738", ""},
        {"122 81 45738", "1228145738", ""},
        {"880101-1234567", "__________", "880101-1234567"},  // 주민번호: not its first ten
        {"US-98-7654321A", "__________", "US-98-7654321A"},  // foreign: keeps its letters
        {"12345", "__________", "12345"},
        {"", "__________", ""},
        {"--", "__________", ""},
    };
    for (InvoiceKind kind : {InvoiceKind::Tax, InvoiceKind::Exempt}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(paperName(kind)) + " " + c.number);
            const QString number = QString::fromUtf8(c.number);
            const InvoiceDraft d = paperInvoice(kind, number, QStringLiteral("EA"));
            invoices::InvoicePrintRequest request;
            request.invoice = d;
            invoices::BatchPrintRow row;
            row.compCode = number;
            row.compName = d.name;
            row.date = d.date;
            row.summary = QStringLiteral("판재");
            row.supply = row.total = 1000;
            const InvoicePrintModel models[] = {
                InvoicePrintModel::fromEntry(request, {}),
                InvoicePrintModel::fromStored(d, {}, {}),
                InvoicePrintModel::fromBatchRow(kind, row, {}, {}),
            };
            for (const InvoicePrintModel& m : models) {
                EXPECT_EQ(numberBoxes(m, 2), QString::fromUtf8(c.boxes));
                EXPECT_EQ(numberBoxes(m, 1), QString::fromUtf8(c.boxes));
                EXPECT_EQ(m.saupWhole, QString::fromUtf8(c.whole));
            }

            // On the drawn page: whole across the row of each copy, which then has no box
            // rules nor printed dashes through it; a business number keeps the boxes.
            const print::PrintedDocument doc =
                invoices::composeInvoiceDocument(models[1], invoices::invoicePageLayout({0, 0}),
                                                 print::Pass::Preview, QString(), {});
            const QString whole = QString::fromUtf8(c.whole);
            const QMarginsF margins = doc.page.margins(QPageLayout::Millimeter);
            int dashes = 0, rules = 0;
            for (const DrawOp& op : doc.pages[0].ops) {
                for (int copy : {2, 1}) {
                    const QRectF row =
                        invoices::saupWholeBox(copy).translated(margins.left(), margins.top());
                    if (op.kind == DrawOp::Kind::Text && op.text == u"-" &&
                        row.contains(op.rect.center()))
                        ++dashes;
                    if (op.kind == DrawOp::Kind::Line && op.rect.left() == op.rect.right() &&
                        op.rect.left() > row.left() + 0.1 && op.rect.left() < row.right() - 0.1 &&
                        std::min(op.rect.top(), op.rect.bottom()) < row.center().y() &&
                        std::max(op.rect.top(), op.rect.bottom()) > row.center().y())
                        ++rules;
                }
            }
            if (whole.isEmpty()) {
                EXPECT_EQ(dashes, 4);
                EXPECT_EQ(rules, 22);
            } else {
                const QList<DrawOp> texts = drawnTexts(doc, whole);
                ASSERT_EQ(texts.size(), 2);  // both copies
                for (const DrawOp& op : texts) EXPECT_GE(op.font.pointSizeF(), 6 - 1e-9);
                EXPECT_EQ(dashes, 0);
                EXPECT_EQ(rules, 0);
            }
        }
    }
}

// A 규격 of 30 bytes of capitals and digits, one unbroken word, prints whole in its cell on both
// copies of both papers, never under the readable size and never with the mark that it goes
// on: it was cut to "STS304-HL-1.2TX1219X24…" though words of 30 bytes print whole.
TEST(InvoicePaperNumber, ALongCodeOfAGukukPrintsWholeOnBothPapers) {
    const QStringList gukuks = {QStringLiteral("STS304-HL-1.2TX1219X2438MM-PVC"),
                                QStringLiteral("SM45C-D50XL1200-KSD3752-HRC28A"),
                                QStringLiteral("가나다라마바사아자차카타파하거")};
    for (InvoiceKind kind : {InvoiceKind::Tax, InvoiceKind::Exempt}) {
        for (const QString& gukuk : gukuks) {
            SCOPED_TRACE(std::string(paperName(kind)) + " " + gukuk.toStdString());
            const print::PrintedDocument doc = invoices::composeInvoiceDocument(
                InvoicePrintModel::fromStored(
                    paperInvoice(kind, QStringLiteral("1228145738"), gukuk), {}, {}),
                invoices::invoicePageLayout({0, 0}), print::Pass::Preview, QString(), {});
            const QList<DrawOp> texts = drawnTexts(doc, gukuk);
            EXPECT_EQ(texts.size(), 2);  // both copies
            for (const DrawOp& op : texts) EXPECT_GE(op.font.pointSizeF(), 6 - 1e-9);
            for (const DrawOp& op : doc.pages[0].ops)
                EXPECT_FALSE(op.text.contains(print::kGoesOnMark)) << op.text.toStdString();
            EXPECT_EQ(testsupport::textsOutsideCells(doc), QStringList());
        }
    }
}

}  // namespace

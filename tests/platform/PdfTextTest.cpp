// The text of a printed PDF reads as it was typed: searchable, copied with its spaces. A font
// that draws a space with the glyph of a control character (NanumGothic) made every space of
// the file read as U+0001, and so did a face that is not installed ("굴림") whose Korean letters,
// and the spaces beside them, come from NanumGothic through the fallback.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>

#include "platform/print/GridPrint.h"
#include "platform/print/PrintEngine.h"
#include "platform/print/PrintForm.h"
#include "platform/ui/GridData.h"

namespace {

const QStringList kTexts = {QStringLiteral("볼펜 흑색"), QStringLiteral("국산콩 300g"),
                            QStringLiteral("김 & 이유통"),
                            QStringLiteral("거래처 원장 350,000 abc def")};

// The text pdftotext reads from the document printed to PDF.
QString pdfText(const print::PrintedDocument& doc) {
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    EXPECT_FALSE(pdftotext.isEmpty()) << "pdftotext (poppler-utils, scripts/setup) is missing";
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("text.pdf"));
    print::writePdf(doc, pdf);
    QProcess p;
    p.start(pdftotext, {pdf, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(60000));
    return QString::fromUtf8(p.readAllStandardOutput());
}

QFont face(const char* family, bool bold = false) {
    QFont f(QString::fromUtf8(family));
    f.setPointSizeF(10);
    f.setBold(bold);
    return f;
}

// Every kind of print, each with the texts in one face.
print::PrintedDocument textsOnAPage(const QFont& font) {
    print::PrintedDocument doc;
    doc.page = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                           QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    doc.pages.emplace_back();
    const Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    double y = 20;
    int i = 0;
    for (const QString& t : kTexts) {
        print::DrawOp op;
        op.kind = print::DrawOp::Kind::Text;
        op.rect = QRectF(10, y, 150, 8);
        op.text = t;
        op.font = font;
        op.alignment = alignments[i++ % 3] | Qt::AlignVCenter;
        doc.pages[0].ops.push_back(op);
        y += 12;
    }
    return doc;
}

print::PrintedDocument gridPrint(const QFont& font) {
    ui::GridData d;
    ui::GridColumn c;
    c.name = c.caption = QStringLiteral("품명");
    c.width = 400;
    const int name = d.addColumn(c);
    d.beginUpdate();
    for (int r = 0; r < int(kTexts.size()); ++r) {
        d.appendRecord();
        d.setText(r, name, kTexts[r]);
    }
    d.endUpdate();
    print::GridPrintOptions o;
    o.titleLines = {QStringLiteral("매출 내역")};
    o.titleFont = font;
    o.font = font;
    return print::printGrid(d, print::PageStyle(), o);
}

class Rows : public print::FieldSource {
  public:
    int rowCount() const override { return int(kTexts.size()); }
    QString text(int row, const QString&) const override { return kTexts[row]; }
};

print::PrintedDocument formPrint(const QFont& font) {
    print::PrintForm form;
    print::PrintBand title;
    title.kind = print::PrintBand::Kind::Title;
    print::PrintElement caption;
    caption.rect = QRectF(0, 0, 120, 6);
    caption.text = QStringLiteral("거래 명세서");
    caption.font = font;
    title.elements.push_back(caption);
    form.bands.push_back(title);
    print::PrintBand detail;
    detail.heightMm = 6;
    print::PrintElement item;
    item.rect = QRectF(0, 0, 120, 6);
    item.field = QStringLiteral("item");
    item.font = font;
    item.frame = true;
    detail.elements.push_back(item);
    form.bands.push_back(detail);
    const Rows rows;
    return print::layoutForm(form, &rows);
}

struct PrintKind {
    const char* name;
    std::function<print::PrintedDocument(const QFont&)> print;
};

TEST(PdfText, SpacesAreReadAsSpacesInEveryPrintAndFace) {
    const PrintKind kinds[] = {
        {"drawn texts", textsOnAPage}, {"grid print", gridPrint}, {"banded form", formPrint}};
    // NanumGothic itself, a bold face, another family, and a family that is not installed.
    const QFont faces[] = {face("NanumGothic"), face("NanumGothic", true), face("NanumMyeongjo"),
                           face("굴림"), face("굴림", true)};
    for (const PrintKind& k : kinds) {
        for (const QFont& f : faces) {
            SCOPED_TRACE(std::string(k.name) + " in " + f.family().toStdString() +
                         (f.bold() ? " bold" : ""));
            const QString text = pdfText(k.print(f));
            EXPECT_FALSE(text.contains(QChar(1))) << text.toStdString();
            for (const QString& t : kTexts)
                EXPECT_TRUE(text.contains(t)) << t.toStdString() << " in:\n" << text.toStdString();
        }
    }
}

}  // namespace

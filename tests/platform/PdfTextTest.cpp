// The text of a printed PDF reads as it was typed: searchable, copied with its spaces. A font
// that draws a space with the glyph of a control character (NanumGothic) made every space of
// the file read as U+0001.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/print/PrintEngine.h"

namespace {

TEST(PdfText, SpacesAreReadAsSpacesInEveryFace) {
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    ASSERT_FALSE(pdftotext.isEmpty())
        << "pdftotext is missing: scripts/setup installs poppler-utils";
    print::PrintedDocument doc;
    doc.page = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                           QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    doc.pages.emplace_back();
    const QString line = QStringLiteral("거래처 원장 350,000 abc def");
    struct Face {
        const char* family;
        bool bold;
        Qt::Alignment alignment;
    };
    const Face faces[] = {{"NanumGothic", false, Qt::AlignLeft},
                          {"NanumGothic", true, Qt::AlignRight},
                          {"NanumGothic", false, Qt::AlignHCenter},
                          {"NanumMyeongjo", false, Qt::AlignLeft}};
    double y = 20;
    for (const Face& f : faces) {
        print::DrawOp op;
        op.kind = print::DrawOp::Kind::Text;
        op.rect = QRectF(10, y, 150, 8);
        op.text = line;
        op.font = QFont(QString::fromLatin1(f.family));
        op.font.setPointSizeF(10);
        op.font.setBold(f.bold);
        op.alignment = f.alignment | Qt::AlignVCenter;
        doc.pages[0].ops.push_back(op);
        y += 12;
    }
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("text.pdf"));
    print::writePdf(doc, pdf);
    QProcess p;
    p.start(pdftotext, {pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_FALSE(text.contains(QChar(1))) << text.toStdString();
    EXPECT_EQ(text.count(line), 4) << text.toStdString();
}

}  // namespace

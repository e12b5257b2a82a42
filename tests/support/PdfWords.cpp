/*
 * Checks where a document's texts are really drawn, by two separate routes. One prints it to PDF,
 * has pdftotext report a box for each word, and looks for each recorded text among those words to
 * compare its place with its cell. The other paints only the texts to an image and looks for ink
 * on the cells' side edges. Both return a description of each text at fault, while trouble with
 * the tool or the page count is raised as a test failure.
 */
#include "support/PdfWords.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <algorithm>
#include <cmath>

namespace testsupport {

std::vector<std::vector<PdfWord>> pdfWords(const print::PrintedDocument& doc) {
    std::vector<std::vector<PdfWord>> pages;
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // EXPECT rather than ASSERT, because ASSERT can only be used in functions that return void;
    // the failure is recorded and the code runs on.
    EXPECT_FALSE(pdftotext.isEmpty()) << "pdftotext (poppler-utils, scripts/setup) is missing";
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("print.pdf"));
    print::writePdf(doc, pdf);
    QProcess p;
    // With -bbox the tool writes each word with its box in points, and "-" sends that to standard
    // output instead of a file.
    p.start(pdftotext, {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // If the tool gives no output, the list of pages comes back empty, and the page count check in
    // textsOutsideCells reports it.
    EXPECT_TRUE(p.waitForFinished(120000));
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // One pattern matches both page openings and words, so the matches come in document order and
    // each word goes to the page opened last.
    static const QRegularExpression tag(QString::fromLatin1(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QStringLiteral("<page"))) {
            pages.emplace_back();
            continue;
        }
        // Calling back() on an empty vector is undefined, so a word ahead of the first page is
        // dropped.
        if (pages.empty()) continue;
        const QPointF from(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF to(m.captured(3).toDouble(), m.captured(4).toDouble());
        // The word is still escaped as markup; going through fromHtml turns "&amp;" back into "&"
        // so that it can equal the recorded text.
        pages.back().push_back(
            {QTextDocumentFragment::fromHtml(m.captured(5)).toPlainText(), QRectF(from, to)});
    }
    return pages;
}

QStringList textsOutsideCells(const print::PrintedDocument& doc,
                              bool (*mayCut)(const print::DrawOp&)) {
    QStringList cut;
    std::vector<std::vector<PdfWord>> pages = pdfWords(doc);
    EXPECT_EQ(int(pages.size()), doc.pageCount());
    // Ops are recorded in millimetres and word boxes in points: 25.4 mm becomes 72 points.
    constexpr double kPt = 72.0 / 25.4;
    constexpr double kSlack = 0.05;  // points
    for (int i = 0; i < doc.pageCount() && i < int(pages.size()); ++i) {
        // The run search below reads words from left to right. The sort has to come before `row`
        // is filled, as that holds pointers into this vector.
        std::sort(pages[i].begin(), pages[i].end(),
                  [](const PdfWord& a, const PdfWord& b) { return a.box.left() < b.box.left(); });
        for (const print::DrawOp& op : doc.pages[i].ops) {
            if (op.kind != print::DrawOp::Kind::Text || op.text.trimmed().isEmpty()) continue;
            if (op.color == Qt::white) continue;  // left off the paper that carries it
            if (mayCut && mayCut(op)) continue;
            const QRectF cell(op.rect.left() * kPt, op.rect.top() * kPt, op.rect.width() * kPt,
                              op.rect.height() * kPt);
            // The words whose middle lies in the cell's height: a text of several lines is
            // matched line by line.
            std::vector<const PdfWord*> row;
            for (const PdfWord& w : pages[i])
                if (w.box.center().y() >= cell.top() && w.box.center().y() <= cell.bottom())
                    row.push_back(&w);
            // A line break in a text that isn't multiline is read as a space, and the text is
            // looked for as one line.
            const QStringList lines = op.multiline
                                          ? op.text.split(u'\n')
                                          : QStringList{QString(op.text).replace(u'\n', u' ')};
            for (const QString& line : lines) {
                // pdftotext splits a text at its spaces, or keeps narrow gaps ("1 / 1" as
                // "1/1"): the text is a run of the row's words, left to right, that spells it
                // without its spaces. Of such runs, the one that covers the most of the cell: a
                // row may print the same figure in several cells.
                QString target = line;
                target.remove(u' ');
                if (target.isEmpty()) continue;
                QRectF found;
                // Low enough that a run lying wholly beside the cell, whose overlap is negative,
                // is still taken and then reported with its position instead of as not found.
                double most = -1e9;
                // Each word is tried as the start of a run. For the target "1/1" and the words
                // "1", "/", "1", `spelt` grows to "1", "1/" and "1/1", and the first word that
                // doesn't continue the target ends the attempt.
                for (size_t j = 0; j < row.size(); ++j) {
                    QString spelt;
                    QRectF box;
                    for (size_t k = j; k < row.size(); ++k) {
                        // The words of one line: a text of several lines has others beside them.
                        const double y = row[k]->box.center().y();
                        // Words of the cell's other lines are skipped, not treated as the end of
                        // the run, because the left-to-right order mixes them in.
                        if (y < row[j]->box.top() || y > row[j]->box.bottom()) continue;
                        if (!target.startsWith(spelt + row[k]->text)) break;
                        spelt += row[k]->text;
                        box = box.isNull() ? row[k]->box : box.united(row[k]->box);
                        if (spelt != target) continue;
                        // For a cell at 100..150, a run at 140..170 overlaps by 10 and one at
                        // 200..210 by -50, so the first is kept.
                        const double overlap =
                            std::min(box.right(), cell.right()) - std::max(box.left(), cell.left());
                        if (overlap > most) {
                            most = overlap;
                            found = box;
                        }
                        break;
                    }
                }
                // Only the left and right edges are compared; the height was already used to
                // choose the row.
                if (found.isNull())
                    cut << QStringLiteral("\"%1\" (not found)").arg(line);
                else if (found.left() < cell.left() - kSlack ||
                         found.right() > cell.right() + kSlack)
                    cut << QStringLiteral("\"%1\" at %2..%3 in a cell at %4..%5")
                               .arg(line)
                               .arg(found.left(), 0, 'f', 1)
                               .arg(found.right(), 0, 'f', 1)
                               .arg(cell.left(), 0, 'f', 1)
                               .arg(cell.right(), 0, 'f', 1);
            }
        }
    }
    return cut;
}

QStringList textsClippedAtCells(const print::PrintedDocument& doc, int dpi) {
    QStringList cut;
    for (int i = 0; i < doc.pageCount(); ++i) {
        // A page of texts alone, under the document's own page settings: a ruling drawn along a
        // cell's edge would otherwise count as ink.
        print::PrintedDocument texts;
        texts.page = doc.page;
        texts.pages.emplace_back();
        for (const print::DrawOp& op : doc.pages[size_t(i)].ops)
            if (op.kind == print::DrawOp::Kind::Text && op.color != Qt::white)
                texts.pages.back().ops.push_back(op);
        const QImage img = print::renderPageImage(texts, 0, dpi);
        const double k = dpi / 25.4;
        for (const print::DrawOp& op : texts.pages.back().ops) {
            if (op.text.trimmed().isEmpty()) continue;
            // The device pixels that lie whole inside the cell, at its two edges.
            const int left = int(std::ceil(op.rect.left() * k));
            const int right = int(std::floor(op.rect.right() * k)) - 1;
            const int top = int(std::ceil(op.rect.top() * k));
            const int bottom = int(std::floor(op.rect.bottom() * k));
            int ink = 0;
            // `bottom` is one past the last whole row, and both ends are held to the image, as a
            // cell may reach over the page's edge.
            for (int y = std::max(0, top); y < std::min(img.height(), bottom); ++y)
                for (int x : {left, right})
                    if (x >= 0 && x < img.width() && qGray(img.pixel(x, y)) < 160) ++ink;
            // A single dark pixel in either column is enough to list the text.
            if (ink > 0)
                cut << QStringLiteral("\"%1\" in a cell at %2..%3 mm, page %4")
                           .arg(op.text)
                           .arg(op.rect.left(), 0, 'f', 1)
                           .arg(op.rect.right(), 0, 'f', 1)
                           .arg(i + 1);
        }
    }
    return cut;
}

}  // namespace testsupport

#pragma once
// The page as drawn, read back: a document printed to PDF, and every word pdftotext places on
// it, matched to the text the print engine recorded for it. A text clipped at its cell's rule
// still reads whole in the PDF's text, so the check compares where each word is drawn with the
// cell it was printed in.

#include <QRectF>
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/print/PrintEngine.h"

namespace testsupport {

struct PdfWord {
    QString text;
    QRectF box;  // points, from the page's top left
};

// The words of each page of the document printed to PDF, as pdftotext places them.
std::vector<std::vector<PdfWord>> pdfWords(const print::PrintedDocument& doc);

// The texts the document draws that pdftotext does not find whole inside the cells they were
// printed in, with where they are; empty when every text lies in its cell. `mayCut`, where
// given, names the texts that may run over their rules (texts of words in a print too crowded
// for them).
QStringList textsOutsideCells(const print::PrintedDocument& doc,
                              bool (*mayCut)(const print::DrawOp&) = nullptr);

// The texts whose ink the page, painted at `dpi` without its rulings, clips at their cells'
// left or right edge: a text is drawn within a padding of its cell, so ink on the cell's edge
// is a glyph cut there. With where they are.
QStringList textsClippedAtCells(const print::PrintedDocument& doc, int dpi = 600);

}  // namespace testsupport

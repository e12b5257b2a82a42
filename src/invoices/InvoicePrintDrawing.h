#pragma once
// The statutory form itself, as plain paper needs it drawn: the ruling of both copies, their fixed
// texts (title, copy names, field names, place names of the digit cells, column headings, the
// print code) and the dotted cut line between the copies, in millimetres from the top-left corner
// of the drawing. The supplier's copy (2) is red, the recipient's (1) navy; every element of the
// recipient's copy is its twin moved 143.6 mm (at the top) to 143.9 mm (at the bottom) down, at
// the same x. The exempt form has no VAT block: no VAT place names nor captions, nor the rules
// between them. With the data of InvoicePrintLayout the whole page is composed here.

#include <QColor>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QString>

#include "invoices/InvoicePrintLayout.h"

namespace invoices {

struct FormRule {
    QLineF mm;  // horizontal or vertical
    int copy = 2;
    bool saupCells = false;  // between the boxes of the recipient's 등록번호
};

struct FormText {
    QString text;  // a label written downwards holds its characters on lines of their own
    QRectF box;    // the cell it stands in; the text is centred unless aligned otherwise
    double pt = 9;
    bool bold = true;
    Qt::Alignment align = Qt::AlignCenter;
    int copy = 2;
    bool saupCells = false;  // the printed "-" among the boxes of the recipient's 등록번호
};

struct InvoiceFormDrawing {
    QList<FormRule> rules;
    QList<FormText> texts;
    QLineF cutLine;
};

// The form of the kind, both copies.
const InvoiceFormDrawing& invoiceFormDrawing(InvoiceKind kind);

// The colour of a copy's ruling and fixed texts: red above (2), navy below (1).
QColor copyColour(int copy);

// The pen of the ruling, the cut line and the circles, in millimetres.
constexpr double kFormPenMm = 0.3;

// One page of the form at the page's margins: on plain paper the drawing, then the data, the seal
// and the circles around 영수 / 청구. On the printer pass the paper type (se_texpaper) leaves out
// what the pre-printed paper bears: "나용지" the ruling, the fixed texts and the cut line,
// "다용지" also the supplier's cells. The preview pass always shows the whole form. A recipient's
// number printed whole stands in its row without the rules and dashes of the ten boxes.
print::PrintedPage composeInvoicePage(const InvoicePrintModel& model, const QPageLayout& page,
                                      print::Pass pass, const QString& texpaper,
                                      const InvoiceSeal& seal);

// The one-page document of the form, under the print form's name ("TTax_p_f", "TTaxE_p_f").
print::PrintedDocument composeInvoiceDocument(const InvoicePrintModel& model,
                                              const QPageLayout& page, print::Pass pass,
                                              const QString& texpaper, const InvoiceSeal& seal);

// The print form's name of the kind.
QString invoiceFormName(InvoiceKind kind);

}  // namespace invoices

#pragma once
// Where the statutory invoice form puts its data: the box of every data cell of both copies, in
// millimetres from the top-left corner of the drawing (the page's margins se_left2 / se_top2),
// with its font size, weight and alignment. The recipient's copy lies about 144 mm below the
// supplier's, at the same x. The exempt form moves its memo and its item columns after the
// supply value, having no VAT column.

#include <QFont>
#include <QHash>
#include <QImage>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <Qt>

#include "invoices/InvoicePrintModel.h"
#include "platform/print/PrintEngine.h"
#include "platform/print/PrintOut.h"

namespace invoices {

struct CellGeometry {
    QRectF box;  // millimetres
    double pt = 9;
    bool bold = false;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
};

// The drawing's size: 170.1 mm wide, 274.4 mm (tax) or 276.5 mm (exempt) high.
QSizeF invoiceDrawingSize(InvoiceKind kind);

// Every data cell of the form by its name (the names of InvoicePrintModel), the mark
// "- 이하여백 -" at its designed place.
const QHash<QString, CellGeometry>& invoiceCellGeometry(InvoiceKind kind);

// The mark "- 이하여백 -" of a copy (2 above, 1 below) where the model puts it; an empty box
// when it is not printed.
QRectF belowEmptyBox(InvoicePrintModel::BelowEmpty place, int copy);

// The recipient's number written whole (no business number) in a copy: across the row of its ten
// boxes, a hair inside the row's rules.
QRectF saupWholeBox(int copy);

// The ellipses around 영수 (receipt) and 청구 of a copy, and the seal's designed box.
QRectF receiptCircleBox(int copy);
QRectF claimCircleBox(int copy);
QRectF sealBox(InvoiceKind kind, int copy);

// The seal as the settings row gives it: the picture and its size in millimetres, null when the
// seal is not used or could not be read.
struct InvoiceSeal {
    QImage picture;
    double widthMm = 0, heightMm = 0;  // 0: the designed box
};

// The seal of the settings row: do_tax_yes_no "사용함", the JPEG do_tax_stamp, its size
// do_tax_width x do_tax_height in millimetres. A picture that is no JPEG or a size that is no
// number leaves the seal out and says so in `notice`; a seal not used or not stored leaves it
// out silently.
InvoiceSeal loadSeal(const QString& use, const QByteArray& jpeg, const QString& width,
                     const QString& height, QString* notice);

// The A4 portrait page of the form with the drawing at the margins se_left2 / se_top2.
QPageLayout invoicePageLayout(const PrintMargins& margins);

// An address of two rows (line1 in `first`, line2 in `second`): kept row by row while each line
// stands in its row at the designed size; otherwise (joined) both lines as one text in one cell
// of both rows, for print::fitToCell to wrap into them before it shrinks.
struct AddressBlock {
    bool joined = false;
    CellGeometry cell;
    QString text;
};
AddressBlock addressBlock(const CellGeometry& first, const CellGeometry& second,
                          const QString& line1, const QString& line2);

// The font of a cell at its designed size, made smaller where the text would not fit the box; a
// text of several lines fits by its widest line and by the height of all its lines. A text
// narrows to no less than oneLineLeastPt (or its designed size, where that is smaller); what
// still does not fit there is for print::fitToCell to break into lines.
QFont fittedCellFont(const CellGeometry& cell, const QString& text, double oneLineLeastPt = 4.0);

// The data of the form on a page: every filled cell, the mark and the seal, in page millimetres.
// On the printer pass the paper type (se_texpaper) masks what pre-printed paper bears; the
// preview shows everything.
print::PrintedPage composeInvoiceData(const InvoicePrintModel& model, const QPageLayout& page,
                                      print::Pass pass, const QString& texpaper,
                                      const InvoiceSeal& seal);

}  // namespace invoices

#pragma once
// Where the statutory invoice form puts its data: the box of every data cell of both copies, in
// millimetres from the top-left corner of the drawing (the page's margins se_left2 / se_top2),
// with its font size, weight and alignment. The recipient's copy lies about 144 mm below the
// supplier's, at the same x. The exempt form moves its memo and its item columns after the
// supply value, having no VAT column.

#include <QHash>
#include <QRectF>
#include <QString>
#include <Qt>

#include "invoices/InvoicePrintModel.h"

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

// The ellipses around 영수 (receipt) and 청구 of a copy, and the seal's designed box.
QRectF receiptCircleBox(int copy);
QRectF claimCircleBox(int copy);
QRectF sealBox(InvoiceKind kind, int copy);

}  // namespace invoices

/*
 * Gives grid columns their number format, copies a picked product into the entry boxes of a goods
 * line, and runs the product choice as a modal dialog.
 */
#include "deals/GoodsEntry.h"

#include <QComboBox>
#include <QLineEdit>

#include "common/program/ProgramState.h"
#include "lookups/ProductChoice.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/NumberBox.h"

namespace deals {

void numberColumn(ui::GridData& g, int c, int decimals) {
    g.column(c).numeric = true;
    g.column(c).alignment = Qt::AlignRight | Qt::AlignVCenter;
    // The format's name carries the decimals, so 2 decimals give "format_2" and columns with
    // different decimals get different names.
    g.column(c).format =
        ui::NumberFormat::fixed(QStringLiteral("format_%1").arg(decimals), decimals);
}

void showGoodsPick(const GoodsEntryBoxes& b, const GoodsLinePick& p,
                   const std::function<void()>& customerTax) {
    b.code->setText(p.code);
    b.pummyung->setText(p.pummyung);
    b.gukuk->setText(p.gukuk);
    b.danwi->setText(p.danwi);
    // Tests whether the pick holds an index at all, so index 0 still counts as a choice.
    if (p.vatIndex)
        b.tax->setCurrentIndex(*p.vatIndex);
    else
        customerTax();
    b.su->setValue(p.quantity);
    b.dan->setValue(p.price);
}

void runProductChoice(QWidget* parent, const QString& tag, int cu_no, const QString& clas,
                      int field, const QString& text) {
    // Set before the chooser is constructed and left set when it closes.
    programState().frm = tag;
    TProductChoice_f chooser(parent);
    chooser.cu_no = cu_no;
    chooser.clas = clas;
    chooser.cmbFindReg->setCurrentIndex(field);
    chooser.edtFindReg->setText(text);
    ui::runModal(&chooser);
}

}  // namespace deals

#pragma once
// What the deal form and the estimate form share about goods lines: the grid's number columns,
// the entry boxes a chosen product fills, and the product choice.

#include <QString>
#include <functional>

#include "common/lookup/GoodsLineTarget.h"
#include "platform/ui/GridData.h"

class QComboBox;
class QLineEdit;
class QWidget;

namespace ui {
class QuantityBox;
}  // namespace ui

namespace deals {

// A right-aligned number column of the grid with that many decimals.
void numberColumn(ui::GridData& g, int c, int decimals);

// The boxes of a goods line's entry that a chosen product fills.
struct GoodsEntryBoxes {
    QLineEdit *code, *pummyung, *gukuk, *danwi;
    QComboBox* tax;
    ui::QuantityBox *su, *dan;
};

// The chosen product's texts, its VAT kind (customerTax sets the customer's where the choice
// names none), quantity and price in the entry.
void showGoodsPick(const GoodsEntryBoxes& b, const GoodsLinePick& p,
                   const std::function<void()>& customerTax);

// The product choice over parent for the line of the tag: the customer's products and price
// grade, opened on the search field and text.
void runProductChoice(QWidget* parent, const QString& tag, int cu_no, const QString& clas,
                      int field, const QString& text);

}  // namespace deals

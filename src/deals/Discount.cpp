/*
 * Supplies the batch discount window with its title and the discount kind its opener asks for; the
 * entry work itself lies in the base form.
 */
#include "deals/Discount.h"

#include <QLabel>

#include "common/deal/BatchOpener.h"
#include "common/program/ProgramState.h"

TDiscount_f* Discount_f = nullptr;

TDiscount_f::TDiscount_f(QWidget* parent) : deals::BatchMoneyEntryForm(parent, true) {
    setObjectName(QStringLiteral("Discount_f"));
    Discount_f = this;
}

// Clears the global only while it points here, so destroying an older window leaves a newer one
// reachable.
TDiscount_f::~TDiscount_f() {
    if (Discount_f == this) Discount_f = nullptr;
}

QString TDiscount_f::openerKind() {
    const QString& op = programState().op_frm;
    // With no opener registered under that name, hal_gerae keeps its earlier value.
    if (deal::BatchOpener* o = deal::batchOpener(op))
        hal_gerae = o->batchDiscountKind();
    return hal_gerae;
}

QString TDiscount_f::title(QChar kind) const {
    Q_UNUSED(kind);
    return QStringLiteral("일괄 할인");  // one title for both kinds
}

/*
 * Supplies the batch money form with its settlement kind, asked of the opener named in op_frm, and
 * the title for a kind.
 */
#include "deals/Payment.h"

#include <QLabel>

#include "common/deal/BatchOpener.h"
#include "common/program/ProgramState.h"

TPayment_f* Payment_f = nullptr;

TPayment_f::TPayment_f(QWidget* parent) : deals::BatchMoneyEntryForm(parent, false) {
    setObjectName(QStringLiteral("Payment_f"));
    Payment_f = this;
}

TPayment_f::~TPayment_f() {
    // A form built later may hold the pointer by now and must keep it.
    if (Payment_f == this) Payment_f = nullptr;
}

QString TPayment_f::openerKind() {
    const QString& op = programState().op_frm;
    // When no opener is found, the earlier su_gerae is returned unchanged.
    if (deal::BatchOpener* o = deal::batchOpener(op))
        su_gerae = o->batchSettlementKind();
    return su_gerae;
}

QString TPayment_f::title(QChar kind) const {
    return kind == u'F' ? QStringLiteral("일괄 지불") : QStringLiteral("일괄 수금");
}

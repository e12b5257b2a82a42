#pragma once
// TPayment_f: one collection (E, "일괄 수금") or one payment (F, "일괄 지불") for many customers
// at once, each ticked customer with the book it is settled through.

#include "deals/BatchMoneyEntryForm.h"

class TPayment_f : public deals::BatchMoneyEntryForm {
    Q_OBJECT
  public:
    explicit TPayment_f(QWidget* parent = nullptr);
    ~TPayment_f() override;

    QString su_gerae;  // "E" or "F", from the opener when the form is shown

  protected:
    QString openerKind() override;
    QString title(QChar kind) const override;
};

extern TPayment_f* Payment_f;

#pragma once
// TDiscount_f: one collection discount (G) or one payment discount (H) for many customers at
// once, each ticked customer with its discount kind (에누리, 장려금, 지원금 or a typed word).

#include "deals/BatchMoneyEntryForm.h"

class TDiscount_f : public deals::BatchMoneyEntryForm {
    Q_OBJECT
  public:
    explicit TDiscount_f(QWidget* parent = nullptr);
    ~TDiscount_f() override;

    QString hal_gerae;  // "G" or "H", from the opener when the form is shown

  protected:
    QString openerKind() override;
    QString title(QChar kind) const override;
};

extern TDiscount_f* Discount_f;

#pragma once
// The paper exempt invoice entry form (계산서): the tax invoice form without VAT.

#include "invoices/TaxForm.h"

class TTaxE_f : public invoices::TTaxBase_f {
    Q_OBJECT
  public:
    explicit TTaxE_f(QWidget* parent = nullptr);
    ~TTaxE_f() override;
};

extern TTaxE_f* TaxE_f;

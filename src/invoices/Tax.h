#pragma once
// The paper tax invoice entry form (세금계산서).

#include "invoices/TaxForm.h"

class TTax_f : public invoices::TTaxBase_f {
    Q_OBJECT
  public:
    explicit TTax_f(QWidget* parent = nullptr);
    ~TTax_f() override;
};

extern TTax_f* Tax_f;

/*
 * Keeps one global pointer to the newest exempt form, which only that form's destructor clears.
 */
#include "invoices/TaxE.h"

TTaxE_f* TaxE_f = nullptr;

TTaxE_f::TTaxE_f(QWidget* parent) : TTaxBase_f(invoices::InvoiceKind::Exempt, parent) {
    TaxE_f = this;
}

TTaxE_f::~TTaxE_f() {
    if (TaxE_f == this) TaxE_f = nullptr;
}

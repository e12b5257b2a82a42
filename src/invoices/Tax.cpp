/*
 * Keeps one global pointer to the newest tax form, which only that form's destructor clears.
 */
#include "invoices/Tax.h"

TTax_f* Tax_f = nullptr;

TTax_f::TTax_f(QWidget* parent) : TTaxBase_f(invoices::InvoiceKind::Tax, parent) {
    Tax_f = this;
}

TTax_f::~TTax_f() {
    if (Tax_f == this) Tax_f = nullptr;
}

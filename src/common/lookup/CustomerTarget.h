#pragma once
// The contract of the customer search: what a chosen customer brings, and the window that takes
// it. Callers register under their caller tag: the deal form ("Deal"), the statement selection
// ("InvoiceSelect"), the paper invoices ("Tax_0", "TaxE_0"), the four electronic invoice forms
// ("Smileedi0", "SmileediE0", "Hiworks0", "HiworksE0"), the estimate and order forms ("Estimate",
// "Order"), both ends of the balance status range ("PresentBalanceStart", "PresentBalanceEnd")
// and the customer extraction ("sms_condition").
//
// Everything a caller needs is computed before the pick is handed over, so that a target only
// copies values: the stored grade letter itself (never a caption turned back into a letter), the
// VAT letter, the business number's digits, its dashed form and the ten boxes of the paper
// invoice, the address line and the employee in charge, found or not.

#include <QString>
#include <QStringList>
#include <optional>

#include "common/lookup/EmployeeTarget.h"
#include "common/lookup/LookupTargets.h"

struct CustomerPick {
    int cu_no = 0;
    QString cu_code, cu_nick, cu_name, cu_daepyo;
    QString cu_saupcode;    // as stored
    QString saupDigits;     // its digits only
    QString saupDashed;     // NNN-NN-NNNNN made from the digits
    QStringList saupBoxes;  // ten one-character boxes of the paper invoice, filled from the digits
    QString cu_subcode;
    QString cu_cadd1, cu_cadd2;
    QString addressLine;  // cu_cadd1, one blank, cu_cadd2
    QString cu_uptae, cu_jongmok;
    QString cu_tel1, cu_tel2, cu_fax;
    QString cu_cudamdang, cu_handphon, cu_email;
    QString cu_cudamdang2, cu_handphon2, cu_email2;
    qint64 balance = 0;      // cu_nowwon, whole won, ties to the even neighbour
    qint64 safeBalance = 0;  // cu_safewon, the same way
    // cu_class as stored; a letter outside "A".."F" leaves the caller's grade as it was.
    QString gradeLetter;
    QString vatLetter;  // cu_tax: "I", "O", "N", "Z", "E", or empty for another value
    // The employee in charge when cu_da_no names an existing employee.
    std::optional<EmployeePick> employee;
};

class CustomerTarget {
  public:
    virtual ~CustomerTarget() = default;
    // Writes the chosen customer into the window and moves its focus where entry continues.
    virtual void applyCustomer(const CustomerPick& pick) = 0;
};

namespace customerlookup {

inline void registerTarget(const QString& tag, CustomerTarget* t) {
    lookup::Targets<CustomerTarget>::add(tag, t);
}
inline void unregisterTarget(const QString& tag, CustomerTarget* t) {
    lookup::Targets<CustomerTarget>::remove(tag, t);
}
inline CustomerTarget* target(const QString& tag) {
    return lookup::Targets<CustomerTarget>::find(tag);
}

}  // namespace customerlookup

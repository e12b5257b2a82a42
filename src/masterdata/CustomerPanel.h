#pragma once
// The customer's entry boxes appear twice: in the customer form and in the customer ledger's side
// panel, with the same names. One function fills them from a stored row and one reads them back
// into an entry, so the two windows cannot come to store a customer differently. Each window
// keeps what is its own: the employee and book numbers and how it reads its date box.

#include <QDate>
#include <QLineEdit>
#include <optional>

#include "common/code/BusinessNumberBox.h"
#include "common/code/CodeWords.h"
#include "common/lookup/CustomerQuery.h"
#include "masterdata/CustomerStore.h"
#include "platform/money/Won.h"
#include "platform/ui/NumberBox.h"

namespace masterdata {

template <class Panel>
CustomerEntry customerEntryFromPanel(const Panel& p) {
    CustomerEntry e;
    e.code = p.edt_code->text();
    e.nick = p.edt_nick->text();
    e.name = p.edt_name->text();
    e.daepyo = p.edt_daepyo->text();
    // The ledger's box types the number through a mask, which reads "--" when nothing was
    // typed: no number is stored empty.
    e.saupcode = QString(p.med_saupcode->text()).remove(u'-').trimmed().isEmpty()
                     ? QString()
                     : p.med_saupcode->text();
    e.subcode = p.edt_subcode->text();
    e.uptae = p.edt_uptae->text();
    e.jongmok = p.edt_jongmok->text();
    e.cpost = p.edt_cpost->text();
    e.cadd1 = p.edt_cadd1->text();
    e.cadd2 = p.edt_cadd2->text();
    e.tel1 = p.edt_tel1->text();
    e.tel2 = p.edt_tel2->text();
    e.fax = p.edt_fax->text();
    e.cudamdang = p.edt_cudamdang->text();
    e.handphon = p.edt_handphon->text();
    e.email = p.edt_email->text();
    e.cudamdang2 = p.edt_cudamdang2->text();
    e.handphon2 = p.edt_handphon2->text();
    e.email2 = p.edt_email2->text();
    e.clas = QString(QChar(u'A' + std::max(0, p.cmb_clas->currentIndex())));
    e.tax = codewords::vatLetter(std::max(0, p.cmb_tax->currentIndex()));
    e.gubun = codewords::partnerLetter(std::max(0, p.cmb_gubun->currentIndex()));
    // An amount stored beyond the range stays as it was: its box cannot be edited.
    e.won = p.ced_won->storedValue();
    e.safewon = p.ced_safewon->storedValue();
    e.memo = p.edt_memo->text();
    return e;
}

template <class Panel>
void showCustomerOnPanel(Panel& p, const customerlookup::Row& c) {
    p.edt_code->setText(c.cu_code);
    p.edt_nick->setText(c.cu_nick);
    p.edt_name->setText(c.cu_name);
    p.edt_daepyo->setText(c.cu_daepyo);
    code::showBusinessNumber(p.med_saupcode, c.cu_saupcode);
    p.edt_subcode->setText(c.cu_subcode);
    p.edt_cpost->setText(c.cu_cpost);
    p.edt_cadd1->setText(c.cu_cadd1);
    p.edt_cadd2->setText(c.cu_cadd2);
    p.edt_uptae->setText(c.cu_uptae);
    p.edt_jongmok->setText(c.cu_jongmok);
    p.edt_tel1->setText(c.cu_tel1);
    p.edt_tel2->setText(c.cu_tel2);
    p.edt_fax->setText(c.cu_fax);
    p.edt_cudamdang->setText(c.cu_cudamdang);
    p.edt_handphon->setText(c.cu_handphon);
    p.edt_email->setText(c.cu_email);
    p.edt_cudamdang2->setText(c.cu_cudamdang2);
    p.edt_handphon2->setText(c.cu_handphon2);
    p.edt_email2->setText(c.cu_email2);
    const QDate d = QDate::fromString(c.cu_date, Qt::ISODate);
    p.dte_date->setDate(d.isValid() ? std::optional<QDate>(d) : std::nullopt);
    const int clas = QStringLiteral("ABCDEF").indexOf(c.cu_class);
    if (c.cu_class.size() == 1 && clas >= 0) p.cmb_clas->setCurrentIndex(clas);
    if (codewords::vatIndex(c.cu_tax) >= 0)
        p.cmb_tax->setCurrentIndex(codewords::vatIndex(c.cu_tax));
    if (codewords::partnerIndex(c.cu_gubun) >= 0)
        p.cmb_gubun->setCurrentIndex(codewords::partnerIndex(c.cu_gubun));
    p.ced_won->setStoredValue(c.cu_won);
    p.ced_safewon->setStoredValue(c.cu_safewon);
    p.edt_memo->setText(c.cu_memo);
    // An employee that no longer exists shows empty; its number stays until cleared.
    p.edt_damdang->setText(c.da_code.isEmpty() ? QString() : c.da_name);
    // A name or an address longer than its box shows its start, where it is read from (setText
    // leaves the caret, and so the view, at the end).
    for (QLineEdit* e :
         {p.edt_code, p.edt_nick, p.edt_name, p.edt_daepyo, p.edt_cadd1, p.edt_cadd2, p.edt_uptae,
          p.edt_jongmok, p.edt_email, p.edt_email2, p.edt_memo, p.edt_damdang})
        e->setCursorPosition(0);
}

}  // namespace masterdata

#pragma once
// The customer as a statement or an invoice prints it: the texts of the deal form's customer
// edits, or of the customer row a ledger shows.

#include <QString>

namespace deal {

struct CustomerBlock {
    QString nick;      // the name shown in lists (edt_customer)
    QString name;      // 상호
    QString saupcode;  // 등록번호, as shown (with its dashes)
    QString subcode;   // 종사업장
    QString daepyo;    // 성명
    QString add1, add2;
    QString uptae, jongmok;
    QString tel1, tel2;
};

}  // namespace deal

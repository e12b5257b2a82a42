#pragma once
// One row of a batch electronic issue as the documents take it: the counterparty, the date, the
// one item (the period's summary) and the amounts as the user left them in the row, the own
// business from the settings row. Unlike the single form, a payment cell may hold no value,
// which the documents send as an empty element rather than as 0.

#include <QDate>
#include <QString>
#include <array>
#include <optional>

#include "einvoice/ElectronicInvoice.h"

namespace einvoice {

struct BatchInvoice {
    bool exempt = false;     // 계산서: the amount is the total, no VAT
    bool zeroRated = false;  // 영세 (tax invoice)
    Trade trade = Trade::Sale;
    QString bun1, bun2;
    QDate date;
    // Own: number is my_saup, address is my_add1 and my_add2 joined by one blank.
    Party own;
    Contact ownContact;  // my_damdang, my_email, my_tel
    // The row's 등록번호 as typed, 종사업장번호, 상호, 성명, 주소 and 주소2 joined, 업태, 종목.
    Party counter;
    std::array<Contact, 2> contacts;  // 이름1/메일1/전화번호1, 이름2/메일2/전화번호2
    QString receipt;                  // 구분 as typed: "영수", "청구" or anything else
    QString memo;                     // 적요
    QString item;                     // 품명
    double supply = 0, vat = 0, total = 0;
    std::optional<double> cash, cheque, note, credit;
};

// An address of two cells, always with the blank between them.
inline QString joinedAddress(const QString& first, const QString& second) {
    return first + u' ' + second;
}

}  // namespace einvoice

#pragma once
// A goods line as a deal window hands it to an invoice form.

#include "common/deal/InvoiceOpenRequest.h"

namespace invoicetest {

inline invoice::InvoiceLine dealLine(const char* vat, const QString& name, double su, double dan,
                                     qint64 gum, qint64 tax,
                                     const QString& gukuk = QStringLiteral("규격")) {
    invoice::InvoiceLine l;
    l.prvat = QString::fromLatin1(vat);
    l.pummyung = name;
    l.gukuk = gukuk;
    l.su = su;
    l.dan = dan;
    l.gum = gum;
    l.vat = tax;
    l.sum = gum + tax;
    return l;
}

}  // namespace invoicetest

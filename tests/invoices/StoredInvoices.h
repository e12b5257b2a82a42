#pragma once
// Paper invoices saved through the store, as the entry forms save them.

#include <gtest/gtest.h>

#include "invoices/InvoiceStore.h"

namespace invoicetest {

// Saves an invoice of the kind dated `date` to `name`, one line per product of `supply` won (a
// tax invoice with a tenth on top as VAT), and returns its key.
inline int storeInvoice(Tdbmdl_f& dm, invoices::InvoiceKind kind, const QString& date,
                        bool purchase, qint64 supply,
                        const QStringList& products = {QStringLiteral("볼펜")},
                        const QString& name = QStringLiteral("가나상사")) {
    using invoices::InvoiceKind;
    invoices::InvoiceDraft d;
    d.kind = kind;
    d.date = date;
    d.bun1 = date.mid(2, 2) + date.mid(5, 2);
    d.yc = purchase ? QStringLiteral("c") : QStringLiteral("y");
    d.purchase = purchase;
    d.saup = QStringLiteral("123-45-67890");
    d.name = name;
    d.supply = double(supply) * double(products.size());
    d.vat = kind == InvoiceKind::Tax ? double(supply / 10) * double(products.size()) : 0;
    for (const QString& p : products) {
        invoices::InvoiceLineDraft l;
        l.wol = date.mid(5, 2);
        l.il = date.mid(8, 2);
        l.product = p;
        l.su = money::Decimal3::fromDouble(1);
        l.supply = money::Won(supply);
        if (kind == InvoiceKind::Tax) l.vat = money::Won(supply / 10);
        d.lines << l;
    }
    const invoices::SaveResult r = invoices::InvoiceStore(dm).save(d);
    EXPECT_TRUE(r.ok) << r.message.toStdString();
    return r.key;
}

}  // namespace invoicetest

#pragma once
// Rows of the trade for tests: customers, products and the rows that name a product (goods
// lines, stock adjustments, estimate and order lines), each written in one committed write.

#include <QString>

class Tdbmdl_f;

namespace testsupport {

int addCustomer(Tdbmdl_f* dm, const QString& code, const QString& grade,
                const QString& vat = QStringLiteral("I"));
// A product on sale with grade prices A..F of base, base+100, .. base+500, purchase price in.
int addProduct(Tdbmdl_f* dm, const QString& code, const QString& name, double base = 1000,
               double in = 500, const QString& inout = QStringLiteral("I"),
               const QString& tex = QStringLiteral("I"));
// A goods line of a deal kind ("A" sale, "B" purchase, "C"/"D" returns).
int addGoodsLine(Tdbmdl_f* dm, const QString& date, int cuNo, int prNo, const QString& kind,
                 double quantity, double price, const QString& vat = QStringLiteral("I"),
                 const QString& name = QStringLiteral("품목"),
                 const QString& code = QStringLiteral("P"));
int addStockAdjustment(Tdbmdl_f* dm, int prNo, double quantity);
int addEstimateLine(Tdbmdl_f* dm, int prNo);
int addOrderLine(Tdbmdl_f* dm, int prNo);

}  // namespace testsupport

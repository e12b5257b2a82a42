#pragma once
// What a batch issue of a period offers, without its window: one invoice to be per customer
// that has goods lines of the side and VAT class in the period, its amount the customer's total
// of those lines (less his discounts of the period when asked), summed up as one item line, and
// the deal headers it covers, which the issue marks. The paper and the electronic batch windows
// list the same rows.
//
// The listing reads the period's lines once (no query per customer), in the order of date and
// line number, so "the first item" is the same on every run and a customer whose first line has
// no item name is listed with an empty one rather than left out.

#include <QList>
#include <QString>
#include <vector>

#include "common/deal/InvoiceCover.h"
#include "invoices/InvoiceStore.h"
#include "platform/money/Won.h"

class Tdbmdl_f;

namespace invoices {

enum class BatchSide { Sales, Purchase };
// 과세 (VAT kinds I and O), 영세 (Z), and the exempt invoices' N.
enum class BatchVat { Taxable, ZeroRated, Exempt };

struct BatchFilter {
    BatchSide side = BatchSide::Sales;
    BatchVat vat = BatchVat::Taxable;
    bool discounts = false;  // deduct the customer's discounts of the period
    QString start, end;      // "yyyy-mm-dd", both included

    InvoiceKind kind() const {
        return vat == BatchVat::Exempt ? InvoiceKind::Exempt : InvoiceKind::Tax;
    }
    // The goods kinds of the side: A and D for sales, B and C for purchases; the discount kind
    // G or H.
    QString goodsKinds() const;
    QChar discountKind() const;
    // The VAT kinds of the class: "IO", "Z" or "N".
    QString vatKinds() const;
};

struct BatchCustomer {
    int cuNo = 0;
    QString code, saup, subcode, name, ceo, add1, add2, type, classification;
    QString person1, phone1, mail1, person2, phone2, mail2;
    QString summary;  // the first item's name, "name 외 n" for more named lines
    money::Won supply, vat, total;
    // What its invoice covers, as listed: the goods headers of the period whose lines make the
    // total (headers), those lines (lines), the 할인 headers deducted from it (discounts), the
    // VAT classes of the lines as BatchFilter::vatKinds(); refused when changed since.
    deal::CoverRequest cover;
};

// A free 할인 of the period that a run with discounts does not deduct: its customer has no
// goods of the run's class in the period, or the deal it was saved with has none. It waits for
// another run or a 수정세금계산서.
struct WaitingDiscount {
    int cuNo = 0;
    QString customer;  // 상호
    QString date;      // "yyyy-mm-dd"
    money::Won amount;
    int header = 0;  // its cs_no
};

// The SQL condition that 할인 header `alias` was saved with a deal whose goods of the side
// (goodsKinds) are all of other VAT classes than vatKinds: no invoice of those classes deducts it.
// A 할인 of no deal, or of a deal with goods of the classes, goes by its customer's goods.
QString discountOfOtherClass(const QString& alias, const QString& goodsKinds,
                             const QString& vatKinds);

// What the clerk is told of the 할인 a listing does not deduct: each by customer, amount and
// date, and what to do with them; empty for none.
QString waitingDiscountsText(const std::vector<WaitingDiscount>& waiting);

// One line of the line grid: a goods line, or a discount with only its negated amount.
struct BatchLine {
    QString date, kindText;  // "매출", "반입", "매입", "반출" or "할인"
    QString code, name, gukuk, danwi;
    bool isDiscount = false;
    double su = 0, dan = 0, supply = 0, vat = 0, total = 0;
};

// "첫품목" alone for one named line, "첫품목 외 2" for three.
QString batchSummary(const QString& firstName, int namedLines);

class BatchSelection {
  public:
    explicit BatchSelection(Tdbmdl_f& dm) : dm_(dm) {}

    // The customers of the period, in the order of ki_orderby ("코드순" by code, "제품순" by
    // name, else by number). A start after the end gives no row. Throws db::DbError.
    // Lines an invoice covers already (common/deal/InvoiceCover.h: the invoice form, a batch
    // issue or an electronic issue tied them) are left out, so that no line is invoiced twice,
    // and so are 할인 headers an invoice deducted already; invoicedLeftOut, when given,
    // receives how many deals were left out so, every line of the class covered (a deal with a
    // line added since its invoice is on its customer's row).
    // With discounts, a customer's free 할인 of the period are deducted from his row, but for one
    // saved with a deal of goods of other classes only; a customer without goods of the class is
    // not listed for his 할인 alone, and `waiting`, when given, receives the 할인 not deducted, by
    // date.
    std::vector<BatchCustomer> customers(const BatchFilter& f, const QString& orderSetting,
                                         int* invoicedLeftOut = nullptr,
                                         std::vector<WaitingDiscount>* waiting = nullptr) const;

    // The customer's lines of the period as the line grid shows them, by date and number,
    // without those of deals invoiced already; with discounts, his discount headers among them.
    std::vector<BatchLine> lines(const BatchFilter& f, int cuNo) const;

  private:
    Tdbmdl_f& dm_;
};

}  // namespace invoices

#pragma once
// What the deal-line picker reads and carries, apart from its window: the goods lines of one
// customer, one side of trade and one VAT class in a period, the totals of the ticked ones, and
// the carry of the ticked lines into an invoice form's four item lines: line by line while they
// fit, else (or always, with se_bring "..외") one summary line "first 외N" dated with the
// invoice. The invoice covers exactly the ticked lines, and their deals sorted, each once.
// A free 할인 of the customer is a row of its own beside the goods lines, negative and unticked,
// and the invoice that carries it ticked, with goods, deducts it.

#include <QList>
#include <QString>
#include <optional>

#include "invoices/InvoiceLineTarget.h"

class Tdbmdl_f;

namespace invoices {

struct DealPickRow {
    bool chosen = true;
    QString date, code, product, gukuk;
    double su = 0, dan = 0, supply = 0, vat = 0, total = 0;
    int deal = 0;  // ch_dno; a 할인's own header
    int line = 0;  // ch_no; 0 for a 할인
    bool isDiscount() const { return line == 0 && deal != 0; }
};

struct DealPickTotals {
    money::Won supply, vat, total;
};

class DealLinePicker {
  public:
    explicit DealLinePicker(Tdbmdl_f& dm) : dm_(dm) {}

    // The lines dated from start to end of the customer, sales (A, D) or purchases (B, C), by
    // date and line, that no invoice covers but `own` (the invoice a form edits); nothing for no
    // customer. Every goods row comes ticked. The customer's 할인 of the side (G, H) that no
    // invoice but `own` deducted are among them by date, ticked only when `own` deducts them.
    QList<DealPickRow> read(int customer, bool purchase, PickVatClass vatClass,
                            const QString& start, const QString& end,
                            const deal::CoverOwner& own = {}) const;

    // The totals of the ticked rows.
    static DealPickTotals totals(const QList<DealPickRow>& rows);

    // What the ticked rows carry into a form of the kind dated invoiceDate ("yyyy-mm-dd"), by
    // se_bring. Nothing when no row is ticked, with the message in `error`. An exempt form takes
    // each line's total as its amount and the grand total as its supply.
    static std::optional<InvoiceLinePick> carry(const QList<DealPickRow>& rows, InvoiceKind kind,
                                                const QString& bring, const QString& invoiceDate,
                                                QString* error);

  private:
    Tdbmdl_f& dm_;
};

}  // namespace invoices

#pragma once
// The issue forms' rules that need no widget: the deal lines an opener hands over (taken by VAT
// kind, with the notice of what was left out), the counterparty's registration number as the
// form shows it, and the issue number's step buttons.

#include <QList>
#include <QString>

#include "common/deal/InvoiceOpenRequest.h"
#include "einvoice/ElectronicInvoice.h"
#include "invoices/InvoiceModel.h"

namespace einvoice {

struct GatheredLines {
    QList<invoices::TakenLine> lines;
    money::Won supply, vat, total;
    QString notice;  // the box to show, empty when every line was taken
};

// The lines a tax form (I and O) or an exempt form (N) takes from the opener's grid, in the
// grid's order, each dated with the invoice's month and day; the rest named once each in the
// notice, in the family's order, with the texts of the deal form or of the ledgers.
GatheredLines gatherLines(const QList<invoice::InvoiceLine>& source, bool exempt, bool fromDealForm,
                          const QString& month, const QString& day);

// The digits of a text, in their order: a registration number as the services take it.
QString digitsOf(const QString& s);

// The digits of a registration number as "NNN-NN-NNNNN" (missing digits give nothing, extra
// digits are dropped): how an opening shows the counterparty's number.
QString dashedNumber(const QString& number);

// The number cell while it is typed into: a company number gets its hyphens as its digits come,
// a person's after the sixth digit, a foreigner's is left alone; digits beyond the tenth
// (company) or thirteenth (person) are dropped. Nothing when the text stays as it is.
std::optional<QString> typedNumber(RecipientKind kind, const QString& text);

// The issue number one up or down, or nothing when it would leave 0001..9999 or the text is no
// number.
std::optional<QString> steppedNumber(const QString& number, int step);

}  // namespace einvoice

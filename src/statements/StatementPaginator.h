#pragma once
// The rows of a statement cut into pages of 15 (two copies a page) or 45 (one copy): the goods
// lines, the discount row "[할인]", the settlement note row, and empty rows up to the end of the
// last page. Row numbers run on across pages; each page sums its own amounts and VAT as numbers,
// the discount row lowering the sum.

#include <QString>
#include <vector>

#include "statements/StatementDocument.h"

namespace statements {

struct StatementRow {
    QString no, name, su, dan, amount, vat;
    QString monthDay;
};

struct StatementPageRows {
    std::vector<StatementRow> rows;  // perPage rows, or none for a deal without any rows
    double sum = 0, vat = 0;
    QString sumText, vatText;  // as the footer prints them; empty on a page without rows
};

// What a goods line adds to the amount and VAT sums of a statement: its own supply amount and
// VAT, as stored with its VAT kind (an exempt line adds no VAT, a VAT-included line the part of
// its total, a VAT-separate line the VAT added); with line totals its total and no VAT.
struct LineAmounts {
    double amount = 0, vat = 0;
};
LineAmounts lineAmounts(const StatementLine& l, bool lineTotals);

inline const QString kDiscountRow = QStringLiteral("[할인]");
inline const QString kSettlementRow = QStringLiteral("[입금표] 아래 입금액 확인하세요.");

// Always at least one page.
std::vector<StatementPageRows> paginate(const StatementDocument& doc, int perPage);

}  // namespace statements

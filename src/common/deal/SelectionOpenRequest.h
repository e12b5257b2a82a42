#pragma once
// What a ledger hands the selection statement window, which is built after the ledgers and
// opened by its class name: the opener's tag, the customer, and the deal row chosen in the
// ledger when there is one. The window takes the request once when it is made.

#include <QChar>
#include <QString>
#include <optional>

namespace statement {

struct SelectionOpenRequest {
    QString opener;  // "DealManagement", "PeriodManagement" or empty
    int cu_no = 0;
    struct ChosenRow {
        QString date;  // "yyyy-mm-dd"
        QChar kind;
    };
    std::optional<ChosenRow> chosen;
};

void setSelectionRequest(const SelectionOpenRequest& request);
SelectionOpenRequest takeSelectionRequest();

}  // namespace statement

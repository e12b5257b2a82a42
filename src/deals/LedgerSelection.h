#pragma once
// The deal header chosen in the customer ledger: what the edit, delete, statement and invoice
// actions work on and what the invoice forms read. It is held by its number, not by its place in
// the grid, so that a refresh that adds, removes or reorders rows finds the same header again and
// never hands an action the header that happens to stand where the chosen one stood. A header
// that a refresh no longer shows is forgotten.

#include <QChar>
#include <QString>
#include <functional>
#include <vector>

namespace deals {

struct LedgerHeader;

struct LedgerSelection {
    int SelectNO = 0;                      // cs_no of the chosen header, 0 for none
    int mae_SelLine = -1;                  // its row in the ledger grid, -1 for none
    QString csmatch;                       // its group key, empty for none
    QString gr_cl = QStringLiteral("no");  // "yes" while a header is chosen
    QChar kind;                            // its deal kind
    qint64 listed = -1;  // its header's version as its list row read it (LedgerHeader::listed)

    bool chosen() const { return gr_cl == u"yes" && SelectNO != 0; }
    void choose(const LedgerHeader& h, int line);
    void clear();
    // After a refresh of the shown rows: finds the chosen header again by its number, takes its
    // new row and group key, and returns the row; forgets it and returns -1 when it is gone.
    int relocate(const std::vector<LedgerHeader>& shown);
    // The same for rows held elsewhere: line is where the chosen header's number now stands
    // (-1 when nowhere) and headerAt reads the header of a row.
    int relocate(int line, const std::function<LedgerHeader(int)>& headerAt);
};

}  // namespace deals

/*
 * Keeps a chosen ledger row valid across refreshes by looking it up again by number.
 */
#include "deals/LedgerSelection.h"

#include "deals/CustomerLedger.h"

namespace deals {

void LedgerSelection::choose(const LedgerHeader& h, int line) {
    SelectNO = h.cs_no;
    mae_SelLine = line;
    csmatch = h.maech;
    kind = h.kind;
    listed = h.listed;
    gr_cl = QStringLiteral("yes");
}

void LedgerSelection::clear() {
    SelectNO = 0;
    mae_SelLine = -1;
    csmatch.clear();
    kind = QChar();
    listed = -1;
    gr_cl = QStringLiteral("no");
}

int LedgerSelection::relocate(const std::vector<LedgerHeader>& shown) {
    int line = -1;
    for (int i = 0; i < int(shown.size()) && line < 0; ++i)
        if (shown[i].cs_no == SelectNO) line = i;
    return relocate(line, [&shown](int i) { return shown[i]; });
}

int LedgerSelection::relocate(int line, const std::function<LedgerHeader(int)>& headerAt) {
    // With number 0 nothing is looked up and the fields stay as they are.
    if (SelectNO == 0) return -1;
    if (line < 0) {
        clear();
        return -1;
    }
    // choose() sets gr_cl to "yes", so the earlier value is put back: relocating renews the copied
    // fields without choosing anything.
    const QString wasChosen = gr_cl;
    choose(headerAt(line), line);
    gr_cl = wasChosen;
    return line;
}

}  // namespace deals

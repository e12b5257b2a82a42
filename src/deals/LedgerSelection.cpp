#include "deals/LedgerSelection.h"

#include "deals/CustomerLedger.h"

namespace deals {

void LedgerSelection::choose(const LedgerHeader& h, int line) {
    SelectNO = h.cs_no;
    mae_SelLine = line;
    csmatch = h.maech;
    kind = h.kind;
    gr_cl = QStringLiteral("yes");
}

void LedgerSelection::clear() {
    SelectNO = 0;
    mae_SelLine = -1;
    csmatch.clear();
    kind = QChar();
    gr_cl = QStringLiteral("no");
}

int LedgerSelection::relocate(const std::vector<LedgerHeader>& shown) {
    if (SelectNO == 0) return -1;
    for (int i = 0; i < int(shown.size()); ++i)
        if (shown[i].cs_no == SelectNO) {
            const QString wasChosen = gr_cl;
            choose(shown[i], i);
            gr_cl = wasChosen;
            return i;
        }
    clear();
    return -1;
}

}  // namespace deals

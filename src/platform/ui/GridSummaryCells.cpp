// Summary cells that hold several summaries of one column (an average, a maximum and a minimum
// under one price column, say).

#include <QStringList>
#include <algorithm>

#include "platform/ui/GridData.h"

namespace ui {

int GridData::footerLine(int item) const {
    int line = 0;
    for (int i = 0; i < item; ++i)
        if (footerItems_[i].column == footerItems_[item].column) ++line;
    return line;
}

int GridData::footerLineCount() const {
    int most = 1;
    for (int i = 0; i < int(footerItems_.size()); ++i)
        if (footerItems_[i].column >= 0) most = std::max(most, footerLine(i) + 1);
    return most;
}

int GridData::itemsUnder(const std::vector<SummaryItem>& items, int column) {
    return int(std::count_if(items.begin(), items.end(),
                             [column](const SummaryItem& s) { return s.column == column; }));
}

QString GridData::groupCellText(int node, int column) const {
    QStringList parts;
    for (int i = 0; i < int(groupItems_.size()); ++i)
        if (groupItems_[i].column == column && column >= 0) {
            const QString t = groupSummaryText(node, i);
            if (!t.isEmpty()) parts << t;
        }
    return parts.join(QStringLiteral("  "));
}

}  // namespace ui

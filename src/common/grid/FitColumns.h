#pragma once
// Columns that must show their texts whole (codes, which read wrong when cut to "0000…"): each
// time the grid's rows change, such a column grows to its widest text. It never narrows below
// its design or the width the user gave it.

#include <vector>

namespace ui {
class GridView;
}

namespace gridcolumns {

void fitToTexts(ui::GridView* view, const std::vector<int>& columns);

}  // namespace gridcolumns

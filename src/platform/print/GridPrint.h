#pragma once
// The print of a grid as it is shown: the title lines, then the band and column captions at the
// top of every page, the group rows with their summaries, the records of the open groups and the
// footer summaries at the end. Columns wider than the page are narrowed in proportion.

#include <QFont>
#include <QStringList>

#include "platform/print/PrintEngine.h"

namespace ui {
class GridData;
}

namespace print {

struct GridPrintOptions {
    QStringList titleLines;  // left-aligned above the grid on the first page
    QFont titleFont;
    QFont font;  // cells, captions and summaries
};

PrintedDocument printGrid(const ui::GridData& data, const PageStyle& style,
                          const GridPrintOptions& options,
                          const QDateTime& printed = QDateTime::currentDateTime());

}  // namespace print

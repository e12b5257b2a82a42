#pragma once
// The print of a grid as it is shown: the title lines, then the band and column captions at the
// top of every page, the group rows with their summaries, the records of the open groups and the
// footer summaries at the end. Each column holds the texts it prints whole, measured in the
// print's own fonts; a grid whose texts are wider than the page is printed in a narrower font,
// down to a readable size, then on a landscape page, then with the columns that do not fit
// carried on to following pages, each beginning with the first column.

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
    QFont font;  // cells, captions and summaries; narrowed where the grid is wider than the page
};

PrintedDocument printGrid(const ui::GridData& data, const PageStyle& style,
                          const GridPrintOptions& options,
                          const QDateTime& printed = QDateTime::currentDateTime());

}  // namespace print

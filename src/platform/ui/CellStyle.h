#pragma once
// A named look for grid cells and rows: background, text colour and font. The main window holds
// the shared ones (RedText, GridStyle_I, EditedGrid, ...); grids apply them per cell or row.

#include <QColor>
#include <QString>

namespace ui {

struct CellStyle {
    QString name;
    QColor background;      // invalid: the grid's own
    QColor textColor;       // invalid: the grid's own
    QString fontFamily;     // empty: the grid's own
    int fontPixelSize = 0;  // 0: the grid's own
    bool bold = false;
};

}  // namespace ui

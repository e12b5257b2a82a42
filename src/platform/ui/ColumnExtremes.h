#pragma once
// Which cells of a grid hold the widest texts that must be shown whole (figures, and every text
// of a column of codes), kept as rows arrive, so that a grid widens its columns from a few
// measured texts rather than by formatting and measuring every cell of a long list.
//
// A figure's text is as wide as its sign, its digits with their separators, its decimals and
// its unit make it: digits share one advance (the figures of every screen font), so among the
// values that a format writes with the same sign and the same number of decimals, the one of
// the largest magnitude writes the widest text. A column keeps, per such class (and per font a
// cell is written in), the row of its largest magnitude: comparing numbers, not texts. A text
// column measures each distinct text once: a date or a customer repeated down a list is one
// measurement.

#include <QHash>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/ui/NumberFormat.h"

namespace ui {

class GridData;

class ColumnExtremes {
  public:
    // The advance of a cell's text in the font the cell is written in.
    std::function<int(int row, int column, const QString& text)> measure;
    // The font a cell is written in: 0 for the grid's own, another small number per font.
    std::function<int(int row, int column)> fontOf;

    // Forgets the rows taken in and takes in these (the shown rows after a fill, a sort, a
    // filter or a grouping), for the columns chosen.
    void reset(const GridData& d, const std::vector<int>& rows, const std::vector<bool>& columns);
    // Takes in more rows: an appended page, an edited record.
    void add(const GridData& d, const int* rows, size_t count);
    // The widest advance among the cells taken in of the column whose texts must be whole; 0 when
    // there is none. Measures only the texts of classes whose extreme changed since asked last.
    int widest(const GridData& d, int column);

    // The class of a value written in a format (nullopt: the grid's plain number text): its sign
    // and the number of decimals written. -1 for a value whose text must be measured on its own
    // (a plain number written with an exponent or many decimals).
    static int figureClass(const std::optional<NumberFormat>& format, double value);
    // Among group rows, the widest advance of the cells in a column that carries one group
    // summary item, by the same classes; advance measures a text in the grid's font.
    static int widestGroupCell(const GridData& d, int column,
                               const std::function<int(const QString&)>& advance);

  private:
    struct Extreme {
        int key = 0;  // font * 256 + class
        double magnitude = -1;
        int row = -1;
        int width = -1;  // -1: not measured since the row changed
    };
    struct Column {
        bool tracked = false;
        bool figures = false;  // a number column, its values classed
        bool codes = false;    // every text of it must be whole
        std::vector<Extreme> extremes;
        int generation = -1;            // of the text numbers below
        std::vector<std::int32_t> ids;  // a distinct text's advance (-1: not measured yet)
        // A figure text's advance by its shape, every digit written as 0: a column of business
        // numbers or dates is a few shapes, not a measurement per distinct text.
        QHash<QString, std::int32_t> shapes;
        int widestText = 0;             // of the texts measured one by one and the distinct ones
    };
    void take(const GridData& d, int row, int column, Column& col);
    void takeText(const GridData& d, int row, int column, Column& col, int font);
    int measured(const GridData& d, int row, int column, const Column& col);

    std::vector<Column> columns_;
};

}  // namespace ui

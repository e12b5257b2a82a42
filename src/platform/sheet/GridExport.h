#pragma once
// Writes a grid to an .xlsx workbook of one sheet, as the grid shows it: the shown columns in
// their order under their band and column captions, every shown record with all groups open,
// each group row with its caption and summaries, and the footer summaries in the last row.
// Numbers stay numbers with the grid's display format; texts (dates and codes among them) stay
// texts.

#include <QString>

namespace ui {
class GridData;
}

namespace sheet {

// Writes to a temporary file beside the target and renames it over the target when complete, so
// that a failure leaves no half-written file. Throws std::runtime_error with a Korean message.
void exportGrid(const ui::GridData& data, const QString& path);

}  // namespace sheet

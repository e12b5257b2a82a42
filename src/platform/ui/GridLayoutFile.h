#pragma once
// The layout file of a grid: column order, widths, visibility, sorting, grouping and the visible
// bands, kept under the grid's name. A file written for an older column set restores what still
// matches and ignores the rest; a file that is damaged, empty or belongs to another grid is not
// applied at all and is left as it is.

#include <QString>

#include "platform/ui/GridData.h"

namespace ui {

enum class LayoutRestore { NoFile, Restored, Rejected };

// Writes the arrangement as a new file (the old one is replaced only when the new one is
// complete). Throws std::runtime_error with a Korean message when the file cannot be written.
void saveGridLayout(const GridData& data, const QString& gridName, const QString& path);

// Applies the file to the data's arrangement when it is a sound layout of this grid.
LayoutRestore restoreGridLayout(GridData& data, const QString& gridName, const QString& path);

}  // namespace ui

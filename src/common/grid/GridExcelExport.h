#pragma once
// "엑셀": the export of a grid to a spreadsheet file that every list and report window offers. It
// checks the print and export right, asks for the file in the save dialog, writes every row with
// the groups open, and offers to open the file.

#include <QString>
#include <functional>

class QFileDialog;

namespace ui {
class GridData;
}

namespace gridexport {

// The save dialog the export shows. The main window hands its own SaveDialog1 here; without one
// the export makes a dialog of its own. The dialog is shown through ui::runModal.
void setSaveDialogProvider(std::function<QFileDialog*()> provider);

enum class Result { NoRight, Cancelled, Failed, Saved };

// title: the window's title label; the proposed file name is the title with ".xlsx".
Result GridExcelExport(const ui::GridData& grid, const QString& title);

}  // namespace gridexport

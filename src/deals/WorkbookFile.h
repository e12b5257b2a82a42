#pragma once
// The file a ledger's workbook goes to: the save dialog as the grid export shows it (desktop
// folder, ".xlsx"), proposing the name. Both ledgers ask through here.

#include <QString>
#include <functional>

namespace deals {

// The chosen file, or empty when the user cancelled.
QString chooseWorkbookFile(const QString& proposedName);

// Runs write, which writes the workbook to path whole or not at all, then asks, as the reports'
// exports do, whether to open it: a spreadsheet program started unasked would take the focus
// from the window. A database or file error is shown with its Korean message and nothing is
// opened. When no program opens the file, an information message says where it was saved.
void writeAndOpenWorkbook(const QString& path, const std::function<void()>& write);

}  // namespace deals

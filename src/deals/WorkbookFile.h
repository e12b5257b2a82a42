#pragma once
// The file a ledger's workbook goes to: the save dialog as the grid export shows it (desktop
// folder, ".xlsx"), proposing the name. Both ledgers ask through here.

#include <QString>

namespace deals {

// The chosen file, or empty when the user cancelled.
QString chooseWorkbookFile(const QString& proposedName);

}  // namespace deals

#pragma once
// What the program's file dialogs share: the folder they open in, and Qt's own Korean texts for
// the dialogs and the print preview.

#include <QString>

class QCoreApplication;
class QFileDialog;
class QWidget;

namespace ui {

// The folder a save dialog opens in: the folder of the last file chosen in one, while it is
// there, else the user's documents folder. Never the program's working folder.
QString saveFolder();
// Remembers the folder of a file the user chose in a save dialog.
void rememberSaveFolder(const QString& chosenFile);
// Makes dialog a save dialog opening in saveFolder() with proposedFile selected.
void prepareSaveDialog(QFileDialog* dialog, const QString& proposedFile);
// Asks for the file to save in such a dialog (named SaveDialog1, run by the modal runner) and
// remembers its folder. nameFilter: "Excel 통합 문서 (*.xlsx)"; suffix: added to a name typed
// without one. Empty when the user cancelled.
QString chooseSaveFile(QWidget* parent, const QString& caption, const QString& proposedFile,
                       const QString& nameFilter, const QString& suffix);

// Loads Qt's Korean texts (qtbase_ko.qm from Qt's translations folder) into app, so that the
// file, print and preview dialogs speak Korean. False when the file is not there.
bool installQtKorean(QCoreApplication* app);

}  // namespace ui

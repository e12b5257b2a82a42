/*
 * Chooses the folder a save dialog opens in, runs the dialog and loads Qt's Korean texts. The
 * folder of the last chosen file sits in one function-local static, shared by the dialogs of the
 * process and gone when it ends. chooseSaveFile reads it through prepareSaveDialog and saveFolder,
 * and writes it back once a file is chosen.
 */
#include "platform/ui/FileDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QStandardPaths>
#include <QTranslator>

#include "platform/ui/MessageBox.h"

namespace ui {

namespace {
// Returned by reference, so that rememberSaveFolder assigns to the static itself.
QString& lastFolder() {
    static QString folder;
    return folder;
}
}  // namespace

QString saveFolder() {
    const QString last = lastFolder();
    if (!last.isEmpty() && QFileInfo(last).isDir()) return last;
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A desktop without a documents folder yet: make it rather than fall back to the working
    // folder, which is the program's own.
    if (!docs.isEmpty() && !QFileInfo(docs).isDir()) QDir().mkpath(docs);
    // Checked again after mkpath: when the folder could not be made, the home folder is used.
    return QFileInfo(docs).isDir() ? docs : QDir::homePath();
}

void rememberSaveFolder(const QString& chosenFile) {
    if (chosenFile.isEmpty()) return;
    lastFolder() = QFileInfo(chosenFile).absolutePath();
}

void prepareSaveDialog(QFileDialog* dialog, const QString& proposedFile) {
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setDirectory(saveFolder());
    dialog->selectFile(proposedFile);
}

QString chooseSaveFile(QWidget* parent, const QString& caption, const QString& proposedFile,
                       const QString& nameFilter, const QString& suffix) {
    QFileDialog dlg(parent, caption);
    dlg.setObjectName(QStringLiteral("SaveDialog1"));
    dlg.setNameFilter(nameFilter);
    dlg.setDefaultSuffix(suffix);
    prepareSaveDialog(&dlg, proposedFile);
    if (runModal(&dlg) != QDialog::Accepted) return {};
    // value(0) gives an empty string for an empty list, and rememberSaveFolder then keeps the old
    // folder.
    const QString chosen = dlg.selectedFiles().value(0);
    rememberSaveFolder(chosen);
    return chosen;
}

bool installQtKorean(QCoreApplication* app) {
    auto* qt = new QTranslator(app);
    if (!qt->load(QStringLiteral("qtbase_ko"),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // As a child of app, the unused translator would otherwise stay until app ends.
        delete qt;
        return false;
    }
    return app->installTranslator(qt);
}

}  // namespace ui

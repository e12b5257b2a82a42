/*
 * Runs one export from the right check to the saved file, stops at the first step that fails, and
 * tells by the Result how it ended. The checks come before the dialog, so a user without the
 * right, or with a listing cut short, is not asked for a file name. A standard exception thrown
 * while writing ends here in an error box.
 */
#include "common/grid/GridExcelExport.h"

#include <QFileDialog>
#include <QFileInfo>
#include <memory>
#include <stdexcept>

#include "common/program/ProgramState.h"
#include "common/program/ReportRight.h"
#include "platform/db/DbError.h"
#include "platform/os/OpenFile.h"
#include "platform/sheet/GridExport.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/GridData.h"
#include "platform/ui/MessageBox.h"

namespace gridexport {

namespace {
// The function-local static is built on first use, so a provider can be set even during static
// initialisation.
std::function<QFileDialog*()>& provider() {
    static std::function<QFileDialog*()> p;
    return p;
}

// The file the user chose, empty when he cancelled.
QString chooseFile(const QString& title) {
    std::unique_ptr<QFileDialog> own;
    // A provided dialog stays with its owner; own holds just the fallback and deletes it on
    // return. A provider that returns null also leads to the fallback.
    QFileDialog* dlg = provider() ? provider()() : nullptr;
    if (!dlg) {
        own = std::make_unique<QFileDialog>();
        dlg = own.get();
    }
    dlg->setObjectName(QStringLiteral("SaveDialog1"));
    dlg->setOptions(QFileDialog::Options());  // only the question before overwriting
    dlg->setNameFilter(QStringLiteral("Excel 통합 문서 (*.xlsx)"));
    dlg->setDefaultSuffix(QStringLiteral("xlsx"));
    ui::prepareSaveDialog(dlg, title + QStringLiteral(".xlsx"));
    if (ui::runModal(dlg) != QDialog::Accepted) return {};
    const QString chosen = dlg->selectedFiles().value(0);
    ui::rememberSaveFolder(chosen);
    return chosen;
}
}  // namespace

void setSaveDialogProvider(std::function<QFileDialog*()> p) {
    provider() = std::move(p);
}

Result GridExcelExport(const ui::GridData& grid, const QString& title) {
    if (!reportright::mayReport(reportright::Tell::Error)) return Result::NoRight;
    if (grid.isCutShort()) {
        ui::error(ui::GridData::cutShortText());
        return Result::Failed;
    }
    const QString path = chooseFile(title);
    if (path.isEmpty()) return Result::Cancelled;
    try {
        sheet::exportGrid(grid, path);
    } catch (const std::exception& e) {
        ui::error(db::userText(e), db::details(e));
        return Result::Failed;
    }
    // Declining to open the file, or finding none at the path, still counts as Saved.
    if (QFileInfo::exists(path) &&
        ui::confirm(QStringLiteral("지금 저장한 엑셀파일을 열어보시겠습니까?")))
        os::openFile(path);
    return Result::Saved;
}

}  // namespace gridexport

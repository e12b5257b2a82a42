#include "deals/WorkbookFile.h"

#include <QFileDialog>
#include <QStandardPaths>

#include "platform/db/DbError.h"
#include "platform/os/OpenFile.h"
#include "platform/ui/MessageBox.h"

namespace deals {

QString chooseWorkbookFile(const QString& proposedName) {
    QFileDialog dlg;
    dlg.setObjectName(QStringLiteral("SaveDialog1"));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setDirectory(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    dlg.setNameFilter(QStringLiteral("Excel 통합 문서 (*.xlsx)"));
    dlg.setDefaultSuffix(QStringLiteral("xlsx"));
    dlg.selectFile(proposedName + QStringLiteral(".xlsx"));
    if (ui::runModal(&dlg) != QDialog::Accepted) return {};
    return dlg.selectedFiles().value(0);
}

void writeAndOpenWorkbook(const QString& path, const std::function<void()>& write) {
    try {
        write();
    } catch (const db::DbError& e) {
        ui::error(e.userText(), e.details());
        return;
    } catch (const std::exception& e) {
        ui::error(db::userText(e), db::details(e));
        return;
    }
    os::openFile(path);
}

}  // namespace deals

/*
 * Asks where a workbook should be saved, then runs the caller's write function and offers to open
 * the result, showing database and standard exceptions as message boxes instead of passing them
 * on.
 */
#include "deals/WorkbookFile.h"

#include <QDir>

#include "platform/db/DbError.h"
#include "platform/os/OpenFile.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/MessageBox.h"

namespace deals {

QString chooseWorkbookFile(const QString& proposedName) {
    return ui::chooseSaveFile(nullptr, QString(), proposedName + QStringLiteral(".xlsx"),
                              QStringLiteral("Excel 통합 문서 (*.xlsx)"), QStringLiteral("xlsx"));
}

void writeAndOpenWorkbook(const QString& path, const std::function<void()>& write) {
    try {
        write();
    } catch (const db::DbError& e) {
        // Returning from either handler skips the question below, which would otherwise offer to
        // open a workbook that was not written.
        ui::error(e.userText(), e.details());
        return;
    } catch (const std::exception& e) {
        ui::error(db::userText(e), db::details(e));
        return;
    }
    if (!ui::confirm(QStringLiteral("지금 저장한 엑셀파일을 열어보시겠습니까?"))) return;
    // Without a program for .xlsx the workbook is still written: the user must learn where.
    if (!os::openFile(path))
        ui::information(QStringLiteral("엑셀 파일을 저장했습니다.\n%1\n\n이 파일을 열 수 있는 "
                                       "프로그램이 없어 열지 못했습니다.")
                            .arg(QDir::toNativeSeparators(path)));
}

}  // namespace deals

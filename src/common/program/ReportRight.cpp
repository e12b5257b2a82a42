/*
 * Refuses a report only on an exact "N" in the user's flag, telling the same sentence in whichever
 * box the caller picked.
 */
#include "common/program/ReportRight.h"

#include "common/program/ProgramState.h"
#include "platform/ui/MessageBox.h"

namespace reportright {

QString refusal() {
    return QStringLiteral("출력 권한이 없습니다.");
}

bool mayReport(Tell how) {
    if (programState().permission_report != u"N") return true;
    if (how == Tell::Information)
        ui::information(refusal());
    else
        ui::error(refusal());
    return false;
}

}  // namespace reportright

/*
 * Refuses a command only when the user's flag for it is exactly "N"; an empty or unknown flag
 * grants the right.
 */
#include "common/program/EntryRight.h"

#include "common/program/ProgramState.h"
#include "platform/ui/MessageBox.h"

namespace entryright {

namespace {
bool granted(const QString& flag, const QString& work) {
    if (flag != u"N") return true;
    ui::information(work + QStringLiteral(" 권한이 없습니다."));
    return false;
}
}  // namespace

bool mayEnter() {
    return granted(programState().permission_ins, QStringLiteral("입력"));
}

bool mayChange(const QString& work) {
    return granted(programState().permission_edit, work);
}

}  // namespace entryright

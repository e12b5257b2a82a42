/*
 * Both checks hand a permission flag from the program state to one helper, which shows the refusal
 * itself.
 */
#include "common/rights/WorkRights.h"

#include "common/program/ProgramState.h"
#include "platform/ui/MessageBox.h"

namespace workrights {

namespace {

bool granted(const QString& right, const QString& work) {
    // Only exactly "N" refuses; an empty or any other value grants the right.
    if (right != u"N") return true;
    ui::information(work + QStringLiteral(" 권한이 없습니다."));
    return false;
}

}  // namespace

bool mayInsert() {
    return granted(programState().permission_ins, QStringLiteral("입력"));
}

bool mayEdit(const QString& work) {
    return granted(programState().permission_edit, work);
}

}  // namespace workrights

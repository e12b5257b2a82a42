/*
 * Tests the Hiworks values in the settings and, when one is empty, leads the user to the form
 * through the caller's function.
 */
#include "common/program/UserInfoCheck.h"

#include "common/data/SettingsRow.h"
#include "platform/ui/MessageBox.h"

bool UserInfo_Check(Tdbmdl_f* dm, const std::function<void()>& openSettings, const QString& text) {
    // Reading stops at the first empty value. Only emptiness is tested, not whether the service
    // accepts the values.
    const bool complete = !settingsrow::text(dm, QStringLiteral("hiworks_domain")).isEmpty() &&
                          !settingsrow::text(dm, QStringLiteral("hiworks_id")).isEmpty() &&
                          !settingsrow::text(dm, QStringLiteral("hiworks_no")).isEmpty();
    if (complete) return true;
    const QString shown = !text.isEmpty()
                              ? text
                              : QStringLiteral(
                                    "Hiworks를 이용한 전자세금계산서 발급을 선택하였으나, "
                                    "Hiworks연동 정보가 설정 되어 있지 "
                                    "않습니다.\n\nHiworks연동 정보 입력창으로 이동합니다.");
    // The box is shown first, so the user is told even when no opener was given.
    if (ui::informationYes(shown) && openSettings) openSettings();
    return false;
}

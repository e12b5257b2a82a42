/*
 * Reads the chosen provider from the settings and goes one of three ways: opens its invoice form,
 * offers the window for its missing values, or offers the choice of a provider. SmileEDI's values
 * are checked here, Hiworks' in UserInfo_Check, which shows the box and opens the settings itself.
 * Windows are named only by class name and opened through the caller's functions.
 */
#include "common/program/ProviderBranch.h"

#include "common/data/SettingsRow.h"
#include "common/program/ProgramState.h"
#include "common/program/UserInfoCheck.h"
#include "platform/ui/MessageBox.h"

namespace provider {

namespace {
QString smileText(const QString& kind) {
    return QStringLiteral(
               "SmileEDI를 이용한 %1 발급을 선택하였으나, SmileEDI연동 정보가 설정 되어 있지 "
               "않습니다.\n\nSmileEDI연동 정보 입력창으로 이동합니다.")
        .arg(kind);
}
QString hiworksText(const QString& kind) {
    return QStringLiteral(
               "Hiworks를 이용한 %1 발급을 선택하였으나, Hiworks연동 정보가 설정 되어 있지 "
               "않습니다.\n\nHiworks연동 정보 입력창으로 이동합니다.")
        .arg(kind);
}
QString noneText() {
    return QStringLiteral(
        "전자세금계산서 연계 사업자가 선택되어 있지 않습니다.\n\n전자세금계산서 연계 사업자 "
        "선택 창으로 이동합니다.");
}
}  // namespace

Texts taxTexts() {
    const QString kind = QStringLiteral("전자세금계산서");
    return {smileText(kind), hiworksText(kind), noneText()};
}

Texts exemptTexts() {
    const QString kind = QStringLiteral("전자계산서");
    return {smileText(kind), hiworksText(kind), noneText()};
}

// Both openers must hold a function, since an empty one throws when called.
Outcome issueElectronic(Tdbmdl_f* dm, bool exempt, const Texts& texts, const Openers& open) {
    const QString chosen = settingsrow::text(dm, QStringLiteral("ki_connected"));
    if (chosen == QLatin1String("SmileEDI")) {
        if (!settingsrow::text(dm, QStringLiteral("smile_id")).isEmpty() &&
            !settingsrow::text(dm, QStringLiteral("smile_pw")).isEmpty()) {
            open.invoice(exempt ? QStringLiteral("TSmileediE_f") : QStringLiteral("TSmileedi_f"));
            return Outcome::FormOpened;
        }
        if (ui::informationYes(texts.smileMissing))
            open.settings(QStringLiteral("Tsmileedi_setting_f"));
        // Returned whether or not Yes was pressed. The values are not read again after the
        // settings window, so the user starts the issue anew.
        return Outcome::SettingsOffered;
    }
    if (chosen == QLatin1String("Hiworks")) {
        if (UserInfo_Check(
                dm, [&] { open.settings(QStringLiteral("Thiworks_setting_f")); },
                texts.hiworksMissing)) {
            open.invoice(exempt ? QStringLiteral("THiworksE_f") : QStringLiteral("THiworks_f"));
            return Outcome::FormOpened;
        }
        return Outcome::SettingsOffered;
    }
    if (ui::informationYes(texts.none)) {
        // Set before the window opens, and only on Yes, so that a declined box leaves the tag as
        // it was.
        programState().op_frm3 = QStringLiteral("edi");
        open.settings(QStringLiteral("TSetting_f"));
    }
    return Outcome::SettingsOffered;
}

}  // namespace provider

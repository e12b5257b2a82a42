/*
 * Asks what to do with an employee who is still named on rows, and carries out the answer. The
 * caller sets no and remove before running the dialog, and reads deleted and merged afterwards.
 * Merging opens the merge dialog; deleting checks the work right and the last administrator, then
 * goes through remove.
 */
#include "masterdata/EmployeeDeleteMSG.h"

#include <QPushButton>

#include "common/data/dbmdl.h"
#include "common/program/ProgramState.h"
#include "common/rights/WorkRights.h"
#include "masterdata/DeleteChoice.h"
#include "masterdata/EmployeeMerge.h"
#include "masterdata/EmployeeStore.h"
#include "platform/ui/MessageBox.h"

TEmployeeDeleteMSG_f* EmployeeDeleteMSG_f = nullptr;

TEmployeeDeleteMSG_f::TEmployeeDeleteMSG_f(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("EmployeeDeleteMSG_f"));
    EmployeeDeleteMSG_f = this;
    setWindowTitle(QStringLiteral("사원 삭제"));
    masterdata::layDeleteChoice(
        this, QStringLiteral("선택한 사원의 거래 내역이 있습니다."),
        {QStringLiteral("사원을 삭제하여도 해당 사원의 거래 내역(매입, 매출, 수금, 지불...)은 "
                        "삭제되지 않습니다.  중복된 사원 등록으로 사원 삭제를 원한다면 병합을 "
                        "권장합니다.")},
        true,
        {{QString(), QStringLiteral("사원 병합"), QStringLiteral("사원 삭제")},
         {QStringLiteral("사원"), QStringLiteral("삭제(병합)"), QStringLiteral("삭제")},
         {QStringLiteral("거래 내역"), QStringLiteral("병합된 사원의 거래로 남음"),
          QStringLiteral("코드 없는 거래로 남음")}},
        {{ac_merge, "ac_merge", QStringLiteral("병합")},
         {ac_person, "ac_person", QStringLiteral("삭제")},
         {ac_cnc, "ac_cnc", QStringLiteral("취소")}});
    connect(ac_merge, &QPushButton::clicked, this, &TEmployeeDeleteMSG_f::ac_mergeExecute);
    connect(ac_person, &QPushButton::clicked, this, &TEmployeeDeleteMSG_f::ac_personExecute);
    connect(ac_cnc, &QPushButton::clicked, this, &QDialog::reject);
}

TEmployeeDeleteMSG_f::~TEmployeeDeleteMSG_f() {
    if (EmployeeDeleteMSG_f == this) EmployeeDeleteMSG_f = nullptr;
}

void TEmployeeDeleteMSG_f::ac_mergeExecute() {
    {
        TEmployeeMerge_f dialog(this);
        ui::runModal(&dialog);
    }
    // Set even if the merge dialog was closed without merging, so the caller has to look up the
    // employee to learn whether he is gone.
    merged = true;
    accept();
}

void TEmployeeDeleteMSG_f::ac_personExecute() {
    if (!workrights::mayEdit(QStringLiteral("삭제"))) return;
    const masterdata::EmployeeStore store(dbmdl_f);
    if (store.lastAdministrator() == no) {
        ui::information(QStringLiteral(
            "선택한 사원은 최고관리자 권한을 가진 유일한 사용자로 삭제할 수 없습니다."));
        return;
    }
    // A refused or failed delete is rolled back, has said why, and the employee stays.
    deleted = remove && remove([&] { store.deleteAlone(no); });
    // Closes also when deleted stayed false, after a refused delete or with an empty remove. The
    // caller must go by the flags, not by the dialog's result.
    accept();
}

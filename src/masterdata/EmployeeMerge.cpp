/*
 * Merges one employee into another in a single database write. The two Side targets pass the picks
 * to the base window, and ac_rightExecute checks them, loads both records and runs the merge in
 * the background under a progress gauge. A refusal or failure shows a message and keeps the window
 * open; only a finished merge reaches the final Clear.
 */
#include "masterdata/EmployeeMerge.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "common/data/dbmdl.h"
#include "common/entry/MasterEntry.h"
#include "common/lookup/LookupRun.h"
#include "common/program/ProgramState.h"
#include "common/progress/gauge.h"
#include "common/rights/WorkRights.h"
#include "masterdata/EmployeeStore.h"
#include "platform/ui/MessageBox.h"

TEmployeeMerge_f* EmployeeMerge_f = nullptr;

void TEmployeeMerge_f::Side::applyEmployee(const EmployeePick& pick) {
    // An employee whose name is blank is shown by his code, so that the side does not look
    // unchosen.
    window.pick(side, pick.da_no, pick.da_name.trimmed().isEmpty() ? pick.da_code : pick.da_name);
}

TEmployeeMerge_f::TEmployeeMerge_f(QWidget* parent)
    : MergeWindow(parent, QStringLiteral("사원 병합"), QStringLiteral("TEmployeeFind_f"),
                  masterdata::employeeTable(), masterdata::EmployeeStore::mergeKeptTable()) {
    setObjectName(QStringLiteral("EmployeeMerge_f"));
    EmployeeMerge_f = this;
    // The tags must equal those registered for deleteSide_ and remainSide_ in the header, and the
    // side to be deleted comes first, matching side 0.
    addSides({QStringLiteral("[병합 후 삭제될 사원]"),
              QStringLiteral("EmployeeMergeD"),
              {{edt_dcode, "edt_dcode", QStringLiteral("아이디"), 20, "da_code"},
               {edt_dname, "edt_dname", QStringLiteral("사원명"), 40, "da_name"}}},
             {QStringLiteral("[병합되어 남겨질 사원]"),
              QStringLiteral("EmployeeMergeR"),
              {{edt_rcode, "edt_rcode", QStringLiteral("아이디"), 20, "da_code"},
               {edt_rname, "edt_rname", QStringLiteral("사원명"), 40, "da_name"}}},
             1);
    auto* tip = new QLabel(
        QStringLiteral("[Tip]\n중복 등록된 사원을 하나의 사원으로 병합하며, 이미 해당 사원으로 "
                       "완료된 거래까지 병합 됩니다. \n사원명 란에서 사원명의 일부를 입력한 뒤 "
                       "Enter를 누르면 쉽게 사원을 선택할 수 있습니다."),
        this);
    tip->setWordWrap(true);
    column_->addWidget(tip);

    Clear();
}

TEmployeeMerge_f::~TEmployeeMerge_f() {
    if (EmployeeMerge_f == this) EmployeeMerge_f = nullptr;
}

void TEmployeeMerge_f::ac_rightExecute() {
    if (NoDelete == 0 || NoRemain == 0) {
        ui::information(QStringLiteral("병합될 사원들을 선택한뒤 작업을 진행하시오."));
        return;
    }
    if (!workrights::mayEdit(QStringLiteral("삭제"))) return;
    // Stands after the test for 0, since two unchosen sides are equal as well and would get the
    // wrong message.
    if (NoDelete == NoRemain) {
        ui::information(
            QStringLiteral("병합되어 삭제될 사원과 남겨질 사원이 같습니다. 서로 다른 "
                           "사원을 선택하시오."));
        return;
    }
    const masterdata::EmployeeStore store(dbmdl_f);
    if (store.lastAdministrator() == NoDelete) {
        ui::information(QStringLiteral(
            "선택한 사원은 최고관리자 권한을 가진 유일한 사용자로 삭제할 수 없습니다."));
        return;
    }
    // Both employees as they are stored now when their numbers were set without a pick.
    if (!loadSides()) return;
    // Both records as loaded go into the merge, where a difference from the stored rows ends in
    // StaleRecord.
    const data::RowAsLoaded gone = loadedDelete(), kept = loadedRemain();
    try {
        TGaugeScope progress(masterdata::EmployeeStore::kMergeSteps);
        progress.runInBackground([&] {
            // The lambda can run again on a retry, so the administrator check stands inside it and
            // each attempt tests the state it is about to change.
            dbmdl_f->retryingWrite([&] {
                // Checked again where it counts: another user may have changed the types since.
                if (store.lastAdministrator(dbmdl_f->Work_Transaction1) == gone.no)
                    throw masterentry::Refusal(QStringLiteral(
                        "선택한 사원은 최고관리자 권한을 가진 유일한 사용자로 삭제할 수 "
                        "없습니다."));
                store.merge(gone, kept, [&] { progress.step(); });
            });
        });
    } catch (const data::StaleRecord& s) {
        // Another user changed or deleted a side: both are shown as now stored.
        ui::information(s.message());
        reloadSides();
        return;
    } catch (const masterentry::Refusal& r) {
        ui::information(r.message());
        return;
    } catch (const std::exception&) {
        // Takes what the two handlers above did not, so the message can name no cause.
        ui::information(QStringLiteral("사원 병합에 실패 하였습니다."));
        return;
    }
    ui::information(QStringLiteral("사원 병합을 완료 하였습니다."));
    Clear();
}

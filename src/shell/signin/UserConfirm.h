#pragma once
// The approval of users awaiting it: an administrator gives one of them a user type and eight
// rights, or refuses him (his row goes). Either acts only on a row still waiting as the list
// read it: another administrator's approval, refusal or change of it meanwhile is told in Korean
// and the list read again, never overwritten.

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>

#include "common/data/RowAsLoaded.h"

class QAction;
class QPushButton;
class QRadioButton;
class QTableWidget;
class Tdbmdl_f;

namespace useradmin {

// Users in service awaiting approval.
int waitingUsers(Tdbmdl_f* dm);

struct Rights {
    QString da_type;                                                      // "A" or "U"
    QString deal, acount, estimate, management, report, edit, ins, view;  // "Y" / "N"
};
// The type and rights the row da_no holds; nullopt when there is no such row.
std::optional<Rights> rightsOf(Tdbmdl_f* dm, int daNo);
// The rights of wanted that granter does not hold himself, in the words of the approval dialog
// ("최고 관리자", "거래장", ..., "거래장보기 모두"); empty when granter may give them all.
QStringList beyond(const Rights& wanted, const Rights& granter);

// The waiting users' table as the approval writes it: the waiting state and what the list and
// the rights show.
const data::MasterTable& waitingTable();
// The waiting users' rows as stored, by da_no, read before the list.
std::map<int, data::RowAsLoaded> readWaiting(Tdbmdl_f* dm);

// Approves the user of the listed row with the rights, in one write, only while the row stands
// as listed (data::claimAsLoaded); throws data::StaleRecord otherwise, nothing written. Rolls
// back and rethrows on failure.
void approve(Tdbmdl_f* dm, const data::RowAsLoaded& listed, const Rights& r);
// Deletes the waiting user's row, on the same terms.
void refuse(Tdbmdl_f* dm, const data::RowAsLoaded& listed);

}  // namespace useradmin

class TUserConfirm_f : public QDialog {
    Q_OBJECT
  public:
    explicit TUserConfirm_f(QWidget* parent = nullptr);
    ~TUserConfirm_f() override;

    QTableWidget* daGrid1TV1 = nullptr;
    QRadioButton* type_admin = nullptr;
    QRadioButton* type_user = nullptr;
    QRadioButton *deal_y, *deal_n, *acount_y, *acount_n, *report_y, *report_n, *estimate_y,
        *estimate_n, *management_y, *management_n, *edit_y, *edit_n, *ins_y, *ins_n, *view_all,
        *view_one;
    QPushButton* ac_confirmation = nullptr;
    QPushButton* ac_refusal = nullptr;
    QPushButton* ac_ext = nullptr;

    int no = 0;
    int da_SelLine = -1;

    // Grid columns, in order.
    enum { colPermission, colCode, colName, colTel, colCellphone, colType, colNo };

    void OpenPendingUsers();
    void ShowUserRights();
    void selectRow(int row);  // a click on a row of the grid
    void ac_confirmationExecute();
    void ac_refusalExecute();

  private:
    void presetAdmin();
    void presetUser();
    useradmin::Rights chosenRights() const;
    // Refuses, in the user's words, an approval or a refusal the signed-in user may not make.
    bool mayApprove(const QString& noRightText);
    // The listed row of user `no` as the list read it (no = 0 when not read).
    data::RowAsLoaded listedRow() const;
    // Runs the approval's or the refusal's write; false when it was refused or failed, which has
    // been told (failed: failText), the list read again after another administrator's change.
    bool act(const std::function<void()>& write, const QString& failText);
    std::map<int, data::RowAsLoaded> listed_;
    bool acting_ = false;  // 승인 or 거부 running
};

extern TUserConfirm_f* UserConfirm_f;

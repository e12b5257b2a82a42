#pragma once
// The approval of users awaiting it: an administrator gives one of them a user type and eight
// rights, or refuses him (his row goes).

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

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

// Approves the user da_no with the rights; rolls back and rethrows on failure.
void approve(Tdbmdl_f* dm, int daNo, const Rights& r);
// Deletes the waiting user's row; rolls back and rethrows on failure.
void refuse(Tdbmdl_f* dm, int daNo);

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
};

extern TUserConfirm_f* UserConfirm_f;

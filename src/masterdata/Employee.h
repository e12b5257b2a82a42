#pragma once
// 사원관리: the list of employees (who are also the users) and their entry panel, with the rights
// panel of user accounts, the retire toggle, delete and merge, print and export.

#include <QDialog>
#include <memory>

#include "common/entry/MasterEntry.h"
#include "common/grid/PrintStyles.h"
#include "masterdata/EmployeeStore.h"
#include "platform/print/PrintEngine.h"
#include "platform/ui/CloseGuard.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace ui {
class GridView;
}

class TEmployee_f : public QDialog {
    Q_OBJECT
  public:
    explicit TEmployee_f(QWidget* parent = nullptr);
    ~TEmployee_f() override;

    // Top and side bars.
    QPushButton *ad_EmployeeMerge, *ac_Prt, *ac_ExcelScreen, *ac_ext;
    QPushButton *ac_new, *ac_edt, *ac_del, *ac_sav, *ac_cnc, *ac_help;
    // Filter bar.
    QLineEdit* edt_find;
    QComboBox* cmb_find;
    QPushButton *btn_find, *btn_all, *btn_inout;
    QRadioButton *rdo_in, *rdo_out, *rdo_inout;
    // List.
    ui::GridView* daGrid1;
    // Entry panel.
    QLineEdit *edt_code, *edt_name, *edt_tel, *edt_hand, *edt_email;
    QCheckBox* chb_fill;
    QLabel* lab_note;
    QWidget* pnl_belong;
    QRadioButton *type_admin, *type_user;
    QRadioButton *ins_y, *ins_n, *edit_y, *edit_n, *report_y, *report_n;
    QRadioButton *deal_y, *deal_n, *acount_y, *acount_n, *estimate_y, *estimate_n;
    QRadioButton *management_y, *management_n, *view_all, *view_one;

    // Form state.
    QString iporsu;
    int no = 0;
    QString code;
    QString orderbykey;
    int da_SelLine = -1;

    // Grid columns.
    int colType, colCode, colName, colTel, colHand, colEmail, colNo, colInout, colBelong;

    void FormShow();
    void ac_newExecute();
    void ac_edtExecute();
    void ac_savExecute();
    void ac_delExecute();
    void ac_cncExecute();
    void btn_findClick();
    void btn_allClick();
    void btn_inoutClick();
    void ad_EmployeeMergeExecute();
    void ac_PrtExecute();
    void ac_ExcelScreenExecute();
    // The printed list "사원 LIST" on the landscape style's page.
    print::PrintedDocument listDocument() const;
    // Shows the employee of a list record in the entry panel.
    void daGrid1CellClick(int record);

    void Comp_Enabled_False();
    void Comp_Clear();
    void Ins_Work_Btn();
    void Res_Work_Btn();

    masterentry::Mode mode() const { return entry_.mode(); }
    // The rights panel as its radios stand, and back.
    masterdata::EmployeeRights rightsFromPanel() const;
    void setRightsPanel(const masterdata::EmployeeRights& g);
    // The list record whose NO is no, -1 when none.
    int recordOfNo(int daNo) const;
    // Focuses a list record.
    void focusRecord(int record);
    // Removes the list record of the shown employee and clears the panel (after a delete).
    void removeShownRow();
    // True while 등록 or 수정 holds a value other than the one the panel was opened with.
    bool unsaved() const;
    // Esc, the title bar's X and 닫기 ask before typed work is dropped.
    void reject() override;

  protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    TPrintStyle& printStyle() const;
    void setMode(masterentry::Mode m);
    void setEditors(bool on);
    void fill(const std::vector<masterdata::EmployeeRow>& rows);
    void setRow(int record, const masterdata::EmployeeRow& r);
    masterdata::EmployeeView view() const;
    QString lastAdminMessage() const;
    QList<QWidget*> panelControls() const;
    // Shows the employee of a list row in the panel (the row became current).
    void showRecord(int record);
    // Empties the panel: no employee, idle.
    void clearPanel();

    masterdata::EmployeeStore store_;
    masterentry::MasterEntry entry_;
    masterentry::ListBinding* rows_ = nullptr;  // the list's current row is the panel's employee
    bool shown_ = false;
    QString shownName_;       // the stored name of the employee the panel shows
    ui::FormSnapshot typed_;  // the panel as 등록 or 수정 opened it
};

extern TEmployee_f* Employee_f;

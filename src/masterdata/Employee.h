#pragma once
// 사원관리: the list of employees (who are also the users) and their entry panel, with the rights
// panel of user accounts, the retire toggle, delete and merge, print and export.

#include <memory>

#include "common/entry/MasterWindow.h"
#include "common/grid/PrintStyles.h"
#include "masterdata/EmployeeStore.h"
#include "platform/print/PrintEngine.h"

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

class TEmployee_f : public masterentry::MasterWindow {
    Q_OBJECT
  public:
    explicit TEmployee_f(QWidget* parent = nullptr);
    ~TEmployee_f() override;

    // Top and side bars.
    QPushButton *ad_EmployeeMerge, *ac_Prt, *ac_ExcelScreen, *ac_ext;
    QPushButton* ac_help;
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

    QString orderbykey;

    // Grid columns.
    int colType, colCode, colName, colTel, colHand, colEmail, colNo, colInout, colBelong;

    void FormShow() override;
    void ac_newExecute() override;
    void ac_edtExecute() override;
    void ac_savExecute() override;
    void ac_delExecute() override;
    void btn_findClick();
    void btn_allClick();
    void btn_inoutClick();
    void ad_EmployeeMergeExecute();
    void ac_PrtExecute() { ac_printExecute(); }
    void ac_ExcelScreenExecute();
    // Shows the employee of a list record in the entry panel.
    void daGrid1CellClick(int record) { chooseRow(record); }

    // The rights panel as its radios stand, and back.
    masterdata::EmployeeRights rightsFromPanel() const;
    void setRightsPanel(const masterdata::EmployeeRights& g);

  protected:
    QList<QWidget*> panelControls() const override;
    void setEditors(bool on) override;
    void Comp_Clear() override;
    bool loadRecord() override;
    void newEntry() override;

  private:
    void fill(const std::vector<masterdata::EmployeeRow>& rows);
    void setRow(int record, const masterdata::EmployeeRow& r);
    masterdata::EmployeeView view() const;
    QString lastAdminMessage() const;

    masterdata::EmployeeStore store_;
};

extern TEmployee_f* Employee_f;

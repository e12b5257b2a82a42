#pragma once
// 금전출납 항목 관리: the cash-book items under which money rows are booked; register, edit and
// delete them (the four base items never), print and export the list, export it in the import
// layout and open the item import.

#include <vector>

#include "common/entry/NewRecordWindow.h"
#include "masterdata/AccountTitleStore.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class GridView;
class MoneyBox;
}  // namespace ui

class TAccountTitle_f : public masterentry::NewRecordWindow {
    Q_OBJECT
  public:
    explicit TAccountTitle_f(QWidget* parent = nullptr);
    ~TAccountTitle_f() override;

    QLabel* lab_title;
    QPushButton *ac_print, *btn_excel, *ac_ext;
    QLineEdit* edt_find;
    QComboBox* cmb_find;  // 항목으로, 코드로
    QPushButton *btn_find, *btn_all;
    QPushButton* ac_help;
    ui::GridView* acGrid1;
    QLineEdit *edt_code, *edt_gwamok;
    QCheckBox* chb_fill;
    ui::MoneyBox* ced_won;

    QString orderbykey;
    int colNo, colCode, colGwamok, colWon;

    void FormShow() override;
    void List_All();
    void List_Find();
    void acGrid1CellClick(int record) { chooseRow(record); }
    void ac_newExecute() override;
    void ac_edtExecute() override;
    void ac_savExecute() override;
    void ac_delExecute() override;
    void ac_excelexportExecute();
    void ac_excelimportExecute();

  protected:
    QList<QWidget*> panelControls() const override;
    void setEditors(bool on) override;
    void Comp_Clear() override;
    bool loadRecord() override;

  private:
    void fill(const std::vector<masterdata::AccountTitleRow>& rows);
    void setRow(int record, const masterdata::AccountTitleRow& r);

    masterdata::AccountTitleStore store_;
    std::vector<masterdata::AccountTitleRow> listed_;
};

extern TAccountTitle_f* AccountTitle_f;

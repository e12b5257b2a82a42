#pragma once
// 품목 분류 관리: the flat list of product groups, with their entry, delete, print and export.

#include "common/entry/MasterWindow.h"
#include "masterdata/ProductGroupStore.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class GridView;
}

class TProductGroup_f : public masterentry::MasterWindow {
    Q_OBJECT
  public:
    explicit TProductGroup_f(QWidget* parent = nullptr);
    ~TProductGroup_f() override;

    QLabel* lab_title;
    QPushButton *ac_print, *btn_excel, *ac_ext;
    QLineEdit* edt_find;
    QComboBox* cmb_find;
    QPushButton *btn_find, *btn_all;
    QPushButton* ac_help;
    ui::GridView* pbGrid1;
    QLineEdit *edt_code, *edt_name;
    QCheckBox* chb_fill;

    QString orderbykey;
    int colNo, colCode, colName;

    void FormShow() override;
    void List_All();
    void List_Find();
    void pbGrid1CellClick(int record) { chooseRow(record); }
    void ac_newExecute() override;
    void ac_edtExecute() override;
    void ac_savExecute() override;
    void ac_delExecute() override;
    // 가져오기용: the listed groups in the import layout.
    void ac_excelexportExecute();

  protected:
    QList<QWidget*> panelControls() const override;
    void setEditors(bool on) override;
    void Comp_Clear() override;
    bool loadRecord() override;

  private:
    void fill(const std::vector<masterdata::ProductGroupRow>& rows);
    void setRow(int record, const masterdata::ProductGroupRow& r);

    masterdata::ProductGroupStore store_;
    std::vector<masterdata::ProductGroupRow> listed_;  // as the list query last read them
};

extern TProductGroup_f* ProductGroup_f;

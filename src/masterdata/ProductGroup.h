#pragma once
// 품목 분류 관리: the flat list of product groups, with their entry, delete, print and export.

#include <QDialog>

#include "common/entry/MasterEntry.h"
#include "masterdata/ProductGroupStore.h"
#include "platform/ui/CloseGuard.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class GridView;
}

class TProductGroup_f : public QDialog {
    Q_OBJECT
  public:
    explicit TProductGroup_f(QWidget* parent = nullptr);
    ~TProductGroup_f() override;

    QLabel* lab_title;
    QPushButton *ac_print, *btn_excel, *ac_ext;
    QLineEdit* edt_find;
    QComboBox* cmb_find;
    QPushButton *btn_find, *btn_all;
    QPushButton *ac_new, *ac_edt, *ac_del, *ac_sav, *ac_cnc, *ac_help;
    ui::GridView* pbGrid1;
    QLineEdit *edt_code, *edt_name;
    QCheckBox* chb_fill;

    int no = 0;
    QString code;
    QString iporsu;
    int pb_SelLine = -1;
    QString orderbykey;
    int colNo, colCode, colName;

    void FormShow();
    void List_All();
    void List_Find();
    void pbGrid1CellClick(int record);
    void ac_newExecute();
    void ac_edtExecute();
    void ac_savExecute();
    void ac_delExecute();
    void ac_cncExecute();
    void ac_printExecute();
    void ac_excelscreenExecute();
    // 가져오기용: the listed groups in the import layout.
    void ac_excelexportExecute();

    void Comp_Enabled_True();
    void Comp_Enabled_False();
    void Comp_Clear();
    void Ins_Work_Btn();
    void Edt_Work_Btn();
    void Sel_Work_Btn();
    void Res_Work_Btn();
    masterentry::Mode mode() const { return entry_.mode(); }
    // True while 등록 or 수정 holds a value other than the one the panel was opened with.
    bool unsaved() const;
    // Esc, the title bar's X and 닫기 ask before typed work is dropped.
    void reject() override;

  protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void setMode(masterentry::Mode m);
    void fill(const std::vector<masterdata::ProductGroupRow>& rows);
    void setRow(int record, const masterdata::ProductGroupRow& r);
    void focusRecord(int record);
    // Shows the group of a list row in the panel (the row became current).
    void showRecord(int record);
    // Empties the panel: no group, idle.
    void clearPanel();

    masterdata::ProductGroupStore store_;
    std::vector<masterdata::ProductGroupRow> listed_;  // as the list query last read them
    masterentry::MasterEntry entry_;
    masterentry::ListBinding* rows_ = nullptr;  // the list's current row is the panel's group
    bool shown_ = false;
    QString shownName_;       // the stored name of the group the panel shows
    ui::FormSnapshot typed_;  // the panel as 등록 or 수정 opened it
};

extern TProductGroup_f* ProductGroup_f;

#pragma once
// 금전출납 항목 관리: the cash-book items under which money rows are booked; register, edit and
// delete them (the four base items never), print and export the list, export it in the import
// layout and open the item import.

#include <QDialog>
#include <vector>

#include "common/entry/MasterEntry.h"
#include "common/lookup/LookupRun.h"
#include "masterdata/AccountTitleStore.h"
#include "platform/ui/CloseGuard.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class GridView;
class MoneyBox;
}  // namespace ui

class TAccountTitle_f : public QDialog, public lookup::NewRecordEntry {
    Q_OBJECT
  public:
    explicit TAccountTitle_f(QWidget* parent = nullptr);
    ~TAccountTitle_f() override;

    QLabel* lab_title;
    QPushButton *ac_print, *btn_excel, *ac_ext;
    QLineEdit* edt_find;
    QComboBox* cmb_find;  // 항목으로, 코드로
    QPushButton *btn_find, *btn_all;
    QPushButton *ac_new, *ac_edt, *ac_del, *ac_sav, *ac_cnc, *ac_help;
    ui::GridView* acGrid1;
    QLineEdit *edt_code, *edt_gwamok;
    QCheckBox* chb_fill;
    ui::MoneyBox* ced_won;

    QString iporsu;
    int no = 0;
    QString code;
    int ac_SelLine = -1;
    QString orderbykey;
    int colNo, colCode, colGwamok, colWon;

    void FormShow();
    void List_All();
    void List_Find();
    void acGrid1CellClick(int record);
    void ac_newExecute();
    void ac_edtExecute();
    void ac_savExecute();
    void ac_delExecute();
    void ac_cncExecute();
    void ac_printExecute();
    void ac_excelscreenExecute();
    void ac_excelexportExecute();
    void ac_excelimportExecute();
    masterentry::Mode mode() const { return entry_.mode(); }
    // True while 등록 or 수정 holds a value other than the one the panel was opened with.
    bool unsaved() const;
    // Esc, the title bar's X and 닫기 ask before typed work is dropped.
    void reject() override;
    void startNewRecord() override;
    int savedNewRecord() const override { return savedNew_; }

  protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void setMode(masterentry::Mode m);
    void setEditors(bool on);
    void clear();
    void fill(const std::vector<masterdata::AccountTitleRow>& rows);
    void setRow(int record, const masterdata::AccountTitleRow& r);
    // Shows the item of a list row in the panel (the row became current).
    void showRecord(int record);
    // Empties the panel: no item, idle.
    void clearPanel();

    masterdata::AccountTitleStore store_;
    masterentry::MasterEntry entry_;
    masterentry::ListBinding* rows_ = nullptr;  // the list's current row is the panel's item
    std::vector<masterdata::AccountTitleRow> listed_;
    bool shown_ = false;
    bool startNew_ = false;  // opened by the picker's 신규: 등록 at show, closed after the save
    int savedNew_ = 0;
    QString shownName_;       // the stored name of the item the panel shows
    ui::FormSnapshot typed_;  // the panel as 등록 or 수정 opened it
};

extern TAccountTitle_f* AccountTitle_f;

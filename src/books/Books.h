#pragma once
// 장부 관리: the list of books and their entry panel, with search, the delete that asks first
// when money rows name the book, print and the screen export.

#include <QDialog>

#include "books/BookStore.h"
#include "common/entry/MasterEntry.h"
#include "common/lookup/BookTarget.h"
#include "common/lookup/LookupRun.h"
#include "platform/ui/CloseGuard.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TPrintStyle;

namespace ui {
class GridView;
class MoneyBox;
}  // namespace ui

class QAction;

class TBooks_f : public QDialog, public lookup::NewRecordEntry {
    Q_OBJECT
  public:
    explicit TBooks_f(QWidget* parent = nullptr);
    ~TBooks_f() override;

    QPushButton *ac_print, *btn_excel, *ac_ext;
    // 엑셀: 내보내기 > 화면, 가져오기용; 가져오기.
    QAction *ac_excelscreen, *ac_excelexport, *ac_excelimport;
    QPushButton *ac_new, *ac_edt, *ac_del, *ac_sav, *ac_cnc;
    QLineEdit* edt_find;
    QComboBox* cmb_find;  // 장부명으로, 코드로
    QPushButton *btn_find, *btn_all;
    ui::GridView* boGrid1;
    QLineEdit *edt_code, *edt_name, *edt_memo;
    QCheckBox* chb_fill;
    ui::MoneyBox* ced_bgbalance;
    QComboBox* cmb_type;
    QLabel* lab_note;

    int no = 0;
    QString code;
    QString iporsu;
    int ag_SelLine = -1;
    int colNo, colCode, colName, colType, colPrBalance, colMemo;

    void FormShow();
    void btn_findClick();
    void btn_allClick();
    void boGrid1CellClick(int record);
    void ac_newExecute();
    void ac_edtExecute();
    void ac_cncExecute();
    void ac_savExecute();
    void ac_delExecute();
    void ac_printExecute();
    void ac_excelscreenExecute();
    void ac_excelexportExecute();
    void ac_excelimportExecute();

    void Comp_Enabled_False();
    void Comp_Clear();
    void Res_Work_Btn();
    // After the delete dialog's 삭제: the shown book's row leaves the list and the panel is idle.
    void removeShownRow();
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
    QList<QWidget*> panelControls() const;
    // Shows the book of a list row in the panel (the row became current).
    void showRecord(int record);
    // Empties the panel: no book, idle.
    void clearPanel();
    void fill(const std::vector<books::BookRow>& rows);
    void setRow(int record, const books::BookRow& b);
    TPrintStyle& printStyle() const;

    books::BookStore store_;
    std::vector<books::BookRow> listed_;  // the last 찾기 or 모두, in list order
    masterentry::MasterEntry entry_;
    masterentry::ListBinding* rows_ = nullptr;  // the list's current row is the panel's book
    bool shown_ = false;
    bool startNew_ = false;  // opened by a picker's 신규: 등록 at show, closed after the save
    int savedNew_ = 0;
    QString shownName_;       // the stored name of the book the panel shows
    ui::FormSnapshot typed_;  // the panel as 등록 or 수정 opened it
};

extern TBooks_f* Books_f;

// 장부 삭제: asked before a book that money rows name is deleted; its 삭제 leaves those rows, and
// the customers that named the book, without a book.
class TBooksDeleteMSG_f : public QDialog {
    Q_OBJECT
  public:
    explicit TBooksDeleteMSG_f(QWidget* parent = nullptr);
    ~TBooksDeleteMSG_f() override;
    QPushButton *ac_customer, *ac_cnc;
    void ac_customerExecute();
};

extern TBooksDeleteMSG_f* BooksDeleteMSG_f;

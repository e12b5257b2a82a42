#pragma once
// 장부 관리: the list of books and their entry panel, with search, the delete that asks first
// when money rows name the book, print and the screen export.

#include <QDialog>
#include <functional>

#include "books/BookStore.h"
#include "common/entry/NewRecordWindow.h"
#include "common/lookup/BookTarget.h"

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

class TBooks_f : public masterentry::NewRecordWindow {
    Q_OBJECT
  public:
    explicit TBooks_f(QWidget* parent = nullptr);
    ~TBooks_f() override;

    QPushButton *ac_print, *btn_excel, *ac_ext;
    // 엑셀: 내보내기 > 화면, 가져오기용; 가져오기.
    QAction *ac_excelscreen, *ac_excelexport, *ac_excelimport;
    QLineEdit* edt_find;
    QComboBox* cmb_find;  // 장부명으로, 코드로
    QPushButton *btn_find, *btn_all;
    ui::GridView* boGrid1;
    QLineEdit *edt_code, *edt_name, *edt_memo;
    QCheckBox* chb_fill;
    ui::MoneyBox* ced_bgbalance;
    QComboBox* cmb_type;
    QLabel* lab_note;

    int colNo, colCode, colName, colType, colPrBalance, colMemo;

    void FormShow() override;
    void btn_findClick();
    void btn_allClick();
    void boGrid1CellClick(int record) { chooseRow(record); }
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
    void fill(const std::vector<books::BookRow>& rows);
    void setRow(int record, const books::BookRow& b);

    books::BookStore store_;
    std::vector<books::BookRow> listed_;  // the last 찾기 or 모두, in list order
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
    int no = 0;            // the book to delete
    bool deleted = false;  // the book is gone (deleted here, or by another user)
    // Runs the delete through the window's compare with the book as loaded
    // (MasterWindow::removeShown): true once the book is gone.
    std::function<bool(const std::function<void()>& write)> remove;
    void ac_customerExecute();
};

extern TBooksDeleteMSG_f* BooksDeleteMSG_f;

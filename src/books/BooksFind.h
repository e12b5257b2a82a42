#pragma once
// 장부 찾기: lists the books, searches them by name or code, and hands the chosen one to the
// window that asked, named by the caller tag frm ("customer", "Deal", "Expense", "Expense_link").

#include <optional>

#include "books/BookStore.h"
#include "common/lookup/BookTarget.h"
#include "common/lookup/FindWindow.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace ui {
class GridView;
}

class TBooksFind_f : public lookup::FindWindow {
    Q_OBJECT
  public:
    explicit TBooksFind_f(QWidget* parent = nullptr);
    ~TBooksFind_f() override;

    QComboBox* cmb_find;  // 장부명으로, 코드로
    QPushButton *acFindAll, *acFiindPart, *acChoice, *acNew, *acExit;
    ui::GridView* bfGrid1;
    int bo_SelLine = -1;
    int colNo, colCode, colName, colType, colPrBalance, colMemo;

    void FormShow() override;
    void FindAll();
    void FindPart();
    // Takes the focused row to the caller of the tag and closes; with no row nothing happens.
    void acChoiceExecute();
    // 신규: runs the books register's entry for a new book; once one is saved, lists every book
    // and takes the new one to the caller as 선택 does. Without a save the picker stays open.
    void acNewExecute();
    std::optional<BookPick> focusedPick() const;

  protected:
  private:
    void fill(const std::vector<books::BookRow>& rows);
};

extern TBooksFind_f* BooksFind_f;

#pragma once
// 금전출납장 관리: the books with their present balances, and for the chosen book its money rows of
// a period with the running balance and the income and expense totals of the day, month, year
// and period; deletes of rows written in this book.

#include <QWidget>

#include "books/BookStore.h"
#include "books/CashBookRows.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class PeriodShortcutPanel;

namespace ui {
class GridView;
}

class TExpenseManagement_f : public QWidget {
    Q_OBJECT
  public:
    explicit TExpenseManagement_f(QWidget* parent = nullptr);
    ~TExpenseManagement_f() override;

    QPushButton *ac_print, *ac_excel, *ac_ext, *ac_suip, *ac_jichul, *ac_edt, *ac_del;
    QLineEdit* edt_find;
    QComboBox* cmb_find;
    QPushButton *btn_find, *btn_all, *btn_view, *btn_alldate;
    PeriodShortcutPanel* period;
    ui::GridView *boGrid1, *boGrid2, *sumGrid1;

    int bo_no = 0;
    QString bo_code;
    int bo_SelLine = -1;
    int bo2_SelLine = -1;
    int SelectNO = 0;
    QString gerae, click;

    int c1No, c1Code, c1Name, c1Type, c1PrBalance, c1Memo;
    int c2No, c2Date, c2Acount, c2Memo, c2Link, c2Income, c2Expense, c2Balance, c2Kind, c2WriteNo,
        c2Skey, c2Enable;
    int cSumCaption, cSumDay, cSumMonth, cSumYear, cSumPeriod;

    void FormShow();
    void ListCashBooks();
    void SearchCashBooks();
    void chooseBook(int record);
    void ListBookRows();
    void ac_delExecute();
    void selectRow(int record);
    // The period as date texts: "0000-01-01".."9999-12-31" after 모두 until a date is changed.
    QString startText() const;
    QString endText() const;
    void btn_alldateClick();

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void FillCashBooks(const std::vector<books::BookRow>& rows);
    std::vector<books::CashRow> rows_;
    bool allDates_ = false;
    bool shown_ = false;
};

extern TExpenseManagement_f* ExpenseManagement_f;

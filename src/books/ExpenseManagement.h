#pragma once
// 금전출납장 관리: the books with their present balances, and for the chosen book its money rows of
// a period with the running balance and the income and expense totals of the day, month, year
// and period; deletes of rows written in this book.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <memory>

#include "books/BookStore.h"
#include "books/CashBookRows.h"
#include "books/PeriodListWindow.h"
#include "common/entry/MasterEntry.h"
#include "platform/ui/CloseGuard.h"

class QCheckBox;
class QComboBox;
class QDialog;
class QLineEdit;
class QPushButton;

namespace ui {
class GridView;
class MoneyBox;
}  // namespace ui

namespace books {

// Where the cash entry form opens (its frame's top-left, in screen coordinates) over the cash
// book `window` whose book panel (장부명 to the sums under it) covers `panel`: below the panel
// where the screen's `available` room holds the form, else to its right, else centred over the
// window as a dialog opens. Centred, it stood over the right half of the panel, where 기초액 and
// the other figures stand right-aligned, and the clerk saw them empty while typing an entry.
QPoint entryFormPlace(const QRect& panel, const QRect& window, const QSize& form,
                      const QRect& available);

}  // namespace books

class TExpenseManagement_f : public books::PeriodListWindow {
    Q_OBJECT
  public:
    explicit TExpenseManagement_f(QWidget* parent = nullptr);
    ~TExpenseManagement_f() override;

    QPushButton *ac_suip, *ac_jichul, *ac_edt, *ac_del;
    QLineEdit* edt_find;
    QComboBox* cmb_find;
    QPushButton *btn_find, *btn_all, *btn_alldate;
    ui::GridView *boGrid1, *boGrid2, *sumGrid1;
    // The quick book panel.
    QLineEdit *edt_name, *edt_code, *edt_memo;
    QCheckBox* chb_fill;
    QComboBox* cmb_type;  // 현금 .. 지불어음 for "1" to "6"
    ui::MoneyBox* ced_bgbalance;
    QPushButton *ac_bo_new, *ac_bo_edt, *ac_bo_sav, *ac_bo_cnc;
    QString InputCheck;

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

    void FormShow() override;
    void ListCashBooks();
    void SearchCashBooks();
    void chooseBook(int record);
    void ListBookRows();
    void ac_delExecute();
    void ac_suipExecute();
    void ac_jichulExecute();
    void ac_edtExecute();
    void ac_printExecute();
    void ac_excelExecute();
    void selectRow(int record);
    void btn_alldateClick();
    void ShowBookFields();
    void ClearBookPanel();
    void ac_bo_newExecute();
    void ac_bo_edtExecute();
    void ac_bo_savExecute();

  protected:
    // The title bar's X and 닫기 ask before typed work on the book panel is dropped.
    void closeEvent(QCloseEvent* e) override;

  private:
    // The book panel holds typed work: 새 or 수정 opened it and a box changed since.
    bool unsaved() const;
    QList<QWidget*> panelControls() const;
    // Before the book list is read again or another book chosen: asks the close guard's
    // question when that drops typed work; Yes leaves the panel idle.
    bool mayLeavePanel(ui::Leaving leaving);
    // Opens the entry dialog for a new entry or the selected row's, then re-reads the rows.
    void runEntry(bool existing);
    // Opens the entry form where it leaves the book panel's figures in sight (entryFormPlace).
    void placeEntryForm(QDialog* form) const;
    // A new income ("I") or expense ("J") entry in the chosen book, where the user may write one.
    void startNewEntry(const QString& direction);
    // The selected row, where the user may do the work (수정, 삭제) and the row was written in
    // this book; else says why not and gives none.
    const books::CashRow* rowOfThisBook(const QString& work) const;
    // Re-reads the books, keeping the chosen one, and its rows after a write changed balances.
    void reloadAfterWrite();
    void FillCashBooks(const std::vector<books::BookRow>& rows);
    // Reads the books and lists them; false (told in Korean) when they cannot be read.
    bool ReadCashBooks();
    // The rows of the chosen book and period are read a page at a time: the first screen at
    // once, the rest as the list is scrolled, sorted, printed or exported.
    // Reads the next page, or every row left (whole), and shows it.
    void readOn(bool whole);
    // Shows the rows read since `from` at the end of the list.
    void appendRows(size_t from);
    bool listPartial() const;
    // Reads the rows still to come before a print or an export; false (told) when the list
    // was cut short.
    bool wholeList();
    std::vector<books::CashRow> rows_;
    std::unique_ptr<books::CashBookPager> pager_;
    bool pageFailed_ = false;
    masterentry::MasterEntry panel_;
    ui::FormSnapshot typed_;  // the panel as 새 or 수정 opened it
};

extern TExpenseManagement_f* ExpenseManagement_f;

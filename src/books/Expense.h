#pragma once
// 입출금 작성: one cash-book entry of the working book, income or expense, with item lines and (in
// expenses) transfers to other books. Its input comes from the cash book window as a typed
// request; nothing reaches the database before 완료닫기 or 완료연속, and a refused or failed store
// keeps the dialog and every line as typed.

#include <QDialog>
#include <optional>
#include <vector>

#include "books/CashEntry.h"
#include "common/data/EntryInDoubt.h"
#include "common/lookup/AccountTitleTarget.h"
#include "common/lookup/BookTarget.h"
#include "platform/ui/CloseGuard.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class DateBox;
class GridView;
class MoneyBox;
}  // namespace ui

namespace books {
// What the cash book window hands the entry dialog.
struct EntryRequest {
    Direction direction = Direction::Expense;  // gerae
    bool existing = false;                     // click "grid" rather than "button"
    WorkingBook book;
    double prbalance = 0;
    QString memo;
    int skey = 0;  // the selected row's entry key, for an existing entry
};
}  // namespace books

class TExpense_f : public QDialog, public BookTarget, public AccountTitleTarget {
    Q_OBJECT
  public:
    explicit TExpense_f(QWidget* parent = nullptr);
    ~TExpense_f() override;

    void setRequest(const books::EntryRequest& r);
    // The direction after loading: an existing entry's comes from its rows.
    books::Direction direction() const { return direction_; }

    QLabel* lab_gerae;
    QPushButton *ac_close, *ac_ext, *ac_continue;
    ui::DateBox* dte_date;
    QLineEdit* edt_week;  // the date's weekday, read-only
    QLineEdit *edt_name, *edt_code, *edt_booktype, *edt_prbalance, *edt_memo;
    QComboBox* cmb_gubun;
    QLineEdit *edt_bocode, *edt_account, *edt_jukyo;
    ui::MoneyBox* ced_won;
    QPushButton *ac_add, *ac_edt, *ac_del, *ac_sav, *ac_cns;
    ui::GridView* dwGrid1;
    int cAcount, cLink, cSum, cJukyo;

    QString InputCheck, ContentInputCheck, EditCheck;
    int DelLine = 0;
    int skey = 0;
    QString loadedStamp_;  // the entry's rows as loaded, which its save claims
    int BookNo = 0;
    int LinkedBookNO = 0;
    QString LinkedBookType;
    int AccountNo = 0;

    const std::vector<books::EntryLine>& lines() const { return lines_; }
    void ClearLineEditor();
    void ResetEntry();
    void ac_savExecute();
    void ac_delExecute();
    void lineClick(int line);
    // 완료닫기 (close = true) and 완료연속: false when refused or failed, the dialog as it was.
    bool complete(bool close);
    // True when a line was added, changed or removed, or a value typed, since the dialog opened
    // (or since 완료연속 emptied it).
    bool unsaved() const;
    // Esc, the title bar's X and 취소닫기 ask before unsaved work is dropped.
    void reject() override;
    // Whether the dialog stored anything (a store of its own, or one in doubt found stored).
    bool stored() const { return stored_; }
    void openAccountPicker();

    void applyBook(const BookPick& pick) override;
    void applyAccountTitle(const AccountTitlePick& pick) override;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    // Enter in the line editor: 구분, 코드 (while it takes a linked book), 항목, 금액, 적요 in
    // turn; from 적요 to 저장.
    void enterFrom(QWidget* w);
    void dateChanged();
    void showLines();
    books::WorkingBook book() const;
    std::vector<books::EntryLine> lines_;
    books::Direction direction_ = books::Direction::Expense;
    QString bookTag_;           // the tag a book pick answers: "Expense" or "Expense_link"
    bool dateByEnter_ = false;  // a date taken by Enter goes on to 항목, not to 구분
    // Stores the entry; false when refused or failed (the message shown).
    bool store();
    QList<QWidget*> enteredControls() const;
    bool completing_ = false;   // 완료닫기 or 완료연속 is running
    ui::FormSnapshot typed_;    // the dialog as it opened
    ui::FormSnapshot atDoubt_;  // the dialog when its save became not known
    // A store whose commit reply was lost and could not be looked up yet.
    data::InDoubt<int> saveDoubt_;
    // Looks the store in doubt up (common/data/EntryInDoubt.h); found stored, the dialog edits
    // the stored entry from then on.
    data::EntryLookUp lookUpDoubt();
    bool stored_ = false;
};

extern TExpense_f* Expense_f;

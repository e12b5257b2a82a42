#pragma once
// 금전출납 항목 찾기: lists the cash-book items (every acount row but the four base items of the
// deal settlements), searches them by name or code, and hands the chosen one to the cash-book
// entry; 신규 makes a new item in the items register and hands that one over.

#include <QDialog>
#include <optional>
#include <vector>

#include "common/lookup/AccountTitleTarget.h"
#include "common/lookup/LookupRun.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class Tdbmdl_f;

namespace ui {
class GridView;
}

namespace books {
// The items in the order of ki_orderby; with a search text, those whose name (or code) contains it.
std::vector<AccountTitlePick> cashItems(Tdbmdl_f* dm, const QString& orderBy,
                                        const std::optional<QString>& find = std::nullopt,
                                        bool byCode = false);
}  // namespace books

class TAccountTitleFind_f : public QDialog, public lookup::SearchTextInput {
    Q_OBJECT
  public:
    explicit TAccountTitleFind_f(QWidget* parent = nullptr);
    ~TAccountTitleFind_f() override;

    QLineEdit* edt_find;
    QComboBox* cmb_find;  // 항목으로, 코드로
    QPushButton *acFindAll, *acFiindPart, *acChoice, *acNew, *acExit;
    ui::GridView* afGrid1;
    int ac_SelLine = -1;
    int colNo, colCode, colGwamok, colWon;

    void setSearchText(const QString& text) override;
    void FormShow();
    void ListCashItems();
    void SearchCashItems();
    // Takes the focused row to the cash-book entry and closes; with no row it just closes.
    void ChooseCashItem();
    // 신규: runs the items register's entry for a new item; once one is saved, lists every item
    // and takes the new one to the cash-book entry as 선택 does. Without a save the picker stays
    // open.
    void acNewExecute();

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void FillCashItems(const std::vector<AccountTitlePick>& rows);
    bool shown_ = false;
};

extern TAccountTitleFind_f* AccountTitleFind_f;

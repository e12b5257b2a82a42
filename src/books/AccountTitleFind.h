#pragma once
// 금전출납 항목 찾기: lists the cash-book items (every acount row but the four base items of the
// deal settlements), searches them by name or code, and hands the chosen one to the cash-book
// entry; 신규 makes a new item in the items register and hands that one over.

#include <optional>
#include <vector>

#include "common/lookup/AccountTitleTarget.h"
#include "common/lookup/FindWindow.h"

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

class TAccountTitleFind_f : public lookup::FindWindow {
    Q_OBJECT
  public:
    explicit TAccountTitleFind_f(QWidget* parent = nullptr);
    ~TAccountTitleFind_f() override;

    QComboBox* cmb_find;  // 항목으로, 코드로
    QPushButton *acFindAll, *acFiindPart, *acChoice, *acNew, *acExit;
    ui::GridView* afGrid1;
    int ac_SelLine = -1;
    int colNo, colCode, colGwamok, colWon;

    void FormShow() override;
    void ListCashItems();
    // 모두 for a caller's text that found nothing: every item, none of them current.
    void ListCashItemsUnchosen();
    void SearchCashItems();
    // Takes the focused row to the cash-book entry and closes; with no row it just closes.
    void ChooseCashItem();
    // 신규: runs the items register's entry for a new item; once one is saved, lists every item
    // and takes the new one to the cash-book entry as 선택 does. Without a save the picker stays
    // open.
    void acNewExecute();

  protected:
  private:
    void FillCashItems(const std::vector<AccountTitlePick>& rows);
};

extern TAccountTitleFind_f* AccountTitleFind_f;

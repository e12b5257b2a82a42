#pragma once
// The title bar both ledgers open with: the caption in bold on white, then 거래명세서 and
// 세금계산서, which stay disabled until their forms exist, 출력 with the drop-down arrow of its
// prints, and the 엑셀 and 닫기 (Esc) buttons, which each ledger places itself, since their menus
// differ.

#include <QString>
#include <functional>

class QFrame;
class QHBoxLayout;
class QLabel;
class QMenu;
class QPushButton;
class QWidget;

namespace deals {

struct LedgerTitleBar {
    QFrame* frame = nullptr;
    QHBoxLayout* layout = nullptr;
    QLabel* title = nullptr;
    QPushButton *myung = nullptr, *tax = nullptr, *print = nullptr;
    QMenu* printMenu = nullptr;                      // the prints, filled by the ledger
    QPushButton *excel = nullptr, *close = nullptr;  // made, not yet placed
};

// A drop-down arrow placed in the bar after what it holds so far; its menu is returned.
QMenu* addDropDown(const LedgerTitleBar& bar, const char* name);

LedgerTitleBar makeLedgerTitleBar(QWidget* parent, const QString& caption);

// 엑셀 > 가져오기: 거래, 결제 and 할인, the spreadsheet imports of deals, settlements and
// discounts (Tsale_import_f, Tcollection_import_f, TDiscountImport_f), opened modally by class
// name since they are built after the ledgers. Each asks the entry right first: an import writes
// deals. after runs when an import window has closed. discountAction: the action name of 할인.
void addImportMenu(QMenu* excelMenu, QWidget* ledger, const char* discountAction,
                   const std::function<void()>& after);
// One import window by class name over the ledger; false when the user may not enter deals or
// no such window exists (the user is told).
bool runLedgerImport(const QString& className, QWidget* ledger);

}  // namespace deals

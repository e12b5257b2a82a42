#pragma once
// The title bar both ledgers open with: the caption in bold on white, then 거래명세서 and
// 세금계산서 with their drop-down arrows (their menus are the same in both ledgers and made here,
// addHandOverMenus), 출력 with the drop-down arrow of its prints, and the 엑셀 and 닫기 (Esc)
// buttons, which each ledger places itself, since their menus differ.

#include <QString>
#include <functional>

#include "common/deal/InvoiceOpenRequest.h"
#include "common/deal/SelectionOpenRequest.h"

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
    QMenu *myungMenu = nullptr, *taxMenu = nullptr;  // filled by addHandOverMenus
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

// What a ledger gives its statement and invoice entries.
struct LedgerHandOver {
    QString caller;                // the ledger's tag: "DealManagement", "PeriodManagement"
    std::function<void()> single;  // 건별 거래명세서: the statement of the chosen deal
    std::function<statement::SelectionOpenRequest()> selection;  // 선택 거래명세서
    std::function<bool()> hasCustomer;  // the invoices of a chosen deal need a customer
    std::function<invoice::InvoiceOpenRequest()> invoiceRequest;
    std::function<void()> refresh;  // after an invoice form: re-read and refocus the header
};

// The menus of 거래명세서 (its face: 건별 거래명세서) and 세금계산서 (its face: 종이세금계산서),
// enabled. Forms built after the ledgers are opened by class name; every statement and invoice
// entry asks the entry right.
void addHandOverMenus(const LedgerTitleBar& bar, QWidget* ledger, const LedgerHandOver& h);

}  // namespace deals

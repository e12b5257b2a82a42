#pragma once
// What the two ledgers (거래처별 거래장, 기간별 거래장) do alike around their own lists: the
// period they read, the rights a deal action asks, the deal form they open, the refusal of an
// output and the screen print, and the pieces of their windows that are the same (the period
// strip, the edit column, the totals grid, the list's clicks). Each ledger keeps its own rows,
// columns and refresh.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "deals/LedgerOutput.h"
#include "deals/LedgerStatements.h"

class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
class QWidget;
class PeriodShortcutPanel;

namespace ui {
class GridData;
class GridView;
}  // namespace ui

namespace deals {

struct NewDealAction;

// The kinds a ledger hands its deal form: what the last new-deal button or the chosen header set.
struct LedgerDealKinds {
    QString click, gkind, mae_gerae, su_gerae, hal_gerae;
    // A new deal of the action: click "button", its part (when it names one) and its triple.
    void startNew(const NewDealAction& a);
};

// Opens the deal form with the kinds for the ledger registered under tag (op_frm); says so when
// no deal form exists.
void openDealForm(QWidget* ledger, const QString& tag, const LedgerDealKinds& kinds, int cuNo,
                  int selectNo);

// False, after telling the user, when the signed-in user may not enter deals.
bool mayEnterDeals();
// False, after telling the user, without the edit right or without a chosen header.
bool mayEditChosenDeal(bool chosen);
// The deal a delete is about, as its row shows it.
struct DealToDelete {
    QString date, customer;
    QChar kind;
    double amount = 0;
    QStringList invoices;  // the invoices that cover its lines or its 할인, named
};
// The question before a delete: the deal by its date, customer, kind and amount, the invoices
// that cover it and what to do with them, then "정말 삭제 하시겠습니까?".
QString deleteQuestion(const DealToDelete& d);
// False, after telling the user, without the delete right, without a chosen header (the clerk
// is told to choose one, as for 수정, and nothing is asked), or when the delete of the deal is
// not confirmed. A delete is never asked for and then left undone.
bool mayDeleteDeal(bool chosen, const DealToDelete& d);

// False, after telling the user in the box given, when the output may not be made now
// (ledgerOutputRefusal).
bool mayOutput(LedgerOutputAction action, const std::optional<QString>& cu_cl, int listed,
               RefusalBox box);

// 출력 > 화면: the grid as shown, landscape, under the title with the business's name and the
// period read.
void printLedgerScreen(const ui::GridData& grid, const QString& title, const QString& start,
                       const QString& end, QWidget* parent);

// The period bar: the shared panel with 조회 beside it, left-aligned.
struct LedgerPeriodStrip {
    QHBoxLayout* layout = nullptr;
    PeriodShortcutPanel* period = nullptr;
    QPushButton* view = nullptr;
};
LedgerPeriodStrip makePeriodStrip(QWidget* ledger);

// Under the new-deal buttons: 수정 (F10) and 삭제 (F11), and 도움말 (F1) at the foot opening the
// help page.
struct LedgerEditButtons {
    QPushButton *edit = nullptr, *remove = nullptr, *help = nullptr;
};
LedgerEditButtons addEditButtons(QWidget* ledger, QVBoxLayout* column, const QString& helpUrl);

// A click on the list, or a key that moves its current row, chooses the header; a double click
// chooses it and edits it.
void connectHeaderList(ui::GridView* list, QWidget* ledger, const std::function<void(int)>& choose,
                       const std::function<void()>& edit);

// The totals grid's columns: a caption column, then the eight kinds in the totals order, rows in
// the main window's even and odd styles.
void designTotalsGrid(ui::GridView* grid, int& sumBlank, int& sumFirst);

// A closing ledger leaves no caller tag behind for the forms it opened.
void clearCallerTags();

}  // namespace deals

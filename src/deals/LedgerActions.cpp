/*
 * Carries out the steps the ledgers share around a deal: the checks of right and choice, the call
 * of the deal form, the delete question, the print, and the building of common window parts. The
 * kinds held in LedgerDealKinds travel to the form in a DealRequest, while the ledger's tag goes
 * through the program-wide op_frm. The list reports clicks and key moves through callbacks the
 * ledger passes in. clearCallerTags empties the shared tags once the ledger is done.
 */
#include "deals/LedgerActions.h"

#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QPushButton>
#include <QStringList>
#include <QTreeView>
#include <QVBoxLayout>
#include <utility>

#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/deal/DealContracts.h"
#include "common/deal/DealKind.h"
#include "common/grid/GridColumns.h"
#include "common/grid/PrintPreview.h"
#include "common/period/PeriodShortcutPanel.h"
#include "common/period/PeriodStrip.h"
#include "common/program/ProgramState.h"
#include "common/rights/WorkRights.h"
#include "deals/CustomerLedger.h"
#include "deals/DetailGrids.h"
#include "platform/os/OpenUrl.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/NumberFormat.h"
#include "platform/ui/Widgets.h"
#include "shell/main/main.h"

namespace deals {

namespace {}  // namespace

void LedgerDealKinds::startNew(const NewDealAction& a) {
    click = QStringLiteral("button");
    // An action without a part leaves gkind as it was, whereas the three letters below are
    // replaced each time.
    if (!a.gkind.isNull()) gkind = QString(a.gkind);
    const deal::Triple t = deal::tripleOf(a.goods);
    mae_gerae = QString(t.goods);
    // A null QChar has to become an empty string by hand: QString(QChar()) would be a string of
    // length one holding a null character.
    su_gerae = t.settlement.isNull() ? QString() : QString(t.settlement);
    hal_gerae = t.discount.isNull() ? QString() : QString(t.discount);
}

void openDealForm(QWidget* ledger, const QString& tag, const LedgerDealKinds& kinds, int cuNo,
                  int selectNo) {
    // The tag is set before the form runs and stays set after it closes, until clearCallerTags or
    // the next opener changes it.
    programState().op_frm = tag;
    deal::DealRequest r;
    r.click = kinds.click;
    r.gkind = kinds.gkind;
    r.mae_gerae = kinds.mae_gerae;
    r.su_gerae = kinds.su_gerae;
    r.hal_gerae = kinds.hal_gerae;
    r.cu_no = cuNo;
    r.SelectNO = selectNo;
    if (!deal::runDealForm(r, ledger))
        ui::information(QStringLiteral("[거래 입력] 창은 아직 사용할 수 없습니다."));
}

bool mayEnterDeals() {
    if (!workrights::mayInsert()) return false;
    return true;
}

bool mayEditChosenDeal(bool chosen) {
    // The right is asked first, so a user without it is refused whether or not a deal is chosen.
    if (!workrights::mayEdit()) return false;
    if (!chosen) {
        ui::information(QStringLiteral(
            "거래 LIST에서 수정할 거래를 먼저 선택(클릭)하시고 수정 작업을 진행하시오."));
        return false;
    }
    return true;
}

QString deleteQuestion(const DealToDelete& d) {
    QStringList what;
    // Blank date and customer lines are left out, so the question has no empty captions; the
    // amount line is always there.
    if (!d.date.trimmed().isEmpty()) what << QStringLiteral("거래일자: ") + d.date.trimmed();
    if (!d.customer.trimmed().isEmpty()) what << QStringLiteral("거래처: ") + d.customer.trimmed();
    const QString word = deal::listWord(d.kind);
    // An amount of 15000 whose kind has no list word reads "금액: 15,000원"; with a word, the word
    // and a space come before "금액".
    what << (word.isEmpty() ? QStringLiteral("금액: ") : word + QStringLiteral(" 금액: ")) +
                ui::NumberFormat::fixed(QStringLiteral("#,##0"), 0).format(d.amount) +
                QStringLiteral("원");
    QString covered;
    // The invoice warning appears only when at least one invoice is named; several are joined with
    // commas into the one sentence.
    if (!d.invoices.isEmpty())
        covered = QStringLiteral(
                      "\n\n이 거래의 품목이 %1에 실려 있습니다. 거래를 삭제해도 그 계산서는 "
                      "남으니, 삭제한 뒤 그 계산서를 삭제하거나 수정 계산서를 발행하십시오.")
                      .arg(d.invoices.join(QStringLiteral(", ")));
    return what.join(u'\n') + covered + QStringLiteral("\n\n정말 삭제 하시겠습니까?");
}

// Checks in the order right, choice, confirmation. The deal's data is read only in the last step,
// so d may be left at its defaults when nothing is chosen.
bool mayDeleteDeal(bool chosen, const DealToDelete& d) {
    if (!workrights::mayEdit(QStringLiteral("삭제"))) return false;
    if (!chosen) {
        ui::information(QStringLiteral(
            "거래 LIST에서 삭제할 거래를 먼저 선택(클릭)하시고 삭제 작업을 진행하시오."));
        return false;
    }
    return ui::confirm(deleteQuestion(d));
}

bool mayOutput(LedgerOutputAction action, const std::optional<QString>& cu_cl, int listed,
               RefusalBox box) {
    const QString refusal =
        ledgerOutputRefusal(action, programState().permission_report, cu_cl, listed);
    // An empty refusal text is the permission to go on; which box shows a refusal is the caller's
    // choice and does not alter the result.
    if (refusal.isEmpty()) return true;
    if (box == RefusalBox::Error)
        ui::error(refusal);
    else if (box == RefusalBox::Information)
        ui::information(refusal);
    return false;
}

// The period line prints start and end as given, so they must be the dates the rows were read
// with, or the page would name another period than it shows.
void printLedgerScreen(const ui::GridData& grid, const QString& title, const QString& start,
                       const QString& end, QWidget* parent) {
    printpreview::GridPrint(
        grid, landscapePrintStyle(), title, settingsrow::text(dbmdl_f, QStringLiteral("my_name")),
        {QStringLiteral("조회 기간 : ") + start + QStringLiteral(" ~ ") + end}, parent);
}

LedgerPeriodStrip makePeriodStrip(QWidget* ledger) {
    LedgerPeriodStrip s;
    // Created without a parent widget and handed back in the result, so that the caller can place
    // it in the window.
    s.layout = new QHBoxLayout;
    const PeriodStrip strip = addPeriodStrip(ledger, s.layout);
    s.period = strip.period;
    s.view = strip.view;
    return s;
}

LedgerEditButtons addEditButtons(QWidget* ledger, QVBoxLayout* column, const QString& helpUrl) {
    LedgerEditButtons b;
    b.edit = ui::button(ledger, "ac_edt", QStringLiteral("수정"));
    b.edit->setShortcut(QKeySequence(Qt::Key_F10));
    b.remove = ui::button(ledger, "ac_del", QStringLiteral("삭제"));
    b.remove->setShortcut(QKeySequence(Qt::Key_F11));
    b.help = ui::button(ledger, "ac_help", QStringLiteral("도움말"));
    b.help->setShortcut(QKeySequence(Qt::Key_F1));
    column->addSpacing(8);
    for (QPushButton* p : {b.edit, b.remove}) column->addWidget(p);
    // The stretch takes up the free height and so pushes the help button to the foot of the
    // column.
    column->addStretch(1);
    column->addWidget(b.help);
    // The address is captured by value because the click comes long after the caller's string may
    // be gone. The edit and delete buttons are returned without a handler connected here.
    QObject::connect(b.help, &QPushButton::clicked, ledger, [helpUrl] { os::openUrl(helpUrl); });
    return b;
}

namespace {

// The keys that move the list's current row (arrows, Page Up / Down, Home, End, Ctrl+End) choose
// the header they reach, as a click does: the detail under the list never shows another deal's
// rows than the highlighted one. The list moves inside its own handling of the key; the header
// is chosen once that is done, and only when the row moved. A refresh that moves the row itself
// chooses nothing, so it keeps the header chosen before.
class KeyMoveChooses : public QObject {
  public:
    KeyMoveChooses(ui::GridView* list, std::function<void(int)> choose, QObject* parent)
        : QObject(parent), list_(list), choose_(std::move(choose)) {}

    bool eventFilter(QObject* watched, QEvent* e) override {
        // While a check is waiting, further key presses start no second one and before_ keeps the
        // row of the first. Two quick Down presses from row 3 can thus end in a single choose(5),
        // without one for row 4.
        if (e->type() == QEvent::KeyPress && !pending_) {
            pending_ = true;
            before_ = list_->currentRecord();
            // The filter sees the key before the list does, so the row has not moved yet. The
            // queued call runs after the key is handled, and Qt drops it if this object is deleted
            // first.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    pending_ = false;
                    const int now = list_->currentRecord();
                    // A key that leaves the row in place, such as Home on the first row, chooses
                    // nothing, nor does a list with no current record.
                    if (now >= 0 && now != before_) choose_(now);
                },
                Qt::QueuedConnection);
        }
        // The base class returns false, which lets the key go on to the list; returning true would
        // stop the row from moving.
        return QObject::eventFilter(watched, e);
    }

  private:
    ui::GridView* list_;
    std::function<void(int)> choose_;
    bool pending_ = false;
    // The row that was current at the key press which started the waiting check.
    int before_ = -1;
};

}  // namespace

void connectHeaderList(ui::GridView* list, QWidget* ledger, const std::function<void(int)>& choose,
                       const std::function<void()>& edit) {
    // Installing a filter does not hand over ownership, so the ledger is made its parent and
    // deletes it.
    list->treeView()->installEventFilter(new KeyMoveChooses(list, choose, ledger));
    QObject::connect(list->treeView(), &QTreeView::clicked, ledger,
                     [list, choose](const QModelIndex&) {
                         if (list->currentRecord() >= 0) choose(list->currentRecord());
                     });
    QObject::connect(list->treeView(), &QTreeView::doubleClicked, ledger,
                     [list, choose, edit](const QModelIndex&) {
                         // Choosing comes before editing, so that edit works on the row under the
                         // double click. edit is called even when no record is current and must
                         // check for a chosen header itself, as mayEditChosenDeal does.
                         if (list->currentRecord() >= 0) choose(list->currentRecord());
                         edit();
                     });
}

void designTotalsGrid(ui::GridView* grid, int& sumBlank, int& sumFirst) {
    ui::GridData& g = grid->data();
    sumBlank = gridcolumns::shown(g, "SumGrid1TV1BLANK", QString(), 70);
    static const char* names[] = {"SumGrid1TV1MAECHUL", "SumGrid1TV1BANIP", "SumGrid1TV1SUGUM",
                                  "SumGrid1TV1SUHAL",   "SumGrid1TV1MAEIP", "SumGrid1TV1BANCHUL",
                                  "SumGrid1TV1JIBUL",   "SumGrid1TV1JIHAL"};
    // Names and kinds are paired by position, so the names must stay in the order of
    // totalsOrder(). Each letter there must be a known deal kind, because the result of deal::kind
    // is used without a null test.
    for (int i = 0; i < 8; ++i) {
        const int c = moneyColumn(g, names[i], deal::kind(deal::totalsOrder()[i])->totalsWord, 95,
                                  wonFormat());
        if (i == 0) sumFirst = c;
    }
    g.cellStyle = [](int row, int) -> const ui::CellStyle* {
        // The main window is looked up at each call, not when the grid is designed; while there is
        // none, the cells get no style of their own. Row 0 takes GridStyle_O and row 1
        // GridStyle_I.
        if (!main_f) return nullptr;
        return row % 2 == 0 ? &main_f->GridStyle_O : &main_f->GridStyle_I;
    };
    grid->setShowGroupByBox(false);
    grid->applyArrangement();
}

// These tags are program-wide: op_frm is set by openDealForm and runBatchEntry, frm by
// runProductChoice. Left filled, they would still name a ledger that is closed.
void clearCallerTags() {
    TProgramState& st = programState();
    st.op_frm.clear();
    st.op_frm2.clear();
    st.frm.clear();
}

}  // namespace deals

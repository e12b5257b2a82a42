/*
 * Builds the column of new-deal buttons from newDealActions() and opens the batch form for a
 * chosen kind. Buttons and menu entries only report an action index or a kind letter through the
 * two callbacks; the ledger decides what follows. runBatchEntry is the step for a batch letter: it
 * checks the right, records the tag and the kind, then runs the form.
 */
#include "deals/LedgerButtons.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/deal/BatchOpener.h"
#include "common/lookup/LookupRun.h"
#include "common/program/ProgramState.h"
#include "common/rights/WorkRights.h"
#include "deals/CustomerLedger.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Widgets.h"

namespace deals {

namespace {

struct BatchItem {
    QChar kind;
    const char* plain;  // the button's own deal, as its menu names it
    const char* name;
    const char* caption;
};

// Returns a pointer into a static table, valid for the whole run, or null for a kind without a
// batch entry.
const BatchItem* batchItemOf(QChar kind) {
    static const BatchItem items[] = {
        {u'E', "수금", "ac_sugumbloc", "일괄수금"},
        {u'G', "수금할인", "ac_suhalbloc", "일괄 수금할인"},
        {u'F', "지불", "ac_jigupbloc", "일괄지불"},
        {u'H', "지불할인", "ac_jihalbloc", "일괄 지불할인"},
    };
    for (const BatchItem& i : items)
        if (i.kind == kind) return &i;
    return nullptr;
}

}  // namespace

std::vector<QPushButton*> addNewDealButtons(QWidget* owner, QVBoxLayout* column,
                                            const std::function<void(int)>& newDeal,
                                            const std::function<void(QChar)>& batch) {
    std::vector<QPushButton*> buttons;
    const std::vector<NewDealAction>& actions = newDealActions();
    for (int i = 0; i < int(actions.size()); ++i) {
        const NewDealAction& a = actions[i];
        QPushButton* b = ui::button(owner, a.name, a.caption);
        b->setShortcut(QKeySequence(a.key));
        // The index and the callback are captured by value, since both the loop variable and the
        // caller's reference end before the first click.
        QObject::connect(b, &QPushButton::clicked, owner, [newDeal, i] { newDeal(i); });
        buttons.push_back(b);
        const BatchItem* item = batchItemOf(a.gkind);
        // Without a batch entry the button goes straight into the column; otherwise it shares a
        // row with its arrow.
        if (!item) {
            column->addWidget(b);
            continue;
        }
        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        row->addWidget(b, 1);
        const QByteArray arrowName = QByteArray(a.name) + "_menu";
        QToolButton* arrow = ui::dropDownArrow(owner, arrowName.constData());
        // Keeps the arrow out of the Tab order, and a click on it leaves the focus where it was.
        arrow->setFocusPolicy(Qt::NoFocus);
        QMenu* menu = arrow->menu();
        // The first menu entry does the same as the button itself, with the same action index.
        QObject::connect(menu->addAction(QString::fromUtf8(item->plain)), &QAction::triggered,
                         owner, [newDeal, i] { newDeal(i); });
        const QChar kind = item->kind;
        QObject::connect(ui::menuAction(menu, item->name, QString::fromUtf8(item->caption)),
                         &QAction::triggered, owner, [batch, kind] { batch(kind); });
        row->addWidget(arrow);
        column->addLayout(row);
    }
    return buttons;
}

bool runBatchEntry(QWidget* ledger, const QString& tag, QChar kind, QString& su_gerae,
                   QString& hal_gerae) {
    if (!workrights::mayInsert()) return false;
    programState().op_frm = tag;
    // E and F go to su_gerae, other letters to hal_gerae; the string not chosen keeps its old
    // value. For G, hal_gerae becomes "G" and the discount form runs. The letter is stored first
    // because the form takes it from its opener when shown.
    const bool settlement = kind == u'E' || kind == u'F';
    (settlement ? su_gerae : hal_gerae) = QString(kind);
    if (!lookup::run(settlement ? deal::kPaymentForm : deal::kDiscountForm, ledger))
        ui::information(QStringLiteral("일괄 입력 창은 아직 사용할 수 없습니다."));
    // True means that the entry right was there, even if the form could not be opened.
    return true;
}

}  // namespace deals

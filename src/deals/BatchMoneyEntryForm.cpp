#include "deals/BatchMoneyEntryForm.h"

#include <QApplication>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "common/data/EntryInDoubt.h"
#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/deal/DealContracts.h"
#include "common/program/ProgramState.h"
#include "deals/KindCaption.h"
#include "platform/db/DbError.h"
#include "platform/os/OpenUrl.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"
#include "shell/main/main.h"

namespace deals {

BatchMoneyEntryForm::BatchMoneyEntryForm(QWidget* parent, bool discount)
    : QDialog(parent), discount_(discount) {
    resize(980, 620);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    lab_gerae = deals::kindCaption(
        discount ? QStringLiteral("일괄 할인") : QStringLiteral("일괄 수금"), this);
    top->addWidget(lab_gerae);
    top->addStretch(1);
    auto button = [&](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        top->addWidget(b);
        return b;
    };
    btn_savenclose = button("btn_savenclose", QStringLiteral("완료닫기"));
    btn_help = button("btn_help", QStringLiteral("Help[F1]"));
    btn_help->setShortcut(QKeySequence(Qt::Key_F1));
    btn_close = button("btn_close", QStringLiteral("취소닫기"));
    v->addLayout(top);

    grid = new ui::GridView(this);
    grid->setObjectName(discount ? QStringLiteral("diGrid1") : QStringLiteral("moGrid1"));
    grid->setShowGroupByBox(false);
    grid->setShowIndicator(true);
    v->addWidget(grid, 1);

    checkedStyle_ = main_f
                        ? main_f->GridStyleChecked
                        : ui::CellStyle{QStringLiteral("GridStyleChecked"), QColor(224, 235, 248)};
    connect(btn_savenclose, &QPushButton::clicked, this, &BatchMoneyEntryForm::ac_savecloseExecute);
    connect(btn_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(btn_help, &QPushButton::clicked, this, [discount] {
        os::openUrl(discount ? QStringLiteral("https://www.quorvan.co.kr/help/discount.html")
                             : QStringLiteral("https://www.quorvan.co.kr/help/payment.html"));
    });
}

// The grid's handlers call into the entry: the grid goes first.
BatchMoneyEntryForm::~BatchMoneyEntryForm() {
    delete grid;
}

void BatchMoneyEntryForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (shown_) return;
    shown_ = true;
    FormShow();
}

void BatchMoneyEntryForm::FormShow() {
    setWindowTitle(QApplication::applicationDisplayName());
    const QString asked = openerKind();
    // A form opened by no ledger writes the first kind of its pair rather than a header of no
    // kind that no ledger, total or balance would count.
    QChar kind = discount_ ? u'G' : u'E';
    if (asked.size() == 1 &&
        (discount_ ? QStringLiteral("GH") : QStringLiteral("EF")).contains(asked.at(0)))
        kind = asked.at(0);
    lab_gerae->setText(title(kind));
    grid->setShowFilterRow(true);

    entry_ = std::make_unique<BatchMoneyEntry>(dbmdl_f, kind, grid->data());
    ui::GridData& g = grid->data();
    g.cellStyle = [this](int row, int) -> const ui::CellStyle* {
        return entry_ && entry_->isTicked(row) && grid->currentRecord() != row ? &checkedStyle_
                                                                               : nullptr;
    };
    try {
        entry_->load(settingsrow::text(dbmdl_f, QStringLiteral("ki_orderby")),
                     workingDate().toString(QStringLiteral("yyyy-MM-dd")));
    } catch (const db::DbError& e) {
        ui::error(e.userText(), e.details());
    }
    grid->applyArrangement();  // the widths of the entry's columns, the key columns hidden
    if (!g.shownRows().empty()) grid->focusRecord(g.shownRows().front());
    typed_.take({grid});
}

bool BatchMoneyEntryForm::unsaved() const {
    return typed_.differs({grid});
}

std::function<bool()> BatchMoneyEntryForm::unchangedSinceDoubt() const {
    return [this] { return !atDoubt_.differs({grid}); };
}

void BatchMoneyEntryForm::reject() {
    if (completing_) return;
    // A save in doubt is looked up first, and the list behind shows what is stored: found
    // stored as the rows still stand, nothing is left unsaved; changed since, the clerk is told
    // that the change is not stored; still not known, to check the list.
    if (entry_ && entry_->inDoubt()) {
        const data::EntryLookUp l = entry_->lookUpDoubt(unchangedSinceDoubt());
        if (deal::DealOpener* o = deal::opener(programState().op_frm)) o->WriteContentsToGrid();
        if (l.storedAsTyped()) typed_.take({grid});
        if (const QString said = data::leavingNotice(l); !said.isEmpty()) ui::information(said);
    }
    if (!ui::mayDiscard(unsaved())) return;
    QDialog::reject();
}

void BatchMoneyEntryForm::ac_savecloseExecute() {
    if (!entry_) return;
    const bool saved = ui::runCompletion(this, completing_, [this] {
        if (!grid->commitEdit()) return false;
        const BatchMoneyEntry::Result r = entry_->save(unchangedSinceDoubt());
        if (r.earlierStored) {
            // The rows stay as typed; the next 저장 replaces what the earlier save stored.
            ui::information(r.notice);
            if (deal::DealOpener* o = deal::opener(programState().op_frm)) o->WriteContentsToGrid();
            return false;
        }
        if (r.problemRow >= 0) {
            ui::information(r.message);
            // The row to mend may be one the filter row hides.
            const auto& shown = grid->data().shownRows();
            if (std::find(shown.begin(), shown.end(), r.problemRow) == shown.end())
                grid->data().clearFilter();
            grid->focusRecord(r.problemRow);
            return false;
        }
        if (!r.saved) {
            if (entry_->inDoubt()) atDoubt_.take({grid});
            ui::error(r.message, r.details);
            return false;
        }
        if (!r.notice.isEmpty()) ui::information(r.notice);
        SelectNO = r.SelectNO;
        if (r.count > 0)
            if (deal::DealOpener* o = deal::opener(programState().op_frm)) o->WriteContentsToGrid();
        return true;
    });
    if (saved) accept();
}

}  // namespace deals

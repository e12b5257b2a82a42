#include "common/entry/MasterEntry.h"

#include <QItemSelectionModel>
#include <QTreeView>
#include <QWidget>
#include <algorithm>
#include <optional>

#include "common/data/dbmdl.h"
#include "common/program/ProgramState.h"
#include "platform/db/DbError.h"
#include "platform/text/CodePage.h"
#include "platform/ui/CloseGuard.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"

namespace masterentry {

SaveSteps codeSaveSteps(bool requiredFilled, const QStringList& texts) {
    SaveSteps s;
    s.requiredFilled = requiredFilled;
    s.requiredMessage = QStringLiteral(
        "입력해야 할 곳이 모두 입력되지 않았습니다.\n [*] 가 있는 곳은 모두 입력하여야 합니다.");
    s.texts = texts;
    s.duplicateMessage =
        QStringLiteral("코드 중복입니다.\n코드를 확인하시고 새로운 코드로 등록하십시오.");
    return s;
}

void enableButtons(const Buttons& b, QWidget* add, QWidget* edit, QWidget* save, QWidget* del) {
    add->setEnabled(b.add);
    edit->setEnabled(b.edit);
    save->setEnabled(b.save);
    del->setEnabled(b.del);
}

Buttons buttons(Mode mode) {
    switch (mode) {
        case Mode::Idle:
            return {true, false, false, false};
        case Mode::Selected:
            return {true, true, false, true};
        case Mode::New:
            return {true, false, true, false};
        case Mode::Editing:
            return {false, true, true, true};
    }
    return {true, false, false, false};
}

Follow afterListRead(Mode mode, int recordInList) {
    switch (mode) {
        case Mode::Idle:  // a saved record stays on the panel until another is chosen
        case Mode::Selected:
            return recordInList >= 0 ? Follow::FocusRecord : Follow::ClearPanel;
        case Mode::New:
            return Follow::KeepEntering;
        case Mode::Editing:
            return recordInList >= 0 ? Follow::FocusRecord : Follow::KeepEntering;
    }
    return Follow::Nothing;
}

int followList(Mode mode, int recordInList, int selLine, const std::function<void(int)>& focus,
               const std::function<void()>& clearPanel) {
    switch (afterListRead(mode, recordInList)) {
        case Follow::FocusRecord:
            focus(recordInList);
            return recordInList;
        case Follow::ClearPanel:
            clearPanel();
            return -1;
        case Follow::KeepEntering:
            // An edited record the list no longer shows has no row a save may rewrite.
            return mode == Mode::Editing ? -1 : selLine;
        case Follow::Nothing:
            break;
    }
    return selLine;
}

QString deleteQuestion(const QString& name, const QString& nounWithParticle) {
    return QStringLiteral("'%1' %2 삭제하시겠습니까?").arg(name.trimmed(), nounWithParticle);
}

Refusal::Refusal(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message) {}

Outcome MasterEntry::refuse(Outcome o, const QString& message, bool error, const QString& details) {
    message_ = message;
    if (error)
        ui::error(message, details);
    else
        ui::information(message);
    return o;
}

Outcome MasterEntry::save(const SaveSteps& steps) {
    message_.clear();
    if (!steps.requiredFilled) return refuse(Outcome::Missing, steps.requiredMessage);
    if (!entering()) return Outcome::NotEntering;
    const TProgramState& st = programState();
    if (mode_ == Mode::New && st.permission_ins == u"N")
        return refuse(Outcome::NoRight, QStringLiteral("입력 권한이 없습니다."));
    if (mode_ == Mode::Editing && st.permission_edit == u"N")
        return refuse(Outcome::NoRight, QStringLiteral("수정 권한이 없습니다."));
    for (const QString& t : steps.texts) {
        const QString bad = text::firstUnencodable(t);
        if (!bad.isEmpty())
            return refuse(Outcome::Unencodable, text::UnencodableText(bad).message());
    }

    bool duplicate = false;
    // An edit claims its record as loaded; what it wrote is then the record as loaded for the
    // next edit, read in the same transaction so that no later change of another user slips in.
    const bool claim = mode_ == Mode::Editing;
    std::optional<data::RowAsLoaded> written;
    try {
        // A lock conflict with another user's save runs the whole save again: the check then
        // sees what the other user stored.
        dm_->retryingWrite([&] {
            duplicate = false;
            if (claim) data::claimAsLoaded(*dm_, *table_, loaded_);
            if (steps.duplicate && steps.duplicate()) {
                duplicate = true;
                throw Refusal(steps.duplicateMessage);
            }
            if (steps.rules) steps.rules();
            if (steps.write) steps.write();
            if (claim) written = data::readAsLoaded(*dm_->Work_Transaction1, *table_, loaded_.no);
        });
    } catch (const data::StaleRecord& s) {
        message_ = s.message();
        if (!s.deleted() && steps.reload) {
            if (ui::confirm(data::reloadQuestion(s.message()))) steps.reload();
        } else {
            ui::information(s.message());
        }
        return Outcome::Changed;
    } catch (const Refusal& r) {
        return refuse(duplicate ? Outcome::Duplicate : Outcome::Refused, r.message());
    } catch (const text::UnencodableText& e) {
        return refuse(Outcome::Unencodable, e.message());
    } catch (const db::DbError& e) {
        // The unique code key refused a code another user stored after this save's check.
        if (e.kind() == db::DbError::Kind::UniqueViolation && !steps.duplicateMessage.isEmpty())
            return refuse(Outcome::Duplicate, steps.duplicateMessage);
        return refuse(Outcome::Failed, QStringLiteral("저장하지 못했습니다.\n%1").arg(e.userText()),
                      true, e.details());
    } catch (const std::exception& e) {
        return refuse(Outcome::Failed, db::userText(QStringLiteral("저장하지 못했습니다."), e),
                      true, db::details(e));
    }
    if (written) loaded_ = *written;
    mode_ = Mode::Idle;
    return Outcome::Saved;
}

Outcome MasterEntry::remove(const std::function<void()>& write) {
    return claimed(*table_, loaded_, data::Work::Delete, write,
                   QStringLiteral("삭제하지 못했습니다."));
}

Outcome MasterEntry::moveInOut(const data::MasterColumn& column, const QString& from,
                               const std::function<void()>& write) {
    // The in/out column is no part of what the panel's save writes, so it is compared only here:
    // a record another user moved meanwhile is not moved back unseen.
    data::MasterTable t = *table_;
    t.columns << column;
    data::RowAsLoaded asLoaded = loaded_;
    if (asLoaded.no != 0) asLoaded.values << from;
    return claimed(t, asLoaded, data::Work::InOut, write, QStringLiteral("처리하지 못했습니다."));
}

Outcome MasterEntry::claimed(const data::MasterTable& t, const data::RowAsLoaded& asLoaded,
                             data::Work work, const std::function<void()>& write,
                             const QString& failed) {
    message_.clear();
    gone_ = false;
    try {
        dm_->retryingWrite([&] {
            data::claimAsLoaded(*dm_, t, asLoaded, work);
            write();
        });
    } catch (const data::StaleRecord& s) {
        gone_ = s.deleted();
        if (gone_) forget();
        return refuse(Outcome::Changed, s.message());
    } catch (const Refusal& r) {
        message_ = r.message();
        if (!r.message().isEmpty()) ui::information(r.message());
        return Outcome::Refused;
    } catch (const db::DbError& e) {
        return refuse(Outcome::Failed, failed + u'\n' + e.userText(), true, e.details());
    } catch (const std::exception& e) {
        return refuse(Outcome::Failed, db::userText(failed, e), true, db::details(e));
    }
    return Outcome::Saved;
}

bool MasterEntry::load(int no) {
    loaded_ = data::RowAsLoaded();
    std::optional<data::RowAsLoaded> now = data::readAsLoaded(*dm_->List_Transaction1, *table_, no);
    if (!now) return false;
    loaded_ = std::move(*now);
    return true;
}

ListBinding::ListBinding(ui::GridView* grid, int keyColumn, const MasterEntry& entry, Panel panel,
                         QObject* parent)
    : QObject(parent), grid_(grid), keyColumn_(keyColumn), entry_(entry), panel_(std::move(panel)) {
    // Mouse and keys move the current row inside the view's own event handling: the panel
    // follows once that is done, so a question never interrupts a half-handled click.
    connect(grid_->treeView()->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { schedule(); });
    // A sort, a filter or a re-read rebuilds the rows and forgets the current one.
    connect(grid_->model(), &QAbstractItemModel::modelReset, this, [this] {
        if (const int own = panelRow(); own >= 0) focus(own);
        schedule();
    });
}

int ListBinding::keyOf(int record) const {
    const ui::GridData& g = grid_->data();
    return record >= 0 && record < g.recordCount() ? int(g.number(record, keyColumn_)) : 0;
}

int ListBinding::panelRow() const {
    const int key = panel_.key();
    if (key == 0) return -1;
    const ui::GridData& g = grid_->data();
    const auto& shown = g.shownRows();
    const auto it =
        std::find_if(shown.begin(), shown.end(), [&](int r) { return keyOf(r) == key; });
    return it == shown.end() ? -1 : *it;
}

void ListBinding::focus(int record) {
    if (grid_->currentRecord() != record) grid_->focusRecord(record);
    markCurrent();
}

void ListBinding::markCurrent() {
    // The highlighted row is the current row, never a row left marked from before.
    QTreeView* tv = grid_->treeView();
    QItemSelectionModel* marks = tv->selectionModel();
    const QModelIndex current = tv->currentIndex();
    if (!current.isValid()) {
        if (marks->hasSelection()) marks->clearSelection();
        return;
    }
    const QModelIndexList rows = marks->selectedRows();
    if (rows.size() == 1 && rows.front().row() == current.row() &&
        rows.front().parent() == current.parent())
        return;
    marks->select(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void ListBinding::leave() {
    QTreeView* tv = grid_->treeView();
    tv->selectionModel()->clear();
}

void ListBinding::schedule() {
    if (pending_ || settling_) return;
    pending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            pending_ = false;
            settle();
        },
        Qt::QueuedConnection);
}

void ListBinding::settle() {
    if (settling_) return;
    settling_ = true;
    const int current = grid_->currentRecord();
    const int key = panel_.key();
    const bool moved = keyOf(current) != key;
    // A new entry, or an edit of a record the list hides, has no row to follow.
    const bool keep = current < 0 && entry_.entering();
    if (moved && !keep) {
        if (!ui::mayDiscard(panel_.unsaved(), ui::Leaving::Move)) {
            if (const int own = panelRow(); own >= 0)
                grid_->focusRecord(own);
            else
                leave();
        } else if (current >= 0) {
            panel_.show(current);
        } else {
            panel_.clear();
        }
    }
    markCurrent();
    settling_ = false;
}

void ListBinding::choose(int record) {
    focus(record);
    settle();
}

bool ListBinding::showPanelRow() {
    const int own = panelRow();
    if (own < 0) {
        // An edit kept while a search hid its record: saved, it leaves the panel as any record
        // the list does not show.
        leave();
        schedule();
        return false;
    }
    focus(own);
    return true;
}

bool ListBinding::mayReplace(const std::function<bool(int key)>& listed) {
    const int key = panel_.key();
    if (key == 0 || entry_.mode() != Mode::Editing || listed(key)) return true;
    settling_ = true;
    const bool drop = ui::mayDiscard(panel_.unsaved(), ui::Leaving::Search);
    settling_ = false;
    if (drop) panel_.clear();
    return drop;
}

int ListBinding::listRead() {
    const int own = panelRow();
    if (own >= 0) {
        focus(own);
        // A record shown read-only is shown again as the list now holds it: the bulk edit, an
        // import or another user may have changed it, and the row and the panel never show
        // two versions of one record. Typed work stays as typed.
        if (!entry_.entering()) panel_.show(own);
        return own;
    }
    leave();
    if (entry_.mode() == Mode::New) return -1;
    if (panel_.key() != 0) {
        // The record the panel holds is not listed: nothing may act on it unseen, but an edit
        // of it goes only when the user says so.
        settling_ = true;
        const bool drop =
            !entry_.entering() || ui::mayDiscard(panel_.unsaved(), ui::Leaving::Search);
        settling_ = false;
        if (drop) panel_.clear();
    }
    return -1;
}

}  // namespace masterentry

/*
 * Runs the dialog in which one cash-book entry is put together line by line and then stored as a
 * whole. The editor controls fill an EntryLine, ac_savExecute puts it into lines_, showLines
 * copies lines_ to the grid, and complete() calls store() to write the entry. InputCheck tells a
 * new entry ("ins") from a loaded one ("edt"), ContentInputCheck does the same for the line in the
 * editor, and EditCheck marks a loaded entry as changed. A store whose outcome is unknown stays in
 * saveDoubt_ and is settled by lookUpDoubt() before the next write or on leaving. setRequest() has
 * to follow construction, since it fills in the working book and takes the snapshot that unsaved()
 * compares with.
 */
#include "books/Expense.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

#include "common/data/CommitOutcome.h"
#include "common/data/EntryInDoubt.h"
#include "common/data/dbmdl.h"
#include "common/entry/MasterFrame.h"
#include "common/grid/GridColumns.h"
#include "common/lookup/LookupRun.h"
#include "common/program/ProgramState.h"
#include "platform/db/DbError.h"
#include "platform/text/CodePage.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/NumberBox.h"
#include "platform/ui/Widgets.h"

// Points to the dialog constructed last; the destructor clears it only if it still points to the
// dialog being destroyed.
TExpense_f* Expense_f = nullptr;

using namespace books;

namespace {

// The noun of the messages about a store of this dialog.
const QString kEntryWord = QStringLiteral("금전출납 내역");
// The full weekday name, Korean whatever the machine's language ("토요일").
QString weekdayName(const std::optional<QDate>& date) {
    // An empty date box gives an empty weekday instead of dereferencing a missing date.
    if (!date) return QString();
    return QLocale(QLocale::Korean, QLocale::SouthKorea).dayName(date->dayOfWeek());
}
}  // namespace

TExpense_f::TExpense_f(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Expense_f"));
    Expense_f = this;
    setWindowTitle(QStringLiteral("입출금 작성"));
    resize(720, 520);
    auto line = [&](const char* name, bool readOnly = false) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(readOnly);
        return e;
    };
    auto* v = new QVBoxLayout(this);
    lab_gerae = new QLabel(this);
    lab_gerae->setObjectName(QStringLiteral("lab_gerae"));
    ac_close = ui::button(this, "ac_close", QStringLiteral("취소닫기"));
    ac_continue = ui::button(this, "ac_continue", QStringLiteral("완료연속"));
    ac_ext = ui::button(this, "ac_ext", QStringLiteral("완료닫기"));
    masterentry::addStrip(v, lab_gerae, {ac_close, ac_continue, ac_ext});

    auto* form = new QFormLayout;
    dte_date = new ui::DateBox(this);
    dte_date->setObjectName(QStringLiteral("dte_date"));
    edt_week = line("edt_week", true);
    // The weekday follows from the date, so it is kept out of the focus chain.
    edt_week->setFocusPolicy(Qt::NoFocus);
    edt_week->setMaximumWidth(80);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(dte_date);
    dateRow->addWidget(edt_week);
    dateRow->addStretch(1);
    form->addRow(QStringLiteral("거래일자"), dateRow);
    edt_name = line("edt_name", true);
    edt_code = line("edt_code", true);
    edt_booktype = line("edt_booktype", true);
    edt_prbalance = line("edt_prbalance", true);
    edt_memo = line("edt_memo", true);
    auto* bookRow = new QHBoxLayout;
    auto* bookButton = ui::button(this, "btn_book", QStringLiteral("..."));
    bookRow->addWidget(edt_name, 2);
    bookRow->addWidget(bookButton);
    bookRow->addWidget(edt_code, 1);
    bookRow->addWidget(edt_booktype, 1);
    bookRow->addWidget(edt_prbalance, 1);
    form->addRow(QStringLiteral("장부"), bookRow);
    form->addRow(QStringLiteral("메모"), edt_memo);
    cmb_gubun = new QComboBox(this);
    cmb_gubun->setObjectName(QStringLiteral("cmb_gubun"));
    cmb_gubun->addItems({QStringLiteral("금전출납"), QStringLiteral("금전이동")});
    form->addRow(QStringLiteral("구분"), cmb_gubun);
    edt_bocode = line("edt_bocode");
    form->addRow(QStringLiteral("코드"), edt_bocode);
    auto* accountRow = new QHBoxLayout;
    edt_account = line("edt_account");
    auto* accountButton = ui::button(this, "btn_account", QStringLiteral("..."));
    accountRow->addWidget(edt_account, 1);
    accountRow->addWidget(accountButton);
    form->addRow(QStringLiteral("*항목"), accountRow);
    ced_won = new ui::MoneyBox(this);
    ced_won->setObjectName(QStringLiteral("ced_won"));
    // Income or expense is the item's side; the amount has none.
    ced_won->setMinusTaken(false);
    form->addRow(QStringLiteral("금액"), ced_won);
    edt_jukyo = line("edt_jukyo");
    form->addRow(QStringLiteral("적요"), edt_jukyo);
    v->addLayout(form);
    auto* lineBar = new QHBoxLayout;
    ac_add = ui::button(this, "ac_add", QStringLiteral("추가"));
    ac_edt = ui::button(this, "ac_edt", QStringLiteral("수정"));
    ac_del = ui::button(this, "ac_del", QStringLiteral("삭제"));
    ac_sav = ui::button(this, "ac_sav", QStringLiteral("저장"));
    ac_cns = ui::button(this, "ac_cns", QStringLiteral("취소"));
    for (QPushButton* b : {ac_add, ac_edt, ac_del, ac_sav, ac_cns}) lineBar->addWidget(b);
    lineBar->addStretch(1);
    v->addLayout(lineBar);

    dwGrid1 = new ui::GridView(this);
    dwGrid1->setObjectName(QStringLiteral("dwGrid1"));
    ui::GridData& g = dwGrid1->data();
    cAcount = gridcolumns::shown(g, "dwGrid1TV1acount", QStringLiteral("항목"), 120);
    cLink = gridcolumns::shown(g, "dwGrid1TV1Link", QStringLiteral("관련장부"), 120);
    cSum = gridcolumns::shown(g, "dwGrid1TV1sum", QStringLiteral("금액"), 100);
    g.column(cSum).numeric = true;
    g.column(cSum).alignment = Qt::AlignRight | Qt::AlignVCenter;
    g.column(cSum).format = ui::NumberFormat::fixed(QStringLiteral("format_0"), 0);
    cJukyo = gridcolumns::shown(g, "dwGrid1TV1jukyo", QStringLiteral("적요"), 200);
    dwGrid1->setShowIndicator(true);
    dwGrid1->setShowGroupByBox(false);
    dwGrid1->applyArrangement();
    v->addWidget(dwGrid1, 1);

    // One dialog takes two kinds of book pick, the working book and the other book of a transfer,
    // so it registers under two tags. applyBook tells them apart by programState().frm. The
    // destructor must withdraw each tag, or the lookup would be left with a dangling target.
    booklookup::registerTarget(QStringLiteral("Expense"), this);
    booklookup::registerTarget(QStringLiteral("Expense_link"), this);
    accounttitlelookup::registerTarget(QStringLiteral("Expense"), this);

    connect(ac_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(ac_ext, &QPushButton::clicked, this, [this] { complete(true); });
    connect(ac_continue, &QPushButton::clicked, this, [this] { complete(false); });
    // The mode is set to "ins" so that the next save appends, whatever line DelLine still points
    // to.
    connect(ac_add, &QPushButton::clicked, this, [this] {
        ContentInputCheck = QStringLiteral("ins");
        ClearLineEditor();
        cmb_gubun->setFocus();
    });
    // Cancel does exactly what add does: it drops the editor's content and goes back to appending.
    connect(ac_cns, &QPushButton::clicked, ac_add, &QPushButton::click);
    // Only switches the mode and leaves the editor's content alone; the line the next save
    // replaces is the one at DelLine, which lineClick sets.
    connect(ac_edt, &QPushButton::clicked, this, [this] {
        ContentInputCheck = QStringLiteral("edt");
        cmb_gubun->setFocus();
    });
    connect(ac_sav, &QPushButton::clicked, this, &TExpense_f::ac_savExecute);
    connect(ac_del, &QPushButton::clicked, this, &TExpense_f::ac_delExecute);
    // An item number and a linked book number must not survive a change of kind, or the line would
    // be saved with a pick of the other sort. The signal comes only when the index really changes,
    // so code that sets the same index again cannot count on this clearing.
    connect(cmb_gubun, &QComboBox::currentIndexChanged, this, [this](int i) {
        edt_bocode->clear();
        edt_bocode->setEnabled(i == 1);
        edt_account->clear();
        LinkedBookNO = 0;
        LinkedBookType.clear();
        AccountNo = 0;
    });
    connect(bookButton, &QPushButton::clicked, this, [this] {
        // The tag has to be set before the lookup runs, because applyBook reads it when the pick
        // arrives.
        programState().frm = QStringLiteral("Expense");
        lookup::run(QStringLiteral("TBooksFind_f"), this);
    });
    // A word typed over a chosen item or book no longer names it: the line must be chosen again.
    connect(edt_account, &QLineEdit::textEdited, this, [this] {
        // textEdited reports the user's typing only, so the setText calls in lineClick, applyBook
        // and applyAccountTitle leave these numbers alone.
        AccountNo = 0;
        LinkedBookNO = 0;
    });
    connect(accountButton, &QPushButton::clicked, this, &TExpense_f::openAccountPicker);
    connect(edt_account, &QLineEdit::returnPressed, this, &TExpense_f::openAccountPicker);
    connect(dwGrid1->treeView(), &QTreeView::clicked, this, [this](const QModelIndex&) {
        if (dwGrid1->currentRecord() >= 0) lineClick(dwGrid1->currentRecord());
    });
    connect(dte_date, &ui::DateBox::dateChanged, this, &TExpense_f::dateChanged);
    // edt_account is left out on purpose: its Enter opens the picker through returnPressed, while
    // the filter would move the focus on.
    for (QWidget* w : {static_cast<QWidget*>(dte_date->lineEdit()),
                       static_cast<QWidget*>(cmb_gubun), static_cast<QWidget*>(edt_bocode),
                       static_cast<QWidget*>(ced_won), static_cast<QWidget*>(edt_jukyo)})
        w->installEventFilter(this);
    setTabOrder(dte_date, cmb_gubun);
    setTabOrder(cmb_gubun, edt_bocode);
    setTabOrder(edt_bocode, edt_account);
    setTabOrder(edt_account, ced_won);
    setTabOrder(ced_won, edt_jukyo);
    setTabOrder(edt_jukyo, ac_sav);
    // The combo box took index 0 before its handler was connected, so the code box has to be
    // disabled by hand for the starting state.
    edt_bocode->setEnabled(false);
    ResetEntry();
}

TExpense_f::~TExpense_f() {
    booklookup::unregisterTarget(QStringLiteral("Expense"), this);
    booklookup::unregisterTarget(QStringLiteral("Expense_link"), this);
    accounttitlelookup::unregisterTarget(QStringLiteral("Expense"), this);
    if (Expense_f == this) Expense_f = nullptr;
}

// Expects the state ResetEntry left, because for a new entry it sets no mode itself. For an
// existing one the loaded direction replaces the requested one, and the loaded stamp is kept so
// that store() can hand it back.
void TExpense_f::setRequest(const EntryRequest& r) {
    direction_ = r.direction;
    BookNo = r.book.no;
    edt_code->setText(r.book.code);
    edt_name->setText(r.book.name);
    edt_booktype->setText(r.book.typeName);
    edt_prbalance->setText(money::storedWonText(r.prbalance));
    edt_memo->setText(r.memo);
    {
        // The date the dialog opens with is no change of the entry.
        const QSignalBlocker quiet(dte_date);
        // Without the blocker, setDate would run dateChanged, which marks a loaded entry as edited
        // and queues a focus change.
        if (!r.existing) {
            dte_date->setDate(QDate::currentDate());
        } else if (const auto e = CashEntryStore(dbmdl_f).load(r.skey)) {
            InputCheck = QStringLiteral("edt");
            skey = r.skey;
            loadedStamp_ = e->stamp;
            dte_date->setDate(QDate::fromString(e->date, QStringLiteral("yyyy-MM-dd")));
            lines_ = e->lines;
            direction_ = e->direction;
            showLines();
        }
    }
    // The blocked signal did not fill the weekday, so it is set here.
    edt_week->setText(weekdayName(dte_date->date()));
    lab_gerae->setText(direction_ == Direction::Income ? QStringLiteral("수입")
                                                       : QStringLiteral("지출"));
    // Money moves to another book only from an expense: an income does not offer 금전이동,
    // which its save would refuse.
    if (auto* items = qobject_cast<QStandardItemModel*>(cmb_gubun->model()))
        if (QStandardItem* transfer = items->item(1))
            transfer->setEnabled(direction_ != Direction::Income);
    // Taken last, once the controls are filled, so that the values just loaded do not count as
    // typed.
    typed_.take(enteredControls());
}

// EditCheck is raised only for a loaded entry, since store() writes a new one in any case. When
// Enter took the date, eventFilter moves the focus itself and dateByEnter_ keeps this method from
// sending it elsewhere.
void TExpense_f::dateChanged() {
    edt_week->setText(weekdayName(dte_date->date()));
    if (InputCheck == u"edt") EditCheck = QStringLiteral("yes");
    // After the calendar has given the focus back to the date box.
    if (!dateByEnter_) QTimer::singleShot(0, cmb_gubun, [this] { cmb_gubun->setFocus(); });
}

// Moves to the next enabled control after w. In an item line edt_bocode is disabled, so Enter in
// cmb_gubun goes straight to edt_account; in a transfer it stops at edt_bocode. A widget outside
// the list leaves the focus where it is.
void TExpense_f::enterFrom(QWidget* w) {
    if (w == edt_jukyo) {
        ac_sav->setFocus();
        return;
    }
    QWidget* const order[] = {cmb_gubun, edt_bocode, edt_account, ced_won, edt_jukyo};
    const auto at = std::find(std::begin(order), std::end(order), w);
    if (at == std::end(order)) return;
    for (auto next = at + 1; next != std::end(order); ++next)
        if ((*next)->isEnabled()) {
            (*next)->setFocus();
            return;
        }
}

// Enter is consumed here, so it does not reach QDialog, whose own handling could press a default
// button. Other keys and events pass through unchanged.
bool TExpense_f::eventFilter(QObject* o, QEvent* e) {
    if (e->type() != QEvent::KeyPress) return QDialog::eventFilter(o, e);
    const auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) return QDialog::eventFilter(o, e);
    if (o == dte_date->lineEdit()) {
        // The flag is up only while commitText runs, so that a dateChanged raised inside it knows
        // that Enter was the cause. A refused date keeps the focus in the box.
        dateByEnter_ = true;
        const bool taken = dte_date->commitText();
        dateByEnter_ = false;
        if (taken) edt_account->setFocus();
        return true;
    }
    // A typed amount is taken, or refused with the box's message, before the focus moves on.
    if (o == ced_won && !ced_won->commitText()) return true;
    enterFrom(static_cast<QWidget*>(o));
    return true;
}

// The braces fill WorkingBook by position: number, code, name, type name. All but the number are
// read back from the controls, so those must hold the book's plain values.
WorkingBook TExpense_f::book() const {
    return {BookNo, edt_code->text(), edt_name->text(), edt_booktype->text()};
}

// Zeroes the two numbers itself because setCurrentIndex(0) emits nothing when the index is already
// 0. It leaves ContentInputCheck and DelLine alone; callers set the mode they need.
void TExpense_f::ClearLineEditor() {
    LinkedBookNO = 0;
    AccountNo = 0;
    cmb_gubun->setCurrentIndex(0);
    edt_account->clear();
    ced_won->setValue(money::Won(0));
    edt_jukyo->clear();
}

// Empties the entry but keeps direction, working book and date, so 완료연속 goes on with the next
// entry in the same book. stored_ is kept too, so the caller still learns of an earlier store. The
// snapshot comes last, to make the emptied dialog the new starting point.
void TExpense_f::ResetEntry() {
    InputCheck = QStringLiteral("ins");
    EditCheck = QStringLiteral("no");
    ContentInputCheck = QStringLiteral("ins");
    skey = 0;
    loadedStamp_.clear();
    DelLine = 0;
    lines_.clear();
    showLines();
    ClearLineEditor();
    typed_.take(enteredControls());
}

// Rebuilds the grid from lines_ in order, so a record's number is also its index in lines_, which
// lineClick relies on. Call it after each change of lines_. The double is for display; the exact
// amount stays in lines_.
void TExpense_f::showLines() {
    ui::GridData& g = dwGrid1->data();
    g.beginUpdate();
    g.setRecordCount(0);
    for (const EntryLine& l : lines_) {
        const int r = g.appendRecord();
        g.setText(r, cAcount, l.account);
        g.setText(r, cLink, l.link);
        g.setNumber(r, cSum, l.won.toDouble());
        g.setText(r, cJukyo, l.jukyo);
    }
    g.endUpdate();
}

// Loads a line into the editor and makes it the target of the next save or delete. In a transfer,
// account holds the linked book's type, link its name and acbono its number: a transfer with
// acbono 12 gives LinkedBookNO 12 and AccountNo 0, an item with acbono 12 the reverse.
void TExpense_f::lineClick(int i) {
    if (i < 0 || i >= int(lines_.size())) return;
    ContentInputCheck = QStringLiteral("edt");
    DelLine = i;
    const EntryLine& l = lines_[i];
    const bool transfer = l.kind == LineKind::Transfer;
    // Must come before the fields below: a change of index runs the combo box handler, which would
    // wipe them if they were set first.
    cmb_gubun->setCurrentIndex(transfer ? 1 : 0);  // clears the editor's picks
    LinkedBookType = transfer ? l.account : QString();
    edt_account->setText(transfer ? l.link : l.account);
    AccountNo = transfer ? 0 : l.acbono;
    LinkedBookNO = transfer ? l.acbono : 0;
    edt_bocode->setText(transfer ? l.bocode : QString());
    ced_won->setValue(l.won);
    edt_jukyo->setText(l.jukyo);
}

// Turns the editor into a line of lines_; the database is not touched. Every early return leaves
// both the editor and lines_ as they were, so the user can correct the input and save again.
void TExpense_f::ac_savExecute() {
    // The amount may still be uncommitted text when the button is pressed, and value() is read
    // only after the box has accepted it.
    if (!ced_won->commitText()) {
        ced_won->setFocus();
        return;
    }
    EntryLine l;
    l.kind = cmb_gubun->currentIndex() == 1 ? LineKind::Transfer : LineKind::Item;
    l.won = ced_won->value();
    // The shortened note goes into lines_, so the grid already shows it as it will be handed to
    // the store.
    l.jukyo = text::ansiCut(edt_jukyo->text(), 100);
    if (l.kind == LineKind::Transfer) {
        l.account = LinkedBookType;
        l.link = edt_account->text();
        l.acbono = LinkedBookNO;
        l.bocode = edt_bocode->text();
    } else {
        l.account = edt_account->text();
        l.acbono = AccountNo;
    }
    // The check gets the direction and the working book as well as the line. When no item or book
    // was picked (acbono is 0), the focus goes to the box where one is chosen.
    if (const auto refusal = lineRefusal(direction_, BookNo, l)) {
        ui::error(*refusal);
        if (l.acbono == 0) edt_account->setFocus();
        return;
    }
    // Zero is allowed, but only after a confirmation, and the question comes after the refusal
    // check so that it is not asked about a line that cannot be taken.
    if (l.won.value() == 0 &&
        !ui::confirm(QStringLiteral(
            "금액이 입력되지 않았습니다. 금액이 0원인 상태로 계속 작업을 하시겠습니까?"))) {
        ced_won->setFocus();
        return;
    }
    // Replaces in place only while DelLine is a valid index: with DelLine 2, three lines get their
    // third replaced, while two lines get a new one appended.
    if (ContentInputCheck == u"edt" && DelLine >= 0 && DelLine < int(lines_.size()))
        lines_[DelLine] = l;
    else
        lines_.push_back(l);
    showLines();
    ContentInputCheck = QStringLiteral("ins");
    if (InputCheck == u"edt") EditCheck = QStringLiteral("yes");
    ClearLineEditor();
    cmb_gubun->setFocus();
}

void TExpense_f::ac_delExecute() {
    // With no lines the method ends before the question is asked.
    if (lines_.empty() || !ui::confirm(QStringLiteral("정말로 삭제 하시겠습니까?"))) return;
    // Erasing outside the vector is undefined behaviour, so the index is tested again right before
    // use.
    if (DelLine < 0 || DelLine >= int(lines_.size())) {
        ui::information(
            QStringLiteral("자료를 삭제할 수 없습니다. 확인하시고 다시 삭제를 시도 하십시오."));
        return;
    }
    lines_.erase(lines_.begin() + DelLine);
    DelLine = 0;
    showLines();
    ContentInputCheck = QStringLiteral("ins");
    if (InputCheck == u"edt") EditCheck = QStringLiteral("yes");
    ClearLineEditor();
    cmb_gubun->setFocus();
}

// Returns false only when runCompletion does, and then neither closes nor clears the dialog. A
// loaded entry whose lines were all removed does not take the short way out below; it goes on to
// store() with an empty lines_.
bool TExpense_f::complete(bool close) {
    // An empty new entry closes without a store, unless a store of it is in doubt: that one is
    // looked up first, and the lines removed since are an edit of it.
    if (InputCheck == u"ins" && lines_.empty() && !saveDoubt_.pending()) {
        if (close) accept();
        return true;
    }
    // completing_ is lent to runCompletion as the running mark; reject() does nothing while it is
    // set.
    if (!ui::runCompletion(this, completing_, [this] { return store(); })) return false;
    if (close) {
        accept();
    } else {
        ResetEntry();
        cmb_gubun->setFocus();
    }
    return true;
}

// The order matters: date and book are checked first, then a store in doubt is settled, and only
// then is anything written. The look-up can change InputCheck, EditCheck, skey and loadedStamp_,
// so the condition for writing has to be evaluated after it.
bool TExpense_f::store() {
    if (!dte_date->commitText() || dte_date->isEmpty()) {
        ui::information(QStringLiteral("작성일을 입력하지 않았습니다. 작성일을 입력하십시오."));
        dte_date->setFocus();
        return false;
    }
    if (edt_name->text().isEmpty()) {
        ui::information(QStringLiteral("장부를 선택하지 않았습니다. 장부를 선택하십시오."));
        edt_name->setFocus();
        return false;
    }
    // A store in doubt is looked up before anything is written: found stored as the dialog
    // shows it, the entry is stored; found stored under later typing, the typing stays and the
    // next 완료 edits the stored entry; still not known, nothing is written.
    if (saveDoubt_.pending()) {
        const data::EntryLookUp l = lookUpDoubt();
        if (l.notKnown()) {
            ui::error(data::notKnownSentence(kEntryWord, saveDoubt_.untold()));
            return false;
        }
        if (const QString said = data::saveNotice(l); !said.isEmpty()) ui::information(said);
        // An entry found stored and unchanged counts as success without a second write. If it was
        // changed since, false keeps the dialog open. An entry found not stored falls through to
        // the normal write.
        if (l.stored()) return !l.changed;
    }
    // A loaded entry without changes is not written, yet the method still returns true and the
    // dialog may close.
    if (InputCheck == u"ins" || EditCheck == u"yes") {
        try {
            QString notice;
            // A new entry goes in with key 0, a loaded one with its own key and the stamp it was
            // loaded with. saveDoubt_ is passed so that the call can record a commit whose outcome
            // is not known.
            CashEntryStore(dbmdl_f).store(InputCheck == u"edt" ? skey : 0, direction_,
                                          dte_date->date()->toString(QStringLiteral("yyyy-MM-dd")),
                                          book(), lines_, loadedStamp_, &saveDoubt_, &notice);
            if (!notice.isEmpty()) ui::information(notice);
        } catch (const EntryError& e) {
            ui::error(e.message());
            return false;
        } catch (const text::UnencodableText& e) {
            ui::error(e.message());
            return false;
        } catch (const db::CommitOutcomeUnknown& e) {
            // Remembers the controls at this moment; lookUpDoubt compares with them later to tell
            // whether the user has typed since.
            if (saveDoubt_.pending()) atDoubt_.take(enteredControls());
            ui::error(data::notKnownLead(kEntryWord) + u'\n' + e.userText(), e.details());
            return false;
        } catch (const std::exception& e) {
            // Other failures can leave a store in doubt too, so the same snapshot is taken here.
            // This handler must stay last, since handlers are tried in order and it matches the
            // standard exceptions in general.
            if (saveDoubt_.pending()) atDoubt_.take(enteredControls());
            ui::error(db::userText(data::notStoredLead(kEntryWord), e), db::details(e));
            return false;
        }
        stored_ = true;
    }
    return true;
}

// Gives lookUpEntry two callbacks: one answers whether the dialog still looks as it did when the
// doubt arose, the other takes over the entry found stored. store() calls this only while a doubt
// is pending, reject() calls it every time.
data::EntryLookUp TExpense_f::lookUpDoubt() {
    return data::lookUpEntry(
        *dbmdl_f, saveDoubt_, [this](int) { return !atDoubt_.differs(enteredControls()); },
        [this](int key, bool changed) {
            stored_ = true;
            // The stored entry is the one this dialog edits from now on, as it stands now.
            skey = key;
            InputCheck = key != 0 ? QStringLiteral("edt") : QStringLiteral("ins");
            // Cleared before the load, so a failed load or a missing entry leaves an empty stamp
            // and not an outdated one.
            loadedStamp_.clear();
            try {
                if (const auto e = CashEntryStore(dbmdl_f).load(key)) loadedStamp_ = e->stamp;
            } catch (const std::exception&) {
                // Without its stamp the next store is refused as changed by another user,
                // and the entry is loaded again: nothing is written twice.
            }
            // Later typing is an edit of the stored entry, so EditCheck makes the next store()
            // write it. Otherwise the present state becomes the new starting point and unsaved()
            // turns false.
            if (changed) {
                EditCheck = QStringLiteral("yes");
            } else {
                EditCheck = QStringLiteral("no");
                typed_.take(enteredControls());
            }
        });
}

// Both snapshots are taken from and compared with this one list, so an input added to the dialog
// belongs here too, or a change to it goes unnoticed. dwGrid1 stands for lines_ and edt_name for
// the working book.
QList<QWidget*> TExpense_f::enteredControls() const {
    return {dte_date, edt_name, dwGrid1, cmb_gubun, edt_bocode, edt_account, ced_won, edt_jukyo};
}

// EditCheck covers changes to a loaded entry; the snapshot adds new entries and text still in the
// editor that was not yet saved as a line.
bool TExpense_f::unsaved() const {
    return EditCheck == u"yes" || typed_.differs(enteredControls());
}

void TExpense_f::reject() {
    if (completing_) return;
    // A save in doubt is looked up first: found stored as the dialog still shows it, nothing is
    // left unsaved (the list behind reads again when the dialog closes); changed since, the
    // clerk is told that the change is not stored; still not known, to check the list.
    const data::EntryLookUp l = lookUpDoubt();
    if (const QString said = data::leavingNotice(l); !said.isEmpty()) ui::information(said);
    // unsaved() is asked after the look-up because lookUpDoubt may have reset EditCheck and
    // retaken the snapshot; asked earlier, it would report work that is in fact stored.
    if (!ui::mayDiscard(unsaved())) return;
    QDialog::reject();
}

// Passes the text typed so far to the picker that fits the kind of line. Only the book lookup
// needs a tag, since applyAccountTitle serves a single purpose.
void TExpense_f::openAccountPicker() {
    if (cmb_gubun->currentIndex() == 1) {
        programState().frm = QStringLiteral("Expense_link");
        lookup::run(QStringLiteral("TBooksFind_f"), this, edt_account->text());
    } else {
        lookup::run(QStringLiteral("TAccountTitleFind_f"), this, edt_account->text());
    }
}

// A linked pick changes only the line editor and clears AccountNo, so a line carries one kind of
// number. A pick for the working book changes the entry itself and therefore marks a loaded one as
// edited.
void TExpense_f::applyBook(const BookPick& p) {
    if (programState().frm == u"Expense_link") {
        AccountNo = 0;
        LinkedBookNO = p.bo_no;
        LinkedBookType = p.typeName;
        edt_account->setText(p.bo_name);
        edt_bocode->setText(p.bo_code);
        ced_won->setFocus();
        return;
    }
    BookNo = p.bo_no;
    edt_code->setText(p.bo_code);
    edt_name->setText(p.bo_name);
    edt_booktype->setText(p.typeName);
    edt_prbalance->setText(money::storedWonText(p.prbalance));
    edt_memo->setText(p.bo_memo);
    if (InputCheck == u"edt") EditCheck = QStringLiteral("yes");
    cmb_gubun->setFocus();
}

// The reverse of a linked pick: the book's number and type are cleared before the item's number is
// set. If the item's amount is out of range the box shows 0, and ac_savExecute then asks for
// confirmation unless another amount is typed.
void TExpense_f::applyAccountTitle(const AccountTitlePick& p) {
    LinkedBookNO = 0;
    LinkedBookType.clear();
    AccountNo = p.ac_no;
    edt_account->setText(p.ac_gwamok);
    // The item's amount is only a default: one beyond the range is not offered.
    ced_won->setValue(money::inExactRange(p.ac_won) ? money::Won::fromDouble(p.ac_won)
                                                    : money::Won(0));
    ced_won->setFocus();
}

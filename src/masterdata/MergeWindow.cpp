/*
 * Puts two stored records side by side and hands them to a merge that the derived window writes in
 * ac_rightExecute(). A side's state is its number (NoDelete or NoRemain), the record as read, and
 * its boxes; read() fills all three together and empty() clears all three. Numbers come in through
 * pick(), or are set directly on the public members, in which case loadSides() has to run before
 * the merge so that there is something to compare with. The derived window calls addSides() once,
 * after the constructor, because the boxes exist only from then on.
 */
#include "masterdata/MergeWindow.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "common/data/dbmdl.h"
#include "common/lookup/LookupRun.h"
#include "common/program/ProgramState.h"
#include "platform/db/DbError.h"
#include "platform/ui/CloseGuard.h"
#include "platform/ui/MessageBox.h"

MergeWindow::MergeWindow(QWidget* parent, const QString& head, const QString& searchWindow,
                         const data::MasterTable& merged, const data::MasterTable& remaining)
    : QDialog(parent), searchWindow_(searchWindow) {
    // Only the addresses are kept, so both tables must outlive the window.
    sides_[0].table = &merged;
    sides_[1].table = &remaining;
    setWindowTitle(QApplication::applicationName().isEmpty() ? QStringLiteral("Quorvan")
                                                             : QApplication::applicationName());
    column_ = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* headLabel = new QLabel(head, this);
    QFont f = headLabel->font();
    f.setBold(true);
    f.setPixelSize(16);
    headLabel->setFont(f);
    top->addWidget(headLabel);
    top->addStretch();
    ac_ext = new QPushButton(QStringLiteral("닫기"), this);
    ac_ext->setObjectName(QStringLiteral("ac_ext"));
    ac_ext->setAutoDefault(false);
    top->addWidget(ac_ext);
    column_->addLayout(top);
    connect(ac_ext, &QPushButton::clicked, this, &QDialog::reject);
}

QWidget* MergeWindow::side(const Side& s, int search, Picked& into) {
    auto* g = new QGroupBox(s.caption, this);
    auto* l = new QGridLayout(g);
    for (int i = 0; i < int(s.boxes.size()); ++i) {
        const Box& b = s.boxes[i];
        // into is a reference to the derived window's own pointer, so this assignment sets that
        // member even though the Box itself is const.
        b.into = new QLineEdit(g);
        b.into->setObjectName(QString::fromLatin1(b.name));
        b.into->setMaxLength(b.maxLength);
        l->addWidget(new QLabel(b.caption, g), i, 0);
        l->addWidget(b.into, i, 1);
        into.boxes.emplace_back(b.into, QString::fromLatin1(b.column));
    }
    // The same index is used for both sides, so it must be a valid position in each side's list of
    // boxes.
    QLineEdit* box = s.boxes[search].into;
    QAction* ellipsis = box->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                       QLineEdit::TrailingPosition);
    ellipsis->setText(QStringLiteral("..."));
    // Copied because the lambda runs long after the caller's Side may be gone.
    const QString tag = s.tag;
    connect(ellipsis, &QAction::triggered, this, [this, tag] { find(tag, QString()); });
    box->installEventFilter(this);
    searchBoxes_.push_back({box, tag});
    // Typing over a picked side's search box starts a new search: the side no longer shows its
    // record, so it no longer holds it either, and 병합 asks for a pick rather than merging a
    // record the boxes do not show.
    const int index = &into == &sides_[0] ? 0 : 1;
    // textEdited fires for typing only, not for setText() or clear(), so read() and empty() can
    // change the boxes without letting go of the record. With number 12 picked, the first key sets
    // the number to 0 and clears the other boxes; later keys find 0 and return at once.
    connect(box, &QLineEdit::textEdited, this, [this, index, box] {
        if (number(index) == 0) return;
        number(index) = 0;
        sides_[index].loaded = data::RowAsLoaded();
        for (const auto& [b, column] : sides_[index].boxes)
            if (b != box) b->clear();
    });
    return g;
}

void MergeWindow::addSides(const Side& merged, const Side& remaining, int search) {
    auto* mid = new QHBoxLayout;
    mid->addWidget(side(merged, search, sides_[0]));
    ac_right = new QPushButton(QStringLiteral("병합"), this);
    ac_right->setObjectName(QStringLiteral("ac_right"));
    ac_right->setAutoDefault(false);
    mid->addWidget(ac_right);
    mid->addWidget(side(remaining, search, sides_[1]));
    column_->addLayout(mid);
    // A second click on 병합 queued while the merge runs (its progress window lets the screen
    // paint) is dropped, never a second merge started inside the first.
    connect(ac_right, &QPushButton::clicked, this, [this] {
        ui::runCompletion(this, merging_, [this] {
            ac_rightExecute();
            return true;
        });
    });
}

bool MergeWindow::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            for (const SearchBox& s : searchBoxes_)
                if (o == s.box) find(s.tag, s.box->text());
            // Enter is consumed here, so it does not go on to the dialog's own handling of the
            // key.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void MergeWindow::find(const QString& tag, const QString& text) {
    // Set before the search opens, since the tag tells which side the answer is for.
    programState().frm = tag;
    // Each side's search box is its name's: what is typed there is part of a name.
    lookup::run(searchWindow_, this, text, lookup::SearchField::Name);
}

void MergeWindow::Clear() {
    empty(0);
    empty(1);
}

void MergeWindow::empty(int side) {
    // Number, record and boxes are reset together; a number left behind would let a merge run on a
    // record the boxes no longer show.
    number(side) = 0;
    sides_[side].loaded = data::RowAsLoaded();
    for (const auto& [box, column] : sides_[side].boxes) box->clear();
}

bool MergeWindow::read(int side, int no) {
    Picked& p = sides_[side];
    std::optional<data::RowAsLoaded> now =
        data::readAsLoaded(*dbmdl_f->List_Transaction1, *p.table, no);
    // Nothing has been changed up to here: when the record is missing or the read throws, the side
    // keeps its old state and the caller decides whether to empty it.
    if (!now) return false;
    number(side) = no;
    p.loaded = std::move(*now);
    // The boxes show what the merge compares, never an older list's copy.
    for (const auto& [box, column] : p.boxes) {
        // Values stand in the order of the table's columns, so the position of the matching column
        // name is also the position of its value.
        for (int i = 0; i < p.table->columns.size(); ++i)
            if (p.table->columns[i].column == column) box->setText(p.loaded.values.value(i));
    }
    return true;
}

void MergeWindow::pick(int side, int no, const QString& name) {
    try {
        if (read(side, no)) return;
        empty(side);
        ui::information(
            data::deletedMessage(*sides_[side].table, name.trimmed(), data::Work::Merge));
    } catch (const std::exception& e) {
        empty(side);
        ui::error(db::userText(e), db::details(e));
    }
}

bool MergeWindow::loadSides() {
    for (int side : {0, 1}) {
        const int no = number(side);
        // A side with number 0 is passed over, so true does not mean that both sides are picked;
        // the caller has to check that itself. A side whose record was already read under this
        // number is not read again.
        if (no == 0 || sides_[side].loaded.no == no) continue;
        try {
            if (read(side, no)) continue;
        } catch (const std::exception& e) {
            // The number stays set after a failed read, so the next attempt tries the same record
            // again.
            ui::error(db::userText(e), db::details(e));
            return false;
        }
        empty(side);
        ui::information(data::deletedMessage(*sides_[side].table, QString(), data::Work::Merge));
        return false;
    }
    return true;
}

void MergeWindow::reloadSides() {
    for (int side : {0, 1}) {
        const int no = number(side);
        if (no == 0) continue;
        // The try stands inside the loop so that a failure on the first side does not keep the
        // second from being read.
        try {
            if (!read(side, no)) empty(side);
        } catch (const std::exception&) {
            // Not read: the side is picked again before the next merge.
            empty(side);
        }
    }
}

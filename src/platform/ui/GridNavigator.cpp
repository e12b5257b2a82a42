/*
 * Builds a row of buttons that move a grid's current record, append one or remove one. Moving and
 * deleting work on positions in the shown rows and translate back to record numbers for
 * focusRecord. Adding and removing commit the open edit first, then change the GridData and set
 * the new current record.
 */
#include "platform/ui/GridNavigator.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <algorithm>

#include "platform/ui/GridView.h"

namespace ui {

namespace {
QPushButton* navButton(QWidget* parent, const char* name, const QString& face, const QString& tip) {
    auto* b = new QPushButton(face, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    b->setFixedSize(26, 22);
    // A button that took the focus would make the cell editor lose it, and GridDelegate would end
    // the edit on a mere click.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}
}  // namespace

GridNavigator::GridNavigator(GridView* grid, QWidget* parent) : QWidget(parent), grid_(grid) {
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(1);
    btn_first = navButton(this, "btn_first", QStringLiteral("|◀"), QStringLiteral("처음"));
    btn_prior = navButton(this, "btn_prior", QStringLiteral("◀"), QStringLiteral("이전"));
    btn_next = navButton(this, "btn_next", QStringLiteral("▶"), QStringLiteral("다음"));
    btn_last = navButton(this, "btn_last", QStringLiteral("▶|"), QStringLiteral("마지막"));
    btn_insert = navButton(this, "btn_insert", QStringLiteral("+"), QStringLiteral("줄 추가"));
    btn_delete = navButton(this, "btn_delete", QStringLiteral("-"), QStringLiteral("줄 삭제"));
    for (QPushButton* b : {btn_first, btn_prior, btn_next, btn_last, btn_insert, btn_delete})
        h->addWidget(b);
    h->addStretch();
    connect(btn_first, &QPushButton::clicked, this, [this] { move(-2); });
    connect(btn_prior, &QPushButton::clicked, this, [this] { move(-1); });
    connect(btn_next, &QPushButton::clicked, this, [this] { move(1); });
    connect(btn_last, &QPushButton::clicked, this, [this] { move(2); });
    connect(btn_insert, &QPushButton::clicked, this, [this] { appendRow(); });
    connect(btn_delete, &QPushButton::clicked, this, [this] { deleteRow(); });
}

int GridNavigator::appendRow() {
    grid_->commitEdit();
    const int r = grid_->data().appendRecord();
    grid_->focusRecord(r);
    return r;
}

bool GridNavigator::deleteRow() {
    grid_->commitEdit();
    const int r = grid_->currentRecord();
    if (r < 0) return false;
    const auto& shown = grid_->data().shownRows();
    // The position must be taken before the removal; afterwards the record can no longer be found
    // in the shown rows.
    const auto at = std::find(shown.begin(), shown.end(), r) - shown.begin();
    grid_->data().removeRecord(r);
    const auto& now = grid_->data().shownRows();
    // Focus goes to the record that moved up into the gap, or to the new last one: removing
    // position 4 of 5 leaves 4 rows, and min(4, 3) gives 3.
    if (!now.empty()) grid_->focusRecord(now[std::min<size_t>(at, now.size() - 1)]);
    return true;
}

void GridNavigator::move(int step) {
    const auto& shown = grid_->data().shownRows();
    if (shown.empty()) return;
    const int r = grid_->currentRecord();
    auto at = std::find(shown.begin(), shown.end(), r) - shown.begin();
    const long last = long(shown.size()) - 1;
    // -2 and 2 are jumps to the ends, not steps of two rows. Single steps stop at the ends: -1
    // from position 0 stays at 0.
    long to = step == -2 ? 0 : step == 2 ? last : std::clamp<long>(at + step, 0, last);
    // Without a current record there is no position to step from, so backward moves go to the
    // first row and forward moves to the last.
    if (r < 0) to = step < 0 ? 0 : last;
    grid_->focusRecord(shown[to]);
}

}  // namespace ui

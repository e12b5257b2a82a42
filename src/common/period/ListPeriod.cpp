/*
 * Gives a window's listing its date bounds as text, with one flag choosing between the panel's
 * edits and the widest range. The object is a child of the panel and is deleted with it.
 */
#include "common/period/ListPeriod.h"

#include <QAction>
#include <QDateEdit>

#include "common/period/PeriodShortcutPanel.h"

namespace {
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
}

ListPeriod::ListPeriod(PeriodShortcutPanel* panel, std::function<void()> read)
    : QObject(panel), panel_(panel), read_(std::move(read)) {
    for (QDateEdit* d : {panel->startdate, panel->enddate})
        connect(d, &QDateEdit::dateChanged, this, [this] { allDates_ = false; });
    // Qt calls slots in the order they were connected. The panel connected its own in its
    // constructor, so the dates are already set when read_ runs here.
    for (QAction* a : panel->Action_Date->findChildren<QAction*>()) {
        // The toggle's action has the same parent but only opens or closes the panel, so it must
        // not start a listing.
        if (a == panel->ac_btn_date) continue;
        connect(a, &QAction::triggered, this, [this] {
            allDates_ = false;
            read_();
        });
    }
}

void ListPeriod::showAll() {
    allDates_ = true;
    read_();
}

QString ListPeriod::startText() const {
    return allDates_ ? QStringLiteral("0000-01-01")
                     : panel_->startdate->date().toString(kDateFormat);
}

QString ListPeriod::endText() const {
    return allDates_ ? QStringLiteral("9999-12-31") : panel_->enddate->date().toString(kDateFormat);
}

/*
 * Builds the period box and its view button, places them in the caller's row and returns plain
 * pointers; the window, as parent, owns the box.
 */
#include "common/period/PeriodStrip.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "common/period/PeriodShortcutPanel.h"
#include "platform/ui/Widgets.h"

PeriodStrip addPeriodStrip(QWidget* window, QHBoxLayout* row) {
    PeriodStrip s;
    s.period = new PeriodShortcutPanel(window);
    s.view = ui::button(window, "btn_view", QStringLiteral("조회"));
    row->addWidget(s.period);
    row->addWidget(s.view);
    row->addStretch(1);
    return s;
}

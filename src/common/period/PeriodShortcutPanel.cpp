/*
 * Builds two date edits with a toggle between them and a hidden panel of shortcut buttons laid out
 * from a table. A button's action leads to applyShortcut, which passes the working date and both
 * edits to period::apply, writes the resulting range back and hides the panel. The toggle, a press
 * on the panel's bare area or the focus moving elsewhere closes it too. Opening moves the panel
 * from this box onto the window, so its parent changes during its life.
 */
#include "common/period/PeriodShortcutPanel.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>

#include "common/program/ProgramState.h"
#include "platform/ui/DateEdit.h"

namespace {

// The arrow on the toggle shows the panel's state; toggle and hidePanel change it together with
// the visibility.
const QString kClosed = QStringLiteral("∼↓");
const QString kOpen = QStringLiteral("∼↑");

// The minus and plus pictures of the step buttons.
QIcon stepIcon(bool plus) {
    QPixmap pm(16, 16);
    // A new pixmap holds undefined pixels, so it is cleared before the strokes are drawn.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(30, 60, 140), 2.5));
    p.drawLine(QPointF(3, 8), QPointF(13, 8));
    if (plus) p.drawLine(QPointF(8, 3), QPointF(8, 13));
    return QIcon(pm);
}

QDateEdit* dateEdit(QWidget* parent, const char* name) {
    auto* e = new ui::DateEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    e->setCalendarPopup(true);
    e->setFixedWidth(100);
    return e;
}

// One button of the panel: its shortcut, the object names of the button and its action, its look,
// and its place in pixels within pnl_date. The plus flag counts only where the caption is null.
struct ButtonPlace {
    period::Shortcut shortcut;
    const char* button;
    const char* action;
    const char* caption;  // nullptr: a step button with a picture
    bool plus;
    int left, top, width;
};

// Step rows have columns at 33, 64 and 127, quarters and halves at 33 and 96. The gaps are two or
// three pixels: 33 + 29 = 62 before 64, 64 + 60 = 124 before 127.
const ButtonPlace kButtons[] = {
    {period::Shortcut::MinusDay, "btn_minusday", "ac_minusday", nullptr, false, 33, 5, 29},
    {period::Shortcut::NowDate, "btn_nowdate", "ac_nowdate", "오늘", false, 64, 5, 60},
    {period::Shortcut::PlusDay, "btn_plusday", "ac_plusday", nullptr, true, 127, 5, 29},
    {period::Shortcut::MinusWeek, "btn_minusweek", "ac_minusweek", nullptr, false, 33, 27, 29},
    {period::Shortcut::NowWeek, "btn_nowweek", "ac_nowweek", "이번주", false, 64, 27, 60},
    {period::Shortcut::PlusWeek, "btn_plusweek", "ac_plusweek", nullptr, true, 127, 27, 29},
    {period::Shortcut::MinusMonth, "btn_minusmonth", "ac_minusmonth", nullptr, false, 33, 49, 29},
    {period::Shortcut::NowMonth, "bnt_nowmonth", "ac_nowmonth", "이번달", false, 64, 49, 60},
    {period::Shortcut::PlusMonth, "btn_plusmonth", "ac_plusmonth", nullptr, true, 127, 49, 29},
    {period::Shortcut::MinusYear, "btn_minusyear", "ac_minusyear", nullptr, false, 33, 71, 29},
    {period::Shortcut::NowYear, "btn_nowyear", "ac_nowyear", "올해", false, 64, 71, 60},
    {period::Shortcut::PlusYear, "btn_plusyear", "ac_plusyear", nullptr, true, 127, 71, 29},
    {period::Shortcut::Quarter1, "btn_1quarter", "ac_1quarter", "1/4분기", false, 33, 103, 61},
    {period::Shortcut::Quarter2, "btn_2quarter", "ac_2quarter", "2/4분기", false, 96, 103, 61},
    {period::Shortcut::Quarter3, "btn_3quarter", "ac_3quarter", "3/4분기", false, 33, 127, 61},
    {period::Shortcut::Quarter4, "btn_4quarter", "ac_4quarter", "4/4분기", false, 96, 127, 61},
    {period::Shortcut::Half1, "btn_1half", "ac_1half", "상반기", false, 33, 151, 61},
    {period::Shortcut::Half2, "btn_2half", "ac_2half", "하반기", false, 96, 151, 61},
};

}  // namespace

// The pointer members have no initial values, so each object is created before the code that uses
// it: the edits before setPeriod, and pnl_date before the focus signal that reads it is connected.
PeriodShortcutPanel::PeriodShortcutPanel(QWidget* parent)
    : QGroupBox(QStringLiteral("기간"), parent) {
    setObjectName(QStringLiteral("PeriodShortcutPanel"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 4, 6, 4);
    row->setSpacing(2);
    startdate = dateEdit(this, "startdate");
    btn_date = new QToolButton(this);
    btn_date->setObjectName(QStringLiteral("btn_date"));
    btn_date->setFixedWidth(44);
    QFont bold = btn_date->font();
    bold.setBold(true);
    btn_date->setFont(bold);
    enddate = dateEdit(this, "enddate");
    row->addWidget(startdate);
    row->addWidget(btn_date);
    row->addWidget(enddate);

    // A common parent for the actions lets other code find them all as its children, as ListPeriod
    // does.
    Action_Date = new QObject(this);
    Action_Date->setObjectName(QStringLiteral("Action_Date"));
    ac_btn_date = new QAction(kClosed, Action_Date);
    ac_btn_date->setObjectName(QStringLiteral("ac_btn_date"));
    connect(ac_btn_date, &QAction::triggered, this, &PeriodShortcutPanel::toggle);
    // The button takes its text from its default action, so setting the action's text is enough to
    // turn the arrow.
    btn_date->setDefaultAction(ac_btn_date);

    pnl_date = new QFrame(this);
    pnl_date->setObjectName(QStringLiteral("pnl_date"));
    pnl_date->setFrameShape(QFrame::Box);
    pnl_date->setLineWidth(1);
    pnl_date->setFixedSize(191, 178);
    pnl_date->setAutoFillBackground(true);
    pnl_date->setFocusPolicy(Qt::StrongFocus);
    pnl_date->installEventFilter(this);
    pnl_date->hide();
    for (const ButtonPlace& b : kButtons) {
        auto* a = new QAction(Action_Date);
        a->setObjectName(QString::fromLatin1(b.action));
        if (b.caption)
            a->setText(QString::fromUtf8(b.caption));
        else
            a->setIcon(stepIcon(b.plus));
        // The lambda keeps its own copy of the shortcut, as b changes with each pass of the loop.
        const period::Shortcut s = b.shortcut;
        connect(a, &QAction::triggered, this, [this, s] { applyShortcut(s); });
        actions_.insert(s, a);
        auto* button = new QToolButton(pnl_date);
        button->setObjectName(QString::fromLatin1(b.button));
        button->setDefaultAction(a);
        button->setToolButtonStyle(b.caption ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
        // Step rows lie 22 pixels apart and are 21 high, leaving one pixel between them; the rows
        // from 103 on lie 24 apart and are 22 high, leaving two.
        button->setGeometry(b.left, b.top, b.width, b.top >= 103 ? 22 : 21);
    }
    auto* bevel = new QFrame(pnl_date);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    // The line lies in the gap between the last step row, which ends at 71 + 21 = 92, and the
    // quarters at 103.
    bevel->setGeometry(4, 96, 183, 2);

    // The application reports every change of focus, also between widgets outside this box, which
    // is how the panel learns that the user went elsewhere.
    connect(qApp, &QApplication::focusChanged, this, &PeriodShortcutPanel::focusChanged);
    // Without a valid working date in the session, the box starts on the system's date.
    const QDate today =
        programState().nowdate.isValid() ? programState().nowdate.date() : QDate::currentDate();
    setPeriod(today, today);
}

PeriodShortcutPanel::~PeriodShortcutPanel() {
    // The panel may have been moved onto the window; it goes with its period box.
    if (pnl_date && pnl_date->parent() != this) delete pnl_date;
}

// The edits change one after the other and each signals its own change, so a slot on startdate can
// still see the old end date.
void PeriodShortcutPanel::setPeriod(const QDate& start, const QDate& end) {
    startdate->setDate(start);
    enddate->setDate(end);
}

bool PeriodShortcutPanel::panelShown() const {
    return pnl_date->isVisible();
}

void PeriodShortcutPanel::applyShortcut(period::Shortcut s) {
    const QDate today = programState().nowdate.date();
    // Both edits are read before either is written, since most shortcuts reckon from the old end
    // date.
    const period::Range r = period::apply(s, today, startdate->date(), enddate->date());
    setPeriod(r.start, r.end);
    hidePanel();
}

void PeriodShortcutPanel::toggle() {
    if (pnl_date->isVisible()) {
        hidePanel();
        return;
    }
    // The panel opens under the period box, over whatever the window shows there.
    QWidget* host = window();
    // As a child of this box the panel would be clipped to the box's small area. setParent also
    // hides the widget and resets its position, so move and show have to come after it.
    if (pnl_date->parentWidget() != host) pnl_date->setParent(host);
    // The point is the box's lower left corner in the window's coordinates.
    pnl_date->move(mapTo(host, QPoint(0, height())));
    pnl_date->raise();
    pnl_date->show();
    ac_btn_date->setText(kOpen);
    // With the focus inside the panel, its move to another widget reaches focusChanged, which
    // closes the panel.
    pnl_date->setFocus();
}

void PeriodShortcutPanel::hidePanel() {
    pnl_date->hide();
    ac_btn_date->setText(kClosed);
}

void PeriodShortcutPanel::focusChanged(QWidget*, QWidget* now) {
    if (!pnl_date->isVisible()) return;
    // The toggle is exempt: if its taking the focus closed the panel, the click that follows would
    // find it hidden and open it again. When no widget has the focus, now is null and the panel
    // closes.
    if (now && (now == pnl_date || pnl_date->isAncestorOf(now) || now == btn_date)) return;
    hidePanel();
}

// The filter sees presses delivered to the panel itself, that is beside the buttons; returning
// true ends the event there.
bool PeriodShortcutPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == pnl_date && event->type() == QEvent::MouseButtonPress) {
        hidePanel();
        return true;
    }
    return QGroupBox::eventFilter(watched, event);
}

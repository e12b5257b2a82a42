/*
 * Asks before unsaved input is dropped, detects changed input by comparing control values, and
 * runs a completion with its window disabled. FormSnapshot flattens the controls into one list of
 * strings without names, so take() and differs() need the same widgets in the same order.
 * mayDiscard() looks at no snapshot itself; its caller passes the unsaved flag.
 */
#include "platform/ui/CloseGuard.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QWidget>

#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"

namespace ui {

QString unsavedQuestion(Leaving leaving) {
    const QString unsaved = QStringLiteral("저장하지 않은 내용이 있습니다. ");
    switch (leaving) {
        case Leaving::Search:
            return unsaved + QStringLiteral("저장하지 않고 조회하시겠습니까?");
        case Leaving::Move:
            return unsaved + QStringLiteral("저장하지 않고 다른 항목으로 이동하시겠습니까?");
        case Leaving::Close:
            break;
    }
    return unsaved + QStringLiteral("저장하지 않고 닫으시겠습니까?");
}

QString unsavedCloseQuestion() {
    return unsavedQuestion(Leaving::Close);
}

bool mayDiscard(bool unsaved, Leaving leaving) {
    return !unsaved || confirm(unsavedQuestion(leaving));
}

namespace {

// Other kinds of widget add nothing. A combo adds index and text, so two items with one caption
// still differ: "0\x1fA" against "1\x1fA".
void readOne(QWidget* w, QStringList& out) {
    if (auto* grid = qobject_cast<GridView*>(w)) {
        // A grid of entered lines: every value of every line.
        const GridData& g = grid->data();
        // Even a grid without lines adds "0", so its snapshot is not empty, which differs() would
        // take for never taken.
        out << QString::number(g.recordCount());
        for (int r = 0; r < g.recordCount(); ++r)
            for (int c = 0; c < g.columnCount(); ++c) out << g.value(r, c).toString();
    } else if (auto* e = qobject_cast<QLineEdit*>(w))
        out << e->text();
    else if (auto* c = qobject_cast<QComboBox*>(w))
        out << QString::number(c->currentIndex()) + u'\x1f' + c->currentText();
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
        out << (b->isCheckable() ? QString::number(b->isChecked()) : QString());
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        out << p->toPlainText();
    else if (auto* t = qobject_cast<QTextEdit*>(w))
        out << t->toPlainText();
}

}  // namespace

QStringList FormSnapshot::read(const QList<QWidget*>& widgets) {
    QStringList out;
    for (QWidget* w : widgets) {
        if (!w) continue;
        readOne(w, out);
        // Composite editors (a date box, say) hold their text in child controls; a grid's
        // cell editors come and go.
        if (qobject_cast<GridView*>(w)) continue;
        for (QWidget* child : w->findChildren<QWidget*>()) readOne(child, out);
    }
    return out;
}

void FormSnapshot::take(const QList<QWidget*>& widgets) {
    values_ = read(widgets);
}

bool FormSnapshot::differs(const QList<QWidget*>& widgets) const {
    return !values_.isEmpty() && read(widgets) != values_;
}

bool runCompletion(QWidget* window, bool& running, const std::function<bool()>& work) {
    if (running) return false;
    running = true;
    // Taken before disabling, which moves the focus away; the pointer turns null if work deletes
    // that widget.
    QPointer<QWidget> focus = window->focusWidget();
    window->setEnabled(false);
    // running stays true to the end, so a call made from the events processed here returns false
    // at once. window and running must outlive work.
    const auto restore = [&] {
        // Input that arrived while the work ran reaches the disabled window and is dropped.
        QCoreApplication::processEvents();
        window->setEnabled(true);
        if (focus) focus->setFocus();
        running = false;
    };
    bool ok = false;
    try {
        ok = work();
    } catch (...) {
        // Without this an exception would leave the window disabled and running true, refusing
        // later calls.
        restore();
        throw;
    }
    restore();
    return ok;
}

}  // namespace ui

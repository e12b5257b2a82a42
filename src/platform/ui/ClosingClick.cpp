#include "platform/ui/ClosingClick.h"

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleHints>
#include <QWidget>
#include <QWindow>

namespace ui {

namespace {

bool isButtonEvent(QEvent::Type t) {
    return t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease ||
           t == QEvent::MouseButtonDblClick;
}

bool isKeyEvent(QEvent::Type t) {
    return t == QEvent::KeyPress || t == QEvent::ShortcutOverride;
}

// The mouse event during which a dialog closed.
struct Click {
    QEvent::Type type = QEvent::None;
    quint64 timestamp = 0;
    QPointF global;
};

// Swallows the rest of the click that closed a dialog. Installed on the application only while
// armed. Each event passes here twice (to the top-level window, then to the widget under it);
// the first decision holds, since a swallowed event goes no further.
class RestOfClick : public QObject {
  public:
    static RestOfClick& instance() {
        static RestOfClick* r = new RestOfClick;  // lives as long as the program
        return *r;
    }

    // behind: the window that stood behind the closing click (none: nothing of the program
    // stood there); dialog: the one it closed, to which the window system may still hand the
    // release of a click that pressed on it.
    void arm(const Click& closing, QWidget* behind, QWidget* dialog) {
        closing_ = closing;
        behind_ = behind;
        dialog_ = dialog;
        // Closed on a release: the click may still become a double click. Closed on a press or
        // a double click: the button is still down, and everything up to its release belongs
        // to the click.
        state_ =
            closing.type == QEvent::MouseButtonRelease ? State::AfterRelease : State::UntilRelease;
        if (!installed_ && qApp) {
            qApp->installEventFilter(this);
            installed_ = true;
        }
    }

    bool eventFilter(QObject* receiver, QEvent* e) override {
        const QEvent::Type t = e->type();
        if (isKeyEvent(t)) {
            disarm();
            return false;
        }
        if (t != QEvent::MouseMove && !isButtonEvent(t)) return false;
        const auto* m = static_cast<QMouseEvent*>(e);
        // Past its while (by the events' own time), the closing click is over.
        if (m->timestamp() < closing_.timestamp ||
            m->timestamp() - closing_.timestamp > quint64(kRestOfClickBound.count())) {
            disarm();
            return false;
        }
        // Only what lands on the window behind (or the closed dialog) belongs to the click.
        if (!onWindowBehind(receiver)) return false;
        if (t == QEvent::MouseMove) {
            // A move with the button held drags over (and selects in) the list beneath.
            return state_ == State::UntilRelease && m->buttons() != Qt::NoButton;
        }
        if (state_ == State::UntilRelease) {
            // The double-click event that follows the press just swallowed is that press's.
            if (t == QEvent::MouseButtonDblClick) return true;
            // The release ends the click. A press while the button is taken for held means the
            // release went elsewhere: it starts a click of its own.
            disarm();
            return t == QEvent::MouseButtonRelease;
        }
        // After the closing release: the second press of a double click, or its double-click
        // event, starts the rest of the click; anything else is a click of its own.
        if (t != QEvent::MouseButtonRelease && continuesClosingClick(*m)) {
            state_ = State::UntilRelease;
            return true;
        }
        disarm();
        return false;
    }

  private:
    enum class State { Off, AfterRelease, UntilRelease };

    bool continuesClosingClick(const QMouseEvent& m) const {
        const QStyleHints* hints = QGuiApplication::styleHints();
        if (m.timestamp() < closing_.timestamp) return false;
        if (m.timestamp() - closing_.timestamp >= quint64(hints->mouseDoubleClickInterval()))
            return false;
        const QPointF d = m.globalPosition() - closing_.global;
        return d.manhattanLength() <= hints->mouseDoubleClickDistance();
    }

    bool onWindowBehind(QObject* receiver) const {
        for (const QWidget* top : {behind_.data(), dialog_.data()}) {
            if (!top) continue;
            if (auto* w = qobject_cast<QWidget*>(receiver); w && w->window() == top) return true;
            if (auto* win = qobject_cast<QWindow*>(receiver);
                win && top->windowHandle() && win == top->windowHandle())
                return true;
        }
        return false;
    }

    void disarm() {
        state_ = State::Off;
        behind_ = nullptr;
        dialog_ = nullptr;
        if (installed_ && qApp) qApp->removeEventFilter(this);
        installed_ = false;
    }

    Click closing_;
    QPointer<QWidget> behind_, dialog_;
    State state_ = State::Off;
    bool installed_ = false;
};

// Watches the mouse while a dialog runs: the last button event seen, or none after a key.
class Watch : public QObject {
  public:
    explicit Watch(QDialog* dialog) {
        qApp->installEventFilter(this);
        // Closing hides the dialog at once; the rest of the click may be delivered before the
        // modal loop even returns, so the swallowing starts right here.
        connect(dialog, &QDialog::finished, this, [this, dialog] {
            if (last_.type != QEvent::None) {
                // The dialog is hidden now: what stands under the click is the window behind.
                QWidget* behind = QApplication::topLevelAt(last_.global.toPoint());
                if (behind == dialog) behind = nullptr;
                RestOfClick::instance().arm(last_, behind, dialog);
            }
            last_ = Click();
        });
    }
    ~Watch() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject*, QEvent* e) override {
        const QEvent::Type t = e->type();
        if (isKeyEvent(t)) {
            last_ = Click();
        } else if (isButtonEvent(t)) {
            const auto* m = static_cast<QMouseEvent*>(e);
            last_ = Click{t, m->timestamp(), m->globalPosition()};
        }
        return false;
    }

  private:
    Click last_;
};

}  // namespace

int runWatchingClosingClick(QDialog* dialog, const std::function<int()>& run) {
    if (!qApp) return run();
    Watch watch(dialog);
    return run();
}

}  // namespace ui

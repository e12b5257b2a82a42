#include "platform/ui/ClosingClick.h"

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QStyleHints>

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

    void arm(const Click& closing) {
        closing_ = closing;
        // Closed on a release: the click may still become a double click. Closed on a press or
        // a double click: the button is still down, and everything up to its release belongs
        // to the click.
        state_ = closing.type == QEvent::MouseButtonRelease ? State::AfterRelease
                                                             : State::UntilRelease;
        if (!installed_ && qApp) {
            qApp->installEventFilter(this);
            installed_ = true;
        }
    }

    bool eventFilter(QObject*, QEvent* e) override {
        const QEvent::Type t = e->type();
        if (isKeyEvent(t)) {
            disarm();
            return false;
        }
        if (t == QEvent::MouseMove) {
            // A move with the button held drags over (and selects in) the list beneath.
            return state_ == State::UntilRelease &&
                   static_cast<QMouseEvent*>(e)->buttons() != Qt::NoButton;
        }
        if (!isButtonEvent(t)) return false;
        const auto* m = static_cast<QMouseEvent*>(e);
        if (state_ == State::UntilRelease) {
            if (t == QEvent::MouseButtonRelease) disarm();
            return true;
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

    void disarm() {
        state_ = State::Off;
        if (installed_ && qApp) qApp->removeEventFilter(this);
        installed_ = false;
    }

    Click closing_;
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
        connect(dialog, &QDialog::finished, this, [this] {
            if (last_.type != QEvent::None) RestOfClick::instance().arm(last_);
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

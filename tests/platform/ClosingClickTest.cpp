// The rest of a click that closes a dialog (its release) reaches nothing; a later click, or one
// on another window, always does, even where the closing release never reached the program.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>

#include "platform/ui/ClosingClick.h"

namespace {

// A widget that counts the presses and releases it is given.
class Counter : public QWidget {
  public:
    using QWidget::QWidget;
    int presses = 0, releases = 0;

  protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
    void mouseReleaseEvent(QMouseEvent*) override { ++releases; }
};

// A finder that closes on a double click, as 우편번호 찾기 does.
class ClosesOnDoubleClick : public QDialog {
  public:
    using QDialog::QDialog;

  protected:
    void mouseDoubleClickEvent(QMouseEvent*) override { accept(); }
};

// A window of the program with a list filling it, placed at x.
struct Window {
    explicit Window(int x) {
        auto* v = new QVBoxLayout(&top);
        v->setContentsMargins(0, 0, 0, 0);
        list = new Counter(&top);
        v->addWidget(list);
        top.setGeometry(x, 100, 300, 300);
        top.show();
    }
    QPoint centre() const { return top.geometry().center(); }
    QWidget top;
    Counter* list = nullptr;
};

void send(QWidget* to, QEvent::Type type, const QPoint& global, quint64 timestamp) {
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent e(type, QPointF(to->mapFromGlobal(global)), QPointF(global), Qt::LeftButton, held,
                  Qt::NoModifier);
    e.setTimestamp(timestamp);
    QSpontaneKeyEvent::setSpontaneous(&e);
    qApp->notify(to, &e);
}

TEST(ClosingClick, OnlyTheClosingReleaseOverTheWindowBehindIsSwallowedAndOnlyForAWhile) {
    enum class Then { ReleaseAtOnce, ReleaseLostThenClick, ReleaseLate, ReleaseOverAnotherWindow };
    const struct {
        const char* what;
        Then then;
    } cases[] = {
        {"the release comes at once, over the list behind", Then::ReleaseAtOnce},
        {"the release never comes; the next click on the list", Then::ReleaseLostThenClick},
        {"the release comes long after the dialog closed", Then::ReleaseLate},
        {"the release comes over another window of the program", Then::ReleaseOverAnotherWindow},
    };
    // The events' own timestamps are the clock.
    quint64 t = 100000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Window behind(100), other(500);
        ClosesOnDoubleClick finder(&behind.top);
        finder.setGeometry(QRect(QPoint(0, 0), QSize(120, 120)));
        finder.move(behind.centre() - QPoint(60, 60));
        const QPoint at = behind.centre();
        const int result = ui::runWatchingClosingClick(&finder, [&] {
            finder.show();
            QApplication::processEvents();
            send(&finder, QEvent::MouseButtonPress, at, t);
            send(&finder, QEvent::MouseButtonRelease, at, t + 60);
            send(&finder, QEvent::MouseButtonDblClick, at, t + 140);
            return finder.result();
        });
        ASSERT_EQ(result, int(QDialog::Accepted));
        ASSERT_FALSE(finder.isVisible());
        switch (c.then) {
            case Then::ReleaseAtOnce:
                send(behind.list, QEvent::MouseButtonRelease, at, t + 200);
                EXPECT_EQ(behind.list->releases, 0) << "the closing click's release acted";
                // The click after it is the list's.
                send(behind.list, QEvent::MouseButtonPress, at, t + 5000);
                send(behind.list, QEvent::MouseButtonRelease, at, t + 5060);
                EXPECT_EQ(behind.list->presses, 1);
                EXPECT_EQ(behind.list->releases, 1);
                break;
            case Then::ReleaseLostThenClick:
                // However soon: a press means the button was let go elsewhere.
                send(behind.list, QEvent::MouseButtonPress, at, t + 300);
                send(behind.list, QEvent::MouseButtonRelease, at, t + 360);
                EXPECT_EQ(behind.list->presses, 1) << "the next click was swallowed";
                EXPECT_EQ(behind.list->releases, 1);
                break;
            case Then::ReleaseLate:
                send(behind.list, QEvent::MouseButtonRelease, at,
                     t + 140 + quint64(ui::kRestOfClickBound.count()) + 1);
                EXPECT_EQ(behind.list->releases, 1) << "a release long after was swallowed";
                break;
            case Then::ReleaseOverAnotherWindow:
                send(other.list, QEvent::MouseButtonRelease, other.centre(), t + 200);
                EXPECT_EQ(other.list->releases, 1) << "another window's release was swallowed";
                send(behind.list, QEvent::MouseButtonPress, at, t + 400);
                send(behind.list, QEvent::MouseButtonRelease, at, t + 460);
                EXPECT_EQ(behind.list->presses, 1);
                EXPECT_EQ(behind.list->releases, 1);
                break;
        }
        t += 100000;
    }
}

}  // namespace

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QDialog>
#include <QMouseEvent>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "common/progress/gauge.h"
#include "common/window/WindowRegistry.h"

namespace {

using namespace std::chrono_literals;

// The progress window goes to the middle of the main window, unless a dialog the user reads
// lies there: then beside it, where the screen has room.
TEST(ProgressPlacement, BesideTheDialogItWouldCover) {
    const QRect screen(0, 0, 1024, 768);
    const QRect main(0, 0, 1024, 738);
    const QSize gauge(120, 120);
    const QRect dialog(325, 222, 373, 293);  // the exit dialog over the main window
    struct Case {
        const char* what;
        QRect area, avoid, screen;
        QPoint expected;
    };
    const Case cases[] = {
        {"no dialog", main, QRect(), screen, {451, 308}},
        {"a dialog away from the middle", main, QRect(0, 0, 200, 100), screen, {451, 308}},
        {"below the dialog", main, dialog, screen, {451, 523}},
        {"above when the screen ends below", main, QRect(325, 400, 373, 293), screen, {451, 272}},
        {"right of a dialog as high as the screen",
         main,
         QRect(300, 0, 373, 768),
         screen,
         {681, 323}},
        {"left of it", main, QRect(560, 0, 400, 768), screen, {432, 323}},
        {"over it when nothing fits", main, QRect(0, 0, 1024, 768), screen, {451, 308}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QPoint p = Tgauge_f::placement(c.area, c.avoid, gauge, c.screen);
        EXPECT_EQ(p, c.expected);
        if (c.expected != QPoint(451, 308)) {
            EXPECT_FALSE(QRect(p, gauge).intersects(c.avoid));
            EXPECT_TRUE(c.screen.contains(QRect(p, gauge)));
        }
    }
}

// During a backup from the exit dialog the progress window leaves the dialog's text in sight.
TEST(ProgressPlacement, TheOpenDialogStaysReadable) {
    QWidget mainWindow;
    mainWindow.setGeometry(0, 0, 1024, 738);
    mainWindow.show();
    windows::setMainWindow(&mainWindow);
    QDialog dialog(&mainWindow);
    dialog.setFixedSize(373, 293);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.move(325, 222);
    dialog.show();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
    {
        TGaugeScope progress(10);
        ASSERT_NE(gauge_f, nullptr);
        EXPECT_TRUE(gauge_f->isVisible());
        EXPECT_FALSE(gauge_f->frameGeometry().intersects(dialog.frameGeometry()))
            << gauge_f->x() << "," << gauge_f->y();
    }
    dialog.hide();
    QApplication::processEvents();
    {
        TGaugeScope progress(10);
        EXPECT_LE(
            (gauge_f->geometry().center() - mainWindow.frameGeometry().center()).manhattanLength(),
            2);
    }
    windows::setMainWindow(nullptr);
}

// A long operation on its own thread: the window's thread goes on painting and counting the
// steps while the work runs, and sees every step once the work is done.
TEST(ProgressScope, LongWorkRunsOffTheWindowThreadWhileTheWindowsStayAlive) {
    QWidget mainWindow;
    mainWindow.show();
    std::atomic<bool> workOnWindowThread{true};
    std::atomic<int> timerTicksDuringWork{0};
    std::atomic<bool> working{false};
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (working) ++timerTicksDuringWork;
    });
    ticker.start(5);
    {
        TGaugeScope progress(6);
        ASSERT_NE(gauge_f, nullptr);
        EXPECT_TRUE(gauge_f->isVisible());
        EXPECT_EQ(QApplication::overrideCursor() ? QApplication::overrideCursor()->shape()
                                                 : Qt::ArrowCursor,
                  Qt::WaitCursor);
        progress.runInBackground([&] {
            working = true;
            workOnWindowThread = QThread::currentThread() == qApp->thread();
            for (int i = 0; i < 6; ++i) {
                std::this_thread::sleep_for(20ms);
                progress.step();
            }
            // The window's thread ticks while the work runs: waited for, not timed, as a busy
            // machine may give that thread its turn only late.
            for (QDeadlineTimer patience(60000); !timerTicksDuringWork && !patience.hasExpired();)
                std::this_thread::sleep_for(5ms);
            // A close request while the data is held is not carried out.
            QMetaObject::invokeMethod(
                &mainWindow, [&] { mainWindow.close(); }, Qt::QueuedConnection);
            std::this_thread::sleep_for(20ms);
            working = false;
        });
        EXPECT_FALSE(workOnWindowThread);
        EXPECT_GT(timerTicksDuringWork.load(), 0) << "the event loop stood still during the work";
        EXPECT_EQ(gauge_f->Gauge1->Progress(), 6);
        EXPECT_TRUE(mainWindow.isVisible());
    }
    EXPECT_EQ(gauge_f, nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(mainWindow.close()) << "windows close again once the work is over";
}

// An operation that learns its number of steps under way: the steps made before count, and the
// pie is full once every step is done.
TEST(ProgressScope, StepsLearntUnderWayKeepTheStepsMadeBefore) {
    TGaugeScope progress(TGaugeScope::kUnknownSteps);
    progress.runInBackground([&] {
        for (int i = 0; i < 3; ++i) progress.step();
        progress.setSteps(6);
        for (int i = 0; i < 3; ++i) progress.step();
    });
    ASSERT_NE(gauge_f, nullptr);
    EXPECT_EQ(gauge_f->Gauge1->MaxValue(), 6);
    EXPECT_EQ(gauge_f->Gauge1->Progress(), 6);
    EXPECT_EQ(gauge_f->Gauge1->PercentDone(), 100);
}

TEST(ProgressScope, AFailureOfTheWorkReachesTheCaller) {
    TGaugeScope progress(3);
    EXPECT_THROW(progress.runInBackground([&] {
        progress.step();
        throw std::runtime_error("the statement failed");
    }),
                 std::runtime_error);
    EXPECT_NE(gauge_f, nullptr);
}

// Work that can be stopped: while it runs the stop button takes its click and the work sees it;
// a click on any other button is dropped, not kept to start a second run afterwards.
TEST(ProgressScope, OnlyTheStopButtonTakesClicksWhileTheWorkRuns) {
    QWidget window;
    auto* start = new QPushButton(QStringLiteral("시작"), &window);
    auto* stop = new QPushButton(QStringLiteral("중지"), &window);
    stop->move(0, 40);
    window.show();
    int starts = 0;
    std::atomic<bool> stopped{false};
    QObject::connect(start, &QPushButton::clicked, [&] { ++starts; });
    QObject::connect(stop, &QPushButton::clicked, [&] { stopped = true; });
    // The clicks are posted from the work's thread, which may touch no widget: where they land
    // on the screen is taken here, on the window's thread.
    const QPointF at(5, 5);
    const QPointF startAt = start->mapToGlobal(at), stopAt = stop->mapToGlobal(at);
    const auto click = [&](QWidget* w) {
        const QPointF global = w == start ? startAt : stopAt;
        for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(
                w, new QMouseEvent(t, at, global, Qt::LeftButton,
                                   t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                   Qt::NoModifier));
    };
    bool sawStop = false;
    {
        TGaugeScope progress(100);
        progress.runInBackground(
            [&] {
                click(start);
                click(stop);
                // However long the window's thread takes to deliver the click on a busy machine.
                for (QDeadlineTimer patience(60000); !stopped && !patience.hasExpired();)
                    std::this_thread::sleep_for(10ms);
                sawStop = stopped;
            },
            stop);
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(sawStop) << "the stop button's click did not reach the running work";
    EXPECT_EQ(starts, 0);
}

}  // namespace

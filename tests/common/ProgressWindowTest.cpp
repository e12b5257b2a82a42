#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "common/progress/gauge.h"

namespace {

using namespace std::chrono_literals;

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

TEST(ProgressScope, AFailureOfTheWorkReachesTheCaller) {
    TGaugeScope progress(3);
    EXPECT_THROW(progress.runInBackground([&] {
        progress.step();
        throw std::runtime_error("the statement failed");
    }),
                 std::runtime_error);
    EXPECT_NE(gauge_f, nullptr);
}

}  // namespace

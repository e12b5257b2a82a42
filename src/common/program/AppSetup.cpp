#include "common/program/AppSetup.h"

#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QLocale>
#include <QSocketNotifier>
#include <QTimer>
#include <atomic>
#include <csignal>
#include <ctime>
#include <system_error>
#include <thread>

#include "common/program/ProgramEnd.h"
#include "platform/ui/WheelGuard.h"

namespace appsetup {

QString version() {
    return QStringLiteral("7.0");
}

namespace {
sigset_t terminationSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&set, sig);
    return set;
}
}  // namespace

void blockTerminationSignals() {
    const sigset_t set = terminationSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

namespace {

// What a test asks for in place of the signal descriptor: "thread" or "timer", as if the
// descriptor, or the descriptor and the thread, could not be made.
QByteArray forcedFallback() {
    return qgetenv("QUORVAN_TEST_SIGNALS");
}

// Hands a taken signal to the main loop, where it ends the program as 종료 does.
void endInTheMainLoop(QObject* app) {
    QMetaObject::invokeMethod(
        app, [] { programend::endOnSignal(); }, Qt::QueuedConnection);
}

// Without a descriptor: a thread of its own waits for the signals, which stay blocked in every
// thread, and hands each one to the main loop. A handler would need them unblocked, and the
// database engine puts its own handler before ours at the first attachment: it would shut the
// connections down under the open windows before the program could end its session.
bool takeOnAThread(QApplication& app, const sigset_t& set) {
    static std::atomic<QObject*> target{nullptr};
    target = &app;
    QObject::connect(&app, &QObject::destroyed, [] { target = nullptr; });
    try {
        std::thread([set] {
            for (;;) {
                int sig = 0;
                if (sigwait(&set, &sig) != 0) continue;
                if (QObject* app = target.load()) endInTheMainLoop(app);
            }
        }).detach();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

// Nor a thread: the signals stay blocked in every thread as well, and a timer of the main loop
// takes those waiting, without waiting itself (a tick of 100 ms while the loop runs). No handler
// ever runs: one would interrupt whatever system call the main thread was in and leave EINTR in
// errno, and the database engine, opening its shared files (at a detach among others), retries
// for as long as errno says EINTR, that is for ever. Nor can the engine's own handler, put in
// place at its first attachment, shut every connection down before the session has ended as
// 종료 ends it.
void takeOnTheTimer(QApplication& app, const sigset_t& set) {
    auto* timer = new QTimer(&app);
    timer->setInterval(100);
    QObject::connect(timer, &QTimer::timeout, &app, [set] {
        const timespec now{0, 0};
        bool any = false;
        while (::sigtimedwait(&set, nullptr, &now) > 0) any = true;
        if (any) programend::endOnSignal();
    });
    timer->start();
}

}  // namespace

void quitOnTerminationSignals(QApplication& app) {
    static bool done = false;
    if (done) return;
    done = true;
    // A caller that did not block them first still gets them here, though not from the threads
    // it started before.
    blockTerminationSignals();
    const sigset_t set = terminationSignals();
    const QByteArray fallback = forcedFallback();
    // Blocked everywhere, the signals wait in the process until this descriptor is read; the
    // notifier reads it on the main thread, in whichever event loop runs, so the ending is the
    // user's own 종료 and not a handler's work in the middle of another thread.
    const int fd = fallback.isEmpty() ? ::signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC) : -1;
    if (fd >= 0) {
        auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &app, [fd] {
            signalfd_siginfo info;
            bool any = false;
            while (::read(fd, &info, sizeof info) == ssize_t(sizeof info)) any = true;
            if (any) programend::endOnSignal();
        });
        return;
    }
    if (fallback != "timer" && takeOnAThread(app, set)) return;
    takeOnTheTimer(app, set);
}

void configure(QApplication& app) {
    app.setApplicationName(QStringLiteral("Quorvan"));
    // Calendars, month and weekday names in Korean whatever the machine's language.
    QLocale::setDefault(QLocale(QLocale::Korean, QLocale::SouthKorea));
    // Nanum Gothic (Debian fonts-nanum) stands where the Windows Korean fonts were.
    const QStringList families = QFontDatabase::families();
    for (const char* f : {"NanumGothic", "NanumBarunGothic", "Nanum Gothic"}) {
        if (families.contains(QString::fromLatin1(f))) {
            QFont font(QString::fromLatin1(f), 9);
            app.setFont(font);
            break;
        }
    }
    // A wheel turn over a box nobody edits scrolls the window instead of changing the record.
    ui::installWheelGuard(&app);
}

}  // namespace appsetup

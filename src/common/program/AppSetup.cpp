#include "common/program/AppSetup.h"

#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QLocale>
#include <QSocketNotifier>
#include <csignal>

#include "common/program/ProgramEnd.h"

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

void quitOnTerminationSignals(QApplication& app) {
    static bool done = false;
    if (done) return;
    done = true;
    // A caller that did not block them first still gets them here, though not from the threads
    // it started before.
    blockTerminationSignals();
    const sigset_t set = terminationSignals();
    // Blocked everywhere, the signals wait in the process until this descriptor is read; the
    // notifier reads it on the main thread, in whichever event loop runs, so the ending is the
    // user's own 종료 and not a handler's work in the middle of another thread.
    const int fd = ::signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    if (fd < 0) return;
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [fd] {
        signalfd_siginfo info;
        bool any = false;
        while (::read(fd, &info, sizeof info) == ssize_t(sizeof info)) any = true;
        if (any) programend::endOnSignal();
    });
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
}

}  // namespace appsetup

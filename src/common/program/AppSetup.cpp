#include "common/program/AppSetup.h"

#include <pthread.h>

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QLocale>
#include <csignal>
#include <thread>

#include "common/program/ProgramEnd.h"

namespace appsetup {

QString version() {
    return QStringLiteral("7.0");
}

void quitOnTerminationSignals(QApplication& app) {
    static bool done = false;
    if (done) return;
    done = true;
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    // Threads started later, the engine's among them, inherit the blocked mask.
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread([set, &app] {
        int sig = 0;
        sigwait(&set, &sig);
        // exit, not quit: quit is ignored until the main event loop runs, so a signal that came
        // while the sign-in or another modal dialog was open left the program running. exit
        // ends every running event loop, and the end is recorded so that nothing goes on to
        // show the main window; the data file is closed on the way out.
        QMetaObject::invokeMethod(
            &app, [] { programend::endProgram(); }, Qt::QueuedConnection);
    }).detach();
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

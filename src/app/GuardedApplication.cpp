#include "app/GuardedApplication.h"

#include <QDebug>

#include "platform/db/DbError.h"
#include "platform/ui/MessageBox.h"

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        const std::exception_ptr escaped = std::current_exception();
        if (!db::answerableEscape(escaped)) {
            // A logic error or a failed allocation: the program's state cannot be trusted, and
            // going on could write it into the data file. It ends, as without this guard.
            qCritical("an exception that leaves the program's state unknown escaped a handler");
            std::terminate();
        }
        answerEscaped(escaped);
    }
    return false;
}

void GuardedApplication::answerEscaped(std::exception_ptr escaped) {
    static bool answering = false;
    const QString lead = QStringLiteral("작업을 끝내지 못했습니다.");
    QString text = lead, details;
    try {
        std::rethrow_exception(escaped);
    } catch (const std::exception& e) {
        text = db::userText(lead, e);
        details = db::details(e);
    } catch (...) {
    }
    qWarning().noquote() << "an exception escaped a handler:" << text << details;
    // A failure while the message is shown is logged only: the box is not stacked on itself.
    if (answering) return;
    answering = true;
    ui::error(text, details);
    answering = false;
}

#include "app/GuardedApplication.h"

#include <QDebug>

#include "platform/db/DbError.h"
#include "platform/ui/MessageBox.h"

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        answerEscaped(std::current_exception());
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

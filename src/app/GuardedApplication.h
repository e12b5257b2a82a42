#pragma once
// The program's application object. Every window catches the errors of its own searches, loads
// and saves and says in Korean what failed; this is the last resort behind them: an exception that
// a handler still lets escape into the event loop is answered in Korean where it arrives, and the
// program goes on with every open window, rather than ending in std::terminate: a database or
// another runtime error (db::answerableEscape). A logic error, a failed allocation or anything
// else ends the program there, its state being unknown.

#include <QApplication>
#include <exception>

class GuardedApplication : public QApplication {
  public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // The message for an exception that escaped a handler: its Korean text, the engine's own
    // text in the details.
    static void answerEscaped(std::exception_ptr escaped);
};

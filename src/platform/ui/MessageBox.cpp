/*
 * Sends each message and modal dialog either to the installed handler or to a real Qt window. The
 * four public message functions go through ask(), which hands the text to the handler if there is
 * one, and otherwise builds a box, runs it and turns the clicked button into an Answer. runModal()
 * makes the same choice for dialogs. Both paths depend on one shared pointer, which ScopedHandler
 * sets and restores.
 */
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>

#include "platform/ui/ClosingClick.h"

namespace ui {

namespace {
// Null means real windows are shown. The pointer is not owned, so a handler must outlive its
// ScopedHandler.
Handler* current = nullptr;

QWidget* parentWidget() {
    // Null when no window of the application is active; the box then opens without a parent.
    return QApplication::activeWindow();
}

QString title() {
    const QString t = QApplication::applicationDisplayName();
    return t.isEmpty() ? QStringLiteral("Quorvan") : t;
}

// A box closed by a click leaves the rest of that click to nobody.
void exec(QMessageBox& box) {
    runWatchingClosingClick(&box, [&box] { return box.exec(); });
}

Answer ask(MessageKind kind, const QString& text, const QString& details = QString()) {
    if (current) return current->message(kind, text, details);
    QMessageBox box(parentWidget());
    box.setWindowTitle(title());
    box.setText(text);
    if (!details.isEmpty()) box.setDetailedText(details);
    switch (kind) {
        case MessageKind::Information:
            box.setIcon(QMessageBox::Information);
            box.addButton(QStringLiteral("확인"), QMessageBox::AcceptRole);
            exec(box);
            return Answer::Ok;
        case MessageKind::InformationYes: {
            box.setIcon(QMessageBox::Information);
            QPushButton* yes = box.addButton(QStringLiteral("예"), QMessageBox::YesRole);
            box.setEscapeButton(static_cast<QAbstractButton*>(nullptr));
            exec(box);
            return box.clickedButton() == yes ? Answer::Yes : Answer::Closed;
        }
        case MessageKind::Confirmation: {
            box.setIcon(QMessageBox::Question);
            QPushButton* yes = box.addButton(QStringLiteral("예"), QMessageBox::YesRole);
            QPushButton* no = box.addButton(QStringLiteral("아니오"), QMessageBox::NoRole);
            // Enter answers Yes, while Escape or closing the box answers No, so dismissing a
            // question does not confirm it.
            box.setDefaultButton(yes);
            box.setEscapeButton(no);
            exec(box);
            return box.clickedButton() == yes ? Answer::Yes : Answer::No;
        }
        case MessageKind::Error:
            box.setIcon(QMessageBox::Critical);
            box.addButton(QStringLiteral("확인"), QMessageBox::AcceptRole);
            exec(box);
            return Answer::Ok;
    }
    return Answer::Closed;
}
}  // namespace

void information(const QString& text, const QString& details) {
    ask(MessageKind::Information, text, details);
}
bool informationYes(const QString& text) {
    // Only Yes gives true: a handler that answers Ok counts as not pressed.
    return ask(MessageKind::InformationYes, text) == Answer::Yes;
}
bool confirm(const QString& text) {
    return ask(MessageKind::Confirmation, text) == Answer::Yes;
}
void error(const QString& text, const QString& details) {
    ask(MessageKind::Error, text, details);
}

int runModal(QDialog* dialog) {
    // A click that closes the dialog never acts on the window under it; a test's handler that
    // clicks the dialog closed is watched as the user's click is.
    return runWatchingClosingClick(dialog, [dialog] {
        return current ? current->modal(dialog) : dialog->exec();
    });
}

// Scopes nest and must end in reverse order: with B installed inside A, ending B restores A, and
// ending A restores what preceded it.
ScopedHandler::ScopedHandler(Handler* h) : prev_(current) {
    current = h;
}
ScopedHandler::~ScopedHandler() {
    current = prev_;
}

}  // namespace ui

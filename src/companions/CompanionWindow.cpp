/*
 * Loads the window's content at the first show event and lets busy() decide whether a close
 * request or Esc may close it.
 */
#include "companions/CompanionWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QShowEvent>

void CompanionWindow::showFirstTime() {
    if (shown_) return;
    // Set before FormShow, so a show event raised inside it does not load again.
    shown_ = true;
    FormShow();
}

void CompanionWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    showFirstTime();
}

void CompanionWindow::closeEvent(QCloseEvent* event) {
    if (busy()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void CompanionWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        if (busy())
            stopWork();
        else
            close();
        return;
    }
    QWidget::keyPressEvent(event);
}

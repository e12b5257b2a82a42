#include "companions/CompanionWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>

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

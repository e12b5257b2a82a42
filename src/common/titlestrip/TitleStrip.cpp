/*
 * Builds a title label and an action button as children of the given parent, which deletes them;
 * placing them in a layout is left to the caller.
 */
#include "common/titlestrip/TitleStrip.h"

#include <QFont>
#include <QLabel>
#include <QToolButton>

namespace titlestrip {

QLabel* titleLabel(const QString& title, QWidget* parent) {
    auto* lab_title = new QLabel(title, parent);
    lab_title->setObjectName(QStringLiteral("lab_title"));
    QFont tf(QStringLiteral("굴림"));
    tf.setPointSize(12);
    tf.setBold(true);
    lab_title->setFont(tf);
    lab_title->setStyleSheet(
        QStringLiteral("QLabel { background: #e4e4e4; color: black; border-left: 4px solid #1c2f7a;"
                       " border-right: 4px solid #1c2f7a; padding: 2px 10px; }"));
    return lab_title;
}

QToolButton* stripButton(QWidget* parent, QAction* action, const char* name) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    // The button takes text, enabled state and click handling from the action, so later changes to
    // the action show here too.
    b->setDefaultAction(action);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setMinimumWidth(60);
    return b;
}

}  // namespace titlestrip

#include "common/window/TitleStrip.h"

#include <QAction>
#include <QLabel>
#include <QToolButton>

namespace titlestrip {

QLabel* titleLabel(const QString& text, QWidget* parent) {
    auto* lab = new QLabel(text, parent);
    lab->setObjectName(QStringLiteral("lab_title"));
    QFont tf(QStringLiteral("굴림"));
    tf.setPointSize(12);
    tf.setBold(true);
    lab->setFont(tf);
    return lab;
}

QToolButton* actionButton(QWidget* parent, QAction* action, const char* name) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setDefaultAction(action);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setMinimumWidth(60);
    return b;
}

}  // namespace titlestrip

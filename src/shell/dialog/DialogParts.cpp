/*
 * Builds labels and buttons that their parent widget owns and deletes.
 */
#include "shell/dialog/DialogParts.h"

#include <QLabel>
#include <QPushButton>

namespace dialogparts {

QLabel* heading(const QString& text, QWidget* parent) {
    auto* head = new QLabel(text, parent);
    QFont f = head->font();
    f.setBold(true);
    f.setPixelSize(16);
    head->setFont(f);
    return head;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // Buttons in a QDialog are auto-default unless this is switched off, and Enter would press
    // one.
    b->setAutoDefault(false);
    return b;
}

}  // namespace dialogparts

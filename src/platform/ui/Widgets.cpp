/*
 * Builds ready-configured Qt widgets for windows to place and connect. Each new object gets a Qt
 * parent, which owns it, and the caller receives a plain pointer. Captions double as lookup keys:
 * commonIcon picks the icon from the caption, so rewording one can lose its icon.
 */
#include "platform/ui/Widgets.h"

#include <QAction>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "platform/ui/WidgetsLook.h"

namespace ui {

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    b->setIcon(commonIcon(caption));
    return b;
}

QLineEdit* lineEdit(QWidget* parent, const QString& name, int maxLength) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    // A limit of 0 passed on to Qt would block all typing, so Qt's own default stays.
    if (maxLength > 0) e->setMaxLength(maxLength);
    return e;
}

// The keys act across the whole window, so a second column in it would make F1 to F4 ambiguous.
RecordButtons recordButtons(QWidget* parent, QBoxLayout* row, const char* addName) {
    RecordButtons b;
    auto* side = new QVBoxLayout;
    b.add = button(parent, addName, QStringLiteral("등록"));
    b.add->setShortcut(QKeySequence(Qt::Key_F2));
    b.edit = button(parent, "btn_edt", QStringLiteral("수정"));
    b.edit->setShortcut(QKeySequence(Qt::Key_F3));
    b.remove = button(parent, "btn_del", QStringLiteral("삭제"));
    b.remove->setShortcut(QKeySequence(Qt::Key_F4));
    b.help = button(parent, "btn_help", QStringLiteral("Help"));
    b.help->setShortcut(QKeySequence(Qt::Key_F1));
    for (QPushButton* p : {b.add, b.edit, b.remove}) side->addWidget(p);
    // The stretch takes the spare height, which pushes Help down.
    side->addStretch(1);
    side->addWidget(b.help);
    row->addLayout(side);
    return b;
}

QLabel* titleLabel(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QStringLiteral("lab_title"));
    QFont f = l->font();
    f.setBold(true);
    f.setPixelSize(18);
    l->setFont(f);
    return l;
}

QToolButton* dropDownArrow(QWidget* parent, const char* name) {
    auto* arrow = new QToolButton(parent);
    arrow->setObjectName(QString::fromLatin1(name));
    arrow->setArrowType(Qt::DownArrow);
    arrow->setPopupMode(QToolButton::InstantPopup);
    // setMenu takes no ownership; the arrow as parent deletes the menu.
    arrow->setMenu(new QMenu(arrow));
    return arrow;
}

QAction* menuAction(QMenu* menu, const char* name, const QString& caption) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    a->setIcon(commonIcon(caption));
    return a;
}

void keepSearchFieldReadable(QLineEdit* edit) {
    // Measured in the font set at the call: a 13-pixel syllable gives 13 * 10 + 12 = 142.
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("가")) * 10 + 12);
}

void setProgramTitle(const QString& title) {
    QCoreApplication::setApplicationName(title);
}

}  // namespace ui

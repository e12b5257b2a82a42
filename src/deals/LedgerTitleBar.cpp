#include "deals/LedgerTitleBar.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "platform/ui/Widgets.h"

namespace deals {

namespace {
using ui::button;
}  // namespace

LedgerTitleBar makeLedgerTitleBar(QWidget* parent, const QString& caption) {
    LedgerTitleBar t;
    t.frame = new QFrame(parent);
    t.frame->setObjectName(QStringLiteral("pnl_title"));
    t.frame->setStyleSheet(QStringLiteral("#pnl_title { background: white; }"));
    t.layout = new QHBoxLayout(t.frame);
    t.layout->setContentsMargins(6, 2, 6, 2);
    t.title = ui::titleLabel(caption, t.frame);
    t.layout->addWidget(t.title);
    t.layout->addStretch(1);
    t.myung = button(t.frame, "btn_myung", QStringLiteral("거래명세서"));
    t.tax = button(t.frame, "btn_tax", QStringLiteral("세금계산서"));
    t.print = button(t.frame, "btn_print", QStringLiteral("출력"));
    t.excel = button(t.frame, "btn_excel", QStringLiteral("엑셀"));
    t.close = button(t.frame, "ac_ext", QStringLiteral("닫기"));
    t.close->setShortcut(QKeySequence(Qt::Key_Escape));
    for (QPushButton* b : {t.myung, t.tax}) {
        b->setEnabled(false);  // statements and invoices come with their forms
        t.layout->addWidget(b);
    }
    t.layout->addWidget(t.print);
    t.printMenu = addDropDown(t, "btn_print_menu");
    return t;
}

QMenu* addDropDown(const LedgerTitleBar& bar, const char* name) {
    QToolButton* arrow = ui::dropDownArrow(bar.frame, name);
    bar.layout->addWidget(arrow);
    return arrow->menu();
}

}  // namespace deals

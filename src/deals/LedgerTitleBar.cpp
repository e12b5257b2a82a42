#include "deals/LedgerTitleBar.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <tuple>

#include "common/program/ProgramState.h"
#include "masterdata/MasterImportWindow.h"
#include "platform/ui/MessageBox.h"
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

bool runLedgerImport(const QString& className, QWidget* ledger) {
    if (programState().permission_ins == u"N") {
        ui::information(QStringLiteral("입력 권한이 없습니다."));
        return false;
    }
    if (runImportWindow(className, ledger)) return true;
    ui::information(QStringLiteral("[엑셀 가져오기] 창은 아직 사용할 수 없습니다."));
    return false;
}

void addImportMenu(QMenu* excelMenu, QWidget* ledger, const char* discountAction,
                   const std::function<void()>& after) {
    QMenu* importMenu = excelMenu->addMenu(QStringLiteral("가져오기"));
    importMenu->setObjectName(QStringLiteral("mnu_import"));
    const std::tuple<const char*, const char*, const char*> entries[] = {
        {"ac_ExcelSaleImport", "거래", "Tsale_import_f"},
        {"ac_ExcelCollectionImport", "결제", "Tcollection_import_f"},
        {discountAction, "할인", "TDiscountImport_f"},
    };
    for (const auto& [name, caption, className] : entries) {
        const QString cls = QString::fromLatin1(className);
        QObject::connect(ui::menuAction(importMenu, name, QString::fromUtf8(caption)),
                         &QAction::triggered, ledger, [cls, ledger, after] {
                             if (runLedgerImport(cls, ledger) && after) after();
                         });
    }
}

}  // namespace deals

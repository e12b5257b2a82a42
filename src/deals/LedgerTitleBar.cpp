/*
 * Builds the title bar of a ledger and connects its statement, invoice and import entries.
 * makeLedgerTitleBar has to run before addHandOverMenus, which fills the menus made there and
 * enables the two buttons left disabled. What differs between ledgers comes in as callbacks, which
 * are called at the click, so they see the choice as it stands then. Forms are opened by class
 * name and get their context from programState() or from a request object, both set before the
 * form runs.
 */
#include "deals/LedgerTitleBar.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <tuple>

#include "common/data/dbmdl.h"
#include "common/lookup/LookupRun.h"
#include "common/program/ProgramState.h"
#include "common/program/ProviderBranch.h"
#include "common/rights/WorkRights.h"
#include "deals/LedgerStatements.h"
#include "masterdata/MasterImportWindow.h"
#include "platform/os/OpenUrl.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Widgets.h"

namespace deals {

namespace {
using ui::button;
}  // namespace

LedgerTitleBar makeLedgerTitleBar(QWidget* parent, const QString& caption) {
    // The struct only points to the widgets: the frame belongs to parent and the rest to the
    // frame, so copies of the struct are cheap but must not be used after the bar is destroyed.
    LedgerTitleBar t;
    t.frame = new QFrame(parent);
    t.frame->setObjectName(QStringLiteral("pnl_title"));
    t.frame->setStyleSheet(QStringLiteral("#pnl_title { background: white; }"));
    t.layout = new QHBoxLayout(t.frame);
    t.layout->setContentsMargins(6, 2, 6, 2);
    t.title = ui::titleLabel(caption, t.frame);
    t.layout->addWidget(t.title);
    // The stretch takes up the free width, so whatever is added later stands at the right end.
    t.layout->addStretch(1);
    t.myung = button(t.frame, "btn_myung", QStringLiteral("거래명세서"));
    t.tax = button(t.frame, "btn_tax", QStringLiteral("세금계산서"));
    t.print = button(t.frame, "btn_print", QStringLiteral("출력"));
    t.excel = button(t.frame, "btn_excel", QStringLiteral("엑셀"));
    t.close = button(t.frame, "ac_ext", QStringLiteral("닫기"));
    t.close->setShortcut(QKeySequence(Qt::Key_Escape));
    // Disabled until the ledger gives them their actions (addHandOverMenus).
    t.myung->setEnabled(false);
    // addDropDown appends at the end of the layout, so each arrow has to be made directly after
    // its button is added, or it would stand beside another one.
    t.layout->addWidget(t.myung);
    t.myungMenu = addDropDown(t, "btn_myung_menu");
    t.tax->setEnabled(false);
    t.layout->addWidget(t.tax);
    t.taxMenu = addDropDown(t, "btn_tax_menu");
    t.layout->addWidget(t.print);
    t.printMenu = addDropDown(t, "btn_print_menu");
    return t;
}

QMenu* addDropDown(const LedgerTitleBar& bar, const char* name) {
    QToolButton* arrow = ui::dropDownArrow(bar.frame, name);
    bar.layout->addWidget(arrow);
    // The menu is the arrow's own, so it lasts as long as the arrow does.
    return arrow->menu();
}

bool runLedgerImport(const QString& className, QWidget* ledger) {
    if (!workrights::mayInsert()) return false;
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
        // The click comes long after the loop, and a structured binding cannot be captured by a
        // lambda before C++20, so the class name is copied into a string of its own.
        const QString cls = QString::fromLatin1(className);
        QObject::connect(ui::menuAction(importMenu, name, QString::fromUtf8(caption)),
                         &QAction::triggered, ledger, [cls, ledger, after] {
                             // after is skipped when the import was refused or had no window, and
                             // it may be empty.
                             if (runLedgerImport(cls, ledger) && after) after();
                         });
    }
}

namespace {

// A form of a later subsystem by class name; the user is told when it does not exist yet.
bool runForm(const QString& className, const QString& caption, QWidget* ledger) {
    if (lookup::run(className, ledger)) return true;
    ui::information(QStringLiteral("[%1] 창은 아직 사용할 수 없습니다.").arg(caption));
    return false;
}

// False, the user told in the box the action's refusal takes, when he may not enter deals.
bool allowed(LedgerAction action) {
    switch (refusal(action, programState())) {
        case RefusalBox::None:
            return true;
        case RefusalBox::Error:
            ui::error(noRightMessage());
            return false;
        case RefusalBox::Information:
            ui::information(noRightMessage());
            return false;
    }
    // Reached only by a value outside the enum; it refuses, so an unexpected answer does not let
    // the user through.
    return false;
}

void openSettings(const QString& opFrm3, const QString& caption, QWidget* ledger) {
    // Set before the form is run, so that the value is already there while it opens.
    programState().op_frm3 = opFrm3;
    runForm(QStringLiteral("TSetting_f"), caption, ledger);
}

void orderPage(QMenu* menu, const char* name, const QString& caption, const char* page) {
    // The lambda keeps the bare pointer, so page must be a string that lives as long as the
    // program, such as the literals passed below.
    QObject::connect(ui::menuAction(menu, name, caption), &QAction::triggered, menu, [page] {
        os::openUrl(
            QStringLiteral("https://www.quorvan.co.kr/order/%1.html").arg(QLatin1String(page)));
    });
}

}  // namespace

// The lambdas hold copies of h, so the caller's object may go, but whatever its callbacks refer to
// must live as long as the ledger; the connections end with the ledger. Call it once per bar: a
// second call would add every entry again and make one button click trigger two actions.
void addHandOverMenus(const LedgerTitleBar& bar, QWidget* ledger, const LedgerHandOver& h) {
    // 거래명세서
    QMenu* m = bar.myungMenu;
    QAction* single = ui::menuAction(m, "ac_myungse", QStringLiteral("건별 거래명세서"));
    // No right is asked here, unlike in the other entries; that is left to the callback, and
    // printChosenStatement does it.
    QObject::connect(single, &QAction::triggered, ledger, [h] {
        if (h.single) h.single();
    });
    QObject::connect(ui::menuAction(m, "ac_myungse2", QStringLiteral("선택 거래명세서")),
                     &QAction::triggered, ledger, [h, ledger] {
                         if (!allowed(LedgerAction::SelectionStatement)) return;
                         programState().frm = h.caller;
                         programState().click = QStringLiteral("button");
                         statement::SelectionOpenRequest r;
                         if (h.selection) r = h.selection();
                         // Set after the callback, whose result replaces the whole request.
                         // Without a callback the window still learns its opener.
                         r.opener = h.caller;
                         // The request is left for the window to pick up, so it must be set before
                         // the window runs.
                         statement::setSelectionRequest(r);
                         runForm(QStringLiteral("TInvoiceSelect_f"),
                                 QStringLiteral("거래명세서 선택 발행"), ledger);
                         // A request the window did not take must not reach a later one.
                         statement::takeSelectionRequest();
                     });
    QObject::connect(ui::menuAction(m, "ac_myungse3", QStringLiteral("일괄 거래명세서")),
                     &QAction::triggered, ledger, [ledger] {
                         if (!allowed(LedgerAction::BatchStatement)) return;
                         runForm(QStringLiteral("TBatchInvioce_f"),
                                 QStringLiteral("거래명세서 일괄 발행"), ledger);
                     });
    m->addSeparator();
    QObject::connect(ui::menuAction(m, "ac_myungsetting", QStringLiteral("거래명세서 설정")),
                     &QAction::triggered, ledger, [ledger] {
                         openSettings(QStringLiteral("myungsetting"),
                                      QStringLiteral("거래명세서 설정"), ledger);
                     });
    m->addSeparator();
    orderPage(m, "ac_myungorder", QStringLiteral("거래명세서 양식지 주문"), "statement");
    // The button triggers the menu's action instead of having its own handler, so both ways run
    // the same code.
    QObject::connect(bar.myung, &QPushButton::clicked, single, &QAction::trigger);
    bar.myung->setEnabled(true);

    // 세금계산서: the invoices of the chosen deal, then the batch invoices.
    QMenu* t = bar.taxMenu;
    QMenu* chosen = t->addMenu(QStringLiteral("선택된 거래 발급"));
    chosen->setObjectName(QStringLiteral("mnu_tax_chosen"));
    // All four entries for the chosen deal run through here. exempt picks 계산서 over 세금계산서,
    // electronic picks the provider's way over the paper form: (true, false) gives the caption
    // 종이계산서 and opens kExemptForm.
    auto chosenInvoice = [h, ledger](bool exempt, bool electronic) {
        if (!allowed(LedgerAction::ChosenInvoice)) return;
        // A ledger that gives no hasCustomer callback skips this check.
        if (h.hasCustomer && !h.hasCustomer()) {
            ui::information(QStringLiteral("거래처를 선택한 후 작업을 진행하시오."));
            return;
        }
        const QString caption =
            electronic ? (exempt ? QStringLiteral("전자계산서") : QStringLiteral("전자세금계산서"))
                       : (exempt ? QStringLiteral("종이계산서") : QStringLiteral("종이세금계산서"));
        // The request is built when a form is really about to open. frm and click are read from
        // the program state at that moment and written over what the callback gave, so the state
        // has to be set before open is called. The ledger is refreshed only after a form has run,
        // not when none was available.
        auto open = [h, ledger, caption](const QString& className) {
            invoice::InvoiceOpenRequest r;
            if (h.invoiceRequest) r = h.invoiceRequest();
            r.frm = programState().frm;
            r.click = programState().click;
            if (!invoice::runInvoiceForm(className, r, ledger)) {
                ui::information(QStringLiteral("[%1] 창은 아직 사용할 수 없습니다.").arg(caption));
                return;
            }
            if (h.refresh) h.refresh();
        };
        // Must come before both ways below, since open copies frm into the request.
        programState().frm = h.caller;
        if (!electronic) {
            if (exempt) programState().click = QStringLiteral("button");
            open(exempt ? invoice::kExemptForm : invoice::kTaxForm);
            return;
        }
        // The electronic way opens no form directly: issueElectronic gets one opener for invoice
        // forms and one for settings forms, each taking the class name to open.
        provider::Openers openers;
        openers.invoice = open;
        openers.settings = [ledger](const QString& className) {
            // Only TSetting_f gets its page through op_frm3; for the other settings forms the
            // value is left alone.
            if (className == u"TSetting_f") programState().op_frm3 = QStringLiteral("edi");
            // This caption is the settings form's own, not the invoice caption outside, and serves
            // the message shown when the form cannot be opened.
            const QString caption =
                className == u"Tsmileedi_setting_f"  ? QStringLiteral("SmileEDI 사용 설정")
                : className == u"Thiworks_setting_f" ? QStringLiteral("Hiworks 연동 설정")
                                                     : QStringLiteral("환경설정");
            runForm(className, caption, ledger);
        };
        provider::issueElectronic(dbmdl_f, exempt,
                                  exempt ? provider::exemptTexts() : provider::taxTexts(), openers);
    };
    QObject::connect(ui::menuAction(chosen, "ac_tax_edi", QStringLiteral("전자세금계산서")),
                     &QAction::triggered, ledger, [chosenInvoice] { chosenInvoice(false, true); });
    QObject::connect(ui::menuAction(chosen, "ac_bil_edi", QStringLiteral("전자계산서")),
                     &QAction::triggered, ledger, [chosenInvoice] { chosenInvoice(true, true); });
    chosen->addSeparator();
    QAction* paperTax = ui::menuAction(chosen, "ac_tax", QStringLiteral("종이세금계산서"));
    QObject::connect(paperTax, &QAction::triggered, ledger,
                     [chosenInvoice] { chosenInvoice(false, false); });
    QObject::connect(ui::menuAction(chosen, "ac_bil", QStringLiteral("종이계산서")),
                     &QAction::triggered, ledger, [chosenInvoice] { chosenInvoice(true, false); });

    QMenu* batch = t->addMenu(QStringLiteral("일괄 발급"));
    batch->setObjectName(QStringLiteral("mnu_tax_batch"));
    auto batchInvoice = [h, ledger](const QString& className, const QString& caption) {
        if (!allowed(LedgerAction::BatchInvoice)) return;
        // The refresh depends on the form having run; a missing window leaves the ledger as it is.
        if (runForm(className, caption, ledger) && h.refresh) h.refresh();
    };
    const std::tuple<const char*, const char*, const char*> batches[] = {
        {"ac_batchtax", "전자세금계산서", "TBatchTax_f"},
        {"ac_batchEtax", "전자계산서", "TBatchTaxE_f"},
        {nullptr, nullptr, nullptr},
        {"ac_batchtaxpaper", "종이세금계산서", "TBatchTaxPaper_f"},
        {"ac_batchEtaxpaper", "종이계산서", "TBatchTaxEPaper_f"},
    };
    for (const auto& [name, caption, className] : batches) {
        // The entry without a name stands for the separator between electronic and paper invoices.
        // It has to be caught here, before its null texts are turned into strings.
        if (!name) {
            batch->addSeparator();
            continue;
        }
        const QString cls = QString::fromLatin1(className);
        // The menu shows the short caption, while the message for a missing window uses the long
        // one, such as "전자세금계산서 일괄 발급".
        const QString cap = QString::fromUtf8(caption) + QStringLiteral(" 일괄 발급");
        QObject::connect(ui::menuAction(batch, name, QString::fromUtf8(caption)),
                         &QAction::triggered, ledger,
                         [batchInvoice, cls, cap] { batchInvoice(cls, cap); });
    }
    t->addSeparator();
    QObject::connect(ui::menuAction(t, "ac_taxsetting", QStringLiteral("[세금]계산서 설정")),
                     &QAction::triggered, ledger, [ledger] {
                         openSettings(QStringLiteral("taxsetting"),
                                      QStringLiteral("[세금]계산서 설정"), ledger);
                     });
    t->addSeparator();
    orderPage(t, "ac_taxorder", QStringLiteral("세금계산서 양식지 주문"), "taxinvoice");
    orderPage(t, "ac_bilorder", QStringLiteral("계산서 양식지 주문"), "invoice");
    // The button stands for the paper tax invoice, although the electronic one is the first entry
    // of the menu.
    QObject::connect(bar.tax, &QPushButton::clicked, paperTax, &QAction::trigger);
    bar.tax->setEnabled(true);
}

}  // namespace deals

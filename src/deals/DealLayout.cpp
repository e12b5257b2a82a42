// The deal form's widgets: the header, the customer block, the three tabs and their action
// bars, and the wiring of every control to the form's operations.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "common/code/BusinessNumberBox.h"
#include "common/data/AsLoaded.h"
#include "common/data/SettingValue.h"
#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/deal/DealKind.h"
#include "common/deal/InvoiceMark.h"
#include "common/deal/InvoiceOpenRequest.h"
#include "common/deal/StatementPrinter.h"
#include "common/grid/GridColumns.h"
#include "common/lookup/CustomerQuery.h"
#include "common/lookup/LookupRun.h"
#include "common/money/LineAmounts.h"
#include "common/program/ProgramState.h"
#include "common/program/ProviderBranch.h"
#include "deals/Deal.h"
#include "deals/DealFormParts.h"
#include "deals/DealStore.h"
#include "deals/KindCaption.h"
#include "lookups/ProductChoice.h"
#include "platform/db/DbError.h"
#include "platform/db/Rows.h"
#include "platform/money/Rounding.h"
#include "platform/money/Won.h"
#include "platform/os/OpenUrl.h"
#include "platform/text/CodePage.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FigureFit.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/NumberBox.h"

using namespace dealform;

namespace {

// The grid comes back without columns; each tab builder adds its own through data(), in the order
// of the matching enum in DealFormParts.h. The parent given here owns the grid, so no caller
// deletes it.
ui::GridView* makeGrid(QWidget* parent, const char* name) {
    auto* v = new ui::GridView(parent);
    v->setObjectName(QString::fromLatin1(name));
    v->setShowGroupByBox(false);
    v->setShowIndicator(true);
    return v;
}

}  // namespace

// Builds the form from top to bottom, then registers it for the lookups, wires the controls and
// only then opens the deal. The order matters: connectActions() uses the boxes of all three tabs,
// and FormShow() runs on a form whose boxes and connections are complete. The widgets are children
// of the form or of one of its panels, so Qt deletes them with it.
TDeal_f::TDeal_f(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Deal_f"));
    Deal_f = this;
    // Wide enough for the customer row to show a whole code and balance beside some of the name.
    resize(1000, 680);
    auto button = [&](const char* name, const QString& caption, QWidget* owner = nullptr) {
        auto* b = new QPushButton(caption, owner ? owner : this);
        b->setObjectName(QString::fromLatin1(name));
        // In a dialog a push button is auto-default unless told otherwise, and Enter in a line
        // edit would then click one. Here Enter has its own meaning in the boxes, moving on or
        // opening a search, so the push buttons switch it off.
        b->setAutoDefault(false);
        return b;
    };
    auto line = [&](const char* name, bool readOnly = false, QWidget* owner = nullptr) {
        auto* e = new QLineEdit(owner ? owner : this);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(readOnly);
        return e;
    };
    auto moneyBox = [&](const char* name, bool readOnly = false, QWidget* owner = nullptr) {
        auto* m = new ui::MoneyBox(owner ? owner : this);
        m->setObjectName(QString::fromLatin1(name));
        m->setReadOnly(readOnly);
        m->setAlignment(Qt::AlignRight);
        return m;
    };

    auto* v = new QVBoxLayout(this);
    // Title bar: the kind caption on its coloured bar, then the actions.
    auto* top = new QHBoxLayout;
    lab_gerae = deals::kindCaption(QString(), this);
    top->addWidget(lab_gerae);
    top->addStretch(1);
    btn_help = button("btn_help", QStringLiteral("도움말"));
    btn_help->setShortcut(QKeySequence(Qt::Key_F1));
    btn_myungse = button("btn_myungse", QStringLiteral("거래명세서"));
    // Makes an action of the form itself. addAction() ties its key to the form, so F9 works
    // although ac_myungse is in no menu, and F10 and F11 work while tax_menu is closed. The two
    // electronic invoices pass an empty key and get no shortcut.
    auto handOver = [&](const char* name, const QString& caption, const QString& key) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty()) a->setShortcut(QKeySequence(key));
        addAction(a);
        return a;
    };
    ac_myungse = handOver("ac_myungse", QStringLiteral("거래명세서"), QStringLiteral("F9"));
    ac_tax = handOver("ac_tax", QStringLiteral("종이세금계산서"), QStringLiteral("F10"));
    ac_bil = handOver("ac_bil", QStringLiteral("종이계산서"), QStringLiteral("F11"));
    ac_tax_edi = handOver("ac_tax_edi", QStringLiteral("전자세금계산서"), QString());
    ac_bil_edi = handOver("ac_bil_edi", QStringLiteral("전자계산서"), QString());
    btn_myungse->setToolTip(QStringLiteral("거래명세서 (F9)"));
    btn_tax = new QToolButton(this);
    btn_tax->setObjectName(QStringLiteral("btn_tax"));
    btn_tax->setText(QStringLiteral("세금계산서"));
    btn_tax->setToolTip(QStringLiteral("종이세금계산서 (F10)"));
    // A click on the button itself runs ac_tax, the paper tax invoice; only the arrow beside it
    // opens the menu with all four invoice actions.
    btn_tax->setPopupMode(QToolButton::MenuButtonPopup);
    tax_menu = new QMenu(btn_tax);
    tax_menu->setObjectName(QStringLiteral("tax_menu"));
    for (QAction* a : {ac_tax, ac_bil, ac_tax_edi, ac_bil_edi}) tax_menu->addAction(a);
    btn_tax->setMenu(tax_menu);
    btn_close = button("btn_close", QStringLiteral("취소닫기"));
    btn_ext = new QToolButton(this);
    btn_ext->setObjectName(QStringLiteral("btn_ext"));
    btn_ext->setText(QStringLiteral("완료닫기"));
    btn_ext->setPopupMode(QToolButton::MenuButtonPopup);
    ext_menu = new QMenu(btn_ext);
    QAction* continueAction = ext_menu->addAction(QStringLiteral("완료연속(&S)"));
    continueAction->setObjectName(QStringLiteral("ac_continue"));
    continueAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    QAction* extAction = ext_menu->addAction(QStringLiteral("완료닫기"));
    extAction->setObjectName(QStringLiteral("ac_ext"));
    btn_ext->setMenu(ext_menu);
    for (QWidget* w :
         std::initializer_list<QWidget*>{btn_help, btn_myungse, btn_tax, btn_close, btn_ext})
        top->addWidget(w);
    v->addLayout(top);

    // Date and employee.
    auto* row1 = new QHBoxLayout;
    auto* gbDate = new QGroupBox(QStringLiteral("거래일자"), this);
    auto* dateRow = new QHBoxLayout(gbDate);
    dte_date = new ui::DateBox(gbDate);
    dte_date->setObjectName(QStringLiteral("dte_date"));
    edt_week = line("edt_week", true, gbDate);
    edt_week->setMaximumWidth(90);
    dateRow->addWidget(dte_date);
    dateRow->addWidget(edt_week);
    row1->addWidget(gbDate);
    auto* gbDamdang = new QGroupBox(QStringLiteral("담당사원"), this);
    auto* daRow = new QHBoxLayout(gbDamdang);
    daRow->addWidget(new QLabel(QStringLiteral("사원명"), gbDamdang));
    edt_damdang = line("edt_damdang", false, gbDamdang);
    btn_damdangFind = button("btn_damdangFind", QStringLiteral("..."), gbDamdang);
    btn_damdangFind->setMaximumWidth(28);
    daRow->addWidget(edt_damdang);
    daRow->addWidget(btn_damdangFind);
    daRow->addWidget(new QLabel(QStringLiteral("코드"), gbDamdang));
    edt_dacode = line("edt_dacode", false, gbDamdang);
    edt_dacode->setMaximumWidth(90);
    daRow->addWidget(edt_dacode);
    btn_DamdangClear = button("btn_DamdangClear", QStringLiteral("지움"), gbDamdang);
    daRow->addWidget(btn_DamdangClear);
    edt_da_hand = line("edt_da_hand", true, gbDamdang);
    edt_da_hand->hide();
    row1->addWidget(gbDamdang, 1);
    v->addLayout(row1);

    // Customer, collapsed to its first line; expanded it shows what the statement prints.
    gb_customer = new QGroupBox(QStringLiteral("거래처(거래명세서 설정)"), this);
    gb_customer->setObjectName(QStringLiteral("gb_customer"));
    auto* cv = new QVBoxLayout(gb_customer);
    auto* cuRow = new QHBoxLayout;
    auto label = [&](const QString& t, QWidget* owner) { return new QLabel(t, owner); };
    cuRow->addWidget(label(QStringLiteral("거래처명"), gb_customer));
    edt_customer = line("edt_customer", false, gb_customer);
    btn_customerFind = button("btn_customerFind", QStringLiteral("..."), gb_customer);
    btn_customerFind->setMaximumWidth(28);
    cuRow->addWidget(edt_customer, 2);
    cuRow->addWidget(btn_customerFind);
    cuRow->addWidget(label(QStringLiteral("코드"), gb_customer));
    edt_cucode = line("edt_cucode", false, gb_customer);
    // A code is read whole: room for a 15-character code, a longer one written smaller.
    ui::keepFigureWhole(edt_cucode, QStringLiteral("WM-0000-0000-00"));
    cuRow->addWidget(edt_cucode, 1);
    cuRow->addWidget(label(QStringLiteral("거래담당"), gb_customer));
    edt_cudamdang = line("edt_cudamdang", true, gb_customer);
    cuRow->addWidget(edt_cudamdang, 1);
    cuRow->addWidget(label(QStringLiteral("전화번호"), gb_customer));
    edt_tel1 = line("edt_tel1", true, gb_customer);
    // A full number with its area code fits; a narrower box showed only its end ("-555-1234").
    edt_tel1->setMinimumWidth(
        edt_tel1->fontMetrics().horizontalAdvance(QStringLiteral("0000-0000-0000")) + 12);
    cuRow->addWidget(edt_tel1, 1);
    cuRow->addWidget(label(QStringLiteral("현재잔액"), gb_customer));
    edt_lastjan = line("edt_lastjan", true, gb_customer);
    edt_lastjan->setAlignment(Qt::AlignRight);
    // A balance cut at its front reads as another figure (its minus, its first digit gone): the
    // two boxes hold the widest balance of ten digits with its minus, a wider one written smaller.
    const QString widestBalance = money::Won(-9'999'999'999LL).toText();
    ui::keepFigureWhole(edt_lastjan, widestBalance);
    cuRow->addWidget(edt_lastjan, 1);
    cuRow->addWidget(label(QStringLiteral("적정잔액"), gb_customer));
    edt_safewon = line("edt_safewon", true, gb_customer);
    edt_safewon->setAlignment(Qt::AlignRight);
    ui::keepFigureWhole(edt_safewon, widestBalance);
    cuRow->addWidget(edt_safewon, 1);
    // The arrow tells the state of pnl_statement: down while it is folded, as it is at the start,
    // and up while it is open. The handler in connectActions() changes both together, and any
    // other code that shows or hides the panel has to do so too.
    btn_customer = button("btn_customer", QStringLiteral("▼"), gb_customer);
    btn_customer->setMaximumWidth(28);
    cuRow->addWidget(btn_customer);
    cv->addLayout(cuRow);
    // The boxes of this panel are read by customerBlock() for the statement and the invoices
    // whether the panel is open or folded, so hiding it takes nothing away from what is handed
    // over.
    pnl_statement = new QWidget(gb_customer);
    pnl_statement->setObjectName(QStringLiteral("pnl_statement"));
    auto* sg = new QGridLayout(pnl_statement);
    sg->setContentsMargins(0, 0, 0, 0);
    med_saupcode = line("med_saupcode", false, pnl_statement);
    // In Qt's mask notation each 9 is a digit that must be there, the hyphens stand by themselves
    // and _ marks a place still open: ten digits, grouped 3-2-5.
    code::maskBusinessNumber(med_saupcode, QStringLiteral("999-99-99999;_"));
    edt_subcode = line("edt_subcode", false, pnl_statement);
    edt_name = line("edt_name", false, pnl_statement);
    edt_daepyo = line("edt_daepyo", false, pnl_statement);
    edt_uptae = line("edt_uptae", false, pnl_statement);
    edt_jongmok = line("edt_jongmok", false, pnl_statement);
    edt_add1 = line("edt_add1", false, pnl_statement);
    edt_add2 = line("edt_add2", false, pnl_statement);
    edt_tel2 = line("edt_tel2", true, pnl_statement);
    edt_handphon = line("edt_handphon", true, pnl_statement);
    // These two stay out of the grid and out of sight. edt_tel2 still has to exist, because
    // customerBlock() reads the second telephone number from it.
    edt_tel2->hide();
    edt_handphon->hide();
    sg->addWidget(label(QStringLiteral("등록번호"), pnl_statement), 0, 0);
    sg->addWidget(med_saupcode, 0, 1);
    sg->addWidget(label(QStringLiteral("종사업장"), pnl_statement), 0, 2);
    sg->addWidget(edt_subcode, 0, 3);
    sg->addWidget(label(QStringLiteral("상호"), pnl_statement), 0, 4);
    sg->addWidget(edt_name, 0, 5);
    sg->addWidget(label(QStringLiteral("성명"), pnl_statement), 0, 6);
    sg->addWidget(edt_daepyo, 0, 7);
    sg->addWidget(label(QStringLiteral("업태"), pnl_statement), 1, 0);
    sg->addWidget(edt_uptae, 1, 1);
    sg->addWidget(label(QStringLiteral("종목"), pnl_statement), 1, 2);
    sg->addWidget(edt_jongmok, 1, 3);
    sg->addWidget(label(QStringLiteral("주소"), pnl_statement), 1, 4);
    // The grid is eight columns wide, a label and a box by turns. The first address line spans
    // columns 5 and 6, and the second takes column 7 without a label of its own.
    sg->addWidget(edt_add1, 1, 5, 1, 2);
    sg->addWidget(edt_add2, 1, 7);
    cv->addWidget(pnl_statement);
    pnl_statement->hide();
    v->addWidget(gb_customer);

    pcl_list = new QTabWidget(this);
    pcl_list->setObjectName(QStringLiteral("pcl_list"));
    // The order of the three calls gives the order of the tabs. They run before connectActions(),
    // because adding the first tab already makes it current and emits currentChanged, whose
    // handler should not see a form half built.
    buildGoodsTab();
    buildSettlementTab();
    buildDiscountTab();
    v->addWidget(pcl_list, 1);

    // Totals and marks.
    auto* bottom = new QHBoxLayout;
    gb_mae = new QGroupBox(this);
    gb_mae->setObjectName(QStringLiteral("gb_mae"));
    auto* mr = new QHBoxLayout(gb_mae);
    ced_sumgum = moneyBox("ced_sumgum", true, gb_mae);
    ced_sumvat = moneyBox("ced_sumvat", true, gb_mae);
    ced_mae_sum = moneyBox("ced_mae_sum", true, gb_mae);
    mr->addWidget(label(QStringLiteral("금액 :"), gb_mae));
    mr->addWidget(ced_sumgum);
    mr->addWidget(label(QStringLiteral("세액 :"), gb_mae));
    mr->addWidget(ced_sumvat);
    mr->addWidget(label(QStringLiteral("합계 :"), gb_mae));
    mr->addWidget(ced_mae_sum);
    // The goods group holds three boxes and gets three shares of the width against one for each
    // single total. The marks at the end have no stretch and keep their own width.
    bottom->addWidget(gb_mae, 3);
    gb_su = new QGroupBox(this);
    gb_su->setObjectName(QStringLiteral("gb_su"));
    ced_su_sum = moneyBox("ced_su_sum", true, gb_su);
    (new QHBoxLayout(gb_su))->addWidget(ced_su_sum);
    bottom->addWidget(gb_su, 1);
    gb_hal = new QGroupBox(this);
    gb_hal->setObjectName(QStringLiteral("gb_hal"));
    ced_hal_sum = moneyBox("ced_hal_sum", true, gb_hal);
    (new QHBoxLayout(gb_hal))->addWidget(ced_hal_sum);
    bottom->addWidget(gb_hal, 1);
    auto* marks = new QVBoxLayout;
    chb_myung = new QCheckBox(QStringLiteral("거래명세서 발급"), this);
    chb_myung->setObjectName(QStringLiteral("chb_myung"));
    chb_tax = new QCheckBox(QStringLiteral("세금계산서 발급"), this);
    chb_tax->setObjectName(QStringLiteral("chb_tax"));
    marks->addWidget(chb_myung);
    marks->addWidget(chb_tax);
    bottom->addLayout(marks);
    v->addLayout(bottom);

    customerlookup::registerTarget(kTag, this);
    employeelookup::registerTarget(kTag, this);
    booklookup::registerTarget(kTag, this);
    // The goods lookup knows the form under four tags: sale and purchase, each once plain and once
    // with Comp. btn_item builds its tag by adding Comp to goodsTag(), so DealSale becomes
    // DealSaleComp, and a tag missing from kGoodsTags would have no form registered for it.
    for (const QString& t : kGoodsTags) goodslinelookup::registerTarget(t, this);

    connectActions();
    connect(continueAction, &QAction::triggered, this, [this] { ac_continueExecute(); });
    connect(extAction, &QAction::triggered, this, [this] { ac_extExecute(); });
    connect(btn_myungse, &QPushButton::clicked, ac_myungse, &QAction::trigger);
    connect(btn_tax, &QToolButton::clicked, ac_tax, &QAction::trigger);
    connect(ac_myungse, &QAction::triggered, this, &TDeal_f::ac_myungseExecute);
    connect(ac_tax, &QAction::triggered, this, &TDeal_f::ac_taxExecute);
    connect(ac_bil, &QAction::triggered, this, &TDeal_f::ac_bilExecute);
    connect(ac_tax_edi, &QAction::triggered, this, &TDeal_f::ac_tax_ediExecute);
    connect(ac_bil_edi, &QAction::triggered, this, &TDeal_f::ac_bil_ediExecute);
    // The menu's shortcut works while the menu is closed as well.
    addAction(continueAction);

    // The last step, since the opening works on finished boxes and live connections. A constructor
    // returns nothing, so the result is kept in opened_.
    opened_ = FormShow(deal::takeRequest());
}

// A button of a tab's action bar; its key works while that tab is shown.
QPushButton* TDeal_f::tabAction(QWidget* tab, QBoxLayout* bar, const char* name,
                                const QString& caption, const QString& key) {
    auto* b = new QPushButton(caption, tab);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    if (!key.isEmpty()) {
        // The shortcut belongs to the form, not to the tab, so it fires whichever tab is in front,
        // and the lambda compares the tab itself. It goes through click(), which does nothing on a
        // disabled button, so the key can do no more than the mouse. With b as its context the
        // connection ends when the button does.
        auto* s = new QShortcut(QKeySequence(key), this);
        connect(s, &QShortcut::activated, b, [this, tab, b] {
            if (pcl_list->currentWidget() == tab) b->click();
        });
    }
    bar->addWidget(b);
    return b;
}

// From top to bottom: one entry line, the action bar and the grid with the lines of the deal. This
// method makes and places the widgets and binds their keys; what the buttons and boxes do is left
// to connectActions().
void TDeal_f::buildGoodsTab() {
    Tab_Mae = new QWidget(pcl_list);
    Tab_Mae->setObjectName(QStringLiteral("Tab_Mae"));
    pcl_list->addTab(Tab_Mae, QStringLiteral("매출"));
    auto* v = new QVBoxLayout(Tab_Mae);
    auto* entry = new QGridLayout;
    auto make = [&](auto* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    edt_code = make(new QLineEdit(Tab_Mae), "edt_code");
    edt_code->setMaxLength(20);
    edt_pummyung = make(new QLineEdit(Tab_Mae), "edt_pummyung");
    // The limit counts characters, not the bytes of a code page, where a Hangul syllable can take
    // two. It does not replace the cut that goodsDetail() makes through text::ansiCut with the
    // same 40.
    edt_pummyung->setMaxLength(40);
    btn_pummyung = make(new QPushButton(QStringLiteral("..."), Tab_Mae), "btn_pummyung");
    btn_pummyung->setMaximumWidth(28);
    btn_pummyung->setAutoDefault(false);
    edt_gukuk = make(new QLineEdit(Tab_Mae), "edt_gukuk");
    edt_gukuk->setMaxLength(30);
    edt_danwi = make(new QLineEdit(Tab_Mae), "edt_danwi");
    edt_danwi->setMaxLength(30);
    ced_salesu = make(new ui::QuantityBox(0, Tab_Mae), "ced_salesu");
    ced_saledan = make(new ui::QuantityBox(0, Tab_Mae), "ced_saledan");
    ced_salegum = make(new ui::MoneyBox(Tab_Mae), "ced_salegum");
    ced_salevat = make(new ui::MoneyBox(Tab_Mae), "ced_salevat");
    ced_salesum = make(new ui::MoneyBox(Tab_Mae), "ced_salesum");
    for (ui::NumberBox* b : std::initializer_list<ui::NumberBox*>{
             ced_salesu, ced_saledan, ced_salegum, ced_salevat, ced_salesum})
        b->setAlignment(Qt::AlignRight);
    cmb_tax = make(new QComboBox(Tab_Mae), "cmb_tax");
    // The order is that of the letters in vatIndex() and vatLetter(): I, O, N, Z, E for the
    // indexes 0 to 4. Letter N is index 2 and so stands for 면세. Moving an entry here without
    // moving its letter would give lines another tax kind.
    cmb_tax->addItems({QStringLiteral("포함"), QStringLiteral("별도"), QStringLiteral("면세"),
                       QStringLiteral("영세"), QStringLiteral("없음")});
    cb_pummyung = make(new QCheckBox(QStringLiteral("품명"), Tab_Mae), "cb_pummyung");
    btn_item = make(new QPushButton(QStringLiteral("품명"), Tab_Mae), "btn_item");
    btn_item->setAutoDefault(false);
    const QStringList captions = {QStringLiteral("코드"), QStringLiteral("품명"),
                                  QStringLiteral("규격"), QStringLiteral("단위"),
                                  QStringLiteral("수량"), QStringLiteral("단가"),
                                  QStringLiteral("금액"), QStringLiteral("세액"),
                                  QStringLiteral("합계"), QStringLiteral("과세구분")};
    // Caption i stands over the entry box in column i, so a box added to the second row needs its
    // caption at the same place in the list.
    for (int i = 0; i < captions.size(); ++i)
        entry->addWidget(new QLabel(captions[i], Tab_Mae), 0, i);
    auto* nameBox = new QHBoxLayout;
    nameBox->setSpacing(0);
    nameBox->addWidget(edt_pummyung);
    nameBox->addWidget(btn_pummyung);
    entry->addWidget(edt_code, 1, 0);
    entry->addLayout(nameBox, 1, 1);
    entry->addWidget(edt_gukuk, 1, 2);
    entry->addWidget(edt_danwi, 1, 3);
    entry->addWidget(ced_salesu, 1, 4);
    entry->addWidget(ced_saledan, 1, 5);
    entry->addWidget(ced_salegum, 1, 6);
    entry->addWidget(ced_salevat, 1, 7);
    entry->addWidget(ced_salesum, 1, 8);
    entry->addWidget(cmb_tax, 1, 9);
    entry->setColumnStretch(1, 3);
    entry->setColumnStretch(2, 2);
    for (int c : {0, 3, 4, 5, 6, 7, 8}) entry->setColumnStretch(c, 1);
    v->addLayout(entry);

    auto* bar = new QHBoxLayout;
    auto act = [&](const char* name, const QString& caption, const QString& key) {
        return tabAction(Tab_Mae, bar, name, caption, key);
    };
    ac_add_mae = act("ac_add_mae", QStringLiteral("추가"), QStringLiteral("F2"));
    ac_edt_mae = act("ac_edt_mae", QStringLiteral("수정"), QStringLiteral("F3"));
    ac_del_mae = act("ac_del_mae", QStringLiteral("삭제"), QString());
    ac_sav_mae = act("ac_sav_mae", QStringLiteral("저장"), QStringLiteral("F5"));
    ac_cns_mae = act("ac_cns_mae", QStringLiteral("취소"), QStringLiteral("F6"));
    bar->addWidget(cb_pummyung);
    bar->addWidget(btn_item);
    // Insert needs a shortcut of its own, since btn_item is not made by tabAction(). The test for
    // the current tab is the same and keeps Insert from opening the product choice while another
    // tab is shown.
    auto* itemKey = new QShortcut(QKeySequence(Qt::Key_Insert), this);
    connect(itemKey, &QShortcut::activated, btn_item, [this] {
        if (pcl_list->currentWidget() == Tab_Mae) btn_item->click();
    });
    bar->addSpacing(12);
    btn_discountShow =
        make(new QPushButton(QStringLiteral("할인률 %"), Tab_Mae), "btn_discountShow");
    btn_discountShow->setFlat(true);
    btn_discountShow->setAutoDefault(false);
    bar->addWidget(btn_discountShow);
    pnl_discount = make(new QWidget(Tab_Mae), "pnl_discount");
    auto* dr = new QHBoxLayout(pnl_discount);
    dr->setContentsMargins(0, 0, 0, 0);
    edt_discount = make(new QLineEdit(pnl_discount), "edt_discount");
    edt_discount->setMaximumWidth(40);
    edt_discount->setAlignment(Qt::AlignRight);
    btn_discountLine =
        make(new QPushButton(QStringLiteral("선택품목"), pnl_discount), "btn_discountLine");
    btn_discountAll =
        make(new QPushButton(QStringLiteral("전체품목"), pnl_discount), "btn_discountAll");
    btn_discountLine->setAutoDefault(false);
    btn_discountAll->setAutoDefault(false);
    dr->addWidget(edt_discount);
    dr->addWidget(btn_discountLine);
    dr->addWidget(btn_discountAll);
    bar->addWidget(pnl_discount);
    bar->addStretch(1);
    bar->addWidget(new QLabel(QStringLiteral("메모"), Tab_Mae));
    edt_maememo = make(new QLineEdit(Tab_Mae), "edt_maememo");
    edt_maememo->setMaxLength(100);
    bar->addWidget(edt_maememo, 2);
    v->addLayout(bar);

    maGrid1 = makeGrid(Tab_Mae, "maGrid1");
    // The columns must be added in the order of the enum from gCode to gEdno, because
    // numberColumn() below goes by index: SU is added fifth and gSu is 4. A column put in between
    // without its enum entry would shift each one after it.
    ui::GridData& g = maGrid1->data();
    gridcolumns::shown(g, "CODE", QStringLiteral("코드"), 60);
    gridcolumns::shown(g, "PUMMYUNG", QStringLiteral("품명"), 160);
    gridcolumns::shown(g, "GUKUK", QStringLiteral("규격"), 110);
    gridcolumns::shown(g, "DANWI", QStringLiteral("단위"), 45);
    gridcolumns::shown(g, "SU", QStringLiteral("수량"), 70);
    gridcolumns::shown(g, "DAN", QStringLiteral("단가"), 80);
    gridcolumns::shown(g, "GUM", QStringLiteral("금액"), 90);
    gridcolumns::shown(g, "VAT", QStringLiteral("세액"), 80);
    gridcolumns::shown(g, "SUM", QStringLiteral("합계"), 90);
    // The hidden columns carry the fields of a GoodsLine that the clerk does not see: its number,
    // its VAT letter, the product and the estimate or order line it came from. They stand behind
    // the shown ones, whose indexes run from 0 to 8 without a gap.
    gridcolumns::hiddenKey(g, "ID");
    gridcolumns::hiddenText(g, "PRVAT");
    gridcolumns::hiddenKey(g, "PRNO");
    gridcolumns::hiddenKey(g, "EDNO");
    for (int c : {gSu, gDan, gGum, gVat, gSum}) numberColumn(g, c, 0);
    maGrid1->setShowFooter(true);
    v->addWidget(maGrid1, 1);
}

// The same three bands as the goods tab. The memo in the entry row belongs to the settlement part
// as a whole and not to one row: SettlementRow has no memo, and typing here marks deal.SuMemoEdit.
void TDeal_f::buildSettlementTab() {
    Tab_Su = new QWidget(pcl_list);
    Tab_Su->setObjectName(QStringLiteral("Tab_Su"));
    pcl_list->addTab(Tab_Su, QStringLiteral("수금"));
    auto* v = new QVBoxLayout(Tab_Su);
    auto* entry = new QHBoxLayout;
    entry->addWidget(new QLabel(QStringLiteral("코드"), Tab_Su));
    edt_bookscode = new QLineEdit(Tab_Su);
    edt_bookscode->setObjectName(QStringLiteral("edt_bookscode"));
    edt_bookscode->setMaxLength(20);
    edt_bookscode->setMaximumWidth(90);
    entry->addWidget(edt_bookscode);
    entry->addWidget(new QLabel(QStringLiteral("장부"), Tab_Su));
    edt_books = new QLineEdit(Tab_Su);
    edt_books->setObjectName(QStringLiteral("edt_books"));
    entry->addWidget(edt_books, 2);
    btn_books = new QPushButton(QStringLiteral("..."), Tab_Su);
    btn_books->setObjectName(QStringLiteral("btn_books"));
    btn_books->setMaximumWidth(28);
    btn_books->setAutoDefault(false);
    entry->addWidget(btn_books);
    entry->addWidget(new QLabel(QStringLiteral("금액"), Tab_Su));
    ced_won = new ui::MoneyBox(Tab_Su);
    ced_won->setObjectName(QStringLiteral("ced_won"));
    ced_won->setAlignment(Qt::AlignRight);
    // The deal's kind gives a settlement or a discount its side; the amount has none.
    ced_won->setMinusTaken(false);
    entry->addWidget(ced_won, 1);
    entry->addWidget(new QLabel(QStringLiteral("메모"), Tab_Su));
    edt_sumemo = new QLineEdit(Tab_Su);
    edt_sumemo->setObjectName(QStringLiteral("edt_sumemo"));
    edt_sumemo->setMaxLength(100);
    entry->addWidget(edt_sumemo, 2);
    v->addLayout(entry);
    auto* bar = new QHBoxLayout;
    auto act = [&](const char* name, const QString& caption, const QString& key) {
        return tabAction(Tab_Su, bar, name, caption, key);
    };
    // The tabs share their function keys and differ by the modifier: none for goods, Ctrl here,
    // Shift for discounts. They have to differ, since the shortcuts all belong to the form, and Qt
    // treats one key on two enabled shortcuts as ambiguous and emits activated for neither.
    ac_add_su = act("ac_add_su", QStringLiteral("추가"), QStringLiteral("Ctrl+F2"));
    ac_edt_su = act("ac_edt_su", QStringLiteral("수정"), QStringLiteral("Ctrl+F3"));
    ac_del_su = act("ac_del_su", QStringLiteral("삭제"), QStringLiteral("Ctrl+F4"));
    ac_sav_su = act("ac_sav_su", QStringLiteral("저장"), QStringLiteral("Ctrl+F5"));
    ac_cns_su = act("ac_cns_su", QStringLiteral("취소"), QStringLiteral("Ctrl+F6"));
    bar->addStretch(1);
    v->addLayout(bar);
    suGrid1 = makeGrid(Tab_Su, "suGrid1");
    // The order is that of the enum from sCode to sBono: numberColumn() below takes sSum, which is
    // 2, for the third column added. The hidden last one has the place of SettlementRow::bono.
    ui::GridData& g = suGrid1->data();
    gridcolumns::shown(g, "bookscode", QStringLiteral("코드"), 60);
    gridcolumns::shown(g, "books", QStringLiteral("장부명"), 170);
    gridcolumns::shown(g, "sum", QStringLiteral("금액"), 120);
    gridcolumns::hiddenKey(g, "bono");
    numberColumn(g, sSum, 0);
    v->addWidget(suGrid1, 1);
}

void TDeal_f::buildDiscountTab() {
    Tab_Hal = new QWidget(pcl_list);
    Tab_Hal->setObjectName(QStringLiteral("Tab_Hal"));
    pcl_list->addTab(Tab_Hal, QStringLiteral("수금할인"));
    auto* v = new QVBoxLayout(Tab_Hal);
    auto* entry = new QHBoxLayout;
    entry->addWidget(new QLabel(QStringLiteral("종류"), Tab_Hal));
    // A list only: a typed kind would be stored without its code.
    cmb_hal_jong = new QComboBox(Tab_Hal);
    cmb_hal_jong->setObjectName(QStringLiteral("cmb_hal_jong"));
    // The word is what the list shows, and the code goes along as the item's data, so a row can
    // store the code and need not be matched by its text. DiscountRow::jong() later turns the code
    // back into the word.
    for (const deal::DiscountKind& k : deal::discountKinds()) cmb_hal_jong->addItem(k.word, k.code);
    cmb_hal_jong->setEditable(false);
    entry->addWidget(cmb_hal_jong);
    entry->addWidget(new QLabel(QStringLiteral("금액"), Tab_Hal));
    ced_hal_won = new ui::MoneyBox(Tab_Hal);
    ced_hal_won->setObjectName(QStringLiteral("ced_hal_won"));
    ced_hal_won->setAlignment(Qt::AlignRight);
    ced_hal_won->setMinusTaken(false);
    entry->addWidget(ced_hal_won, 1);
    entry->addWidget(new QLabel(QStringLiteral("메모"), Tab_Hal));
    edt_halmemo = new QLineEdit(Tab_Hal);
    edt_halmemo->setObjectName(QStringLiteral("edt_halmemo"));
    edt_halmemo->setMaxLength(100);
    entry->addWidget(edt_halmemo, 2);
    v->addLayout(entry);
    auto* bar = new QHBoxLayout;
    auto act = [&](const char* name, const QString& caption, const QString& key) {
        return tabAction(Tab_Hal, bar, name, caption, key);
    };
    ac_add_hal = act("ac_add_hal", QStringLiteral("추가"), QStringLiteral("Shift+F2"));
    ac_edt_hal = act("ac_edt_hal", QStringLiteral("수정"), QStringLiteral("Shift+F3"));
    ac_del_hal = act("ac_del_hal", QStringLiteral("삭제"), QStringLiteral("Shift+F4"));
    ac_sav_hal = act("ac_sav_hal", QStringLiteral("저장"), QStringLiteral("Shift+F5"));
    ac_cns_hal = act("ac_cns_hal", QStringLiteral("취소"), QStringLiteral("Shift+F6"));
    bar->addStretch(1);
    v->addLayout(bar);
    haGrid1 = makeGrid(Tab_Hal, "haGrid1");
    // The order is that of the enum from hJong to hCode. The hidden code column keeps the kind of
    // a row apart from the word shown for it.
    ui::GridData& g = haGrid1->data();
    gridcolumns::shown(g, "JONG", QStringLiteral("종류"), 126);
    gridcolumns::shown(g, "SUM", QStringLiteral("금액"), 80);
    gridcolumns::hiddenKey(g, "ID");
    gridcolumns::hiddenText(g, "GBCODEFIRST");
    numberColumn(g, hSum, 0);
    v->addWidget(haGrid1, 1);
}

// Joins controls and operations, once, after the tabs are built. A second call would double the
// connections: the arrow button would unfold the statement panel and at once fold it again.
// Handlers on textEdited and activated answer the user alone, while those on valueChanged,
// dateChanged and currentChanged test loading_, so that values set while loading do not count as
// the clerk's.
void TDeal_f::connectActions() {
    connect(btn_close, &QPushButton::clicked, this, &TDeal_f::ac_closeExecute);
    connect(btn_ext, &QToolButton::clicked, this, [this] { ac_extExecute(); });
    connect(btn_help, &QPushButton::clicked, this,
            [] { os::openUrl(QStringLiteral("https://www.quorvan.co.kr/help/deal.html")); });
    connect(btn_customer, &QPushButton::clicked, this, [this] {
        // isVisible() is read again after the change, so the arrow shows the new state: from
        // folded, this line opens the panel and the next finds it visible and sets ▲.
        pnl_statement->setVisible(!pnl_statement->isVisible());
        btn_customer->setText(pnl_statement->isVisible() ? QStringLiteral("▲")
                                                         : QStringLiteral("▼"));
    });
    connect(btn_customerFind, &QPushButton::clicked, this, [this] { openCustomerFind(QString()); });
    connect(edt_customer, &QLineEdit::returnPressed, this,
            [this] { openCustomerFind(edt_customer->text()); });
    connect(btn_damdangFind, &QPushButton::clicked, this, [this] { openEmployeeFind(QString()); });
    connect(edt_damdang, &QLineEdit::returnPressed, this,
            [this] { openEmployeeFind(edt_damdang->text()); });
    connect(btn_DamdangClear, &QPushButton::clicked, this, &TDeal_f::ClearEmployee);
    // Enter in a plain box goes on to the next one.
    for (QLineEdit* e : {edt_cucode, edt_dacode, med_saupcode, edt_subcode, edt_name, edt_daepyo,
                         edt_uptae, edt_jongmok, edt_add1, edt_add2, edt_maememo, edt_bookscode,
                         edt_sumemo, edt_halmemo, edt_discount})
        connect(e, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    // The weekday is set while loading too, so a date filled in by code shows its day; only the
    // jump to the first box is held back. An empty date clears the weekday. Qt counts the days
    // from Monday as 1, which gives 월요일.
    connect(dte_date, &ui::DateBox::dateChanged, this, [this](std::optional<QDate> d) {
        edt_week->setText(d ? QLocale(QLocale::Korean).dayName(d->dayOfWeek()) : QString());
        // Not over the clerk's own click or Tab that took the date as it left the box.
        if (!loading_ && !dte_date->leftByUser()) focusFirstBox();
    });
    dte_date->lineEdit()->installEventFilter(this);

    // Goods entry.
    connect(ced_salesu, &ui::NumberBox::valueChanged, this, [this] {
        // While loading_ is set, code puts the values in one box after another; computing on each
        // would work with a line only half filled.
        if (loading_) return;
        // Returns are entered without their sign; a line being changed keeps it as typed.
        if (MaContentInputState == u"ins" && isReturn(mae_gerae) &&
            ced_salesu->value() > Decimal3()) {
            // A quantity of 5 typed on a return becomes -5, and the handler leaves the amounts to
            // the valueChanged this sets off: on that pass -5 is not above zero, so it goes on to
            // ComputeLineAmounts(). Zero and a minus typed by the clerk pass straight through.
            ced_salesu->setValue(-ced_salesu->value());
            // The new text is longer by the minus, so the cursor goes back to its end for the next
            // digit: 1 turns into -1, and a 2 typed after it gives -12.
            ced_salesu->setCursorPosition(ced_salesu->text().size());
            return;
        }
        ComputeLineAmounts();
    });
    connect(ced_saledan, &ui::NumberBox::valueChanged, this, [this] {
        if (!loading_) ComputeLineAmounts();
    });
    // activated comes only when the user picks an entry, not from setCurrentIndex(), so this needs
    // no test of loading_.
    connect(cmb_tax, &QComboBox::activated, this, [this] { ComputeLineAmounts(); });
    connect(edt_code, &QLineEdit::returnPressed, this, [this] {
        // With cb_pummyung ticked the line is typed freely: Enter drops a product chosen before,
        // as 0 is the number of a line without a registered product, and goes to the next box.
        // Unticked, Enter hands the typed text to the product choice. The name and specification
        // boxes below keep the same rule.
        if (cb_pummyung->isChecked()) {
            pr_no = 0;
            edt_pummyung->setFocus();
        } else {
            openProductChoice(goodsTag(), 0, edt_code->text());
        }
    });
    connect(edt_pummyung, &QLineEdit::returnPressed, this, [this] {
        if (cb_pummyung->isChecked()) {
            pr_no = 0;
            edt_gukuk->setFocus();
        } else {
            openProductChoice(goodsTag(), 1, edt_pummyung->text());
        }
    });
    connect(btn_pummyung, &QPushButton::clicked, this,
            [this] { openProductChoice(goodsTag(), 1, QString()); });
    connect(edt_gukuk, &QLineEdit::returnPressed, this, [this] {
        if (cb_pummyung->isChecked()) {
            pr_no = 0;
            edt_danwi->setFocus();
        } else {
            openProductChoice(goodsTag(), 1, edt_gukuk->text());
        }
    });
    // The unit is not looked up, so Enter goes on to the quantity whether cb_pummyung is ticked or
    // not, and leaves pr_no as it is.
    connect(edt_danwi, &QLineEdit::returnPressed, ced_salesu, [this] { ced_salesu->setFocus(); });
    connect(btn_item, &QPushButton::clicked, this, [this] {
        openProductChoice(goodsTag() + QStringLiteral("Comp"), 1, edt_pummyung->text());
    });
    connect(cb_pummyung, &QCheckBox::toggled, this, [this] { focusGoodsEntry(); });
    for (QWidget* w : std::initializer_list<QWidget*>{ced_salesu, ced_saledan, ced_salesum, ced_won,
                                                      ced_hal_won, cmb_hal_jong})
        w->installEventFilter(this);
    connect(ac_sav_mae, &QPushButton::clicked, this, &TDeal_f::ac_sav_maExecute);
    connect(ac_del_mae, &QPushButton::clicked, this, &TDeal_f::ac_del_maExecute);
    connect(ac_add_mae, &QPushButton::clicked, this, &TDeal_f::ac_add_maExecute);
    // 취소 is the user's own choice to drop the line being typed.
    connect(ac_cns_mae, &QPushButton::clicked, this, [this] {
        ClearGoodsEntry();
        focusGoodsEntry();
    });
    connect(ac_edt_mae, &QPushButton::clicked, this, [this] {
        // Only the state changes and the boxes stay as they are, so the line has to be in them
        // already. From here the quantity handler keeps a plus on a return as typed, since it
        // turns the sign only in the state "ins".
        MaContentInputState = QStringLiteral("edt");
        focusGoodsEntry();
    });
    connect(maGrid1->treeView(), &QTreeView::clicked, this,
            [this] { maGridClick(maGrid1->currentRecord()); });
    // Qt sends clicked for the first click of a double click, so maGridClick() has run for the
    // line before ac_edt_mae switches to editing.
    connect(maGrid1->treeView(), &QTreeView::doubleClicked, ac_edt_mae, &QPushButton::click);
    // textEdited comes from typing only; a memo set by code leaves the flag alone and is not taken
    // for a change to save.
    connect(edt_maememo, &QLineEdit::textEdited, this, [this] { deal.MaMemoEdit = true; });
    // setChecked() sends no clicked. So ac_myungseExecute(), which ticks the box itself, also has
    // to set InvoiceCheckEdit itself, and rereadTax() can show the mark from the database without
    // setting TaxCheckEdit.
    connect(chb_myung, &QCheckBox::clicked, this, [this] { deal.InvoiceCheckEdit = true; });
    connect(chb_tax, &QCheckBox::clicked, this, [this] { deal.TaxCheckEdit = true; });
    connect(btn_discountShow, &QPushButton::clicked, this,
            [this] { pnl_discount->setVisible(!pnl_discount->isVisible()); });
    connect(btn_discountLine, &QPushButton::clicked, this, &TDeal_f::discountLine);
    connect(btn_discountAll, &QPushButton::clicked, this, &TDeal_f::discountAll);

    // Settlement entry.
    connect(btn_books, &QPushButton::clicked, this, [this] { openBooksFind(QString()); });
    connect(edt_books, &QLineEdit::returnPressed, this,
            [this] { openBooksFind(edt_books->text()); });
    // A word typed over the chosen book names no book any more: the line asks for one again
    // instead of keeping the old book under the typed name.
    connect(edt_books, &QLineEdit::textEdited, this, [this] {
        // Code that writes a chosen book into the box does not set off textEdited, so bo_no
        // survives that; only typing resets it.
        bo_no = 0;
        edt_bookscode->clear();
    });
    connect(ac_sav_su, &QPushButton::clicked, this, &TDeal_f::ac_sav_suExecute);
    connect(ac_del_su, &QPushButton::clicked, this, &TDeal_f::ac_del_suExecute);
    connect(ac_add_su, &QPushButton::clicked, this, [this] {
        // The entry of a new line keeps what was typed in it; a stored row shown for editing
        // gives way to an empty one.
        if (SuContentInputState == u"edt")
            ClearSettlementEntry();
        else
            ced_won->commitText();
        edt_books->setFocus();
    });
    connect(ac_cns_su, &QPushButton::clicked, this, [this] {
        ClearSettlementEntry();
        edt_books->setFocus();
    });
    connect(ac_edt_su, &QPushButton::clicked, this, [this] {
        SuContentInputState = QStringLiteral("edt");
        edt_books->setFocus();
    });
    connect(suGrid1->treeView(), &QTreeView::clicked, this,
            [this] { suGridClick(suGrid1->currentRecord()); });
    connect(suGrid1->treeView(), &QTreeView::doubleClicked, ac_edt_su, &QPushButton::click);
    connect(edt_sumemo, &QLineEdit::textEdited, this, [this] { deal.SuMemoEdit = true; });

    // Discount entry.
    connect(ac_sav_hal, &QPushButton::clicked, this, &TDeal_f::ac_sav_halExecute);
    connect(ac_del_hal, &QPushButton::clicked, this, &TDeal_f::ac_del_halExecute);
    connect(ac_add_hal, &QPushButton::clicked, this, [this] {
        // Unlike the settlement entry, this one is emptied in either state: 추가 keeps nothing that
        // was typed here.
        ClearDiscountEntry();
        cmb_hal_jong->setFocus();
    });
    // 취소 does exactly what 추가 does, through its button; while ac_add_hal is disabled, click() does
    // nothing and 취소 has no effect either.
    connect(ac_cns_hal, &QPushButton::clicked, ac_add_hal, &QPushButton::click);
    connect(ac_edt_hal, &QPushButton::clicked, this, [this] {
        HaContentInputState = QStringLiteral("edt");
        cmb_hal_jong->setFocus();
    });
    connect(haGrid1->treeView(), &QTreeView::clicked, this,
            [this] { haGridClick(haGrid1->currentRecord()); });
    connect(haGrid1->treeView(), &QTreeView::doubleClicked, ac_edt_hal, &QPushButton::click);
    connect(edt_halmemo, &QLineEdit::textEdited, this, [this] { deal.HaMemoEdit = true; });

    // Turning to a money tab with no rows proposes what is still open.
    connect(pcl_list, &QTabWidget::currentChanged, this, [this] {
        if (loading_) return;
        // With goods of 110,000 and 50,000 settled, turning to the discount tab proposes 60,000. A
        // part that has rows is not touched; without rows each visit sets the box anew, also over
        // an amount typed and not saved. When the sums leave the range of Won, the box keeps its
        // value and the tab still opens. The catch has to be here, since Qt does not support
        // exceptions that leave a slot.
        try {
            if (pcl_list->currentWidget() == Tab_Su && deal.settlements.empty())
                ced_won->setValue(deal.openAmount());
            if (pcl_list->currentWidget() == Tab_Hal && deal.discounts.empty())
                ced_hal_won->setValue(deal.openAmount());
        } catch (const money::RangeError&) {
        }
    });
}

#include "deals/Deal.h"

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
#include "deals/DealStore.h"
#include "lookups/ProductChoice.h"
#include "platform/db/DbError.h"
#include "platform/db/Rows.h"
#include "platform/money/Rounding.h"
#include "platform/os/OpenUrl.h"
#include "platform/text/CodePage.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/NumberBox.h"

TDeal_f* Deal_f = nullptr;

using deals::DiscountRow;
using deals::GoodsLine;
using deals::SettlementRow;
using money::Decimal3;
using money::Won;

namespace {

const QString kTag = QStringLiteral("Deal");
const QStringList kGoodsTags = {QStringLiteral("DealSale"), QStringLiteral("DealSaleComp"),
                                QStringLiteral("DealBuy"), QStringLiteral("DealBuyComp")};

// Goods grid columns, in their order.
enum { gCode, gName, gGukuk, gDanwi, gSu, gDan, gGum, gVat, gSum, gId, gPrvat, gPrno, gEdno };
enum { sCode, sBooks, sSum, sBono };
enum { hJong, hSum, hId, hCode };

bool isReturn(const QString& kind) {
    return kind == u"C" || kind == u"D";
}

QString goodsWord(const QString& kind) {
    const deal::Kind* k = deal::kind(kind);
    return k ? k->totalsWord : QString();
}

void numeric(ui::GridData& g, int c, int decimals) {
    g.column(c).numeric = true;
    g.column(c).alignment = Qt::AlignRight | Qt::AlignVCenter;
    g.column(c).format =
        ui::NumberFormat::fixed(QStringLiteral("format_%1").arg(decimals), decimals);
}

ui::GridView* makeGrid(QWidget* parent, const char* name) {
    auto* v = new ui::GridView(parent);
    v->setObjectName(QString::fromLatin1(name));
    v->setShowGroupByBox(false);
    v->setShowIndicator(true);
    return v;
}

const QString kUnchosenMessage = QStringLiteral(
    "입력방법에따라 정확히 입력하여야합니다.\n\n품목LIST에서 품목을 선택(마우스클릭)한 후 "
    "수량을 입력하시오.");

const QString kTooLargeMessage =
    QStringLiteral("수량과 단가를 곱한 금액이 너무 큽니다. 수량이나 단가를 확인하시오.");

}  // namespace

TDeal_f::TDeal_f(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Deal_f"));
    Deal_f = this;
    resize(900, 680);
    auto button = [&](const char* name, const QString& caption, QWidget* owner = nullptr) {
        auto* b = new QPushButton(caption, owner ? owner : this);
        b->setObjectName(QString::fromLatin1(name));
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
    lab_gerae = new QLabel(this);
    lab_gerae->setObjectName(QStringLiteral("lab_gerae"));
    lab_gerae->setMinimumWidth(140);
    lab_gerae->setAlignment(Qt::AlignCenter);
    lab_gerae->setStyleSheet(QStringLiteral(
        "QLabel { background: #2F5597; color: white; font-weight: bold; font-size: 15px; "
        "padding: 4px 16px; border-right: 8px solid #F4B183; }"));
    top->addWidget(lab_gerae);
    top->addStretch(1);
    btn_help = button("btn_help", QStringLiteral("도움말"));
    btn_help->setShortcut(QKeySequence(Qt::Key_F1));
    btn_myungse = button("btn_myungse", QStringLiteral("거래명세서"));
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
    cuRow->addWidget(edt_lastjan, 1);
    cuRow->addWidget(label(QStringLiteral("적정잔액"), gb_customer));
    edt_safewon = line("edt_safewon", true, gb_customer);
    edt_safewon->setAlignment(Qt::AlignRight);
    cuRow->addWidget(edt_safewon, 1);
    btn_customer = button("btn_customer", QStringLiteral("▼"), gb_customer);
    btn_customer->setMaximumWidth(28);
    cuRow->addWidget(btn_customer);
    cv->addLayout(cuRow);
    pnl_statement = new QWidget(gb_customer);
    pnl_statement->setObjectName(QStringLiteral("pnl_statement"));
    auto* sg = new QGridLayout(pnl_statement);
    sg->setContentsMargins(0, 0, 0, 0);
    med_saupcode = line("med_saupcode", false, pnl_statement);
    med_saupcode->setInputMask(QStringLiteral("999-99-99999;_"));
    edt_subcode = line("edt_subcode", false, pnl_statement);
    edt_name = line("edt_name", false, pnl_statement);
    edt_daepyo = line("edt_daepyo", false, pnl_statement);
    edt_uptae = line("edt_uptae", false, pnl_statement);
    edt_jongmok = line("edt_jongmok", false, pnl_statement);
    edt_add1 = line("edt_add1", false, pnl_statement);
    edt_add2 = line("edt_add2", false, pnl_statement);
    edt_tel2 = line("edt_tel2", true, pnl_statement);
    edt_handphon = line("edt_handphon", true, pnl_statement);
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
    sg->addWidget(edt_add1, 1, 5, 1, 2);
    sg->addWidget(edt_add2, 1, 7);
    cv->addWidget(pnl_statement);
    pnl_statement->hide();
    v->addWidget(gb_customer);

    pcl_list = new QTabWidget(this);
    pcl_list->setObjectName(QStringLiteral("pcl_list"));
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

    opened_ = FormShow(deal::takeRequest());
}

TDeal_f::~TDeal_f() {
    customerlookup::unregisterTarget(kTag, this);
    employeelookup::unregisterTarget(kTag, this);
    booklookup::unregisterTarget(kTag, this);
    for (const QString& t : kGoodsTags) goodslinelookup::unregisterTarget(t, this);
    if (Deal_f == this) Deal_f = nullptr;
}

// A button of a tab's action bar; its key works while that tab is shown.
QPushButton* TDeal_f::tabAction(QWidget* tab, QBoxLayout* bar, const char* name,
                                const QString& caption, const QString& key) {
    auto* b = new QPushButton(caption, tab);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    if (!key.isEmpty()) {
        auto* s = new QShortcut(QKeySequence(key), this);
        connect(s, &QShortcut::activated, b, [this, tab, b] {
            if (pcl_list->currentWidget() == tab) b->click();
        });
    }
    bar->addWidget(b);
    return b;
}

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
    gridcolumns::hiddenKey(g, "ID");
    gridcolumns::hiddenText(g, "PRVAT");
    gridcolumns::hiddenKey(g, "PRNO");
    gridcolumns::hiddenKey(g, "EDNO");
    for (int c : {gSu, gDan, gGum, gVat, gSum}) numeric(g, c, 0);
    maGrid1->setShowFooter(true);
    v->addWidget(maGrid1, 1);
}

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
    ac_add_su = act("ac_add_su", QStringLiteral("추가"), QStringLiteral("Ctrl+F2"));
    ac_edt_su = act("ac_edt_su", QStringLiteral("수정"), QStringLiteral("Ctrl+F3"));
    ac_del_su = act("ac_del_su", QStringLiteral("삭제"), QStringLiteral("Ctrl+F4"));
    ac_sav_su = act("ac_sav_su", QStringLiteral("저장"), QStringLiteral("Ctrl+F5"));
    ac_cns_su = act("ac_cns_su", QStringLiteral("취소"), QStringLiteral("Ctrl+F6"));
    bar->addStretch(1);
    v->addLayout(bar);
    suGrid1 = makeGrid(Tab_Su, "suGrid1");
    ui::GridData& g = suGrid1->data();
    gridcolumns::shown(g, "bookscode", QStringLiteral("코드"), 60);
    gridcolumns::shown(g, "books", QStringLiteral("장부명"), 170);
    gridcolumns::shown(g, "sum", QStringLiteral("금액"), 120);
    gridcolumns::hiddenKey(g, "bono");
    numeric(g, sSum, 0);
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
    for (const deal::DiscountKind& k : deal::discountKinds()) cmb_hal_jong->addItem(k.word, k.code);
    cmb_hal_jong->setEditable(false);
    entry->addWidget(cmb_hal_jong);
    entry->addWidget(new QLabel(QStringLiteral("금액"), Tab_Hal));
    ced_hal_won = new ui::MoneyBox(Tab_Hal);
    ced_hal_won->setObjectName(QStringLiteral("ced_hal_won"));
    ced_hal_won->setAlignment(Qt::AlignRight);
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
    ui::GridData& g = haGrid1->data();
    gridcolumns::shown(g, "JONG", QStringLiteral("종류"), 126);
    gridcolumns::shown(g, "SUM", QStringLiteral("금액"), 80);
    gridcolumns::hiddenKey(g, "ID");
    gridcolumns::hiddenText(g, "GBCODEFIRST");
    numeric(g, hSum, 0);
    v->addWidget(haGrid1, 1);
}

void TDeal_f::connectActions() {
    connect(btn_close, &QPushButton::clicked, this, &TDeal_f::ac_closeExecute);
    connect(btn_ext, &QToolButton::clicked, this, [this] { ac_extExecute(); });
    connect(btn_help, &QPushButton::clicked, this,
            [] { os::openUrl(QStringLiteral("https://www.quorvan.co.kr/help/deal.html")); });
    connect(btn_customer, &QPushButton::clicked, this, [this] {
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
    connect(dte_date, &ui::DateBox::dateChanged, this, [this](std::optional<QDate> d) {
        edt_week->setText(d ? QLocale(QLocale::Korean).dayName(d->dayOfWeek()) : QString());
        if (!loading_) focusFirstBox();
    });
    dte_date->lineEdit()->installEventFilter(this);

    // Goods entry.
    connect(ced_salesu, &ui::NumberBox::valueChanged, this, [this] {
        if (loading_) return;
        // Returns are entered without their sign; a line being changed keeps it as typed.
        if (MaContentInputState == u"ins" && isReturn(mae_gerae) &&
            ced_salesu->value() > Decimal3()) {
            ced_salesu->setValue(-ced_salesu->value());
            ced_salesu->setCursorPosition(ced_salesu->text().size());
            return;
        }
        ComputeLineAmounts();
    });
    connect(ced_saledan, &ui::NumberBox::valueChanged, this, [this] {
        if (!loading_) ComputeLineAmounts();
    });
    connect(cmb_tax, &QComboBox::activated, this, [this] { ComputeLineAmounts(); });
    connect(edt_code, &QLineEdit::returnPressed, this, [this] {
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
        MaContentInputState = QStringLiteral("edt");
        focusGoodsEntry();
    });
    connect(maGrid1->treeView(), &QTreeView::clicked, this,
            [this] { maGridClick(maGrid1->currentRecord()); });
    connect(maGrid1->treeView(), &QTreeView::doubleClicked, ac_edt_mae, &QPushButton::click);
    connect(edt_maememo, &QLineEdit::textEdited, this, [this] { deal.MaMemoEdit = true; });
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
        ClearDiscountEntry();
        cmb_hal_jong->setFocus();
    });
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
        try {
            if (pcl_list->currentWidget() == Tab_Su && deal.settlements.empty())
                ced_won->setValue(deal.openAmount());
            if (pcl_list->currentWidget() == Tab_Hal && deal.discounts.empty())
                ced_hal_won->setValue(deal.openAmount());
        } catch (const money::RangeError&) {
        }
    });
}

bool TDeal_f::eventFilter(QObject* o, QEvent* e) {
    if (e->type() != QEvent::KeyPress) return QDialog::eventFilter(o, e);
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return QDialog::eventFilter(o, e);
    if (o == dte_date->lineEdit()) {
        if (dte_date->commitText()) focusFirstBox();
        return true;
    }
    if (o == cmb_hal_jong) {
        focusNextChild();
        return true;
    }
    auto* box = qobject_cast<ui::NumberBox*>(o);
    if (!box) return QDialog::eventFilter(o, e);
    if (!box->commitText()) return true;
    if (box == ced_salesu)
        ced_saledan->setFocus();
    else if (box == ced_saledan)
        ac_sav_maExecute();
    else if (box == ced_salesum)
        ac_sav_mae->setFocus();
    else if (box == ced_won)
        ac_sav_suExecute();
    else if (box == ced_hal_won)
        ac_sav_halExecute();
    return true;
}

void TDeal_f::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A deal that could not be opened closes as soon as it is shown.
    if (!opened_) QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

// ---- opening

bool TDeal_f::FormShow(const deal::DealRequest& r) {
    loading_ = true;
    setWindowTitle(QApplication::applicationDisplayName());
    pnl_discount->hide();
    cmb_tax->setCurrentIndex(0);
    ResetDealState();
    ClearCustomer();
    ClearEmployee();
    ClearGoodsPart();
    ClearSettlementPart();
    ClearDiscountPart();
    pnl_statement->hide();

    const QString& op = programState().op_frm;
    click = r.click;
    gkind = r.gkind;
    mae_gerae = r.mae_gerae;
    su_gerae = r.su_gerae;
    hal_gerae = r.hal_gerae;
    cu_no = r.cu_no;
    SelectNO = r.SelectNO;
    requestNo_ = r.SelectNO;
    if (click == u"mae_new") {
        mae_gerae = QStringLiteral("A"), su_gerae = QStringLiteral("E");
        hal_gerae = QStringLiteral("G");
    } else if (click == u"bal_new") {
        mae_gerae = QStringLiteral("B"), su_gerae = QStringLiteral("F");
        hal_gerae = QStringLiteral("H");
    }
    if (mae_gerae.isEmpty()) mae_gerae = QStringLiteral("A");
    setNumberFormats();

    const QDate today = workingDate();
    QWidget* focus = nullptr;
    if (click == u"button") {
        dte_date->setDate(today);
        if (op == u"PeriodManagement") {
            cu_no = 0;
            showTabOf(gkind);
            focus = edt_customer;
        } else if (cu_no != 0) {
            LoadCustomer();
            LoadCustomerEmployee(cuDaNo_);
            LoadCustomerBook(cuBoNo_);
            showTabOf(gkind);
            if (pcl_list->currentWidget() == Tab_Hal) focus = ced_hal_won;
        } else {
            showTabOf(gkind);
        }
    } else if (click == u"grid") {
        std::optional<deals::DealDraft> saved = deals::DealStore(dbmdl_f).load(SelectNO);
        if (!saved) {
            loading_ = false;
            ui::information(QStringLiteral(
                "선택한 거래를 찾을 수 없습니다. 다른 사용자가 삭제했을 수 있습니다.\n\n"
                "거래 목록을 다시 조회하시오."));
            return false;
        }
        deal = *saved;
        if (cu_no == 0) cu_no = deal.cu_no;
        dte_date->setDate(ui::parseDate(deal.date));
        LoadCustomer();
        edt_cucode->setText(deal.cucode);
        edt_customer->setText(deal.cunick);
        da_no = deal.da_no;
        edt_dacode->setText(deal.dacode);
        edt_damdang->setText(deal.daname);
        edt_da_hand->setText(deals::DealStore(dbmdl_f).employeeHand(da_no));
        LoadCustomerBook(cuBoNo_);
        mae_gerae = deal.mae_gerae;
        su_gerae = deal.su_gerae;
        hal_gerae = deal.hal_gerae;
        edt_maememo->setText(deal.maMemo);
        edt_sumemo->setText(deal.suMemo);
        edt_halmemo->setText(deal.haMemo);
        chb_myung->setChecked(deal.myung);
        chb_tax->setChecked(deal.tax);
        if (SelectNO == deal.SuSelectNO) {
            pcl_list->setCurrentWidget(Tab_Su);
            focus = edt_books;
        } else if (SelectNO == deal.HaSelectNO) {
            pcl_list->setCurrentWidget(Tab_Hal);
            focus = cmb_hal_jong;
        } else {
            pcl_list->setCurrentWidget(Tab_Mae);
        }
    } else if (click == u"mae_new" || click == u"bal_new") {
        dte_date->setDate(today);
        pcl_list->setCurrentWidget(Tab_Mae);
        LoadCustomer();
        takeSourceLines(r);
        LoadCustomerBook(cuBoNo_);
    }
    deal.click = click;
    // A statement sets SelectNO to the header it printed; the estimate or order that a sale or
    // purchase came from stays the one the form was opened with.
    deal.SelectNO = click == u"mae_new" || click == u"bal_new" ? requestNo_ : SelectNO;
    deal.mae_gerae = mae_gerae;
    deal.su_gerae = su_gerae;
    deal.hal_gerae = hal_gerae;
    showParts();
    setCaptions();
    loading_ = false;
    typed_.take(enteredControls());
    if (focus)
        focus->setFocus();
    else
        focusFirstBox();
    return true;
}

// The customer, employee and lines of the estimate or purchase order the deal is made from.
void TDeal_f::takeSourceLines(const deal::DealRequest& r) {
    const bool estimate = r.click == u"mae_new";
    const auto head = db::firstRow(
        *dbmdl_f->List_Transaction1,
        estimate ? QStringLiteral("select es_cucode cucode, es_susin susin, es_da_no da_no, "
                                  "es_dacode dacode, es_damdang daname, es_handphon hand "
                                  "from estimate where es_no = :no")
                 : QStringLiteral("select ba_cucode cucode, ba_susin susin, ba_da_no da_no, "
                                  "ba_dacode dacode, ba_damdang daname, ba_handphon hand "
                                  "from balju where ba_no = :no"),
        {{QStringLiteral("no"), r.SelectNO}});
    if (head) {
        edt_cucode->setText(head->text("cucode"));
        edt_customer->setText(head->text("susin"));
        da_no = int(head->integer("da_no"));
        edt_dacode->setText(head->text("dacode"));
        edt_damdang->setText(head->text("daname"));
        edt_da_hand->setText(head->text("hand"));
    } else {
        ClearEmployee();
    }
    deal.goods.clear();
    if (deal::DealSourceLines* source = deal::source(programState().op_frm)) {
        for (const deal::DealSourceLine& s : source->tickedLines()) {
            GoodsLine l;
            l.edno = s.EDNO;
            l.prno = s.pr_no;
            l.code = s.pr_code;
            l.pummyung = s.pummyung;
            l.gukuk = s.gukuk;
            l.danwi = s.danwi;
            l.su = Decimal3::fromDouble(s.su);
            l.dan = Decimal3::fromDouble(s.dan);
            l.gum = Won::fromDouble(s.gum);
            l.vat = Won::fromDouble(s.vat);
            l.sum = Won::fromDouble(s.sum);
            l.prvat = s.vatKind;
            deal.goods.push_back(l);
        }
    }
}

void TDeal_f::ResetDealState() {
    deal = deals::DealDraft();
    edt_discount->setText(settingsrow::text(dbmdl_f, QStringLiteral("ki_discount")));
    pnl_discount->hide();
    const bool was = loading_;
    loading_ = true;
    chb_myung->setChecked(false);
    chb_tax->setChecked(false);
    loading_ = was;
}

void TDeal_f::ClearCustomer() {
    cu_no = 0;
    clas = QStringLiteral("A");
    LastJan = safewon = 0;
    cuBoNo_ = cuDaNo_ = 0;
    for (QLineEdit* e :
         {edt_customer, edt_cucode, edt_cudamdang, edt_tel1, edt_tel2, edt_handphon, med_saupcode,
          edt_subcode, edt_name, edt_daepyo, edt_uptae, edt_jongmok, edt_add1, edt_add2})
        e->clear();
    setLastJan(0);
    edt_safewon->setText(QStringLiteral("0"));
}

void TDeal_f::ClearEmployee() {
    da_no = 0;
    edt_dacode->clear();
    edt_damdang->clear();
    edt_da_hand->clear();
}

void TDeal_f::ClearGoodsPart() {
    deal.MaSelectNO = 0;
    MaDelLine = 0;
    deal.MaMemoEdit = deal.InvoiceCheckEdit = deal.TaxCheckEdit = false;
    deal.goods.clear();
    showGoods();
    ClearGoodsEntry();
    edt_maememo->clear();
}

void TDeal_f::ClearSettlementPart() {
    deal.SuSelectNO = 0;
    SuDelLine = 0;
    deal.SuMemoEdit = false;
    deal.settlements.clear();
    showSettlements();
    ClearSettlementEntry();
    edt_sumemo->clear();
}

void TDeal_f::ClearDiscountPart() {
    deal.HaSelectNO = 0;
    HaDelLine = 0;
    deal.HaMemoEdit = false;
    deal.discounts.clear();
    showDiscounts();
    ClearDiscountEntry();
    edt_halmemo->clear();
}

void TDeal_f::ClearGoodsEntry() {
    const bool was = loading_;
    loading_ = true;
    for (QLineEdit* e : {edt_code, edt_pummyung, edt_gukuk, edt_danwi}) e->clear();
    ced_salesu->setValue(Decimal3());
    ced_saledan->setValue(Decimal3());
    for (ui::MoneyBox* b : {ced_salegum, ced_salevat, ced_salesum}) b->setValue(Won());
    loading_ = was;
    pr_no = 0;
    MaContentInputState = QStringLiteral("ins");
    goodsEntry_.take(goodsEntryControls());
}

QList<QWidget*> TDeal_f::goodsEntryControls() const {
    return {edt_code,    edt_pummyung, edt_gukuk,   edt_danwi,  ced_salesu,
            ced_saledan, ced_salegum,  ced_salevat, ced_salesum};
}

void TDeal_f::ac_add_maExecute() {
    if (goodsEntry_.differs(goodsEntryControls()) &&
        !ui::confirm(QStringLiteral("입력 중인 품목을 저장하지 않았습니다.\n"
                                    "입력한 내용을 지우고 새 품목을 입력하시겠습니까?"))) {
        focusGoodsEntry();
        return;
    }
    ClearGoodsEntry();
    focusGoodsEntry();
}

void TDeal_f::ClearSettlementEntry() {
    bo_no = 0;
    edt_bookscode->clear();
    edt_books->clear();
    ced_won->setValue(Won());
    SuContentInputState = QStringLiteral("ins");
}

void TDeal_f::ClearDiscountEntry() {
    cmb_hal_jong->setCurrentIndex(0);
    ced_hal_won->setValue(Won());
    HaContentInputState = QStringLiteral("ins");
}

void TDeal_f::setLastJan(double v) {
    LastJan = v;
    edt_lastjan->setText(Won::fromDouble(v).toText());
    QPalette p = edt_lastjan->palette();
    p.setColor(QPalette::Text, v < 0 ? Qt::red : Qt::black);
    edt_lastjan->setPalette(p);
}

void TDeal_f::LoadCustomer() {
    const auto row = customerlookup::read(*dbmdl_f->List_Transaction1, cu_no);
    if (!row) return;
    clas = row->cu_class.isEmpty() ? QStringLiteral("A") : row->cu_class;
    safewon = row->cu_safewon;
    edt_customer->setText(row->cu_nick);
    edt_cucode->setText(row->cu_code);
    edt_cudamdang->setText(row->cu_cudamdang);
    edt_tel1->setText(row->cu_tel1);
    edt_tel1->setCursorPosition(0);
    edt_tel2->setText(row->cu_tel2);
    edt_handphon->setText(row->cu_handphon);
    edt_safewon->setText(Won::fromDouble(row->cu_safewon).toText());
    setLastJan(row->cu_nowwon);
    med_saupcode->setText(customerlookup::saupDigits(row->cu_saupcode));
    edt_name->setText(row->cu_name);
    edt_daepyo->setText(row->cu_daepyo);
    edt_add1->setText(row->cu_cadd1);
    edt_add2->setText(row->cu_cadd2);
    edt_uptae->setText(row->cu_uptae);
    edt_jongmok->setText(row->cu_jongmok);
    cuDaNo_ = row->cu_da_no;
    cuBoNo_ = row->cu_bo_no;
    if (settingsrow::text(dbmdl_f, QStringLiteral("ki_vat_order")) == u"거래처") {
        cutax = row->cu_tax;
        ApplyTaxType();
    } else {
        cutax = QStringLiteral("I");
        cmb_tax->setCurrentIndex(0);
    }
}

void TDeal_f::LoadCustomerEmployee(int daNo) {
    try {
        const auto r = db::firstRow(*dbmdl_f->List_Transaction1,
                                    QStringLiteral("select da_no, da_code, da_name, da_hand from "
                                                   "damdang where da_no = :no"),
                                    {{QStringLiteral("no"), daNo}});
        if (!r) {
            ClearEmployee();
            return;
        }
        da_no = int(r->integer("da_no"));
        edt_dacode->setText(r->text("da_code"));
        edt_damdang->setText(r->text("da_name"));
        edt_da_hand->setText(r->text("da_hand"));
    } catch (const std::exception&) {
        ClearEmployee();
    }
}

void TDeal_f::LoadCustomerBook(int boNo) {
    try {
        if (const auto b = deals::DealStore(dbmdl_f).book(boNo)) {
            bo_no = b->bo_no;
            edt_bookscode->setText(b->bo_code);
            edt_books->setText(b->bo_name);
            return;
        }
    } catch (const std::exception&) {
    }
    bo_no = 0;
    edt_bookscode->clear();
    edt_books->clear();
}

void TDeal_f::ApplyTaxType() {
    static const QString letters = QStringLiteral("IONZE");
    const int i = cutax.size() == 1 ? int(letters.indexOf(cutax)) : -1;
    cmb_tax->setCurrentIndex(i < 0 ? 0 : i);
}

void TDeal_f::setNumberFormats() {
    const int su = decimalsSetting(settingsrow::text(dbmdl_f, QStringLiteral("ki_sosu_su")));
    const int dan = decimalsSetting(settingsrow::text(dbmdl_f, QStringLiteral("ki_sosu_dan")));
    suDecimals_ = su < 0 ? 0 : su;
    danDecimals_ = dan < 0 ? 0 : dan;
    ced_salesu->setDecimals(suDecimals_);
    ced_saledan->setDecimals(danDecimals_);
    ui::GridData& g = maGrid1->data();
    numeric(g, gSu, suDecimals_);
    numeric(g, gDan, danDecimals_);
    std::vector<ui::SummaryItem> footer;
    ui::SummaryItem count;
    count.column = gName;
    count.kind = ui::SummaryKind::Count;
    count.format = ui::NumberFormat::fixed(QStringLiteral("format_0"), 0);
    footer.push_back(count);
    // A unit price has no total: the footer sums quantities and amounts only.
    for (int c : {gSu, gGum, gVat, gSum}) {
        ui::SummaryItem s;
        s.column = c;
        s.format = g.column(c).format;
        footer.push_back(s);
    }
    g.setFooterSummaries(footer);
    maGrid1->applyArrangement();
    suGrid1->data().setFooterSummaries({});
    suGrid1->applyArrangement();
    haGrid1->applyArrangement();
}

// ---- showing the parts

void TDeal_f::showGoods() {
    ui::GridData& g = maGrid1->data();
    g.beginUpdate();
    g.setRecordCount(0);
    for (const GoodsLine& l : deal.goods) {
        const int r = g.appendRecord();
        g.setText(r, gCode, l.code);
        g.setText(r, gName, l.pummyung);
        g.setText(r, gGukuk, l.gukuk);
        g.setText(r, gDanwi, l.danwi);
        g.setNumber(r, gSu, l.su.toDouble());
        g.setNumber(r, gDan, l.dan.toDouble());
        g.setNumber(r, gGum, l.gum.toDouble());
        g.setNumber(r, gVat, l.vat.toDouble());
        g.setNumber(r, gSum, l.sum.toDouble());
        g.setNumber(r, gId, l.id);
        g.setText(r, gPrvat, l.prvat);
        g.setNumber(r, gPrno, l.prno);
        g.setNumber(r, gEdno, l.edno);
    }
    g.endUpdate();
    ced_sumgum->setValue(deal.supplyTotal());
    ced_sumvat->setValue(deal.vatTotal());
    ced_mae_sum->setValue(deal.goodsTotal());
}

void TDeal_f::showSettlements() {
    ui::GridData& g = suGrid1->data();
    g.beginUpdate();
    g.setRecordCount(0);
    for (const SettlementRow& s : deal.settlements) {
        const int r = g.appendRecord();
        g.setText(r, sCode, s.bookscode);
        g.setText(r, sBooks, s.books);
        g.setNumber(r, sSum, s.sum.toDouble());
        g.setNumber(r, sBono, s.bono);
    }
    g.endUpdate();
    ced_su_sum->setValue(deal.settlementTotal());
}

void TDeal_f::showDiscounts() {
    ui::GridData& g = haGrid1->data();
    g.beginUpdate();
    g.setRecordCount(0);
    for (const DiscountRow& s : deal.discounts) {
        const int r = g.appendRecord();
        g.setText(r, hJong, s.jong());
        g.setNumber(r, hSum, s.sum.toDouble());
        g.setNumber(r, hId, s.id);
        g.setText(r, hCode, s.code);
    }
    g.endUpdate();
    ced_hal_sum->setValue(deal.discountTotal());
}

void TDeal_f::showParts() {
    showGoods();
    showSettlements();
    showDiscounts();
}

void TDeal_f::setCaptions() {
    const bool ret = isReturn(mae_gerae);
    const QString goods = goodsWord(mae_gerae);
    const QString su = ret ? QString() : goodsWord(su_gerae);
    const QString hal = ret ? QString() : goodsWord(hal_gerae);
    // The caption says which kind of deal is open, as the ledgers' captions say which ledger.
    setWindowTitle(QApplication::applicationDisplayName() + QStringLiteral(" - ") + goods);
    pcl_list->setTabText(pcl_list->indexOf(Tab_Mae), goods);
    gb_mae->setTitle(goods);
    lab_gerae->setText(goods);
    pcl_list->setTabVisible(pcl_list->indexOf(Tab_Su), !ret);
    pcl_list->setTabVisible(pcl_list->indexOf(Tab_Hal), !ret);
    gb_su->setVisible(!ret);
    gb_hal->setVisible(!ret);
    if (!ret) {
        pcl_list->setTabText(pcl_list->indexOf(Tab_Su), su);
        pcl_list->setTabText(pcl_list->indexOf(Tab_Hal), hal);
        gb_su->setTitle(su);
        gb_hal->setTitle(hal);
    } else {
        pcl_list->setCurrentWidget(Tab_Mae);
    }
    lab_gerae->setMinimumWidth(lab_gerae->fontMetrics().horizontalAdvance(goods) +
                               (deal.InputState == u"ins" ? 80 : 100));
}

void TDeal_f::showTabOf(const QString& kind) {
    const deal::Kind* k = deal::kind(kind);
    if (!k || k->part == deal::Part::Goods || isReturn(mae_gerae))
        pcl_list->setCurrentWidget(Tab_Mae);
    else if (k->part == deal::Part::Settlement)
        pcl_list->setCurrentWidget(Tab_Su);
    else
        pcl_list->setCurrentWidget(Tab_Hal);
}

void TDeal_f::focusGoodsEntry() {
    if (settingsrow::text(dbmdl_f, QStringLiteral("ki_pr_where")) == u"코드")
        edt_code->setFocus();
    else
        edt_pummyung->setFocus();
}

void TDeal_f::focusFirstBox() {
    QWidget* tab = pcl_list->currentWidget();
    if (tab == Tab_Su)
        edt_books->setFocus();
    else if (tab == Tab_Hal)
        cmb_hal_jong->setFocus();
    else
        focusGoodsEntry();
}

void TDeal_f::contentChanged() {
    if (deal.InputState == u"edt") deal.ContentEditCheck = true;
}

// ---- pickers

QString TDeal_f::goodsTag() const {
    const deal::Kind* k = deal::kind(mae_gerae);
    return k && k->side == deal::Side::Purchase ? QStringLiteral("DealBuy")
                                                : QStringLiteral("DealSale");
}

void TDeal_f::openProductChoice(const QString& tag, int field, const QString& text) {
    programState().frm = tag;
    TProductChoice_f chooser(this);
    chooser.cu_no = cu_no;
    chooser.clas = clas;
    chooser.cmbFindReg->setCurrentIndex(field);
    chooser.edtFindReg->setText(text);
    ui::runModal(&chooser);
}

void TDeal_f::openCustomerFind(const QString& text) {
    programState().frm = kTag;
    lookup::run(QStringLiteral("TCustomerFind_f"), this, text);
}

void TDeal_f::openEmployeeFind(const QString& text) {
    programState().frm = kTag;
    lookup::run(QStringLiteral("TEmployeeFind_f"), this, text);
}

void TDeal_f::openBooksFind(const QString& text) {
    programState().frm = kTag;
    lookup::run(booklookup::kWindow, this, text);
}

void TDeal_f::applyCustomer(const CustomerPick& p) {
    cu_no = p.cu_no;
    edt_customer->setText(p.cu_nick);
    edt_cucode->setText(p.cu_code);
    edt_cudamdang->setText(p.cu_cudamdang);
    edt_tel1->setText(p.cu_tel1);
    edt_tel1->setCursorPosition(0);
    edt_handphon->setText(p.cu_handphon);
    safewon = double(p.safeBalance);
    edt_safewon->setText(Won(p.safeBalance).toText());
    setLastJan(double(p.balance));
    med_saupcode->setText(p.saupDigits);
    edt_name->setText(p.cu_name);
    edt_daepyo->setText(p.cu_daepyo);
    edt_add1->setText(p.cu_cadd1);
    edt_add2->setText(p.cu_cadd2);
    edt_uptae->setText(p.cu_uptae);
    edt_jongmok->setText(p.cu_jongmok);
    if (p.gradeLetter.size() == 1 && p.gradeLetter >= u"A" && p.gradeLetter <= u"F")
        clas = p.gradeLetter;
    if (!p.vatLetter.isEmpty()) cutax = p.vatLetter;
    ApplyTaxType();
    if (p.employee) {
        da_no = p.employee->da_no;
        edt_dacode->setText(p.employee->da_code);
        edt_damdang->setText(p.employee->da_name);
        edt_da_hand->setText(p.employee->da_hand);
    } else {
        ClearEmployee();
    }
    focusFirstBox();
}

void TDeal_f::applyEmployee(const EmployeePick& p) {
    da_no = p.da_no;
    edt_dacode->setText(p.da_code);
    edt_damdang->setText(p.da_name);
    edt_da_hand->setText(p.da_hand);
    focusFirstBox();
}

void TDeal_f::applyBook(const BookPick& p) {
    bo_no = p.bo_no;
    edt_bookscode->setText(p.bo_code);
    edt_books->setText(p.bo_name);
    ced_won->setFocus();
}

void TDeal_f::applyGoodsLine(const GoodsLinePick& p) {
    cb_pummyung->blockSignals(true);
    cb_pummyung->setChecked(p.freeText);
    cb_pummyung->blockSignals(false);
    pr_no = p.pr_no;
    edt_code->setText(p.code);
    edt_pummyung->setText(p.pummyung);
    edt_gukuk->setText(p.gukuk);
    edt_danwi->setText(p.danwi);
    if (p.vatIndex)
        cmb_tax->setCurrentIndex(*p.vatIndex);
    else
        ApplyTaxType();
    ced_salesu->setValue(p.quantity);
    ced_saledan->setValue(p.price);
    ComputeLineAmounts();
    ced_salesu->setFocus();
}

// ---- goods lines

void TDeal_f::ComputeLineAmounts() {
    const Decimal3 q = ced_salesu->value(), p = ced_saledan->value();
    const bool zero = q == Decimal3() || p == Decimal3();
    if (!zero && cmb_tax->currentIndex() < 0) return;
    try {
        const money::LineAmounts a =
            money::lineAmounts(q, p, deals::vatLetter(cmb_tax->currentIndex()).at(0));
        if (a.supply.fitsDouble() && a.vat.fitsDouble() && a.total.fitsDouble()) {
            ced_salegum->setValue(a.supply);
            ced_salevat->setValue(a.vat);
            ced_salesum->setValue(a.total);
            return;
        }
    } catch (const money::RangeError&) {
    }
    ui::information(kTooLargeMessage);
}

void TDeal_f::ac_sav_maExecute() {
    for (ui::NumberBox* b : std::initializer_list<ui::NumberBox*>{
             ced_salesu, ced_saledan, ced_salegum, ced_salevat, ced_salesum})
        if (!b->commitText()) {
            b->setFocus();
            return;
        }
    if (edt_pummyung->text().isEmpty() && ced_saledan->value() == Decimal3()) {
        ui::information(kUnchosenMessage);
        return;
    }
    if (ced_salesu->value() == Decimal3() &&
        !ui::confirm(QStringLiteral(
            "수량이 입력되지 않았습니다. 수량이 0개인 상태로 계속 작업을 하겠습니까?"))) {
        ced_salesu->setFocus();
        return;
    }
    if (ced_saledan->value() == Decimal3() &&
        !ui::confirm(QStringLiteral(
            "단가가 입력되지 않았습니다. 단가가 0원인 상태로 계속 작업을 하겠습니까?"))) {
        ced_saledan->setFocus();
        return;
    }
    GoodsLine l;
    l.code = text::ansiCut(edt_code->text(), 20);
    l.pummyung = text::ansiCut(edt_pummyung->text(), 40);
    l.gukuk = text::ansiCut(edt_gukuk->text(), 30);
    l.danwi = text::ansiCut(edt_danwi->text(), 30);
    for (const QString& t : {l.code, l.pummyung, l.gukuk, l.danwi}) {
        const QString bad = text::firstUnencodable(t);
        if (!bad.isEmpty()) {
            ui::information(text::UnencodableText(bad).message());
            return;
        }
    }
    l.su = ced_salesu->value();
    l.dan = ced_saledan->value();
    l.gum = ced_salegum->value();
    l.vat = ced_salevat->value();
    l.sum = ced_salesum->value();
    l.prvat = deals::vatLetter(cmb_tax->currentIndex());
    l.prno = pr_no;
    std::vector<GoodsLine> lines = deal.goods;
    if (MaContentInputState == u"edt" && MaDelLine >= 0 && MaDelLine < int(lines.size())) {
        l.id = lines[MaDelLine].id;
        l.edno = lines[MaDelLine].edno;
        lines[MaDelLine] = l;
    } else {
        lines.push_back(l);
    }
    // Quantity x price and the totals must stay within what the file keeps exactly.
    try {
        if (!money::roundedProduct(l.su, l.dan).fitsDouble())
            throw money::RangeError("quantity x price");
        deals::DealDraft probe;
        probe.goods = lines;
        probe.supplyTotal();
        probe.vatTotal();
        probe.goodsTotal().toDouble();
    } catch (const money::RangeError&) {
        ui::information(kTooLargeMessage);
        ced_salesu->setFocus();
        return;
    }
    const bool appended = lines.size() > deal.goods.size();
    deal.goods = std::move(lines);
    showGoods();
    if (appended) maGrid1->focusRecord(int(deal.goods.size()) - 1);
    ClearGoodsEntry();
    contentChanged();
    focusGoodsEntry();
}

void TDeal_f::maGridClick(int row) {
    if (row < 0 || row >= int(deal.goods.size())) return;
    MaContentInputState = QStringLiteral("edt");
    MaDelLine = row;
    const GoodsLine& l = deal.goods[row];
    cmb_tax->setCurrentIndex(deals::vatIndex(l.prvat));
    pr_no = l.prno;
    edt_code->setText(l.code);
    edt_pummyung->setText(l.pummyung);
    edt_gukuk->setText(l.gukuk);
    edt_danwi->setText(l.danwi);
    ced_salesu->setValue(l.su);
    ced_saledan->setValue(l.dan);
    ced_salegum->setValue(l.gum);
    ced_salevat->setValue(l.vat);
    ced_salesum->setValue(l.sum);
    goodsEntry_.take(goodsEntryControls());
}

void TDeal_f::ac_del_maExecute() {
    if (deal.goods.empty() || !ui::confirm(QStringLiteral("정말로 삭제 하시겠습니까?"))) return;
    if (MaDelLine < 0 || MaDelLine >= int(deal.goods.size())) {
        ui::information(
            QStringLiteral("매출(매입)자료를 삭제할 수 없습니다. 확인하시고 다시 "
                           "삭제를 시도 하십시오."));
        return;
    }
    deal.goods.erase(deal.goods.begin() + MaDelLine);
    MaDelLine = 0;
    showGoods();
    ClearGoodsEntry();
    contentChanged();
    focusGoodsEntry();
}

bool TDeal_f::readRate(int* rate) {
    bool ok = false;
    *rate = edt_discount->text().trimmed().toInt(&ok);
    if (!ok || *rate < 0 || *rate > 100) {
        ui::information(QStringLiteral("할인률은 0에서 100 사이의 정수로 입력하시오."));
        edt_discount->setFocus();
        return false;
    }
    // The rate is kept as the next deal's proposal; prices are lowered even when it cannot be.
    try {
        settingsrow::update(dbmdl_f, {{QStringLiteral("ki_discount"), QString::number(*rate)}});
    } catch (const std::exception& e) {
        ui::error(db::userText(QStringLiteral("할인률을 저장하지 못했습니다."), e), db::details(e));
    }
    return true;
}

void TDeal_f::applyRate(int row, int rate) {
    GoodsLine& l = deal.goods[row];
    l.dan = deals::discountedPrice(l.dan, rate, danDecimals_);
    const money::LineAmounts a =
        money::lineAmounts(l.su, l.dan, (l.prvat.isEmpty() ? QStringLiteral("I") : l.prvat).at(0));
    l.gum = a.supply;
    l.vat = a.vat;
    l.sum = a.total;
}

void TDeal_f::discountLine() {
    if (deal.goods.empty()) return;
    int rate = 0;
    if (!readRate(&rate)) return;
    const int row = maGrid1->currentRecord();
    MaDelLine = row < 0 ? 0 : row;
    if (MaDelLine < int(deal.goods.size())) applyRate(MaDelLine, rate);
    showGoods();
    ClearGoodsEntry();
    contentChanged();
    focusGoodsEntry();
}

void TDeal_f::discountAll() {
    int rate = 0;
    if (!readRate(&rate)) return;
    for (int i = 0; i < int(deal.goods.size()); ++i) applyRate(i, rate);
    showGoods();
    ClearGoodsEntry();
    contentChanged();
    focusGoodsEntry();
}

// ---- settlement and discount rows

void TDeal_f::ac_sav_suExecute() {
    if (!ced_won->commitText()) return;
    if (bo_no == 0) {
        ui::information(
            QStringLiteral("결제 장부가 선택되지 않았습니다.\n\n장부 입력란의 버튼을 "
                           "클릭하여 결제 장부를 선택하시오."));
        edt_books->setFocus();
        return;
    }
    const SettlementRow s{bo_no, edt_bookscode->text(), edt_books->text(), ced_won->value()};
    if (SuContentInputState == u"edt" && SuDelLine >= 0 && SuDelLine < int(deal.settlements.size()))
        deal.settlements[SuDelLine] = s;
    else
        deal.settlements.push_back(s);
    showSettlements();
    ClearSettlementEntry();
    contentChanged();
    edt_books->setFocus();
}

void TDeal_f::suGridClick(int row) {
    if (row < 0 || row >= int(deal.settlements.size())) return;
    SuContentInputState = QStringLiteral("edt");
    SuDelLine = row;
    const SettlementRow& s = deal.settlements[row];
    bo_no = s.bono;
    edt_bookscode->setText(s.bookscode);
    edt_books->setText(s.books);
    ced_won->setValue(s.sum);
}

void TDeal_f::ac_del_suExecute() {
    if (deal.settlements.empty() || !ui::confirm(QStringLiteral("정말로 삭제 하시겠습니까?")))
        return;
    if (SuDelLine < 0 || SuDelLine >= int(deal.settlements.size())) {
        ui::information(
            QStringLiteral("수금(지불) 자료를 삭제할 수 없습니다. 확인하시고 다시 "
                           "삭제를 시도 하시오."));
        return;
    }
    deal.settlements.erase(deal.settlements.begin() + SuDelLine);
    SuDelLine = 0;
    showSettlements();
    ClearSettlementEntry();
    contentChanged();
    edt_books->setFocus();
}

void TDeal_f::ac_sav_halExecute() {
    if (!ced_hal_won->commitText()) return;
    const DiscountRow d{0, cmb_hal_jong->currentData().toString(), ced_hal_won->value()};
    if (HaContentInputState == u"edt" && HaDelLine >= 0 && HaDelLine < int(deal.discounts.size())) {
        const int id = deal.discounts[HaDelLine].id;
        deal.discounts[HaDelLine] = d;
        deal.discounts[HaDelLine].id = id;
    } else {
        deal.discounts.push_back(d);
    }
    showDiscounts();
    ClearDiscountEntry();
    contentChanged();
    cmb_hal_jong->setFocus();
}

void TDeal_f::haGridClick(int row) {
    if (row < 0 || row >= int(deal.discounts.size())) return;
    HaContentInputState = QStringLiteral("edt");
    HaDelLine = row;
    const DiscountRow& d = deal.discounts[row];
    ced_hal_won->setValue(d.sum);
    const int i = cmb_hal_jong->findData(d.code);
    cmb_hal_jong->setCurrentIndex(i < 0 ? 0 : i);
}

void TDeal_f::ac_del_halExecute() {
    if (deal.discounts.empty() || !ui::confirm(QStringLiteral("정말로 삭제 하시겠습니까?"))) return;
    if (HaDelLine < 0 || HaDelLine >= int(deal.discounts.size())) {
        ui::information(
            QStringLiteral("수금(지불)할인 자료를 삭제할 수 없습니다. 확인 후 다시 "
                           "삭제를 시도 하시오."));
        return;
    }
    deal.discounts.erase(deal.discounts.begin() + HaDelLine);
    HaDelLine = 0;
    showDiscounts();
    ClearDiscountEntry();
    contentChanged();
    cmb_hal_jong->setFocus();
}

// ---- completion

bool TDeal_f::commonChecks() {
    if (!dte_date->commitText()) {
        dte_date->setFocus();
        return false;
    }
    if (dte_date->isEmpty()) {
        ui::information(QStringLiteral("날짜를 입력하지 않았습니다. 날짜를 입력하시오."));
        dte_date->setFocus();
        return false;
    }
    if (cu_no == 0) {
        ui::information(
            QStringLiteral("거래처가 선택되지 않았습니다.\n\n상단 거래처 입력란의 "
                           "버튼을 클릭하여 거래처를 선택하시오."));
        edt_customer->setFocus();
        return false;
    }
    return true;
}

bool TDeal_f::SaveDeal() {
    deal.click = click;
    // A statement sets SelectNO to the header it printed; the estimate or order that a sale or
    // purchase came from stays the one the form was opened with.
    deal.SelectNO = click == u"mae_new" || click == u"bal_new" ? requestNo_ : SelectNO;
    deal.mae_gerae = mae_gerae;
    deal.su_gerae = su_gerae;
    deal.hal_gerae = hal_gerae;
    deal.date = dte_date->text();
    deal.cu_no = cu_no;
    deal.da_no = da_no;
    deal.cucode = edt_cucode->text();
    deal.cunick = edt_customer->text();
    deal.dacode = edt_dacode->text();
    deal.daname = edt_damdang->text();
    deal.maMemo = edt_maememo->text();
    deal.suMemo = edt_sumemo->text();
    deal.haMemo = edt_halmemo->text();
    deal.myung = chb_myung->isChecked();
    deal.tax = chb_tax->isChecked();
    const deals::SaveResult r = deals::DealStore(dbmdl_f).save(deal);
    saveFailed_ = !r.ok;
    if (!r.ok) ui::error(r.message, r.details);
    saved_ = saved_ || r.ok;
    return r.ok;
}

bool TDeal_f::ac_extExecute() {
    const bool done = ui::runCompletion(this, completing_, [this] {
        if (deal.InputState == u"ins" && deal.isEmpty()) return true;
        if (!commonChecks() || !SaveDeal()) return false;
        // The opener re-reads while the completion still holds the form.
        if (deal::DealOpener* o = deal::opener(programState().op_frm)) o->WriteContentsToGrid();
        saved_ = false;
        return true;
    });
    if (done) accept();
    return done;
}

bool TDeal_f::ac_continueExecute() {
    if (!ui::runCompletion(this, completing_, [this] { return commonChecks() && SaveDeal(); }))
        return false;
    loading_ = true;
    ResetDealState();
    ClearGoodsPart();
    ClearSettlementPart();
    ClearDiscountPart();
    click = QStringLiteral("button");
    deal.click = click;
    deal.mae_gerae = mae_gerae;
    deal.su_gerae = su_gerae;
    deal.hal_gerae = hal_gerae;
    setCaptions();
    loading_ = false;
    typed_.take(enteredControls());
    dte_date->lineEdit()->setFocus();
    return true;
}

void TDeal_f::ac_closeExecute() {
    reject();
}

// However the form closes, the window that opened it shows what it saved: 완료닫기, and also a
// 완료연속 or a hand-over followed by 취소닫기.
void TDeal_f::done(int result) {
    if (saved_) {
        saved_ = false;
        if (deal::DealOpener* o = deal::opener(programState().op_frm)) o->WriteContentsToGrid();
    }
    QDialog::done(result);
}

QList<QWidget*> TDeal_f::enteredControls() const {
    return {dte_date,    edt_customer, edt_damdang, chb_myung,    chb_tax,   maGrid1,
            suGrid1,     haGrid1,      edt_code,    edt_pummyung, edt_gukuk, edt_danwi,
            edt_maememo, ced_salesu,   ced_saledan, ced_salesum,  edt_books, edt_sumemo,
            ced_won,     cmb_hal_jong, ced_hal_won, edt_halmemo};
}

bool TDeal_f::unsaved() const {
    return opened_ && (saveFailed_ || deal.ContentEditCheck || typed_.differs(enteredControls()));
}

void TDeal_f::reject() {
    if (completing_ || !ui::mayDiscard(unsaved())) return;
    QDialog::reject();
}

deal::CustomerBlock TDeal_f::customerBlock() const {
    deal::CustomerBlock b;
    b.nick = edt_customer->text();
    b.name = edt_name->text();
    b.saupcode = med_saupcode->text();
    b.subcode = edt_subcode->text();
    b.daepyo = edt_daepyo->text();
    b.add1 = edt_add1->text();
    b.add2 = edt_add2->text();
    b.uptae = edt_uptae->text();
    b.jongmok = edt_jongmok->text();
    b.tel1 = edt_tel1->text();
    b.tel2 = edt_tel2->text();
    return b;
}

// The save of a hand-over: the common checks, then the save; the form goes on with the saved
// deal. A failed save has shown its message and hands nothing over.
bool TDeal_f::handOverSave() {
    if (!SaveDeal()) return false;
    deal.InputState = QStringLiteral("edt");
    deal.ContentEditCheck = false;
    deal.MaMemoEdit = deal.SuMemoEdit = deal.HaMemoEdit = false;
    deal.InvoiceCheckEdit = deal.TaxCheckEdit = false;
    typed_.take(enteredControls());
    return true;
}

void TDeal_f::ac_myungseExecute() {
    ui::runCompletion(this, completing_, [this] {
        if (!commonChecks()) return false;
        const bool wasTicked = chb_myung->isChecked();
        const bool wasEdited = deal.InvoiceCheckEdit;
        chb_myung->setChecked(true);
        // The mark is written also when nothing else of a loaded deal changed.
        if (!wasTicked) deal.InvoiceCheckEdit = true;
        if (!handOverSave()) {
            chb_myung->setChecked(wasTicked);
            deal.InvoiceCheckEdit = wasEdited;
            return false;
        }
        const int no = deal.MaSelectNO   ? deal.MaSelectNO
                       : deal.SuSelectNO ? deal.SuSelectNO
                                         : deal.HaSelectNO;
        // Nothing saved, nothing to print: an older SelectNO (the estimate a sale came from)
        // names no header of this deal.
        if (no == 0) {
            ui::information(QStringLiteral("저장된 거래가 없어 거래명세서를 출력하지 않습니다."));
            return true;
        }
        SelectNO = no;
        const QString failed =
            QStringLiteral("데이터 저장이나 거래명세서 출력을 완료하지 못했습니다.");
        try {
            statement::StatementRequest r;
            r.header = no;
            r.caller = kTag;
            r.preview =
                statement::previewSetting(settingsrow::text(dbmdl_f, QStringLiteral("ga_preview")));
            r.customer = customerBlock();
            const statement::StatementResult res = statement::printStatement(r, this);
            if (res.status == statement::StatementResult::Status::Failed)
                ui::error(failed + QStringLiteral("\n\n") + res.message, res.details);
        } catch (const std::exception& e) {
            ui::error(failed, db::details(e));
        }
        return true;
    });
}

void TDeal_f::rereadTax() {
    if (deal.MaSelectNO == 0) {
        chb_tax->setChecked(false);
    } else {
        const std::optional<db::Row> r =
            db::firstRow(*dbmdl_f->List_Transaction1,
                         QStringLiteral("select cs_tax from maechul_sum where cs_no = :no"),
                         {{QStringLiteral("no"), deal.MaSelectNO}});
        chb_tax->setChecked(r && r->text("cs_tax").trimmed() == QLatin1String("Y"));
    }
    // What the database holds is no change of the user's.
    deal.tax = chb_tax->isChecked();
    typed_.take(enteredControls());
}

void TDeal_f::openInvoiceForm(const QString& className, const QString& caption) {
    invoice::InvoiceOpenRequest r;
    r.frm = programState().frm;
    r.click = programState().click;
    r.date = dte_date->text();
    const QString k = mae_gerae;
    r.side = k == u"B" || k == u"C" ? invoice::Side::Purchase : invoice::Side::Sales;
    r.goodsKind = k;
    r.cs_no = deal.MaSelectNO;
    r.cu_no = cu_no;
    r.customer = customerBlock();
    for (const deals::GoodsLine& l : deal.goods) {
        invoice::InvoiceLine x;
        x.prvat = l.prvat;
        x.pummyung = l.pummyung;
        x.gukuk = l.gukuk;
        x.su = l.su.toDouble();
        x.dan = l.dan.toDouble();
        x.gum = l.gum.value();
        x.vat = l.vat.value();
        x.sum = l.sum.value();
        r.lines << x;
    }
    if (!invoice::runInvoiceForm(className, r, this))
        ui::information(QStringLiteral("[%1] 창은 아직 사용할 수 없습니다.").arg(caption));
}

// The invoice actions: the save, then the opening of the invoice form (or of the settings a
// provider needs), then the re-reading of the goods header's invoice mark.
void TDeal_f::invoiceHandOver(bool exempt, const std::function<void()>& open) {
    ui::runCompletion(this, completing_, [this, exempt, &open] {
        if (!commonChecks() || !handOverSave()) return false;
        try {
            {
                // The invoice marks the goods header on the form's behalf: the form then holds
                // the deal as the invoice left it, and its next save is no false refusal.
                const data::HandBack::Listen listen;
                open();
                for (deals::DealDraft::LoadedHeader& h : deal.loaded)
                    h.stamp = data::HandBack::follow(deal::headerTables().header, h.no, h.stamp);
            }
            rereadTax();
        } catch (const std::exception& e) {
            ui::error(
                exempt ? QStringLiteral("데이터 저장이나 계산서 출력을 완료하지 못했습니다.")
                       : QStringLiteral("데이터 저장이나 세금계산서 출력을 완료하지 못했습니다."),
                db::details(e));
        }
        return true;
    });
}

void TDeal_f::paperInvoice(bool exempt) {
    invoiceHandOver(exempt, [this, exempt] {
        programState().frm = kTag;
        programState().click = QStringLiteral("button");
        openInvoiceForm(exempt ? invoice::kExemptForm : invoice::kTaxForm,
                        exempt ? QStringLiteral("종이계산서") : QStringLiteral("종이세금계산서"));
    });
}

void TDeal_f::electronicInvoice(bool exempt) {
    invoiceHandOver(exempt, [this, exempt] {
        provider::Openers open;
        open.invoice = [this, exempt](const QString& className) {
            programState().frm = kTag;
            openInvoiceForm(className, exempt ? QStringLiteral("전자계산서")
                                              : QStringLiteral("전자세금계산서"));
        };
        open.settings = [this](const QString& className) {
            if (lookup::run(className, this)) return;
            const QString caption =
                className == u"Tsmileedi_setting_f"  ? QStringLiteral("[SmileEDI] 사용 설정")
                : className == u"Thiworks_setting_f" ? QStringLiteral("[Hiworks] 연동 설정")
                                                     : QStringLiteral("[환경설정]");
            ui::information(QStringLiteral("%1 창은 아직 사용할 수 없습니다.").arg(caption));
        };
        provider::issueElectronic(dbmdl_f, exempt,
                                  exempt ? provider::exemptTexts() : provider::taxTexts(), open);
    });
}

void TDeal_f::ac_taxExecute() {
    paperInvoice(false);
}
void TDeal_f::ac_bilExecute() {
    paperInvoice(true);
}
void TDeal_f::ac_tax_ediExecute() {
    electronicInvoice(false);
}
void TDeal_f::ac_bil_ediExecute() {
    electronicInvoice(true);
}

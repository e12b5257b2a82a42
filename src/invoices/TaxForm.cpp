#include "invoices/TaxForm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/data/SettingValue.h"
#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/lookup/LookupRun.h"
#include "common/program/ProgramState.h"
#include "invoices/InvoiceNumbering.h"
#include "invoices/InvoicePrinter.h"
#include "platform/db/DbError.h"
#include "platform/os/OpenUrl.h"
#include "platform/ui/CloseGuard.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/NumberBox.h"
#include "platform/ui/Widgets.h"

namespace invoices {

// The product search's target of one line (1..4) or of the bulk item (0).
class TaxLineProduct : public ProductTarget {
  public:
    TaxLineProduct(TTaxBase_f* form, int line, const QString& tag)
        : form_(form), line_(line), reg_(tag, this) {}
    std::optional<price::Side> priceSide() const override {
        return line_ == 0 ? std::nullopt : form_->productSide();
    }
    int priceCustomer() const override { return form_->cu_no(); }
    void applyProduct(const ProductPick& pick) override { form_->applyProductTo(line_, pick); }

  private:
    TTaxBase_f* form_;
    int line_;
    lookup::TargetRegistration<ProductTarget> reg_;
};

namespace {

const QString kPrinted = QStringLiteral("인쇄함");
const QString kNotPrinted = QStringLiteral("인쇄안함");
const QString kDigitsOnly = QStringLiteral("숫자로만 입력하시오.");

QLineEdit* edit(QWidget* parent, const QString& name, int maxLength = 0) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    if (maxLength > 0) e->setMaxLength(maxLength);
    return e;
}

QLineEdit* box(QWidget* parent, const QString& name) {
    QLineEdit* e = edit(parent, name, 1);
    e->setAlignment(Qt::AlignCenter);
    e->setFixedWidth(22);
    QFont f = e->font();
    f.setBold(true);
    e->setFont(f);
    return e;
}

ui::MoneyBox* money(QWidget* parent, const QString& name) {
    auto* m = new ui::MoneyBox(parent);
    m->setObjectName(name);
    return m;
}

QLabel* caption(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

}  // namespace

TTaxBase_f::TTaxBase_f(InvoiceKind kind, QWidget* parent) : QDialog(parent), model_(kind) {
    setObjectName(kind == InvoiceKind::Tax ? QStringLiteral("Tax_f") : QStringLiteral("TaxE_f"));
    setWindowTitle(model_.isTax() ? QStringLiteral("세금계산서발행")
                                  : QStringLiteral("계산서발행"));
    model_.proposer = [](const QString& volume) {
        return InvoiceNumbering(*dbmdl_f).proposeNext(volume);
    };
    model_.loader = [](InvoiceKind k, int key) { return InvoiceStore(*dbmdl_f).load(k, key); };
    build();
    customerlookup::registerTarget(tag(0), this);
    invoicelinelookup::registerTarget(
        model_.isTax() ? QStringLiteral("Tax") : QStringLiteral("TaxE"), this);
    for (int n = 0; n <= 5; ++n)
        if (n > 0)
            productTargets_.push_back(
                std::make_unique<TaxLineProduct>(this, n == 5 ? 0 : n, tag(n)));
    readSettings();
    openFromRequest();
}

TTaxBase_f::~TTaxBase_f() {
    customerlookup::unregisterTarget(tag(0), this);
    invoicelinelookup::unregisterTarget(
        model_.isTax() ? QStringLiteral("Tax") : QStringLiteral("TaxE"), this);
}

QString TTaxBase_f::tag(int n) const {
    return (model_.isTax() ? QStringLiteral("Tax_") : QStringLiteral("TaxE_")) + QString::number(n);
}

// ---- building

void TTaxBase_f::build() {
    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* title = ui::titleLabel(
        model_.isTax() ? QStringLiteral("세금계산서발급") : QStringLiteral("계산서발급"), this);
    title->setObjectName(QStringLiteral("Label5"));
    top->addWidget(title);
    top->addStretch();
    ac_help = new QAction(QStringLiteral("Help[F1]"), this);
    ac_help->setObjectName(QStringLiteral("ac_help"));
    ac_help->setShortcut(Qt::Key_F1);
    addAction(ac_help);
    connect(ac_help, &QAction::triggered, this, &TTaxBase_f::ac_helpExecute);
    btn_help = ui::button(this, "btn_help", QStringLiteral("Help[F1]"));
    connect(btn_help, &QPushButton::clicked, ac_help, &QAction::trigger);
    ac_close = new QAction(QStringLiteral("취소닫기"), this);
    ac_close->setObjectName(QStringLiteral("ac_close"));
    connect(ac_close, &QAction::triggered, this, &TTaxBase_f::ac_closeExecute);
    btn_close = ui::button(this, "btn_close", QStringLiteral("취소닫기"));
    connect(btn_close, &QPushButton::clicked, ac_close, &QAction::trigger);
    ac_ext = new QAction(QStringLiteral("완료닫기"), this);
    ac_ext->setObjectName(QStringLiteral("ac_ext"));
    connect(ac_ext, &QAction::triggered, this, &TTaxBase_f::ac_extExecute);
    ac_continue = new QAction(QStringLiteral("완료연속"), this);
    ac_continue->setObjectName(QStringLiteral("ac_continue"));
    connect(ac_continue, &QAction::triggered, this, &TTaxBase_f::ac_continueExecute);
    btn_ext = new QToolButton(this);
    btn_ext->setObjectName(QStringLiteral("btn_ext"));
    btn_ext->setDefaultAction(ac_ext);
    btn_ext->setPopupMode(QToolButton::MenuButtonPopup);
    auto* popup = new QMenu(btn_ext);
    popup->setObjectName(QStringLiteral("Popup_ext"));
    popup->addAction(ac_continue);
    popup->addAction(ac_ext);
    btn_ext->setMenu(popup);
    top->addWidget(btn_help);
    top->addWidget(btn_close);
    top->addWidget(btn_ext);
    v->addLayout(top);
    v->addWidget(buildHeader());
    v->addWidget(buildParties());
    v->addWidget(buildBody());
    v->addWidget(buildBottom());
    for (QLineEdit* e : findChildren<QLineEdit*>()) e->installEventFilter(this);
}

QWidget* TTaxBase_f::buildHeader() {
    auto* w = new QWidget(this);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    auto* g1 = new QGroupBox(QStringLiteral("작성일자"), w);
    auto* l1 = new QHBoxLayout(g1);
    dte_date = new ui::DateBox(g1);
    dte_date->setObjectName(QStringLiteral("dte_date"));
    btn_all = ui::button(g1, "btn_all", QStringLiteral("통합"));
    cbx_date = new QCheckBox(QStringLiteral("인쇄"), g1);
    cbx_date->setObjectName(QStringLiteral("cbx_date"));
    l1->addWidget(dte_date);
    l1->addWidget(btn_all);
    l1->addWidget(cbx_date);
    h->addWidget(g1);
    auto* g2 = new QGroupBox(QStringLiteral("일련번호"), w);
    auto* l2 = new QHBoxLayout(g2);
    edt_bun1 = edit(g2, QStringLiteral("edt_bun1"), 4);
    edt_bun2 = edit(g2, QStringLiteral("edt_bun2"), 4);
    edt_bun1->setEnabled(false);
    edt_bun2->setEnabled(false);
    edt_bun1->setFixedWidth(48);
    edt_bun2->setFixedWidth(48);
    cbx_bun = new QCheckBox(QStringLiteral("인쇄"), g2);
    cbx_bun->setObjectName(QStringLiteral("cbx_bun"));
    l2->addWidget(edt_bun1);
    l2->addWidget(new QLabel(QStringLiteral("-"), g2));
    l2->addWidget(edt_bun2);
    l2->addWidget(cbx_bun);
    h->addWidget(g2);
    if (model_.isTax()) {
        auto* g3 = new QGroupBox(QStringLiteral("종류"), w);
        auto* l3 = new QHBoxLayout(g3);
        rdo_kind_a = new QRadioButton(QStringLiteral("일반"), g3);
        rdo_kind_a->setObjectName(QStringLiteral("rdo_kind_a"));
        rdo_kind_a->setChecked(true);
        rdo_kind_b = new QRadioButton(QStringLiteral("영세율"), g3);
        rdo_kind_b->setObjectName(QStringLiteral("rdo_kind_b"));
        btn_kind_choice = ui::button(g3, "btn_kind_choice", QStringLiteral("선택"));
        l3->addWidget(rdo_kind_a);
        l3->addWidget(rdo_kind_b);
        l3->addWidget(btn_kind_choice);
        h->addWidget(g3);
        connect(rdo_kind_a, &QRadioButton::clicked, this, [this] { lockKind(false); });
        connect(rdo_kind_b, &QRadioButton::clicked, this, [this] { lockKind(true); });
        connect(btn_kind_choice, &QPushButton::clicked, this, &TTaxBase_f::btn_kind_choiceClick);
    } else {
        btn_kind_choice = nullptr;
    }
    auto* g4 = new QGroupBox(QStringLiteral("구분"), w);
    auto* l4 = new QHBoxLayout(g4);
    cmb_gubun = new QComboBox(g4);
    cmb_gubun->setObjectName(QStringLiteral("cmb_gubun"));
    cmb_gubun->addItems({QStringLiteral("매출"), QStringLiteral("매입")});
    l4->addWidget(cmb_gubun);
    h->addWidget(g4);
    auto* notice = new QLabel(
        QStringLiteral(
            "- 매입이나 반품출고는 세금계산서 발행이 되지 않고 발행내역 저장만 가능합니다."),
        w);
    notice->setObjectName(QStringLiteral("cxLabel1"));
    notice->setWordWrap(true);
    h->addWidget(notice, 1);
    connect(dte_date, &ui::DateBox::dateChanged, this, [this] { dateChanged(); });
    connect(btn_all, &QPushButton::clicked, this, &TTaxBase_f::btn_allClick);
    connect(cmb_gubun, &QComboBox::activated, this, [this] { placePanels(); });
    connect(cbx_date, &QCheckBox::clicked, this, [this](bool on) {
        writePreference(QStringLiteral("se_date"), on ? kPrinted : kNotPrinted);
    });
    connect(cbx_bun, &QCheckBox::clicked, this, [this](bool on) {
        writePreference(QStringLiteral("se_bun"), on ? kPrinted : kNotPrinted);
    });
    return w;
}

QWidget* TTaxBase_f::buildParties() {
    auto* w = new QWidget(this);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    const QStringList captions{QStringLiteral("등록번호"), QStringLiteral("상호(법인명)"),
                               QStringLiteral("성명"),     QStringLiteral("사업장 주소"),
                               QStringLiteral(""),         QStringLiteral("업태"),
                               QStringLiteral("종목")};
    pnl_in = new QFrame(w);
    pnl_in->setObjectName(QStringLiteral("pnl_in"));
    pnl_in->setFrameShape(QFrame::Box);
    auto* gi = new QGridLayout(pnl_in);
    gi->addWidget(caption(QStringLiteral("공급자"), pnl_in), 0, 0, 1, 2);
    for (int i = 0; i < 7; ++i) {
        gi->addWidget(new QLabel(captions[i], pnl_in), i + 1, 0);
        lab[i] = new QLabel(pnl_in);
        lab[i]->setObjectName(QStringLiteral("lab_%1").arg(i + 1));
        gi->addWidget(lab[i], i + 1, 1);
    }
    pnl_out = new QFrame(w);
    pnl_out->setObjectName(QStringLiteral("pnl_out"));
    pnl_out->setFrameShape(QFrame::Box);
    auto* go = new QGridLayout(pnl_out);
    go->addWidget(caption(QStringLiteral("공급받는자"), pnl_out), 0, 0, 1, 2);
    auto* saup = new QHBoxLayout;
    for (int i = 0; i < 10; ++i) {
        edt_saup[size_t(i)] = box(pnl_out, QStringLiteral("edt_saup%1").arg(i + 1));
        saup->addWidget(edt_saup[size_t(i)]);
        if (i == 2 || i == 4) saup->addWidget(new QLabel(QStringLiteral("-"), pnl_out));
    }
    saup->addStretch();
    go->addWidget(new QLabel(captions[0], pnl_out), 1, 0);
    go->addLayout(saup, 1, 1);
    edt_name = edit(pnl_out, QStringLiteral("edt_name"), 40);
    edt_captain = edit(pnl_out, QStringLiteral("edt_captain"), 30);
    edt_add1 = edit(pnl_out, QStringLiteral("edt_add1"), 70);
    edt_add2 = edit(pnl_out, QStringLiteral("edt_add2"), 70);
    edt_uptae = edit(pnl_out, QStringLiteral("edt_uptae"), 40);
    edt_jongmok = edit(pnl_out, QStringLiteral("edt_jongmok"), 40);
    QLineEdit* edits[] = {edt_name, edt_captain, edt_add1, edt_add2, edt_uptae, edt_jongmok};
    for (int i = 0; i < 6; ++i) {
        go->addWidget(new QLabel(captions[i + 1], pnl_out), i + 2, 0);
        go->addWidget(edits[i], i + 2, 1);
    }
    auto* side = new QGroupBox(QStringLiteral("공급받는자(거래처)"), w);
    auto* sl = new QVBoxLayout(side);
    auto* cu = new QHBoxLayout;
    ced_cu = edit(side, QStringLiteral("ced_cu"));
    btn_cu = new QToolButton(side);
    btn_cu->setObjectName(QStringLiteral("btn_cu"));
    btn_cu->setText(QStringLiteral("…"));
    cu->addWidget(ced_cu);
    cu->addWidget(btn_cu);
    sl->addLayout(cu);
    btn_mcfind = ui::button(side, "btn_mcfind", QStringLiteral("거래 불러오기"));
    sl->addWidget(btn_mcfind);
    sl->addStretch();
    h->addWidget(pnl_in, 1);
    h->addWidget(pnl_out, 1);
    h->addWidget(side);
    connect(btn_cu, &QToolButton::clicked, this, [this] { openCustomerSearch(QString()); });
    connect(btn_mcfind, &QPushButton::clicked, this, &TTaxBase_f::btn_mcfindClick);
    return w;
}

QWidget* TTaxBase_f::buildBody() {
    auto* w = new QFrame(this);
    w->setFrameShape(QFrame::Box);
    auto* g = new QGridLayout(w);
    // The date row with the blank count and the digit boxes.
    auto* dates = new QHBoxLayout;
    edt_year = edit(w, QStringLiteral("edt_year"), 4);
    edt_month = edit(w, QStringLiteral("edt_month"), 2);
    edt_day = edit(w, QStringLiteral("edt_day"), 2);
    for (QLineEdit* e : {edt_year, edt_month, edt_day}) {
        e->setReadOnly(true);
        e->setFixedWidth(e == edt_year ? 44 : 26);
        dates->addWidget(e);
    }
    dates->addWidget(new QLabel(QStringLiteral("공란수"), w));
    Edt_empty = edit(w, QStringLiteral("Edt_empty"));
    Edt_empty->setFixedWidth(30);
    dates->addWidget(Edt_empty);
    dates->addSpacing(8);
    const QStringList places{QStringLiteral("십억"), QStringLiteral("억"), QStringLiteral("천"),
                             QStringLiteral("백"),   QStringLiteral("십"), QStringLiteral("만"),
                             QStringLiteral("천"),   QStringLiteral("백"), QStringLiteral("십"),
                             QStringLiteral("일")};
    auto* digits = new QGridLayout;
    for (int k = 10; k >= 1; --k) {
        Edt_gong[size_t(k - 1)] = box(w, QStringLiteral("Edt_gong%1").arg(k));
        digits->addWidget(caption(places[10 - k], w), 0, 10 - k);
        digits->addWidget(Edt_gong[size_t(k - 1)], 1, 10 - k);
    }
    if (model_.isTax())
        for (int k = 9; k >= 1; --k) {
            Edt_tax[size_t(k - 1)] = box(w, QStringLiteral("Edt_tax%1").arg(k));
            digits->addWidget(caption(places[10 - k], w), 0, 11 + 9 - k);
            digits->addWidget(Edt_tax[size_t(k - 1)], 1, 11 + 9 - k);
        }
    digits->setColumnMinimumWidth(10, 16);  // between the supply and the VAT boxes
    dates->addLayout(digits);
    dates->addStretch();
    g->addLayout(dates, 0, 0, 1, 9);
    // The four item lines.
    QStringList heads{QStringLiteral("월"),      QStringLiteral("일"),   QStringLiteral("품목"),
                      QStringLiteral("규격"),    QStringLiteral("수량"), QStringLiteral("단가"),
                      QStringLiteral("공급가액")};
    if (model_.isTax()) heads << QStringLiteral("세액");
    heads << QStringLiteral("비고");
    for (int c = 0; c < heads.size(); ++c) g->addWidget(caption(heads[c], w), 1, c);
    for (int n = 1; n <= 4; ++n) {
        Line& l = lines[size_t(n - 1)];
        l.month = edit(w, QStringLiteral("edt_date%11").arg(n), 2);
        l.day = edit(w, QStringLiteral("edt_date%12").arg(n), 2);
        l.month->setFixedWidth(28);
        l.day->setFixedWidth(28);
        l.product = edit(w, QStringLiteral("edt_jaepum%1").arg(n), 40);
        l.gukuk = edit(w, QStringLiteral("edt_gukuk%1").arg(n), 30);
        l.su = new ui::QuantityBox(0, w);
        l.su->setObjectName(QStringLiteral("edt_su%1").arg(n));
        l.dan = new ui::QuantityBox(0, w);
        l.dan->setObjectName(QStringLiteral("ced_dan%1").arg(n));
        l.won = money(w, QStringLiteral("ced_won%1").arg(n));
        l.tax = model_.isTax() ? money(w, QStringLiteral("ced_tax%1").arg(n)) : nullptr;
        l.bigo = edit(w, QStringLiteral("edt_bigo%1").arg(n), model_.isTax() ? 20 : 0);
        int c = 0;
        for (QWidget* x : std::initializer_list<QWidget*>{l.month, l.day, l.product, l.gukuk, l.su,
                                                          l.dan, l.won})
            g->addWidget(x, n + 1, c++);
        if (l.tax) g->addWidget(l.tax, n + 1, c++);
        g->addWidget(l.bigo, n + 1, c);
        auto* search = new QToolButton(w);
        search->setObjectName(QStringLiteral("btn_jaepum%1").arg(n));
        search->setText(QStringLiteral("…"));
        g->addWidget(search, n + 1, c + 1);
        connect(search, &QToolButton::clicked, this, [this, n] { openProductSearch(n); });
        for (ui::NumberBox* b :
             {static_cast<ui::NumberBox*>(l.su), static_cast<ui::NumberBox*>(l.dan)})
            connect(
                b, &QLineEdit::editingFinished, this, [this, n] { leaveQuantity(n); },
                Qt::QueuedConnection);
        connect(l.won, &QLineEdit::editingFinished, this, &TTaxBase_f::leaveAmount,
                Qt::QueuedConnection);
        if (l.tax)
            connect(l.tax, &QLineEdit::editingFinished, this, &TTaxBase_f::leaveAmount,
                    Qt::QueuedConnection);
    }
    // Totals and the payment split.
    auto* totals = new QHBoxLayout;
    totals->addWidget(new QLabel(QStringLiteral("합계금액"), w));
    ced_handsum = money(w, QStringLiteral("ced_handsum"));
    ced_handsum->setReadOnly(true);
    totals->addWidget(ced_handsum);
    if (model_.isTax()) {
        ced_handgum = money(w, QStringLiteral("ced_handgum"));
        ced_handvat = money(w, QStringLiteral("ced_handvat"));
        ced_handgum->hide();
        ced_handvat->hide();
    }
    const QStringList splits{QStringLiteral("현금"), QStringLiteral("수표"), QStringLiteral("어음"),
                             QStringLiteral("외상미수금")};
    ui::MoneyBox** splitBoxes[] = {&ced_money, &ced_moneycheck, &ced_bill, &ced_uncollect};
    const char* splitNames[] = {"ced_money", "ced_moneycheck", "ced_bill", "ced_uncollect"};
    for (int i = 0; i < 4; ++i) {
        totals->addWidget(new QLabel(splits[i], w));
        *splitBoxes[i] = money(w, QString::fromLatin1(splitNames[i]));
        totals->addWidget(*splitBoxes[i]);
        connect(*splitBoxes[i], &QLineEdit::editingFinished, this, &TTaxBase_f::leaveAmount,
                Qt::QueuedConnection);
    }
    totals->addWidget(new QLabel(QStringLiteral("위 금액을"), w));
    cmb_yc = new QComboBox(w);
    cmb_yc->setObjectName(QStringLiteral("cmb_yc"));
    cmb_yc->addItems({QStringLiteral("영수"), QStringLiteral("청구")});
    cmb_yc->setCurrentIndex(-1);
    totals->addWidget(cmb_yc);
    totals->addWidget(new QLabel(QStringLiteral("함"), w));
    g->addLayout(totals, 6, 0, 1, 10);
    return w;
}

QWidget* TTaxBase_f::buildBottom() {
    auto* w = new QWidget(this);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    auto* bulk = new QGroupBox(QStringLiteral("품목 일괄 처리"), w);
    auto* bl = new QHBoxLayout(bulk);
    edt_jaepum = edit(bulk, QStringLiteral("edt_jaepum"), 40);
    auto* search = new QToolButton(bulk);
    search->setObjectName(QStringLiteral("btn_jaepum"));
    search->setText(QStringLiteral("…"));
    ced_hap = money(bulk, QStringLiteral("ced_hap"));
    bl->addWidget(edt_jaepum);
    bl->addWidget(search);
    bl->addWidget(ced_hap);
    if (model_.isTax()) {
        cmb_tax_inout = new QComboBox(bulk);
        cmb_tax_inout->setObjectName(QStringLiteral("cmb_tax_inout"));
        cmb_tax_inout->addItems({QStringLiteral("포함"), QStringLiteral("별도")});
        cmb_tax_inout->setCurrentIndex(-1);
        bl->addWidget(cmb_tax_inout);
        // Only a chosen item is written: closing the list without a choice writes nothing.
        connect(cmb_tax_inout, &QComboBox::activated, this, [this](int index) {
            if (index == 0) writePreference(QStringLiteral("se_calc"), QStringLiteral("세액포함"));
            if (index == 1) writePreference(QStringLiteral("se_calc"), QStringLiteral("세액별도"));
        });
    }
    btn_ok = ui::button(bulk, "btn_ok", QStringLiteral("확인"));
    bl->addWidget(btn_ok);
    h->addWidget(bulk);
    auto* memo = new QGroupBox(QStringLiteral("메모"), w);
    auto* ml = new QHBoxLayout(memo);
    memo_bigo = new QPlainTextEdit(memo);
    memo_bigo->setObjectName(QStringLiteral("memo_bigo"));
    memo_bigo->setFixedHeight(48);
    cbx_memo = new QCheckBox(
        model_.isTax() ? QStringLiteral("인쇄") : QStringLiteral("비고에 인쇄"), memo);
    cbx_memo->setObjectName(QStringLiteral("cbx_memo"));
    ml->addWidget(memo_bigo);
    ml->addWidget(cbx_memo);
    h->addWidget(memo, 1);
    connect(search, &QToolButton::clicked, this, [this] { openProductSearch(5); });
    connect(btn_ok, &QPushButton::clicked, this, &TTaxBase_f::btn_okClick);
    connect(cbx_memo, &QCheckBox::clicked, this, [this](bool on) {
        writePreference(QStringLiteral("se_memo_prn"), on ? kPrinted : kNotPrinted);
    });
    return w;
}

// ---- opening

void TTaxBase_f::readSettings() {
    const int su = decimalsSetting(settingOrEmpty(QStringLiteral("ki_sosu_su")));
    const int dan = decimalsSetting(settingOrEmpty(QStringLiteral("ki_sosu_dan")));
    for (Line& l : lines) {
        if (su >= 0) l.su->setDecimals(su);
        if (dan >= 0) l.dan->setDecimals(dan);
    }
    const QString yc = settingOrEmpty(QStringLiteral("se_youngsu"));
    if (yc == QStringLiteral("영수")) cmb_yc->setCurrentIndex(0);
    if (yc == QStringLiteral("청구")) cmb_yc->setCurrentIndex(1);
    auto check = [](QCheckBox* c, const QString& v) {
        if (v == QStringLiteral("인쇄함")) c->setChecked(true);
        if (v == QStringLiteral("인쇄안함")) c->setChecked(false);
    };
    check(cbx_bun, settingOrEmpty(QStringLiteral("se_bun")));
    check(cbx_date, settingOrEmpty(QStringLiteral("se_date")));
    check(cbx_memo, settingOrEmpty(QStringLiteral("se_memo_prn")));
    if (cmb_tax_inout) {
        const QString calc = settingOrEmpty(QStringLiteral("se_calc"));
        if (calc == QStringLiteral("세액포함")) cmb_tax_inout->setCurrentIndex(0);
        if (calc == QStringLiteral("세액별도")) cmb_tax_inout->setCurrentIndex(1);
    }
    const char* profile[] = {"my_saup", "my_name",  "my_daepyo", "my_add1",
                             "my_add2", "my_uptae", "my_jongmok"};
    for (int i = 0; i < 7; ++i) lab[i]->setText(settingOrEmpty(QString::fromLatin1(profile[i])));
}

void TTaxBase_f::openFromRequest() {
    const invoice::InvoiceOpenRequest r = invoice::takeRequest();
    TProgramState& st = programState();
    invoice::InvoiceOpenRequest req = r;
    if (req.frm.isEmpty()) req.frm = st.frm;
    if (req.click.isEmpty()) req.click = st.click;
    pull();
    const QString notice = model_.open(req, workingDate().toString(QStringLiteral("yyyy-MM-dd")),
                                       settingOrEmpty(QStringLiteral("se_bring")));
    if (!model_.editing && model_.gubunChosen && req.frm != QLatin1String("main"))
        st.click = QStringLiteral("button");
    push();
    placePanels();
    if (!model_.numberNotice.isEmpty()) ui::information(model_.numberNotice);
    if (!notice.isEmpty()) ui::information(notice);
    ced_cu->setFocus();
    takeSnapshot();
}

// What the user types: the counterpart, the lines, the amounts, the memo and the choices; the
// boxes the form works out and the preference check boxes (stored at once) are left out.
QList<QWidget*> TTaxBase_f::enteredControls() const {
    QList<QWidget*> out;
    for (QLineEdit* e : findChildren<QLineEdit*>())
        if (!isDigitBox(e) || std::find(edt_saup.begin(), edt_saup.end(), e) != edt_saup.end())
            out << e;
    for (QComboBox* c : findChildren<QComboBox*>()) out << c;
    out << memo_bigo;
    return out;
}

void TTaxBase_f::takeSnapshot() {
    snapshot_.take(enteredControls());
}

void TTaxBase_f::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    placePanels();
}

// ---- model and widgets

void TTaxBase_f::pull() {
    InvoiceModel& m = model_;
    m.date = dte_date->text();
    m.yc = cmb_yc->currentIndex() == 0   ? QStringLiteral("y")
           : cmb_yc->currentIndex() == 1 ? QStringLiteral("c")
                                         : QString();
    m.purchase = cmb_gubun->currentIndex() == 1;
    m.gubunChosen = cmb_gubun->currentIndex() >= 0;
    for (int i = 0; i < 10; ++i) m.saupBoxes[i] = edt_saup[size_t(i)]->text().trimmed();
    m.customerText = ced_cu->text();
    m.name = edt_name->text();
    m.captain = edt_captain->text();
    m.add1 = edt_add1->text();
    m.add2 = edt_add2->text();
    m.uptae = edt_uptae->text();
    m.jongmok = edt_jongmok->text();
    m.memo = memo_bigo->toPlainText();
    for (int i = 0; i < 4; ++i) {
        ModelLine& d = m.lines[size_t(i)];
        const Line& l = lines[size_t(i)];
        d.wol = l.month->text();
        d.il = l.day->text();
        d.product = l.product->text();
        d.gukuk = l.gukuk->text();
        d.bigo = l.bigo->text();
        d.su = l.su->value();
        d.dan = l.dan->value();
        d.supply = l.won->value();
        d.vat = l.tax ? l.tax->value() : money::Won();
    }
    m.money = ced_money->value();
    m.moneyCheck = ced_moneycheck->value();
    m.bill = ced_bill->value();
    m.uncollect = ced_uncollect->value();
    m.bulkItem = edt_jaepum->text();
    m.bulkAmount = ced_hap->value();
    if (cmb_tax_inout) m.vatHandling = VatHandling(cmb_tax_inout->currentIndex());
    // The boxes as they stand: a figure corrected by hand stays until the next recompute.
    for (int k = 0; k < 10; ++k) m.cells.supply[k] = Edt_gong[size_t(k)]->text();
    if (m.isTax())
        for (int k = 0; k < 9; ++k) m.cells.vat[k] = Edt_tax[size_t(k)]->text();
    m.cells.blankCount = Edt_empty->text();
}

void TTaxBase_f::push() {
    const InvoiceModel& m = model_;
    {
        const QSignalBlocker block(dte_date);
        const QDate d = QDate::fromString(m.date, QStringLiteral("yyyy-MM-dd"));
        dte_date->setDate(d.isValid() ? std::optional<QDate>(d) : std::nullopt);
    }
    edt_year->setText(m.year());
    edt_month->setText(m.month());
    edt_day->setText(m.day());
    edt_bun1->setText(m.bun1);
    edt_bun2->setText(m.bun2);
    cmb_gubun->setCurrentIndex(m.gubunChosen ? (m.purchase ? 1 : 0) : -1);
    cmb_gubun->setEnabled(m.gubunEnabled);
    cmb_yc->setCurrentIndex(m.yc == u"y" ? 0 : m.yc == u"c" ? 1 : -1);
    if (rdo_kind_a) {
        rdo_kind_a->setEnabled(m.kindEnabled);
        rdo_kind_b->setEnabled(m.kindEnabled);
        btn_kind_choice->setEnabled(m.kindEnabled);
    }
    for (int i = 0; i < 10; ++i) edt_saup[size_t(i)]->setText(m.saupBoxes.value(i));
    ced_cu->setText(m.customerText);
    edt_name->setText(m.name);
    edt_captain->setText(m.captain);
    edt_add1->setText(m.add1);
    edt_add2->setText(m.add2);
    edt_uptae->setText(m.uptae);
    edt_jongmok->setText(m.jongmok);
    if (memo_bigo->toPlainText() != m.memo) memo_bigo->setPlainText(m.memo);
    for (int i = 0; i < 4; ++i) {
        const ModelLine& d = m.lines[size_t(i)];
        Line& l = lines[size_t(i)];
        l.month->setText(d.wol);
        l.day->setText(d.il);
        l.product->setText(d.product);
        l.gukuk->setText(d.gukuk);
        l.bigo->setText(d.bigo);
        l.su->setValue(d.su);
        l.dan->setValue(d.dan);
        l.won->setValue(d.supply);
        if (l.tax) {
            l.tax->setValue(d.vat);
            l.tax->setEnabled(!m.zeroRated);
        }
    }
    ced_handsum->setValue(m.handsum);
    if (ced_handgum) ced_handgum->setValue(m.handgum);
    if (ced_handvat) ced_handvat->setValue(m.handvat);
    ced_money->setValue(m.money);
    ced_moneycheck->setValue(m.moneyCheck);
    ced_bill->setValue(m.bill);
    ced_uncollect->setValue(m.uncollect);
    edt_jaepum->setText(m.bulkItem);
    ced_hap->setValue(m.bulkAmount);
    if (cmb_tax_inout) cmb_tax_inout->setCurrentIndex(int(m.vatHandling));
    for (int k = 0; k < 10; ++k) Edt_gong[size_t(k)]->setText(m.cells.supply.value(k));
    if (m.isTax())
        for (int k = 0; k < 9; ++k) Edt_tax[size_t(k)]->setText(m.cells.vat.value(k));
    Edt_empty->setText(m.cells.blankCount);
}

void TTaxBase_f::showNotice(const QString& text) {
    if (!text.isEmpty()) ui::information(text);
}

void TTaxBase_f::placePanels() {
    auto* row = static_cast<QHBoxLayout*>(pnl_in->parentWidget()->layout());
    if (cmb_gubun->currentIndex() < 0) return;
    // 매입: the counterpart stands as the supplier, on the left.
    const bool purchase = cmb_gubun->currentIndex() == 1;
    row->removeWidget(pnl_in);
    row->removeWidget(pnl_out);
    row->insertWidget(0, purchase ? pnl_out : pnl_in, 1);
    row->insertWidget(1, purchase ? pnl_in : pnl_out, 1);
    row->activate();
}

// ---- recomputes

void TTaxBase_f::CalcForTax(int line) {
    pull();
    model_.calcLine(line - 1);
    push();
}

void TTaxBase_f::ApplyAmount() {
    pull();
    model_.applyAmount();
    push();
    showNotice(model_.cellsWarning);
}

void TTaxBase_f::WriteLabel() {
    pull();
    model_.writeLabel();
    push();
    showNotice(model_.cellsWarning);
}

void TTaxBase_f::leaveQuantity(int line) {
    pull();
    const bool changed = model_.calcLine(line - 1);
    // The exempt form re-totals only when the line was worked out.
    if (model_.isTax() || changed) {
        model_.applyAmount();
        push();
        showNotice(model_.cellsWarning);
    }
}

void TTaxBase_f::leaveAmount() {
    ApplyAmount();
}

void TTaxBase_f::dateChanged() {
    pull();
    model_.setDate(dte_date->text());
    push();
    showNotice(model_.numberNotice);
}

void TTaxBase_f::btn_allClick() {
    pull();
    model_.unifyLineDates();
    push();
}

void TTaxBase_f::btn_okClick() {
    pull();
    model_.applyBulk();
    push();
    showNotice(model_.cellsWarning);
    btn_ext->setFocus();
}

void TTaxBase_f::lockKind(bool zeroRatedClicked) {
    Q_UNUSED(zeroRatedClicked);
    // Until 선택 the form takes no other input: the kind clears the invoice when applied.
    for (QWidget* w : findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
            qobject_cast<QRadioButton*>(w))
            if (!w->parentWidget() || !qobject_cast<ui::DateBox*>(w->parentWidget()))
                w->setEnabled(false);
    }
    cmb_tax_inout->setVisible(rdo_kind_a->isChecked());
    btn_kind_choice->setFocus();
}

void TTaxBase_f::btn_kind_choiceClick() {
    for (QWidget* w : findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
            qobject_cast<QRadioButton*>(w))
            w->setEnabled(true);
    for (QWidget* w : std::initializer_list<QWidget*>{edt_bun1, edt_bun2}) w->setEnabled(false);
    ced_handsum->setReadOnly(true);
    pull();
    model_.chooseKind(rdo_kind_b->isChecked());
    push();
    cmb_gubun->setEnabled(model_.gubunEnabled);
    showNotice(model_.numberNotice);
}

// ---- lookups

void TTaxBase_f::openCustomerSearch(const QString& text) {
    programState().frm = tag(0);
    lookup::run(QStringLiteral("TCustomerFind_f"), this, text);
}

void TTaxBase_f::openProductSearch(int line) {
    programState().frm = tag(line);
    lookup::run(QStringLiteral("TProductFind_f"), this);
}

void TTaxBase_f::applyCustomer(const CustomerPick& pick) {
    pull();
    const bool wasEditing = model_.editing;
    model_.applyCustomer(pick.cu_no, pick.cu_name, pick.saupBoxes, pick.cu_name, pick.cu_daepyo,
                         pick.cu_cadd1, pick.cu_cadd2, pick.cu_uptae, pick.cu_jongmok);
    push();
    if (model_.isTax()) {
        programState().click = QStringLiteral("button");
        if (wasEditing) cmb_gubun->setEnabled(true);
        edt_jaepum->setFocus();
    } else {
        lines[0].product->setFocus();
    }
}

std::optional<price::Side> TTaxBase_f::productSide() const {
    if (cmb_gubun->currentIndex() == 0) return price::Side::Sale;
    if (cmb_gubun->currentIndex() == 1) return price::Side::Purchase;
    return std::nullopt;
}

bool TTaxBase_f::pickPurchase() const {
    return cmb_gubun->currentIndex() == 1;
}

PickVatClass TTaxBase_f::pickVatClass() const {
    if (!model_.isTax()) return PickVatClass::Exempt;
    return rdo_kind_b && rdo_kind_b->isChecked() ? PickVatClass::ZeroRated : PickVatClass::Taxable;
}

// The tax form shows the counterpart in its name box, the exempt form in its customer box.
QString TTaxBase_f::pickCustomerName() const {
    return model_.isTax() ? edt_name->text() : ced_cu->text();
}

QString TTaxBase_f::pickInvoiceDate() const {
    return dte_date->text();
}

void TTaxBase_f::applyProductTo(int line, const ProductPick& pick) {
    pull();
    if (line == 0) {
        model_.bulkItem = pick.pr_pummyung;
        push();
        ced_hap->setFocus();
        return;
    }
    ModelLine& l = model_.lines[size_t(line - 1)];
    if (l.wol.isEmpty()) l.wol = model_.month();
    if (l.il.isEmpty()) l.il = model_.day();
    l.product = pick.pr_pummyung;
    l.gukuk = pick.pr_gukuk;
    l.su = money::Decimal3::fromThousandths(1000);
    l.dan = pick.price;
    model_.calcLine(line - 1);
    model_.applyAmount();
    push();
    showNotice(model_.cellsWarning);
    lines[size_t(line - 1)].su->setFocus();
}

void TTaxBase_f::applyInvoiceLines(const InvoiceLinePick& pick) {
    pull();
    model_.clearLines();
    if (model_.isTax()) {
        model_.handgum = pick.supply;
        model_.handvat = pick.vat;
        model_.handsum = pick.total;
    } else {
        model_.handsum = pick.supply;
    }
    for (int i = 0; i < pick.lines.size() && i < InvoiceModel::kLines; ++i) {
        const TakenLine& t = pick.lines[i];
        model_.lines[size_t(i)] =
            ModelLine{t.wol, t.il, t.product, t.gukuk, QString(), t.su, t.dan, t.supply, t.vat};
    }
    model_.taxList = pick.deals;
    model_.writeLabel();
    push();
    showNotice(model_.cellsWarning);
}

void TTaxBase_f::btn_mcfindClick() {
    programState().frm = model_.isTax() ? QStringLiteral("Tax") : QStringLiteral("TaxE");
    if (!lookup::run(QStringLiteral("Tmcfind_f"), this))
        ui::information(QStringLiteral("[거래 불러오기] 창은 아직 사용할 수 없습니다."));
}

// ---- preferences

void TTaxBase_f::writePreference(const QString& column, const QString& value) {
    try {
        settingsrow::update(dbmdl_f, {{column, value}});
    } catch (const std::exception&) {
        // A preference that could not be stored keeps its new state on the form; the stored
        // value stays the default of the next opening.
        try {
            settingsrow::reopen(dbmdl_f);
        } catch (const std::exception&) {
        }
    }
}

// ---- keys

bool TTaxBase_f::isDigitBox(QObject* o) const {
    if (o == Edt_empty) return true;
    for (QLineEdit* e : Edt_gong)
        if (o == e) return true;
    for (QLineEdit* e : Edt_tax)
        if (e && o == e) return true;
    for (QLineEdit* e : edt_saup)
        if (o == e) return true;
    return false;
}

QWidget* TTaxBase_f::nextAfterEnter(QObject* o) const {
    const QList<QWidget*> chain{edt_name,  edt_captain, edt_add1,        edt_add2,
                                edt_uptae, edt_jongmok, lines[0].product};
    for (int i = 0; i + 1 < chain.size(); ++i)
        if (o == chain[i]) return chain[i + 1];
    for (int i = 0; i < 9; ++i)
        if (o == edt_saup[size_t(i)]) return edt_saup[size_t(i + 1)];
    if (o == edt_saup[9]) return edt_name;
    for (int n = 0; n < 4; ++n) {
        const Line& l = lines[size_t(n)];
        if (o == l.month) return l.day;
        if (o == l.day) return l.product;
        if (o == l.gukuk) return l.su;
        if (o == l.su) return l.dan;
        if (o == l.dan) return l.won;
        if (o == l.won && l.tax) return l.tax;
    }
    if (o == edt_jaepum) return ced_hap;
    return nullptr;
}

bool TTaxBase_f::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    auto* e = qobject_cast<QLineEdit*>(watched);
    if (!e) return false;
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    auto commit = [&] {
        if (auto* b = qobject_cast<ui::NumberBox*>(e)) return b->commitText();
        return true;
    };
    if (isDigitBox(watched)) {
        const QString t = key->text();
        const bool digit = t.size() == 1 && t.at(0).isDigit() && t.at(0).unicode() < 128;
        const bool backspace = key->key() == Qt::Key_Backspace;
        if (!enter && !digit && !backspace) {
            // Navigation and editing keys pass; a printable character is refused.
            if (t.isEmpty() || !t.at(0).isPrint()) return false;
            ui::information(kDigitsOnly);
            return true;
        }
        const bool saupBox = std::find(edt_saup.begin(), edt_saup.end(), e) != edt_saup.end();
        if (saupBox) {
            if (backspace) return false;
            if (digit)
                e->setText(t);
            else
                e->setText(e->text().trimmed());
            if (QWidget* next = nextAfterEnter(e)) next->setFocus();
            return true;
        }
        if (backspace) return false;
        if (digit && e != Edt_empty)
            e->setText(t);
        else if (digit)
            return false;  // the blank count takes more than one digit
        // The tax form moves one box to the right; the units boxes and the exempt form stay.
        if (model_.isTax() && e != Edt_empty && e != Edt_gong[0] && e != Edt_tax[0]) {
            for (int k = 1; k < 10; ++k)
                if (e == Edt_gong[size_t(k)]) Edt_gong[size_t(k - 1)]->setFocus();
            for (int k = 1; k < 9; ++k)
                if (e == Edt_tax[size_t(k)]) Edt_tax[size_t(k - 1)]->setFocus();
        }
        return true;
    }
    if (!enter) return false;
    if (e == ced_cu) {
        openCustomerSearch(ced_cu->text());
        return true;
    }
    if (e == ced_hap) {
        if (!commit()) return true;
        btn_ok->click();
        return true;
    }
    for (int n = 0; n < 4; ++n) {
        const Line& l = lines[size_t(n)];
        QWidget* nextLine = n < 3 ? static_cast<QWidget*>(lines[size_t(n + 1)].product) : btn_ext;
        if (e == l.product) {
            if (l.product->text().isEmpty())
                openProductSearch(n + 1);
            else
                l.gukuk->setFocus();
            return true;
        }
        const bool split =
            e == ced_money || e == ced_moneycheck || e == ced_bill || e == ced_uncollect;
        if (model_.isTax()) {
            if (split && n == 3) {
                if (!commit()) return true;
                l.tax->setFocus();
                return true;
            }
            if (e == l.tax) {
                // An emptied box is told before it is taken (a box that is taken shows 0).
                if (l.won->text().isEmpty() || l.tax->text().isEmpty()) {
                    ui::information(QStringLiteral("공급가액이나 세액이 입력되지 않았습니다."));
                    return true;
                }
                if (!commit()) return true;
                nextLine->setFocus();
                return true;
            }
        } else if (e == l.won || (split && n == 3)) {
            if (l.won->text().isEmpty()) {
                ui::information(QStringLiteral("공급가액이 입력되지 않았습니다."));
                return true;
            }
            if (!commit()) return true;
            (split ? static_cast<QWidget*>(btn_ext) : nextLine)->setFocus();
            return true;
        }
    }
    if (QWidget* next = nextAfterEnter(e)) {
        if (!commit()) return true;
        if (e == edt_saup[9] || std::find(edt_saup.begin(), edt_saup.end(), e) != edt_saup.end())
            e->setText(e->text().trimmed());
        next->setFocus();
        return true;
    }
    return false;
}

// ---- completing

bool TTaxBase_f::complete(bool close) {
    pull();
    const QString why = model_.completionCheck();
    if (!why.isEmpty()) {
        ui::information(why);
        edt_name->setFocus();
        return false;
    }
    const InvoiceDraft draft = model_.draft();
    const SaveResult r = InvoiceStore(*dbmdl_f).save(draft);
    if (!r.ok) {
        // Nothing was written and the form keeps everything; nothing is printed.
        ui::error(r.message, r.details);
        return false;
    }
    if (r.numberChanged) {
        model_.bun1 = r.bun1;
        model_.bun2 = r.bun2;
        edt_bun1->setText(r.bun1);
        edt_bun2->setText(r.bun2);
        ui::information(r.message);
    }
    if (model_.gubunChosen && model_.purchase) {
        if (!close)
            ui::information(QStringLiteral(
                "저장완료 하였습니다. 매입이나 반출거래는 세금계산서를 발행하지 않습니다."));
        else if (model_.isTax())
            ui::information(
                QStringLiteral("저장 완료 하였습니다. 매입이나 반품출고는 세금계산서 "
                               "발행이 되지 않고 발행내역 저장만 가능합니다."));
        else
            ui::information(
                QStringLiteral("저장완료 하였습니다. 매입이나 반품출고는 계산서 발행이 "
                               "되지 않고 발행내역 저장만 가능합니다."));
    } else if (model_.gubunChosen) {
        InvoicePrintRequest p;
        p.invoice = draft;
        p.invoice.bun1 = r.bun1;
        p.invoice.bun2 = r.bun2;
        p.cells = model_.cells;
        p.preview = settingOrEmpty(QStringLiteral("se_taxpreview")) != QStringLiteral("바로인쇄");
        p.printDate = cbx_date->isChecked();
        p.printNumber = cbx_bun->isChecked();
        p.printMemo = cbx_memo->isChecked();
        programState().frm = (model_.isTax() ? QStringLiteral("Tax") : QStringLiteral("TaxE")) +
                             (p.preview ? QStringLiteral("_Preview") : QStringLiteral("_Print"));
        try {
            invoicePrinter().print(p, this);
        } catch (const std::exception& e) {
            ui::error(
                db::userText(model_.isTax() ? QStringLiteral("세금계산서를 출력하지 못했습니다.")
                                            : QStringLiteral("계산서를 출력하지 못했습니다."),
                             e),
                db::details(e));
        }
    }
    if (close) {
        programState().frm.clear();
        QDialog::accept();
    } else {
        pull();
        model_.continueAfterSave();
        push();
        programState().click = QStringLiteral("button");
        showNotice(model_.numberNotice);
        takeSnapshot();
    }
    return true;
}

void TTaxBase_f::ac_extExecute() {
    ui::runCompletion(this, completing_, [this] { return complete(true); });
}

void TTaxBase_f::ac_continueExecute() {
    ui::runCompletion(this, completing_, [this] { return complete(false); });
}

void TTaxBase_f::ac_closeExecute() {
    reject();
}

void TTaxBase_f::reject() {
    // Esc, the title bar's X and 취소닫기 never drop what the user typed unasked.
    if (!ui::mayDiscard(snapshot_.differs(enteredControls()))) return;
    programState().frm.clear();
    QDialog::reject();
}

void TTaxBase_f::ac_helpExecute() {
    os::openUrl(QStringLiteral("https://www.quorvan.co.kr/sub/subFrame.php?menu_id=02070200"));
}

}  // namespace invoices

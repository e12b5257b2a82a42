#include "einvoice/ElectronicForm.h"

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
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "common/data/SettingValue.h"
#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/lookup/LookupRun.h"
#include "common/money/LineAmounts.h"
#include "common/program/ProgramState.h"
#include "common/program/UserInfoCheck.h"
#include "einvoice/ElectronicIssue.h"
#include "einvoice/FormRules.h"
#include "invoices/InvoiceModel.h"
#include "invoices/InvoiceNumbering.h"
#include "platform/db/DbError.h"
#include "platform/db/Rows.h"
#include "platform/einvoice/HiworksBillApi.h"
#include "platform/einvoice/SmileEdiAgent.h"
#include "platform/os/OpenUrl.h"
#include "platform/text/CodePage.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/NumberBox.h"
#include "platform/ui/Widgets.h"

namespace einvoice {

using money::Decimal3;
using money::Won;

const FormVariant& smileTaxVariant() {
    static const FormVariant v{"Smileedi_f",         Service::SmileEdi, false,
                               "Smileedi",           "Smileedi",        "세금계산서발급- SmileEDI",
                               "전자세금계산서발행", "02070400"};
    return v;
}
const FormVariant& smileExemptVariant() {
    static const FormVariant v{"SmileediE_f",    Service::SmileEdi, true,
                               "SmileediE",      "SmileediE",       "계산서발급- SmileEDI",
                               "전자계산서발행", "02070400"};
    return v;
}
const FormVariant& hiworksTaxVariant() {
    static const FormVariant v{"Hiworks_f",
                               Service::Hiworks,
                               false,
                               "Hiworks",
                               "hiworks",
                               "세금계산서발급- Hiworks",
                               "전자세금계산서발행",
                               "02070300"};
    return v;
}
const FormVariant& hiworksExemptVariant() {
    static const FormVariant v{"HiworksE_f",     Service::Hiworks, true,
                               "HiworksE",       "HiworksE",       "계산서발급- Hiworks",
                               "전자계산서발행", "02070300"};
    return v;
}

// The product search's target of one item line.
class ElectronicLineProduct : public ProductTarget {
  public:
    ElectronicLineProduct(TElectronicInvoice_f* form, int line, const QString& tag)
        : form_(form), line_(line), reg_(tag, this) {}
    std::optional<price::Side> priceSide() const override { return form_->productSide(); }
    int priceCustomer() const override { return form_->cu_no; }
    void applyProduct(const ProductPick& pick) override { form_->applyProductTo(line_, pick); }

  private:
    TElectronicInvoice_f* form_;
    int line_;
    lookup::TargetRegistration<ProductTarget> reg_;
};

namespace {

QLineEdit* edit(QWidget* parent, const QString& name, int maxLength = 0) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    if (maxLength > 0) e->setMaxLength(maxLength);
    return e;
}

// The form's amounts keep their fractions: an exempt or zero-rated line's supply is quantity x
// price unrounded, and a typed supply or payment stays as typed.
ui::MoneyBox* money(QWidget* parent, const QString& name) {
    auto* m = new ui::MoneyBox(parent);
    m->setObjectName(name);
    m->setFractions(true);
    return m;
}

QLabel* label(QWidget* parent, const QString& name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

QString twoDigits(int n) {
    return QString::number(n).rightJustified(2, u'0');
}

// Red for the supplier's slot on the left, blue for the recipient's on the right.
QString tones(bool red) {
    return red ? QStringLiteral(
                     "QLabel{color:rgb(128,0,0);} QLineEdit{background:rgb(255,242,242);"
                     "border:1px solid rgb(255,217,217);}")
               : QStringLiteral(
                     "QLabel{color:rgb(0,0,128);} QLineEdit{background:rgb(242,245,255);"
                     "border:1px solid rgb(189,196,212);}");
}

}  // namespace

TElectronicInvoice_f::TElectronicInvoice_f(const FormVariant& v, QWidget* parent)
    : QDialog(parent), v_(v) {
    setObjectName(QString::fromLatin1(v.objectName));
    setWindowTitle(QString::fromUtf8(v.caption));
    build();
    customerlookup::registerTarget(tag(0), this);
    invoices::invoicelinelookup::registerTarget(QString::fromLatin1(v_.tag), this);
    for (int n = 1; n <= 4; ++n)
        productTargets_.push_back(std::make_unique<ElectronicLineProduct>(
            this, n, QString::fromLatin1(v_.productTag) + QString::number(n)));
    readSettings();
    openFromRequest();
}

TElectronicInvoice_f::~TElectronicInvoice_f() {
    customerlookup::unregisterTarget(tag(0), this);
    invoices::invoicelinelookup::unregisterTarget(QString::fromLatin1(v_.tag), this);
}

QString TElectronicInvoice_f::tag(int n) const {
    return QString::fromLatin1(v_.tag) + QString::number(n);
}

// ---- building

void TElectronicInvoice_f::build() {
    auto* v = new QVBoxLayout(this);
    auto* top = new QFrame(this);
    top->setObjectName(QStringLiteral("Panel2"));
    auto* th = new QHBoxLayout(top);
    Label5 = ui::titleLabel(QString::fromUtf8(v_.title), top);
    Label5->setObjectName(QStringLiteral("Label5"));
    th->addWidget(Label5);
    th->addStretch();
    const QString manage =
        isTax() ? QStringLiteral("전자세금계산서 관리") : QStringLiteral("전자계산서 관리");
    ac_help = new QAction(QStringLiteral("Help"), this);
    ac_help->setObjectName(QStringLiteral("ac_help"));
    ac_help->setShortcut(Qt::Key_F1);
    addAction(ac_help);
    ac_urlOpen = new QAction(manage, this);
    ac_urlOpen->setObjectName(QStringLiteral("ac_urlOpen"));
    ac_send = new QAction(QStringLiteral("발급"), this);
    ac_send->setObjectName(QStringLiteral("ac_send"));
    ac_ext = new QAction(QStringLiteral("닫기"), this);
    ac_ext->setObjectName(QStringLiteral("ac_ext"));
    btn_help = ui::button(top, v_.service == Service::Hiworks ? "cxButton2" : "btn_help",
                          QStringLiteral("Help"));
    btn_urlOpen = ui::button(top, "btn_urlOpen", manage);
    btn_send = ui::button(top, "btn_send", QStringLiteral("발급"));
    btn_ext = ui::button(top, "btn_ext", QStringLiteral("닫기"));
    for (QPushButton* b : {btn_help, btn_urlOpen, btn_send, btn_ext}) {
        b->setAutoDefault(false);
        th->addWidget(b);
    }
    connect(ac_help, &QAction::triggered, this, &TElectronicInvoice_f::ac_helpExecute);
    connect(ac_urlOpen, &QAction::triggered, this, &TElectronicInvoice_f::ac_urlOpenExecute);
    connect(ac_send, &QAction::triggered, this, &TElectronicInvoice_f::ac_sendExecute);
    connect(ac_ext, &QAction::triggered, this, &TElectronicInvoice_f::ac_extExecute);
    connect(btn_help, &QPushButton::clicked, ac_help, &QAction::trigger);
    connect(btn_urlOpen, &QPushButton::clicked, ac_urlOpen, &QAction::trigger);
    connect(btn_send, &QPushButton::clicked, ac_send, &QAction::trigger);
    connect(btn_ext, &QPushButton::clicked, ac_ext, &QAction::trigger);
    v->addWidget(top);
    v->addWidget(buildHeader());
    v->addWidget(buildParties());
    v->addWidget(buildItems());
    for (QLineEdit* e : findChildren<QLineEdit*>()) e->installEventFilter(this);
    edt_Rconumber->installEventFilter(this);
    setEntryOrder();
}

// The order Tab and Enter follow: the counterparty, the remark and date, the lines cell by cell,
// the payment, the issue button beside it, the VAT mode, then the own block and the header.
void TElectronicInvoice_f::setEntryOrder() {
    QList<QWidget*> chain{edt_Rconumber, edt_Rsconumber, ced_Rconame,         edt_Rceo,
                          edt_Raddress,  edt_Rcondition, edt_Ritem,           edt_Rpename1,
                          edt_Rtel1,     edt_Remail1,    edt_Rpename2,        edt_Rtel2,
                          edt_Remail2,   memo_bigo,      dte_date->lineEdit()};
    for (const Line& l : lines) {
        chain << l.month << l.day << l.product << l.gukuk << l.su << l.dan << l.won;
        if (l.tax) chain << l.tax;
        chain << l.bigo;
    }
    chain << edt_Money << edt_Moneycheck << edt_Bill << edt_Uncollect << btn_send2 << rdo_y
          << rdo_c;
    if (cmb_tax_inout) chain << cmb_tax_inout;
    chain << edt_Ssconumber << edt_Sconame << edt_Sceo << edt_Saddress << edt_Scondition
          << edt_Sitem << edt_Spename << edt_Stel << edt_Semail << cmb_gubun;
    for (int i = 0; i + 1 < chain.size(); ++i) QWidget::setTabOrder(chain[i], chain[i + 1]);
}

QWidget* TElectronicInvoice_f::buildHeader() {
    auto* w = new QFrame(this);
    w->setObjectName(QStringLiteral("Panel1"));
    auto* g = new QGridLayout(w);
    g->setContentsMargins(0, 0, 0, 0);
    cxLabel1 = label(w, QStringLiteral("cxLabel1"),
                     isTax() ? QStringLiteral("* 매입이나 반품출고는 세금계산서 발급 되지 않고 "
                                              "발급내역 저장만 가능합니다.")
                             : QStringLiteral("* 매입이나 반품출고는 계산서 발급 되지 않고 "
                                              "발급내역 저장만 가능합니다."));
    cxLabel1->setStyleSheet(QStringLiteral("color:red;"));
    g->addWidget(cxLabel1, 0, 0, 1, 4);
    if (isTax()) {
        cxLabel2 = label(w, QStringLiteral("cxLabel2"),
                         QStringLiteral("* 전자세금계산서 종류를 선택하신 후 선택 버튼을 클릭해 "
                                        "주세요."));
        g->addWidget(cxLabel2, 1, 0, 1, 4);
    }
    auto* gubun = new QGroupBox(QStringLiteral("구분"), w);
    auto* gl = new QHBoxLayout(gubun);
    cmb_gubun = new QComboBox(gubun);
    cmb_gubun->setObjectName(QStringLiteral("cmb_gubun"));
    cmb_gubun->addItems({QStringLiteral("매출"), QStringLiteral("매입")});
    cmb_gubun->setEditable(false);
    gl->addWidget(cmb_gubun);
    g->addWidget(gubun, 2, 0);
    if (isTax()) {
        auto* kind = new QGroupBox(QStringLiteral("종류"), w);
        auto* kl = new QHBoxLayout(kind);
        rdo_kind_a = new QRadioButton(QStringLiteral("일반"), kind);
        rdo_kind_a->setObjectName(QStringLiteral("rdo_kind_a"));
        rdo_kind_a->setChecked(true);
        rdo_kind_b = new QRadioButton(QStringLiteral("영세율"), kind);
        rdo_kind_b->setObjectName(QStringLiteral("rdo_kind_b"));
        btn_kind_choice = ui::button(kind, "btn_kind_choice", QStringLiteral("선택"));
        btn_kind_choice->setAutoDefault(false);
        kl->addWidget(rdo_kind_a);
        kl->addWidget(rdo_kind_b);
        kl->addWidget(btn_kind_choice);
        g->addWidget(kind, 2, 1);
        connect(rdo_kind_a, &QRadioButton::clicked, this, &TElectronicInvoice_f::lockKind);
        connect(rdo_kind_b, &QRadioButton::clicked, this, &TElectronicInvoice_f::lockKind);
        connect(btn_kind_choice, &QPushButton::clicked, this,
                &TElectronicInvoice_f::btn_kind_choiceClick);
    }
    auto* who = new QGroupBox(QStringLiteral("공급받는자구분"), w);
    auto* wl = new QHBoxLayout(who);
    rdo_company = new QRadioButton(QStringLiteral("사업자등록번호"), who);
    rdo_company->setObjectName(QStringLiteral("rdo_company"));
    rdo_company->setChecked(true);
    rdo_person = new QRadioButton(QStringLiteral("주민등록번호"), who);
    rdo_person->setObjectName(QStringLiteral("rdo_person"));
    rdo_foreigner = new QRadioButton(QStringLiteral("외국인"), who);
    rdo_foreigner->setObjectName(QStringLiteral("rdo_foreigner"));
    wl->addWidget(rdo_company);
    wl->addWidget(rdo_person);
    wl->addWidget(rdo_foreigner);
    g->addWidget(who, 2, 2);
    auto* serial = new QGroupBox(QStringLiteral("일련번호"), w);
    auto* sl = new QHBoxLayout(serial);
    edt_bun1 = edit(serial, QStringLiteral("edt_bun1"), 4);
    edt_bun2 = edit(serial, QStringLiteral("edt_bun2"), 4);
    edt_bun1->setEnabled(false);
    edt_bun2->setEnabled(false);
    edt_bun1->setFixedWidth(44);
    edt_bun2->setFixedWidth(44);
    btn_bun2_plus = ui::button(serial, "btn_bun2_plus", QStringLiteral("+"));
    btn_bun2_minus = ui::button(serial, "btn_bun2_minus", QStringLiteral("-"));
    for (QPushButton* b : {btn_bun2_plus, btn_bun2_minus}) {
        b->setFixedWidth(24);
        b->setAutoDefault(false);
    }
    sl->addWidget(edt_bun1);
    sl->addWidget(new QLabel(QStringLiteral("-"), serial));
    sl->addWidget(edt_bun2);
    sl->addWidget(btn_bun2_plus);
    sl->addWidget(btn_bun2_minus);
    g->addWidget(serial, 2, 3);
    auto* notes = new QHBoxLayout;
    notes->addWidget(label(w, QStringLiteral("Label2"), QStringLiteral("* 필수입력사항입니다.")));
    notes->addWidget(label(w, QStringLiteral("Label17"),
                           QStringLiteral("(이메일을 입력하시면 해당 주소로 메일이 발송됩니다.)")));
    notes->addStretch();
    g->addLayout(notes, 3, 0, 1, 4);
    connect(cmb_gubun, &QComboBox::activated, this, [this] { placePanels(); });
    connect(btn_bun2_plus, &QPushButton::clicked, this, [this] { stepNumber(1); });
    connect(btn_bun2_minus, &QPushButton::clicked, this, [this] { stepNumber(-1); });
    connect(rdo_company, &QRadioButton::clicked, this,
            [this] { recipientKindClicked(RecipientKind::Company); });
    connect(rdo_person, &QRadioButton::clicked, this,
            [this] { recipientKindClicked(RecipientKind::Person); });
    connect(rdo_foreigner, &QRadioButton::clicked, this,
            [this] { recipientKindClicked(RecipientKind::Foreigner); });
    return w;
}

QWidget* TElectronicInvoice_f::buildParties() {
    auto* w = new QWidget(this);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    pnl_S = new QFrame(w);
    pnl_S->setObjectName(QStringLiteral("pnl_S"));
    pnl_S->setFrameShape(QFrame::Box);
    auto* gs = new QGridLayout(pnl_S);
    lab_Sconumber = label(pnl_S, QStringLiteral("lab_Sconumber"), QString());
    edt_Ssconumber = edit(pnl_S, QStringLiteral("edt_Ssconumber"));
    edt_Sconame = edit(pnl_S, QStringLiteral("edt_Sconame"));
    edt_Sceo = edit(pnl_S, QStringLiteral("edt_Sceo"));
    edt_Saddress = edit(pnl_S, QStringLiteral("edt_Saddress"));
    edt_Scondition = edit(pnl_S, QStringLiteral("edt_Scondition"));
    edt_Sitem = edit(pnl_S, QStringLiteral("edt_Sitem"));
    edt_Spename = edit(pnl_S, QStringLiteral("edt_Spename"));
    edt_Stel = edit(pnl_S, QStringLiteral("edt_Stel"));
    edt_Semail = edit(pnl_S, QStringLiteral("edt_Semail"));
    lab_STpename = label(pnl_S, QStringLiteral("lab_STpename"), QStringLiteral("담당자"));
    lab_STtel = label(pnl_S, QStringLiteral("lab_STtel"), QStringLiteral("연락처"));
    lab_STemail = label(pnl_S, QStringLiteral("lab_STemail"), QStringLiteral("이메일"));
    gs->addWidget(new QLabel(QStringLiteral("등록번호"), pnl_S), 1, 0);
    gs->addWidget(lab_Sconumber, 1, 1);
    gs->addWidget(new QLabel(QStringLiteral("종사업장번호"), pnl_S), 1, 2);
    gs->addWidget(edt_Ssconumber, 1, 3);
    gs->addWidget(new QLabel(QStringLiteral("상호"), pnl_S), 2, 0);
    gs->addWidget(edt_Sconame, 2, 1);
    gs->addWidget(new QLabel(QStringLiteral("성명"), pnl_S), 2, 2);
    gs->addWidget(edt_Sceo, 2, 3);
    gs->addWidget(new QLabel(QStringLiteral("사업장"), pnl_S), 3, 0);
    gs->addWidget(edt_Saddress, 3, 1, 1, 3);
    gs->addWidget(new QLabel(QStringLiteral("업태"), pnl_S), 4, 0);
    gs->addWidget(edt_Scondition, 4, 1);
    gs->addWidget(new QLabel(QStringLiteral("종목"), pnl_S), 4, 2);
    gs->addWidget(edt_Sitem, 4, 3);
    auto* sc = new QHBoxLayout;
    for (QWidget* x : std::initializer_list<QWidget*>{lab_STpename, edt_Spename, lab_STtel,
                                                      edt_Stel, lab_STemail, edt_Semail})
        sc->addWidget(x);
    gs->addLayout(sc, 5, 0, 1, 4);

    pnl_R = new QFrame(w);
    pnl_R->setObjectName(QStringLiteral("pnl_R"));
    pnl_R->setFrameShape(QFrame::Box);
    auto* gr = new QGridLayout(pnl_R);
    lab_RTconumber = label(pnl_R, QStringLiteral("lab_RTconumber"), QStringLiteral("등록\n번호"));
    lab_RTsconumber =
        label(pnl_R, QStringLiteral("lab_RTsconumber"), QStringLiteral("종사업장\n번호"));
    lab_RTconame = label(pnl_R, QStringLiteral("lab_RTconame"), QStringLiteral("상호"));
    lab_RTceo = label(pnl_R, QStringLiteral("lab_RTceo"), QStringLiteral("성명"));
    lab_RTaddress = label(pnl_R, QStringLiteral("lab_RTaddress"), QStringLiteral("사업장"));
    lab_RTcondition = label(pnl_R, QStringLiteral("lab_RTcondition"), QStringLiteral("업태"));
    lab_RTitem = label(pnl_R, QStringLiteral("lab_RTitem"), QStringLiteral("종목"));
    lab_RTpename = label(pnl_R, QStringLiteral("lab_RTpename"), QStringLiteral("담당자"));
    lab_RTtel = label(pnl_R, QStringLiteral("lab_RTtel"), QStringLiteral("연락처"));
    lab_RTemail = label(pnl_R, QStringLiteral("lab_RTemail"), QStringLiteral("이메일"));
    edt_Rconumber = edit(pnl_R, QStringLiteral("edt_Rconumber"));
    edt_Rsconumber = edit(pnl_R, QStringLiteral("edt_Rsconumber"));
    ced_Rconame = edit(pnl_R, QStringLiteral("ced_Rconame"));
    auto* find = new QPushButton(QStringLiteral("…"), pnl_R);
    find->setObjectName(QStringLiteral("btn_Rconame"));
    find->setFixedWidth(24);
    find->setAutoDefault(false);
    edt_Rceo = edit(pnl_R, QStringLiteral("edt_Rceo"));
    edt_Raddress = edit(pnl_R, QStringLiteral("edt_Raddress"));
    edt_Rcondition = edit(pnl_R, QStringLiteral("edt_Rcondition"));
    edt_Ritem = edit(pnl_R, QStringLiteral("edt_Ritem"));
    edt_Rpename1 = edit(pnl_R, QStringLiteral("edt_Rpename1"));
    edt_Rtel1 = edit(pnl_R, QStringLiteral("edt_Rtel1"));
    edt_Remail1 = edit(pnl_R, QStringLiteral("edt_Remail1"));
    edt_Rpename2 = edit(pnl_R, QStringLiteral("edt_Rpename2"));
    edt_Rtel2 = edit(pnl_R, QStringLiteral("edt_Rtel2"));
    edt_Remail2 = edit(pnl_R, QStringLiteral("edt_Remail2"), 70);
    gr->addWidget(lab_RTconumber, 1, 0);
    gr->addWidget(edt_Rconumber, 1, 1);
    gr->addWidget(lab_RTsconumber, 1, 2);
    gr->addWidget(edt_Rsconumber, 1, 3);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(ced_Rconame);
    nameRow->addWidget(find);
    gr->addWidget(lab_RTconame, 2, 0);
    gr->addLayout(nameRow, 2, 1);
    gr->addWidget(lab_RTceo, 2, 2);
    gr->addWidget(edt_Rceo, 2, 3);
    gr->addWidget(lab_RTaddress, 3, 0);
    gr->addWidget(edt_Raddress, 3, 1, 1, 3);
    gr->addWidget(lab_RTcondition, 4, 0);
    gr->addWidget(edt_Rcondition, 4, 1);
    gr->addWidget(lab_RTitem, 4, 2);
    gr->addWidget(edt_Ritem, 4, 3);
    auto* contacts = new QGridLayout;
    contacts->addWidget(lab_RTpename, 0, 1);
    contacts->addWidget(lab_RTtel, 0, 2);
    contacts->addWidget(lab_RTemail, 0, 3);
    if (v_.service == Service::Hiworks) {
        cb_RTperson1 = new QCheckBox(pnl_R);
        cb_RTperson1->setObjectName(QStringLiteral("cb_RTperson1"));
        cb_RTperson2 = new QCheckBox(pnl_R);
        cb_RTperson2->setObjectName(QStringLiteral("cb_RTperson2"));
        contacts->addWidget(cb_RTperson1, 1, 0);
        contacts->addWidget(cb_RTperson2, 2, 0);
    }
    contacts->addWidget(edt_Rpename1, 1, 1);
    contacts->addWidget(edt_Rtel1, 1, 2);
    contacts->addWidget(edt_Remail1, 1, 3);
    contacts->addWidget(edt_Rpename2, 2, 1);
    contacts->addWidget(edt_Rtel2, 2, 2);
    contacts->addWidget(edt_Remail2, 2, 3);
    gr->addLayout(contacts, 5, 0, 1, 4);
    // The captions stay in place; 매입 swaps the blocks beside them.
    auto* supplier = new QLabel(QStringLiteral("공\n급\n자"), w);
    auto* recipient = new QLabel(QStringLiteral("공\n급\n받\n는\n자"), w);
    supplier->setStyleSheet(QStringLiteral("color:rgb(128,0,0);"));
    recipient->setStyleSheet(QStringLiteral("color:rgb(0,0,128);"));
    h->addWidget(supplier);
    h->addWidget(pnl_S, 1);
    h->addWidget(recipient);
    h->addWidget(pnl_R, 1);
    connect(find, &QPushButton::clicked, this, [this] { openCustomerSearch(QString()); });
    return w;
}

QWidget* TElectronicInvoice_f::buildItems() {
    auto* w = new QFrame(this);
    w->setObjectName(QStringLiteral("Panel3"));
    w->setFrameShape(QFrame::Box);
    auto* g = new QGridLayout(w);
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("작성일자"), w));
    dte_date = new ui::DateBox(w);
    dte_date->setObjectName(QStringLiteral("dte_date"));
    head->addWidget(dte_date);
    btn_all = ui::button(w, "btn_all", QStringLiteral("일자 통합"));
    btn_all->setFocusPolicy(Qt::NoFocus);
    btn_all->setAutoDefault(false);
    head->addWidget(btn_all);
    head->addWidget(new QLabel(QStringLiteral("비고"), w));
    memo_bigo = edit(w, QStringLiteral("memo_bigo"));
    head->addWidget(memo_bigo, 1);
    g->addLayout(head, 0, 0, 1, 11);
    auto* totals = new QHBoxLayout;
    if (isTax()) {
        totals->addWidget(new QLabel(QStringLiteral("합계금액"), w));
        ced_handsum = money(w, QStringLiteral("ced_handsum"));
        ced_handsum->setEnabled(false);
        totals->addWidget(ced_handsum);
    }
    totals->addWidget(new QLabel(QStringLiteral("공급가액"), w));
    ced_handgum = money(w, QStringLiteral("ced_handgum"));
    ced_handgum->setEnabled(false);
    totals->addWidget(ced_handgum);
    if (isTax()) {
        totals->addWidget(new QLabel(QStringLiteral("세액"), w));
        ced_handvat = money(w, QStringLiteral("ced_handvat"));
        ced_handvat->setEnabled(false);
        totals->addWidget(ced_handvat);
    }
    totals->addStretch();
    btn_mcfind = ui::button(w, "btn_mcfind", QStringLiteral("거래 불러오기"));
    btn_mcfind->setFocusPolicy(Qt::NoFocus);
    btn_mcfind->setAutoDefault(false);
    totals->addWidget(btn_mcfind);
    g->addLayout(totals, 1, 0, 1, 11);
    g->addWidget(label(w, QStringLiteral("Label1"),
                       QStringLiteral("품목의 월은 작성일자의 월이 자동으로 표시됩니다.(작성일자를 "
                                      "수정하시면 품목의 월이 변경됩니다.)")),
                 2, 0, 1, 11);
    QStringList heads{QStringLiteral("월"),      QStringLiteral("일"),   QStringLiteral("품목"),
                      QStringLiteral("규격"),    QStringLiteral("수량"), QStringLiteral("단가"),
                      QStringLiteral("공급가액")};
    if (isTax()) heads << QStringLiteral("세액");
    heads << QStringLiteral("비고");
    for (int c = 0; c < heads.size(); ++c) g->addWidget(new QLabel(heads[c], w), 3, c);
    if (isTax()) {
        cmb_tax_inout = new QComboBox(w);
        cmb_tax_inout->setObjectName(QStringLiteral("cmb_tax_inout"));
        cmb_tax_inout->addItems({QStringLiteral("포함"), QStringLiteral("별도")});
        cmb_tax_inout->setCurrentIndex(-1);
        g->addWidget(cmb_tax_inout, 3, heads.size());
        connect(cmb_tax_inout, &QComboBox::activated, this, &TElectronicInvoice_f::saveVatMode);
    }
    for (int n = 1; n <= 4; ++n) {
        Line& l = lines[size_t(n - 1)];
        l.month = edit(w, QStringLiteral("edt_date%11").arg(n), 2);
        l.month->setEnabled(false);
        l.day = edit(w, QStringLiteral("edt_date%12").arg(n), 2);
        l.month->setFixedWidth(30);
        l.day->setFixedWidth(30);
        l.product = edit(w, QStringLiteral("edt_jaepum%1").arg(n));
        l.gukuk = edit(w, QStringLiteral("edt_gukuk%1").arg(n));
        l.su = new ui::QuantityBox(0, w);
        l.su->setObjectName(QStringLiteral("edt_su%1").arg(n));
        l.dan = new ui::QuantityBox(0, w);
        l.dan->setObjectName(QStringLiteral("ced_dan%1").arg(n));
        l.won = money(w, QStringLiteral("ced_won%1").arg(n));
        l.tax = isTax() ? money(w, QStringLiteral("ced_tax%1").arg(n)) : nullptr;
        l.bigo = edit(w, QStringLiteral("edt_bigo%1").arg(n));
        int c = 0;
        for (QWidget* x : std::initializer_list<QWidget*>{l.month, l.day, l.product, l.gukuk, l.su,
                                                          l.dan, l.won})
            g->addWidget(x, n + 3, c++);
        if (l.tax) g->addWidget(l.tax, n + 3, c++);
        g->addWidget(l.bigo, n + 3, c);
        auto* search = new QPushButton(QStringLiteral("…"), w);
        search->setObjectName(QStringLiteral("btn_jaepum%1").arg(n));
        search->setFixedWidth(24);
        search->setFocusPolicy(Qt::NoFocus);
        search->setAutoDefault(false);
        g->addWidget(search, n + 3, c + 1);
        connect(search, &QPushButton::clicked, this, [this, n] { openProductSearch(n); });
        for (ui::NumberBox* b :
             {static_cast<ui::NumberBox*>(l.su), static_cast<ui::NumberBox*>(l.dan)})
            connect(
                b, &QLineEdit::editingFinished, this,
                [this, n] {
                    CalcLine(n);
                    gong_tax();
                },
                Qt::QueuedConnection);
        connect(
            l.won, &QLineEdit::editingFinished, this,
            [this, n] {
                CalcLineTax(n);
                gong_tax();
            },
            Qt::QueuedConnection);
        if (l.tax)
            connect(l.tax, &QLineEdit::editingFinished, this, &TElectronicInvoice_f::gong_tax,
                    Qt::QueuedConnection);
        connect(l.product, &QLineEdit::editingFinished, this, [this, n] {
            Line& x = lines[size_t(n - 1)];
            if (x.day->text().trimmed().isEmpty() && dte_date->date())
                x.day->setText(twoDigits(dte_date->date()->day()));
        });
    }
    auto* pay = new QHBoxLayout;
    const QStringList captions{QStringLiteral("현금"), QStringLiteral("수표"),
                               QStringLiteral("어음"), QStringLiteral("외상미수금")};
    ui::MoneyBox** boxes[] = {&edt_Money, &edt_Moneycheck, &edt_Bill, &edt_Uncollect};
    const char* names[] = {"edt_Money", "edt_Moneycheck", "edt_Bill", "edt_Uncollect"};
    for (int i = 0; i < 4; ++i) {
        pay->addWidget(new QLabel(captions[i], w));
        *boxes[i] = money(w, QString::fromLatin1(names[i]));
        pay->addWidget(*boxes[i]);
    }
    pay->addWidget(new QLabel(QStringLiteral("이 금액을 ("), w));
    rdo_y = new QRadioButton(QStringLiteral("영수"), w);
    rdo_y->setObjectName(QStringLiteral("rdo_y"));
    rdo_c = new QRadioButton(QStringLiteral("청구"), w);
    rdo_c->setObjectName(QStringLiteral("rdo_c"));
    pay->addWidget(rdo_y);
    pay->addWidget(rdo_c);
    pay->addWidget(new QLabel(QStringLiteral(") 함."), w));
    btn_send2 = ui::button(w, "btn_send2", QStringLiteral("발급"));
    btn_send2->setAutoDefault(false);
    pay->addWidget(btn_send2);
    g->addLayout(pay, 8, 0, 1, 11);
    connect(btn_send2, &QPushButton::clicked, ac_send, &QAction::trigger);
    connect(dte_date, &ui::DateBox::dateChanged, this, [this] { dateChanged(); });
    connect(btn_all, &QPushButton::clicked, this, &TElectronicInvoice_f::btn_allClick);
    connect(btn_mcfind, &QPushButton::clicked, this, &TElectronicInvoice_f::btn_mcfindClick);
    return w;
}

// ---- opening

void TElectronicInvoice_f::readSettings() {
    const int su = decimalsSetting(settingOrEmpty(QStringLiteral("ki_sosu_su")));
    const int dan = decimalsSetting(settingOrEmpty(QStringLiteral("ki_sosu_dan")));
    for (Line& l : lines) {
        if (su >= 0) l.su->setDecimals(su);
        if (dan >= 0) l.dan->setDecimals(dan);
    }
    const QString yc = settingOrEmpty(QStringLiteral("se_youngsu"));
    if (yc == QStringLiteral("영수")) rdo_y->setChecked(true);
    if (yc == QStringLiteral("청구")) rdo_c->setChecked(true);
    if (cmb_tax_inout) {
        const QString calc = settingOrEmpty(QStringLiteral("se_calc"));
        if (calc == QStringLiteral("세액포함")) cmb_tax_inout->setCurrentIndex(0);
        if (calc == QStringLiteral("세액별도")) cmb_tax_inout->setCurrentIndex(1);
    }
    lab_Sconumber->setText(settingOrEmpty(QStringLiteral("my_saup")));
    edt_Ssconumber->setText(settingOrEmpty(QStringLiteral("my_subcode")));
    edt_Sconame->setText(settingOrEmpty(QStringLiteral("my_name")));
    edt_Sceo->setText(settingOrEmpty(QStringLiteral("my_daepyo")));
    edt_Saddress->setText(settingOrEmpty(QStringLiteral("my_add1")) + u' ' +
                          settingOrEmpty(QStringLiteral("my_add2")));
    edt_Scondition->setText(settingOrEmpty(QStringLiteral("my_uptae")));
    edt_Sitem->setText(settingOrEmpty(QStringLiteral("my_jongmok")));
    edt_Spename->setText(settingOrEmpty(QStringLiteral("my_damdang")));
    edt_Semail->setText(settingOrEmpty(QStringLiteral("my_email")));
    edt_Stel->setText(settingOrEmpty(QStringLiteral("my_tel")));
}

void TElectronicInvoice_f::openFromRequest() {
    invoice::InvoiceOpenRequest r = invoice::takeRequest();
    if (r.frm.isEmpty()) r.frm = programState().frm;
    const bool deal = r.frm == QLatin1String("Deal");
    const bool dealLedger = r.frm == QLatin1String("DealManagement");
    const bool periodLedger = r.frm == QLatin1String("PeriodManagement");
    const bool menu = r.frm == QLatin1String("main");
    setTrade(0, true);
    if (!deal && !dealLedger && !periodLedger && !menu) {
        takeSnapshot();
        return;
    }
    ClearRecipientAndItems();
    QDate date;
    if (deal)
        date = QDate::fromString(r.date, QStringLiteral("yyyy-MM-dd"));
    else if (menu)
        date = QDate::currentDate();
    else
        date = workingDate();
    {
        const QSignalBlocker block(dte_date);
        dte_date->setDate(date.isValid() ? std::optional<QDate>(date) : std::nullopt);
    }
    ReadIssueNumber();
    setMonths();
    if (menu) {
        takeSnapshot();
        return;
    }
    const bool goods =
        r.goodsKind == u"A" || r.goodsKind == u"B" || r.goodsKind == u"C" || r.goodsKind == u"D";
    // A ledger without a chosen deal header opens with no deal and no customer.
    const bool noHeader = periodLedger && r.date.isEmpty() && r.cs_no == 0;
    if (!noHeader) {
        cu_no = r.cu_no;
        fillRecipient(r);
    }
    if (!goods) {
        takeSnapshot();
        return;
    }
    setTrade(r.goodsKind == u"B" || r.goodsKind == u"C" ? 1 : 0, false);
    if (r.cs_no > 0) taxList = {r.cs_no};
    const QDate d = dte_date->date().value_or(QDate());
    const GatheredLines g =
        gatherLines(r.lines, v_.exempt, deal, twoDigits(d.month()), twoDigits(d.day()));
    invoices::InvoiceLinePick pick;
    invoices::InvoiceModel shaper(v_.exempt ? invoices::InvoiceKind::Exempt
                                            : invoices::InvoiceKind::Tax);
    shaper.handgum = g.supply;
    shaper.handvat = g.vat;
    shaper.handsum = g.supply;
    shaper.fillLines(g.lines, settingOrEmpty(QStringLiteral("se_bring")));
    for (int i = 0; i < 4; ++i) {
        const invoices::ModelLine& m = shaper.lines[size_t(i)];
        Line& l = lines[size_t(i)];
        l.day->setText(m.il);
        l.product->setText(m.product);
        l.gukuk->setText(m.gukuk);
        l.su->setValue(m.su);
        l.dan->setValue(m.dan);
        l.won->setValue(m.supply);
        if (l.tax) l.tax->setValue(m.vat);
        l.bigo->clear();
    }
    ced_handgum->setValue(g.supply);
    if (ced_handvat) ced_handvat->setValue(g.vat);
    if (ced_handsum) ced_handsum->setValue(g.total);
    if (!g.notice.isEmpty()) ui::information(g.notice);
    takeSnapshot();
}

void TElectronicInvoice_f::fillRecipient(const invoice::InvoiceOpenRequest& r) {
    if (cu_no <= 0 && r.frm != QLatin1String("DealManagement")) return;
    std::optional<db::Row> row;
    try {
        if (cu_no > 0)
            row = db::firstRow(
                *dbmdl_f->List_Transaction1,
                QStringLiteral("select cu_saupcode, cu_subcode, cu_name, cu_daepyo, cu_cadd1, "
                               "cu_cadd2, cu_uptae, cu_jongmok, cu_cudamdang, cu_email, "
                               "cu_handphon, cu_cudamdang2, cu_email2, cu_handphon2 from customer "
                               "where cu_no = :no"),
                {{QStringLiteral("no"), cu_no}});
    } catch (const std::exception& e) {
        ui::error(db::userText(QStringLiteral("거래처를 읽지 못했습니다. 공급받는자를 직접 "
                                              "입력하시오."),
                               e),
                  db::details(e));
    }
    auto col = [&](const char* name) {
        return row ? row->text(QString::fromLatin1(name)).trimmed() : QString();
    };
    if (r.frm == QLatin1String("DealManagement")) {
        // What the ledger's customer panel shows, edits not yet saved included.
        const deal::CustomerBlock& c = r.customer;
        edt_Rconumber->setText(dashedNumber(c.saupcode));
        edt_Rsconumber->setText(c.subcode);
        ced_Rconame->setText(c.name);
        edt_Rceo->setText(c.daepyo);
        edt_Raddress->setText(c.add1 + u' ' + c.add2);
        edt_Rcondition->setText(c.uptae);
        edt_Ritem->setText(c.jongmok);
    } else {
        edt_Rconumber->setText(dashedNumber(col("cu_saupcode")));
        edt_Rsconumber->setText(col("cu_subcode"));
        ced_Rconame->setText(col("cu_name"));
        edt_Rceo->setText(col("cu_daepyo"));
        edt_Raddress->setText(col("cu_cadd1") + u' ' + col("cu_cadd2"));
        edt_Rcondition->setText(col("cu_uptae"));
        edt_Ritem->setText(col("cu_jongmok"));
    }
    edt_Remail1->setText(col("cu_email"));
    edt_Rpename1->setText(col("cu_cudamdang"));
    edt_Rtel1->setText(col("cu_handphon"));
    edt_Remail2->setText(col("cu_email2"));
    edt_Rpename2->setText(col("cu_cudamdang2"));
    edt_Rtel2->setText(col("cu_handphon2"));
    if (cb_RTperson1) {
        cb_RTperson1->setChecked(!edt_Remail1->text().isEmpty());
        cb_RTperson2->setChecked(!edt_Remail2->text().isEmpty());
    }
}

void TElectronicInvoice_f::setTrade(int index, bool enabled) {
    cmb_gubun->setCurrentIndex(index);
    cmb_gubun->setEnabled(enabled);
    tradeLocked_ = !enabled;
    placePanels();
}

void TElectronicInvoice_f::placePanels() {
    auto* row = static_cast<QHBoxLayout*>(pnl_S->parentWidget()->layout());
    const bool purchase = cmb_gubun->currentIndex() == 1;
    row->removeWidget(pnl_S);
    row->removeWidget(pnl_R);
    row->insertWidget(1, purchase ? pnl_R : pnl_S, 1);
    row->insertWidget(3, purchase ? pnl_S : pnl_R, 1);
    pnl_S->setStyleSheet(tones(!purchase));
    pnl_R->setStyleSheet(tones(purchase));
    // SmileEDI takes no contacts of a purchase.
    const bool contacts = !(purchase && v_.service == Service::SmileEdi);
    for (QWidget* x : std::initializer_list<QWidget*>{
             lab_STpename, edt_Spename, lab_STtel, edt_Stel, lab_STemail, edt_Semail, edt_Rpename1,
             edt_Rtel1, edt_Remail1, edt_Rpename2, edt_Rtel2, edt_Remail2})
        x->setVisible(contacts);
    row->activate();
}

// ---- amounts

void TElectronicInvoice_f::CalcLine(int n) {
    Line& l = lines[size_t(n - 1)];
    const Decimal3 q = l.su->value(), p = l.dan->value();
    // An exempt line, and a zero-rated one (its tax cell disabled), keep quantity x price as it
    // is, fraction and sign included.
    if (!isTax() || !l.tax->isEnabled()) {
        l.won->setAmount(money::unroundedLineAmount(q, p));
        return;
    }
    if (q == Decimal3() || p == Decimal3()) {
        l.won->setValue(Won());
        l.tax->setValue(Won());
        return;
    }
    const int mode = cmb_tax_inout->currentIndex();
    if (mode < 0) return;
    try {
        const money::LineAmounts a = money::lineAmounts(q, p, mode == 0 ? u'I' : u'O');
        l.won->setValue(a.supply);
        l.tax->setValue(a.vat);
    } catch (const money::RangeError&) {
        ui::information(
            QStringLiteral("품목%1의 금액이 너무 큽니다. 수량이나 단가를 고치시오.").arg(n));
    }
}

void TElectronicInvoice_f::CalcLineTax(int n) {
    Line& l = lines[size_t(n - 1)];
    if (!l.tax || !l.tax->isEnabled()) return;
    const double s = l.won->amount();
    if (s == 0) {
        l.won->setValue(Won());
        l.tax->setValue(Won());
        return;
    }
    // A typed supply always gets ten percent on top, whatever the VAT mode; it keeps its fraction.
    try {
        l.tax->setValue(money::vatOfTypedSupply(s));
    } catch (const money::RangeError&) {
        ui::information(QStringLiteral("품목%1의 공급가액이 너무 큽니다.").arg(n));
    }
}

void TElectronicInvoice_f::gong_tax() {
    // Plain sums of what the cells hold.
    double gum = 0, vat = 0;
    for (const Line& l : lines) {
        gum += l.won->amount();
        if (l.tax) vat += l.tax->amount();
    }
    ced_handgum->setAmount(gum);
    if (ced_handvat) ced_handvat->setAmount(vat);
    if (ced_handsum) ced_handsum->setAmount(gum + vat);
}

// ---- dates and numbers

void TElectronicInvoice_f::setMonths() {
    const std::optional<QDate> d = dte_date->date();
    for (Line& l : lines) l.month->setText(d ? twoDigits(d->month()) : QString());
}

void TElectronicInvoice_f::dateChanged() {
    setMonths();
    ReadIssueNumber();
}

bool TElectronicInvoice_f::ReadIssueNumber() {
    const std::optional<QDate> d = dte_date->date();
    const QString volume = d ? invoices::InvoiceNumbering::volumeOf(*d) : QString();
    if (volume.isEmpty()) {
        edt_bun1->clear();
        edt_bun2->clear();
        return true;
    }
    try {
        const std::optional<QString> next =
            invoices::InvoiceNumbering(*dbmdl_f).proposeNext(volume);
        if (!next) {
            ui::information(invoices::InvoiceNumbering::noNumberLeftMessage(volume));
            return false;
        }
        edt_bun1->setText(volume);
        edt_bun2->setText(*next);
        return true;
    } catch (const invoices::NumberingError& e) {
        ui::information(e.message());
    } catch (const std::exception& e) {
        ui::error(db::userText(QStringLiteral("일련번호를 읽지 못했습니다."), e), db::details(e));
    }
    return false;
}

void TElectronicInvoice_f::stepNumber(int step) {
    const std::optional<QString> n = steppedNumber(edt_bun2->text(), step);
    if (!n) {
        ui::information(QStringLiteral("일련번호는 0001부터 9999까지의 네 자리 숫자입니다."));
        return;
    }
    edt_bun2->setText(*n);
}

void TElectronicInvoice_f::btn_allClick() {
    const std::optional<QDate> d = dte_date->date();
    if (!d) return;
    for (Line& l : lines)
        if (!l.day->text().isEmpty()) l.day->setText(twoDigits(d->day()));
}

// ---- recipient kind and invoice kind

RecipientKind TElectronicInvoice_f::recipientKind() const {
    if (rdo_company->isChecked()) return RecipientKind::Company;
    if (rdo_person->isChecked()) return RecipientKind::Person;
    if (rdo_foreigner->isChecked()) return RecipientKind::Foreigner;
    return RecipientKind::None;
}

// A change of kind empties the recipient and the lines: what the clerk typed there goes only
// when he says so.
bool TElectronicInvoice_f::mayClearTyped() {
    return !snapshot_.differs(enteredControls()) ||
           ui::confirm(QStringLiteral("입력한 공급받는자와 품목이 모두 지워집니다. "
                                      "계속하시겠습니까?"));
}

void TElectronicInvoice_f::recipientKindClicked(RecipientKind kind) {
    if (!mayClearTyped()) {
        (shownKind_ == RecipientKind::Person      ? rdo_person
         : shownKind_ == RecipientKind::Foreigner ? rdo_foreigner
                                                  : rdo_company)
            ->setChecked(true);
        return;
    }
    if (kind == RecipientKind::Foreigner)
        ui::information(
            QStringLiteral("외국인일 경우 외국인등록번호 또는 여권번호를 비고란에 입력하시오.\n\n"
                           "주민등록번호란에는 \"9999999999999\"로 자동 입력됩니다."));
    if (!ReadIssueNumber()) {
        // The number could not be read: the form stays as it was, the kind included.
        QRadioButton* before = shownKind_ == RecipientKind::Person      ? rdo_person
                               : shownKind_ == RecipientKind::Foreigner ? rdo_foreigner
                                                                        : rdo_company;
        before->setChecked(true);
        return;
    }
    applyRecipientKind(kind);
    ClearRecipientAndItems();
    setMonths();
    if (kind == RecipientKind::Foreigner) edt_Rconumber->setText(QStringLiteral("9999999999999"));
    takeSnapshot();
}

void TElectronicInvoice_f::applyRecipientKind(RecipientKind kind) {
    shownKind_ = kind;
    const bool company = kind == RecipientKind::Company;
    lab_RTconumber->setText(company ? QStringLiteral("등록\n번호")
                                    : QStringLiteral("주민등\n록번호"));
    lab_RTconame->setText(company ? QStringLiteral("상호") : QStringLiteral("성명"));
    lab_RTaddress->setText(company ? QStringLiteral("사업장") : QStringLiteral("주소"));
    for (QWidget* x :
         std::initializer_list<QWidget*>{lab_RTceo, lab_RTcondition, lab_RTitem, lab_RTsconumber,
                                         edt_Rceo, edt_Rcondition, edt_Ritem, edt_Rsconumber})
        x->setVisible(company);
}

void TElectronicInvoice_f::lockKind() {
    // Until 선택 the form takes no other input: the kind clears the invoice when it is applied.
    for (QWidget* w : findChildren<QWidget*>()) {
        if (w->parentWidget() && qobject_cast<ui::DateBox*>(w->parentWidget())) continue;
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
            qobject_cast<QRadioButton*>(w))
            w->setEnabled(false);
    }
    cmb_tax_inout->setVisible(rdo_kind_a->isChecked());
    btn_kind_choice->setFocus();
}

void TElectronicInvoice_f::btn_kind_choiceClick() {
    if (!mayClearTyped()) return;
    // Without a number for the month the form stays locked as it is; 선택 may be pressed again.
    if (!ReadIssueNumber()) return;
    for (QWidget* w : findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
            qobject_cast<QRadioButton*>(w))
            w->setEnabled(true);
    // A deal's side stays as the deal has it.
    cmb_gubun->setEnabled(!tradeLocked_);
    for (QWidget* w : std::initializer_list<QWidget*>{ced_handsum, ced_handgum, ced_handvat})
        w->setEnabled(false);
    for (Line& l : lines) l.tax->setEnabled(rdo_kind_a->isChecked());
    ClearRecipientAndItems();
    setMonths();
    takeSnapshot();
}

void TElectronicInvoice_f::saveVatMode(int index) {
    try {
        settingsrow::update(
            dbmdl_f, {{QStringLiteral("se_calc"),
                       index == 0 ? QStringLiteral("세액포함") : QStringLiteral("세액별도")}});
    } catch (const std::exception&) {
        // The combo keeps the new choice for this window; the stored one stays for the next.
        try {
            settingsrow::reopen(dbmdl_f);
        } catch (const std::exception&) {
        }
    }
}

// ---- clearing

void TElectronicInvoice_f::ClearRecipientAndItems() {
    cu_no = 0;
    // The deals of the lines go with them: an invoice must not mark deals it does not cover.
    taxList.clear();
    for (QLineEdit* e :
         {edt_Rconumber, edt_Rsconumber, ced_Rconame, edt_Rceo, edt_Raddress, edt_Rcondition,
          edt_Ritem, edt_Rpename1, edt_Rtel1, edt_Remail1, edt_Rpename2, edt_Rtel2, edt_Remail2})
        e->clear();
    if (cb_RTperson1) {
        cb_RTperson1->setChecked(false);
        cb_RTperson2->setChecked(false);
    }
    for (Line& l : lines) {
        l.month->clear();
        l.day->clear();
        l.product->clear();
        l.gukuk->clear();
        l.su->setValue(Decimal3());
        l.dan->setValue(Decimal3());
        l.won->setValue(Won());
        if (l.tax) l.tax->setValue(Won());
        l.bigo->clear();
    }
    memo_bigo->clear();
    ced_handgum->setValue(Won());
    if (ced_handvat) ced_handvat->setValue(Won());
    if (ced_handsum) ced_handsum->setValue(Won());
}

// ---- lookups

void TElectronicInvoice_f::openCustomerSearch(const QString& text) {
    programState().frm = tag(0);
    lookup::run(QStringLiteral("TCustomerFind_f"), this, text);
}

void TElectronicInvoice_f::openProductSearch(int line) {
    programState().frm = QString::fromLatin1(v_.productTag) + QString::number(line);
    lookup::run(QStringLiteral("TProductFind_f"), this);
}

void TElectronicInvoice_f::applyCustomer(const CustomerPick& pick) {
    // Another customer's invoice covers none of the deals carried in for the one before.
    if (pick.cu_no != cu_no) taxList.clear();
    cu_no = pick.cu_no;
    edt_Rconumber->setText(pick.saupDashed);
    edt_Rsconumber->setText(pick.cu_subcode);
    ced_Rconame->setText(pick.cu_name);
    edt_Rceo->setText(pick.cu_daepyo);
    edt_Raddress->setText(pick.addressLine);
    edt_Rcondition->setText(pick.cu_uptae);
    edt_Ritem->setText(pick.cu_jongmok);
    edt_Rpename1->setText(pick.cu_cudamdang);
    edt_Rtel1->setText(pick.cu_handphon);
    edt_Remail1->setText(pick.cu_email);
    edt_Rpename2->setText(pick.cu_cudamdang2);
    edt_Rtel2->setText(pick.cu_handphon2);
    edt_Remail2->setText(pick.cu_email2);
    if (cb_RTperson1) {
        cb_RTperson1->setChecked(!pick.cu_email.isEmpty());
        cb_RTperson2->setChecked(!pick.cu_email2.isEmpty());
    }
    lines[0].day->setFocus();
}

std::optional<price::Side> TElectronicInvoice_f::productSide() const {
    if (cmb_gubun->currentIndex() == 0) return price::Side::Sale;
    if (cmb_gubun->currentIndex() == 1) return price::Side::Purchase;
    return std::nullopt;
}

bool TElectronicInvoice_f::pickPurchase() const {
    return cmb_gubun->currentIndex() == 1;
}

void TElectronicInvoice_f::applyProductTo(int line, const ProductPick& pick) {
    Line& l = lines[size_t(line - 1)];
    if (const std::optional<QDate> d = dte_date->date()) {
        if (l.month->text().isEmpty()) l.month->setText(twoDigits(d->month()));
        if (l.day->text().isEmpty()) l.day->setText(twoDigits(d->day()));
    }
    l.product->setText(pick.pr_pummyung);
    l.gukuk->setText(pick.pr_gukuk);
    l.su->setValue(Decimal3::fromThousandths(1000));
    l.dan->setValue(pick.price);
    l.su->setFocus();
}

invoices::PickVatClass TElectronicInvoice_f::pickVatClass() const {
    if (!isTax()) return invoices::PickVatClass::Exempt;
    return rdo_kind_b && rdo_kind_b->isChecked() ? invoices::PickVatClass::ZeroRated
                                                 : invoices::PickVatClass::Taxable;
}

QString TElectronicInvoice_f::pickCustomerName() const {
    return ced_Rconame->text();
}

QString TElectronicInvoice_f::pickInvoiceDate() const {
    return dte_date->text();
}

void TElectronicInvoice_f::applyInvoiceLines(const invoices::InvoiceLinePick& pick) {
    for (Line& l : lines) {
        l.day->clear();
        l.product->clear();
        l.gukuk->clear();
        l.su->setValue(Decimal3());
        l.dan->setValue(Decimal3());
        l.won->setValue(Won());
        if (l.tax) l.tax->setValue(Won());
        l.bigo->clear();
    }
    for (int i = 0; i < pick.lines.size() && i < 4; ++i) {
        const invoices::TakenLine& t = pick.lines[i];
        Line& l = lines[size_t(i)];
        // A summary line is dated with the invoice, whose month the form's month boxes hold.
        if (!t.wol.isEmpty() && !pick.summary) l.month->setText(t.wol);
        l.day->setText(t.il);
        l.product->setText(t.product);
        l.gukuk->setText(t.gukuk);
        l.su->setValue(t.su);
        l.dan->setValue(t.dan);
        l.won->setValue(t.supply);
        if (l.tax) l.tax->setValue(t.vat);
    }
    if (isTax()) {
        ced_handgum->setValue(pick.supply);
        ced_handvat->setValue(pick.vat);
        ced_handsum->setValue(pick.total);
    } else {
        ced_handgum->setValue(pick.supply);
    }
    QList<int> deals = pick.deals;
    std::sort(deals.begin(), deals.end());
    deals.erase(std::unique(deals.begin(), deals.end()), deals.end());
    taxList = deals;
}

void TElectronicInvoice_f::btn_mcfindClick() {
    programState().frm = QString::fromLatin1(v_.tag);
    if (!lookup::run(QStringLiteral("Tmcfind_f"), this))
        ui::information(QStringLiteral("[거래 불러오기] 창은 아직 사용할 수 없습니다."));
}

// ---- keys

void TElectronicInvoice_f::numberKeyUp() {
    if (const std::optional<QString> t = typedNumber(recipientKind(), edt_Rconumber->text())) {
        edt_Rconumber->setText(*t);
        edt_Rconumber->setCursorPosition(int(t->size()));
    }
}

bool TElectronicInvoice_f::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edt_Rconumber && event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Backspace && !key->isAutoRepeat()) numberKeyUp();
        return false;
    }
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    auto* e = qobject_cast<QLineEdit*>(watched);
    if (!e || (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)) return false;
    auto commit = [&] {
        if (auto* b = qobject_cast<ui::NumberBox*>(e)) return b->commitText();
        return true;
    };
    if (e == ced_Rconame && ced_Rconame->text().isEmpty()) {
        openCustomerSearch(QString());
        return true;
    }
    for (int n = 0; n < 4; ++n) {
        const Line& l = lines[size_t(n)];
        if (e == l.product && l.product->text().isEmpty()) {
            openProductSearch(n + 1);
            return true;
        }
        if (l.tax && e == l.tax && (l.won->text().isEmpty() || l.tax->text().isEmpty())) {
            ui::information(QStringLiteral("공급가액이나 세액이 입력되지 않았습니다."));
            return true;
        }
        if (!l.tax && e == l.won && l.won->text().isEmpty()) {
            ui::information(QStringLiteral("공급가액이 입력되지 않았습니다."));
            return true;
        }
    }
    if (!commit()) return true;
    focusNextChild();
    return true;
}

// ---- issuing

ElectronicInvoice TElectronicInvoice_f::invoice() const {
    ElectronicInvoice inv;
    inv.exempt = v_.exempt;
    inv.zeroRated = rdo_kind_b && rdo_kind_b->isChecked();
    inv.kindChosen = !rdo_kind_a || rdo_kind_a->isChecked() || rdo_kind_b->isChecked();
    inv.trade = cmb_gubun->currentIndex() == 0   ? Trade::Sale
                : cmb_gubun->currentIndex() == 1 ? Trade::Purchase
                                                 : Trade::None;
    inv.recipientKind = recipientKind();
    inv.receipt = rdo_y->isChecked()   ? Receipt::Received
                  : rdo_c->isChecked() ? Receipt::Claimed
                                       : Receipt::None;
    inv.bun1 = edt_bun1->text();
    inv.bun2 = edt_bun2->text();
    inv.date = dte_date->date().value_or(QDate());
    inv.own = {lab_Sconumber->text(), edt_Ssconumber->text(), edt_Sconame->text(), edt_Sceo->text(),
               edt_Saddress->text(),  edt_Scondition->text(), edt_Sitem->text()};
    inv.ownContact = {edt_Spename->text(), edt_Semail->text(), edt_Stel->text()};
    inv.counter = {edt_Rconumber->text(), edt_Rsconumber->text(), ced_Rconame->text(),
                   edt_Rceo->text(),      edt_Raddress->text(),   edt_Rcondition->text(),
                   edt_Ritem->text()};
    inv.contacts[0] = {edt_Rpename1->text(), edt_Remail1->text(), edt_Rtel1->text()};
    inv.contacts[1] = {edt_Rpename2->text(), edt_Remail2->text(), edt_Rtel2->text()};
    if (cb_RTperson1) inv.contactTicked = {cb_RTperson1->isChecked(), cb_RTperson2->isChecked()};
    inv.memo = memo_bigo->text();
    inv.supply = ced_handgum->amount();
    inv.vat = ced_handvat ? ced_handvat->amount() : 0;
    inv.cash = edt_Money->amount();
    inv.cheque = edt_Moneycheck->amount();
    inv.note = edt_Bill->amount();
    inv.credit = edt_Uncollect->amount();
    for (int i = 0; i < 4; ++i) {
        const Line& l = lines[size_t(i)];
        inv.lines[size_t(i)] = {
            l.month->text(),           l.day->text(),   l.product->text(),
            l.gukuk->text(),           l.bigo->text(),  l.su->value().toDouble(),
            l.dan->value().toDouble(), l.won->amount(), l.tax ? l.tax->amount() : 0.0};
    }
    return inv;
}

bool TElectronicInvoice_f::send() {
    // Typed text not yet taken by a number box is taken (or refused) first.
    if (auto* b = qobject_cast<ui::NumberBox*>(focusWidget()))
        if (!b->commitText()) return false;
    const ElectronicInvoice inv = invoice();
    // An invoice to nobody is never sent (a second click after an issue finds the form empty).
    if (inv.counter.name.trimmed().isEmpty()) {
        ui::information(QStringLiteral("공급받는자가 입력되지 않았습니다. 거래처를 선택하시오."));
        ced_Rconame->setFocus();
        return false;
    }
    const LineDateProblem problem = lineDateProblem(inv);
    if (problem.line >= 0) {
        ui::information(problem.message);
        const Line& l = lines[size_t(problem.line)];
        (problem.month && l.month->isEnabled() ? l.month : l.day)->setFocus();
        return false;
    }
    ElectronicIssue issue(*dbmdl_f);
    IssueOutcome out;
    if (v_.service == Service::SmileEdi) {
        const TProgramState& st = programState();
        out = issue.smileEdi(einvoice::smileEdi(), inv, taxList,
                             {st.e_channel, st.e_compnum, st.e_userid, st.e_passwd});
    } else {
        if (!UserInfo_Check(dbmdl_f,
                            [this] { lookup::run(QStringLiteral("Thiworks_setting_f"), this); }))
            return false;
        auto setting = [](const char* c) {
            return text::toAnsi(settingOrEmpty(QString::fromLatin1(c)).trimmed());
        };
        out = issue.hiworks(einvoice::hiworksBill(), inv, taxList,
                            {setting("hiworks_domain"), setting("hiworks_id"),
                             setting("hiworks_no"), programState().Hiworks_Partner_no});
    }
    if (out.result != IssueOutcome::Result::Issued) return false;
    // Ready for the next invoice: the next number, no counterparty, no lines.
    ReadIssueNumber();
    ClearRecipientAndItems();
    setMonths();
    takeSnapshot();
    if (v_.service == Service::Hiworks) lookup::run(QStringLiteral("Thiwork_ok_f"), this);
    return true;
}

void TElectronicInvoice_f::ac_sendExecute() {
    ui::runCompletion(this, sending_, [this] { return send(); });
}

void TElectronicInvoice_f::ac_urlOpenExecute() {
    const TProgramState& st = programState();
    if (v_.service == Service::SmileEdi) {
        einvoice::smileEdi().SmEdiSiteOpen(st.e_channel, st.e_compnum, st.e_userid, st.e_passwd,
                                           QByteArrayLiteral("DTI_S_SEARCH"));
        return;
    }
    if (!UserInfo_Check(dbmdl_f,
                        [this] { lookup::run(QStringLiteral("Thiworks_setting_f"), this); }))
        return;
    auto setting = [](const char* c) {
        return text::toAnsi(settingOrEmpty(QString::fromLatin1(c)).trimmed());
    };
    einvoice::hiworksBill().HiworksBillAPI_WebSearch(setting("hiworks_no"), setting("hiworks_id"),
                                                     setting("hiworks_domain"));
}

void TElectronicInvoice_f::ac_helpExecute() {
    os::openUrl(QStringLiteral("https://www.quorvan.co.kr/sub/subFrame.php?menu_id=") +
                QString::fromLatin1(v_.helpMenuId));
}

void TElectronicInvoice_f::ac_extExecute() {
    reject();
}

QList<QWidget*> TElectronicInvoice_f::enteredControls() const {
    QList<QWidget*> out{edt_Rconumber,  edt_Rsconumber, ced_Rconame,  edt_Rceo,  edt_Raddress,
                        edt_Rcondition, edt_Ritem,      edt_Rpename1, edt_Rtel1, edt_Remail1,
                        edt_Rpename2,   edt_Rtel2,      edt_Remail2,  memo_bigo, edt_Money,
                        edt_Moneycheck, edt_Bill,       edt_Uncollect};
    for (const Line& l : lines) {
        out << l.day << l.product << l.gukuk << l.su << l.dan << l.won << l.bigo;
        if (l.tax) out << l.tax;
    }
    return out;
}

void TElectronicInvoice_f::takeSnapshot() {
    snapshot_.take(enteredControls());
}

void TElectronicInvoice_f::reject() {
    // Esc, the title bar's X and 닫기 never drop an invoice being written unasked.
    if (!ui::mayDiscard(snapshot_.differs(enteredControls()))) return;
    programState().frm.clear();
    QDialog::reject();
}

}  // namespace einvoice

TSmileedi_f* Smileedi_f = nullptr;
TSmileediE_f* SmileediE_f = nullptr;
THiworks_f* Hiworks_f = nullptr;
THiworksE_f* HiworksE_f = nullptr;

TSmileedi_f::TSmileedi_f(QWidget* parent)
    : TElectronicInvoice_f(einvoice::smileTaxVariant(), parent) {
    Smileedi_f = this;
}
TSmileedi_f::~TSmileedi_f() {
    if (Smileedi_f == this) Smileedi_f = nullptr;
}
TSmileediE_f::TSmileediE_f(QWidget* parent)
    : TElectronicInvoice_f(einvoice::smileExemptVariant(), parent) {
    SmileediE_f = this;
}
TSmileediE_f::~TSmileediE_f() {
    if (SmileediE_f == this) SmileediE_f = nullptr;
}
THiworks_f::THiworks_f(QWidget* parent)
    : TElectronicInvoice_f(einvoice::hiworksTaxVariant(), parent) {
    Hiworks_f = this;
}
THiworks_f::~THiworks_f() {
    if (Hiworks_f == this) Hiworks_f = nullptr;
}
THiworksE_f::THiworksE_f(QWidget* parent)
    : TElectronicInvoice_f(einvoice::hiworksExemptVariant(), parent) {
    HiworksE_f = this;
}
THiworksE_f::~THiworksE_f() {
    if (HiworksE_f == this) HiworksE_f = nullptr;
}

// The electronic invoice form's widgets: the header with the number and date, the supplier's and
// the recipient's panels, the item lines and the payment row, and their wiring.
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
#include "einvoice/ElectronicForm.h"
#include "einvoice/ElectronicFormParts.h"
#include "einvoice/ElectronicIssue.h"
#include "einvoice/FormRules.h"
#include "invoices/InvoiceFormParts.h"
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

namespace {

// The form's amounts keep their fractions: an exempt or zero-rated line's supply is quantity x
// price unrounded, and a typed supply or payment stays as typed.
ui::MoneyBox* money(QWidget* parent, const QString& name) {
    // The parent widget owns the box, so the form's members are plain pointers that nothing has to
    // delete. They stay valid as long as the panel they were built on.
    auto* m = new ui::MoneyBox(parent);
    m->setObjectName(name);
    m->setFractions(true);
    return m;
}

// For labels that need an object name. Captions without one are made directly as QLabel where they
// are placed.
QLabel* label(QWidget* parent, const QString& name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

// Red for the supplier's slot on the left, blue for the recipient's on the right.
QString tones(bool red) {
    // Meant to be set on a whole panel: a Qt style sheet reaches the widget's descendants, so one
    // string colours every caption and cell inside. The QLineEdit rule also matches classes
    // derived from it.
    return red ? QStringLiteral(
                     "QLabel{color:rgb(128,0,0);} QLineEdit{background:rgb(255,242,242);"
                     "border:1px solid rgb(255,217,217);}")
               : QStringLiteral(
                     "QLabel{color:rgb(0,0,128);} QLineEdit{background:rgb(242,245,255);"
                     "border:1px solid rgb(189,196,212);}");
}

}  // namespace

// ---- building

void TElectronicInvoice_f::build() {
    // The order of the steps matters. The actions come first because buildItems connects its
    // second issue button to ac_send. The three builders come next, and the event filters and the
    // tab order last, since both need the finished cells. placePanels is not called from here, so
    // the colours and the sides of the two panels are set only when it runs later.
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
    // A shortcut works only for an action that belongs to a widget, so this one is added to the
    // form itself. The other three actions have no shortcut and are reached through their buttons.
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
    // The help button's object name depends on the service, so a lookup by name has to allow for
    // both.
    btn_help = ui::button(top, v_.service == Service::Hiworks ? "cxButton2" : "btn_help",
                          QStringLiteral("Help"));
    btn_urlOpen = ui::button(top, "btn_urlOpen", manage);
    btn_send = ui::button(top, "btn_send", QStringLiteral("발급"));
    btn_ext = ui::button(top, "btn_ext", QStringLiteral("닫기"));
    // In a dialog, an auto-default button can take the Enter key. With that off, Enter in an entry
    // cell can serve to move on instead of pressing Help or issuing the invoice.
    for (QPushButton* b : {btn_help, btn_urlOpen, btn_send, btn_ext}) {
        b->setAutoDefault(false);
        th->addWidget(b);
    }
    connect(ac_help, &QAction::triggered, this, &TElectronicInvoice_f::ac_helpExecute);
    connect(ac_urlOpen, &QAction::triggered, this, &TElectronicInvoice_f::ac_urlOpenExecute);
    connect(ac_send, &QAction::triggered, this, &TElectronicInvoice_f::ac_sendExecute);
    connect(ac_ext, &QAction::triggered, this, &TElectronicInvoice_f::ac_extExecute);
    // The buttons only trigger their actions, so each command has one handler whichever way it is
    // started: ac_send is reached from btn_send here and from btn_send2 in the payment row.
    connect(btn_help, &QPushButton::clicked, ac_help, &QAction::trigger);
    connect(btn_urlOpen, &QPushButton::clicked, ac_urlOpen, &QAction::trigger);
    connect(btn_send, &QPushButton::clicked, ac_send, &QAction::trigger);
    connect(btn_ext, &QPushButton::clicked, ac_ext, &QAction::trigger);
    v->addWidget(top);
    v->addWidget(buildHeader());
    v->addWidget(buildParties());
    v->addWidget(buildItems());
    // findChildren searches the whole tree, but only what exists by now, so a line edit created
    // after this loop gets no filter. The number and money boxes are QLineEdits too and are
    // included.
    for (QLineEdit* e : findChildren<QLineEdit*>()) e->installEventFilter(this);
    // Qt keeps a filter object once per watched widget, so installing it again on a cell the loop
    // has already reached does not deliver its events twice.
    edt_Rconumber->installEventFilter(this);
    setEntryOrder();
}

// The order Tab and Enter follow: the counterparty, the remark and date, the lines cell by cell,
// the payment, the issue button beside it, the VAT mode, then the own block and the header.
void TElectronicInvoice_f::setEntryOrder() {
    // The chain starts at the counterparty's number and takes the date box's inner line edit, the
    // part that is typed in. A new cell has to be added here as well, or it falls outside this
    // order.
    QList<QWidget*> chain{edt_Rconumber, edt_Rsconumber, ced_Rconame,         edt_Rceo,
                          edt_Raddress,  edt_Rcondition, edt_Ritem,           edt_Rpename1,
                          edt_Rtel1,     edt_Remail1,    edt_Rpename2,        edt_Rtel2,
                          edt_Remail2,   memo_bigo,      dte_date->lineEdit()};
    for (const Line& l : lines) {
        // The month cell is disabled and Tab passes over it, yet it keeps its place so that the
        // chain follows the columns on screen.
        chain << l.month << l.day << l.product << l.gukuk << l.su << l.dan << l.won;
        // The exempt form has no tax cell and the pointer is null there. The chain must not hold a
        // null, because each entry is handed to setTabOrder.
        if (l.tax) chain << l.tax;
        chain << l.bigo;
    }
    chain << edt_Money << edt_Moneycheck << edt_Bill << edt_Uncollect << btn_send2 << rdo_y
          << rdo_c;
    // The VAT mode box is built for the tax form only, so the exempt form goes from the receipt
    // buttons straight to the own block.
    if (cmb_tax_inout) chain << cmb_tax_inout;
    chain << edt_Ssconumber << edt_Sconame << edt_Sceo << edt_Saddress << edt_Scondition
          << edt_Sitem << edt_Spename << edt_Stel << edt_Semail << cmb_gubun;
    // Each call places the second widget directly after the first, so the pairs must run from
    // front to back: A-B, then B-C gives A, B, C. The bound i + 1 stops at the last pair.
    for (int i = 0; i + 1 < chain.size(); ++i) QWidget::setTabOrder(chain[i], chain[i + 1]);
}

// Lays out a grid of notes in rows 0 and 1, the choice groups in row 2 and the hints in row 3. On
// the exempt form row 1 and the cell at row 2, column 1 stay empty, and the later columns keep
// their numbers.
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
    // cmb_gubun is handed over here and used by the connect below, by placePanels and by
    // setEntryOrder, so this call has to come before all of them.
    g->addWidget(invoices::tradeGroup(w, cmb_gubun), 2, 0);
    // The kind buttons exist on the tax form only. Code that touches rdo_kind_a, rdo_kind_b or
    // btn_kind_choice has to check isTax() first.
    if (isTax()) {
        const invoices::KindGroup kind = invoices::kindGroup(w);
        rdo_kind_a = kind.general;
        rdo_kind_b = kind.zeroRated;
        btn_kind_choice = kind.choice;
        g->addWidget(kind.box, 2, 1);
        // clicked comes from the user or from click(), not from setChecked(), so setting the kind
        // in code does not call lockKind.
        connect(rdo_kind_a, &QRadioButton::clicked, this, &TElectronicInvoice_f::lockKind);
        connect(rdo_kind_b, &QRadioButton::clicked, this, &TElectronicInvoice_f::lockKind);
        connect(btn_kind_choice, &QPushButton::clicked, this,
                &TElectronicInvoice_f::btn_kind_choiceClick);
    }
    auto* who = new QGroupBox(QStringLiteral("공급받는자구분"), w);
    auto* wl = new QHBoxLayout(who);
    rdo_company = new QRadioButton(QStringLiteral("사업자등록번호"), who);
    rdo_company->setObjectName(QStringLiteral("rdo_company"));
    // The registration number is the starting choice, the same default as
    // ElectronicInvoice::recipientKind. The three buttons share one group box as parent, which is
    // what makes them exclude one another.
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
    edt_bun1 = ui::lineEdit(serial, QStringLiteral("edt_bun1"), 4);
    edt_bun2 = ui::lineEdit(serial, QStringLiteral("edt_bun2"), 4);
    // The number cannot be typed; the + and - buttons step it through stepNumber. What is shown is
    // a proposal, since ElectronicIssue::claim settles the number at issue and may arrive at
    // another.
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
    // activated fires only when the user picks an entry, not on setCurrentIndex. Code that sets
    // the trade itself has to call placePanels afterwards, or the panels stay on their old sides.
    connect(cmb_gubun, &QComboBox::activated, this, [this] { placePanels(); });
    connect(btn_bun2_plus, &QPushButton::clicked, this, [this] { stepNumber(1); });
    connect(btn_bun2_minus, &QPushButton::clicked, this, [this] { stepNumber(-1); });
    // clicked also fires when the button was already chosen, so recipientKindClicked can be called
    // with the kind that is already in force.
    connect(rdo_company, &QRadioButton::clicked, this,
            [this] { recipientKindClicked(RecipientKind::Company); });
    connect(rdo_person, &QRadioButton::clicked, this,
            [this] { recipientKindClicked(RecipientKind::Person); });
    connect(rdo_foreigner, &QRadioButton::clicked, this,
            [this] { recipientKindClicked(RecipientKind::Foreigner); });
    return w;
}

// Builds both parties as self-contained panels, so that placePanels can move a whole block from
// one side to the other without touching its cells. pnl_S is the own company's block and pnl_R the
// counterparty's, whichever of them is the supplier.
QWidget* TElectronicInvoice_f::buildParties() {
    auto* w = new QWidget(this);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    pnl_S = new QFrame(w);
    pnl_S->setObjectName(QStringLiteral("pnl_S"));
    pnl_S->setFrameShape(QFrame::Box);
    auto* gs = new QGridLayout(pnl_S);
    // The own registration number is a label, not a cell, so the user cannot edit it here. It
    // starts empty and has to be filled when the form is opened.
    lab_Sconumber = label(pnl_S, QStringLiteral("lab_Sconumber"), QString());
    edt_Ssconumber = ui::lineEdit(pnl_S, QStringLiteral("edt_Ssconumber"));
    edt_Sconame = ui::lineEdit(pnl_S, QStringLiteral("edt_Sconame"));
    edt_Sceo = ui::lineEdit(pnl_S, QStringLiteral("edt_Sceo"));
    edt_Saddress = ui::lineEdit(pnl_S, QStringLiteral("edt_Saddress"));
    edt_Scondition = ui::lineEdit(pnl_S, QStringLiteral("edt_Scondition"));
    edt_Sitem = ui::lineEdit(pnl_S, QStringLiteral("edt_Sitem"));
    edt_Spename = ui::lineEdit(pnl_S, QStringLiteral("edt_Spename"));
    edt_Stel = ui::lineEdit(pnl_S, QStringLiteral("edt_Stel"));
    edt_Semail = ui::lineEdit(pnl_S, QStringLiteral("edt_Semail"));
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
    // The contact row has a layout of its own inside one spanning grid cell, so its six widgets do
    // not have to follow the four columns above.
    auto* sc = new QHBoxLayout;
    // The element type is spelled out because labels and line edits are mixed, and a bare brace
    // list of different pointer types has no common type to deduce.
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
    edt_Rconumber = ui::lineEdit(pnl_R, QStringLiteral("edt_Rconumber"));
    edt_Rsconumber = ui::lineEdit(pnl_R, QStringLiteral("edt_Rsconumber"));
    ced_Rconame = ui::lineEdit(pnl_R, QStringLiteral("ced_Rconame"));
    // The search button is kept in no member. The panel owns it, and other code can find it only
    // by its object name.
    auto* find = new QPushButton(QStringLiteral("…"), pnl_R);
    find->setObjectName(QStringLiteral("btn_Rconame"));
    find->setFixedWidth(24);
    find->setAutoDefault(false);
    edt_Rceo = ui::lineEdit(pnl_R, QStringLiteral("edt_Rceo"));
    edt_Raddress = ui::lineEdit(pnl_R, QStringLiteral("edt_Raddress"));
    edt_Rcondition = ui::lineEdit(pnl_R, QStringLiteral("edt_Rcondition"));
    edt_Ritem = ui::lineEdit(pnl_R, QStringLiteral("edt_Ritem"));
    edt_Rpename1 = ui::lineEdit(pnl_R, QStringLiteral("edt_Rpename1"));
    edt_Rtel1 = ui::lineEdit(pnl_R, QStringLiteral("edt_Rtel1"));
    edt_Remail1 = ui::lineEdit(pnl_R, QStringLiteral("edt_Remail1"));
    edt_Rpename2 = ui::lineEdit(pnl_R, QStringLiteral("edt_Rpename2"));
    edt_Rtel2 = ui::lineEdit(pnl_R, QStringLiteral("edt_Rtel2"));
    edt_Remail2 = ui::lineEdit(pnl_R, QStringLiteral("edt_Remail2"), 70);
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
    // Column 0 is left for the Hiworks tick boxes, so captions and cells start at column 1. For
    // the other service the column is empty and takes no width of its own.
    auto* contacts = new QGridLayout;
    contacts->addWidget(lab_RTpename, 0, 1);
    contacts->addWidget(lab_RTtel, 0, 2);
    contacts->addWidget(lab_RTemail, 0, 3);
    // The tick boxes are created for Hiworks only, so code that reads them has to check the
    // service first.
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
    // placePanels counts on this order: caption at index 0, panel at 1, caption at 2, panel at 3.
    // Another widget put in this row would shift the slots and has to be matched there. The
    // stretch of 1 on both panels gives them equal shares of the spare width.
    h->addWidget(supplier);
    h->addWidget(pnl_S, 1);
    h->addWidget(recipient);
    h->addWidget(pnl_R, 1);
    connect(find, &QPushButton::clicked, this, [this] { openCustomerSearch(QString()); });
    return w;
}

// Row 0 of the grid holds the date and remark, 1 the totals, 2 the note, 3 the headings, 4 to 7
// the item lines and 8 the payment. Line n sits in row n + 3, so a fifth line would land on the
// payment row unless that moves too.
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
    // Without a focus policy a click leaves the focus in the cell being edited, so that cell's
    // editingFinished does not fire because of the click. The transaction button and the product
    // search buttons do the same.
    btn_all->setFocusPolicy(Qt::NoFocus);
    btn_all->setAutoDefault(false);
    head->addWidget(btn_all);
    head->addWidget(new QLabel(QStringLiteral("비고"), w));
    memo_bigo = ui::lineEdit(w, QStringLiteral("memo_bigo"));
    head->addWidget(memo_bigo, 1);
    g->addLayout(head, 0, 0, 1, 11);
    auto* totals = new QHBoxLayout;
    // Grand total and tax total exist on the tax form only; the exempt form shows the supply total
    // alone. All the total boxes are disabled, because they display sums and are not typed.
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
    // The tax heading goes in at column 7, where the loop below puts l.tax. Without it the remark
    // moves from column 8 to 7, for the heading and for the cells alike.
    if (isTax()) heads << QStringLiteral("세액");
    heads << QStringLiteral("비고");
    for (int c = 0; c < heads.size(); ++c) g->addWidget(new QLabel(heads[c], w), 3, c);
    if (isTax()) {
        cmb_tax_inout = new QComboBox(w);
        cmb_tax_inout->setObjectName(QStringLiteral("cmb_tax_inout"));
        cmb_tax_inout->addItems({QStringLiteral("포함"), QStringLiteral("별도")});
        // Adding items to an empty combo box selects the first one, so the selection is cleared
        // again. The box shows no mode until one is set or picked. Index 0 is 포함 and 1 is 별도.
        cmb_tax_inout->setCurrentIndex(-1);
        // heads.size() is the first column after the headings: 9 on the tax form, the same column
        // that holds the search buttons below.
        g->addWidget(cmb_tax_inout, 3, heads.size());
        // activated reports only the user's choice, so showing a stored mode with setCurrentIndex
        // does not save it again.
        connect(cmb_tax_inout, &QComboBox::activated, this, &TElectronicInvoice_f::saveVatMode);
    }
    for (int n = 1; n <= 4; ++n) {
        // n counts from 1, as the handlers CalcLine, CalcLineTax and openProductSearch are given
        // it, while the array counts from 0.
        Line& l = lines[size_t(n - 1)];
        l.month = ui::lineEdit(w, QStringLiteral("edt_date%11").arg(n), 2);
        // The month is not typed; as the note above the headings tells the user, it follows the
        // invoice date. lineDateProblem still checks it, because a filled line without a month
        // must not be issued.
        l.month->setEnabled(false);
        l.day = ui::lineEdit(w, QStringLiteral("edt_date%12").arg(n), 2);
        l.month->setFixedWidth(30);
        l.day->setFixedWidth(30);
        l.product = ui::lineEdit(w, QStringLiteral("edt_jaepum%1").arg(n));
        l.gukuk = ui::lineEdit(w, QStringLiteral("edt_gukuk%1").arg(n));
        l.su = new ui::QuantityBox(0, w);
        l.su->setObjectName(QStringLiteral("edt_su%1").arg(n));
        l.dan = new ui::QuantityBox(0, w);
        l.dan->setObjectName(QStringLiteral("ced_dan%1").arg(n));
        l.won = money(w, QStringLiteral("ced_won%1").arg(n));
        // Null on the exempt form. setEntryOrder and the code below test the pointer instead of
        // asking isTax() again.
        l.tax = isTax() ? money(w, QStringLiteral("ced_tax%1").arg(n)) : nullptr;
        l.bigo = ui::lineEdit(w, QStringLiteral("edt_bigo%1").arg(n));
        int c = 0;
        // c runs on through the tax and remark cells. On the tax form the seven cells take columns
        // 0 to 6, the tax 7, the remark 8 and the search button 9; on the exempt form the remark
        // is at 7 and the button at 8.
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
        // n is captured by value because the loop variable is gone by the time the button is
        // clicked. The same holds for the handlers below.
        connect(search, &QPushButton::clicked, this, [this, n] { openProductSearch(n); });
        // A changed quantity or price recomputes the line first and the totals after it, since the
        // totals are to include the new line. The queued connection runs this once control is back
        // in the event loop, after the handlers connected directly to the same signal have
        // finished with the box.
        for (ui::NumberBox* b :
             {static_cast<ui::NumberBox*>(l.su), static_cast<ui::NumberBox*>(l.dan)})
            connect(
                b, &QLineEdit::editingFinished, this,
                [this, n] {
                    CalcLine(n);
                    gong_tax();
                },
                Qt::QueuedConnection);
        // A typed supply amount calls CalcLineTax and not CalcLine, so that the line is not worked
        // out afresh from quantity and price and the typed amount survives.
        connect(
            l.won, &QLineEdit::editingFinished, this,
            [this, n] {
                CalcLineTax(n);
                gong_tax();
            },
            Qt::QueuedConnection);
        // A typed tax is kept as it is; only the totals follow it.
        if (l.tax)
            connect(l.tax, &QLineEdit::editingFinished, this, &TElectronicInvoice_f::gong_tax,
                    Qt::QueuedConnection);
        // Leaving the product cell fills an empty day from the invoice date, so the 7th becomes
        // "07". A day already typed is kept, and with no valid date nothing is filled. The signal
        // also comes when the product was left blank, which lineDateProblem tolerates: it ignores
        // a line without product and amount.
        connect(l.product, &QLineEdit::editingFinished, this, [this, n] {
            Line& x = lines[size_t(n - 1)];
            if (x.day->text().trimmed().isEmpty() && dte_date->date())
                x.day->setText(twoDigits(dte_date->date()->day()));
        });
    }
    auto* pay = new QHBoxLayout;
    const QStringList captions{QStringLiteral("현금"), QStringLiteral("수표"),
                               QStringLiteral("어음"), QStringLiteral("외상미수금")};
    // Captions, boxes and names are parallel lists, matched by index. A payment kind added or
    // moved in one has to be changed in the other two and in the loop's bound.
    ui::MoneyBox** boxes[] = {&edt_Money, &edt_Moneycheck, &edt_Bill, &edt_Uncollect};
    const char* names[] = {"edt_Money", "edt_Moneycheck", "edt_Bill", "edt_Uncollect"};
    for (int i = 0; i < 4; ++i) {
        pay->addWidget(new QLabel(captions[i], w));
        *boxes[i] = money(w, QString::fromLatin1(names[i]));
        pay->addWidget(*boxes[i]);
    }
    pay->addWidget(new QLabel(QStringLiteral("이 금액을 ("), w));
    // Both buttons have w as parent, and that alone makes them exclude each other; a further radio
    // button placed directly on w would join the pair. Neither is checked here, which corresponds
    // to Receipt::None.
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
    // Row 8 is the first one free below the item lines, the last of which is in row 4 + 3 = 7.
    g->addLayout(pay, 8, 0, 1, 11);
    // Needs ac_send to exist already, which build sees to by creating the actions before it calls
    // this method.
    connect(btn_send2, &QPushButton::clicked, ac_send, &QAction::trigger);
    connect(dte_date, &ui::DateBox::dateChanged, this, [this] { dateChanged(); });
    connect(btn_all, &QPushButton::clicked, this, &TElectronicInvoice_f::btn_allClick);
    connect(btn_mcfind, &QPushButton::clicked, this, &TElectronicInvoice_f::btn_mcfindClick);
    return w;
}

// ---- opening

void TElectronicInvoice_f::placePanels() {
    // The cast holds because buildParties gives the panels' parent a QHBoxLayout; a different
    // layout there has to be changed here as well.
    auto* row = static_cast<QHBoxLayout*>(pnl_S->parentWidget()->layout());
    // Index 1 is a purchase. Any other index, including -1 for no selection, is laid out as a
    // sale.
    const bool purchase = cmb_gubun->currentIndex() == 1;
    // Both panels are taken out before either goes back, which leaves just the captions at 0 and
    // 1. Inserting at 1 gives caption, panel, caption, and inserting at 3 then appends the second
    // panel. Taking a widget out of a layout neither deletes nor hides it, but its stretch is lost
    // and has to be given again.
    row->removeWidget(pnl_S);
    row->removeWidget(pnl_R);
    row->insertWidget(1, purchase ? pnl_R : pnl_S, 1);
    row->insertWidget(3, purchase ? pnl_S : pnl_R, 1);
    // The colour belongs to the side and not to the party: in a sale the own panel is on the left
    // and red, in a purchase the counterparty's is.
    pnl_S->setStyleSheet(tones(!purchase));
    pnl_R->setStyleSheet(tones(purchase));
    // SmileEDI takes no contacts of a purchase.
    const bool contacts = !(purchase && v_.service == Service::SmileEdi);
    // Hiding leaves the texts in the cells, so they are there again when the user goes back to a
    // sale. Code that collects the contacts cannot take a hidden cell for an empty one.
    for (QWidget* x : std::initializer_list<QWidget*>{
             lab_STpename, edt_Spename, lab_STtel, edt_Stel, lab_STemail, edt_Semail, edt_Rpename1,
             edt_Rtel1, edt_Remail1, edt_Rpename2, edt_Rtel2, edt_Remail2})
        x->setVisible(contacts);
    // Applies the new arrangement at once instead of on the next pass of the event loop.
    row->activate();
}

}  // namespace einvoice

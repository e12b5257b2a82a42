// The paper invoice form's widgets: the header with volume, number and date, the supplier's and
// the recipient's panels, the item lines and the bottom row, and their wiring.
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
#include "invoices/InvoiceFormParts.h"
#include "invoices/InvoiceNumbering.h"
#include "invoices/InvoicePrinter.h"
#include "invoices/TaxForm.h"
#include "platform/db/DbError.h"
#include "platform/os/OpenUrl.h"
#include "platform/ui/CloseGuard.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/NumberBox.h"
#include "platform/ui/Widgets.h"

namespace invoices {

namespace {

// The same two texts are stored for the date, number and memo checkboxes. The reprint in
// TaxManagement.cpp compares the stored value with 인쇄안함, so the texts here and there must stay
// identical.
const QString kPrinted = QStringLiteral("인쇄함");
const QString kNotPrinted = QStringLiteral("인쇄안함");

// One cell of a digit row, narrow, bold and centred so that a row of them reads like the boxes of
// the paper form. It serves the registration number, the supply amount and the VAT. The object
// name is given by the caller, who numbers the cells from 1.
QLineEdit* box(QWidget* parent, const QString& name) {
    QLineEdit* e = ui::lineEdit(parent, name, 1);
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

// ---- building

void TTaxBase_f::build() {
    // Builds the whole form top down: the title row with its actions, then header, parties, body
    // and bottom. The four builders fill the member pointers that the form's handlers use, so
    // build() has to run before anything reads or sets a field.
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
    // An action's shortcut works only once the action belongs to a widget, so without this line F1
    // would do nothing; the button merely triggers the same action. The close and complete actions
    // have no shortcut and are reached through their buttons.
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
    // The button's face runs its default action, complete and close, while the arrow beside it
    // opens the menu with both ways of completing. Picking complete and continue from the menu
    // does not change what the face does next time.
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
    // This must come last: findChildren walks the tree as it stands now, and a line edit made
    // later would not pass through the form's event filter. The money and quantity boxes are found
    // too, because they derive from QLineEdit.
    for (QLineEdit* e : findChildren<QLineEdit*>()) e->installEventFilter(this);
}

QWidget* TTaxBase_f::buildHeader() {
    // The header row: date, volume and serial number, the kind of tax (tax invoice only), the
    // trade and a notice. The signals are connected at the end, when every widget they name
    // exists.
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
    edt_bun1 = ui::lineEdit(g2, QStringLiteral("edt_bun1"), 4);
    edt_bun2 = ui::lineEdit(g2, QStringLiteral("edt_bun2"), 4);
    // Both halves of the number start disabled, so the clerk sees them but cannot type into them;
    // their text is set from code.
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
    // Only a tax invoice can be general or zero-rated. The exempt form gets no such group and its
    // btn_kind_choice is null, so code shared by both forms has to test the pointer before using
    // it.
    if (model_.isTax()) {
        const KindGroup kind = kindGroup(w);
        rdo_kind_a = kind.general;
        rdo_kind_b = kind.zeroRated;
        btn_kind_choice = kind.choice;
        h->addWidget(kind.box);
        // clicked comes from the clerk's own click and not from setChecked, so code that selects a
        // radio button while filling the form does not run lockKind by itself. False stands for
        // the general kind, true for the zero-rated one.
        connect(rdo_kind_a, &QRadioButton::clicked, this, [this] { lockKind(false); });
        connect(rdo_kind_b, &QRadioButton::clicked, this, [this] { lockKind(true); });
        connect(btn_kind_choice, &QPushButton::clicked, this, &TTaxBase_f::btn_kind_choiceClick);
    } else {
        btn_kind_choice = nullptr;
    }
    // tradeGroup hands its combo box back through cmb_gubun, which the connect further down needs,
    // so the group has to be made first.
    h->addWidget(tradeGroup(w, cmb_gubun));
    auto* notice = new QLabel(
        QStringLiteral(
            "- 매입이나 반품출고는 세금계산서 발행이 되지 않고 발행내역 저장만 가능합니다."),
        w);
    notice->setObjectName(QStringLiteral("cxLabel1"));
    notice->setWordWrap(true);
    h->addWidget(notice, 1);
    connect(dte_date, &ui::DateBox::dateChanged, this, [this] { dateChanged(); });
    connect(btn_all, &QPushButton::clicked, this, &TTaxBase_f::btn_allClick);
    // activated is sent only when the user picks an item. Code that sets the index itself must
    // call placePanels() if the panels are to follow.
    connect(cmb_gubun, &QComboBox::activated, this, [this] { placePanels(); });
    // The preference is written at once, not when the invoice is completed, so it holds even if
    // the form is then cancelled. Because clicked ignores setChecked, showing the stored state in
    // the box does not write it back.
    connect(cbx_date, &QCheckBox::clicked, this, [this](bool on) {
        writePreference(QStringLiteral("se_date"), on ? kPrinted : kNotPrinted);
    });
    connect(cbx_bun, &QCheckBox::clicked, this, [this](bool on) {
        writePreference(QStringLiteral("se_bun"), on ? kPrinted : kNotPrinted);
    });
    return w;
}

QWidget* TTaxBase_f::buildParties() {
    // The two parties side by side, with the customer search at the right. The supplier's side is
    // made of labels and cannot be edited here; the recipient's is made of edits. Each panel is a
    // frame of its own, kept in a member so that it can be handled as a whole.
    auto* w = new QWidget(this);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    // One caption list serves both panels. The supplier's uses all seven in order; the recipient's
    // takes the first for the row of digit boxes and the other six for its edits, so a change of
    // order here moves the captions of both.
    const QStringList captions{QStringLiteral("등록번호"), QStringLiteral("상호(법인명)"),
                               QStringLiteral("성명"),     QStringLiteral("사업장 주소"),
                               QStringLiteral(""),         QStringLiteral("업태"),
                               QStringLiteral("종목")};
    pnl_in = new QFrame(w);
    pnl_in->setObjectName(QStringLiteral("pnl_in"));
    pnl_in->setFrameShape(QFrame::Box);
    auto* gi = new QGridLayout(pnl_in);
    gi->addWidget(caption(QStringLiteral("공급자"), pnl_in), 0, 0, 1, 2);
    // Row 0 holds the panel's heading, so label i sits in row i + 1. Its object name counts from 1
    // as well: lab[0] is lab_1 in row 1, lab[6] is lab_7 in row 7.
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
    // A Korean business registration number has ten digits written 3-2-5, so a dash follows the
    // third box (i = 2) and the fifth (i = 4): 123-45-67890 fills edt_saup1 to edt_saup10 with one
    // digit each.
    for (int i = 0; i < 10; ++i) {
        edt_saup[size_t(i)] = box(pnl_out, QStringLiteral("edt_saup%1").arg(i + 1));
        saup->addWidget(edt_saup[size_t(i)]);
        if (i == 2 || i == 4) saup->addWidget(new QLabel(QStringLiteral("-"), pnl_out));
    }
    lab_saupwhole = new QLabel(pnl_out);
    lab_saupwhole->setObjectName(QStringLiteral("lab_saupwhole"));
    saup->addWidget(lab_saupwhole);
    saup->addStretch();
    go->addWidget(new QLabel(captions[0], pnl_out), 1, 0);
    go->addLayout(saup, 1, 1);
    edt_name = ui::lineEdit(pnl_out, QStringLiteral("edt_name"), 40);
    edt_captain = ui::lineEdit(pnl_out, QStringLiteral("edt_captain"), 30);
    edt_add1 = ui::lineEdit(pnl_out, QStringLiteral("edt_add1"), 70);
    edt_add2 = ui::lineEdit(pnl_out, QStringLiteral("edt_add2"), 70);
    edt_uptae = ui::lineEdit(pnl_out, QStringLiteral("edt_uptae"), 40);
    edt_jongmok = ui::lineEdit(pnl_out, QStringLiteral("edt_jongmok"), 40);
    // The order has to match captions 1 to 6, since both are walked with the same index: edits[0],
    // the name, takes captions[1] in row 2, and edits[5] takes captions[6] in row 7.
    QLineEdit* edits[] = {edt_name, edt_captain, edt_add1, edt_add2, edt_uptae, edt_jongmok};
    for (int i = 0; i < 6; ++i) {
        go->addWidget(new QLabel(captions[i + 1], pnl_out), i + 2, 0);
        go->addWidget(edits[i], i + 2, 1);
    }
    auto* side = new QGroupBox(QStringLiteral("공급받는자(거래처)"), w);
    auto* sl = new QVBoxLayout(side);
    auto* cu = new QHBoxLayout;
    ced_cu = ui::lineEdit(side, QStringLiteral("ced_cu"));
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
    // The framed body as one grid: row 0 the date and digit boxes, row 1 the headings, rows 2 to 5
    // the four item lines, row 6 the totals. Rows are given as plain numbers, so another item line
    // would also have to move the totals row.
    auto* w = new QFrame(this);
    w->setFrameShape(QFrame::Box);
    auto* g = new QGridLayout(w);
    // The date row with the blank count and the digit boxes.
    auto* dates = new QHBoxLayout;
    edt_year = ui::lineEdit(w, QStringLiteral("edt_year"), 4);
    edt_month = ui::lineEdit(w, QStringLiteral("edt_month"), 2);
    edt_day = ui::lineEdit(w, QStringLiteral("edt_day"), 2);
    // The date parts are read-only here; the clerk enters the date in the header's date box.
    for (QLineEdit* e : {edt_year, edt_month, edt_day}) {
        e->setReadOnly(true);
        e->setFixedWidth(e == edt_year ? 44 : 26);
        dates->addWidget(e);
    }
    dates->addWidget(new QLabel(QStringLiteral("공란수"), w));
    Edt_empty = ui::lineEdit(w, QStringLiteral("Edt_empty"));
    Edt_empty->setFixedWidth(30);
    dates->addWidget(Edt_empty);
    dates->addSpacing(8);
    // Place names from the billions down to the ones. Both digit rows index this list with 10 - k,
    // so box k always stands under the place of 10 to the power k - 1.
    const QStringList places{QStringLiteral("십억"), QStringLiteral("억"), QStringLiteral("천"),
                             QStringLiteral("백"),   QStringLiteral("십"), QStringLiteral("만"),
                             QStringLiteral("천"),   QStringLiteral("백"), QStringLiteral("십"),
                             QStringLiteral("일")};
    auto* digits = new QGridLayout;
    // Box 1 is the ones and box 10 the billions, laid out from the highest at the left. In
    // 1,234,567 the leading 1 belongs to k = 7, which gives places[3] and column 3. Ten boxes hold
    // at most 9,999,999,999.
    for (int k = 10; k >= 1; --k) {
        Edt_gong[size_t(k - 1)] = box(w, QStringLiteral("Edt_gong%1").arg(k));
        digits->addWidget(caption(places[10 - k], w), 0, 10 - k);
        digits->addWidget(Edt_gong[size_t(k - 1)], 1, 10 - k);
    }
    if (model_.isTax())
        for (int k = 9; k >= 1; --k) {
            // The VAT has nine boxes, so its captions start at places[1], one place below the
            // supply's. The columns run from 11 (k = 9) to 19 (k = 1), leaving column 10 free as
            // the gap.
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
    // The tax heading goes in before the remark, in the same place where the lines below add their
    // tax box. The two have to agree, or the headings would stand over the wrong fields.
    if (model_.isTax()) heads << QStringLiteral("세액");
    heads << QStringLiteral("비고");
    for (int c = 0; c < heads.size(); ++c) g->addWidget(caption(heads[c], w), 1, c);
    for (int n = 1; n <= 4; ++n) {
        Line& l = lines[size_t(n - 1)];
        l.month = ui::lineEdit(w, QStringLiteral("edt_date%11").arg(n), 2);
        l.day = ui::lineEdit(w, QStringLiteral("edt_date%12").arg(n), 2);
        l.month->setFixedWidth(28);
        l.day->setFixedWidth(28);
        l.product = ui::lineEdit(w, QStringLiteral("edt_jaepum%1").arg(n), 40);
        l.gukuk = ui::lineEdit(w, QStringLiteral("edt_gukuk%1").arg(n), 30);
        l.su = new ui::QuantityBox(0, w);
        l.su->setObjectName(QStringLiteral("edt_su%1").arg(n));
        l.dan = new ui::QuantityBox(0, w);
        l.dan->setObjectName(QStringLiteral("ced_dan%1").arg(n));
        l.won = money(w, QStringLiteral("ced_won%1").arg(n));
        // The tax box is null on the exempt form; code that walks the lines has to test it, as
        // this loop does.
        l.tax = model_.isTax() ? money(w, QStringLiteral("ced_tax%1").arg(n)) : nullptr;
        l.bigo = ui::lineEdit(w, QStringLiteral("edt_bigo%1").arg(n), model_.isTax() ? 20 : 0);
        // c runs along the row so that the optional tax box shifts what follows. On the tax form
        // the seven fixed fields take 0 to 6, the tax 7, the remark 8 and the search button 9; on
        // the exempt form the remark is 7 and the button 8.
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
        // Line numbers 1 to 4 tell the search which line to fill; the bulk row at the bottom uses
        // 5.
        connect(search, &QToolButton::clicked, this, [this, n] { openProductSearch(n); });
        // Quantity and unit price share a handler that is told its line. The queued connection
        // runs it once control is back in the event loop, after the change of focus that ended the
        // editing is over, so it may look at or move the focus itself.
        for (ui::NumberBox* b :
             {static_cast<ui::NumberBox*>(l.su), static_cast<ui::NumberBox*>(l.dan)})
            connect(
                b, &QLineEdit::editingFinished, this, [this, n] { leaveQuantity(n); },
                Qt::QueuedConnection);
        // The amounts share one slot that is not told the line, so it has to work from all lines
        // or find the one that changed by itself.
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
        // These two boxes are in no layout and only carry values. A child widget is shown together
        // with its parent, so without hide() they would appear in the corner of the frame.
        ced_handgum->hide();
        ced_handvat->hide();
    }
    const QStringList splits{QStringLiteral("현금"), QStringLiteral("수표"), QStringLiteral("어음"),
                             QStringLiteral("외상미수금")};
    // The table holds the addresses of the member pointers, so the loop can create each box and
    // store it in its member. Captions, members and names are matched by position: a new kind of
    // payment needs an entry in all three and a higher loop bound.
    ui::MoneyBox** splitBoxes[] = {&ced_money, &ced_moneycheck, &ced_bill, &ced_uncollect};
    const char* splitNames[] = {"ced_money", "ced_moneycheck", "ced_bill", "ced_uncollect"};
    for (int i = 0; i < 4; ++i) {
        totals->addWidget(new QLabel(splits[i], w));
        *splitBoxes[i] = money(w, QString::fromLatin1(splitNames[i]));
        totals->addWidget(*splitBoxes[i]);
        connect(*splitBoxes[i], &QLineEdit::editingFinished, this, &TTaxBase_f::leavePayment,
                Qt::QueuedConnection);
    }
    totals->addWidget(new QLabel(QStringLiteral("위 금액을"), w));
    cmb_yc = new QComboBox(w);
    cmb_yc->setObjectName(QStringLiteral("cmb_yc"));
    cmb_yc->addItems({QStringLiteral("영수"), QStringLiteral("청구")});
    // A filled combo box would show its first item; -1 leaves it blank, so receipt or claim is not
    // stated until it is set.
    cmb_yc->setCurrentIndex(-1);
    totals->addWidget(cmb_yc);
    totals->addWidget(new QLabel(QStringLiteral("함"), w));
    g->addLayout(totals, 6, 0, 1, 10);
    return w;
}

QWidget* TTaxBase_f::buildBottom() {
    // The bottom row: one product and one sum applied to the invoice with the confirm button, and
    // the memo beside it.
    auto* w = new QWidget(this);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    auto* bulk = new QGroupBox(QStringLiteral("품목 일괄 처리"), w);
    auto* bl = new QHBoxLayout(bulk);
    edt_jaepum = ui::lineEdit(bulk, QStringLiteral("edt_jaepum"), 40);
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
        // The order matters: the handler below goes by index, 0 for tax included and 1 for tax
        // separate, and stores a longer text than the item shows.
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
    // The caption differs by form: the tax invoice offers to print the memo, the exempt one to
    // print it in the remark. Both write the same preference, se_memo_prn.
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

}  // namespace invoices

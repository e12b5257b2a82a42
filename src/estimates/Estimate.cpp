/*
 * Edits one estimate or purchase order; the kind given to the constructor decides captions, boxes
 * and lookup tag. The lines live in doc.lines and the grid is a picture of them that showLines
 * rebuilds, while the boxes above it edit one line, which ac_savExecute appends or writes back.
 * The header stays in its boxes until SaveEstimate gathers it with header() and hands doc and the
 * earlier header, opened, to EstimateStore. InputState tells a new document from a stored one,
 * ContentInputState a new line from a rewritten one, and linesTouched_ with typed_ tells whether
 * closing would lose something.
 */
#include "estimates/Estimate.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <functional>

#include "common/data/EntryInDoubt.h"
#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/grid/GridColumns.h"
#include "common/grid/GridLayout.h"
#include "common/lookup/LookupRun.h"
#include "common/program/ProgramState.h"
#include "deals/GoodsEntry.h"
#include "estimates/EstimatePrinting.h"
#include "estimates/EstimateStore.h"
#include "estimates/KoreanAmount.h"
#include "estimates/NumberColumns.h"
#include "platform/db/Rows.h"
#include "platform/os/OpenUrl.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/NumberBox.h"
#include "shell/main/main.h"

using estimates::DocKind;
using estimates::EstimateHeader;
using estimates::EstimateLine;
using estimates::EstimateStore;
using money::Decimal3;
using money::Won;

namespace {

// Indexed by the position in cmb_tax, so the order must match the items added there: 포함 I, 별도 O,
// 면세 N, 영세율 Z, 없음 E. ApplyTaxType and gridClick repeat the order for the way back from letter to
// position.
const char* const kVatCodes[] = {"I", "O", "N", "Z", "E"};

// The grid's column numbers, in the order in which the constructor adds the columns; the two lists
// have to be changed together. The cell style tests cCode to cDanwi as a range, so these four must
// stay side by side.
enum Col {
    cPrno,
    cCode,
    cName,
    cGukuk,
    cDanwi,
    cSu,
    cDan,
    cGum,
    cVat,
    cSum,
    cBigo,
    cPrvat,
    cNab,
    cState
};

}  // namespace

namespace {

// A drop-down that says when its list closes: the purchase-order form recomputes a line's money
// then, not on every change of the item.
class CloseUpComboBox : public QComboBox {
  public:
    using QComboBox::QComboBox;
    // Stays empty for an estimate, which listens to currentIndexChanged instead; hidePopup
    // therefore tests it before the call.
    std::function<void()> closedUp;
    void hidePopup() override {
        QComboBox::hidePopup();
        if (closedUp) closedUp();
    }
};

// A box whose whole text is selected as the focus arrives (by Tab, or as the window opens on it)
// keeps showing the text from its beginning: the caret goes to the start of the selection.
class StartShownLineEdit : public QLineEdit {
  public:
    using QLineEdit::QLineEdit;

  protected:
    // A negative length makes the selection run backwards: for 5 characters, setSelection(5, -5)
    // selects the whole text and leaves the caret at 0. A focus that selected nothing, or part of
    // the text, keeps its caret.
    void focusInEvent(QFocusEvent* e) override {
        QLineEdit::focusInEvent(e);
        const int n = int(text().size());
        if (n > 0 && selectedText().size() == n) setSelection(n, -n);
    }
};

// Boxes filled with a text longer than they show start at its beginning, where a name or a
// sentence is read from (setText leaves the caret, and so the view, at the end).
void showStarts(std::initializer_list<QLineEdit*> boxes) {
    // The list may hold null, since a purchase order has no edt_condition and no edt_enddate.
    for (QLineEdit* e : boxes)
        if (e) e->setCursorPosition(0);
}

}  // namespace

// Builds the form in code, connects the handlers and then fills it. The last three steps depend on
// their order: ResetForm gives the boxes the state of a new document, loadDocument replaces it
// when the request is an edit, and markStored takes what is shown by then as the state that
// unsaved() compares with.
TEstimate_f::TEstimate_f(const estimates::EstimateEditRequest& request, QWidget* parent,
                         DocKind kind)
    : QDialog(parent) {
    doc.kind = kind;
    const bool est = kind == DocKind::Estimate;
    setObjectName(est ? QStringLiteral("Estimate_f") : QStringLiteral("Order_f"));
    setWindowTitle(est ? QStringLiteral("견적서 작성") : QStringLiteral("발주서 작성"));
    resize(960, 700);
    auto make = [](auto* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    // Text boxes made here report to the form's event filter, which is how eventFilter can turn
    // Enter into a step to the next box. A box made without it would leave Enter to the dialog.
    auto edit = [&](const char* name, int maxLength, QWidget* owner) {
        QLineEdit* e = make(new StartShownLineEdit(owner), name);
        if (maxLength > 0) e->setMaxLength(maxLength);
        e->installEventFilter(this);
        return e;
    };
    auto button = [&](const char* name, const QString& caption, QWidget* owner) {
        auto* b = make(new QPushButton(caption, owner), name);
        // Push buttons in a QDialog are auto-default, so Enter in a text box would press one of
        // them. Enter is needed here for moving between the boxes.
        b->setAutoDefault(false);
        return b;
    };
    auto* v = new QVBoxLayout(this);

    // Title band and the completion actions.
    auto* top = new QHBoxLayout;
    auto* title = new QLabel(est ? QStringLiteral("견적/수주") : QStringLiteral("발주"), this);
    title->setObjectName(QStringLiteral("lab_title"));
    QFont tf = title->font();
    tf.setPointSize(tf.pointSize() + 6);
    tf.setBold(true);
    title->setFont(tf);
    top->addWidget(title);
    top->addStretch(1);
    btn_help = button("btn_help", QStringLiteral("Help"), this);
    btn_prt = button("btn_prt", QStringLiteral("발행"), this);
    btn_close = button("btn_close", QStringLiteral("취소닫기"), this);
    btn_ext = make(new QToolButton(this), "btn_ext");
    btn_ext->setText(QStringLiteral("완료닫기"));
    btn_ext->setPopupMode(QToolButton::MenuButtonPopup);
    auto* extMenu = new QMenu(btn_ext);
    ac_continue = extMenu->addAction(QStringLiteral("완료연속"));
    ac_continue->setObjectName(QStringLiteral("ac_continue"));
    ac_ext = extMenu->addAction(QStringLiteral("완료닫기"));
    ac_ext->setObjectName(QStringLiteral("ac_ext"));
    ac_ext->setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));
    // The action belongs to the dialog as well as to the drop-down menu, so Ctrl+X does not depend
    // on the menu being open.
    addAction(ac_ext);
    btn_ext->setMenu(extMenu);
    for (QWidget* w : std::initializer_list<QWidget*>{btn_help, btn_prt, btn_close, btn_ext})
        top->addWidget(w);
    v->addLayout(top);

    // Header groups.
    auto* head = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    // A purchase order gets no cmb_kbgubun, edt_condition or edt_enddate. Code that both kinds run
    // through has to test these pointers before it uses them, as ResetForm, showHeader and
    // header() do.
    if (est) {
        auto* g = make(new QGroupBox(QStringLiteral("구분"), this), "gb_kbgubun");
        cmb_kbgubun = make(new QComboBox(g), "cmb_kbgubun");
        // The word itself goes into the header: header() takes the current text and showHeader
        // looks it up again. A document holding a word that is no longer in this list would show
        // as the first kind.
        for (const char16_t* w : estimates::kKindWords) cmb_kbgubun->addItem(QString::fromUtf16(w));
        cmb_kbgubun->installEventFilter(this);
        (new QHBoxLayout(g))->addWidget(cmb_kbgubun);
        left->addWidget(g);
    }
    {
        auto* g = make(new QGroupBox(QStringLiteral("일자"), this), "gb_date");
        auto* l = new QGridLayout(g);
        dte_date = make(new ui::DateBox(g), "dte_date");
        dte_delivery = make(new ui::DateBox(g), "dte_delivery");
        // The filter sits on the inner line edit because that is the widget the key arrives at;
        // eventFilter compares with lineEdit() for the same reason.
        dte_date->lineEdit()->installEventFilter(this);
        dte_delivery->lineEdit()->installEventFilter(this);
        l->addWidget(new QLabel(QStringLiteral("작성"), g), 0, 0);
        l->addWidget(dte_date, 0, 1);
        l->addWidget(new QLabel(est ? QStringLiteral("출고예정") : QStringLiteral("입고예정"), g),
                     1, 0);
        l->addWidget(dte_delivery, 1, 1);
        left->addWidget(g);
    }
    head->addLayout(left);
    {
        auto* g = make(
            new QGroupBox(est ? QStringLiteral("수신처(거래처)") : QStringLiteral("발주처(거래처)"),
                          this),
            "gb_susin");
        auto* l = new QGridLayout(g);
        // Checked means the counterparty is typed freely: header() then gives 0 for cu_no, and
        // Enter in edt_susin moves on instead of searching. cb_damdang does the same for the
        // employee and da_no.
        cb_susin = make(new QCheckBox(QStringLiteral("수신"), g), "cb_susin");
        edt_susin = edit("edt_susin", 30, g);
        btn_susin = button("btn_susin", QStringLiteral("..."), g);
        btn_susin->setMaximumWidth(28);
        edt_reference = edit("edt_reference", 40, g);
        l->addWidget(cb_susin, 0, 0);
        l->addWidget(edt_susin, 0, 1);
        l->addWidget(btn_susin, 0, 2);
        l->addWidget(new QLabel(QStringLiteral("참조"), g), 1, 0);
        l->addWidget(edt_reference, 1, 1, 1, 2);
        if (est) {
            edt_condition = edit("edt_condition", 60, g);
            edt_enddate = edit("edt_enddate", 60, g);
            l->addWidget(new QLabel(QStringLiteral("결제조건"), g), 2, 0);
            l->addWidget(edt_condition, 2, 1, 1, 2);
            l->addWidget(new QLabel(QStringLiteral("유효기간"), g), 3, 0);
            l->addWidget(edt_enddate, 3, 1, 1, 2);
        }
        head->addWidget(g, 2);
    }
    {
        auto* g = make(new QGroupBox(QStringLiteral("Message"), this), "gb_msg");
        auto* l = new QGridLayout(g);
        QLineEdit** boxes[] = {&edt_msg1, &edt_msg2, &edt_msg3, &edt_msg4};
        const char* names[] = {"edt_msg1", "edt_msg2", "edt_msg3", "edt_msg4"};
        for (int i = 0; i < 4; ++i) {
            *boxes[i] = edit(names[i], 100, g);
            l->addWidget(new QLabel(QStringLiteral("%1.").arg(i + 1), g), i, 0);
            l->addWidget(*boxes[i], i, 1);
        }
        head->addWidget(g, 2);
    }
    {
        auto* g = make(new QGroupBox(QStringLiteral("담당자(담당사원)"), this), "gb_damdang");
        auto* l = new QGridLayout(g);
        cb_damdang = make(new QCheckBox(QStringLiteral("담당자"), g), "cb_damdang");
        edt_damdang = edit("edt_damdang", 30, g);
        btn_damdang = button("btn_damdang", QStringLiteral("..."), g);
        btn_damdang->setMaximumWidth(28);
        edt_handphon = edit("edt_handphon", 30, g);
        edt_mail = edit("edt_mail", 40, g);
        l->addWidget(cb_damdang, 0, 0);
        l->addWidget(edt_damdang, 0, 1);
        l->addWidget(btn_damdang, 0, 2);
        l->addWidget(new QLabel(QStringLiteral("휴대폰"), g), 1, 0);
        l->addWidget(edt_handphon, 1, 1, 1, 2);
        l->addWidget(new QLabel(QStringLiteral("e-mail"), g), 2, 0);
        l->addWidget(edt_mail, 2, 1, 1, 2);
        head->addWidget(g, 2);
    }
    v->addLayout(head);

    // The line editor and the grid on the amount tab.
    cxPageControl1 = make(new QTabWidget(this), "cxPageControl1");
    cxTabSheet1 = make(new QWidget(cxPageControl1), "cxTabSheet1");
    cxPageControl1->addTab(cxTabSheet1, QStringLiteral("금액 :"));
    auto* tv = new QVBoxLayout(cxTabSheet1);
    auto* entry = new QGridLayout;
    QWidget* t = cxTabSheet1;
    edt_code = edit("edt_code", 20, t);
    cb_pummyung = make(new QCheckBox(QStringLiteral("품명"), t), "cb_pummyung");
    edt_pummyung = edit("edt_pummyung", 40, t);
    btn_pummyung = button("btn_pummyung", QStringLiteral("..."), t);
    btn_pummyung->setMaximumWidth(28);
    edt_gukuk = edit("edt_gukuk", 30, t);
    edt_danwi = edit("edt_danwi", 30, t);
    // The decimal places of quantity and unit price come from the settings row. They are used
    // again for the grid columns below, so that a value looks the same in its box and in the list.
    const QString su = settingsrow::text(dbmdl_f, QStringLiteral("ki_sosu_su"));
    const QString dan = settingsrow::text(dbmdl_f, QStringLiteral("ki_sosu_dan"));
    ced_salesu = make(new ui::QuantityBox(estimates::decimalsOf(su), t), "ced_salesu");
    ced_saledan = make(new ui::QuantityBox(estimates::decimalsOf(dan), t), "ced_saledan");
    ced_salesu->installEventFilter(this);
    ced_saledan->installEventFilter(this);
    ced_salegum = make(new ui::MoneyBox(t), "ced_salegum");
    ced_salevat = make(new ui::MoneyBox(t), "ced_salevat");
    ced_salesum = make(new ui::MoneyBox(t), "ced_salesum");
    // Hidden on purpose: it holds the document's total, and its valueChanged signal writes the
    // amount into the tab's caption.
    ced_allgum = make(new ui::MoneyBox(t), "ced_allgum");
    ced_allgum->hide();
    // The three amounts are results of ComputeLineAmounts, so the user cannot type over them.
    for (ui::MoneyBox* b : {ced_salegum, ced_salevat, ced_salesum}) b->setReadOnly(true);
    // Made as a CloseUpComboBox for both kinds; the static_cast in the purchase order's branch
    // below relies on it.
    cmb_tax = make(new CloseUpComboBox(t), "cmb_tax");
    cmb_tax->addItems({QStringLiteral("포함"), QStringLiteral("별도"), QStringLiteral("면세"),
                       QStringLiteral("영세율"), QStringLiteral("없음")});
    cb_bigo = make(new QCheckBox(QStringLiteral("비고"), t), "cb_bigo");
    cb_bigo->setChecked(true);
    edt_bigo = edit("edt_bigo", 100, t);
    // caps, boxes and stretch run in parallel over the ten columns of the loop below. The second
    // caption is empty because the check box cb_pummyung stands in its place.
    const QStringList caps = {QStringLiteral("코드"), QString(),
                              QStringLiteral("규격"), QStringLiteral("단위"),
                              QStringLiteral("수량"), QStringLiteral("단가"),
                              QStringLiteral("금액"), QStringLiteral("세액"),
                              QStringLiteral("합계"), QStringLiteral("과세구분")};
    QWidget* boxes[] = {edt_code,    edt_pummyung, edt_gukuk,   edt_danwi,   ced_salesu,
                        ced_saledan, ced_salegum,  ced_salevat, ced_salesum, cmb_tax};
    // Each caption stands over its own box, the product's "..." beside its name, and the
    // boxes share the row about as the list below shares its columns.
    const int stretch[] = {2, 5, 3, 2, 2, 3, 3, 3, 3, 0};
    for (int i = 0; i < 10; ++i) {
        if (i == 1) {
            entry->addWidget(cb_pummyung, 0, i);
            auto* h = new QHBoxLayout;
            h->setSpacing(2);
            h->addWidget(edt_pummyung, 1);
            h->addWidget(btn_pummyung);
            entry->addLayout(h, 1, i);
        } else {
            entry->addWidget(new QLabel(caps[i], t), 0, i);
            entry->addWidget(boxes[i], 1, i);
        }
        boxes[i]->setMinimumWidth(40);
        entry->setColumnStretch(i, stretch[i]);
    }
    tv->addLayout(entry);
    auto* bar = new QHBoxLayout;
    ac_add = button("ac_add", QStringLiteral("추가"), t);
    ac_edt = button("ac_edt", QStringLiteral("수정"), t);
    ac_del = button("ac_del", QStringLiteral("삭제"), t);
    ac_sav = button("ac_sav", QStringLiteral("저장"), t);
    ac_cnc = button("ac_cnc", QStringLiteral("취소"), t);
    // The keys press the buttons instead of calling the handlers, so F5 does just what a click on
    // 저장 does, and nothing while that button is disabled.
    const char* keys[] = {"F2", "F3", "F4", "F5", "F6"};
    QPushButton* acts[] = {ac_add, ac_edt, ac_del, ac_sav, ac_cnc};
    for (int i = 0; i < 5; ++i) {
        bar->addWidget(acts[i]);
        auto* s = new QShortcut(QKeySequence(QString::fromLatin1(keys[i])), this);
        connect(s, &QShortcut::activated, acts[i], &QPushButton::click);
    }
    bar->addWidget(cb_bigo);
    bar->addWidget(edt_bigo, 1);
    tv->addLayout(bar);
    cxGrid1 = make(new ui::GridView(t), "cxGrid1");
    cxGrid1->setShowGroupByBox(false);
    cxGrid1->setShowIndicator(true);
    ui::GridData& g = cxGrid1->data();
    // The columns are added in the order of Col. The hidden ones carry the line's prno, vatKind,
    // nabDate and state along with the record; the cell style reads prno from there.
    gridcolumns::hiddenKey(g, "cxGrid1TV1PRNO");
    gridcolumns::shown(g, "cxGrid1TV1CODE", QStringLiteral("코드"), 60);
    gridcolumns::shown(g, "cxGrid1TV1PUMMYUNG", QStringLiteral("품명"), 170);
    gridcolumns::shown(g, "cxGrid1TV1GUKUK", QStringLiteral("규격"), 100);
    gridcolumns::shown(g, "cxGrid1TV1DANWI", QStringLiteral("단위"), 45);
    gridcolumns::shown(g, "cxGrid1TV1SU", QStringLiteral("수량"), 70);
    gridcolumns::shown(g, "cxGrid1TV1DAN", QStringLiteral("단가"), 80);
    gridcolumns::shown(g, "cxGrid1TV1GUM", QStringLiteral("금액"), 90);
    gridcolumns::shown(g, "cxGrid1TV1VAT", QStringLiteral("세액"), 80);
    gridcolumns::shown(g, "cxGrid1TV1SUM", QStringLiteral("합계"), 90);
    gridcolumns::shown(g, "cxGrid1TV1BIGO", QStringLiteral("비고"), 120);
    gridcolumns::hiddenText(g, "cxGrid1TV1PRVAT");
    gridcolumns::hiddenText(g, "cxGrid1TV1EDNABDATE");
    gridcolumns::hiddenText(g, "cxGrid1TV1EDSTATE");
    estimates::numberColumn(g, cSu, estimates::decimalsOf(su));
    estimates::numberColumn(g, cDan, estimates::decimalsOf(dan));
    for (int c : {cGum, cVat, cSum}) estimates::numberColumn(g, c, 0);
    // The footer counts the lines under the name and adds up quantity and money. Each sum takes
    // over the format of its column, so the number columns are set up before this point.
    std::vector<ui::SummaryItem> sums;
    sums.push_back(
        {cName, ui::SummaryKind::Count, ui::NumberFormat::fixed(QStringLiteral("format_0"), 0)});
    // The quantities of a purchase order are summed as an estimate's are: every line is bought.
    // Unit prices of different goods add up to no figure of the document.
    for (int c : {cSu, cGum, cVat, cSum})
        sums.push_back({c, ui::SummaryKind::Sum, g.column(c).format});
    g.setFooterSummaries(sums);
    cxGrid1->setShowFooter(true);
    // A line typed freely shows its item cells in the ZeroNo style.
    g.cellStyle = [this](int row, int col) -> const ui::CellStyle* {
        // The style is handed out by pointer and must outlive the call, hence static. It serves
        // when there is no main form to take ZeroNo from.
        static const ui::CellStyle own{QStringLiteral("ZeroNo"), QColor(240, 240, 240)};
        // Example: a record with prno 0 gets the style in its cGukuk cell but not in cSu, and a
        // record with prno 12 gets it in neither.
        if (col < cCode || col > cDanwi || cxGrid1->data().number(row, cPrno) != 0) return nullptr;
        return main_f ? &main_f->ZeroNo : &own;
    };
    // Estimate and purchase order keep separate grid layouts. The menu here and the restore below
    // must use the same name, or a layout would be kept under one name and looked for under the
    // other.
    cxGrid1->setContextMenu(gridcolumns::layoutMenu(
        this, cxGrid1, est ? QStringLiteral("Estimate1") : QStringLiteral("Order1")));
    cxGrid1->applyArrangement();
    {
        static const ui::CellStyle plain;
        gridlayout::restoreAtShow(cxGrid1,
                                  est ? QStringLiteral("Estimate1") : QStringLiteral("Order1"),
                                  main_f ? main_f->EditedGrid : plain);
    }
    tv->addWidget(cxGrid1, 1);
    v->addWidget(cxPageControl1, 1);

    // Makes this form the receiver for customer, employee and goods choices under its tag; they
    // arrive in applyCustomer, applyEmployee and applyGoodsLine. The destructor takes the same
    // three back.
    customerlookup::registerTarget(tag(), this);
    employeelookup::registerTarget(tag(), this);
    goodslinelookup::registerTarget(tag(), this);

    // Handlers.
    connect(btn_close, &QPushButton::clicked, this, &TEstimate_f::ac_closeExecute);
    connect(btn_help, &QPushButton::clicked, this, [] {
        os::openUrl(QStringLiteral("https://www.quorvan.co.kr/sub/subFrame.php?menu_id=02080200"));
    });
    connect(btn_ext, &QToolButton::clicked, this, [this] { ac_extExecute(); });
    connect(ac_ext, &QAction::triggered, this, [this] { ac_extExecute(); });
    connect(ac_continue, &QAction::triggered, this, [this] { ac_continueExecute(); });
    connect(btn_prt, &QPushButton::clicked, this, [this] { ac_prtExecute(); });
    auto* printKey = new QShortcut(QKeySequence(QStringLiteral("Ctrl+P")), this);
    connect(printKey, &QShortcut::activated, btn_prt, &QPushButton::click);
    connect(ac_add, &QPushButton::clicked, this, [this] {
        ClearLineEditors();
        // ClearLineEditors leaves the remark alone. With cb_bigo checked it carries over to the
        // next line, otherwise it is emptied here, as it is after a line is saved or deleted.
        if (!cb_bigo->isChecked()) edt_bigo->clear();
        focusProductBox();
    });
    // Cancelling a line is the same as starting a new one: the boxes are emptied and doc.lines
    // stays as it was.
    connect(ac_cnc, &QPushButton::clicked, ac_add, &QPushButton::click);
    connect(ac_edt, &QPushButton::clicked, this, [this] {
        ContentInputState = QStringLiteral("edt");
        focusProductBox();
    });
    connect(ac_sav, &QPushButton::clicked, this, &TEstimate_f::ac_savExecute);
    connect(ac_del, &QPushButton::clicked, this, &TEstimate_f::ac_delExecute);
    connect(cxGrid1->treeView(), &QTreeView::clicked, this,
            [this] { gridClick(cxGrid1->currentRecord()); });
    // A double click follows a plain click, so gridClick has already filled the boxes and set
    // DelLine by the time ac_edt runs.
    connect(cxGrid1->treeView(), &QTreeView::doubleClicked, ac_edt, &QPushButton::click);
    connect(ced_salesu, &ui::NumberBox::valueChanged, this, &TEstimate_f::ComputeLineAmounts);
    connect(ced_saledan, &ui::NumberBox::valueChanged, this, &TEstimate_f::ComputeLineAmounts);
    // An estimate recomputes at every change of the VAT kind, one made by ApplyTaxType included. A
    // purchase order waits for the list to close, so code that sets the kind there has to call
    // ComputeLineAmounts itself, as applyGoodsLine does.
    if (est) {
        connect(cmb_tax, &QComboBox::currentIndexChanged, this, &TEstimate_f::ComputeLineAmounts);
    } else {
        static_cast<CloseUpComboBox*>(cmb_tax)->closedUp = [this] { ComputeLineAmounts(); };
        // A changed date of an order sends the user on to the lines, but not over his own
        // click or Tab that took the date as it left the box.
        for (ui::DateBox* d : {dte_date, dte_delivery})
            connect(d, &ui::DateBox::dateChanged, this, [this, d] {
                // ResetForm and loadDocument set the dates while the constructor still runs; the
                // form is not visible then, and the focus stays where it is.
                if (isVisible() && !d->leftByUser()) focusProductBox();
            });
    }
    connect(ced_allgum, &ui::NumberBox::valueChanged, this, [this] {
        cxPageControl1->setTabText(0, estimates::amountCaption(ced_allgum->value()));
    });
    connect(btn_susin, &QPushButton::clicked, this, [this] {
        // The shared program state has to name the asking form before the lookup runs. The tag is
        // the one under which the form registered itself as a receiver.
        programState().frm = tag();
        lookup::run(QStringLiteral("TCustomerFind_f"), this, QString());
    });
    connect(btn_damdang, &QPushButton::clicked, this, [this] {
        programState().frm = tag();
        lookup::run(QStringLiteral("TEmployeeFind_f"), this, QString());
    });
    connect(btn_pummyung, &QPushButton::clicked, this, [this] { openProductChoice(1, QString()); });
    // Connected to clicked and not to toggled: applyCustomer, applyEmployee, showHeader and
    // gridClick set these boxes by code, and that must not pull the focus away.
    connect(cb_susin, &QCheckBox::clicked, edt_susin, qOverload<>(&QWidget::setFocus));
    connect(cb_damdang, &QCheckBox::clicked, edt_damdang, qOverload<>(&QWidget::setFocus));
    connect(cb_pummyung, &QCheckBox::clicked, this, &TEstimate_f::focusProductBox);

    ResetForm();
    if (request.edit) loadDocument(request.SelectNO);
    markStored();
}

// The header controls that typed_ takes and compares; markStored and unsaved have to use the same
// list. The boxes of the line editor are not in it, since changes to lines are tracked by
// linesTouched_ once they reach doc.lines.
QList<QWidget*> TEstimate_f::enteredControls() const {
    QList<QWidget*> w{dte_date,    dte_delivery, cb_susin, edt_susin, edt_reference,
                      edt_msg1,    edt_msg2,     edt_msg3, edt_msg4,  cb_damdang,
                      edt_damdang, edt_handphon, edt_mail};
    if (cmb_kbgubun) w << cmb_kbgubun << edt_condition << edt_enddate;
    return w;
}

// What the form holds now counts as stored (or as the untouched start of a new document).
void TEstimate_f::markStored() {
    linesTouched_ = false;
    typed_.take(enteredControls());
}

// When the document could not be opened the form holds nothing of the user's, so it may close
// without a question.
bool TEstimate_f::unsaved() const {
    return opened_ok_ && (linesTouched_ || typed_.differs(enteredControls()));
}

// The way out without saving: 취소닫기 comes here through ac_closeExecute, Esc and the window's close
// button through QDialog, and a failed opening through showEvent. accept() does not pass through
// here.
void TEstimate_f::reject() {
    // A save in doubt is looked up first: found stored as the form shows it, nothing is left
    // unsaved; found stored under later typing, the typing stays as an edit of the stored
    // document; still not known, the clerk is told to check the list before typing it again.
    // The list behind reads again when the form closes.
    const data::EntryLookUp l = EstimateStore(dbmdl_f, kind()).settleDoubt(doc);
    // Must come before unsaved() is asked below, because it may turn what the form shows into the
    // new stored state.
    if (l.stored()) takeLookUp(l);
    if (const QString said = data::leavingNotice(l); !said.isEmpty()) ui::information(said);
    if (!ui::mayDiscard(unsaved())) return;
    QDialog::reject();
}

// Brings the form's state in line with a save that turned out to be stored. With changed set,
// something was typed after that save: the lines are marked so that the next save takes them
// along, and linesTouched_ keeps unsaved() true. Otherwise doc is what was stored, and it becomes
// the new starting point for comparisons.
void TEstimate_f::takeLookUp(const data::EntryLookUp& l) {
    stored_ = true;
    if (doc.no != 0) InputState = QStringLiteral("edt");
    if (l.changed) {
        ContentEditCheck = QStringLiteral("yes");
        linesTouched_ = true;
    } else {
        opened = doc.header;
        showLines();
        markStored();
    }
}

// The registrations hold a pointer to this form, so they have to end with it.
TEstimate_f::~TEstimate_f() {
    customerlookup::unregisterTarget(tag(), this);
    employeelookup::unregisterTarget(tag(), this);
    goodslinelookup::unregisterTarget(tag(), this);
}

QString TEstimate_f::tag() const {
    return kind() == DocKind::Estimate ? QStringLiteral("Estimate") : QStringLiteral("Order");
}

void TEstimate_f::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Rejecting in the constructor would be too early, as the dialog is shown after that. The zero
    // timer waits until the event loop runs, and the reject then ends the dialog in the normal
    // way.
    if (!opened_ok_) QTimer::singleShot(0, this, &QDialog::reject);
}

// The state of a new document.
void TEstimate_f::ResetForm() {
    // ins marks a document not yet stored, for which SaveEstimate sets doc.no to 0.
    // ContentEditCheck turns to yes when lines of a stored document change and reaches the store
    // as doc.linesChanged.
    InputState = QStringLiteral("ins");
    ContentInputState = QStringLiteral("ins");
    ContentEditCheck = QStringLiteral("no");
    Tdbmdl_f* dm = dbmdl_f;
    if (cmb_kbgubun) cmb_kbgubun->setCurrentIndex(0);
    dte_date->setDate(workingDate());
    dte_delivery->setDate(workingDate());
    // Starting values until a customer is chosen: grade A for an estimate and none for a purchase
    // order, with VAT kind I (포함) for both.
    clas = kind() == DocKind::Estimate ? QStringLiteral("A") : QString();
    cutax = QStringLiteral("I");
    cu_no = 0;
    cucode.clear();
    edt_susin->clear();
    edt_reference->clear();
    if (edt_condition) {
        edt_condition->setText(settingsrow::text(dm, QStringLiteral("ku_condition")));
        edt_enddate->setText(settingsrow::text(dm, QStringLiteral("ku_enddate")));
    }
    // The default messages are the estimate's own (결제조건 and 유효기간 belong with them): a
    // sentence about the prices quoted would tell a supplier the wrong thing, so a new purchase
    // order starts with its messages empty.
    const bool estimate = kind() == DocKind::Estimate;
    const char* messages[] = {"ku_msg1", "ku_msg2", "ku_msg3", "ku_msg4"};
    QLineEdit* boxes[] = {edt_msg1, edt_msg2, edt_msg3, edt_msg4};
    for (int i = 0; i < 4; ++i)
        boxes[i]->setText(estimate ? settingsrow::text(dm, QString::fromLatin1(messages[i]))
                                   : QString());
    showStarts({edt_condition, edt_enddate, edt_msg1, edt_msg2, edt_msg3, edt_msg4});
    // doc is emptied field by field and not replaced by a new object, so doc.kind from the
    // constructor stays. showLines then empties the grid and brings the total in the tab back to
    // zero.
    doc.lines.clear();
    doc.no = 0;
    doc.linesChanged = false;
    showLines();
    ClearLineEditors();
    // ClearLineEditors keeps the VAT kind and the remark for the next line of the same document; a
    // new document has to reset them here.
    cmb_tax->setCurrentIndex(0);
    edt_bigo->clear();
    da_no = 0;
    dacode.clear();
    edt_damdang->clear();
    edt_handphon->clear();
    edt_mail->clear();
    if (kind() == DocKind::Order) edt_susin->setFocus();
}

// Empties the line editor and returns to ins, so the next 저장 appends a line even if a grid line
// was being edited. The amounts come last, after the quantity and price boxes whose changes lead
// to ComputeLineAmounts.
void TEstimate_f::ClearLineEditors() {
    ContentInputState = QStringLiteral("ins");
    pr_no = 0;
    for (QLineEdit* e : {edt_code, edt_pummyung, edt_gukuk, edt_danwi}) e->clear();
    ced_salesu->setValue(Decimal3());
    ced_saledan->setValue(Decimal3());
    for (ui::MoneyBox* b : {ced_salegum, ced_salevat, ced_salesum}) b->setValue(Won());
}

// Opening fails in two ways: an exception for a read error, and an empty result for a document
// that is gone. Both clear opened_ok_, and showEvent then closes the form. doc and the boxes are
// not touched until the load has succeeded.
void TEstimate_f::loadDocument(int no) {
    std::optional<estimates::EstimateDraft> d;
    try {
        d = EstimateStore(dbmdl_f, kind()).load(no);
    } catch (const std::exception& e) {
        ui::error(QStringLiteral("자료를 읽지 못했습니다."), QString::fromUtf8(e.what()));
        opened_ok_ = false;
        return;
    }
    if (!d) {
        ui::information(
            QStringLiteral("다른 사용자가 이 문서를 삭제했습니다. 목록을 다시 읽으십시오."));
        opened_ok_ = false;
        return;
    }
    InputState = QStringLiteral("edt");
    doc = *d;
    // The header as it was read is kept beside the one being edited; SaveEstimate passes both to
    // the store.
    opened = doc.header;
    showHeader(doc.header);
    showLines();
}

void TEstimate_f::showHeader(const EstimateHeader& h) {
    if (cmb_kbgubun) {
        // A word that is not in the list gives -1 and shows as the first kind.
        const int i = cmb_kbgubun->findText(h.kbGubun);
        cmb_kbgubun->setCurrentIndex(i < 0 ? 0 : i);
    }
    dte_date->setDate(QDate::fromString(h.date, QStringLiteral("yyyy-MM-dd")));
    dte_delivery->setDate(QDate::fromString(h.delivery, QStringLiteral("yyyy-MM-dd")));
    cu_no = h.cu_no;
    cucode = h.cucode;
    // The check box follows from the number: without a cu_no the name was typed freely. header()
    // goes the other way and gives 0 while the box is checked.
    cb_susin->setChecked(cu_no == 0);
    clas.clear();
    cutax.clear();
    // The customer's grade and VAT kind are read from the customer table at each opening. For a
    // freely typed name, a missing customer or a failed read both stay empty, and ApplyTaxType
    // turns an empty kind into 포함.
    if (cu_no != 0) {
        try {
            if (const auto r = db::firstRow(*dbmdl_f->List_Transaction1,
                                            QStringLiteral("select cu_class, cu_tax from customer "
                                                           "where cu_no = :cu_no"),
                                            {{QStringLiteral("cu_no"), cu_no}})) {
                clas = r->text("cu_class").trimmed();
                cutax = r->text("cu_tax").trimmed();
            }
        } catch (const std::exception&) {
            // The grade and VAT kind only propose values for new lines.
        }
    }
    edt_susin->setText(h.susin);
    edt_reference->setText(h.reference);
    if (edt_condition) {
        edt_enddate->setText(h.enddate);
        edt_condition->setText(h.condition);
    }
    edt_msg1->setText(h.msg[0]);
    edt_msg2->setText(h.msg[1]);
    edt_msg3->setText(h.msg[2]);
    edt_msg4->setText(h.msg[3]);
    da_no = h.da_no;
    dacode = h.dacode;
    cb_damdang->setChecked(da_no == 0);
    edt_damdang->setText(h.damdang);
    edt_handphon->setText(h.handphon);
    edt_mail->setText(h.mail);
    showStarts({edt_susin, edt_reference, edt_enddate, edt_condition, edt_msg1, edt_msg2, edt_msg3,
                edt_msg4, edt_damdang, edt_mail});
}

// The reverse of showHeader: it reads the boxes and changes nothing in the form. cu_no and da_no
// keep their values while a check box makes the header say 0, so unchecking the box brings the
// chosen number back into the header.
EstimateHeader TEstimate_f::header() const {
    EstimateHeader h;
    if (cmb_kbgubun) h.kbGubun = cmb_kbgubun->currentText();
    h.date = dte_date->text();
    h.delivery = dte_delivery->text();
    h.cu_no = cb_susin->isChecked() ? 0 : cu_no;
    h.cucode = cucode;
    h.susin = edt_susin->text();
    h.reference = edt_reference->text();
    if (edt_condition) {
        h.enddate = edt_enddate->text();
        h.condition = edt_condition->text();
    }
    h.msg = {edt_msg1->text(), edt_msg2->text(), edt_msg3->text(), edt_msg4->text()};
    h.da_no = cb_damdang->isChecked() ? 0 : da_no;
    h.dacode = dacode;
    h.damdang = edt_damdang->text();
    h.handphon = edt_handphon->text();
    h.mail = edt_mail->text();
    return h;
}

// Rebuilds the grid from doc.lines, one record per line in the same order, so that record r and
// doc.lines[r] are the same line; gridClick relies on this. It has to be called after each change
// to doc.lines, and it brings the total up to date as well.
void TEstimate_f::showLines() {
    ui::GridData& g = cxGrid1->data();
    g.beginUpdate();
    g.setRecordCount(0);
    for (const EstimateLine& l : doc.lines) {
        const int r = g.appendRecord();
        g.setNumber(r, cPrno, l.prno);
        g.setText(r, cCode, l.code);
        g.setText(r, cName, l.pummyung);
        g.setText(r, cGukuk, l.gukuk);
        g.setText(r, cDanwi, l.danwi);
        // The doubles serve the grid's display and its footer. The total and the save work on the
        // values in doc, not on these cells.
        g.setNumber(r, cSu, l.su.toDouble());
        g.setNumber(r, cDan, l.dan.toDouble());
        g.setNumber(r, cGum, l.gum.toDouble());
        g.setNumber(r, cVat, l.vat.toDouble());
        g.setNumber(r, cSum, l.sum.toDouble());
        g.setText(r, cBigo, l.message);
        g.setText(r, cPrvat, l.vatKind);
        g.setText(r, cNab, l.nabDate);
        g.setText(r, cState, l.state);
    }
    g.endUpdate();
    ComputeTotal();
}

// The caption is written here too, so that it does not depend on a change signal from ced_allgum.
// A new document's total of 0, for instance, may equal the value already there.
void TEstimate_f::ComputeTotal() {
    ced_allgum->setValue(doc.total());
    cxPageControl1->setTabText(0, estimates::amountCaption(doc.total()));
}

// Turns the customer's VAT letter into a list position: Z gives 3 (영세율), and an empty or unknown
// letter gives 0 (포함).
void TEstimate_f::ApplyTaxType() {
    const int i = QStringList{QStringLiteral("I"), QStringLiteral("O"), QStringLiteral("N"),
                              QStringLiteral("Z"), QStringLiteral("E")}
                      .indexOf(cutax.trimmed());
    cmb_tax->setCurrentIndex(i < 0 ? 0 : i);
}

// The line money of the editor by the one goods-line rule.
void TEstimate_f::ComputeLineAmounts() {
    // Without a selection the index is -1, which must not reach kVatCodes.
    if (cmb_tax->currentIndex() < 0) return;
    // A scratch line that carries just quantity, unit price and VAT letter into computeAmounts.
    // Its results go to the three read-only boxes; doc.lines does not change before ac_savExecute.
    EstimateLine l;
    l.su = ced_salesu->value();
    l.dan = ced_saledan->value();
    l.vatKind = QString::fromLatin1(kVatCodes[cmb_tax->currentIndex()]);
    try {
        l.computeAmounts();
    } catch (const money::RangeError&) {
        ui::error(
            QStringLiteral("수량과 단가를 곱한 금액이 너무 큽니다. 수량이나 단가를 확인하시오."));
        return;
    }
    ced_salegum->setValue(l.gum);
    ced_salevat->setValue(l.vat);
    ced_salesum->setValue(l.sum);
}

// The setting ki_pr_where picks the box in which a line begins: 코드 leads to the code, any other
// value, an empty one included, to the name.
void TEstimate_f::focusProductBox() {
    const QString where = settingsrow::text(dbmdl_f, QStringLiteral("ki_pr_where"));
    (where.trimmed() == u"코드" ? edt_code : edt_pummyung)->setFocus();
}

// Copies the clicked line into the editor and switches to rewriting it. DelLine keeps its row for
// ac_savExecute and ac_delExecute alike. A click that hits no record leaves everything as it was.
void TEstimate_f::gridClick(int row) {
    if (row < 0 || row >= int(doc.lines.size())) return;
    ContentInputState = QStringLiteral("edt");
    DelLine = row;
    const EstimateLine& l = doc.lines[row];
    pr_no = l.prno;
    cb_pummyung->setChecked(pr_no == 0);
    edt_code->setText(l.code);
    edt_pummyung->setText(l.pummyung);
    edt_gukuk->setText(l.gukuk);
    edt_danwi->setText(l.danwi);
    const int i = QStringList{QStringLiteral("I"), QStringLiteral("O"), QStringLiteral("N"),
                              QStringLiteral("Z"), QStringLiteral("E")}
                      .indexOf(l.vatKind);
    {
        // The line's amounts must appear as they were saved. Unblocked, the boxes would recompute
        // with a half-filled editor: going from a line of 2 at 100 to one of 5 at 300 would first
        // work out 5 at 100.
        const QSignalBlocker b1(cmb_tax), b2(ced_salesu), b3(ced_saledan);
        if (i >= 0) cmb_tax->setCurrentIndex(i);
        ced_salesu->setValue(l.su);
        ced_saledan->setValue(l.dan);
    }
    ced_salegum->setValue(l.gum);
    ced_salevat->setValue(l.vat);
    ced_salesum->setValue(l.sum);
    edt_bigo->setText(l.message);
}

// Moves the line from the editor into doc.lines; the database is not touched until SaveEstimate. A
// quantity or price of 0 is allowed, but after a question, and a refusal puts the focus into the
// box concerned.
void TEstimate_f::ac_savExecute() {
    // Text still being typed in a number box counts as typed; a refused text keeps the old value.
    if (!ced_salesu->commitText() || !ced_saledan->commitText()) return;
    if (ced_salesu->value() == Decimal3() &&
        !ui::confirm(QStringLiteral("수량이 입력되지 않았습니다. 수량이 0개인 상태로 계속 작업을 "
                                    "하시겠습니까?"))) {
        ced_salesu->setFocus();
        return;
    }
    if (ced_saledan->value() == Decimal3() &&
        !ui::confirm(QStringLiteral("단가가 입력되지 않았습니다. 단가가 0원인 상태로 계속 작업을 "
                                    "하시겠습니까?"))) {
        ced_saledan->setFocus();
        return;
    }
    // Needed although the boxes recompute as they change: in a purchase order the arrow keys can
    // change the VAT kind without opening the list, and nothing has recomputed the line then.
    ComputeLineAmounts();
    EstimateLine l;
    // A line typed freely names no product, whether it is new or rewritten.
    l.prno = cb_pummyung->isChecked() ? 0 : pr_no;
    l.code = edt_code->text();
    l.pummyung = edt_pummyung->text();
    l.gukuk = edt_gukuk->text();
    l.danwi = edt_danwi->text();
    l.su = ced_salesu->value();
    l.dan = ced_saledan->value();
    l.gum = ced_salegum->value();
    l.vat = ced_salevat->value();
    l.sum = ced_salesum->value();
    l.message = edt_bigo->text();
    if (cmb_tax->currentIndex() >= 0)
        l.vatKind = QString::fromLatin1(kVatCodes[cmb_tax->currentIndex()]);
    int focus = -1;
    if (ContentInputState == u"edt" && DelLine >= 0 && DelLine < int(doc.lines.size())) {
        // The editor has no boxes for edno, nabDate and state, so a rewritten line takes them over
        // from the one it replaces; without this they would be lost. If DelLine lies outside the
        // list, the line is appended instead.
        EstimateLine& old = doc.lines[DelLine];
        l.edno = old.edno;
        l.nabDate = old.nabDate;
        l.state = old.state;
        old = l;
        focus = DelLine;
    } else {
        doc.lines.push_back(l);
        focus = int(doc.lines.size()) - 1;
    }
    // Two separate marks: linesChanged tells the store about a stored document's lines,
    // linesTouched_ tells unsaved() about any change. The first line of a fresh document leaves
    // the former false and sets the latter; a line added to a stored document sets both.
    if (InputState == u"edt") ContentEditCheck = QStringLiteral("yes");
    doc.linesChanged = ContentEditCheck == u"yes";
    linesTouched_ = true;
    showLines();
    // Has to follow showLines, which removes all records and adds them again. Moving the focus by
    // code does not fill the editor, since gridClick is tied to the click signal.
    cxGrid1->focusRecord(focus);
    ClearLineEditors();
    if (!cb_bigo->isChecked()) edt_bigo->clear();
    focusProductBox();
}

void TEstimate_f::ac_delExecute() {
    if (doc.lines.empty()) return;
    if (!ui::confirm(QStringLiteral("정말로 삭제 하시겠습니까?"))) return;
    // DelLine outlives the list it was set for, because ResetForm empties doc.lines without
    // touching it. With DelLine at 4 and a next document of 2 lines, this test stops the erase
    // from running past the end.
    if (DelLine < 0 || DelLine >= int(doc.lines.size())) {
        ui::error(
            QStringLiteral("자료를 삭제할 수 없습니다. 확인하시고 다시 삭제를 시도 하십시오."));
        return;
    }
    doc.lines.erase(doc.lines.begin() + DelLine);
    DelLine = 0;
    linesTouched_ = true;
    if (InputState == u"edt") ContentEditCheck = QStringLiteral("yes");
    doc.linesChanged = ContentEditCheck == u"yes";
    showLines();
    ClearLineEditors();
    if (!cb_bigo->isChecked()) edt_bigo->clear();
    focusProductBox();
}

// Stops a save or a print without a date or a counterparty name and puts the focus into the
// missing box. Blanks alone do not count as a name. printing changes the wording of the message,
// not the tests.
bool TEstimate_f::checks(bool printing) {
    if (dte_date->isEmpty()) {
        ui::information(QStringLiteral("작성일을 입력하지 않았습니다. 작성일을 입력하십시오."));
        dte_date->setFocus();
        return false;
    }
    if (edt_susin->text().trimmed().isEmpty()) {
        ui::information(
            kind() == DocKind::Order && !printing
                ? QStringLiteral("발주처를 입력하지 않았습니다. 발주처를 입력하십시오.")
                : QStringLiteral("수신처를 입력하지 않았습니다. 수신처를 입력하십시오."));
        edt_susin->setFocus();
        return false;
    }
    return true;
}

// Stores the document by the decision table; a failure is said and the form keeps everything.
bool TEstimate_f::SaveEstimate() {
    if (InputState == u"ins") doc.no = 0;
    doc.header = header();
    // Set again from both marks, so that a new document goes to the store with linesChanged false
    // whatever ContentEditCheck holds.
    doc.linesChanged = InputState == u"edt" && ContentEditCheck == u"yes";
    // The store works on doc itself; ac_prtExecute reads doc.no afterwards to see whether there is
    // a stored document.
    const estimates::SaveResult r = EstimateStore(dbmdl_f, kind()).save(doc, opened);
    if (r.earlierStored) {
        // The earlier save is stored; what was typed since stays, and the next 저장 writes it
        // over the stored document.
        ui::information(r.notice);
        // Stored, but with later typing still open. The false returned next keeps the callers from
        // closing the form, starting the next document or printing.
        takeLookUp({data::Landed::Yes, true});
        return false;
    }
    if (!r.ok) {
        ui::error(r.message, r.details);
        return false;
    }
    if (!r.notice.isEmpty()) {
        // Found stored after a lost commit reply: the form holds the stored document, and
        // another save edits it.
        ui::information(r.notice);
        if (doc.no != 0) InputState = QStringLiteral("edt");
    }
    // Only a save that wrote something moves opened forward to the header now stored.
    if (r.action != estimates::SaveResult::Action::Nothing) {
        opened = doc.header;
        stored_ = true;
    }
    if (!r.notice.isEmpty()) stored_ = true;
    showLines();
    // From here on closing asks nothing until something is changed again.
    markStored();
    return true;
}

// Saves and closes; the result tells whether the form closed. accept() goes round reject(), so no
// question about unsaved input follows, and the checks and the save have to succeed before it.
bool TEstimate_f::ac_extExecute() {
    // An empty new document closes without a save, unless a save of it is in doubt: that one
    // is looked up first, and the lines removed since are an edit of it.
    if (InputState == u"ins" && doc.lines.empty() && !doc.doubt.pending()) {
        accept();
        return true;
    }
    if (!checks(false) || !SaveEstimate()) return false;
    accept();
    return true;
}

// Saves and starts the next document in the same window. ResetForm sets doc.no to 0 and InputState
// to ins, so the next save does not write over this one. markStored comes last: taken earlier, the
// default texts that ResetForm fills in would count as typed by the user.
bool TEstimate_f::ac_continueExecute() {
    if (!checks(false) || !SaveEstimate()) return false;
    ResetForm();
    opened = EstimateHeader();
    markStored();
    return true;
}

// Saves first, so that the preview shows the document as stored. A failing preview is reported but
// does not undo the save, and the result is still true; false means that the checks or the save
// stopped it.
bool TEstimate_f::ac_prtExecute() {
    if (!checks(true) || !SaveEstimate()) return false;
    try {
        estimates::estimatePrinting().preview(doc, this);
    } catch (const std::exception& e) {
        ui::error(kind() == DocKind::Estimate
                      ? QStringLiteral("데이터 저장이나 견적서 출력을 완료하지 못했습니다.")
                      : QStringLiteral("데이터 저장이나 발주서 출력을 완료하지 못했습니다."),
                  QString::fromUtf8(e.what()));
    }
    // Only a document this form stored is edited on: a new document without lines stored
    // nothing, and must not turn the form into the edit of an earlier one.
    if (doc.no != 0) {
        // The form stays open after printing. If InputState stayed at ins, a second 발행 would make
        // SaveEstimate set doc.no to 0 and store the same document again as a new one.
        InputState = QStringLiteral("edt");
        ContentEditCheck = QStringLiteral("no");
        doc.linesChanged = false;
    } else {
        InputState = QStringLiteral("ins");
    }
    return true;
}

void TEstimate_f::ac_closeExecute() {
    reject();
}

// field is 0 for a text from the code box and 1 for one from the name or 규격 box; the "..." button
// passes 1 with an empty text. The choice comes back under tag() to applyGoodsLine.
void TEstimate_f::openProductChoice(int field, const QString& text) {
    deals::runProductChoice(this, tag(), cu_no, clas, field, text);
}

// Takes over a chosen customer. cb_susin has to be unchecked, or header() would still give 0 for
// cu_no. The grade is replaced only when the pick has one, while the VAT letter is taken as it
// comes and must be set before ApplyTaxType reads it. An employee that comes with the customer
// replaces the one shown.
void TEstimate_f::applyCustomer(const CustomerPick& p) {
    cb_susin->setChecked(false);
    cu_no = p.cu_no;
    cucode = p.cu_code;
    edt_susin->setText(p.cu_nick);
    showStarts({edt_susin});
    if (!p.gradeLetter.isEmpty()) clas = p.gradeLetter;
    cutax = p.vatLetter;
    if (p.employee) applyEmployee(*p.employee);
    ApplyTaxType();
    edt_reference->setFocus();
}

// Reached from the employee lookup and from applyCustomer. Unchecking cb_damdang lets header()
// pass da_no on instead of 0.
void TEstimate_f::applyEmployee(const EmployeePick& p) {
    cb_damdang->setChecked(false);
    da_no = p.da_no;
    dacode = p.da_code;
    edt_damdang->setText(p.da_name);
    edt_handphon->setText(p.da_hand);
    edt_mail->setText(p.da_email);
    showStarts({edt_mail});
}

// A free-text pick becomes a line without a product: the box is checked and pr_no is 0. The
// amounts are computed after the boxes are filled, because a change of cmb_tax by code recomputes
// nothing in a purchase order. The focus then waits at the quantity.
void TEstimate_f::applyGoodsLine(const GoodsLinePick& p) {
    cb_pummyung->setChecked(p.freeText);
    pr_no = p.freeText ? 0 : p.pr_no;
    deals::showGoodsPick(
        {edt_code, edt_pummyung, edt_gukuk, edt_danwi, cmb_tax, ced_salesu, ced_saledan}, p,
        [this] { ApplyTaxType(); });
    ComputeLineAmounts();
    ced_salesu->setFocus();
}

// Enter moves on, or searches, as the boxes of the form say.
bool TEstimate_f::eventFilter(QObject* o, QEvent* e) {
    // Only the two Enter keys are handled here; other events go on to QDialog. A result of true
    // uses the key up, so neither the box nor the dialog sees it.
    if (e->type() != QEvent::KeyPress) return QDialog::eventFilter(o, e);
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return QDialog::eventFilter(o, e);
    const bool est = kind() == DocKind::Estimate;
    auto to = [](QWidget* w) {
        w->setFocus();
        return true;
    };
    // In a purchase order cmb_kbgubun and, further down, edt_condition and edt_enddate are null.
    // The object o is not, so these comparisons simply fail there.
    if (o == cmb_kbgubun) return to(dte_date->lineEdit());
    if (o == dte_date->lineEdit()) return to(dte_delivery->lineEdit());
    if (o == dte_delivery->lineEdit()) return to(edt_susin);
    if (o == edt_susin) {
        // A freely typed name is not searched for, and the number of a customer chosen earlier is
        // dropped with it.
        if (cb_susin->isChecked()) {
            cu_no = 0;
            return to(edt_reference);
        }
        programState().frm = tag();
        lookup::run(QStringLiteral("TCustomerFind_f"), this, edt_susin->text());
        return true;
    }
    // An estimate goes on through 결제조건 and 유효기간, which a purchase order does not have. The cast
    // gives both branches of the conditional a common type.
    if (o == edt_reference) return to(est ? static_cast<QWidget*>(edt_condition) : ac_add);
    if (o == edt_condition) return to(edt_enddate);
    if (o == edt_enddate) return to(ac_add);
    if (o == edt_msg1) return to(edt_msg2);
    if (o == edt_msg2) return to(edt_msg3);
    if (o == edt_msg3) return to(edt_msg4);
    if (o == edt_msg4) return to(edt_damdang);
    if (o == edt_damdang) {
        if (cb_damdang->isChecked()) {
            da_no = 0;
            return to(edt_handphon);
        }
        programState().frm = tag();
        lookup::run(QStringLiteral("TEmployeeFind_f"), this, edt_damdang->text());
        return true;
    }
    if (o == edt_handphon) return to(edt_mail);
    if (o == edt_code || o == edt_pummyung || o == edt_gukuk) {
        // For a freely typed line Enter walks from code to name to 규격 to 단위 and drops the product
        // number. Otherwise the text of the box is searched for, and applyGoodsLine sets the focus
        // after a choice.
        if (cb_pummyung->isChecked()) {
            pr_no = 0;
            return to(o == edt_code ? edt_pummyung : o == edt_pummyung ? edt_gukuk : edt_danwi);
        }
        auto* box = static_cast<QLineEdit*>(o);
        openProductChoice(o == edt_code ? 0 : 1, box->text());
        return true;
    }
    if (o == edt_danwi) return to(ced_salesu);
    if (o == ced_salesu) {
        // Takes the typed number before the focus moves on. The result can be ignored here, since
        // ac_savExecute commits both boxes again and stops at a refused text.
        ced_salesu->commitText();
        return to(ced_saledan);
    }
    if (o == ced_saledan) {
        ced_saledan->commitText();
        return to(edt_bigo);
    }
    // The remark ends the line in both forms: Enter saves it.
    if (o == edt_bigo) {
        // A saved line ends with the focus back in the product box, so line after line can be
        // entered with Enter alone.
        ac_savExecute();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

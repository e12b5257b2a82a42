/*
 * Lets the clerk pick lines of one customer's deals, totals the picked ones and issues a single
 * statement from them. The constructor builds the widgets, takes the customer, period and side
 * from the opening request and reads the list at once. lines_ and the grid hold the same records
 * in the same order, so a record index is valid in both; ticks are kept in lines_, and totals and
 * printing work from there. balance_ is the other shared value: it feeds the totals and the paper,
 * and a change to it or to the ticks has to be followed by SumChosenLines().
 */
#include "statements/InvoiceSelect.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/code/BusinessNumber.h"
#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/deal/DealContracts.h"
#include "common/deal/DealKind.h"
#include "common/deal/SelectionOpenRequest.h"
#include "common/deal/StatementPrinter.h"
#include "common/grid/GridColumns.h"
#include "common/lookup/LookupRun.h"
#include "common/period/PeriodShortcutPanel.h"
#include "common/program/ProgramState.h"
#include "deals/DetailGrids.h"
#include "platform/db/DbError.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Widgets.h"
#include "shell/main/main.h"
#include "statements/myungse5_2.h"

TInvoiceSelect_f* InvoiceSelect_f = nullptr;

namespace {
// Names this dialog as the target of a customer pick. It is registered with customerlookup and put
// into programState().frm before the search opens, so both uses must keep the same text.
const QString kTag = QStringLiteral("InvoiceSelect");
// Serves the date field, the parsing of the start period and the dates handed to the query. In
// Qt's patterns MM is the month, while mm would be minutes.
const QString kSelectDateFormat = QStringLiteral("yyyy-MM-dd");

QLineEdit* moneyEdit(QWidget* parent, const char* name, bool editable) {
    QLineEdit* e = ui::lineEdit(parent, name);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setReadOnly(!editable);
    e->setText(QStringLiteral("0"));
    return e;
}
}  // namespace

// The order matters: widgets first, then the start values, then the connections, and the first
// query last. Start values set before the connections exist trigger none of the handlers below.
TInvoiceSelect_f::TInvoiceSelect_f(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("InvoiceSelect_f"));
    setWindowTitle(QStringLiteral("거래명세서 선택 발행"));
    resize(1100, 700);
    auto* v = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    head->addWidget(ui::titleLabel(QStringLiteral("거래명세서 선택 발급"), this));
    head->addStretch(1);
    btn_prt = ui::button(this, "btn_prt", QStringLiteral("발급"));
    btn_ext = ui::button(this, "btn_ext", QStringLiteral("닫기"));
    btn_ext->setShortcut(QKeySequence(Qt::Key_Escape));
    head->addWidget(btn_prt);
    head->addWidget(btn_ext);
    v->addLayout(head);

    // The statement's own data: date, month/day choice, customer block, memo.
    auto* upper = new QHBoxLayout;
    auto* dateBox = new QGroupBox(QStringLiteral("작성일자"), this);
    auto* dateL = new QVBoxLayout(dateBox);
    dte_date = new ui::DateEdit(dateBox);
    dte_date->setObjectName(QStringLiteral("dte_date"));
    dte_date->setDisplayFormat(kSelectDateFormat);
    dte_date->setCalendarPopup(true);
    cmb_date_prt = new QComboBox(dateBox);
    cmb_date_prt->setObjectName(QStringLiteral("cmb_date_prt"));
    cmb_date_prt->addItems({QStringLiteral("인쇄함"), QStringLiteral("인쇄안함")});
    dateL->addWidget(dte_date);
    dateL->addWidget(cmb_date_prt);
    upper->addWidget(dateBox);
    auto* cuBox = new QGroupBox(QStringLiteral("거래처"), this);
    auto* cuL = new QGridLayout(cuBox);
    edt_cu = ui::lineEdit(cuBox, "edt_cu");
    btn_cu = ui::button(cuBox, "btn_cu", QStringLiteral("..."));
    med_saupcode = ui::lineEdit(cuBox, "med_saupcode");
    edt_name = ui::lineEdit(cuBox, "edt_name");
    edt_daepyo = ui::lineEdit(cuBox, "edt_daepyo");
    edt_add1 = ui::lineEdit(cuBox, "edt_add1");
    edt_add2 = ui::lineEdit(cuBox, "edt_add2");
    edt_uptae = ui::lineEdit(cuBox, "edt_uptae");
    edt_jongmok = ui::lineEdit(cuBox, "edt_jongmok");
    edt_tel1 = ui::lineEdit(cuBox, "edt_tel1");
    edt_tel2 = ui::lineEdit(cuBox, "edt_tel2");
    // The telephone fields are never shown, but they carry the customer's numbers to
    // shownCustomer() and so to the statement.
    edt_tel1->hide();
    edt_tel2->hide();
    const std::pair<QString, QWidget*> rowsL[] = {
        {QStringLiteral("거래처명"), edt_cu}, {QStringLiteral("등록번호"), med_saupcode},
        {QStringLiteral("상호"), edt_name},   {QStringLiteral("성명"), edt_daepyo},
        {QStringLiteral("주소"), edt_add1},   {QString(), edt_add2},
        {QStringLiteral("업태"), edt_uptae},  {QStringLiteral("종목"), edt_jongmok}};
    // Two caption and field pairs share a grid row, each pair taking three columns. Index 3 (성명)
    // gives row 3 / 2 = 1 and column (3 % 2) * 3 = 3 for the caption, 4 for the field. Column 2
    // stays free in each row, and the search button uses it in row 0.
    int r = 0;
    for (const auto& [caption, w] : rowsL) {
        cuL->addWidget(new QLabel(caption, cuBox), r / 2, (r % 2) * 3);
        cuL->addWidget(w, r / 2, (r % 2) * 3 + 1);
        ++r;
    }
    cuL->addWidget(btn_cu, 0, 2);
    upper->addWidget(cuBox, 1);
    auto* memoBox = new QGroupBox(QStringLiteral("메모"), this);
    auto* memoL = new QVBoxLayout(memoBox);
    edt_memo = ui::lineEdit(memoBox, "edt_memo");
    memoL->addWidget(edt_memo);
    auto* note = new QLabel(
        QStringLiteral("[중요] \n선택 발행으로 거래명세서를 발행하면 현잔액은 최종잔액을 근거로한 "
                       "추정\n금액이 표시되므로 실제 현잔액과 차이가 있을 수 있습니다.\n만약, "
                       "표시하려는 현잔액과 차이가 있다면 아래 [현잔액]란을 수정하시오."),
        memoBox);
    note->setObjectName(QStringLiteral("lab_note"));
    memoL->addWidget(note);
    upper->addWidget(memoBox, 1);
    v->addLayout(upper);

    // The filter row.
    auto* filter = new QHBoxLayout;
    cbx_check = new QCheckBox(QStringLiteral("전체선택"), this);
    cbx_check->setObjectName(QStringLiteral("cbx_check"));
    cbx_check->setChecked(true);
    cmb_gubun = new QComboBox(this);
    cmb_gubun->setObjectName(QStringLiteral("cmb_gubun"));
    cmb_gubun->addItems({QStringLiteral("매출"), QStringLiteral("매입")});
    period = new PeriodShortcutPanel(this);
    btn_view = ui::button(this, "btn_view", QStringLiteral("조회"));
    filter->addWidget(cbx_check);
    filter->addWidget(cmb_gubun);
    filter->addWidget(period);
    filter->addWidget(btn_view);
    filter->addStretch(1);
    v->addLayout(filter);

    using namespace gridcolumns;
    cxGrid1 = deals::gridView(this, "cxGrid1");
    {
        ui::GridData& g = cxGrid1->data();
        const ui::NumberFormat won = deals::wonFormat();
        // The tick is held as a number, 1 for chosen and 0 for not, which setChoice() writes and
        // the edited callback reads.
        gChoice = shown(g, "cxGrid1TV1CHOICE", QStringLiteral("선택"), 40);
        g.column(gChoice).numeric = true;
        g.column(gChoice).editor = ui::CellEditor::Check;
        gGubun = shown(g, "cxGrid1TV1GUBUN", QStringLiteral("구분"), 45);
        gDate = shown(g, "cxGrid1TV1DATE", QStringLiteral("거래일자"), 80);
        gCode = shown(g, "cxGrid1TV1CODE", QStringLiteral("코드"), 70);
        gPummyung = shown(g, "cxGrid1TV1PUMMYUNG", QStringLiteral("품명"), 180);
        gGukuk = shown(g, "cxGrid1TV1GUKUK", QStringLiteral("규격"), 80);
        gDanwi = shown(g, "cxGrid1TV1DANWI", QStringLiteral("단위"), 45);
        gSu = deals::moneyColumn(g, "cxGrid1TV1SU", QStringLiteral("수량"), 70,
                                 deals::preferenceFormat("ki_sosu_su"));
        gDan = deals::moneyColumn(g, "cxGrid1TV1DAN", QStringLiteral("단가"), 80,
                                  deals::preferenceFormat("ki_sosu_dan"));
        gGum = deals::moneyColumn(g, "cxGrid1TV1GUM", QStringLiteral("금액"), 90, won);
        gVat = deals::moneyColumn(g, "cxGrid1TV1VAT", QStringLiteral("세액"), 80, won);
        gSum = deals::moneyColumn(g, "cxGrid1TV1SUM", QStringLiteral("합계"), 90, won);
        // Holds the kind letter behind the word shown in 구분; the cell colours below go by this
        // letter, so the wording can change without touching them.
        gGbcode = hiddenText(g, "cxGrid1TV1GBCODEFIRST");
        gDno = hiddenKey(g, "cxGrid1TV1DNO");
        g.cellStyle = [this](int row, int col) -> const ui::CellStyle* {
            if (col != gGubun) return nullptr;
            const QString k = cxGrid1->data().text(row, gGbcode);
            if (k == u"A" || k == u"F") return deals::sharedStyle(QStringLiteral("BlueText"));
            if (k == u"C" || k == u"H") return deals::sharedStyle(QStringLiteral("BlueGrid"));
            if (k == u"B" || k == u"E") return deals::sharedStyle(QStringLiteral("RedText"));
            if (k == u"D" || k == u"G") return deals::sharedStyle(QStringLiteral("RedGrid"));
            return nullptr;
        };
        // Carries a tick made in the grid back into lines_. The range check keeps a row without a
        // matching line from being written, and the totals are refreshed either way.
        g.edited = [this](int row) {
            if (row >= 0 && row < int(lines_.size()))
                lines_[row].chosen = cxGrid1->data().number(row, gChoice) != 0;
            SumChosenLines();
        };
        cxGrid1->setShowGroupByBox(false);
        cxGrid1->applyArrangement();
    }
    v->addWidget(cxGrid1, 1);

    // Totals.
    auto* sums = new QHBoxLayout;
    lab_count = new QLabel(QStringLiteral("검색"), this);
    lab_count->setObjectName(QStringLiteral("lab_count"));
    sums->addWidget(lab_count);
    sums->addStretch(1);
    gb_mae = new QGroupBox(QStringLiteral("매출액"), this);
    auto* maeL = new QHBoxLayout(gb_mae);
    ced_sumgum = moneyEdit(gb_mae, "ced_sumgum", false);
    ced_sumvat = moneyEdit(gb_mae, "ced_sumvat", false);
    ced_sum = moneyEdit(gb_mae, "ced_sum", false);
    for (QLineEdit* e : {ced_sumgum, ced_sumvat, ced_sum}) maeL->addWidget(e);
    gb_su = new QGroupBox(QStringLiteral("수금액"), this);
    auto* suL = new QHBoxLayout(gb_su);
    ced_susum = moneyEdit(gb_su, "ced_susum", false);
    suL->addWidget(ced_susum);
    auto* lb = new QGroupBox(QStringLiteral("전미수"), this);
    auto* lbL = new QHBoxLayout(lb);
    edt_lbalance = moneyEdit(lb, "edt_lbalance", false);
    lbL->addWidget(edt_lbalance);
    auto* nb = new QGroupBox(QStringLiteral(" 현잔액"), this);
    auto* nbL = new QHBoxLayout(nb);
    nbL->addWidget(new QLabel(QStringLiteral("추정금액 (수정가능)"), nb));
    edt_balance = moneyEdit(nb, "edt_balance", true);
    nbL->addWidget(edt_balance);
    for (QGroupBox* b : {gb_mae, gb_su, lb, nb}) sums->addWidget(b);
    v->addLayout(sums);

    // FormCreate.
    const QDate today = workingDate();
    dte_date->setDate(today);
    // Index 0 means the month and day are printed. The handler that stores the setting and
    // ac_prtExecute() both test for 0, so the order of the two entries must not change.
    cmb_date_prt->setCurrentIndex(statements::SelectionStatement(dbmdl_f).monthDaySetting() ? 0
                                                                                            : 1);
    const statement::SelectionOpenRequest request = statement::takeSelectionRequest();
    opener = request.opener;
    const statements::SelectionStart start = statements::selectionStart(request, today);
    cu_no = start.cu_no;
    // selectionStart() hands the dates over as text; fromString() would give an invalid date for
    // text not in this format.
    period->setPeriod(QDate::fromString(start.start, kSelectDateFormat),
                      QDate::fromString(start.end, kSelectDateFormat));
    // Must agree with side(), which reads index 1 as purchase and any other index as sales.
    cmb_gubun->setCurrentIndex(start.side == statements::Side::Purchase ? 1 : 0);
    gb_mae->setTitle(start.goodsCaption);
    gb_su->setTitle(start.moneyCaption);
    // Needed before the first query, because the totals computed there start from the balance set
    // here.
    readCustomer();

    connect(btn_view, &QPushButton::clicked, this, &TInvoiceSelect_f::ac_viewExecute);
    connect(btn_prt, &QPushButton::clicked, this, &TInvoiceSelect_f::ac_prtExecute);
    connect(btn_ext, &QPushButton::clicked, this, &QDialog::reject);
    // Sets every line first and adds up once at the end: 300 lines cost one summation instead of
    // 300.
    connect(cbx_check, &QCheckBox::toggled, this, [this](bool on) {
        for (int i = 0; i < int(lines_.size()); ++i) setChoice(i, on);
        SumChosenLines();
    });
    // editingFinished comes on Enter or when the field loses focus, not on each key, so a
    // half-typed amount is not taken. The parsed amount goes back through setBalance(), which
    // rewrites the field, and the previous balance is then worked out anew.
    connect(edt_balance, &QLineEdit::editingFinished, this, [this] {
        setBalance(statements::parseBalance(edt_balance->text(), balance_));
        SumChosenLines();
    });
    // activated is sent only for a choice made by the user, not for setCurrentIndex(), so showing
    // the stored setting cannot write it back. A failed store is reported, and the choice on
    // screen still holds for this statement.
    connect(cmb_date_prt, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        try {
            statements::SelectionStatement(dbmdl_f).storeMonthDay(i == 0);
        } catch (const std::exception& e) {
            ui::error(db::userText(QStringLiteral("월/일 인쇄 설정을 저장하지 못했습니다."), e),
                      db::details(e));
        }
    });
    // Enter in the name field searches for the typed text, the button opens the search with none.
    // The lambda is a local of the constructor, so the connections below capture it by copy; a
    // reference would dangle once the constructor ends.
    auto lookupCustomer = [this](const QString& text) {
        programState().frm = kTag;
        if (!lookup::run(QStringLiteral("TCustomerFind_f"), this, text))
            ui::information(QStringLiteral("[거래처 찾기] 창은 아직 사용할 수 없습니다."));
    };
    connect(edt_cu, &QLineEdit::returnPressed, this,
            [this, lookupCustomer] { lookupCustomer(edt_cu->text()); });
    connect(btn_cu, &QPushButton::clicked, this, [lookupCustomer] { lookupCustomer(QString()); });
    customerlookup::registerTarget(kTag, this);
    InvoiceSelect_f = this;
    ac_viewExecute();
}

TInvoiceSelect_f::~TInvoiceSelect_f() {
    // Undoes the registration made in the constructor, so that no pick is delivered to a destroyed
    // dialog.
    customerlookup::unregisterTarget(kTag, this);
    if (InvoiceSelect_f == this) InvoiceSelect_f = nullptr;
}

statements::Side TInvoiceSelect_f::side() const {
    return cmb_gubun->currentIndex() == 1 ? statements::Side::Purchase : statements::Side::Sales;
}

void TInvoiceSelect_f::readCustomer() {
    // Stays at its defaults when cu_no is 0 or the read throws, since the assignment is then not
    // reached. The fields are filled from it regardless, so details of another customer do not
    // linger.
    statements::SelectionStatement::Customer c;
    try {
        if (cu_no != 0) c = statements::SelectionStatement(dbmdl_f).customer(cu_no);
    } catch (const std::exception& e) {
        ui::error(db::userText(QStringLiteral("거래처를 읽지 못했습니다."), e), db::details(e));
    }
    edt_cu->setText(c.block.nick);
    // The number as every paper shows it, whatever way it was typed.
    med_saupcode->setText(code::businessNumberText(c.block.saupcode));
    edt_name->setText(c.block.name);
    edt_daepyo->setText(c.block.daepyo);
    edt_add1->setText(c.block.add1);
    edt_add2->setText(c.block.add2);
    edt_uptae->setText(c.block.uptae);
    edt_jongmok->setText(c.block.jongmok);
    edt_tel1->setText(c.block.tel1);
    edt_tel2->setText(c.block.tel2);
    setBalance(c.balance);
}

// Takes the picked customer over from the search result without reading the database again. The
// new balance is set before the totals are formed, as they depend on it.
void TInvoiceSelect_f::applyCustomer(const CustomerPick& p) {
    cu_no = p.cu_no;
    edt_cu->setText(p.cu_nick);
    med_saupcode->setText(code::businessNumberText(p.cu_saupcode));
    edt_name->setText(p.cu_name);
    edt_daepyo->setText(p.cu_daepyo);
    edt_add1->setText(p.cu_cadd1);
    edt_add2->setText(p.cu_cadd2);
    edt_uptae->setText(p.cu_uptae);
    edt_jongmok->setText(p.cu_jongmok);
    edt_tel1->setText(p.cu_tel1);
    edt_tel2->setText(p.cu_tel2);
    setBalance(money::Won(p.balance));
    // The list belongs to the former customer: emptied until 조회.
    lines_.clear();
    cxGrid1->data().setRecordCount(0);
    SumChosenLines();
}

// Keeps the number and its text together; other code should change the balance only through here,
// because totals and printing use balance_ and not the field. A balance of -5000 is shown in red,
// while 0 and above get an empty style sheet, which removes an earlier red.
void TInvoiceSelect_f::setBalance(money::Won v) {
    balance_ = v;
    edt_balance->setText(v.toText());
    edt_balance->setStyleSheet(v.value() < 0 ? QStringLiteral("color: red;") : QString());
}

// Changes the line and its grid cell together. The index is not checked and the totals are not
// refreshed; both are left to the caller.
void TInvoiceSelect_f::setChoice(int record, bool chosen) {
    lines_[record].chosen = chosen;
    cxGrid1->data().setNumber(record, gChoice, chosen ? 1 : 0);
}

// Reads the fields as they stand on screen, so what the clerk sees is what the statement gets. The
// values go into the block by position: the order must follow deal::CustomerBlock, and the fourth
// place is left empty.
deal::CustomerBlock TInvoiceSelect_f::shownCustomer() const {
    return {edt_cu->text(),      edt_name->text(), med_saupcode->text(), QString(),
            edt_daepyo->text(),  edt_add1->text(), edt_add2->text(),     edt_uptae->text(),
            edt_jongmok->text(), edt_tel1->text(), edt_tel2->text()};
}

void TInvoiceSelect_f::ac_viewExecute() {
    // Read into a local first: when the query throws, the former list and its grid stay as they
    // were and still match each other.
    std::vector<statements::SelectionLine> lines;
    try {
        lines = statements::SelectionStatement(dbmdl_f).load(
            cu_no, period->startdate->date().toString(kSelectDateFormat),
            period->enddate->date().toString(kSelectDateFormat), side());
    } catch (const std::exception& e) {
        ui::error(db::userText(QStringLiteral("거래 목록을 읽지 못했습니다."), e), db::details(e));
        return;
    }
    lines_ = std::move(lines);
    ui::GridData& g = cxGrid1->data();
    g.beginUpdate();
    // Emptying the grid first makes appendRecord() count from 0 again, which gives each record the
    // index of its line in lines_.
    g.setRecordCount(0);
    for (const statements::SelectionLine& l : lines_) {
        const int r = g.appendRecord();
        g.setNumber(r, gChoice, 1);
        g.setText(r, gGubun, deal::listWord(l.kind));
        g.setText(r, gDate, l.date);
        g.setText(r, gCode, l.code);
        g.setText(r, gPummyung, l.pummyung);
        g.setText(r, gGukuk, l.gukuk);
        g.setText(r, gDanwi, l.danwi);
        g.setNumber(r, gSu, l.su);
        g.setNumber(r, gDan, l.dan);
        g.setNumber(r, gGum, l.gum);
        g.setNumber(r, gVat, l.vat);
        g.setNumber(r, gSum, l.sum);
        // A null kind is stored as empty text; QString(QChar()) would instead be a string of
        // length one holding a null character.
        g.setText(r, gGbcode, l.kind.isNull() ? QString() : QString(l.kind));
        // Only goods lines keep their number here; other lines get 0.
        g.setNumber(r, gDno, l.goods() ? l.dno : 0);
    }
    g.endUpdate();
    // The box returns to ticked to match the fresh rows. With signals blocked, this does not run
    // the toggled handler, which would go through all the lines and totals a second time.
    cbx_check->blockSignals(true);
    cbx_check->setChecked(true);
    cbx_check->blockSignals(false);
    SumChosenLines();
}

// Recomputes everything from lines_, the side and balance_ instead of adjusting the old totals, so
// it can be called after any change. The previous balance is a result, the current balance an
// input that is left untouched.
void TInvoiceSelect_f::SumChosenLines() {
    const statements::SelectionTotals t = statements::selectionTotals(lines_, side(), balance_);
    ced_sum->setText(t.goods.toText());
    ced_sumgum->setText(t.supply.toText());
    ced_sumvat->setText(t.vat.toText());
    ced_susum->setText(t.settlements.toText());
    edt_lbalance->setText(t.previous.toText());
    lab_count->setText(t.countText());
}

void TInvoiceSelect_f::ac_prtExecute() {
    // Computed afresh rather than read back from the total fields, so the document gets amounts
    // and not formatted text.
    const statements::SelectionTotals t = statements::selectionTotals(lines_, side(), balance_);
    statements::SelectionDocument doc;
    try {
        doc = statements::selectionDocument(lines_, side(), cmb_date_prt->currentIndex() == 0,
                                            shownCustomer(), t, balance_, edt_memo->text(),
                                            dte_date->date().toString(kSelectDateFormat));
    } catch (const statements::StatementError& e) {
        // Refused before anything is issued: invoiceList keeps its former content and the dialog
        // stays open.
        ui::error(e.message());
        return;
    }
    // Taken from the same lines_ as the document, so the headers passed on belong to the lines on
    // the paper.
    invoiceList = statements::chosenHeaders(lines_);
    const bool preview = statement::previewPreferred();
    const statement::StatementResult res =
        statements::issueSelection(dbmdl_f, doc, invoiceList, preview, this);
    using S = statement::StatementResult::Status;
    // A failure returns here, so the opener's list is not refreshed.
    if (res.status == S::Failed) {
        ui::error(QStringLiteral("거래명세서 출력을 완료하지 못했습니다.") +
                      (res.message.isEmpty() ? QString() : QStringLiteral("\n\n") + res.message),
                  res.details);
        return;
    }
    // Unlike Failed, this status shows its message and goes on, so the opener still reloads its
    // list. The opener may be gone by now, hence the null test below.
    if (res.status == S::Unmarked) ui::error(res.message, res.details);
    // The opener shows the marks at once.
    if (deal::DealOpener* o = deal::opener(opener)) o->WriteContentsToGrid();
}

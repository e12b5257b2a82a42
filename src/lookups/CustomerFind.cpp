/*
 * Shows customers in a grid under a search bar and hands the focused one to the window that asked.
 * FormShow restores the grid layout, sets the search field and runs the first search. The full
 * list and the search each build a Query, read through List_Transaction1 and end in fill, which
 * keeps rows_ in step with the grid's records. ChooseCustomer relies on that: the focused record
 * number is the index into rows_ from which the pick is made, and programState().frm names the
 * target that receives it.
 */
#include "lookups/CustomerFind.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

#include "common/code/CodeWords.h"
#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/grid/GridColumns.h"
#include "common/grid/GridLayout.h"
#include "common/lookup/FindDialog.h"
#include "common/lookup/SearchBox.h"
#include "common/program/ProgramState.h"
#include "platform/db/DbError.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"
#include "shell/main/main.h"

TCustomerFind_f* CustomerFind_f = nullptr;

namespace {
// The layout is saved and restored by this name, so addList and restoreAtShow must be given the
// same one.
const QString kCustomerFindLayout = QStringLiteral("CustomerFind");
}

TCustomerFind_f::TCustomerFind_f(QWidget* parent) : FindWindow(parent) {
    setObjectName(QStringLiteral("CustomerFind_f"));
    CustomerFind_f = this;
    setWindowTitle(QStringLiteral("거래처 찾기"));
    resize(479, 469);
    auto* v = new QVBoxLayout(this);
    // The button members get their values in this call; the width loop and finddialog::wire below
    // need them set.
    cmb_find =
        addLookupBar(v, customerlookup::fieldWords(), {btn_all, btn_find, btn_choice, btn_ext});
    // The search text keeps the room; the buttons take what their captions need.
    for (QPushButton* b : {btn_all, btn_find, btn_choice, btn_ext})
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(b->text()) + 24);

    cfGrid1 = new ui::GridView(this);
    cfGrid1->setObjectName(QStringLiteral("cfGrid1"));
    ui::GridData& g = cfGrid1->data();
    using namespace gridcolumns;
    const ui::NumberFormat format0 = ui::NumberFormat::fixed(QStringLiteral("format_0"), 0);
    // Adds a right-aligned column for whole numbers and returns its index, as the helpers for the
    // other columns do.
    auto whole = [&](const char* name, const QString& caption) {
        ui::GridColumn c;
        c.name = QString::fromLatin1(name);
        c.caption = caption;
        c.width = 80;
        c.numeric = true;
        c.format = format0;
        c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        return g.addColumn(c);
    };
    // Each member keeps the index the grid gave out, so columns can be reordered here without
    // touching fill or the styles.
    colNo = hiddenKey(g, "cfGrid1TV1NO");
    colCode = shown(g, "cfGrid1TV1CODE", QStringLiteral("코드"), 55);
    colNick = shown(g, "cfGrid1TV1NICK", QStringLiteral("거래처명"), 150);
    colTel1 = shown(g, "cfGrid1TV1TEL1", QStringLiteral("전화번호1"), 80);
    colNowwon = whole("cfGrid1TV1NOWWON", QStringLiteral("잔액"));
    colSafewon = whole("cfGrid1TV1SAFEWON", QStringLiteral("적정잔액"));
    colClass = shown(g, "cfGrid1TV1CLASS", QStringLiteral("출고등급"), 80);
    colTax = shown(g, "cfGrid1TV1TAX", QStringLiteral("과세구분"), 60);
    colGubun = shown(g, "cfGrid1TV1GUBUN", QStringLiteral("거래처구분"), 65);
    colSaupcode = shown(g, "cfGrid1TV1SAUPCODE", QStringLiteral("사업자번호"), 100);
    colSubcode = shown(g, "cfGrid1TV1SUBCODE", QStringLiteral("종사업장번호"), 80);
    colName = shown(g, "cfGrid1TV1NAME", QStringLiteral("상호"), 160);
    colDaepyo = shown(g, "cfGrid1TV1DAEPYO", QStringLiteral("대표"), 120);
    colPost = shown(g, "cfGrid1TV1POST", QStringLiteral("우편번호"), 60);
    colAdd1 = shown(g, "cfGrid1TV1ADD1", QStringLiteral("주소1"), 250);
    colAdd2 = shown(g, "cfGrid1TV1ADD2", QStringLiteral("주소2"), 200);
    colUptae = shown(g, "cfGrid1TV1UPTAE", QStringLiteral("업태"), 160);
    colJongmok = shown(g, "cfGrid1TV1JONGMOK", QStringLiteral("종목"), 160);
    colTel2 = shown(g, "cfGrid1TV1TEL2", QStringLiteral("전화2"), 80);
    colFax = shown(g, "cfGrid1TV1FAX", QStringLiteral("팩스"), 80);
    colCudamdang = shown(g, "cfGrid1TV1CUDAMDANG", QStringLiteral("담당1"), 60);
    colHandphon = shown(g, "cfGrid1TV1HANDPHON", QStringLiteral("휴대폰1"), 80);
    colEmail = shown(g, "cfGrid1TV1EMAIL", QStringLiteral("E-MAIL"), 160);
    colCudamdang2 = shown(g, "cfGrid1TV1CUDAMDANG2", QStringLiteral("담당2"), 60);
    colHandphon2 = shown(g, "cfGrid1TV1HANDPHON2", QStringLiteral("휴대폰2"), 80);
    colEmail2 = shown(g, "cfGrid1TV1EMAIL2", QStringLiteral("E-MAIL2"), 160);
    colDano = hiddenKey(g, "cfGrid1TV1DANO");
    // The balance column is decided first, by its sign alone: -1 is red, 0 and above black,
    // whatever the kind of customer. The styles belong to main_f, and without it the cells get
    // none.
    g.cellStyle = [this](int row, int col) -> const ui::CellStyle* {
        if (!main_f) return nullptr;
        const ui::GridData& d = cfGrid1->data();
        if (col == colNowwon)
            return d.number(row, colNowwon) < 0 ? &main_f->RedText : &main_f->BlackText;
        // Compares the word shown in the cell, not a code, so these words must match what
        // codewords::partnerWord puts there in fill.
        const QString kind = d.text(row, colGubun);
        if (kind == u"매입처") return &main_f->GridStyle_I;
        if (kind == u"혼합처") return &main_f->GridStyle_M;
        if (kind == u"매출처") return &main_f->GridStyle_O;
        return nullptr;
    };
    addList(v, cfGrid1, kCustomerFindLayout);

    finddialog::wire(this, {edt_find, cfGrid1, btn_all, btn_find, btn_choice, btn_ext},
                     {[this] { ListActiveCustomers(); }, [this] { SearchCustomers(); },
                      [this] { ChooseCustomer(); }});
}

TCustomerFind_f::~TCustomerFind_f() {
    if (CustomerFind_f == this) CustomerFind_f = nullptr;
}

void TCustomerFind_f::FormShow() {
    // Stands in for the edited-cell style when there is no main form, so the layout is restored in
    // either case.
    static const ui::CellStyle plain;
    gridlayout::restoreAtShow(cfGrid1, kCustomerFindLayout, main_f ? main_f->EditedGrid : plain);
    // The stored word 코드 opens the dialog on index 4, any other value on index 0. query turns the
    // same index into a Field, so the order of the words in the box matters.
    cmb_find->setCurrentIndex(
        settingsrow::text(dbmdl_f, QStringLiteral("ki_cu_where")) == u"코드" ? 4 : 0);
    SearchCustomers();
    // Measured once the rows are in: a balance wider than its column widens it and pushes
    // 적정잔액 further right.
    showBalancesWhole();
}

void TCustomerFind_f::showBalancesWhole() {
    // The balances stand whole at the first look: the dialog grows, within the screen, until the
    // right edge of 적정잔액 is inside the list rather than cut at the dialog's edge.
    if (layout()) layout()->activate();
    // The pending layout has just been carried out, so the viewport width measured here is the
    // final one.
    QTreeView* t = cfGrid1->treeView();
    const QHeaderView* h = t->header();
    // A column the user has hidden has no edge to bring into view.
    if (h->isSectionHidden(colSafewon)) return;
    // With the column starting at 445 and 80 wide, the right edge is 525. A viewport of 455 then
    // lacks 70, and a dialog of 479 grows to 549.
    const int right = h->sectionViewportPosition(colSafewon) + h->sectionSize(colSafewon);
    const int missing = right - t->viewport()->width();
    if (missing <= 0) return;
    int w = width() + missing;
    if (const QScreen* s = screen()) w = std::min(w, s->availableGeometry().width());
    // The limit of the screen can leave w below the present width; the dialog then keeps its size
    // and is not made smaller.
    if (w > width()) resize(w, height());
}

// Both uses share the state, the order and the employee filter; only the search adds a text and a
// field.
customerlookup::Query TCustomerFind_f::query(bool search) const {
    customerlookup::Query q;
    q.state = customerlookup::State::Active;
    q.orderBy = settingsrow::text(dbmdl_f, QStringLiteral("ki_orderby"));
    q.onlyEmployee = customerlookup::employeeFilter(programState());
    const QString frm = programState().frm;
    // Set for these two caller tags alone.
    q.rangeEnds = frm == u"PresentBalanceStart" || frm == u"PresentBalanceEnd";
    if (search) {
        q.find = edt_find->text();
        // A box with nothing selected reports -1, which is raised to 0, the first field.
        q.field = customerlookup::Field(std::max(0, cmb_find->currentIndex()));
    }
    return q;
}

void TCustomerFind_f::fill(const std::vector<customerlookup::Row>& rows) {
    // The rows are kept beside the grid because the cells hold only display words and whole
    // balances; the pick needs the row as it was read. Entry r must stay record r, so sorting one
    // without the other would pick the wrong customer.
    rows_ = rows;
    // Read once per filling and shared by all rows, rather than fetched for each.
    const QStringList grades = customerlookup::gradeCaptions(dbmdl_f);
    fillList(cfGrid1, rows, [&](ui::GridData& g, int r, const customerlookup::Row& c) {
        g.setNumber(r, colNo, c.cu_no);
        g.setText(r, colCode, c.cu_code);
        g.setText(r, colNick, c.cu_nick);
        g.setText(r, colTel1, c.cu_tel1);
        g.setNumber(r, colNowwon, double(customerlookup::wholeEven(c.cu_nowwon)));
        g.setNumber(r, colSafewon, double(customerlookup::wholeEven(c.cu_safewon)));
        g.setText(r, colClass, customerlookup::gradeCaption(grades, c.cu_class));
        g.setText(r, colTax, codewords::vatWord(c.cu_tax));
        g.setText(r, colGubun, codewords::partnerWord(c.cu_gubun));
        g.setText(r, colSaupcode, c.cu_saupcode);
        g.setText(r, colSubcode, c.cu_subcode);
        g.setText(r, colName, c.cu_name);
        g.setText(r, colDaepyo, c.cu_daepyo);
        g.setText(r, colPost, c.cu_cpost);
        g.setText(r, colAdd1, c.cu_cadd1);
        g.setText(r, colAdd2, c.cu_cadd2);
        g.setText(r, colUptae, c.cu_uptae);
        g.setText(r, colJongmok, c.cu_jongmok);
        g.setText(r, colTel2, c.cu_tel2);
        g.setText(r, colFax, c.cu_fax);
        g.setText(r, colCudamdang, c.cu_cudamdang);
        g.setText(r, colHandphon, c.cu_handphon);
        g.setText(r, colEmail, c.cu_email);
        g.setText(r, colCudamdang2, c.cu_cudamdang2);
        g.setText(r, colHandphon2, c.cu_handphon2);
        g.setText(r, colEmail2, c.cu_email2);
        g.setNumber(r, colDano, c.cu_da_no);
    });
}

// Leaves the search text out of the query, so the whole active list comes back whatever edt_find
// holds.
void TCustomerFind_f::ListActiveCustomers() {
    lookup::guarded(
        [this] { fill(customerlookup::find(*dbmdl_f->List_Transaction1, query(false))); });
}

// The query is built first because the permitted length of the text depends on the chosen field.
// The text that lookup::search passes on then replaces the raw one.
void TCustomerFind_f::SearchCustomers() {
    customerlookup::Query q = query(true);
    lookup::search(edt_find->text(), customerlookup::findBytes(q.field), [&](const QString& t) {
        q.find = t;
        fill(customerlookup::find(*dbmdl_f->List_Transaction1, q));
    });
}

std::optional<CustomerPick> TCustomerFind_f::focusedPick() const {
    const int r = cfGrid1->currentRecord();
    // No focused record gives -1, and an index past the rows is refused too, so rows_ is not read
    // out of range.
    if (r < 0 || r >= int(rows_.size())) return std::nullopt;
    return customerlookup::pick(*dbmdl_f->List_Transaction1, rows_[size_t(r)]);
}

void TCustomerFind_f::ChooseCustomer() {
    // Stays -1 when no row is focused.
    cu_SelLine = cfGrid1->currentRecord();
    // The whole pick first, then the one write into the caller.
    std::optional<CustomerPick> pick;
    // Making the pick can fail in the database. The error is shown, the pick stays empty and the
    // caller's window is left unchanged.
    try {
        pick = focusedPick();
    } catch (const db::DbError& e) {
        ui::error(e.userText(), e.details());
    }
    if (pick)
        if (CustomerTarget* t = customerlookup::target(programState().frm)) t->applyCustomer(*pick);
    // Closes as accepted even without a pick or a target, so the result alone does not prove that
    // a customer was applied.
    accept();
}

/*
 * Builds the customer master window: a searchable grid on the left, an entry panel on the right,
 * and the actions that add, edit, delete, close and export customers. Rows come from store_
 * through List_Query or Find_Query into fill, which hands each to setRow; the shown customer is
 * read by Detail_Load into loaded_ and the panel. Saving goes the other way, from entryFromPanel
 * through the save steps, and then writes the one affected grid row. The numbers no, DaNo, DaOldNo
 * and BoNO stand beside the visible texts and must change together with them. Choosers for
 * employee, book and postal address find the window through program state set just before they
 * open, and answer through the apply methods and setPostalAddress.
 */
#include "masterdata/Customer.h"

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
#include <QRadioButton>
#include <QSplitter>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "common/code/CodeWords.h"
#include "common/code/NextCode.h"
#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/entry/MasterFrame.h"
#include "common/grid/GridColumns.h"
#include "common/grid/GridExcelExport.h"
#include "common/grid/GridLayout.h"
#include "common/grid/PrintPreview.h"
#include "common/lookup/LookupRun.h"
#include "common/lookup/SearchBox.h"
#include "common/program/ProgramState.h"
#include "common/program/ReportRight.h"
#include "common/rights/WorkRights.h"
#include "common/window/WindowRegistry.h"
#include "masterdata/CustomerDeleteMSG.h"
#include "masterdata/CustomerExport.h"
#include "masterdata/CustomerPanel.h"
#include "masterdata/Employee.h"
#include "platform/db/DbError.h"
#include "platform/os/OpenFile.h"
#include "platform/os/OpenUrl.h"
#include "platform/text/CodePage.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/NumberBox.h"
#include "platform/ui/TextLimit.h"
#include "platform/ui/Widgets.h"
#include "platform/ui/WidgetsLook.h"
#include "shell/main/main.h"

// Points at the window built last; the destructor clears it only when it still points at the
// window being destroyed.
Tcustomer_f* customer_f = nullptr;

using customerlookup::Row;

namespace {

// FormShow restores the grid arrangement under this key and the list menu gets the same one, so
// both must go on using one constant.
const QString kCustomerLayout = QStringLiteral("Customer1");
// The tag handed to employeeTag_ and bookTag_, and written to programState().frm before a chooser
// opens. Both ends must agree for a pick to come back to this window.
const QString kCustomerTag = QStringLiteral("customer");

using ui::button;

// The parent owns the button, so callers keep a plain pointer and delete nothing.
QToolButton* tool(QWidget* parent, const char* name, const QString& text, const QString& tip) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolTip(tip);
    return b;
}

// What the menu says of a window that is not built yet.
void notYet(const QString& caption) {
    ui::information(QStringLiteral("[%1] 창은 아직 사용할 수 없습니다.").arg(caption));
}

// Opens a window of a later subsystem by class name, or says it does not exist yet.
void openModal(const QString& className, const QString& caption, QWidget* parent) {
    // Looking the window up by its class name spares this code its header. A name that is not
    // registered ends in the notice instead of a window.
    const windows::Registration* r = windows::find(className);
    if (!r) {
        notYet(caption);
        return;
    }
    // The pointer deletes the window when this function ends, after the modal run, although it
    // also has a parent; Qt then takes it off the parent's child list, so it is not deleted twice.
    std::unique_ptr<QWidget> w(r->create(parent));
    if (auto* d = qobject_cast<QDialog*>(w.get())) ui::runModal(d);
}

}  // namespace

// Picks a cell's look by the first rule that fits, so the order of the tests matters. In the
// balance column the sign decides alone: -500 is red, 0 and 500 are black, even for a closed
// customer. Elsewhere "O" for closed outranks the kind, so a closed supplier looks closed and not
// like a supplier. The kinds are compared as displayed words, so a change of those words must be
// made here too.
CustomerLook customerLook(bool balanceColumn, double balance, const QString& inout,
                          const QString& kindWord) {
    if (balanceColumn) return balance < 0 ? CustomerLook::RedText : CustomerLook::BlackText;
    if (inout == u"O") return CustomerLook::Closed;
    if (kindWord == u"매입처") return CustomerLook::Purchase;
    if (kindWord == u"혼합처") return CustomerLook::Mixed;
    if (kindWord == u"매출처") return CustomerLook::Sales;
    return CustomerLook::None;
}

// Creates all widgets, lays them out and wires the signals, but reads no customers; the first list
// is loaded by FormShow. The columns must exist before the summaries, bindList and the cell style
// can use their indexes.
Tcustomer_f::Tcustomer_f(QWidget* parent)
    : MasterWindow(parent, masterdata::customerTable()),
      store_(dbmdl_f),
      employeeTag_(kCustomerTag, this),
      bookTag_(kCustomerTag, this) {
    setObjectName(QStringLiteral("customer_f"));
    customer_f = this;
    // Key "1" is the one openPostal writes to program state and the destructor unregisters; the
    // three must stay equal or the chosen address finds no window.
    postal::registerTarget(QStringLiteral("1"), this);
    setWindowTitle(QStringLiteral("거래처관리"));
    resize(1006, 641);

    auto* root = new QVBoxLayout(this);
    btn_manage = button(this, "btn_manage", QStringLiteral("관리"));
    auto* manageMenu = new QMenu(btn_manage);
    manageMenu
        ->addAction(QStringLiteral("일괄 거래처 수정"), this,
                    [this] {
                        openModal(QStringLiteral("TCustomerNameEdit_f"),
                                  QStringLiteral("일괄 거래처 수정"), this);
                    })
        ->setObjectName(QStringLiteral("ac_blocname"));
    btn_manage->setMenu(manageMenu);
    const ListButtons list = listButtons("ac_excelscreen", QStringLiteral("가져오기 "));
    ac_print = list.print;
    ac_excelscreen = list.excel;
    ac_ext = list.close;
    connect(list.menu.forImport, &QAction::triggered, this, [this] { ac_excelexportExecute(); });
    connect(list.menu.import, &QAction::triggered, this, [this] {
        // The import window is modal, so the list is read again after it closes and shows whatever
        // was brought in.
        openModal(QStringLiteral("Tcustomer_import_f"), QStringLiteral("가져오기"), this);
        List_Query();
    });
    masterentry::titleStrip(this, root, QStringLiteral("거래처관리"),
                            {btn_manage, ac_print, ac_excelscreen, ac_ext});

    // Search bar.
    masterentry::searchStrip(
        this, root, customerlookup::fieldWords(), {edt_find, cmb_find, btn_find, btn_all},
        {QStringLiteral("거래중"), QStringLiteral("거래정리"), QStringLiteral("거래/정리")},
        {rdo_in, rdo_out, rdo_inout, btn_inout});

    auto* body = new QHBoxLayout;
    auto* split = new QSplitter(Qt::Horizontal, this);

    // The list.
    cuGrid1 = new ui::GridView(split);
    cuGrid1->setObjectName(QStringLiteral("cuGrid1"));
    ui::GridData& g = cuGrid1->data();
    using namespace gridcolumns;
    const ui::NumberFormat won = ui::NumberFormat::fixed(QStringLiteral(",0;-,0"), 0);
    // Adds a right-aligned numeric column and returns its index. These cells must be filled with
    // setNumber, since the balance is summed and its sign is tested.
    auto money = [&](const char* name, const QString& caption, int width) {
        ui::GridColumn c;
        c.name = QString::fromLatin1(name);
        c.caption = caption;
        c.width = width;
        c.numeric = true;
        c.format = won;
        c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        return g.addColumn(c);
    };
    // The customer number travels in a hidden column so that bindList can tell which record a row
    // stands for, whatever columns the user sees.
    colNo = hiddenKey(g, "cuGrid1TV1NO");
    colCode = shown(g, "cuGrid1TV1CODE", QStringLiteral("코드"), 60);
    colNick = shown(g, "cuGrid1TV1NICK", QStringLiteral("거래처명"), 130);
    colTel1 = shown(g, "cuGrid1TV1TEL1", QStringLiteral("전화번호1"), 110);
    colNowwon = money("cuGrid1TV1NOWWON", QStringLiteral("잔액"), 90);
    colDaname = shown(g, "cuGrid1TV1DANAME", QStringLiteral("담당사원"), 70);
    colBooks = shown(g, "cuGrid1TV1BOOKS", QStringLiteral("주결제장부"), 80);
    colClass = shown(g, "cuGrid1TV1CLASS", QStringLiteral("출고등급"), 65);
    colTax = shown(g, "cuGrid1TV1TAX", QStringLiteral("과세구분"), 60);
    colGubun = shown(g, "cuGrid1TV1GUBUN", QStringLiteral("거래처구분"), 70);
    colPost = shown(g, "cuGrid1TV1POST", QStringLiteral("우편번호"), 60);
    colAdd1 = shown(g, "cuGrid1TV1ADD1", QStringLiteral("주소1"), 200);
    colAdd2 = shown(g, "cuGrid1TV1ADD2", QStringLiteral("주소2"), 150);
    colSaupcode = shown(g, "cuGrid1TV1SAUPCODE", QStringLiteral("사업자번호"), 95);
    colSubcode = shown(g, "cuGrid1TV1SUBCODE", QStringLiteral("종사업장번호"), 80);
    colName = shown(g, "cuGrid1TV1NAME", QStringLiteral("상호"), 130);
    colDaepyo = shown(g, "cuGrid1TV1DAEPYO", QStringLiteral("대표"), 70);
    colUptae = shown(g, "cuGrid1TV1UPTAE", QStringLiteral("업태"), 90);
    colJongmok = shown(g, "cuGrid1TV1JONGMOK", QStringLiteral("종목"), 90);
    colTel2 = shown(g, "cuGrid1TV1TEL2", QStringLiteral("전화2"), 95);
    colFax = shown(g, "cuGrid1TV1FAX", QStringLiteral("팩스"), 95);
    colCudamdang = shown(g, "cuGrid1TV1CUDAMDANG", QStringLiteral("담당1"), 60);
    colHandphon = shown(g, "cuGrid1TV1HANDPHON", QStringLiteral("휴대폰1"), 95);
    colEmail = shown(g, "cuGrid1TV1EMAIL", QStringLiteral("E-MAIL"), 140);
    colCudamdang2 = shown(g, "cuGrid1TV1CUDAMDANG2", QStringLiteral("담당2"), 60);
    colHandphon2 = shown(g, "cuGrid1TV1HANDPHON2", QStringLiteral("휴대폰2"), 95);
    colEmail2 = shown(g, "cuGrid1TV1EMAIL2", QStringLiteral("E-MAIL2"), 140);
    colSafewon = money("cuGrid1TV1SAFEWON", QStringLiteral("적정잔액"), 90);
    colMemo = shown(g, "cuGrid1TV1MEMO", QStringLiteral("메모"), 150);
    // Hidden as well: the cell style reads the open or closed mark from here to colour the whole
    // row.
    colInout = hiddenText(g, "cuGrid1TV1INOUT");

    // A format of its own, because the suffix belongs to the row count and must not appear behind
    // the balance total.
    ui::NumberFormat count = ui::NumberFormat::fixed(QStringLiteral("#,##0"), 0);
    count.suffix = QStringLiteral(" 건");
    const ui::NumberFormat sum = ui::NumberFormat::fixed(QStringLiteral("#,##0"), 0);
    const std::vector<ui::SummaryItem> summaries = {
        ui::SummaryItem{colNick, ui::SummaryKind::Count, count},
        ui::SummaryItem{colNowwon, ui::SummaryKind::Sum, sum, true}};
    g.setFooterSummaries(summaries);
    g.setGroupSummaries(summaries);
    // Works from the grid's own cells, not from the records, so a row changed by setRow is
    // coloured anew without further steps. For a closed customer owing -1000 the balance cell gets
    // RedText and the other cells IOStyle_O. The returned pointers lead into main_f, hence no
    // style while main_f is null.
    g.cellStyle = [this](int row, int col) -> const ui::CellStyle* {
        if (!main_f) return nullptr;
        const ui::GridData& d = cuGrid1->data();
        switch (customerLook(col == colNowwon, d.number(row, colNowwon), d.text(row, colInout),
                             d.text(row, colGubun))) {
            case CustomerLook::RedText:
                return &main_f->RedText;
            case CustomerLook::BlackText:
                return &main_f->BlackText;
            case CustomerLook::Closed:
                return &main_f->IOStyle_O;
            case CustomerLook::Purchase:
                return &main_f->GridStyle_I;
            case CustomerLook::Mixed:
                return &main_f->GridStyle_M;
            case CustomerLook::Sales:
                return &main_f->GridStyle_O;
            case CustomerLook::None:
                break;
        }
        return nullptr;
    };
    cuGrid1->setShowGroupByBox(true);
    cuGrid1->setShowFooter(true);
    cuGrid1->applyArrangement();

    listMenu(cuGrid1, kCustomerLayout);

    // The entry panel.
    auto* panel = new QWidget(split);
    panel->setObjectName(QStringLiteral("pnl_edit"));
    auto* form = new QGridLayout(panel);
    form->setVerticalSpacing(3);
    masterentry::codeFields(panel, edt_code, chb_fill);
    edt_nick = masterentry::lineEdit(panel, "edt_nick", 40);
    edt_name = masterentry::lineEdit(panel, "edt_name", 40);
    // The names are cut to their columns on leaving the field, with a word to the user.
    ui::limitBytes(edt_nick, 40, QStringLiteral("거래처명"));
    ui::limitBytes(edt_name, 40, QStringLiteral("상호"));
    edt_daepyo = masterentry::lineEdit(panel, "edt_daepyo", 30);
    med_saupcode = masterentry::lineEdit(panel, "med_saupcode", 40);
    edt_subcode = masterentry::lineEdit(panel, "edt_subcode", 20);
    edt_cpost = masterentry::lineEdit(panel, "edt_cpost", 7);
    edt_cadd1 = masterentry::lineEdit(panel, "edt_cadd1", 70);
    edt_cadd2 = masterentry::lineEdit(panel, "edt_cadd2", 70);
    edt_uptae = masterentry::lineEdit(panel, "edt_uptae", 40);
    edt_jongmok = masterentry::lineEdit(panel, "edt_jongmok", 40);
    edt_tel1 = masterentry::lineEdit(panel, "edt_tel1", 30);
    edt_tel2 = masterentry::lineEdit(panel, "edt_tel2", 30);
    edt_fax = masterentry::lineEdit(panel, "edt_fax", 30);
    edt_cudamdang = masterentry::lineEdit(panel, "edt_cudamdang", 30);
    edt_handphon = masterentry::lineEdit(panel, "edt_handphon", 30);
    edt_email = masterentry::lineEdit(panel, "edt_email", 70);
    edt_cudamdang2 = masterentry::lineEdit(panel, "edt_cudamdang2", 30);
    edt_handphon2 = masterentry::lineEdit(panel, "edt_handphon2", 30);
    edt_email2 = masterentry::lineEdit(panel, "edt_email2", 70);
    edt_damdang = masterentry::lineEdit(panel, "edt_damdang", 30);
    // The name is read-only because DaNo is what identifies the employee; typed text would part
    // the two. It changes through the chooser, the clear button or a loaded record.
    edt_damdang->setReadOnly(true);
    edt_books = masterentry::lineEdit(panel, "edt_books", 30);
    // Read-only for the same reason, with BoNO as the number behind the name.
    edt_books->setReadOnly(true);
    edt_memo = masterentry::lineEdit(panel, "edt_memo", 100);
    cmb_gubun = new QComboBox(panel);
    cmb_gubun->setObjectName(QStringLiteral("cmb_gubun"));
    cmb_gubun->addItems(codewords::partnerWords());
    cmb_clas = new QComboBox(panel);
    // Left empty here, unlike the other two combos: the grade captions come from the database and
    // Comp_Clear fills them in.
    cmb_clas->setObjectName(QStringLiteral("cmb_clas"));
    cmb_tax = new QComboBox(panel);
    cmb_tax->setObjectName(QStringLiteral("cmb_tax"));
    cmb_tax->addItems(codewords::vatEntryWords());
    ced_won = new ui::MoneyBox(panel);
    ced_won->setObjectName(QStringLiteral("ced_won"));
    ced_safewon = new ui::MoneyBox(panel);
    ced_safewon->setObjectName(QStringLiteral("ced_safewon"));
    // A proper balance is a size, never a debt's side: the opening balance keeps its sign.
    ced_safewon->setMinusTaken(false);
    dte_date = new ui::DateBox(panel);
    dte_date->setObjectName(QStringLiteral("dte_date"));
    ac_AddrFind = tool(panel, "ac_AddrFind", QStringLiteral("…"), QStringLiteral("우편번호 찾기"));
    ac_DamdangFind =
        tool(panel, "ac_DamdangFind", QStringLiteral("…"), QStringLiteral("사원 찾기"));
    ac_DamdangNew = tool(panel, "ac_DamdangNew", QStringLiteral("+"), QStringLiteral("사원 등록"));
    ac_DamdangClear = tool(panel, "ac_DamdangClear", QStringLiteral("×"), QStringLiteral("지우기"));
    ac_BooksFind = tool(panel, "ac_BooksFind", QStringLiteral("…"), QStringLiteral("장부 찾기"));
    ac_BooksNew = tool(panel, "ac_BooksNew", QStringLiteral("+"), QStringLiteral("장부 등록"));
    ac_BooksClear = tool(panel, "ac_BooksClear", QStringLiteral("×"), QStringLiteral("지우기"));

    // The next free form row. The lambda pair below uses and advances it by reference, while
    // full-width fields advance it themselves with r++, so the order of these calls is the order
    // on screen.
    int r = 0;
    auto label = [&](const QString& caption, int row, int col) {
        form->addWidget(new QLabel(caption, panel), row, col);
    };
    // Puts two captioned fields on one form row. A null w2 leaves the right half empty, and the
    // row still counts.
    auto pair = [&](const QString& l1, QWidget* w1, const QString& l2, QWidget* w2) {
        label(l1, r, 0);
        form->addWidget(w1, r, 1);
        if (w2) {
            label(l2, r, 2);
            form->addWidget(w2, r, 3);
        }
        ++r;
    };
    // Joins controls into one form cell, with the first taking the spare width. Nesting makes room
    // for more: the employee row is the field, the find button, and an inner pair of new and
    // clear.
    auto row2 = [&](QWidget* a, QWidget* b, QWidget* c = nullptr) {
        auto* w = new QWidget(panel);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(2);
        h->addWidget(a, 1);
        h->addWidget(b);
        if (c) h->addWidget(c);
        return w;
    };
    pair(QStringLiteral("*거래처코드(ID)"), row2(edt_code, chb_fill), QStringLiteral("*거래처명"),
         edt_nick);
    pair(QStringLiteral("*상호"), edt_name, QStringLiteral("대표자명"), edt_daepyo);
    pair(QStringLiteral("사업자등록번호"), med_saupcode, QStringLiteral("종사업장번호"),
         edt_subcode);
    pair(QStringLiteral("우편번호"), row2(edt_cpost, ac_AddrFind), QString(), nullptr);
    label(QStringLiteral("사업장소재지"), r, 0);
    // Spans columns 1 to 3, the width of both halves of a paired row.
    form->addWidget(edt_cadd1, r++, 1, 1, 3);
    form->addWidget(edt_cadd2, r++, 1, 1, 3);
    pair(QStringLiteral("업태"), edt_uptae, QStringLiteral("종목"), edt_jongmok);
    pair(QStringLiteral("전화1"), edt_tel1, QStringLiteral("전화2"), edt_tel2);
    pair(QStringLiteral("팩스"), edt_fax, QStringLiteral("거래시작일"), dte_date);
    pair(QStringLiteral("담당1"), edt_cudamdang, QStringLiteral("휴대폰1"), edt_handphon);
    label(QStringLiteral("e-mail1"), r, 0);
    form->addWidget(edt_email, r++, 1, 1, 3);
    pair(QStringLiteral("담당2"), edt_cudamdang2, QStringLiteral("휴대폰2"), edt_handphon2);
    label(QStringLiteral("e-mail2"), r, 0);
    form->addWidget(edt_email2, r++, 1, 1, 3);
    label(QStringLiteral("관리/담당사원"), r, 0);
    form->addWidget(row2(edt_damdang, ac_DamdangFind, row2(ac_DamdangNew, ac_DamdangClear)), r++, 1,
                    1, 3);
    label(QStringLiteral("주결제장부"), r, 0);
    form->addWidget(row2(edt_books, ac_BooksFind, row2(ac_BooksNew, ac_BooksClear)), r++, 1, 1, 3);
    pair(QStringLiteral("거래처구분"), cmb_gubun, QStringLiteral("출고등급"), cmb_clas);
    pair(QStringLiteral("과세구분"), cmb_tax, QString(), nullptr);
    pair(QStringLiteral("기초잔액"), ced_won, QStringLiteral("적정잔액"), ced_safewon);
    auto* note = new QLabel(QStringLiteral("(받을 금액은 [+], 지불할 금액은 [-]로 입력하시오.)\n"
                                           "주의 : 기초잔액을 변경하면 현잔액도 변경됨."),
                            panel);
    note->setStyleSheet(QStringLiteral("color: red;"));
    form->addWidget(note, r++, 0, 1, 4);
    label(QStringLiteral("메모"), r, 0);
    form->addWidget(edt_memo, r++, 1, 1, 3);
    // At this point r is the first unused row; giving it the stretch lets it soak up spare height,
    // so the fields stay packed at the top.
    form->setRowStretch(r, 1);
    split->addWidget(cuGrid1);
    split->addWidget(panel);
    // Index 0 is the grid, so extra window width goes to the list and the panel keeps its size.
    split->setStretchFactor(0, 1);
    split->setSizes({560, 420});
    body->addWidget(split, 1);

    auto* side = new QVBoxLayout;
    masterentry::entryButtons(this, side, ac_new, ac_edt, ac_del, ac_sav, ac_cnc, ac_help);
    body->addLayout(side);
    root->addLayout(body, 1);

    connect(ac_help, &QPushButton::clicked, this,
            [] { os::openUrl(QStringLiteral("https://www.quorvan.co.kr/help/customer.html")); });
    masterentry::wireSearch(
        edt_find, btn_find, btn_all, this, [this] { Find_Query(); }, [this] { List_Query(); });
    // The signal is clicked and not toggled, so setChecked in FormShow starts no query of its own,
    // and one change of choice does not query twice.
    for (QRadioButton* v : {rdo_in, rdo_out, rdo_inout})
        connect(v, &QRadioButton::clicked, this, &Tcustomer_f::List_Query);
    connect(btn_inout, &QPushButton::clicked, this, &Tcustomer_f::btn_inoutClick);
    connect(ac_AddrFind, &QToolButton::clicked, this, &Tcustomer_f::openPostal);
    // The button opens the chooser without a search text; Enter in the field passes true and hands
    // over the name already there.
    connect(ac_DamdangFind, &QToolButton::clicked, this, [this] { openEmployeeFind(false); });
    connect(ac_BooksFind, &QToolButton::clicked, this, [this] { openBooksFind(false); });
    connect(ac_DamdangClear, &QToolButton::clicked, this, [this] {
        // The number has to go with the text: entryFromPanel saves DaNo, so clearing the name
        // alone would keep the employee assigned.
        DaNo = 0;
        edt_damdang->clear();
    });
    connect(ac_BooksClear, &QToolButton::clicked, this, [this] {
        // As with the employee, BoNO is what gets saved, so it is cleared along with the name.
        BoNO = 0;
        edt_books->clear();
    });
    connect(ac_DamdangNew, &QToolButton::clicked, this, [this] {
        TEmployee_f w(this);
        ui::runModal(&w);
    });
    connect(ac_BooksNew, &QToolButton::clicked, this,
            [this] { openModal(QStringLiteral("TBooks_f"), QStringLiteral("장부 관리"), this); });
    bindList(cuGrid1, colNo, colCode);
    setListOutput({[] { return &landscapePrintStyle(); },
                   [] { return QStringLiteral("거래처 LIST"); }, QStringLiteral("거래처 LIST")});
    // An empty company name takes over the customer name when that field is left. A name already
    // entered is kept, and the read-only test stops the copy while the panel is just being viewed.
    connect(edt_nick, &QLineEdit::editingFinished, this, [this] {
        if (edt_name->text().isEmpty() && !edt_name->isReadOnly())
            edt_name->setText(edt_nick->text());
    });
    QList<QWidget*> boxes;
    for (QLineEdit* e : textEdits()) boxes << e;
    // The employee and book fields are added here because textEdits leaves them out; the memo is
    // named as the end of the chain.
    enterMovesOn(boxes << edt_damdang << edt_books, edt_memo);
    // Enter on the field opens its chooser: Tab keeps stopping there.
    for (QLineEdit* e : {edt_damdang, edt_books}) ui::keepTabStop(e);
}

// Unregisters the address target so that a later address choice cannot reach a destroyed window.
Tcustomer_f::~Tcustomer_f() {
    postal::unregisterTarget(QStringLiteral("1"), this);
    if (customer_f == this) customer_f = nullptr;
}

// The freely typed fields, which Comp_Clear empties and setEditors locks or opens. The employee
// and book names are left out on purpose: setEditors would otherwise make them writable. A new
// text field must be added here, or it keeps the previous customer's text and its lock does not
// follow the mode.
QList<QLineEdit*> Tcustomer_f::textEdits() const {
    return {edt_code,      edt_nick,   edt_name,      edt_daepyo,   med_saupcode, edt_subcode,
            edt_cpost,     edt_cadd1,  edt_cadd2,     edt_uptae,    edt_jongmok,  edt_tel1,
            edt_tel2,      edt_fax,    edt_cudamdang, edt_handphon, edt_email,    edt_cudamdang2,
            edt_handphon2, edt_email2, edt_memo};
}

// Enter in the postcode, employee and book fields opens a chooser instead of moving on. Returning
// true uses the key up, so the base class does not also handle it; everything else goes to the
// base.
bool Tcustomer_f::eventFilter(QObject* o, QEvent* e) {
    if (masterentry::isEnter(e) && (o == edt_cpost || o == edt_damdang || o == edt_books)) {
        if (o == edt_cpost)
            openPostal();
        else if (o == edt_damdang)
            openEmployeeFind(true);
        else
            openBooksFind(true);
        return true;
    }
    return MasterWindow::eventFilter(o, e);
}

// Puts the window in its starting state. The state buttons, the sort key and the search field are
// set before List_Query because listQuery reads them.
void Tcustomer_f::FormShow() {
    static const ui::CellStyle plain;
    gridlayout::restoreAtShow(cuGrid1, kCustomerLayout, main_f ? main_f->EditedGrid : plain);
    iporsu = QStringLiteral("i");
    rdo_in->setChecked(true);
    orderbykey = settingsrow::text(dbmdl_f, QStringLiteral("ki_orderby"));
    edt_find->clear();
    // Position 4 must remain the code entry of fieldWords; any other setting, an empty one
    // included, selects the first entry.
    cmb_find->setCurrentIndex(
        settingsrow::text(dbmdl_f, QStringLiteral("ki_cu_where")) == u"코드" ? 4 : 0);
    cmb_tax->setCurrentIndex(0);
    clearPanel();
    List_Query();
}

// Turns the search bar into a query. With search false, or with no field chosen, q.find stays
// unset, which Find_Query takes as a request for the plain list. The employee filter is applied in
// both cases.
customerlookup::Query Tcustomer_f::listQuery(bool search) const {
    customerlookup::Query q;
    // Active is the fallback, so it also holds when no button is checked.
    q.state = rdo_out->isChecked()     ? customerlookup::State::Closed
              : rdo_inout->isChecked() ? customerlookup::State::All
                                       : customerlookup::State::Active;
    q.orderBy = orderbykey;
    q.onlyEmployee = customerlookup::employeeFilter(programState());
    if (search && cmb_find->currentIndex() >= 0) {
        q.find = edt_find->text();
        // The combo position is cast straight to the enum, so the order of fieldWords and of
        // customerlookup::Field must match.
        q.field = customerlookup::Field(cmb_find->currentIndex());
    }
    return q;
}

void Tcustomer_f::List_Query() {
    lookup::guarded([this] { fill(store_.list(listQuery(false))); });
}

// Searches with the chosen field, or lists everything under the current filter when there is
// nothing to search by. The lambda replaces q.find with the text that lookup::search hands it,
// while state, order and employee filter stay as built.
void Tcustomer_f::Find_Query() {
    customerlookup::Query q = listQuery(true);
    if (!q.find) return List_Query();
    lookup::search(edt_find->text(), customerlookup::findBytes(q.field), [&](const QString& t) {
        q.find = t;
        fill(store_.list(q));
    });
}

// Writes one customer into grid row rec, turning stored codes into words for grade, tax and kind.
// It reads grades_, so that must be loaded first; fill and ac_savExecute both do so.
void Tcustomer_f::setRow(int rec, const Row& c) {
    ui::GridData& g = cuGrid1->data();
    g.setNumber(rec, colNo, c.cu_no);
    g.setText(rec, colCode, c.cu_code);
    g.setText(rec, colNick, c.cu_nick);
    g.setText(rec, colTel1, c.cu_tel1);
    g.setNumber(rec, colNowwon, c.cu_nowwon);
    g.setText(rec, colDaname, c.da_name);
    g.setText(rec, colBooks, c.bo_name);
    g.setText(rec, colClass, customerlookup::gradeCaption(grades_, c.cu_class));
    g.setText(rec, colTax, codewords::vatWord(c.cu_tax));
    // This word is what the cell style later compares, so the row's colour depends on it.
    g.setText(rec, colGubun, codewords::partnerWord(c.cu_gubun));
    g.setText(rec, colPost, c.cu_cpost);
    g.setText(rec, colAdd1, c.cu_cadd1);
    g.setText(rec, colAdd2, c.cu_cadd2);
    g.setText(rec, colSaupcode, c.cu_saupcode);
    g.setText(rec, colSubcode, c.cu_subcode);
    g.setText(rec, colName, c.cu_name);
    g.setText(rec, colDaepyo, c.cu_daepyo);
    g.setText(rec, colUptae, c.cu_uptae);
    g.setText(rec, colJongmok, c.cu_jongmok);
    g.setText(rec, colTel2, c.cu_tel2);
    g.setText(rec, colFax, c.cu_fax);
    g.setText(rec, colCudamdang, c.cu_cudamdang);
    g.setText(rec, colHandphon, c.cu_handphon);
    g.setText(rec, colEmail, c.cu_email);
    g.setText(rec, colCudamdang2, c.cu_cudamdang2);
    g.setText(rec, colHandphon2, c.cu_handphon2);
    g.setText(rec, colEmail2, c.cu_email2);
    // Grid numbers are doubles; whole won amounts stay exact in them up to 2^53.
    g.setNumber(rec, colSafewon, double(qint64(c.cu_safewon)));
    g.setText(rec, colMemo, c.cu_memo);
    g.setText(rec, colInout, c.cu_inout);
}

// Replaces the list. When mayReplaceList declines, it returns before touching anything, so the
// grid, rows_ and lastRows_ go on belonging together.
void Tcustomer_f::fill(const std::vector<Row>& rows) {
    if (!masterentry::mayReplaceList(rows_, rows, &Row::cu_no)) return;
    // Kept apart from the grid as full records, which the Excel export writes out.
    lastRows_ = rows;
    // Must come before refill, because setRow looks the grade captions up; reading them each time
    // also picks up renamed grades.
    grades_ = customerlookup::gradeCaptions(dbmdl_f);
    selLine = masterentry::refill(cuGrid1, rows_, rows,
                                  [this](int rec, const Row& r) { setRow(rec, r); });
}

// All the controls that hold an entry: the typed fields plus the names, combos, amounts and date
// that textEdits leaves out.
QList<QWidget*> Tcustomer_f::panelControls() const {
    QList<QWidget*> l;
    for (QLineEdit* e : textEdits()) l << e;
    l << edt_damdang << edt_books << cmb_gubun << cmb_clas << cmb_tax << ced_won << ced_safewon
      << dte_date;
    return l;
}

// Locks or opens the panel. Typed fields become read-only, so their text can still be selected and
// copied, while the rest is disabled. The employee and book names are read-only at all times, so
// being enabled is what marks them as open. The two buttons that register a new employee or book
// are not in the list and keep working in either mode.
void Tcustomer_f::setEditors(bool on) {
    for (QLineEdit* e : textEdits()) e->setReadOnly(!on);
    for (QWidget* w : std::initializer_list<QWidget*>{
             cmb_gubun, cmb_clas, cmb_tax, ced_won, ced_safewon, dte_date, chb_fill, ac_AddrFind,
             ac_DamdangFind, ac_DamdangClear, ac_BooksFind, ac_BooksClear, edt_damdang, edt_books})
        w->setEnabled(on);
}

// Empties the panel together with the numbers behind it. Leaving no, DaNo or BoNO standing would
// tie the next entry to the previous customer's record, employee or book.
void Tcustomer_f::Comp_Clear() {
    no = DaNo = DaOldNo = BoNO = 0;
    loaded_.reset();
    for (QLineEdit* e : textEdits()) e->clear();
    edt_damdang->clear();
    edt_books->clear();
    dte_date->setDate(workingDate());
    ced_won->setValue(money::Won(0));
    ced_safewon->setValue(money::Won(0));
    // Refilled from the database on each clearing, so the choices follow the current grade
    // captions. The index is then set to the first grade explicitly.
    cmb_clas->clear();
    cmb_clas->addItems(customerlookup::gradeCaptions(dbmdl_f));
    cmb_clas->setCurrentIndex(0);
    cmb_gubun->setCurrentIndex(0);
    // 과세구분 starts at 포함 as every other choice starts at its first item: a kind kept from
    // the customer shown before (영세율, say) would be saved unasked for the next one, and every
    // sale to it would go without VAT.
    cmb_tax->setCurrentIndex(0);
}

// Forgets the old record before reading, so a read that fails or finds nothing cannot leave the
// previous customer in loaded_. The result tells whether a record was found.
bool Tcustomer_f::loadRecord() {
    loaded_.reset();
    Detail_Load();
    return loaded_.has_value();
}

// Reads the customer numbered no and shows it. If there is no such record it returns early and
// leaves the panel and the numbers as they are.
void Tcustomer_f::Detail_Load() {
    loaded_ = store_.read(no);
    if (!loaded_) return;
    const Row& c = *loaded_;
    // Both start from the stored employee. A later choice changes DaNo alone: with 3 stored and 7
    // chosen, the save receives da_no 7 and daOldNo 3 and can tell them apart.
    DaNo = DaOldNo = c.cu_da_no;
    BoNO = c.cu_bo_no;
    masterdata::showCustomerOnPanel(*this, c);
    // Comes after the panel has been filled, so this line decides the text: a book without a code
    // is shown as empty.
    edt_books->setText(c.bo_code.isEmpty() ? QString() : c.bo_name);
}

void Tcustomer_f::ac_newExecute() {
    startNew(edt_code, nextcode::customer, chb_fill, edt_nick);
}

void Tcustomer_f::ac_edtExecute() {
    // An edit needs both a selected row, which will be rewritten on saving, and a customer number,
    // which Comp_Clear sets to 0.
    if (selLine < 0 || no == 0) return;
    startEdit(edt_nick);
}

// Collects the entry to be saved. The employee and book numbers are added here because they live
// in this window's fields and not in a control.
masterdata::CustomerEntry Tcustomer_f::entryFromPanel() const {
    masterdata::CustomerEntry e = masterdata::customerEntryFromPanel(*this);
    e.date = dte_date->text();
    e.da_no = DaNo;
    e.bo_no = BoNO;
    e.daname = edt_damdang->text();
    e.boname = edt_books->text();
    return e;
}

// Saves the panel as a new or changed customer, then brings the grid row and the remembered
// numbers in line with what was stored. The mode is taken once at the start, so the steps, runSave
// and the follow-up all work from the same answer.
void Tcustomer_f::ac_savExecute() {
    const bool isNew = savesNew();
    const bool isEdit = savesEdit();
    masterdata::CustomerSaveInput in;
    in.entry = entryFromPanel();
    in.isNew = isNew;
    in.no = no;
    // The code the record had before this entry, which lets an unchanged code be told from one
    // taken by another customer.
    in.originalCode = code;
    in.daOldNo = DaOldNo;
    // Handed to the save steps by address, so it has to outlive runSave; its value is used after a
    // successful save of a new customer.
    int newNo = 0;
    masterentry::SaveSteps s = masterdata::customerSaveSteps(store_, in, &newNo);
    // On refusal or failure nothing below runs, so the numbers and the grid keep their earlier
    // state and the user's input stays in the panel.
    if (!runSave(s, isNew, isEdit, {edt_nick, edt_code})) return;

    if (isNew) {
        no = newNo;
        // The new row goes at the end of the list, whatever the list's filter and order.
        const masterdata::CustomerEntry cut = in.entry.cut();
        code = cut.code;  // its code as stored: an edit that keeps it is no duplicate of itself
        // Built from the cut entry instead of the raw panel text, so the grid shows texts at the
        // length they were stored.
        Row shown;
        shown.cu_no = newNo;
        shown.cu_code = cut.code;
        shown.cu_nick = cut.nick;
        shown.cu_name = cut.name;
        shown.cu_daepyo = cut.daepyo;
        shown.cu_saupcode = cut.saupcode;
        shown.cu_subcode = cut.subcode;
        shown.cu_cpost = cut.cpost;
        shown.cu_cadd1 = cut.cadd1;
        shown.cu_cadd2 = cut.cadd2;
        shown.cu_uptae = cut.uptae;
        shown.cu_jongmok = cut.jongmok;
        shown.cu_tel1 = cut.tel1;
        shown.cu_tel2 = cut.tel2;
        shown.cu_fax = cut.fax;
        shown.cu_cudamdang = cut.cudamdang;
        shown.cu_handphon = cut.handphon;
        shown.cu_email = cut.email;
        shown.cu_cudamdang2 = cut.cudamdang2;
        shown.cu_handphon2 = cut.handphon2;
        shown.cu_email2 = cut.email2;
        shown.cu_memo = cut.memo;
        // A new customer has no dealings yet, so its current balance equals the opening balance:
        // 50000 entered appears as 50000 in the list.
        shown.cu_nowwon = cut.won;
        shown.cu_safewon = cut.safewon;
        shown.cu_class = cut.clas;
        shown.cu_tax = cut.tax;
        shown.cu_gubun = cut.gubun;
        // Marks the customer as active; "O" would give the row the closed look.
        shown.cu_inout = QStringLiteral("I");
        shown.da_name = edt_damdang->text();
        shown.bo_name = edt_books->text();
        // Loaded again because the setRow call below needs the grade captions, and no fill runs on
        // this path.
        grades_ = customerlookup::gradeCaptions(dbmdl_f);
        cuGrid1->treeView()->setFocus();
        writeSavedRow(true, [&](int rec) {
            setRow(rec, shown);
            // Runs after setRow and replaces the tax word derived from the code with the one the
            // user picked in the combo.
            cuGrid1->data().setText(rec, colTax, cmb_tax->currentText());
        });
    } else if (auto now = store_.read(no)) {
        // An edited customer is read back, since a changed opening balance also changes the
        // current balance, which the panel does not hold. If the record is gone, the grid row is
        // left alone and showSaved still runs.
        loaded_ = now;
        // The saved employee becomes the new starting point. After a change from 3 to 7 both are
        // 7, so the next save does not report 3 as the old one again.
        DaNo = DaOldNo = now->cu_da_no;
        BoNO = now->cu_bo_no;
        code = now->cu_code;
        writeSavedRow(false, [&](int rec) { setRow(rec, *now); });
    }
    showSaved();
}

// Deletes by one of two ways. A customer with linked records goes to a dialog where the user
// decides about them; one without is deleted here after a confirmation.
void Tcustomer_f::ac_delExecute() {
    if (!mayDelete(false)) return;
    masterdata::CustomerLinks links;
    try {
        // The links are counted before any question is asked, because the count decides which
        // question it is. A database error ends the deletion with its message.
        dbmdl_f->write([&] { links = store_.links(no); });
    } catch (const db::DbError& e) {
        ui::error(e.userText(), e.details());
        return;
    }
    if (links.any()) {
        TCustomerDeleteMSG_f dialog(this);
        dialog.no = no;
        // The dialog gets the number and the remover and carries the choice out itself, so this
        // method returns after it, whatever the user chose.
        dialog.remove = remover();
        ui::runModal(&dialog);
        return;
    }
    // Names the customer by the stored name when a record is loaded, and by the panel text
    // otherwise.
    if (!masterentry::confirmDelete(loaded_ ? loaded_->cu_nick : edt_nick->text(),
                                    QStringLiteral("거래처를")))
        return;
    removeShown([&] {
        // Whatever another user entered since the count goes the way of the choice dialog.
        if (store_.links(no).any())
            throw masterentry::Refusal(QStringLiteral(
                "그 사이 다른 사용자가 이 거래처의 거래를 입력하였습니다.\n삭제하지 않았습니다. "
                "다시 삭제하시면 거래 내역을 어떻게 할지 묻습니다."));
        store_.deleteRow(no);
    });
}

// Moves the loaded customer between active and closed after a confirmation; it needs a loaded
// record and the right to edit.
void Tcustomer_f::btn_inoutClick() {
    if (!loaded_) return;
    if (!workrights::mayEdit()) return;
    if (!moveInOut({QStringLiteral("cu_inout"), QStringLiteral("거래/정리")}, loaded_->cu_inout,
                   QStringLiteral("거래중 입니다.\n거래정리처로 분류 시키겠습니까?"),
                   QStringLiteral("거래정리처 입니다.\n거래중으로 분류 시키겠습니까?"),
                   [&](const QString& to) {
                       // The database comes first: if it throws, loaded_ still holds the mark that
                       // is really stored.
                       store_.setInout(loaded_->cu_no, to);
                       loaded_->cu_inout = to;
                   }))
        return;
    // The list is read again under the current filter, so a customer just closed drops out of a
    // list of active ones.
    List_Query();
}

// Writes the listed customers in the import layout. An empty path asks the user for one and later
// offers to open the file; a given path does neither. Cancelling the file dialog ends it silently.
void Tcustomer_f::ac_excelexportExecute(const QString& given) {
    if (!reportright::mayReport(reportright::Tell::Error)) return;
    QString path = given;
    if (path.isEmpty()) {
        path = ui::chooseSaveFile(
            this, QStringLiteral("가져오기용"), QStringLiteral("거래처LIST.xlsx"),
            QStringLiteral("Excel 통합 문서 (*.xlsx)"), QStringLiteral("xlsx"));
        if (path.isEmpty()) return;
    }
    try {
        // Works from the records of the last query and not from grid cells, so sorting, grouping
        // or hiding columns in the grid does not alter the file.
        masterdata::exportImportLayout(lastRows_, path);
    } catch (const std::exception& e) {
        ui::error(db::userText(e), db::details(e));
        return;
    }
    if (given.isEmpty() && ui::confirm(QStringLiteral("지금 저장한 엑셀파일을 열어보시겠습니까?")))
        os::openFile(path);
}

void Tcustomer_f::openEmployeeFind(bool withText) {
    // The field is read-only by construction, so being disabled is what counts here: no choice is
    // offered while the panel is locked.
    if (edt_damdang->isReadOnly() && !edt_damdang->isEnabled()) return;
    // Set before the chooser runs, because it names the window that is asking. The pick then
    // arrives in applyEmployee.
    programState().frm = kCustomerTag;
    if (!lookup::run(QStringLiteral("TEmployeeFind_f"), this,
                     withText ? edt_damdang->text() : QString()))
        notYet(QStringLiteral("사원 찾기"));
}

void Tcustomer_f::openBooksFind(bool withText) {
    // Uses the same tag as the employee chooser; the pick arrives in applyBook.
    programState().frm = kCustomerTag;
    if (!lookup::run(booklookup::kWindow, this, withText ? edt_books->text() : QString()))
        notYet(QStringLiteral("장부 찾기"));
}

void Tcustomer_f::openPostal() {
    // Matches the key registered in the constructor and must be set before the dialog runs, so
    // that the address is returned to setPostalAddress here.
    programState().ch = QStringLiteral("1");
    auto dialog = std::make_unique<Tpost_f>(this);
    ui::runModal(dialog.get());
}

// Takes the number and the name together, so the panel shows the employee that will be saved, then
// moves on to the book field. DaOldNo is left alone, as the save still needs the stored employee.
void Tcustomer_f::applyEmployee(const EmployeePick& pick) {
    DaNo = pick.da_no;
    edt_damdang->setText(pick.da_name);
    edt_books->setFocus();
}

// Sets the book's number and name as a pair and moves on to the customer kind, the next field
// after the book.
void Tcustomer_f::applyBook(const BookPick& pick) {
    BoNO = pick.bo_no;
    edt_books->setText(pick.bo_name);
    cmb_gubun->setFocus();
}

// Fills the postcode and the first address line, and puts the cursor in the second, which keeps
// its text for the user to complete or correct.
void Tcustomer_f::setPostalAddress(const QString& postcode, const QString& address1) {
    edt_cpost->setText(postcode);
    edt_cadd1->setText(address1);
    edt_cadd2->setFocus();
}

/*
 * Runs the employee window: a list with filter and search on the left, the entry panel with its
 * rights radios on the right. The constructor only builds and wires the widgets, and FormShow sets
 * the filter and loads the first list. Rows come from store_ through fill and setRow into the
 * grid, and choosing one makes loadRecord read that employee again by no and fill the panel.
 * Saving gathers the panel into an EmployeeRow and hands checks and write as steps to runSave,
 * after which the list row is written anew. Delete, merge and the retire toggle work on the stored
 * record and then bring the list up to date.
 */
#include "masterdata/Employee.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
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
#include "common/lookup/SearchBox.h"
#include "common/program/ProgramState.h"
#include "common/rights/WorkRights.h"
#include "masterdata/EmployeeDeleteMSG.h"
#include "masterdata/EmployeeMerge.h"
#include "platform/db/DbError.h"
#include "platform/os/OpenUrl.h"
#include "platform/text/CodePage.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TextLimit.h"
#include "platform/ui/Widgets.h"
#include "shell/main/main.h"

// Points to the window while one exists; the constructor sets it and the destructor clears it, so
// it must be tested for null before use.
TEmployee_f* Employee_f = nullptr;

using masterdata::EmployeeRights;
using masterdata::EmployeeRow;

namespace {

using masterentry::radio;

// One name for both the list's menu and the restore in FormShow, so that the two work on the same
// stored layout.
const QString kEmployeeLayout = QStringLiteral("Employee1");

using ui::button;

}  // namespace

// The widget pointers of the header have no value until this has run. No rows are loaded here;
// that waits for FormShow.
TEmployee_f::TEmployee_f(QWidget* parent)
    : MasterWindow(parent, masterdata::employeeTable()), store_(dbmdl_f) {
    setObjectName(QStringLiteral("Employee_f"));
    Employee_f = this;
    setWindowTitle(QStringLiteral("사원관리"));
    resize(1000, 640);

    auto* root = new QVBoxLayout(this);
    ad_EmployeeMerge = button(this, "ad_EmployeeMerge", QStringLiteral("사원 병합"));
    ac_Prt = button(this, "ac_Prt", QStringLiteral("출력"));
    ac_ExcelScreen = button(this, "ac_ExcelScreen", QStringLiteral("엑셀"));
    ac_ext = button(this, "ac_ext", QStringLiteral("닫기"));
    masterentry::titleStrip(this, root, QStringLiteral("사원관리"),
                            {ad_EmployeeMerge, ac_Prt, ac_ExcelScreen, ac_ext});

    // Filter bar.
    masterentry::searchStrip(
        this, root, {QStringLiteral("사원명으로"), QStringLiteral("코드로")},
        {edt_find, cmb_find, btn_find, btn_all},
        {QStringLiteral("입사자"), QStringLiteral("퇴사자"), QStringLiteral("입사/퇴사")},
        {rdo_in, rdo_out, rdo_inout, btn_inout});

    auto* body = new QHBoxLayout;
    auto* side = new QVBoxLayout;
    masterentry::entryButtons(this, side, ac_new, ac_edt, ac_del, ac_sav, ac_cnc, ac_help);
    body->addLayout(side);

    // The list.
    daGrid1 = new ui::GridView(this);
    daGrid1->setObjectName(QStringLiteral("daGrid1"));
    ui::GridData& g = daGrid1->data();
    using namespace gridcolumns;
    colType = shown(g, "daGrid1TV1TYPE", QStringLiteral("프로그램권한"), 90);
    colCode = shown(g, "daGrid1TV1CODE", QStringLiteral("아이디"), 90);
    colName = shown(g, "daGrid1TV1NAME", QStringLiteral("사원명"), 110);
    colTel = shown(g, "daGrid1TV1TEL", QStringLiteral("전화"), 110);
    colHand = shown(g, "daGrid1TV1CELLPHONE", QStringLiteral("휴대폰"), 110);
    colEmail = shown(g, "daGrid1TV1EMAIL", QStringLiteral("E-Mail"), 170);
    // The hidden columns carry what the code needs from a row but the user does not see: the
    // employee's number, by which the list is bound below, and the in/out mark that cellStyle
    // reads.
    colNo = hiddenKey(g, "daGrid1TV1NO");
    colInout = hiddenText(g, "daGrid1TV1INOUT");
    colBelong = hiddenText(g, "daGrid1TV1BELONG");
    ui::NumberFormat rowCount = ui::NumberFormat::fixed(QStringLiteral("#,##0 개"), 0);
    rowCount.suffix = QStringLiteral(" 개");
    ui::NumberFormat people = ui::NumberFormat::fixed(QStringLiteral("#,##0 명"), 0);
    people.suffix = QStringLiteral(" 명");
    // Both summaries count the name column but differ in unit: the footer total ends in 개, the
    // count of each group in 명.
    g.setFooterSummaries({ui::SummaryItem{colName, ui::SummaryKind::Count, rowCount}});
    g.setGroupSummaries({ui::SummaryItem{colName, ui::SummaryKind::Count, people}});
    // Ignores the column, so a row marked O is styled across its whole width. The pointer leads
    // into main_f, which therefore has to outlive the painting; null means no style of its own.
    g.cellStyle = [this](int row, int) -> const ui::CellStyle* {
        if (main_f && daGrid1->data().text(row, colInout) == u"O") return &main_f->IOStyle_O;
        return nullptr;
    };
    daGrid1->setShowGroupByBox(true);
    daGrid1->setShowFooter(true);
    daGrid1->applyArrangement();
    body->addWidget(daGrid1, 1);

    listMenu(daGrid1, kEmployeeLayout);

    // The entry panel.
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnl_edit"));
    panel->setFixedWidth(330);
    auto* pv = new QVBoxLayout(panel);
    auto* form = new QGridLayout;
    masterentry::codeFields(panel, edt_code, chb_fill);
    edt_name = masterentry::lineEdit(panel, "edt_name", 30);
    // The limit is in bytes, not characters: a Korean letter takes more than one byte, so the 30
    // given to lineEdit above does not bound what the name takes up when stored.
    ui::limitBytes(edt_name, masterdata::kNameBytes, QStringLiteral("사원명"));
    edt_tel = masterentry::lineEdit(panel, "edt_tel", 30);
    edt_hand = masterentry::lineEdit(panel, "edt_hand", 30);
    edt_email = masterentry::lineEdit(panel, "edt_email", 40);
    form->addWidget(new QLabel(QStringLiteral("*아이디"), panel), 0, 0);
    form->addWidget(edt_code, 0, 1);
    form->addWidget(chb_fill, 0, 2);
    // Grid row 0 already holds the code, so these go to rows 1 to 4. Their fields span columns 1
    // and 2, because only the code row has a check box in column 2.
    const std::pair<QString, QLineEdit*> rows[] = {{QStringLiteral("*사원명"), edt_name},
                                                   {QStringLiteral("전화"), edt_tel},
                                                   {QStringLiteral("휴대폰"), edt_hand},
                                                   {QStringLiteral("E-mail"), edt_email}};
    int r = 1;
    for (auto [caption, e] : rows) {
        form->addWidget(new QLabel(caption, panel), r, 0);
        form->addWidget(e, r++, 1, 1, 2);
    }
    pv->addLayout(form);

    lab_note =
        new QLabel(QStringLiteral("[주의]\n사원관리(현재화면)에서 생성한 사원은 실적 관리용\n"
                                  "사원일 뿐이므로 사용권한을 설정할 수 없습니다."),
                   panel);
    lab_note->setObjectName(QStringLiteral("lab_note"));
    lab_note->setStyleSheet(QStringLiteral("color: navy;"));
    pv->addWidget(lab_note);

    // Holds everything that concerns rights in one widget, so that it can be hidden or disabled as
    // a whole; lab_note is shown for employees whose rights are not.
    pnl_belong = new QWidget(panel);
    pnl_belong->setObjectName(QStringLiteral("pnl_belong"));
    auto* bv = new QVBoxLayout(pnl_belong);
    bv->setContentsMargins(0, 0, 0, 0);
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(new QLabel(QStringLiteral("프로그램권한"), pnl_belong));
    // Radio buttons with the same parent exclude each other, so the two types get a box of their
    // own, as each pair of rights does below.
    auto* typeBox = new QWidget(pnl_belong);
    auto* th = new QHBoxLayout(typeBox);
    th->setContentsMargins(0, 0, 0, 0);
    type_admin = radio(typeBox, "type_admin", codewords::kAdminWord);
    type_user = radio(typeBox, "type_user", codewords::kRightsUserWord);
    th->addWidget(type_admin);
    th->addWidget(type_user);
    typeRow->addWidget(typeBox);
    bv->addLayout(typeRow);
    auto* gRights = new QGroupBox(QStringLiteral("사용 권한"), pnl_belong);
    auto* rg = new QGridLayout(gRights);
    int line = 0;
    auto rightRow = [&](const QString& caption, QRadioButton*& yes, const char* yesName,
                        QRadioButton*& no_, const char* noName, const QString& yesText,
                        const QString& noText) {
        auto* box = new QWidget(gRights);  // its own group of two radios
        auto* h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        yes = radio(box, yesName, yesText);
        no_ = radio(box, noName, noText);
        h->addWidget(yes);
        h->addWidget(no_);
        rg->addWidget(new QLabel(caption, gRights), line, 0);
        rg->addWidget(box, line++, 1);
    };
    auto separator = [&] {
        auto* s = new QFrame(gRights);
        s->setFrameShape(QFrame::HLine);
        rg->addWidget(s, line++, 0, 1, 2);
    };
    const QString use = QStringLiteral("사용"), dontUse = QStringLiteral("사용안함");
    rightRow(QStringLiteral("데이터입력"), ins_y, "ins_y", ins_n, "ins_n", use, dontUse);
    rightRow(QStringLiteral("데이터수정/삭제"), edit_y, "edit_y", edit_n, "edit_n", use, dontUse);
    rightRow(QStringLiteral("보고서출력"), report_y, "report_y", report_n, "report_n", use,
             dontUse);
    separator();
    rightRow(QStringLiteral("거래장"), deal_y, "deal_y", deal_n, "deal_n", use, dontUse);
    rightRow(QStringLiteral("금전출납장"), acount_y, "acount_y", acount_n, "acount_n", use,
             dontUse);
    rightRow(QStringLiteral("견적서"), estimate_y, "estimate_y", estimate_n, "estimate_n", use,
             dontUse);
    rightRow(QStringLiteral("발주서"), management_y, "management_y", management_n, "management_n",
             use, dontUse);
    separator();
    rightRow(QStringLiteral("거래장보기"), view_all, "view_all", view_one, "view_one",
             QStringLiteral("모두"), QStringLiteral("본인거래처만 "));
    bv->addWidget(gRights);
    pv->addWidget(pnl_belong);
    pv->addStretch();
    body->addWidget(panel);
    root->addLayout(body, 1);

    // Handlers.
    connect(ac_ext, &QPushButton::clicked, this, &QDialog::reject);
    connect(ac_help, &QPushButton::clicked, this,
            [] { os::openUrl(QStringLiteral("https://www.quorvan.co.kr/help/employee.html")); });
    masterentry::wireSearch(
        edt_find, btn_find, btn_all, this, [this] { btn_findClick(); }, [this] { btn_allClick(); });
    // The signal is clicked and not toggled: it comes from the user alone, so the setChecked in
    // FormShow does not load the list a second time.
    for (QRadioButton* v : {rdo_in, rdo_out, rdo_inout})
        connect(v, &QRadioButton::clicked, this, &TEmployee_f::btn_allClick);
    connect(btn_inout, &QPushButton::clicked, this, &TEmployee_f::btn_inoutClick);
    connect(ad_EmployeeMerge, &QPushButton::clicked, this, &TEmployee_f::ad_EmployeeMergeExecute);
    connect(ac_Prt, &QPushButton::clicked, this, &TEmployee_f::ac_PrtExecute);
    connect(ac_ExcelScreen, &QPushButton::clicked, this, &TEmployee_f::ac_ExcelScreenExecute);
    // A click on a type overwrites all the rights with that type's preset, including those just
    // changed by hand. Since setChecked sends no clicked signal, loading a record through
    // setRightsPanel keeps its stored rights and does not come back here.
    connect(type_admin, &QRadioButton::clicked, this,
            [this] { setRightsPanel(EmployeeRights::administrator()); });
    connect(type_user, &QRadioButton::clicked, this,
            [this] { setRightsPanel(EmployeeRights::rightsUserPreset()); });
    bindList(daGrid1, colNo, colCode);
    setListOutput({[] { return &landscapePrintStyle(); },
                   [] { return QStringLiteral("사원 LIST"); }, QStringLiteral("사원 LIST")});
    enterMovesOn({edt_code, edt_name, edt_tel, edt_hand, edt_email}, edt_email);
}

TEmployee_f::~TEmployee_f() {
    // A later window may have put itself into the global already; then it must stay.
    if (Employee_f == this) Employee_f = nullptr;
}

// The order matters at the end: btn_allClick reads the filter radios through view() and the sort
// order from orderbykey, so both have to be set before it.
void TEmployee_f::FormShow() {
    if (main_f) gridlayout::restoreAtShow(daGrid1, kEmployeeLayout, main_f->EditedGrid);
    iporsu = QStringLiteral("i");
    rdo_in->setChecked(true);
    orderbykey = settingsrow::text(dbmdl_f, QStringLiteral("ki_orderby"));
    edt_find->clear();
    cmb_find->setCurrentIndex(0);
    clearPanel();
    btn_allClick();
}

// Employed is the fallback, so the result is defined even when no radio is checked.
masterdata::EmployeeView TEmployee_f::view() const {
    if (rdo_out->isChecked()) return masterdata::EmployeeView::Out;
    if (rdo_inout->isChecked()) return masterdata::EmployeeView::All;
    return masterdata::EmployeeView::In;
}

// Writes all nine columns, the hidden ones included. Loading the list and showing a saved row both
// go through here, so a column added to the grid needs its line here to be filled in either case.
void TEmployee_f::setRow(int rec, const EmployeeRow& e) {
    ui::GridData& g = daGrid1->data();
    g.setText(rec, colCode, e.code);
    g.setText(rec, colName, e.name);
    g.setText(rec, colTel, e.tel);
    g.setText(rec, colHand, e.hand);
    g.setText(rec, colBelong, e.belong);
    g.setText(rec, colType, e.typeWord());
    g.setText(rec, colEmail, e.email);
    g.setNumber(rec, colNo, e.no);
    g.setText(rec, colInout, e.inout);
}

void TEmployee_f::fill(const std::vector<EmployeeRow>& rows) {
    // When the list may not be replaced, the rows, the grid and selLine all stay as they are.
    if (!masterentry::mayReplaceList(rows_, rows, &EmployeeRow::no)) return;
    selLine = masterentry::refill(daGrid1, rows_, rows,
                                  [this](int rec, const EmployeeRow& r) { setRow(rec, r); });
}

QList<QWidget*> TEmployee_f::panelControls() const {
    return {edt_code, edt_name, edt_tel, edt_hand, edt_email, pnl_belong};
}

// Loads the list for the chosen in/out view and leaves the search text out of account. Besides the
// button it serves the filter radios, the first load, and the reload after a merge or a retire
// toggle.
void TEmployee_f::btn_allClick() {
    lookup::guarded([this] { fill(store_.list(view(), orderbykey)); });
}

void TEmployee_f::btn_findClick() {
    // Index 1 is the second entry, 코드로; any other index searches by name. The choice decides both
    // the byte limit of the search text and the column searched, and the in/out radios narrow the
    // result as well.
    const bool byCode = cmb_find->currentIndex() == 1;
    lookup::search(
        edt_find->text(), byCode ? lookup::kCodeBytes : lookup::kNameBytes, [&](const QString& t) {
            fill(store_.list(
                view(), orderbykey, t,
                byCode ? masterdata::EmployeeSearch::Code : masterdata::EmployeeSearch::Name));
        });
}

// The text fields become read-only rather than disabled, so their content can still be selected
// and copied. Radios have no read-only state, so the rights panel is disabled instead.
void TEmployee_f::setEditors(bool on) {
    for (QLineEdit* e : {edt_code, edt_name, edt_tel, edt_hand, edt_email}) e->setReadOnly(!on);
    chb_fill->setEnabled(on);
    pnl_belong->setEnabled(on);
}

void TEmployee_f::Comp_Clear() {
    shownName_.clear();
    for (QLineEdit* e : {edt_code, edt_name, edt_tel, edt_hand, edt_email}) e->clear();
    // An empty panel shows the administrator preset, the same rights that ac_savExecute gives a
    // new employee.
    setRightsPanel(EmployeeRights::administrator());
}

// Except for the type, each right is read from its refusing radio, so a pair with neither button
// checked counts as granted. With ins_n checked ins is false; with ins_y or nothing checked it is
// true.
EmployeeRights TEmployee_f::rightsFromPanel() const {
    EmployeeRights g;
    g.rightsUser = type_user->isChecked();
    g.ins = !ins_n->isChecked();
    g.edit = !edit_n->isChecked();
    g.report = !report_n->isChecked();
    g.deal = !deal_n->isChecked();
    g.acount = !acount_n->isChecked();
    g.estimate = !estimate_n->isChecked();
    g.management = !management_n->isChecked();
    g.viewAll = !view_one->isChecked();
    return g;
}

// Checks just one button of each pair, as its neighbour in the same box then goes out by itself.
// Clearing a button with setChecked(false) would not work, because an exclusive group keeps its
// checked one.
void TEmployee_f::setRightsPanel(const EmployeeRights& g) {
    (g.rightsUser ? type_user : type_admin)->setChecked(true);
    (g.ins ? ins_y : ins_n)->setChecked(true);
    (g.edit ? edit_y : edit_n)->setChecked(true);
    (g.report ? report_y : report_n)->setChecked(true);
    (g.deal ? deal_y : deal_n)->setChecked(true);
    (g.acount ? acount_y : acount_n)->setChecked(true);
    (g.estimate ? estimate_y : estimate_n)->setChecked(true);
    (g.management ? management_y : management_n)->setChecked(true);
    (g.viewAll ? view_all : view_one)->setChecked(true);
}

// Reads the employee from the store and not from the grid, whose row may be older. If he is gone
// it returns false before it has touched any field.
bool TEmployee_f::loadRecord() {
    const std::optional<EmployeeRow> e = store_.read(no);
    if (!e) return false;
    // An employee stored without a name is named by his 아이디 in the delete question.
    shownName_ = e->name.trimmed().isEmpty() ? e->code : e->name;
    edt_code->setText(e->code);
    edt_name->setText(e->name);
    edt_tel->setText(e->tel);
    edt_hand->setText(e->hand);
    edt_email->setText(e->email);
    setRightsPanel(e->rights);
    // The radios are filled for everyone, but only an employee with belong H gets to see them.
    // ac_savExecute makes the same test before it takes rights from the panel, so the two
    // conditions have to change together.
    pnl_belong->setVisible(e->belong == u"H");
    lab_note->setVisible(!pnl_belong->isVisible());
    return true;
}

// A new employee is record-only and is listed with belong P, so there are no rights to choose and
// the note takes their place.
void TEmployee_f::newEntry() {
    pnl_belong->setVisible(false);
    lab_note->setVisible(true);
}

void TEmployee_f::ac_newExecute() {
    startNew(edt_code, nextcode::employee, chb_fill, edt_name);
}

void TEmployee_f::ac_edtExecute() {
    // Needs both a selected list row and a shown employee; 0 means that none is shown.
    if (selLine < 0 || no == 0) return;
    startEdit(edt_name);
}

QString TEmployee_f::lastAdminMessage() const {
    return QStringLiteral(
        "선택한 사원은 최고관리자 권한을 가진 유일한 사용자로 권한을 수정할 수 없습니다.");
}

// Fills a SaveSteps with lambdas and leaves it to runSave to run them. They capture row, newNo and
// storedCode by reference, so these locals must stay alive and row must be complete before runSave
// is called.
void TEmployee_f::ac_savExecute() {
    EmployeeRow row;
    row.code = edt_code->text();
    row.name = edt_name->text();
    row.tel = edt_tel->text();
    row.hand = edt_hand->text();
    row.email = edt_email->text();
    const QString storedCode = text::ansiCut(row.code, masterdata::kCodeBytes);
    const bool isNew = savesNew();
    const bool isEdit = savesEdit();

    // Code and name are the required fields, as the asterisks on their captions say; the other
    // three may be empty.
    masterentry::SaveSteps s =
        masterentry::codeSaveSteps(!row.code.isEmpty() && !row.name.isEmpty(),
                                   {row.code, row.name, row.tel, row.hand, row.email});
    int newNo = 0;
    std::optional<EmployeeRow> before;
    if (isNew) {
        // A new row is always a record-only employee with every right.
        row.rights = EmployeeRights::administrator();
        // The code as it is stored: a code cut to its width must not slip past the check.
        s.duplicate = [&] { return store_.codeTaken(storedCode); };
        s.write = [&] { newNo = store_.insert(row); };
    } else if (isEdit) {
        row.no = no;
        before = store_.read(no);
        // A record-only employee's rights are not shown, so they stay as stored.
        row.rights = before && before->belong != u"H" ? before->rights : rightsFromPanel();
        // Only a changed code is looked up: codeTaken is given no number to leave out, so an
        // unchanged code would meet the employee's own row.
        if (storedCode != code) s.duplicate = [&] { return store_.codeTaken(storedCode); };
        // Keeps at least one administrator. If number 7 is the only one and is saved as a rights
        // user, lastAdministrator gives 7 and the save is refused; saving him as administrator
        // passes. The query runs in the write transaction, so it sees the state the update will
        // meet.
        s.rules = [&] {
            if (row.rights.rightsUser && store_.lastAdministrator(dbmdl_f->Work_Transaction1) == no)
                throw masterentry::Refusal(lastAdminMessage());
        };
        s.write = [&] { store_.update(row); };
    }
    if (!runSave(s, isNew, isEdit, {edt_name, edt_code})) return;

    if (isNew) {
        no = newNo;
        EmployeeRow shown = row;
        shown.code = text::ansiCut(row.code, masterdata::kCodeBytes);
        shown.name = text::ansiCut(row.name, masterdata::kNameBytes);
        shown.no = newNo;
        shown.inout = QStringLiteral("I");
        shown.belong = QStringLiteral("P");
        shownName_ = shown.name.trimmed().isEmpty() ? shown.code : shown.name;
        daGrid1->treeView()->setFocus();
        writeSavedRow(true, [&](int r) { setRow(r, shown); });
    } else if (const std::optional<EmployeeRow> now = store_.read(no)) {
        // After an edit the record is read back, so the list shows what was really stored. If it
        // has vanished in the meantime, the list row is left alone.
        keepSaved(false, now->code, now->name, [&](int r) { setRow(r, *now); });
    }
    showSaved();
}

// Goes from the strictest case to the plainest: no right to delete, the only administrator, an
// employee named on rows, who gets the choice dialog, and last the simple delete.
void TEmployee_f::ac_delExecute() {
    if (!mayDelete(false)) return;
    if (store_.lastAdministrator() == no) {
        ui::information(QStringLiteral(
            "선택한 사원은 최고관리자 권한을 가진 유일한 사용자로 삭제할 수 없습니다."));
        return;
    }
    if (store_.isNamedOnRows(no)) {
        TEmployeeDeleteMSG_f dialog(this);
        // Both must be set before the dialog runs: no tells it whom to check, and without remove
        // its delete button deletes nothing.
        dialog.no = no;
        dialog.remove = remover();
        ui::runModal(&dialog);
        // merged says only that the merge dialog was opened, and other employees may have been
        // picked there. So the list is loaded again, and the shown row is removed only if the
        // employee can no longer be read.
        if (!dialog.deleted && dialog.merged) {
            btn_allClick();
            if (!store_.read(no)) removeShownRow();  // merged away
        }
        return;
    }
    // His customers go to nobody.
    deleteShown(QStringLiteral("사원을"), [this] { store_.deleteAlone(no); });
}

void TEmployee_f::btn_inoutClick() {
    if (no == 0) return;  // no employee shown yet
    if (!workrights::mayEdit()) return;
    // The in/out state is read afresh, because the list may be behind what another user has
    // stored, and the step to take depends on it.
    const std::optional<EmployeeRow> e = store_.read(no);
    if (!e || !moveInOut({QStringLiteral("da_inout"), QStringLiteral("입사/퇴사")}, e->inout,
                         QStringLiteral("퇴사 처리 하시겠습니까?"),
                         QStringLiteral("퇴사자 입니다.\n다시 복귀 시키겠습니까?"),
                         [&](const QString& to) { store_.setInout(no, to); }))
        return;
    // The whole list is loaded again, since the employee may no longer belong to the chosen view:
    // one who has just left drops out of the employed.
    btn_allClick();
}

// The inner block destroys the merge dialog before the list is loaded. The reload follows even if
// nothing was merged, because the dialog reports no result here.
void TEmployee_f::ad_EmployeeMergeExecute() {
    {
        TEmployeeMerge_f dialog(this);
        ui::runModal(&dialog);
    }
    btn_allClick();
}

void TEmployee_f::ac_ExcelScreenExecute() {
    gridexport::GridExcelExport(daGrid1->data(), QStringLiteral("사원 LIST"));
}

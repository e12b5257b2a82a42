#include "masterdata/ProductGroup.h"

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
#include <QTreeView>
#include <QVBoxLayout>

#include "common/code/NextCode.h"
#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/entry/MasterFrame.h"
#include "common/grid/GridColumns.h"
#include "common/lookup/SearchBox.h"
#include "common/program/ProgramState.h"
#include "masterdata/MasterExport.h"
#include "masterdata/MasterImportWindow.h"
#include "platform/db/DbError.h"
#include "platform/text/CodePage.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Widgets.h"
#include "shell/main/main.h"

TProductGroup_f* ProductGroup_f = nullptr;

using masterdata::ProductGroupRow;
using masterentry::Mode;

namespace {

using ui::button;

}  // namespace

TProductGroup_f::TProductGroup_f(QWidget* parent)
    : QDialog(parent), store_(dbmdl_f), entry_(dbmdl_f) {
    setObjectName(QStringLiteral("ProductGroup_f"));
    ProductGroup_f = this;
    setWindowTitle(QStringLiteral("품목 분류 관리"));
    resize(720, 520);
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    lab_title = ui::titleLabel(QStringLiteral("품목 분류 관리"), this);
    top->addWidget(lab_title);
    top->addStretch();
    ac_print = button(this, "ac_print", QStringLiteral("출력"));
    btn_excel = button(this, "btn_excel", QStringLiteral("엑셀"));
    const masterentry::ExcelMenu excel = masterentry::excelMenu(btn_excel);
    connect(excel.screen, &QAction::triggered, this, &TProductGroup_f::ac_excelscreenExecute);
    connect(excel.forImport, &QAction::triggered, this, &TProductGroup_f::ac_excelexportExecute);
    connect(excel.import, &QAction::triggered, this, [this] {
        runImportWindow(QStringLiteral("TProductGroupImport_f"), this);
        List_All();
    });
    ac_ext = button(this, "ac_ext", QStringLiteral("닫기"));
    for (QPushButton* b : {ac_print, btn_excel, ac_ext}) top->addWidget(b);
    root->addLayout(top);

    masterentry::searchStrip(this, root, {QStringLiteral("분류명으로"), QStringLiteral("코드로")},
                             {edt_find, cmb_find, btn_find, btn_all});

    auto* body = new QHBoxLayout;
    pbGrid1 = new ui::GridView(this);
    pbGrid1->setObjectName(QStringLiteral("pbGrid1"));
    ui::GridData& g = pbGrid1->data();
    colNo = gridcolumns::hiddenKey(g, "pbGrid1TV1NO");
    colCode = gridcolumns::shown(g, "pbGrid1TV1CODE", QStringLiteral("코드"), 90);
    colName = gridcolumns::shown(g, "pbGrid1TV1NAME", QStringLiteral("분류명"), 180);
    g.setFooterSummaries({ui::SummaryItem{colName, ui::SummaryKind::Count,
                                          ui::NumberFormat::fixed(QStringLiteral("#,##0"), 0)}});
    pbGrid1->setShowGroupByBox(true);
    pbGrid1->setShowFooter(true);
    pbGrid1->applyArrangement();
    body->addWidget(pbGrid1, 1);

    auto* panel = new QWidget(this);
    auto* form = new QGridLayout(panel);
    edt_code = new QLineEdit(panel);
    edt_code->setObjectName(QStringLiteral("edt_code"));
    edt_code->setMaxLength(20);
    chb_fill = new QCheckBox(QStringLiteral("채움"), panel);
    chb_fill->setObjectName(QStringLiteral("chb_fill"));
    chb_fill->setChecked(true);
    edt_name = new QLineEdit(panel);
    edt_name->setObjectName(QStringLiteral("edt_name"));
    edt_name->setMaxLength(20);
    form->addWidget(new QLabel(QStringLiteral("*코드"), panel), 0, 0);
    form->addWidget(edt_code, 0, 1);
    form->addWidget(chb_fill, 0, 2);
    form->addWidget(new QLabel(QStringLiteral("*분류명"), panel), 1, 0);
    form->addWidget(edt_name, 1, 1, 1, 2);
    form->setRowStretch(2, 1);
    body->addWidget(panel);

    auto* side = new QVBoxLayout;
    masterentry::entryButtons(this, side, ac_new, ac_edt, ac_del, ac_sav, ac_cnc, ac_help);
    body->addLayout(side);
    root->addLayout(body, 1);

    connect(ac_new, &QPushButton::clicked, this, &TProductGroup_f::ac_newExecute);
    connect(ac_edt, &QPushButton::clicked, this, &TProductGroup_f::ac_edtExecute);
    connect(ac_sav, &QPushButton::clicked, this, &TProductGroup_f::ac_savExecute);
    connect(ac_del, &QPushButton::clicked, this, &TProductGroup_f::ac_delExecute);
    connect(ac_cnc, &QPushButton::clicked, this, &TProductGroup_f::ac_cncExecute);
    connect(ac_ext, &QPushButton::clicked, this, &QDialog::reject);
    connect(ac_print, &QPushButton::clicked, this, &TProductGroup_f::ac_printExecute);
    masterentry::wireSearch(
        edt_find, btn_find, btn_all, this, [this] { List_Find(); }, [this] { List_All(); });
    rows_ =
        masterentry::bindMasterList(this, pbGrid1, colNo, entry_, &TProductGroup_f::showRecord,
                                    &TProductGroup_f::clearPanel, &TProductGroup_f::ac_edtExecute);
    edt_code->installEventFilter(this);
    edt_name->installEventFilter(this);
}

TProductGroup_f::~TProductGroup_f() {
    if (ProductGroup_f == this) ProductGroup_f = nullptr;
}

void TProductGroup_f::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

bool TProductGroup_f::eventFilter(QObject* o, QEvent* e) {
    if (masterentry::isEnter(e)) {
        if (o == edt_name)
            ac_sav->setFocus();
        else
            focusNextChild();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void TProductGroup_f::FormShow() {
    iporsu = QStringLiteral("i");
    edt_find->clear();
    cmb_find->setCurrentIndex(0);
    orderbykey = settingsrow::text(dbmdl_f, QStringLiteral("ki_orderby"));
    Comp_Enabled_False();
    Comp_Clear();
    Res_Work_Btn();
    List_All();
}

void TProductGroup_f::setRow(int rec, const ProductGroupRow& r) {
    ui::GridData& g = pbGrid1->data();
    g.setNumber(rec, colNo, r.no);
    g.setText(rec, colCode, r.code);
    g.setText(rec, colName, r.name);
}

void TProductGroup_f::fill(const std::vector<ProductGroupRow>& rows) {
    listed_ = rows;
    pb_SelLine = masterentry::refill(pbGrid1, rows_, rows,
                                     [this](int rec, const ProductGroupRow& r) { setRow(rec, r); });
}

void TProductGroup_f::clearPanel() {
    pb_SelLine = -1;
    code.clear();
    Comp_Enabled_False();
    Comp_Clear();
    Res_Work_Btn();
}

bool TProductGroup_f::unsaved() const {
    return entry_.entering() && typed_.differs({edt_code, edt_name});
}

void TProductGroup_f::reject() {
    if (!ui::mayDiscard(unsaved())) return;
    QDialog::reject();
}

void TProductGroup_f::List_All() {
    lookup::guarded([this] { fill(store_.list(orderbykey)); });
}

void TProductGroup_f::List_Find() {
    // pb_name and pb_code are both twenty characters wide.
    lookup::search(edt_find->text(), lookup::kCodeBytes, [this](const QString& t) {
        fill(store_.list(orderbykey, t,
                         cmb_find->currentIndex() == 1 ? masterdata::ProductGroupSearch::Code
                                                       : masterdata::ProductGroupSearch::Name));
    });
}

void TProductGroup_f::focusRecord(int record) {
    pbGrid1->focusRecord(record);
}

void TProductGroup_f::setMode(Mode m) {
    entry_.setMode(m);
    // 저장 is off when idle, as in the other master forms.
    masterentry::enableButtons(entry_.buttons(), ac_new, ac_edt, ac_sav, ac_del);
}

void TProductGroup_f::Ins_Work_Btn() {
    setMode(Mode::New);
}
void TProductGroup_f::Edt_Work_Btn() {
    setMode(Mode::Editing);
}
void TProductGroup_f::Sel_Work_Btn() {
    setMode(Mode::Selected);
}
void TProductGroup_f::Res_Work_Btn() {
    setMode(Mode::Idle);
}

void TProductGroup_f::Comp_Enabled_True() {
    edt_code->setReadOnly(false);
    edt_name->setReadOnly(false);
}
void TProductGroup_f::Comp_Enabled_False() {
    edt_code->setReadOnly(true);
    edt_name->setReadOnly(true);
}
void TProductGroup_f::Comp_Clear() {
    no = 0;
    shownName_.clear();
    edt_code->clear();
    edt_name->clear();
}

void TProductGroup_f::pbGrid1CellClick(int record) {
    const ui::GridData& g = pbGrid1->data();
    if (record < 0 || record >= g.recordCount()) return;
    rows_->choose(record);
}

void TProductGroup_f::showRecord(int record) {
    const ui::GridData& g = pbGrid1->data();
    pb_SelLine = record;
    no = int(g.number(record, colNo));
    code = g.text(record, colCode);
    std::optional<ProductGroupRow> r;
    try {
        r = store_.read(no);
    } catch (const db::DbError& e) {
        ui::error(e.userText(), e.details());
    }
    // Another user deleted it meanwhile, or it could not be read: nothing to show.
    if (!r) {
        clearPanel();
        rows_->leave();
        return;
    }
    edt_code->setText(r->code);
    edt_name->setText(r->name);
    shownName_ = r->name;
    Comp_Enabled_False();
    Sel_Work_Btn();
}

void TProductGroup_f::ac_newExecute() {
    if (!ui::mayDiscard(unsaved())) return;
    // The next code starts from the focused row, else from the list's last row.
    const ui::GridData& g = pbGrid1->data();
    std::optional<QString> focused;
    if (g.recordCount() > 0) {
        int rec = pbGrid1->currentRecord();
        if (rec < 0 && !g.shownRows().empty()) rec = g.shownRows().back();
        if (rec >= 0) focused = g.text(rec, colCode);
    }
    iporsu = QStringLiteral("i");
    Comp_Enabled_True();
    Comp_Clear();
    Ins_Work_Btn();
    rows_->leave();
    try {
        edt_code->setText(nextcode::NextCode(dbmdl_f->Sale_Database1, dbmdl_f->List_Transaction1,
                                             nextcode::productGroup, focused,
                                             chb_fill->isChecked()));
    } catch (const db::DbError& e) {
        ui::error(e.userText(), e.details());
    }
    typed_.take({edt_code, edt_name});
    edt_name->setFocus();
}

void TProductGroup_f::ac_edtExecute() {
    if (no == 0) return;
    iporsu = QStringLiteral("s");
    Comp_Enabled_True();
    Edt_Work_Btn();
    typed_.take({edt_code, edt_name});
    edt_name->setFocus();
}

void TProductGroup_f::ac_cncExecute() {
    clearPanel();
    rows_->leave();
    ac_new->setFocus();
}

void TProductGroup_f::ac_savExecute() {
    ProductGroupRow row{no, edt_code->text(), edt_name->text()};
    const QString storedCode = text::ansiCut(row.code, masterdata::kGroupCodeBytes);
    const bool isNew = iporsu == u"i" && entry_.mode() == Mode::New;
    const bool isEdit = iporsu == u"s" && entry_.mode() == Mode::Editing;
    masterentry::SaveSteps s;
    s.requiredFilled = !row.code.isEmpty() && !row.name.isEmpty();
    s.requiredMessage = QStringLiteral(
        "입력해야 할 곳이 모두 입력되지 않았습니다.\n [*] 가 있는 곳은 모두 입력하여야 합니다.");
    s.texts = {row.code, row.name};
    s.duplicateMessage =
        QStringLiteral("코드 중복입니다.\n코드를 확인하시고 새로운 코드로 등록하십시오.");
    int newNo = 0;
    if (isNew) {
        s.duplicate = [&] { return store_.codeTaken(storedCode); };
        s.write = [&] { newNo = store_.insert(row); };
    } else if (isEdit) {
        if (storedCode != code) s.duplicate = [&] { return store_.codeTaken(storedCode); };
        s.write = [&] { store_.update(row); };
    }
    if (!isNew && !isEdit && s.requiredFilled) {
        Comp_Enabled_False();
        Res_Work_Btn();
        ac_new->setFocus();
        return;
    }
    const masterentry::Outcome o = entry_.save(s);
    if (o == masterentry::Outcome::Missing) {
        edt_name->setFocus();
        return;
    }
    if (o == masterentry::Outcome::Duplicate) {
        edt_code->setFocus();
        return;
    }
    if (o != masterentry::Outcome::Saved) return;
    if (isNew) no = newNo;
    ui::GridData& g = pbGrid1->data();
    if (const auto now = store_.read(no)) {
        const int rec =
            masterentry::writeRow(g, isNew, pb_SelLine, [&](int r) { setRow(r, *now); });
        if (isNew) {
            focusRecord(rec);
            pb_SelLine = rec;
        }
        code = now->code;
        shownName_ = now->name;
    }
    // The saved group stays shown, its row current when the list shows it.
    Comp_Enabled_False();
    setMode(rows_->showPanelRow() ? Mode::Selected : Mode::Idle);
    ac_new->setFocus();
}

void TProductGroup_f::ac_delExecute() {
    if (programState().permission_edit == u"N") {
        ui::information(QStringLiteral("삭제 권한이 없습니다."));
        return;
    }
    // A row moved to just before is the record deleted, never the one shown before it.
    rows_->settle();
    if (no == 0) return;
    if (!masterentry::confirmDelete(shownName_, QStringLiteral("분류를"))) return;
    try {
        store_.deleteGroup(no);
    } catch (const std::exception&) {
        return;
    }
    // The deleted group's own row, wherever the list now shows it.
    masterentry::removeRow(pbGrid1->data(), pbGrid1->data().findRecord(colNo, no));
    clearPanel();
    rows_->leave();
    ac_new->setFocus();
}

void TProductGroup_f::ac_printExecute() {
    masterentry::printList(pbGrid1->data(), main_f ? &landscapePrintStyle() : nullptr,
                           QStringLiteral("품목 분류 LIST"), this);
}

void TProductGroup_f::ac_excelscreenExecute() {
    masterentry::exportScreen(pbGrid1->data(), QStringLiteral("품목 분류 LIST"));
}

void TProductGroup_f::ac_excelexportExecute() {
    masterdata::exportForImport(QStringLiteral("품목 분류 관리"),
                                masterdata::productGroupSheet(listed_));
}

/*
 * Shows spreadsheet rows of master data in a modal window for checking and editing, then writes
 * them to the database. A profile drives it: the constructor builds one grid column per profile
 * column in the same order, so index i means the same column in the profile, the grid and a row.
 * The steps run from opening the template, through loading a chosen sheet into the grid, to
 * importing whatever the grid then holds, so edits made in between are what gets written. Reading
 * and writing are left to masterimport, whose failures are turned into messages here. The four
 * subclasses at the end supply a profile and a grid name, and keep a global pointer to the open
 * window.
 */
#include "masterdata/MasterImportWindow.h"

#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QVBoxLayout>
#include <memory>
#include <optional>

#include "common/data/IndexStatistics.h"
#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/lookup/CustomerQuery.h"
#include "common/program/ProgramState.h"
#include "common/progress/gauge.h"
#include "common/rights/WorkRights.h"
#include "common/window/WindowRegistry.h"
#include "masterdata/MasterExport.h"
#include "platform/os/OpenFile.h"
#include "platform/sheet/SheetReader.h"
#include "platform/ui/GridNavigator.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"
#include "shell/main/main.h"

// Null while no such window exists. A constructor points its variable at the new window, and the
// destructor resets it only if it still points there.
Tcustomer_import_f* customer_import_f = nullptr;
Tproduct_import_f* product_import_f = nullptr;
TProductGroupImport_f* ProductGroupImport_f = nullptr;
TAccountTitleImport_f* AccountTitleImport_f = nullptr;

namespace {

// The main window's own formats are used for 0 to 3 decimals. Without a main window, or for
// another count, a fixed format is built instead, so a caller gets a usable format either way.
ui::NumberFormat mainFormat(int decimals) {
    if (main_f) {
        switch (decimals) {
            case 0:
                return main_f->format_0;
            case 1:
                return main_f->format_1;
            case 2:
                return main_f->format_2;
            case 3:
                return main_f->format_3;
        }
    }
    return ui::NumberFormat::fixed(QStringLiteral("format_%1").arg(decimals), decimals);
}

// "0" .. "3" of a decimals setting; -1 for any other value (the column keeps its design).
int decimalsOf(const QString& setting) {
    // Exactly one digit is accepted: "2" gives 2, while an empty text, "10" or " 2" gives -1 and
    // leaves the column's format alone.
    if (setting.size() == 1 && setting[0] >= u'0' && setting[0] <= u'3')
        return setting[0].unicode() - u'0';
    return -1;
}

// Cuts the field's prefix up to and including the first underscore: "xx_code" becomes "code" and
// "xx_a_b" becomes "a_b". A name without an underscore is returned whole.
QString shortName(const QString& field) {
    const int u = field.indexOf(u'_');
    return u < 0 ? field : field.mid(u + 1);
}

QPushButton* stepButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumHeight(32);
    return b;
}

}  // namespace

// The profile is moved into profile_ before anything else is built, and the widgets below read it
// from there. Subclasses pass a finished profile, because the grid's columns are laid out once
// here and FormShow later changes only formats and captions.
TMasterImport_f::TMasterImport_f(masterimport::Profile profile, const QString& gridName,
                                 QWidget* parent)
    : QDialog(parent), profile_(std::move(profile)) {
    setWindowTitle(profile_.caption);
    setFixedSize(1016, 620);
    auto* root = new QVBoxLayout(this);

    auto* titleBar = new QWidget(this);
    titleBar->setAutoFillBackground(true);
    titleBar->setStyleSheet(QStringLiteral("background: white;"));
    auto* tb = new QHBoxLayout(titleBar);
    lab_title = new QLabel(profile_.title, titleBar);
    lab_title->setObjectName(QStringLiteral("lab_title"));
    QFont tf = lab_title->font();
    tf.setBold(true);
    tf.setPointSize(tf.pointSize() + 4);
    lab_title->setFont(tf);
    lab_note = new QLabel(profile_.note, titleBar);
    lab_note->setObjectName(QStringLiteral("lab_note"));
    lab_note->setStyleSheet(QStringLiteral("color: purple;"));
    AcExit = stepButton(titleBar, "AcExit", QStringLiteral("닫기"));
    tb->addWidget(lab_title);
    tb->addSpacing(12);
    tb->addWidget(lab_note, 1);
    tb->addWidget(AcExit);
    root->addWidget(titleBar);

    auto* steps = new QHBoxLayout;
    lab_barNote = new QLabel(profile_.barNote, this);
    lab_barNote->setObjectName(QStringLiteral("lab_barNote"));
    // The label exists even without a text, but is then hidden and left out of the layout. With a
    // note, the stretch sits between it and the buttons and pushes them to the right; without one,
    // the stretch after the buttons keeps them at the left.
    lab_barNote->setVisible(!profile_.barNote.isEmpty());
    if (!profile_.barNote.isEmpty()) {
        steps->addWidget(lab_barNote);
        steps->addStretch();
    }
    AcOpen = stepButton(this, "AcOpen", QStringLiteral("1. 편집할 Excel 문서 열기"));
    AcCall = stepButton(this, "AcCall", QStringLiteral("2. Excel Data 불러오기"));
    AcImport = stepButton(this, "AcImport", QStringLiteral("3. 쿼르반으로 넣기"));
    for (QPushButton* b : {AcOpen, AcCall, AcImport}) steps->addWidget(b);
    if (profile_.barNote.isEmpty()) steps->addStretch();
    root->addLayout(steps);

    auto* split = new QSplitter(Qt::Vertical, this);
    auto* gridBox = new QWidget(split);
    auto* gv = new QVBoxLayout(gridBox);
    gv->setContentsMargins(0, 0, 0, 0);
    grid = new ui::GridView(gridBox);
    grid->setObjectName(gridName);
    ui::GridData& g = grid->data();
    bool editable = false;
    // Columns must be added in profile order with none left out: fillGrid, gridRows and the import
    // address them by position.
    for (int i = 0; i < int(profile_.columns.size()); ++i) {
        const masterimport::Column& c = profile_.columns[i];
        ui::GridColumn col;
        // A column without a grid name of its own gets one composed from the grid's name, "TV1"
        // and the shortened field: field "xx_code" in grid "cuGrid1" becomes "cuGrid1TV1code".
        col.name = c.gridName.isEmpty() ? gridName + QStringLiteral("TV1") + shortName(c.name)
                                        : c.gridName;
        col.caption = c.caption;
        col.numeric = c.kind != masterimport::ValueKind::Text;
        // A width given by the profile wins. Otherwise a number gets 90, the name column 160 and
        // other text 100.
        col.width =
            c.width > 0 ? c.width : (col.numeric ? 90 : (i == profile_.nameColumn ? 160 : 100));
        editable = editable || c.editable;
        if (col.numeric) {
            col.alignment = Qt::AlignRight | Qt::AlignVCenter;
            // Decimals set in the profile win, 0 included, since only a negative value means
            // unset. An unset WholeNumber shows 0 decimals and the other numeric kinds show 3.
            col.format = mainFormat(c.decimals >= 0                                  ? c.decimals
                                    : c.kind == masterimport::ValueKind::WholeNumber ? 0
                                                                                     : 3);
            col.editor = ui::CellEditor::Number;
        } else {
            col.editor = ui::CellEditor::Text;
        }
        // This has to follow the choice above, since it overrides the editor picked by kind.
        if (!c.editable) col.editor = ui::CellEditor::None;
        g.addColumn(col);
    }
    std::vector<ui::SummaryItem> footer;
    if (profile_.countColumn >= 0)
        footer.push_back({profile_.countColumn, ui::SummaryKind::Count,
                          ui::NumberFormat::fixed(QStringLiteral("#,##0"), 0), false, QString(),
                          QStringLiteral(" 건")});
    if (profile_.sumColumn >= 0)
        footer.push_back({profile_.sumColumn, ui::SummaryKind::Sum,
                          ui::NumberFormat::fixed(QStringLiteral("#,##0"), 0)});
    // A column index of -1 in the profile means no such total. With neither a count nor a sum the
    // list is empty and the footer is hidden.
    g.setFooterSummaries(footer);
    grid->setShowFooter(!footer.empty());
    grid->setShowIndicator(true);
    grid->setShowGroupByBox(false);
    grid->applyArrangement();
    gv->addWidget(grid, 1);
    navigator = new ui::GridNavigator(grid, gridBox);
    navigator->setObjectName(QStringLiteral("navigator"));
    // A grid that is only looked at takes no new rows; its rows can still be deleted.
    navigator->btn_insert->setVisible(editable);
    gv->addWidget(navigator);
    mem_notice = new QPlainTextEdit(split);
    mem_notice->setObjectName(QStringLiteral("mem_notice"));
    mem_notice->setReadOnly(true);
    mem_notice->setStyleSheet(QStringLiteral("color: purple;"));
    mem_notice->setPlainText(profile_.instructions);
    mem_notice->setMinimumHeight(132);
    split->addWidget(gridBox);
    split->addWidget(mem_notice);
    split->setStretchFactor(0, 1);
    split->setSizes({420, 132});
    root->addWidget(split, 1);

    connect(AcOpen, &QPushButton::clicked, this, &TMasterImport_f::AcOpenExecute);
    // The lambda drops the button's checked flag and calls without a path, which makes
    // AcCallExecute ask for the file.
    connect(AcCall, &QPushButton::clicked, this, [this] { AcCallExecute(); });
    connect(AcImport, &QPushButton::clicked, this, &TMasterImport_f::AcImportExecute);
    connect(AcExit, &QPushButton::clicked, this, &TMasterImport_f::AcExitExecute);
}

TMasterImport_f::~TMasterImport_f() = default;

// The settings are applied on the first show only. shown_ is set before FormShow runs, so a
// further show event, even one arriving meanwhile, does not apply them again.
void TMasterImport_f::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (shown_) return;
    shown_ = true;
    FormShow();
}

// Adjusts the built columns to the shop's stored settings. Without a data module the formats and
// captions of the profile stay as they are.
void TMasterImport_f::FormShow() {
    setWindowTitle(profile_.caption);
    if (!dbmdl_f) return;
    // Quantities and prices show the decimals the preferences ask for.
    ui::GridData& g = grid->data();
    bool changed = false;
    for (int i = 0; i < int(profile_.columns.size()); ++i) {
        const QString& setting = profile_.columns[i].decimalsSetting;
        if (setting.isEmpty()) continue;
        const int decimals = decimalsOf(settingsrow::text(dbmdl_f, setting));
        if (decimals < 0) continue;
        g.column(i).format = mainFormat(decimals);
        changed = true;
    }
    // The sales prices bear the grade names the shop gave them (소매, 도매...).
    const QStringList grades = customerlookup::gradeCaptions(dbmdl_f);
    for (int i = 0; i < int(profile_.columns.size()); ++i) {
        const QString& name = profile_.columns[i].name;
        if (!name.startsWith(QStringLiteral("pr_outprice"))) continue;
        // The plain name is grade 0; otherwise the last letter counts from 'a', so a name ending
        // in "b" takes grade 1 and one ending in "c" grade 2. An index beyond the list yields an
        // empty caption, which the check below skips.
        const int grade = name == u"pr_outprice" ? 0 : name.back().unicode() - u'a';
        const QString caption = grades.value(grade).trimmed();
        if (caption.isEmpty() || g.column(i).caption == caption) continue;
        g.column(i).caption = caption;
        changed = true;
    }
    // One refresh after both loops is enough, and none is made when nothing differs from the
    // design.
    if (changed) g.refresh();
}

void TMasterImport_f::setBusy(bool busy) {
    for (QPushButton* b : {AcOpen, AcCall, AcImport}) b->setEnabled(!busy);
}

void TMasterImport_f::AcOpenExecute() {
    try {
        QString note;
        const QString path = masterdata::ensureTemplate(profile_, &note);
        if (!note.isEmpty()) ui::information(note);
        os::openFile(path);
    } catch (const std::exception&) {
        // As the shell's open, a template that cannot be made or opened says nothing.
    }
}

// Loads a workbook into the grid. A path that is given skips the file dialog; an empty one opens
// it, and cancelling there leaves the grid untouched. The rows are gathered in a local first, so
// the grid is replaced only after a full read or, where the window asks for it, by what a failed
// read leaves.
void TMasterImport_f::AcCallExecute(const QString& given) {
    QString path = given;
    if (path.isEmpty()) {
        // The folder is made beforehand so that the dialog has an existing place to start in.
        QDir().mkpath(masterdata::exceldataFolder());
        path = QFileDialog::getOpenFileName(
            this, QStringLiteral("Excel File"), masterdata::exceldataFolder(),
            QStringLiteral("Excel File;Excel 통합문서 (*.xls *.xlsx);;All Files (*)"));
        if (path.isEmpty()) return;
    }
    setBusy(true);
    masterimport::Loaded loaded;
    bool ok = false;
    try {
        std::optional<sheet::SheetTable> table;
        {
            // The file is unpacked and read on a thread of its own under the gauge: a large
            // workbook moves the gauge and never freezes the window.
            TGaugeScope gauge(100);
            // The reader reports a percentage while the gauge takes single steps, so the
            // difference is made up here: going from 10 to 13 gives three steps, and a repeated 13
            // gives none.
            int shown = 0;
            gauge.runInBackground([&] {
                table = sheet::readSheet(path, [&](int percent) {
                    for (; shown < percent; ++shown) gauge.step();
                });
            });
        }
        // A step per hundredth of the rows: painting the gauge for each of a million rows would
        // take longer than reading them.
        const int rows = std::max(0, table->rowCount() - 1);
        // At least 1, so that the division and the modulo below are defined for short sheets. With
        // 1000 rows a step comes every 10 rows and the gauge has 100; with 250 rows it comes every
        // 2 and the gauge has 125.
        const int perStep = std::max(1, rows / 100);
        TGaugeScope gauge((rows + perStep - 1) / perStep);
        int done = 0;
        loaded = loadRows(*table, [&] {
            if (++done % perStep == 0) gauge.step();
        });
        ok = true;
    } catch (const sheet::SheetError& e) {
        // A sheet that broke off in its rows leaves none of the file before it: the grid holds
        // no other file's rows either.
        if (e.row() > 0 && showsRowsReadBeforeFailure()) {
            setBusy(false);
            fillGrid({});
        }
        // A row above 0 means the reader broke off inside that row, so the message can name it.
        // Otherwise the file as a whole could not be read.
        ui::information(e.row() > 0
                            ? masterimport::loadErrorMessage(profile_, {e.row(), e.message()})
                            : masterimport::fileErrorMessage(profile_, e.message()));
    } catch (const masterimport::LoadFailure& f) {
        if (showsRowsReadBeforeFailure()) {
            // What was read stays in view, so that the grid never offers another file's rows.
            setBusy(false);
            fillGrid(f.readBefore.rows);
        }
        ui::information(masterimport::loadErrorMessage(profile_, f));
    } catch (const std::exception&) {
        // Memory running out on a huge sheet among them: the grid keeps what it had.
        ui::information(masterimport::fileErrorMessage(
            profile_, QStringLiteral("메모리가 부족하거나 예기치 않은 오류로 문서를 끝까지 읽지 "
                                     "못했습니다.")));
    }
    setBusy(false);
    // After a failure the message has been shown and the grid is already in its final state, so
    // the success path must not run.
    if (!ok) return;
    fillGrid(loaded.rows);
    ui::information(loadCompleteText());
}

masterimport::Loaded TMasterImport_f::loadRows(const sheet::SheetTable& table,
                                               const std::function<void()>& step) {
    return masterimport::load(profile_, table, step);
}

QString TMasterImport_f::loadCompleteText() const {
    return masterimport::loadCompleteMessage(profile_);
}

// Replaces the grid's records with the given rows; an empty list clears it. Going through a count
// of zero drops the earlier records before the new ones are made.
void TMasterImport_f::fillGrid(const std::vector<masterimport::Row>& rows) {
    ui::GridData& g = grid->data();
    g.beginUpdate();
    g.setRecordCount(0);
    g.setRecordCount(int(rows.size()));
    // A row may be shorter than the grid: the failing row of a broken load stops before its faulty
    // cell, and the cells beyond it are simply not set.
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < g.columnCount() && c < int(rows[r].size()); ++c) {
            if (g.column(c).numeric)
                g.setNumber(r, c, rows[r][c].toDouble());
            else
                g.setText(r, c, rows[r][c].toString());
        }
    g.endUpdate();
    // The customer sheet is wide: its columns take the width of what they hold.
    if (profile_.table == u"customer") {
        const QFontMetrics fm(grid->font());
        for (int c = 0; c < g.columnCount(); ++c) {
            int w = fm.horizontalAdvance(g.column(c).caption);
            for (int r = 0; r < g.recordCount(); ++r)
                w = std::max(w, fm.horizontalAdvance(g.displayText(r, c)));
            // 16 pixels are added to the widest text and the total is capped at 400: a text of 120
            // gives 136, one of 390 gives 400 instead of 406.
            g.setColumnWidth(c, std::min(w + 16, 400));
        }
        grid->applyArrangement();
    }
    if (!rows.empty()) grid->focusRecord(0);
}

// The reverse of fillGrid: builds rows in the profile's column order, with a double for a numeric
// column and a text for the others. A numeric cell left null, as in a newly added record, becomes
// 0.
std::vector<masterimport::Row> TMasterImport_f::gridRows() const {
    const ui::GridData& g = grid->data();
    std::vector<masterimport::Row> out(g.recordCount());
    for (int r = 0; r < g.recordCount(); ++r) {
        out[r].reserve(g.columnCount());
        for (int c = 0; c < g.columnCount(); ++c) {
            if (g.column(c).numeric)
                out[r].emplace_back(g.isNull(r, c) ? 0.0 : g.number(r, c));
            else
                out[r].emplace_back(g.text(r, c));
        }
    }
    return out;
}

void TMasterImport_f::AcImportExecute() {
    // An import adds rows (and changes those whose codes it meets): the entry right, asked before
    // the grid is read or anything is written.
    if (!workrights::mayInsert()) return;
    // A cell still being edited has to be stored first, or the rows read next would miss its new
    // value. If the grid refuses the value, the import stops here.
    if (!grid->commitEdit()) return;
    const std::vector<masterimport::Row> rows = gridRows();
    if (rows.empty()) {
        ui::information(QStringLiteral("입력할 데이터가 없습니다."));
        return;
    }
    // A minus opening stock is taken (a shop may start short), but never unasked, as the
    // product form asks: it moves the present stock with it. Nothing is written on No, and the
    // first such row is shown for correcting.
    if (const std::vector<int> minus = masterimport::minusOpeningStockRows(profile_, rows);
        !minus.empty() &&
        !ui::confirm(masterimport::minusOpeningStockQuestion(profile_, rows, minus))) {
        grid->focusRecord(minus.front());
        return;
    }
    setBusy(true);
    Written written;
    {
        // The inner block ends the gauge before a message is shown.
        TGaugeScope gauge(int(rows.size()));
        written = writeRows(rows, [&] { gauge.step(); });
    }
    setBusy(false);
    if (!written.ok) {
        ui::information(written.message);
        // The first record of what failed, from the top; the rows stay for correcting.
        const ui::GridData& g = grid->data();
        // Column 0 holds the code, so the failed row is found again by its text. When several
        // records share that code, the topmost gets the focus.
        for (int r = 0; r < g.recordCount(); ++r)
            if (g.text(r, 0) == written.focusText) {
                grid->focusRecord(r);
                break;
            }
        return;
    }
    // Committed: now the rows that were skipped, the notice, and the grid emptied.
    for (const QString& n : written.notices) ui::information(n);
    ui::information(written.message);
    // With the grid empty, a second press of the import button finds no rows instead of writing
    // the same ones again.
    grid->data().setRecordCount(0);
}

// Runs the import and turns its outcome into a Written: the completion text and the notices of
// skipped rows on success, or the error message and the failing code on an ImportFailure. It shows
// nothing itself; the caller does that once the gauge is gone.
TMasterImport_f::Written TMasterImport_f::writeRows(const std::vector<masterimport::Row>& rows,
                                                    const std::function<void()>& step) {
    Written w;
    try {
        const masterimport::Report report = masterimport::run(dbmdl_f, profile_, rows, step);
        // Many new rows change what the indexes select; the optimiser is told.
        if (report.inserted + report.updated >= datafile::kStatisticsAfterRows)
            datafile::refreshIndexStatistics(dbmdl_f);
        // Reached only after run has returned, which means the transaction was committed.
        w.ok = true;
        w.notices = report.notices;
        w.message = profile_.completion;
    } catch (const masterimport::ImportFailure& f) {
        w.message = masterimport::importErrorMessage(profile_, f);
        w.focusText = f.code;
    }
    return w;
}

// Opens a registered window by its class name, returns after it is closed, and gives false when
// the name is not registered. The registered class must derive from QDialog, because the created
// widget is cast to it without a check.
bool runImportWindow(const QString& className, QWidget* parent) {
    const windows::Registration* r = windows::find(className);
    if (!r) return false;
    std::unique_ptr<QWidget> w(r->create(parent));
    r->setInstance(w.get());
    ui::runModal(static_cast<QDialog*>(w.get()));
    // The registration is cleared while the window still exists, so it is not left pointing at a
    // deleted one. An instance registered by someone else in the meantime is kept.
    if (r->instance() == w.get()) r->setInstance(nullptr);
    return true;
}

// ---- the four profiles

Tcustomer_import_f::Tcustomer_import_f(QWidget* parent)
    : TMasterImport_f(masterimport::customerProfile(), QStringLiteral("cuGrid1"), parent) {
    setObjectName(QStringLiteral("customer_import_f"));
    // Set once the base constructor has built the window, so the global never points at one
    // without its grid and buttons.
    customer_import_f = this;
}
Tcustomer_import_f::~Tcustomer_import_f() {
    // If a second window was opened before this one went away, the global already belongs to the
    // second and must survive.
    if (customer_import_f == this) customer_import_f = nullptr;
}

// The grid name passed here also starts the names of columns to which the profile gives none, so
// changing it renames those columns as well.
Tproduct_import_f::Tproduct_import_f(QWidget* parent)
    : TMasterImport_f(masterimport::productProfile(), QStringLiteral("prGrid1"), parent) {
    setObjectName(QStringLiteral("product_import_f"));
    product_import_f = this;
}
Tproduct_import_f::~Tproduct_import_f() {
    if (product_import_f == this) product_import_f = nullptr;
}

TProductGroupImport_f::TProductGroupImport_f(QWidget* parent)
    : TMasterImport_f(masterimport::productGroupProfile(), QStringLiteral("piGrid1"), parent) {
    setObjectName(QStringLiteral("ProductGroupImport_f"));
    ProductGroupImport_f = this;
}
TProductGroupImport_f::~TProductGroupImport_f() {
    if (ProductGroupImport_f == this) ProductGroupImport_f = nullptr;
}

TAccountTitleImport_f::TAccountTitleImport_f(QWidget* parent)
    : TMasterImport_f(masterimport::accountTitleProfile(), QStringLiteral("acGrid1"), parent) {
    setObjectName(QStringLiteral("AccountTitleImport_f"));
    AccountTitleImport_f = this;
}
TAccountTitleImport_f::~TAccountTitleImport_f() {
    if (AccountTitleImport_f == this) AccountTitleImport_f = nullptr;
}

/*
 * Lets the user write a backup set into a folder or restore one picked from a list, and leaves the
 * copying itself to backuptool. The constructor lays out both pages and wires the buttons;
 * FormShow fills in the default folders. Either start button gathers its paths and hands a
 * function to runCopy, which locks the pages, shows the progress and returns an outcome to report.
 * The stop button reaches a running copy only through the flag stop_, which the work reads through
 * a callback.
 */
#include "companions/backup/backup_main.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/program/ProgramEnd.h"
#include "common/program/UserIni.h"
#include "common/progress/gauge.h"
#include "platform/ui/MessageBox.h"
#include "shell/datatools/BackupFolder.h"
#include "shell/datatools/BackupSet.h"
#include "shell/dialog/DialogParts.h"

Tbackup_main_f* backup_main_f = nullptr;

namespace {

// A folder edit with its browse button.
QWidget* folderRow(QLineEdit*& edit, QPushButton*& browse, const char* editName,
                   const char* browseName, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    edit = new QLineEdit(row);
    edit->setObjectName(QLatin1String(editName));
    browse = dialogparts::button(row, browseName, QStringLiteral("..."));
    browse->setFixedWidth(32);
    h->addWidget(edit);
    h->addWidget(browse);
    // The click handler holds the pointer itself rather than the reference parameter, so it does
    // not depend on the caller's variable after this function returns.
    QLineEdit* e = edit;
    QObject::connect(browse, &QPushButton::clicked, row, [e, row] {
        const QString d = QFileDialog::getExistingDirectory(
            row, QStringLiteral("폴더 선택"), userini::nativePath(e->text().trimmed()));
        // A cancelled dialog gives an empty string, and the edit then keeps its text.
        if (!d.isEmpty()) e->setText(QDir::toNativeSeparators(d));
    });
    return row;
}

// The folder typed in an edit, in one spelling: cleanPath drops a trailing or doubled slash, so
// that two paths can be compared as strings. A blank edit gives an empty string.
QString folderOf(const QLineEdit* edit) {
    const QString t = edit->text().trimmed();
    return t.isEmpty() ? QString() : QDir::cleanPath(userini::nativePath(t));
}

}  // namespace

Tbackup_main_f::Tbackup_main_f(QWidget* parent) : CompanionWindow(parent) {
    setObjectName(QStringLiteral("backup_main_f"));
    backup_main_f = this;
    setWindowTitle(QStringLiteral("Quorvan 데이터 백업/복원 마법사"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(438, 372);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 6);
    v->setSpacing(4);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(33);
    Panel1->setAutoFillBackground(true);
    QPalette pal = Panel1->palette();
    pal.setColor(QPalette::Window, Qt::white);
    Panel1->setPalette(pal);
    auto* ph = new QHBoxLayout(Panel1);
    ph->setContentsMargins(4, 3, 4, 3);
    Label7 = new QLabel(QStringLiteral("쿼르반 데이터 백업및 복원 마법사"), Panel1);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->setAlignment(Qt::AlignCenter);
    Label7->setStyleSheet(
        QStringLiteral("background: #808080; color: white; font-weight: bold; padding: 2px;"));
    btn_ext = dialogparts::button(Panel1, "btn_ext", QStringLiteral("종료"));
    ph->addWidget(Label7, 1);
    ph->addWidget(btn_ext);
    v->addWidget(Panel1);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    v->addWidget(PageControl1, 1);

    TabSheet1 = new QWidget(PageControl1);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    auto* rv = new QVBoxLayout(TabSheet1);
    rv->setContentsMargins(6, 6, 6, 6);
    auto* g1 = new QGroupBox(QStringLiteral("1. 복원할 데이터가 위치한 경로"), TabSheet1);
    (new QVBoxLayout(g1))
        ->addWidget(
            folderRow(JvDirectoryEdit1, btn_browse1, "JvDirectoryEdit1", "btn_browse1", g1));
    rv->addWidget(g1);
    auto* g2 = new QGroupBox(QStringLiteral("2. 복원할 데이터 선택"), TabSheet1);
    cxGrid1 = new QTableWidget(0, 2, g2);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setHorizontalHeaderLabels(
        {QStringLiteral("복원가능한 데이터"), QStringLiteral("파일 크기")});
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows are filled by index in ListBackupFiles. With sorting on, setting the name cell could
    // move the row before its size cell is set.
    cxGrid1->setSortingEnabled(false);
    cxGrid1->verticalHeader()->setDefaultSectionSize(20);
    cxGrid1->horizontalHeader()->setStretchLastSection(true);
    (new QVBoxLayout(g2))->addWidget(cxGrid1);
    rv->addWidget(g2, 1);
    auto* g3 = new QGroupBox(QStringLiteral("3. 복원된 데이터가 위치할 경로"), TabSheet1);
    auto* g3h = new QHBoxLayout(g3);
    g3h->addWidget(folderRow(JvDirectoryEdit2, btn_browse2, "JvDirectoryEdit2", "btn_browse2", g3),
                   1);
    btn_restore = dialogparts::button(g3, "btn_restore", QStringLiteral("복원시작"));
    g3h->addWidget(btn_restore);
    rv->addWidget(g3);
    PageControl1->addTab(TabSheet1, QStringLiteral("   복원   "));

    TabSheet2 = new QWidget(PageControl1);
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    auto* bv = new QVBoxLayout(TabSheet2);
    bv->setContentsMargins(6, 6, 6, 6);
    auto* g4 = new QGroupBox(QStringLiteral("1. 백업될 데이터가 위치할 드라이브"), TabSheet2);
    auto* g4v = new QVBoxLayout(g4);
    auto* g5 = new QGroupBox(QStringLiteral("2. 백업될 데이터가 위치할 폴더"), TabSheet2);
    auto* g5v = new QVBoxLayout(g5);
    backupFolder = new TBackupFolder(g5);
    // The drive box stands in the first group, the folder and its browse button in the second.
    g4v->addWidget(backupFolder->dcb_list);
    g5v->addWidget(backupFolder);
    bv->addWidget(g4);
    bv->addWidget(g5);
    bv->addStretch(1);
    auto* bh = new QHBoxLayout;
    bh->addStretch(1);
    btn_backup = dialogparts::button(TabSheet2, "btn_backup", QStringLiteral("백업시작"));
    bh->addWidget(btn_backup);
    bv->addLayout(bh);
    PageControl1->addTab(TabSheet2, QStringLiteral("   백업   "));

    // The stop button has its place from the start, on the left, away from the buttons that
    // start a copy: the second click of a double click must not land on it.
    auto* sh = new QHBoxLayout;
    sh->setContentsMargins(6, 0, 6, 0);
    btn_stop = dialogparts::button(this, "btn_stop", QStringLiteral("중지"));
    // A hidden widget normally gives up its place in the layout; the pages above would then change
    // height whenever a copy starts or ends.
    QSizePolicy keep = btn_stop->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    btn_stop->setSizePolicy(keep);
    btn_stop->setVisible(false);
    sh->addWidget(btn_stop);
    sh->addStretch(1);
    v->addLayout(sh);

    connect(btn_ext, &QPushButton::clicked, this, &Tbackup_main_f::btn_extClick);
    // Fires on typing, on the browse button's setText and on FormShow's, so the list needs no
    // other call when the folder changes.
    connect(JvDirectoryEdit1, &QLineEdit::textChanged, this,
            &Tbackup_main_f::JvDirectoryEdit1Change);
    connect(btn_restore, &QPushButton::clicked, this, &Tbackup_main_f::btn_restoreClick);
    connect(btn_backup, &QPushButton::clicked, this, &Tbackup_main_f::btn_backupClick);
    connect(btn_stop, &QPushButton::clicked, this, &Tbackup_main_f::btn_stopClick);
    // A double click only moves the focus to the restore button; the restore still needs that
    // button and the confirmation.
    connect(cxGrid1, &QTableWidget::cellDoubleClicked, this, [this] { btn_restore->setFocus(); });
}

Tbackup_main_f::~Tbackup_main_f() {
    // The global is cleared only if it still points here, so destroying an older window leaves a
    // newer one's pointer alone.
    if (backup_main_f == this) backup_main_f = nullptr;
}

// Puts the window back to its starting state: the restore page in front and the folders at their
// defaults, whatever was typed before.
void Tbackup_main_f::FormShow() {
    PageControl1->setCurrentWidget(TabSheet1);
    const QString sets = backupset::defaultFolder();
    backupFolder->setFolder(sets);
    JvDirectoryEdit1->setText(QDir::toNativeSeparators(sets));
    JvDirectoryEdit2->setText(QDir::toNativeSeparators(
        backuptool::defaultRestoreFolder(userini::iniPath(), backupset::computerName())));
    // The list follows the text; set once more in case the text did not change.
    ListBackupFiles(folderOf(JvDirectoryEdit1));
}

void Tbackup_main_f::JvDirectoryEdit1Change() {
    ListBackupFiles(folderOf(JvDirectoryEdit1));
}

void Tbackup_main_f::ListBackupFiles(const QString& folder) {
    // The chosen file stays chosen when the list is read again after a backup or a restore.
    const QTableWidgetItem* current =
        cxGrid1->currentRow() >= 0 ? cxGrid1->item(cxGrid1->currentRow(), 0) : nullptr;
    // The path is copied out now because setRowCount(0) below deletes the items, and current with
    // them.
    const QString chosen = current ? current->data(Qt::UserRole).toString() : QString();
    cxGrid1->setUpdatesEnabled(false);
    cxGrid1->setRowCount(0);
    const QList<backuptool::SetRow> rows = backuptool::listSets(folder);
    cxGrid1->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        auto* name = new QTableWidgetItem(rows[i].name);
        // The full path travels with the name cell: btn_restoreClick restores from it, and the
        // choice is found again by it. The cell's text is for display and for the question.
        name->setData(Qt::UserRole, rows[i].path);
        name->setToolTip(QDir::toNativeSeparators(rows[i].path));
        auto* size = new QTableWidgetItem(backuptool::sizeText(rows[i].size));
        size->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        cxGrid1->setItem(i, 0, name);
        cxGrid1->setItem(i, 1, size);
        // Matched by path, not by row number, since a new set can shift the rows. A set that is no
        // longer listed is not chosen again.
        if (!chosen.isEmpty() && rows[i].path == chosen) cxGrid1->setCurrentCell(i, 0);
    }
    cxGrid1->resizeColumnToContents(0);
    cxGrid1->setUpdatesEnabled(true);
}

// Locks the window, runs work through the gauge's runInBackground and unlocks the window again.
// The work gets two callbacks, one that advances the gauge and one that tells whether to stop; its
// result comes back through o, captured by reference.
backuptool::Outcome Tbackup_main_f::runCopy(int steps, const Work& work) {
    busy_ = true;
    // Cleared for each run, or a stop pressed during the last copy would end this one too.
    stop_ = false;
    // Disabling the tab widget disables everything on both pages. The stop button is a child of
    // the window itself and stays usable.
    PageControl1->setEnabled(false);
    btn_ext->setEnabled(false);
    // btn_stopClick leaves the button disabled, so it has to be enabled again for this run.
    btn_stop->setEnabled(true);
    btn_stop->setVisible(true);
    backuptool::Outcome o;
    {
        // The inner block ends the gauge's scope before the controls below are given back.
        TGaugeScope progress(steps);
        try {
            progress.runInBackground(
                [&] {
                    o = work([&progress] { progress.step(); },
                             [this] {
                                 // The stop button, or the end the system asks for.
                                 return stop_.load() || programend::endedBySignal();
                             });
                },
                btn_stop);
        } catch (const std::exception& e) {
            // Whatever the work had put into o is dropped. Catching the exception here also lets
            // the lines below run, so the window takes input again after an error.
            o = {};
            o.message = QStringLiteral("작업 중 오류가 발생했습니다.");
            o.details = QString::fromLocal8Bit(e.what());
        }
    }
    btn_stop->setVisible(false);
    PageControl1->setEnabled(true);
    btn_ext->setEnabled(true);
    busy_ = false;
    return o;
}

void Tbackup_main_f::btn_backupClick() {
    if (busy_) return;
    const QString folder = backupFolder->folder();
    // A bare "." is treated like no folder at all.
    if (folder.isEmpty() || folder == QStringLiteral(".")) {
        ui::information(QStringLiteral("백업할 폴더를 선택하십시오."));
        return;
    }
    const backuptool::Location loc =
        backuptool::localDataFile(userini::iniPath(), backupset::computerName());
    // A message means that no data file was settled on, so loc.dataFile is not used.
    if (!loc.message.isEmpty()) {
        ui::information(QStringLiteral("백업실패...\n") + loc.message);
        return;
    }
    const backupset::Sources src{loc.dataFile, userini::iniPath()};
    // Cleaned the same way as in folderOf, which the comparison after the copy relies on.
    const QString target = QDir::cleanPath(userini::nativePath(folder));
    const backuptool::Outcome o = runCopy(
        backupset::copySteps(src), [&](const backupset::Step& step, const backupset::Stop& stop) {
            return backuptool::backup(src, target, QDate::currentDate(), step, stop);
        });
    // Success and a stop by the user each bring a message that stands alone; only a failure gets
    // the heading and the details.
    if (o.ok || o.cancelled)
        ui::information(o.message);
    else
        ui::information(QStringLiteral("백업실패... 확인후 다시 시도하십시오.\n") + o.message,
                        o.details);
    // The restore page is read again only if it shows the folder just written to, whatever the
    // outcome. With another folder there, its list is unaffected.
    if (folderOf(JvDirectoryEdit1) == target) ListBackupFiles(target);
}

void Tbackup_main_f::btn_restoreClick() {
    if (busy_) return;
    const int row = cxGrid1->currentRow();
    // currentRow is -1 when no row is current, which ends in the same request to choose as a
    // missing item.
    const QTableWidgetItem* item = row >= 0 ? cxGrid1->item(row, 0) : nullptr;
    if (!item) {
        ui::information(QStringLiteral("복원할 데이터를 목록에서 선택하십시오."));
        return;
    }
    const QString name = item->text();
    const QString path = item->data(Qt::UserRole).toString();
    if (!ui::confirm(QStringLiteral("다시 한번 확인하시고 복원 작업을 진행하십시오.\n\n"
                                    "지금 복원을 진행하시면 현재 입력된 자료는 선택된 복원 "
                                    "데이터(%1)로 변경됩니다.\n"
                                    "지금 선택한 데이터로 복원을 진행 하시겠습니까?")
                         .arg(name))) {
        ui::information(QStringLiteral("복원이 취소 되었습니다."));
        return;
    }
    // One object serves both calls: steps() sizes the gauge before the copy, and run() then does
    // the work.
    backuptool::Restore restore(path, folderOf(JvDirectoryEdit2), userini::iniPath());
    const QDateTime now = QDateTime::currentDateTime();
    const backuptool::Outcome o =
        runCopy(restore.steps(), [&](const backupset::Step& step, const backupset::Stop& stop) {
            return restore.run(now, step, stop);
        });
    if (o.ok || o.cancelled)
        ui::information(o.message);
    else
        ui::information(QStringLiteral("복원실패...\n") + o.message, o.details);
    // Runs after success, stop and failure alike; the restored set stays chosen through its path.
    ListBackupFiles(folderOf(JvDirectoryEdit1));
}

// Only raises the flag: the copy ends when the work next asks, and runCopy returns after that.
// stopWork() comes here too. Disabling the button shows that the request was taken.
void Tbackup_main_f::btn_stopClick() {
    stop_ = true;
    btn_stop->setEnabled(false);
}

// Takes the same close event as the title bar's close button, so both ways out are handled alike.
void Tbackup_main_f::btn_extClick() {
    close();
}

/*
 * Builds and wires the widgets the master windows have in common, and writes, removes, prints and
 * exports the rows of their lists. The functions keep no state of their own: the builders hand
 * widgets back through the caller's pointer references or as their return value, so a window's
 * members are filled before it connects to them. wireSearch and bindList make their connections
 * here, while the menu actions and the entry buttons are left for the window to connect. Row
 * changes are bracketed by beginUpdate and endUpdate, and the print and the screen export ask for
 * the report right before anything else.
 */
#include "common/entry/MasterFrame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>

#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/grid/GridExcelExport.h"
#include "common/grid/PrintPreview.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Widgets.h"

namespace masterentry {

// The business name is written into the caller's own style, so its footer stays changed after the
// call. No report right is asked for here, unlike in printList.
print::PrintedDocument listDocument(const ui::GridData& grid, TPrintStyle& style,
                                    const QString& title) {
    style.footerCenter = settingsrow::text(dbmdl_f, QStringLiteral("my_name"));
    return printpreview::gridDocument(grid, style, title, {}, style.page);
}

// The business name goes to GridPrint as an argument of its own, and the style's footer is not set
// here as listDocument does.
void printList(const ui::GridData& grid, TPrintStyle* style, const QString& title,
               QWidget* parent) {
    if (!reportright::mayReport(reportright::Tell::Information)) return;
    if (!style) return;
    printpreview::GridPrint(grid, *style, title,
                            settingsrow::text(dbmdl_f, QStringLiteral("my_name")), {}, parent);
}

void exportScreen(const ui::GridData& grid, const QString& title, reportright::Tell how) {
    if (!reportright::mayReport(how)) return;
    gridexport::GridExcelExport(grid, title);
}

// The stretch between `left` and the buttons takes the spare width, which keeps the two at
// opposite ends. The strip is made without a parent and belongs to `root` once it is added.
void addStrip(QBoxLayout* root, QWidget* left, const QList<QPushButton*>& buttons) {
    auto* strip = new QHBoxLayout;
    strip->addWidget(left);
    strip->addStretch(1);
    for (QPushButton* b : buttons) strip->addWidget(b);
    root->addLayout(strip);
}

QLabel* titleStrip(QWidget* window, QBoxLayout* root, const QString& title,
                   const QList<QPushButton*>& buttons) {
    QLabel* label = ui::titleLabel(title, window);
    addStrip(root, label, buttons);
    return label;
}

QLineEdit* lineEdit(QWidget* parent, const char* name, int maxLength) {
    return ui::lineEdit(parent, QString::fromLatin1(name), maxLength);
}

// Both pointers are overwritten. The box is checked before the caller can connect to it, so the
// starting value sets off none of the window's handlers.
void codeFields(QWidget* panel, QLineEdit*& code, QCheckBox*& fill) {
    code = lineEdit(panel, "edt_code", 20);
    fill = new QCheckBox(QStringLiteral("채움"), panel);
    fill->setObjectName(QStringLiteral("chb_fill"));
    fill->setChecked(true);
}

namespace {

// `s` is const, but its members are references to pointers: assigning through them sets the
// window's own members.
QGroupBox* findGroup(QWidget* window, const QStringList& fields, const SearchStrip& s) {
    auto* gFind = new QGroupBox(QStringLiteral("찾기"), window);
    auto* hf = new QHBoxLayout(gFind);
    s.text = new QLineEdit(gFind);
    s.text->setObjectName(QStringLiteral("edt_find"));
    s.field = new QComboBox(gFind);
    s.field->setObjectName(QStringLiteral("cmb_find"));
    s.field->addItems(fields);
    s.find = ui::button(gFind, "btn_find", QStringLiteral("찾기"));
    s.all = ui::button(gFind, "btn_all", QStringLiteral("모두"));
    // The stretch factor gives the text box the spare width; the field list and the buttons keep
    // their natural size.
    hf->addWidget(s.text, 1);
    hf->addWidget(s.field);
    hf->addWidget(s.find);
    hf->addWidget(s.all);
    return gFind;
}

}  // namespace

QRadioButton* radio(QWidget* parent, const char* name, const QString& caption) {
    auto* r = new QRadioButton(caption, parent);
    r->setObjectName(QString::fromLatin1(name));
    return r;
}

void searchStrip(QWidget* window, QBoxLayout* root, const QStringList& fields,
                 const SearchStrip& into) {
    root->addWidget(findGroup(window, fields, into));
}

// Of the three groups only the search takes spare width. The radio buttons exclude one another
// because they share gView as parent, so one moved to another parent would leave the set.
void searchStrip(QWidget* window, QBoxLayout* root, const QStringList& fields,
                 const SearchStrip& into, const UseCaptions& use, const UseStrip& s) {
    auto* strip = new QHBoxLayout;
    QGroupBox* gFind = findGroup(window, fields, into);
    auto* gView = new QGroupBox(QStringLiteral("보기"), window);
    auto* hv = new QHBoxLayout(gView);
    s.inUse = radio(gView, "rdo_in", use.inUse);
    s.outOfUse = radio(gView, "rdo_out", use.outOfUse);
    s.every = radio(gView, "rdo_inout", QStringLiteral("모두"));
    s.inUse->setChecked(true);
    for (QRadioButton* r : {s.inUse, s.outOfUse, s.every}) hv->addWidget(r);
    auto* gManage = new QGroupBox(QStringLiteral("관리"), window);
    auto* hm = new QHBoxLayout(gManage);
    s.move = ui::button(gManage, "btn_inout", use.move);
    hm->addWidget(s.move);
    strip->addWidget(gFind, 1);
    strip->addWidget(gView);
    strip->addWidget(gManage);
    root->addLayout(strip);
}

// The menu is a child of the button and is deleted with it; setMenu alone takes no ownership. The
// caller gets the three actions unconnected.
ExcelMenu excelMenu(QPushButton* excel, const QString& importCaption) {
    ExcelMenu m;
    m.menu = new QMenu(excel);
    QMenu* exportMenu = m.menu->addMenu(QStringLiteral("내보내기"));
    m.screen = exportMenu->addAction(QStringLiteral("화면"));
    m.forImport = exportMenu->addAction(QStringLiteral("가져오기용"));
    m.import = m.menu->addAction(importCaption);
    excel->setMenu(m.menu);
    return m;
}

namespace {

// `help` points to the caller's pointer, or is null for a column without that button. The order of
// `keys` is the order from top to bottom, so one list sets both the shortcuts and the layout.
void addEntryButtons(QWidget* window, QBoxLayout* column, QPushButton*& add, QPushButton*& edit,
                     QPushButton*& del, QPushButton*& save, QPushButton*& cancel,
                     QPushButton** help) {
    add = ui::button(window, "ac_new", QStringLiteral("등록"));
    edit = ui::button(window, "ac_edt", QStringLiteral("수정"));
    del = ui::button(window, "ac_del", QStringLiteral("삭제"));
    save = ui::button(window, "ac_sav", QStringLiteral("저장"));
    cancel = ui::button(window, "ac_cnc", QStringLiteral("취소"));
    std::vector<std::pair<QPushButton*, Qt::Key>> keys = {{add, Qt::Key_F2},
                                                          {edit, Qt::Key_F3},
                                                          {del, Qt::Key_F4},
                                                          {save, Qt::Key_F5},
                                                          {cancel, Qt::Key_F6}};
    // Help is appended last and so stands below 취소, although its key is F1.
    if (help) {
        *help = ui::button(window, "ac_help", QStringLiteral("도움말"));
        keys.push_back({*help, Qt::Key_F1});
    }
    // Qt does not fire the shortcut of a disabled button, so enabling and disabling the buttons by
    // mode governs the keys as well.
    for (auto [b, k] : keys) {
        b->setShortcut(QKeySequence(k));
        column->addWidget(b);
    }
    column->addStretch();
}

}  // namespace

// Passes the address of the caller's pointer, which is never null, so this form always makes the
// help button.
void entryButtons(QWidget* window, QBoxLayout* column, QPushButton*& add, QPushButton*& edit,
                  QPushButton*& del, QPushButton*& save, QPushButton*& cancel, QPushButton*& help) {
    addEntryButtons(window, column, add, edit, del, save, cancel, &help);
}

void entryButtons(QWidget* window, QBoxLayout* column, QPushButton*& add, QPushButton*& edit,
                  QPushButton*& del, QPushButton*& save, QPushButton*& cancel) {
    addEntryButtons(window, column, add, edit, del, save, cancel, nullptr);
}

// The type is tested first because the cast holds only for a key event. A key release does not
// count, so one keystroke is seen once.
bool isEnter(const QEvent* e) {
    if (e->type() != QEvent::KeyPress) return false;
    const int key = static_cast<const QKeyEvent*>(e)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// `context` bounds the connections: once it is destroyed the callbacks are no longer called, so it
// should live no longer than what they capture.
void wireSearch(QLineEdit* box, QPushButton* find, QPushButton* all, QObject* context,
                const std::function<void()>& search, const std::function<void()>& listAll) {
    QObject::connect(find, &QPushButton::clicked, context, search);
    QObject::connect(all, &QPushButton::clicked, context, listAll);
    QObject::connect(box, &QLineEdit::returnPressed, context, search);
}

ListBinding* bindList(ui::GridView* grid, int keyColumn, const MasterEntry& entry,
                      ListBinding::Panel panel, QWidget* window,
                      const std::function<void()>& edit) {
    auto* rows = new ListBinding(grid, keyColumn, entry, std::move(panel), window);
    QObject::connect(grid->treeView(), &QTreeView::doubleClicked, window,
                     [grid, rows, edit](const QModelIndex&) {
                         // The pending row move is settled before the current record is read, so
                         // that edit starts on the row just double-clicked. With no record current
                         // (a negative number) edit is not called.
                         rows->settle();
                         if (grid->currentRecord() >= 0) edit();
                     });
    return rows;
}

// With `append` the `record` argument is ignored. An edited record that has no row comes in as -1:
// `set` is then not called and -1 is returned.
int writeRow(ui::GridData& g, bool append, int record, const std::function<void(int record)>& set) {
    g.beginUpdate();
    const int rec = append ? g.appendRecord() : record;
    if (rec >= 0 && rec < g.recordCount()) set(rec);
    g.endUpdate();
    return rec;
}

bool confirmDelete(const QString& name, const QString& nounWithParticle) {
    return ui::confirm(deleteQuestion(name, nounWithParticle));
}

// Cell values move up over the removed row, from the top down so that each row is read before it
// is overwritten. With four rows and record 1, row 2 is copied into row 1 and row 3 into row 2.
// Record numbers held for rows after the removed one are one too high afterwards.
void removeRow(ui::GridData& g, int record) {
    if (record < 0 || record >= g.recordCount()) return;
    // The rows after it are copied down one.
    g.beginUpdate();
    for (int i = record; i + 1 < g.recordCount(); ++i)
        for (int c = 0; c < g.columnCount(); ++c) g.setValue(i, c, g.value(i + 1, c));
    // The last row is by now a duplicate of the one before it, or is itself the removed row, so
    // cutting the count by one drops the right row in both cases.
    g.setRecordCount(g.recordCount() - 1);
    g.endUpdate();
}

}  // namespace masterentry

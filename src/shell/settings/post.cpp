/*
 * Runs a dialog with two tabs that looks up postcodes in two separate address databases and hands
 * the chosen one to the form that asked. The first show opens both databases; a find button or
 * Enter turns the combo box index into a statement and a byte limit, and the shared search fills
 * that tab's grid. A pick reads the current grid row, joins its address parts, closes the dialog
 * and calls the target registered under the program state's ch tag. Closing by any button releases
 * the queries, transactions and connections, so a pick must take its texts from the grid, not from
 * a query.
 */
#include "shell/settings/post.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

#include "common/data/DataAccount.h"
#include "common/data/dbmdl.h"
#include "common/lookup/SearchBox.h"
#include "common/program/ProgramState.h"
#include "common/program/UserIni.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"

Tpost_f* post_f = nullptr;

namespace postal {

namespace {
// Built on first call, so registration does not depend on the order in which static objects are
// initialised. The map does not own its pointers: a form has to unregister before it is destroyed,
// or target() would return a dangling pointer.
QHash<QString, PostalTarget*>& targets() {
    static QHash<QString, PostalTarget*> t;
    return t;
}

// Trims each part before testing it, so a part of blanks adds no double space: {"A ", "  ", "B"}
// becomes "A B". If every part is blank the result is empty.
QString joinNonEmpty(const QStringList& parts) {
    QStringList kept;
    for (const QString& p : parts) {
        const QString t = p.trimmed();
        if (!t.isEmpty()) kept << t;
    }
    return kept.join(u' ');
}
}  // namespace

// A second registration under the same tag replaces the first, so the newest form receives the
// address.
void registerTarget(const QString& ch, PostalTarget* target) {
    targets().insert(ch, target);
}

void unregisterTarget(const QString& ch, PostalTarget* target) {
    if (targets().value(ch) == target) targets().remove(ch);
}

PostalTarget* target(const QString& ch) {
    // Gives nullptr for a tag nobody registered; deliver() relies on that.
    return targets().value(ch);
}

QString lotDatabasePath() {
    return userini::nativePath(QStringLiteral("C:\\Quorvan\\data\\post.idb"));
}
QString roadDatabasePath() {
    return userini::nativePath(QStringLiteral("C:\\Quorvan\\data\\sZipCode.idb"));
}

QString lotSearchSql(int field) {
    // The order must match the items given to cmb_find in the constructor and the widths in
    // lotSearchBytes(), since the combo box index selects from all three.
    static const char* const columns[] = {"z_do", "z_si",      "z_dong",
                                          "z_li", "z_bilding", "z_zipcode"};
    // An index outside 0 to 5, such as the -1 of a combo box without a choice, falls back to
    // z_dong. Index 1 gives "where z_si like :n1". Only names from this fixed table enter the
    // statement text; the user's text is bound separately.
    const int i = field >= 0 && field < 6 ? field : 2;
    return QStringLiteral("select * from post\nwhere %1 like :n1").arg(QLatin1String(columns[i]));
}

int lotSearchBytes(int field) {
    static const int widths[] = {20, 20, 30, 30, 70, 7};
    // Uses the same fallback index as lotSearchSql(), so the limit belongs to the column that is
    // really searched.
    return widths[field >= 0 && field < 6 ? field : 2];
}

int roadSearchBytes(int field) {
    static const int widths[] = {22, 18, 14, 12, 12, 7};
    return widths[field >= 0 && field < 6 ? field : 0];
}

QString roadSearchSql(int field) {
    // Follows the item order of cmb_Nfind, which differs from the column order of the grid: here
    // doro comes first, while kRoadColumns starts with the postcode. The fallback is index 0, as
    // in roadSearchBytes().
    static const char* const columns[] = {"doro", "gu", "sido", "dong", "li", "zcode"};
    const int i = field >= 0 && field < 6 ? field : 0;
    return QStringLiteral("select * from zipcode\nwhere %1 like :n1")
        .arg(QLatin1String(columns[i]));
}

QString lotAddress(const QString& zDo, const QString& zSi, const QString& zDong, const QString& zLi,
                   const QString& zBilding) {
    return joinNonEmpty({zDo, zSi, zDong, zLi, zBilding});
}

QString roadAddress(const QString& sido, const QString& gu, const QString& doro) {
    return joinNonEmpty({sido, gu, doro});
}

}  // namespace postal

namespace {

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // Buttons in a QDialog are auto-default, so Enter could press one of them; here eventFilter()
    // decides what Enter does.
    b->setAutoDefault(false);
    return b;
}

struct PostColumn {
    const char* caption;
    int width;  // 0: kept for the pick, not shown
};

// Pairs the captions with fields by position, so fields needs at least as many entries as columns.
// The field names, in lower case, become the grid's column names.
ui::GridView* grid(QWidget* parent, const char* name, std::initializer_list<PostColumn> columns,
                   const QStringList& fields) {
    auto* g = new ui::GridView(parent);
    g->setObjectName(QLatin1String(name));
    g->setShowGroupByBox(false);
    g->setShowFooter(false);
    g->setShowIndicator(false);
    int i = 0;
    for (const PostColumn& c : columns) {
        ui::GridColumn col;
        col.name = fields.at(i++).toLower();
        col.caption = QString::fromUtf8(c.caption);
        // A hidden column still gets a width of 80, and customisable is off so that it is not
        // offered to the user. It stays in the grid data, where PickLotAddress() reads it by
        // index.
        col.width = c.width > 0 ? c.width : 80;
        col.visible = c.width > 0;
        col.customisable = c.width > 0;
        g->data().addColumn(col);
    }
    g->applyArrangement();
    g->treeView()->setRootIsDecorated(false);
    return g;
}

// Positions matter: search() writes field c into grid column c, and PickRoadAddress() reads 0 as
// the postcode and 1 to 3 as the address parts. Reordering this list means changing the captions
// and the pick too.
const QStringList kRoadColumns = {QStringLiteral("ZCODE"), QStringLiteral("SIDO"),
                                  QStringLiteral("GU"),    QStringLiteral("DORO"),
                                  QStringLiteral("DONG"),  QStringLiteral("LI")};
// PickLotAddress() skips the whole address at index 1 and builds its line from the parts at 2 to
// 6.
const QStringList kLotColumns = {QStringLiteral("Z_ZIPCODE"), QStringLiteral("Z_ADDR"),
                                 QStringLiteral("Z_DO"),      QStringLiteral("Z_SI"),
                                 QStringLiteral("Z_DONG"),    QStringLiteral("Z_LI"),
                                 QStringLiteral("Z_BILDING")};

}  // namespace

// The data module is taken from the global once, here. It may be null: the dialog then still
// opens, but the database work is skipped by the checks on dm_.
Tpost_f::Tpost_f(QWidget* parent) : QDialog(parent), dm_(dbmdl_f) {
    setObjectName(QStringLiteral("post_f"));
    post_f = this;
    setWindowTitle(QStringLiteral("우편번호 찾기"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(640, 460);
    auto* layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1);

    // Builds one tab and stores the new widgets in the members passed by reference. The grid comes
    // in ready-made and by value, so both grids must exist before the calls below; adding it to
    // the layout moves it from the dialog to the tab.
    auto makeTab = [this](QWidget*& tab, const char* tabName, const QString& caption,
                          QComboBox*& combo, const char* comboName, const QStringList& items,
                          QLineEdit*& edit, const char* editName, QPushButton*& find,
                          const char* findName, QPushButton*& choose, const char* chooseName,
                          QPushButton*& close, const char* closeName, ui::GridView* table) {
        tab = new QWidget(PageControl1);
        tab->setObjectName(QLatin1String(tabName));
        PageControl1->addTab(tab, caption);
        auto* v = new QVBoxLayout(tab);
        auto* row = new QHBoxLayout;
        combo = new QComboBox(tab);
        combo->setObjectName(QLatin1String(comboName));
        combo->addItems(items);
        edit = new QLineEdit(tab);
        edit->setObjectName(QLatin1String(editName));
        find = button(tab, findName, QStringLiteral("찾기"));
        choose = button(tab, chooseName, QStringLiteral("선택"));
        close = button(tab, closeName, QStringLiteral("닫기"));
        row->addWidget(combo);
        row->addWidget(edit, 1);
        row->addWidget(find);
        row->addWidget(choose);
        row->addWidget(close);
        v->addLayout(row);
        v->addWidget(table, 1);
        edit->installEventFilter(this);
        table->treeView()->installEventFilter(this);
        connect(close, &QPushButton::clicked, this, &QDialog::reject);
    };
    NGrid = grid(
        this, "NGrid",
        {{"우편번호", 70}, {"시도", 100}, {"군구", 90}, {"도로명", 150}, {"동", 80}, {"리", 60}},
        kRoadColumns);
    // The lot-number grid shows postcode and whole address; the parts stay for the pick.
    Grid = grid(this, "Grid",
                {{"우편번호", 90},
                 {"주소", 480},
                 {"시도", 0},
                 {"시군구", 0},
                 {"읍면동", 0},
                 {"리", 0},
                 {"건물", 0}},
                kLotColumns);
    makeTab(TabSheet1, "TabSheet1", QStringLiteral("도로명 주소"), cmb_Nfind, "cmb_Nfind",
            {QStringLiteral("도로명"), QStringLiteral("군구"), QStringLiteral("시도"),
             QStringLiteral("동"), QStringLiteral("리"), QStringLiteral("우편번호")},
            edt_Nfind, "edt_Nfind", btn_Nfind, "btn_Nfind", btn_Nchoo, "btn_Nchoo", btn_Next,
            "btn_Next", NGrid);
    makeTab(TabSheet2, "TabSheet2", QStringLiteral("지번 주소"), cmb_find, "cmb_find",
            {QStringLiteral("시도"), QStringLiteral("시군구"), QStringLiteral("읍면동"),
             QStringLiteral("리"), QStringLiteral("건물"), QStringLiteral("우편번호")},
            edt_find, "edt_find", btn_find, "btn_find", btn_choo, "btn_choo", btn_ext, "btn_ext",
            Grid);

    connect(btn_Nfind, &QPushButton::clicked, this, &Tpost_f::btn_NfindClick);
    connect(btn_find, &QPushButton::clicked, this, &Tpost_f::btn_findClick);
    connect(btn_Nchoo, &QPushButton::clicked, this, &Tpost_f::PickRoadAddress);
    connect(btn_choo, &QPushButton::clicked, this, &Tpost_f::PickLotAddress);
    connect(NGrid->treeView(), &QTreeView::doubleClicked, this, &Tpost_f::PickRoadAddress);
    connect(Grid->treeView(), &QTreeView::doubleClicked, this, &Tpost_f::PickLotAddress);
}

Tpost_f::~Tpost_f() {
    // A newer dialog may have taken over the global pointer, which then must stay.
    if (post_f == this) post_f = nullptr;
    // Covers a dialog destroyed without passing through done().
    disconnectAll();
}

void Tpost_f::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Qt also sends show events when a minimised window is restored; without the flag that would
    // clear the search texts and reopen both databases.
    if (!shown_) FormShow();
}

void Tpost_f::FormShow() {
    shown_ = true;
    PageControl1->setCurrentWidget(TabSheet1);
    edt_find->clear();
    edt_Nfind->clear();
    // Item 2 is z_dong and item 0 on the other tab is doro, the same columns the statement
    // builders fall back to.
    cmb_find->setCurrentIndex(2);
    cmb_Nfind->setCurrentIndex(0);
    if (!dm_) return;
    // Each address database stands alone: one missing leaves the other tab working.
    auto open = [](db::Database* database, db::Transaction* transaction, const QString& path,
                   const QString& failure) {
        try {
            // A transaction left open is ended before its database closes, and the path is set
            // while the connection is down. The account is applied after the path and before
            // connect().
            if (transaction->inTransaction()) transaction->rollback();
            database->close();
            database->databaseName = path;
            dataaccount::apply(*database);
            database->connect();
            transaction->defaultDatabase = database;
            transaction->startTransaction();
        } catch (const std::exception&) {
            // Drops a connection that came up before a later step failed, so that search() sees
            // the database as not connected and reports it instead of querying.
            database->close();
            ui::information(failure);
        }
    };
    open(dm_->Post_Database1, dm_->Post_Transaction1, postal::lotDatabasePath(),
         QStringLiteral("지번 우편번호 파일과 연결되지 않았습니다. 이 메세지는 지번 우편번호 "
                        "관련 부분만 유효합니다."));
    open(dm_->NPost_Database1, dm_->NPost_Transaction1, postal::roadDatabasePath(),
         QStringLiteral("도로명 우편번호 파일과 연결되지 않았습니다. 이 메세지는 도로명 우편번호 "
                        "관련 부분만 유효합니다."));
}

// Shared by both tabs. The text goes to lookup::search, which calls the lambda to run the query;
// its result decides whether the new rows are kept.
void Tpost_f::search(db::Database* database, db::Query* query, const QString& sql,
                     const QString& find, int columnBytes, ui::GridView* grid,
                     const QStringList& columns, const QString& notConnected) {
    ui::GridData& rows = grid->data();
    if (!database->connected()) {
        rows.setRecordCount(0);
        ui::error(notConnected);
        return;
    }
    // The two % of the pattern take two bytes of the column's width. A refused text or a failed
    // read leaves the rows of the last search; a read that failed while filling clears them.
    bool updating = false;
    // For example, z_dong is 30 bytes wide and leaves 28 for the typed text; a postcode column of
    // 7 leaves 5.
    const bool found = lookup::search(find, columnBytes - 2, [&](const QString& t) {
        query->close();
        query->setSql(sql);
        query->bind(QStringLiteral("n1"), QString(u'%' + t + u'%'));
        query->open();
        // Comes after open(), so a statement that fails has not touched the grid yet. The flag is
        // set straight afterwards to pair each beginUpdate() with one endUpdate() below, even when
        // reading a row fails.
        rows.beginUpdate();
        updating = true;
        rows.setRecordCount(0);
        for (query->first(); !query->eof(); query->next()) {
            const int r = rows.appendRecord();
            for (int c = 0; c < columns.size(); ++c)
                rows.setText(r, c, query->fieldByName(columns.at(c)).asString().trimmed());
        }
    });
    if (!found && updating) rows.setRecordCount(0);
    if (updating) rows.endUpdate();
    if (!found) {
        query->close();
        return;
    }
    QTreeView* view = grid->treeView();
    // Selecting the first row lets the user press Enter twice, once to search and once to pick.
    // Without rows nothing is selected and the focus still moves to the grid.
    if (rows.recordCount() > 0) view->setCurrentIndex(grid->model()->index(0, 0));
    view->setFocus();
}

void Tpost_f::btn_NfindClick() {
    if (!dm_) return;
    // The statement and the byte limit must come from the same combo box index.
    search(dm_->NPost_Database1, dm_->NPostQuery, postal::roadSearchSql(cmb_Nfind->currentIndex()),
           edt_Nfind->text(), postal::roadSearchBytes(cmb_Nfind->currentIndex()), NGrid,
           kRoadColumns, QStringLiteral("도로명 우편번호 파일과 연결되지 않아 찾을 수 없습니다."));
}

void Tpost_f::btn_findClick() {
    if (!dm_) return;
    search(dm_->Post_Database1, dm_->PostQuery, postal::lotSearchSql(cmb_find->currentIndex()),
           edt_find->text(), postal::lotSearchBytes(cmb_find->currentIndex()), Grid, kLotColumns,
           QStringLiteral("지번 우편번호 파일과 연결되지 않아 찾을 수 없습니다."));
}

void Tpost_f::PickRoadAddress() {
    const int r = NGrid->currentRecord();
    if (r < 0) return;  // nothing chosen yet
    auto cell = [this, r](int c) { return NGrid->data().text(r, c); };
    // District and village (columns 4 and 5) are shown in the grid but left out of the address
    // line.
    deliver(cell(0).trimmed(), postal::roadAddress(cell(1), cell(2), cell(3)));
}

void Tpost_f::PickLotAddress() {
    const int r = Grid->currentRecord();
    if (r < 0) return;
    auto cell = [this, r](int c) { return Grid->data().text(r, c); };
    deliver(cell(0).trimmed(), postal::lotAddress(cell(2), cell(3), cell(4), cell(5), cell(6)));
}

void Tpost_f::deliver(const QString& postcode, const QString& address1) {
    // Closed first, so that the focus set in the caller is not taken back by this dialog.
    accept();
    // The tag is read at the moment of the pick. If no form is registered under it, the dialog
    // just closes and nothing is written.
    if (PostalTarget* t = postal::target(programState().ch))
        t->setPostalAddress(postcode, address1);
}

// Works from the inside out: queries, then transactions, then connections. Each rollback has its
// own try block, so a failure in one database does not keep the other from being released.
void Tpost_f::disconnectAll() {
    if (!dm_) return;
    for (db::Query* q : {dm_->PostQuery, dm_->NPostQuery}) q->close();
    for (db::Transaction* t : {dm_->Post_Transaction1, dm_->NPost_Transaction1}) {
        try {
            if (t->inTransaction()) t->rollback();
        } catch (const std::exception&) {
            // A lost connection takes its read-only work with it.
        }
    }
    dm_->PostQuery->unprepare();
    dm_->NPostQuery->unprepare();
    dm_->Post_Database1->close();
    dm_->NPost_Database1->close();
}

void Tpost_f::done(int r) {
    // accept() and reject() both end here, so the databases are released however the dialog is
    // closed.
    disconnectAll();
    QDialog::done(r);
}

bool Tpost_f::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == edt_Nfind)
                btn_NfindClick();
            else if (watched == edt_find)
                btn_findClick();
            else if (watched == NGrid->treeView())
                PickRoadAddress();
            else if (watched == Grid->treeView())
                PickLotAddress();
            else
                return QDialog::eventFilter(watched, event);
            // Consumes the key, so the dialog does not handle the same Enter again. Other watched
            // objects take the branch above and keep their normal handling.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

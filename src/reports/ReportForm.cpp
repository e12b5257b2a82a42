/*
 * Builds a report window from a ReportDesign, reads the report's statement and shows, prints or
 * exports its rows. The constructor makes the actions, strips and grid, then FormShow sets the
 * starting values, formats and summaries. The view action runs view(), which takes the statement
 * from query() and reads it whole, or passes it to viewPages when the design has a page size. Both
 * ways resolve fields once with planFill and write cells with fillRows. In paged reading pages_
 * holds the open cursor and the footer counted by the database; clearRows drops it with the grid's
 * rows when the period, filter or card changes.
 */
#include "reports/ReportForm.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>
#include <limits>
#include <memory>
#include <optional>

#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/grid/FitColumns.h"
#include "common/grid/GridExcelExport.h"
#include "common/grid/GridLayout.h"
#include "common/grid/PrintPreview.h"
#include "common/period/DateText.h"
#include "common/period/PeriodShortcutPanel.h"
#include "common/period/Today.h"
#include "common/program/ProgramState.h"
#include "common/program/ReportRight.h"
#include "common/progress/gauge.h"
#include "common/window/ListRead.h"
#include "common/window/TitleStrip.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/money/Decimal3.h"
#include "platform/ui/GridData.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"
#include "reports/DealReportRules.h"
#include "reports/EnterKey.h"
#include "shell/main/main.h"

namespace reports {

namespace {

// A footer cell of rows not yet counted: shown empty.
const double kUncounted = std::numeric_limits<double>::quiet_NaN();

// Without a data module the answer is an empty text, so callers need no null test of their own.
QString setting(const char* column) {
    return dbmdl_f ? settingsrow::text(dbmdl_f, QString::fromLatin1(column)) : QString();
}

QAction* action(QObject* parent, const char* name, const QString& caption) {
    auto* a = new QAction(caption, parent);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

}  // namespace

// The styles are members of main_f, so the pointers are good only while the main window lives. An
// unknown name or an absent main window gives null, which callers have to expect; FormShow, for
// one, falls back to plain white.
const ui::CellStyle* sharedStyle(const QString& name) {
    if (!main_f) return nullptr;
    const std::pair<const char*, const ui::CellStyle*> styles[] = {
        {"ZeroNo", &main_f->ZeroNo},       {"EditedGrid", &main_f->EditedGrid},
        {"BlueText", &main_f->BlueText},   {"BlueGrid", &main_f->BlueGrid},
        {"RedText", &main_f->RedText},     {"RedGrid", &main_f->RedGrid},
        {"BlackText", &main_f->BlackText}, {"GrayGrid", &main_f->GrayGrid},
    };
    for (const auto& [n, s] : styles)
        if (name == QLatin1String(n)) return s;
    return nullptr;
}

// The order of the three build steps matters: buildStrips creates the finder and cxGrid1,
// buildGrid fills that grid with columns and the menu, and FormShow sets values in all of them. A
// derived class is not yet constructed at this point, so virtual calls made from here do not reach
// its overrides.
ReportForm::ReportForm(ReportDesign design, QWidget* parent)
    : QWidget(parent), design_(std::move(design)) {
    QFont f(QStringLiteral("굴림"));
    f.setPointSize(9);
    setFont(f);
    resize(1014, 638);

    ac_view = action(this, "ac_view", QStringLiteral("조회"));
    ac_print = action(this, "ac_print", QStringLiteral("출력"));
    ac_excel = action(this, "ac_excel", QStringLiteral("엑셀"));
    ac_ext = action(this, "ac_ext", QStringLiteral("닫기"));
    ac_ext->setShortcut(QKeySequence(Qt::Key_Escape));
    // Escape works only while the focus is in this window or one of its children, so several open
    // reports do not compete for the key. A shortcut of this context also needs the action to be
    // added to the widget, which is why addAction follows.
    ac_ext->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(ac_ext);
    ac_SettingSave = action(this, "ac_SettingSave", QStringLiteral("셋팅저장"));
    ac_SettingOriginal = action(this, "ac_SettingOriginal", QStringLiteral("원래대로"));
    ac_GridExpand = action(this, "ac_GridExpand", QStringLiteral("그룹 모두 펼치기"));
    ac_GridCollapse = action(this, "ac_GridCollapse", QStringLiteral("그룹 모두 접기"));
    ac_GroupEmpty = new QAction(QStringLiteral("그룹 : 없음"), this);
    ac_GroupEmpty->setObjectName(design_.emptyGroupAction);
    connect(ac_view, &QAction::triggered, this, &ReportForm::ac_viewExecute);
    connect(ac_print, &QAction::triggered, this, &ReportForm::ac_printExecute);
    connect(ac_excel, &QAction::triggered, this, &ReportForm::ac_excelExecute);
    connect(ac_ext, &QAction::triggered, this, &ReportForm::ac_extExecute);
    connect(ac_SettingSave, &QAction::triggered, this, &ReportForm::ac_SettingSaveExecute);
    connect(ac_SettingOriginal, &QAction::triggered, this, &ReportForm::ac_SettingOriginalExecute);
    connect(ac_GridExpand, &QAction::triggered, this, &ReportForm::ac_GridExpandExecute);
    connect(ac_GridCollapse, &QAction::triggered, this, &ReportForm::ac_GridCollapseExecute);
    // An empty name finds no column, so groupOnly just removes the grouping.
    connect(ac_GroupEmpty, &QAction::triggered, this, [this] { groupOnly(QString()); });

    buildStrips();
    buildGrid();
    FormShow();
}

ReportForm::~ReportForm() = default;

// Stacks the window from top to bottom: title strip, parameter strip, the finder's card grid if
// there is one, and the report grid, which alone has a stretch factor and takes the remaining
// height.
void ReportForm::buildStrips() {
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAutoFillBackground(true);
    QPalette white = Panel1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel1->setPalette(white);
    const titlestrip::ReportStrip top =
        titlestrip::fillReportStrip(Panel1, design_.title, ac_print, ac_excel, ac_ext);
    lab_title = top.title;
    btn_prt = top.print;
    btn_excel = top.excel;
    btn_ext = top.close;
    v->addWidget(Panel1);

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(50);
    auto* params = new QHBoxLayout(Panel2);
    params->setContentsMargins(6, 2, 6, 2);
    params->setSpacing(6);
    params->addStretch();  // every group sits at the right edge
    // A report without filter items has no filter box, so every use of cmb_gubun tests it for null
    // and filterIndex answers 0.
    if (!design_.filterItems.isEmpty()) {
        group_jong = new QGroupBox(design_.filterCaption, Panel2);
        group_jong->setObjectName(QStringLiteral("group_jong"));
        auto* g = new QHBoxLayout(group_jong);
        g->setContentsMargins(6, 4, 6, 4);
        cmb_gubun = new QComboBox(group_jong);
        cmb_gubun->setObjectName(design_.filterName);
        // A fixed choice: a typed text would leave the query without its condition.
        cmb_gubun->setEditable(false);
        cmb_gubun->addItems(design_.filterItems);
        g->addWidget(cmb_gubun);
        params->addWidget(group_jong);
        // Connected after the items are added: filling an empty combo box changes its index, and
        // clearRows would then use cxGrid1, which is created only at the end of this function.
        connect(cmb_gubun, &QComboBox::currentIndexChanged, this, &ReportForm::clearRows);
        cmb_gubun->installEventFilter(this);
    }
    if (design_.subject != Subject::None) {
        finder = new ReportSubjectFinder(design_.subject, this);
        // The design may rename the finder's search fields. The loop stops at the shorter of the
        // two lists, so surplus names are ignored and fields without a new name keep theirs.
        for (int i = 0; i < design_.finderItems.size() && i < finder->cmb_find->count(); ++i)
            finder->cmb_find->setItemText(i, design_.finderItems[i]);
        params->addWidget(finder->cxGroupBox4);
        connect(finder, &ReportSubjectFinder::cardChanged, this, &ReportForm::clearRows);
        // startdate is assigned further down. The lambda reads the member when it runs, not now,
        // so the order does no harm.
        connect(finder, &ReportSubjectFinder::enterInCards, this,
                [this] { startdate->setFocus(); });
    }
    cxGroupBox1 = new PeriodShortcutPanel(Panel2);
    cxGroupBox1->setObjectName(QStringLiteral("cxGroupBox1"));
    startdate = cxGroupBox1->startdate;
    enddate = cxGroupBox1->enddate;
    params->addWidget(cxGroupBox1);
    btn_view = titlestrip::actionButton(Panel2, ac_view, "btn_view");
    btn_view->setMinimumHeight(36);
    params->addWidget(btn_view);
    // A change of either date empties the grid, so the rows on screen do not outlive the period
    // they were read for.
    connect(startdate, &QDateEdit::dateChanged, this, &ReportForm::clearRows);
    connect(enddate, &QDateEdit::dateChanged, this, &ReportForm::clearRows);
    startdate->installEventFilter(this);
    enddate->installEventFilter(this);
    v->addWidget(Panel2);

    if (finder) v->addWidget(finder->cxGrid2);

    cxGrid1 = new ui::GridView(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    v->addWidget(cxGrid1, 1);
}

// Adds the grid's columns in the order of design_.columns, so one index means the same column in
// both. The fill plan, the summaries, zeroKeyOf_ and cellStyle all rely on this; a column added to
// the grid alone would shift them.
void ReportForm::buildGrid() {
    ui::GridData& d = cxGrid1->data();
    for (int b = 0; b < design_.bands.size(); ++b)
        d.addBand({QStringLiteral("band%1").arg(b), design_.bands[b], true});
    for (const ColumnSpec& c : design_.columns) {
        ui::GridColumn col;
        col.name = c.name;
        col.caption = c.caption;
        col.band = c.band;
        col.width = c.width;
        // Everything but text is held as a number, keys included. A negative band hides the column
        // and keeps it out of the customising list, yet it still exists and can serve as a
        // grouping or as the key of a ZeroNo rule.
        col.numeric = c.sort != ColumnSort::Text;
        col.visible = c.band >= 0;
        col.customisable = c.band >= 0;
        // Keys are numbers that identify rather than measure, so they are left out of the right
        // alignment.
        if (c.sort != ColumnSort::Text && c.sort != ColumnSort::Key)
            col.alignment = Qt::AlignRight | Qt::AlignVCenter;
        d.addColumn(col);
    }
    // The code columns widen to their longest code rather than cut it to "0000…".
    std::vector<int> codes;
    for (int c = 0; c < d.columnCount(); ++c)
        if (d.column(c).band >= 0 && d.column(c).caption == u"코드") codes.push_back(c);
    gridcolumns::fitToTexts(cxGrid1, codes);
    zeroKeyOf_.assign(design_.columns.size(), -1);
    unsetKeys_.assign(design_.columns.size(), false);
    // zeroKeyOf_ gives for each cell column the column whose zero puts it in the ZeroNo style, or
    // -1. A rule with its key at column 7 and cells at 2 and 3 sets zeroKeyOf_[2] and
    // zeroKeyOf_[3] to 7. Cells with unknown names are skipped, and a later rule overrides an
    // earlier one for the same cell. unsetKeys_ is indexed by the key's column, not by the cell's.
    for (const ZeroNoRule& r : design_.zeroNo) {
        const int key = column(r.key);
        if (key >= 0) unsetKeys_[key] = r.unsetDrawsNormally;
        for (const QString& cell : r.cells)
            if (const int c = column(cell); c >= 0) zeroKeyOf_[c] = key;
    }
    wordColumn_ = column(design_.wordStyleColumn);
    // The style names are resolved once here, so that cellStyle only compares words. A style that
    // was not found is stored as null and then draws like an ordinary cell.
    for (const WordStyle& w : design_.wordStyles)
        wordStyles_.emplace_back(w.word, sharedStyle(w.style));
    zeroNo_ = sharedStyle(QStringLiteral("ZeroNo"));
    d.cellStyle = [this](int row, int c) { return cellStyle(row, c); };

    Popup_grid1 = new QMenu(this);
    Popup_grid1->setObjectName(QStringLiteral("Popup_grid1"));
    Popup_grid1->addAction(ac_SettingSave);
    Popup_grid1->addAction(ac_SettingOriginal);
    Popup_grid1->addSeparator();
    // A grid without the group-by box offers no grouping.
    if (design_.groupByBox && design_.emptyGroupInMenu) Popup_grid1->addAction(ac_GroupEmpty);
    for (const GroupAction& g : design_.groups) {
        auto* a = new QAction(QStringLiteral("그룹 : ") + g.word, this);
        a->setObjectName(g.action);
        const QString c = g.column;
        connect(a, &QAction::triggered, this, [this, c] { groupOnly(c); });
        Popup_grid1->addAction(a);
    }
    if (design_.groupByBox) Popup_grid1->addSeparator();
    Popup_grid1->addAction(ac_GridExpand);
    Popup_grid1->addAction(ac_GridCollapse);
}

// Runs once, at the end of the constructor. The designed grouping and arrangement are set before
// the saved layout is restored, so a saved layout goes over the design and the design remains
// where there is none.
void ReportForm::FormShow() {
    // 1. The caption is the title.
    setWindowTitle(lab_title->text());
    // 2. The filter at its first item, an empty search text at the first search field.
    if (cmb_gubun) cmb_gubun->setCurrentIndex(0);
    if (finder) {
        finder->edt_find->clear();
        finder->cmb_find->setCurrentIndex(0);
    }
    // 3. From the first of the working date's month to the present moment.
    startdate->setDate(datetext::dateBeginOfMonth(programState().nowdate).date());
    enddate->setDate(design_.endAtWorkingDate ? programState().nowdate.date()
                                              : period::now().date());
    // 4. Rows are selected whole.
    cxGrid1->treeView()->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui::GridData& d = cxGrid1->data();
    // 5. The default grouping, as the only level.
    if (const int g = column(design_.defaultGroup); g >= 0) d.groupBy(g);
    if (const int g = column(design_.defaultSubGroup); g >= 0) d.groupBy(g);
    // 6, 7. The grid's menu, group-by box, footer and filter row.
    cxGrid1->setContextMenu(Popup_grid1);
    cxGrid1->setShowGroupByBox(design_.groupByBox);
    cxGrid1->setShowFooter(design_.footer && design_.footerRow);
    cxGrid1->setShowFilterRow(design_.filterRow);
    cxGrid1->setShowIndicator(design_.rowIndicator);
    cxGrid1->applyArrangement();
    // 8. A saved layout; a damaged one is left alone and the design stays.
    const ui::CellStyle* edited = sharedStyle(QStringLiteral("EditedGrid"));
    gridlayout::restoreAtShow(
        cxGrid1, design_.layoutName,
        edited ? *edited : ui::CellStyle{QStringLiteral("EditedGrid"), Qt::white});
    // 10-12. Formats by the decimals preferences, footer and group summaries.
    const QString su = setting("ki_sosu_su");
    // A report that does not follow the price setting shows its prices without decimals. The same
    // value also formats the price statistics below.
    const QString dan = design_.priceBySetting ? setting("ki_sosu_dan") : QStringLiteral("0");
    std::vector<ui::SummaryItem> footer, group;
    if (const int c = column(design_.countColumn); c >= 0) {
        ui::SummaryItem count;
        count.column = c;
        count.kind = ui::SummaryKind::Count;
        count.suffix = QStringLiteral(" 건");
        footer.push_back(count);
    }
    {
        // Unlike the footer's count, this one is bound to no column and does not depend on
        // countColumn, so the groups have their line count even where the footer has none.
        ui::SummaryItem count;
        count.kind = ui::SummaryKind::Count;
        count.suffix = QStringLiteral(" 건");
        group.push_back(count);
    }
    // Formats are set before sumColumns is asked, so a report without sums still shows its
    // quantities and amounts with the right decimals. Prices get a format but no sum, as added
    // unit prices mean nothing; priceStatsColumn provides figures for them instead.
    for (int c = 0; c < int(design_.columns.size()); ++c) {
        ui::GridColumn& col = d.column(c);
        ui::SummaryItem sum;
        sum.column = c;
        switch (design_.columns[c].sort) {
            case ColumnSort::Quantity:
                col.format = decimalsFormat(su);
                sum.format = decimalsSumFormat(su);
                if (!design_.sumColumns) break;
                footer.push_back(sum);
                group.push_back(sum);
                break;
            case ColumnSort::Price:
                col.format = decimalsFormat(dan);
                break;
            case ColumnSort::Amount:
                col.format = decimalsFormat(QStringLiteral("0"));
                sum.format = decimalsSumFormat(QStringLiteral("0"));
                if (!design_.sumColumns) break;
                footer.push_back(sum);
                group.push_back(sum);
                break;
            case ColumnSort::Text:
            case ColumnSort::Key:
                break;
        }
    }
    if (const int c = column(design_.priceStatsColumn); c >= 0) {
        for (const ui::SummaryItem& s : priceStatistics(c, dan)) {
            footer.push_back(s);
            group.push_back(s);
        }
    }
    // The two switches differ: without footer both the footer line and the group sums go, while
    // without footerRow only the line at the bottom goes and the groups keep theirs.
    if (!design_.footer) footer.clear(), group.clear();
    if (!design_.footerRow) footer.clear();
    d.setFooterSummaries(footer);
    // A paged report lets the grid ask for rows as it needs them. fetchPage takes the number of
    // rows to read on, and -1 stands for all that remain. afterSummary runs putPagedFooter so that
    // sums over the loaded rows alone do not stand as the totals.
    if (design_.pageRows > 0) {
        d.hasMore = [this] { return morePages(); };
        d.fetchMore = [this] { fetchPage(design_.pageRows); };
        d.fetchAll = [this] { fetchPage(-1); };
        d.afterSummary = [this](ui::GridData& g) { putPagedFooter(g); };
    }
    std::vector<int> links;
    for (const QString& name : design_.summaryLinks)
        if (const int c = column(name); c >= 0) links.push_back(c);
    d.setGroupSummaryLinks(links);
    d.setGroupSummaries(group);
    // 13, 14. The finder starts in its language and lists every candidate.
    if (finder) {
        finder->setOrder(setting("ki_orderby"));
        // The design's own language key goes before the one of the finder's kind. If both are
        // empty the finder's language is left as it is. The byte array is kept in a variable
        // because setting() gets a pointer into it.
        const QByteArray language = design_.finderLanguageKey.isEmpty()
                                        ? QByteArray(finder->kind().languageKey)
                                        : design_.finderLanguageKey.toLatin1();
        if (!language.isEmpty()) finder->setLanguage(setting(language.constData()));
        finder->btn_allClick();
    } else {
        startdate->setFocus();
    }
    // The window opens without report rows; nothing in this function runs the report's statement.
    clearRows();
}

ui::GridData& ReportForm::grid() {
    return cxGrid1->data();
}

// An empty name means that the design sets no such column and gives -1. Callers test for >= 0
// before they use the result as an index.
int ReportForm::column(const QString& name) const {
    if (name.isEmpty()) return -1;
    return cxGrid1->data().columnByName(name);
}

// A box with nothing selected has the index -1, which is raised to 0, so a missing box and an
// empty choice both count as the first item.
int ReportForm::filterIndex() const {
    return cmb_gubun ? std::max(0, cmb_gubun->currentIndex()) : 0;
}

qint64 ReportForm::subjectKey() const {
    return finder ? finder->subjectKey() : 0;
}

QString ReportForm::startText() const {
    return startdate->text();
}

QString ReportForm::endText() const {
    return enddate->text();
}

// The cursor goes before the rows: once pages_ is null, morePages answers no and the grid cannot
// append rows of the old statement to the emptied list.
void ReportForm::clearRows() {
    pages_.reset();
    cxGrid1->data().setRecordCount(0);
}

// Tells the user itself when no card is focused, so callers only return on false. Reports without
// a finder pass at once. The design's own information text, where given, replaces the error text
// of the finder's kind.
bool ReportForm::subjectChosen() const {
    if (!finder || finder->focusedCard() >= 0) return true;
    if (!design_.notSelectedInformation.isEmpty())
        ui::information(design_.notSelectedInformation);
    else
        ui::error(QString::fromUtf8(finder->kind().notSelected));
    return false;
}

QString ReportForm::setting(const char* column) const {
    return reports::setting(column);
}

// A hook for derived reports that compute cells from the fetched rows. view() calls it once with
// the whole result, after fillRows and before the grid's update ends. viewPages, fetchPage and
// showParts do not call it, so a report that relies on it must be read whole.
void ReportForm::rowsRead(const db::Rows&, ui::GridData&) {}

namespace {

// The column of a field in fetched rows, names in any case; -1 when absent.
int columnOf(const db::Rows& rows, const QString& name) {
    for (int i = 0; i < rows.columnCount(); ++i)
        if (rows.columnName(i).compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// The rows of a lookup by their key, read whole before the report's statement.
struct LookupTable {
    // Maps the lookup's key to a row index in the tables below. When a key comes twice, the later
    // row replaces the earlier one.
    QHash<qint64, int> rowOf;
    std::vector<std::vector<QString>> texts;  // per field, per row
    // The same values as numbers, with null as 0. Both forms are kept because the lookup does not
    // know whether a field will fill a text or a number column.
    std::vector<std::vector<double>> numbers;
};

// The key is taken from the first column of the lookup's statement, whatever its name;
// productGroups, for example, selects p.pr_no first and is matched by the line's ch_pr_no. A
// database failure passes through to the caller, which still has the old rows on screen.
void readLookup(const ReportLookup& l, LookupTable& t) {
    const db::Rows all = db::rows(*dbmdl_f->List_Transaction1, l.sql);
    std::vector<int> fields;
    for (const QString& f : l.fields) fields.push_back(columnOf(all, f));
    t.texts.assign(fields.size(), {});
    t.numbers.assign(fields.size(), {});
    for (const db::Row& r : all) {
        t.rowOf.insert(r.field(0).asInt64(), r.index());
        for (size_t i = 0; i < fields.size(); ++i) {
            const db::Field f = r.field(fields[i]);
            t.texts[i].push_back(rightTrimmed(f.asString()));
            t.numbers[i].push_back(f.isNull() ? 0.0 : f.asFloat());
        }
    }
}

}  // namespace

void ReportForm::ac_viewExecute() {
    // The first 조회 after a break reads on the new attachment rather than only tell of it.
    listread::search([this] { view(); });
}

// How the statement's rows become the grid's cells: the lookup read before it, and per column
// its fields, looked up once: a field of the statement (>= 0), of the lookup (<= -2: -2 - its
// index there) or of neither (-1).
struct ReportForm::FillPlan {
    LookupTable table;
    struct Source {
        // For a lookup with the fields pb_no, pb_code and pb_name, pb_name has the index 2 and is
        // stored as -4. Reading it back takes -2 - (-4) = 2. The value -1 stays free for a field
        // found nowhere.
        std::vector<int> fields;
        Derive derive;
        ColumnSort sort;
        QString (*word)(const QString&) = nullptr;
    };
    std::vector<Source> sources;
    // When -1, every row's kind is the empty text.
    int kindField = -1;
    int lookupKey = -1;
};

// A statement read a page at a time: its open cursor, and the footer of all its rows.
struct ReportForm::Pages {
    // Shared, because the db::Rows views made in viewPages and fetchPage are built on the same
    // query.
    std::shared_ptr<db::Query> query;
    FillPlan plan;
    // In the order of the grid's footerSummaries: entry i belongs to summary i.
    std::vector<double> footer;  // empty until counted
    bool counting = false;       // the footer is being counted on the statement's transaction
    bool complete = false;       // every row read without a failure: the grid sums them itself
};

// A field of the statement wins over a lookup field of the same name. Statement names match in any
// case, while lookup names must match exactly. A field found in neither stays -1 and later reads
// as an empty text or 0. The lookup table in the plan is left untouched, since the callers fill it
// before this.
void ReportForm::planFill(const db::Rows& all, FillPlan& p) const {
    const ReportLookup& lookup = design_.lookup;
    p.sources.clear();
    for (const ColumnSpec& c : design_.columns) {
        FillPlan::Source s{{}, c.derive, c.sort, c.word};
        for (const QString& f : c.fields) {
            int i = columnOf(all, f);
            if (i < 0 && !lookup.sql.isEmpty() && lookup.fields.contains(f))
                i = -2 - int(lookup.fields.indexOf(f));
            s.fields.push_back(i);
        }
        p.sources.push_back(std::move(s));
    }
    p.kindField = columnOf(all, design_.kindField);
    p.lookupKey = lookup.sql.isEmpty() ? -1 : columnOf(all, lookup.keyField);
}

// Writes the source rows from "from" up to but not including "to" into grid rows that start at
// firstRow. With from 7, to 8 and firstRow 3, source row 7 lands in grid row 3, which is how
// showParts places single rows. The grid rows must exist already, made by setRecordCount or
// beginAppend.
void ReportForm::fillRows(const db::Rows& all, int from, int to, int firstRow, const FillPlan& p,
                          ui::GridData& d) const {
    for (int n = from; n < to; ++n) {
        const db::Row r = all[n];
        const int row = firstRow + (n - from);
        const QString kind =
            p.kindField >= 0 ? rightTrimmed(r.field(p.kindField).asString()) : QString();
        // A row whose key is not in the lookup gets -1, and its lookup cells become empty or 0;
        // the row itself stays in the list.
        const int found =
            p.lookupKey >= 0 ? p.table.rowOf.value(r.field(p.lookupKey).asInt64(), -1) : -1;
        for (int c = 0; c < int(p.sources.size()); ++c) {
            const FillPlan::Source& s = p.sources[c];
            auto text = [&](int i) {
                const int f = s.fields[i];
                if (f >= 0) return rightTrimmed(r.field(f).asString());
                if (f <= -2 && found >= 0) return p.table.texts[-2 - f][found];
                return QString();
            };
            auto number = [&](int i) {
                const int f = s.fields[i];
                // Keys are read as integers before they become doubles, which hold whole numbers
                // exactly up to 2^53.
                if (f >= 0)
                    return s.sort == ColumnSort::Key ? double(r.field(f).asInt64())
                                                     : r.field(f).asFloat();
                if (f <= -2 && found >= 0) return p.table.numbers[-2 - f][found];
                return 0.0;
            };
            switch (s.derive) {
                case Derive::Copy:
                    // A number column without fields is left unset here, so that a later step such
                    // as rowsRead can fill it. A text column without fields falls to the join
                    // below and becomes an empty text.
                    if (s.sort != ColumnSort::Text) {
                        if (!s.fields.empty()) d.setNumber(row, c, number(0));
                    } else if (s.fields.size() == 1) {
                        d.setText(row, c, text(0));
                    } else {
                        QStringList parts;
                        // Empty parts are kept in the join: "A1" and an empty name give "A1" with
                        // a blank after it, so the blanks always number one less than the fields.
                        for (int i = 0; i < int(s.fields.size()); ++i) parts << text(i);
                        d.setText(row, c, parts.join(u' '));
                    }
                    break;
                case Derive::KindWord:
                    d.setText(row, c, kindWord(kind, design_.kindWords));
                    break;
                case Derive::Weekday:
                    d.setText(
                        row, c,
                        weekdayName(QDate::fromString(text(0), QStringLiteral("yyyy-MM-dd"))));
                    break;
                case Derive::DateWeekday: {
                    const QString date = text(0);
                    d.setText(
                        row, c,
                        date + u' ' +
                            weekdayName(QDate::fromString(date, QStringLiteral("yyyy-MM-dd"))));
                    break;
                }
                // The parts are cut by position from a yyyy-mm-dd text: the year at 0 to 3, the
                // month at 5 and 6, the day at 8 and 9. They stay texts, so a month keeps its
                // leading zero. A text that is too short gives an empty part rather than an error.
                case Derive::Year:
                    d.setText(row, c, text(0).left(4));
                    break;
                case Derive::Month:
                    d.setText(row, c, text(0).mid(5, 2));
                    break;
                case Derive::Day:
                    d.setText(row, c, text(0).mid(8, 2));
                    break;
                case Derive::YearMonth:
                    d.setText(row, c, text(0).left(7));
                    break;
                case Derive::Word: {
                    // Only the first field goes through the word function; the others follow as
                    // they are, each after a blank. Without a function or a field the text starts
                    // empty.
                    QString w = s.word && !s.fields.empty() ? s.word(text(0)) : QString();
                    for (int i = 1; i < int(s.fields.size()); ++i) w += u' ' + text(i);
                    d.setText(row, c, w);
                    break;
                }
                case Derive::OutSide:
                case Derive::InSide: {
                    // Three outcomes: a line of the column's own side shows its number, a line of
                    // the other side shows 0, and a line of neither side leaves the cell unset,
                    // which isNull can tell from a zero.
                    const Side mine = s.derive == Derive::OutSide ? Side::Out : Side::In;
                    const Side other = mine == Side::Out ? Side::In : Side::Out;
                    if (onSide(kind, mine))
                        d.setNumber(row, c, number(0));
                    else if (onSide(kind, other))
                        d.setNumber(row, c, 0);
                    break;
                }
            }
        }
    }
}

// Reads the first page, shows it, and then has the database count the footer for the whole
// statement. The new state is built in a local object, so a failure while opening leaves both the
// rows on screen and the earlier cursor as they were.
void ReportForm::viewPages(const ReportQuery& rq) {
    auto pages = std::make_unique<Pages>();
    try {
        // Read before the cursor is opened, since the first page already needs it and later pages
        // use the same table from the plan.
        if (!design_.lookup.sql.isEmpty()) readLookup(design_.lookup, pages->plan.table);
        pages->query = std::make_shared<db::Query>();
        pages->query->database = dbmdl_f->Sale_Database1;
        pages->query->transaction = dbmdl_f->List_Transaction1;
        pages->query->setSql(rq.sql);
        for (const db::Param& p : rq.binds) pages->query->bind(p.name, p.value);
        pages->query->openPartial(design_.pageRows);
    } catch (const db::DbError& e) {
        listread::tell(kSearchedList, e);
        return;
    }
    const db::Rows all(pages->query);
    planFill(all, pages->plan);
    pages->complete = pages->query->allFetched();
    // Handed over before the grid is touched, so that the grid's callbacks find the new statement
    // when the rows change.
    pages_ = std::move(pages);

    // The first page is shown at once, its footer empty while the rest is unread.
    ui::GridData& d = cxGrid1->data();
    d.beginUpdate();
    // Down to zero first, so that cells which fillRows leaves unset start empty and do not keep
    // values of the previous list.
    d.setRecordCount(0);
    d.setRecordCount(all.size());
    fillRows(all, 0, all.size(), 0, pages_->plan, d);
    // With everything on the first page the grid has its own copy of the cells and the cursor is
    // no longer needed.
    if (pages_->query->allFetched()) pages_->query->close();
    d.endUpdate();
    if (pages_->complete) return;
    // A saved sort or grouping needs every row, and then the grid sums them itself.
    if (d.needsAllRows()) {
        d.completeRows();
        return;
    }
    // The footer of every row is counted by the database under the progress window and over
    // the first screen already shown; the rows are not read on meanwhile, as the statement's
    // transaction is the counting's.
    std::vector<double> footer;
    // Kept and told only at the end, when counting is off again and the grid has been refreshed,
    // so the message appears over a window in its final state.
    std::optional<db::DbError> failure;
    // The dates are read from the widgets before the work goes to the background, as Qt widgets
    // belong to the GUI thread.
    const QString start = startText(), end = endText();
    // While this is set morePages answers no and fetchPage returns at once, so scrolling cannot
    // use the transaction during the count.
    pages_->counting = true;
    try {
        TGaugeScope gauge(1);
        gauge.runInBackground([&] { footer = pagedFooter(rq, start, end); });
    } catch (const db::DbError& e) {
        failure = e;
    }
    pages_->counting = false;
    // A footer that could not be counted stays empty rather than show the first page's sums.
    if (!failure) pages_->footer = std::move(footer);
    d.refresh();
    if (failure) listread::tell(kSearchedList, *failure);
}

bool ReportForm::morePages() const {
    return pages_ && !pages_->counting && !pages_->query->allFetched();
}

// Until every row is read the footer is the one of all rows, summed by the database.
void ReportForm::putPagedFooter(ui::GridData& g) const {
    // Runs after the grid has summed the rows it holds and overwrites those values. While the
    // count is running or after it failed, footer is empty and every cell gets kUncounted. Once
    // complete is set the grid's own sums stand.
    if (!pages_ || pages_->complete) return;
    for (size_t i = 0; i < g.footerSummaries().size(); ++i)
        g.setFooterValue(int(i), i < pages_->footer.size() ? pages_->footer[i] : kUncounted);
}

// Reads the next rows from the open cursor and appends them; a negative count reads all the rest.
// With 200 rows read and 50 more fetched, from is 200 and to is 250, and only those 50 are
// written. Rows that arrived before a failure are still appended, and the message comes last.
void ReportForm::fetchPage(int rows) {
    if (!pages_ || pages_->counting || pages_->query->allFetched()) return;
    db::Query& q = *pages_->query;
    const int from = q.recordCount();
    std::optional<db::DbError> failure;
    try {
        q.fetchMore(rows);
    } catch (const db::DbError& e) {
        // The cursor is gone with its failure: the rows read so far stay, the footer of all.
        failure = e;
    }
    const int to = q.recordCount();
    ui::GridData& d = cxGrid1->data();
    // No page comes after a failure: the rows read so far are a part of the list.
    if (failure) d.setCutShort(true);
    if (to == from) {
        if (failure) listread::tell(kRestOfList, *failure);
        return;
    }
    // The end of the cursor alone is not enough: after a failure the grid holds only a part of the
    // list and its own sums would be too small, so the footer of the database stays.
    pages_->complete = q.allFetched() && !failure;
    // beginAppend answers the grid row of the first new line, which fillRows takes as its starting
    // point.
    const int first = d.beginAppend(to - from);
    fillRows(db::Rows(pages_->query), from, to, first, pages_->plan, d);
    // Read through: the grid holds every row, the statement's copy of them goes.
    if (q.allFetched()) q.close();
    d.endAppend();
    if (failure) listread::tell(kRestOfList, *failure);
}

// The footer of every row of the statement, while the grid holds only some of them: the rows
// counted and the summed columns' fields summed per kind letter in the database, each side's
// columns taking the kinds of their side. The sums go in thousandths, as the grid sums them.
std::vector<double> ReportForm::pagedFooter(const ReportQuery& rq, const QString&,
                                            const QString&) const {
    // The statement makes a single part here, and the dates are not needed. A database failure is
    // left to viewPages, which keeps the footer empty and tells of it.
    return footerOfParts({db::rows(*dbmdl_f->List_Transaction1, footerSql(rq.sql), rq.binds)});
}

namespace {

// The fields the footer's summed columns sum, each once.
QStringList summedFields(const std::vector<ui::SummaryItem>& items,
                         const std::vector<ColumnSpec>& columns) {
    // The order of this list names the sums: the first field is s0, the next s1. footerSql writes
    // these names and footerOfParts reads them, so both must call this with the same summaries and
    // columns. Columns that share a field, such as an in and an out column over one amount, share
    // one sum. Only a column's first field counts.
    QStringList fields;
    for (const ui::SummaryItem& it : items)
        if (it.kind == ui::SummaryKind::Sum && it.column >= 0 && it.column < int(columns.size()) &&
            !columns[it.column].fields.isEmpty()) {
            const QString f = columns[it.column].fields.first();
            if (!fields.contains(f)) fields << f;
        }
    return fields;
}

}  // namespace

// Wraps the report's statement in an outer select. For the fields a and b this gives kind_letter,
// line_count, s0 over t.a and s1 over t.b, so the statement must select every summed field under
// its own name. The order by and plan clauses are cut at the first "\norder by" and "\nplan ", so
// they must be in lower case at the start of a line, with nothing after them that the count needs.
QString ReportForm::footerSql(const QString& statement) const {
    const QStringList fields = summedFields(cxGrid1->data().footerSummaries(), design_.columns);
    // Only a report with a column of one side needs the sums per kind letter; the statement of
    // any other (a journal of one kind) need not select the kind at all.
    bool sided = false;
    for (const ColumnSpec& c : design_.columns)
        sided = sided || c.derive == Derive::InSide || c.derive == Derive::OutSide;
    QString sql = sided ? QStringLiteral("select t.%1 as kind_letter, count(*) as line_count")
                              .arg(design_.kindField)
                        : QStringLiteral("select '' as kind_letter, count(*) as line_count");
    // Each row is rounded to thousandths before it is added: 1.2346 becomes 1235. Adding whole
    // numbers keeps the total free of the drift of floating sums. A null counts as 0.
    for (int i = 0; i < fields.size(); ++i)
        sql += QStringLiteral(", sum(cast(round(coalesce(t.%1, 0) * 1000, 0) as bigint)) as s%2")
                   .arg(fields[i])
                   .arg(i);
    // The sums need neither the list's order nor the plan that walks it in that order.
    sql += QStringLiteral("\nfrom (%1) t")
               .arg(statement.section(QStringLiteral("\norder by"), 0, 0)
                        .section(QStringLiteral("\nplan "), 0, 0));
    // One row per kind letter. An empty list then gives no row at all, and footerOfParts keeps its
    // zeros.
    if (sided) sql += QStringLiteral("\ngroup by 1");
    return sql;
}

// Adds the result rows of one or more footerSql statements into one value per footer summary, in
// the order of the summaries. If the in kind has s0 = 5000 and the out kind s0 = 12000, an in
// column over that field shows 5 and an out column 12, while a plain column shows 17. The totals
// stay in whole thousandths until the end.
std::vector<double> ReportForm::footerOfParts(const std::vector<db::Rows>& parts) const {
    const std::vector<ui::SummaryItem>& items = cxGrid1->data().footerSummaries();
    const QStringList fields = summedFields(items, design_.columns);
    std::vector<qint64> counts(items.size(), 0), thousandths(items.size(), 0);
    for (const db::Rows& rows : parts)
        for (const db::Row& r : rows) {
            const QString kind = rightTrimmed(r.text("kind_letter"));
            for (size_t i = 0; i < items.size(); ++i) {
                const ui::SummaryItem& it = items[i];
                if (it.kind == ui::SummaryKind::Count) {
                    // Every kind letter adds to the count, as a line is a line on either side.
                    counts[i] += r.integer("line_count");
                    continue;
                }
                if (it.kind != ui::SummaryKind::Sum || it.column < 0 ||
                    it.column >= int(design_.columns.size()))
                    continue;
                const ColumnSpec& c = design_.columns[it.column];
                if (c.fields.isEmpty()) continue;
                // The same side test as in fillRows, so the database's footer agrees with the sum
                // of the cells shown.
                if (c.derive == Derive::InSide && !onSide(kind, Side::In)) continue;
                if (c.derive == Derive::OutSide && !onSide(kind, Side::Out)) continue;
                thousandths[i] +=
                    r.integer(QStringLiteral("s%1").arg(fields.indexOf(c.fields.first())));
            }
        }
    std::vector<double> out(items.size(), 0.0);
    for (size_t i = 0; i < items.size(); ++i)
        out[i] = items[i].kind == ui::SummaryKind::Count
                     ? double(counts[i])
                     : money::Decimal3::fromThousandths(thousandths[i]).toDouble();
    return out;
}

// Reads and shows the report for the values now in the strips. query() is called only after a card
// is known to be chosen, so it can use subjectKey() without asking again.
void ReportForm::view() {
    if (!subjectChosen()) return;
    const ReportQuery rq = query();
    if (design_.pageRows > 0) {
        viewPages(rq);
        return;
    }
    pages_.reset();
    FillPlan plan;
    // Optional because the rows are made inside the try block and used after it.
    std::optional<db::Rows> fetched;
    try {
        if (!design_.lookup.sql.isEmpty()) readLookup(design_.lookup, plan.table);
        fetched = db::rows(*dbmdl_f->List_Transaction1, rq.sql, rq.binds);
    } catch (const db::DbError& e) {
        // The rows on screen stay as they were.
        listread::tell(kSearchedList, e);
        return;
    }
    const db::Rows& all = *fetched;
    planFill(all, plan);

    ui::GridData& d = cxGrid1->data();
    d.beginUpdate();
    d.setRecordCount(0);
    d.setRecordCount(all.size());
    fillRows(all, 0, all.size(), 0, plan, d);
    // Called inside the update, so the cells it writes are in place before endUpdate lets the grid
    // show the list.
    rowsRead(all, d);
    d.endUpdate();
}

// Shows rows picked from several results of the same statement in the order given by shown. An
// entry with part 1 and row 0 in first place puts the first row of the second result at the top.
// Each entry must point into parts, so without parts shown has to be empty too. amend runs after
// its row is filled and may therefore overwrite any cell of it.
void ReportForm::showParts(const std::vector<db::Rows>& parts, const std::vector<PartRow>& shown,
                           const std::function<void(int, ui::GridData&)>& amend) {
    pages_.reset();
    FillPlan plan;
    if (!design_.lookup.sql.isEmpty()) {
        try {
            readLookup(design_.lookup, plan.table);
        } catch (const db::DbError& e) {
            listread::tell(kSearchedList, e);  // the rows on screen stay as they were
            return;
        }
    }
    // Every part is the same statement: one plan serves them all.
    if (!parts.empty()) planFill(parts.front(), plan);
    ui::GridData& d = cxGrid1->data();
    d.beginUpdate();
    d.setRecordCount(0);
    d.setRecordCount(int(shown.size()));
    for (int row = 0; row < int(shown.size()); ++row) {
        const PartRow& at = shown[size_t(row)];
        fillRows(parts[size_t(at.part)], at.row, at.row + 1, row, plan, d);
        if (amend) amend(row, d);
    }
    d.endUpdate();
}

// The right to print is asked first, then the card, and only then are the titles built and the
// rows completed, so a refusal costs no reading.
void ReportForm::ac_printExecute() {
    if (!reportright::mayReport(reportright::Tell::Error)) return;
    // Without a card the subject line has nothing to name: refused as 조회 refuses.
    if (!subjectChosen()) return;
    // printTitle gives one text with carriage returns between its lines, while the preview takes a
    // list, hence the split at character 13.
    const QStringList lines =
        design_.periodInTitle ? printTitle(titleLines(), startText(), endText()).split(QChar(13))
                              : titleLines();
    // A paged list is read to its end first; otherwise only the pages scrolled to so far would be
    // printed.
    cxGrid1->data().completeRows();
    printpreview::GridPrint(cxGrid1->data(), landscapePrintStyle(), lab_title->text(),
                            setting("my_name"), lines, this);
}

void ReportForm::ac_excelExecute() {
    // As in printing, the rows not yet read are fetched first so that the sheet gets the whole
    // list.
    cxGrid1->data().completeRows();
    gridexport::GridExcelExport(cxGrid1->data(), lab_title->text());
}

void ReportForm::ac_extExecute() {
    // Inside an MDI area the window sits in a frame of its own. Closing only this widget would
    // leave the frame, so the frame is closed and takes the report with it.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void ReportForm::ac_SettingSaveExecute() {
    gridlayout::SettingSave(cxGrid1, design_.layoutName);
}

void ReportForm::ac_SettingOriginalExecute() {
    gridlayout::SettingOriginal(design_.layoutName);
}

void ReportForm::ac_GridExpandExecute() {
    cxGrid1->expandAll();
}

void ReportForm::ac_GridCollapseExecute() {
    cxGrid1->collapseAll();
}

// Replaces the present grouping with one level. The old levels are cleared first because groupBy
// adds a level, as FormShow uses it for its sub group. An empty or unknown name leaves the list
// ungrouped. applyArrangement then brings the tree view in line with the data.
void ReportForm::groupOnly(const QString& name) {
    ui::GridData& d = cxGrid1->data();
    d.beginUpdate();
    d.clearGrouping();
    if (const int c = column(name); c >= 0) d.groupBy(c);
    d.endUpdate();
    cxGrid1->applyArrangement();
}

// The grid asks this for each cell it styles, and null means no special style. The word column is
// decided by its text alone and does not reach the ZeroNo test. For other cells, with
// zeroKeyOf_[2] at 7, a 0 in column 7 gives cell 2 the ZeroNo style and a 15 gives none. Where the
// rule sets unsetDrawsNormally, a null key is exempt from the zero test.
const ui::CellStyle* ReportForm::cellStyle(int row, int c) const {
    const ui::GridData& d = cxGrid1->data();
    if (c == wordColumn_) {
        const QString& w = d.text(row, c);
        for (const auto& [word, style] : wordStyles_)
            if (w == word) return style;
        return nullptr;
    }
    const int key = zeroKeyOf_[c];
    if (key >= 0 && !(unsetKeys_[key] && d.isNull(row, key)) && d.number(row, key) == 0)
        return zeroNo_;
    return nullptr;
}

// Returning true consumes the key, so the date edit or combo box does not act on Enter as well.
// Without a filter box cmb_gubun is null and matches no watched object.
bool ReportForm::eventFilter(QObject* watched, QEvent* event) {
    // Enter in the period or the filter moves on, as Tab does.
    if ((watched == startdate || watched == enddate || watched == cmb_gubun) && isEnter(event)) {
        focusNextChild();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace reports

/*
 * Builds the frame the status windows share and runs what they have in common: filter bar, grid,
 * popup menu, code range, printing, export and grouping. A derived constructor adds bands, then
 * columns and group actions, and calls finishGrid last, which turns the collected column kinds
 * into formats and sums. The first show calls FormShow, and 조회 calls the derived ac_viewExecute.
 * StartCode and EndCode hold the range the queries use, while the two boxes show names. A change
 * of filter, period or range empties the grid, so old rows do not stand under new conditions.
 */
#include "books/StatusWindow.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "books/StatusRules.h"
#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/grid/FitColumns.h"
#include "common/grid/GridExcelExport.h"
#include "common/grid/GridLayout.h"
#include "common/grid/PrintPreview.h"
#include "common/grid/PrintStyles.h"
#include "common/lookup/LookupRun.h"
#include "common/period/PeriodShortcutPanel.h"
#include "common/program/ProgramState.h"
#include "common/window/CloseWindow.h"
#include "common/window/TitleStrip.h"
#include "platform/db/DbError.h"
#include "platform/db/Rows.h"
#include "platform/ui/GridData.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"
#include "shell/main/main.h"

namespace books {

namespace {

// In Qt's date patterns MM is the month and mm the minutes, so the case of the letters matters.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

QAction* action(QObject* parent, const char* name, const QString& caption) {
    auto* a = new QAction(caption, parent);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

// No value for negative places, which is how decimalsOf reports a setting it does not take; the
// column then gets no fixed format.
std::optional<ui::NumberFormat> placesFormat(int places) {
    if (places < 0) return std::nullopt;
    return ui::NumberFormat::fixed(QStringLiteral("format_%1").arg(places), places);
}

// The format for sums, with thousands separators: 2 places give "#,##0.00" and 0 places give
// "#,##0" without a point.
std::optional<ui::NumberFormat> placesSumFormat(int places) {
    if (places < 0) return std::nullopt;
    return ui::NumberFormat::fixed(
        QStringLiteral("#,##0") +
            (places > 0 ? QStringLiteral(".") + QString(places, u'0') : QString()),
        places);
}

}  // namespace

StatusWindow::StatusWindow(const QString& title, const QString& layoutName,
                           const QString& filterCaption, const QStringList& filterItems,
                           QWidget* parent)
    : QWidget(parent), layoutName_(layoutName) {
    setAttribute(Qt::WA_DeleteOnClose);
    QFont f(QStringLiteral("굴림"));
    f.setPointSize(9);
    setFont(f);
    resize(1014, 638);

    ac_view = action(this, "ac_view", QStringLiteral("조회"));
    ac_print = action(this, "ac_print", QStringLiteral("출력"));
    ac_excel = action(this, "ac_excel", QStringLiteral("엑셀"));
    ac_ext = action(this, "ac_ext", QStringLiteral("닫기"));
    ac_SettingSave = action(this, "ac_SettingSave", QStringLiteral("셋팅저장"));
    ac_SettingOriginal = action(this, "ac_SettingOriginal", QStringLiteral("원래대로"));
    ac_GroupEmpty = action(this, "ac_GroupEmpty", QStringLiteral("그룹 : 없음"));
    ac_GridExpand = action(this, "ac_GridExpand", QStringLiteral("그룹 모두 펼치기"));
    ac_GridCollapse = action(this, "ac_GridCollapse", QStringLiteral("그룹 모두 접기"));
    // ac_viewExecute is virtual and is looked up when the action fires, so the derived window's
    // version runs although the connection is made in the base constructor.
    connect(ac_view, &QAction::triggered, this, [this] { ac_viewExecute(); });
    connect(ac_print, &QAction::triggered, this, &StatusWindow::ac_printExecute);
    connect(ac_excel, &QAction::triggered, this, &StatusWindow::ac_excelExecute);
    connect(ac_ext, &QAction::triggered, this, [this] { closeWindow(this); });
    connect(ac_SettingSave, &QAction::triggered, this,
            [this] { gridlayout::SettingSave(cxGrid1, layoutName_); });
    connect(ac_SettingOriginal, &QAction::triggered, this,
            [this] { gridlayout::SettingOriginal(layoutName_); });
    connect(ac_GroupEmpty, &QAction::triggered, this, [this] { groupOnly(-1); });
    connect(ac_GridExpand, &QAction::triggered, this, [this] { cxGrid1->expandAll(); });
    connect(ac_GridCollapse, &QAction::triggered, this, [this] { cxGrid1->collapseAll(); });

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("Panel1"));
    const titlestrip::ReportStrip top =
        titlestrip::fillReportStrip(strip, title, ac_print, ac_excel, ac_ext);
    lab_title = top.title;
    btn_prt = top.print;
    btn_excel = top.excel;
    btn_ext = top.close;
    v->addWidget(strip);

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("Panel2"));
    filterBar_ = new QHBoxLayout(bar);
    filterBar_->setContentsMargins(6, 2, 6, 2);
    filterBar_->setSpacing(6);
    // The stretch pushes the filters to the right. Derived windows insert their boxes by index and
    // count on this order: stretch 0, filter 1, period 2, 조회 3. A widget added here shifts their
    // places.
    filterBar_->addStretch();
    group_jango = new QGroupBox(filterCaption, bar);
    group_jango->setObjectName(QStringLiteral("group_jango"));
    auto* g = new QHBoxLayout(group_jango);
    g->setContentsMargins(6, 4, 6, 4);
    cmb_jango = new QComboBox(group_jango);
    cmb_jango->setObjectName(QStringLiteral("cmb_jango"));
    cmb_jango->addItems(filterItems);
    cmb_jango->installEventFilter(this);
    g->addWidget(cmb_jango);
    filterBar_->addWidget(group_jango);
    period = new PeriodShortcutPanel(bar);
    period->setObjectName(QStringLiteral("cxGroupBox1"));
    startdate = period->startdate;
    enddate = period->enddate;
    startdate->installEventFilter(this);
    enddate->installEventFilter(this);
    filterBar_->addWidget(period);
    btn_view = titlestrip::actionButton(bar, ac_view, "btn_view");
    btn_view->setMinimumHeight(36);
    filterBar_->addWidget(btn_view);
    v->addWidget(bar);
    // These connections come after addItems on purpose: filling an empty combo moves its index
    // from -1 to 0, and clearRows would then use cxGrid1 before it exists.
    connect(cmb_jango, &QComboBox::currentIndexChanged, this, &StatusWindow::clearRows);
    connect(startdate, &QDateEdit::dateChanged, this, &StatusWindow::clearRows);
    connect(enddate, &QDateEdit::dateChanged, this, &StatusWindow::clearRows);

    cxGrid1 = new ui::GridView(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    v->addWidget(cxGrid1, 1);
    Popup_grid1 = new QMenu(this);
    Popup_grid1->setObjectName(QStringLiteral("Popup_grid1"));
}

StatusWindow::~StatusWindow() = default;

ui::GridData& StatusWindow::grid() {
    return cxGrid1->data();
}

QString StatusWindow::startText() const {
    return startdate->date().toString(kDateFormat);
}

QString StatusWindow::endText() const {
    return enddate->date().toString(kDateFormat);
}

// Removes the records and leaves bands, columns and grouping alone. Qt drops the index or date
// that the connected signals carry, so the function needs no parameters.
void StatusWindow::clearRows() {
    cxGrid1->data().setRecordCount(0);
}

int StatusWindow::addBand(const QString& caption) {
    ui::GridData& d = cxGrid1->data();
    // The name comes from the number of bands so far, band0, band1 and so on, which keeps it
    // unique. The returned index is what addColumn expects as its band.
    return d.addBand({QStringLiteral("band%1").arg(d.bandCount()), caption, true});
}

int StatusWindow::addColumn(const char* name, const QString& caption, int band, int width,
                            StatusColumnKind kind) {
    ui::GridColumn c;
    c.name = QString::fromLatin1(name);
    c.caption = caption;
    c.band = band;
    c.width = width;
    // Key counts as numeric here, but it gets neither the right alignment below nor a sum in
    // finishGrid.
    c.numeric = kind != StatusColumnKind::Text && kind != StatusColumnKind::Code;
    // A negative band means a helper column: hidden, and not offered to the user for showing. Such
    // columns serve for grouping or carry numbers along with the row.
    c.visible = band >= 0;
    c.customisable = band >= 0;
    if (kind == StatusColumnKind::Quantity || kind == StatusColumnKind::Money)
        c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    // kinds_ runs parallel to the grid's columns, and finishGrid uses one index for both. A column
    // added to the grid by another way would shift each kind after it.
    kinds_.push_back(kind);
    return cxGrid1->data().addColumn(c);
}

// Creates both boxes and stores them twice, in the caller's pointers and in rangeStart_ and
// rangeEnd_. There is one finder_ and one pair of ends, so a second call would take the range
// functions away from the first group.
QGroupBox* StatusWindow::addRangeGroup(const char* name, const QString& caption,
                                       const char* startName, const char* endName,
                                       QLineEdit*& start, QLineEdit*& end,
                                       const RangeFinder& finder) {
    finder_ = finder;
    auto* group = new QGroupBox(caption, this);
    group->setObjectName(QString::fromLatin1(name));
    auto* h = new QHBoxLayout(group);
    h->setContentsMargins(6, 4, 6, 4);
    auto box = [&](const char* boxName, bool isStart) {
        auto* e = new QLineEdit(group);
        e->setObjectName(QString::fromLatin1(boxName));
        e->setMinimumWidth(130);
        QAction* ellipsis = e->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                         QLineEdit::TrailingPosition);
        ellipsis->setText(QStringLiteral("..."));
        connect(ellipsis, &QAction::triggered, this,
                [this, isStart] { findRangeEnd(isStart, QString()); });
        e->installEventFilter(this);
        return e;
    };
    start = rangeStart_ = box(startName, true);
    end = rangeEnd_ = box(endName, false);
    h->addWidget(start);
    h->addWidget(new QLabel(QStringLiteral("부터"), group));
    h->addWidget(end);
    return group;
}

void StatusWindow::findRangeEnd(bool start, const QString& text) {
    // The tag is set before the finder runs, since it says which end of the range the pick is
    // meant for.
    programState().frm = start ? finder_.startTag : finder_.endTag;
    lookup::run(finder_.className, this, text);
}

// Takes the first and last row as the ends of the range, so the query must be sorted by code. A
// single row becomes both ends. The codes and boxes are cleared first, so an empty table or a
// failed read leaves no old range behind.
void StatusWindow::showWholeRange(const QString& sql, const char* codeField,
                                  const char* nameField) {
    StartCode.clear();
    EndCode.clear();
    rangeStart_->clear();
    rangeEnd_->clear();
    try {
        const db::Rows all = db::rows(*dbmdl_f->List_Transaction1, sql);
        if (!all.empty()) {
            StartCode = all[0].text(codeField);
            rangeStart_->setText(all[0].text(nameField));
            EndCode = all[all.size() - 1].text(codeField);
            rangeEnd_->setText(all[all.size() - 1].text(nameField));
        }
    } catch (const db::DbError& e) {
        ui::error(e.userText(), e.details());
    }
}

// Choosing a start also sets the end, so the range becomes that one item; choosing an end leaves
// the start alone. To get a wider range, pick the start first and then the end. Text typed into a
// box does not change the codes until a pick arrives here.
void StatusWindow::setRangeEnd(bool start, const QString& code, const QString& name) {
    if (start) {
        StartCode = code;
        rangeStart_->setText(name);
    }
    EndCode = code;
    rangeEnd_->setText(name);
    clearRows();
}

QAction* StatusWindow::addGroupAction(const char* name, const QString& word, int column) {
    QAction* a = action(this, name, QStringLiteral("그룹 : ") + word);
    connect(a, &QAction::triggered, this, [this, column] { groupOnly(column); });
    // finishGrid builds the menu from this list, so an action added after it would not appear
    // there.
    groupActions_.push_back(a);
    return a;
}

// Must be called once, after all columns and group actions are in place: it adds to the popup menu
// each time and sees only the columns known by then.
void StatusWindow::finishGrid(int countColumn, const std::vector<int>& summaryLinks,
                              bool groupCount) {
    Popup_grid1->addAction(ac_SettingSave);
    Popup_grid1->addAction(ac_SettingOriginal);
    Popup_grid1->addSeparator();
    // Without any group action there is nothing to switch back from, so the entry for no grouping
    // is left out too.
    if (!groupActions_.empty()) {
        Popup_grid1->addAction(ac_GroupEmpty);
        for (QAction* a : groupActions_) Popup_grid1->addAction(a);
        Popup_grid1->addSeparator();
    }
    Popup_grid1->addAction(ac_GridExpand);
    Popup_grid1->addAction(ac_GridCollapse);

    ui::GridData& d = cxGrid1->data();
    // A missing data module or a setting outside 0 to 3 gives -1, and quantities then get no fixed
    // format. Money does not depend on the setting and has 0 places.
    const int places =
        decimalsOf(dbmdl_f ? settingsrow::text(dbmdl_f, QStringLiteral("ki_sosu_su")) : QString());
    std::vector<ui::SummaryItem> footer, group;
    ui::SummaryItem count;
    count.column = countColumn;
    count.kind = ui::SummaryKind::Count;
    count.suffix = QStringLiteral(" 건");
    // The count takes the format of a sum without decimals, so 1234 rows read "1,234 건".
    count.format = placesSumFormat(0);
    footer.push_back(count);
    if (groupCount) group.push_back(count);
    for (int c = 0; c < int(kinds_.size()); ++c) {
        ui::SummaryItem sum;
        sum.column = c;
        sum.redWhenNegative = true;
        if (kinds_[c] == StatusColumnKind::Quantity) {
            d.column(c).format = placesFormat(places);
            sum.format = placesSumFormat(places);
        } else if (kinds_[c] == StatusColumnKind::Money) {
            d.column(c).format = placesFormat(0);
            sum.format = placesSumFormat(0);
        } else {
            // Text, Code and Key columns leave the loop here, before a sum is added.
            continue;
        }
        footer.push_back(sum);
        group.push_back(sum);
    }
    d.setFooterSummaries(footer);
    d.setGroupSummaryLinks(summaryLinks);
    d.setGroupSummaries(group);
    std::vector<int> codes;
    for (int c = 0; c < int(kinds_.size()); ++c)
        if (kinds_[c] == StatusColumnKind::Code) codes.push_back(c);
    gridcolumns::fitToTexts(cxGrid1, codes);

    cxGrid1->treeView()->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->setContextMenu(Popup_grid1);
    cxGrid1->setShowGroupByBox(true);
    cxGrid1->setShowFooter(true);
    // No filter row at opening: its empty cells read as an empty first row above the balances.
    // The grid's menu shows it where a clerk wants it.
    cxGrid1->setShowFilterRow(false);
    cxGrid1->setShowIndicator(true);
    cxGrid1->applyArrangement();
    // Static, so that the fallback style outlives this call; it is used when there is no main
    // window.
    static const ui::CellStyle plain{QStringLiteral("EditedGrid"), Qt::white};
    // Comes last, so that a saved layout is laid over the finished columns and not overwritten by
    // the set-up above.
    gridlayout::restoreAtShow(cxGrid1, layoutName_, main_f ? main_f->EditedGrid : plain);
}

// Returns a pointer to a style owned by the main window, or null when there is none, in which case
// no style is given. Zero counts as black.
const ui::CellStyle* StatusWindow::redOrBlack(double v) {
    if (!main_f) return nullptr;
    return v < 0 ? &main_f->RedText : &main_f->BlackText;
}

const ui::CellStyle* StatusWindow::zeroNo() {
    return main_f ? &main_f->ZeroNo : nullptr;
}

void StatusWindow::ac_printExecute() {
    // The name, the style and the rows are common to the status windows; titleLines is the part
    // each derived window supplies to tell which filters applied.
    printpreview::GridPrint(
        cxGrid1->data(), landscapePrintStyle(), lab_title->text(),
        dbmdl_f ? settingsrow::text(dbmdl_f, QStringLiteral("my_name")) : QString(), titleLines(),
        this);
}

void StatusWindow::ac_excelExecute() {
    gridexport::GridExcelExport(cxGrid1->data(), lab_title->text());
}

// Replaces any grouping by one column, so two group actions in a row do not nest. A negative
// column, as ac_GroupEmpty passes, leaves the rows ungrouped.
void StatusWindow::groupOnly(int column) {
    ui::GridData& d = cxGrid1->data();
    d.beginUpdate();
    d.clearGrouping();
    if (column >= 0) d.groupBy(column);
    d.endUpdate();
    // The changes above are made on the data, and the view has to be told to follow them.
    cxGrid1->applyArrangement();
}

void StatusWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // FormShow is virtual and cannot reach the derived window from this constructor, so it waits
    // for the first show. The flag keeps later shows from resetting the filters and clearing the
    // rows.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

bool StatusWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            // Enter in a range box opens its finder on the text typed.
            if (watched && (watched == rangeStart_ || watched == rangeEnd_)) {
                auto* box = static_cast<QLineEdit*>(watched);
                findRangeEnd(box == rangeStart_, box->text());
                // True marks the key as handled, so the box itself does not see the Enter.
                return true;
            }
            // Enter in the filter or the period moves on, as Tab does.
            if (watched == cmb_jango || watched == startdate || watched == enddate) {
                focusNextChild();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace books

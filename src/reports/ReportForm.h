#pragma once
// The report window design every report and status window takes: the title strip (출력, 엑셀,
// 닫기), the parameter strip (filter combo, subject finder, period, 조회), the subject cards and
// one banded result grid with footer and group summaries, group actions, a layout file, print
// and export. A report states only what differs, as a ReportDesign (title, layout name, bands
// and columns with the query fields they show, the cells the hidden numbers style, grouping) and
// two functions: its query with its binds and its print title lines.
//
// The window only reads. The grid is empty from opening until 조회, and any change of the
// period, the filter combo or the focused card empties it again, so the rows on screen always
// belong to the parameters shown.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "platform/db/Rows.h"
#include "platform/ui/CellStyle.h"
#include "reports/ReportSubjectFinder.h"
#include "reports/ReportTexts.h"

class QAction;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QMenu;
class QToolButton;
class PeriodShortcutPanel;

namespace ui {
class GridData;
class GridView;
}  // namespace ui

namespace reports {

// The names a failed read gives the list (common/window/ListRead): a search's, and the rest of
// a list read a page at a time.
inline const QString kSearchedList = QStringLiteral("목록");
inline const QString kRestOfList = QStringLiteral("목록의 나머지");

// What a column holds: it decides the display format and the summaries.
enum class ColumnSort {
    Text,
    Quantity,  // format by ki_sosu_su, summed
    Price,     // format by ki_sosu_dan (or whole numbers where the design says), not summed
    Amount,    // whole won, summed
    Key,       // a hidden number that decides cell styles
};

// How a cell is made from its query fields.
enum class Derive {
    Copy,         // the field; several fields joined by single blanks (grouping texts)
    KindWord,     // the word of the line's kind
    Weekday,      // the weekday name of a date field
    DateWeekday,  // the date, a blank and its weekday name
    OutSide,      // the field on a sales-side line, 0 on a purchase-side line, empty otherwise
    InSide,       // the field on a purchase-side line, 0 on a sales-side line, empty otherwise
    Year,         // characters 1-4 of a "yyyy-mm-dd" field
    Month,        // characters 6-7
    Day,          // characters 9-10
    YearMonth,    // characters 1-7
    Word,         // the column's word of a code field (empty for a code without one), then the
                  // further fields, joined by single blanks
};

struct ColumnSpec {
    QString name;  // component name, also the key in the layout file
    QString caption;
    int band = -1;  // -1: a hidden key or grouping column, offered nowhere
    int width = 80;
    ColumnSort sort = ColumnSort::Text;
    QStringList fields;
    Derive derive = Derive::Copy;
    QString (*word)(const QString& code) = nullptr;  // Derive::Word
};

// Code and name cells greyed (ZeroNo) on rows whose hidden number is 0.
struct ZeroNoRule {
    QString key;
    QStringList cells;
    // A row whose key was not set (a null cell) is no row without a subject: drawn normally.
    bool unsetDrawsNormally = false;
};

// A cell coloured by its word with one of the shared styles.
struct WordStyle {
    QString word;
    QString style;  // BlueText, BlueGrid, RedText, RedGrid
};

struct GroupAction {
    QString action;  // ac_GroupWeekDate
    QString word;    // 날짜
    QString column;  // the hidden grouping column
};

// A small table read once per 조회 and joined to the report's rows in memory by a key field:
// joining it in the statement would look it up once per row, which on a year of lines costs more
// than the rest of the statement. Its first column is the key; a row without a match reads empty
// texts and zeros.
struct ReportLookup {
    QString sql;
    QString keyField;    // the report row's field that holds the key
    QStringList fields;  // the fields it supplies
};

struct ReportDesign {
    QString title;       // lab_title, the caption, the page header and the export file name
    QString layoutName;  // TableConf/<layoutName>.ini
    Subject subject = Subject::None;
    QString filterCaption;    // group_jong; empty: no filter combo
    QStringList filterItems;  // cmb_gubun, a fixed choice
    QStringList bands;        // band captions; an empty caption is a band without one
    std::vector<ColumnSpec> columns;
    QString kindField = QStringLiteral("ch_gbcode_first");
    KindWords kindWords = KindWords::InOut;
    QString countColumn;       // the footer's row count
    QStringList summaryLinks;  // the grouped columns whose group rows carry the summaries
    std::vector<ZeroNoRule> zeroNo;
    QString wordStyleColumn;
    std::vector<WordStyle> wordStyles;
    QString emptyGroupAction = QStringLiteral("ac_GroupEmpty");
    std::vector<GroupAction> groups;
    QString defaultGroup;          // a grouping column; empty: none
    QString defaultSubGroup;       // a second level under it; empty: none
    bool emptyGroupInMenu = true;  // 그룹 : 없음 in the grid's menu when it has a group-by box
    bool rowIndicator = true;
    bool priceBySetting = true;  // false: unit prices in whole numbers whatever ki_sosu_dan says
    ReportLookup lookup;         // none when its statement is empty
    QString filterName = QStringLiteral("cmb_gubun");
    bool groupByBox = true;
    bool footer = true;
    // The row of totals under the grid; a report of group totals only has none, not an empty
    // strip.
    bool footerRow = true;
    // The grid's filter row at opening. A table of one row per partner, read without a group
    // row beneath its header, would show it as an empty first row: it starts without (the
    // column menu still shows it).
    bool filterRow = true;
    bool periodInTitle = true;  // the print title ends with "기간 : start ~ end"
    // The unit-price column whose average, maximum and minimum share its footer and group cells.
    QString priceStatsColumn;
    // The message of 조회 without a card when it is not the finder's own, as an information box.
    QString notSelectedInformation;
    QString finderLanguageKey;  // empty: the finder's own preference
    QStringList finderItems;    // the search items under other words than the finder's own
    bool sumColumns = true;     // the footer and group rows sum the quantity and amount columns
    // The period ends on the working date the program started with rather than today.
    bool endAtWorkingDate = false;
    // Above 0: the rows are read this many at a time as the list is scrolled (or all at once for
    // a sort, a grouping, a filter, a print or an export), and the footer of all of them is summed
    // in the database. Only for a report whose footer counts rows and sums columns.
    int pageRows = 0;
};

// The report's statement and its binds for the parameters on screen.
struct ReportQuery {
    QString sql;
    db::Params binds;
};

class ReportForm : public QWidget {
    Q_OBJECT
  public:
    ReportForm(ReportDesign design, QWidget* parent = nullptr);
    ~ReportForm() override;

    const ReportDesign& design() const { return design_; }
    ui::GridData& grid();
    // The grid column of a component name; -1 when the design has none.
    int column(const QString& name) const;

    // Title strip.
    QWidget* Panel1;
    QLabel* lab_title;
    QToolButton* btn_prt;
    QToolButton* btn_excel;
    QToolButton* btn_ext;
    // Parameter strip.
    QWidget* Panel2;
    QGroupBox* group_jong = nullptr;
    QComboBox* cmb_gubun = nullptr;
    ReportSubjectFinder* finder = nullptr;
    PeriodShortcutPanel* cxGroupBox1;
    QDateEdit* startdate;
    QDateEdit* enddate;
    QToolButton* btn_view;
    // Result.
    ui::GridView* cxGrid1;
    QMenu* Popup_grid1;

    QAction* ac_view;
    QAction* ac_print;
    QAction* ac_excel;
    QAction* ac_ext;
    QAction* ac_SettingSave;
    QAction* ac_SettingOriginal;
    QAction* ac_GridExpand;
    QAction* ac_GridCollapse;
    QAction* ac_GroupEmpty;  // under the design's name

    // The filter combo's index (0 without one), the focused card's number (0 without one) and
    // the period texts as the query binds them.
    int filterIndex() const;
    qint64 subjectKey() const;
    QString startText() const;
    QString endText() const;

  public slots:
    void ac_viewExecute();
    void ac_printExecute();
    void ac_excelExecute();
    void ac_extExecute();
    void ac_SettingSaveExecute();
    void ac_SettingOriginalExecute();
    void ac_GridExpandExecute();
    void ac_GridCollapseExecute();
    // 그룹 : 없음, and a grouping by one hidden column alone (empty: none).
    void groupOnly(const QString& column);
    // Empties the result grid.
    void clearRows();

  protected:
    // 조회: the statement read whole, then the grid filled in one update.
    virtual void view();
    // Called inside that update after the rows were filled from the statement, one per row, for
    // the cells a report works out from a row and the rows before it.
    virtual void rowsRead(const db::Rows& rows, ui::GridData& grid);
    // The grid filled as view() fills it, from the rows of the report's statement read in parts:
    // `shown` names each grid row's part and row in the order shown, and `amend` then sets the
    // cells of a grid row that its part's row does not give whole.
    struct PartRow {
        int part, row;
    };
    void showParts(const std::vector<db::Rows>& parts, const std::vector<PartRow>& shown,
                   const std::function<void(int gridRow, ui::GridData& grid)>& amend);
    // False (after the message) when the window has a finder without a card.
    bool subjectChosen() const;
    QString setting(const char* column) const;

    // The report's statement for the parameters on screen.
    virtual ReportQuery query() const = 0;
    // The print title lines above the period line.
    virtual QStringList titleLines() const = 0;

    bool eventFilter(QObject* watched, QEvent* event) override;

    // The footer of every row of a paged statement, in the order of the footer's summaries:
    // the rows counted and the summed columns' fields summed per kind letter by the database.
    // A report that knows its statement may count and sum it another way to the same figures.
    // It runs off the window's thread: the period comes as the statement was made for it.
    virtual std::vector<double> pagedFooter(const ReportQuery& rq, const QString& start,
                                            const QString& end) const;
    // The statement that counts and sums the rows of a statement of this report (its order line
    // dropped) as pagedFooter does, and the footer from the rows of such statements over parts
    // of the rows that together hold each row once: whole thousandths add up exactly in any order.
    QString footerSql(const QString& statement) const;
    std::vector<double> footerOfParts(const std::vector<db::Rows>& parts) const;

  private:
    struct FillPlan;
    struct Pages;
    void planFill(const db::Rows& all, FillPlan& plan) const;
    void fillRows(const db::Rows& all, int from, int to, int firstRow, const FillPlan& plan,
                  ui::GridData& grid) const;
    void viewPages(const ReportQuery& rq);
    void fetchPage(int rows);
    bool morePages() const;
    void putPagedFooter(ui::GridData& grid) const;
    void buildStrips();
    void buildGrid();
    void FormShow();
    const ui::CellStyle* cellStyle(int row, int column) const;

    ReportDesign design_;
    std::vector<int> zeroKeyOf_;   // per column: the key column that greys it, or -1
    std::vector<bool> unsetKeys_;  // per column: a key whose null cell draws normally
    int wordColumn_ = -1;
    std::vector<std::pair<QString, const ui::CellStyle*>> wordStyles_;
    const ui::CellStyle* zeroNo_ = nullptr;
    std::unique_ptr<Pages> pages_;  // the statement of 조회 while it is read a page at a time
};

// A shared grid style of the main window by its name; nullptr when there is no main window.
const ui::CellStyle* sharedStyle(const QString& name);

}  // namespace reports

// The global, constructor and destructor of a named report window: one class per menu item, so
// that the menus, layout files and tests keep their class names, each made from its family's
// design row of that name and held in its global while it exists.
#define REPORT_WINDOW(Family, design, T, global)                         \
    T* global = nullptr;                                                 \
    T::T(QWidget* parent) : Family(design(QStringLiteral(#T)), parent) { \
        global = this;                                                   \
    }                                                                    \
    T::~T() {                                                            \
        if (global == this) global = nullptr;                            \
    }

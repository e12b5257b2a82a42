#pragma once
// The frame the three status windows share (품목별 재고, 거래처별 잔액, 장부별 잔액): the title
// strip with 출력, 엑셀 and 닫기, the filter bar with the sign filter "잔액 여부"/"재고 여부", the
// period with its shortcut panel and 조회, and one banded result grid with footer and group
// summaries, the grid pop-up menu and its layout file. A window adds its own groups to the filter
// bar, builds its columns and fills the grid in its 조회.
//
// The grid is empty from opening until 조회, and a change of the filter or the period empties it
// again, so the rows on screen always belong to the parameters shown.

#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <vector>

#include "books/StatusRules.h"
#include "common/progress/gauge.h"

class QAction;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;
class PeriodShortcutPanel;

namespace ui {
class GridData;
class GridView;
struct CellStyle;
}  // namespace ui

namespace books {

// Code: a text column that widens to show its codes whole.
enum class StatusColumnKind { Text, Code, Quantity, Money, Key };

class StatusWindow : public QWidget {
    Q_OBJECT
  public:
    StatusWindow(const QString& title, const QString& layoutName, const QString& filterCaption,
                 const QStringList& filterItems, QWidget* parent = nullptr);
    ~StatusWindow() override;

    QLabel* lab_title;
    QAction *ac_view, *ac_print, *ac_excel, *ac_ext;
    QAction *ac_SettingSave, *ac_SettingOriginal, *ac_GroupEmpty, *ac_GridExpand, *ac_GridCollapse;
    QToolButton *btn_prt, *btn_excel, *btn_ext, *btn_view;
    QGroupBox* group_jango;
    QComboBox* cmb_jango;
    PeriodShortcutPanel* period;
    QDateEdit *startdate, *enddate;
    ui::GridView* cxGrid1;
    QMenu* Popup_grid1;
    // The codes of the range group's ends, whose names its boxes show.
    QString StartCode, EndCode;

    ui::GridData& grid();
    // The period as the date texts "yyyy-mm-dd".
    QString startText() const;
    QString endText() const;
    void clearRows();
    // Run once, when the window is first shown.
    virtual void FormShow() = 0;

  protected:
    // Where a window puts its own groups, left of the period.
    QHBoxLayout* filterBar() const { return filterBar_; }
    int addBand(const QString& caption);
    int addColumn(const char* name, const QString& caption, int band, int width,
                  StatusColumnKind kind);
    // A "그룹 : word" action that groups by the hidden column alone.
    QAction* addGroupAction(const char* name, const QString& word, int column);
    // The finder a range end is picked with, and the caller tags of the start and the end box
    // that its pick comes back under.
    struct RangeFinder {
        QString className, startTag, endTag;
    };
    // The group of a code range: two boxes "부터". The "..." in a box opens the finder for that
    // end; Enter in it opens the finder searching the box's text.
    QGroupBox* addRangeGroup(const char* name, const QString& caption, const char* startName,
                             const char* endName, QLineEdit*& start, QLineEdit*& end,
                             const RangeFinder& finder);
    // The range over every row of `sql` (code and name fields, in code order): its first and
    // last row, none when there are no rows.
    void showWholeRange(const QString& sql, const char* codeField, const char* nameField);
    // A picked record as the end of the range, and as its start too when `start`; the rows shown
    // no longer match and go.
    void setRangeEnd(bool start, const QString& code, const QString& name);
    // After the columns: formats by the quantity places, the footer count on countColumn, the
    // sums of quantity and money columns in the footer and in the group rows linked to
    // summaryLinks; the grid options; the layout file.
    void finishGrid(int countColumn, const std::vector<int>& summaryLinks, bool groupCount);
    // The print title lines; the page header is the title.
    virtual QStringList titleLines() const = 0;
    virtual void ac_viewExecute() = 0;
    // The rows whose present balance passes the sign filter's `item`, the gauge moving over all
    // of them. It paints as it moves, so it moves before the grid's update, never inside it.
    template <class Row>
    static std::vector<const Row*> passingSign(const std::vector<Row>& all, int item) {
        std::vector<const Row*> kept;
        TGaugeScope gauge(std::max(1, int(all.size())));
        for (const Row& r : all) {
            if (passesSignFilter(item, r.present)) kept.push_back(&r);
            gauge.step();
        }
        return kept;
    }
    static const ui::CellStyle* redOrBlack(double v);
    static const ui::CellStyle* zeroNo();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;

  private:
    void findRangeEnd(bool start, const QString& text);
    void ac_printExecute();
    void ac_excelExecute();
    void groupOnly(int column);
    QString layoutName_;
    QHBoxLayout* filterBar_ = nullptr;
    std::vector<StatusColumnKind> kinds_;
    std::vector<QAction*> groupActions_;
    QLineEdit *rangeStart_ = nullptr, *rangeEnd_ = nullptr;
    RangeFinder finder_;
    bool shown_ = false;
};

}  // namespace books

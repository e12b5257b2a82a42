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
#include <functional>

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

enum class StatusColumnKind { Text, Quantity, Money, Key };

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

    ui::GridData& grid();
    // The period as the date texts "yyyy-mm-dd".
    QString startText() const;
    QString endText() const;
    void clearRows();

  protected:
    // Where a window puts its own groups, left of the period.
    QHBoxLayout* filterBar() const { return filterBar_; }
    int addBand(const QString& caption);
    int addColumn(const char* name, const QString& caption, int band, int width,
                  StatusColumnKind kind);
    // A "그룹 : word" action that groups by the hidden column alone.
    QAction* addGroupAction(const char* name, const QString& word, int column);
    // The group of a code range: two boxes "부터" with a "..." in each, which calls find with
    // true for the start box and false for the end box. The window filters their keys.
    QGroupBox* addRangeGroup(const char* name, const QString& caption, const char* startName,
                             const char* endName, QLineEdit*& start, QLineEdit*& end,
                             std::function<void(bool start)> find);
    // After the columns: formats by the quantity places, the footer count on countColumn, the
    // sums of quantity and money columns in the footer and in the group rows linked to
    // summaryLinks; the grid options; the layout file.
    void finishGrid(int countColumn, const std::vector<int>& summaryLinks, bool groupCount);
    // The print title lines; the page header is the title.
    virtual QStringList titleLines() const = 0;
    virtual void ac_viewExecute() = 0;
    static const ui::CellStyle* redOrBlack(double v);
    static const ui::CellStyle* zeroNo();
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ac_printExecute();
    void ac_excelExecute();
    void groupOnly(int column);
    QString layoutName_;
    QHBoxLayout* filterBar_ = nullptr;
    std::vector<StatusColumnKind> kinds_;
    std::vector<QAction*> groupActions_;
};

}  // namespace books

#pragma once
// 기간별 거래장: every deal header of all customers in a period, the count and the sum of the
// listed headers per kind, and the goods lines, settlement rows or discount rows of the chosen
// header. From here the user starts new deals of every kind with no customer chosen in advance,
// edits and deletes deals, and writes the list to workbooks. The deal form re-reads the list
// through DealOpener after a save.

#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "common/deal/BatchOpener.h"
#include "common/deal/DealContracts.h"
#include "deals/CustomerLedger.h"
#include "deals/DetailGrids.h"
#include "deals/LedgerActions.h"
#include "deals/LedgerSelection.h"
#include "deals/LedgerTitleBar.h"
#include "deals/LedgerWorkbook.h"
#include "deals/PeriodLedger.h"

class QLabel;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QToolButton;
class ListPeriod;
class PeriodShortcutPanel;

namespace ui {
class GridView;
struct CellStyle;
}  // namespace ui

class TPeriodManagement_f : public QWidget, public deal::DealOpener, public deal::BatchOpener {
    Q_OBJECT
  public:
    explicit TPeriodManagement_f(QWidget* parent = nullptr);
    ~TPeriodManagement_f() override;

    // Title bar; the statement, invoice and print menus are not offered here yet. 엑셀 writes
    // the 상세 workbook at once; its arrow holds 내보내기 with 화면, 상세, 적요 and 거래.
    QLabel* lab_title;
    QPushButton *btn_myung, *btn_tax, *btn_print, *btn_excel, *ac_ext;
    // Period bar.
    PeriodShortcutPanel* period;
    QToolButton* btn_alldate;
    QPushButton* btn_view;
    // The deal list, the detail grids under it and the totals grid.
    ui::GridView *ViGrid1, *SumGrid1;
    deals::DetailGrids detail;
    ui::GridView *&mGrid1 = detail.mGrid1, *&sGrid1 = detail.sGrid1, *&hGrid1 = detail.hGrid1;
    QStackedWidget* band;
    // Right-hand button column: the eight new deals in the order of newDealActions(), then
    // 수정, 삭제 and Help.
    std::vector<QPushButton*> newDealButtons;
    QPushButton *ac_edt, *ac_del, *ac_help;

    // Public fields read by the forms this window opens.
    deals::LedgerDealKinds dealKinds;
    QString &click = dealKinds.click, &gkind = dealKinds.gkind, &mae_gerae = dealKinds.mae_gerae,
            &su_gerae = dealKinds.su_gerae, &hal_gerae = dealKinds.hal_gerae;
    // The batch entries opened from here take the kind of the last settlement or discount asked.
    QString batchSettlementKind() const override { return su_gerae; }
    QString batchDiscountKind() const override { return hal_gerae; }
    int cu_no = 0;
    // The chosen header, kept by its number across refreshes.
    deals::LedgerSelection selection;
    int& SelectNO = selection.SelectNO;
    int& vi_SelLine = selection.mae_SelLine;
    QString& csmatch = selection.csmatch;

    // Columns.
    int viMyung, viTax, viDate, viGubun, viCode, viNick, viDacode, viDaname, viJukyo, viIpchul,
        viSuji, viMemo, viNo, viGbcode, viMatch, viCuno, viDano, viListed;
    int sumBlank, sumFirst;  // sumFirst: 매출, then the other seven in the totals order

    void FormShow();
    // Re-reads the list and the totals of the period; the chosen header stays chosen where it
    // now stands, or is forgotten when the period no longer lists it.
    void WriteContentsToGrid() override;
    void ac_myungseExecute();
    void ResetSelection();
    // A click on a row of the deal list.
    void ChooseHeader(int line);
    void NewDeal(int action);
    void ac_edtExecute();
    void ac_delExecute();
    QString startText() const;
    QString endText() const;
    // 출력: the deal list as shown, and the 상세 and 적요 prints.
    void ac_print_screenExecute();
    void PrintPeriod(bool detail);
    // 엑셀 > 내보내기: 화면 (the deal list as shown), and the 상세, 적요 and 거래 workbooks of
    // the list as loaded.
    void ac_excel_screenExecute();
    void ac_excel_allExecute();
    void ac_excel_sumupExecute();
    void ac_exce_productExecute();

    // The totals of the period the list was read for.
    const deals::PeriodTotals& totals() const { return totals_; }
    // The header of a row of the deal list as the chosen-header fields take it.
    deals::LedgerHeader headerAt(int line) const;
    // Headers read per page: the first page is shown at once and the next ones as the list is
    // scrolled to its end; sorting, filtering, grouping, the prints and the workbooks read the
    // rest first. The totals always cover the whole period.
    int pageRows = 1000;
    // True while the list holds only the first pages of the period.
    bool listPartial() const;
    // Reads the rest of the period's list under the progress window.
    void loadWholeList();

  protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void buildGrids();
    void buildPrintMenu(const deals::LedgerTitleBar& bar);
    // The 엑셀 button and its drop-down menu, placed in the title bar's layout.
    void buildExcelMenu(const deals::LedgerTitleBar& bar);
    void ExcelWorkbook(deals::LedgerWorkbookKind kind);
    void openDealForm();
    // The next page, appended to the list and the grid.
    void fetchPage();
    // Appends the headers to the grid; replace empties it first.
    void fillRows(const deals::PeriodList& from, bool replace = false);
    // The whole list of the period the grid was read for, read again for a print or a
    // workbook; nullopt after a failure the user has been told of.
    std::optional<deals::PeriodList> readWholePeriod();
    // The totals grid from totals_; empty cells while they are being counted.
    void fillTotals(bool counted);
    bool headerChosen() const { return detailRows_ > 0 && SelectNO != 0; }

    deals::CustomerLedger book_;
    deals::PeriodTotals totals_;
    std::unique_ptr<deals::PeriodPager> pager_;
    bool pageFailed_ = false;
    bool busy_ = false;            // pages or totals are being read in the background
    QString listStart_, listEnd_;  // the period the grid was read for
    // The grid row of the chosen header, -1 for none.
    int chosenRow() const;
    // The chosen header and the loaded headers of its group, as the statement and invoice
    // entries look for the group's goods header; rows receives their grid rows.
    std::vector<deals::LedgerHeader> chosenGroup(std::vector<int>& rows) const;
    int detailRows_ = 0;
    ListPeriod* dates_ = nullptr;
    bool shown_ = false;
};

extern TPeriodManagement_f* PeriodManagement_f;

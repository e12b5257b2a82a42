#pragma once
// The frame of every batch issue window, paper or electronic: the top bar (title, 닫기, 일괄적용,
// 조회 with the period panel), the customer grid under its bands with the totals under it and
// the line grid of the customer clicked, the rows' colours, and the controls a run disables.
// The list belongs to the filter of its last 조회: a change of the period, the side, the VAT
// class or the discount choice empties it (asking first when cells were typed over), so that a
// run never marks deals of another period than the one its amounts came from.
//
// A window adds its row type, its 발급 controls beside the 조회 group, and its run; it answers
// for its rows through the hooks below.

#include <QDialog>
#include <QVariantList>
#include <vector>

#include "invoices/BatchGrid.h"
#include "invoices/BatchListGuard.h"
#include "invoices/BatchSelection.h"

class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QDate;
class QHBoxLayout;
class QLabel;
class QPushButton;
class PeriodShortcutPanel;
namespace ui {
class GridView;
}

namespace invoices {

// What the frame reads of one listed row.
struct BatchRowState {
    bool chosen = false;
    bool issued = false;
    int cuNo = 0;
    double supply = 0, vat = 0, total = 0;
};

// Which chosen rows a window paints blue (BlueGrid): the paper windows those still waiting, the
// electronic ones those issued. Rows not chosen are gray (GrayGrid).
enum class BlueRows { Waiting, Issued };

class BatchWindow : public QDialog, public BatchGridColumns {
    Q_OBJECT
  public:
    ~BatchWindow() override;

    int cu_no = 0;         // the customer whose lines are shown
    bool bm_exit = false;  // 취소 asked of the running issue

    QCheckBox* cbx_check;
    QPushButton* btn_BatchDate;
    QCalendarWidget* MonthCalendar1;
    QComboBox *cmb_gubun, *cmb_cds1, *cmb_cds2;
    PeriodShortcutPanel* period;
    // 조회, 발급 (placed by the window), 취소 (shown in 발급's place while a run goes on), 닫기.
    QPushButton *btn_inquire, *btn_prt, *btn_cnc, *btn_ext;
    ui::GridView *taGrid1, *taGrid2;
    QLabel *lab_count, *lab_AmountVos, *lab_AmountTax, *lab_AmountSum;

    // The columns of taGrid1 are BatchGridColumns's.

    bool running() const { return running_; }

    // 조회: the customers of the filter, every row ticked; asks first when cells were typed over.
    void ac_inquireExecute();
    void ac_cncExecute();
    // Sets 작성일자 of every row not yet issued (the calendar's click).
    void setAllDates(const QDate& date);
    // Fills taGrid2 with the deal lines of the current row's customer.
    void ShowCustomerLines();

  protected:
    BatchWindow(bool tax, const QString& title, BlueRows blue, QWidget* parent);
    // The run goes on inside 발급, so the window stays until it ends; typed-over cells are asked
    // about.
    void reject() override;

    // Where the window places its 발급 controls, after the 조회 group.
    QHBoxLayout* issueRow() const { return issueRow_; }
    // A control of the window's own that a run disables with the frame's.
    void lockWhileRunning(QWidget* w) { ownLocked_.push_back(w); }
    void setRunning(bool on);
    void UpdateSelectionTotals();
    static QString countText(int n);

    // ---- the window's rows; record i of taGrid1 is row i.
    virtual int rowCount() const = 0;
    virtual BatchRowState rowState(int r) const = 0;
    virtual void chooseRow(int r, bool on) = 0;
    virtual void dateRow(int r, const QDate& date) = 0;
    virtual void clearRows() = 0;
    // The rows of a new list, made from the customers 조회 read with listed().
    virtual void takeCustomers(const std::vector<BatchCustomer>& customers) = 0;
    // Writes a row of a new list into taGrid1; c is the customer it was made from.
    virtual void fillRow(int r, const BatchCustomer& c) = 0;
    // Takes what the user typed into row r of taGrid1.
    virtual void readRow(int r) = 0;
    // Right before 조회 reads a new list (the clerk agreed to drop the one shown).
    virtual void beforeListing() {}

    bool tax_;                    // a tax window: supply and VAT besides the total
    bool discountZeros_ = false;  // a discount line shows 0 in its empty amount cells
    BatchFilter listed_;          // the filter of the last 조회
    bool running_ = false;        // a run goes on: only 취소 is live

  private:
    BatchFilter filter() const;
    // Cells typed over in rows not yet issued: the clerk's work, which a close, a new list or a
    // changed filter drops only when he says so.
    bool typedOver() const;
    // Keeps the cells of a new list as read, against which typedOver() compares.
    void keepListedCells();
    void showListedFilter();
    void clearList();

    BlueRows blue_;
    BatchListGuard listGuard_;
    QHBoxLayout* issueRow_ = nullptr;
    std::vector<QWidget*> ownLocked_;
    std::vector<QVariantList> listedCells_;  // each row's cells as its list was read
};

}  // namespace invoices

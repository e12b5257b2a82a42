#pragma once
// 종이세금계산서 / 종이계산서 일괄 발급: one paper invoice per customer for a period. 조회 lists
// the customers with goods lines of the side and VAT class (BatchSelection); the user edits the
// rows, ticks those to issue, and 발급 stores, numbers, marks and (for sales) prints them one by
// one (BatchRun). The ledgers open both windows modally by class name.
//
// One class serves both kinds; the exempt window has no VAT class box and shows only the total.
// The list belongs to the period of its last 조회: a change of the period, the side, the VAT
// class or the discount choice empties it, so that a run never marks deals of another period
// than the one its amounts came from.

#include <QDialog>
#include <vector>

#include "invoices/BatchGrid.h"
#include "invoices/BatchListGuard.h"
#include "invoices/BatchRun.h"

class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class PeriodShortcutPanel;
namespace ui {
class GridView;
}

class TBatchTaxPaper_f : public QDialog, public invoices::BatchGridColumns {
    Q_OBJECT
  public:
    explicit TBatchTaxPaper_f(QWidget* parent = nullptr)
        : TBatchTaxPaper_f(invoices::InvoiceKind::Tax, parent) {}
    ~TBatchTaxPaper_f() override;

    int PrintRow = -1;     // the record being issued
    bool bm_exit = false;  // 취소 asked of the running issue
    int cu_no = 0;         // the customer whose lines are shown

    QCheckBox* cbx_check;
    QPushButton* btn_BatchDate;
    QCalendarWidget* MonthCalendar1;
    QComboBox *cmb_gubun, *cmb_cds1, *cmb_cds2, *cmb_preview;
    PeriodShortcutPanel* period;
    QPushButton *btn_inquire, *btn_prt, *btn_cnc, *btn_ext;
    ui::GridView *taGrid1, *taGrid2;
    QLabel *lab_count, *lab_AmountVos, *lab_AmountTax, *lab_AmountSum;

    // The columns of taGrid1 are BatchGridColumns's.

    invoices::InvoiceKind kind() const { return kind_; }
    // Record i of taGrid1 is rows()[i].
    const std::vector<invoices::BatchIssueRow>& rows() const { return rows_; }
    bool running() const { return running_; }

    void ac_inquireExecute();
    void ac_prtExecute();
    void ac_cncExecute();
    void LoadBatchLines();
    // Sets 작성일자 of every row (the calendar's click).
    void setAllDates(const QDate& date);

  protected:
    TBatchTaxPaper_f(invoices::InvoiceKind kind, QWidget* parent);
    void reject() override;

  private:
    invoices::BatchFilter filter() const;
    void clearList();
    bool typedOver() const;
    void showListedFilter();
    void fillRow(int record);
    void readRow(int record);
    void ShowBatchTotals();
    void setRunning(bool on);

    invoices::InvoiceKind kind_;
    invoices::BatchFilter listed_;  // the filter of the last 조회
    std::vector<invoices::BatchIssueRow> rows_;
    bool running_ = false;
    invoices::BatchListGuard listGuard_;
};

class TBatchTaxEPaper_f : public TBatchTaxPaper_f {
    Q_OBJECT
  public:
    explicit TBatchTaxEPaper_f(QWidget* parent = nullptr)
        : TBatchTaxPaper_f(invoices::InvoiceKind::Exempt, parent) {}
};

extern TBatchTaxPaper_f* BatchTaxPaper_f;
extern TBatchTaxEPaper_f* BatchTaxEPaper_f;

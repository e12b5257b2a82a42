#pragma once
// 전자세금계산서 / 전자계산서 일괄 발급: one electronic invoice per customer for a period,
// through the service chosen in the settings. 조회 lists the customers with goods lines of the
// side and VAT class (invoices::BatchSelection); the user edits the rows, ticks those to issue,
// and 발급 sends them one by one (BatchElectronicRun). The ledgers open both windows modally by
// class name.
//
// One class serves both kinds; the exempt window has no VAT class box and shows only the total.
// The list belongs to the period of its last 조회: a change of the period, the side, the VAT
// class or the discount choice empties it, so that a run never marks deals of another period
// than the one its amounts came from. While a run goes on only 취소 is live.

#include <QDialog>
#include <vector>

#include "einvoice/BatchIssue.h"
#include "invoices/BatchGrid.h"
#include "invoices/BatchListGuard.h"
#include "invoices/BatchSelection.h"

class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class PeriodShortcutPanel;
namespace ui {
class GridView;
}

class TBatchTax_f : public QDialog, public invoices::BatchGridColumns {
    Q_OBJECT
  public:
    explicit TBatchTax_f(QWidget* parent = nullptr) : TBatchTax_f(true, parent) {}
    ~TBatchTax_f() override;

    bool bm_exit = false;  // 취소 asked of the running issue
    int cu_no = 0;         // the customer whose lines are shown

    QCheckBox* cbx_check;
    QPushButton* btn_BatchDate;
    QCalendarWidget* MonthCalendar1;
    QComboBox *cmb_gubun, *cmb_cds1, *cmb_cds2;
    PeriodShortcutPanel* period;
    QPushButton *btn_view, *btn_print, *btn_cnc, *btn_ext;
    ui::GridView *taGrid1, *taGrid2;
    QLabel *lab_count, *lab_AmountVos, *lab_AmountTax, *lab_AmountSum;

    // The columns of taGrid1 are BatchGridColumns's.

    bool exempt() const { return !tax_; }
    // Record i of taGrid1 is rows()[i].
    const std::vector<einvoice::BatchElectronicRow>& rows() const { return rows_; }
    bool running() const { return running_; }

    void ac_inquireExecute();
    void ac_prtExecute();
    void ac_cncExecute();
    void ShowCustomerLines();
    // Sets 작성일자 of every row not yet issued (the calendar's click).
    void setAllDates(const QDate& date);

  protected:
    TBatchTax_f(bool tax, QWidget* parent);
    void reject() override;

  private:
    invoices::BatchFilter filter() const;
    // Cells typed over in rows not yet issued: the clerk's work, which a close, a new list or a
    // changed filter drops only when he says so.
    bool typedOver() const;
    void showListedFilter();
    void clearList();
    void fillRow(int record);
    void readRow(int record);
    void UpdateSelectionTotals();
    void setRunning(bool on);
    einvoice::BatchSendResult runWith(einvoice::BatchService service);

    bool tax_;
    invoices::BatchFilter listed_;  // the filter of the last 조회
    std::vector<einvoice::BatchElectronicRow> rows_;
    bool running_ = false;
    invoices::BatchListGuard listGuard_;
};

class TBatchTaxE_f : public TBatchTax_f {
    Q_OBJECT
  public:
    explicit TBatchTaxE_f(QWidget* parent = nullptr) : TBatchTax_f(false, parent) {}
};

extern TBatchTax_f* BatchTax_f;
extern TBatchTaxE_f* BatchTaxE_f;

#pragma once
// 전자세금계산서 / 전자계산서 일괄 발급: one electronic invoice per customer for a period,
// through the service chosen in the settings. 조회 lists the customers with goods lines of the
// side and VAT class (invoices::BatchSelection); the user edits the rows, ticks those to issue,
// and 발급 sends them one by one (BatchElectronicRun). The ledgers open both windows modally by
// class name.
//
// One class serves both kinds on the batch window frame; the exempt window has no VAT class box
// and shows only the total. Issued rows are blue. While a run goes on only 취소 is live.

#include <vector>

#include "einvoice/BatchIssue.h"
#include "invoices/BatchWindow.h"

class TBatchTax_f : public invoices::BatchWindow {
    Q_OBJECT
  public:
    explicit TBatchTax_f(QWidget* parent = nullptr) : TBatchTax_f(true, parent) {}
    ~TBatchTax_f() override;

    QPushButton*& btn_view = btn_inquire;
    QPushButton*& btn_print = btn_prt;

    bool exempt() const { return !tax_; }
    // Record i of taGrid1 is rows()[i].
    const std::vector<einvoice::BatchElectronicRow>& rows() const { return rows_; }

    void ac_prtExecute();

  protected:
    TBatchTax_f(bool tax, QWidget* parent);

    int rowCount() const override { return int(rows_.size()); }
    invoices::BatchRowState rowState(int r) const override;
    void chooseRow(int r, bool on) override { rows_[size_t(r)].chosen = on; }
    void dateRow(int r, const QDate& date) override { rows_[size_t(r)].inv.date = date; }
    void clearRows() override { rows_.clear(); }
    void takeCustomers(const std::vector<invoices::BatchCustomer>& customers) override;
    void fillRow(int r, const invoices::BatchCustomer& c) override;
    void readRow(int r) override;

  private:
    einvoice::BatchSendResult runWith(einvoice::BatchService service);
    // Issues through the service when its settings are complete, then shows doneWindow's
    // notice; otherwise offers settingsWindow after the missing text.
    void issueThrough(einvoice::BatchService service, bool settingsComplete, const QString& missing,
                      const QString& settingsWindow, const QString& doneWindow);

    std::vector<einvoice::BatchElectronicRow> rows_;
};

class TBatchTaxE_f : public TBatchTax_f {
    Q_OBJECT
  public:
    explicit TBatchTaxE_f(QWidget* parent = nullptr) : TBatchTax_f(false, parent) {}
};

extern TBatchTax_f* BatchTax_f;
extern TBatchTaxE_f* BatchTaxE_f;

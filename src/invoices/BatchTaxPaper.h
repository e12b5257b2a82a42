#pragma once
// 종이세금계산서 / 종이계산서 일괄 발급: one paper invoice per customer for a period. 조회 lists
// the customers with goods lines of the side and VAT class (BatchSelection); the user edits the
// rows, ticks those to issue, and 발급 stores, numbers, marks and (for sales) prints them one by
// one (BatchRun). The ledgers open both windows modally by class name.
//
// One class serves both kinds on the batch window frame; the exempt window has no VAT class box
// and shows only the total. Rows still waiting are blue.

#include <QList>
#include <vector>

#include "invoices/BatchRun.h"
#include "invoices/BatchWindow.h"

class QComboBox;

class TBatchTaxPaper_f : public invoices::BatchWindow {
    Q_OBJECT
  public:
    explicit TBatchTaxPaper_f(QWidget* parent = nullptr)
        : TBatchTaxPaper_f(invoices::InvoiceKind::Tax, parent) {}
    ~TBatchTaxPaper_f() override;

    int PrintRow = -1;  // the record being issued

    QComboBox* cmb_preview;  // 미리보기 or 바로인쇄

    invoices::InvoiceKind kind() const { return kind_; }
    // Record i of taGrid1 is rows()[i].
    const std::vector<invoices::BatchIssueRow>& rows() const { return rows_; }

    void ac_prtExecute();

  protected:
    TBatchTaxPaper_f(invoices::InvoiceKind kind, QWidget* parent);

    int rowCount() const override { return int(rows_.size()); }
    invoices::BatchRowState rowState(int r) const override;
    void chooseRow(int r, bool on) override { rows_[size_t(r)].chosen = on; }
    void dateRow(int r, const QDate& date) override;
    void clearRows() override { rows_.clear(); }
    void takeCustomers(const std::vector<invoices::BatchCustomer>& customers) override;
    void fillRow(int r, const invoices::BatchCustomer& c) override;
    void readRow(int r) override;
    void beforeListing() override;

  private:
    // Writes the row's own cells (not the customer's contacts) into taGrid1.
    void showCells(int r);
    // Tells the clerk of the stores kept in doubt that were found stored (foundStored_).
    void tellFoundStored();

    invoices::InvoiceKind kind_;
    std::vector<invoices::BatchIssueRow> rows_;
    // Stores kept in doubt found stored by the look-ups around 조회, not told yet.
    QList<invoices::BatchFoundStored> foundStored_;
};

class TBatchTaxEPaper_f : public TBatchTaxPaper_f {
    Q_OBJECT
  public:
    explicit TBatchTaxEPaper_f(QWidget* parent = nullptr)
        : TBatchTaxPaper_f(invoices::InvoiceKind::Exempt, parent) {}
};

extern TBatchTaxPaper_f* BatchTaxPaper_f;
extern TBatchTaxEPaper_f* BatchTaxEPaper_f;

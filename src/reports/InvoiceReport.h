#pragma once
// The paper invoice reports: the tax invoices and the exempt invoices of one side (매출 or 매입)
// over a period, one row per invoice (발행 현황) or per partner as the invoices named it (합계표).
// The four windows are one class and a table of four rows.

#include <QString>

#include "reports/ReportForm.h"

namespace reports {

struct InvoiceKind {
    const char* className;
    ReportDesign design;
    bool exempt;   // bil rather than tex
    bool summary;  // one row per partner
};

const InvoiceKind& invoiceKind(const QString& className);

// The side box's items, in order: 매출, 매입.
QStringList invoiceSides();
ReportQuery invoiceQuery(const InvoiceKind& kind, int side, const QString& start,
                         const QString& end);

class InvoiceReport : public ReportForm {
    Q_OBJECT
  public:
    InvoiceReport(const InvoiceKind& kind, QWidget* parent);

  public slots:
    // 그룹 : 년 월 and 그룹 : 사업자번호 of the lists: each takes the other's grouping away and
    // leaves a grouping by any other column as it is.
    void ac_GroupdateExecute();
    void ac_groupconumberExecute();

  protected:
    // The summaries merge the statement's groups per partner; the lists read as every report.
    void view() override;
    ReportQuery query() const override;
    QStringList titleLines() const override;

  private:
    void regroup(const QStringList& drop, const QStringList& add);
    const InvoiceKind* kind_;
};

}  // namespace reports

// 세금계산서 발행 현황
class TReportTax1_f : public reports::InvoiceReport {
    Q_OBJECT
  public:
    explicit TReportTax1_f(QWidget* parent = nullptr);
    ~TReportTax1_f() override;
};
// 세금계산서 합계표
class TReportTax2_f : public reports::InvoiceReport {
    Q_OBJECT
  public:
    explicit TReportTax2_f(QWidget* parent = nullptr);
    ~TReportTax2_f() override;
};
// 계산서 발행 현황
class TReportTaxE1_f : public reports::InvoiceReport {
    Q_OBJECT
  public:
    explicit TReportTaxE1_f(QWidget* parent = nullptr);
    ~TReportTaxE1_f() override;
};
// 계산서 합계표
class TReportTaxE2_f : public reports::InvoiceReport {
    Q_OBJECT
  public:
    explicit TReportTaxE2_f(QWidget* parent = nullptr);
    ~TReportTaxE2_f() override;
};

extern TReportTax1_f* ReportTax1_f;
extern TReportTax2_f* ReportTax2_f;
extern TReportTaxE1_f* ReportTaxE1_f;
extern TReportTaxE2_f* ReportTaxE2_f;

#pragma once
// The deal kind totals reports: the goods lines of one kind (매출, 매입, 반품입고 or 반품출고,
// chosen in the kind box) for one customer, employee or product over a period, totalled per
// product, customer, employee or date: quantity, supply amount, VAT and total. The five windows
// are one class and a table of five rows.

#include <QString>

#include "reports/ReportForm.h"

namespace reports {

struct DealKindTotalsKind {
    const char* className;
    ReportDesign design;
    QStringList selectLines;  // the row's key columns, before the four sums
    QStringList fromLines;
    QString subjectTest;   // "(m.ch_cu_no = :cu_no)"
    QString subjectParam;  // cu_no, da_no or pr_no
    QString alias;         // "m." or ""
    QString groupBy;
    QString subjectWord;  // 거래처, 사원, 품목 in the print title
};

const DealKindTotalsKind& dealKindTotalsKind(const QString& className);

// The statement for a kind box item (an index of no item adds no kind condition).
ReportQuery dealKindTotalsQuery(const DealKindTotalsKind& kind, int item, qint64 subject,
                                const QString& start, const QString& end);

class DealKindTotalsReport : public ReportForm {
    Q_OBJECT
  public:
    DealKindTotalsReport(const DealKindTotalsKind& kind, QWidget* parent);
    const DealKindTotalsKind& kind() const { return *kind_; }

  protected:
    ReportQuery query() const override;
    QStringList titleLines() const override;

  private:
    const DealKindTotalsKind* kind_;
};

}  // namespace reports

// 거래처 품목별 거래 구분 집계
class TReportCustomer3_f : public reports::DealKindTotalsReport {
    Q_OBJECT
  public:
    explicit TReportCustomer3_f(QWidget* parent = nullptr);
    ~TReportCustomer3_f() override;
};
// 사원 품목별 거래 구분 집계
class TReportEmployee1_f : public reports::DealKindTotalsReport {
    Q_OBJECT
  public:
    explicit TReportEmployee1_f(QWidget* parent = nullptr);
    ~TReportEmployee1_f() override;
};
// 품목 거래처별 거래 구분 집계
class TReportProduct14_f : public reports::DealKindTotalsReport {
    Q_OBJECT
  public:
    explicit TReportProduct14_f(QWidget* parent = nullptr);
    ~TReportProduct14_f() override;
};
// 품목 사원별 거래 구분 집계
class TReportProduct15_f : public reports::DealKindTotalsReport {
    Q_OBJECT
  public:
    explicit TReportProduct15_f(QWidget* parent = nullptr);
    ~TReportProduct15_f() override;
};
// 품목 일자별 거래 구분 집계
class TReportProduct19_f : public reports::DealKindTotalsReport {
    Q_OBJECT
  public:
    explicit TReportProduct19_f(QWidget* parent = nullptr);
    ~TReportProduct19_f() override;
};

extern TReportCustomer3_f* ReportCustomer3_f;
extern TReportEmployee1_f* ReportEmployee1_f;
extern TReportProduct14_f* ReportProduct14_f;
extern TReportProduct15_f* ReportProduct15_f;
extern TReportProduct19_f* ReportProduct19_f;

#pragma once
// The deal totals reports: the four goods kinds side by side (매입, 매출, 반품입고, 반품출고, each
// with its summed quantity and line total) per product, product group, customer, employee or
// date, over the goods lines of a period, for one customer, employee or product or for all lines.
// The seven windows are one class and a table of seven rows.

#include <QString>

#include "reports/ReportForm.h"

namespace reports {

struct DealTotalsKind {
    const char* className;
    ReportDesign design;
    QStringList selectLines;  // the row's key columns, before the eight sums
    QStringList fromLines;
    QString subjectTest;   // "(m.ch_cu_no = :cu_no)"; empty: every line of the period
    QString subjectParam;  // cu_no, da_no or pr_no
    QString alias;         // "m." or ""
    QString groupBy;
    QString orderByCode, orderByName;  // by ki_orderby
    QString fixedOrder;                // whatever ki_orderby says
    QString subjectWord;               // 거래처, 사원, 품목 in the print title
    // The statement sums per product number and the rows are rolled up into the products'
    // present groups here: a year of lines sorted by a number alone costs a third of a sort by
    // the joined group's texts.
    bool byPresentGroup = false;
    // Every line of the period grouped by the product texts it copied: the months the period
    // covers whole are read from the monthly sums, which keep those texts apart.
    bool fromMonthSums = false;
};

const DealTotalsKind& dealTotalsKind(const QString& className);

ReportQuery dealTotalsQuery(const DealTotalsKind& kind, qint64 subject, const QString& start,
                            const QString& end, const QString& orderby);

class DealTotalsReport : public ReportForm {
    Q_OBJECT
  public:
    DealTotalsReport(const DealTotalsKind& kind, QWidget* parent);
    const DealTotalsKind& kind() const { return *kind_; }

  protected:
    void view() override;
    ReportQuery query() const override;
    QStringList titleLines() const override;

  private:
    // 품목별 over a period with whole months: the rows summed and ordered here (copiedRows).
    bool viewCopied();
    const DealTotalsKind* kind_;
};

}  // namespace reports

// 거래처 품목별 거래 집계
class TReportCustomer1_f : public reports::DealTotalsReport {
    Q_OBJECT
  public:
    explicit TReportCustomer1_f(QWidget* parent = nullptr);
    ~TReportCustomer1_f() override;
};
// 사원 품목별 거래 집계
class TReportEmployee2_f : public reports::DealTotalsReport {
    Q_OBJECT
  public:
    explicit TReportEmployee2_f(QWidget* parent = nullptr);
    ~TReportEmployee2_f() override;
};
// 품목별 거래 집계
class TReportProduct6_f : public reports::DealTotalsReport {
    Q_OBJECT
  public:
    explicit TReportProduct6_f(QWidget* parent = nullptr);
    ~TReportProduct6_f() override;
};
// 품목분류별 거래 집계
class TReportProduct16_f : public reports::DealTotalsReport {
    Q_OBJECT
  public:
    explicit TReportProduct16_f(QWidget* parent = nullptr);
    ~TReportProduct16_f() override;
};
// 품목 거래처별 거래 집계
class TReportProduct1_f : public reports::DealTotalsReport {
    Q_OBJECT
  public:
    explicit TReportProduct1_f(QWidget* parent = nullptr);
    ~TReportProduct1_f() override;
};
// 품목 사원별 거래 집계
class TReportEmployee4_f : public reports::DealTotalsReport {
    Q_OBJECT
  public:
    explicit TReportEmployee4_f(QWidget* parent = nullptr);
    ~TReportEmployee4_f() override;
};
// 품목 일자별 거래 집계
class TReportProduct20_f : public reports::DealTotalsReport {
    Q_OBJECT
  public:
    explicit TReportProduct20_f(QWidget* parent = nullptr);
    ~TReportProduct20_f() override;
};

extern TReportCustomer1_f* ReportCustomer1_f;
extern TReportEmployee2_f* ReportEmployee2_f;
extern TReportProduct6_f* ReportProduct6_f;
extern TReportProduct16_f* ReportProduct16_f;
extern TReportProduct1_f* ReportProduct1_f;
extern TReportEmployee4_f* ReportEmployee4_f;
extern TReportProduct20_f* ReportProduct20_f;

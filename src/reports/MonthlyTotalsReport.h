#pragma once
// The monthly totals: the deals of one kind in one year spread over its twelve months, one row
// per customer (deal headers) or per product (goods lines), with the row's year total and its
// share of the year's total of that kind. A year spin edit and a kind box take the place of the
// period. The two windows are one class and a table of two rows.

#include <QString>

#include "reports/ReportForm.h"

class QComboBox;
class QLabel;
class QSpinBox;

namespace reports {

struct MonthlyTotalsKind {
    const char* className;
    ReportDesign design;
    QString kindLetters;    // the kind box's kinds in its order
    QString notice;         // lab_notice
    QStringList keyFields;  // the row's key columns in the statement, before the month
    QString select;         // select ... from ..., the month and its amount included
    QString groupBy;
    QString orderByCode, orderByName;
    ReportLookup lookup;
    // When set, the year is read from the monthly sums (:firstmonth to :lastmonth, month numbers)
    // with the same columns as select and the row's record key (rk), in runs of months, and
    // unsummed reads the year's lines the sums do not hold (rk NULL); select and groupBy are then
    // the statement for a year that is no month number.
    QString summed, unsummed;
    // When set, select and groupBy group by the key alone and give each month's row a "mixed"
    // flag where its lines hold more than one copied text; the year is then read again with
    // these, grouped by the texts as well, so that each text keeps its own row.
    QString textsSelect, textsGroupBy;
};

const MonthlyTotalsKind& monthlyTotalsKind(const QString& className);

// The rows' statement, one row per key and month: a kind letter and a year of four digits.
ReportQuery monthlyTotalsQuery(const MonthlyTotalsKind& kind, QChar letter, const QString& year,
                               const QString& orderby, bool byTexts = false);
// The year's total of the kind over the deal headers.
ReportQuery monthlyYearTotalQuery(QChar letter, const QString& year);

class MonthlyTotalsReport : public ReportForm {
    Q_OBJECT
  public:
    MonthlyTotalsReport(const MonthlyTotalsKind& kind, QWidget* parent);
    const MonthlyTotalsKind& kind() const { return *kind_; }

    QLabel* lab_notice;
    QSpinBox* spe_year;
    QComboBox* cmb_jong;

  protected:
    void view() override;
    ReportQuery query() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    QStringList titleLines() const override;

  private:
    const MonthlyTotalsKind* kind_;
};

}  // namespace reports

// 월별 거래처 거래 집계
class TReportCustomer2_f : public reports::MonthlyTotalsReport {
    Q_OBJECT
  public:
    explicit TReportCustomer2_f(QWidget* parent = nullptr);
    ~TReportCustomer2_f() override;
};
// 월별 품목 거래 집계
class TReportProduct13_f : public reports::MonthlyTotalsReport {
    Q_OBJECT
  public:
    explicit TReportProduct13_f(QWidget* parent = nullptr);
    ~TReportProduct13_f() override;
};

extern TReportCustomer2_f* ReportCustomer2_f;
extern TReportProduct13_f* ReportProduct13_f;

#pragma once
// The amount totals: the deal headers' totals of the eight kinds per date, customer or employee,
// and the money rows' collections, payments, income and expense per date, over a period, summed
// by the database. The four windows are one class and a table of four rows.

#include <QString>
#include <QStringList>
#include <vector>

#include "reports/DealReportRules.h"
#include "reports/ReportForm.h"

namespace reports {

struct AmountTotalsKind {
    const char* className;
    ReportDesign design;
    QString keyColumns;  // "cs_date" or "cs_cu_no, cs_cucode, cs_cunick", ...
    QString table;       // maechul_sum or sugum
    QString order;       // the order line's columns
};

const AmountTotalsKind& amountTotalsKind(const QString& className);

ReportQuery amountTotalsQuery(const AmountTotalsKind& kind, const QString& start,
                              const QString& end);
// The statements a window reads a period with, in date order: together they read each header
// or money row of the period once. The headers in `count` shares of the period's dates (one
// where the period has no second day); with keptSums, the date window's every day from the sums
// per day, and a partner window's whole months from the sums per month and party in `count`
// shares, the days of a month the period begins or ends within from the headers; with
// keptYears as well, the whole years among those months from the sums per year and party.
std::vector<PartStatement> amountTotalsParts(const AmountTotalsKind& kind, const QString& start,
                                             const QString& end, int count, bool keptSums = false,
                                             bool keptYears = false);
// Whether the data file keeps the headers' sums per month and party and per day, filled.
bool keepsDealTotals(db::Transaction& tr);
// Whether it keeps their sums per year and party as well, filled.
bool keepsDealYears(db::Transaction& tr);
// The shares a window reads a period in.
inline constexpr int kDateShares = 4;
// The fewest days of a period whose headers a window reads in shares side by side.
inline constexpr int kSideBySideDays = 92;

class AmountTotalsReport : public ReportForm {
    Q_OBJECT
  public:
    AmountTotalsReport(const AmountTotalsKind& kind, QWidget* parent);

  protected:
    void view() override;
    ReportQuery query() const override;
    QStringList titleLines() const override;

  private:
    const AmountTotalsKind* kind_;
};

}  // namespace reports

// 일자별 거래금액 집계
class TReportCommon7_f : public reports::AmountTotalsReport {
    Q_OBJECT
  public:
    explicit TReportCommon7_f(QWidget* parent = nullptr);
    ~TReportCommon7_f() override;
};
// 거래처별 거래금액 집계
class TReportCommon8_f : public reports::AmountTotalsReport {
    Q_OBJECT
  public:
    explicit TReportCommon8_f(QWidget* parent = nullptr);
    ~TReportCommon8_f() override;
};
// 사원별 거래금액 집계
class TReportEmployee7_f : public reports::AmountTotalsReport {
    Q_OBJECT
  public:
    explicit TReportEmployee7_f(QWidget* parent = nullptr);
    ~TReportEmployee7_f() override;
};
// 일자별 입출금 금액 집계
class TReportCommon9_f : public reports::AmountTotalsReport {
    Q_OBJECT
  public:
    explicit TReportCommon9_f(QWidget* parent = nullptr);
    ~TReportCommon9_f() override;
};

extern TReportCommon7_f* ReportCommon7_f;
extern TReportCommon8_f* ReportCommon8_f;
extern TReportEmployee7_f* ReportEmployee7_f;
extern TReportCommon9_f* ReportCommon9_f;

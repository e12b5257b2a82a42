#pragma once
// The latest price reports: for one product, the lines of each customer dated on that customer's
// last sale (or purchase) date of the product; for one customer, the lines of each product dated
// on its last sale to (or purchase from) the customer. The last date is looked for over all the
// lines, and a partner is listed only when it lies inside the period. The two windows are one
// class and a table of two rows.

#include <QString>

#include "reports/ReportForm.h"

namespace reports {

struct LatestPriceKind {
    const char* className;
    ReportDesign design;
    QString subjectParam;  // pr_no or cu_no
    QString subjectWord;
};

const LatestPriceKind& latestPriceKind(const QString& className);

// The statement for side index 0 (the partner's last sale) or 1 (its last purchase).
ReportQuery latestPriceQuery(const LatestPriceKind& kind, int side, qint64 subject,
                             const QString& start, const QString& end, const QString& orderby);

class LatestPriceReport : public ReportForm {
    Q_OBJECT
  public:
    LatestPriceReport(const LatestPriceKind& kind, QWidget* parent);
    const LatestPriceKind& kind() const { return *kind_; }

  protected:
    void rowsRead(const db::Rows& rows, ui::GridData& grid) override;
    ReportQuery query() const override;
    QStringList titleLines() const override;

  private:
    const LatestPriceKind* kind_;
};

}  // namespace reports

// 품목 거래처별 최근 단가
class TReportProduct9_f : public reports::LatestPriceReport {
    Q_OBJECT
  public:
    explicit TReportProduct9_f(QWidget* parent = nullptr);
    ~TReportProduct9_f() override;
};
// 거래처 품목별 최근 단가
class TReportProduct10_f : public reports::LatestPriceReport {
    Q_OBJECT
  public:
    explicit TReportProduct10_f(QWidget* parent = nullptr);
    ~TReportProduct10_f() override;
};

extern TReportProduct9_f* ReportProduct9_f;
extern TReportProduct10_f* ReportProduct10_f;

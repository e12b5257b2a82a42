#pragma once
// 일별 업무 집계: one date's deal headers, money rows, invoices, estimates and purchase orders,
// grouped under their eighteen numbered kinds with a count and the sums of each group.

#include "reports/ReportForm.h"

class QDateEdit;
class QGroupBox;

namespace reports {

ReportDesign dailySummaryDesign(const QString& className);

class DailySummaryReport : public ReportForm {
    Q_OBJECT
  public:
    explicit DailySummaryReport(const ReportDesign& design, QWidget* parent);

    QGroupBox* group_date;
    QDateEdit* dte_date;
    QString dateText() const;

  protected:
    void view() override;
    ReportQuery query() const override;
    QStringList titleLines() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace reports

class TReportCommon14_f : public reports::DailySummaryReport {
    Q_OBJECT
  public:
    explicit TReportCommon14_f(QWidget* parent = nullptr);
    ~TReportCommon14_f() override;
};

extern TReportCommon14_f* ReportCommon14_f;

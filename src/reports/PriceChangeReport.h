#pragma once
// The price change reports: the goods lines of one product or customer on one side over a period,
// each with the change of its unit price (amount and percent) against the line before it in its
// chain: the same customer, the same product, or every line of the product in date order. The
// three windows are one class and a table of three rows.

#include <QString>

#include "reports/ReportForm.h"

namespace reports {

struct PriceChangeKind {
    const char* className;
    ReportDesign design;
    QString select;        // select and from
    QString subjectTest;   // "(ch_pr_no = :pr_no)"
    QString subjectParam;  // pr_no or cu_no
    QString alias;         // "m." or ""
    QString order;
    QString chainField;  // the line's field whose change starts a chain; empty: one chain
    QString subjectWord;
};

const PriceChangeKind& priceChangeKind(const QString& className);

ReportQuery priceChangeQuery(const PriceChangeKind& kind, Side side, qint64 subject,
                             const QString& start, const QString& end);

class PriceChangeReport : public ReportForm {
    Q_OBJECT
  public:
    PriceChangeReport(const PriceChangeKind& kind, QWidget* parent);
    const PriceChangeKind& kind() const { return *kind_; }

  protected:
    void view() override;
    void rowsRead(const db::Rows& rows, ui::GridData& grid) override;
    ReportQuery query() const override;
    QStringList titleLines() const override;

  private:
    const PriceChangeKind* kind_;
};

}  // namespace reports

// 품목 거래처별 단가 변동 내역
class TReportProduct4_f : public reports::PriceChangeReport {
    Q_OBJECT
  public:
    explicit TReportProduct4_f(QWidget* parent = nullptr);
    ~TReportProduct4_f() override;
};
// 거래처 품목별 단가 변동 내역
class TReportProduct5_f : public reports::PriceChangeReport {
    Q_OBJECT
  public:
    explicit TReportProduct5_f(QWidget* parent = nullptr);
    ~TReportProduct5_f() override;
};
// 품목 단가 변동 내역
class TReportProduct17_f : public reports::PriceChangeReport {
    Q_OBJECT
  public:
    explicit TReportProduct17_f(QWidget* parent = nullptr);
    ~TReportProduct17_f() override;
};

extern TReportProduct4_f* ReportProduct4_f;
extern TReportProduct5_f* ReportProduct5_f;
extern TReportProduct17_f* ReportProduct17_f;

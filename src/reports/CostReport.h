#pragma once
// The stock-cost report windows: one product's stock movements, every product's expected order
// and the sales profit of the period's sale lines. Each is the report window design with the
// cost basis box "매출 원가" as its filter; what it reads and how it values stock come from its
// row in CostReportRules, and the windows differ in their grid and in how 조회 fills it.

#include <QString>

#include "reports/CostReportRules.h"
#include "reports/ReportForm.h"

class QComboBox;

namespace reports {

struct CostWindowKind {
    const CostReportKind* rules;
    ReportDesign design;
};

const CostWindowKind& costWindowKind(const QString& className);

class StockCostReport : public ReportForm {
    Q_OBJECT
  public:
    StockCostReport(const CostWindowKind& kind, QWidget* parent);
    const CostReportKind& rules() const { return *kind_->rules; }

    QComboBox* cmb_cost;             // the design's filter combo under its name
    QComboBox* cmb_jango = nullptr;  // 품목별 예상 발주량 only
    // The running stock and unit cost of the product being costed, 0 outside a search.
    double b_qty = 0;
    double b_cost = 0;
    // The list order preference, read when the window opens.
    QString orderbykey;

  protected:
    void view() override;
    ReportQuery query() const override { return {}; }
    QStringList titleLines() const override;

  private:
    void viewMovements(const stock::Parameters& p);
    void viewOrders(const stock::Parameters& p);
    void viewProfits(const stock::Parameters& p);
    // The sales profit's lines are written to the grid a page at a time, as the list is
    // scrolled, and all at once for a sort, a grouping, a filter, a print or an export; until the
    // grid holds every line its footer is the one summed here from all of them.
    void fillProfits(int rows);
    // The grid holds only some of the lines: while it does, the footer is the one of all.
    bool partProfits() const;
    // Some lines are still to come; none after a page that could not be read.
    bool moreProfits() const { return partProfits() && !profitFailed_; }
    void putProfitFooter(ui::GridData& grid) const;
    // The footer and group items: the columns the design sums, red below zero where asked, and
    // the rate of the sums for the sales profit.
    void setSummaries(const QStringList& unsummed, bool redNegatives);

    const CostWindowKind* kind_;
    // The lines of the last 조회 of the sales profit, their parameters, how many of them the grid
    // holds and the footer of them all.
    std::vector<SalesLine> profitLines_;
    stock::Parameters profitParameters_;
    QString profitStart_, profitEnd_;
    int profitFilled_ = 0;
    bool profitFailed_ = false;
    std::vector<double> profitFooter_;
};

}  // namespace reports

// 품목 재고 변동 내역
class TReportProduct7_f : public reports::StockCostReport {
    Q_OBJECT
  public:
    explicit TReportProduct7_f(QWidget* parent = nullptr);
    ~TReportProduct7_f() override;
};
// 품목별 예상 발주량
class TReportProduct8_f : public reports::StockCostReport {
    Q_OBJECT
  public:
    explicit TReportProduct8_f(QWidget* parent = nullptr);
    ~TReportProduct8_f() override;
};
// 매출 이익
class TReportCommon6_f : public reports::StockCostReport {
    Q_OBJECT
  public:
    explicit TReportCommon6_f(QWidget* parent = nullptr);
    ~TReportCommon6_f() override;
};

extern TReportProduct7_f* ReportProduct7_f;
extern TReportProduct8_f* ReportProduct8_f;
extern TReportCommon6_f* ReportCommon6_f;

#pragma once
// The deal line reports: goods lines one grid row each, for one product, customer or employee on
// one side (출고: sales and returns in; 입고: purchases and returns out), or every line of the
// period with both sides in two bands. The six windows are one class and a table of six rows;
// each keeps its class name, which its menu item, its layout file and the tests know it by.

#include <QString>

#include "reports/ReportForm.h"

namespace reports {

// One row of the table: the window's design, its statement and its print title.
struct DealLineKind {
    const char* className;
    ReportDesign design;
    QStringList selectLines;  // select and from
    QString subjectTest;      // "(ch_pr_no = :pr_no)"; empty: every line of the period
    QString subjectParam;     // pr_no, cu_no or da_no
    QString datePrefix;       // "" or "m."
    bool sideBox = true;
    QString orderByCode, orderByName;  // by ki_orderby
    QString fixedOrder;                // when set, whatever ki_orderby says
    QString subjectWord;               // "품목", "거래처", "사원" in the print title
};

const DealLineKind& dealLineKind(const QString& className);

// The statement of a deal line report: the lines of the subject in the period on the side,
// ordered as the kind says.
ReportQuery dealLineQuery(const DealLineKind& kind, Side side, qint64 subject, const QString& start,
                          const QString& end, const QString& orderby);

class DealLineReport : public ReportForm {
    Q_OBJECT
  public:
    DealLineReport(const DealLineKind& kind, QWidget* parent);
    const DealLineKind& kind() const { return *kind_; }

  protected:
    ReportQuery query() const override;
    QStringList titleLines() const override;

  private:
    const DealLineKind* kind_;
};

}  // namespace reports

// The six windows under the class names their menu items open. Each window's global names it
// from its constructor to its destructor.
// 품목 일자별 입출고 내역
class TReportProduct18_f : public reports::DealLineReport {
    Q_OBJECT
  public:
    explicit TReportProduct18_f(QWidget* parent = nullptr);
    ~TReportProduct18_f() override;
};
// 품목 거래처별 입출고 내역
class TReportProduct11_f : public reports::DealLineReport {
    Q_OBJECT
  public:
    explicit TReportProduct11_f(QWidget* parent = nullptr);
    ~TReportProduct11_f() override;
};
// 품목 사원별 입출고 내역
class TReportEmployee5_f : public reports::DealLineReport {
    Q_OBJECT
  public:
    explicit TReportEmployee5_f(QWidget* parent = nullptr);
    ~TReportEmployee5_f() override;
};
// 거래처 품목별 입출고 내역
class TReportProduct12_f : public reports::DealLineReport {
    Q_OBJECT
  public:
    explicit TReportProduct12_f(QWidget* parent = nullptr);
    ~TReportProduct12_f() override;
};
// 사원 품목별 입출고 내역
class TReportEmployee3_f : public reports::DealLineReport {
    Q_OBJECT
  public:
    explicit TReportEmployee3_f(QWidget* parent = nullptr);
    ~TReportEmployee3_f() override;
};
// 전체 입출고 거래 내역
class TReportProduct3_f : public reports::DealLineReport {
    Q_OBJECT
  public:
    explicit TReportProduct3_f(QWidget* parent = nullptr);
    ~TReportProduct3_f() override;
};

extern TReportProduct18_f* ReportProduct18_f;
extern TReportProduct11_f* ReportProduct11_f;
extern TReportEmployee5_f* ReportEmployee5_f;
extern TReportProduct12_f* ReportProduct12_f;
extern TReportEmployee3_f* ReportEmployee3_f;
extern TReportProduct3_f* ReportProduct3_f;

#pragma once
// The deal line reports: goods lines one grid row each, for one product, customer or employee on
// one side (출고: sales and returns in; 입고: purchases and returns out), or every line of the
// period with both sides in two bands. The six windows are one class and a table of six rows;
// each keeps its class name, which its menu item, its layout file and the tests know it by.

#include <QString>
#include <QStringList>
#include <map>
#include <vector>

#include "reports/ReportForm.h"

namespace db {
class Transaction;
}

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
    // The footer of a paged period is counted and summed over the period's days in parts, each
    // on an attachment of its own, side by side. Only for a statement of every line of the
    // period, whatever else the lines hold.
    bool footerInParts = false;
};

const DealLineKind& dealLineKind(const QString& className);

// The statement of a deal line report: the lines of the subject in the period on the side,
// ordered as the kind says.
ReportQuery dealLineQuery(const DealLineKind& kind, Side side, qint64 subject, const QString& start,
                          const QString& end, const QString& orderby);

// The lines of one kind letter in a period: how many, and the given fields summed in whole
// thousandths, each line's value rounded half away from zero as the grid rounds it.
struct KindLineSums {
    qint64 lines = 0;
    std::vector<qint64> thousandths;
    bool operator==(const KindLineSums&) const = default;
};

// Every goods line dated start..end (both included, compared as texts, as the report's statement
// compares them) counted and its fields summed per kind letter ("" for none). With parts above 1,
// on a file of this machine and a period of at least as many days, the days are cut into that
// many runs, each read on an attachment of its own at the same moment: a year of a busy shop is
// some 150,000 lines, which one attachment takes most of a second to count. A file behind a
// server is read in one statement on tr; where an attachment cannot be made the runs are read one
// after the other on tr. The figures are the same either way: every line falls in exactly one
// run, and whole thousandths add up exactly in any order.
std::map<QString, KindLineSums> periodLineSums(db::Transaction& tr, const QStringList& fields,
                                               const QString& start, const QString& end, int parts);
// The runs periodLineSums cuts the period into: each run's first date, and whether its end is
// included (the last run's end is the period's end; every other run ends before the next run's
// first date). One run of the whole period when the dates are not both ten-character dates, the
// start lies after the end, or the period has fewer days than parts.
struct DayRun {
    QString from, to;
    bool toIncluded = false;
};
std::vector<DayRun> dayRuns(const QString& start, const QString& end, int parts);

class DealLineReport : public ReportForm {
    Q_OBJECT
  public:
    DealLineReport(const DealLineKind& kind, QWidget* parent);
    const DealLineKind& kind() const { return *kind_; }

  protected:
    ReportQuery query() const override;
    QStringList titleLines() const override;
    std::vector<double> pagedFooter(const ReportQuery& rq, const QString& start,
                                    const QString& end) const override;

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

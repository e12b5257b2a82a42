#pragma once
// The cash item reports: the money rows of a period per cash-book item (항목별 입출금 내역 with
// its 보기 box, 항목 장부별 입출금 내역 for one item), per employee (사원 장부별 입출금 내역) and
// the four sums per item (항목별 입출금 집계). Journals of their own kind: a table of four rows,
// each window its design and the reading of CashItemRules it fills its grid from.

#include "reports/JournalReport.h"

namespace reports {

enum class CashSource { Lines, ItemLines, EmployeeLines, ItemTotals };

struct CashItemKind {
    JournalKind journal;
    CashSource source;
};

const CashItemKind& cashItemKind(const QString& className);
const JournalKind& cashItemJournal(const QString& className);

class CashItemReport : public JournalReport {
    Q_OBJECT
  public:
    CashItemReport(const JournalKind& kind, QWidget* parent);

  protected:
    void view() override;
    ReportQuery query() const override;
    QStringList titleLines() const override;

  private:
    const CashItemKind* cash_;
};

}  // namespace reports

// 항목별 입출금 내역
class TReportCommon5_f : public reports::CashItemReport {
    Q_OBJECT
  public:
    explicit TReportCommon5_f(QWidget* parent = nullptr);
    ~TReportCommon5_f() override;
};
// 항목 장부별 입출금 내역
class TReportCommon15_f : public reports::CashItemReport {
    Q_OBJECT
  public:
    explicit TReportCommon15_f(QWidget* parent = nullptr);
    ~TReportCommon15_f() override;
};
// 사원 장부별 입출금 내역
class TReportEmployee6_f : public reports::CashItemReport {
    Q_OBJECT
  public:
    explicit TReportEmployee6_f(QWidget* parent = nullptr);
    ~TReportEmployee6_f() override;
};
// 항목별 입출금 집계
class TReportCommon16_f : public reports::CashItemReport {
    Q_OBJECT
  public:
    explicit TReportCommon16_f(QWidget* parent = nullptr);
    ~TReportCommon16_f() override;
};

extern TReportCommon5_f* ReportCommon5_f;
extern TReportCommon15_f* ReportCommon15_f;
extern TReportEmployee6_f* ReportEmployee6_f;
extern TReportCommon16_f* ReportCommon16_f;

#pragma once
// The journals: one grid row per goods line (매출, 매입, 반품 입고, 반품 출고) or per money row
// (수금, 지불, 수금 할인, 지불 할인) of one kind over a period, as stored. The eight windows are
// one class and a table of eight rows. Their 엑셀 button is split: its arrow offers the grid as
// shown and the rows of the period in the layout the deal imports read; a press on the button
// itself runs the one its window names.

#include <QChar>
#include <QString>

#include "reports/ImportLayoutExport.h"
#include "reports/ReportForm.h"

class QMenu;

namespace reports {

// What a press on the body of the split 엑셀 button runs.
enum class ExcelBody { Screen, Import, Nothing };

struct JournalKind {
    const char* className;
    ReportDesign design;
    QChar kind;  // the one kind the window lists
    importlayout::Layout layout;
    QString importActionName;  // ac_excel or ac_excelexport
    ExcelBody excelBody = ExcelBody::Import;
    bool expandAfterView = false;
    // The footer of a paged period is counted in runs of the period's days side by side: only
    // where a busy year holds tens of thousands of rows of the kind, as the other attachments
    // cost more than they save on a few thousand.
    bool footerInRuns = false;
};

const JournalKind& journalKind(const QString& className);

// The window's statement for a period; without its end, for a run of the period that ends before
// the next run's first date.
ReportQuery journalQuery(const JournalKind& kind, const QString& start, const QString& end,
                         bool endIncluded = true);

class JournalReport : public ReportForm {
    Q_OBJECT
  public:
    JournalReport(const JournalKind& kind, QWidget* parent);
    const JournalKind& kind() const { return *kind_; }

    QAction* ac_excelscreen;       // the grid as shown (ReportForm's export)
    QAction* ac_import = nullptr;  // the import layout, under the kind's action name
    QMenu* Popup_excel = nullptr;

  public slots:
    void importLayoutExecute();

  protected:
    void view() override;
    ReportQuery query() const override;
    QStringList titleLines() const override;
    std::vector<double> pagedFooter(const ReportQuery& rq, const QString& start,
                                    const QString& end) const override;

  private:
    const JournalKind* kind_;
};

}  // namespace reports

// 매출 내역
class TReportCommon1_f : public reports::JournalReport {
    Q_OBJECT
  public:
    explicit TReportCommon1_f(QWidget* parent = nullptr);
    ~TReportCommon1_f() override;
};
// 매입 내역
class TReportCommon2_f : public reports::JournalReport {
    Q_OBJECT
  public:
    explicit TReportCommon2_f(QWidget* parent = nullptr);
    ~TReportCommon2_f() override;
};
// 반품 입고 내역
class TReportCommon10_f : public reports::JournalReport {
    Q_OBJECT
  public:
    explicit TReportCommon10_f(QWidget* parent = nullptr);
    ~TReportCommon10_f() override;
};
// 반품 출고 내역
class TReportCommon11_f : public reports::JournalReport {
    Q_OBJECT
  public:
    explicit TReportCommon11_f(QWidget* parent = nullptr);
    ~TReportCommon11_f() override;
};
// 수금 내역
class TReportCommon3_f : public reports::JournalReport {
    Q_OBJECT
  public:
    explicit TReportCommon3_f(QWidget* parent = nullptr);
    ~TReportCommon3_f() override;
};
// 지불 내역
class TReportCommon4_f : public reports::JournalReport {
    Q_OBJECT
  public:
    explicit TReportCommon4_f(QWidget* parent = nullptr);
    ~TReportCommon4_f() override;
};
// 수금 할인 내역
class TReportCommon12_f : public reports::JournalReport {
    Q_OBJECT
  public:
    explicit TReportCommon12_f(QWidget* parent = nullptr);
    ~TReportCommon12_f() override;
};
// 지불 할인 내역
class TReportCommon13_f : public reports::JournalReport {
    Q_OBJECT
  public:
    explicit TReportCommon13_f(QWidget* parent = nullptr);
    ~TReportCommon13_f() override;
};

extern TReportCommon1_f* ReportCommon1_f;
extern TReportCommon2_f* ReportCommon2_f;
extern TReportCommon10_f* ReportCommon10_f;
extern TReportCommon11_f* ReportCommon11_f;
extern TReportCommon3_f* ReportCommon3_f;
extern TReportCommon4_f* ReportCommon4_f;
extern TReportCommon12_f* ReportCommon12_f;
extern TReportCommon13_f* ReportCommon13_f;

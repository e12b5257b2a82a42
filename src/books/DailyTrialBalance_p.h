#pragma once
// The print form of the daily work report: the figures as the window holds them, on one A4
// landscape page.

#include <QPageLayout>
#include <QString>

#include "books/DailyReport.h"
#include "platform/print/PrintEngine.h"

class QWidget;

class TDailyTrialBalance_p_f {
  public:
    // The slot names as the window shows them (a slot without a book has an empty name).
    TDailyTrialBalance_p_f(const books::DailyFigures& figures, QStringList bookNames, QString start,
                           QString end);

    static QPageLayout pageLayout();
    print::PrintedDocument document(const QPageLayout& page) const;
    // Shows the print preview modally.
    void preview(QWidget* parent) const;

  private:
    books::DailyFigures f_;
    QStringList bookNames_;
    QString start_, end_;
};

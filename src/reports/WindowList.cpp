// The report windows that the main menu opens, one line each.

#include "reports/WindowList.h"

#include "common/window/WindowRegistry.h"
#include "reports/DealLineReport.h"

namespace reports {

void registerWindows() {
    using windows::registerMdi;
    static bool done = false;
    if (done) return;
    done = true;
    registerMdi<TReportProduct18_f>(QStringLiteral("TReportProduct18_f"), ReportProduct18_f);
    registerMdi<TReportProduct11_f>(QStringLiteral("TReportProduct11_f"), ReportProduct11_f);
    registerMdi<TReportEmployee5_f>(QStringLiteral("TReportEmployee5_f"), ReportEmployee5_f);
    registerMdi<TReportProduct12_f>(QStringLiteral("TReportProduct12_f"), ReportProduct12_f);
    registerMdi<TReportEmployee3_f>(QStringLiteral("TReportEmployee3_f"), ReportEmployee3_f);
    registerMdi<TReportProduct3_f>(QStringLiteral("TReportProduct3_f"), ReportProduct3_f);
}

}  // namespace reports

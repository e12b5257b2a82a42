// The report windows that the main menu opens, one line each.

#include "reports/WindowList.h"

#include "common/window/WindowRegistry.h"
#include "reports/CostReport.h"
#include "reports/AmountTotalsReport.h"
#include "reports/CashItemReport.h"
#include "reports/DailySummaryReport.h"
#include "reports/DealKindTotalsReport.h"
#include "reports/DealLineReport.h"
#include "reports/DealTotalsReport.h"
#include "reports/InvoiceReport.h"
#include "reports/JournalReport.h"
#include "reports/LatestPriceReport.h"
#include "reports/MonthlyTotalsReport.h"
#include "reports/PriceChangeReport.h"

namespace reports {

// Makes one registerMdi call for each report window, passing the window class as the template
// argument, the same class name as text, and the variable named like the class without its leading
// T. The first call does all the work and later calls return at once. A new window needs one more
// line here and its header among the includes, because both the class and the variable must be
// declared at this point.
void registerWindows() {
    using windows::registerMdi;
    // The flag starts out false and lives for the whole run of the program. It is a plain bool
    // without a lock, so calls belong on one thread.
    static bool done = false;
    if (done) return;
    // Set before the registrations, so a call that came in while they run would return instead of
    // starting them again. It also means that if one of them threw, the next call would not repeat
    // them.
    done = true;
    // The text has to repeat the class name letter for letter. The compiler checks the class and
    // the variable but not the text, so a misspelt or wrongly copied name still builds.
    registerMdi<TReportProduct18_f>(QStringLiteral("TReportProduct18_f"), ReportProduct18_f);
    registerMdi<TReportProduct11_f>(QStringLiteral("TReportProduct11_f"), ReportProduct11_f);
    registerMdi<TReportEmployee5_f>(QStringLiteral("TReportEmployee5_f"), ReportEmployee5_f);
    // The numbers follow no order: the Product windows start 18, 11, 12, 3 and use 1 to 20 except
    // 2. Search for the class name before adding a line, since a gap in the sequence here doesn't
    // mean that a window is unregistered.
    registerMdi<TReportProduct12_f>(QStringLiteral("TReportProduct12_f"), ReportProduct12_f);
    registerMdi<TReportEmployee3_f>(QStringLiteral("TReportEmployee3_f"), ReportEmployee3_f);
    registerMdi<TReportProduct3_f>(QStringLiteral("TReportProduct3_f"), ReportProduct3_f);
    registerMdi<TReportCustomer1_f>(QStringLiteral("TReportCustomer1_f"), ReportCustomer1_f);
    registerMdi<TReportEmployee2_f>(QStringLiteral("TReportEmployee2_f"), ReportEmployee2_f);
    registerMdi<TReportProduct6_f>(QStringLiteral("TReportProduct6_f"), ReportProduct6_f);
    registerMdi<TReportProduct16_f>(QStringLiteral("TReportProduct16_f"), ReportProduct16_f);
    registerMdi<TReportProduct1_f>(QStringLiteral("TReportProduct1_f"), ReportProduct1_f);
    registerMdi<TReportEmployee4_f>(QStringLiteral("TReportEmployee4_f"), ReportEmployee4_f);
    registerMdi<TReportProduct20_f>(QStringLiteral("TReportProduct20_f"), ReportProduct20_f);
    registerMdi<TReportCustomer3_f>(QStringLiteral("TReportCustomer3_f"), ReportCustomer3_f);
    registerMdi<TReportEmployee1_f>(QStringLiteral("TReportEmployee1_f"), ReportEmployee1_f);
    registerMdi<TReportProduct14_f>(QStringLiteral("TReportProduct14_f"), ReportProduct14_f);
    registerMdi<TReportProduct15_f>(QStringLiteral("TReportProduct15_f"), ReportProduct15_f);
    registerMdi<TReportProduct19_f>(QStringLiteral("TReportProduct19_f"), ReportProduct19_f);
    registerMdi<TReportProduct4_f>(QStringLiteral("TReportProduct4_f"), ReportProduct4_f);
    registerMdi<TReportProduct5_f>(QStringLiteral("TReportProduct5_f"), ReportProduct5_f);
    registerMdi<TReportProduct17_f>(QStringLiteral("TReportProduct17_f"), ReportProduct17_f);
    registerMdi<TReportProduct9_f>(QStringLiteral("TReportProduct9_f"), ReportProduct9_f);
    registerMdi<TReportProduct10_f>(QStringLiteral("TReportProduct10_f"), ReportProduct10_f);
    registerMdi<TReportCustomer2_f>(QStringLiteral("TReportCustomer2_f"), ReportCustomer2_f);
    registerMdi<TReportProduct13_f>(QStringLiteral("TReportProduct13_f"), ReportProduct13_f);
    registerMdi<TReportProduct7_f>(QStringLiteral("TReportProduct7_f"), ReportProduct7_f);
    registerMdi<TReportProduct8_f>(QStringLiteral("TReportProduct8_f"), ReportProduct8_f);
    // Common6 stands in this block, while the other Common windows are in the block below.
    registerMdi<TReportCommon6_f>(QStringLiteral("TReportCommon6_f"), ReportCommon6_f);
    // The journals, amount totals, daily summary and invoice reports.
    registerMdi<TReportCommon1_f>(QStringLiteral("TReportCommon1_f"), ReportCommon1_f);
    registerMdi<TReportCommon2_f>(QStringLiteral("TReportCommon2_f"), ReportCommon2_f);
    registerMdi<TReportCommon10_f>(QStringLiteral("TReportCommon10_f"), ReportCommon10_f);
    registerMdi<TReportCommon11_f>(QStringLiteral("TReportCommon11_f"), ReportCommon11_f);
    registerMdi<TReportCommon3_f>(QStringLiteral("TReportCommon3_f"), ReportCommon3_f);
    registerMdi<TReportCommon4_f>(QStringLiteral("TReportCommon4_f"), ReportCommon4_f);
    registerMdi<TReportCommon12_f>(QStringLiteral("TReportCommon12_f"), ReportCommon12_f);
    registerMdi<TReportCommon13_f>(QStringLiteral("TReportCommon13_f"), ReportCommon13_f);
    registerMdi<TReportCommon7_f>(QStringLiteral("TReportCommon7_f"), ReportCommon7_f);
    registerMdi<TReportCommon8_f>(QStringLiteral("TReportCommon8_f"), ReportCommon8_f);
    // Employee7 here and Employee6 near the end belong to this block; Employee1 to Employee5 are
    // in the block above.
    registerMdi<TReportEmployee7_f>(QStringLiteral("TReportEmployee7_f"), ReportEmployee7_f);
    registerMdi<TReportCommon9_f>(QStringLiteral("TReportCommon9_f"), ReportCommon9_f);
    registerMdi<TReportCommon14_f>(QStringLiteral("TReportCommon14_f"), ReportCommon14_f);
    // Tax1 and TaxE1 differ by a single letter, as do Tax2 and TaxE2, so keep the class, the text
    // and the variable of a line in step when copying one.
    registerMdi<TReportTax1_f>(QStringLiteral("TReportTax1_f"), ReportTax1_f);
    registerMdi<TReportTax2_f>(QStringLiteral("TReportTax2_f"), ReportTax2_f);
    registerMdi<TReportTaxE1_f>(QStringLiteral("TReportTaxE1_f"), ReportTaxE1_f);
    registerMdi<TReportTaxE2_f>(QStringLiteral("TReportTaxE2_f"), ReportTaxE2_f);
    registerMdi<TReportCommon5_f>(QStringLiteral("TReportCommon5_f"), ReportCommon5_f);
    registerMdi<TReportCommon15_f>(QStringLiteral("TReportCommon15_f"), ReportCommon15_f);
    registerMdi<TReportEmployee6_f>(QStringLiteral("TReportEmployee6_f"), ReportEmployee6_f);
    registerMdi<TReportCommon16_f>(QStringLiteral("TReportCommon16_f"), ReportCommon16_f);
}

}  // namespace reports

/*
 * Lays out a fixed set of bands, columns and summaries on a caller's grid and fills it with rows
 * computed from the row number alone, so a test can work out the value it expects in a cell. The
 * layout step comes first, because the filling step writes to columns by their enum positions and
 * creates none itself. Nothing is kept between calls: the grid passed in holds all the state.
 */
#pragma once
// A report-like grid for the grid tests: banded columns, a hidden customer number that decides a
// cell style, a hidden grouping column, and rows spread over a few days.

#include <QDate>
#include <QLocale>

#include "platform/ui/GridData.h"

namespace testsupport {

struct GridSample {
    // These values serve as column ids, in the summaries and in fill, while the ids addColumn
    // returns are dropped. The order here must therefore match the order of the addColumn calls in
    // design.
    enum Col { Date, Code, Name, Qty, Price, Amount, CuNo, WeekDate };

    // Columns and bands as a report window designs them.
    static void design(ui::GridData& d) {
        // Columns name their band by its position in these three calls, 0 to 2, so reordering them
        // moves columns under another caption.
        d.addBand({QStringLiteral("bandDeal"), QStringLiteral("거래")});
        d.addBand({QStringLiteral("bandProduct"), QStringLiteral("품목")});
        d.addBand({QStringLiteral("bandAmount"), QStringLiteral("수량 및 금액")});
        auto text = [&](const char* name, const char* caption, int band, int width) {
            ui::GridColumn c;
            c.name = QString::fromLatin1(name);
            c.caption = QString::fromUtf8(caption);
            c.band = band;
            c.width = width;
            return d.addColumn(c);
        };
        auto num = [&](const char* name, const char* caption, int band, int decimals) {
            ui::GridColumn c;
            c.name = QString::fromLatin1(name);
            c.caption = QString::fromUtf8(caption);
            c.band = band;
            c.numeric = true;
            c.width = 90;
            c.alignment = Qt::AlignRight | Qt::AlignVCenter;
            c.format = ui::NumberFormat::fixed(QStringLiteral("format_%1").arg(decimals), decimals);
            return d.addColumn(c);
        };
        text("cxGrid1TV1date", "일자", 0, 90);
        text("cxGrid1TV1code", "코드", 1, 70);
        text("cxGrid1TV1name", "품명", 1, 160);
        num("cxGrid1TV1qty", "수량", 2, 2);
        num("cxGrid1TV1price", "단가", 2, 0);
        num("cxGrid1TV1amount", "금액", 2, 0);
        ui::GridColumn cuno;
        cuno.name = QStringLiteral("cxGrid1TV1cuno");
        cuno.caption = QStringLiteral("cuno");
        cuno.numeric = true;
        cuno.visible = false;
        cuno.customisable = false;
        d.addColumn(cuno);
        ui::GridColumn wd;
        wd.name = QStringLiteral("cxGrid1TV1weekdate");
        wd.caption = QStringLiteral("날짜");
        wd.visible = false;
        wd.customisable = false;
        d.addColumn(wd);
        d.setFooterSummaries({{Qty, ui::SummaryKind::Sum, ui::NumberFormat::fixed({}, 2), false},
                              {Amount, ui::SummaryKind::Sum, ui::NumberFormat::fixed({}, 0), true},
                              {Code, ui::SummaryKind::Count, {}, false}});
        d.setGroupSummaries(
            {{Qty, ui::SummaryKind::Sum, ui::NumberFormat::fixed({}, 2), false},
             {Amount, ui::SummaryKind::Sum, ui::NumberFormat::fixed({}, 0), false}});
    }

    // n rows over `days` days from 2024-03-04; row i: quantity 1.25 * (i % 4 + 1), price 1000 +
    // i, customer number 0 for every fifth row.
    static void fill(ui::GridData& d, int n, int days = 3) {
        d.beginUpdate();
        // Drops earlier rows, so a second call replaces the data instead of adding to it.
        d.setRecordCount(0);
        static const char* names[] = {"일요일", "월요일", "화요일", "수요일",
                                      "목요일", "금요일", "토요일"};
        for (int i = 0; i < n; ++i) {
            const int r = d.appendRecord();
            // Dates cycle rather than run in blocks: with 3 days, rows 0, 3 and 6 share
            // 2024-03-04. days must not be 0.
            const QDate day = QDate(2024, 3, 4).addDays(i % days);
            const QString date = day.toString(QStringLiteral("yyyy-MM-dd"));
            d.setText(r, Date, date);
            // Code and name repeat together every seven rows: rows 0 and 7 both get 00001.
            d.setText(r, Code, QStringLiteral("%1").arg(i % 7 + 1, 5, 10, QLatin1Char('0')));
            d.setText(r, Name, QStringLiteral("똠양꿍 소스 %1").arg(i % 7 + 1));
            const double q = 1.25 * (i % 4 + 1);
            d.setNumber(r, Qty, q);
            d.setNumber(r, Price, 1000 + i);
            // Can hold a fraction that the column's format of 0 decimals does not show: row 1 is
            // 2.5 * 1001 = 2502.5.
            d.setNumber(r, Amount, q * (1000 + i));
            d.setNumber(r, CuNo, i % 5 == 0 ? 0 : 100 + i);
            // Qt numbers Monday 1 to Sunday 7, so % 7 brings Sunday to the front of names. With
            // the date first, sorting as text keeps the days in order.
            d.setText(r, WeekDate, date + u' ' + QString::fromUtf8(names[day.dayOfWeek() % 7]));
        }
        d.endUpdate();
    }
};

}  // namespace testsupport

// The grid's own costs, apart from any database: filling a million records and summing the
// footer, writing a hundred thousand rows to a workbook, and a long list shown a page at a time
// as it is scrolled to its end.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QTemporaryDir>
#include <QTreeView>
#include <cmath>
#include <optional>

#include "Suites.h"
#include "platform/sheet/GridExport.h"
#include "platform/ui/GridData.h"
#include "platform/ui/GridView.h"

namespace grid_bench {
namespace {

// Measures grid work on made-up rows. design and fill prepare a plain six-column GridData for the
// load and export benchmarks, while the scrolling benchmark builds its own wider GridView and
// feeds it through paging callbacks. Cell values are computed from the row number, so every run
// handles the same data. design must come before fill, which writes to the columns by their
// position.
void design(ui::GridData& d) {
    auto col = [&](const char* name, bool numeric) {
        ui::GridColumn c;
        c.name = QString::fromLatin1(name);
        c.caption = QString::fromLatin1(name);
        c.numeric = numeric;
        if (numeric) c.format = ui::NumberFormat::fixed(QString(), 2);
        return d.addColumn(c);
    };
    col("date", false);
    col("code", false);
    col("name", false);
    col("qty", true);
    col("price", true);
    col("amount", true);
    // The numbers are column positions in the order of the calls above: 3 is qty, 5 is amount, 1
    // is code. Adding or moving a column means changing them here and in fill.
    d.setFooterSummaries(
        {{3, ui::SummaryKind::Sum}, {5, ui::SummaryKind::Sum}, {1, ui::SummaryKind::Count}});
}

void fill(ui::GridData& d, int rows) {
    const QString date = QStringLiteral("2024-03-04"), name = QStringLiteral("똠양꿍 소스");
    // The update bracket encloses the whole fill, and the record count is set first so that the
    // rows exist before their cells are written.
    d.beginUpdate();
    d.setRecordCount(rows);
    for (int r = 0; r < rows; ++r) {
        d.setText(r, 0, date);
        // Codes repeat after 5000 rows, running from 10000 to 14999.
        d.setText(r, 1, QString::number(10000 + r % 5000));
        d.setText(r, 2, name);
        d.setNumber(r, 3, 1.25 * (r % 4 + 1));
        d.setNumber(r, 4, 1000 + r % 100);
        // Quantity times price, written out again from the row number. Row 6 has quantity 1.25 * 3
        // = 3.75 and price 1006, so its amount is 3772.5.
        d.setNumber(r, 5, 1.25 * (r % 4 + 1) * (1000 + r % 100));
    }
    d.endUpdate();
}

void BM_GridLoadMillionAndFooter(benchmark::State& state) {
    for (auto _ : state) {
        // A new grid is made on each pass, so building and freeing it count towards the time.
        ui::GridData d;
        design(d);
        fill(d, 1000000);
        // Asking for a footer value inside the loop brings the footer into the timing.
        benchmark::DoNotOptimize(d.footerValue(0));
    }
}

void BM_GridExport100k(benchmark::State& state) {
    ui::GridData d;
    design(d);
    fill(d, 100000);
    QTemporaryDir dir;
    // The grid is filled once before the loop, and each pass writes the same file name. The
    // temporary directory and the workbook in it go when dir is destroyed.
    for (auto _ : state) sheet::exportGrid(d, dir.path() + QStringLiteral("/out.xlsx"));
}

// A list of ten years of sales lines as 매출 내역 shows it, read a page of 500 rows at a time as
// the list is scrolled to its end: each page appended to the shown grid, which keeps its
// figures and codes whole. The rows' values come from the row's number, as a database page would
// hand them over.
void BM_GridScrolledToTheEndAPageAtATime(benchmark::State& state) {
    // 167,988 rows at 500 a page make 336 pages, the last one holding 488 rows.
    constexpr int kRows = 167988, kPage = 500;
    // The date texts are made once, outside the timing, so that formatting dates does not weigh on
    // the page fills.
    const QStringList days = [] {
        QStringList l;
        for (int i = 0; i < 3650; ++i)
            l << QDate(2016, 1, 1).addDays(i).toString(QStringLiteral("yyyy-MM-dd"));
        return l;
    }();
    int pages = 0;
    for (auto _ : state) {
        ui::GridView grid;
        ui::GridData& d = grid.data();
        // A column given a format is numeric and aligned right; one given {} is text. The returned
        // index is kept, so cells and footer sums do not depend on counted positions.
        auto col = [&](const char* name, int width, std::optional<ui::NumberFormat> format) {
            ui::GridColumn c;
            c.name = QString::fromLatin1(name);
            c.caption = c.name;
            c.width = width;
            c.numeric = format.has_value();
            c.format = format;
            if (c.numeric) c.alignment = Qt::AlignRight | Qt::AlignVCenter;
            return d.addColumn(c);
        };
        const ui::NumberFormat won = ui::NumberFormat::fixed(QString(), 0);
        const int date = col("cxGrid1TV1DATE", 80, {}), cucode = col("cxGrid1TV1CUCODE", 50, {}),
                  cunick = col("cxGrid1TV1CUNICK", 140, {}),
                  dacode = col("cxGrid1TV1DACODE", 50, {}),
                  daname = col("cxGrid1TV1DANAME", 100, {}),
                  prcode = col("cxGrid1TV1PRCODE", 50, {}),
                  name = col("cxGrid1TV1PUMMYUNG", 120, {}), size = col("cxGrid1TV1GUKUK", 120, {}),
                  unit = col("cxGrid1TV1DANWI", 40, {}), tax = col("cxGrid1TV1tax", 60, {}),
                  qty = col("cxGrid1TV1SU", 70, ui::NumberFormat::upTo(QString(), 2)),
                  price = col("cxGrid1TV1DAN", 80, won), amount = col("cxGrid1TV1GUM", 80, won),
                  vat = col("cxGrid1TV1VAT", 80, won), sum = col("cxGrid1TV1SUM", 100, won);
        d.setFooterSummaries({{qty, ui::SummaryKind::Sum},
                              {amount, ui::SummaryKind::Sum},
                              {vat, ui::SummaryKind::Sum},
                              {sum, ui::SummaryKind::Sum},
                              {cucode, ui::SummaryKind::Count}});
        auto fillPage = [&] {
            // The next page starts where the grid now ends, and its size is cut to the rows still
            // left, so the total never goes past kRows.
            const int from = d.recordCount(), n = std::min(kPage, kRows - from);
            const int first = d.beginAppend(n);
            for (int r = first; r < first + n; ++r) {
                const int cu = r * 7919 % 400, pr = r * 104729 % 2000;
                // Spreads the rows evenly over the 3650 days in rising order: row 46 still falls
                // on day 0, row 50 on day 1, and the last row on day 3649, the last entry of the
                // list. The product stays within int at this row count.
                d.setText(r, date, days[r * 3650 / kRows]);
                d.setText(r, cucode, QString::number(1000 + cu));
                d.setText(r, cunick, QStringLiteral("거래처 %1").arg(cu));
                d.setText(r, dacode, QString::number(10 + cu % 12));
                d.setText(r, daname, QStringLiteral("사원 %1").arg(cu % 12));
                d.setText(r, prcode, QString::number(20000 + pr));
                d.setText(r, name, QStringLiteral("품목 %1").arg(pr));
                d.setText(r, size, QStringLiteral("%1 x %2").arg(pr % 30).arg(pr % 7));
                d.setText(r, unit, QStringLiteral("EA"));
                d.setText(r, tax, r % 9 ? QStringLiteral("과세") : QStringLiteral("면세"));
                // Every eleventh row has a negative quantity and every thirteenth is halved. Row
                // 22 gives -(1 + 2) = -3, row 26 gives 27 * 0.5 = 13.5, and row 0 meets both rules
                // and gives -0.5.
                const double q = (r % 11 ? 1 + r % 40 : -(1 + r % 5)) * (r % 13 ? 1 : 0.5);
                const double p = 500 + pr * 37 % 90000;
                d.setNumber(r, qty, q);
                d.setNumber(r, price, p);
                // Amount, VAT and sum are each rounded on their own from the unrounded product,
                // not from one another.
                d.setNumber(r, amount, std::round(q * p));
                d.setNumber(r, vat, std::round(q * p / 10));
                d.setNumber(r, sum, std::round(q * p * 1.1));
            }
            d.endAppend();
        };
        // The three callbacks are the grid's only source of rows: whether any are left, one more
        // page, or all the rest. They capture locals of this pass by reference and are set before
        // the grid is shown.
        d.hasMore = [&] { return d.recordCount() < kRows; };
        d.fetchMore = fillPage;
        d.fetchAll = [&] {
            while (d.recordCount() < kRows) fillPage();
        };
        grid.resize(1200, 800);
        grid.show();
        fillPage();
        // Lets the shown grid deal with its pending events, such as layout and painting, before
        // the scrolling starts.
        QApplication::processEvents();
        pages = 1;
        // pages starts at 1 for the page filled by hand and goes up with each scroll. The loop
        // also ends when a scroll brought no new rows, so a view that stops fetching cannot keep
        // it running forever.
        for (int before = -1; d.moreToCome() && d.recordCount() != before; ++pages) {
            before = d.recordCount();
            grid.treeView()->scrollToBottom();
        }
        benchmark::DoNotOptimize(d.recordCount());
    }
    state.counters["pages"] = pages;
}

// Registered when this suite is the one run, not when the program starts.
void registerBenchmarks() {
    // Fixed iteration counts keep the library from repeating these long runs until it has enough
    // time measured.
    benchmark::RegisterBenchmark("BM_GridLoadMillionAndFooter", &BM_GridLoadMillionAndFooter)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("BM_GridScrolledToTheEndAPageAtATime",
                                 &BM_GridScrolledToTheEndAPageAtATime)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
    benchmark::RegisterBenchmark("BM_GridExport100k", &BM_GridExport100k)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
}
}  // namespace
}  // namespace grid_bench

int suites::gridBench(int argc, char** argv) {
    using namespace grid_bench;
    registerBenchmarks();
    // The scrolling benchmark creates a widget, which needs a QApplication to exist first. It
    // lives until the run is over.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

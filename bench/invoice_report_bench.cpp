// The four paper invoice reports (세금계산서 / 계산서 발행 현황 and 합계표) over the busiest year,
// 조회 to a filled grid with its footer and groups, per side. The ten-year file holds no paper
// invoices, so a copy beside it (".invoicereports") gets the generator's; the copy is kept and
// used again (the generator takes minutes; remove the copy to have it made anew from a new file),
// and the file itself is never written. Its modification time tells nothing: every opening of a
// data file writes to it.
//
// Environment: QUORVAN_BENCH_DB the data file (default build/bench-data/quorvan_bench.idb)

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <memory>

#include "BenchData.h"
#include "DataGenerator.h"
#include "Suites.h"
#include "common/data/IndexStatistics.h"
#include "common/data/dbmdl.h"
#include "common/program/ProgramState.h"
#include "platform/db/DbError.h"
#include "platform/db/Rows.h"
#include "platform/db/Transaction.h"
#include "platform/ui/GridData.h"
#include "reports/InvoiceReport.h"

namespace invoice_report_bench {
namespace {

QString gYear;

template <class T>
void BM_Invoices(benchmark::State& state) {
    auto w = std::make_unique<T>();
    w->startdate->setDate(QDate::fromString(gYear + QStringLiteral("-01-01"), Qt::ISODate));
    w->enddate->setDate(QDate::fromString(gYear + QStringLiteral("-12-31"), Qt::ISODate));
    w->cmb_gubun->setCurrentIndex(int(state.range(0)));
    for (auto _ : state) {
        w->ac_viewExecute();
        benchmark::DoNotOptimize(w->grid().recordCount());
    }
    state.counters["rows"] = w->grid().recordCount();
    state.counters["groups"] = double(w->grid().topGroups().size());
    state.SetLabel(state.range(0) ? "매입" : "매출");
}

template <class T>
void reg(const char* name) {
    benchmark::RegisterBenchmark(name, &BM_Invoices<T>)
        ->Arg(0)
        ->Arg(1)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
}

// The copy with the paper invoices, made when missing. A copy whose making was cut short is
// still named ".part" and made again.
bool prepareCopy(const QString& source, const QString& copy) {
    if (QFileInfo::exists(copy)) return true;
    std::fprintf(stderr, "copying the data file and adding the paper invoices (once)\n");
    if (!benchdata::freshCopy(source, copy + QStringLiteral(".part"))) return false;
    {
        Tdbmdl_f dm;
        dbmdl_f = &dm;
        dm.connectMain(copy + QStringLiteral(".part"));
        db::Transaction& tr = *dm.List_Transaction1;
        if (db::scalar<qint64>(tr, QStringLiteral("select count(*) from tex")).value_or(0) == 0) {
            benchdata::Options o;
            o.paperInvoices = true;
            const benchdata::Counts n = benchdata::addPaperInvoices(*dm.Sale_Database1, o);
            std::fprintf(stderr, "added %lld tax invoices (%lld lines), %lld exempt (%lld lines)\n",
                         n.taxInvoices, n.taxInvoiceLines, n.exemptInvoices, n.exemptInvoiceLines);
            // As a generated file has them: the optimiser plans with the new rows.
            datafile::recomputeIndexStatistics(&dm);
        }
        dm.disconnectAll();
        dbmdl_f = nullptr;
    }
    QFile::remove(copy);
    return QFile::rename(copy + QStringLiteral(".part"), copy);
}

}  // namespace
}  // namespace invoice_report_bench

int suites::invoiceReportBench(int argc, char** argv) {
    using namespace invoice_report_bench;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const QString source =
        benchdata::sourceFile("quorvan_invoice_report_bench", QUORVAN_BENCH_DEFAULT_DB);
    if (source.isEmpty()) return 1;
    const QString copy = QFileInfo(source).absoluteFilePath() + QStringLiteral(".invoicereports");
    Tdbmdl_f dm;
    try {
        if (!prepareCopy(QFileInfo(source).absoluteFilePath(), copy)) {
            std::fprintf(stderr, "quorvan_invoice_report_bench: %s cannot be made\n",
                         qPrintable(copy));
            return 1;
        }
        dbmdl_f = &dm;
        dm.connectMain(copy);
        db::Transaction& tr = *dm.List_Transaction1;
        const std::optional<db::Row> busiest = db::firstRow(
            tr, QStringLiteral("select first 1 substring(te_date from 1 for 4) as y, count(*) as n "
                               "from tex group by 1 order by 2 desc"));
        gYear = busiest ? busiest->text("y").trimmed() : QStringLiteral("2025");
        std::printf("data file %s, year %s, tex %s, bil %s\n", qPrintable(copy), qPrintable(gYear),
                    qPrintable(db::scalar<QString>(tr, QStringLiteral("select count(*) from tex"))
                                   .value_or(QString())),
                    qPrintable(db::scalar<QString>(tr, QStringLiteral("select count(*) from bil"))
                                   .value_or(QString())));
        programState().nowdate = QDateTime(QDate(gYear.toInt(), 12, 15), QTime(9, 0));
        programState().permission_report = QStringLiteral("Y");
        reg<TReportTax1_f>("ReportTax1_tax_invoice_list_year");
        reg<TReportTax2_f>("ReportTax2_tax_invoice_summary_year");
        reg<TReportTaxE1_f>("ReportTaxE1_exempt_invoice_list_year");
        reg<TReportTaxE2_f>("ReportTaxE2_exempt_invoice_summary_year");
        benchmark::RunSpecifiedBenchmarks();
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "quorvan_invoice_report_bench: %s\n",
                     e.message().toUtf8().constData());
        return 1;
    }
    benchmark::Shutdown();
    dm.disconnectAll();
    dbmdl_f = nullptr;
    return 0;
}

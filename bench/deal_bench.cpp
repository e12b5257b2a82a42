// The deal form's work on the ten-year data file: saving a deal of 50 goods lines with a
// collection and a discount, looking such a save up after a lost commit reply (and what noting
// the save's transaction for that adds to a save), and opening a saved three-part deal for
// editing (the form made offscreen, as its opener makes it), and what the mark a save leaves for
// its look-up adds to a save. Each runs on a fresh copy of the file, made outside the
// timing. A file made before the group-key index existed gets it on the copy, as a new file has
// it; one made before the monthly sums gets them once on the file itself.
//
// Environment: QUORVAN_BENCH_DB the data file (default build/bench-data/quorvan_bench.idb);
// QUORVAN_BENCH_SERVER "127.0.0.1/<port>" of a running server (scripts/fbserver) to time the
// save through the server as well, on a copy of its own.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QFile>
#include <memory>
#include <vector>

#include "BenchData.h"
#include "Suites.h"
#include "common/data/Catalog.h"
#include "common/data/CommitOutcome.h"
#include "common/data/WriterKey.h"
#include "common/data/DataFile.h"
#include "common/data/MonthSums.h"
#include "common/data/SaveMark.h"
#include "common/data/dbmdl.h"
#include "common/deal/DealContracts.h"
#include "common/program/ProgramState.h"
#include "common/program/UserIni.h"
#include "deals/Deal.h"
#include "deals/DealStore.h"
#include "platform/db/ReadQuery.h"
#include "platform/db/Rows.h"
#include "platform/db/Script.h"

namespace deal_bench {
namespace {

QString gSource;

// Copies go beside this program, never beside the source file, which may be another checkout's.
QString copyPath(const char* suffix) {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/deal_bench_") +
           QString::fromLatin1(suffix) + QStringLiteral(".idb");
}

QString scalar(Tdbmdl_f& dm, const QString& sql) {
    db::ReadQuery read(dm.Sale_Database1);
    read.q.setSql(sql);
    read.q.open();
    return read.q.isEmpty() ? QString() : read.q.field(0).asString();
}

void addGroupIndex(Tdbmdl_f& dm) {
    benchdata::ensureStep(dm, "11-deal-group.sql", "MAECHUL_SUM_MAECH");
}

// A sale of 50 lines with a collection and a discount for the customer with the most deals.
deals::DealDraft bigSale(Tdbmdl_f& dm) {
    deals::DealDraft d;
    d.date = QStringLiteral("2026-12-12");
    d.cu_no = scalar(dm,
                     "select first 1 cs_cu_no from maechul_sum group by cs_cu_no order by "
                     "count(*) desc")
                  .toInt();
    d.cucode = QStringLiteral("BENCH");
    d.cunick = QStringLiteral("벤치거래처");
    // Fifty products of the file, one a line, as a real order has them.
    std::vector<int> products;
    {
        db::ReadQuery read(dm.Sale_Database1);
        read.q.setSql(QStringLiteral("select first 50 pr_no from product order by pr_no"));
        read.q.open();
        for (; !read.q.eof(); read.q.next()) products.push_back(read.q.field(0).asInteger());
    }
    for (int i = 0; i < 50; ++i) {
        deals::GoodsLine l;
        l.prno = products.empty() ? 0 : products[i % products.size()];
        l.code = QStringLiteral("P%1").arg(i);
        l.pummyung = QStringLiteral("품목 %1").arg(i);
        l.gukuk = QStringLiteral("규격");
        l.danwi = QStringLiteral("EA");
        l.su = money::Decimal3::fromDouble(1 + i);
        l.dan = money::Decimal3::fromDouble(1100);
        l.sum = money::Won(1100 * (1 + i));
        l.gum = money::Won(1000 * (1 + i));
        l.vat = l.sum - l.gum;
        l.prvat = QStringLiteral("I");
        d.goods.push_back(l);
    }
    const int bo = scalar(dm, "select first 1 bo_no from books order by bo_no").toInt();
    d.settlements.push_back({bo, QStringLiteral("B"), QStringLiteral("현금"), money::Won(50000)});
    d.discounts.push_back({0, QStringLiteral("1"), money::Won(1000)});
    return d;
}

// monthSumsOff: each save's transaction switches the monthly sums' triggers off first, what the
// save costs without them.
void saveDeals(benchmark::State& state, const QString& databaseName, const QString& copy,
               bool monthSumsOff = false) {
    if (!benchdata::freshCopy(gSource, copy)) {
        state.SkipWithError("the data file could not be copied");
        return;
    }
    Tdbmdl_f dm;
    dm.connectMain(databaseName);
    const deals::DealDraft sale = bigSale(dm);
    deals::DealStore store(&dm);
    for (auto _ : state) {
        deals::DealDraft d = sale;
        bool ok = false;
        if (monthSumsOff)
            dm.write([&] {
                datafile::switchMonthSumsOff(*dm.Work_Transaction1);
                ok = store.save(d).ok;
            });
        else
            ok = store.save(d).ok;
        if (!ok) state.SkipWithError("the deal was not saved");
    }
    dm.disconnectAll();
    QFile::remove(copy);
}

void BM_SaveDealOf50Lines(benchmark::State& state) {
    const QString copy = copyPath("save");
    saveDeals(state, copy, copy);
}

// The same save with the monthly sums kept (0) and with their triggers switched off (1).
void BM_SaveDealOf50LinesMonthSums(benchmark::State& state) {
    const QString copy = copyPath("sums");
    saveDeals(state, copy, copy, state.range(0) != 0);
    state.SetLabel(state.range(0) != 0 ? "month sums off" : "month sums kept");
}

void BM_SaveDealOf50LinesThroughServer(benchmark::State& state) {
    const QString server = qEnvironmentVariable("QUORVAN_BENCH_SERVER");
    if (server.isEmpty()) {
        state.SkipWithError("QUORVAN_BENCH_SERVER is not set");
        return;
    }
    const QString copy = copyPath("server");
    saveDeals(state, userini::nativeDatabaseName({QStringLiteral("1"), server, copy}), copy);
}

// The look-up of a deal saved whose commit reply was lost, on a copy (embedded, or through the
// server QUORVAN_BENCH_SERVER names, with range(1)): the save's transaction already ended
// (range(0) 0: a look-up asks the server once whether it is open, then reads the deal's header),
// or still open on an attachment of its own (1: the look-up ends that attachment, waits for the
// transaction to go and then reads). The attachment the look-up makes again is not counted.
void BM_LookUpLostDealSave(benchmark::State& state) {
    const bool open = state.range(0) != 0, throughServer = state.range(1) != 0;
    const QString server = qEnvironmentVariable("QUORVAN_BENCH_SERVER");
    if (throughServer && server.isEmpty()) {
        state.SkipWithError("QUORVAN_BENCH_SERVER is not set");
        return;
    }
    const QString copy = copyPath("lookup");
    if (!benchdata::freshCopy(gSource, copy)) {
        state.SkipWithError("the data file could not be copied");
        return;
    }
    const QString name =
        throughServer ? userini::nativeDatabaseName({QStringLiteral("1"), server, copy}) : copy;
    Tdbmdl_f dm;
    dm.connectMain(name);
    deals::DealDraft d = bigSale(dm);
    if (!deals::DealStore(&dm).save(d).ok) {
        state.SkipWithError("the deal was not saved");
        return;
    }
    const data::LandedCheck stored =
        data::rowStored(QStringLiteral("maechul_sum"), QStringLiteral("cs_no"), d.MaSelectNO);
    db::WriterId ended;
    dm.write([&] { ended = dm.Work_Transaction1->writerId(); });
    for (auto _ : state) {
        state.PauseTiming();
        // The save's attachment, left with its transaction open as a broken link leaves it.
        Tdbmdl_f writer;
        db::WriterId id = ended;
        // Only the writer that noted a key may have its attachment ended: the key goes with it.
        QString key;
        if (open) {
            writer.connectMain(name);
            id = writer.Work_Transaction1->writerId();
            key = data::noteWriterKey(*writer.Sale_Database1);
        }
        state.ResumeTiming();
        if (data::lookUp(dm, data::afterWriterEnded(id, 10, stored, std::nullopt, key)) !=
            data::Landed::Yes)
            state.SkipWithError("the deal was not found");
        state.PauseTiming();
        writer.Sale_Database1->close();
        state.ResumeTiming();
    }
    state.SetLabel(
        QStringLiteral("%1, %2")
            .arg(open ? QStringLiteral("writer still open") : QStringLiteral("writer ended"),
                 throughServer ? QStringLiteral("server") : QStringLiteral("embedded"))
            .toStdString());
    dm.disconnectAll();
    QFile::remove(copy);
}

// What a save that can be looked up adds to its write: the server's numbers of its transaction,
// read once per write (embedded, or through the server with range(0)).
void BM_NoteWriterOfASave(benchmark::State& state) {
    const QString server = qEnvironmentVariable("QUORVAN_BENCH_SERVER");
    const bool throughServer = state.range(0) != 0;
    if (throughServer && server.isEmpty()) {
        state.SkipWithError("QUORVAN_BENCH_SERVER is not set");
        return;
    }
    const QString copy = copyPath("writer");
    if (!benchdata::freshCopy(gSource, copy)) {
        state.SkipWithError("the data file could not be copied");
        return;
    }
    Tdbmdl_f dm;
    dm.connectMain(throughServer ? userini::nativeDatabaseName({QStringLiteral("1"), server, copy})
                                 : copy);
    dm.write([&] {
        for (auto _ : state) benchmark::DoNotOptimize(dm.Work_Transaction1->writerId());
    });
    state.SetLabel(throughServer ? "server" : "embedded");
    dm.disconnectAll();
    QFile::remove(copy);
}

// What the mark of a save that can be looked up adds to a save: a small write (one row changed,
// committed) without the mark and with it (range(0)), embedded or through the server (range(1)),
// so that the difference is the mark's insert with its share of the commit.
void BM_SaveMark(benchmark::State& state) {
    const bool marked = state.range(0) != 0;
    const QString server = qEnvironmentVariable("QUORVAN_BENCH_SERVER");
    const bool throughServer = state.range(1) != 0;
    if (throughServer && server.isEmpty()) {
        state.SkipWithError("QUORVAN_BENCH_SERVER is not set");
        return;
    }
    const QString copy = copyPath("mark");
    if (!benchdata::freshCopy(gSource, copy)) {
        state.SkipWithError("the data file could not be copied");
        return;
    }
    Tdbmdl_f dm;
    dm.connectMain(throughServer ? userini::nativeDatabaseName({QStringLiteral("1"), server, copy})
                                 : copy);
    // The marks' table is told by the key a look-up reads: the one by number is gone from a
    // file of the current steps.
    if (!benchdata::ensureStep(dm, "37-save-marks.sql", "SAVE_MARK_BY_KEY") ||
        !benchdata::ensureStep(dm, "39-save-mark-key.sql", "SAVE_MARK_BY_KEY")) {
        state.SkipWithError("the save marks' step could not be run");
        return;
    }
    bool left = true;
    for (auto _ : state) {
        dm.write([&] {
            db::exec(*dm.Work_Transaction1, QStringLiteral("update myinfo set my_name = my_name"));
            if (marked) left = left && data::leaveSaveMark(*dm.Work_Transaction1).key != 0;
        });
    }
    if (!left) state.SkipWithError("a mark was not left");
    state.SetLabel(QStringLiteral("%1, %2")
                       .arg(marked ? QStringLiteral("with its mark") : QStringLiteral("no mark"),
                            throughServer ? QStringLiteral("server") : QStringLiteral("embedded"))
                       .toStdString());
    dm.disconnectAll();
    QFile::remove(copy);
}

// Opens the deal of three parts saved on a fresh copy: with the form (as its opener makes it) or
// the deal's reads alone.
void openThreePartDeal(benchmark::State& state, bool form) {
    const QString copy = copyPath("open");
    if (!benchdata::freshCopy(gSource, copy)) {
        state.SkipWithError("the data file could not be copied");
        return;
    }
    Tdbmdl_f dm;
    dm.connectMain(copy);
    addGroupIndex(dm);
    dbmdl_f = &dm;
    deals::DealDraft d = bigSale(dm);
    d.goods.resize(10);
    if (!deals::DealStore(&dm).save(d).ok) {
        state.SkipWithError("the deal was not saved");
        return;
    }
    programState().op_frm = QStringLiteral("DealManagement");
    deals::DealStore store(&dm);
    for (auto _ : state) {
        if (!form) {
            benchmark::DoNotOptimize(store.load(d.SuSelectNO));
            continue;
        }
        deal::DealRequest r;
        r.click = QStringLiteral("grid");
        r.cu_no = d.cu_no;
        r.SelectNO = d.SuSelectNO;
        deal::setRequest(r);
        auto f = std::make_unique<TDeal_f>();
        benchmark::DoNotOptimize(f->deal.goods.size());
    }
    dbmdl_f = nullptr;
    dm.disconnectAll();
    QFile::remove(copy);
}

void BM_OpenThreePartDeal(benchmark::State& state) {
    openThreePartDeal(state, true);
}

void BM_LoadThreePartDeal(benchmark::State& state) {
    openThreePartDeal(state, false);
}

}  // namespace

// A save dated in last year's June, which makes its products' kept walk states from that month
// on stale: with the walk's triggers (0) and with them inactive (1), the save's floor. Before
// each save the fifty products get a state for every month of the ten years, as a stock read
// over all years leaves them, so that every save deletes the seven states of each.
void BM_SaveBackdatedDealWalkStates(benchmark::State& state) {
    const QString copy = copyPath("walk");
    if (!benchdata::freshCopy(gSource, copy)) {
        state.SkipWithError("the data file could not be copied");
        return;
    }
    const bool off = state.range(0) != 0;
    Tdbmdl_f dm;
    dm.connectMain(copy);
    const auto run = [&](const QString& sql) {
        dm.write([&] { db::execRaw(*dm.Work_Transaction1, sql); });
    };
    if (off)
        for (const char* t : {"tri_maechul_walk", "tri_product_edit_walk", "tri_product_walk"})
            run(QStringLiteral("alter trigger %1 inactive").arg(QLatin1String(t)));
    deals::DealDraft sale = bigSale(dm);
    sale.date = QStringLiteral("%1-06-15").arg(QDate::currentDate().year() - 1);
    // The months of the file, read once: the states are put back before every save.
    QStringList months;
    {
        db::ReadQuery read(dm.Sale_Database1);
        read.q.setSql(QStringLiteral(
            "select distinct cm_month from customer_month where cm_month > 0 order by 1"));
        read.q.open();
        for (; !read.q.eof(); read.q.next()) months << read.q.field(0).asString();
    }
    QString inserts;
    for (const QString& m : months)
        inserts += QStringLiteral(
                       "    insert into product_walk (pw_pr_no, pw_month, pw_qty, "
                       "pw_cost, pw_value, pw_mc, pw_mi, pw_bc, pw_bi, pw_jj) values "
                       "(:p, %1, 0, 0, 0, 0, 0, 0, 0, 0);\n")
                       .arg(m);
    const QString states = QStringLiteral(
                               "execute block as declare variable p integer; begin\n"
                               "  for select first 50 pr_no from product order by pr_no into :p "
                               "do begin\n%1  end\nend")
                               .arg(inserts);
    deals::DealStore store(&dm);
    for (auto _ : state) {
        state.PauseTiming();
        run(QStringLiteral("delete from product_walk"));
        run(states);
        state.ResumeTiming();
        deals::DealDraft d = sale;
        if (!store.save(d).ok) state.SkipWithError("the deal was not saved");
    }
    state.counters["states"] =
        scalar(dm, QStringLiteral("select count(*) from product_walk")).toDouble();
    state.SetLabel(off ? "walk triggers off" : "walk triggers on");
    dm.disconnectAll();
    QFile::remove(copy);
}

namespace {

// Registered when this suite is the one run, not when the program starts.
void registerBenchmarks() {
    benchmark::RegisterBenchmark("BM_SaveDealOf50Lines", &BM_SaveDealOf50Lines)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->Iterations(20);
    benchmark::RegisterBenchmark("BM_SaveDealOf50LinesMonthSums", &BM_SaveDealOf50LinesMonthSums)
        ->Arg(0)
        ->Arg(1)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->Iterations(20);
    benchmark::RegisterBenchmark("BM_SaveDealOf50LinesThroughServer",
                                 &BM_SaveDealOf50LinesThroughServer)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->Iterations(20);
    benchmark::RegisterBenchmark("BM_LookUpLostDealSave", &BM_LookUpLostDealSave)
        ->Args({0, 0})
        ->Args({1, 0})
        ->Args({0, 1})
        ->Args({1, 1})
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->Iterations(10);
    benchmark::RegisterBenchmark("BM_NoteWriterOfASave", &BM_NoteWriterOfASave)
        ->Arg(0)
        ->Arg(1)
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(5)
        ->Iterations(200);
    benchmark::RegisterBenchmark("BM_SaveMark", &BM_SaveMark)
        ->Args({0, 0})
        ->Args({1, 0})
        ->Args({0, 1})
        ->Args({1, 1})
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(5)
        ->Iterations(200);
    benchmark::RegisterBenchmark("BM_SaveBackdatedDealWalkStates", &BM_SaveBackdatedDealWalkStates)
        ->Arg(0)
        ->Arg(1)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->Iterations(20);
    benchmark::RegisterBenchmark("BM_OpenThreePartDeal", &BM_OpenThreePartDeal)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->Iterations(20);
    benchmark::RegisterBenchmark("BM_LoadThreePartDeal", &BM_LoadThreePartDeal)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->Iterations(20);
}

}  // namespace
}  // namespace deal_bench

int suites::dealBench(int argc, char** argv) {
    using namespace deal_bench;
    registerBenchmarks();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    gSource = benchdata::sourceFile("quorvan_deal_bench", QUORVAN_BENCH_DEFAULT_DB);
    if (gSource.isEmpty()) return 1;
    {
        // The monthly sums are filled once on the file itself, not on every copy: a fill reads
        // every row of the file.
        Tdbmdl_f dm;
        dm.connectMain(gSource);
        if (!benchdata::ensureStep(dm, benchdata::kMonthSumsStep, benchdata::kMonthSumsKey) ||
            !benchdata::ensureProcedureStep(dm, benchdata::kBalancesBelowStep,
                                            benchdata::kBalancesBelowKey) ||
            !benchdata::ensureStep(dm, "35-walk-states.sql", "PRODUCT_WALK_KEY") ||
            // A deal edit carries what the invoices of its lines cover: the table on a file
            // without it, then its present keys.
            (!datafile::holdsTable(*dm.List_Transaction1, "INVOICE_COVER") &&
             !benchdata::ensureStep(dm, "38-invoice-cover.sql", "INVOICE_COVER_LINE")) ||
            !benchdata::ensureStep(dm, "41-cover-keys.sql", "INVOICE_COVER_ITEM"))
            return 1;
        dm.disconnectAll();
    }
    return benchdata::run(argc, argv);
}

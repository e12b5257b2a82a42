// The electronic invoice on the ten-year data file: opening the SmileEDI tax invoice form from a
// deal of 50 goods lines (made offscreen, as its opener makes it), building each service's
// document, and one issue through the Hiworks stand-in with its recording (the number claimed
// before sending, the covered deal marked after), embedded. The issue is also timed inside one
// outer write up to its commit, so that the commits' share shows. Everything runs on fresh copies
// of the file, made outside the timing.
//
// Environment: QUORVAN_BENCH_DB the data file (default build/bench-data/quorvan_bench.idb).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <memory>

#include "BenchData.h"
#include "Suites.h"
#include "common/data/dbmdl.h"
#include "common/deal/InvoiceOpenRequest.h"
#include "common/program/ProgramState.h"
#include "einvoice/ElectronicForm.h"
#include "einvoice/ElectronicIssue.h"
#include "einvoice/HiworksDocument.h"
#include "einvoice/SmileEdiDocument.h"
#include "platform/db/ReadQuery.h"
#include "platform/einvoice/HiworksBillApi.h"
#include "platform/ui/MessageBox.h"

namespace einvoice_bench {
namespace {

QString gSource;

// The suffix keeps the copies of the different benchmarks apart: "open" gives
// einvoice_bench_open.idb beside the program.
QString copyPath(const char* suffix) {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/einvoice_bench_") +
           QString::fromLatin1(suffix) + QStringLiteral(".idb");
}

// Takes the highest header number of kind 'A', which need not be the latest by date, and gives 0
// when there is no such header.
int lastSale(Tdbmdl_f& dm) {
    db::ReadQuery read(dm.Sale_Database1);
    read.q.setSql(
        QStringLiteral("select first 1 cs_no from maechul_sum where cs_gbcode_first = "
                       "'A' order by cs_no desc"));
    read.q.open();
    return read.q.eof() ? 0 : read.q.field(0).asInteger();
}

// Needs a connected copy: it may change the schema, so it must not be given the source file.
bool prepare(Tdbmdl_f& dm) {
    return benchdata::ensureStep(dm, "21-serial-count-key.sql", "SERIAL_COUNT_MONTH_KEY");
}

einvoice::ElectronicInvoice invoiceOf4Lines() {
    einvoice::ElectronicInvoice inv;
    inv.date = QDate(2026, 12, 12);
    inv.bun1 = QStringLiteral("2612");
    inv.bun2 = QStringLiteral("0001");
    inv.receipt = einvoice::Receipt::Claimed;
    inv.own = {QStringLiteral("214-86-12345"), QString(),
               QStringLiteral("쿼르반상사"),   QStringLiteral("김대표"),
               QStringLiteral("서울시 중구"),  QStringLiteral("도소매"),
               QStringLiteral("잡화")};
    inv.counter = {QStringLiteral("123-45-67890"), QString(),
                   QStringLiteral("벤치상사"),     QStringLiteral("홍길동"),
                   QStringLiteral("부산시"),       QStringLiteral("제조"),
                   QStringLiteral("문구")};
    inv.contacts[0] = {QStringLiteral("최과장"), QStringLiteral("c@x.kr"), QStringLiteral("010")};
    // Only the first contact is filled in, so only the first is ticked.
    inv.contactTicked = {true, false};
    for (int i = 0; i < 4; ++i)
        inv.lines[size_t(i)] = {QStringLiteral("12"),
                                QStringLiteral("12"),
                                QStringLiteral("품목 %1").arg(i),
                                QStringLiteral("규격"),
                                QString(),
                                10,
                                1000,
                                10000,
                                1000};
    // The totals are typed in, not summed: four lines of 10 x 1000 give 40000, and four times 1000
    // tax gives 4000. A change to the lines has to be carried over here.
    inv.supply = 40000;
    inv.vat = 4000;
    return inv;
}

class Quiet : public ui::Handler {
  public:
    ui::Answer message(ui::MessageKind, const QString&, const QString&) override {
        return ui::Answer::Ok;
    }
    int modal(QDialog*) override { return 0; }
};

void BM_BuildSmileEdiDocument(benchmark::State& state) {
    const einvoice::ElectronicInvoice inv = invoiceOf4Lines();
    // DoNotOptimize makes the unused document count as used; without it the compiler could drop
    // the work being measured.
    for (auto _ : state)
        benchmark::DoNotOptimize(
            einvoice::smileEdiDocument(inv, QStringLiteral("2148612345"), QStringLiteral("id")));
}

void BM_BuildHiworksDocument(benchmark::State& state) {
    const einvoice::ElectronicInvoice inv = invoiceOf4Lines();
    for (auto _ : state) benchmark::DoNotOptimize(einvoice::hiworksDocument(inv));
}

void BM_OpenSmileTaxFormFromADealOf50Lines(benchmark::State& state) {
    const QString copy = copyPath("open");
    if (!benchdata::freshCopy(gSource, copy)) {
        state.SkipWithError("the data file could not be copied");
        return;
    }
    Tdbmdl_f dm;
    dm.connectMain(copy);
    prepare(dm);
    // The global points to a local object from here on. It is set back to null after the loop,
    // before dm is closed and destroyed, so that no later user finds a dangling pointer.
    dbmdl_f = &dm;
    Quiet quiet;
    ui::ScopedHandler handler(&quiet);
    invoice::InvoiceOpenRequest r;
    r.frm = QStringLiteral("Deal");
    r.date = QStringLiteral("2026-12-12");
    r.goodsKind = QStringLiteral("A");
    r.cs_no = lastSale(dm);
    r.cu_no = 1;
    for (int i = 0; i < 50; ++i) {
        invoice::InvoiceLine l;
        l.prvat = i % 2 ? QStringLiteral("I") : QStringLiteral("O");
        l.pummyung = QStringLiteral("품목 %1").arg(i);
        l.su = 1 + i;
        l.dan = 1000;
        l.gum = 1000 * (1 + i);
        l.vat = 100 * (1 + i);
        l.sum = l.gum + l.vat;
        r.lines << l;
    }
    for (auto _ : state) {
        // The request is handed over through shared state rather than the constructor, so it is
        // set again before each form is made.
        invoice::setRequest(r);
        // The form is destroyed at the end of the loop body, so an iteration times its destruction
        // as well as its opening.
        auto f = std::make_unique<TSmileedi_f>();
        benchmark::DoNotOptimize(f->cover.headers.size());
    }
    dbmdl_f = nullptr;
    dm.disconnectAll();
    QFile::remove(copy);
}

void issue(benchmark::State& state, bool commit) {
    const QString copy = copyPath(commit ? "issue" : "nocommit");
    if (!benchdata::freshCopy(gSource, copy)) {
        state.SkipWithError("the data file could not be copied");
        return;
    }
    Tdbmdl_f dm;
    dm.connectMain(copy);
    prepare(dm);
    Quiet quiet;
    ui::ScopedHandler handler(&quiet);
    const QList<int> deals{lastSale(dm)};
    einvoice::HiworksStandIn api;
    // The reply is filed under the name of the call it answers, and once() expects an issue with
    // this reply to succeed.
    api.replies[QStringLiteral("HiworksBillAPI_LaunchOutV2")] = QByteArray("0000");
    einvoice::ElectronicIssue issue(dm);
    // An empty pause keeps waiting out of the measured time.
    issue.pause = [](int) {};
    const einvoice::ElectronicInvoice inv = invoiceOf4Lines();
    // One complete issue for the same deal and invoice. The copy is not renewed between
    // iterations, so each issue finds what the earlier ones recorded; a new repetition starts
    // again from a fresh copy. A result other than Issued marks the benchmark as skipped, so that
    // a failed issue is not reported as a time.
    auto once = [&] {
        api.clear();
        if (issue.hiworks(api, inv, deal::CoverRequest{deals}, {"d", "u", "k", "p"}).result !=
            einvoice::IssueOutcome::Result::Issued)
            state.SkipWithError("the invoice was not issued");
    };
    for (auto _ : state) {
        // This variant is timed by the library's loop and sets no iteration time, which is why its
        // registration does not ask for manual time.
        if (commit) {
            once();
            continue;
        }
        // The same issue joined to an outer write, timed up to the outer write's commit.
        QElapsedTimer clock;
        double seconds = 0;
        // The clock starts once the outer write is open and is read before the lambda returns, so
        // neither the opening nor the commit is counted.
        dm.write([&] {
            clock.start();
            once();
            seconds = double(clock.nsecsElapsed()) / 1e9;
        });
        state.SetIterationTime(seconds);
    }
    dm.disconnectAll();
    QFile::remove(copy);
}

void BM_IssueThroughHiworksStandIn(benchmark::State& state) {
    issue(state, true);
}

void BM_IssueThroughHiworksStandInWithoutCommit(benchmark::State& state) {
    issue(state, false);
}

// Registered when this suite is the one run, not when the program starts.
void registerBenchmarks() {
    benchmark::RegisterBenchmark("BM_BuildSmileEdiDocument", &BM_BuildSmileEdiDocument)
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(5);
    benchmark::RegisterBenchmark("BM_BuildHiworksDocument", &BM_BuildHiworksDocument)
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(5);
    // The fixed count stops the library from choosing its own: each of the five repetitions opens
    // 20 forms on one copy.
    benchmark::RegisterBenchmark("BM_OpenSmileTaxFormFromADealOf50Lines",
                                 &BM_OpenSmileTaxFormFromADealOf50Lines)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->Iterations(20);
    benchmark::RegisterBenchmark("BM_IssueThroughHiworksStandIn", &BM_IssueThroughHiworksStandIn)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->Iterations(20);
    // Manual time is required here, since the library's own clock would include the outer commit
    // that this variant is meant to leave out.
    benchmark::RegisterBenchmark("BM_IssueThroughHiworksStandInWithoutCommit",
                                 &BM_IssueThroughHiworksStandInWithoutCommit)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->Iterations(20);
}
}  // namespace
}  // namespace einvoice_bench

int suites::einvoiceBench(int argc, char** argv) {
    using namespace einvoice_bench;
    registerBenchmarks();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    gSource = benchdata::sourceFile("quorvan_einvoice_bench", QUORVAN_BENCH_DEFAULT_DB);
    // Without a source file the suite ends with 1 before any benchmark runs.
    if (gSource.isEmpty()) return 1;
    return benchdata::run(argc, argv);
}

// Reading speed of the query layer and of the one-line row interface against Firebird's client
// interface used bare, and of a typical ledger read, on the large data file that
// quorvan_generate makes. The three reads of a million lines take turns, round after round, so
// that a machine busy with something else for a while weighs on all of them alike; their
// ratios come from the medians.
//
// Beside the rates by the clock, each read's rate by the process's processor time is kept: on a
// machine that other work keeps busy, the clock counts the waiting too, the processor time does
// not.
//
// Environment: QUORVAN_BENCH_DB     the data file (default build/bench-data/quorvan_bench.idb)
//              QUORVAN_BENCH_ROWS   goods lines read by the reading loops (default 1,000,000)
//              QUORVAN_BENCH_ROUNDS rounds of the three reads (default 5)

#include <benchmark/benchmark.h>
#include <firebird/Interface.h>
#include <unistd.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "Suites.h"
#include "common/data/dbmdl.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/ReadQuery.h"
#include "platform/db/Rows.h"
#include "platform/db/Transaction.h"

namespace query_bench {
namespace {

using namespace Firebird;

db::Database* gDb = nullptr;
qint64 gRows = 1000000;
int gRounds = 5;
qint64 gLedgerCustomer = 0;

const char* const kColumns[] = {"ch_no",          "ch_date",        "ch_cu_no",   "ch_pr_no",
                                "ch_pr_code",     "ch_pr_pummyung", "ch_salesu",  "ch_saledan",
                                "ch_salegum",     "ch_salevat",     "ch_salesum", "ch_vat",
                                "ch_gbcode_first"};

QString linesSql(const char* rowsMarker) {
    QStringList cols;
    for (const char* c : kColumns) cols << QString::fromLatin1(c);
    return QStringLiteral("select first (%1) %2 from maechul")
        .arg(QLatin1String(rowsMarker), cols.join(u", "));
}

// What a loop read, so that the compiler cannot drop the reading.
struct Sink {
    qint64 ints = 0;
    double doubles = 0;
    qint64 textBytes = 0;
    qint64 rows = 0;
};

// A query in a read transaction of its own, like the windows' read queries.
struct ReadQuery : db::ReadQuery {
    ReadQuery() : db::ReadQuery(gDb) {}
};

// ---- the query layer, as windows use it: open, then walk the rows reading fields by name

double processSeconds();

void queryLayerRead(Sink& s, double& openSeconds, double& walkSeconds, double& walkCpuSeconds) {
    const auto start = std::chrono::steady_clock::now();
    ReadQuery read;
    db::Query& q = read.q;
    q.setSql(linesSql(":rows"));
    q.bind(QStringLiteral("rows"), gRows);
    q.open();
    const auto opened = std::chrono::steady_clock::now();
    const double openedCpu = processSeconds();
    for (q.first(); !q.eof(); q.next()) {
        s.ints += q.fieldByName(QStringLiteral("ch_no")).asInt64();
        s.textBytes += q.fieldByName(QStringLiteral("ch_date")).asString().size();
        s.ints += q.fieldByName(QStringLiteral("ch_cu_no")).asInt64();
        s.ints += q.fieldByName(QStringLiteral("ch_pr_no")).asInt64();
        s.textBytes += q.fieldByName(QStringLiteral("ch_pr_code")).asString().size();
        s.textBytes += q.fieldByName(QStringLiteral("ch_pr_pummyung")).asString().size();
        s.doubles += q.fieldByName(QStringLiteral("ch_salesu")).asFloat();
        s.doubles += q.fieldByName(QStringLiteral("ch_saledan")).asFloat();
        s.doubles += q.fieldByName(QStringLiteral("ch_salegum")).asFloat();
        s.doubles += q.fieldByName(QStringLiteral("ch_salevat")).asFloat();
        s.doubles += q.fieldByName(QStringLiteral("ch_salesum")).asFloat();
        s.textBytes += q.fieldByName(QStringLiteral("ch_vat")).asString().size();
        s.textBytes += q.fieldByName(QStringLiteral("ch_gbcode_first")).asString().size();
        ++s.rows;
    }
    const auto walked = std::chrono::steady_clock::now();
    walkCpuSeconds = processSeconds() - openedCpu;
    openSeconds = std::chrono::duration<double>(opened - start).count();
    walkSeconds = std::chrono::duration<double>(walked - opened).count();
}

// ---- the one-line row interface: the same read in the form new code writes it

void oneLineRead(Sink& s) {
    db::Transaction tr;
    tr.defaultDatabase = gDb;
    tr.params = db::Transaction::readCommittedParams();
    {
        const db::Rows lines = db::rows(tr, linesSql(":rows"), {{"rows", gRows}});
        for (const db::Row& row : lines) {
            s.ints += row.integer("ch_no");
            s.textBytes += row.text("ch_date").size();
            s.ints += row.integer("ch_cu_no");
            s.ints += row.integer("ch_pr_no");
            s.textBytes += row.text("ch_pr_code").size();
            s.textBytes += row.text("ch_pr_pummyung").size();
            s.doubles += row.number("ch_salesu");
            s.doubles += row.number("ch_saledan");
            s.doubles += row.number("ch_salegum");
            s.doubles += row.number("ch_salevat");
            s.doubles += row.number("ch_salesum");
            s.textBytes += row.text("ch_vat").size();
            s.textBytes += row.text("ch_gbcode_first").size();
            ++s.rows;
        }
    }
    tr.commit();
}

// ---- the client interface bare: prepare, open a cursor, fetch into the message buffer and
// read each field where it lies

struct Status {
    Status() : raw(fb_get_master_interface()->getStatus()), wrap(raw) {}
    ~Status() { raw->dispose(); }
    IStatus* raw;
    ThrowStatusWrapper wrap;
};

void bareRead(Sink& s) {
    Status status;
    ThrowStatusWrapper* st = &status.wrap;
    IAttachment* att = gDb->handle();
    QByteArray tpb(1, char(isc_tpb_version3));
    tpb += db::Transaction::readCommittedParams();
    ITransaction* tr = att->startTransaction(
        st, unsigned(tpb.size()), reinterpret_cast<const unsigned char*>(tpb.constData()));
    const QByteArray sql = linesSql("?").toUtf8();
    IStatement* stmt =
        att->prepare(st, tr, 0, sql.constData(), 3, IStatement::PREPARE_PREFETCH_METADATA);

    // The row count goes in as a BIGINT.
    IMessageMetadata* declared = stmt->getInputMetadata(st);
    IMetadataBuilder* builder = declared->getBuilder(st);
    builder->setType(st, 0, SQL_INT64 | 1);
    builder->setLength(st, 0, 8);
    builder->setScale(st, 0, 0);
    IMessageMetadata* inMeta = builder->getMetadata(st);
    builder->release();
    declared->release();
    std::vector<unsigned char> in(inMeta->getMessageLength(st));
    std::memcpy(in.data() + inMeta->getOffset(st, 0), &gRows, 8);
    *reinterpret_cast<short*>(in.data() + inMeta->getNullOffset(st, 0)) = 0;

    IMessageMetadata* outMeta = stmt->getOutputMetadata(st);
    struct Col {
        unsigned type, offset, nullOffset, length;
    };
    std::vector<Col> cols;
    for (unsigned i = 0; i < outMeta->getCount(st); ++i)
        cols.push_back({outMeta->getType(st, i) & ~1u, outMeta->getOffset(st, i),
                        outMeta->getNullOffset(st, i), outMeta->getLength(st, i)});
    std::vector<unsigned char> buf(outMeta->getMessageLength(st));

    IResultSet* rs = stmt->openCursor(st, tr, inMeta, in.data(), outMeta, 0);
    while (rs->fetchNext(st, buf.data()) == IStatus::RESULT_OK) {
        const unsigned char* msg = buf.data();
        for (const Col& c : cols) {
            if (*reinterpret_cast<const short*>(msg + c.nullOffset)) continue;
            const unsigned char* p = msg + c.offset;
            switch (c.type) {
                case SQL_LONG: {
                    int32_t v;
                    std::memcpy(&v, p, 4);
                    s.ints += v;
                    break;
                }
                case SQL_DOUBLE: {
                    double v;
                    std::memcpy(&v, p, 8);
                    s.doubles += v;
                    break;
                }
                case SQL_VARYING: {
                    uint16_t len;
                    std::memcpy(&len, p, 2);
                    s.textBytes += len + (len ? p[2] : 0);
                    break;
                }
                case SQL_TEXT: {  // blank-padded
                    unsigned len = c.length;
                    while (len > 0 && p[len - 1] == ' ') --len;
                    s.textBytes += len + (len ? p[0] : 0);
                    break;
                }
                default:
                    break;
            }
        }
        ++s.rows;
    }
    rs->close(st);
    stmt->free(st);
    inMeta->release();
    outMeta->release();
    tr->commit(st);
}

// ---- the three reads of a million lines, taking turns

double processSeconds() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The medians of the last run, for the closing line: by the clock and by processor time. Beside
// the ratio of the medians, the median of each round's own ratio: the two reads of a round ran
// minutes apart at most, so a machine that grew busier between rounds weighs on both alike.
struct Medians {
    double bare = 0, query = 0, oneLine = 0;
    double bareCpu = 0, queryCpu = 0, oneLineCpu = 0;
    double queryRound = 0, queryRoundCpu = 0;
} gMedians;

double medianRatio(const std::vector<double>& over, const std::vector<double>& under) {
    std::vector<double> ratios;
    for (size_t i = 0; i < over.size() && i < under.size(); ++i)
        ratios.push_back(over[i] / under[i]);
    return median(ratios);
}

void BM_MillionLines(benchmark::State& state) {
    struct Contender {
        const char* name;
        std::function<void(Sink&)> read;
        std::vector<double> rates, cpuRates;
    };
    double openSeconds = 0, walkSeconds = 0, walkCpuSeconds = 0;
    std::vector<double> opens, walks, walkCpus;
    Contender contenders[] = {
        {"bare client interface", [](Sink& s) { bareRead(s); }, {}, {}},
        {"query layer",
         [&](Sink& s) {
             queryLayerRead(s, openSeconds, walkSeconds, walkCpuSeconds);
             opens.push_back(openSeconds);
             walks.push_back(walkSeconds);
             walkCpus.push_back(walkCpuSeconds);
         },
         {},
         {}},
        {"one-line layer", [](Sink& s) { oneLineRead(s); }, {}, {}},
    };
    constexpr int n = int(std::size(contenders));
    for (auto _ : state) {
        for (int round = 0; round < gRounds; ++round) {
            // Each round starts with the next one, so that no read always follows the same
            // other one.
            std::fprintf(stderr, "round %d:", round + 1);
            for (int k = 0; k < n; ++k) {
                Contender& c = contenders[(round + k) % n];
                Sink s;
                const auto start = std::chrono::steady_clock::now();
                const double cpuStart = processSeconds();
                try {
                    c.read(s);
                } catch (const FbException& e) {
                    char msg[1024];
                    fb_get_master_interface()->getUtilInterface()->formatStatus(msg, sizeof msg,
                                                                                e.getStatus());
                    state.SkipWithError(msg);
                    return;
                }
                const double seconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                const double cpuSeconds = processSeconds() - cpuStart;
                benchmark::DoNotOptimize(s);
                if (s.rows != gRows) {
                    state.SkipWithError(
                        (std::string(c.name) + " read another number of rows").c_str());
                    return;
                }
                c.rates.push_back(double(s.rows) / seconds);
                c.cpuRates.push_back(double(s.rows) / cpuSeconds);
                std::fprintf(stderr, "  %s %.0f rows/s (%.0f by cpu)", c.name, c.rates.back(),
                             c.cpuRates.back());
                if (&c == &contenders[1])
                    std::fprintf(stderr, ", walk %.3f s (%.3f by cpu)", walks.back(),
                                 walkCpus.back());
            }
            std::fprintf(stderr, "\n");
        }
    }
    gMedians = {median(contenders[0].rates),
                median(contenders[1].rates),
                median(contenders[2].rates),
                median(contenders[0].cpuRates),
                median(contenders[1].cpuRates),
                median(contenders[2].cpuRates),
                medianRatio(contenders[1].rates, contenders[0].rates),
                medianRatio(contenders[1].cpuRates, contenders[0].cpuRates)};
    state.counters["bare_rows_per_s"] = gMedians.bare;
    state.counters["query_rows_per_s"] = gMedians.query;
    state.counters["oneline_rows_per_s"] = gMedians.oneLine;
    state.counters["query_ratio"] = gMedians.query / gMedians.bare;
    state.counters["oneline_ratio"] = gMedians.oneLine / gMedians.bare;
    state.counters["query_cpu_ratio"] = gMedians.queryCpu / gMedians.bareCpu;
    state.counters["query_round_ratio"] = gMedians.queryRound;
    state.counters["query_round_cpu_ratio"] = gMedians.queryRoundCpu;
    state.counters["oneline_cpu_ratio"] = gMedians.oneLineCpu / gMedians.bareCpu;
    // Where the query layer's time goes: fetching into the row store, and reading the fields.
    state.counters["query_open_s"] = median(opens);
    state.counters["query_walk_s"] = median(walks);
    state.counters["query_walk_cpu_s"] = median(walkCpus);
}

// ---- a ledger read: one customer's deals of a year, headers with their goods lines and
// money rows, read whole as the ledger grid does

const char* const kLedgerSql =
    "select s.cs_no, s.cs_date, s.cs_gbcode_first, s.cs_detail, s.cs_salesum, s.cs_memo, "
    "s.cs_maech,\n"
    "       s.cs_myung, s.cs_tax, m.ch_no, m.ch_pr_code, m.ch_pr_pummyung, m.ch_pr_gukuk, "
    "m.ch_pr_danwi,\n"
    "       m.ch_salesu, m.ch_saledan, m.ch_salegum, m.ch_salevat, m.ch_salesum, m.ch_vat,\n"
    "       u.su_no, u.su_won, u.su_boname, u.su_gbcode_last\n"
    "from maechul_sum s\n"
    "left join maechul m on (m.ch_dno = s.cs_no)\n"
    "left join sugum u on (u.su_dno = s.cs_no)\n"
    "where (s.cs_cu_no = :cu_no) and (s.cs_date between :date1 and :date2)\n"
    "order by s.cs_date, s.cs_no, m.ch_no, u.su_no";

void BM_LedgerYear(benchmark::State& state) {
    ReadQuery read;
    db::Query& q = read.q;
    q.setSql(QString::fromLatin1(kLedgerSql));
    qint64 rows = 0;
    for (auto _ : state) {
        q.bind(QStringLiteral("cu_no"), gLedgerCustomer);
        q.bind(QStringLiteral("date1"), QStringLiteral("2024-01-01"));
        q.bind(QStringLiteral("date2"), QStringLiteral("2024-12-31"));
        q.open();
        Sink s;
        for (q.first(); !q.eof(); q.next()) {
            for (int i = 0; i < q.fieldCount(); ++i) s.textBytes += q.field(i).asString().size();
            ++s.rows;
        }
        benchmark::DoNotOptimize(s);
        rows += s.rows;
    }
    state.counters["rows"] = double(rows) / double(state.iterations());
    state.counters["rows_per_s"] = benchmark::Counter(double(rows), benchmark::Counter::kIsRate);
    state.SetLabel(QStringLiteral("customer %1, 2024").arg(gLedgerCustomer).toStdString());
}

// One run holds every round of the three reads.

// The customer with the most deal headers in 2024: the heaviest ledger a user opens.
qint64 busiestCustomer() {
    ReadQuery read;
    db::Query& q = read.q;
    q.setSql(
        QStringLiteral("select first 1 cs_cu_no, count(*) from maechul_sum where cs_date between "
                       ":date1 and :date2 group by cs_cu_no order by 2 desc"));
    q.bind(QStringLiteral("date1"), QStringLiteral("2024-01-01"));
    q.bind(QStringLiteral("date2"), QStringLiteral("2024-12-31"));
    q.open();
    return q.isEmpty() ? 0 : q.field(0).asInt64();
}

// Reads the goods lines once so that both loops start from the same warm caches.
void warmUp() {
    Sink s;
    bareRead(s);
}

// Registered when this suite is the one run, not when the program starts.
void registerBenchmarks() {
    benchmark::RegisterBenchmark("BM_MillionLines", &BM_MillionLines)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
    benchmark::RegisterBenchmark("BM_LedgerYear", &BM_LedgerYear)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}
}  // namespace
}  // namespace query_bench

int suites::queryBench(int argc, char** argv) {
    using namespace query_bench;
    registerBenchmarks();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    QString path = qEnvironmentVariable("QUORVAN_BENCH_DB");
    if (path.isEmpty()) path = QStringLiteral(QUORVAN_BENCH_DEFAULT_DB);
    if (!QFileInfo::exists(path)) {
        std::fprintf(stderr, "quorvan_bench: no data file at %s (make one with quorvan_generate)\n",
                     path.toUtf8().constData());
        return 1;
    }
    if (const QString n = qEnvironmentVariable("QUORVAN_BENCH_ROWS"); !n.isEmpty())
        gRows = n.toLongLong();
    if (const QString n = qEnvironmentVariable("QUORVAN_BENCH_ROUNDS"); !n.isEmpty())
        gRounds = std::max(1, n.toInt());

    db::Database database;
    database.databaseName = QFileInfo(path).absoluteFilePath();
    database.userName = Tdbmdl_f::adminUser();
    database.password = Tdbmdl_f::adminPassword();
    // Colours only on a terminal, so that a saved log reads clean.
    benchmark::ConsoleReporter reporter(isatty(fileno(stdout))
                                            ? benchmark::ConsoleReporter::OO_Defaults
                                            : benchmark::ConsoleReporter::OO_Tabular);
    try {
        database.connect();
        gDb = &database;
        gLedgerCustomer = busiestCustomer();
        warmUp();
        std::printf("data file %s, %lld goods lines a read\n", path.toUtf8().constData(),
                    static_cast<long long>(gRows));
        benchmark::RunSpecifiedBenchmarks(&reporter);
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "quorvan_bench: %s\n", e.message().toUtf8().constData());
        return 1;
    } catch (const FbException& e) {
        char msg[1024];
        fb_get_master_interface()->getUtilInterface()->formatStatus(msg, sizeof msg, e.getStatus());
        std::fprintf(stderr, "quorvan_bench: %s\n", msg);
        return 1;
    }
    const Medians& m = gMedians;
    if (m.bare > 0)
        std::printf(
            "\nmedians of %d rounds: bare client interface %.0f rows/s, query layer %.0f rows/s "
            "(ratio %.3f, goal >= 0.9), one-line layer %.0f rows/s (ratio %.3f)\n",
            gRounds, m.bare, m.query, m.query / m.bare, m.oneLine, m.oneLine / m.bare);
    if (m.bareCpu > 0)
        std::printf(
            "by processor time:    bare client interface %.0f rows/s, query layer %.0f rows/s "
            "(ratio %.3f), one-line layer %.0f rows/s (ratio %.3f)\n",
            m.bareCpu, m.queryCpu, m.queryCpu / m.bareCpu, m.oneLineCpu, m.oneLineCpu / m.bareCpu);
    if (m.bare > 0)
        std::printf(
            "median of the rounds' own ratios, query layer to bare: %.3f by the clock, "
            "%.3f by processor time\n",
            m.queryRound, m.queryRoundCpu);
    benchmark::Shutdown();
    database.close();
    return 0;
}

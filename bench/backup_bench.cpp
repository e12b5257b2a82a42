// The backup program on the ten-year data file: a backup set written (index statistics, copy,
// check of the copy) and a set restored over a data file (copy, check, attachment, the old file
// kept), each next to a plain `cp` of the same file on the same disk, timed until the copy is on
// the disk as the checked copies are. A last run writes the set
// with the progress window up, as the program does, and counts how often the window is painted.
// Everything works on a copy of the file beside it; the generated file is never changed.
//
// Environment: QUORVAN_BENCH_DB the data file (default build/bench-data/quorvan_bench.idb)

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cstdio>
#include <map>

#include "BenchData.h"
#include "Suites.h"
#include "common/data/IndexStatistics.h"
#include "common/progress/gauge.h"
#include "companions/backup/BackupRestore.h"
#include "platform/db/DataFileLock.h"
#include "platform/db/Database.h"
#include "platform/db/ReadQuery.h"
#include "platform/os/FileHash.h"

namespace backup_bench {
namespace {

QString gSource;

struct Place {
    QString dir, data, ini, sets, target;
};

Place place() {
    const QString dir = QFileInfo(gSource).absolutePath() + QStringLiteral("/backup-bench");
    return {dir, dir + QStringLiteral("/data/quorvan_data.idb"), dir + QStringLiteral("/User.ini"),
            dir + QStringLiteral("/sets"), dir + QStringLiteral("/restore")};
}

// The installation the backup reads: a copy of the file and a settings file.
bool prepare(const Place& p) {
    QDir().mkpath(QFileInfo(p.data).absolutePath());
    QDir().mkpath(p.sets);
    QDir().mkpath(p.target);
    QFile ini(p.ini);
    if (!ini.open(QIODevice::WriteOnly) || ini.write("[User]\r\nProtocol=1\r\n") < 0) return false;
    ini.close();
    return QFileInfo::exists(p.data) || benchdata::freshCopy(gSource, p.data);
}

double megabytes(const QString& file) {
    return double(QFileInfo(file).size()) / (1024.0 * 1024.0);
}

void BM_PlainCp(benchmark::State& state) {
    const Place p = place();
    if (!prepare(p)) return state.SkipWithError("the data file could not be copied");
    const QString to = p.sets + QStringLiteral("/plain-copy.idb");
    for (auto _ : state) {
        if (QProcess::execute(QStringLiteral("cp"), {p.data, to}) != 0)
            return state.SkipWithError("cp failed");
        // Up to the copy's being on the disk, as a checked copy is before it counts.
        QFile copied(to);
        if (!copied.open(QIODevice::ReadWrite) || ::fsync(copied.handle()) != 0)
            return state.SkipWithError("the copy could not be written to the disk");
        state.PauseTiming();
        QFile::remove(to);
        state.ResumeTiming();
    }
    state.counters["MB/s"] =
        benchmark::Counter(megabytes(p.data), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Backup(benchmark::State& state) {
    const Place p = place();
    if (!prepare(p)) return state.SkipWithError("the data file could not be copied");
    for (auto _ : state) {
        // The day's set written anew, as on a day that has none yet; the cp beside it does not
        // pay for removing an older copy either.
        state.PauseTiming();
        QFile::remove(p.sets + QStringLiteral("/26-03-05.bak"));
        state.ResumeTiming();
        const backuptool::Outcome o =
            backuptool::backup({p.data, p.ini}, p.sets, QDate(2026, 3, 5));
        if (!o.ok) return state.SkipWithError(o.message.toStdString().c_str());
    }
    state.counters["MB/s"] =
        benchmark::Counter(megabytes(p.data), benchmark::Counter::kIsIterationInvariantRate);
}

// The set's copy alone, without the attachment and the statistics that come before it.
void BM_CopySet(benchmark::State& state) {
    const Place p = place();
    if (!prepare(p)) return state.SkipWithError("the data file could not be copied");
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(p.sets + QStringLiteral("/26-03-05.bak"));
        state.ResumeTiming();
        const backupset::Result r = backupset::copySet({p.data, p.ini}, p.sets, QDate(2026, 3, 5));
        if (!r.ok) return state.SkipWithError(r.message.toStdString().c_str());
    }
    state.counters["MB/s"] =
        benchmark::Counter(megabytes(p.data), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Restore(benchmark::State& state) {
    const Place p = place();
    if (!prepare(p)) return state.SkipWithError("the data file could not be copied");
    const QString bak = p.sets + QStringLiteral("/26-03-05.bak");
    if (!QFileInfo::exists(bak)) {
        const backuptool::Outcome o =
            backuptool::backup({p.data, p.ini}, p.sets, QDate(2026, 3, 5));
        if (!o.ok) return state.SkipWithError(o.message.toStdString().c_str());
    }
    const QString current = p.target + QStringLiteral("/quorvan_data.idb");
    // Each run keeps the replaced files under its own time: repetitions count on.
    static int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The data file the restore replaces: the set itself, moved aside after each run.
        for (const QString& f : QDir(p.target).entryList({QStringLiteral("*.idb")}))
            QFile::remove(p.target + u'/' + f);
        QFile::copy(bak, current);
        ::sync();
        state.ResumeTiming();
        backuptool::Restore restore(bak, p.target, p.dir + QStringLiteral("/restored-User.ini"));
        const backuptool::Outcome o =
            restore.run(QDateTime(QDate(2026, 3, 9), QTime(10, 0, n++ % 60)));
        if (!o.ok) return state.SkipWithError(o.message.toStdString().c_str());
    }
    state.counters["MB/s"] =
        benchmark::Counter(megabytes(bak), benchmark::Counter::kIsIterationInvariantRate);
}

// The parts a backup and a restore are made of, each timed on its own in one run, so that the
// slow one shows: the attachment that tells whether anyone else is attached, the index
// statistics, the checked copy up to its last piece written and then its reading back (the
// fsync going on meanwhile), and the attachment that checks the copy opens as a data file.
// For comparison, the simplest way to the same: a copy without digest or fsync, the digest of
// the source, the fsync of the copy, the digest of the copy read back. Seconds each.
void BM_Phases(benchmark::State& state) {
    const Place p = place();
    if (!prepare(p)) return state.SkipWithError("the data file could not be copied");
    const QString to = p.sets + QStringLiteral("/phase-copy.idb");
    std::map<std::string, double> seconds;
    QElapsedTimer t;
    const auto lap = [&](const char* name) {
        seconds[name] += double(t.nsecsElapsed()) / 1e9;
        t.restart();
    };
    for (auto _ : state) {
        t.start();
        if (!db::DataFileLock(p.data).held()) return state.SkipWithError("the copy is in use");
        lap("attach");
        {
            db::Database d;
            d.databaseName = p.data;
            d.connect();
            datafile::recomputeIndexStatistics(d);
        }
        lap("statistics");
        if (os::copyChecked(p.data, to, {}, [&] { lap("checked_copy_written"); }) !=
            os::CheckedCopy::Done)
            return state.SkipWithError("the checked copy failed");
        lap("checked_copy_read_back");
        {
            db::Database d;
            d.databaseName = to;
            d.connect();
            db::ReadQuery read(&d);
            read.q.addSql(QStringLiteral("select count(*) from myinfo"));
            read.q.open();
            read.q.close();
        }
        lap("open_check");
        QFile::remove(to);
        t.restart();
        {
            QFile in(p.data), out(to);
            if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
                return state.SkipWithError("the copy could not be made");
            while (!in.atEnd()) out.write(in.read(os::kFilePiece));
            out.flush();
            lap("simple_copy");
            os::fileSha256(p.data);
            lap("simple_digest_source");
            ::fsync(out.handle());
            lap("simple_fsync");
        }
        os::fileSha256(to);
        lap("simple_digest_copy");
        QFile::remove(to);
        t.restart();
    }
    for (const auto& [name, s] : seconds)
        state.counters[name] = benchmark::Counter(s, benchmark::Counter::kAvgIterations);
}

// Paints of the progress window while the set is written as the window writes it.
class PaintCounter : public QObject {
  public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

void BM_BackupWithProgressWindow(benchmark::State& state) {
    const Place p = place();
    if (!prepare(p)) return state.SkipWithError("the data file could not be copied");
    const backupset::Sources src{p.data, p.ini};
    double perSecond = 0;
    for (auto _ : state) {
        TGaugeScope progress(backupset::copySteps(src));
        PaintCounter counter;
        gauge_f->Gauge1->installEventFilter(&counter);
        QElapsedTimer t;
        t.start();
        backuptool::Outcome o;
        progress.runInBackground([&] {
            o = backuptool::backup(src, p.sets, QDate(2026, 3, 5),
                                   [&progress] { progress.step(); });
        });
        perSecond = counter.paints / (double(t.elapsed()) / 1000.0);
        if (!o.ok) return state.SkipWithError(o.message.toStdString().c_str());
    }
    state.counters["paints/s"] = perSecond;
    state.counters["MB/s"] =
        benchmark::Counter(megabytes(p.data), benchmark::Counter::kIsIterationInvariantRate);
}

// Registered when this suite is the one run, not when the program starts.
void registerBenchmarks() {
    benchmark::RegisterBenchmark("BM_PlainCp", &BM_PlainCp)
        ->Unit(benchmark::kSecond)
        ->UseRealTime()
        ->Iterations(1);
    benchmark::RegisterBenchmark("BM_Backup", &BM_Backup)
        ->Unit(benchmark::kSecond)
        ->UseRealTime()
        ->Iterations(1);
    benchmark::RegisterBenchmark("BM_CopySet", &BM_CopySet)
        ->Unit(benchmark::kSecond)
        ->UseRealTime()
        ->Iterations(1);
    benchmark::RegisterBenchmark("BM_Restore", &BM_Restore)
        ->Unit(benchmark::kSecond)
        ->UseRealTime()
        ->Iterations(1);
    benchmark::RegisterBenchmark("BM_Phases", &BM_Phases)
        ->Unit(benchmark::kSecond)
        ->UseRealTime()
        ->Iterations(1);
    benchmark::RegisterBenchmark("BM_BackupWithProgressWindow", &BM_BackupWithProgressWindow)
        ->Unit(benchmark::kSecond)
        ->UseRealTime()
        ->Iterations(1);
}
}  // namespace
}  // namespace backup_bench

int suites::backupBench(int argc, char** argv) {
    using namespace backup_bench;
    registerBenchmarks();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    gSource = benchdata::sourceFile("backup bench", QUORVAN_BENCH_DEFAULT_DB);
    if (gSource.isEmpty()) return 1;
    const int rc = benchdata::run(argc, argv);
    QDir(place().dir).removeRecursively();
    return rc;
}

// Upgrading the ten-year file of the older schema in place, as QuorvanUpgrade does it: the
// checked copy, the 7.0 list, the migration blocks, every later db/ step, the recount, the month
// sums, the statistics, the check and the replacement. The older file is written once from the
// generated one (beside it, "_older"); each repetition upgrades a fresh copy of it. The time of
// every step goes to stderr.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

#include "BenchData.h"
#include "OlderData.h"
#include "Suites.h"
#include "companions/upgrade/UpgradeRun.h"
#include "platform/db/DbError.h"

namespace upgrade_bench {
namespace {

// The processor time of the whole process, the engine's threads included: on a machine that
// others share it moves far less than the time on the clock.
double processorSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

class StepClock : public upgrade::RunProgress {
  public:
    StepClock() { clock_.start(); }
    void stepStarted(const QString& label) override {
        close();
        label_ = label;
        started_ = clock_.elapsed();
        startedCpu_ = processorSeconds();
    }
    void close() {
        if (!label_.isEmpty())
            lines << QStringLiteral("  %1 %2 s  cpu %3 s")
                         .arg(label_, -28)
                         .arg(double(clock_.elapsed() - started_) / 1000.0, 6, 'f', 2)
                         .arg(processorSeconds() - startedCpu_, 6, 'f', 2);
        label_.clear();
    }
    QStringList lines;

  private:
    QElapsedTimer clock_;
    QString label_;
    qint64 started_ = 0;
    double startedCpu_ = 0;
};

void BM_UpgradeOlderTenYearFile(benchmark::State& state) {
    const QString source = benchdata::sourceFile("quorvan_upgrade_bench", QUORVAN_BENCH_DEFAULT_DB);
    if (source.isEmpty()) {
        state.SkipWithError("no data file");
        return;
    }
    const QString older = source + QStringLiteral("_older");
    if (!QFileInfo::exists(older)) {
        try {
            for (const QString& l : benchdata::makeOlderFile(source, older))
                std::fprintf(stderr, "%s\n", l.toUtf8().constData());
        } catch (const db::DbError& e) {
            state.SkipWithError((e.userText() + e.details()).toUtf8().constData());
            return;
        }
    }
    const QString folder = QFileInfo(source).absolutePath();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir home(folder + QStringLiteral("/upgrade-XXXXXX"));
        QDir().mkpath(home.path() + QStringLiteral("/data"));
        const QString file = home.path() + QStringLiteral("/data/quorvan_data.idb");
        if (!benchdata::freshCopy(older, file)) {
            state.SkipWithError("the older file could not be copied");
            return;
        }
        upgrade::Target t;
        t.file = file;
        t.databaseName = file;
        upgrade::RunSettings s;
        s.backupFolder = home.path() + QStringLiteral("/backup");
        s.logFile = home.path() + QStringLiteral("/upgrade.log");
        s.newFile = QStringLiteral(QUORVAN_PREPARED_DIR "/quorvan_data.idb");
        StepClock clock;
        state.ResumeTiming();
        const upgrade::RunResult r = upgrade::UpgradeRun(t, s, &clock).run();
        state.PauseTiming();
        clock.close();
        if (!r.ok()) {
            state.SkipWithError((r.message + u'\n' + r.details).toUtf8().constData());
            return;
        }
        for (const QString& l : clock.lines) std::fprintf(stderr, "%s\n", l.toUtf8().constData());
        for (const QString& l : r.log) std::fprintf(stderr, "    %s\n", l.toUtf8().constData());
        state.ResumeTiming();
    }
}

// Registered when this suite is the one run, not when the program starts.
void registerBenchmarks() {
    benchmark::RegisterBenchmark("BM_UpgradeOlderTenYearFile", &BM_UpgradeOlderTenYearFile)
        ->Unit(benchmark::kSecond)
        ->Iterations(1)
        ->UseRealTime();
}
}  // namespace
}  // namespace upgrade_bench

int suites::upgradeBench(int argc, char** argv) {
    using namespace upgrade_bench;
    registerBenchmarks();
    QCoreApplication app(argc, argv);
    return benchdata::run(argc, argv);
}

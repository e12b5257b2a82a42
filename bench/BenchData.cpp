/*
 * Finds the data file for the benchmark programs, adds the catalog objects they depend on, hands
 * each timed iteration its own copy, and reads memory figures from Linux's /proc. The ensure
 * functions look in the catalog in a transaction of their own, apply a missing step to
 * Sale_Database1 and then restart List_Transaction1, so they need a connected Tdbmdl_f.
 * FirstScreenClock chains itself into a grid's change handler for as long as it lives.
 */
#include "BenchData.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>

#include "common/code/CodeKeys.h"
#include "common/data/Catalog.h"
#include "common/data/DataFile.h"
#include "common/data/dbmdl.h"
#include "platform/db/Script.h"
#include "platform/db/Transaction.h"
#include "platform/ui/GridData.h"

namespace benchdata {

QString sourceFile(const char* program, const char* fallback) {
    const QString path = qEnvironmentVariable("QUORVAN_BENCH_DB", QString::fromUtf8(fallback));
    if (QFileInfo::exists(path)) return path;
    std::fprintf(stderr, "%s: %s is missing; scripts/bench makes it\n", program, qPrintable(path));
    return {};
}

namespace {

bool catalogHolds(Tdbmdl_f& dm, datafile::CatalogObject kind, const char* name) {
    return db::inOwnTransaction(
        *dm.Sale_Database1, db::Transaction::snapshotReadParams(),
        [&](db::Transaction& tr) { return datafile::holds(tr, kind, QString::fromLatin1(name)); });
}

bool runStep(Tdbmdl_f& dm, const char* script) {
    QFile f;
    // The script is matched by the end of its path. When none matches, f has no file name, the
    // open fails and the step reports false.
    for (const QString& s : datafile::schemaScripts())
        if (s.endsWith(QLatin1String(script))) f.setFileName(s);
    if (!f.open(QIODevice::ReadOnly)) return false;
    std::printf("making the objects of %s ...\n", script);
    db::runScript(*dm.Sale_Database1, QString::fromUtf8(f.readAll()));
    return true;
}

}  // namespace

bool ensureProcedureStep(Tdbmdl_f& dm, const char* script, const char* procedure) {
    if (!catalogHolds(dm, datafile::CatalogObject::Procedure, procedure) && !runStep(dm, script))
        return false;
    if (dm.List_Transaction1->inTransaction()) dm.List_Transaction1->commit();
    dm.List_Transaction1->startTransaction();
    return true;
}

bool ensureStep(Tdbmdl_f& dm, const char* script, const char* index) {
    const bool present = catalogHolds(dm, datafile::CatalogObject::Index, index);
    if (!present && QLatin1String(script) == QLatin1String(kCodeKeysStep)) {
        // An older file may hold a code twice: the keys are made table by table, and a table
        // that holds duplicates is named and left without its key.
        std::printf("making the code keys ...\n");
        for (const codekeys::Unkeyed& u : codekeys::applyKeys(*dm.Sale_Database1))
            std::printf("  %s left without its key, codes held twice: %s\n", qPrintable(u.table),
                        qPrintable(u.codes.join(QStringLiteral(", "))));
    } else if (!present && !runStep(dm, script)) {
        return false;
    }
    // A read transaction that began before the indexes does not use them.
    if (dm.List_Transaction1->inTransaction()) dm.List_Transaction1->commit();
    dm.List_Transaction1->startTransaction();
    return true;
}

bool freshCopy(const QString& source, const QString& copy) {
    // QFile::copy refuses to overwrite, so a copy left behind by an interrupted run has to go
    // first.
    QFile::remove(copy);
    if (!QFile::copy(source, copy)) return false;
    // QFile::copy carries the source's permissions over; a read-only source would otherwise give a
    // copy that the work cannot write to.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    ::sync();
    return true;
}

void onFreshCopies(benchmark::State& state, const QString& source, const char* suffix,
                   const std::function<void(Tdbmdl_f&)>& work) {
    const QString copy = source + QString::fromLatin1(suffix);
    const QString server = qEnvironmentVariable("QUORVAN_BENCH_SERVER");
    for (auto _ : state) {
        state.PauseTiming();
        Tdbmdl_f dm;
        if (!freshCopy(source, copy)) {
            state.SkipWithError("the data file could not be copied");
            return;
        }
        dm.connectMain(server.isEmpty() ? copy : server + u':' + copy);
        state.ResumeTiming();
        work(dm);
        state.PauseTiming();
        // The connection is closed before the copy is deleted, and both happen while the timing is
        // paused.
        dm.disconnectAll();
        QFile::remove(copy);
        state.ResumeTiming();
    }
}

QString withoutOrder(const QString& sql) {
    // A plan line that walks an index in the statement's order goes with the order line: the
    // engine refuses such a plan without an order to follow, and left to itself reads the lines
    // its own way.
    QStringList kept;
    // For "select a\nfrom t\nplan (t order i)\norder by a", section() keeps what stands before the
    // order line and the loop drops the plan line, leaving "select a\nfrom t". Both matches are
    // case-sensitive and expect the words at the start of a line.
    for (const QString& line : sql.section(QStringLiteral("\norder by"), 0, 0).split(u'\n'))
        if (!line.startsWith(QStringLiteral("plan "))) kept << line;
    return kept.join(u'\n');
}

int run(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

FirstScreenClock::FirstScreenClock(ui::GridData& grid) : grid_(grid), reload_(grid.changed) {
    grid_.changed = [this] {
        if (reload_) reload_();
        // The grid's own handler has run by now. A change that leaves the grid empty keeps the
        // clock waiting, and later changes do not touch a time already taken.
        if (waiting_ && grid_.recordCount() > 0) {
            ms_ = double(clock_.nsecsElapsed()) / 1e6;
            waiting_ = false;
        }
    };
}

FirstScreenClock::~FirstScreenClock() {
    // This puts back the handler found at construction, so the grid must outlive the clock, and
    // two clocks on one grid must go in the reverse order of their making.
    grid_.changed = reload_;
}

void FirstScreenClock::start() {
    waiting_ = true;
    ms_ = 0;
    clock_.start();
}

namespace {

// Returns the number behind key in MB. The kernel writes kB: "VmRSS:   204800 kB" is cut after the
// key, trimmed and split to 204800, and gives 200. An unreadable file or a missing key gives 0.
double statusMb(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').front().toDouble() / 1024.0;
    return 0;
}

}  // namespace

double peakResidentMb() {
    return statusMb("VmHWM:");
}

double residentMb() {
    return statusMb("VmRSS:");
}

void resetPeakResident() {
    // "5" sets the peak back to the present resident size (Linux 4.0 and later).
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

}  // namespace benchdata

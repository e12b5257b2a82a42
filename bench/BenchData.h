#pragma once
// What the benchmarks on the large data file share: finding the file, a fresh writable copy for
// a benchmark that changes it, and the run of the registered benchmarks.

#include <QElapsedTimer>
#include <QString>
#include <functional>

namespace benchmark {
class State;
}

class Tdbmdl_f;

namespace ui {
class GridData;
}

namespace benchdata {

// The large data file: $QUORVAN_BENCH_DB, else fallback. Empty, with a line on stderr naming
// the program, when there is no such file.
QString sourceFile(const char* program, const char* fallback);

// A writable copy of source at copy, its pages on the disk before any timing starts, so that
// their write-back is not counted to the work measured. False when it could not be made.
bool freshCopy(const QString& source, const QString& copy);

// Runs work once per iteration of state on a fresh copy of source named source + suffix, made,
// connected (embedded, or through the server $QUORVAN_BENCH_SERVER names) and removed outside the
// timing. A copy that cannot be made ends the benchmark with an error.
void onFreshCopies(benchmark::State& state, const QString& source, const char* suffix,
                   const std::function<void(Tdbmdl_f&)>& work);

// A report's statement without its order line, for timing what of a report's time is the sort.
QString withoutOrder(const QString& sql);

// Runs the data-file step `script` ("13-stock-indexes.sql") on the connected file when it lacks
// `index`, which the step makes: a file generated today has every step, an older one gets it
// as the upgrade would give it. The read transaction restarts, so that it sees the step. False
// when the step's script cannot be read.
// The code keys' step (kCodeKeysStep) is applied key by key instead, as codekeys::applyKeys does
// it, so that a file holding a code twice gets every other key.
bool ensureStep(Tdbmdl_f& dm, const char* script, const char* index);
inline constexpr const char* kCodeKeysStep = "17-code-keys.sql";
// The same for a step whose mark is the procedure `procedure` (a step that redefines triggers
// makes no index of its own).
bool ensureProcedureStep(Tdbmdl_f& dm, const char* script, const char* procedure);
// The step that lets a deletion move the balances once per customer and product.
inline constexpr const char* kBalancesBelowStep = "34-balances-below.sql";
inline constexpr const char* kBalancesBelowKey = "BALANCE_MOVES_BELOW";
// The monthly sums' step and the key it makes; the step fills the sums of an older file once.
inline constexpr const char* kMonthSumsStep = "19-month-sums.sql";
inline constexpr const char* kMonthSumsKey = "BOOK_MONTH_KEY";

// A window's first screen: the time from start() until the grid first took rows after it, for a
// window that shows its first rows and then reads or counts on before its action returns. The
// grid's own change handler keeps running; it is given back when the clock goes.
class FirstScreenClock {
  public:
    explicit FirstScreenClock(ui::GridData& grid);
    ~FirstScreenClock();
    FirstScreenClock(const FirstScreenClock&) = delete;
    FirstScreenClock& operator=(const FirstScreenClock&) = delete;
    void start();
    // Milliseconds to the first rows after the last start(); 0 before any.
    double ms() const { return ms_; }

  private:
    ui::GridData& grid_;
    std::function<void()> reload_;
    QElapsedTimer clock_;
    bool waiting_ = false;
    double ms_ = 0;
};

// Runs the benchmarks the program registered; the exit code of main().
// The process's resident memory in MB now, and its peak since the last reset (the engine's page
// cache included, as it lives in the process), and its reset, which a later peak is measured from.
double peakResidentMb();
double residentMb();
void resetPeakResident();

int run(int argc, char** argv);

}  // namespace benchdata

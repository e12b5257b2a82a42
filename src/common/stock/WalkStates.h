#pragma once
// The moving-average walk's month-end states that the data file keeps per product: taking them as
// a walk from a product's first movement goes, reading the latest of them, the movements after
// them, and storing new ones. The range pass of the stock costing goes on from them.

#include <QChar>
#include <QString>
#include <functional>
#include <unordered_map>
#include <vector>

#include "common/stock/StockCosting.h"
#include "platform/db/Rows.h"
#include "platform/db/Transaction.h"

namespace stock::walkstates {

int nextMonth(int month);

int previousMonth(int month);

QString firstDayOf(int month);

QString dayText(int day);

// Adds a movement's quantity as stored to the sums by kind.
void addToPeriod(PeriodSums& s, QChar kind, Qty stored);

// A product's walk from its first movement at the end of a month: the state after every movement
// of that month and before, the movements added up by kind, and the first movement's date (empty
// while there is none).
struct WalkPoint {
    qint64 pr_no = 0;
    int month = 0;
    QString first;
    State state;
    PeriodSums sums;
};

// Takes the month-end states of walks from the products' first movements as they go. Each walk
// keeps the state at the end of every year it passes and at the last month it may keep
// (`lastMonth`); a walk resumed from a kept state keeps nothing up to that state's month. A walk
// with a date no month can be told of keeps nothing.
class WalkRecorder {
  public:
    explicit WalkRecorder(int lastMonth) : last_(lastMonth) {}

    // A walk that stands at `at`, valid through month `through` (0 before its first movement).
    void begin(qint64 prNo, int through, const WalkPoint& at) {
        point_ = at;
        point_.pr_no = prNo;
        through_ = recorded_ = through;
        ok_ = true;
        pending_.clear();
    }
    // Before a movement of the day key `day`.
    void before(int day) {
        if (day < 0) ok_ = false;
        if (!ok_) return;
        const int month = day / 100;
        if (point_.first.isEmpty()) point_.first = dayText(day);
        if (through_ == 0) {
            through_ = month;
            return;
        }
        if (month > through_) {
            keep(std::min(previousMonth(month), last_));
            through_ = month;
        }
    }
    // After it: the state it left and its kind and quantity as stored.
    void after(const State& s, QChar kind, Qty stored) {
        point_.state = s;
        addToPeriod(point_.sums, kind, stored);
    }
    void end() {
        if (ok_ && through_ <= last_) keep(last_);
        if (ok_) points.insert(points.end(), pending_.begin(), pending_.end());
        pending_.clear();
    }

    std::vector<WalkPoint> points;

  private:
    // Keeps the state as it stands (valid up to `upper`) at the latest month worth keeping: the
    // last month, or the end of the year before.
    void keep(int upper) {
        const int month = upper == last_      ? upper
                          : upper % 100 == 12 ? upper
                                              : (upper / 100 - 1) * 100 + 12;
        if (month < through_ || month <= recorded_) return;
        WalkPoint w = point_;
        w.month = month;
        pending_.push_back(std::move(w));
        recorded_ = month;
    }

    int last_;
    WalkPoint point_;
    int through_ = 0, recorded_ = 0;
    bool ok_ = true;
    std::vector<WalkPoint> pending_;
};

// The latest kept state of every product of the range at or before `lastMonth`.
struct KeptState {
    int month = 0;
    QString first;
    State state;
    PeriodSums sums;
};

// A movement of a walk resumed from a kept state.
struct ResumedMove {
    QString date;
    int order;
    qint64 key;
    QChar kind;
    Qty qty;
    double unitPrice, amount;
};

// The walks of the range whose states the database keeps: those that start at the products'
// first movements (the moving average with absolute openings, from a look-back date on or before
// the first movement). `keeper` is the snapshot the new states are stored on, begun before the
// products were read.
struct KeptWalks {
    bool on = false;
    db::Transaction keeper;
    int lastMonth = 0;  // the latest month a kept state may be read at
    int keepMonth = 0;  // the latest month a new state may be stored at
};

// For many products the latest month of each is found in one grouped pass over the kept states
// and its row by the key; for a few, through each one's key.
std::unordered_map<qint64, KeptState> keptStates(db::Transaction& tr, const QString& inRange,
                                                 const db::Params& rangeBinds, int lastMonth,
                                                 bool many);

// The goods lines and adjustments dated from `from` up to `end`, of one product or (prNo 0) of
// every product, kept by product where `wanted` takes it.
void readResumedMoves(db::Transaction& tr, const QString& from, const QString& end, qint64 prNo,
                      const std::function<std::vector<ResumedMove>*(qint64)>& wanted);

// Stores the month-end states taken, on `keeper`: a snapshot begun before anything they came
// from was read. A product whose row another transaction changed since, or holds, cannot be
// locked there (every change that makes its states stale touches that row first): its states
// are not stored. Any failure stores nothing, and so does a keeper no longer open (its
// attachment broke); the figures read stand either way.
void keepWalkPoints(db::Transaction& keeper, const std::vector<WalkPoint>& points);

}  // namespace stock::walkstates

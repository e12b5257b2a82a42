#pragma once
// The present moment as the windows read it: the system clock, unless a test or a benchmark has
// put a fixed source in its place. Windows whose default end date is "now" read it here, so one
// setting fixes every window's period.

#include <QDateTime>
#include <functional>

namespace period {

using NowSource = std::function<QDateTime()>;

// The present date and time of the system clock, or of the source in place.
QDateTime now();

// Puts a source in place of the system clock; an empty source gives the clock back. Returns the
// source that was in place.
NowSource setNowSource(NowSource source);

// A source in place for the lifetime of the object.
class ScopedNow {
  public:
    explicit ScopedNow(const QDateTime& fixed);
    ~ScopedNow();
    ScopedNow(const ScopedNow&) = delete;
    ScopedNow& operator=(const ScopedNow&) = delete;

  private:
    NowSource previous_;
};

}  // namespace period

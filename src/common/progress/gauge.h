#pragma once
// The progress window of long operations: a round window with a pie that fills as the steps are
// done and the share done, in percent, in its centre. The caller creates it, shows it, sets the
// maximum to its number of steps, raises the progress after each step and frees it at the end,
// also after a failure.

#include <QRegion>
#include <QWidget>
#include <functional>
#include <limits>

class TGauge : public QWidget {
    Q_OBJECT
  public:
    explicit TGauge(QWidget* parent = nullptr);

    int MaxValue() const { return max_; }
    void setMaxValue(int max);
    int Progress() const { return progress_; }
    // Kept between 0 and the maximum: a step beyond the maximum leaves the pie full.
    void setProgress(int progress);
    void AddProgress(int steps = 1) { setProgress(progress_ + steps); }
    // The whole percent done, rounded down.
    int PercentDone() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int max_ = 100;
    int progress_ = 0;
};

class Tgauge_f : public QWidget {
    Q_OBJECT
  public:
    explicit Tgauge_f(QWidget* owner = nullptr);
    ~Tgauge_f() override;

    TGauge* Gauge1;
    QRegion rgn;

    // Where a window of size goes: centred in area, unless it would cover the dialog the user
    // is looking at (avoid, empty for none); then below it, else above, right or left of it,
    // as far as the screen allows; centred over it only when nothing else fits.
    static QPoint placement(const QRect& area, const QRect& avoid, const QSize& size,
                            const QRect& screen);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QWidget* owner_;
};

extern Tgauge_f* gauge_f;

// gauge_f is emptied also when the window goes with its owner before its operation ends.
inline Tgauge_f::~Tgauge_f() {
    if (gauge_f == this) gauge_f = nullptr;
}

// The progress window (gauge_f) over the main window for the length of one operation: made and
// shown with its number of steps at once, closed and freed however the operation ends.
class TGaugeScope {
  public:
    explicit TGaugeScope(int maxSteps);
    ~TGaugeScope();
    TGaugeScope(const TGaugeScope&) = delete;
    TGaugeScope& operator=(const TGaugeScope&) = delete;
    // One step done; painted at once. Callable from the thread of runInBackground.
    void step();
    // The number of steps of an operation that learns it only once under way: a scope made with
    // kUnknownSteps shows nothing done until then, and the steps made before it count. Callable
    // from the thread of runInBackground.
    static constexpr int kUnknownSteps = std::numeric_limits<int>::max();
    void setSteps(int maxSteps);

    // Runs work on a thread of its own while this thread keeps the windows painted and the gauge
    // moving, without taking user input; returns when the work ends and rethrows what it threw.
    // The work must not touch widgets; it calls step() as it goes. A database statement that
    // runs for seconds would otherwise freeze the screen with the last window half drawn.
    // With stopButton, that one button still takes the user's clicks (and Esc reaches its
    // window), so that the user can ask the work to stop; every other input is dropped.
    void runInBackground(const std::function<void()>& work, QWidget* stopButton = nullptr);
};

// What runInBackground does, for work that has no progress window of its own. Off the
// application's thread, or without an application, it simply runs the work.
void runKeepingWindowsPainted(const std::function<void()>& work, QWidget* stopButton = nullptr);

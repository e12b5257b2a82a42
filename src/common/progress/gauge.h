#pragma once
// The progress window of long operations: a round window with a pie that fills as the steps are
// done and the share done, in percent, in its centre. The caller creates it, shows it, sets the
// maximum to its number of steps, raises the progress after each step and frees it at the end,
// also after a failure.

#include <QRegion>
#include <QWidget>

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
    // One step done; painted at once, since the operation holds the event loop until it ends.
    void step();
};

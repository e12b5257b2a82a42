#pragma once
// The period a list window reads: its panel's two dates, or every date once 모두 is chosen. A date
// changed by hand or by a shortcut ends 모두, and each shortcut reads the list at once, even one
// that leaves both dates as they were.

#include <QObject>
#include <QString>
#include <functional>

class PeriodShortcutPanel;

class ListPeriod : public QObject {
  public:
    // read: the window's listing, run after each shortcut and after 모두.
    ListPeriod(PeriodShortcutPanel* panel, std::function<void()> read);

    // 모두: every date, then the listing.
    void showAll();
    // Back to the panel's dates without a listing, as when the window sets its dates anew.
    void usePanelDates() { allDates_ = false; }
    bool allDates() const { return allDates_; }
    // "yyyy-MM-dd"; under 모두 "0000-01-01" and "9999-12-31".
    QString startText() const;
    QString endText() const;

  private:
    PeriodShortcutPanel* panel_;
    std::function<void()> read_;
    bool allDates_ = false;
};

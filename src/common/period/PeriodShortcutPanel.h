#pragma once
// The period box of every list and report window: start date, the toggle and end date, and the
// pop-up panel of 18 shortcuts that sets both dates at once. "Today" is the working date of the
// session. The panel only fills the two dates; the window's own search reads them.

#include <QDate>
#include <QGroupBox>
#include <QHash>

#include "common/period/PeriodShortcuts.h"

class QAction;
class QDateEdit;
class QFrame;
class QToolButton;

class PeriodShortcutPanel : public QGroupBox {
    Q_OBJECT
  public:
    explicit PeriodShortcutPanel(QWidget* parent = nullptr);
    ~PeriodShortcutPanel() override;

    QDateEdit* startdate;
    QToolButton* btn_date;
    QDateEdit* enddate;
    QFrame* pnl_date;
    QObject* Action_Date;  // holds the actions: ac_btn_date and one per shortcut
    QAction* ac_btn_date;

    QAction* action(period::Shortcut s) const { return actions_.value(s); }
    void setPeriod(const QDate& start, const QDate& end);
    // Sets both dates by a shortcut and hides the panel.
    void applyShortcut(period::Shortcut s);
    bool panelShown() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void toggle();
    void hidePanel();
    void focusChanged(QWidget* old, QWidget* now);

    QHash<period::Shortcut, QAction*> actions_;
};

#pragma once
// 업무일보: on one screen what the business did in a period and where it stands at its end. 조회
// reads the nine stages of DailyReport behind the progress window; 출력 prints what the fields
// hold on one A4 landscape page.

#include <QHash>
#include <QWidget>

#include "books/DailyReport.h"

class QAction;
class QGridLayout;
class QLabel;
class QLineEdit;
class QToolButton;
class PeriodShortcutPanel;
class QDateEdit;

class TDailyTrialBalance_f : public QWidget {
    Q_OBJECT
  public:
    explicit TDailyTrialBalance_f(QWidget* parent = nullptr);
    ~TDailyTrialBalance_f() override;

    QAction *ac_view, *ac_print, *ac_ext;
    PeriodShortcutPanel* period;
    QDateEdit *startdate, *enddate;
    QLabel* lab_bookSection;

    // A figure field by its component name (edt_bond, ced_9, edt_c9, ced_bank3, ...); nullptr
    // for a name the window has not.
    QLineEdit* field(const QString& name) const { return fields_.value(name); }
    // The name label of book slot i (1-based).
    QLabel* bookName(int i) const;
    int bookSlots() const { return int(bookNames_.size()); }
    // The figures of the last 조회, which the fields show and the print prints.
    const books::DailyFigures& figures() const { return figures_; }

    void FormShow();
    void ac_viewExecute();
    void ac_printExecute();

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    QLineEdit* makeField(QWidget* parent, const QString& name);
    void addBookSlot();
    void showFigures();
    void setMoney(const QString& name, double v);
    books::DailyFigures figures_;
    QHash<QString, QLineEdit*> fields_;
    QWidget* bookBox_ = nullptr;
    QGridLayout* bookGrid_ = nullptr;
    std::vector<QLabel*> bookNames_;
    bool shown_ = false;
};

extern TDailyTrialBalance_f* DailyTrialBalance_f;

// The money and count text of the report and its print: "#,##0", negatives with a minus.
QString dailyNumberText(double v);

#pragma once
// The log viewer: who signed in and out, and when, over a period.

#include <QDialog>

class PeriodShortcutPanel;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace db {
class Query;
}

class Tlog_list_f : public QDialog {
    Q_OBJECT
  public:
    explicit Tlog_list_f(QWidget* parent = nullptr);
    ~Tlog_list_f() override;

    PeriodShortcutPanel* period = nullptr;
    QDateEdit* startdate = nullptr;  // the period box's dates and toggle
    QDateEdit* enddate = nullptr;
    QToolButton* btn_date = nullptr;
    QPushButton* ac_view = nullptr;
    QPushButton* ac_ext = nullptr;
    QTableWidget* cxGrid1 = nullptr;
    QLabel* emptyText = nullptr;
    db::Query* IBQuery1 = nullptr;

    void ac_viewExecute();

  private:
    // The rows of the period into the grid; throws what the read throws.
    void readLog();
};

extern Tlog_list_f* log_list_f;

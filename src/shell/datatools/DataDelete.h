#pragma once
// "[관리] 데이터 삭제": deletes the history of chosen groups dated on or before a day, carrying
// every customer balance, stock and book balance of that day into the opening values first.
// The work itself is dataerase::deleteHistory.

#include <QDialog>

#include "shell/datatools/EraseDialogParts.h"

class QDateEdit;
class QPushButton;

class TDataDelete_f : public QDialog {
    Q_OBJECT
  public:
    explicit TDataDelete_f(QWidget* parent = nullptr);
    ~TDataDelete_f() override;

    QCheckBox* chb_deal;
    QCheckBox* chb_expense;
    QCheckBox* chb_tax;
    QCheckBox* chb_order;
    QCheckBox* chb_estimate;
    QDateEdit* dte_date;
    QPushButton* ac_start;
    QPushButton* ac_ext;

    void ac_startClick();

  protected:
    // Escape must not close a dialog that is about to delete years of data by mistake.
    void keyPressEvent(QKeyEvent* event) override;

  private:
    erasedialog::HistoryBoxes history_;
};

extern TDataDelete_f* DataDelete_f;

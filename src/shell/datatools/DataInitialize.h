#pragma once
// "[관리] 데이터 초기화": empties chosen groups of tables and restarts their numbering, to clear
// practice data or to start afresh. The work itself is dataerase::initialize.

#include <QDialog>

#include "shell/datatools/EraseDialogParts.h"

class QPushButton;

class TDataInitialize_f : public QDialog {
    Q_OBJECT
  public:
    explicit TDataInitialize_f(QWidget* parent = nullptr);
    ~TDataInitialize_f() override;

    QCheckBox* chb_deal;
    QCheckBox* chb_expense;
    QCheckBox* chb_tax;
    QCheckBox* chb_order;
    QCheckBox* chb_estimate;
    QCheckBox* chb_customer;
    QCheckBox* chb_product;
    QCheckBox* chb_damdang;
    QCheckBox* chb_books;
    QCheckBox* chb_myinfo;
    QPushButton* btn_all;
    QPushButton* btn_not;
    QPushButton* ac_start;
    QPushButton* ac_ext;

    void btn_allClick();
    void btn_notClick();
    void ac_startClick();

  private:
    erasedialog::HistoryBoxes history_;
    QList<QCheckBox*> boxes() const;
};

extern TDataInitialize_f* DataInitialize_f;

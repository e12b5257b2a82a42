#pragma once
// The notice after a batch issue through SmileEDI (TSmileediOk_f): the invoices went to the tax
// office as they were sent, and [전자세금계산서 관리] opens the service's sales-invoice search,
// the page the main menu's "[SmileEDI] 매출 세금계산서 조회" opens. It keeps the form's own name
// as its caption and opens at the top left corner of the screen.

#include <QDialog>

class QPushButton;

class TSmileediOk_f : public QDialog {
    Q_OBJECT
  public:
    explicit TSmileediOk_f(QWidget* parent = nullptr);
    ~TSmileediOk_f() override;

    QPushButton *btn_urlOpen, *btn_ext;

    void ac_urlOpenExecute();

  protected:
    void showEvent(QShowEvent* e) override;
};

extern TSmileediOk_f* SmileediOk_f;

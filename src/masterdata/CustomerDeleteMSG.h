#pragma once
// 거래처 삭제: asked when the customer to delete has deals, estimates or orders. "모두" deletes it
// with its history (stock and book balances move back); "거래처만" keeps the history without a
// customer number. Each choice runs in one write transaction, only while the customer stands as
// his window loaded him.

#include <QDialog>
#include <functional>

class QPushButton;

class TCustomerDeleteMSG_f : public QDialog {
    Q_OBJECT
  public:
    explicit TCustomerDeleteMSG_f(QWidget* parent = nullptr);
    ~TCustomerDeleteMSG_f() override;

    QPushButton *btn_all, *btn_customer, *btn_cancel;
    int no = 0;            // the customer to delete
    bool deleted = false;  // the customer is gone (a choice committed, or another user's delete)
    // Runs the delete through the window's compare with the record as loaded
    // (MasterWindow::removeShown): true once the record is gone.
    std::function<bool(const std::function<void()>& write)> remove;

    void btn_allClick();
    void btn_customerClick();
};

extern TCustomerDeleteMSG_f* CustomerDeleteMSG_f;

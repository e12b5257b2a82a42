#pragma once
// 품목 삭제: asked when the product to delete is used on goods lines. It offers the merge (its rows
// go to another product) or the delete alone (its rows are left without a product).

#include <QDialog>
#include <functional>

class QPushButton;

class TProductDeleteMSG_f : public QDialog {
    Q_OBJECT
  public:
    explicit TProductDeleteMSG_f(QWidget* parent = nullptr);
    ~TProductDeleteMSG_f() override;

    QPushButton *ac_merge, *ac_product, *ac_cnc;
    int no = 0;            // the product to delete
    bool deleted = false;  // the product is gone (deleted alone, or by another user)
    // Runs the delete through the window's compare with the record as loaded
    // (MasterWindow::removeShown): true once the record is gone.
    std::function<bool(const std::function<void()>& write)> remove;

    void ac_mergeExecute();
    void ac_productExecute();
};

extern TProductDeleteMSG_f* ProductDeleteMSG_f;

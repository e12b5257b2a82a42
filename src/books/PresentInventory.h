#pragma once
// 품목별 재고: for every active product of a code range, the stock before a period, the period's
// movements by kind, the stock at the end with its value by the registered purchase price or the
// moving average of the purchases, the proper stock and the surplus or shortage against it.

#include "books/StatusWindow.h"
#include "common/lookup/LookupTargets.h"
#include "common/lookup/ProductTarget.h"

class QLineEdit;

class TPresentInventory_f : public books::StatusWindow {
    Q_OBJECT
  public:
    explicit TPresentInventory_f(QWidget* parent = nullptr);
    ~TPresentInventory_f() override;

    QGroupBox *group_cost, *group_product;
    QComboBox* cmb_cost;  // 등록단가, 이동평균법
    QLineEdit *startproduct, *endproduct;
    double b_qty = 0, b_cost = 0;
    QAction* ac_GroupProductGroup;

    int cPbCode, cPbName, cCode, cPummyung, cGukuk, cDanwi, cLast, cMi, cMc, cBi, cBc, cJj,
        cPresent, cPresentMoney, cSafe, cLess, cLessMoney, cProductGroup, cPbNo, cPrNo;

    void FormShow() override;
    void ac_viewExecute() override;

    // The two ends of the range take a chosen product from the product picker.
    class RangeEnd : public ProductTarget {
      public:
        RangeEnd(TPresentInventory_f* w, bool start) : w_(w), start_(start) {}
        void applyProduct(const ProductPick& pick) override;

      private:
        TPresentInventory_f* w_;
        bool start_;
    };

  protected:
    QStringList titleLines() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    RangeEnd startEnd_{this, true}, endEnd_{this, false};
    lookup::TargetRegistration<ProductTarget> startTag_, endTag_;
};

extern TPresentInventory_f* PresentInventory_f;

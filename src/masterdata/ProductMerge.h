#pragma once
// 품목 병합: moves every goods line, stock adjustment, estimate line and order line of one
// product to another and deletes the first. Each side is chosen through the product search.

#include "common/lookup/ProductTarget.h"
#include "masterdata/MergeWindow.h"

class QLineEdit;

class TProductMerge_f : public MergeWindow {
    Q_OBJECT
  public:
    explicit TProductMerge_f(QWidget* parent = nullptr);
    ~TProductMerge_f() override;

    // [병합 후 삭제될 품목] and [병합되어 남겨질 품목].
    QLineEdit *edt_dcode, *edt_dpummyung, *edt_dgukuk, *edt_ddanwi;
    QLineEdit *edt_rcode, *edt_rpummyung, *edt_rgukuk, *edt_rdanwi;

    void ac_rightExecute() override;
    // Opens the product search for a side ("ProductMergeD" or "ProductMergeR").
    void findProduct(const QString& tag, const QString& text) { find(tag, text); }

  private:
    // One side of the merge as the product search's target.
    struct Side : ProductTarget {
        Side(TProductMerge_f& window, int side) : window(window), side(side) {}
        void applyProduct(const ProductPick& pick) override;
        TProductMerge_f& window;
        int side;  // 0: merged away, 1: remains
    };
    QLineEdit* dBoxes_[4] = {};
    QLineEdit* rBoxes_[4] = {};
    Side deleteSide_{*this, 0};
    Side remainSide_{*this, 1};
    lookup::TargetRegistration<ProductTarget> regD_{QStringLiteral("ProductMergeD"), &deleteSide_};
    lookup::TargetRegistration<ProductTarget> regR_{QStringLiteral("ProductMergeR"), &remainSide_};
};

extern TProductMerge_f* ProductMerge_f;

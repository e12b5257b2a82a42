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
    struct Side : ProductTarget {
        Side(int& no, QLineEdit** boxes) : no(no), boxes(boxes) {}
        void applyProduct(const ProductPick& pick) override;
        int& no;
        QLineEdit** boxes;  // code, name, size (규격), unit
    };
    QLineEdit* dBoxes_[4] = {};
    QLineEdit* rBoxes_[4] = {};
    Side deleteSide_{NoDelete, dBoxes_};
    Side remainSide_{NoRemain, rBoxes_};
    lookup::TargetRegistration<ProductTarget> regD_{QStringLiteral("ProductMergeD"), &deleteSide_};
    lookup::TargetRegistration<ProductTarget> regR_{QStringLiteral("ProductMergeR"), &remainSide_};
};

extern TProductMerge_f* ProductMerge_f;

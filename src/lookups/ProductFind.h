#pragma once
// 품목 찾기: lists the products on sale, searches them by name, size (규격) and unit or by code,
// and hands the chosen one, with a proposed unit price where the caller takes one, to the window
// of the caller tag frm.

#include <optional>
#include <vector>

#include "common/lookup/FindWindow.h"
#include "common/lookup/ProductTarget.h"
#include "masterdata/ProductStore.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace ui {
class GridView;
}

class TProductFind_f : public lookup::FindWindow {
    Q_OBJECT
  public:
    explicit TProductFind_f(QWidget* parent = nullptr);
    ~TProductFind_f() override;

    QComboBox* cmb_find;
    QPushButton *btn_all, *btn_find, *btn_choice, *btn_ext;
    ui::GridView* pfGrid1;
    money::Decimal3 Price;
    int pr_SelLine = -1;
    int colNo, colCode, colName, colGukuk, colDanwi, colNowsu, colSafesu, colIn, colTax;
    int colOut[6];

    void FormShow() override;
    void ListActiveProducts();
    void SearchProducts();
    // Takes the focused row to the caller of the tag and closes.
    void ChooseProduct();
    // The pick of the focused row, its price proposed for target when it takes one.
    std::optional<ProductPick> focusedPick(const ProductTarget* target) const;

  protected:
  private:
    void fill(std::vector<masterdata::ProductRow> rows);
    QString orderBy() const;
    std::vector<masterdata::ProductRow> rows_;
};

extern TProductFind_f* ProductFind_f;

#pragma once
// 제품 대분류 찾기: lists the product groups whose name contains the text and hands the chosen one
// to the window of the caller tag (the product form, "product"); any other tag gets nothing.

#include <optional>

#include "common/lookup/FindWindow.h"
#include "common/lookup/ProductGroupTarget.h"
#include "masterdata/ProductGroupStore.h"

class QLineEdit;
class QPushButton;

namespace ui {
class GridView;
}

class TProductGroupFind_f : public lookup::FindWindow {
    Q_OBJECT
  public:
    explicit TProductGroupFind_f(QWidget* parent = nullptr);
    ~TProductGroupFind_f() override;

    QPushButton *btn_choice, *btn_ext, *btn_all, *btn_find;
    ui::GridView* pfGrid1;
    int pg_SelLine = -1;
    int colNo, colCode, colName;

    void FormShow() override;
    void btn_findClick();
    void btn_allClick();
    // Writes the focused group into the caller of the tag (nothing without a row) and closes.
    void ChooseProductGroup();
    std::optional<ProductGroupPick> focusedPick() const;

  private:
    void fill(const std::vector<masterdata::ProductGroupRow>& rows);
};

extern TProductGroupFind_f* ProductGroupFind_f;

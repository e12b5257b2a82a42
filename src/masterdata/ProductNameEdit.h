#pragma once
// 일괄 품목 수정: every product on sale in one editable grid; the ticked rows are written
// together. Codes, stocks and the on-sale state are not offered.

#include "masterdata/BulkEditWindow.h"

class TProductNameEdit_f : public BulkEditWindow {
    Q_OBJECT
  public:
    explicit TProductNameEdit_f(QWidget* parent = nullptr);
    ~TProductNameEdit_f() override;

    ui::GridView* prGrid1;
    QString orderbykey;

    int colChoice, colNo, colCode, colPummyung, colGukuk, colDanwi, colPbNo, colPbCode, colPbName,
        colTax, colInprice, colSafesu, colMemo;
    int colOutprice[6];  // grades A .. F

    bulkedit::ProductRow rowOf(int record) const;
    void Grid_Fill(const std::vector<bulkedit::ProductRow>& rows);

  protected:
    void fill() override;
    std::optional<bulkedit::Problem> check(const std::vector<int>& records) const override;
    void save(const std::vector<int>& records) override;

  private:
    std::vector<bulkedit::ProductRow> rowsOf(const std::vector<int>& records) const;
};

extern TProductNameEdit_f* ProductNameEdit_f;

#pragma once
// 일괄 거래처 수정: every active customer in one editable grid; the ticked rows are written
// together. Codes, balances and the active state are not offered.

#include <QStringList>

#include "masterdata/BulkEditWindow.h"

class TCustomerNameEdit_f : public BulkEditWindow {
    Q_OBJECT
  public:
    explicit TCustomerNameEdit_f(QWidget* parent = nullptr);
    ~TCustomerNameEdit_f() override;

    ui::GridView* cuGrid1;
    QString orderbykey;

    // Grid columns.
    int colChoice, colNo, colCode, colNick, colDaNo, colDaCode, colDaName, colBoNo, colBoCode,
        colBoName, colSaupcode, colSubcode, colName, colDaepyo, colCpost, colCadd1, colCadd2,
        colUptae, colJongmok, colCudamdang, colHandphon, colEmail, colCudamdang2, colHandphon2,
        colEmail2, colTel1, colTel2, colFax, colGubun, colClass, colTax, colSafewon, colMemo;

    // The row of a grid record as the write takes it.
    bulkedit::CustomerRow rowOf(int record) const;
    void Grid_Fill(const std::vector<bulkedit::CustomerRow>& rows);

  protected:
    void fill() override;
    std::optional<bulkedit::Problem> check(const std::vector<int>& records) const override;
    void save(const std::vector<int>& records) override;

  private:
    std::vector<bulkedit::CustomerRow> rowsOf(const std::vector<int>& records) const;
};

extern TCustomerNameEdit_f* CustomerNameEdit_f;

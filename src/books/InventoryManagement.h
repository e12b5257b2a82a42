#pragma once
// 재고조정: the stock adjustments of a period, the delete of one, print and export, and the
// entry dialog (등록) that adds adjustments of many products under one date.

#include "books/Adjustments.h"
#include "books/PeriodListWindow.h"
#include "common/window/RefreshableList.h"

class QPushButton;

namespace ui {
class GridView;
}

class TInventoryManagement_f : public books::PeriodListWindow, public RefreshableList {
    Q_OBJECT
  public:
    explicit TInventoryManagement_f(QWidget* parent = nullptr);
    ~TInventoryManagement_f() override;

    QPushButton *ac_new, *ac_del, *btn_all;
    ui::GridView* cxGrid1;
    int selectno = 0;
    int cDate, cPbCode, cGroup, cCode, cPummyung, cGukuk, cDanwi, cQty, cMemo, cPeNo;

    void FormShow() override;
    // Reads the adjustments of the dates shown, and fills the grid with them.
    void db_refresh();
    void GridWrite();
    void refreshList() override;
    void ac_newExecute();
    void ac_delExecute();
    void ac_printExecute();
    void ac_excelExecute();

  private:
    std::vector<books::AdjustmentRow> rows_;
};

extern TInventoryManagement_f* InventoryManagement_f;

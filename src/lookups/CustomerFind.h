#pragma once
// 거래처 찾기: lists the active customers, searches them by one of five fields, and hands the
// chosen one, with everything its caller needs computed, to the window named by the caller tag
// frm.

#include <optional>
#include <vector>

#include "common/lookup/CustomerQuery.h"
#include "common/lookup/CustomerTarget.h"
#include "common/lookup/FindWindow.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace ui {
class GridView;
}

class TCustomerFind_f : public lookup::FindWindow {
    Q_OBJECT
  public:
    explicit TCustomerFind_f(QWidget* parent = nullptr);
    ~TCustomerFind_f() override;

    QComboBox* cmb_find;
    QPushButton *btn_all, *btn_find, *btn_choice, *btn_ext;
    ui::GridView* cfGrid1;
    int cu_SelLine = -1;
    int colNo, colCode, colNick, colTel1, colNowwon, colSafewon, colClass, colTax, colGubun,
        colSaupcode, colSubcode, colName, colDaepyo, colPost, colAdd1, colAdd2, colUptae,
        colJongmok, colTel2, colFax, colCudamdang, colHandphon, colEmail, colCudamdang2,
        colHandphon2, colEmail2, colDano;

    void FormShow() override;
    // Grows the dialog, within the screen, so that 적정잔액 shows whole.
    void showBalancesWhole();
    void ListActiveCustomers();
    void SearchCustomers();
    // Takes the focused row to the caller of the tag and closes.
    void ChooseCustomer();
    // The pick of the focused row; nothing without one.
    std::optional<CustomerPick> focusedPick() const;
    // The query of the list (search false) or of the search.
    customerlookup::Query query(bool search) const;

  protected:
  private:
    void fill(const std::vector<customerlookup::Row>& rows);
    std::vector<customerlookup::Row> rows_;  // by grid record
};

extern TCustomerFind_f* CustomerFind_f;

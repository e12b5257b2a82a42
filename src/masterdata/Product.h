#pragma once
// 품목관리: the products with their groups, prices by grade and opening stock; register, copy into
// a new code, edit, take off sale, delete or merge, print and export.

#include "common/entry/MasterWindow.h"
#include "common/grid/PrintStyles.h"
#include "common/lookup/ProductGroupTarget.h"
#include "masterdata/ProductStore.h"
#include "platform/print/PrintEngine.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ui {
class GridView;
class QuantityBox;
}  // namespace ui

class TProduct_f : public masterentry::MasterWindow, public ProductGroupTarget {
    Q_OBJECT
  public:
    explicit TProduct_f(QWidget* parent = nullptr);
    ~TProduct_f() override;

    // Title strip.
    QLabel* lab_title;
    QPushButton *btn_manage, *ac_print, *btn_excel, *ac_ext;
    // Search strip.
    QLineEdit* edt_find;
    QComboBox* cmb_find;
    QPushButton *btn_find, *btn_all, *btn_inout;
    QRadioButton *rdo_in, *rdo_out, *rdo_inout;
    // Command column.
    QPushButton *ac_dannew, *ac_help;
    // List.
    ui::GridView* prGrid1;
    // Detail panel.
    QLineEdit *edt_code, *edt_pummyung, *edt_gukuk, *edt_danwi, *edt_bunryu, *edt_memo;
    QCheckBox* chb_fill;
    QPushButton *ac_BunryuFind, *ac_BunryuClear, *ac_BunryuNew;
    ui::QuantityBox* ced_inprice;
    ui::QuantityBox* ced_outprice[6];  // ced_outprice, ced_outprice_b .. ced_outprice_f
    QLabel* lab_price[6];
    QComboBox* cmb_tax;
    ui::QuantityBox *edt_su, *edt_baseprice, *edt_safesu;

    int PbNo = 0;
    QString orderbykey;

    // Grid columns.
    int colNo, colCode, colName, colGukuk, colDanwi, colNowsu, colSafesu, colGroup, colIn, colTax,
        colMemo, colInout;
    int colOut[6];

    void FormShow() override;
    void List_All();
    void List_Find();
    void prGrid1CellClick(int record) { chooseRow(record); }
    void ac_newExecute() override;
    void ac_dannewExecute();
    void ac_edtExecute() override;
    void ac_savExecute() override;
    void ac_delExecute() override;
    void btn_inoutClick();
    void ac_ProductMergeExecute();
    // 가져오기용: the listed products in the import layout.
    void ac_excelexportExecute();
    void ac_BunryuClearExecute();
    // The group finder with the tag "product" and a search text.
    void openGroupFinder(const QString& text);

    void applyProductGroup(const ProductGroupPick& pick) override;

    // The detail panel as a row.
    masterdata::ProductRow panelRow() const;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    QList<QWidget*> panelControls() const override;
    void setEditors(bool on) override;
    void Comp_Clear() override;
    bool loadRecord() override;
    void newEntry() override;

  private:
    void fill(const std::vector<masterdata::ProductRow>& rows);
    void setRow(int record, const masterdata::ProductRow& r);
    void showRow(const masterdata::ProductRow& r);
    QString proposeCode(const std::optional<QString>& focused) const;
    masterdata::ProductView view() const;
    QList<ui::QuantityBox*> quantityBoxes() const;
    QList<ui::QuantityBox*> priceBoxes() const;
    QList<QLineEdit*> textBoxes() const;

    masterdata::ProductStore store_;
    std::vector<masterdata::ProductRow> listed_;  // as the list query last read them
    int newTax_ = 0;  // the VAT kind a new product starts with: that of the last product listed
    lookup::TargetRegistration<ProductGroupTarget> groupTarget_;
    int quantityDecimals_ = 0, priceDecimals_ = 0;
};

extern TProduct_f* Product_f;

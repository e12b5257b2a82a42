#pragma once
// 품목관리: the products with their groups, prices by grade and opening stock; register, copy into
// a new code, edit, take off sale, delete or merge, print and export.

#include <QDialog>

#include "common/entry/MasterEntry.h"
#include "common/grid/PrintStyles.h"
#include "common/lookup/ProductGroupTarget.h"
#include "masterdata/ProductStore.h"
#include "platform/print/PrintEngine.h"
#include "platform/ui/CloseGuard.h"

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

class TProduct_f : public QDialog, public ProductGroupTarget {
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
    QPushButton *ac_new, *ac_dannew, *ac_edt, *ac_del, *ac_sav, *ac_cnc, *ac_help;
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

    // Form state.
    QString iporsu;
    QString code;
    int no = 0;
    int PbNo = 0;
    int pr_SelLine = -1;
    QString orderbykey;

    // Grid columns.
    int colNo, colCode, colName, colGukuk, colDanwi, colNowsu, colSafesu, colGroup, colIn, colTax,
        colMemo, colInout;
    int colOut[6];

    void FormShow();
    void List_All();
    void List_Find();
    void prGrid1CellClick(int record);
    void ac_newExecute();
    void ac_dannewExecute();
    void ac_edtExecute();
    void ac_savExecute();
    void ac_delExecute();
    void ac_cncExecute();
    void btn_inoutClick();
    void ac_ProductMergeExecute();
    void ac_printExecute();
    void ac_excelscreenExecute();
    // 가져오기용: the listed products in the import layout.
    void ac_excelexportExecute();
    void ac_BunryuClearExecute();
    // The group finder with the tag "product" and a search text.
    void openGroupFinder(const QString& text);
    print::PrintedDocument listDocument() const;

    void Comp_Enabled_False();
    void Comp_Enabled_True();
    void Comp_Clear();
    void Res_Work_Btn();
    void Ins_Work_Btn();
    void Edt_Work_Btn();
    void Sel_Work_Btn();

    void applyProductGroup(const ProductGroupPick& pick) override;

    masterentry::Mode mode() const { return entry_.mode(); }
    int recordOfNo(int prNo) const;
    void focusRecord(int record);
    // Removes the list record of the shown product and empties the panel (after a delete).
    void removeShownRow();
    // The detail panel as a row.
    masterdata::ProductRow panelRow() const;
    // True while 등록 or 수정 holds a value other than the one the panel was opened with.
    bool unsaved() const;
    // Esc, the title bar's X and 닫기 ask before typed work is dropped.
    void reject() override;

  protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    TPrintStyle& printStyle() const;
    void setMode(masterentry::Mode m);
    void setEditors(bool on);
    void fill(const std::vector<masterdata::ProductRow>& rows);
    void setRow(int record, const masterdata::ProductRow& r);
    void showRow(const masterdata::ProductRow& r);
    void proposeCode();
    masterdata::ProductView view() const;
    QList<ui::QuantityBox*> quantityBoxes() const;
    QList<ui::QuantityBox*> priceBoxes() const;
    QList<QLineEdit*> textBoxes() const;
    QList<QWidget*> panelControls() const;
    // Shows the product of a list row in the panel (the row became current).
    void showRecord(int record);
    // Empties the panel: no product, idle.
    void clearPanel();

    masterdata::ProductStore store_;
    std::vector<masterdata::ProductRow> listed_;  // as the list query last read them
    masterentry::MasterEntry entry_;
    masterentry::ListBinding* rows_ = nullptr;  // the list's current row is the panel's product
    int newTax_ = 0;  // the VAT kind a new product starts with: that of the last product listed
    lookup::TargetRegistration<ProductGroupTarget> groupTarget_;
    bool shown_ = false;
    QString shownName_;       // the stored name of the product the panel shows
    ui::FormSnapshot typed_;  // the panel as 등록 or 수정 opened it
    int quantityDecimals_ = 0, priceDecimals_ = 0;
};

extern TProduct_f* Product_f;

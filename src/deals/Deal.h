#pragma once
// 거래 입력: one deal of one customer and one date, with its goods lines, its collections or
// payments and its discounts, kept in three grids until a completion action saves them together
// (DealStore). Opened modally by the ledgers and the estimate and order lists with a
// deal::DealRequest; the customer, employee, product and book pickers write into it through
// their targets. A save that fails keeps the form and all it holds.

#include <QDialog>
#include <QString>
#include <functional>

#include "common/deal/CustomerBlock.h"
#include "common/deal/DealContracts.h"
#include "common/lookup/BookTarget.h"
#include "common/lookup/CustomerTarget.h"
#include "common/lookup/EmployeeTarget.h"
#include "common/lookup/GoodsLineTarget.h"
#include "deals/DealDraft.h"
#include "platform/ui/CloseGuard.h"

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;
class QWidget;

namespace ui {
class DateBox;
class GridView;
class MoneyBox;
class QuantityBox;
}  // namespace ui

class TDeal_f : public QDialog,
                public CustomerTarget,
                public EmployeeTarget,
                public BookTarget,
                public GoodsLineTarget {
    Q_OBJECT
  public:
    explicit TDeal_f(QWidget* parent = nullptr);
    ~TDeal_f() override;

    // ---- fields (deal::DealRequest fills the first ones)
    QString click, gkind, mae_gerae, su_gerae, hal_gerae;
    int cu_no = 0, da_no = 0, pr_no = 0, bo_no = 0;
    QString clas = QStringLiteral("A"), cutax = QStringLiteral("I");
    double safewon = 0, LastJan = 0;
    int SelectNO = 0;
    QString MaContentInputState = QStringLiteral("ins"),
            SuContentInputState = QStringLiteral("ins"),
            HaContentInputState = QStringLiteral("ins");
    int MaDelLine = 0, SuDelLine = 0, HaDelLine = 0;
    // The deal as it stands: the grids' rows, the saved numbers, the key and the change marks.
    deals::DealDraft deal;

    // ---- controls
    QLabel* lab_gerae;
    QPushButton *btn_help, *btn_myungse, *btn_close;
    QToolButton *btn_tax, *btn_ext;
    QMenu* tax_menu;
    // 거래명세서 (F9); 종이세금계산서 (F10), 종이계산서 (F11), 전자세금계산서, 전자계산서 on
    // btn_tax and its drop-down.
    QAction *ac_myungse, *ac_tax, *ac_bil, *ac_tax_edi, *ac_bil_edi;
    QMenu* ext_menu;
    ui::DateBox* dte_date;
    QLineEdit* edt_week;
    QGroupBox* gb_customer;
    QLineEdit *edt_customer, *edt_cucode, *edt_cudamdang, *edt_tel1, *edt_lastjan, *edt_safewon;
    QPushButton *btn_customerFind, *btn_customer;
    QLineEdit *med_saupcode, *edt_subcode, *edt_name, *edt_daepyo, *edt_uptae, *edt_jongmok,
        *edt_add1, *edt_add2, *edt_tel2, *edt_handphon;
    QWidget* pnl_statement;
    QLineEdit *edt_damdang, *edt_dacode, *edt_da_hand;
    QPushButton *btn_damdangFind, *btn_DamdangClear;
    QTabWidget* pcl_list;
    QWidget *Tab_Mae, *Tab_Su, *Tab_Hal;
    QGroupBox *gb_mae, *gb_su, *gb_hal;
    ui::MoneyBox *ced_sumgum, *ced_sumvat, *ced_mae_sum, *ced_su_sum, *ced_hal_sum;
    QCheckBox *chb_myung, *chb_tax;

    // goods
    ui::GridView* maGrid1;
    QLineEdit *edt_code, *edt_pummyung, *edt_gukuk, *edt_danwi, *edt_maememo;
    QPushButton* btn_pummyung;
    ui::QuantityBox *ced_salesu, *ced_saledan;
    ui::MoneyBox *ced_salegum, *ced_salevat, *ced_salesum;
    QComboBox* cmb_tax;
    QCheckBox* cb_pummyung;
    QPushButton *btn_item, *btn_discountShow, *btn_discountLine, *btn_discountAll;
    QWidget* pnl_discount;
    QLineEdit* edt_discount;
    QPushButton *ac_add_mae, *ac_edt_mae, *ac_del_mae, *ac_sav_mae, *ac_cns_mae;
    // settlement
    ui::GridView* suGrid1;
    QLineEdit *edt_bookscode, *edt_books, *edt_sumemo;
    QPushButton* btn_books;
    ui::MoneyBox* ced_won;
    QPushButton *ac_add_su, *ac_edt_su, *ac_del_su, *ac_sav_su, *ac_cns_su;
    // discount
    ui::GridView* haGrid1;
    QComboBox* cmb_hal_jong;
    ui::MoneyBox* ced_hal_won;
    QLineEdit* edt_halmemo;
    QPushButton *ac_add_hal, *ac_edt_hal, *ac_del_hal, *ac_sav_hal, *ac_cns_hal;

    // False when the form could not be opened (the deal to edit no longer exists); it then
    // closes as soon as it is shown.
    bool opened() const { return opened_; }

    // ---- operations
    void ApplyTaxType();
    void ComputeLineAmounts();
    void ac_sav_maExecute();
    void ac_del_maExecute();
    void maGridClick(int row);
    void discountLine();
    void discountAll();
    void ac_sav_suExecute();
    void ac_del_suExecute();
    void suGridClick(int row);
    void ac_sav_halExecute();
    void ac_del_halExecute();
    void haGridClick(int row);
    // 완료닫기, 완료연속: false when a check refused or the save failed, the form as it was.
    bool ac_extExecute();
    bool ac_continueExecute();
    void ac_closeExecute();
    // The hand-over actions: each saves the deal and keeps the form open on the saved deal; only
    // a save that succeeded hands the deal over. The statement prints the goods header, else the
    // settlement header, else the discount header; the invoice actions open the invoice form of
    // their kind (the electronic ones by the provider of the settings) and then show the goods
    // header's cs_tax in chb_tax.
    void ac_myungseExecute();
    void ac_taxExecute();
    void ac_bilExecute();
    void ac_tax_ediExecute();
    void ac_bil_ediExecute();
    // What the statement and the invoice forms print of the customer: the block's edits.
    deal::CustomerBlock customerBlock() const;
    // True when the form holds what was not saved: a line added, changed or removed, a value
    // typed since it opened (or since 완료연속 emptied it), or a save that failed.
    bool unsaved() const;
    // Esc, the title bar's X and 취소닫기 ask before unsaved work is dropped.
    void reject() override;
    void done(int result) override;
    void openProductChoice(const QString& tagBase, int field, const QString& text);
    void openCustomerFind(const QString& text);
    void openEmployeeFind(const QString& text);
    void openBooksFind(const QString& text);

    void applyCustomer(const CustomerPick& pick) override;
    void applyEmployee(const EmployeePick& pick) override;
    void applyBook(const BookPick& pick) override;
    void applyGoodsLine(const GoodsLinePick& pick) override;

  protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    QPushButton* tabAction(QWidget* tab, QBoxLayout* bar, const char* name, const QString& caption,
                           const QString& key);
    void buildGoodsTab();
    void buildSettlementTab();
    void buildDiscountTab();
    void connectActions();
    bool FormShow(const deal::DealRequest& r);
    void ResetDealState();
    void ClearCustomer();
    void ClearEmployee();
    void ClearGoodsPart();
    void ClearSettlementPart();
    void ClearDiscountPart();
    void ClearGoodsEntry();
    // 추가: an empty entry for a new line, after asking when the entry holds a line typed
    // and not yet stored.
    void ac_add_maExecute();
    void ClearSettlementEntry();
    void ClearDiscountEntry();
    void LoadCustomer();
    void LoadCustomerEmployee(int daNo);
    void LoadCustomerBook(int boNo);
    void takeSourceLines(const deal::DealRequest& r);
    void showParts();
    void showGoods();
    void showSettlements();
    void showDiscounts();
    void setCaptions();
    void setNumberFormats();
    void focusFirstBox();
    void focusGoodsEntry();
    void showTabOf(const QString& kind);
    void setLastJan(double v);
    void contentChanged();
    bool commonChecks();
    bool SaveDeal();
    QString carriedOverToFree();
    bool handOverSave();
    void invoiceHandOver(bool exempt, const std::function<void()>& open);
    void paperInvoice(bool exempt);
    void electronicInvoice(bool exempt);
    void openInvoiceForm(const QString& className, const QString& caption);
    void rereadTax();
    int requestNo_ = 0;  // the request's SelectNO: the estimate or order a sale or purchase is from
    void applyRate(int row, int rate);
    bool readRate(int* rate);
    QString goodsTag() const;
    int suDecimals_ = 0, danDecimals_ = 0;
    int cuBoNo_ = 0, cuDaNo_ = 0;
    bool opened_ = true;
    bool loading_ = false;
    bool completing_ = false;  // 완료닫기 or 완료연속 is running
    bool saved_ = false;       // a save since the opener last re-read its rows
    // A save still not known to be stored when the form closed: the opener reads again, so the
    // clerk can check it, without saying that anything was stored.
    bool mayBeStored_ = false;
    // The last save was refused or failed: what the form holds is not stored as the user
    // meant, whatever was typed since it opened.
    bool saveFailed_ = false;
    QList<QWidget*> enteredControls() const;
    ui::FormSnapshot typed_;  // the form as it opened
    // The goods line entry as it was emptied or filled from a chosen line: 추가 asks before a
    // line typed since is dropped.
    QList<QWidget*> goodsEntryControls() const;
    ui::FormSnapshot goodsEntry_;
};

extern TDeal_f* Deal_f;

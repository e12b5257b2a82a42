#pragma once
// The paper invoice entry form, shared by the tax invoice (TTax_f) and the exempt invoice
// (TTaxE_f): a modal dialog laid out like the statutory form over an InvoiceModel. The widgets
// show the model; every recompute reads the widgets into the model, runs the model's rule and
// shows the model again.

#include <QDialog>
#include <array>
#include <memory>

#include "common/data/EntryInDoubt.h"
#include "common/lookup/CustomerTarget.h"
#include "common/lookup/ProductTarget.h"
#include "invoices/InvoiceLineTarget.h"
#include "invoices/InvoiceModel.h"
#include "invoices/InvoiceStore.h"
#include "platform/ui/CloseGuard.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class QAction;
class QGroupBox;
class QFrame;

namespace ui {
class DateBox;
class MoneyBox;
class QuantityBox;
}  // namespace ui

namespace invoices {

class TaxLineProduct;

class TTaxBase_f : public QDialog, public CustomerTarget, public InvoiceLineTarget {
    Q_OBJECT
  public:
    ~TTaxBase_f() override;

    InvoiceModel& model() { return model_; }
    // cu_no of the form, the deals its invoice covers and the whole of what it covers.
    int cu_no() const { return model_.cu_no; }
    const QList<int>& taxList() const { return model_.cover.headers; }
    const deal::CoverRequest& cover() const { return model_.cover; }

    // The recomputes other windows and tests call: a line's amounts, the totals, the boxes.
    void CalcForTax(int line);
    void ApplyAmount();
    void WriteLabel();

    // CustomerTarget
    void applyCustomer(const CustomerPick& pick) override;
    // InvoiceLineTarget
    int pickCustomer() const override { return model_.cu_no; }
    bool pickPurchase() const override;
    PickVatClass pickVatClass() const override;
    QString pickCustomerName() const override;
    QString pickInvoiceDate() const override;
    deal::CoverOwner pickOwnInvoice() const override;
    void applyInvoiceLines(const InvoiceLinePick& pick) override;
    // A product chosen for line 1..4, or for the bulk item (0).
    void applyProductTo(int line, const ProductPick& pick);
    std::optional<price::Side> productSide() const;

    struct Line {
        QLineEdit *month, *day, *product, *gukuk, *bigo;
        ui::QuantityBox *su, *dan;
        ui::MoneyBox *won, *tax;  // tax: null on the exempt form
    };

  protected:
    TTaxBase_f(InvoiceKind kind, QWidget* parent);
    void showEvent(QShowEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void build();
    QWidget* buildHeader();
    QWidget* buildParties();
    QWidget* buildBody();
    QWidget* buildBottom();
    void openFromRequest();
    void readSettings();
    void pull();  // widgets -> model
    void push();  // model -> widgets
    void showNotice(const QString& text);
    void placePanels();
    void dateChanged();
    void lockKind(bool zeroRatedClicked);
    void btn_kind_choiceClick();
    void btn_okClick();
    void btn_allClick();
    void btn_mcfindClick();
    void openCustomerSearch(const QString& text);
    void openProductSearch(int line);
    void writePreference(const QString& column, const QString& value);
    void leaveQuantity(int line);
    void leaveAmount();
    // Leaving a payment box: the totals, and a word when the payments exceed the total (once
    // for the same sums).
    void leavePayment();
    bool complete(bool close);
    bool keepsItsDiscounts(const InvoiceDraft& draft);
    void ac_extExecute();
    void ac_continueExecute();
    void ac_closeExecute();
    void ac_helpExecute();
    QString tag(int n) const;
    bool isDigitBox(QObject* o) const;
    QWidget* nextAfterEnter(QObject* o) const;

    QList<QWidget*> enteredControls() const;
    void takeSnapshot();

    InvoiceModel model_;
    // A save whose commit reply was lost and could not be looked up yet: the next save looks it
    // up before it writes.
    data::InDoubt<SaveResult> saveDoubt_;
    // Looks the save in doubt up (common/data/EntryInDoubt.h); found stored, the form edits the
    // stored invoice from then on.
    data::EntryLookUp lookUpDoubt();
    bool completing_ = false;
    QString paymentsTold_;  // the notice last told on leaving a payment box
    ui::FormSnapshot snapshot_;
    ui::FormSnapshot atDoubt_;  // the form when its save became not known
    // A new invoice opened with the lines of a deal handed over: unsaved until stored, though
    // the clerk typed nothing.
    bool handedOver_ = false;
    std::vector<std::unique_ptr<TaxLineProduct>> productTargets_;

  public:
    // Components under their names.
    ui::DateBox* dte_date;
    QPushButton *btn_all, *btn_kind_choice, *btn_mcfind, *btn_ok, *btn_close, *btn_help;
    QToolButton* btn_ext;
    QCheckBox *cbx_date, *cbx_bun, *cbx_memo;
    QLineEdit *edt_bun1, *edt_bun2;
    QRadioButton *rdo_kind_a = nullptr, *rdo_kind_b = nullptr;
    QComboBox *cmb_gubun, *cmb_yc, *cmb_tax_inout = nullptr;
    QFrame *pnl_in, *pnl_out;
    QLabel* lab[7];
    std::array<QLineEdit*, 10> edt_saup;
    // Beside the boxes: a number that is no business number, whole (it is stored and printed so).
    QLabel* lab_saupwhole = nullptr;
    QLineEdit *edt_name, *edt_captain, *edt_add1, *edt_add2, *edt_uptae, *edt_jongmok;
    QLineEdit* ced_cu;
    QToolButton* btn_cu;
    QLineEdit *edt_year, *edt_month, *edt_day;
    QLineEdit* Edt_empty;
    std::array<QLineEdit*, 10> Edt_gong;
    std::array<QLineEdit*, 9> Edt_tax{};
    std::array<Line, 4> lines;
    ui::MoneyBox *ced_handsum, *ced_handgum = nullptr, *ced_handvat = nullptr;
    ui::MoneyBox *ced_money, *ced_moneycheck, *ced_bill, *ced_uncollect;
    QLineEdit* edt_jaepum;
    ui::MoneyBox* ced_hap;
    QPlainTextEdit* memo_bigo;
    QAction *ac_ext, *ac_continue, *ac_close, *ac_help;
};

}  // namespace invoices

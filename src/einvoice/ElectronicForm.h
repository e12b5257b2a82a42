#pragma once
// The four electronic invoice forms, one class over a table of their differences: the tax
// invoice (TSmileedi_f, THiworks_f) and the exempt invoice (TSmileediE_f, THiworksE_f) through
// SmileEDI or Hiworks. The form fills itself from the opener's InvoiceOpenRequest, applies the
// line amount rules, proposes the month's next number and issues through ElectronicIssue. It
// serves the customer search ("Smileedi0" ...), the product search ("Smileedi1".."4" ...) and
// the deal-line picker ("Smileedi" ...) as their target.

#include <QDialog>
#include <array>
#include <memory>
#include <vector>

#include "common/lookup/CustomerTarget.h"
#include "common/lookup/ProductTarget.h"
#include "einvoice/ElectronicInvoice.h"
#include "invoices/InvoiceLineTarget.h"
#include "platform/ui/CloseGuard.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ui {
class DateBox;
class MoneyBox;
class QuantityBox;
}  // namespace ui

namespace einvoice {

enum class Service { SmileEdi, Hiworks };

// What sets one of the four forms apart.
struct FormVariant {
    const char* objectName;  // "Smileedi_f"
    Service service;
    bool exempt;
    const char* tag;         // caller tag of the picker; the customer search's is tag + "0"
    const char* productTag;  // the product search's tags are productTag + "1".."4"
    const char* title;       // Label5
    const char* caption;     // the window's caption
    const char* helpMenuId;
};

const FormVariant& smileTaxVariant();
const FormVariant& smileExemptVariant();
const FormVariant& hiworksTaxVariant();
const FormVariant& hiworksExemptVariant();

class ElectronicLineProduct;

class TElectronicInvoice_f : public QDialog,
                             public CustomerTarget,
                             public invoices::InvoiceLineTarget {
    Q_OBJECT
  public:
    ~TElectronicInvoice_f() override;

    const FormVariant& variant() const { return v_; }
    bool isTax() const { return !v_.exempt; }

    int cu_no = 0;
    // What the invoice covers: the deal handed over, or exactly the lines the picker carried in.
    deal::CoverRequest cover;

    // The form's operations.
    void CalcLine(int n);
    void CalcLineTax(int n);
    void gong_tax();
    // The volume and the month's next number of the issue date; false (the user told, nothing
    // changed) when it cannot be read.
    bool ReadIssueNumber();
    void ClearRecipientAndItems();
    // The invoice the controls describe.
    ElectronicInvoice invoice() const;

    // CustomerTarget
    void applyCustomer(const CustomerPick& pick) override;
    // InvoiceLineTarget
    int pickCustomer() const override { return cu_no; }
    bool pickPurchase() const override;
    invoices::PickVatClass pickVatClass() const override;
    QString pickCustomerName() const override;
    QString pickInvoiceDate() const override;
    void applyInvoiceLines(const invoices::InvoiceLinePick& pick) override;
    void applyProductTo(int line, const ProductPick& pick);
    std::optional<price::Side> productSide() const;

    struct Line {
        QLineEdit *month, *day, *product, *gukuk, *bigo;
        ui::QuantityBox *su, *dan;
        ui::MoneyBox *won, *tax;  // tax: null on the exempt forms
    };

    // Esc, the close box and 닫기: asks before dropping typed work.
    void reject() override;

  protected:
    TElectronicInvoice_f(const FormVariant& v, QWidget* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void build();
    QWidget* buildHeader();
    QWidget* buildParties();
    QWidget* buildItems();
    void setEntryOrder();
    void readSettings();
    void openFromRequest();
    void fillRecipient(const invoice::InvoiceOpenRequest& r);
    void setTrade(int index, bool enabled);
    void placePanels();
    void setMonths();
    void dateChanged();
    void btn_allClick();
    void stepNumber(int step);
    bool mayClearTyped();
    void recipientKindClicked(RecipientKind kind);
    void applyRecipientKind(RecipientKind kind);
    RecipientKind recipientKind() const;
    void lockKind();
    void btn_kind_choiceClick();
    void saveVatMode(int index);
    void btn_mcfindClick();
    void openCustomerSearch(const QString& text);
    void openProductSearch(int line);
    void numberKeyUp();
    bool send();
    void ac_sendExecute();
    void ac_urlOpenExecute();
    void ac_helpExecute();
    void ac_extExecute();
    QList<QWidget*> enteredControls() const;
    void takeSnapshot();
    QString tag(int n) const;

    const FormVariant& v_;
    RecipientKind shownKind_ = RecipientKind::Company;
    bool sending_ = false;
    bool tradeLocked_ = false;
    ui::FormSnapshot snapshot_;
    // Opened with the lines of a deal handed over: unsaved until issued, though the clerk typed
    // nothing.
    bool handedOver_ = false;
    std::vector<std::unique_ptr<ElectronicLineProduct>> productTargets_;

  public:
    // Components under their names.
    QLabel* Label5;
    QPushButton *btn_help, *btn_urlOpen, *btn_send, *btn_ext, *btn_send2;
    QAction *ac_help, *ac_urlOpen, *ac_send, *ac_ext;
    QLabel *cxLabel1, *cxLabel2 = nullptr;
    QComboBox* cmb_gubun;
    QRadioButton *rdo_kind_a = nullptr, *rdo_kind_b = nullptr;
    QPushButton* btn_kind_choice = nullptr;
    QRadioButton *rdo_company, *rdo_person, *rdo_foreigner;
    QLineEdit *edt_bun1, *edt_bun2;
    QPushButton *btn_bun2_plus, *btn_bun2_minus;
    QFrame *pnl_S, *pnl_R;
    QLabel* lab_Sconumber;
    QLineEdit *edt_Ssconumber, *edt_Sconame, *edt_Sceo, *edt_Saddress, *edt_Scondition, *edt_Sitem,
        *edt_Spename, *edt_Stel, *edt_Semail;
    QLabel *lab_STpename, *lab_STtel, *lab_STemail;
    QLineEdit *edt_Rconumber, *edt_Rsconumber, *ced_Rconame, *edt_Rceo, *edt_Raddress,
        *edt_Rcondition, *edt_Ritem;
    QLabel *lab_RTconumber, *lab_RTsconumber, *lab_RTconame, *lab_RTceo, *lab_RTaddress,
        *lab_RTcondition, *lab_RTitem, *lab_RTpename, *lab_RTtel, *lab_RTemail;
    QLineEdit *edt_Rpename1, *edt_Rtel1, *edt_Remail1, *edt_Rpename2, *edt_Rtel2, *edt_Remail2;
    QCheckBox *cb_RTperson1 = nullptr, *cb_RTperson2 = nullptr;
    ui::DateBox* dte_date;
    QPushButton *btn_all, *btn_mcfind;
    QLineEdit* memo_bigo;
    ui::MoneyBox *ced_handsum = nullptr, *ced_handgum, *ced_handvat = nullptr;
    std::array<Line, 4> lines;
    QComboBox* cmb_tax_inout = nullptr;
    ui::MoneyBox *edt_Money, *edt_Moneycheck, *edt_Bill, *edt_Uncollect;
    QRadioButton *rdo_y, *rdo_c;
};

}  // namespace einvoice

class TSmileedi_f : public einvoice::TElectronicInvoice_f {
    Q_OBJECT
  public:
    explicit TSmileedi_f(QWidget* parent = nullptr);
    ~TSmileedi_f() override;
};
class TSmileediE_f : public einvoice::TElectronicInvoice_f {
    Q_OBJECT
  public:
    explicit TSmileediE_f(QWidget* parent = nullptr);
    ~TSmileediE_f() override;
};
class THiworks_f : public einvoice::TElectronicInvoice_f {
    Q_OBJECT
  public:
    explicit THiworks_f(QWidget* parent = nullptr);
    ~THiworks_f() override;
};
class THiworksE_f : public einvoice::TElectronicInvoice_f {
    Q_OBJECT
  public:
    explicit THiworksE_f(QWidget* parent = nullptr);
    ~THiworksE_f() override;
};

extern TSmileedi_f* Smileedi_f;
extern TSmileediE_f* SmileediE_f;
extern THiworks_f* Hiworks_f;
extern THiworksE_f* HiworksE_f;

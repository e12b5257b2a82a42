#pragma once
// 견적서 작성 and its twin 발주서 작성: one estimate (of five kinds) or purchase order with its
// lines, held in the form until a completion action stores it through EstimateStore. Opened
// modally by its list with an EstimateEditRequest; the customer, employee and product pickers
// write into it through their targets under the tag "Estimate" or "Order". A save that fails
// says why and keeps the form and all it holds.

#include <QDialog>
#include <QString>

#include "common/data/EntryInDoubt.h"
#include "common/lookup/CustomerTarget.h"
#include "common/lookup/EmployeeTarget.h"
#include "common/lookup/GoodsLineTarget.h"
#include "estimates/EstimateDraft.h"
#include "platform/ui/CloseGuard.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QAction;

namespace ui {
class DateBox;
class GridView;
class MoneyBox;
class QuantityBox;
}  // namespace ui

namespace estimates {

// What the list asks of the entry form: a new document, or the stored one of that number.
struct EstimateEditRequest {
    bool edit = false;
    int SelectNO = 0;
};

}  // namespace estimates

class TEstimate_f : public QDialog,
                    public CustomerTarget,
                    public EmployeeTarget,
                    public GoodsLineTarget {
    Q_OBJECT
  public:
    TEstimate_f(const estimates::EstimateEditRequest& request, QWidget* parent = nullptr,
                estimates::DocKind kind = estimates::DocKind::Estimate);
    ~TEstimate_f() override;

    // ---- fields
    QString InputState = QStringLiteral("ins");
    QString ContentInputState = QStringLiteral("ins");
    QString ContentEditCheck = QStringLiteral("no");
    int DelLine = 0;
    int cu_no = 0, da_no = 0, pr_no = 0;
    QString cucode, dacode, clas, cutax;
    // The document as the form holds it, and its header as opened or last stored.
    estimates::EstimateDraft doc;
    estimates::EstimateHeader opened;

    // ---- controls
    QComboBox* cmb_kbgubun = nullptr;  // estimates only
    ui::DateBox *dte_date, *dte_delivery;
    QCheckBox *cb_susin, *cb_damdang, *cb_pummyung, *cb_bigo;
    QLineEdit *edt_susin, *edt_reference, *edt_condition = nullptr, *edt_enddate = nullptr;
    QLineEdit *edt_msg1, *edt_msg2, *edt_msg3, *edt_msg4;
    QLineEdit *edt_damdang, *edt_handphon, *edt_mail;
    QPushButton *btn_susin, *btn_damdang, *btn_pummyung;
    QTabWidget* cxPageControl1;
    QWidget* cxTabSheet1;
    QLineEdit *edt_code, *edt_pummyung, *edt_gukuk, *edt_danwi, *edt_bigo;
    ui::QuantityBox *ced_salesu, *ced_saledan;
    ui::MoneyBox *ced_salegum, *ced_salevat, *ced_salesum, *ced_allgum;
    QComboBox* cmb_tax;
    QPushButton *ac_add, *ac_edt, *ac_del, *ac_sav, *ac_cnc;
    ui::GridView* cxGrid1;
    QPushButton *btn_help, *btn_prt, *btn_close;
    QToolButton* btn_ext;
    QAction *ac_ext, *ac_continue;

    estimates::DocKind kind() const { return doc.kind; }
    // False when the document to edit no longer exists; the form then closes when shown.
    bool opened_ok() const { return opened_ok_; }

    // ---- operations
    void ApplyTaxType();
    void ComputeLineAmounts();
    void ac_savExecute();
    void ac_delExecute();
    void gridClick(int row);
    // 완료닫기, 완료연속, 출력: false when a check refused or the save failed.
    bool ac_extExecute();
    bool ac_continueExecute();
    bool ac_prtExecute();
    void ac_closeExecute();

    // True when the form holds what was not stored: a line saved or deleted, or a value typed
    // since it opened, stored or was emptied.
    bool unsaved() const;
    // Whether the form stored anything since it opened.
    bool stored() const { return stored_; }
    // Esc, the title bar's X and 취소닫기 ask before unsaved work is dropped.
    void reject() override;

    void applyCustomer(const CustomerPick& pick) override;
    void applyEmployee(const EmployeePick& pick) override;
    void applyGoodsLine(const GoodsLinePick& pick) override;

  protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    QString tag() const;
    void ResetForm();
    void ClearLineEditors();
    void ComputeTotal();
    void showLines();
    void loadDocument(int no);
    void showHeader(const estimates::EstimateHeader& h);
    estimates::EstimateHeader header() const;
    bool checks(bool printing);
    bool SaveEstimate();
    void focusProductBox();
    void openProductChoice(int field, const QString& text);
    QList<QWidget*> enteredControls() const;
    void markStored();
    bool stored_ = false;  // something was stored (a save, or one in doubt found stored)
    // What the form is once a save in doubt is found stored: the stored document, or, changed
    // since, the typing kept as an edit of it.
    void takeLookUp(const data::EntryLookUp& l);
    bool opened_ok_ = true;
    bool linesTouched_ = false;
    ui::FormSnapshot typed_;
};

// The purchase-order form: the same form on balju and ba_detail.
class TOrder_f : public TEstimate_f {
    Q_OBJECT
  public:
    explicit TOrder_f(const estimates::EstimateEditRequest& request, QWidget* parent = nullptr)
        : TEstimate_f(request, parent, estimates::DocKind::Order) {}
};

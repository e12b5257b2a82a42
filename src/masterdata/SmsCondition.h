#pragma once
// 거래처 조건 검색: finds customers by one of nine conditions over customers, deal headers and
// goods lines, and hands them to the mailing list that opened it.

#include <QDialog>
#include <vector>

#include "common/lookup/CustomerTarget.h"
#include "common/lookup/ProductTarget.h"
#include "masterdata/MailExtraction.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace ui {
class DateBox;
class GridView;
}  // namespace ui

// The list that takes the customers found.
class MailListTarget {
  public:
    virtual ~MailListTarget() = default;
    virtual void addFound(const std::vector<mailextraction::Found>& rows) = 0;
};

class Tsms_condition_f : public QDialog, public CustomerTarget, public ProductTarget {
    Q_OBJECT
  public:
    explicit Tsms_condition_f(QWidget* parent = nullptr);
    ~Tsms_condition_f() override;

    // The options top to bottom (1 .. 9 as rdo[0] .. rdo[8]).
    QRadioButton* rdo[9];
    QLineEdit *edt_cu, *edt_pr;
    QToolButton *btn_cu, *btn_pr;  // the ellipses
    ui::DateBox *DateEdit1, *DateEdit2, *DateEdit3, *DateEdit4, *DateEdit5, *DateEdit6, *DateEdit7,
        *DateEdit8, *DateEdit9;
    QPushButton *btn_ok, *BitBtn1, *btn_ext;
    QLabel* lab_query;
    QComboBox* cmb_name;
    ui::GridView* cxGrid1;

    QString orderbykey;
    int cu_no = 0;
    int pr_no = 0;
    // Where 데이터 넘기기 sends the rows (the mailing list under the caller tag "dm").
    MailListTarget* target = nullptr;

    mailextraction::Option option() const;
    mailextraction::Inputs inputs() const;
    const std::vector<mailextraction::Found>& found() const { return found_; }

    void btn_okClick();
    void BitBtn1Click();

    void applyCustomer(const CustomerPick& pick) override;
    void applyProduct(const ProductPick& pick) override;

  protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void openSearch(const QString& className);
    std::vector<mailextraction::Found> found_;
    lookup::TargetRegistration<CustomerTarget> customerTag_;
    lookup::TargetRegistration<ProductTarget> productTag_;
};

extern Tsms_condition_f* sms_condition_f;

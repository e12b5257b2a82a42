#pragma once
// 거래명세서 선택 발행: one statement for one customer of goods lines and settlement rows ticked
// one by one across the deal headers of a period (SelectionStatement), printed on the selection
// page (Tmyungse5_2_f). The ledgers open it modally by its class name with a
// statement::SelectionOpenRequest; it refreshes its opener through deal::opener.

#include <QDialog>
#include <vector>

#include "common/lookup/CustomerTarget.h"
#include "platform/money/Won.h"
#include "statements/SelectionStatement.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class PeriodShortcutPanel;
namespace ui {
class GridView;
}

class TInvoiceSelect_f : public QDialog, public CustomerTarget {
    Q_OBJECT
  public:
    explicit TInvoiceSelect_f(QWidget* parent = nullptr);
    ~TInvoiceSelect_f() override;

    int cu_no = 0;
    QString opener;  // the opener's tag, kept for the refresh after an issue
    std::vector<int> invoiceList;

    QDateEdit* dte_date;
    QComboBox *cmb_date_prt, *cmb_gubun;
    QLineEdit *edt_cu, *med_saupcode, *edt_name, *edt_daepyo, *edt_add1, *edt_add2, *edt_uptae,
        *edt_jongmok, *edt_tel1, *edt_tel2, *edt_memo;
    QCheckBox* cbx_check;
    PeriodShortcutPanel* period;
    QPushButton *btn_view, *btn_prt, *btn_ext, *btn_cu;
    ui::GridView* cxGrid1;
    QLabel* lab_count;
    QGroupBox *gb_mae, *gb_su;
    QLineEdit *ced_sumgum, *ced_sumvat, *ced_sum, *ced_susum, *edt_lbalance, *edt_balance;
    int gChoice, gGubun, gDate, gCode, gPummyung, gGukuk, gDanwi, gSu, gDan, gGum, gVat, gSum,
        gGbcode, gDno;

    const std::vector<statements::SelectionLine>& lines() const { return lines_; }
    statements::Side side() const;
    money::Won balance() const { return balance_; }

    void applyCustomer(const CustomerPick& pick) override;
    void ac_viewExecute();
    void ac_prtExecute();
    void SumChosenLines();

  private:
    void readCustomer();
    void setBalance(money::Won v);
    void setChoice(int record, bool chosen);
    deal::CustomerBlock shownCustomer() const;
    std::vector<statements::SelectionLine> lines_;
    money::Won balance_;
};

extern TInvoiceSelect_f* InvoiceSelect_f;

#pragma once
// 거래처별 거래장: the customer list with its search, the customer panel (also a small customer
// form), and below them the chosen customer's deal headers of a period with the balance after
// each, the totals per kind, and the lines or money rows of the chosen header. From here the user
// starts new deals of every kind, edits and deletes deals, and enters or corrects a customer.
//
// The deal form saves through DealOpener (WriteContentsToGrid); the postal lookup (tag "5") and
// the employee finder (tag "DealManagement") write into the panel through their targets.

#include <QWidget>
#include <optional>
#include <vector>

#include "common/deal/BatchOpener.h"
#include "common/deal/DealContracts.h"
#include "common/entry/MasterEntry.h"
#include "common/lookup/CustomerQuery.h"
#include "common/lookup/EmployeeTarget.h"
#include "deals/CustomerLedger.h"
#include "deals/DetailGrids.h"
#include "deals/LedgerActions.h"
#include "deals/LedgerSelection.h"
#include "deals/LedgerWorkbook.h"
#include "masterdata/CustomerStore.h"
#include "platform/ui/CloseGuard.h"
#include "shell/settings/post.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class ListPeriod;
class PeriodShortcutPanel;

namespace ui {
class DateBox;
class GridView;
class MoneyBox;
struct CellStyle;
}  // namespace ui

class TDealManagement_f : public QWidget,
                          public deal::DealOpener,
                          public deal::BatchOpener,
                          public PostalTarget,
                          public EmployeeTarget {
    Q_OBJECT
  public:
    explicit TDealManagement_f(QWidget* parent = nullptr);
    ~TDealManagement_f() override;

    // Title bar; the statement, invoice and print menus are not offered here yet. 엑셀 writes the
    // 상세 workbook at once; its arrow holds 내보내기 with 화면, 상세, 적요 and 거래.
    QLabel* lab_title;
    QPushButton *btn_myung, *btn_tax, *btn_print, *btn_excel, *ac_ext;
    // Right-hand button column: the eight new deals in the order of newDealActions(), then
    // 수정, 삭제 and Help.
    std::vector<QPushButton*> newDealButtons;
    QPushButton *ac_maechul, *ac_banip, *ac_maeip, *ac_banchul, *ac_sugum, *ac_suhal, *ac_jigup,
        *ac_jihal, *ac_edt, *ac_del, *ac_help;
    // Search bar and customer list.
    QLabel* lab_language;
    QLineEdit* edt_find;
    QComboBox* cmb_find;
    QPushButton *btn_find, *btn_all;
    ui::GridView* cuGrid1;
    // Customer panel.
    QScrollArea* scb_customer;
    QLineEdit *edt_nick, *med_saupcode, *edt_code, *edt_name, *edt_daepyo, *edt_cpost, *edt_cadd1,
        *edt_cadd2, *edt_uptae, *edt_jongmok, *edt_subcode, *edt_tel1, *edt_tel2, *edt_fax,
        *edt_cudamdang, *edt_handphon, *edt_email, *edt_memo, *edt_cudamdang2, *edt_handphon2,
        *edt_email2, *edt_damdang;
    QCheckBox* chb_fill;
    QToolButton *btn_cpostfind, *btn_damdang;
    QComboBox *cmb_gubun, *cmb_clas, *cmb_tax;
    ui::MoneyBox *ced_won, *ced_safewon;
    ui::DateBox* dte_date;
    QPushButton *ac_cu_new, *ac_cu_edt, *ac_cu_sav, *ac_cu_cnc;
    QPushButton* btn_cu_sav;  // the save button (ac_cu_sav)
    // Period bar, ledger and the band under it.
    PeriodShortcutPanel* period;
    QToolButton *btn_recent3, *btn_recent6, *btn_recent12, *btn_alldate;
    QPushButton* btn_view;
    ui::GridView *MaeGrid1, *SumGrid1;
    deals::DetailGrids detail;
    ui::GridView *&mGrid1 = detail.mGrid1, *&sGrid1 = detail.sGrid1, *&hGrid1 = detail.hGrid1;
    QStackedWidget* band;

    // Public fields read by the forms this window opens.
    int cu_no = 0;
    int da_no = 0;
    double LastJan = 0;
    QString cu_cl = QStringLiteral("no");
    QString cu_iporsu;
    deals::LedgerDealKinds dealKinds;
    QString &click = dealKinds.click, &gkind = dealKinds.gkind, &mae_gerae = dealKinds.mae_gerae,
            &su_gerae = dealKinds.su_gerae, &hal_gerae = dealKinds.hal_gerae;
    // The batch entries opened from here take the kind of the last settlement or discount asked.
    QString batchSettlementKind() const override { return su_gerae; }
    QString batchDiscountKind() const override { return hal_gerae; }
    int cu_SelLine = -1;
    // The chosen header, kept by its number across refreshes.
    deals::LedgerSelection selection;
    int& SelectNO = selection.SelectNO;
    int& mae_SelLine = selection.mae_SelLine;
    QString& csmatch = selection.csmatch;
    QString& gr_cl = selection.gr_cl;

    // Columns.
    int cuCode, cuNick, cuDaepyo, cuTel1, cuName, cuTel2, cuFax, cuHandphone, cuNowwon, cuCuno,
        cuGubun;
    int maeMyung, maeTax, maeDate, maeGubun, maeJukyo, maeIpchul, maeSuji, maeSum, maeMemo, maeNo,
        maeGbcode, maeMatch;
    int sumBlank, sumFirst;  // sumFirst: 매출, then the other seven in the totals order
    int &mPummyung = detail.mPummyung, &sBooks = detail.sBooks, &hJong = detail.hJong;

    void FormShow();
    void LoadCustomerList();
    void SearchCustomers();   // "찾기"
    void ShowAllCustomers();  // "전체"
    // A click or Enter on the customer list.
    void ChooseCustomer(bool byEnter = false);
    void LoadCustomerPanel();
    void ClearSelection();
    void ClearCustomerPanel();
    void NextCode();
    // The ledger refresh: balance, headers, walk, grid, totals; the chosen header stays chosen.
    void WriteContentsToGrid() override;
    void ac_myungseExecute();
    // A click on a row of the ledger grid.
    void ChooseHeader(int line);
    // The eight new deals, by their place in newDealActions().
    void NewDeal(int action);
    void ac_edtExecute();
    void ac_delExecute();
    void ac_cu_newExecute();
    void ac_cu_edtExecute();
    void ac_cu_savExecute();
    void ac_cu_cncExecute();
    // 엑셀 > 내보내기: 화면 (the ledger grid), and the 상세, 적요 and 거래 workbooks.
    void ac_excel_screenExecute();
    void ExcelWorkbook(deals::LedgerWorkbookKind kind);
    // 일괄수금, 일괄 수금할인, 일괄지불 and 일괄 지불할인 (E, G, F, H).
    void BatchEntry(QChar kind);
    // 출력: the grid as shown, and the 상세, 적요 and 거래 prints.
    enum class LedgerPrintKind { Detail, Summary, Lines };
    void ac_prt_screenExecute();
    void PrintLedger(LedgerPrintKind kind);
    // The period: "0000-01-01".."9999-12-31" after 모두 until a date is changed.
    QString startText() const;
    QString endText() const;

    // What the ledger last read.
    const deals::Ledger& ledger() const { return ledger_; }
    masterdata::CustomerEntry entryFromPanel() const;

    void setPostalAddress(const QString& postcode, const QString& address1) override;
    void applyEmployee(const EmployeePick& pick) override;

    // True while the customer panel's 신규 or 수정 holds a value not yet saved.
    bool unsavedCustomer() const;

  protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void buildGrids();
    void fillCustomers(const std::vector<deals::ListedCustomer>& rows);
    // Keeps the focus on the panel's customer after the list changed, or clears the panel and
    // his ledger when the list no longer holds him.
    void followPanelCustomer();
    // A customer deleted in another window leaves the list (and, shown, the panel and ledger).
    void customerDeleted(int no);
    // After a deal form or a batch entry returns: the listed rows show the present balances,
    // and the panel's customer stays the focused row.
    void refreshBalances();
    void setCustomerRow(int record, const deals::ListedCustomer& r);
    void showDetail(QChar kind);
    void clearDetails();
    void openEmployeeFind(bool withText);
    void openPostal();
    void focusSearch();
    bool headerChosen() const;
    QList<QLineEdit*> panelEdits() const;
    QList<QWidget*> panelControls() const;
    ui::FormSnapshot typed_;  // the customer panel as 신규 or 수정 opened it

    deals::CustomerLedger book_;
    masterdata::CustomerStore store_;
    masterentry::MasterEntry panel_;
    deals::Ledger ledger_;
    QString ledgerStart_, ledgerEnd_;            // the period ledger_ was read for
    std::optional<customerlookup::Row> loaded_;  // the chosen customer's row (sQuery1)
    // What the panel read back right after it showed loaded_: a field still so is untouched.
    std::optional<masterdata::CustomerEntry> panelShown_;
    int detailRows_ = 0;  // rows the chosen header's detail holds
    ListPeriod* dates_ = nullptr;
    bool shown_ = false;
    // A deal this window itself enters, edits or deletes: it reads its grids once afterwards,
    // not again on the notice that deals were stored.
    bool ownAction_ = false;
    lookup::TargetRegistration<EmployeeTarget> employeeTag_;
};

extern TDealManagement_f* DealManagement_f;

#pragma once
// 거래처관리: the list of trading partners with its search, state filter, print and exports, and
// the entry panel in which one customer is entered, changed, saved and switched between active
// and closed. The form takes the employee search's, the book search's and the postal lookup's
// choices under its caller tags.

#include <memory>

#include "common/entry/MasterWindow.h"
#include "common/grid/PrintStyles.h"
#include "common/lookup/BookTarget.h"
#include "common/lookup/EmployeeTarget.h"
#include "masterdata/CustomerStore.h"
#include "platform/print/PrintEngine.h"
#include "shell/settings/post.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace ui {
class GridView;
class MoneyBox;
class DateBox;
}  // namespace ui

class Tcustomer_f : public masterentry::MasterWindow,
                    public EmployeeTarget,
                    public BookTarget,
                    public PostalTarget {
    Q_OBJECT
  public:
    explicit Tcustomer_f(QWidget* parent = nullptr);
    ~Tcustomer_f() override;

    // Title bar and side column.
    QPushButton *btn_manage, *ac_print, *ac_excelscreen, *ac_ext;
    QPushButton* ac_help;
    // Search bar.
    QLineEdit* edt_find;
    QComboBox* cmb_find;
    QPushButton *btn_find, *btn_all, *btn_inout;
    QRadioButton *rdo_in, *rdo_out, *rdo_inout;
    ui::GridView* cuGrid1;
    // Entry panel.
    QLineEdit *edt_code, *edt_nick, *edt_name, *edt_daepyo, *med_saupcode, *edt_subcode;
    QLineEdit *edt_cpost, *edt_cadd1, *edt_cadd2, *edt_uptae, *edt_jongmok;
    QLineEdit *edt_tel1, *edt_tel2, *edt_fax;
    QLineEdit *edt_cudamdang, *edt_handphon, *edt_email, *edt_cudamdang2, *edt_handphon2,
        *edt_email2;
    QLineEdit *edt_damdang, *edt_books, *edt_memo;
    QCheckBox* chb_fill;
    QComboBox *cmb_gubun, *cmb_clas, *cmb_tax;
    ui::MoneyBox *ced_won, *ced_safewon;
    ui::DateBox* dte_date;
    QToolButton *ac_AddrFind, *ac_DamdangFind, *ac_DamdangNew, *ac_DamdangClear, *ac_BooksFind,
        *ac_BooksNew, *ac_BooksClear;

    // Window state.
    int DaNo = 0, DaOldNo = 0, BoNO = 0;
    QString orderbykey;

    // Grid columns.
    int colNo, colCode, colNick, colTel1, colNowwon, colDaname, colBooks, colClass, colTax,
        colGubun, colPost, colAdd1, colAdd2, colSaupcode, colSubcode, colName, colDaepyo, colUptae,
        colJongmok, colTel2, colFax, colCudamdang, colHandphon, colEmail, colCudamdang2,
        colHandphon2, colEmail2, colSafewon, colMemo, colInout;

    void FormShow() override;
    void List_Query();
    void Find_Query();
    void ac_newExecute() override;
    void ac_edtExecute() override;
    void ac_savExecute() override;
    void ac_delExecute() override;
    void btn_inoutClick();
    // Writes the listed customers in the import layout to path (a file dialog asks for it).
    void ac_excelexportExecute(const QString& path = QString());
    void cuGrid1CellClick(int record) { chooseRow(record); }
    void Detail_Load();

    // What the current list query lists.
    customerlookup::Query listQuery(bool search) const;
    // The entry the panel holds.
    masterdata::CustomerEntry entryFromPanel() const;

    // The lookups' choices.
    void applyEmployee(const EmployeePick& pick) override;
    void applyBook(const BookPick& pick) override;
    void setPostalAddress(const QString& postcode, const QString& address1) override;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    QList<QWidget*> panelControls() const override;
    void setEditors(bool on) override;
    void Comp_Clear() override;
    bool loadRecord() override;

  private:
    void fill(const std::vector<customerlookup::Row>& rows);
    void setRow(int record, const customerlookup::Row& r);
    void openEmployeeFind(bool withText);
    void openBooksFind(bool withText);
    void openPostal();
    QList<QLineEdit*> textEdits() const;

    masterdata::CustomerStore store_;
    std::vector<customerlookup::Row> lastRows_;  // what the list query last returned
    std::optional<customerlookup::Row> loaded_;
    QStringList
        grades_;  // the grade captions, read once per list  // the customer Detail_Load last read
    lookup::TargetRegistration<EmployeeTarget> employeeTag_;
    lookup::TargetRegistration<BookTarget> bookTag_;
};

extern Tcustomer_f* customer_f;

// How a list cell looks: the balance by its sign; any other cell of a closed customer red
// whatever its kind, else the background of its kind.
enum class CustomerLook { None, RedText, BlackText, Closed, Purchase, Mixed, Sales };
CustomerLook customerLook(bool balanceColumn, double balance, const QString& inout,
                          const QString& kindWord);

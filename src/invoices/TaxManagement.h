#pragma once
// 세금계산서관리 and its twin 계산서관리: the paper invoices of a period with the period's sales
// and purchase totals, the lines of the focused invoice, and every task on an invoice started
// from there (new, edit, new invoice to the same counterpart, delete, re-print on the statutory
// form, list print, export). The invoice chosen is always the focused row, whose lines the lower
// grid shows; a refill drops the old choice and a delete leaves none, so that no command can act
// on an invoice other than the one shown.

#include <QHash>
#include <QString>
#include <QWidget>
#include <memory>

#include "invoices/InvoiceList.h"

class PeriodShortcutPanel;
class QLabel;
class QPushButton;

namespace ui {
class GridView;
class MoneyBox;
}  // namespace ui

namespace invoices {

// What the two lists differ in.
struct InvoiceListKind {
    InvoiceKind kind;
    const char* unit;     // "TaxManagement": caller tag, layout files
    const char* caption;  // window title
    const char* word;     // "세금계산서" / "계산서": page header, export name, messages
};

class InvoiceListWindow : public QWidget {
    Q_OBJECT
  public:
    ~InvoiceListWindow() override;

    const InvoiceListKind& kind() const { return kind_; }

    // The invoice chosen (te_no / bi_no), 0 for none, and its record in the header grid.
    int SelectNO = 0;
    QString shownStamp_;  // the chosen invoice as its lines were shown, which a delete claims
    int selectedRecord() const;

    // Reads the invoices of the period at one moment: the newest pageRows at once with the
    // totals of all, the earlier ones once the list is scrolled or moved to its first row
    // shown, or before it is sorted, filtered, printed or exported. The newest invoice, the last
    // row, is chosen.
    void FillInvoiceList();
    int pageRows = 1000;
    bool listPartial() const;
    void chooseRecord(int record);
    void ac_newExecute();
    void ac_edtExecute();
    void ac_renewExecute();
    void ac_delExecute();
    void ac_repubExecute();
    void ac_printExecute();
    void ac_excelExecute();
    void ac_helpExecute();

    QLabel* lab_title;
    QPushButton *btn_renew, *btn_repub, *btn_print, *btn_excel, *btn_ext;
    QPushButton *btn_new, *btn_edt, *btn_del, *btn_help;
    ui::MoneyBox *lab_maechul, *lab_maeip;
    PeriodShortcutPanel* period;
    QPushButton* btn_view;
    ui::GridView *taGrid1, *taGrid2;

  protected:
    InvoiceListWindow(const InvoiceListKind& kind, QWidget* parent);

  private:
    void buildGrids();
    void appendRows(const QList<InvoiceListRow>& rows);
    void loadWholeList();
    void readOnFailed(const std::exception& e);
    void clearChoice();
    void fillLines();
    void focusChanged();
    void rowsShownAgain();
    bool requireChoice();
    void openEntryForm(const QString& click);
    int recordOf(int key) const;
    QString tag() const { return QString::fromLatin1(kind_.unit); }
    QString word() const { return QString::fromUtf8(kind_.word); }

    InvoiceListKind kind_;
    QHash<int, QString> listed_;  // each listed invoice's header version, by key
    bool busy_ = false;           // an action is running: a second click waits for nothing
    bool filling_ = false;
    std::unique_ptr<InvoicePages> pages_;  // the period's rows still to read
    QList<InvoiceListRow> shown_;          // the rows in the list, in its order
    bool pageFailed_ = false;              // a page could not be read: no more until 조회
};

}  // namespace invoices

class TTaxManagement_f : public invoices::InvoiceListWindow {
    Q_OBJECT
  public:
    explicit TTaxManagement_f(QWidget* parent = nullptr);
    ~TTaxManagement_f() override;
};

class TTaxEManagement_f : public invoices::InvoiceListWindow {
    Q_OBJECT
  public:
    explicit TTaxEManagement_f(QWidget* parent = nullptr);
    ~TTaxEManagement_f() override;
};

extern TTaxManagement_f* TaxManagement_f;
extern TTaxEManagement_f* TaxEManagement_f;

#pragma once
// 거래 불러오기: the modal picker with which an invoice form takes its item lines from its
// customer's deal lines. The form that opens it names itself in frm and is found as an
// InvoiceLineTarget under that tag (the paper forms "Tax" and "TaxE", the electronic forms under
// their own tags); the picker lists the lines of the target's customer, side and VAT class in a
// period, all ticked, and carries the ticked ones into the target.

#include <QDialog>
#include <QList>

#include "invoices/DealLinePicker.h"

class PeriodShortcutPanel;
class QComboBox;
class QLabel;
class QPushButton;

namespace ui {
class GridView;
class MoneyBox;
}  // namespace ui

class Tmcfind_f : public QDialog {
    Q_OBJECT
  public:
    explicit Tmcfind_f(QWidget* parent = nullptr);
    ~Tmcfind_f() override;

    // The target found under frm when the picker was made; null for a tag nobody registered.
    invoices::InvoiceLineTarget* target() const { return target_; }
    QString data_kind() const;

    void btn_viewClick();
    void selectAll(bool ticked);
    void cmb_etcCloseUp();
    void ac_taxhandExecute();
    // The rows as the grid holds them, with their ticks.
    QList<invoices::DealPickRow> gridRows() const;

    QLabel* lab_title;
    QComboBox* cmb_etc;
    QPushButton *btn_texhand, *btn_ext, *btn_selectall, *btn_selectno, *btn_view;
    QLabel* lab_datakind;
    QLabel* emptyText;  // over an empty grid
    PeriodShortcutPanel* period;
    ui::GridView* cxGrid1;
    ui::MoneyBox *ced_sumgum, *ced_sumvat, *ced_sum;

  private:
    void SumChosenLines();
    void fillGrid(const QList<invoices::DealPickRow>& rows);

    invoices::InvoiceLineTarget* target_ = nullptr;
    invoices::PickVatClass vatClass_ = invoices::PickVatClass::Taxable;
    QString tag_;
    bool carrying_ = false, carried_ = false;
};

extern Tmcfind_f* mcfind_f;

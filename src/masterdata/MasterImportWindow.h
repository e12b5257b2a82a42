#pragma once
// The spreadsheet import window: open the template, load a sheet into an editable grid, write
// the grid rows into the database. One class; each of the four master windows (and the books
// import) is this window with its profile. The window loads, shows and reports; the rules live
// in MasterImport.

#include <QDialog>

#include "masterdata/MasterImport.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace ui {
class GridView;
class GridNavigator;
}  // namespace ui

class TMasterImport_f : public QDialog {
    Q_OBJECT
  public:
    // gridName: the grid's component name ("cuGrid1"); its columns are named after it.
    TMasterImport_f(masterimport::Profile profile, const QString& gridName, QWidget* parent);
    ~TMasterImport_f() override;

    QLabel *lab_title, *lab_note;
    QPushButton *AcOpen, *AcCall, *AcImport, *AcExit;
    ui::GridView* grid;
    ui::GridNavigator* navigator;
    QPlainTextEdit* mem_notice;

    const masterimport::Profile& profile() const { return profile_; }

    void FormShow();
    // Step 1: the template in the program the desktop opens .xlsx with.
    void AcOpenExecute();
    // Step 2: the chosen file (asked for when path is empty) into the grid. The grid changes only
    // when the whole sheet was read.
    void AcCallExecute(const QString& path = QString());
    // Step 3: the grid rows into the database in one transaction.
    void AcImportExecute();
    void AcExitExecute() { reject(); }

    // The grid rows in record order, as the engine takes them.
    std::vector<masterimport::Row> gridRows() const;

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void setBusy(bool busy);
    void fillGrid(const std::vector<masterimport::Row>& rows);
    masterimport::Profile profile_;
    bool shown_ = false;
};

// Shows the import window registered under className modally over parent and frees it; false
// when none is registered. The opener refreshes its list afterwards, whatever happened.
bool runImportWindow(const QString& className, QWidget* parent);

// The four master imports.
class Tcustomer_import_f : public TMasterImport_f {
    Q_OBJECT
  public:
    explicit Tcustomer_import_f(QWidget* parent = nullptr);
    ~Tcustomer_import_f() override;
};
class Tproduct_import_f : public TMasterImport_f {
    Q_OBJECT
  public:
    explicit Tproduct_import_f(QWidget* parent = nullptr);
    ~Tproduct_import_f() override;
};
class TProductGroupImport_f : public TMasterImport_f {
    Q_OBJECT
  public:
    explicit TProductGroupImport_f(QWidget* parent = nullptr);
    ~TProductGroupImport_f() override;
};
class TAccountTitleImport_f : public TMasterImport_f {
    Q_OBJECT
  public:
    explicit TAccountTitleImport_f(QWidget* parent = nullptr);
    ~TAccountTitleImport_f() override;
};

extern Tcustomer_import_f* customer_import_f;
extern Tproduct_import_f* product_import_f;
extern TProductGroupImport_f* ProductGroupImport_f;
extern TAccountTitleImport_f* AccountTitleImport_f;

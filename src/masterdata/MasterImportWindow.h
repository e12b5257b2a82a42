#pragma once
// The spreadsheet import window: open the template, load a sheet into an editable grid, write
// the grid rows into the database. One class; each of the four master windows (and the books
// import) is this window with its profile. The window loads, shows and reports; the rules live
// in MasterImport. An import of other rows (the deal imports) takes the window as it is and
// puts its own reading and writing in place of the master rows' through the virtual steps.

#include <QDialog>
#include <functional>

#include "masterdata/MasterImport.h"

class QLabel;
namespace sheet {
class SheetTable;
}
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

    QLabel *lab_title, *lab_note, *lab_barNote;
    QPushButton *AcOpen, *AcCall, *AcImport, *AcExit;
    ui::GridView* grid;
    ui::GridNavigator* navigator;
    QPlainTextEdit* mem_notice;

    const masterimport::Profile& profile() const { return profile_; }

    void FormShow();
    // Step 1: the template in the program the desktop opens .xlsx with.
    void AcOpenExecute();
    // Step 2: the chosen file (asked for when path is empty) into the grid. The grid changes only
    // when the whole sheet was read, or as showsRowsReadBeforeFailure() says.
    void AcCallExecute(const QString& path = QString());
    // Step 3: the grid rows into the database in one transaction.
    void AcImportExecute();
    void AcExitExecute() { reject(); }

    // The grid rows in record order, as the engine takes them.
    std::vector<masterimport::Row> gridRows() const;

  protected:
    void showEvent(QShowEvent* e) override;

    // The rows of a read sheet; throws masterimport::LoadFailure. The master rows by default.
    virtual masterimport::Loaded loadRows(const sheet::SheetTable& table,
                                          const std::function<void()>& step);
    virtual QString loadCompleteText() const;
    // Whether a sheet that stops with a load failure leaves the rows read before it (and the
    // failing row as far as it was read) in the grid, in place of what the grid held. The master
    // rows keep the grid as it was.
    virtual bool showsRowsReadBeforeFailure() const { return false; }
    // What an import did: on success the notices and the closing notice, shown after the
    // commit; on failure the message, and the first record whose first column holds focusText
    // is focused. step: once per row.
    struct Written {
        bool ok = false;
        QStringList notices;
        QString message;
        QString focusText;
    };
    virtual Written writeRows(const std::vector<masterimport::Row>& rows,
                              const std::function<void()>& step);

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

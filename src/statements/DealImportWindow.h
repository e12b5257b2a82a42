#pragma once
// The spreadsheet import windows of goods deals, settlements and discounts: the master import
// window (its grid, navigator, button lock and template) with a deal import profile, reading and
// writing through DealImport, and the grid coloured by group number and by the 구분 word.

#include "masterdata/MasterImportWindow.h"
#include "statements/DealImport.h"

class TDealImport_f : public TMasterImport_f {
    Q_OBJECT
  public:
    TDealImport_f(dealimport::Profile profile, QWidget* parent);
    ~TDealImport_f() override;

    const dealimport::Profile& dealProfile() const { return deal_; }

    // An import in doubt is looked up before the window closes (Esc, X, 닫기): found stored,
    // the clerk is told so; not stored or still not known, the rows on screen are not known to
    // be stored, and the clerk is asked before they are dropped.
    void reject() override;

  protected:
    masterimport::Loaded loadRows(const sheet::SheetTable& table,
                                  const std::function<void()>& step) override;
    QString loadCompleteText() const override;
    bool showsRowsReadBeforeFailure() const override { return true; }
    Written writeRows(const std::vector<masterimport::Row>& rows,
                      const std::function<void()>& step) override;

  private:
    dealimport::Profile deal_;
    // An import whose commit reply was lost and could not be looked up yet.
    data::InDoubt<dealimport::Report> importDoubt_;
};

class Tsale_import_f : public TDealImport_f {
    Q_OBJECT
  public:
    explicit Tsale_import_f(QWidget* parent = nullptr);
    ~Tsale_import_f() override;
};
class Tcollection_import_f : public TDealImport_f {
    Q_OBJECT
  public:
    explicit Tcollection_import_f(QWidget* parent = nullptr);
    ~Tcollection_import_f() override;
};
class TDiscountImport_f : public TDealImport_f {
    Q_OBJECT
  public:
    explicit TDiscountImport_f(QWidget* parent = nullptr);
    ~TDiscountImport_f() override;
};

extern Tsale_import_f* sale_import_f;
extern Tcollection_import_f* collection_import_f;
extern TDiscountImport_f* DiscountImport_f;

namespace statements {
// Registers the three import windows by class name; safe to call more than once.
void registerImportWindows();
}  // namespace statements

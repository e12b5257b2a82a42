#pragma once
// The statutory print forms of the paper invoices: TTax_p_f prints a tax invoice (세금계산서),
// TTaxE_p_f an exempt invoice (계산서), each one A4 page with the supplier's copy above and the
// recipient's below. A form is made for one invoice from its print model and the settings row,
// previewed or printed once, and dropped; it writes nothing. The preview always shows the whole
// form; what goes to the printer (also from the preview) is masked by the paper type.
//
// Three sources print through them: the entry forms through the InvoicePrinter that
// registerWindows installs, the invoice lists by the chosen invoice's key, and the batch issue
// by its row.

#include <QByteArray>
#include <QPageLayout>
#include <QString>

#include "invoices/InvoicePrintDrawing.h"
#include "invoices/InvoicePrintModel.h"
#include "invoices/InvoicePrinter.h"

class QWidget;
class Tdbmdl_f;

namespace invoices {

// What the print forms read from the settings row.
struct InvoicePrintSettings {
    PrintSupplier supplier;                  // my_saup .. my_jongmok
    QString top2, left2;                     // se_top2, se_left2: whole millimetres
    QString texpaper;                        // se_texpaper
    QString taxPreview;                      // se_taxpreview
    QString sealUse, sealWidth, sealHeight;  // do_tax_yes_no, do_tax_width, do_tax_height
    QByteArray seal;                         // do_tax_stamp
    PrintChoices choices;                    // se_bun, se_date, se_memo_prn

    static InvoicePrintSettings read(Tdbmdl_f* dm);
    // se_taxpreview other than "바로인쇄".
    bool preview() const { return taxPreview != QStringLiteral("바로인쇄"); }
};

class InvoicePrintForm {
  public:
    InvoicePrintForm(InvoicePrintModel model, const PrintMargins& margins, QString texpaper,
                     InvoiceSeal seal);
    virtual ~InvoicePrintForm() = default;

    const InvoicePrintModel& model() const { return model_; }
    QString formName() const { return invoiceFormName(model_.kind); }
    QPageLayout page() const;
    print::PrintedDocument layout(const QPageLayout& page, print::Pass pass) const;

    // The maximised preview, modal; its print button prints the printer pass.
    void Preview(QWidget* parent);
    // At once on the default printer, one copy. Throws std::runtime_error (Korean) when there is
    // no printer.
    void Print();

  private:
    InvoicePrintModel model_;
    PrintMargins margins_;
    QString texpaper_;
    InvoiceSeal seal_;
};

// Shows the page of the model (preview) or prints it at once. Nothing goes out, with a Korean
// message, when se_top2 or se_left2 is no whole number or there is no printer; a seal that
// cannot be used is left off and told once. True when the page was shown or printed.
bool printInvoicePage(const InvoicePrintModel& model, const InvoicePrintSettings& settings,
                      bool preview, QWidget* parent);

// An invoice of the lists by its key, previewed or printed as se_taxpreview says, with its first
// four lines. Refused with a Korean message when no invoice is chosen (key 0) or it is gone.
bool printStoredInvoice(Tdbmdl_f* dm, InvoiceKind kind, int key, QWidget* parent);

// A row of the batch issue.
bool printBatchRow(Tdbmdl_f* dm, InvoiceKind kind, const BatchPrintRow& row, bool preview,
                   QWidget* parent);

// The printer of the entry forms: the invoice the form shows on its statutory form.
class InvoicePageOutput : public InvoicePrinter {
  public:
    explicit InvoicePageOutput(Tdbmdl_f* dm = nullptr) : dm_(dm) {}
    void print(const InvoicePrintRequest& request, QWidget* parent) override;
    bool printBatch(const BatchPrintRequest& request, QWidget* parent) override;

  private:
    Tdbmdl_f* dm_;
    // The settings of the batch run being printed.
    int settingsRun_ = 0;
    InvoicePrintSettings runSettings_;
};

}  // namespace invoices

class TTax_p_f : public invoices::InvoicePrintForm {
  public:
    TTax_p_f(invoices::InvoicePrintModel model, const invoices::PrintMargins& margins,
             QString texpaper, invoices::InvoiceSeal seal);
};

class TTaxE_p_f : public invoices::InvoicePrintForm {
  public:
    TTaxE_p_f(invoices::InvoicePrintModel model, const invoices::PrintMargins& margins,
              QString texpaper, invoices::InvoiceSeal seal);
};

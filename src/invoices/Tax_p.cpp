/*
 * Turns an invoice into a statutory page and shows or prints it, reporting failures to the user
 * instead of throwing them on for the errors it expects. A stored invoice, a batch row and an
 * entry form each become an InvoicePrintModel, and all three meet in printInvoicePage, which
 * checks the margins, loads the seal, makes the form and runs it. The settings row is read before
 * the model is built, because the supplier comes from it. Only InvoicePageOutput keeps state
 * between calls: the settings of the current batch run.
 */
#include "invoices/Tax_p.h"

#include <QCoreApplication>
#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>

#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "invoices/InvoiceList.h"
#include "platform/db/DbError.h"
#include "platform/print/PreviewDialog.h"
#include "platform/text/Particle.h"
#include "platform/ui/MessageBox.h"

namespace invoices {

// Values are trimmed because some are later compared with exact words, so padding around "바로인쇄" or
// "사용함" must not change the choice. A db::DbError passes through to the caller, which has to catch
// it.
InvoicePrintSettings InvoicePrintSettings::read(Tdbmdl_f* dm) {
    auto t = [&](const char* column) {
        return settingsrow::text(dm, QString::fromLatin1(column)).trimmed();
    };
    InvoicePrintSettings s;
    // These seven values are positional: a column moved here would print under another supplier
    // field.
    s.supplier = PrintSupplier{t("my_saup"), t("my_name"),  t("my_daepyo"), t("my_add1"),
                               t("my_add2"), t("my_uptae"), t("my_jongmok")};
    s.top2 = t("se_top2");
    s.left2 = t("se_left2");
    s.texpaper = t("se_texpaper");
    s.taxPreview = t("se_taxpreview");
    s.sealUse = t("do_tax_yes_no");
    s.sealWidth = t("do_tax_width");
    s.sealHeight = t("do_tax_height");
    // The picture is read only when it is to be printed.
    if (s.sealUse == QStringLiteral("사용함"))
        s.seal = settingsrow::picture(dm, QStringLiteral("do_tax_stamp"));
    s.choices = PrintChoices::fromSettings(t("se_bun"), t("se_date"), t("se_memo_prn"));
    return s;
}

InvoicePrintForm::InvoicePrintForm(InvoicePrintModel model, const PrintMargins& margins,
                                   QString texpaper, InvoiceSeal seal)
    : model_(std::move(model)),
      margins_(margins),
      texpaper_(std::move(texpaper)),
      seal_(std::move(seal)) {}

QPageLayout InvoicePrintForm::page() const {
    return invoicePageLayout(margins_);
}

// The page comes from the caller rather than from margins_, so the same model can be composed for
// whichever page and pass the preview or printer asks for.
print::PrintedDocument InvoicePrintForm::layout(const QPageLayout& page, print::Pass pass) const {
    return composeInvoiceDocument(model_, page, pass, texpaper_, seal_);
}

// The layout callback holds this form by pointer, so the form must outlive the dialog; the dialog
// is local and run modally, which keeps it so.
void InvoicePrintForm::Preview(QWidget* parent) {
    print::PreviewDialog dlg(print::PassLayout([this](const QPageLayout& p, print::Pass pass) {
                                 return layout(p, pass);
                             }),
                             page(), parent);
    dlg.setWindowTitle(model_.kind == InvoiceKind::Tax ? QStringLiteral("세금계산서 미리보기")
                                                       : QStringLiteral("계산서 발행  미리보기"));
    dlg.setWindowState(Qt::WindowMaximized);
    ui::runModal(&dlg);
}

void InvoicePrintForm::Print() {
    print::printNow([this](const QPageLayout& p, print::Pass pass) { return layout(p, pass); },
                    page());
}

bool printInvoicePage(const InvoicePrintModel& model, const InvoicePrintSettings& settings,
                      bool preview, QWidget* parent) {
    // Margins first: a page whose margins cannot be read is not printed at all, rather than
    // printed without its data.
    QString error;
    // An empty result means that a margin could not be read, and error then holds the text to
    // show.
    const std::optional<PrintMargins> margins = printMargins(settings.top2, settings.left2, &error);
    if (!margins) {
        ui::error(error);
        return false;
    }
    QString notice;
    // A notice about the seal does not stop the page: it is shown and printing goes on with
    // whatever loadSeal returned.
    InvoiceSeal seal =
        loadSeal(settings.sealUse, settings.seal, settings.sealWidth, settings.sealHeight, &notice);
    if (!notice.isEmpty()) ui::information(notice);
    std::unique_ptr<InvoicePrintForm> form;
    if (model.kind == InvoiceKind::Tax)
        form = std::make_unique<TTax_p_f>(model, *margins, settings.texpaper, std::move(seal));
    else
        form = std::make_unique<TTaxE_p_f>(model, *margins, settings.texpaper, std::move(seal));
    // Both ways of output are inside the try, so a failed print from either ends in a message and
    // false.
    try {
        if (preview)
            form->Preview(parent);
        else
            form->Print();
    } catch (const std::exception& e) {
        // The print layer says in Korean what went wrong on its first line; what the system
        // said (a file's error) follows and goes to the details.
        const QString what = QString::fromUtf8(e.what());
        // Hangul syllables (U+AC00 to U+D7A3) in the first line decide what is shown. "프린터
        // 오류\naccess denied" shows "프린터 오류" with "access denied" as details; "access denied" alone
        // shows the general sentence with the whole text as details.
        const QString first = what.section(u'\n', 0, 0);
        const bool korean = std::any_of(first.begin(), first.end(), [](QChar c) {
            return c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3;
        });
        ui::error(korean ? first
                         : QStringLiteral("%1 인쇄하지 못했습니다.")
                               .arg(text::withParticle(model.kind == InvoiceKind::Tax
                                                           ? QStringLiteral("세금계산서")
                                                           : QStringLiteral("계산서"),
                                                       text::Particle::Object)),
                  korean ? what.section(u'\n', 1).trimmed() : what);
        return false;
    }
    // Waiting events are handled before returning, so other handlers may run inside this call; a
    // caller must not count on its state being untouched afterwards.
    QCoreApplication::processEvents();
    return true;
}

bool printStoredInvoice(Tdbmdl_f* dm, InvoiceKind kind, int key, QWidget* parent) {
    const QString what =
        kind == InvoiceKind::Tax ? QStringLiteral("세금계산서") : QStringLiteral("계산서");
    // Checked before any database read; negative keys are refused just like 0.
    if (key <= 0) {
        ui::error(InvoiceList(*dm, kind).noChoiceMessage());
        return false;
    }
    std::optional<InvoiceDraft> invoice;
    InvoicePrintSettings settings;
    // Invoice and settings are both read before anything is shown, so a database failure in either
    // leaves nothing half printed.
    try {
        invoice = InvoiceStore(*dm).load(kind, key);
        settings = InvoicePrintSettings::read(dm);
    } catch (const db::DbError& e) {
        ui::error(QStringLiteral("%1 읽지 못하여 인쇄하지 않았습니다.")
                      .arg(text::withParticle(what, text::Particle::Object)),
                  e.details());
        return false;
    }
    // An empty result without an exception means the invoice is gone, which gets its own message,
    // apart from a failed read.
    if (!invoice) {
        ui::error(QStringLiteral("선택한 %1 이미 삭제되어 인쇄할 수 없습니다. 목록을 다시 "
                                 "조회하십시오.")
                      .arg(text::withParticle(what, text::Particle::Subject)));
        return false;
    }
    return printInvoicePage(
        InvoicePrintModel::fromStored(*invoice, settings.choices, settings.supplier), settings,
        settings.preview(), parent);
}

namespace {
// The print settings, or nothing with the user told why.
std::optional<InvoicePrintSettings> printSettings(Tdbmdl_f* dm) {
    try {
        return InvoicePrintSettings::read(dm);
    } catch (const db::DbError& e) {
        ui::error(QStringLiteral("환경설정을 읽지 못하여 인쇄하지 않았습니다."), e.details());
        return std::nullopt;
    }
}

bool printRow(const InvoicePrintSettings& settings, InvoiceKind kind, const BatchPrintRow& row,
              bool preview, QWidget* parent) {
    return printInvoicePage(
        InvoicePrintModel::fromBatchRow(kind, row, settings.choices, settings.supplier), settings,
        preview, parent);
}
}  // namespace

bool printBatchRow(Tdbmdl_f* dm, InvoiceKind kind, const BatchPrintRow& row, bool preview,
                   QWidget* parent) {
    // Read afresh on each call, unlike InvoicePageOutput::printBatch, which keeps the settings for
    // a whole run.
    const std::optional<InvoicePrintSettings> settings = printSettings(dm);
    return settings && printRow(*settings, kind, row, preview, parent);
}

void InvoicePageOutput::print(const InvoicePrintRequest& request, QWidget* parent) {
    // The fallback to dbmdl_f is made at each call, not at construction, so this object can be
    // created before that global is set.
    const std::optional<InvoicePrintSettings> settings = printSettings(dm_ ? dm_ : dbmdl_f);
    if (settings)
        printInvoicePage(InvoicePrintModel::fromEntry(request, settings->supplier), *settings,
                         request.preview, parent);
}

bool InvoicePageOutput::printBatch(const BatchPrintRequest& request, QWidget* parent) {
    // Run 0 is never reused. For rows of runs 7, 7, 8, 0, 7 the settings are read at the first 7,
    // at 8, at 0 and at the last 7, since run 0 leaves no run remembered.
    if (request.run == 0 || request.run != settingsRun_) {
        // Forgotten before the read, so that after a failure no run matches the old settings and
        // the next row tries the read again.
        settingsRun_ = 0;
        const std::optional<InvoicePrintSettings> settings = printSettings(dm_ ? dm_ : dbmdl_f);
        if (!settings) return false;
        runSettings_ = *settings;
        settingsRun_ = request.run;
    }
    return printRow(runSettings_, request.kind, request.row, request.preview, parent);
}

}  // namespace invoices

// Adds only the type: the window title and the drawing follow the model's kind, so the caller must
// pair class and kind as printInvoicePage does.
TTax_p_f::TTax_p_f(invoices::InvoicePrintModel model, const invoices::PrintMargins& margins,
                   QString texpaper, invoices::InvoiceSeal seal)
    : InvoicePrintForm(std::move(model), margins, std::move(texpaper), std::move(seal)) {}

TTaxE_p_f::TTaxE_p_f(invoices::InvoicePrintModel model, const invoices::PrintMargins& margins,
                     QString texpaper, invoices::InvoiceSeal seal)
    : InvoicePrintForm(std::move(model), margins, std::move(texpaper), std::move(seal)) {}

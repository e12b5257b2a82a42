// The deal form's hand-overs: the statement print and the paper and electronic invoice forms,
// each after a save that succeeded.
#include <QCheckBox>
#include <QLineEdit>

#include "common/data/AsLoaded.h"
#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/deal/InvoiceMark.h"
#include "common/deal/InvoiceOpenRequest.h"
#include "common/deal/StatementPrinter.h"
#include "common/lookup/LookupRun.h"
#include "common/program/ProgramState.h"
#include "common/program/ProviderBranch.h"
#include "deals/Deal.h"
#include "deals/DealFormParts.h"
#include "platform/db/DbError.h"
#include "platform/db/Rows.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/MessageBox.h"

using namespace dealform;

deal::CustomerBlock TDeal_f::customerBlock() const {
    deal::CustomerBlock b;
    b.nick = edt_customer->text();
    b.name = edt_name->text();
    b.saupcode = med_saupcode->text();
    b.subcode = edt_subcode->text();
    b.daepyo = edt_daepyo->text();
    b.add1 = edt_add1->text();
    b.add2 = edt_add2->text();
    b.uptae = edt_uptae->text();
    b.jongmok = edt_jongmok->text();
    b.tel1 = edt_tel1->text();
    b.tel2 = edt_tel2->text();
    return b;
}

// The save of a hand-over: the common checks, then the save; the form goes on with the saved
// deal. A failed save has shown its message and hands nothing over.
bool TDeal_f::handOverSave() {
    if (!SaveDeal()) return false;
    deal.InputState = QStringLiteral("edt");
    deal.ContentEditCheck = false;
    deal.MaMemoEdit = deal.SuMemoEdit = deal.HaMemoEdit = false;
    deal.InvoiceCheckEdit = deal.TaxCheckEdit = false;
    typed_.take(enteredControls());
    return true;
}

void TDeal_f::ac_myungseExecute() {
    ui::runCompletion(this, completing_, [this] {
        if (!commonChecks()) return false;
        const bool wasTicked = chb_myung->isChecked();
        const bool wasEdited = deal.InvoiceCheckEdit;
        chb_myung->setChecked(true);
        // The mark is written also when nothing else of a loaded deal changed.
        if (!wasTicked) deal.InvoiceCheckEdit = true;
        if (!handOverSave()) {
            chb_myung->setChecked(wasTicked);
            deal.InvoiceCheckEdit = wasEdited;
            return false;
        }
        const int no = deal.MaSelectNO   ? deal.MaSelectNO
                       : deal.SuSelectNO ? deal.SuSelectNO
                                         : deal.HaSelectNO;
        // Nothing saved, nothing to print: an older SelectNO (the estimate a sale came from)
        // names no header of this deal.
        if (no == 0) {
            ui::information(QStringLiteral("저장된 거래가 없어 거래명세서를 출력하지 않습니다."));
            return true;
        }
        SelectNO = no;
        const QString failed =
            QStringLiteral("데이터 저장이나 거래명세서 출력을 완료하지 못했습니다.");
        try {
            statement::StatementRequest r;
            r.header = no;
            r.caller = kTag;
            r.preview = statement::previewPreferred();
            r.customer = customerBlock();
            const statement::StatementResult res = statement::printStatement(r, this);
            if (res.status == statement::StatementResult::Status::Failed)
                ui::error(failed + QStringLiteral("\n\n") + res.message, res.details);
        } catch (const std::exception& e) {
            ui::error(failed, db::details(e));
        }
        return true;
    });
}

void TDeal_f::rereadTax() {
    if (deal.MaSelectNO == 0) {
        chb_tax->setChecked(false);
    } else {
        const std::optional<db::Row> r =
            db::firstRow(*dbmdl_f->List_Transaction1,
                         QStringLiteral("select cs_tax from maechul_sum where cs_no = :no"),
                         {{QStringLiteral("no"), deal.MaSelectNO}});
        chb_tax->setChecked(r && r->text("cs_tax").trimmed() == QLatin1String("Y"));
    }
    // What the database holds is no change of the user's.
    deal.tax = chb_tax->isChecked();
    typed_.take(enteredControls());
}

void TDeal_f::openInvoiceForm(const QString& className, const QString& caption) {
    invoice::InvoiceOpenRequest r;
    r.frm = programState().frm;
    r.click = programState().click;
    r.date = dte_date->text();
    const QString k = mae_gerae;
    r.side = k == u"B" || k == u"C" ? invoice::Side::Purchase : invoice::Side::Sales;
    r.goodsKind = k;
    r.cs_no = deal.MaSelectNO;
    r.cu_no = cu_no;
    r.customer = customerBlock();
    for (const deals::GoodsLine& l : deal.goods) r.lines << deals::invoiceLineOf(l);
    if (!invoice::runInvoiceForm(className, r, this))
        ui::information(QStringLiteral("[%1] 창은 아직 사용할 수 없습니다.").arg(caption));
}

// The invoice actions: the save, then the opening of the invoice form (or of the settings a
// provider needs), then the re-reading of the goods header's invoice mark.
void TDeal_f::invoiceHandOver(bool exempt, const std::function<void()>& open) {
    ui::runCompletion(this, completing_, [this, exempt, &open] {
        if (!commonChecks() || !handOverSave()) return false;
        try {
            {
                // The invoice marks the goods header on the form's behalf: the form then holds
                // the deal as the invoice left it, and its next save is no false refusal.
                const data::HandBack::Listen listen;
                open();
                for (deals::DealDraft::LoadedHeader& h : deal.loaded)
                    h.stamp = data::HandBack::follow(deal::headerTables().header, h.no, h.stamp);
            }
            rereadTax();
        } catch (const std::exception& e) {
            ui::error(
                exempt ? QStringLiteral("데이터 저장이나 계산서 출력을 완료하지 못했습니다.")
                       : QStringLiteral("데이터 저장이나 세금계산서 출력을 완료하지 못했습니다."),
                db::details(e));
        }
        return true;
    });
}

void TDeal_f::paperInvoice(bool exempt) {
    invoiceHandOver(exempt, [this, exempt] {
        programState().frm = kTag;
        programState().click = QStringLiteral("button");
        openInvoiceForm(exempt ? invoice::kExemptForm : invoice::kTaxForm,
                        exempt ? QStringLiteral("종이계산서") : QStringLiteral("종이세금계산서"));
    });
}

void TDeal_f::electronicInvoice(bool exempt) {
    invoiceHandOver(exempt, [this, exempt] {
        provider::Openers open;
        open.invoice = [this, exempt](const QString& className) {
            programState().frm = kTag;
            openInvoiceForm(className, exempt ? QStringLiteral("전자계산서")
                                              : QStringLiteral("전자세금계산서"));
        };
        open.settings = [this](const QString& className) {
            if (lookup::run(className, this)) return;
            const QString caption =
                className == u"Tsmileedi_setting_f"  ? QStringLiteral("[SmileEDI] 사용 설정")
                : className == u"Thiworks_setting_f" ? QStringLiteral("[Hiworks] 연동 설정")
                                                     : QStringLiteral("[환경설정]");
            ui::information(QStringLiteral("%1 창은 아직 사용할 수 없습니다.").arg(caption));
        };
        provider::issueElectronic(dbmdl_f, exempt,
                                  exempt ? provider::exemptTexts() : provider::taxTexts(), open);
    });
}

void TDeal_f::ac_taxExecute() {
    paperInvoice(false);
}
void TDeal_f::ac_bilExecute() {
    paperInvoice(true);
}
void TDeal_f::ac_tax_ediExecute() {
    electronicInvoice(false);
}
void TDeal_f::ac_bil_ediExecute() {
    electronicInvoice(true);
}

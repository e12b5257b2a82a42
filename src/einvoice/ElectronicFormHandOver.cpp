// What the electronic invoice form takes over when it opens: the opener's request with its
// customer, lines and totals.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <algorithm>

#include "common/data/SettingValue.h"
#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/lookup/LookupRun.h"
#include "common/money/LineAmounts.h"
#include "common/program/ProgramState.h"
#include "common/program/UserInfoCheck.h"
#include "common/window/ListRead.h"
#include "einvoice/ElectronicForm.h"
#include "einvoice/ElectronicFormParts.h"
#include "einvoice/ElectronicIssue.h"
#include "einvoice/FormRules.h"
#include "invoices/InvoiceModel.h"
#include "invoices/InvoiceNumbering.h"
#include "platform/db/DbError.h"
#include "platform/db/Rows.h"
#include "platform/einvoice/HiworksBillApi.h"
#include "platform/einvoice/SmileEdiAgent.h"
#include "platform/os/OpenUrl.h"
#include "platform/text/CodePage.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/NumberBox.h"
#include "platform/ui/Widgets.h"

namespace einvoice {

using money::Decimal3;
using money::Won;

// Runs in stages, each ending early when the opener brings nothing more: the date and number for
// the menu, then the recipient, then the lines and totals. Every exit takes the snapshot last, so
// that what was filled in here belongs to the starting state and not to the clerk's typing.
void TElectronicInvoice_f::openFromRequest() {
    invoice::InvoiceOpenRequest r = invoice::takeRequest();
    if (r.frm.isEmpty()) r.frm = programState().frm;
    const bool deal = r.frm == QLatin1String("Deal");
    const bool dealLedger = r.frm == QLatin1String("DealManagement");
    const bool periodLedger = r.frm == QLatin1String("PeriodManagement");
    const bool menu = r.frm == QLatin1String("main");
    // Set before the opener is examined, so the early exits leave the choice open. Only
    // handed-over lines lock it further down.
    setTrade(0, true);
    if (!deal && !dealLedger && !periodLedger && !menu) {
        takeSnapshot();
        return;
    }
    ClearRecipientAndItems();
    QDate date;
    if (deal)
        date = QDate::fromString(r.date, QStringLiteral("yyyy-MM-dd"));
    else if (menu)
        date = QDate::currentDate();
    else
        date = workingDate();
    {
        // With the date box's signals held back, setting the date triggers nothing by itself. The
        // number and the months are brought into line by the two calls below, which need the new
        // date in place. An unparsable deal date leaves the box empty.
        const QSignalBlocker block(dte_date);
        dte_date->setDate(date.isValid() ? std::optional<QDate>(date) : std::nullopt);
    }
    ReadIssueNumber();
    setMonths();
    if (menu) {
        takeSnapshot();
        return;
    }
    // Any other kind, an empty one included, means the request carries no usable lines: the form
    // then opens with the recipient alone.
    const bool goods =
        r.goodsKind == u"A" || r.goodsKind == u"B" || r.goodsKind == u"C" || r.goodsKind == u"D";
    // A ledger without a chosen deal header opens with no deal and no customer.
    const bool noHeader = periodLedger && r.date.isEmpty() && r.cs_no == 0;
    if (!noHeader) {
        // Must precede fillRecipient, which looks the customer up by this member and not by the
        // request's number.
        cu_no = r.cu_no;
        fillRecipient(r);
    }
    if (!goods) {
        takeSnapshot();
        return;
    }
    // Kinds B and C select index 1, A and D index 0. The choice is disabled because the lines
    // handed over already decide it.
    setTrade(r.goodsKind == u"B" || r.goodsKind == u"C" ? 1 : 0, false);
    // A provisional cover of the whole deal, for example {12} for deal 12. It stands, together
    // with the request's own lines, unless takeFree below returns something narrower.
    if (r.cs_no > 0) cover.headers = {r.cs_no};
    // What of the deal no invoice covers yet, as the file holds it: exactly that is sent, and
    // refused before a number is claimed once the deal changed since.
    QList<invoice::InvoiceLine> taken = r.lines;
    QString leftOut;
    if (r.cs_no > 0) {
        deal::FreeOfDeal free;
        listread::guarded(QStringLiteral("거래 내역"), [&] {
            free = deal::freeOfDeal(*dbmdl_f, r.cs_no, QStringLiteral("IOZNE"), true);
        });
        // Lines, cover and notice are replaced together, so the cover describes the lines shown.
        // The exempt forms ask with "N", the tax forms with "IO".
        if (const auto t = invoices::InvoiceModel::takeFree(
                free, r.cs_no,
                v_.exempt ? invoices::InvoiceKind::Exempt : invoices::InvoiceKind::Tax,
                v_.exempt ? QStringLiteral("N") : QStringLiteral("IO"))) {
            taken = t->lines;
            cover = t->cover;
            leftOut = invoices::InvoiceModel::leftOutNotice(t->leftOut);
        }
    }
    // An empty date box yields a null QDate, whose month and day are both 0.
    const QDate d = dte_date->date().value_or(QDate());
    GatheredLines g = gatherLines(taken, v_.exempt, deal, twoDigits(d.month()), twoDigits(d.day()));
    if (!leftOut.isEmpty()) g.notice = g.notice.isEmpty() ? leftOut : g.notice + u'\n' + leftOut;
    invoices::InvoiceLinePick pick;
    invoices::InvoiceModel shaper(v_.exempt ? invoices::InvoiceKind::Exempt
                                            : invoices::InvoiceKind::Tax);
    shaper.handgum = g.supply;
    shaper.handvat = g.vat;
    shaper.handsum = g.supply;
    shaper.fillLines(g.lines, settingOrEmpty(QStringLiteral("se_bring")));
    // The form has exactly four rows, so only the shaper's first four lines are copied. The totals
    // below come from the gathered lines and are not added up from these rows.
    for (int i = 0; i < 4; ++i) {
        const invoices::ModelLine& m = shaper.lines[size_t(i)];
        Line& l = lines[size_t(i)];
        l.day->setText(m.il);
        l.product->setText(m.product);
        l.gukuk->setText(m.gukuk);
        l.su->setValue(m.su);
        l.dan->setValue(m.dan);
        l.won->setValue(m.supply);
        if (l.tax) l.tax->setValue(m.vat);
        l.bigo->clear();
    }
    ced_handgum->setValue(g.supply);
    if (ced_handvat) ced_handvat->setValue(g.vat);
    if (ced_handsum) ced_handsum->setValue(g.total);
    if (!g.notice.isEmpty()) ui::information(g.notice);
    takeSnapshot();
    // Needed beside the snapshot, which already contains the filled lines and so shows no change.
    // One row with a product name is enough; a name of blanks does not count.
    handedOver_ = std::any_of(lines.begin(), lines.end(),
                              [](const Line& l) { return !l.product->text().trimmed().isEmpty(); });
}

void TElectronicInvoice_f::fillRecipient(const invoice::InvoiceOpenRequest& r) {
    // Without a customer number only the deal ledger can go on, since its request carries the
    // customer's details itself.
    if (cu_no <= 0 && r.frm != QLatin1String("DealManagement")) return;
    std::optional<db::Row> row;
    try {
        if (cu_no > 0)
            row = db::firstRow(
                *dbmdl_f->List_Transaction1,
                QStringLiteral("select cu_saupcode, cu_subcode, cu_name, cu_daepyo, cu_cadd1, "
                               "cu_cadd2, cu_uptae, cu_jongmok, cu_cudamdang, cu_email, "
                               "cu_handphon, cu_cudamdang2, cu_email2, cu_handphon2 from customer "
                               "where cu_no = :no"),
                {{QStringLiteral("no"), cu_no}});
    } catch (const std::exception& e) {
        // The method continues after the message with no row, so fields taken from the file are
        // set blank for manual entry.
        ui::error(db::userText(QStringLiteral("거래처를 읽지 못했습니다. 공급받는자를 직접 "
                                              "입력하시오."),
                               e),
                  db::details(e));
    }
    auto col = [&](const char* name) {
        return row ? row->text(QString::fromLatin1(name)).trimmed() : QString();
    };
    if (r.frm == QLatin1String("DealManagement")) {
        // What the ledger's customer panel shows, edits not yet saved included.
        const deal::CustomerBlock& c = r.customer;
        edt_Rconumber->setText(dashedNumber(c.saupcode));
        edt_Rsconumber->setText(c.subcode);
        ced_Rconame->setText(c.name);
        edt_Rceo->setText(c.daepyo);
        edt_Raddress->setText(c.add1 + u' ' + c.add2);
        edt_Rcondition->setText(c.uptae);
        edt_Ritem->setText(c.jongmok);
    } else {
        edt_Rconumber->setText(dashedNumber(col("cu_saupcode")));
        edt_Rsconumber->setText(col("cu_subcode"));
        ced_Rconame->setText(col("cu_name"));
        edt_Rceo->setText(col("cu_daepyo"));
        edt_Raddress->setText(col("cu_cadd1") + u' ' + col("cu_cadd2"));
        edt_Rcondition->setText(col("cu_uptae"));
        edt_Ritem->setText(col("cu_jongmok"));
    }
    // The contacts come from the customer file for every opener, the deal ledger included. With no
    // customer number they are therefore emptied.
    edt_Remail1->setText(col("cu_email"));
    edt_Rpename1->setText(col("cu_cudamdang"));
    edt_Rtel1->setText(col("cu_handphon"));
    edt_Remail2->setText(col("cu_email2"));
    edt_Rpename2->setText(col("cu_cudamdang2"));
    edt_Rtel2->setText(col("cu_handphon2"));
    // The two boxes exist together or not at all, so testing the first covers both. A contact is
    // ticked only when it has an e-mail address.
    if (cb_RTperson1) {
        cb_RTperson1->setChecked(!edt_Remail1->text().isEmpty());
        cb_RTperson2->setChecked(!edt_Remail2->text().isEmpty());
    }
}

}  // namespace einvoice

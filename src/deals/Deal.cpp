/*
 * Runs the entry form of a deal made of up to three parts: goods, settlement and discount.
 * FormShow empties everything and fills the form from a blank request, a stored deal, or an
 * estimate or purchase order. The lines live in the draft deal and the grids are redrawn from it,
 * while the header fields stay in their boxes until SaveDeal copies them into the draft and hands
 * it to DealStore. The snapshot typed_, taken once the form is filled, is what unsaved() compares
 * against. saved_ and mayBeStored_ remember until the form closes that its opener must re-read its
 * list.
 */
#include "deals/Deal.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "common/code/BusinessNumberBox.h"
#include "common/data/AsLoaded.h"
#include "common/data/CommitOutcome.h"
#include "common/data/EntryInDoubt.h"
#include "common/data/SettingValue.h"
#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/deal/DealKind.h"
#include "common/deal/InvoiceCover.h"
#include "common/deal/InvoiceMark.h"
#include "common/deal/InvoiceOpenRequest.h"
#include "common/deal/StatementPrinter.h"
#include "common/grid/GridColumns.h"
#include "common/lookup/CustomerQuery.h"
#include "common/lookup/LookupRun.h"
#include "common/money/LineAmounts.h"
#include "common/program/ProgramState.h"
#include "common/program/ProviderBranch.h"
#include "common/window/ListRead.h"
#include "deals/DealFormParts.h"
#include "deals/DealStore.h"
#include "deals/GoodsEntry.h"
#include "platform/db/DbError.h"
#include "platform/db/Rows.h"
#include "platform/money/Rounding.h"
#include "platform/os/OpenUrl.h"
#include "platform/text/CodePage.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/NumberBox.h"

TDeal_f* Deal_f = nullptr;

using namespace dealform;

namespace {

// Serves settlement and discount kinds as well as goods; an unknown kind gives an empty word.
QString goodsWord(const QString& kind) {
    const deal::Kind* k = deal::kind(kind);
    return k ? k->totalsWord : QString();
}

}  // namespace

// Withdraws the form from every picker that may hold it as a target, so that no pick is delivered
// to a destroyed form. Goods lines are registered under several tags, hence the loop.
TDeal_f::~TDeal_f() {
    customerlookup::unregisterTarget(kTag, this);
    employeelookup::unregisterTarget(kTag, this);
    booklookup::unregisterTarget(kTag, this);
    for (const QString& t : kGoodsTags) goodslinelookup::unregisterTarget(t, this);
    // Cleared only while it still points here, so that the pointer to another form survives.
    if (Deal_f == this) Deal_f = nullptr;
}

// Makes Enter walk through the entry boxes: quantity to unit price, unit price to saving the goods
// line, line total to its save button, and a settlement or discount amount to saving its row.
// These keys are consumed, because a QDialog would otherwise take Enter as a press of its default
// button.
bool TDeal_f::eventFilter(QObject* o, QEvent* e) {
    if (e->type() != QEvent::KeyPress) return QDialog::eventFilter(o, e);
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return QDialog::eventFilter(o, e);
    if (o == dte_date->lineEdit()) {
        // A date that cannot be taken keeps the cursor in its box; the key is consumed either way.
        if (dte_date->commitText()) focusFirstBox();
        return true;
    }
    if (o == cmb_hal_jong) {
        focusNextChild();
        return true;
    }
    auto* box = qobject_cast<ui::NumberBox*>(o);
    if (!box) return QDialog::eventFilter(o, e);
    // Text that is no valid number stays in the box with the cursor, and none of the steps below
    // run.
    if (!box->commitText()) return true;
    if (box == ced_salesu)
        ced_saledan->setFocus();
    else if (box == ced_saledan)
        ac_sav_maExecute();
    else if (box == ced_salesum)
        ac_sav_mae->setFocus();
    else if (box == ced_won)
        ac_sav_suExecute();
    else if (box == ced_hal_won)
        ac_sav_halExecute();
    // A number box outside this chain commits its text and also swallows the key.
    return true;
}

// The rejection is queued so that it runs from the event loop after the show has finished, not in
// the middle of the dialog's own show event.
void TDeal_f::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A deal that could not be opened closes as soon as it is shown.
    if (!opened_) QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

// ---- opening

bool TDeal_f::FormShow(const deal::DealRequest& r) {
    // The request's click decides the path: "button" starts a blank deal, "grid" opens a stored
    // one, and "mae_new" and "bal_new" make a sale or a purchase from a source document. False is
    // returned only when the stored deal is gone. The clearing calls come first because they empty
    // the draft as well as the boxes and would wipe anything loaded before them.
    loading_ = true;
    setWindowTitle(QApplication::applicationDisplayName());
    pnl_discount->hide();
    cmb_tax->setCurrentIndex(0);
    ResetDealState();
    ClearCustomer();
    ClearEmployee();
    ClearGoodsPart();
    ClearSettlementPart();
    ClearDiscountPart();
    pnl_statement->hide();

    const QString& op = programState().op_frm;
    click = r.click;
    gkind = r.gkind;
    mae_gerae = r.mae_gerae;
    su_gerae = r.su_gerae;
    hal_gerae = r.hal_gerae;
    // Must follow ClearCustomer, which sets cu_no to 0; LoadCustomer looks the customer up by this
    // number.
    cu_no = r.cu_no;
    SelectNO = r.SelectNO;
    requestNo_ = r.SelectNO;
    if (click == u"mae_new") {
        mae_gerae = QStringLiteral("A"), su_gerae = QStringLiteral("E");
        hal_gerae = QStringLiteral("G");
    } else if (click == u"bal_new") {
        mae_gerae = QStringLiteral("B"), su_gerae = QStringLiteral("F");
        hal_gerae = QStringLiteral("H");
    }
    // Settled before anything tests for a return or looks up captions, as both go by the goods
    // kind.
    if (mae_gerae.isEmpty()) mae_gerae = QStringLiteral("A");
    setNumberFormats();

    const QDate today = workingDate();
    QWidget* focus = nullptr;
    if (click == u"button") {
        dte_date->setDate(today);
        // From this opener the request's customer is dropped and the cursor waits in the customer
        // box.
        if (op == u"PeriodManagement") {
            cu_no = 0;
            showTabOf(gkind);
            focus = edt_customer;
        } else if (cu_no != 0) {
            // Must come first: it sets cuDaNo_ and cuBoNo_, which the next two calls read.
            LoadCustomer();
            LoadCustomerEmployee(cuDaNo_);
            LoadCustomerBook(cuBoNo_);
            showTabOf(gkind);
            if (pcl_list->currentWidget() == Tab_Hal) focus = ced_hal_won;
        } else {
            showTabOf(gkind);
        }
    } else if (click == u"grid") {
        std::optional<deals::DealDraft> saved = deals::DealStore(dbmdl_f).load(SelectNO);
        if (!saved) {
            // This way out skips the end of the method, so the flag is released here.
            loading_ = false;
            ui::information(QStringLiteral(
                "선택한 거래를 찾을 수 없습니다. 다른 사용자가 삭제했을 수 있습니다.\n\n"
                "거래 목록을 다시 조회하시오."));
            return false;
        }
        deal = *saved;
        // A customer number in the request takes precedence over the one stored with the deal.
        if (cu_no == 0) cu_no = deal.cu_no;
        dte_date->setDate(ui::parseDate(deal.date));
        LoadCustomer();
        // The code and name stored with the deal replace the ones LoadCustomer has just shown from
        // the customer's present record, so these lines must stay after it.
        edt_cucode->setText(deal.cucode);
        edt_customer->setText(deal.cunick);
        edt_customer->setCursorPosition(0);
        da_no = deal.da_no;
        edt_dacode->setText(deal.dacode);
        edt_damdang->setText(deal.daname);
        // Code and name come from the deal; only the telephone number is read from the employee's
        // record.
        edt_da_hand->setText(deals::DealStore(dbmdl_f).employeeHand(da_no));
        LoadCustomerBook(cuBoNo_);
        // The stored kinds replace those of the request, so captions and tabs follow the deal
        // itself.
        mae_gerae = deal.mae_gerae;
        su_gerae = deal.su_gerae;
        hal_gerae = deal.hal_gerae;
        edt_maememo->setText(deal.maMemo);
        edt_sumemo->setText(deal.suMemo);
        edt_halmemo->setText(deal.haMemo);
        chb_myung->setChecked(deal.myung);
        chb_tax->setChecked(deal.tax);
        // Each part has its own header number, so the number that was clicked tells which tab to
        // open. If SelectNO is 812 and SuSelectNO is 812, the settlement tab comes up; a number
        // matching neither money part opens the goods tab.
        if (SelectNO == deal.SuSelectNO) {
            pcl_list->setCurrentWidget(Tab_Su);
            focus = edt_books;
        } else if (SelectNO == deal.HaSelectNO) {
            pcl_list->setCurrentWidget(Tab_Hal);
            focus = cmb_hal_jong;
        } else {
            pcl_list->setCurrentWidget(Tab_Mae);
        }
    } else if (click == u"mae_new" || click == u"bal_new") {
        dte_date->setDate(today);
        pcl_list->setCurrentWidget(Tab_Mae);
        // Must run before takeSourceLines, which uses the document's recipient only if this call
        // left the customer code empty.
        LoadCustomer();
        takeSourceLines(r);
        LoadCustomerBook(cuBoNo_);
    }
    deal.click = click;
    // A statement sets SelectNO to the header it printed; the estimate or order that a sale or
    // purchase came from stays the one the form was opened with.
    deal.SelectNO = click == u"mae_new" || click == u"bal_new" ? requestNo_ : SelectNO;
    deal.mae_gerae = mae_gerae;
    deal.su_gerae = su_gerae;
    deal.hal_gerae = hal_gerae;
    showParts();
    setCaptions();
    loading_ = false;
    // Taken only when every box and grid is filled, so that loaded content does not count as
    // typed.
    typed_.take(enteredControls());
    if (focus)
        focus->setFocus();
    else
        focusFirstBox();
    return true;
}

// The customer, employee and lines of the estimate or purchase order the deal is made from.
void TDeal_f::takeSourceLines(const deal::DealRequest& r) {
    // Both queries rename their columns to the same names, so the code below reads an estimate and
    // a purchase order alike.
    const bool estimate = r.click == u"mae_new";
    const auto head = db::firstRow(
        *dbmdl_f->List_Transaction1,
        estimate ? QStringLiteral("select es_cucode cucode, es_susin susin, es_da_no da_no, "
                                  "es_dacode dacode, es_damdang daname, es_handphon hand "
                                  "from estimate where es_no = :no")
                 : QStringLiteral("select ba_cucode cucode, ba_susin susin, ba_da_no da_no, "
                                  "ba_dacode dacode, ba_damdang daname, ba_handphon hand "
                                  "from balju where ba_no = :no"),
        {{QStringLiteral("no"), r.SelectNO}});
    if (head) {
        // The deal names its customer as every other deal of his does: by his own code and name.
        // The document's recipient copy (cut to its own width, often a department's wording)
        // stays on the document; it stands in only when the customer is no longer there.
        if (edt_cucode->text().isEmpty()) {
            edt_cucode->setText(head->text("cucode"));
            edt_customer->setText(head->text("susin"));
            edt_customer->setCursorPosition(0);
        }
        da_no = int(head->integer("da_no"));
        edt_dacode->setText(head->text("dacode"));
        edt_damdang->setText(head->text("daname"));
        edt_da_hand->setText(head->text("hand"));
    } else {
        ClearEmployee();
    }
    deal.goods.clear();
    // When the opener offers no source lines, the deal starts with an empty goods part.
    if (deal::DealSourceLines* source = deal::source(programState().op_frm)) {
        // The amounts are taken over as the source line states them, not worked out again from
        // quantity and price. edno keeps the number of the source line with the new one.
        for (const deal::DealSourceLine& s : source->tickedLines()) {
            GoodsLine l;
            l.edno = s.EDNO;
            l.prno = s.pr_no;
            l.code = s.pr_code;
            l.pummyung = s.pummyung;
            l.gukuk = s.gukuk;
            l.danwi = s.danwi;
            l.su = Decimal3::fromDouble(s.su);
            l.dan = Decimal3::fromDouble(s.dan);
            l.gum = Won::fromDouble(s.gum);
            l.vat = Won::fromDouble(s.vat);
            l.sum = Won::fromDouble(s.sum);
            l.prvat = s.vatKind;
            deal.goods.push_back(l);
        }
    }
}

void TDeal_f::ResetDealState() {
    deal = deals::DealDraft();
    edt_discount->setText(settingsrow::text(dbmdl_f, QStringLiteral("ki_discount")));
    pnl_discount->hide();
    // The earlier value is put back instead of false, because FormShow calls this while its own
    // loading is still going on.
    const bool was = loading_;
    loading_ = true;
    chb_myung->setChecked(false);
    chb_tax->setChecked(false);
    loading_ = was;
}

void TDeal_f::ClearCustomer() {
    cu_no = 0;
    clas = QStringLiteral("A");
    LastJan = safewon = 0;
    // Zeroed so that a LoadCustomer that finds nobody leaves no employee or account number of the
    // previous customer behind.
    cuBoNo_ = cuDaNo_ = 0;
    for (QLineEdit* e :
         {edt_customer, edt_cucode, edt_cudamdang, edt_tel1, edt_tel2, edt_handphon, med_saupcode,
          edt_subcode, edt_name, edt_daepyo, edt_uptae, edt_jongmok, edt_add1, edt_add2})
        e->clear();
    code::showBusinessNumber(med_saupcode, QString());
    setLastJan(0);
    edt_safewon->setText(QStringLiteral("0"));
}

void TDeal_f::ClearEmployee() {
    da_no = 0;
    edt_dacode->clear();
    edt_damdang->clear();
    edt_da_hand->clear();
}

// Empties the draft's goods part together with its grid and entry boxes. With MaSelectNO at 0 the
// part counts as having no stored header, which carriedOverToFree also tests.
void TDeal_f::ClearGoodsPart() {
    deal.MaSelectNO = 0;
    MaDelLine = 0;
    deal.MaMemoEdit = deal.InvoiceCheckEdit = deal.TaxCheckEdit = false;
    deal.goods.clear();
    showGoods();
    ClearGoodsEntry();
    edt_maememo->clear();
}

// The settlement counterpart of ClearGoodsPart: the rows are cleared before showSettlements, so
// the grid and its total are redrawn empty.
void TDeal_f::ClearSettlementPart() {
    deal.SuSelectNO = 0;
    SuDelLine = 0;
    deal.SuMemoEdit = false;
    deal.settlements.clear();
    showSettlements();
    ClearSettlementEntry();
    edt_sumemo->clear();
}

void TDeal_f::ClearDiscountPart() {
    deal.HaSelectNO = 0;
    HaDelLine = 0;
    deal.HaMemoEdit = false;
    deal.discounts.clear();
    // Redraws from the list just emptied, which also brings the total box back to the draft's
    // total.
    showDiscounts();
    ClearDiscountEntry();
    edt_halmemo->clear();
}

void TDeal_f::ClearGoodsEntry() {
    // Saved and restored because this runs both inside a load and on its own from
    // ac_add_maExecute.
    const bool was = loading_;
    loading_ = true;
    for (QLineEdit* e : {edt_code, edt_pummyung, edt_gukuk, edt_danwi}) e->clear();
    ced_salesu->setValue(Decimal3());
    ced_saledan->setValue(Decimal3());
    for (ui::MoneyBox* b : {ced_salegum, ced_salevat, ced_salesum}) b->setValue(Won());
    loading_ = was;
    pr_no = 0;
    MaContentInputState = QStringLiteral("ins");
    // The emptied boxes become the reference, so ac_add_maExecute asks only about what was typed
    // after this point.
    goodsEntry_.take(goodsEntryControls());
}

// ClearGoodsEntry takes its snapshot of this list and ac_add_maExecute compares against the same
// one; two differing lists would make the comparison meaningless.
QList<QWidget*> TDeal_f::goodsEntryControls() const {
    return {edt_code,    edt_pummyung, edt_gukuk,   edt_danwi,  ced_salesu,
            ced_saledan, ced_salegum,  ced_salevat, ced_salesum};
}

void TDeal_f::ac_add_maExecute() {
    if (goodsEntry_.differs(goodsEntryControls()) &&
        !ui::confirm(QStringLiteral("입력 중인 품목을 저장하지 않았습니다.\n"
                                    "입력한 내용을 지우고 새 품목을 입력하시겠습니까?"))) {
        // A refusal leaves the typed line untouched and puts the cursor back into it.
        focusGoodsEntry();
        return;
    }
    ClearGoodsEntry();
    focusGoodsEntry();
}

// The account's number is cleared with its texts, so no invisible account stays selected. When a
// form opens on a customer, LoadCustomerBook fills these boxes again afterwards.
void TDeal_f::ClearSettlementEntry() {
    bo_no = 0;
    edt_bookscode->clear();
    edt_books->clear();
    ced_won->setValue(Won());
    SuContentInputState = QStringLiteral("ins");
}

void TDeal_f::ClearDiscountEntry() {
    cmb_hal_jong->setCurrentIndex(0);
    ced_hal_won->setValue(Won());
    HaContentInputState = QStringLiteral("ins");
}

void TDeal_f::setLastJan(double v) {
    LastJan = v;
    edt_lastjan->setText(Won::fromDouble(v).toText());
    QPalette p = edt_lastjan->palette();
    // The colour is set on every call, so a box that showed -1,500 in red turns black again for a
    // balance of zero or more.
    p.setColor(QPalette::Text, v < 0 ? Qt::red : Qt::black);
    edt_lastjan->setPalette(p);
}

void TDeal_f::LoadCustomer() {
    const auto row = customerlookup::read(*dbmdl_f->List_Transaction1, cu_no);
    // Nothing is touched when the customer is not found; FormShow relies on the boxes then being
    // empty from ClearCustomer.
    if (!row) return;
    clas = row->cu_class.isEmpty() ? QStringLiteral("A") : row->cu_class;
    safewon = row->cu_safewon;
    edt_customer->setText(row->cu_nick);
    edt_customer->setCursorPosition(0);  // a name cut by its box shows its start
    edt_cucode->setText(row->cu_code);
    edt_cudamdang->setText(row->cu_cudamdang);
    edt_tel1->setText(row->cu_tel1);
    edt_tel1->setCursorPosition(0);
    edt_tel2->setText(row->cu_tel2);
    edt_handphon->setText(row->cu_handphon);
    edt_safewon->setText(Won::fromDouble(row->cu_safewon).toText());
    setLastJan(row->cu_nowwon);
    code::showBusinessNumber(med_saupcode, row->cu_saupcode);
    edt_name->setText(row->cu_name);
    edt_daepyo->setText(row->cu_daepyo);
    edt_add1->setText(row->cu_cadd1);
    edt_add2->setText(row->cu_cadd2);
    edt_uptae->setText(row->cu_uptae);
    edt_jongmok->setText(row->cu_jongmok);
    // Only remembered here. The caller decides whether to show this employee, since a stored deal
    // brings its own.
    cuDaNo_ = row->cu_da_no;
    cuBoNo_ = row->cu_bo_no;
    // Only under this setting does the customer's own tax letter apply; otherwise each deal starts
    // with "I", the first entry of the combo box.
    if (settingsrow::text(dbmdl_f, QStringLiteral("ki_vat_order")) == u"거래처") {
        cutax = row->cu_tax;
        ApplyTaxType();
    } else {
        cutax = QStringLiteral("I");
        cmb_tax->setCurrentIndex(0);
    }
}

// A failed read is treated like a missing employee: the boxes are cleared and the form still
// opens. That is acceptable because commonChecks does not demand an employee.
void TDeal_f::LoadCustomerEmployee(int daNo) {
    try {
        const auto r = db::firstRow(*dbmdl_f->List_Transaction1,
                                    QStringLiteral("select da_no, da_code, da_name, da_hand from "
                                                   "damdang where da_no = :no"),
                                    {{QStringLiteral("no"), daNo}});
        if (!r) {
            ClearEmployee();
            return;
        }
        da_no = int(r->integer("da_no"));
        edt_dacode->setText(r->text("da_code"));
        edt_damdang->setText(r->text("da_name"));
        edt_da_hand->setText(r->text("da_hand"));
    } catch (const std::exception&) {
        ClearEmployee();
    }
}

void TDeal_f::LoadCustomerBook(int boNo) {
    try {
        // Only a found account returns early. A missing one and a failed read both fall through to
        // the clearing at the end.
        if (const auto b = deals::DealStore(dbmdl_f).book(boNo)) {
            bo_no = b->bo_no;
            edt_bookscode->setText(b->bo_code);
            edt_books->setText(b->bo_name);
            return;
        }
    } catch (const std::exception&) {
    }
    bo_no = 0;
    edt_bookscode->clear();
    edt_books->clear();
}

void TDeal_f::ApplyTaxType() {
    static const QString letters = QStringLiteral("IONZE");
    // The letter's position is the combo index: "I" gives 0, "N" gives 2 and "E" gives 4. The
    // length test is needed because indexOf would find an empty text at 0 and "ON" at 1. Anything
    // unknown selects the first entry.
    const int i = cutax.size() == 1 ? int(letters.indexOf(cutax)) : -1;
    cmb_tax->setCurrentIndex(i < 0 ? 0 : i);
}

void TDeal_f::setNumberFormats() {
    const int su = decimalsSetting(settingsrow::text(dbmdl_f, QStringLiteral("ki_sosu_su")));
    const int dan = decimalsSetting(settingsrow::text(dbmdl_f, QStringLiteral("ki_sosu_dan")));
    // A negative result from the setting means no decimals.
    suDecimals_ = su < 0 ? 0 : su;
    danDecimals_ = dan < 0 ? 0 : dan;
    ced_salesu->setDecimals(suDecimals_);
    ced_saledan->setDecimals(danDecimals_);
    ui::GridData& g = maGrid1->data();
    // The columns get their formats before the footer is built, because each footer sum copies the
    // format of its column.
    numberColumn(g, gSu, suDecimals_);
    numberColumn(g, gDan, danDecimals_);
    std::vector<ui::SummaryItem> footer;
    ui::SummaryItem count;
    count.column = gName;
    count.kind = ui::SummaryKind::Count;
    count.format = ui::NumberFormat::fixed(QStringLiteral("format_0"), 0);
    footer.push_back(count);
    // A unit price has no total: the footer sums quantities and amounts only.
    for (int c : {gSu, gGum, gVat, gSum}) {
        ui::SummaryItem s;
        s.column = c;
        s.format = g.column(c).format;
        footer.push_back(s);
    }
    g.setFooterSummaries(footer);
    maGrid1->applyArrangement();
    suGrid1->data().setFooterSummaries({});
    suGrid1->applyArrangement();
    haGrid1->applyArrangement();
}

// ---- showing the parts

void TDeal_f::showGoods() {
    // Rebuilds the whole grid from the draft, in the order of deal.goods, so any change to the
    // lines must be made in the draft first; one made only in the grid is lost at the next call.
    // The ids, product numbers and source line numbers travel along in columns of their own.
    ui::GridData& g = maGrid1->data();
    g.beginUpdate();
    g.setRecordCount(0);
    for (const GoodsLine& l : deal.goods) {
        const int r = g.appendRecord();
        g.setText(r, gCode, l.code);
        g.setText(r, gName, l.pummyung);
        g.setText(r, gGukuk, l.gukuk);
        g.setText(r, gDanwi, l.danwi);
        g.setNumber(r, gSu, l.su.toDouble());
        g.setNumber(r, gDan, l.dan.toDouble());
        g.setNumber(r, gGum, l.gum.toDouble());
        g.setNumber(r, gVat, l.vat.toDouble());
        g.setNumber(r, gSum, l.sum.toDouble());
        g.setNumber(r, gId, l.id);
        g.setText(r, gPrvat, l.prvat);
        g.setNumber(r, gPrno, l.prno);
        g.setNumber(r, gEdno, l.edno);
    }
    g.endUpdate();
    // The totals come from the draft and not from the grid's footer.
    ced_sumgum->setValue(deal.supplyTotal());
    ced_sumvat->setValue(deal.vatTotal());
    ced_mae_sum->setValue(deal.goodsTotal());
}

void TDeal_f::showSettlements() {
    // Redrawn in full from the draft like the goods grid, with the account number kept beside its
    // code and name.
    ui::GridData& g = suGrid1->data();
    g.beginUpdate();
    g.setRecordCount(0);
    for (const SettlementRow& s : deal.settlements) {
        const int r = g.appendRecord();
        g.setText(r, sCode, s.bookscode);
        g.setText(r, sBooks, s.books);
        g.setNumber(r, sSum, s.sum.toDouble());
        g.setNumber(r, sBono, s.bono);
    }
    g.endUpdate();
    ced_su_sum->setValue(deal.settlementTotal());
}

void TDeal_f::showDiscounts() {
    ui::GridData& g = haGrid1->data();
    g.beginUpdate();
    g.setRecordCount(0);
    for (const DiscountRow& s : deal.discounts) {
        const int r = g.appendRecord();
        // The row stores only its code; the wording shown is derived from it by jong().
        g.setText(r, hJong, s.jong());
        g.setNumber(r, hSum, s.sum.toDouble());
        g.setNumber(r, hId, s.id);
        g.setText(r, hCode, s.code);
    }
    g.endUpdate();
    ced_hal_sum->setValue(deal.discountTotal());
}

void TDeal_f::showParts() {
    showGoods();
    showSettlements();
    showDiscounts();
}

void TDeal_f::setCaptions() {
    // A return has no settlement or discount part: both tabs and both group boxes are hidden, and
    // the goods tab is brought to the front in case a hidden one was current.
    const bool ret = isReturn(mae_gerae);
    const QString goods = goodsWord(mae_gerae);
    const QString su = ret ? QString() : goodsWord(su_gerae);
    const QString hal = ret ? QString() : goodsWord(hal_gerae);
    // The caption says which kind of deal is open, as the ledgers' captions say which ledger.
    setWindowTitle(QApplication::applicationDisplayName() + QStringLiteral(" - ") + goods);
    pcl_list->setTabText(pcl_list->indexOf(Tab_Mae), goods);
    gb_mae->setTitle(goods);
    lab_gerae->setText(goods);
    pcl_list->setTabVisible(pcl_list->indexOf(Tab_Su), !ret);
    pcl_list->setTabVisible(pcl_list->indexOf(Tab_Hal), !ret);
    gb_su->setVisible(!ret);
    gb_hal->setVisible(!ret);
    if (!ret) {
        pcl_list->setTabText(pcl_list->indexOf(Tab_Su), su);
        pcl_list->setTabText(pcl_list->indexOf(Tab_Hal), hal);
        gb_su->setTitle(su);
        gb_hal->setTitle(hal);
    } else {
        pcl_list->setCurrentWidget(Tab_Mae);
    }
    // The label is kept wider than its word by 80 pixels for a new deal and by 100 otherwise: a
    // word 40 pixels wide gives 120 or 140.
    lab_gerae->setMinimumWidth(lab_gerae->fontMetrics().horizontalAdvance(goods) +
                               (deal.InputState == u"ins" ? 80 : 100));
}

void TDeal_f::showTabOf(const QString& kind) {
    const deal::Kind* k = deal::kind(kind);
    // An unknown or empty kind opens the goods tab. So does any kind on a return, whose other tabs
    // setCaptions hides.
    if (!k || k->part == deal::Part::Goods || isReturn(mae_gerae))
        pcl_list->setCurrentWidget(Tab_Mae);
    else if (k->part == deal::Part::Settlement)
        pcl_list->setCurrentWidget(Tab_Su);
    else
        pcl_list->setCurrentWidget(Tab_Hal);
}

void TDeal_f::focusGoodsEntry() {
    // The setting names the box in which goods are looked up: the code box for "코드", the name box
    // for any other value.
    if (settingsrow::text(dbmdl_f, QStringLiteral("ki_pr_where")) == u"코드")
        edt_code->setFocus();
    else
        edt_pummyung->setFocus();
}

// Follows the tab in front, so that after a customer or employee is picked the typing goes on in
// the part being worked on.
void TDeal_f::focusFirstBox() {
    QWidget* tab = pcl_list->currentWidget();
    if (tab == Tab_Su)
        edt_books->setFocus();
    else if (tab == Tab_Hal)
        cmb_hal_jong->setFocus();
    else
        focusGoodsEntry();
}

void TDeal_f::contentChanged() {
    // Only a stored deal needs the mark; unsaved() counts a new deal as unsaved as soon as it
    // holds a line.
    if (deal.InputState == u"edt") deal.ContentEditCheck = true;
}

// ---- pickers

QString TDeal_f::goodsTag() const {
    // The goods kind's side picks the picker's tag; an unknown kind is treated as a sale.
    const deal::Kind* k = deal::kind(mae_gerae);
    return k && k->side == deal::Side::Purchase ? QStringLiteral("DealBuy")
                                                : QStringLiteral("DealSale");
}

void TDeal_f::openProductChoice(const QString& tag, int field, const QString& text) {
    // Passes on the customer and his grade together with the search text, so both must be current
    // when the picker opens.
    deals::runProductChoice(this, tag, cu_no, clas, field, text);
}

void TDeal_f::openCustomerFind(const QString& text) {
    // Set before the picker runs: the tag is the one this form is registered under, and it tells
    // the picker whose target receives the choice.
    programState().frm = kTag;
    lookup::run(QStringLiteral("TCustomerFind_f"), this, text);
}

void TDeal_f::openEmployeeFind(const QString& text) {
    programState().frm = kTag;
    lookup::run(QStringLiteral("TEmployeeFind_f"), this, text);
}

void TDeal_f::openBooksFind(const QString& text) {
    programState().frm = kTag;
    lookup::run(booklookup::kWindow, this, text);
}

void TDeal_f::applyCustomer(const CustomerPick& p) {
    cu_no = p.cu_no;
    edt_customer->setText(p.cu_nick);
    edt_customer->setCursorPosition(0);
    edt_cucode->setText(p.cu_code);
    edt_cudamdang->setText(p.cu_cudamdang);
    edt_tel1->setText(p.cu_tel1);
    edt_tel1->setCursorPosition(0);
    edt_handphon->setText(p.cu_handphon);
    safewon = double(p.safeBalance);
    edt_safewon->setText(Won(p.safeBalance).toText());
    setLastJan(double(p.balance));
    code::showBusinessNumber(med_saupcode, p.cu_saupcode);
    edt_name->setText(p.cu_name);
    edt_daepyo->setText(p.cu_daepyo);
    edt_add1->setText(p.cu_cadd1);
    edt_add2->setText(p.cu_cadd2);
    edt_uptae->setText(p.cu_uptae);
    edt_jongmok->setText(p.cu_jongmok);
    // Only a single letter from A to F replaces the grade. The length test matters because "AB"
    // also sorts between "A" and "F".
    if (p.gradeLetter.size() == 1 && p.gradeLetter >= u"A" && p.gradeLetter <= u"F")
        clas = p.gradeLetter;
    // A pick without a tax letter keeps the current one, and the combo box is set again from it
    // either way.
    if (!p.vatLetter.isEmpty()) cutax = p.vatLetter;
    ApplyTaxType();
    // The employee follows the customer: one chosen earlier is replaced, or cleared when the new
    // customer has none.
    if (p.employee) {
        da_no = p.employee->da_no;
        edt_dacode->setText(p.employee->da_code);
        edt_damdang->setText(p.employee->da_name);
        edt_da_hand->setText(p.employee->da_hand);
    } else {
        ClearEmployee();
    }
    focusFirstBox();
}

void TDeal_f::applyEmployee(const EmployeePick& p) {
    da_no = p.da_no;
    edt_dacode->setText(p.da_code);
    edt_damdang->setText(p.da_name);
    edt_da_hand->setText(p.da_hand);
    focusFirstBox();
}

void TDeal_f::applyBook(const BookPick& p) {
    bo_no = p.bo_no;
    edt_bookscode->setText(p.bo_code);
    edt_books->setText(p.bo_name);
    // With the account chosen, the amount is what remains to be typed; Enter there saves the row.
    ced_won->setFocus();
}

void TDeal_f::applyGoodsLine(const GoodsLinePick& p) {
    // Signals are blocked so that setting the tick from the pick does not act as a click by the
    // clerk.
    cb_pummyung->blockSignals(true);
    cb_pummyung->setChecked(p.freeText);
    cb_pummyung->blockSignals(false);
    pr_no = p.pr_no;
    deals::showGoodsPick(
        {edt_code, edt_pummyung, edt_gukuk, edt_danwi, cmb_tax, ced_salesu, ced_saledan}, p,
        [this] { ApplyTaxType(); });
    // Must come after the pick has filled quantity, price and tax type, from which the amounts are
    // worked out.
    ComputeLineAmounts();
    ced_salesu->setFocus();
}

// ---- completion

bool TDeal_f::commonChecks() {
    // Commits a date still being typed before it is tested for emptiness. Each refusal puts the
    // cursor into the box to be mended.
    if (!dte_date->commitText()) {
        dte_date->setFocus();
        return false;
    }
    if (dte_date->isEmpty()) {
        ui::information(QStringLiteral("날짜를 입력하지 않았습니다. 날짜를 입력하시오."));
        dte_date->setFocus();
        return false;
    }
    if (cu_no == 0) {
        ui::information(
            QStringLiteral("거래처가 선택되지 않았습니다.\n\n상단 거래처 입력란의 "
                           "버튼을 클릭하여 거래처를 선택하시오."));
        edt_customer->setFocus();
        return false;
    }
    return true;
}

// The kinds of the lines the file carried over as invoiced without an invoice that the clerk's
// untick of 세금계산서 발급 sets free. A deal whose carried-over lines need one kind of invoice
// is freed whole; of one that needs both, the clerk says which kind was never issued.
QString TDeal_f::carriedOverToFree() {
    const QString all = QStringLiteral("TZN");
    // Only a stored goods part whose tax mark was edited and is now off needs a closer look; every
    // other save passes all three letters without asking.
    if (deal.InputState != u"edt" || !deal.TaxCheckEdit || deal.tax || deal.MaSelectNO == 0)
        return all;
    QString kinds;
    try {
        kinds = deal::carriedOverKinds(*dbmdl_f, deal.MaSelectNO);
    } catch (const std::exception&) {
        // Not known: nothing is freed, and the save says which invoice keeps the mark.
        return QString();
    }
    const bool taxed = kinds.contains(u'T') || kinds.contains(u'Z');
    const bool exempt = kinds.contains(u'N');
    // With kinds "TZ" or "N" only one sort of invoice is involved, so "TZN" is returned without a
    // question. With "TN" both questions follow: yes then no gives "TZ", and two refusals give an
    // empty text, which frees nothing.
    if (!taxed || !exempt) return all;
    QString free;
    if (ui::confirm(QStringLiteral(
            "이 거래는 업그레이드 전 데이터 파일에서 계산서 발행 표시만 넘어온 거래입니다.\n\n"
            "과세·영세 품목의 세금계산서를 발행하지 않았습니까?\n예를 누르면 과세·영세 품목을 "
            "세금계산서 발급 대상으로 되돌립니다.")))
        free += QStringLiteral("TZ");
    if (ui::confirm(QStringLiteral(
            "면세 품목의 계산서를 발행하지 않았습니까?\n예를 누르면 면세 품목을 계산서 발급 "
            "대상으로 되돌립니다.")))
        free += u'N';
    return free;
}

// Copies the boxes into the draft, saves it and reports the outcome. The result is false whenever
// the save was not accepted, and callers then keep the form open. saved_ is only ever raised here,
// so a later failed save does not make the form forget that an earlier one reached the database.
bool TDeal_f::SaveDeal() {
    deal.click = click;
    // A statement sets SelectNO to the header it printed; the estimate or order that a sale or
    // purchase came from stays the one the form was opened with.
    deal.SelectNO = click == u"mae_new" || click == u"bal_new" ? requestNo_ : SelectNO;
    deal.mae_gerae = mae_gerae;
    deal.su_gerae = su_gerae;
    deal.hal_gerae = hal_gerae;
    deal.date = dte_date->text();
    deal.cu_no = cu_no;
    deal.da_no = da_no;
    deal.cucode = edt_cucode->text();
    deal.cunick = edt_customer->text();
    deal.dacode = edt_dacode->text();
    deal.daname = edt_damdang->text();
    deal.maMemo = edt_maememo->text();
    deal.suMemo = edt_sumemo->text();
    deal.haMemo = edt_halmemo->text();
    deal.myung = chb_myung->isChecked();
    deal.tax = chb_tax->isChecked();
    // Must follow the copying of the tax tick, because carriedOverToFree reads deal.tax and not
    // the box.
    deal.freeCarried = carriedOverToFree();
    // A new deal emptied of every line writes nothing: its save is only the look-up of one in
    // doubt, and nothing is announced as stored when that one was not.
    const bool emptyNew = deal.InputState == u"ins" && deal.isEmpty();
    const deals::SaveResult r = deals::DealStore(dbmdl_f).save(deal);
    // Keeps unsaved() true after a failed save even if the boxes still equal the typed_ snapshot.
    saveFailed_ = !r.ok;
    if (!r.ok && !r.message.isEmpty()) ui::error(r.message, r.details);
    if (!r.notice.isEmpty()) ui::information(r.notice);
    if (r.ok) {
        // The mark as stored: an invoice that still covers the deal keeps it.
        chb_tax->setChecked(r.tax);
        if (!r.coverNotice.isEmpty()) ui::information(r.coverNotice);
    }
    // A save in doubt found stored under later typing: the form stays with the typing, and the
    // window behind shows what is stored.
    saved_ = saved_ || (r.ok && !(emptyNew && r.notice.isEmpty())) || r.earlierStored;
    return r.ok;
}

bool TDeal_f::ac_extExecute() {
    // The steps run while completing_ is set, and reject() does nothing during that time, so Esc
    // cannot close the form halfway through a save.
    const bool done = ui::runCompletion(this, completing_, [this] {
        // An empty new deal closes without a save, unless a save of it is in doubt: that one
        // is looked up first (SaveDeal), and the lines removed since are an edit of it.
        if (deal.InputState == u"ins" && deal.isEmpty() && !deal.doubt.pending()) return true;
        if (!commonChecks() || !SaveDeal()) return false;
        // The opener re-reads while the completion still holds the form; the deal is stored
        // whether or not its list can be read now.
        if (deal::DealOpener* o = saved_ ? deal::opener(programState().op_frm) : nullptr) {
            // Has to exist while the opener re-reads, so it is created before the call and lives
            // to the end of the block.
            const listread::AfterSave stored(QStringLiteral("거래를 저장했습니다."));
            o->WriteContentsToGrid();
        }
        // Cleared before accept(), which ends in done(); otherwise the opener would read its list
        // a second time.
        saved_ = false;
        return true;
    });
    if (done) accept();
    return done;
}

bool TDeal_f::ac_continueExecute() {
    if (!ui::runCompletion(this, completing_, [this] { return commonChecks() && SaveDeal(); }))
        return false;
    // The form stays open for a next deal: customer, employee, date and kinds remain, while the
    // draft and the three parts are emptied. saved_ stays set, so the opener is refreshed when the
    // form finally closes.
    loading_ = true;
    ResetDealState();
    ClearGoodsPart();
    ClearSettlementPart();
    ClearDiscountPart();
    // The next deal is a plain new one, no longer tied to the estimate or purchase order the first
    // came from.
    click = QStringLiteral("button");
    deal.click = click;
    // ResetDealState replaced the whole draft, so the kinds have to be copied into it again.
    deal.mae_gerae = mae_gerae;
    deal.su_gerae = su_gerae;
    deal.hal_gerae = hal_gerae;
    setCaptions();
    loading_ = false;
    // The emptied form is the new reference; without this, closing right away would ask about
    // content already saved.
    typed_.take(enteredControls());
    dte_date->lineEdit()->setFocus();
    return true;
}

void TDeal_f::ac_closeExecute() {
    // Goes through reject() so that the button gets the same doubt look-up and the same question
    // as Esc.
    reject();
}

// However the form closes, the window that opened it shows what it saved: 완료닫기, and also a
// 완료연속 or a hand-over followed by 취소닫기.
void TDeal_f::done(int result) {
    if (saved_) {
        // Cleared before the opener is called, so that one save leads to one refresh.
        saved_ = false;
        mayBeStored_ = false;
        if (deal::DealOpener* o = deal::opener(programState().op_frm)) {
            const listread::AfterSave stored(QStringLiteral("거래를 저장했습니다."));
            o->WriteContentsToGrid();
        }
    } else if (mayBeStored_) {
        mayBeStored_ = false;
        // Whether the deal was stored is not known here, so the list is read again without the
        // message that it was saved.
        if (deal::DealOpener* o = deal::opener(programState().op_frm)) o->WriteContentsToGrid();
    }
    QDialog::done(result);
}

// One list for taking the snapshot and for comparing with it. The grids belong to it, so added,
// changed and removed lines count as well as typed text.
QList<QWidget*> TDeal_f::enteredControls() const {
    return {dte_date,    edt_customer, edt_damdang, chb_myung,    chb_tax,   maGrid1,
            suGrid1,     haGrid1,      edt_code,    edt_pummyung, edt_gukuk, edt_danwi,
            edt_maememo, ced_salesu,   ced_saledan, ced_salesum,  edt_books, edt_sumemo,
            ced_won,     cmb_hal_jong, ced_hal_won, edt_halmemo};
}

bool TDeal_f::unsaved() const {
    // A new deal holding lines is unsaved however they came: typed, or handed over from an
    // estimate or a purchase order with the form already showing them.
    const bool newWithLines = deal.InputState == u"ins" && !deal.isEmpty();
    // opened_ comes first so that a form that failed to open closes without a question. Any one of
    // the remaining conditions is enough to count as unsaved.
    return opened_ && (saveFailed_ || deal.ContentEditCheck || newWithLines ||
                       typed_.differs(enteredControls()));
}

void TDeal_f::reject() {
    // Ignores Esc and the close buttons while a save is running.
    if (completing_) return;
    // A save in doubt is looked up first: a deal found stored as typed closes without asking,
    // and the window behind shows it either way.
    const deals::DealStore::Settled s = deals::DealStore(dbmdl_f).settleDoubt(deal);
    const data::EntryLookUp l{s.landed, s.changed};
    if (l.stored()) {
        saved_ = true;
        // Stored but changed since: the later typing still counts as unsaved. Stored as typed: the
        // failure is taken back and the present content becomes the reference.
        saveFailed_ = l.changed;
        if (!l.changed) typed_.take(enteredControls());
    }
    // Leaves it to done() to refresh the opener when the look-up gave no answer.
    mayBeStored_ = l.notKnown();
    if (const QString said = data::leavingNotice(l); !said.isEmpty()) ui::information(said);
    // If the clerk chooses to stay, the form remains open and the flags set above are kept for the
    // next attempt to close.
    if (!ui::mayDiscard(unsaved())) return;
    QDialog::reject();
}

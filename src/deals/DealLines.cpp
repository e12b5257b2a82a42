// The deal form's line entries: goods lines with their amounts and discounts, settlement rows and
// discount rows, each kept in its grid until the deal is saved.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/money/LineAmounts.h"
#include "deals/Deal.h"
#include "deals/DealFormParts.h"
#include "platform/db/DbError.h"
#include "platform/money/Rounding.h"
#include "platform/text/CodePage.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/NumberBox.h"

using namespace dealform;

namespace {

const QString kUnchosenMessage = QStringLiteral(
    "입력방법에따라 정확히 입력하여야합니다.\n\n품목LIST에서 품목을 선택(마우스클릭)한 후 "
    "수량을 입력하시오.");

// Shown both when the amounts are worked out and when a line is saved, so either check reports an
// oversized figure in the same words.
const QString kTooLargeMessage =
    QStringLiteral("수량과 단가를 곱한 금액이 너무 큽니다. 수량이나 단가를 확인하시오.");

}  // namespace

// ---- goods lines

void TDeal_f::ComputeLineAmounts() {
    const Decimal3 q = ced_salesu->value(), p = ced_saledan->value();
    // The split into supply and tax depends on the tax kind, so a nonzero line with none chosen
    // keeps the amounts it shows. A zero quantity or price goes on regardless, so that amounts
    // left from earlier values are replaced.
    const bool zero = q == Decimal3() || p == Decimal3();
    if (!zero && cmb_tax->currentIndex() < 0) return;
    try {
        const money::LineAmounts a =
            money::lineAmounts(q, p, deals::vatLetter(cmb_tax->currentIndex()).at(0));
        // All three are tested before any box is written, so the boxes change together or not at
        // all. A figure that does not fit falls through to the same message as a RangeError.
        if (a.supply.fitsDouble() && a.vat.fitsDouble() && a.total.fitsDouble()) {
            ced_salegum->setValue(a.supply);
            ced_salevat->setValue(a.vat);
            ced_salesum->setValue(a.total);
            return;
        }
    } catch (const money::RangeError&) {
    }
    ui::information(kTooLargeMessage);
}

// Checks the entry boxes, builds a line from them, tries it in a copy of the list and only then
// replaces deal.goods. Every early return leaves the deal as it was and the entry still filled in.
void TDeal_f::ac_sav_maExecute() {
    // Typed text has to be accepted as a value first, because everything below reads value(). The
    // first box that refuses gets the focus and ends the save.
    for (ui::NumberBox* b : std::initializer_list<ui::NumberBox*>{
             ced_salesu, ced_saledan, ced_salegum, ced_salevat, ced_salesum})
        if (!b->commitText()) {
            b->setFocus();
            return;
        }
    // Refused only when the name is empty and the price is zero as well; with just one of them
    // missing the save goes on. A zero quantity or price is then a matter for the user to confirm.
    if (edt_pummyung->text().isEmpty() && ced_saledan->value() == Decimal3()) {
        ui::information(kUnchosenMessage);
        return;
    }
    if (ced_salesu->value() == Decimal3() &&
        !ui::confirm(QStringLiteral(
            "수량이 입력되지 않았습니다. 수량이 0개인 상태로 계속 작업을 하겠습니까?"))) {
        ced_salesu->setFocus();
        return;
    }
    if (ced_saledan->value() == Decimal3() &&
        !ui::confirm(QStringLiteral(
            "단가가 입력되지 않았습니다. 단가가 0원인 상태로 계속 작업을 하겠습니까?"))) {
        ced_saledan->setFocus();
        return;
    }
    GoodsLine l;
    l.code = text::ansiCut(edt_code->text(), 20);
    l.pummyung = text::ansiCut(edt_pummyung->text(), 40);
    l.gukuk = text::ansiCut(edt_gukuk->text(), 30);
    l.danwi = text::ansiCut(edt_danwi->text(), 30);
    // The test runs on the texts as cut above, so a character that was cut away cannot block the
    // line.
    for (const QString& t : {l.code, l.pummyung, l.gukuk, l.danwi}) {
        const QString bad = text::firstUnencodable(t);
        if (!bad.isEmpty()) {
            ui::information(text::UnencodableText(bad).message());
            return;
        }
    }
    l.su = ced_salesu->value();
    l.dan = ced_saledan->value();
    // The amounts are taken as the boxes hold them and are not worked out again from quantity and
    // price.
    l.gum = ced_salegum->value();
    l.vat = ced_salevat->value();
    l.sum = ced_salesum->value();
    l.prvat = deals::vatLetter(cmb_tax->currentIndex());
    l.prno = pr_no;
    std::vector<GoodsLine> lines = deal.goods;
    // An edit replaces the line at MaDelLine but keeps its id and edno, which the entry boxes do
    // not hold. If the index no longer fits the list, the line is appended instead.
    if (MaContentInputState == u"edt" && MaDelLine >= 0 && MaDelLine < int(lines.size())) {
        l.id = lines[MaDelLine].id;
        l.edno = lines[MaDelLine].edno;
        lines[MaDelLine] = l;
    } else {
        lines.push_back(l);
    }
    // Quantity x price and the totals must stay within what the file keeps exactly.
    try {
        if (!money::roundedProduct(l.su, l.dan).fitsDouble())
            throw money::RangeError("quantity x price");
        // The probe holds the whole list with the new line in it, since lines that fit singly can
        // still add up to too much. Its totals are called only for the RangeError they may raise;
        // the results are dropped.
        deals::DealDraft probe;
        probe.goods = lines;
        probe.supplyTotal();
        probe.vatTotal();
        probe.goodsTotal().toDouble();
    } catch (const money::RangeError&) {
        ui::information(kTooLargeMessage);
        ced_salesu->setFocus();
        return;
    }
    // Must be read before the move, while both sizes still count. With three lines stored, an
    // append gives 4 > 3 and the focus goes to record 3; an edit gives 3 > 3 and the focus call is
    // skipped.
    const bool appended = lines.size() > deal.goods.size();
    deal.goods = std::move(lines);
    showGoods();
    if (appended) maGrid1->focusRecord(int(deal.goods.size()) - 1);
    ClearGoodsEntry();
    contentChanged();
    focusGoodsEntry();
}

void TDeal_f::maGridClick(int row) {
    if (row < 0 || row >= int(deal.goods.size())) return;
    // This state and the index together make the next save replace the clicked line rather than
    // append one.
    MaContentInputState = QStringLiteral("edt");
    MaDelLine = row;
    const GoodsLine& l = deal.goods[row];
    cmb_tax->setCurrentIndex(deals::vatIndex(l.prvat));
    pr_no = l.prno;
    edt_code->setText(l.code);
    edt_pummyung->setText(l.pummyung);
    edt_gukuk->setText(l.gukuk);
    edt_danwi->setText(l.danwi);
    ced_salesu->setValue(l.su);
    ced_saledan->setValue(l.dan);
    ced_salegum->setValue(l.gum);
    ced_salevat->setValue(l.vat);
    ced_salesum->setValue(l.sum);
    goodsEntry_.take(goodsEntryControls());
}

void TDeal_f::ac_del_maExecute() {
    if (deal.goods.empty() || !ui::confirm(QStringLiteral("정말로 삭제 하시겠습니까?"))) return;
    // The index may be left from an earlier state of the list, so it is checked again before the
    // erase, which has no range check of its own.
    if (MaDelLine < 0 || MaDelLine >= int(deal.goods.size())) {
        ui::information(
            QStringLiteral("매출(매입)자료를 삭제할 수 없습니다. 확인하시고 다시 "
                           "삭제를 시도 하십시오."));
        return;
    }
    deal.goods.erase(deal.goods.begin() + MaDelLine);
    MaDelLine = 0;
    showGoods();
    ClearGoodsEntry();
    contentChanged();
    focusGoodsEntry();
}

// Returns true with a whole number from 0 to 100 in *rate. Empty text or "12.5" fails the
// conversion and is refused like 101, with the focus put back on the box.
bool TDeal_f::readRate(int* rate) {
    bool ok = false;
    *rate = edt_discount->text().trimmed().toInt(&ok);
    if (!ok || *rate < 0 || *rate > 100) {
        ui::information(QStringLiteral("할인률은 0에서 100 사이의 정수로 입력하시오."));
        edt_discount->setFocus();
        return false;
    }
    // The rate is kept as the next deal's proposal; prices are lowered even when it cannot be.
    try {
        settingsrow::update(dbmdl_f, {{QStringLiteral("ki_discount"), QString::number(*rate)}});
    } catch (const std::exception& e) {
        ui::error(db::userText(QStringLiteral("할인률을 저장하지 못했습니다."), e), db::details(e));
    }
    return true;
}

void TDeal_f::applyRate(int row, int rate) {
    GoodsLine& l = deal.goods[row];
    // The stored price itself is overwritten, so a second run starts from the price the first one
    // left, not from the original.
    l.dan = deals::discountedPrice(l.dan, rate, danDecimals_);
    // A line without a tax letter is reckoned as "I", because at(0) needs at least one character.
    // The line's own prvat stays empty.
    const money::LineAmounts a =
        money::lineAmounts(l.su, l.dan, (l.prvat.isEmpty() ? QStringLiteral("I") : l.prvat).at(0));
    l.gum = a.supply;
    l.vat = a.vat;
    l.sum = a.total;
}

void TDeal_f::discountLine() {
    if (deal.goods.empty()) return;
    int rate = 0;
    if (!readRate(&rate)) return;
    // With no current record in the grid the first line is taken. MaDelLine moves along, so it
    // names the line that was discounted.
    const int row = maGrid1->currentRecord();
    MaDelLine = row < 0 ? 0 : row;
    if (MaDelLine < int(deal.goods.size())) applyRate(MaDelLine, rate);
    showGoods();
    ClearGoodsEntry();
    contentChanged();
    focusGoodsEntry();
}

void TDeal_f::discountAll() {
    // Unlike discountLine, this does not stop on an empty list: the rate is still read and stored,
    // and the loop simply does nothing.
    int rate = 0;
    if (!readRate(&rate)) return;
    for (int i = 0; i < int(deal.goods.size()); ++i) applyRate(i, rate);
    showGoods();
    ClearGoodsEntry();
    contentChanged();
    focusGoodsEntry();
}

// ---- settlement and discount rows

void TDeal_f::ac_sav_suExecute() {
    if (!ced_won->commitText()) return;
    // Zero stands for no book chosen. The test is on bo_no and not on the book's text, so text
    // alone in the box is not enough.
    if (bo_no == 0) {
        ui::information(
            QStringLiteral("결제 장부가 선택되지 않았습니다.\n\n장부 입력란의 버튼을 "
                           "클릭하여 결제 장부를 선택하시오."));
        edt_books->setFocus();
        return;
    }
    const SettlementRow s{bo_no, edt_bookscode->text(), edt_books->text(), ced_won->value()};
    // The row is replaced whole; unlike a goods or discount line, nothing of the old one is
    // carried over.
    if (SuContentInputState == u"edt" && SuDelLine >= 0 && SuDelLine < int(deal.settlements.size()))
        deal.settlements[SuDelLine] = s;
    else
        deal.settlements.push_back(s);
    showSettlements();
    ClearSettlementEntry();
    contentChanged();
    edt_books->setFocus();
}

void TDeal_f::suGridClick(int row) {
    if (row < 0 || row >= int(deal.settlements.size())) return;
    SuContentInputState = QStringLiteral("edt");
    SuDelLine = row;
    const SettlementRow& s = deal.settlements[row];
    // Restoring bo_no along with the texts lets the row be saved again without choosing the book
    // anew.
    bo_no = s.bono;
    edt_bookscode->setText(s.bookscode);
    edt_books->setText(s.books);
    ced_won->setValue(s.sum);
}

void TDeal_f::ac_del_suExecute() {
    if (deal.settlements.empty() || !ui::confirm(QStringLiteral("정말로 삭제 하시겠습니까?")))
        return;
    if (SuDelLine < 0 || SuDelLine >= int(deal.settlements.size())) {
        ui::information(
            QStringLiteral("수금(지불) 자료를 삭제할 수 없습니다. 확인하시고 다시 "
                           "삭제를 시도 하시오."));
        return;
    }
    // The erase comes before the redraw, so that the grid is filled from the shortened list.
    deal.settlements.erase(deal.settlements.begin() + SuDelLine);
    SuDelLine = 0;
    showSettlements();
    ClearSettlementEntry();
    contentChanged();
    edt_books->setFocus();
}

void TDeal_f::ac_sav_halExecute() {
    if (!ced_hal_won->commitText()) return;
    const DiscountRow d{0, cmb_hal_jong->currentData().toString(), ced_hal_won->value()};
    if (HaContentInputState == u"edt" && HaDelLine >= 0 && HaDelLine < int(deal.discounts.size())) {
        // The new row is built with id 0, so the old id is read before the overwrite and put back
        // after it. A row with id 7 keeps 7 when edited, while an appended one stays at 0.
        const int id = deal.discounts[HaDelLine].id;
        deal.discounts[HaDelLine] = d;
        deal.discounts[HaDelLine].id = id;
    } else {
        deal.discounts.push_back(d);
    }
    showDiscounts();
    ClearDiscountEntry();
    contentChanged();
    cmb_hal_jong->setFocus();
}

void TDeal_f::haGridClick(int row) {
    if (row < 0 || row >= int(deal.discounts.size())) return;
    HaContentInputState = QStringLiteral("edt");
    HaDelLine = row;
    const DiscountRow& d = deal.discounts[row];
    ced_hal_won->setValue(d.sum);
    const int i = cmb_hal_jong->findData(d.code);
    // findData gives -1 for a code the list lacks. The first entry is shown then, because with
    // index -1 nothing would be chosen and a save would read an empty code.
    cmb_hal_jong->setCurrentIndex(i < 0 ? 0 : i);
}

void TDeal_f::ac_del_halExecute() {
    if (deal.discounts.empty() || !ui::confirm(QStringLiteral("정말로 삭제 하시겠습니까?"))) return;
    // Checked after the question, so a bad index ends in a message and the list stays untouched.
    if (HaDelLine < 0 || HaDelLine >= int(deal.discounts.size())) {
        ui::information(
            QStringLiteral("수금(지불)할인 자료를 삭제할 수 없습니다. 확인 후 다시 "
                           "삭제를 시도 하시오."));
        return;
    }
    deal.discounts.erase(deal.discounts.begin() + HaDelLine);
    HaDelLine = 0;
    showDiscounts();
    ClearDiscountEntry();
    contentChanged();
    cmb_hal_jong->setFocus();
}

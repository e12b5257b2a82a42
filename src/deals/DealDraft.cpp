/*
 * Derives figures and short texts from a deal draft and tells whether two drafts, or a draft and
 * its saved state, are the same. Nothing here changes a draft: the totals are summed from the rows
 * on each call, and openAmount() builds on three of them. The part descriptions all go through
 * summaryText().
 */
#include "deals/DealDraft.h"

#include <algorithm>

#include "common/deal/DealKind.h"
#include "platform/text/CodePage.h"

namespace deals {

invoice::InvoiceLine invoiceLineOf(const GoodsLine& l) {
    invoice::InvoiceLine x;
    x.prvat = l.prvat;
    x.pummyung = l.pummyung;
    x.gukuk = l.gukuk;
    // The invoice line takes quantity and price as double. The amounts are copied, not multiplied
    // out again, so the conversion cannot shift them.
    x.su = l.su.toDouble();
    x.dan = l.dan.toDouble();
    x.gum = l.gum.value();
    x.vat = l.vat.value();
    x.sum = l.sum.value();
    return x;
}

QString DiscountRow::jong() const {
    return deal::discountWord(code);
}

money::Won DealDraft::supplyTotal() const {
    money::Won t;
    for (const GoodsLine& l : goods) t += l.gum;
    return t;
}

money::Won DealDraft::vatTotal() const {
    money::Won t;
    for (const GoodsLine& l : goods) t += l.vat;
    return t;
}

money::Won DealDraft::goodsTotal() const {
    money::Won t;
    for (const GoodsLine& l : goods) t += l.sum;
    return t;
}

money::Won DealDraft::settlementTotal() const {
    money::Won t;
    for (const SettlementRow& r : settlements) t += r.sum;
    return t;
}

money::Won DealDraft::discountTotal() const {
    money::Won t;
    for (const DiscountRow& r : discounts) t += r.sum;
    return t;
}

money::Won DealDraft::openAmount() const {
    // Below zero when more was settled than sold: 100,000 less 90,000 less 20,000 gives -10,000.
    return goodsTotal() - settlementTotal() - discountTotal();
}

QString summaryText(const QString& first, int count) {
    if (count <= 0) return QString();
    if (count == 1) return first;
    // count includes the first name, so three lines give the name and " 외 2".
    return first + QStringLiteral(" 외 ") + QString::number(count - 1);
}

QString DealDraft::goodsDetail() const {
    // The name as the line stores it.
    return goods.empty()
               ? QString()
               : summaryText(text::ansiCut(goods.front().pummyung, 40), int(goods.size()));
}

QString DealDraft::settlementDetail() const {
    return settlements.empty()
               ? QString()
               : summaryText(text::ansiCut(settlements.front().books, 30), int(settlements.size()));
}

QString DealDraft::discountDetail() const {
    return discounts.empty() ? QString()
                             : summaryText(discounts.front().jong(), int(discounts.size()));
}

bool DealDraft::sameEntry(const DealDraft& o) const {
    // Both lists are taken by value, so zeroing the ids touches copies only. The order of the
    // lines counts.
    auto sameLines = [](std::vector<GoodsLine> a, std::vector<GoodsLine> b) {
        for (GoodsLine& l : a) l.id = 0;
        for (GoodsLine& l : b) l.id = 0;
        return a == b;
    };
    return date == o.date && cu_no == o.cu_no && da_no == o.da_no && cucode == o.cucode &&
           cunick == o.cunick && dacode == o.dacode && daname == o.daname && maMemo == o.maMemo &&
           suMemo == o.suMemo && haMemo == o.haMemo && myung == o.myung && tax == o.tax &&
           sameLines(goods, o.goods) && settlements == o.settlements && discounts == o.discounts;
}

bool DealDraft::flagOnly() const {
    // ContentEditCheck speaks for the rows alone; a new date, customer or employee shows only
    // against the Old values.
    return InputState == u"edt" && !ContentEditCheck && date == OldDate && cucode == OldCucode &&
           cunick == OldCunick && dacode == OldDacode && daname == OldDaname;
}

money::Decimal3 discountedPrice(money::Decimal3 price, int ratePercent, int decimals) {
    // 1,250 less 15 percent is 1,250 * 85 / 100 = 1,062.5, kept with one place and 1,063 with
    // none.
    return price.mulDiv(100 - ratePercent, 100, std::clamp(decimals, 0, 3));
}

int vatIndex(const QString& letter) {
    static const QString letters = QStringLiteral("IONZE");
    // An empty text has no first letter, hence the test before at(0).
    const int i = letter.isEmpty() ? -1 : int(letters.indexOf(letter.at(0)));
    return i < 0 ? 0 : i;
}

QString vatLetter(int index) {
    static const QString letters = QStringLiteral("IONZE");
    return index >= 0 && index < 5 ? QString(letters.at(index)) : QStringLiteral("I");
}

}  // namespace deals

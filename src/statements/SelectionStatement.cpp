/*
 * Builds a statement for one customer out of separately ticked rows, without touching a window.
 * selectionStart supplies the opening period and side, load reads goods lines and settlements into
 * one list, selectionTotals sums the ticked rows and works back to the earlier balance, and
 * selectionDocument copies the ticked goods lines into a value for printing. selectionDocument
 * takes the totals and the balance as given, so they must come from the same lines and side that
 * it receives. Only the SelectionStatement methods reach the database, through dm_; the free
 * functions work on their arguments alone.
 */
#include "statements/SelectionStatement.h"

#include <QLocale>
#include <algorithm>

#include "common/code/CodeWords.h"
#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/deal/DealKind.h"
#include "platform/db/Rows.h"
#include "statements/StatementPaginator.h"

namespace statements {

using money::Won;

SelectionStart selectionStart(const SelectionOpenRequest& request, const QDate& working) {
    SelectionStart s;
    s.cu_no = request.cu_no;
    s.goodsCaption = QStringLiteral("매출");
    s.moneyCaption = QStringLiteral("수금");
    // With no chosen row, a working date on the 15th opens the period from the 1st to the 15th of
    // that month, and the side stays at the struct's Sales default.
    if (!request.chosen) {
        s.start = QDate(working.year(), working.month(), 1).toString(Qt::ISODate);
        s.end = working.toString(Qt::ISODate);
        return s;
    }
    s.start = s.end = request.chosen->date;
    const QChar k = request.chosen->kind;
    if (k == u'B' || k == u'C') {
        s.side = Side::Purchase;
        s.goodsCaption = QStringLiteral("매입");
        s.moneyCaption = QStringLiteral("지불");
    } else if (k != u'A' && k != u'D') {
        // A and D keep the captions set at the top. Any other kind lands here and changes the
        // captions only, not the side.
        s.goodsCaption = QStringLiteral("매출액");
        s.moneyCaption = QStringLiteral("수금액");
    }
    return s;
}

// This test splits the list in two: goods rows feed the supply, VAT and header lists, while
// everything else, a missing kind included, counts as a settlement.
bool SelectionLine::goods() const {
    return kind == u'A' || kind == u'B' || kind == u'C' || kind == u'D';
}

QString selectionKindText(QChar kind) {
    return deal::listWord(kind);
}

// The English locale is fixed so that the grouping does not follow the system settings: 1234
// ticked of 5678 gives "1,234/5,678".
QString SelectionTotals::countText() const {
    const QLocale en(QLocale::English);
    return en.toString(chosen) + u'/' + en.toString(rows);
}

// The values are positional, in the same order in which readStatement fills its lines from
// maechul, so a reordered field would silently shift the amounts.
StatementLine statementLine(const SelectionLine& l) {
    return {l.code, l.pummyung, l.gukuk, l.danwi, l.su, l.dan, l.gum, l.vat, l.sum};
}

SelectionTotals selectionTotals(const std::vector<SelectionLine>& lines, Side side, Won balance) {
    SelectionTotals t;
    double goods = 0, supply = 0, vat = 0, settlements = 0;
    for (const SelectionLine& l : lines) {
        ++t.rows;
        if (!l.chosen) continue;
        ++t.chosen;
        // A settlement carries its amount in sum alone, so it skips the supply and VAT split.
        if (!l.goods()) {
            settlements += l.sum;
            continue;
        }
        goods += l.sum;
        // The print's own sums of the same lines, so the window and the paper never differ.
        const LineAmounts a = lineAmounts(statementLine(l), false);
        supply += a.amount;
        vat += a.vat;
    }
    // The sums are rounded once, after adding, so fractions of single lines are not lost: two
    // lines of 0.5 make 1, where rounding each first would make 0. Exact halves go to the even
    // number, 2.5 to 2 and 3.5 to 4.
    const auto whole = [](double v) { return Won::fromDouble(v, money::Rounding::HalfToEven); };
    t.goods = whole(goods);
    t.settlements = whole(settlements);
    t.supply = whole(supply);
    t.vat = whole(vat);
    // Uses the rounded figures, so the amounts shown add up exactly. With a balance of 100,000,
    // goods of 33,000 and settlements of 10,000, the sales side gives 77,000 and the purchase side
    // 123,000.
    t.previous =
        side == Side::Sales ? balance - t.goods + t.settlements : balance + t.goods - t.settlements;
    return t;
}

Won parseBalance(const QString& text, Won old) {
    QString s = text.trimmed();
    s.remove(u',');
    bool ok = false;
    const double v = s.toDouble(&ok);
    // The range is tested before the conversion to Won, so an oversized entry keeps the old
    // balance just as blank or non-numeric text does.
    if (!ok || s.isEmpty() || !money::inExactRange(v)) return old;
    return Won::fromDouble(v);
}

std::vector<int> chosenHeaders(const std::vector<SelectionLine>& lines) {
    std::vector<int> out;
    for (const SelectionLine& l : lines)
        if (l.chosen && l.goods() && l.dno > 0) out.push_back(l.dno);
    // unique drops only neighbouring duplicates, so the sort has to come first: ticked lines of
    // headers 12, 7, 12 become 7, 12. Lines whose header was null were loaded with 0 and are
    // already left out.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

QString noGoodsChosenMessage() {
    return QStringLiteral(
        "거래명세서를 발행할 거래가 한 개도 선택되지 않았습니다. 거래를 먼저 선택하시고 "
        "작업을 진행하시오.");
}

SelectionDocument selectionDocument(const std::vector<SelectionLine>& lines, Side side,
                                    bool monthDay, const deal::CustomerBlock& customer,
                                    const SelectionTotals& totals, Won balance, const QString& memo,
                                    const QString& date) {
    SelectionDocument d;
    d.side = side;
    d.monthDay = monthDay;
    for (const SelectionLine& l : lines) {
        if (!l.chosen || !l.goods()) continue;
        SelectionDocument::Line x;
        // Cuts by position from yyyy-mm-dd text: two characters at 5 for the month and two at 8
        // for the day. A shorter date yields empty text, not an error.
        x.month = l.date.mid(5, 2);
        x.day = l.date.mid(8, 2);
        x.line = statementLine(l);
        d.lines.push_back(std::move(x));
    }
    if (d.lines.empty()) throw StatementError(noGoodsChosenMessage());
    d.customer = customer;
    d.goods = totals.goods;
    d.settlements = totals.settlements;
    d.previous = totals.previous;
    d.balance = balance;
    d.memo = memo;
    d.date = date;
    return d;
}

SelectionStatement::Customer SelectionStatement::customer(int cuNo) const {
    Customer c;
    const std::optional<db::Row> r = db::firstRow(
        *dm_->List_Transaction1,
        QStringLiteral("select cu_nick, cu_name, cu_saupcode, cu_daepyo, cu_cadd1, cu_cadd2, "
                       "cu_uptae, cu_jongmok, cu_tel1, cu_tel2, cu_nowwon "
                       "from customer where cu_no = :no"),
        {{QStringLiteral("no"), cuNo}});
    // An unknown customer comes back with found false, an empty block and a zero balance, so
    // callers must look at found before using the rest.
    if (!r) return c;
    c.found = true;
    auto t = [&](const char* f) { return r->text(f).trimmed(); };
    c.block.nick = t("cu_nick");
    c.block.name = t("cu_name");
    c.block.saupcode = t("cu_saupcode");
    c.block.daepyo = t("cu_daepyo");
    c.block.add1 = t("cu_cadd1");
    c.block.add2 = t("cu_cadd2");
    c.block.uptae = t("cu_uptae");
    c.block.jongmok = t("cu_jongmok");
    c.block.tel1 = t("cu_tel1");
    c.block.tel2 = t("cu_tel2");
    c.balance = r->isNull("cu_nowwon") ? Won() : Won::fromDouble(r->number("cu_nowwon"));
    return c;
}

std::vector<SelectionLine> SelectionStatement::load(int cuNo, const QString& start,
                                                    const QString& end, Side side) const {
    // The side only picks between fixed SQL fragments; the dates and the customer number are
    // bound. Settlements take the goods columns' names from the first half of the union, with
    // su_won standing in ch_salesum and null in the columns they lack. The part column, 0 for
    // goods and 1 for settlements, settles the order when date, header and line number are all
    // equal.
    const bool sales = side == Side::Sales;
    // Each name stands in both halves and takes one value in both.
    const QString sql =
        QStringLiteral(
            "select * from ("
            "select ch_date, ch_salesu, ch_saledan, ch_salegum, ch_salevat, ch_salesum, "
            "ch_pr_code, ch_pr_pummyung, ch_pr_gukuk, ch_pr_danwi, ch_gbcode_first, ch_dno, "
            "ch_no, 0 as part from maechul "
            "where (ch_date between :startdate and :enddate) and (ch_cu_no = :cu_no) ") +
        (sales ? QStringLiteral("and (ch_gbcode_first in ('A', 'D')) ")
               : QStringLiteral("and (ch_gbcode_first in ('B', 'C')) ")) +
        QStringLiteral(
            "union all "
            "select su_date, null, null, null, null, su_won, null, null, null, null, "
            "su_gbcode_first, su_dno, su_no, 1 from sugum "
            "where (su_date between :startdate and :enddate) and (su_cu_no = :cu_no) ") +
        (sales ? QStringLiteral("and (su_gbcode_first = 'E') ")
               : QStringLiteral("and (su_gbcode_first = 'F') ")) +
        QStringLiteral(") as inline order by ch_date, ch_dno, ch_no, part");
    std::vector<SelectionLine> out;
    const db::Rows rows = db::rows(*dm_->List_Transaction1, sql,
                                   {{QStringLiteral("startdate"), start},
                                    {QStringLiteral("enddate"), end},
                                    {QStringLiteral("cu_no"), cuNo}});
    // Settlement rows have null quantity, price, supply and VAT, which become 0 here.
    auto num = [](const db::Row& r, const char* f) { return r.isNull(f) ? 0.0 : r.number(f); };
    for (const db::Row& r : rows) {
        SelectionLine l;
        l.date = codewords::trimmedChar(r.text("ch_date"));
        const QString kind = codewords::trimmedChar(r.text("ch_gbcode_first"));
        // Guards at(0), which must not be called on an empty string; a blank kind becomes a null
        // character.
        l.kind = kind.isEmpty() ? QChar() : kind.at(0);
        l.dno = r.isNull("ch_dno") ? 0 : int(r.integer("ch_dno"));
        l.no = r.isNull("ch_no") ? 0 : int(r.integer("ch_no"));
        l.code = r.text("ch_pr_code").trimmed();
        l.pummyung = r.text("ch_pr_pummyung").trimmed();
        l.gukuk = r.text("ch_pr_gukuk").trimmed();
        l.danwi = r.text("ch_pr_danwi").trimmed();
        l.su = num(r, "ch_salesu");
        l.dan = num(r, "ch_saledan");
        l.gum = num(r, "ch_salegum");
        l.vat = num(r, "ch_salevat");
        l.sum = num(r, "ch_salesum");
        out.push_back(std::move(l));
    }
    return out;
}

void SelectionStatement::storeMonthDay(bool print) const {
    settingsrow::update(dm_, {{QStringLiteral("ga_pr_date"),
                               print ? QStringLiteral("인쇄함") : QStringLiteral("인쇄안함")}});
}

// Compares with the "off" word, so a blank or unknown value prints the month and day, matching the
// default in SelectionDocument.
bool SelectionStatement::monthDaySetting() const {
    return settingsrow::text(dm_, QStringLiteral("ga_pr_date")).trimmed() !=
           QStringLiteral("인쇄안함");
}

}  // namespace statements

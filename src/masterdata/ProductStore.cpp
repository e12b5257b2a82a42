/*
 * Reads, searches and writes the rows of the product table. list and read share one select and
 * productOf, on List_Transaction1; insert and update share productParams and lock the named
 * product group before they write. The writes run on Work_Transaction1 and open no transaction
 * themselves, so the caller's write decides what is kept or undone together. Stored numbers pass
 * through storedDecimal, which notes those too large to be exact in the row's beyondRange, where
 * priceBeyondRange looks for them.
 */
#include "masterdata/ProductStore.h"

#include "common/code/CodeKeys.h"
#include "common/code/CodeWords.h"
#include "common/data/NamedRows.h"
#include "common/data/dbmdl.h"
#include "platform/db/Rows.h"
#include "platform/money/Won.h"
#include "platform/text/CodePage.h"

namespace masterdata {

namespace {

// The left join keeps products without a group: pr_pb_no 0 matches no row of pr_bunryu, and such a
// product still appears, with null group code and name. The text ends after the join so that
// callers can append their own where and order by.
const QString kProductSelect = QStringLiteral(
    "select p.pr_no, p.pr_code, p.pr_pummyung, p.pr_gukuk, p.pr_danwi, "
    "p.pr_inprice, p.pr_outprice, p.pr_outprice_b, p.pr_outprice_c, p.pr_outprice_d, "
    "p.pr_outprice_e, p.pr_outprice_f, "
    "p.pr_su, p.pr_baseprice, p.pr_nowsu, p.pr_safesu, p.pr_tex, p.pr_inout, p.pr_memo, "
    "p.pr_pb_no, pb.pb_code, pb.pb_name "
    "from product p left join pr_bunryu pb on (p.pr_pb_no = pb.pb_no)");

money::Decimal3 decimalOf(const db::Row& r, const char* column, ProductRow& p) {
    return storedDecimal(r, column, p);
}

ProductRow productOf(const db::Row& r) {
    ProductRow p;
    p.no = int(r.integer("pr_no"));
    p.code = r.text("pr_code");
    p.name = r.text("pr_pummyung");
    p.gukuk = r.text("pr_gukuk");
    p.danwi = r.text("pr_danwi");
    p.prices.in = decimalOf(r, "pr_inprice", p);
    // The position is the price grade: out[0] is pr_outprice (grade A) and out[5] is pr_outprice_f
    // (grade F). productParams binds by the same positions, so the two must change together.
    static const char* const outs[] = {"pr_outprice",   "pr_outprice_b", "pr_outprice_c",
                                       "pr_outprice_d", "pr_outprice_e", "pr_outprice_f"};
    for (int i = 0; i < 6; ++i) p.prices.out[i] = decimalOf(r, outs[i], p);
    p.su = decimalOf(r, "pr_su", p);
    p.baseprice = decimalOf(r, "pr_baseprice", p);
    p.nowsu = decimalOf(r, "pr_nowsu", p);
    p.safesu = decimalOf(r, "pr_safesu", p);
    // Trimmed so that the bare letter can be compared; the same is done for pr_inout below.
    p.tex = codewords::trimmedChar(r.text("pr_tex"));
    p.memo = r.text("pr_memo");
    p.inout = codewords::trimmedChar(r.text("pr_inout"));
    p.pbNo = int(r.integer("pr_pb_no"));
    p.pbCode = r.text("pb_code");
    p.pbName = r.text("pb_name");
    return p;
}

std::vector<ProductRow> productsOf(const db::Rows& rows) {
    std::vector<ProductRow> out;
    out.reserve(rows.size());
    for (const db::Row& r : rows) out.push_back(productOf(r));
    return out;
}

QVariant number(money::Decimal3 d) {
    return d.toDouble();
}

// The parameters both the insert and the update bind.
db::Params productParams(const ProductRow& r) {
    using text::ansiCut;
    // Holds only what insert and update treat alike. pr_nowsu and pr_inout are missing because
    // update must not touch them, and the VAT letter because each statement binds it under its own
    // name. Texts are cut to their widths in bytes, which may be fewer characters.
    return {{QStringLiteral("code"), ansiCut(r.code, kProductCodeBytes)},
            {QStringLiteral("pummyung"), ansiCut(r.name, kProductNameBytes)},
            {QStringLiteral("gukuk"), ansiCut(r.gukuk, kProductGukukBytes)},
            {QStringLiteral("danwi"), ansiCut(r.danwi, kProductDanwiBytes)},
            {QStringLiteral("inprice"), number(r.prices.in)},
            {QStringLiteral("outprice"), number(r.prices.out[0])},
            {QStringLiteral("outprice_b"), number(r.prices.out[1])},
            {QStringLiteral("outprice_c"), number(r.prices.out[2])},
            {QStringLiteral("outprice_d"), number(r.prices.out[3])},
            {QStringLiteral("outprice_e"), number(r.prices.out[4])},
            {QStringLiteral("outprice_f"), number(r.prices.out[5])},
            {QStringLiteral("su"), number(r.su)},
            {QStringLiteral("baseprice"), number(r.baseprice)},
            {QStringLiteral("safesu"), number(r.safesu)},
            {QStringLiteral("memo"), ansiCut(r.memo, kProductMemoBytes)},
            {QStringLiteral("pb_no"), r.pbNo}};
}

// The VAT kind always holds one of the five letters: the box always has an item.
QString vatLetterOf(const QString& tex) {
    // A letter that vatIndex does not know has a negative index and is stored as "I"; a known one
    // is stored trimmed.
    const QString l = codewords::trimmedChar(tex);
    return codewords::vatIndex(l) < 0 ? QStringLiteral("I") : l;
}

}  // namespace

// The alias is passed with its dot: "p." gives " order by p.pr_pummyung, p.pr_gukuk", as one arg()
// fills both places. An empty alias suits a select that names the table without one. An unknown
// order key adds no order at all.
QString productOrderLine(const QString& orderBy, const QString& alias) {
    if (orderBy == u"코드순") return QStringLiteral(" order by %1pr_code").arg(alias);
    if (orderBy == u"제품순")
        return QStringLiteral(" order by %1pr_pummyung, %1pr_gukuk").arg(alias);
    return QString();
}

std::vector<ProductRow> ProductStore::list(ProductView view, const QString& orderBy,
                                           const std::optional<QString>& find,
                                           ProductSearch field) const {
    // Conditions are collected first and joined with "and", so any combination of view and search
    // gives a valid statement. A name search in the In view becomes "where (p.pr_inout = 'I') and
    // ((...) or (...) or (...))"; the outer parentheses are needed because "and" binds tighter
    // than "or". A view other than In and Out adds no condition.
    QStringList where;
    if (view == ProductView::In) where << QStringLiteral("(p.pr_inout = 'I')");
    if (view == ProductView::Out) where << QStringLiteral("(p.pr_inout = 'O')");
    db::Params params;
    if (find) {
        // A name search also looks in pr_gukuk and pr_danwi. A code search in the In view looks at
        // the product's code only, in the other views at the group's code as well.
        if (field == ProductSearch::Name)
            where << QStringLiteral(
                "((p.pr_pummyung containing :find) or (p.pr_gukuk containing :find) or "
                "(p.pr_danwi containing :find))");
        else if (view == ProductView::In)
            where << QStringLiteral("(p.pr_code containing :find)");
        else
            where << QStringLiteral(
                "((p.pr_code containing :find) or (pb.pb_code containing :find))");
        // One entry serves each place where :find stands in the statement.
        params.append({QStringLiteral("find"), *find});
    }
    QString sql = kProductSelect;
    if (!where.isEmpty()) sql += QStringLiteral(" where ") + where.join(QStringLiteral(" and "));
    sql += productOrderLine(orderBy, QStringLiteral("p."));
    return productsOf(db::rows(*dm_->List_Transaction1, sql, params));
}

std::optional<ProductRow> ProductStore::read(int no) const {
    auto r = db::firstRow(*dm_->List_Transaction1,
                          kProductSelect + QStringLiteral(" where p.pr_no = :prno"),
                          {{QStringLiteral("prno"), no}});
    if (!r) return std::nullopt;
    return productOf(*r);
}

// Asks only whether a line exists, so one row is enough. It looks at maechul alone: stock
// adjustments, estimate lines and order lines do not count here.
bool ProductStore::hasGoodsLines(int no) const {
    return db::firstRow(
               *dm_->List_Transaction1,
               QStringLiteral("select first 1 ch_pr_no from maechul where ch_pr_no = :pr_no"),
               {{QStringLiteral("pr_no"), no}})
        .has_value();
}

// Runs on the write transaction, so rows the caller has already written in it are seen as well.
// The code is cut as productParams cuts it, since two long codes that differ only beyond the width
// would be stored alike. The product's own row is not excluded when an edit keeps its code.
bool ProductStore::codeTaken(const QString& code) const {
    codekeys::serialiseCheck(*dm_->Work_Transaction1, QStringLiteral("product"));
    return db::firstRow(
               *dm_->Work_Transaction1,
               QStringLiteral("select first 1 pr_code from product where pr_code = :prcode"),
               {{QStringLiteral("prcode"), text::ansiCut(code, kProductCodeBytes)}})
        .has_value();
}

namespace {

// The product group the product names must still be stored: locked as every save that names a
// master record locks it, after the product's own claim.
void lockGroup(Tdbmdl_f& dm, const ProductRow& row) {
    data::NamedRows named;
    named.add(data::Master::ProductGroup, row.pbNo, row.pbName);
    data::lockNamedMasters(dm, named);
}

}  // namespace

int ProductStore::insert(const ProductRow& row) const {
    // Locked before the insert, because ProductGroupStore::deleteGroup locks the same group:
    // otherwise the group could disappear between the check and the new row.
    lockGroup(*dm_, row);
    db::Params p = productParams(row);
    // A new product's pr_nowsu starts as its opening quantity: with su 12, both pr_su and pr_nowsu
    // are 12. row.nowsu is not used.
    p.append({QStringLiteral("nowsu"), number(row.su)});
    p.append({QStringLiteral("prtex"), vatLetterOf(row.tex)});
    // A new product starts in the In view whatever row.inout holds; setInout moves it later. This
    // "I" has nothing to do with the "I" of the VAT kind.
    p.append({QStringLiteral("prinout"), QStringLiteral("I")});
    const db::Row r = db::insertReturning(
        *dm_->Work_Transaction1,
        QStringLiteral(
            "insert into product "
            "(pr_code, pr_pummyung, pr_gukuk, pr_danwi, pr_inprice, "
            "pr_outprice, pr_outprice_b, pr_outprice_c, pr_outprice_d, pr_outprice_e, "
            "pr_outprice_f, pr_su, pr_baseprice, pr_nowsu, pr_safesu, pr_tex, pr_inout, pr_memo, "
            "pr_pb_no) values "
            "(:code, :pummyung, :gukuk, :danwi, :inprice, "
            ":outprice, :outprice_b, :outprice_c, :outprice_d, :outprice_e, :outprice_f, "
            ":su, :baseprice, :nowsu, :safesu, :prtex, :prinout, :memo, :pb_no) "
            "returning pr_no"),
        p);
    return int(r.integer("pr_no"));
}

// row.nowsu and row.inout are ignored: they were read earlier, and writing them back could undo a
// stock movement or a change of state made since.
void ProductStore::update(const ProductRow& row) const {
    lockGroup(*dm_, row);
    db::Params p = productParams(row);
    p.append({QStringLiteral("tex"), vatLetterOf(row.tex)});
    p.append({QStringLiteral("no"), row.no});
    db::exec(*dm_->Work_Transaction1,
             QStringLiteral(
                 "update product set pr_code = :code, pr_pummyung = :pummyung, "
                 "pr_gukuk = :gukuk, pr_pb_no = :pb_no, pr_danwi = :danwi, "
                 "pr_inprice = :inprice, pr_outprice = :outprice, pr_outprice_b = :outprice_b, "
                 "pr_outprice_c = :outprice_c, pr_outprice_d = :outprice_d, "
                 "pr_outprice_e = :outprice_e, pr_outprice_f = :outprice_f, pr_su = :su, "
                 "pr_baseprice = :baseprice, pr_safesu = :safesu, pr_tex = :tex, "
                 "pr_memo = :memo where pr_no = :no"),
             p);
}

// Lists exactly the columns that update sets, each with its caption; a column added there belongs
// here too. pr_nowsu and pr_inout are left out, so a comparison by this table does not take a
// stock movement for an edit of the product. ProductMerge::keptTable picks four of these columns
// by name.
const data::MasterTable& productTable() {
    static const data::MasterTable t{
        QStringLiteral("product"),
        QStringLiteral("pr_no"),
        QStringLiteral("품목"),
        QStringLiteral("pr_pummyung"),
        {{QStringLiteral("pr_code"), QStringLiteral("코드")},
         {QStringLiteral("pr_pummyung"), QStringLiteral("품명")},
         {QStringLiteral("pr_gukuk"), QStringLiteral("규격")},
         {QStringLiteral("pr_danwi"), QStringLiteral("단위")},
         {QStringLiteral("pr_pb_no"), QStringLiteral("분류")},
         {QStringLiteral("pr_inprice"), QStringLiteral("입고가")},
         {QStringLiteral("pr_outprice"), QStringLiteral("출고가A")},
         {QStringLiteral("pr_outprice_b"), QStringLiteral("출고가B")},
         {QStringLiteral("pr_outprice_c"), QStringLiteral("출고가C")},
         {QStringLiteral("pr_outprice_d"), QStringLiteral("출고가D")},
         {QStringLiteral("pr_outprice_e"), QStringLiteral("출고가E")},
         {QStringLiteral("pr_outprice_f"), QStringLiteral("출고가F")},
         {QStringLiteral("pr_tex"), QStringLiteral("과세구분")},
         {QStringLiteral("pr_su"), QStringLiteral("기초재고량")},
         {QStringLiteral("pr_baseprice"), QStringLiteral("기초재고단가")},
         {QStringLiteral("pr_safesu"), QStringLiteral("적정재고량")},
         {QStringLiteral("pr_memo"), QStringLiteral("메모")}}};
    return t;
}

// The text is stored as given. list filters on 'I' and 'O' only, so a product with any other value
// would show in neither of those views.
void ProductStore::setInout(int no, const QString& inout) const {
    db::exec(*dm_->Work_Transaction1,
             QStringLiteral("update product set pr_inout = :prinout where pr_no = :prno"),
             {{QStringLiteral("prinout"), inout}, {QStringLiteral("prno"), no}});
}

// Removes the product row and nothing else. Lines that name the product have to be released or
// moved first, and its lock taken, as ProductMerge::deleteAlone and merge do in the same write.
void ProductStore::deleteRow(int no) const {
    db::exec(*dm_->Work_Transaction1, QStringLiteral("delete from product where pr_no = :no"),
             {{QStringLiteral("no"), no}});
}

// A stored value beyond the exact range reads 0 here and is kept in p.beyondRange, so that a
// list or a form shows the product rather than failing on it.
money::Decimal3 storedDecimal(const db::Row& r, const char* column, ProductRow& p) {
    // A null also reads as 0 but is not noted in beyondRange, so only a value that really is too
    // large marks the row.
    if (r.isNull(column)) return money::Decimal3();
    const double v = r.number(column);
    if (!money::inExactRange(v)) {
        // Kept under the column name, which is what priceBeyondRange searches. The field itself
        // holds 0 from here on, so a caller must ask priceBeyondRange before using a price in a
        // calculation.
        p.beyondRange.insert(QLatin1String(column), v);
        return money::Decimal3();
    }
    return money::Decimal3::fromDouble(v);
}

bool ProductRow::priceBeyondRange() const {
    // The prefix pr_outprice covers all six grades, from pr_outprice to pr_outprice_f. A quantity
    // or pr_baseprice beyond the range does not count, as neither is a price used on a line.
    for (auto it = beyondRange.cbegin(); it != beyondRange.cend(); ++it)
        if (it.key().startsWith(QLatin1String("pr_inprice")) ||
            it.key().startsWith(QLatin1String("pr_outprice")))
            return true;
    return false;
}

// Both texts go into a single arg() call, which fills the places in one pass: a product name that
// itself contains "%2" stays as it is, whereas chained calls would replace it.
QString priceBeyondRangeMessage(const ProductRow& p) {
    return QStringLiteral(
               "'%1' 품목의 단가가 %2 범위를 넘어 거래에 쓸 수 없습니다.\n"
               "품목 관리에서 단가를 고친 뒤 다시 선택하십시오.")
        .arg(p.name, money::exactRangeText());
}

}  // namespace masterdata

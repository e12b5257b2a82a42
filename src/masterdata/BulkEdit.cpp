/*
 * Loads the active customers or products into plain rows, checks the rows the user changed, and
 * writes them back in one transaction. A load can also take a snapshot of the columns that a save
 * writes; the save hands it back so that each row is claimed against its loaded state before the
 * first update. The check and the update work from the same list of texts per row type, so
 * captions, parameter names and byte widths stay in step. Inside a save the order is fixed: claim
 * the rows, lock the masters they name, then update row by row.
 */
#include "masterdata/BulkEdit.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "common/code/CodeWords.h"
#include "common/data/NamedRows.h"
#include "common/data/dbmdl.h"
#include "masterdata/CustomerStore.h"
#include "masterdata/ProductStore.h"
#include "platform/db/Query.h"
#include "platform/text/CodePage.h"
#include "platform/text/Particle.h"

namespace bulkedit {

namespace {

// A query tied to its database and transaction before it gets its SQL. The loads run on
// List_Transaction1 and the updates on Work_Transaction1, so the caller must pass the transaction
// that fits the work.
struct Statement : db::Query {
    Statement(Tdbmdl_f* dm, db::Transaction* tr, const QString& sql) {
        database = dm->Sale_Database1;
        transaction = tr;
        setSql(sql);
    }
};

QString field(const db::Query& q, const char* name) {
    return q.fieldByName(QString::fromLatin1(name)).asString();
}
// The 64-bit value is narrowed to int, so this suits keys that fit in 32 bits.
int integer(const db::Query& q, const char* name) {
    return int(q.fieldByName(QString::fromLatin1(name)).asInt64());
}
double number(const db::Query& q, const char* name) {
    return q.fieldByName(QString::fromLatin1(name)).asFloat();
}

// The stored letter when it is one of the set, else empty.
QString letterOf(const QString& stored, const QString& set) {
    // The length test is needed because contains() looks for a substring: an empty text and "OI"
    // are both found in "OIM", yet neither is one of its letters. With the set "OIM", "I" comes
    // back as "I" and "X" comes back empty.
    const QString l = codewords::trimmedChar(stored);
    return l.size() == 1 && set.contains(l) ? l : QString();
}

// One set of tax letters serves both loads, cu_tax for customers and pr_tex for products.
const QString kVat = QString::fromLatin1(codewords::kVatLetters);

// A text of a row with its caption and byte width: what the check reads and the update binds.
struct TextCell {
    // The parameter name without its colon; it must match a ":name" in the update statement that
    // the cells are bound to.
    const char* param;
    QString caption;
    // Points into the row instead of copying the text, so a cell list must not outlive its row or
    // be kept while the row is moved.
    const QString* value;
    // Counted in code-page bytes, not characters: where a Hangul syllable takes two bytes, a width
    // of 40 holds 20 of them.
    int bytes;
};

// The order here decides which text is reported first when several hold a bad character. A text
// column added to the customer update belongs here too, or it is neither checked nor bound.
std::vector<TextCell> texts(const CustomerRow& r) {
    return {{"nick", QStringLiteral("거래처명"), &r.cu_nick, 40},
            {"name", QStringLiteral("상호"), &r.cu_name, 40},
            {"daepyo", QStringLiteral("대표자명"), &r.cu_daepyo, 30},
            {"saupcode", QStringLiteral("사업자번호"), &r.cu_saupcode, 15},
            {"subcode", QStringLiteral("종사업장번호"), &r.cu_subcode, 4},
            {"uptae", QStringLiteral("업태"), &r.cu_uptae, 40},
            {"jongmok", QStringLiteral("종목"), &r.cu_jongmok, 40},
            {"cpost", QStringLiteral("우편번호"), &r.cu_cpost, 7},
            {"cadd1", QStringLiteral("주소1"), &r.cu_cadd1, 70},
            {"cadd2", QStringLiteral("주소2"), &r.cu_cadd2, 70},
            {"tel1", QStringLiteral("전화1"), &r.cu_tel1, 30},
            {"tel2", QStringLiteral("전화2"), &r.cu_tel2, 30},
            {"fax", QStringLiteral("FAX"), &r.cu_fax, 30},
            {"cudamdang", QStringLiteral("담당1"), &r.cu_cudamdang, 30},
            {"handphon", QStringLiteral("휴대폰1"), &r.cu_handphon, 30},
            {"email", QStringLiteral("e-mail1"), &r.cu_email, 70},
            {"cudamdang2", QStringLiteral("담당2"), &r.cu_cudamdang2, 30},
            {"handphon2", QStringLiteral("휴대폰2"), &r.cu_handphon2, 30},
            {"email2", QStringLiteral("e-mail2"), &r.cu_email2, 70},
            {"memo", QStringLiteral("메모"), &r.cu_memo, 100}};
}

// The widths come from the product master's constants, so both places cut a product text at the
// same length.
std::vector<TextCell> texts(const ProductRow& r) {
    return {{"pummyung", QStringLiteral("품명"), &r.pr_pummyung, masterdata::kProductNameBytes},
            {"gukuk", QStringLiteral("규격"), &r.pr_gukuk, masterdata::kProductGukukBytes},
            {"danwi", QStringLiteral("단위"), &r.pr_danwi, masterdata::kProductDanwiBytes},
            {"memo", QStringLiteral("메모"), &r.pr_memo, masterdata::kProductMemoBytes}};
}

// Stops at the first cell with a character the code page lacks and names that cell by its caption.
// The row index is only passed through into the Problem; the caller decides what it counts.
std::optional<Problem> unencodable(int row, const QString& what, const QString& code,
                                   const std::vector<TextCell>& cells) {
    for (const TextCell& c : cells) {
        const QString bad = text::firstUnencodable(*c.value);
        if (!bad.isEmpty())
            return Problem{
                // All four values go into a single arg() call, which replaces the markers in one
                // pass. With chained calls, a "%1" typed into a product code would be taken for a
                // marker.
                row, QStringLiteral("%1 %2 의 [%3]에 저장할 수 없는 문자 %4 "
                                    "있습니다.\n이 문자를 지우거나 바꾼 뒤 다시 "
                                    "저장하십시오.")
                         .arg(what, code, c.caption,
                              text::withParticle(u'\'' + bad + u'\'', text::Particle::Subject))};
    }
    return std::nullopt;
}

// A text of nothing but spaces counts as missing. The trimming serves the test only; the stored
// text keeps its spaces.
bool blank(const QString& s) {
    return s.trimmed().isEmpty();
}

// Texts that are too long are shortened here without a notice, since the check looks at characters
// and not at length. With the 7 bytes of cpost, "06236-123" is bound as "06236-1".
void bindTexts(db::Query& q, const std::vector<TextCell>& cells) {
    for (const TextCell& c : cells)
        q.bind(QString::fromLatin1(c.param), text::ansiCut(*c.value, c.bytes));
}

}  // namespace

// The columns named here are the ones that the update in saveCustomers sets. Keep the two lists
// equal: a column written but not listed would be left out of the comparison with the loaded
// state, and another user's change to it would be overwritten unnoticed. The narrowed table is
// built once, at the first call.
const data::MasterTable& customerTable() {
    static const data::MasterTable t = masterdata::customerTable().only(
        {QStringLiteral("cu_name"),       QStringLiteral("cu_nick"),
         QStringLiteral("cu_da_no"),      QStringLiteral("cu_bo_no"),
         QStringLiteral("cu_daepyo"),     QStringLiteral("cu_saupcode"),
         QStringLiteral("cu_subcode"),    QStringLiteral("cu_uptae"),
         QStringLiteral("cu_jongmok"),    QStringLiteral("cu_cpost"),
         QStringLiteral("cu_cadd1"),      QStringLiteral("cu_cadd2"),
         QStringLiteral("cu_tel1"),       QStringLiteral("cu_tel2"),
         QStringLiteral("cu_fax"),        QStringLiteral("cu_cudamdang"),
         QStringLiteral("cu_handphon"),   QStringLiteral("cu_email"),
         QStringLiteral("cu_cudamdang2"), QStringLiteral("cu_handphon2"),
         QStringLiteral("cu_email2"),     QStringLiteral("cu_gubun"),
         QStringLiteral("cu_class"),      QStringLiteral("cu_tax"),
         QStringLiteral("cu_safewon"),    QStringLiteral("cu_memo")});
    return t;
}

// Must name the same columns as the update in saveProducts, for the same reason as the customer
// table.
const data::MasterTable& productTable() {
    static const data::MasterTable t = masterdata::productTable().only(
        {QStringLiteral("pr_pummyung"), QStringLiteral("pr_gukuk"), QStringLiteral("pr_danwi"),
         QStringLiteral("pr_inprice"), QStringLiteral("pr_outprice"),
         QStringLiteral("pr_outprice_b"), QStringLiteral("pr_outprice_c"),
         QStringLiteral("pr_outprice_d"), QStringLiteral("pr_outprice_e"),
         QStringLiteral("pr_outprice_f"), QStringLiteral("pr_tex"), QStringLiteral("pr_safesu"),
         QStringLiteral("pr_pb_no"), QStringLiteral("pr_memo")});
    return t;
}

namespace {

// Inside the save's write: every row claimed as loaded, in ascending key order (the order every
// save takes its rows in), before anything is written.
template <class Row, class Key>
void claimRows(Tdbmdl_f* dm, const data::MasterTable& t, const std::vector<Row>& rows,
               const AsLoaded& asLoaded, Key key) {
    // The keys are gathered apart from the rows, so the rows themselves keep the order in which
    // they are later written.
    std::vector<int> keys;
    keys.reserve(rows.size());
    for (const Row& r : rows) keys.push_back(key(r));
    // A common order keeps two saves that share rows from each holding a row the other waits for.
    std::sort(keys.begin(), keys.end());
    // unique() drops only equal neighbours, so it relies on the sort before it: 7, 3, 7 becomes 3,
    // 7, 7 and then 3, 7. Each row is claimed once, even if it was passed twice.
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    for (int no : keys) {
        // A key without a snapshot is not skipped; it is claimed with an empty RowAsLoaded.
        const auto it = asLoaded.find(no);
        data::claimAsLoaded(*dm, t, it == asLoaded.end() ? data::RowAsLoaded() : it->second);
    }
}

}  // namespace

std::vector<CustomerRow> loadCustomers(Tdbmdl_f* dm, const QString& orderBy, AsLoaded* asLoaded) {
    // The snapshot comes first on purpose. If a change by another user becomes visible between the
    // two reads, the snapshot holds the older values and the later claim refuses the row; read the
    // other way round, the grid would show old values under a snapshot that matches the new ones.
    // The condition is the same as in the query below, so both cover the same set of rows.
    if (asLoaded)
        *asLoaded = data::readAllAsLoaded(*dm->List_Transaction1, customerTable(),
                                          QStringLiteral("cu_inout = 'I'"));
    // Left joins keep a customer whose employee or book is missing; an inner join would drop it
    // from the grid. The numbers come from the joined tables and not from cu_da_no and cu_bo_no,
    // so a link to a deleted employee reads as none, and saving that row stores it as none.
    QString sql = QStringLiteral(
        "select c.cu_no, c.cu_code, c.cu_nick, c.cu_saupcode, c.cu_subcode, c.cu_name, "
        "c.cu_daepyo, c.cu_cpost, c.cu_cadd1, c.cu_cadd2, c.cu_uptae, c.cu_jongmok, "
        "c.cu_cudamdang, c.cu_handphon, c.cu_email, c.cu_cudamdang2, c.cu_handphon2, "
        "c.cu_email2, c.cu_tel1, c.cu_tel2, c.cu_fax, c.cu_gubun, c.cu_class, c.cu_tax, "
        "c.cu_safewon, c.cu_memo, d.da_no, d.da_code, d.da_name, b.bo_no, b.bo_code, b.bo_name "
        "from customer c left join damdang d on (c.cu_da_no = d.da_no) "
        "left join books b on (c.cu_bo_no = b.bo_no) "
        "where (c.cu_inout = 'I')");
    // The setting only picks one of two fixed clauses and never becomes part of the SQL itself.
    // Any other value leaves the order to the database.
    if (orderBy == u"코드순")
        sql += QStringLiteral(" order by c.cu_code");
    else if (orderBy == u"제품순")
        sql += QStringLiteral(" order by c.cu_nick");
    Statement q(dm, dm->List_Transaction1, sql);
    q.open();
    std::vector<CustomerRow> rows;
    // The count only reserves memory; the loop below ends at eof.
    rows.reserve(q.recordCount());
    for (q.first(); !q.eof(); q.next()) {
        CustomerRow r;
        r.cu_no = integer(q, "cu_no");
        r.cu_code = field(q, "cu_code");
        r.cu_nick = field(q, "cu_nick");
        r.da_no = integer(q, "da_no");
        r.da_code = field(q, "da_code");
        r.da_name = field(q, "da_name");
        r.bo_no = integer(q, "bo_no");
        r.bo_code = field(q, "bo_code");
        r.bo_name = field(q, "bo_name");
        r.cu_saupcode = field(q, "cu_saupcode");
        r.cu_subcode = field(q, "cu_subcode");
        r.cu_name = field(q, "cu_name");
        r.cu_daepyo = field(q, "cu_daepyo");
        r.cu_cpost = field(q, "cu_cpost");
        r.cu_cadd1 = field(q, "cu_cadd1");
        r.cu_cadd2 = field(q, "cu_cadd2");
        r.cu_uptae = field(q, "cu_uptae");
        r.cu_jongmok = field(q, "cu_jongmok");
        r.cu_cudamdang = field(q, "cu_cudamdang");
        r.cu_handphon = field(q, "cu_handphon");
        r.cu_email = field(q, "cu_email");
        r.cu_cudamdang2 = field(q, "cu_cudamdang2");
        r.cu_handphon2 = field(q, "cu_handphon2");
        r.cu_email2 = field(q, "cu_email2");
        r.cu_tel1 = field(q, "cu_tel1");
        r.cu_tel2 = field(q, "cu_tel2");
        r.cu_fax = field(q, "cu_fax");
        // A stored letter outside its set becomes empty here, and checkCustomers then refuses the
        // row once it is flagged, until the user picks a valid one.
        r.gubun = letterOf(field(q, "cu_gubun"), QStringLiteral("OIM"));
        r.gradeLetter = letterOf(field(q, "cu_class"), QStringLiteral("ABCDEF"));
        r.tax = letterOf(field(q, "cu_tax"), kVat);
        r.cu_safewon = number(q, "cu_safewon");
        r.cu_memo = field(q, "cu_memo");
        rows.push_back(std::move(r));
    }
    return rows;
}

std::vector<ProductRow> loadProducts(Tdbmdl_f* dm, const QString& orderBy, AsLoaded* asLoaded) {
    // Taken before the rows, with the same condition as the query, as in loadCustomers.
    if (asLoaded)
        *asLoaded = data::readAllAsLoaded(*dm->List_Transaction1, productTable(),
                                          QStringLiteral("pr_inout = 'I'"));
    // The order clause comes from the product master. The "p." prefix ties its column names to the
    // product table in this join.
    const QString sql =
        QStringLiteral(
            "select p.pr_no, p.pr_code, p.pr_pummyung, p.pr_gukuk, p.pr_danwi, p.pr_tex, "
            "p.pr_inprice, p.pr_outprice, p.pr_outprice_b, p.pr_outprice_c, p.pr_outprice_d, "
            "p.pr_outprice_e, p.pr_outprice_f, p.pr_safesu, p.pr_memo, "
            "pb.pb_no, pb.pb_code, pb.pb_name "
            "from product p left join pr_bunryu pb on (p.pr_pb_no = pb.pb_no) "
            "where (p.pr_inout = 'I')") +
        masterdata::productOrderLine(orderBy, QStringLiteral("p."));
    Statement q(dm, dm->List_Transaction1, sql);
    q.open();
    // The position is the grade, 0 for A up to 5 for F, and so the index into outprices. The
    // parameter list in saveProducts must keep the same order, or prices would move between
    // grades.
    static const char* const prices[6] = {"pr_outprice",   "pr_outprice_b", "pr_outprice_c",
                                          "pr_outprice_d", "pr_outprice_e", "pr_outprice_f"};
    std::vector<ProductRow> rows;
    rows.reserve(q.recordCount());
    for (q.first(); !q.eof(); q.next()) {
        ProductRow r;
        r.pr_no = integer(q, "pr_no");
        r.pr_code = field(q, "pr_code");
        r.pr_pummyung = field(q, "pr_pummyung");
        r.pr_gukuk = field(q, "pr_gukuk");
        r.pr_danwi = field(q, "pr_danwi");
        r.pb_no = integer(q, "pb_no");
        r.pb_code = field(q, "pb_code");
        r.pb_name = field(q, "pb_name");
        // The column is pr_tex, while the row calls it tax as for customers.
        r.tax = letterOf(field(q, "pr_tex"), kVat);
        r.pr_inprice = number(q, "pr_inprice");
        for (int g = 0; g < 6; ++g) r.outprices[g] = number(q, prices[g]);
        r.pr_safesu = number(q, "pr_safesu");
        r.pr_memo = field(q, "pr_memo");
        rows.push_back(std::move(r));
    }
    return rows;
}

// Returns at the first problem, so the user gets one notice per attempt. The index counts within
// the rows passed, not within the grid, and the caller has to map it back. An empty list passes.
std::optional<Problem> checkCustomers(const std::vector<CustomerRow>& rows) {
    for (int i = 0; i < int(rows.size()); ++i) {
        const CustomerRow& r = rows[i];
        if (blank(r.cu_nick)) return Problem{i, kNoNick};
        if (r.gubun.isEmpty()) return Problem{i, kNoGubun};
        if (r.gradeLetter.isEmpty()) return Problem{i, kNoGrade};
        if (r.tax.isEmpty()) return Problem{i, kNoTax};
        if (auto p = unencodable(i, QStringLiteral("거래처코드"), r.cu_code, texts(r))) return p;
    }
    return std::nullopt;
}

// Follows the pattern of checkCustomers with fewer required fields: prices, safety stock and
// product group are not checked, so a price of 0 or a missing group is accepted.
std::optional<Problem> checkProducts(const std::vector<ProductRow>& rows) {
    for (int i = 0; i < int(rows.size()); ++i) {
        const ProductRow& r = rows[i];
        if (blank(r.pr_pummyung)) return Problem{i, kNoName};
        if (r.tax.isEmpty()) return Problem{i, kNoTax};
        if (auto p = unencodable(i, QStringLiteral("품목코드"), r.pr_code, texts(r))) return p;
    }
    return std::nullopt;
}

// Expects rows that have passed checkCustomers; nothing is checked again here. Without asLoaded
// the rows are written with no comparison against their loaded state.
void saveCustomers(Tdbmdl_f* dm, const std::vector<CustomerRow>& rows, const AsLoaded* asLoaded) {
    if (rows.empty()) return;
    // The block can run more than once, so the name list and the statement are built inside it and
    // each attempt starts afresh. Anything added here must bear being repeated.
    dm->retryingWrite([&] {
        if (asLoaded)
            claimRows(dm, customerTable(), rows, *asLoaded,
                      [](const CustomerRow& r) { return r.cu_no; });
        // The employees and books the rows name, after the customers, as every save takes them.
        data::NamedRows named;
        // Each row adds its book and employee, even when many rows share them. The names go along
        // with the numbers.
        for (const CustomerRow& r : rows) {
            named.add(data::Master::Book, r.bo_no, r.bo_name);
            named.add(data::Master::Employee, r.da_no, r.da_name);
        }
        // Comes before the first update, so a failure here leaves no customer written.
        data::lockNamedMasters(*dm, named);
        Statement q(
            dm, dm->Work_Transaction1,
            QStringLiteral("update customer set cu_name = :name, cu_nick = :nick, "
                           "cu_da_no = :dano, cu_bo_no = :bono, cu_daepyo = :daepyo, "
                           "cu_saupcode = :saupcode, cu_subcode = :subcode, cu_uptae = :uptae, "
                           "cu_jongmok = :jongmok, cu_cpost = :cpost, cu_cadd1 = :cadd1, "
                           "cu_cadd2 = :cadd2, cu_tel1 = :tel1, cu_tel2 = :tel2, cu_fax = :fax, "
                           "cu_cudamdang = :cudamdang, cu_handphon = :handphon, cu_email = :email, "
                           "cu_cudamdang2 = :cudamdang2, cu_handphon2 = :handphon2, "
                           "cu_email2 = :email2, cu_gubun = :gubun, cu_class = :class, "
                           "cu_tax = :tax, cu_safewon = :safewon, cu_memo = :memo "
                           "where cu_no = :no"));
        // Each pass binds every parameter of the statement again, so no value of the previous row
        // can carry over into the next.
        for (const CustomerRow& r : rows) {
            bindTexts(q, texts(r));
            q.bind(QStringLiteral("dano"), r.da_no);
            q.bind(QStringLiteral("bono"), r.bo_no);
            q.bind(QStringLiteral("gubun"), r.gubun);
            q.bind(QStringLiteral("class"), r.gradeLetter);
            q.bind(QStringLiteral("tax"), r.tax);
            q.bind(QStringLiteral("safewon"), r.cu_safewon);
            q.bind(QStringLiteral("no"), r.cu_no);
            q.execSql();
        }
    });
}

// Runs the same steps as saveCustomers, with the product group as the only linked master. The rows
// should have passed checkProducts.
void saveProducts(Tdbmdl_f* dm, const std::vector<ProductRow>& rows, const AsLoaded* asLoaded) {
    if (rows.empty()) return;
    dm->retryingWrite([&] {
        if (asLoaded)
            claimRows(dm, productTable(), rows, *asLoaded,
                      [](const ProductRow& r) { return r.pr_no; });
        // The product groups the rows name, after the products.
        data::NamedRows named;
        for (const ProductRow& r : rows) named.add(data::Master::ProductGroup, r.pb_no, r.pb_name);
        data::lockNamedMasters(*dm, named);
        Statement q(
            dm, dm->Work_Transaction1,
            QStringLiteral("update product set pr_pummyung = :pummyung, pr_gukuk = :gukuk, "
                           "pr_danwi = :danwi, pr_inprice = :inprice, pr_outprice = :outprice, "
                           "pr_outprice_b = :outprice_b, pr_outprice_c = :outprice_c, "
                           "pr_outprice_d = :outprice_d, pr_outprice_e = :outprice_e, "
                           "pr_outprice_f = :outprice_f, pr_tex = :tex, pr_safesu = :safesu, "
                           "pr_pb_no = :pbno, pr_memo = :memo where pr_no = :no"));
        // Parameter names in grade order A to F, parallel to the column list in loadProducts:
        // index 2 is pr_outprice_c there and outprice_c here.
        static const char* const prices[6] = {"outprice",   "outprice_b", "outprice_c",
                                              "outprice_d", "outprice_e", "outprice_f"};
        for (const ProductRow& r : rows) {
            bindTexts(q, texts(r));
            q.bind(QStringLiteral("inprice"), r.pr_inprice);
            for (int g = 0; g < 6; ++g) q.bind(QString::fromLatin1(prices[g]), r.outprices[g]);
            q.bind(QStringLiteral("tex"), r.tax);
            q.bind(QStringLiteral("safesu"), r.pr_safesu);
            q.bind(QStringLiteral("pbno"), r.pb_no);
            q.bind(QStringLiteral("no"), r.pr_no);
            q.execSql();
        }
    });
}

// The text promises that nothing was changed, so it fits only a write that was rolled back as a
// whole. An empty reason adds nothing; otherwise the reason follows after a blank line.
QString saveFailedMessage(const QString& reason) {
    QString m = QStringLiteral(
        "저장하지 못했습니다. 아무것도 바뀌지 않았습니다.\n고친 내용은 화면에 그대로 있으니 "
        "확인한 뒤 다시 저장하십시오.");
    if (!reason.isEmpty()) m += QStringLiteral("\n\n") + reason;
    return m;
}

}  // namespace bulkedit

/*
 * Builds the customer search from a Query, reads the result into Row values, and turns a chosen
 * Row into a CustomerPick. find() joins the shared select with whereLine() and orderLine(), while
 * read() puts its own condition on the same select, so rowOf() can fill a Row from either. The
 * search text and the numbers reach the SQL as bound parameters, not as text. pick() needs a
 * transaction too, because it reads the employee's row.
 */
#include "common/lookup/CustomerQuery.h"

#include <cmath>

#include "common/code/CodeWords.h"
#include "common/data/SettingsRow.h"
#include "common/lookup/SearchBox.h"
#include "common/program/ProgramState.h"
#include "platform/db/Rows.h"

namespace customerlookup {

namespace {

// The left joins keep a customer whose employee or book number matches no row; inner joins would
// drop him from the list.
const QString kSelect = QStringLiteral(
    "select c.*, d.da_code, d.da_name, b.bo_code, b.bo_name "
    "from customer c left join damdang d on (c.cu_da_no = d.da_no) "
    "left join books b on (c.cu_bo_no = b.bo_no)");

// Builds one OR group over the field's columns, all bound to the same :find. Field::Code gives
// ((cu_code containing :find)). The outer brackets hold the group together when whereLine() adds
// AND conditions, which would otherwise bind to a single column.
QString condition(Field f) {
    QStringList cols;
    switch (f) {
        case Field::Name:
            cols = {"cu_nick", "cu_name"};
            break;
        case Field::Person:
            cols = {"cu_daepyo", "cu_cudamdang", "cu_cudamdang2", "d.da_name"};
            break;
        case Field::Phone:
            cols = {"cu_tel1", "cu_tel2", "cu_fax", "cu_handphon", "cu_handphon2"};
            break;
        case Field::Address:
            cols = {"cu_cadd1", "cu_cadd2", "cu_hadd1", "cu_hadd2"};
            break;
        case Field::Code:
            cols = {"cu_code"};
            break;
    }
    for (QString& c : cols) c = QStringLiteral("(%1 containing :find)").arg(c);
    return u'(' + cols.join(QStringLiteral(" or ")) + u')';
}

// A field added here must also come from kSelect: c.* covers the customer columns, while the da_
// and bo_ ones are listed there by name.
Row rowOf(const db::Row& r) {
    using codewords::trimmedChar;
    Row c;
    c.cu_no = int(r.integer("cu_no"));
    c.cu_code = r.text("cu_code");
    c.cu_nick = r.text("cu_nick");
    c.cu_name = r.text("cu_name");
    c.cu_daepyo = r.text("cu_daepyo");
    c.cu_saupcode = r.text("cu_saupcode");
    c.cu_subcode = trimmedChar(r.text("cu_subcode"));
    c.cu_cpost = trimmedChar(r.text("cu_cpost"));
    c.cu_cadd1 = r.text("cu_cadd1");
    c.cu_cadd2 = r.text("cu_cadd2");
    c.cu_uptae = r.text("cu_uptae");
    c.cu_jongmok = r.text("cu_jongmok");
    c.cu_tel1 = r.text("cu_tel1");
    c.cu_tel2 = r.text("cu_tel2");
    c.cu_fax = r.text("cu_fax");
    c.cu_cudamdang = r.text("cu_cudamdang");
    c.cu_handphon = r.text("cu_handphon");
    c.cu_email = r.text("cu_email");
    c.cu_cudamdang2 = r.text("cu_cudamdang2");
    c.cu_handphon2 = r.text("cu_handphon2");
    c.cu_email2 = r.text("cu_email2");
    c.cu_gubun = trimmedChar(r.text("cu_gubun"));
    c.cu_class = trimmedChar(r.text("cu_class"));
    c.cu_tax = trimmedChar(r.text("cu_tax"));
    c.cu_inout = trimmedChar(r.text("cu_inout"));
    c.cu_won = r.number("cu_won");
    c.cu_nowwon = r.number("cu_nowwon");
    c.cu_safewon = r.number("cu_safewon");
    c.cu_date = trimmedChar(r.text("cu_date"));
    c.cu_memo = r.text("cu_memo");
    c.cu_da_no = int(r.integer("cu_da_no"));
    c.cu_bo_no = int(r.integer("cu_bo_no"));
    c.da_code = r.text("da_code");
    c.da_name = r.text("da_name");
    c.bo_code = r.text("bo_code");
    c.bo_name = r.text("bo_name");
    return c;
}

}  // namespace

QStringList fieldWords() {
    return {QStringLiteral("거래처명으로"), QStringLiteral("이름으로"),
            QStringLiteral("전화번호로"), QStringLiteral("주소로"), QStringLiteral("코드로")};
}

int findBytes(Field field) {
    switch (field) {
        case Field::Name:
            return lookup::kLongNameBytes;
        case Field::Person:
        case Field::Phone:
            return lookup::kNameBytes;
        case Field::Address:
            return lookup::kAddressBytes;
        case Field::Code:
            break;
    }
    return lookup::kCodeBytes;
}

// Only the exact text N limits the list to the customers of log_da_no; with another value, empty
// included, there is no filter.
std::optional<int> employeeFilter(const TProgramState& st) {
    if (st.permission_view == u"N") return st.log_da_no;
    return std::nullopt;
}

// 제품순 sorts by cu_nick, unless rangeEnds and a search text are both set, when it sorts by cu_code.
// A word other than these two adds no order by, and the row order is then up to the database.
QString orderLine(const Query& q) {
    if (q.orderBy == u"코드순") return QStringLiteral(" order by c.cu_code");
    if (q.orderBy == u"제품순")
        return q.rangeEnds && q.find ? QStringLiteral(" order by c.cu_code")
                                     : QStringLiteral(" order by c.cu_nick");
    return QString();
}

// Adds each placeholder together with its parameter, so the two stay in step. State Active, a
// search by code and an employee give: where (c.cu_inout = 'I') and ((cu_code containing :find))
// and (c.cu_da_no = :da_no). A state other than Active and Closed adds nothing, and without
// conditions the result is empty.
QString whereLine(const Query& q, db::Params& params) {
    QStringList where;
    if (q.state == State::Active) where << QStringLiteral("(c.cu_inout = 'I')");
    if (q.state == State::Closed) where << QStringLiteral("(c.cu_inout = 'O')");
    // A search text that is set but empty still adds its condition; leave find unset to search
    // without one.
    if (q.find) {
        where << condition(q.field);
        params.append({QStringLiteral("find"), *q.find});
    }
    if (q.onlyEmployee) {
        where << QStringLiteral("(c.cu_da_no = :da_no)");
        params.append({QStringLiteral("da_no"), *q.onlyEmployee});
    }
    return where.isEmpty() ? QString()
                           : QStringLiteral(" where ") + where.join(QStringLiteral(" and "));
}

std::vector<Row> find(db::Transaction& tr, const Query& q) {
    db::Params params;
    // whereLine() fills params while it builds the text, so it has to run before the query below.
    const QString sql = kSelect + whereLine(q, params) + orderLine(q);
    std::vector<Row> out;
    const db::Rows rs = db::rows(tr, sql, params);
    out.reserve(rs.size());
    for (const db::Row& r : rs) out.push_back(rowOf(r));
    return out;
}

std::optional<Row> read(db::Transaction& tr, int cuNo) {
    auto r = db::firstRow(tr, kSelect + QStringLiteral(" where c.cu_no = :cuno"),
                          {{QStringLiteral("cuno"), cuNo}});
    if (!r) return std::nullopt;
    return rowOf(*r);
}

// 2.5 becomes 2 and 3.5 becomes 4, as long as the floating-point rounding mode is left at its
// default.
qint64 wholeEven(double v) {
    return qint64(std::nearbyint(v));  // the default rounding mode: ties to even
}

// Keeps the digits 0 to 9 in their order, so it doesn't matter whether the number was stored with
// dashes or spaces.
QString saupDigits(const QString& saupcode) {
    QString d;
    for (QChar c : saupcode)
        if (c >= u'0' && c <= u'9') d += c;
    return d;
}

// The digits 1234567890 become 123-45-67890. Short input is not rejected: 1234 gives 123-4- and an
// empty number gives two dashes. Digits after the tenth are dropped.
QString saupDashed(const QString& saupcode) {
    const QString d = saupDigits(saupcode);
    return d.left(3) + u'-' + d.mid(3, 2) + u'-' + d.mid(5, 5);
}

// Gives ten entries whatever the input: missing digits become empty strings at the end, and extra
// ones are left out.
QStringList saupBoxes(const QString& saupcode) {
    const QString d = saupDigits(saupcode);
    QStringList boxes;
    for (int i = 0; i < 10; ++i) boxes << (i < d.size() ? QString(d[i]) : QString());
    return boxes;
}

CustomerPick pick(db::Transaction& tr, const Row& r) {
    CustomerPick p;
    p.cu_no = r.cu_no;
    p.cu_code = r.cu_code;
    p.cu_nick = r.cu_nick;
    p.cu_name = r.cu_name;
    p.cu_daepyo = r.cu_daepyo;
    p.cu_saupcode = r.cu_saupcode;
    p.saupDigits = saupDigits(r.cu_saupcode);
    p.saupDashed = saupDashed(r.cu_saupcode);
    p.saupBoxes = saupBoxes(r.cu_saupcode);
    p.cu_subcode = r.cu_subcode;
    p.cu_cadd1 = r.cu_cadd1;
    p.cu_cadd2 = r.cu_cadd2;
    p.addressLine = r.cu_cadd1 + u' ' + r.cu_cadd2;
    p.cu_uptae = r.cu_uptae;
    p.cu_jongmok = r.cu_jongmok;
    p.cu_tel1 = r.cu_tel1;
    p.cu_tel2 = r.cu_tel2;
    p.cu_fax = r.cu_fax;
    p.cu_cudamdang = r.cu_cudamdang;
    p.cu_handphon = r.cu_handphon;
    p.cu_email = r.cu_email;
    p.cu_cudamdang2 = r.cu_cudamdang2;
    p.cu_handphon2 = r.cu_handphon2;
    p.cu_email2 = r.cu_email2;
    p.balance = wholeEven(r.cu_nowwon);
    p.safeBalance = wholeEven(r.cu_safewon);
    p.gradeLetter = r.cu_class;
    // A letter vatIndex() doesn't know is handed on as an empty text.
    p.vatLetter = codewords::vatIndex(r.cu_tax) >= 0 ? r.cu_tax : QString();
    // The shared select brings just the employee's code and name, so da_hand and da_email need
    // this second read. When no row matches, p.employee is left unassigned.
    auto e = db::firstRow(
        tr,
        QStringLiteral("select da_no, da_code, da_name, da_hand, da_email from damdang "
                       "where da_no = :dano"),
        {{QStringLiteral("dano"), r.cu_da_no}});
    if (e) {
        EmployeePick ep;
        ep.da_no = int(e->integer("da_no"));
        ep.da_code = e->text("da_code");
        ep.da_name = e->text("da_name");
        ep.da_hand = e->text("da_hand");
        ep.da_email = e->text("da_email");
        p.employee = ep;
    }
    return p;
}

// gradeCaption() relies on this order: entry 0 belongs to letter A and entry 5 to F.
QStringList gradeCaptions(Tdbmdl_f* dm) {
    QStringList out;
    for (char c = 'a'; c <= 'f'; ++c)
        out << settingsrow::text(dm, QStringLiteral("ki_price_") + QLatin1Char(c));
    return out;
}

// C gives 67 - 65 = 2, the caption read from ki_price_c. A lower-case letter, G and beyond, or a
// text that isn't exactly one character long gives an empty caption, as does a list too short for
// the index.
QString gradeCaption(const QStringList& captions, const QString& letter) {
    if (letter.size() != 1) return QString();
    const int i = letter[0].unicode() - u'A';
    return i >= 0 && i < 6 && i < captions.size() ? captions[i] : QString();
}

}  // namespace customerlookup

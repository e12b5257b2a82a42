/*
 * Gathers everything a printed statement needs for one deal header into a StatementDocument.
 * readStatement loads the settings first, then the header with its customer, the other headers of
 * the same deal and the goods lines, and last works out the balance texts. The order matters: the
 * group decides which header owns the lines and which side applies, and the totals need the
 * amounts collected from it. The rules namespace holds the page, margin, name and total
 * calculations, which need no database. Database errors leave both read functions as
 * StatementError.
 */
#include "statements/StatementDocument.h"

#include <QBuffer>
#include <QImageReader>
#include <cmath>
#include <optional>

#include "common/balance/BalanceRules.h"
#include "common/data/SettingValue.h"
#include "common/data/dbmdl.h"
#include "platform/db/Rows.h"
#include "platform/text/CodePage.h"
#include "platform/ui/NumberFormat.h"

namespace statements {

namespace rules {

QString pageCountText(bool goods, int lines, bool discount, bool settlementOrDiscount,
                      int perPage) {
    // A discount takes up one printed row. Adding perPage - 1 before the integer division rounds
    // up: 25 lines and a discount at 25 per page are 26 rows, (26 + 24) / 25 = 2 pages. perPage
    // must be above 0.
    if (goods) {
        const int rows = lines + (discount ? 1 : 0);
        // A goods header without lines or discount still prints its one page: "1/1", not "1/0".
        return QString::number(std::max(1, (rows + perPage - 1) / perPage));
    }
    // Without goods there is at most one page, and a document with neither settlement nor discount
    // gets an empty text.
    return settlementOrDiscount ? QStringLiteral("1") : QString();
}

namespace {
// A whole number of millimetres; an empty value counts as 0.
int wholeMm(const QString& value, const QString& setting) {
    const QString t = value.trimmed();
    if (t.isEmpty()) return 0;
    bool ok = false;
    const int v = t.toInt(&ok);
    // A value such as "12.5" or "10mm" stops the printing with a message naming the setting, where
    // falling back to 0 would shift the page unnoticed. Any setting other than ga_top1 is worded
    // as the left margin.
    if (!ok)
        throw StatementError(
            QStringLiteral("환경설정의 거래명세서 %1 여백(%2) 값 \"%3\"이 정수가 아니어서 "
                           "거래명세서를 출력할 수 없습니다.\n\n환경설정에서 여백을 정수(㎜)로 "
                           "고쳐 주십시오.")
                .arg(setting == QLatin1String("ga_top1") ? QStringLiteral("위쪽")
                                                         : QStringLiteral("왼쪽"),
                     setting, t));
    return v;
}
}  // namespace

void margins(const QString& top, const QString& left, double* topMm, double* leftMm,
             double* bottomMm) {
    // Both values are parsed before anything is written, so a bad left margin leaves all three
    // outputs untouched. A top of 8 gives a bottom of 12, and a top of 25 gives 0.
    const int t = wholeMm(top, QStringLiteral("ga_top1"));
    const int l = wholeMm(left, QStringLiteral("ga_left1"));
    // Top and bottom add up to 20 mm; a top beyond 20 leaves no bottom margin rather than a
    // negative one.
    *topMm = std::max(0, t);
    *leftMm = std::max(0, l);
    *bottomMm = std::max(0, 20 - t);
}

QString printedName(const QString& name, bool* small) {
    // Blanks are removed before the length is measured, so they do not count towards the limit. A
    // length of 20 keeps the normal size and 21 sets small.
    QString s = name;
    s.remove(QLatin1Char(' '));
    *small = text::ansiLength(s) > 20;
    return s;
}

QString telLine(const QString& name, const QString& tel1, const QString& tel2) {
    // The first number decides: a second number on its own prints no line at all.
    if (tel1.trimmed().isEmpty()) return {};
    return name + QStringLiteral(" Tel : ") + tel1 + QStringLiteral(", ") + tel2;
}

QString money(double v) {
    // The format is built on the first call and then shared by all later ones, unlike number(),
    // whose decimals vary from call to call.
    static const ui::NumberFormat f = ui::NumberFormat::fixed(QStringLiteral("#,##0"), 0);
    return f.format(v);
}

QString number(double v, int decimals) {
    return ui::NumberFormat::fixed(QString(), std::max(0, decimals)).format(v);
}

// Sets the deal against the balance before it. With prev 50,000, mae 110,000, su 30,000 and hal
// 10,000, hap is 100,000; hyun is 120,000 on the sales side and -20,000 on the purchase side,
// where goods lower the balance and payments raise it.
Totals totals(Side side, bool known, double mae, double su, double hal, double prev) {
    Totals t;
    t.ip = money(su);
    t.misu = money(prev);
    // For an unknown kind only the settlement and the previous balance are filled; hap and hyun
    // stay empty because the direction of the amounts is not known.
    if (!known) return t;
    t.hap = money(mae - hal);
    t.hyun = money(side == Side::Sales ? prev + mae - su - hal : prev - mae + su + hal);
    return t;
}

}  // namespace rules

QString StatementDocument::pageCountText(int perPage) const {
    // A discount counts twice in this call: as an extra row when there are goods, and as a reason
    // for a single page when there are none.
    return rules::pageCountText(hasGoods(), int(lines.size()), hasDiscount(),
                                hasSettlement() || hasDiscount(), perPage);
}

namespace {

// A column of the settings row; CHAR columns come back blank-padded.
QString setting(const db::Row& info, const char* column) {
    return info.text(column).trimmed();
}

// Only the exact word switches an option on; a blank or unknown value leaves that part off the
// paper.
bool on(const QString& v) {
    return v == QStringLiteral("인쇄함");
}

enum class HeaderClass { Goods, Settlement, Discount, None };

HeaderClass partOf(QChar k) {
    // toLatin1 gives 0 for a null character and for one outside Latin-1, so both fall through to
    // None.
    switch (k.toLatin1()) {
        case 'A':
        case 'B':
        case 'C':
        case 'D':
            return HeaderClass::Goods;
        case 'E':
        case 'F':
            return HeaderClass::Settlement;
        case 'G':
        case 'H':
            return HeaderClass::Discount;
        default:
            return HeaderClass::None;
    }
}

// Files one header under its class. Each class has a single slot, so a later header of the same
// class replaces the earlier one and nothing is added up. Unknown kinds leave the document
// unchanged.
void take(StatementDocument& d, QChar kind, int no, double won, const QString& memo) {
    switch (partOf(kind)) {
        case HeaderClass::Goods:
            d.noMae = no, d.wonMae = won, d.memoMae = memo;
            break;
        case HeaderClass::Settlement:
            d.noSu = no, d.wonSu = won, d.memoSu = memo;
            break;
        case HeaderClass::Discount:
            d.noHal = no, d.wonHal = won, d.memoHal = memo;
            break;
        case HeaderClass::None:
            break;
    }
}

QChar kindOf(const QString& s) {
    // at(0) must not be called on an empty string; the null character returned here ends up as
    // HeaderClass::None.
    return s.isEmpty() ? QChar() : s.at(0);
}

// The stamp picture; a picture that cannot be decoded prints no stamp and stops nothing.
void readStamp(StatementDocument& d, const db::Row& info) {
    if (setting(info, "do_myung_yes_no") != QStringLiteral("사용함")) return;
    const QByteArray bytes = info.value("do_myung_stamp").toByteArray();
    if (bytes.isEmpty()) return;
    QBuffer buf;
    buf.setData(bytes);
    // The reader opens the buffer itself and detects the picture format from the content, so no
    // format is stored or passed.
    QImageReader reader(&buf);
    const QImage img = reader.read();
    if (img.isNull()) return;
    d.stamp = img;
    // Width and height are taken only as a pair: if either is unreadable, zero or negative, both
    // keep the layout's size, which avoids a distorted stamp.
    bool okW = false, okH = false;
    const double w = setting(info, "do_myung_width").trimmed().toDouble(&okW);
    const double h = setting(info, "do_myung_height").trimmed().toDouble(&okH);
    // A size that is not a number keeps the layout's size.
    if (okW && okH && w > 0 && h > 0) {
        d.stampWidthMm = w;
        d.stampHeightMm = h;
    }
}

}  // namespace

// Fills the margins, options, messages, own business block and stamp from the first myinfo row. It
// touches nothing that belongs to a particular deal, so it can serve any statement built on a
// StatementDocument.
void readStatementSettings(Tdbmdl_f* dm, StatementDocument& d) {
    db::Transaction& tr = *dm->List_Transaction1;
    try {
        const std::optional<db::Row> info =
            db::firstRow(tr, QStringLiteral("select * from myinfo"));
        if (!info)
            throw StatementError(
                QStringLiteral("환경설정 자료가 없어 거래명세서를 출력할 수 없습니다."));
        rules::margins(setting(*info, "ga_top1"), setting(*info, "ga_left1"), &d.topMm, &d.leftMm,
                       &d.bottomMm);
        StatementOptions& o = d.options;
        o.suDecimals = decimalsSetting(setting(*info, "ki_sosu_su"));
        o.danDecimals = decimalsSetting(setting(*info, "ki_sosu_dan"));
        o.prCode = on(setting(*info, "ga_pr_code"));
        o.prDan = on(setting(*info, "ga_pr_dan"));
        o.prGum = on(setting(*info, "ga_pr_gum"));
        // True only for this exact word; any other value, blank included, leaves line totals off.
        o.lineTotals = setting(*info, "ga_sum") == QStringLiteral("합계액");
        o.dang = on(setting(*info, "ga_dang"));
        o.misu = on(setting(*info, "ga_misu"));
        o.hyun = on(setting(*info, "ga_hyun"));
        o.paper = setting(*info, "ga_paper");
        d.message1 = setting(*info, "ga_gerae_message");
        d.message2 = setting(*info, "ga_gerae_message2");
        // Positional, in the same order as d.customer in readStatement: registration, name,
        // representative, two address lines, then the two business type fields.
        d.business = {setting(*info, "my_saup"),   setting(*info, "my_name"),
                      setting(*info, "my_daepyo"), setting(*info, "my_add1"),
                      setting(*info, "my_add2"),   setting(*info, "my_uptae"),
                      setting(*info, "my_jongmok")};
        readStamp(d, *info);
    } catch (const db::DbError& e) {
        throw StatementError(e.userText(), e.details());
    }
}

StatementDocument readStatement(Tdbmdl_f* dm, const statement::StatementRequest& request) {
    StatementDocument d;
    d.header = request.header;
    d.caller = request.caller;
    try {
        db::Transaction& tr = *dm->List_Transaction1;
        // Comes first because the options decide at the end which totals are shown, and because a
        // missing settings row or a bad margin should stop the work before the deal is read.
        readStatementSettings(dm, d);
        const StatementOptions& o = d.options;

        // The left joins keep the header when its customer or damdang row is gone, so a missing
        // result means that the header itself does not exist.
        const std::optional<db::Row> h = db::firstRow(
            tr,
            QStringLiteral(
                "select m.cs_date, m.cs_no, m.cs_cu_no, m.cs_gbcode_first, m.cs_salesum, "
                "m.cs_memo, m.cs_maech, c.cu_saupcode, c.cu_name, c.cu_daepyo, c.cu_cadd1, "
                "c.cu_cadd2, c.cu_uptae, c.cu_jongmok, c.cu_tel1, c.cu_tel2, d.da_name "
                "from maechul_sum m left join customer c on (m.cs_cu_no = c.cu_no) "
                "left join damdang d on (m.cs_da_no = d.da_no) where m.cs_no = :no"),
            {{QStringLiteral("no"), request.header}});
        if (!h)
            throw StatementError(
                QStringLiteral("거래명세서를 출력할 거래가 없습니다.\n\n다른 사용자가 이 거래를 "
                               "삭제했을 수 있습니다. 거래 목록을 다시 조회하십시오."));
        // Always the header's own customer, even when the request brings its own block: that block
        // changes only the printed details, never whose balance is read.
        const qint64 cuNo = h->integer("cs_cu_no");
        d.date = h->text("cs_date");
        d.daName = h->text("da_name").trimmed();

        QString name, tel1, tel2;
        if (request.customer) {
            const deal::CustomerBlock& c = *request.customer;
            d.customer = {c.saupcode, c.name, c.daepyo, c.add1, c.add2, c.uptae, c.jongmok};
            // The name is kept apart as it was entered, because printedName below strips the
            // blanks from d.customer.name while the telephone line shows them.
            name = c.name;
            tel1 = c.tel1;
            tel2 = c.tel2;
        } else {
            d.customer = {h->text("cu_saupcode"), h->text("cu_name"),  h->text("cu_daepyo"),
                          h->text("cu_cadd1"),    h->text("cu_cadd2"), h->text("cu_uptae"),
                          h->text("cu_jongmok")};
            name = h->text("cu_name");
            tel1 = h->text("cu_tel1");
            tel2 = h->text("cu_tel2");
        }
        d.customer.name = rules::printedName(d.customer.name, &d.nameSmall);
        d.telLine = rules::telLine(name, tel1, tel2);
        // The one-copy form shows only the first number of a customer row; the deal form's own
        // block prints its full line there too.
        d.telLineOneCopy = request.customer || tel1.trimmed().isEmpty()
                               ? d.telLine
                               : QStringLiteral("Tel : ") + tel1;

        // The deal: every header of the group, in the order they were written, so that the side
        // comes from the first one and not from whatever row a plan returns first. The keys are
        // sorted ("+ 0") rather than walked: walking the key index visits every header of ten years.
        const QString maech = h->text("cs_maech");
        // Without a deal key the header stands alone, and the else branch files it directly as the
        // only part.
        if (!maech.isEmpty()) {
            const db::Rows group =
                db::rows(tr,
                         QStringLiteral("select cs_no, cs_gbcode_first, cs_salesum, cs_memo from "
                                        "maechul_sum where cs_maech = :maech order by cs_no + 0"),
                         {{QStringLiteral("maech"), maech}});
            bool first = true;
            for (const db::Row& r : group) {
                const QChar k = kindOf(r.text("cs_gbcode_first"));
                // The kind of the lowest header number stands for the whole deal. With goods 101
                // of kind A and settlement 102 of kind E, gubun is A whichever of the two was
                // requested, and take fills noMae with 101 and noSu with 102.
                if (first) d.gubun = k;
                first = false;
                take(d, k, int(r.integer("cs_no")), r.number("cs_salesum"), r.text("cs_memo"));
            }
        } else {
            d.gubun = kindOf(h->text("cs_gbcode_first"));
            take(d, d.gubun, request.header, h->number("cs_salesum"), h->text("cs_memo"));
        }
        const char g = d.gubun.toLatin1();
        // B, C, F and H are the purchase kinds. Every other value counts as sales, an unknown one
        // included; for that one, known below keeps hap and hyun blank.
        d.side = (g == 'B' || g == 'C' || g == 'F' || g == 'H') ? Side::Purchase : Side::Sales;

        // The lines hang on the goods header found in the group, not on request.header, so asking
        // for a deal by its settlement still prints its goods.
        if (d.hasGoods()) {
            for (const db::Row& r : db::rows(
                     tr,
                     QStringLiteral("select ch_pr_code, ch_pr_pummyung, ch_pr_gukuk, ch_pr_danwi, "
                                    "ch_salesu, ch_saledan, ch_salegum, ch_salevat, ch_salesum "
                                    "from maechul where ch_dno = :dno order by ch_no + 0"),
                     {{QStringLiteral("dno"), d.noMae}}))
                d.lines.push_back(
                    {r.text("ch_pr_code"), r.text("ch_pr_pummyung"), r.text("ch_pr_gukuk"),
                     r.text("ch_pr_danwi"), r.number("ch_salesu"), r.number("ch_saledan"),
                     r.number("ch_salegum"), r.number("ch_salevat"), r.number("ch_salesum")});
        }
        // The previous balance is taken before the goods header if there is one, else the
        // settlement, else the discount; 0 means that the part is absent. With noMae 0 and noSu
        // 102 the anchor is 102.
        const int anchor = d.noMae ? d.noMae : d.noSu ? d.noSu : d.noHal;
        d.balanceBefore = balance::customerBalanceBeforeHeader(tr, cuNo, anchor);
        const bool known = g >= 'A' && g <= 'H';
        const rules::Totals t =
            rules::totals(d.side, known, d.wonMae, d.wonSu, d.wonHal, d.balanceBefore);
        // The settings only blank the printed texts here. The balance and the amounts are kept in
        // the document whatever is switched off.
        d.ip = o.dang ? t.ip : QString();
        d.hap = o.prGum ? t.hap : QString();
        d.misu = o.misu ? t.misu : QString();
        d.hyun = o.hyun ? t.hyun : QString();
        // The memos are joined without a separator, in the order goods, settlement, discount; a
        // part that the deal lacks adds nothing.
        d.message3 = d.memoMae + d.memoSu + d.memoHal;
    } catch (const db::DbError& e) {
        throw StatementError(e.userText(), e.details());
    }
    return d;
}

}  // namespace statements

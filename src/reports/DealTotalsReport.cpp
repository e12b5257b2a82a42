#include "reports/DealTotalsReport.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "common/balance/MonthSpan.h"
#include "common/data/dbmdl.h"
#include "common/window/ListRead.h"
#include "platform/db/DbError.h"
#include "platform/text/CodePage.h"
#include "platform/ui/GridData.h"
#include "platform/ui/MessageBox.h"
#include "reports/DealReportRules.h"
#include "reports/ReportColumns.h"
#include "reports/ReportKinds.h"
#include "reports/ReportPeriod.h"

namespace reports {

namespace {

using namespace columns;

// The four kind bands after the key bands: quantity and amount per kind, as summed.
void appendMeasures(ReportDesign& d, int amountWidth) {
    for (const KindMeasure& m : kindMeasures()) {
        const int band = int(d.bands.size());
        d.bands << m.band;
        d.columns.push_back({m.quantityColumn,
                             QStringLiteral("수량"),
                             band,
                             90,
                             ColumnSort::Quantity,
                             {m.quantityField},
                             Derive::Copy});
        d.columns.push_back({m.amountColumn,
                             QStringLiteral("금액"),
                             band,
                             amountWidth,
                             ColumnSort::Amount,
                             {m.amountField},
                             Derive::Copy});
    }
}

const QStringList kLineCopies = {QStringLiteral(
    "select m.ch_pr_no, m.ch_pr_code, m.ch_pr_pummyung, m.ch_pr_gukuk, m.ch_pr_danwi,")};
const QString kGroupByCopies = QStringLiteral(
    "group by m.ch_pr_no, m.ch_pr_code, m.ch_pr_pummyung, m.ch_pr_gukuk, m.ch_pr_danwi");

// The product's copied key columns of the 품목별 rows, in the statement's group by order.
const char* const kCopiedKeys[] = {"ch_pr_no", "ch_pr_code", "ch_pr_pummyung", "ch_pr_gukuk",
                                   "ch_pr_danwi"};

// 품목별's orders as positions in kCopiedKeys: the group by's, and the list orders' (the code, or
// the name and size), each followed by the other keys. Every key is in every order, so no two
// rows tie and the rows summed in the program can be put in exactly the statement's order.
using CopiedOrder = std::array<int, 5>;
constexpr CopiedOrder kByGroup = {0, 1, 2, 3, 4};
constexpr CopiedOrder kByCode = {1, 2, 3, 4, 0};
constexpr CopiedOrder kByName = {2, 3, 1, 4, 0};

QString copiedOrderBy(const CopiedOrder& order) {
    QStringList keys;
    for (const int k : order) keys << QStringLiteral("m.") + QLatin1String(kCopiedKeys[k]);
    return keys.join(QStringLiteral(", "));
}

// The customer's, the employee's and every product's rows: one per product as its lines copied
// it, under the product's present group.
DealTotalsKind dealTotalsProductRows(const char* className) {
    const QString cls = QString::fromLatin1(className);
    const bool all = cls == u"TReportProduct6_f";
    const bool employee = cls == u"TReportEmployee2_f";
    ReportDesign d =
        all        ? titledDesign("품목별 거래 집계", "ReportProduct6", Subject::None)
        : employee ? titledDesign("사원 품목별 거래 집계", "ReportEmployee2", Subject::Employee)
                   : titledDesign("거래처 품목별 거래 집계", "ReportCustomer1", Subject::Customer);
    d.bands = {QStringLiteral("품목분류"), QStringLiteral("품목")};
    const int codeWidth = all || employee ? 50 : 60;
    d.columns = {col("cxGrid1TV1pbcode", "코드", 0, codeWidth, ColumnSort::Text, {"pb_code"}),
                 text("cxGrid1TV1pbname", "분류명", 0, 100, "pb_name"),
                 col(all ? "cxGrid1TV1code" : "cxGrid1TV1prcode", "코드", 1, codeWidth,
                     ColumnSort::Text, {"ch_pr_code"}),
                 text("cxGrid1TV1pummyung", "품명", 1, 120, "ch_pr_pummyung"),
                 text("cxGrid1TV1gukuk", "규격", 1, 120, "ch_pr_gukuk"),
                 text("cxGrid1TV1danwi", "단위", 1, 40, "ch_pr_danwi")};
    appendMeasures(d, 95);
    if (all)
        for (ColumnSpec& c : d.columns)
            if (c.sort == ColumnSort::Quantity) c.width = 95;
    append(d.columns, {grouping("cxGrid1TV1productgroup", "품목분류", {"pb_code", "pb_name"}),
                       key("cxGrid1TV1pbno", "pb_no"), key("cxGrid1TV1prno", "ch_pr_no")});
    d.countColumn = QStringLiteral("cxGrid1TV1pummyung");
    const char* code = all ? "code" : "prcode";
    d.summaryLinks =
        names({"pbcode", "pbname", code, "pummyung", "gukuk", "danwi", "productgroup"});
    d.zeroNo = {zeroNo("pbno", {"pbcode", "pbname"}),
                zeroNo("prno", {code, "pummyung", "gukuk", "danwi"})};
    d.groups = {groupAction(employee ? "ac_groupproductgroup" : "ac_GroupProductGroup", "품목분류",
                            "cxGrid1TV1productgroup")};
    if (employee) d.emptyGroupAction = QStringLiteral("ac_groupempty");
    // Both read the product search language, though their finders look for a customer or an
    // employee.
    if (!all) d.finderLanguageKey = QStringLiteral("ki_pr_language");
    if (cls == u"TReportCustomer1_f")
        d.finderItems = {QStringLiteral("거래처명"), QStringLiteral("이름"),
                         QStringLiteral("전화번호"), QStringLiteral("주소"),
                         QStringLiteral("코드")};
    d.lookup = productGroups();
    return {className,
            d,
            kLineCopies,
            {QStringLiteral("from maechul m")},
            all        ? QString()
            : employee ? QStringLiteral("(m.ch_da_no = :da_no)")
                       : QStringLiteral("(m.ch_cu_no = :cu_no)"),
            all        ? QString()
            : employee ? QStringLiteral("da_no")
                       : QStringLiteral("cu_no"),
            QStringLiteral("m."),
            kGroupByCopies,
            all ? copiedOrderBy(kByCode) : QStringLiteral("m.ch_pr_code"),
            all ? copiedOrderBy(kByName) : QStringLiteral("m.ch_pr_pummyung, m.ch_pr_gukuk"),
            QString(),
            all        ? QString()
            : employee ? QStringLiteral("사원")
                       : QStringLiteral("거래처"),
            false,
            all};
}

// Every line of the period by product group; lines without a group, or of a removed product,
// pool into one row of group number 0.
DealTotalsKind product16() {
    ReportDesign d = titledDesign("품목분류별 거래 집계", "ReportProduct16", Subject::None);
    d.bands = {QStringLiteral("품목분류")};
    d.columns = {text("cxGrid1TV1pbcode", "코드", 0, 50, "pb_code"),
                 text("cxGrid1TV1pbname", "분류명", 0, 120, "pb_name")};
    appendMeasures(d, 95);
    for (ColumnSpec& c : d.columns)
        if (c.sort == ColumnSort::Quantity) c.width = 95;
    d.columns.push_back(key("cxGrid1TV1pbno", "pb_no"));
    d.countColumn = QStringLiteral("cxGrid1TV1pbname");
    d.summaryLinks = names({"pbcode", "pbname"});
    d.zeroNo = {zeroNo("pbno", {"pbcode", "pbname"})};
    d.groupByBox = false;
    // Lines whose product has no group, or is gone, pool into the row of group 0. The number is
    // grouped as "+ 0" so that Firebird sorts it rather than walking its whole index.
    DealTotalsKind k{"TReportProduct16_f",
                     d,
                     {QStringLiteral("select m.ch_pr_no + 0 as ch_pr_no,")},
                     {QStringLiteral("from maechul m")},
                     QString(),
                     QString(),
                     QStringLiteral("m."),
                     QStringLiteral("group by 1"),
                     QString(),
                     QString(),
                     QString(),
                     QString()};
    k.byPresentGroup = true;
    return k;
}

// One product's lines per customer, employee or date, as the lines copied them.
DealTotalsKind dealTotalsProductBy(const char* className) {
    const QString cls = QString::fromLatin1(className);
    ReportDesign d;
    QString select, groupBy, byCode, byName, fixed;
    if (cls == u"TReportProduct1_f") {
        d = titledDesign("품목 거래처별 거래 집계", "ReportProduct1", Subject::Product);
        d.bands = {QStringLiteral("거래처")};
        d.columns = customerCells(0, 50, 150);
        d.countColumn = QStringLiteral("cxGrid1TV1cunick");
        d.summaryLinks = names({"cucode", "cunick"});
        d.zeroNo = {zeroNo("cuno", {"cucode", "cunick"})};
        select = QStringLiteral("select ch_cu_no, ch_cucode, ch_cunick,");
        groupBy = QStringLiteral("group by ch_cu_no, ch_cucode, ch_cunick");
        byCode = QStringLiteral("ch_cucode");
        byName = QStringLiteral("ch_cunick");
    } else if (cls == u"TReportEmployee4_f") {
        d = titledDesign("품목 사원별 거래 집계", "ReportEmployee4", Subject::Product);
        d.bands = {QStringLiteral("담당사원")};
        d.columns = employeeCells(0, 60, 100);
        d.countColumn = QStringLiteral("cxGrid1TV1daname");
        d.summaryLinks = names({"dacode", "daname"});
        d.zeroNo = {zeroNo("dano", {"dacode"})};
        select = QStringLiteral("select ch_da_no, ch_dacode, ch_daname,");
        groupBy = QStringLiteral("group by ch_da_no, ch_dacode, ch_daname");
        byCode = QStringLiteral("ch_dacode");
        byName = QStringLiteral("ch_daname");
    } else {
        d = titledDesign("품목 일자별 거래 집계", "ReportProduct20", Subject::Product);
        d.bands = {QStringLiteral("날짜")};
        d.columns = {
            text("cxGrid1TV1date", "거래날짜", 0, 80, "ch_date"),
            col("cxGrid1TV1week", "요일", 0, 70, ColumnSort::Text, {"ch_date"}, Derive::Weekday)};
        d.countColumn = QStringLiteral("cxGrid1TV1date");
        d.summaryLinks = names({"date", "week"});
        select = QStringLiteral("select ch_date,");
        groupBy = QStringLiteral("group by ch_date");
        // The days in their order, whatever the database returns the groups in.
        fixed = QStringLiteral("order by ch_date");
    }
    appendMeasures(d, 95);
    if (cls == u"TReportProduct1_f") d.columns.push_back(key("cxGrid1TV1cuno", "ch_cu_no"));
    if (cls == u"TReportEmployee4_f") d.columns.push_back(key("cxGrid1TV1dano", "ch_da_no"));
    d.groupByBox = false;
    return {className,
            d,
            {select},
            {QStringLiteral("from maechul")},
            QStringLiteral("(ch_pr_no = :pr_no)"),
            QStringLiteral("pr_no"),
            QString(),
            groupBy,
            byCode,
            byName,
            fixed,
            QStringLiteral("품목")};
}

const std::vector<DealTotalsKind>& dealTotalsKinds() {
    static const std::vector<DealTotalsKind> all = {
        dealTotalsProductRows("TReportCustomer1_f"), dealTotalsProductRows("TReportEmployee2_f"),
        dealTotalsProductRows("TReportProduct6_f"),  product16(),
        dealTotalsProductBy("TReportProduct1_f"),    dealTotalsProductBy("TReportEmployee4_f"),
        dealTotalsProductBy("TReportProduct20_f")};
    return all;
}

}  // namespace

const DealTotalsKind& dealTotalsKind(const QString& className) {
    return kindOfClass(dealTotalsKinds(), className);
}

namespace {

// The eight columns of rows summed per kind (k, su, won), in the statement's order.
QStringList kindSpreadLines() {
    QStringList columns;
    for (const char letter : {'A', 'B', 'C', 'D'})
        for (const KindMeasure& m : kindMeasures())
            if (m.kind == QChar::fromLatin1(letter))
                columns << QStringLiteral("sum(case when (k = '%1') then su else 0 end) as %2,")
                               .arg(m.kind)
                               .arg(m.quantityField)
                        << QStringLiteral("sum(case when (k = '%1') then won else 0 end) as %2,")
                               .arg(m.kind)
                               .arg(m.amountField);
    columns.last().chop(1);
    return columns;
}

// The parts of a period's sums per key and kind: the months the period covers whole from the
// monthly sums, the lines of the months it covers in part, and the lines of no product (which the
// sums do not hold) of the whole months. Each part sums per key and kind with plain sums (k, su,
// won), and only those few rows are spread over the eight columns after: a case per column on
// every line or month costs more than the sort. A sum whose lines were all deleted keeps its row
// with zeros, which no line stands behind: it is left out, or its key would show as a row of
// zeros. sumsKey and linesKey name the same key columns in product_month and in the lines;
// keyCount is their number.
QStringList monthSumParts(const balance::MonthSpan& span, const QString& start, const QString& end,
                          const QString& sumsKey, const QString& linesKey, int keyCount,
                          ReportQuery& rq) {
    QStringList groupBy;
    for (int i = 1; i <= keyCount + 1; ++i) groupBy << QString::number(i);
    const QString groups = groupBy.join(QStringLiteral(", "));
    const auto linesOf = [&](const QString& where) {
        return QStringLiteral(
                   "select %1, m.ch_gbcode_first as k, sum(m.ch_salesu) as su, "
                   "sum(m.ch_salesum) as won\nfrom maechul m\nwhere %2\ngroup by %3")
            .arg(linesKey, where, groups);
    };
    QStringList parts;
    if (span.hasWhole()) {
        parts << QStringLiteral(
                     "select %1, pm_kind as k, cast(sum(pm_qty) as double precision) / 1000 as "
                     "su, cast(sum(pm_won) as double precision) as won\nfrom product_month\nwhere "
                     "(pm_month between :firstwhole and :lastwhole) and (pm_kind in ('A', 'B', "
                     "'C', 'D')) and ((pm_qty <> 0) or (pm_gum <> 0) or (pm_vat <> 0) or "
                     "(pm_won <> 0))\ngroup by %2")
                     .arg(sumsKey, groups);
        parts << linesOf(QStringLiteral(
            "((m.ch_pr_no is null) or (m.ch_pr_no <= 0)) and (m.ch_date between :wholefrom and "
            ":wholeto)"));
        rq.binds.append({QStringLiteral("firstwhole"), span.firstWhole});
        rq.binds.append({QStringLiteral("lastwhole"), span.lastWhole});
        const auto monthText = [](int month) {
            return QStringLiteral("%1-%2")
                .arg(month / 100, 4, 10, QChar(u'0'))
                .arg(month % 100, 2, 10, QChar(u'0'));
        };
        rq.binds.append(
            {QStringLiteral("wholefrom"), monthText(span.firstWhole) + QStringLiteral("-01")});
        rq.binds.append(
            {QStringLiteral("wholeto"), monthText(span.lastWhole) + QStringLiteral("-31")});
    }
    if (!span.rowMonths.empty()) {
        QStringList months;
        for (size_t i = 0; i < span.rowMonths.size(); ++i) {
            const QString from = QStringLiteral("from%1").arg(i),
                          to = QStringLiteral("to%1").arg(i);
            months << QStringLiteral("(m.ch_date between :%1 and :%2)").arg(from, to);
            rq.binds.append({from, span.rowMonths[i].first});
            rq.binds.append({to, span.rowMonths[i].second});
        }
        parts << linesOf(QStringLiteral("(m.ch_date between :startdate and :enddate) and (") +
                         months.join(QStringLiteral(" or ")) + QStringLiteral(")"));
        rq.binds.append(periodBinds(start, end));
    }
    return parts;
}

// The eight sums per product number of the lines dated in the period, for the roll-up into the
// present groups. Per product the same figures as the lines summed alone.
ReportQuery productSumsQuery(const balance::MonthSpan& span, const QString& start,
                             const QString& end) {
    ReportQuery rq;
    const QStringList parts = monthSumParts(span, start, end, QStringLiteral("pm_pr_no as pr"),
                                            QStringLiteral("m.ch_pr_no + 0 as pr"), 1, rq);
    rq.sql = QStringLiteral("select pr as ch_pr_no,\n") + kindSpreadLines().join(u'\n') +
             QStringLiteral("\nfrom (\n") + parts.join(QStringLiteral("\nunion all\n")) +
             QStringLiteral("\n) x\ngroup by 1");
    return rq;
}

// The eight sums per product as the lines copied it (number, code, name, size and unit), the
// rows of the lines-only statement: the monthly sums keep the copied texts apart as the lines'
// group by does, so a product renamed in the period keeps a row per name.
ReportQuery copiedSumsQuery(const DealTotalsKind& kind, const balance::MonthSpan& span,
                            const QString& start, const QString& end, const QString& orderby) {
    ReportQuery rq;
    const QStringList parts = monthSumParts(
        span, start, end,
        QStringLiteral("pm_pr_no as ch_pr_no, pm_pr_code as ch_pr_code, pm_pummyung as "
                       "ch_pr_pummyung, pm_gukuk as ch_pr_gukuk, pm_danwi as ch_pr_danwi"),
        QStringLiteral("m.ch_pr_no, m.ch_pr_code, m.ch_pr_pummyung, m.ch_pr_gukuk, m.ch_pr_danwi"),
        5, rq);
    QStringList lines = kind.selectLines;
    lines << kindSpreadLines() << QStringLiteral("from (")
          << parts.join(QStringLiteral("\nunion all\n")) << QStringLiteral(") m") << kind.groupBy;
    if (const QString order = orderLine(orderby, kind.orderByCode, kind.orderByName);
        !order.isEmpty())
        lines << order;
    rq.sql = lines.join(u'\n');
    return rq;
}

QString monthText(int month) {
    return QStringLiteral("%1-%2")
        .arg(month / 100, 4, 10, QChar(u'0'))
        .arg(month % 100, 2, 10, QChar(u'0'));
}

// The four copied texts as the data file stores them, in its code page's bytes: no text of a
// year's month rows is converted by the database, and the bytes are what it compares. prefix is
// "pm_" (pm_pr_code, pm_pummyung, ...) or "x.ch_pr_" (x.ch_pr_code, ...).
QString storedTexts(const QString& prefix) {
    const bool sums = prefix == u"pm_";
    const struct {
        const char *sum, *line;
        int bytes;  // two per character of the column
    } texts[] = {{"pm_pr_code", "code", 40},
                 {"pm_pummyung", "pummyung", 80},
                 {"pm_gukuk", "gukuk", 60},
                 {"pm_danwi", "danwi", 60}};
    QStringList out;
    for (int i = 0; i < 4; ++i)
        out << QStringLiteral("cast(%1 as varchar(%2) character set octets) as %3")
                   .arg(sums ? QString::fromLatin1(texts[i].sum)
                             : prefix + QLatin1String(texts[i].line))
                   .arg(texts[i].bytes)
                   .arg(QLatin1String(kCopiedKeys[i + 1]));
    return out.join(QStringLiteral(", "));
}

// The parts of the 품목별 rows read without the database's group by over the monthly sums: the
// month rows of the months the period covers whole, as they are stored, in up to four runs of
// months that are read side by side, and the lines the sums do not hold, grouped per copied key
// and kind by the database as in the statement (they are few).
std::vector<PartStatement> copiedParts(const balance::MonthSpan& span, const QString& start,
                                       const QString& end) {
    std::vector<PartStatement> parts;
    const auto linesOf = [&](const QString& where, const db::Params& binds) {
        parts.push_back(
            {QStringLiteral("select x.ch_pr_no, %1, x.k, x.su, x.won from (select m.ch_pr_no, "
                            "m.ch_pr_code, m.ch_pr_pummyung, m.ch_pr_gukuk, m.ch_pr_danwi, "
                            "m.ch_gbcode_first as k, sum(m.ch_salesu) as su, sum(m.ch_salesum) "
                            "as won\nfrom maechul m\nwhere %2\ngroup by 1, 2, 3, 4, 5, 6) x")
                 .arg(storedTexts(QStringLiteral("x.ch_pr_")), where),
             binds});
    };
    if (span.hasWhole()) {
        std::vector<int> months;
        for (int m = span.firstWhole; m <= span.lastWhole;
             m = m % 100 == 12 ? (m / 100 + 1) * 100 + 1 : m + 1)
            months.push_back(m);
        const int runs = std::min(4, int(months.size()));
        for (int i = 0; i < runs; ++i) {
            const int first = months[size_t(i) * months.size() / size_t(runs)];
            const int last = months[size_t(i + 1) * months.size() / size_t(runs) - 1];
            parts.push_back(
                {QStringLiteral(
                     "select pm_pr_no as ch_pr_no, %1, pm_kind as k, pm_qty as qty, pm_won as "
                     "won\nfrom product_month\nwhere (pm_month between :firstwhole and "
                     ":lastwhole) and (pm_kind in ('A', 'B', 'C', 'D')) and ((pm_qty <> 0) or "
                     "(pm_gum <> 0) or (pm_vat <> 0) or (pm_won <> 0))")
                     .arg(storedTexts(QStringLiteral("pm_"))),
                 {{QStringLiteral("firstwhole"), first}, {QStringLiteral("lastwhole"), last}}});
        }
        linesOf(QStringLiteral("((m.ch_pr_no is null) or (m.ch_pr_no <= 0)) and (m.ch_date "
                               "between :wholefrom and :wholeto)"),
                {{QStringLiteral("wholefrom"), monthText(span.firstWhole) + QStringLiteral("-01")},
                 {QStringLiteral("wholeto"), monthText(span.lastWhole) + QStringLiteral("-31")}});
    }
    if (!span.rowMonths.empty()) {
        QStringList months;
        db::Params binds;
        for (size_t i = 0; i < span.rowMonths.size(); ++i) {
            const QString from = QStringLiteral("from%1").arg(i),
                          to = QStringLiteral("to%1").arg(i);
            months << QStringLiteral("(m.ch_date between :%1 and :%2)").arg(from, to);
            binds.append({from, span.rowMonths[i].first});
            binds.append({to, span.rowMonths[i].second});
        }
        binds.append(periodBinds(start, end));
        linesOf(QStringLiteral("(m.ch_date between :startdate and :enddate) and (") +
                    months.join(QStringLiteral(" or ")) + QStringLiteral(")"),
                binds);
    }
    return parts;
}

// A text field as the database compares it in a group by or an order by: NULL before every text,
// then the bytes of the data file's code page without their trailing blanks, a text before the
// longer ones it begins ("콜라" before "콜라" and a tab, though a tab is below a blank).
struct SortText {
    bool null = true;
    QByteArray bytes;
};

SortText sortText(const db::Field& f) {
    if (f.isNull()) return {};
    QByteArray b = f.asBytes();
    qsizetype n = b.size();
    while (n > 0 && b[n - 1] == ' ') --n;
    b.truncate(n);
    return {false, std::move(b)};
}

int compareTexts(const SortText& a, const SortText& b) {
    if (a.null || b.null) return int(b.null) - int(a.null);
    const qsizetype n = std::min(a.bytes.size(), b.bytes.size());
    if (n > 0)
        if (const int c = std::memcmp(a.bytes.constData(), b.bytes.constData(), size_t(n)); c != 0)
            return c < 0 ? -1 : 1;
    return a.bytes.size() == b.bytes.size() ? 0 : a.bytes.size() < b.bytes.size() ? -1 : 1;
}

// The eight copied text columns of the lines and the month rows whose character set and collation
// are both KSC_5601, the data file's default, which compares its stored bytes as compareTexts
// does. A file whose columns were made otherwise has fewer, and its rows come from the statement.
const QString kCopiedTextsAsBytes = QStringLiteral(
    "select count(*) from rdb$relation_fields rf\njoin rdb$fields f on f.rdb$field_name = "
    "rf.rdb$field_source\njoin rdb$character_sets cs on cs.rdb$character_set_id = "
    "f.rdb$character_set_id\njoin rdb$collations co on co.rdb$character_set_id = "
    "f.rdb$character_set_id and co.rdb$collation_id = coalesce(rf.rdb$collation_id, "
    "f.rdb$collation_id, 0)\nwhere (rf.rdb$relation_name in ('MAECHUL', 'PRODUCT_MONTH')) and "
    "(rf.rdb$field_name in ('CH_PR_CODE', 'CH_PR_PUMMYUNG', 'CH_PR_GUKUK', 'CH_PR_DANWI', "
    "'PM_PR_CODE', 'PM_PUMMYUNG', 'PM_GUKUK', 'PM_DANWI')) and (cs.rdb$character_set_name = "
    "'KSC_5601') and (co.rdb$collation_name = 'KSC_5601')");

// Appends a text field to a row's key: NULL apart from '', its stored bytes without the trailing
// blanks that the database's comparison ignores.
void appendKeyText(QByteArray& key, const db::Field& f) {
    if (f.isNull()) {
        key += char(0);
        return;
    }
    QByteArray b = f.asBytes();
    qsizetype n = b.size();
    while (n > 0 && b[n - 1] == ' ') --n;
    key += char(1);
    const quint32 len = quint32(n);
    key.append(reinterpret_cast<const char*>(&len), sizeof len);
    key.append(b.constData(), n);
}

}  // namespace

ReportQuery dealTotalsQuery(const DealTotalsKind& kind, qint64 subject, const QString& start,
                            const QString& end, const QString& orderby) {
    if (kind.byPresentGroup)
        if (const std::optional<balance::MonthSpan> span = balance::monthSpan(start, end);
            span && (span->hasWhole() || !span->rowMonths.empty()))
            return productSumsQuery(*span, start, end);
    if (kind.fromMonthSums)
        if (const std::optional<balance::MonthSpan> span = balance::monthSpan(start, end);
            span && (span->hasWhole() || !span->rowMonths.empty()))
            return copiedSumsQuery(kind, *span, start, end, orderby);
    // The lines are summed per key and kind with plain sums first, and only those rows are spread
    // over the eight columns: a case per column on every line of a year costs a fifth of the
    // statement. The derived rows keep the lines' column names under the same alias.
    QStringList inner = kind.selectLines;
    inner << QStringLiteral(
                 "%1ch_gbcode_first as k, sum(%1ch_salesu) as su, sum(%1ch_salesum) as "
                 "won")
                 .arg(kind.alias)
          << kind.fromLines;
    QStringList tests;
    if (!kind.subjectTest.isEmpty()) tests << kind.subjectTest;
    tests << QStringLiteral("(%1ch_date between :startdate and :enddate)").arg(kind.alias);
    inner << QStringLiteral("where ") + tests.join(QStringLiteral(" and "));
    inner << kind.groupBy + QStringLiteral(", %1ch_gbcode_first").arg(kind.alias);
    QStringList lines = kind.selectLines;
    lines << kindSpreadLines() << QStringLiteral("from (") << inner << QStringLiteral(") m");
    lines << kind.groupBy;
    const QString order = !kind.fixedOrder.isEmpty() ? kind.fixedOrder
                          : kind.orderByCode.isEmpty()
                              ? QString()  // ordered after the roll-up
                              : orderLine(orderby, kind.orderByCode, kind.orderByName);
    if (!order.isEmpty()) lines << order;
    ReportQuery rq;
    rq.sql = lines.join(u'\n');
    if (!kind.subjectParam.isEmpty()) rq.binds.append({kind.subjectParam, subject});
    rq.binds.append(periodBinds(start, end));
    return rq;
}

DealTotalsReport::DealTotalsReport(const DealTotalsKind& kind, QWidget* parent)
    : ReportForm(kind.design, parent), kind_(&kind) {}

void DealTotalsReport::view() {
    // 품목별 reads every line of the period: no card is asked for.
    if (kind_->fromMonthSums && viewCopied()) return;
    if (!kind_->byPresentGroup) {
        ReportForm::view();
        return;
    }
    const ReportQuery rq = query();
    std::optional<db::Rows> present, sums;
    try {
        present = db::rows(*dbmdl_f->List_Transaction1, columns::productGroups().sql);
        sums = db::rows(*dbmdl_f->List_Transaction1, rq.sql, rq.binds);
    } catch (const db::DbError& e) {
        listread::tell(kSearchedList, e);  // the rows on screen stay as they were
        return;
    }
    QHash<qint64, int> presentRow;
    for (const db::Row& r : *present) presentRow.insert(r.field(0).asInt64(), r.index());
    auto fieldOf = [&](const QString& name) {
        for (int i = 0; i < sums->columnCount(); ++i)
            if (sums->columnName(i).compare(name, Qt::CaseInsensitive) == 0) return i;
        return -1;
    };
    std::vector<int> fields, cells;
    for (const KindMeasure& m : kindMeasures()) {
        fields.push_back(fieldOf(m.quantityField));
        fields.push_back(fieldOf(m.amountField));
        cells.push_back(column(m.quantityColumn));
        cells.push_back(column(m.amountColumn));
    }
    struct Group {
        qint64 no;
        QString code, name;
        std::vector<double> sums;
    };
    std::vector<Group> groups;
    QHash<qint64, int> groupIndex;
    for (const db::Row& r : *sums) {
        Group g{0, {}, {}, {}};
        if (const int p = presentRow.value(r.field(0).asInt64(), -1); p >= 0) {
            const db::Row pr = (*present)[p];
            if (!pr.field(1).isNull())
                g = {pr.field(1).asInt64(),
                     pr.field(2).asString().trimmed(),
                     pr.field(3).asString().trimmed(),
                     {}};
        }
        auto it = groupIndex.find(g.no);
        if (it == groupIndex.end()) {
            it = groupIndex.insert(g.no, int(groups.size()));
            g.sums.assign(fields.size(), 0.0);
            groups.push_back(std::move(g));
        }
        for (size_t i = 0; i < fields.size(); ++i)
            groups[*it].sums[i] += r.field(fields[i]).asFloat();
    }
    // The order of the list-order preference, as the statement would give it.
    const QString orderby = setting("ki_orderby");
    if (orderby == u"코드순")
        std::stable_sort(groups.begin(), groups.end(),
                         [](const Group& a, const Group& b) { return a.code < b.code; });
    else if (orderby == u"제품순")
        std::stable_sort(groups.begin(), groups.end(),
                         [](const Group& a, const Group& b) { return a.name < b.name; });

    ui::GridData& d = grid();
    const int code = column(QStringLiteral("cxGrid1TV1pbcode"));
    const int name = column(QStringLiteral("cxGrid1TV1pbname"));
    const int no = column(QStringLiteral("cxGrid1TV1pbno"));
    d.beginUpdate();
    d.setRecordCount(0);
    d.setRecordCount(int(groups.size()));
    for (int row = 0; row < int(groups.size()); ++row) {
        const Group& g = groups[row];
        d.setText(row, code, g.code);
        d.setText(row, name, g.name);
        d.setNumber(row, no, double(g.no));
        for (size_t i = 0; i < cells.size(); ++i) d.setNumber(row, cells[i], g.sums[i]);
    }
    d.endUpdate();
}

// The rows of copiedSumsQuery without its group by and order by, which sort a year's month rows by
// their texts: the month rows are summed here per copied key (pad-blank equal texts one key, NULL
// apart from ''), each kind's sums spread over the eight columns as the statement's sums would
// add them, and the few rows put in the order the statement gives, under every list order: each
// of them names all five keys. False, and the statement runs, for a period without a whole month
// or a file whose copied texts are not compared as the data file's bytes.
bool DealTotalsReport::viewCopied() {
    const QString start = startText(), end = endText();
    const std::optional<balance::MonthSpan> span = balance::monthSpan(start, end);
    if (!span || !span->hasWhole()) return false;
    // The statement's own choice of order, which names every key (kByCode, kByName).
    const QString orderby =
        orderLine(setting("ki_orderby"), kind_->orderByCode, kind_->orderByName);
    const CopiedOrder& keyOrder = orderby.isEmpty()                      ? kByGroup
                                  : orderby.endsWith(kind_->orderByCode) ? kByCode
                                                                         : kByName;
    std::optional<db::Rows> lookup;
    std::vector<db::Rows> parts;
    try {
        if (db::scalar<qint64>(*dbmdl_f->List_Transaction1, kCopiedTextsAsBytes).value_or(0) != 8)
            return false;
        lookup = db::rows(*dbmdl_f->List_Transaction1, design().lookup.sql);
        parts = rowsSideBySide(*dbmdl_f->List_Transaction1, copiedParts(*span, start, end));
    } catch (const db::DbError& e) {
        listread::tell(kSearchedList, e);  // the rows on screen stay as they were
        return true;
    }

    const std::vector<KindMeasure>& measures = kindMeasures();
    const size_t kinds = measures.size();
    struct Copied {
        int part, row;                 // the first row of the key, for its texts
        std::vector<double> sums;      // quantity and amount per measure, as the grid's columns
        std::vector<bool> summed;      // a column that a value was added to
        std::vector<qint64> qty, won;  // the month rows' thousandths and won per measure
        std::vector<bool> months;      // a measure with month rows
    };
    std::vector<char> letters;
    for (const KindMeasure& m : measures) letters.push_back(char(m.kind.toLatin1()));
    std::vector<Copied> rows;
    QHash<QByteArray, int> rowOfKey;
    // One row of the statement's union added to its key: its kind's quantity and amount, zero
    // to the other kinds' columns; a NULL sum adds nothing, as SUM skips it.
    const auto add = [&](Copied& c, int kindIndex, std::optional<double> su,
                         std::optional<double> won) {
        for (size_t m = 0; m < kinds; ++m) {
            const bool own = int(m) == kindIndex;
            const std::optional<double> values[] = {own ? su : 0.0, own ? won : 0.0};
            for (size_t i = 0; i < 2; ++i) {
                if (!values[i]) continue;
                const size_t at = 2 * m + i;
                c.sums[at] = c.summed[at] ? c.sums[at] + *values[i] : *values[i];
                c.summed[at] = true;
            }
        }
    };
    QByteArray key;
    for (int p = 0; p < int(parts.size()); ++p) {
        const db::Rows& part = parts[size_t(p)];
        int keyField[5];
        for (int i = 0; i < 5; ++i) keyField[i] = part.columnIndex(kCopiedKeys[i]);
        const int kField = part.columnIndex("k");
        const int qtyField = part.columnIndex("qty");
        const int suField = part.columnIndex("su");
        const int wonField = part.columnIndex("won");
        for (const db::Row& r : part) {
            key.clear();
            const db::Field no = r.field(keyField[0]);
            const qint64 n = no.isNull() ? 0 : no.asInt64();
            key += no.isNull() ? char(0) : char(1);
            key.append(reinterpret_cast<const char*>(&n), sizeof n);
            for (int i = 1; i < 5; ++i) appendKeyText(key, r.field(keyField[i]));
            auto it = rowOfKey.find(key);
            if (it == rowOfKey.end()) {
                it = rowOfKey.insert(key, int(rows.size()));
                rows.push_back({p, r.index(), std::vector<double>(2 * kinds, 0.0),
                                std::vector<bool>(2 * kinds, false), std::vector<qint64>(kinds, 0),
                                std::vector<qint64>(kinds, 0), std::vector<bool>(kinds, false)});
            }
            Copied& c = rows[size_t(*it)];
            // The kind letter, a CHAR read without its padding.
            const QByteArray k = r.field(kField).asBytes();
            int kindIndex = -1;
            if (k.size() == 1)
                for (size_t m = 0; m < kinds; ++m)
                    if (k[0] == letters[m]) kindIndex = int(m);
            if (qtyField >= 0) {
                // A month row: summed whole per kind first, as the statement's part does.
                if (kindIndex < 0) continue;
                c.qty[size_t(kindIndex)] += r.field(qtyField).asInt64();
                c.won[size_t(kindIndex)] += r.field(wonField).asInt64();
                c.months[size_t(kindIndex)] = true;
                continue;
            }
            const db::Field su = r.field(suField), won = r.field(wonField);
            add(c, kindIndex, su.isNull() ? std::nullopt : std::optional<double>(su.asFloat()),
                won.isNull() ? std::nullopt : std::optional<double>(won.asFloat()));
        }
    }
    for (Copied& c : rows)
        for (size_t m = 0; m < kinds; ++m)
            if (c.months[m]) add(c, int(m), double(c.qty[m]) / 1000, double(c.won[m]));

    // The statement's order over the five keys (keyOrder): the number with NULL first, then by
    // value; the texts as compareTexts.
    struct Order {
        bool noNull;
        qint64 no;
        SortText texts[4];
    };
    std::vector<Order> sortKeys;
    sortKeys.reserve(rows.size());
    for (const Copied& c : rows) {
        const db::Row r = parts[size_t(c.part)][c.row];
        const db::Field no = r.field(0);
        Order o{!no.isNull(), no.isNull() ? 0 : no.asInt64(), {}};
        for (int i = 0; i < 4; ++i) o.texts[i] = sortText(r.field(i + 1));
        sortKeys.push_back(std::move(o));
    }
    const auto compareKey = [](const Order& x, const Order& y, int key) {
        if (key > 0) return compareTexts(x.texts[key - 1], y.texts[key - 1]);
        if (x.noNull != y.noNull) return x.noNull ? 1 : -1;
        return x.no == y.no ? 0 : x.no < y.no ? -1 : 1;
    };
    std::vector<int> order(rows.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        for (const int key : keyOrder)
            if (const int c = compareKey(sortKeys[size_t(a)], sortKeys[size_t(b)], key); c != 0)
                return c < 0;
        return false;
    });

    // The cells as the statement's rows fill them: the copied texts and number from the row, the
    // present group from the lookup by the product's number, the sums per column.
    QHash<qint64, int> lookupRow;
    for (const db::Row& r : *lookup) lookupRow.insert(r.field(0).asInt64(), r.index());
    const ReportLookup& look = design().lookup;
    const auto& cols = design().columns;
    // Per column and field: a copied key (0 to 4), a lookup field (-2 - its index) or a sum
    // (-100 - its column among the sums); -1 for none.
    std::vector<std::vector<int>> sources(cols.size());
    for (size_t c = 0; c < cols.size(); ++c)
        for (const QString& f : cols[c].fields) {
            int s = -1;
            for (int i = 0; i < 5; ++i)
                if (f.compare(QLatin1String(kCopiedKeys[i]), Qt::CaseInsensitive) == 0) s = i;
            for (size_t m = 0; m < kinds; ++m) {
                if (f == measures[m].quantityField) s = -100 - int(2 * m);
                if (f == measures[m].amountField) s = -100 - int(2 * m + 1);
            }
            if (s == -1 && look.fields.contains(f)) s = -2 - int(look.fields.indexOf(f));
            sources[c].push_back(s);
        }
    std::vector<int> lookupField;
    for (const QString& f : look.fields) lookupField.push_back(lookup->columnIndex(f));

    ui::GridData& d = grid();
    d.beginUpdate();
    d.setRecordCount(0);
    d.setRecordCount(int(rows.size()));
    for (int row = 0; row < int(rows.size()); ++row) {
        const Copied& c = rows[size_t(order[size_t(row)])];
        const db::Row r = parts[size_t(c.part)][c.row];
        const int found = lookupRow.value(r.field(0).asInt64(), -1);
        const auto text = [&](int s) -> QString {
            if (s > 0 && s < 5) return rightTrimmed(text::fromAnsi(r.field(s).asBytes()));
            if (s <= -2 && s > -100 && found >= 0)
                return rightTrimmed((*lookup)[found].field(lookupField[size_t(-2 - s)]).asString());
            return {};
        };
        const auto number = [&](int s) -> double {
            if (s >= 0 && s < 5) return double(r.field(s).asInt64());
            if (s <= -100) return c.sums[size_t(-100 - s)];
            if (s <= -2 && found >= 0) {
                const db::Field f = (*lookup)[found].field(lookupField[size_t(-2 - s)]);
                return f.isNull() ? 0.0 : f.asFloat();
            }
            return 0.0;
        };
        for (size_t col = 0; col < cols.size(); ++col) {
            const std::vector<int>& s = sources[col];
            if (s.empty()) continue;
            if (cols[col].sort != ColumnSort::Text) {
                d.setNumber(row, int(col), number(s[0]));
            } else {
                QStringList texts;
                for (const int f : s) texts << text(f);
                d.setText(row, int(col), texts.join(u' '));
            }
        }
    }
    d.endUpdate();
    return true;
}

ReportQuery DealTotalsReport::query() const {
    return dealTotalsQuery(*kind_, subjectKey(), startText(), endText(), setting("ki_orderby"));
}

QStringList DealTotalsReport::titleLines() const {
    QStringList lines;
    if (finder) lines << kind_->subjectWord + QStringLiteral(" : ") + finder->subjectText();
    return lines;
}

}  // namespace reports

#define DEAL_TOTALS_WINDOW(T, global) \
    REPORT_WINDOW(reports::DealTotalsReport, reports::dealTotalsKind, T, global)
DEAL_TOTALS_WINDOW(TReportCustomer1_f, ReportCustomer1_f)
DEAL_TOTALS_WINDOW(TReportEmployee2_f, ReportEmployee2_f)
DEAL_TOTALS_WINDOW(TReportProduct6_f, ReportProduct6_f)
DEAL_TOTALS_WINDOW(TReportProduct16_f, ReportProduct16_f)
DEAL_TOTALS_WINDOW(TReportProduct1_f, ReportProduct1_f)
DEAL_TOTALS_WINDOW(TReportEmployee4_f, ReportEmployee4_f)
DEAL_TOTALS_WINDOW(TReportProduct20_f, ReportProduct20_f)
#undef DEAL_TOTALS_WINDOW

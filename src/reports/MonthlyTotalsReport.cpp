#include "reports/MonthlyTotalsReport.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QSpinBox>
#include <algorithm>
#include <array>
#include <optional>

#include "common/data/dbmdl.h"
#include "common/deal/DealKind.h"
#include "common/period/PeriodShortcutPanel.h"
#include "common/program/ProgramState.h"
#include "common/window/ListRead.h"
#include "platform/db/DbError.h"
#include "platform/db/NamedParams.h"
#include "platform/text/CodePage.h"
#include "platform/ui/GridData.h"
#include "platform/ui/MessageBox.h"
#include "reports/DealReportRules.h"
#include "reports/ReportColumns.h"
#include "reports/ReportKinds.h"

namespace reports {

namespace {

using namespace columns;

QStringList kindWords(const QString& letters) {
    QStringList words;
    for (const QChar k : letters) words << deal::kind(k)->totalsWord;
    return words;
}

// The twelve months, 합계 and 거래비율 after the key bands.
void appendMonths(ReportDesign& d) {
    const int months = int(d.bands.size());
    d.bands << QStringLiteral("월별 거래액") << QString();
    for (int m = 1; m <= 12; ++m)
        d.columns.push_back({QStringLiteral("cxGrid1TV1cnt%1").arg(m, 2, 10, QChar(u'0')),
                             QStringLiteral("%1월").arg(m),
                             months,
                             90,
                             ColumnSort::Amount,
                             {},
                             Derive::Copy});
    d.columns.push_back(col("cxGrid1TV1sum", "합계", months + 1, 100, ColumnSort::Amount, {}));
    d.columns.push_back(col("cxGrid1TV1percent", "거래비율", months + 1, 80, ColumnSort::Key, {}));
}

ReportDesign monthlyDesign(const char* title, const char* layout, const QString& letters) {
    ReportDesign d = titledDesign(title, layout);
    d.filterCaption = QStringLiteral("구분");
    d.filterName = QStringLiteral("cmb_jong");
    d.filterItems = kindWords(letters);
    d.periodInTitle = false;
    return d;
}

MonthlyTotalsKind customer2() {
    const QString letters = QStringLiteral("ADBCEGFH");
    ReportDesign d = monthlyDesign("월별 거래처 거래 집계", "ReportCustomer2", letters);
    d.bands = {QStringLiteral("거래처"), QStringLiteral("담당사원")};
    d.columns = {text("cxGrid1TV1code", "코드", 0, 50, "cs_cucode"),
                 text("cxGrid1TV1nick", "거래처명", 0, 150, "cs_cunick"),
                 text("cxGrid1TV1dacode", "코드", 1, 50, "da_code"),
                 text("cxGrid1TV1daname", "사원명", 1, 100, "da_name")};
    appendMonths(d);
    append(d.columns, {grouping("cxGrid1TV1person", "담당사원", {"da_code", "da_name"}),
                       key("cxGrid1TV1cuno", "cs_cu_no"), key("cxGrid1TV1dano", "da_no")});
    d.countColumn = QStringLiteral("cxGrid1TV1nick");
    d.summaryLinks = names({"code", "nick", "dacode", "daname", "person"});
    d.zeroNo = {zeroNo("cuno", {"code", "nick"}), zeroNo("dano", {"dacode", "daname"})};
    d.groups = {groupAction("ac_GroupPerson", "담당사원", "cxGrid1TV1person")};
    const QString yearLines = QStringLiteral(
        "\nfrom maechul_sum m\nwhere (m.cs_gbcode_first = :gbcode_first) and (m.cs_date "
        "starting with :sub_date)");
    MonthlyTotalsKind k{
        "TReportCustomer2_f",
        d,
        letters,
        QStringLiteral("거래비율 : 전체 거래액 대비 해당 거래처의 거래액 비중을 소수점2자리에서 "
                       "반올림한 값입니다."),
        {QStringLiteral("cs_cu_no"), QStringLiteral("cs_cucode"), QStringLiteral("cs_cunick")},
        // A year's lines grouped by the customer's number alone: a sort by the copied texts
        // costs the engine more than the rest of the read. A customer renamed within a month
        // is told by its texts' least and greatest, and a NULL beside a text by their counts.
        QStringLiteral("select m.cs_cu_no, min(m.cs_cucode) as cs_cucode, min(m.cs_cunick) as "
                       "cs_cunick, substring(m.cs_date from 1 for 7) as ym, sum(m.cs_salesum) as "
                       "amount, iif(min(m.cs_cucode) is not distinct from max(m.cs_cucode) and "
                       "min(m.cs_cunick) is not distinct from max(m.cs_cunick) and "
                       "count(m.cs_cucode) in (0, count(*)) and count(m.cs_cunick) in (0, "
                       "count(*)), 0, 1) as mixed") +
            yearLines,
        QStringLiteral("group by m.cs_cu_no, substring(m.cs_date from 1 for 7)"),
        QStringLiteral("min(m.cs_cucode)"),
        QStringLiteral("min(m.cs_cunick)"),
        // The customer's present employee, found by its number.
        {QStringLiteral("select c.cu_no, d.da_no, d.da_code, d.da_name from customer c left "
                        "join damdang d on (c.cu_da_no = d.da_no)"),
         QStringLiteral("cs_cu_no"),
         {QStringLiteral("da_no"), QStringLiteral("da_code"), QStringLiteral("da_name")}}};
    k.textsSelect = QStringLiteral(
                        "select m.cs_cu_no, m.cs_cucode, m.cs_cunick, substring(m.cs_date from "
                        "1 for 7) as ym, sum(m.cs_salesum) as amount") +
                    yearLines;
    k.textsGroupBy = QStringLiteral(
        "group by m.cs_cu_no, m.cs_cucode, m.cs_cunick, substring(m.cs_date "
        "from 1 for 7)");
    return k;
}

MonthlyTotalsKind product13() {
    const QString letters = QStringLiteral("ADBC");
    ReportDesign d = monthlyDesign("월별 품목 거래 집계", "ReportProduct13", letters);
    d.bands = {QStringLiteral("품목분류"), QStringLiteral("품목")};
    d.columns = groupCells(0);
    append(d.columns, productCells(1, 40, "ch_", "cxGrid1TV1code"));
    appendMonths(d);
    append(d.columns, {grouping("cxGrid1TV1productgroup", "품목분류", {"pb_code", "pb_name"}),
                       grouping("cxGrid1TV1product", "품목",
                                {"ch_pr_code", "ch_pr_pummyung", "ch_pr_gukuk", "ch_pr_danwi"}),
                       key("cxGrid1TV1pbno", "pb_no"), key("cxGrid1TV1prno", "ch_pr_no")});
    d.countColumn = QStringLiteral("cxGrid1TV1pummyung");
    d.summaryLinks = names(
        {"code", "pummyung", "gukuk", "danwi", "pbcode", "pbname", "productgroup", "product"});
    d.zeroNo = {zeroNo("prno", {"code", "pummyung", "gukuk", "danwi"}),
                zeroNo("pbno", {"pbcode", "pbname"})};
    d.groups = {groupAction("ac_GroupProductGroup", "품목분류", "cxGrid1TV1productgroup")};
    return {
        "TReportProduct13_f",
        d,
        letters,
        QStringLiteral("거래비율 : 전체 거래액 대비 해당 거래처의 거래액 비중을 소수점 2자리에서 "
                       "반올림한 데이터 입니다."),
        {QStringLiteral("ch_pr_no"), QStringLiteral("ch_pr_code"), QStringLiteral("ch_pr_pummyung"),
         QStringLiteral("ch_pr_gukuk"), QStringLiteral("ch_pr_danwi")},
        QStringLiteral("select m.ch_pr_no, m.ch_pr_code, m.ch_pr_pummyung, m.ch_pr_gukuk, "
                       "m.ch_pr_danwi, substring(m.ch_date from 1 for 7) as ym, "
                       "sum(m.ch_salesum) as amount\nfrom maechul m\n"
                       "where (m.ch_gbcode_first = :gbcode_first) and (m.ch_date starting "
                       "with :sub_date)"),
        QStringLiteral("group by m.ch_pr_no, m.ch_pr_code, m.ch_pr_pummyung, m.ch_pr_gukuk, "
                       "m.ch_pr_danwi, substring(m.ch_date from 1 for 7)"),
        QStringLiteral("m.ch_pr_code"),
        QStringLiteral("m.ch_pr_pummyung, m.ch_pr_gukuk"),
        productGroups(),
        // The monthly sums keep the texts the lines copied apart, a NULL from '', as the
        // lines' group by does: a product renamed in the year keeps a row per name. One kind's
        // rows are one per product, texts and month already, so they are read as they are: a
        // group by of the texts would cost most of the statement. A sum whose lines were all
        // deleted keeps its row with zeros and is left out. The month is read as its number in
        // the year (1 to 12): a month text made on each of a year's rows costs a fifth of the
        // statement. rk is the row's place in the table, by which rows read in runs of months
        // are put back in the order of one statement (recordPlace).
        QStringLiteral(
            "select pm_pr_no as ch_pr_no, pm_pr_code as ch_pr_code, pm_pummyung as "
            "ch_pr_pummyung, pm_gukuk as ch_pr_gukuk, pm_danwi as ch_pr_danwi, "
            "cast(null as varchar(7)) as ym, mod(pm_month, 100) as mon, "
            "cast(pm_won as double precision) as amount, rdb$db_key as rk\nfrom product_month\n"
            "where (pm_kind = :gbcode_first) and (pm_month between :firstmonth and :lastmonth) "
            "and ((pm_qty <> 0) or (pm_gum <> 0) or (pm_vat <> 0) or (pm_won <> 0))"),
        // Lines of no product, which the sums leave out, per month text; no place of a row.
        QStringLiteral("select m.ch_pr_no, m.ch_pr_code, m.ch_pr_pummyung, m.ch_pr_gukuk, "
                       "m.ch_pr_danwi, cast(substring(m.ch_date from 1 for 7) as varchar(7)) as "
                       "ym, 0 as mon, sum(m.ch_salesum) as amount, cast(null as char(8) "
                       "character set octets) as rk\nfrom maechul m\n"
                       "where ((m.ch_pr_no is null) or (m.ch_pr_no <= 0)) and "
                       "(m.ch_gbcode_first = :gbcode_first) and (m.ch_date starting with "
                       ":sub_date)\ngroup by 1, 2, 3, 4, 5, 6")};
}

const std::vector<MonthlyTotalsKind>& monthlyTotalsKinds() {
    static const std::vector<MonthlyTotalsKind> all = {customer2(), product13()};
    return all;
}

// The copied texts of the product rows and the bytes each of their columns holds (two per
// character).
constexpr std::pair<const char*, int> kStoredTexts[] = {
    {"ch_pr_code", 40}, {"ch_pr_pummyung", 80}, {"ch_pr_gukuk", 60}, {"ch_pr_danwi", 60}};

bool isStoredText(const QString& field) {
    for (const auto& [name, bytes] : kStoredTexts)
        if (field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// A statement of the product rows with its copied texts read as the data file stores them, in
// its code page's bytes: the engine converts no text of a year's month rows, and only the texts
// of the rows shown are decoded (text::fromAnsi). Two texts are one text exactly when their
// bytes are, in either form, so the rows are keyed as before. The statement is read as a derived
// table whose rows come in its own order.
QString withStoredTexts(const QString& statement) {
    QStringList columns{QStringLiteral("m.ch_pr_no")};
    for (const auto& [name, bytes] : kStoredTexts)
        columns << QStringLiteral("cast(m.%1 as varchar(%2) character set octets) as %1")
                       .arg(QLatin1String(name))
                       .arg(bytes);
    columns << QStringLiteral("m.ym, m.mon, m.amount, m.rk");
    return QStringLiteral("select %1 from (\n%2\n) m")
        .arg(columns.join(QStringLiteral(", ")), statement);
}

// The parameters of binds that the statement names: a statement is refused a name it lacks.
db::Params bindsOf(const QString& sql, const db::Params& binds) {
    const QStringList names = db::parseNamedParams(sql).markers;
    db::Params out;
    for (const db::Param& p : binds)
        if (names.contains(p.name.toUpper())) out.append(p);
    return out;
}

// The year's month rows of the sums are read in this many runs of months side by side.
constexpr int kMonthRuns = 4;

// The place of a row in its table from its record key (rdb$db_key: the table's number in two
// bytes, the top byte of the record's number, a spare byte, the record's number's lower four
// bytes, each least significant byte first). A statement that finds its rows through an index
// without an order reads them by this place, rising.
quint64 recordPlace(const QByteArray& key) {
    if (key.size() != 8) return 0;
    const auto b = [&](int i) { return quint64(quint8(key.at(i))); };
    return b(2) << 32 | b(7) << 24 | b(6) << 16 | b(5) << 8 | b(4);
}

}  // namespace

namespace {

bool readsSums(const MonthlyTotalsKind& kind, const QString& year) {
    return !kind.summed.isEmpty() && isYearText(year);
}

}  // namespace

const MonthlyTotalsKind& monthlyTotalsKind(const QString& className) {
    return kindOfClass(monthlyTotalsKinds(), className);
}

ReportQuery monthlyTotalsQuery(const MonthlyTotalsKind& kind, QChar letter, const QString& year,
                               const QString& orderby, bool byTexts) {
    ReportQuery rq;
    QStringList lines{kind.select, kind.groupBy};
    if (byTexts && !kind.textsSelect.isEmpty())
        lines = QStringList{kind.textsSelect, kind.textsGroupBy};
    if (readsSums(kind, year)) {
        // The twelve months whole from the sums: no line of the year is read but those the sums
        // leave out. The rows come unordered; the window orders its rows (orderRows).
        lines = QStringList{QStringLiteral("select * from ("), kind.summed,
                            QStringLiteral("union all"), kind.unsummed, QStringLiteral(") m")};
        rq.binds.append({QStringLiteral("firstmonth"), year.toInt() * 100 + 1});
        rq.binds.append({QStringLiteral("lastmonth"), year.toInt() * 100 + 12});
    } else if (const QString o = orderLine(orderby, kind.orderByCode, kind.orderByName);
               !o.isEmpty()) {
        lines << o;
    }
    rq.sql = lines.join(u'\n');
    rq.binds.append({QStringLiteral("gbcode_first"), QString(letter)});
    rq.binds.append({QStringLiteral("sub_date"), year});
    return rq;
}

ReportQuery monthlyYearTotalQuery(QChar letter, const QString& year) {
    ReportQuery rq;
    rq.sql = QStringLiteral(
        "select sum(cs_salesum) as Total from maechul_sum\n"
        "where (cs_date starting with :sub_date) and (cs_gbcode_first = :gbcode_first)");
    rq.binds.append({QStringLiteral("sub_date"), year});
    rq.binds.append({QStringLiteral("gbcode_first"), QString(letter)});
    return rq;
}

MonthlyTotalsReport::MonthlyTotalsReport(const MonthlyTotalsKind& kind, QWidget* parent)
    : ReportForm(kind.design, parent), kind_(&kind) {
    cmb_jong = cmb_gubun;
    auto* params = static_cast<QHBoxLayout*>(Panel2->layout());
    lab_notice = new QLabel(kind.notice, Panel2);
    lab_notice->setObjectName(QStringLiteral("lab_notice"));
    params->insertWidget(0, lab_notice);
    // A year in place of the period.
    cxGroupBox1->hide();
    auto* yearBox = new QGroupBox(QStringLiteral("연도"), Panel2);
    yearBox->setObjectName(QStringLiteral("cxGroupBox2"));
    auto* y = new QHBoxLayout(yearBox);
    y->setContentsMargins(6, 4, 6, 4);
    spe_year = new QSpinBox(yearBox);
    spe_year->setObjectName(QStringLiteral("spe_year"));
    spe_year->setRange(0, 9999);
    spe_year->setGroupSeparatorShown(false);
    spe_year->setValue(programState().nowdate.date().year());
    y->addWidget(spe_year);
    y->addWidget(new QLabel(QStringLiteral("년"), yearBox));
    params->insertWidget(params->indexOf(cxGroupBox1), yearBox);
    connect(spe_year, &QSpinBox::valueChanged, this, &ReportForm::clearRows);
    spe_year->installEventFilter(this);

    // The share is a percent already: 12.5 reads 12.50%.
    ui::GridColumn& share = grid().column(column(QStringLiteral("cxGrid1TV1percent")));
    ui::NumberFormat f = ui::NumberFormat::fixed(QStringLiteral("format_percent"), 2);
    f.suffix = QStringLiteral("%");
    share.format = f;
    share.alignment = Qt::AlignRight | Qt::AlignVCenter;
    cmb_jong->setFocus();
}

bool MonthlyTotalsReport::eventFilter(QObject* watched, QEvent* event) {
    if (watched == spe_year && event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return ReportForm::eventFilter(watched, event);
}

ReportQuery MonthlyTotalsReport::query() const {
    const int item = std::max(0, cmb_jong->currentIndex());
    return monthlyTotalsQuery(*kind_, kind_->kindLetters.at(item), spe_year->text(),
                              setting("ki_orderby"));
}

void MonthlyTotalsReport::view() {
    const int item = cmb_jong->currentIndex();
    const QString year = spe_year->text();
    ui::GridData& d = grid();
    // A year that is not four digits matches no date: an empty grid, as a year without deals.
    if (item < 0 || item >= kind_->kindLetters.size() || !isYearText(year)) {
        clearRows();
        return;
    }
    const QChar letter = kind_->kindLetters.at(item);
    const ReportQuery rq = monthlyTotalsQuery(*kind_, letter, year, setting("ki_orderby"));
    const ReportQuery tq = monthlyYearTotalQuery(letter, year);
    // The month rows, the year's total and the lookup read side by side. From the sums the month
    // rows are the summed statement's and then the unsummed one's, as their union gives them.
    const bool fromSums = readsSums(*kind_, year);
    std::vector<PartStatement> parts;
    if (fromSums) {
        // The twelve months in runs of whole months: a year's month rows take one attachment
        // most of the window's time to read.
        const int first = year.toInt() * 100 + 1;
        for (int run = 0; run < kMonthRuns; ++run)
            parts.push_back(
                {withStoredTexts(kind_->summed),
                 {{QStringLiteral("gbcode_first"), QString(letter)},
                  {QStringLiteral("firstmonth"), first + run * 12 / kMonthRuns},
                  {QStringLiteral("lastmonth"), first + (run + 1) * 12 / kMonthRuns - 1}}});
        const QString unsummed = withStoredTexts(kind_->unsummed);
        parts.push_back({unsummed, bindsOf(unsummed, rq.binds)});
    } else {
        parts.push_back({rq.sql, rq.binds});
    }
    const size_t monthParts = parts.size();
    parts.push_back({tq.sql, tq.binds});
    parts.push_back({kind_->lookup.sql, {}});
    std::vector<db::Rows> read;
    double yearTotal = 0;
    try {
        // The lines' one grouped read and two small ones: attachments of their own would
        // cost more than the small reads save.
        read = rowsSideBySide(*dbmdl_f->List_Transaction1, parts, fromSums);
        for (const db::Row& r : read[monthParts])
            if (!r.field(0).isNull()) yearTotal = r.field(0).asFloat();
        // A month whose lines hold more than one copied text: the year again, by its texts.
        if (!fromSums && !kind_->textsSelect.isEmpty()) {
            const int mixed = read.front().columnIndex(QStringLiteral("mixed"));
            bool anyMixed = false;
            for (const db::Row& r : read.front()) anyMixed = anyMixed || r.field(mixed).asInt64();
            if (anyMixed) {
                const ReportQuery byTexts =
                    monthlyTotalsQuery(*kind_, letter, year, setting("ki_orderby"), true);
                read.front() = std::move(rowsSideBySide(*dbmdl_f->List_Transaction1,
                                                        {{byTexts.sql, byTexts.binds}}, false)
                                             .front());
            }
        }
    } catch (const db::DbError& e) {
        listread::tell(kSearchedList, e);  // the rows on screen stay as they were
        return;
    }
    // Every part of the month rows has the same columns.
    const db::Rows& all = read.front();
    // A row of a part of the month rows.
    struct Line {
        int part, index;
    };
    const auto line = [&](Line l) { return read[size_t(l.part)][l.index]; };
    // The month rows in the order of the one statement the parts are cut from: the runs' rows
    // merged by their places in the table (each run's rows come by place, rising), then the
    // rest's rows as they come.
    std::vector<Line> lines;
    {
        const int placeField = all.columnIndex(QStringLiteral("rk"));
        const size_t runs = fromSums ? size_t(kMonthRuns) : 0;
        std::vector<int> next(runs, 0);
        std::vector<quint64> place(runs, 0);
        const auto placeAt = [&](size_t run) {
            if (next[run] < read[run].size())
                place[run] = recordPlace(read[run][next[run]].field(placeField).asBytes());
        };
        for (size_t run = 0; run < runs; ++run) placeAt(run);
        for (;;) {
            std::optional<size_t> low;
            for (size_t run = 0; run < runs; ++run)
                if (next[run] < read[run].size() && (!low || place[run] < place[*low])) low = run;
            if (!low) break;
            lines.push_back({int(*low), next[*low]++});
            placeAt(*low);
        }
        for (size_t part = runs; part < monthParts; ++part)
            for (int i = 0; i < read[part].size(); ++i) lines.push_back({int(part), i});
    }

    // One grid row per key, in the order the keys first come; its months summed into it. The
    // key is the fields' stored bytes, as their texts are one text exactly when their bytes are.
    std::vector<int> keyFields;
    for (const QString& f : kind_->keyFields) keyFields.push_back(all.columnIndex(f));
    // Whether a field of the month rows holds a text's stored bytes.
    std::vector<bool> stored(size_t(all.columnCount()), false);
    if (fromSums)
        for (int f = 0; f < all.columnCount(); ++f)
            stored[size_t(f)] = isStoredText(all.columnName(f));
    // Each distinct text decoded once (ASCII as it is): a decoding costs more than a look-up,
    // and the sort and the grid ask for the same texts.
    QHash<QByteArray, QString> decoded;
    const auto textOf = [&](const db::Field& f, int field) {
        if (!stored[size_t(field)]) return rightTrimmed(f.asString());
        const QByteArray bytes = f.asBytes();
        if (text::isAscii(bytes)) return rightTrimmed(QString::fromLatin1(bytes));
        auto it = decoded.constFind(bytes);
        if (it == decoded.constEnd())
            it = decoded.insert(bytes, rightTrimmed(text::fromAnsi(bytes)));
        return *it;
    };
    // The month as the lines' 'yyyy-mm' text, or where that is NULL as its number in the year.
    const int ymField = all.columnIndex(QStringLiteral("ym"));
    const int monField = all.columnIndex(QStringLiteral("mon"));
    const int amountField = all.columnIndex(QStringLiteral("amount"));
    QHash<QByteArray, int> rowOfKey;
    std::vector<Line> firstLine;
    std::vector<std::array<double, 13>> months;
    QByteArray key;
    for (const Line& l : lines) {
        const db::Row r = line(l);
        key.clear();
        for (int f : keyFields) {
            key += r.field(f).asBytes();
            key += char(0x1f);
        }
        auto it = rowOfKey.find(key);
        if (it == rowOfKey.end()) {
            it = rowOfKey.insert(key, int(firstLine.size()));
            firstLine.push_back(l);
            months.push_back({});
        }
        int m = 0;
        if (ymField >= 0 && !r.field(ymField).isNull()) {
            m = monthOf(rightTrimmed(r.field(ymField).asString()));
        } else if (monField >= 0) {
            const qint64 n = r.field(monField).asInt64();
            m = n >= 1 && n <= 12 ? int(n) : 0;
        }
        if (r.field(amountField).isNull()) continue;
        months[*it][m] += r.field(amountField).asFloat();
    }

    // Rows read from the sums come unordered: a sort of a year's month rows by their texts
    // costs the database more than the rest of the statement, so the few rows are put in the
    // order of the list-order preference here, as the statement would give them (the code page
    // orders the Hangul syllables of KS X 1001 as Unicode does), as the group totals order
    // theirs.
    std::vector<int> order(firstLine.size());
    for (int i = 0; i < int(order.size()); ++i) order[size_t(i)] = i;
    if (fromSums) {
        const QString o = orderLine(setting("ki_orderby"), kind_->orderByCode, kind_->orderByName);
        QStringList sortFields;
        if (!o.isEmpty())
            for (QString f : o.mid(QStringLiteral("order by ").size()).split(u','))
                sortFields << f.trimmed().remove(QStringLiteral("m."));
        std::vector<int> fields;
        for (const QString& f : sortFields) fields.push_back(all.columnIndex(f));
        // Each row's texts read once, not at every comparison.
        std::vector<QStringList> texts(firstLine.size());
        for (size_t k = 0; k < firstLine.size(); ++k)
            for (const int f : fields) texts[k] << textOf(line(firstLine[k]).field(f), f);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const QStringList &x = texts[size_t(a)], &y = texts[size_t(b)];
            for (int i = 0; i < int(fields.size()); ++i)
                if (x[i] != y[i]) return x[i] < y[i];
            return false;
        });
    }

    // The lookup by its key, for the columns the statement does not hold.
    const db::Rows& look = read.back();
    QHash<qint64, int> lookRow;
    for (const db::Row& r : look) lookRow.insert(r.field(0).asInt64(), r.index());
    const int lookKey = all.columnIndex(kind_->lookup.keyField);

    const auto& cols = design().columns;
    const int firstMonth = column(QStringLiteral("cxGrid1TV1cnt01"));
    const int sumCol = column(QStringLiteral("cxGrid1TV1sum"));
    const int shareCol = column(QStringLiteral("cxGrid1TV1percent"));
    d.beginUpdate();
    d.setRecordCount(0);
    d.setRecordCount(int(firstLine.size()));
    // Per column, where each of its fields is read: the statement's field (>= 0), the lookup's
    // (<= -2: -2 - its index there) or neither (-1), found once rather than on every row.
    std::vector<std::vector<int>> sources(cols.size());
    for (int c = 0; c < int(cols.size()); ++c)
        for (const QString& name : cols[size_t(c)].fields) {
            int f = all.columnIndex(name);
            if (f < 0)
                if (const int l = look.columnIndex(name); l >= 0) f = -2 - l;
            sources[size_t(c)].push_back(f);
        }
    std::vector<QString> rowTexts(size_t(all.columnCount()));
    std::vector<bool> textRead(size_t(all.columnCount()), false);
    for (int row = 0; row < int(firstLine.size()); ++row) {
        const int k = order[size_t(row)];
        const db::Row r = line(firstLine[size_t(k)]);
        const int lr = lookKey >= 0 ? lookRow.value(r.field(lookKey).asInt64(), -1) : -1;
        // A key column takes its field's number, any other its fields' texts joined by blanks;
        // a text is read once per row, though the grouping columns show it again.
        const auto number = [&](int source) {
            if (source >= 0)
                return r.field(source).isNull() ? 0 : double(r.field(source).asInt64());
            if (source <= -2 && lr >= 0) {
                const db::Field l = look[lr].field(-2 - source);
                return l.isNull() ? 0 : double(l.asInt64());
            }
            return 0.0;
        };
        std::fill(textRead.begin(), textRead.end(), false);
        const auto text = [&](int source) {
            if (source >= 0) {
                if (!textRead[size_t(source)]) {
                    rowTexts[size_t(source)] = textOf(r.field(source), source);
                    textRead[size_t(source)] = true;
                }
                return rowTexts[size_t(source)];
            }
            if (source <= -2 && lr >= 0)
                return rightTrimmed(look[lr].field(-2 - source).asString());
            return QString();
        };
        for (int c = 0; c < int(cols.size()); ++c) {
            const ColumnSpec& s = cols[c];
            if (s.fields.isEmpty()) continue;
            const std::vector<int>& from = sources[size_t(c)];
            if (s.sort == ColumnSort::Key) {
                d.setNumber(row, c, number(from.back()));
                continue;
            }
            QString joined = text(from.front());
            for (size_t i = 1; i < from.size(); ++i) joined += u' ' + text(from[i]);
            d.setText(row, c, joined);
        }
        double sum = 0;
        for (int m = 1; m <= 12; ++m) {
            d.setNumber(row, firstMonth + m - 1, months[size_t(k)][m]);
            sum += months[size_t(k)][m];
        }
        d.setNumber(row, sumCol, sum);
        d.setNumber(row, shareCol, shareOfYear(sum, yearTotal));
    }
    d.endUpdate();
}

QStringList MonthlyTotalsReport::titleLines() const {
    return {QStringLiteral("구분 : ") + cmb_jong->currentText(),
            QStringLiteral("연도 : ") + spe_year->text(), lab_notice->text()};
}

}  // namespace reports

#define MONTHLY_WINDOW(T, global) \
    REPORT_WINDOW(reports::MonthlyTotalsReport, reports::monthlyTotalsKind, T, global)
MONTHLY_WINDOW(TReportCustomer2_f, ReportCustomer2_f)
MONTHLY_WINDOW(TReportProduct13_f, ReportProduct13_f)
#undef MONTHLY_WINDOW

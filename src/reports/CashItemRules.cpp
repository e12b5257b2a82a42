// The cash item reports' rules apart from their windows.

#include "reports/CashItemRules.h"

#include "books/BookStore.h"
#include "platform/db/Rows.h"
#include "reports/ReportTexts.h"

namespace reports {

CashColumns cashColumns(QChar kind, double won) {
    CashColumns c;
    c.filled = true;
    switch (kind.unicode()) {
        case u'E':
        case u'I':
            c.deposit = won;
            break;
        case u'F':
        case u'J':
            c.withdraw = won;
            break;
        case u'G':
            c.collectDiscount = won;
            break;
        case u'H':
            c.payDiscount = won;
            break;
        default:
            return {};
    }
    return c;
}

bool hasBook(QChar kind) {
    return kind != u'G' && kind != u'H';
}

QString cashKindWord(QChar kind) {
    switch (kind.unicode()) {
        case u'E':
            return QStringLiteral("수금");
        case u'F':
            return QStringLiteral("지불");
        case u'I':
            return QStringLiteral("수입");
        case u'J':
            return QStringLiteral("지출");
        case u'G':
            return QStringLiteral("수할");
        case u'H':
            return QStringLiteral("지할");
        default:
            return {};
    }
}

QString lineBookWord(QChar kind, const QString& bookType) {
    return hasBook(kind) ? books::typeName(bookType.trimmed()) : QString();
}

QStringList cashViewItems() {
    return {QStringLiteral("모두"), QStringLiteral("금전출납장 작성 내용"),
            QStringLiteral("거래장 작성 내용")};
}

std::optional<QString> cashViewCondition(int index, const QString& alias) {
    const char* kinds = nullptr;
    switch (index) {
        case 0:
            kinds = "'F', 'J', 'E', 'I', 'G', 'H'";
            break;
        case 1:
            kinds = "'J', 'I'";
            break;
        case 2:
            kinds = "'F', 'E', 'G', 'H'";
            break;
        default:
            return std::nullopt;
    }
    return QStringLiteral("and (%1su_gbcode_first in (%2))").arg(alias, QLatin1String(kinds));
}

QString cashViewPrintTitle(const QString& viewText, const QString& start, const QString& end) {
    return printTitle({QStringLiteral("보기 : ") + viewText}, start, end);
}

QString cashSubjectPrintTitle(const QString& label, const QString& code, const QString& name,
                              const QString& start, const QString& end) {
    return printTitle({label + QStringLiteral(" : [") + code + QStringLiteral("]") + name}, start,
                      end);
}

namespace {

std::vector<CashLine> readLines(db::Transaction& tr, const QString& where, db::Params binds) {
    const QString sql =
        QStringLiteral(
            "select s.su_date, s.su_gbcode_first, s.su_cu_no, s.su_cucode, s.su_cunick, "
            "s.su_jukyo, s.su_won,\n"
            "       a.ac_code, a.ac_gwamok, b.bo_type, b.bo_no, b.bo_code, b.bo_name\n"
            "from sugum s left join acount a on (s.su_gmcode = a.ac_no)\n"
            "             left join books b on (s.su_bo_no = b.bo_no)\n"
            "where (s.su_date between :startdate and :enddate) ") +
        where + QStringLiteral("\norder by s.su_date, s.su_no");
    std::vector<CashLine> lines;
    for (const db::Row& r : db::rows(tr, sql, binds)) {
        CashLine l;
        l.date = r.text("su_date");
        const QString k = r.text("su_gbcode_first").trimmed();
        l.kind = k.isEmpty() ? QChar() : k.at(0);
        l.kindWord = cashKindWord(l.kind);
        l.ac_code = r.text("ac_code");
        l.ac_gwamok = r.text("ac_gwamok");
        if (hasBook(l.kind)) {
            l.bookWord = books::typeName(r.text("bo_type").trimmed());
            l.bo_no = r.integer("bo_no");
            l.bo_code = r.text("bo_code");
            l.bo_name = r.text("bo_name");
        }
        l.memo = r.text("su_jukyo") + r.text("su_cunick");
        l.cu_no = r.integer("su_cu_no");
        l.cu_code = r.text("su_cucode");
        l.cu_nick = r.text("su_cunick");
        l.money = cashColumns(l.kind, r.number("su_won"));
        lines.push_back(std::move(l));
    }
    return lines;
}

db::Params period(const QString& start, const QString& end) {
    return {{QStringLiteral("startdate"), start}, {QStringLiteral("enddate"), end}};
}

}  // namespace

std::optional<std::vector<CashLine>> cashLines(db::Transaction& tr, const QString& start,
                                               const QString& end, int viewItem) {
    const std::optional<QString> kinds = cashViewCondition(viewItem, QStringLiteral("s."));
    if (!kinds) return std::nullopt;
    return readLines(tr, *kinds, period(start, end));
}

std::vector<CashLine> cashItemLines(db::Transaction& tr, qint64 acNo, const QString& start,
                                    const QString& end) {
    db::Params binds = period(start, end);
    binds.append({QStringLiteral("gmcode"), acNo});
    return readLines(tr, QStringLiteral("and (s.su_gmcode = :gmcode)"), binds);
}

std::vector<CashLine> employeeCashLines(db::Transaction& tr, qint64 daNo, const QString& start,
                                        const QString& end) {
    db::Params binds = period(start, end);
    binds.append({QStringLiteral("da_no"), daNo});
    return readLines(tr,
                     QStringLiteral("and (s.su_da_no = :da_no) and (s.su_gbcode_first in ('E', "
                                    "'F'))"),
                     binds);
}

std::optional<std::vector<CashItemTotal>> cashItemTotals(db::Transaction& tr, const QString& start,
                                                         const QString& end, int viewItem) {
    const std::optional<QString> kinds = cashViewCondition(viewItem, QStringLiteral("s."));
    if (!kinds) return std::nullopt;
    const QString sql =
        QStringLiteral(
            "select a.ac_code, a.ac_gwamok,\n"
            " sum(case when (s.su_gbcode_first in ('E', 'I')) then s.su_won else 0 end) ig,\n"
            " sum(case when (s.su_gbcode_first in ('F', 'J')) then s.su_won else 0 end) cg,\n"
            " sum(case when (s.su_gbcode_first = 'G') then s.su_won else 0 end) hi,\n"
            " sum(case when (s.su_gbcode_first = 'H') then s.su_won else 0 end) hc\n"
            "from sugum s left join acount a on (s.su_gmcode = a.ac_no)\n"
            "where (s.su_date between :startdate and :enddate) ") +
        *kinds + QStringLiteral("\ngroup by a.ac_code, a.ac_gwamok\norder by a.ac_code");
    std::vector<CashItemTotal> totals;
    for (const db::Row& r : db::rows(tr, sql, period(start, end))) {
        CashItemTotal t;
        t.ac_code = r.text("ac_code");
        t.ac_gwamok = r.text("ac_gwamok");
        t.deposit = r.number("ig");
        t.withdraw = r.number("cg");
        t.collectDiscount = r.number("hi");
        t.payDiscount = r.number("hc");
        totals.push_back(std::move(t));
    }
    return totals;
}

}  // namespace reports

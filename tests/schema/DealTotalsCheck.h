#pragma once
// The deal totals (deal_party_month, deal_party_year, deal_day) beside the same groups of the deal
// headers, for the tests of every writer that must keep them exact.

#include <gtest/gtest.h>

#include <QList>
#include <QString>

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "support/TestData.h"

namespace dealtotalscheck {

// The month of a 'yyyy-mm-dd' text, 0 for NULL and for a text that is no date, written out here
// apart from the database's own.
inline QString monthOf(const QString& column) {
    return QStringLiteral(
               "iif(substring(%1 from 5 for 1) = '-' and substring(%1 from 8 for 1) = '-' and "
               "substring(%1 from 1 for 4) between '0000' and '9999' and "
               "substring(%1 from 6 for 2) between '00' and '99', "
               "cast(substring(%1 from 1 for 4) as integer) * 100 + "
               "cast(substring(%1 from 6 for 2) as integer), 0)")
        .arg(column);
}

// The month of a text that lies between its month's first and last day as texts compare
// ('2025-06-01' to '2025-06-30'), 0 for any other text ('2025-06-31', '2025-13-01') and NULL.
inline QString dayMonthOf(const QString& column) {
    const QString month = monthOf(column);
    const QString year = QStringLiteral("(%1 / 100)").arg(month);
    const QString last =
        QStringLiteral(
            "case mod(%1, 100) when 2 then iif(mod(%2, 4) = 0 and (mod(%2, 100) <> 0 "
            "or mod(%2, 400) = 0), '29', '28') when 4 then '30' when 6 then '30' "
            "when 9 then '30' when 11 then '30' else '31' end")
            .arg(month, year);
    return QStringLiteral(
               "iif(mod(%1, 100) between 1 and 12 and %2 between substring(%2 from 1 "
               "for 8) || '01' and substring(%2 from 1 for 8) || %3, %1, 0)")
        .arg(month, column, last);
}

// A header the month and year rows hold: a customer's, dated on a day of its month or not at
// all; the loose rows hold the others.
inline QString heldByMonths() {
    return QStringLiteral("(coalesce(cs_cu_no, 0) > 0 and (cs_date is null or %1 > 0))")
        .arg(dayMonthOf(QStringLiteral("cs_date")));
}

// A text as a key compares it: trailing blanks apart, NULL apart from ''.
inline QString keyText(const QString& column) {
    return QStringLiteral("coalesce(trim(trailing from %1), '<null>')").arg(column);
}

// The kept groups with headers in them, and the same groups of the headers.
struct TotalsTable {
    const char* name;
    QString kept;
    QString fromHeaders;
};

// A table kept per period and party (prefix "dp_" per month, "dy_" per year, "dl_" per date
// text, whose first column is `period`), and the headers grouped by the same period:
// `headerPeriod` of a header, which belongs to none where `where` does not hold. Several kept rows
// of one group are added up.
inline TotalsTable partyTable(const char* name, const QString& prefix, const QString& period,
                              const QString& headerPeriod, const QString& where) {
    const auto kept = [&](const char* column) { return prefix + QLatin1String(column); };
    return {name,
            QStringLiteral("select %1, %2kind, coalesce(%2cu_no, -99), %3, %4, "
                           "coalesce(%2da_no, -99), %5, %6, sum(%2won), sum(%2count) from %7 "
                           "group by 1, 2, 3, 4, 5, 6, 7, 8 having sum(%2count) <> 0 "
                           "order by 1, 2, 3, 4, 5, 6, 7, 8")
                .arg(period, prefix, keyText(kept("cucode")), keyText(kept("cunick")),
                     keyText(kept("dacode")), keyText(kept("daname")), QLatin1String(name)),
            QStringLiteral("select %1, coalesce(cs_gbcode_first, ' '), coalesce(cs_cu_no, -99), "
                           "%2, %3, coalesce(cs_da_no, -99), %4, %5, "
                           "sum(coalesce(cs_salesum, 0)), count(*) from maechul_sum where %6 "
                           "group by 1, 2, 3, 4, 5, 6, 7, 8 order by 1, 2, 3, 4, 5, 6, 7, 8")
                .arg(headerPeriod, keyText("cs_cucode"), keyText("cs_cunick"), keyText("cs_dacode"),
                     keyText("cs_daname"), where)};
}

inline QList<TotalsTable> totalsTables() {
    return {
        partyTable("deal_party_month", QStringLiteral("dp_"), QStringLiteral("dp_month"),
                   dayMonthOf("cs_date"), heldByMonths()),
        // A header without a date belongs to no year.
        partyTable("deal_party_year", QStringLiteral("dy_"), QStringLiteral("dy_year"),
                   dayMonthOf("cs_date") + QStringLiteral(" / 100"),
                   heldByMonths() + QStringLiteral(" and cs_date is not null")),
        partyTable("deal_loose", QStringLiteral("dl_"), QStringLiteral("dl_date"),
                   QStringLiteral("cs_date"), QStringLiteral("not ") + heldByMonths()),
        {"deal_day",
         QStringLiteral("select dd_date, dd_kind, sum(dd_won), sum(dd_count) from deal_day "
                        "group by 1, 2 having sum(dd_count) <> 0 order by 1, 2"),
         QStringLiteral("select cs_date, coalesce(cs_gbcode_first, ' '), "
                        "sum(coalesce(cs_salesum, 0)), count(*) from maechul_sum "
                        "where cs_date is not null group by 1, 2 order by 1, 2")},
    };
}

// Every kept table equals the headers grouped.
inline void expectTotalsMatchHeaders(db::Database* database, const QString& what) {
    for (const TotalsTable& t : totalsTables())
        EXPECT_EQ(testsupport::allRows(database, t.kept),
                  testsupport::allRows(database, t.fromHeaders))
            << t.name << " after " << what.toStdString();
}

// The same on the file at `location` (a served file's "host/port:path"), on an attachment of its
// own signed in as `user`, for the end of a test whose own attachments may be closed or cut by
// then. Nothing to check where the server no longer answers (a test that stopped it) or the file
// keeps no such sums (an older file).
inline void expectTotalsMatchHeadersAt(const QString& location, const QString& user,
                                       const QString& password, const QString& what) {
    db::Database d;
    d.databaseName = location;
    d.userName = user;
    d.password = password;
    try {
        d.connect();
    } catch (const db::DbError&) {
        return;
    }
    if (testsupport::allRows(&d, QStringLiteral("select 1 from rdb$relations where "
                                                "rdb$relation_name = 'DEAL_LOOSE'"))
            .isEmpty())
        return;
    expectTotalsMatchHeaders(&d, what);
    d.close();
}

}  // namespace dealtotalscheck

#pragma once
// The deal totals (deal_party_month, deal_party_year, deal_day) beside the same groups of the deal headers, for
// the tests of every writer that must keep them exact.

#include <gtest/gtest.h>

#include <QList>
#include <QString>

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

// A table kept per period and party (prefix "dp_" per month, "dy_" per year, whose first column
// is `period`), and the headers grouped by the same period: `headerPeriod` of a header, which
// belongs to none where `where` does not hold.
inline TotalsTable partyTable(const char* name, const QString& prefix, const QString& period,
                              const QString& headerPeriod, const QString& where) {
    const auto kept = [&](const char* column) { return prefix + QLatin1String(column); };
    return {name,
            QStringLiteral("select %1, %2kind, coalesce(%2cu_no, -99), %3, %4, "
                           "coalesce(%2da_no, -99), %5, %6, %2won, %2count from %7 "
                           "where %2count <> 0 order by 1, 2, 3, 4, 5, 6, 7, 8")
                .arg(period, prefix, keyText(kept("cucode")), keyText(kept("cunick")),
                     keyText(kept("dacode")), keyText(kept("daname")), QLatin1String(name)),
            QStringLiteral("select %1, coalesce(cs_gbcode_first, ' '), coalesce(cs_cu_no, -99), "
                           "%2, %3, coalesce(cs_da_no, -99), %4, %5, "
                           "sum(coalesce(cs_salesum, 0)), count(*) from maechul_sum where %6 "
                           "group by 1, 2, 3, 4, 5, 6, 7, 8 order by 1, 2, 3, 4, 5, 6, 7, 8")
                .arg(headerPeriod, keyText("cs_cucode"), keyText("cs_cunick"),
                     keyText("cs_dacode"), keyText("cs_daname"), where)};
}

inline QList<TotalsTable> totalsTables() {
    return {
        partyTable("deal_party_month", QStringLiteral("dp_"), QStringLiteral("dp_month"),
                   monthOf("cs_date"), QStringLiteral("1 = 1")),
        // A header without a date, or with a text that is no date, belongs to no year.
        partyTable("deal_party_year", QStringLiteral("dy_"), QStringLiteral("dy_year"),
                   monthOf("cs_date") + QStringLiteral(" / 100"),
                   monthOf("cs_date") + QStringLiteral(" > 0")),
        {"deal_day",
         QStringLiteral("select dd_date, dd_kind, dd_won, dd_count from deal_day "
                        "where dd_count <> 0 order by 1, 2"),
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

}  // namespace dealtotalscheck

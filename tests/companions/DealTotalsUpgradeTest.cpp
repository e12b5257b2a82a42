// The upgrade of a file made before the deal totals gives it their tables, trigger and keys as a
// new file has them, filled from its headers; a file that has them gets them made anew with the
// month sums, which puts damaged ones right. Either way the next save moves them.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>

#include "companions/OlderFile.h"
#include "companions/StockTools.h"
#include "companions/upgrade/SchemaSteps.h"
#include "companions/upgrade/UpgradeRun.h"
#include "platform/db/Database.h"
#include "schema/DealTotalsCheck.h"
#include "support/TestData.h"

namespace dealtotalsupgrade {

using Outcome = upgrade::RunResult::Outcome;

// Step names as the upgrade reports them: a case leaves them out of the file it makes and then
// expects the same strings in the result's added list, so a renamed script has to be renamed here
// too.
constexpr char kCoverKeysStep[] = "41-cover-keys.sql";
constexpr char kDealYearsStep[] = "45-deal-totals-year.sql";
constexpr char kUnsharedStep[] = "47-deal-totals-unshared.sql";

class DealTotalsUpgradeTest : public testsupport::HomeTest {
  protected:
    // Each run at a minute of its own: the backup it leaves is named after its time.
    upgrade::RunResult upgradeFile(int minute) {
        return stocktools::upgradeOf(dataFile(), QDateTime(QDate(2026, 12, 15), QTime(10, minute)));
    }
};

// Builds the insert of one header. An empty date, customer code or kind becomes SQL null, while an
// empty customer code still leaves '' in cs_cucode. The customer number is looked up by code when
// the insert runs, so the customer has to be in the file first; otherwise the header counts as one
// of no customer.
QString header(const char* date, const char* cu, const char* kind, const char* amount,
               const char* nick, const char* da) {
    // The seven values go in through one arg call, which fills all places at once, so text inside
    // a value is not searched for markers again. The place %7 is used three times: da "2" gives 2,
    // 'E2' and '사원2'.
    return QStringLiteral(
               "insert into maechul_sum (cs_no, cs_date, cs_cu_no, cs_salesum, cs_gbcode_first, "
               "cs_cucode, cs_cunick, cs_da_no, cs_dacode, cs_daname) values (0, %1, %2, %3, %4, "
               "'%5', '%6', %7, 'E%7', '사원%7')")
        .arg(*date ? QStringLiteral("'%1'").arg(QLatin1String(date)) : QStringLiteral("null"),
             *cu ? QStringLiteral("(select cu_no from customer where cu_code = '%1')")
                       .arg(QLatin1String(cu))
                 : QStringLiteral("null"),
             QLatin1String(amount),
             *kind ? QStringLiteral("'%1'").arg(QLatin1String(kind)) : QStringLiteral("null"),
             QLatin1String(cu), QString::fromUtf8(nick), QLatin1String(da));
}

TEST_F(DealTotalsUpgradeTest, TheUpgradeMakesTheTotalsExactFromTheHeaders) {
    // Customers come first for the lookups in header(). Of the nine headers, five have a customer
    // and a real day, one has no date, one has no customer, and two carry days no calendar has,
    // June 31 and month 13.
    const QStringList deals = {
        "insert into customer (cu_code, cu_name, cu_nick, cu_gubun, cu_class, cu_won, "
        "cu_nowwon, cu_inout) values ('C1', '가나상사', '가나', '1', 'A', 0, 0, 'Y')",
        "insert into customer (cu_code, cu_name, cu_nick, cu_gubun, cu_class, cu_won, "
        "cu_nowwon, cu_inout) values ('C2', '다라물산', '다라', '2', 'A', 0, 0, 'Y')",
        header("2025-01-31", "C1", "A", "1000.5", "가나", "1"),
        header("2025-01-31", "C1", "A", "2000", "가나", "1"),
        header("2025-01-15", "C1", "A", "300", "가나(구)", "2"),
        header("2025-02-01", "C2", "B", "4000", "다라", "1"),
        header("2025-02-01", "C2", "", "50", "다라", "1"),
        header("", "C1", "E", "60", "가나", "1"),
        header("2025-03-03", "", "A", "70", "", "3"),
        header("2025-06-31", "C1", "A", "80", "가나", "1"),
        header("2025-13-01", "C2", "B", "90", "다라", "2"),
    };
    // Each case is a file lacking some steps, and the upgrade must report just those as added.
    const struct {
        const char* what;
        QStringList without;
        QStringList damage;  // run on the file before the upgrade
        // Compared as a list, so the order of the steps counts as well as their names.
        QStringList added;
    } cases[] = {
        {"a file made before the totals",
         {upgrade::kDealTotals, kDealYearsStep, kUnsharedStep},
         {},
         {upgrade::kDealTotals, kDealYearsStep, kUnsharedStep}},
        {"a file with the months but not their years",
         {kDealYearsStep, kUnsharedStep},
         {},
         {kDealYearsStep, kUnsharedStep}},
        {"a file whose day rows every save of a date shared",
         {kUnsharedStep},
         {"update deal_day set dd_won = dd_won + 1"},
         {kUnsharedStep}},
        {"a file with damaged totals that lacks another step",
         {kCoverKeysStep},
         {"update deal_party_month set dp_won = dp_won + 1, dp_count = dp_count + 1",
          "update deal_party_year set dy_won = dy_won + 1, dy_count = dy_count + 1",
          "delete from deal_day where dd_kind = 'A'", "delete from deal_loose"},
         {kCoverKeysStep}},
    };
    // Kept outside the loop, so the cases run at 10:00, 10:01, 10:02 and 10:03 in the one home
    // they share.
    int minute = 0;
    for (const auto& c : cases) {
        QFile::remove(dataFile());
        // The damage follows the deals in one list, so it alters totals that the inserts have
        // already produced.
        oldfile::makeWithoutSteps(dataFile(), c.without, deals + c.damage);
        const upgrade::RunResult r = upgradeFile(minute++);
        ASSERT_EQ(r.outcome, Outcome::MadeWhole)
            << c.what << r.message.toStdString() << r.details.toStdString();
        // In the last case only the cover keys step is listed, although the damaged totals are put
        // right in the same run.
        EXPECT_EQ(r.added, c.added) << c.what;

        db::Database d;
        oldfile::connect(d, dataFile());
        // Compares index names, uniqueness and number of columns, but not which columns they are.
        // System tables hold the names in upper case.
        const QString keys = QStringLiteral(
            "select trim(rdb$relation_name), trim(rdb$index_name), rdb$unique_flag, "
            "rdb$segment_count from rdb$indices where rdb$relation_name in ('DEAL_PARTY_MONTH', "
            "'DEAL_DAY', 'DEAL_PARTY_YEAR', 'DEAL_LOOSE') order by 1, 2");
        {
            db::Database t;
            oldfile::connect(t, testsupport::templateDataFile());
            EXPECT_EQ(testsupport::allRows(&d, keys), testsupport::allRows(&t, keys)) << c.what;
            t.close();
        }
        // Six are the two of January 31, the one of January 15, the two of February 1 and the one
        // without a date; with the three loose ones that makes nine.
        EXPECT_EQ(testsupport::allRows(&d, QStringLiteral("select sum(dp_count) from "
                                                          "deal_party_month")),
                  QStringList{"6"})
            << c.what;
        // The header of no customer and those of no calendar day are loose rows of their own.
        EXPECT_EQ(testsupport::allRows(&d, QStringLiteral("select sum(dl_count) from deal_loose")),
                  QStringList{"3"})
            << c.what;
        // The header without a date has no year.
        EXPECT_EQ(testsupport::allRows(&d, QStringLiteral("select sum(dy_count) from "
                                                          "deal_party_year")),
                  QStringList{"5"})
            << c.what;
        // The counts above cannot see a wrong amount, nor anything in deal_day, which the third
        // case damages by adding 1 to dd_won.
        dealtotalscheck::expectTotalsMatchHeaders(&d, QString::fromLatin1(c.what));
        // C2 has no January header until now, while January 31 already has two of C1, so the save
        // brings a new customer to a day already in use.
        d.executeImmediate(header("2025-01-31", "C2", "A", "5", "다라", "2"));
        dealtotalscheck::expectTotalsMatchHeaders(&d, QStringLiteral("a save after the upgrade"));
        d.close();
    }
}

}  // namespace dealtotalsupgrade

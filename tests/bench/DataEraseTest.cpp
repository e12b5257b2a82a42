// Removing data must never lose what the user did not ask to remove: a deletion keeps every
// present balance, stock and book balance, an initialisation is all or nothing, and emptied
// tables restart their numbering without meeting rows left behind.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <cmath>

#include "DataGenerator.h"
#include "common/data/MonthSums.h"
#include "common/data/dbmdl.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/db/ReadQuery.h"
#include "platform/db/Transaction.h"
#include "schema/DealTotalsCheck.h"
#include "shell/datatools/DataErase.h"
#include "support/TestData.h"

namespace {

using dataerase::DeleteGroups;
using dataerase::InitGroups;

// Fixture that fills the test's data file with generated deals, adds a few rows of the kinds the
// generator leaves out, and gives the tests their readings. A test takes counts and present
// values, runs the deletion or initialisation through dm, and takes the same readings again. The
// cut day and the current day come from the generated data and are set once in SetUp, so every
// test of this fixture starts from the same contents.
class DataEraseTest : public testsupport::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        benchdata::Options o;
        // A fixed seed gives the same rows on every run, so the middle day and the counts do not
        // shift. The scale keeps the file small: 300000 goods headers at full size become about
        // 1200 here.
        o.seed = 11;
        o.scale = 0.004;
        o.commitEvery = 1000;
        benchdata::fill(*dm->Sale_Database1, o);
        // The generator makes no cash-book rows, invoices, estimates or orders: a few of each,
        // dated before, on and after the day the deletions cut at.
        const QString middle = QString::number(count("maechul_sum") / 2);
        // Takes the date of the header in the middle of the date order; cs_no settles the order
        // within one day. With 3000 headers this is "rows 1500 to 1500", a single row, so the cut
        // has deals on both sides.
        day = scalar("select cs_date from maechul_sum order by cs_date, cs_no rows " + middle +
                     " to " + middle);
        const QString before = scalar("select min(cs_date) from maechul_sum");
        const QString after = scalar("select max(cs_date) from maechul_sum");
        // The newest deal's date stands for the current day instead of the clock, so the check
        // against days after today gives the same result whenever the test runs.
        today = QDate::fromString(after, QStringLiteral("yyyy-MM-dd"));
        QStringList sql;
        int n = 0;
        for (const QString& d : {before, day, after}) {
            for (const char* kind : {"I", "J", "K", "L"})
                sql << QStringLiteral(
                           "insert into sugum (su_date, su_gbcode_first, "
                           "su_gbcode_last, su_gmcode, su_won, su_bo_no) values "
                           "('%1', '%2', 'A', 5, %3, 1)")
                           .arg(d, QLatin1String(kind))
                           .arg(1000 * ++n);
            // gen_id with step 0 reads a generator without moving it, so each detail row takes the
            // number last drawn, that of the header inserted just before. The header must stay
            // directly ahead of its detail row in the list.
            sql << QStringLiteral("insert into tex (te_date) values ('%1')").arg(d)
                << QStringLiteral(
                       "insert into texdetail (de_date, de_dno) values ('%1', "
                       "gen_id(ge_tex, 0))")
                       .arg(d)
                << QStringLiteral("insert into bil (bi_date) values ('%1')").arg(d)
                << QStringLiteral(
                       "insert into bildetail (bd_date, bd_dno) values ('%1', "
                       "gen_id(ge_bil, 0))")
                       .arg(d)
                << QStringLiteral(
                       "insert into estimate (es_date, es_cu_no, es_da_no) values "
                       "('%1', 1, 1)")
                       .arg(d)
                << QStringLiteral(
                       "insert into es_detail (ed_date, ed_dno, ed_pr_no) values "
                       "('%1', gen_id(ge_estimate, 0), 1)")
                       .arg(d)
                << QStringLiteral(
                       "insert into balju (ba_date, ba_cu_no, ba_da_no) values "
                       "('%1', 1, 1)")
                       .arg(d)
                << QStringLiteral(
                       "insert into ba_detail (bad_date, bad_dno, bad_pr_no) values "
                       "('%1', gen_id(ge_balju, 0), 1)")
                       .arg(d);
        }
        // The fill ran on transactions of its own, after the write transaction began: that
        // one starts afresh so that it sees the filled file.
        if (dm->Work_Transaction1->inTransaction()) dm->Work_Transaction1->commit();
        exec(sql);
    }

    // The argument is everything that follows "from", so it may hold an alias and a condition as
    // well as a table name.
    qint64 count(const QString& tableAndWhere) {
        return scalar("select count(*) from " + tableAndWhere).toLongLong();
    }

    // Every row of a two-column select: key -> value.
    QMap<qint64, double> values(const QString& sql) {
        db::ReadQuery read(dm->Sale_Database1);
        db::Query& q = read.q;
        q.setSql(sql);
        q.open();
        QMap<qint64, double> out;
        // A repeated key would replace the earlier row without notice, so the first selected
        // column must be unique, as the primary numbers used here are.
        for (q.first(); !q.eof(); q.next()) out.insert(q.field(0).asInt64(), q.field(1).asFloat());
        return out;
    }

    // The values a deletion may not change, each keyed by its row's number: customer balance,
    // stock and book balance.
    struct Present {
        QMap<qint64, double> customers, products, books;
    };
    // Rows whose sums are all zero are left out, because a deletion may leave a zero row where a
    // refill makes none, and the two mean the same. The leading letter keeps the three tables
    // apart, and the sort by party, month and kind lets two lists be compared entry by entry.
    QStringList monthSums() {
        QStringList out;
        for (const char* sql :
             {"select 'c', cm_cu_no, cm_month, cm_kind, cm_won from customer_month where "
              "cm_won <> 0 order by 2, 3, 4",
              "select 'p', pm_pr_no, pm_month, pm_kind, pm_qty, pm_gum, pm_vat, pm_won from "
              "product_month where pm_qty <> 0 or pm_gum <> 0 or pm_vat <> 0 or pm_won <> 0 "
              "order by 2, 3, 4",
              "select 'b', bm_bo_no, bm_month, bm_kind, bm_won from book_month where bm_won <> 0 "
              "order by 2, 3, 4"})
            out += testsupport::allRows(dm->Sale_Database1, QString::fromLatin1(sql));
        return out;
    }

    // The three selects fill Present by position, so they must stay in the order of its fields.
    Present present() {
        return {values("select cu_no, cu_nowwon from customer"),
                values("select pr_no, pr_nowsu from product"),
                values("select bo_no, bo_prbalance from books")};
    }

    static void expectSame(const QMap<qint64, double>& a, const QMap<qint64, double>& b,
                           const char* what) {
        // Equal key sets come first, because value() would give 0 for a missing key and a lost row
        // with a zero balance would pass. The assertion leaves only this helper; the calling test
        // goes on with its other checks.
        ASSERT_EQ(a.keys(), b.keys()) << what;
        int differ = 0;
        // Differences are counted and reported once, so a fault that touches every customer does
        // not print a failure for each of them.
        for (auto it = a.cbegin(); it != a.cend(); ++it)
            if (std::abs(it.value() - b.value(it.key())) > 1e-6) ++differ;
        EXPECT_EQ(differ, 0) << what;
    }

    // Opening value plus the remaining signed movements gives the present value again.
    void expectOpeningsCarry() {
        // Each select counts the rows that break the rule, so 0 means that all agree. For a
        // customer with opening 500 and one sale of 700 the present balance must be 1200. coalesce
        // turns the null sum of a customer without deals into 0; the small tolerance allows for
        // floating-point sums.
        EXPECT_EQ(count("customer c where abs(c.cu_nowwon - c.cu_won - coalesce((select "
                        "sum(customer_move_sign(s.cs_gbcode_first) * s.cs_salesum) from "
                        "maechul_sum s where s.cs_cu_no = c.cu_no), 0)) > 0.001"),
                  0);
        // Stock moves through deal lines and through stock adjustments. Each sum needs its own
        // coalesce: one null would make the whole expression null, the condition would not hold,
        // and a wrong product would go uncounted.
        EXPECT_EQ(count("product p where abs(p.pr_nowsu - p.pr_su - coalesce((select "
                        "sum(stock_move_sign(m.ch_gbcode_first) * m.ch_salesu) from maechul m "
                        "where m.ch_pr_no = p.pr_no), 0) - coalesce((select sum(e.pe_su) from "
                        "product_edit e where e.pe_pr_no = p.pr_no), 0)) > 0.001"),
                  0);
        EXPECT_EQ(count("books b where abs(b.bo_prbalance - b.bo_bgbalance - coalesce((select "
                        "sum(case when s.su_gbcode_first in ('E','I','K') then s.su_won "
                        "when s.su_gbcode_first in ('F','J','L') then -s.su_won end) from sugum "
                        "s where s.su_bo_no = b.bo_no), 0)) > 0.001"),
                  0);
    }

    // What a first reader on an attachment of its own meets of the deleted rows' old versions:
    // the versions it clears or steps over while it reads every table the deletion wrote.
    qint64 versionsLeftForTheNextReader() {
        // A connection of its own is needed because the counters read below belong to one
        // attachment; on a connection already in use they would include earlier work.
        db::Database reader;
        reader.databaseName = dm->Sale_Database1->databaseName;
        reader.userName = dm->Sale_Database1->userName;
        reader.password = dm->Sale_Database1->password;
        reader.connect();
        db::Transaction tr;
        tr.defaultDatabase = &reader;
        tr.startTransaction();
        // Counting all rows makes the reader visit each record of the table, and with it the old
        // versions still hanging on it. A table that the deletion starts to write must be added
        // here, or its leftovers go unseen.
        for (const char* table :
             {"maechul_sum", "maechul", "sugum", "product_edit", "tex", "texdetail", "bil",
              "bildetail", "estimate", "es_detail", "balju", "ba_detail", "customer_month",
              "product_month", "book_month", "product_year", "deal_party_month", "deal_party_year",
              "deal_day"})
            db::rows(tr, QStringLiteral("select count(*) from %1").arg(QLatin1String(table)));
        // The monitoring tables show the state at their first use within a transaction, so this
        // select must come after the counts. If no row comes back the result is -1, which fails a
        // comparison with 0 instead of passing for a clean file.
        const qint64 met =
            db::scalar<qint64>(tr, QStringLiteral(
                                       "select r.mon$record_expunges + r.mon$record_purges + "
                                       "r.mon$backversion_reads from mon$attachments a join "
                                       "mon$record_stats r on (r.mon$stat_id = a.mon$stat_id) "
                                       "where a.mon$attachment_id = current_connection"))
                .value_or(-1);
        tr.commit();
        return met;
    }

    // Step 0 returns the current value without drawing a number, so checking a generator does not
    // change what the next insert gets.
    qint64 generator(const char* name) {
        return scalar(QStringLiteral("select gen_id(%1, 0) from rdb$database")
                          .arg(QLatin1String(name)))
            .toLongLong();
    }

    QString day;
    QDate today;
};

// Each chosen group's rows dated up to the day, as a count condition.
struct Dated {
    // A pointer to the flag lets one table serve every case: c.groups.*group tells whether the
    // case deletes these rows.
    bool DeleteGroups::*group;
    const char* rows;  // table and condition, %1 the day, %2 "<=" or ">"
};
const Dated kDated[] = {
    {&DeleteGroups::deal, "maechul_sum where cs_date %2 '%1'"},
    {&DeleteGroups::deal, "maechul where ch_date %2 '%1'"},
    {&DeleteGroups::deal, "sugum where su_gbcode_first in ('E','F','G','H') and su_date %2 '%1'"},
    {&DeleteGroups::deal, "product_edit where pe_date %2 '%1'"},
    {&DeleteGroups::expense,
     "sugum where su_gbcode_first in ('I','J','K','L') and su_date %2 '%1'"},
    {&DeleteGroups::tax, "tex where te_date %2 '%1'"},
    {&DeleteGroups::tax, "texdetail where de_date %2 '%1'"},
    {&DeleteGroups::tax, "bil where bi_date %2 '%1'"},
    {&DeleteGroups::tax, "bildetail where bd_date %2 '%1'"},
    {&DeleteGroups::estimate, "estimate where es_date %2 '%1'"},
    {&DeleteGroups::estimate, "es_detail where ed_date %2 '%1'"},
    {&DeleteGroups::order, "balju where ba_date %2 '%1'"},
    {&DeleteGroups::order, "ba_detail where bad_date %2 '%1'"},
};

TEST_F(DataEraseTest, DeletionUpToADayKeepsEveryPresentValueAndLaterRows) {
    // Without deals on the day itself the test could not tell a cut that includes the day from one
    // that stops before it.
    ASSERT_GT(count("maechul_sum where cs_date = '" + day + "'"), 0);
    ASSERT_GT(count("sugum where su_gbcode_first in ('E','F') and su_date <= '" + day + "'"), 0);
    const struct {
        const char* name;
        DeleteGroups groups;
        // made before the refill of the months up to one month and the balances left below a day
        bool olderFile = false;
    } cases[] = {
        {"deals", {true, false, false, false, false}},
        {"cash book", {false, true, false, false, false}},
        {"invoices, estimates, orders", {false, false, true, true, true}},
        {"everything", {true, true, true, true, true}},
        {"everything in an older file", {true, true, true, true, true}, true},
    };
    const QString file = dataFile() + ".filled";
    // The connections are closed before the filled file is set aside, so the copy is not taken
    // from a file in use. Each case starts from this copy, since the deletion of the case before
    // is already committed.
    dm->disconnectAll();
    ASSERT_TRUE(QFile::copy(dataFile(), file));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // QFile::copy does not overwrite an existing file, so the result of the previous case has
        // to be removed first.
        QFile::remove(dataFile());
        ASSERT_TRUE(QFile::copy(file, dataFile()));
        QFile::setPermissions(dataFile(), QFile::ReadOwner | QFile::WriteOwner);
        dm->connectMain(dataFile());
        // Without the two procedures the deletion has to reach the same result by another way. The
        // list transaction is ended and begun again so that it does not go on with a view from
        // before the drop.
        if (c.olderFile) {
            exec({"drop procedure refill_month_sums_until", "drop procedure balance_moves_below"});
            dm->List_Transaction1->commit();
            dm->List_Transaction1->startTransaction();
        }
        const Present was = present();
        QList<qint64> kept, gone;
        // Both lists follow the order of kDated, and the checks after the deletion find their
        // expected count by the same index.
        for (const Dated& d : kDated) {
            gone << count(QString::fromLatin1(d.rows).arg(day, "<="));
            kept << count(QString::fromLatin1(d.rows).arg(day, ">"));
        }
        // What the filling left is cleared first: the deletion answers for its own rows.
        versionsLeftForTheNextReader();
        int steps = 0;
        dataerase::deleteHistory(dm, c.groups, day, today, [&] { ++steps; });
        // The number of progress calls must equal the number announced by deleteSteps, or a
        // progress display would stop short or run past its end.
        EXPECT_EQ(steps, dataerase::deleteSteps(c.groups));

        // This comes before the other checks because their reads of the same tables could clear
        // old versions themselves and hide what the deletion left.
        EXPECT_EQ(versionsLeftForTheNextReader(), 0);
        const Present is = present();
        expectSame(was.customers, is.customers, "customer balances");
        expectSame(was.products, is.products, "stocks");
        expectSame(was.books, is.books, "book balances");
        expectOpeningsCarry();
        for (int i = 0; i < int(std::size(kDated)); ++i) {
            const QString rows = QString::fromLatin1(kDated[i].rows);
            EXPECT_EQ(count(rows.arg(day, "<=")), c.groups.*kDated[i].group ? 0 : gone[i])
                << rows.toStdString();
            EXPECT_EQ(count(rows.arg(day, ">")), kept[i]) << rows.toStdString();
            // A condition that matched nothing beforehand would pass without testing anything, so
            // every entry must have had rows to delete.
            EXPECT_GT(gone[i], 0) << rows.toStdString();
        }
        // The deal totals per month and party and per day equal the headers left.
        dealtotalscheck::expectTotalsMatchHeaders(dm->Sale_Database1, QString::fromLatin1(c.name));
        // The month sums follow the rows left: made anew from the rows, they do not change.
        const QStringList sums = monthSums();
        EXPECT_FALSE(sums.isEmpty());
        // The sums the deletion left are read first, then rebuilt from the remaining rows and read
        // again. A month the deletion failed to adjust shows up as a difference.
        datafile::refillMonthSums(*dm->Sale_Database1);
        EXPECT_EQ(sums, monthSums());
        dm->disconnectAll();
    }
}

TEST_F(DataEraseTest, DeletionRefusesNoGroupAndBadDaysWithoutWriting) {
    // The sum of the opening balances is part of the reading because a deletion also rewrites
    // openings; row counts alone would miss that.
    const QString rows = scalar(
        "select (select count(*) from maechul_sum) || '/' || "
        "(select count(*) from sugum) || '/' || (select sum(cu_won) "
        "from customer) from rdb$database");
    const DeleteGroups all{true, true, true, true, true};
    // The first case has a good day but no group, the second a day one past today. The others are
    // not valid days: 2020-13-01 and 2020-02-30 have the right form but do not exist, and 2020-2-1
    // lacks the leading zeros.
    const struct {
        DeleteGroups groups;
        QString day;
        const char* message;
    } cases[] = {
        {{}, day, "삭제할 항목이 선택되지 않았습니다. 삭제할 항목을 선택하십시오."},
        {all, today.addDays(1).toString("yyyy-MM-dd"), "오늘 이후"},
        {all, "2020-13-01", "올바르지 않습니다"},
        {all, "2020-2-1", "올바르지 않습니다"},
        {all, "2020-02-30", "올바르지 않습니다"},
        {all, "", "올바르지 않습니다"},
        {all, "' or 1=1 --", "올바르지 않습니다"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day.toStdString());
        try {
            // Only Refused is caught, so an error raised by the database in place of a refusal
            // fails the test as well.
            dataerase::deleteHistory(dm, c.groups, c.day, today);
            ADD_FAILURE() << "not refused";
        } catch (const dataerase::Refused& r) {
            EXPECT_TRUE(r.text.contains(QString::fromUtf8(c.message))) << r.what();
        }
    }
    EXPECT_EQ(scalar("select (select count(*) from maechul_sum) || '/' || "
                     "(select count(*) from sugum) || '/' || (select sum(cu_won) from customer) "
                     "from rdb$database"),
              rows);
}

const char* const kTables[] = {"maechul_sum", "maechul",   "sugum",     "product_edit", "tex",
                               "texdetail",   "bil",       "bildetail", "estimate",     "es_detail",
                               "balju",       "ba_detail", "customer",  "product",      "damdang",
                               "books",       "log"};
// In the order of kTables, without log, which is checked separately.
const char* const kGenerators[] = {
    "GE_MAECHUL_SUM", "GE_MAECHUL",   "GE_SUGUM",    "GE_PRODUCT_EDIT", "GE_TEX",   "GE_TEXDETAIL",
    "GE_BIL",         "GE_BILDETAIL", "GE_ESTIMATE", "GE_ES_DETAIL",    "GE_BALJU", "GE_BA_DETAIL",
    "GE_CUSTOMER",    "GE_PRODUCT",   "GE_DAMDANG",  "GE_BOOKS"};

TEST_F(DataEraseTest, FailedInitialisationLeavesRowsAndGeneratorsAsTheyWere) {
    QStringList was;
    for (const char* t : kTables) was << QString::number(count(QLatin1String(t)));
    for (const char* g : kGenerators) was << QString::number(generator(g));
    const QString business = scalar("select my_name from myinfo");

    const InitGroups all{true, true, true, true, true, true, true, true, true, true};
    int steps = 0;
    // The last group has run when the progress fails.
    EXPECT_ANY_THROW(dataerase::initialize(dm, all, 1, [&] {
        // Throwing at the last step means that every group's work is done and has to be undone,
        // the hardest point for all or nothing.
        if (++steps == dataerase::kInitSteps) throw std::runtime_error("stopped");
    }));

    QStringList is;
    for (const char* t : kTables) is << QString::number(count(QLatin1String(t)));
    // A rollback does not undo a change made to a generator. This comparison therefore catches a
    // restart carried out before the rows were certain to be gone, which would hand out numbers
    // still in use.
    for (const char* g : kGenerators) is << QString::number(generator(g));
    EXPECT_EQ(is, was);
    EXPECT_EQ(scalar("select my_name from myinfo"), business);
    EXPECT_EQ(count("log where log_gubun = 'Initialize'"), 0);
}

TEST_F(DataEraseTest, CommittedResetStartsKeysAtOneWithoutOrphans) {
    {
        SCOPED_TRACE(
            "customers and employees only: references become 0, but the signed-in "
            "employee's row and his references stay");
        // Employee 1 is the one signed in, as passed to initialize. He needs deals of his own, or
        // the check that his references stay would compare 0 with 0.
        ASSERT_GT(count("maechul_sum where cs_da_no = 1"), 0);
        const int ownDeals = count("maechul_sum where cs_da_no = 1");
        const InitGroups masters{false, false, false, false, false, false, true, false, true};
        int steps = 0;
        dataerase::initialize(dm, masters, 1, [&] { ++steps; });
        EXPECT_EQ(steps, dataerase::kInitSteps);
        EXPECT_EQ(count("log where log_gubun = 'Initialize'"), 1);
        EXPECT_GT(count("maechul_sum"), 0);
        // All customers are removed, so only 0 may remain as a customer reference. An employee
        // reference may be 0 or the kept employee 1.
        for (const char* refs : {"maechul_sum where cs_cu_no <> 0 or cs_da_no not in (0, 1)",
                                 "maechul where ch_cu_no <> 0 or ch_da_no not in (0, 1)",
                                 "sugum where su_cu_no <> 0 or su_da_no not in (0, 1)",
                                 "estimate where es_cu_no <> 0 or es_da_no not in (0, 1)",
                                 "balju where ba_cu_no <> 0 or ba_da_no not in (0, 1)"})
            EXPECT_EQ(count(QLatin1String(refs)), 0) << refs;
        EXPECT_EQ(count("maechul_sum where cs_da_no = 1"), ownDeals);
        // list joins all keys into one text, so this shows both that a single employee is left and
        // that it is number 1.
        EXPECT_EQ(scalar("select list(da_no) from damdang"), "1");
        EXPECT_EQ(generator("GE_CUSTOMER"), 0);
        // Not restarted under the kept row: the next employee gets a key of his own.
        EXPECT_GT(generator("GE_DAMDANG"), 1);
        // The deals were not chosen and still hold their numbers, so their generator must not
        // restart under them.
        EXPECT_GT(generator("GE_MAECHUL_SUM"), 0);
    }
    {
        SCOPED_TRACE("everything");
        const InitGroups all{true, true, true, true, true, true, true, true, true, true};
        dataerase::initialize(dm, all, 1);
        for (const char* t : kTables) {
            // This second run works on what the first block left. Two tables are not expected to
            // be empty: damdang keeps the signed-in employee, and log receives an entry from the
            // initialisation itself.
            if (QLatin1String(t) == QLatin1String("damdang"))
                EXPECT_EQ(count(QLatin1String(t)), 1) << "the signed-in administrator stays";
            else if (QLatin1String(t) != QLatin1String("log"))
                EXPECT_EQ(count(QLatin1String(t)), 0) << t;
        }
        for (const char* g : kGenerators)
            if (QLatin1String(g) != QLatin1String("GE_DAMDANG")) EXPECT_EQ(generator(g), 0) << g;
        EXPECT_EQ(scalar("select my_name || my_saup from myinfo"), "");
        // The generators stand at 0, so the first row of each table gets number 1. The sale names
        // customer 1 and the invoice line names invoice 1, which fits only if numbering really
        // starts there. The customer's balance is entered as 0 and must come out as 500 + 700 =
        // 1200.
        exec(
            {"insert into customer (cu_code, cu_name, cu_gubun, cu_class, cu_won, cu_nowwon, "
             "cu_inout) values ('C1', 'C1', 'O', 'A', 500, 0, 'I')",
             "insert into maechul_sum (cs_date, cs_gbcode_first, cs_cu_no, cs_salesum) "
             "values ('2024-01-01', 'A', 1, 700)",
             "insert into tex (te_date) values ('2024-01-01')",
             "insert into texdetail (de_date, de_dno) values ('2024-01-01', 1)"});
        EXPECT_EQ(scalar("select cu_no || '/' || cast(cu_nowwon as bigint) from customer"),
                  "1/1200");
        EXPECT_EQ(scalar("select cs_no from maechul_sum"), "1");
        EXPECT_EQ(scalar("select de_no || '/' || de_dno from texdetail"), "1/1");
        // A goods line or money row left from before would now belong to the new header number 1,
        // so both tables must still be empty.
        EXPECT_EQ(count("maechul"), 0);
        EXPECT_EQ(count("sugum"), 0);
    }
}

// The deletion of the test below, run in a process of its own that is killed in the middle of
// the work, after the deletes and before the commit. Skipped unless that test starts it.
TEST(DataEraseKilled, DeletionKilledMidway) {
    // A plain TEST without the fixture: the child must work on the parent's file and not fill one
    // of its own.
    const QString file = qEnvironmentVariable("QUORVAN_ERASE_KILL_FILE");
    if (file.isEmpty()) GTEST_SKIP() << "started only by KilledDeletionLeavesTheFileAsBefore";
    Tdbmdl_f dm;
    dbmdl_f = &dm;
    dm.connectMain(file);
    const DeleteGroups all{true, true, true, true, true};
    int steps = 0;
    // The current day is set to 2100 so that the day handed over by the parent is never refused as
    // too late.
    dataerase::deleteHistory(&dm, all, qEnvironmentVariable("QUORVAN_ERASE_KILL_DAY"),
                             QDate(2100, 1, 1), [&] {
                                 // SIGKILL ends the process at once, with no destructors and no
                                 // rollback by the program. The number 8 is tied to the steps of a
                                 // deletion with all groups: if steps are added or reordered, it
                                 // must still fall after the deletes and before the commit.
                                 if (++steps == 8) ::kill(::getpid(), SIGKILL);
                             });
    ADD_FAILURE() << "the deletion was not killed";
}

TEST_F(DataEraseTest, KilledDeletionLeavesTheFileAsBefore) {
    const Present was = present();
    // A deletion changes the openings and keeps the present values, so only the openings and the
    // row counts can show a half-done one.
    const QMap<qint64, double> openings = values("select cu_no, cu_won from customer");
    QStringList rows;
    for (const Dated& d : kDated)
        rows << QString::number(count(QString::fromLatin1(d.rows).arg(day, "<=")));
    // Closes the parent's connections so that the child works on the file alone.
    dm->disconnectAll();

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUORVAN_ERASE_KILL_FILE"), dataFile());
    env.insert(QStringLiteral("QUORVAN_ERASE_KILL_DAY"), day);
    child.setProcessEnvironment(env);
    // Starts this same test program again, with a filter that runs only the test to be killed.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=DataEraseKilled.DeletionKilledMidway")});
    ASSERT_TRUE(child.waitForFinished(120000));
    // A child that skipped its test or ran to the end exits normally, and the comparisons below
    // would then say nothing about an interrupted deletion.
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAll().toStdString();

    // The next start opens the file as it was, and the work can then be done.
    dm->connectMain(dataFile());
    const Present is = present();
    expectSame(was.customers, is.customers, "customer balances");
    expectSame(was.products, is.products, "stocks");
    expectSame(was.books, is.books, "book balances");
    QStringList after;
    for (const Dated& d : kDated)
        after << QString::number(count(QString::fromLatin1(d.rows).arg(day, "<=")));
    EXPECT_EQ(after, rows);
    expectSame(openings, values("select cu_no, cu_won from customer"), "opening balances");

    // The interrupted attempt must not stand in the way of a new one, so the same deletion is run
    // again in full.
    dataerase::deleteHistory(dm, {true, true, true, true, true}, day, today);
    EXPECT_EQ(count("maechul_sum where cs_date <= '" + day + "'"), 0);
    expectSame(was.customers, present().customers, "customer balances after the deletion");
}

}  // namespace

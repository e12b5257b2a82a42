// The data file keeps the deal headers' amounts and counts per month and per year and party
// (customer and employee, numbers and copied names) and per day, whatever the program inserts,
// changes or deletes and whichever writer switched the month sums off: the kept rows always equal
// the headers grouped, and a change of nothing grouped writes no kept row.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <optional>

#include "common/data/MonthSums.h"
#include "platform/db/DbError.h"
#include "platform/db/Rows.h"
#include "platform/db/Transaction.h"
#include "schema/DealTotalsCheck.h"
#include "support/TestData.h"

namespace dealtotalstest {

using dealtotalscheck::totalsTables;
using testsupport::DataTest;

QString cu(const char* code) {
    return QStringLiteral("(select cu_no from customer where cu_code = '%1')").arg(code);
}

QString textOrNull(const char* t) {
    return t ? QStringLiteral("'%1'").arg(QString::fromUtf8(t)) : QStringLiteral("null");
}

// A deal header with its memo as a handle for later steps: the customer's number and the texts
// it copied, the employee's number and texts. A NULL date, kind or text where nullptr.
struct Header {
    const char* memo;
    const char* kind;
    QString cuNo;
    const char* date;
    const char* amount;
    const char* cucode;
    const char* cunick;
    const char* daNo;
    const char* dacode;
    const char* daname;
};

QString insert(const Header& h) {
    return QStringLiteral(
               "insert into maechul_sum (cs_date, cs_cu_no, cs_salesum, cs_gbcode_first, cs_memo, "
               "cs_cucode, cs_cunick, cs_da_no, cs_dacode, cs_daname) values (%1, %2, %3, %4, "
               "'%5', %6, %7, %8, %9, %10)")
        .arg(textOrNull(h.date), h.cuNo, QString::fromLatin1(h.amount), textOrNull(h.kind),
             QString::fromLatin1(h.memo), textOrNull(h.cucode), textOrNull(h.cunick),
             QString::fromLatin1(h.daNo), textOrNull(h.dacode))
        .arg(textOrNull(h.daname));
}

class DealTotalsTest : public DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        exec({
            "insert into customer (cu_code, cu_name, cu_nick, cu_gubun, cu_class, cu_won, "
            "cu_nowwon, cu_inout) values ('C1', '가나상사', '가나', '1', 'A', 0, 0, 'Y')",
            "insert into customer (cu_code, cu_name, cu_nick, cu_gubun, cu_class, cu_won, "
            "cu_nowwon, cu_inout) values ('C2', '다라물산', '다라', '2', 'A', 0, 0, 'Y')",
        });
    }

    // Every kept table equals the headers grouped.
    void expectTotalsMatchHeaders(const QString& what) {
        dealtotalscheck::expectTotalsMatchHeaders(dm->Sale_Database1, what);
    }

    // Deals over two years on the month and year edges, of every kind letter and of none or an
    // unknown one, with amounts of halves and NULL, copied names NULL, empty and with a trailing
    // blank, headers of no customer, of customer 0, without an employee, a date or a real date.
    QStringList trade() {
        const QList<Header> headers = {
            {"s1", "A", cu("C1"), "2025-01-31", "50000.5", "C1", "가나", "1", "E1", "김철수"},
            {"s2", "A", cu("C1"), "2025-01-31", "1000", "C1", "가나", "1", "E1", "김철수"},
            {"s3", "A", cu("C1"), "2025-01-15", "250.5", "C1", "가나 ", "1", "E1", "김철수"},
            {"p1", "B", cu("C2"), "2025-02-01", "33000", "C2", "다라", "2", "E2", "이영희"},
            {"r1", "C", cu("C2"), "2025-12-31", "-1100", "C2", "다라", "2", "E2", "이영희"},
            {"r2", "D", cu("C1"), "2026-01-01", "-2200", "C1", "가나", "null", nullptr, nullptr},
            {"e1", "E", cu("C1"), "2025-01-31", "20000", "C1", "", "1", "E1", "김철수"},
            {"f1", "F", cu("C2"), "2025-02-28", "15000", "C2", "다라", "2", "E2", "이영희"},
            {"g1", "G", cu("C1"), "2025-03-01", "300", nullptr, nullptr, "1", "E1", "김철수"},
            {"h1", "H", cu("C2"), "2025-03-01", "400", "C2", "다라", "2", "", ""},
            {"n1", "A", cu("C1"), nullptr, "900", "C1", "가나", "1", "E1", "김철수"},
            {"n2", "A", "null", "2025-04-01", "800", nullptr, nullptr, "1", "E1", "김철수"},
            {"n3", nullptr, cu("C2"), "2025-04-01", "700", "C2", "다라", "2", "E2", "이영희"},
            {"n4", "X", cu("C2"), "2025-04-01", "600", "C2", "다라", "2", "E2", "이영희"},
            {"n5", "A", "0", "2025-04-01", "500", nullptr, nullptr, "0", nullptr, nullptr},
            {"n6", "A", cu("C1"), "unknown", "100", "C1", "가나", "1", "E1", "김철수"},
            {"n7", "B", cu("C1"), "2025-04-02", "null", "C1", "가나", "1", "E1", "김철수"},
            {"o1", "A", cu("C1"), "2025-06-31", "60", "C1", "가나", "1", "E1", "김철수"},
            {"o2", "B", cu("C2"), "2025-13-01", "70", "C2", "다라", "2", "E2", "이영희"},
            {"o3", "A", cu("C1"), "2025-12-32", "80", "C1", "가나", "1", "E1", "김철수"},
            {"o4", "A", cu("C1"), "2024-02-29", "90", "C1", "가나", "1", "E1", "김철수"},
            {"o5", "A", cu("C1"), "2025-02-29", "95", "C1", "가나", "1", "E1", "김철수"},
        };
        QStringList out;
        for (const Header& h : headers) out << insert(h);
        return out;
    }

    // The record versions of the kept rows, in key order: what a write of them would change.
    QStringList versions() {
        return testsupport::firstRow(
            dm->Sale_Database1,
            QStringLiteral("select (select list(v) from (select rdb$record_version || ':' || "
                           "dp_month || dp_kind || dp_won || ':' || dp_count as v from "
                           "deal_party_month order by rdb$db_key)), "
                           "(select list(v) from (select rdb$record_version || ':' || dd_date || "
                           "dd_kind || dd_won || ':' || dd_count as v from deal_day order by "
                           "rdb$db_key)) from rdb$database"));
    }
};

TEST_F(DealTotalsTest, TotalsFollowEveryInsertUpdateAndDeleteOfTheHeaders) {
    const struct {
        const char* what;
        QStringList sql;
    } steps[] = {
        {"a new file", {}},
        {"deals of every kind over two years", trade()},
        {"amounts changed, to NULL and from it",
         {"update maechul_sum set cs_salesum = 52000.25 where cs_memo = 's1'",
          "update maechul_sum set cs_salesum = null where cs_memo = 'p1'",
          "update maechul_sum set cs_salesum = 77 where cs_memo = 'n7'",
          "update maechul_sum set cs_salesum = 10 where cs_memo in ('n3', 'n4', 'n6')"}},
        {"a date moved inside its month, and one moved with its amount",
         {"update maechul_sum set cs_date = '2025-01-20' where cs_memo = 's2'",
          "update maechul_sum set cs_date = '2025-01-02', cs_salesum = 1 where cs_memo = 's3'"}},
        {"kinds changed, to none and from none",
         {"update maechul_sum set cs_gbcode_first = 'G' where cs_memo = 'e1'",
          "update maechul_sum set cs_gbcode_first = null where cs_memo = 'f1'",
          "update maechul_sum set cs_gbcode_first = 'A' where cs_memo = 'n3'"}},
        {"dates moved across a month and a year, set and cleared",
         {"update maechul_sum set cs_date = '2025-02-01' where cs_memo = 's1'",
          "update maechul_sum set cs_date = '2026-01-01' where cs_memo = 'r1'",
          "update maechul_sum set cs_date = '2025-04-30' where cs_memo = 'n1'",
          "update maechul_sum set cs_date = null where cs_memo = 'h1'",
          "update maechul_sum set cs_date = '2025-05-05' where cs_memo = 'n6'"}},
        {"customers changed, to none, to 0 and from none",
         {"update maechul_sum set cs_cu_no = " + cu("C2") + " where cs_memo = 's2'",
          "update maechul_sum set cs_cu_no = null where cs_memo = 'g1'",
          "update maechul_sum set cs_cu_no = 0 where cs_memo = 'r2'",
          "update maechul_sum set cs_cu_no = " + cu("C1") + " where cs_memo = 'n2'"}},
        {"the customer's copied names changed, to none and by a trailing blank",
         {"update maechul_sum set cs_cunick = '가나(신)' where cs_memo = 's1'",
          "update maechul_sum set cs_cucode = 'C1-NEW', cs_cunick = '새가나' where cs_memo = 'e1'",
          "update maechul_sum set cs_cucode = null where cs_memo = 'p1'",
          "update maechul_sum set cs_cunick = '' where cs_memo = 'r1'",
          "update maechul_sum set cs_cunick = '가나  ' where cs_memo = 'n1'"}},
        {"the employee changed, number and names",
         {"update maechul_sum set cs_da_no = 2 where cs_memo = 's1'",
          "update maechul_sum set cs_daname = '김철수(대리)' where cs_memo = 'n7'",
          "update maechul_sum set cs_dacode = 'E3' where cs_memo = 'n2'",
          "update maechul_sum set cs_dacode = 'E9', cs_daname = '박민수' where cs_memo = 'n1'",
          "update maechul_sum set cs_da_no = null, cs_daname = null where cs_memo = 'p1'",
          "update maechul_sum set cs_da_no = 1, cs_dacode = 'E1', cs_daname = '김철수' "
          "where cs_memo = 'r2'"}},
        {"customer, names, employee, month, kind and amount changed at once",
         {"update maechul_sum set cs_cu_no = " + cu("C1") +
          ", cs_cucode = 'C1', cs_cunick = '가나', cs_da_no = 1, cs_dacode = 'E1', "
          "cs_daname = '김철수', cs_date = '2024-12-31', cs_gbcode_first = 'B', "
          "cs_salesum = 999 where cs_memo = 'h1'"}},
        {"new deals into groups that exist and into groups emptied before",
         {insert({"q1", "A", cu("C1"), "2025-01-31", "5", "C1", "가나", "1", "E1", "김철수"}),
          insert({"q2", "F", cu("C2"), "2025-02-28", "6", "C2", "다라", "2", "E2", "이영희"})}},
        {"deals of every kind deleted",
         {"delete from maechul_sum where cs_memo in ('s1', 's3', 'p1', 'r1')",
          "delete from maechul_sum where cs_gbcode_first in ('D', 'E', 'F', 'G')",
          "delete from maechul_sum where cs_gbcode_first is null or cs_date is null"}},
        {"the rest deleted", {"delete from maechul_sum"}},
    };
    for (const auto& s : steps) {
        if (!s.sql.isEmpty()) exec(s.sql);
        expectTotalsMatchHeaders(QString::fromLatin1(s.what));
    }
    // The groups emptied keep their rows, with nothing in them; the rows of a day, and the loose
    // rows of a group, come to nothing.
    EXPECT_EQ(scalar("select (select count(*) from deal_party_month where dp_count <> 0 or "
                     "dp_won <> 0) + (select count(*) from deal_party_year where dy_count <> 0 "
                     "or dy_won <> 0) + (select count(*) from (select dd_date from deal_day "
                     "group by dd_date, dd_kind having sum(dd_count) <> 0 or sum(dd_won) <> 0)) "
                     "+ (select count(*) from (select dl_date from deal_loose group by dl_date, "
                     "dl_kind, dl_cu_no, dl_cucode, dl_cunick, dl_da_no, dl_dacode, dl_daname "
                     "having sum(dl_count) <> 0 or sum(dl_won) <> 0)) from rdb$database"),
              "0");
    EXPECT_NE(scalar("select count(*) from deal_day"), "0");
}

// The invoice batch marks headers one at a time, and the other markers of a header change
// columns of its own: none of that writes a kept row, nor does a text rewritten with a trailing
// blank only or an amount written again as it was.
TEST_F(DealTotalsTest, AChangeOfNothingGroupedWritesNoKeptRow) {
    exec(trade());
    const QStringList before = versions();
    ASSERT_FALSE(before.value(0).isEmpty());
    exec({"update maechul_sum set cs_tax = 'Y'", "update maechul_sum set cs_tax = 'N'",
          "update maechul_sum set cs_maech = 'x', cs_memo = cs_memo || '.', cs_detail = 'y', "
          "cs_myung = 'Y'",
          "update maechul_sum set cs_salesum = cs_salesum, cs_date = cs_date, "
          "cs_gbcode_first = cs_gbcode_first, cs_cu_no = cs_cu_no, cs_da_no = cs_da_no",
          "update maechul_sum set cs_cunick = cs_cunick || ' ', cs_daname = cs_daname || ' ' "
          "where char_length(cs_cunick) < 40 and char_length(cs_daname) < 30"});
    EXPECT_EQ(versions(), before);
    expectTotalsMatchHeaders(QStringLiteral("the markers"));
}

// A refill puts damaged totals right; a writer that switched the month sums off moves none of
// these either and makes them anew with the month sums before it commits; one that switched
// them off up to a month makes those months and their days anew and leaves the later ones, and
// the headers without a date, to the trigger.
TEST_F(DealTotalsTest, EveryRefillOfTheMonthSumsMakesTheTotalsAnew) {
    exec(trade());
    exec({"update deal_party_month set dp_won = dp_won + 7, dp_count = dp_count + 1",
          "update deal_party_year set dy_won = dy_won - 3 where dy_year = 2025",
          "delete from deal_party_year where dy_year = 2026",
          "insert into deal_party_year (dy_year, dy_kind, dy_cu_no, dy_won, dy_count) values "
          "(2019, 'A', 99, 5, 1)",
          "delete from deal_day where dd_kind = 'A'",
          "insert into deal_day (dd_date, dd_kind, dd_won, dd_count) values ('2020-01-01', 'A', "
          "5, 1)",
          "update deal_loose set dl_won = dl_won + 1 where dl_date = 'unknown'",
          "delete from deal_loose where dl_cu_no is null"});
    for (const dealtotalscheck::TotalsTable& t : totalsTables())
        EXPECT_NE(testsupport::allRows(dm->Sale_Database1, t.kept),
                  testsupport::allRows(dm->Sale_Database1, t.fromHeaders))
            << t.name;
    datafile::refillMonthSums(*dm->Sale_Database1);
    expectTotalsMatchHeaders(QStringLiteral("a refill"));

    const QString total = QStringLiteral(
        "select (select sum(dp_count) from deal_party_month) || '/' || "
        "(select sum(dd_count) from deal_day) from rdb$database");
    dm->write([&] {
        db::Transaction& tr = *dm->Work_Transaction1;
        datafile::switchMonthSumsOff(tr);
        const QString before = db::scalar<QString>(tr, total).value_or(QString());
        db::exec(tr, insert({"w1", "A", cu("C1"), "2025-01-15", "4000", "C1", "가나", "1", "E1",
                             "김철수"}));
        db::exec(tr, QStringLiteral("delete from maechul_sum where cs_memo = 'p1'"));
        EXPECT_EQ(db::scalar<QString>(tr, total).value_or(QString()), before);
        datafile::refillMonthSums(tr);
        db::setContext(tr, "QV_MONTH_SUMS_OFF", QVariant());
    });
    expectTotalsMatchHeaders(QStringLiteral("a writer that switched the sums off"));

    const QString later = QStringLiteral(
        "select (select list(v) from (select dp_month || dp_kind || ':' || rdb$record_version "
        "as v from deal_party_month where dp_month > 202502 or dp_month = 0 order by "
        "rdb$db_key)) || '/' || (select list(v) from (select dd_date || dd_kind || ':' || "
        "rdb$record_version as v from deal_day where dd_date >= '2025-03' order by rdb$db_key)) "
        "from rdb$database");
    const QString untouched = scalar(later);
    dm->write([&] {
        db::Transaction& tr = *dm->Work_Transaction1;
        ASSERT_TRUE(datafile::switchMonthSumsOffUntil(tr, 202502));
        for (const QString& sql : QStringList{
                 // the deletion of the history up to a day
                 "delete from maechul_sum where cs_date <= '2025-02-28'",
                 // moved from a later month into the refilled ones, and one out of them
                 "update maechul_sum set cs_date = '2025-01-20' where cs_memo = 'g1'",
                 insert(
                     {"w2", "B", cu("C2"), "2025-02-10", "40", "C2", "다라", "2", "E2", "이영희"}),
                 "update maechul_sum set cs_date = '2025-04-10' where cs_memo = 'w2'",
                 // new in a refilled month
                 insert(
                     {"w3", "A", cu("C1"), "2025-02-11", "30", "C1", "가나", "1", "E1", "김철수"}),
             })
            db::exec(tr, sql);
        datafile::refillMonthSumsUntil(tr, 202502, {true, false, false});
        // Fully on again for the rest of the transaction.
        db::exec(tr, insert({"w4", "A", cu("C1"), "2025-01-05", "60", "C1", "가나", "1", "E1",
                             "김철수"}));
    });
    expectTotalsMatchHeaders(QStringLiteral("a refill of the months up to 2025-02"));
    // Of the later rows only those of the month and day a moved header left (g1's) or joined
    // (w2's) were written.
    static const QRegularExpression between(QStringLiteral("[,/]"));
    const QStringList was = untouched.split(between), now = scalar(later).split(between);
    int changed = 0;
    for (const QString& v : now)
        if (!was.contains(v)) ++changed;
    EXPECT_EQ(changed, 4) << untouched.toStdString() << "\n" << scalar(later).toStdString();
}

// Two writers that lock no customer add the first header of one group at once, the first still
// open when the second writes. Headers of no customer share their group with every save of no
// customer: neither waits on the other and both count. A customer's header of a kind that moves
// no balance (a writer that took no lock on the customer) meets the first one's month row at the
// key: its insert fails rather than being stored with its amount in no group.
TEST_F(DealTotalsTest, TwoFirstSumsOfAGroupAtOnceBothCountOrTheSecondFails) {
    const struct {
        const char* what;
        QString cuNo;
        const char* cucode;
        bool secondStored;
    } cases[] = {{"headers of no customer", "null", nullptr, true},
                 {"a customer's headers under no lock", cu("C1"), "C1", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db::Transaction first, second;
        for (db::Transaction* t : {&first, &second}) {
            t->defaultDatabase = dm->Sale_Database1;
            t->params = db::Transaction::writeParams(1);
            t->startTransaction();
        }
        db::exec(first, insert({"k1", "X", c.cuNo, "2025-07-01", "10", c.cucode, "가나", "1", "E1",
                                "김철수"}));
        bool stored = true;
        try {
            db::exec(second, insert({"k2", "X", c.cuNo, "2025-07-02", "20", c.cucode, "가나", "1",
                                     "E1", "김철수"}));
        } catch (const db::DbError&) {
            stored = false;
        }
        first.commit();
        // What was stored is committed, as a save would commit it.
        if (stored)
            second.commit();
        else
            second.rollback();
        EXPECT_EQ(stored, c.secondStored);
        expectTotalsMatchHeaders(QString::fromLatin1(c.what));
    }
}

// A reader puts the rows each save added to a day (and to a loose group) together before it reads,
// in a transaction that does not wait: a group whose row another transaction holds is left whole
// as it was, every other one becomes one row or none, and the sums stay those of the headers.
TEST_F(DealTotalsTest, FoldingPutsEachGroupsRowsTogetherAndLeavesAHeldOneForLater) {
    exec(trade());
    exec({insert({"x1", "A", cu("C2"), "2025-01-31", "7", "C2", "다라", "2", "E2", "이영희"}),
          insert({"x2", "A", "null", "2025-04-01", "8", nullptr, nullptr, "1", "E1", "김철수"}),
          "update maechul_sum set cs_salesum = 9 where cs_memo = 'n5'",
          "update maechul_sum set cs_date = '2025-05-01' where cs_memo = 'p1'",
          "delete from maechul_sum where cs_memo = 'o1'"});
    const QString manyRows = QStringLiteral(
        "select (select count(*) from (select dd_date from deal_day group by dd_date, dd_kind "
        "having count(*) > 1 or sum(dd_count) = 0)) || '/' || (select count(*) from (select "
        "dl_date from deal_loose group by dl_date, dl_kind, dl_cu_no, dl_cucode, dl_cunick, "
        "dl_da_no, dl_dacode, dl_daname having count(*) > 1 or sum(dl_count) = 0)) from "
        "rdb$database");
    ASSERT_EQ(scalar(manyRows), QStringLiteral("4/3"));

    const auto fold = [&] {
        db::inOwnTransaction(*dm->Sale_Database1, db::Transaction::snapshotWriteParams(),
                             [](db::Transaction& tr) {
                                 db::exec(tr, QStringLiteral("execute procedure "
                                                             "fold_deal_totals('', '9999-12-31')"));
                             });
    };
    // Another transaction holds the last row of a day that has two.
    db::Transaction held;
    held.defaultDatabase = dm->Sale_Database1;
    held.params = db::Transaction::writeParams(0);
    held.startTransaction();
    EXPECT_EQ(db::exec(held, QStringLiteral(
                                 "update deal_day set dd_won = dd_won where rdb$db_key = (select "
                                 "max(rdb$db_key) from deal_day where dd_date = '2025-01-31' and "
                                 "dd_kind = 'A')")),
              1);
    ASSERT_NO_THROW(fold());
    held.rollback();
    expectTotalsMatchHeaders(QStringLiteral("a fold beside a held row"));
    EXPECT_EQ(scalar(manyRows), QStringLiteral("1/0"));
    EXPECT_EQ(scalar("select count(*) from deal_day where dd_date = '2025-01-31' and dd_kind = "
                     "'A'"),
              QStringLiteral("3"));

    ASSERT_NO_THROW(fold());
    expectTotalsMatchHeaders(QStringLiteral("a fold"));
    EXPECT_EQ(scalar(manyRows), QStringLiteral("0/0"));
}

// A writer that has the file to itself fills the totals in parts, each in a transaction of its
// own: the months by ranges of customer numbers, the first also taking the headers of no
// customer, and the days; parts that take every number make both tables whole.
TEST_F(DealTotalsTest, ARefillInPartsMakesBothTablesWhole) {
    exec(trade());
    const qint64 c2 =
        scalar(QStringLiteral("select ") + cu("C2") + " from rdb$database").toLongLong();
    struct Part {
        const char* table;
        std::optional<qint64> from;
        std::optional<qint64> below;
    };
    const struct {
        const char* what;
        QList<Part> parts;
    } cases[] = {
        {"whole tables", {{"C", {}, {}}, {"D", {}, {}}}},
        {"ranges meeting at the second customer, the last first",
         {{"D", {}, {}}, {"C", c2, {}}, {"C", {}, c2}}},
        {"a range from the first number beside the part below it",
         {{"C", {}, 1}, {"C", 1, c2}, {"C", c2, {}}, {"D", {}, {}}}},
        {"a range of no customer between",
         {{"C", c2 + 1, {}}, {"C", c2, c2 + 1}, {"C", {}, c2}, {"D", {}, {}}}},
    };
    for (const auto& c : cases) {
        exec({"update deal_party_month set dp_won = dp_won + 7 where dp_kind = 'A'",
              "delete from deal_party_month where dp_cu_no is null or dp_cu_no = 0",
              "insert into deal_party_month (dp_month, dp_kind, dp_cu_no, dp_won, dp_count) "
              "values (202001, 'A', 99, 5, 1)",
              "delete from deal_day where dd_kind = 'B'"});
        for (const Part& p : c.parts)
            dm->write([&] {
                const auto text = [](const std::optional<qint64>& n) {
                    return n ? QVariant(QString::number(*n)) : QVariant();
                };
                db::Transaction& tr = *dm->Work_Transaction1;
                db::setContext(tr, "QV_REFILL_TABLE", QString::fromLatin1(p.table));
                db::setContext(tr, "QV_REFILL_FROM", text(p.from));
                db::setContext(tr, "QV_REFILL_BELOW", text(p.below));
                db::exec(tr, QStringLiteral("execute procedure refill_deal_totals"));
            });
        expectTotalsMatchHeaders(QString::fromLatin1(c.what));
        EXPECT_EQ(scalar("select count(*) from deal_party_month where dp_cu_no = 99"), "0")
            << c.what;
    }
}

}  // namespace dealtotalstest

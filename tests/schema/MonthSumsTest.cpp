// The data file keeps a sum per master, month and kind of its dated rows, whatever the program
// inserts, changes or deletes; a refill puts damaged sums right, and the values at a date that the
// program reads through them equal a plain sum of the rows.

#include <gtest/gtest.h>

#include <QDate>
#include <optional>

#include "common/balance/BalanceRules.h"
#include "common/data/MonthSums.h"
#include "platform/db/Rows.h"
#include "platform/db/Transaction.h"
#include "support/TestData.h"

namespace {

using testsupport::DataTest;

// The month of a 'yyyy-mm-dd' text, 0 for NULL, written out here apart from the database's own.
QString monthOf(const QString& column) {
    // Casts the year and month digits and packs them into one number, so '2025-01-31' gives 2025 *
    // 100 + 1 = 202501. A NULL column makes the whole sum NULL, which coalesce turns into 0. Both
    // casts need digits in those places, so this suits NULL or well-formed dates only.
    return QStringLiteral(
               "coalesce(cast(substring(%1 from 1 for 4) as integer) * 100 + "
               "cast(substring(%1 from 6 for 2) as integer), 0)")
        .arg(column);
}

// Each sum table beside the same sums grouped from the rows, both without all-zero groups.
struct SumTable {
    // Also looked up in the system tables in upper case, so it must be the table's real name.
    const char* name;
    // Leaves out groups whose amounts are all zero, because a group emptied by later changes may
    // stay behind as a zero row or be gone, and both count as right.
    QString kept;
    // Must give the same columns in the same order as the kept query, since the two results are
    // compared row by row as text.
    QString fromRows;
};

// Builds both queries of each table. Ordering by every key column puts the rows of both sides in
// the same sequence, and the kind lists and "> 0" tests keep out rows that belong to no sum, such
// as a header of customer 0 or of kind 'X'.
QList<SumTable> sumTables() {
    // Rounds each row to a whole number before summing; NULL counts as 0.
    const QString won = QStringLiteral("cast(round(coalesce(%1, 0), 0) as bigint)");
    // Quantities are summed as whole thousandths, so 1.5 becomes 1500 and 12.001 becomes 12001.
    // Integer sums compare exactly, which sums of fractions might not.
    const QString qty = QStringLiteral("cast(round(coalesce(%1, 0) * 1000, 0) as bigint)");
    // In product_month the goods lines are split by their copied texts as well, and adjustments
    // join them under kind 'Z' with NULL texts and no money. product_year drops the texts and
    // month 0 and gets the year by whole division, 202501 / 100 = 2025. customer_month,
    // product_month and book_month do keep month 0, so undated rows count there.
    return {
        {"customer_month",
         "select cm_cu_no, cm_month, cm_kind, cm_won from customer_month where cm_won <> 0 "
         "order by 1, 2, 3",
         QStringLiteral(
             "select cs_cu_no, %1, cs_gbcode_first, sum(%2) from maechul_sum "
             "where cs_cu_no > 0 and cs_gbcode_first in ('A','B','C','D','E','F','G','H') "
             "group by 1, 2, 3 having sum(%2) <> 0 order by 1, 2, 3")
             .arg(monthOf("cs_date"), won.arg("cs_salesum"))},
        {"product_month",
         "select pm_pr_no, pm_month, pm_kind, pm_pr_code, pm_pummyung, pm_gukuk, pm_danwi, "
         "pm_qty, pm_gum, pm_vat, pm_won from product_month "
         "where pm_qty <> 0 or pm_gum <> 0 or pm_vat <> 0 or pm_won <> 0 "
         "order by 1, 2, 3, 4, 5, 6, 7",
         QStringLiteral(
             "select * from (select ch_pr_no as pr, %1 as mon, ch_gbcode_first as kind, "
             "ch_pr_code as code, ch_pr_pummyung as pummyung, ch_pr_gukuk as gukuk, "
             "ch_pr_danwi as danwi, "
             "sum(%2) as q, sum(%3) as g, sum(%4) as v, sum(%5) as w from maechul where ch_pr_no > "
             "0 and ch_gbcode_first in ('A','B','C','D') "
             "group by 1, 2, 3, 4, 5, 6, 7 "
             "having sum(%2) <> 0 or sum(%3) <> 0 or sum(%4) <> 0 or sum(%5) <> 0 "
             "union all select pe_pr_no, %6, 'Z', null, null, null, null, sum(%7), 0, 0, 0 "
             "from product_edit where pe_pr_no > 0 group by 1, 2, 3 having sum(%7) <> 0) "
             "order by 1, 2, 3, 4, 5, 6, 7")
             .arg(monthOf("ch_date"), qty.arg("ch_salesu"), won.arg("ch_salegum"),
                  won.arg("ch_salevat"), won.arg("ch_salesum"), monthOf("pe_date"),
                  qty.arg("pe_su"))},
        {"product_year",
         "select py_pr_no, py_year, py_kind, py_qty, py_won from product_year "
         "where py_qty <> 0 or py_won <> 0 order by 1, 2, 3",
         QStringLiteral(
             "select pr, mon / 100, kind, sum(q), sum(w) from (select ch_pr_no as pr, %1 as mon, "
             "ch_gbcode_first as kind, %2 as q, %3 as w from maechul where ch_pr_no > 0 and "
             "ch_gbcode_first in ('A','B','C','D') "
             "union all select pe_pr_no, %4, 'Z', %5, 0 from product_edit where pe_pr_no > 0) "
             "where mon > 0 group by 1, 2, 3 having sum(q) <> 0 or sum(w) <> 0 "
             "order by 1, 2, 3")
             .arg(monthOf("ch_date"), qty.arg("ch_salesu"), won.arg("ch_salesum"),
                  monthOf("pe_date"), qty.arg("pe_su"))},
        {"book_month",
         "select bm_bo_no, bm_month, bm_kind, bm_won from book_month where bm_won <> 0 "
         "order by 1, 2, 3",
         QStringLiteral("select su_bo_no, %1, su_gbcode_first, sum(%2) from sugum "
                        "where su_bo_no > 0 and su_gbcode_first in ('E','F','I','J','K','L') "
                        "group by 1, 2, 3 having sum(%2) <> 0 order by 1, 2, 3")
             .arg(monthOf("su_date"), won.arg("su_won"))},
    };
}

// Gives a subselect, not a number, so it can stand as a value in an insert or update and the key
// the database gave the customer need not be known. The outer parentheses are part of what makes
// that work.
QString cu(const char* code) {
    return QStringLiteral("(select cu_no from customer where cu_code = '%1')").arg(code);
}
// Works like cu, for a product.
QString pr(const char* code) {
    return QStringLiteral("(select pr_no from product where pr_code = '%1')").arg(code);
}
// Works like cu, for a book.
QString bo(const char* code) {
    return QStringLiteral("(select bo_no from books where bo_code = '%1')").arg(code);
}

// A deal header with its memo as a handle for later steps; date NULL when empty.
QString sumsHeader(const char* memo, const char* kind, const QString& cuNo, const char* date,
                   const char* amount) {
    // An empty date or kind is written as the bare word null, anything else in quotes; a single
    // blank is therefore stored as text, not as NULL. The customer goes in unquoted, so a
    // subselect, "null" or "0" all fit. All five values are put in by one arg call, so a percent
    // sign inside one of them is not taken for a placeholder.
    return QStringLiteral(
               "insert into maechul_sum (cs_date, cs_cu_no, cs_salesum, cs_gbcode_first, cs_memo) "
               "values (%1, %2, %3, %4, '%5')")
        .arg(*date ? QStringLiteral("'%1'").arg(date) : QStringLiteral("null"), cuNo,
             QString::fromLatin1(amount),
             *kind ? QStringLiteral("'%1'").arg(kind) : QStringLiteral("null"),
             QString::fromLatin1(memo));
}
// A goods line of the header with the given memo.
QString sumsLine(const char* memo, const char* kind, const QString& prNo, const char* date,
                 const char* qty, const char* gum, const char* vat) {
    // The header is found by its memo, so it must be inserted first and its memo must be unique,
    // or the subselect yields NULL or fails. The total is worked out in the statement as amount
    // plus tax, 40000 + 4000 = 44000. The memo is also kept in ch_maech, by which later steps find
    // the line. The date is quoted even when empty, unlike in sumsHeader.
    return QStringLiteral(
               "insert into maechul (ch_dno, ch_date, ch_pr_no, ch_gbcode_first, ch_gbcode_last, "
               "ch_salesu, ch_salegum, ch_salevat, ch_salesum, ch_maech) values ((select cs_no "
               "from "
               "maechul_sum where cs_memo = '%1'), '%2', %3, '%4', '1', %5, %6, %7, %6 + %7, '%1')")
        .arg(QString::fromLatin1(memo), QString::fromLatin1(date), prNo, QString::fromLatin1(kind),
             QString::fromLatin1(qty), QString::fromLatin1(gum), QString::fromLatin1(vat));
}
// A money row of the header with the given memo (or of no header when memo is empty).
QString sumsMoney(const char* memo, const char* kind, const QString& boNo, const char* date,
                  const char* won) {
    return QStringLiteral(
               "insert into sugum (su_dno, su_date, su_bo_no, su_gbcode_first, su_gbcode_last, "
               "su_won, su_jukyo) values ((select cs_no from maechul_sum where cs_memo = '%1'), "
               "'%2', %3, '%4', '1', %5, '%1')")
        .arg(QString::fromLatin1(memo), QString::fromLatin1(date), boNo, QString::fromLatin1(kind),
             QString::fromLatin1(won));
}
// A stock correction that hangs on no header. An empty date is stored as NULL, so the row falls
// into month 0.
QString adjustment(const char* memo, const QString& prNo, const char* date, const char* qty) {
    return QStringLiteral(
               "insert into product_edit (pe_date, pe_pr_no, pe_su, pe_memo) values (%1, %2, %3, "
               "'%4')")
        .arg(*date ? QStringLiteral("'%1'").arg(date) : QStringLiteral("null"), prNo,
             QString::fromLatin1(qty), QString::fromLatin1(memo));
}

// Gives each test a file with two customers, two products and two books but no dated rows; a test
// adds those itself, mostly through trade.
class MonthSumsTest : public DataTest {
  protected:
    // The base class has to set up first, because the inserts below need its data file.
    void SetUp() override {
        DataTest::SetUp();
        // Opening and present values are set equal, which is right while there are no rows. They
        // include a negative, a fractional and a zero value, so a sum that ignored the opening
        // value would show up. The codes C1 to B2 are the ones cu, pr and bo look up.
        exec({
            "insert into customer (cu_code, cu_name, cu_gubun, cu_class, cu_won, cu_nowwon, "
            "cu_inout) values ('C1', '가나상사', '1', 'A', 100000, 100000, 'Y')",
            "insert into customer (cu_code, cu_name, cu_gubun, cu_class, cu_won, cu_nowwon, "
            "cu_inout) values ('C2', '다라물산', '2', 'A', -3000, -3000, 'Y')",
            "insert into product (pr_code, pr_pummyung, pr_su, pr_nowsu) values ('P1', '볼펜', "
            "10.5, 10.5)",
            "insert into product (pr_code, pr_pummyung, pr_su, pr_nowsu) values ('P2', '공책', 0, "
            "0)",
            "insert into books (bo_code, bo_name, bo_type, bo_bgbalance, bo_prbalance) "
            "values ('B1', '현금', '1', 5000, 5000)",
            "insert into books (bo_code, bo_name, bo_type, bo_bgbalance, bo_prbalance) "
            "values ('B2', '국민은행', '2', 0, 0)",
        });
    }

    // Every kept sum table equals the sums grouped from its rows.
    void expectSumsMatchRows(const QString& what) {
        // Compares the tables one by one and reports all that differ, since EXPECT does not stop
        // the loop.
        for (const SumTable& t : sumTables()) {
            // A file made before the yearly sums has none to check.
            if (scalar(QStringLiteral("select count(*) from rdb$relations where "
                                      "rdb$relation_name = upper('%1')")
                           .arg(QLatin1String(t.name))) == u"0")
                continue;
            // Both sides are read afresh from the database, so the check sees what has been
            // committed, not what a test still holds in an open transaction.
            EXPECT_EQ(testsupport::allRows(dm->Sale_Database1, t.kept),
                      testsupport::allRows(dm->Sale_Database1, t.fromRows))
                << t.name << " after " << what.toStdString();
        }
    }

    // The value at the end of a date (or before it) by a plain sum: the present value less every
    // signed row dated after it.
    double plainValueAt(balance::Value value, qint64 master, const QString& date, bool before) {
        // The value before a date must also lose the rows of that very day, hence ">=". The
        // adjustment of 2.25 on 2025-05-31 is still in the stock at that date but not in the stock
        // before it.
        const QString later = before ? QStringLiteral(">=") : QStringLiteral(">");
        // One table whose rows move the value. A null kind means the amount already carries its
        // own sign.
        struct Rows {
            const char *table, *master, *amount, *date, *kind;
        };
        QString present;
        QList<Rows> rows;
        // Stock is the one value moved by two tables, the goods lines and the adjustments, so both
        // must be taken off.
        switch (value) {
            case balance::Value::Customer:
                present = QStringLiteral("select cu_nowwon from customer where cu_no = %1");
                rows = {{"maechul_sum", "cs_cu_no", "cs_salesum", "cs_date", "cs_gbcode_first"}};
                break;
            case balance::Value::Stock:
                present = QStringLiteral("select pr_nowsu from product where pr_no = %1");
                rows = {{"maechul", "ch_pr_no", "ch_salesu", "ch_date", "ch_gbcode_first"},
                        {"product_edit", "pe_pr_no", "pe_su", "pe_date", nullptr}};
                break;
            case balance::Value::Book:
                present = QStringLiteral("select bo_prbalance from books where bo_no = %1");
                rows = {{"sugum", "su_bo_no", "su_won", "su_date", "su_gbcode_first"}};
                break;
        }
        // Starts from the present value and works backwards, without touching any of the sum
        // tables, so that it can serve as an independent answer.
        double v = scalar(present.arg(master)).toDouble();
        // The first arg call fills %1 to %4, the second puts the number in %5 and the third fills
        // %6 to %8, each taking the lowest placeholders left. A row with a NULL date fails the
        // comparison, so it is not taken off and stays in the value at every date.
        for (const Rows& r : rows)
            v -= scalar(QStringLiteral("select coalesce(sum(%1 * coalesce(%2, 0)), 0) from %3 "
                                       "where %4 = %5 and %6 %7 '%8'")
                            .arg(r.kind ? balance::signSql(value, QString::fromLatin1(r.kind))
                                        : QStringLiteral("1"),
                                 r.amount, r.table, r.master)
                            .arg(master)
                            .arg(r.date, later, date))
                     .toDouble();
        return v;
    }

    // Deals over two years whose dates sit on the month and year edges, of every kind letter,
    // with rows that move nothing (no date, no master, no kind, an unknown kind).
    QStringList trade() {
        // Headers stand before their lines because the lines look them up by memo. The amounts
        // agree, as in s1, where 40000 + 4000 + 5455 + 545 = 50000. Dates such as 2025-01-31 and
        // 2025-02-01 put neighbouring days into different months. Of the last rows, a2 and n1 have
        // no date and still count, under month 0; n2 to n5 belong to no sum until a step gives
        // them a customer or kind.
        return {
            sumsHeader("s1", "A", cu("C1"), "2025-01-31", "50000"),
            sumsLine("s1", "A", pr("P1"), "2025-01-31", "1.5", "40000", "4000"),
            sumsLine("s1", "A", pr("P2"), "2025-01-31", "0.125", "5455", "545"),
            sumsHeader("p1", "B", cu("C2"), "2025-02-01", "33000"),
            sumsLine("p1", "B", pr("P2"), "2025-02-01", "12.001", "30000", "3000"),
            sumsHeader("r1", "C", cu("C2"), "2025-12-31", "-1100"),
            sumsLine("r1", "C", pr("P2"), "2025-12-31", "-1", "-1000", "-100"),
            sumsHeader("r2", "D", cu("C1"), "2026-01-01", "-2200"),
            sumsLine("r2", "D", pr("P1"), "2026-01-01", "-0.5", "-2000", "-200"),
            sumsHeader("e1", "E", cu("C1"), "2025-01-31", "20000"),
            sumsMoney("e1", "E", bo("B1"), "2025-01-31", "20000"),
            sumsHeader("f1", "F", cu("C2"), "2025-02-28", "15000"),
            sumsMoney("f1", "F", bo("B2"), "2025-02-28", "15000"),
            sumsHeader("g1", "G", cu("C1"), "2025-03-01", "300"),
            sumsMoney("g1", "G", bo("B1"), "2025-03-01", "300"),
            sumsHeader("h1", "H", cu("C2"), "2025-03-01", "400"),
            sumsMoney("h1", "H", bo("B1"), "2025-03-01", "400"),
            sumsMoney("", "I", bo("B1"), "2025-06-30", "7000"),
            sumsMoney("", "J", bo("B1"), "2025-07-01", "2500"),
            sumsMoney("", "L", bo("B1"), "2025-12-31", "1000"),
            sumsMoney("", "K", bo("B2"), "2026-01-01", "1000"),
            adjustment("a1", pr("P1"), "2025-05-31", "2.25"),
            adjustment("a2", pr("P2"), "", "-1"),
            sumsHeader("n1", "A", cu("C1"), "", "900"),
            sumsHeader("n2", "A", "null", "2025-04-01", "800"),
            sumsHeader("n3", "", cu("C2"), "2025-04-01", "700"),
            sumsHeader("n4", "X", cu("C2"), "2025-04-01", "600"),
            sumsHeader("n5", "A", "0", "2025-04-01", "500"),
        };
    }
};

TEST_F(MonthSumsTest, SumsFollowEveryInsertUpdateAndDeleteOfEveryKind) {
    // The steps run in order on one file, each building on what the last one left. A change of key
    // has to take the old amount from one group and add the new one to another: h1 starts as 400
    // for C2 in 202503 under H and ends as 999 for C1 in 202412 under B. Copied texts are keys
    // too: the line of 2025-01-15 gets the old name of P1 while the one of 2025-01-31 bears the
    // new name, so month 202501 must hold two groups of the same product and kind.
    const struct {
        const char* what;
        // Empty for the first step, which checks the file before any row exists.
        QStringList sql;
    } steps[] = {
        {"a new file", {}},
        {"deals of every kind over two years", trade()},
        {"amounts changed",
         {"update maechul_sum set cs_salesum = 52000 where cs_memo = 's1'",
          "update maechul set ch_salesu = 1.75, ch_salegum = 42000 where ch_maech = 's1' and "
          "ch_pr_no = " +
              pr("P1"),
          "update sugum set su_won = 21000 where su_jukyo = 'e1'",
          "update product_edit set pe_su = 3.125 where pe_memo = 'a1'"}},
        {"product texts copied onto the lines",
         {"update maechul m set ch_pr_code = (select pr_code from product p where p.pr_no = "
          "m.ch_pr_no), ch_pr_pummyung = (select pr_pummyung from product p where p.pr_no = "
          "m.ch_pr_no), ch_pr_gukuk = '', ch_pr_danwi = 'EA'"}},
        {"copied texts changed, alone and with the amounts",
         {"update maechul set ch_pr_pummyung = '볼펜(신)' where ch_maech = 's1' and ch_pr_no = " +
              pr("P1"),
          "update maechul set ch_pr_gukuk = null where ch_maech = 'p1'",
          "update maechul set ch_pr_danwi = 'BOX', ch_salesu = 2, ch_salegum = 41000 "
          "where ch_maech = 's1' and ch_pr_no = " +
              pr("P1"),
          "update maechul set ch_pr_code = null, ch_pr_pummyung = null where ch_maech = 'r2'"}},
        {"a renamed line beside one of the old name in its month",
         {sumsLine("s1", "A", pr("P1"), "2025-01-15", "1", "1000", "100"),
          "update maechul set ch_pr_code = 'P1', ch_pr_pummyung = '볼펜', ch_pr_gukuk = '', "
          "ch_pr_danwi = 'EA' where ch_date = '2025-01-15'"}},
        {"kinds changed",
         {"update maechul_sum set cs_gbcode_first = 'G' where cs_memo = 'e1'",
          "update sugum set su_gbcode_first = 'F' where su_gbcode_first = 'I'",
          "update maechul set ch_gbcode_first = 'D', ch_salesu = -ch_salesu where ch_maech = 'r1'",
          "update maechul_sum set cs_gbcode_first = 'A' where cs_memo = 'n3'"}},
        {"dates moved across a month",
         {"update maechul_sum set cs_date = '2025-02-01' where cs_memo = 's1'",
          "update maechul set ch_date = '2025-02-01' where ch_maech = 's1'",
          "update sugum set su_date = '2025-07-01' where su_date = '2025-06-30'",
          "update product_edit set pe_date = '2025-06-01' where pe_memo = 'a1'"}},
        {"dates moved across a year",
         {"update maechul_sum set cs_date = '2026-01-01' where cs_memo = 'r1'",
          "update maechul set ch_date = '2026-01-01' where ch_maech = 'r1'",
          "update sugum set su_date = '2026-01-01' where su_gbcode_first = 'L'"}},
        {"dates set and cleared",
         {"update maechul_sum set cs_date = '2025-04-30' where cs_memo = 'n1'",
          "update maechul_sum set cs_date = null where cs_memo = 'f1'",
          "update product_edit set pe_date = '2025-01-01' where pe_memo = 'a2'"}},
        {"masters changed",
         {"update maechul_sum set cs_cu_no = " + cu("C2") + " where cs_memo = 's1'",
          "update maechul set ch_pr_no = " + pr("P2") + " where ch_maech = 'r2'",
          "update sugum set su_bo_no = " + bo("B2") + " where su_jukyo = 'e1'",
          "update product_edit set pe_pr_no = " + pr("P1") + " where pe_memo = 'a2'",
          "update maechul_sum set cs_cu_no = " + cu("C1") + " where cs_memo = 'n2'",
          "update maechul_sum set cs_cu_no = 0 where cs_memo = 'p1'"}},
        {"master, month and kind changed at once",
         {"update maechul_sum set cs_cu_no = " + cu("C1") +
          ", cs_date = '2024-12-31', cs_gbcode_first = 'B', cs_salesum = 999 where cs_memo = "
          "'h1'"}},
        {"deals of every kind deleted",
         {"delete from maechul_sum where cs_gbcode_first = 'A' and cs_memo = 's1'",
          "delete from maechul_sum where cs_gbcode_first = 'B'",
          "delete from maechul_sum where cs_gbcode_first = 'C'",
          "delete from maechul_sum where cs_gbcode_first = 'D'",
          "delete from maechul_sum where cs_gbcode_first = 'E'",
          "delete from maechul_sum where cs_gbcode_first = 'F'",
          "delete from maechul_sum where cs_gbcode_first = 'G'",
          "delete from maechul_sum where cs_gbcode_first = 'H'"}},
        {"book rows and adjustments deleted",
         {"delete from sugum where su_gbcode_first in ('I', 'J', 'K', 'L')",
          "delete from product_edit where pe_memo = 'a1'"}},
        {"the rest deleted",
         {"delete from maechul_sum", "delete from sugum", "delete from product_edit"}},
    };
    // Comparing after each step, not just at the end, tells which kind of change first broke a
    // sum.
    for (const auto& s : steps) {
        if (!s.sql.isEmpty()) exec(s.sql);
        expectSumsMatchRows(QString::fromLatin1(s.what));
    }
    // The comparison alone would also pass if rows had been left behind on both sides, so this
    // asks that nothing but zero sums remain. No step deletes the goods lines directly; they must
    // have gone with their headers for the product sums to reach zero.
    EXPECT_EQ(scalar("select (select count(*) from customer_month where cm_won <> 0) + "
                     "(select count(*) from product_month where pm_qty <> 0 or pm_gum <> 0 or "
                     "pm_vat <> 0 or pm_won <> 0) + "
                     "(select count(*) from book_month where bm_won <> 0) from rdb$database"),
              "0");
}

TEST_F(MonthSumsTest, AChangeOfNothingSummedWritesNoSum) {
    exec(trade());
    // The record version names the transaction that last wrote a row, so it changes even when a
    // row is rewritten with the same values. Comparing the amounts would miss such a write.
    const QString versions = QStringLiteral(
        "select (select list(rdb$record_version) from customer_month), "
        "(select list(rdb$record_version) from product_month), "
        "(select list(rdb$record_version) from book_month) from rdb$database");
    const QStringList before = testsupport::firstRow(dm->Sale_Database1, versions);
    // The statements cover three cases: columns that are part of no sum, a summed column set to
    // its own value by adding 0, and a real change of amount in headers that belong to no sum,
    // here n2 without a customer, n3 without a kind and n4 of kind X.
    exec({"update maechul_sum set cs_maech = 'x'",
          "update maechul set ch_maech = 'y', ch_salesu = ch_salesu + 0",
          "update sugum set su_jukyo = 'z'", "update product_edit set pe_memo = 'w'",
          "update maechul_sum set cs_salesum = 123 where cs_gbcode_first = 'X' or "
          "cs_gbcode_first is null or cs_cu_no is null"});
    // Equal versions mean that no row of the three monthly tables was written, added or removed.
    EXPECT_EQ(testsupport::firstRow(dm->Sale_Database1, versions), before);
}

TEST_F(MonthSumsTest, RefillPutsDamagedSumsRightAndFollowsAWriterThatSwitchedThemOff) {
    exec(trade());
    // Damages the sums in different ways: wrong amounts, missing rows, and a row for a book that
    // has no money rows at all. The last one can only be put right by removing it, not by
    // recomputing the groups that exist.
    exec({"update customer_month set cm_won = cm_won + 7 where cm_kind = 'A'",
          "delete from product_month where pm_kind = 'Z'",
          "update product_year set py_qty = py_qty + 1, py_won = py_won - 1",
          "insert into book_month (bm_bo_no, bm_month, bm_kind, bm_won) values (99, 202001, 'E', "
          "5)"});
    // Makes sure the damage took hold; otherwise a refill that did nothing would pass the check
    // below. Element 0 is customer_month.
    EXPECT_NE(testsupport::allRows(dm->Sale_Database1, sumTables()[0].kept),
              testsupport::allRows(dm->Sale_Database1, sumTables()[0].fromRows));
    datafile::refillMonthSums(*dm->Sale_Database1);
    expectSumsMatchRows(QStringLiteral("a refill"));

    // A writer that switched the sums off moves none of them; its own refill puts them right
    // before it commits, and the next transaction's rows move them again.
    const QString total = QStringLiteral(
        "select (select coalesce(sum(cm_won), 0) from customer_month) + "
        "(select coalesce(sum(bm_won), 0) from book_month) from rdb$database");
    // Switching off, writing and refilling all share this one transaction, so other connections do
    // not see the sums while they are out of step.
    dm->write([&] {
        db::Transaction& tr = *dm->Work_Transaction1;
        datafile::switchMonthSumsOff(tr);
        // Read after the switch and before the writes, through the same transaction, so that it
        // can be compared with what that transaction sees later.
        const qint64 before = db::scalar<qint64>(tr, total).value_or(-1);
        // Adds 4000 to what the customer sums should be, while the delete takes the 20000 of e1
        // from the book sums. The two differ in size, so they cannot cancel out in the total.
        db::exec(tr, sumsHeader("q1", "A", cu("C1"), "2025-01-15", "4000"));
        db::exec(tr, QStringLiteral("delete from sugum where su_gbcode_first = 'E'"));
        // Unchanged although two summed rows were written, so the triggers stood still.
        EXPECT_EQ(db::scalar<qint64>(tr, total).value_or(-1), before);
        datafile::refillMonthSums(tr);
        // The total has to move now, which shows that the refill counted the writes the triggers
        // had passed over.
        EXPECT_NE(db::scalar<qint64>(tr, total).value_or(-1), before);
    });
    expectSumsMatchRows(QStringLiteral("a writer that refilled"));
    // A new transaction without any switch: its header must reach the sums through the triggers
    // alone.
    exec({sumsHeader("q2", "A", cu("C1"), "2025-01-16", "1000")});
    expectSumsMatchRows(QStringLiteral("the next writer"));
}

// A refill gives every row whose date is no date to month 0, one sum per master, kind and texts
// however many different texts stand in place of the date, and keeps the dated months apart.
TEST_F(MonthSumsTest, ARefillGivesEveryTextThatIsNoDateToOneSumOfMonthZero) {
    // The expected results are written out below because monthOf cannot judge these texts: the
    // cast of 'unknown' fails, and '2025/01/05' would be read as month 202501.
    const struct {
        const char* what;
        QList<const char*> undated;  // each one header of C1, a line of P1 and a money row of B1
    } cases[] = {
        {"a NULL date beside an empty one", {"", " "}},
        {"texts that are no dates", {"", "unknown", "2025/01/05", "2025-1-5", "20250105", "-"}},
    };
    // These three queries keep zero rows and do not show the product texts, so month 0 split over
    // two rows would appear as an extra line. The codes are joined in because the numbers of the
    // masters are not known beforehand.
    const QString customers = QStringLiteral(
        "select c.cu_code, m.cm_month, m.cm_kind, m.cm_won from customer_month m join customer c "
        "on c.cu_no = m.cm_cu_no order by 1, 2, 3");
    const QString products = QStringLiteral(
        "select p.pr_code, m.pm_month, m.pm_kind, m.pm_qty, m.pm_gum, m.pm_vat, m.pm_won from "
        "product_month m join product p on p.pr_no = m.pm_pr_no order by 1, 2, 3");
    const QString books = QStringLiteral(
        "select b.bo_code, m.bm_month, m.bm_kind, m.bm_won from book_month m join books b on "
        "b.bo_no = m.bm_bo_no order by 1, 2, 3");
    for (const auto& c : cases) {
        // Starts each case with no money rows, lines or headers, so the counts expected below
        // depend on this case alone. The rows that hang on headers go first.
        exec({"delete from sugum", "delete from maechul", "delete from maechul_sum"});
        // One dated row of each sort in January 2025, to show that month 0 and a real month stay
        // apart.
        QStringList rows = {sumsHeader("d", "A", cu("C1"), "2025-01-05", "1000"),
                            sumsLine("d", "A", pr("P1"), "2025-01-05", "1", "900", "100"),
                            sumsMoney("d", "E", bo("B1"), "2025-01-05", "1000")};
        qint64 amount = 0;
        // Each text makes one header, one line and one money row worth 1, so the expected sum is
        // simply the number of texts.
        for (int i = 0; i < c.undated.size(); ++i) {
            // A memo of its own for each round, since the line and the money row find their header
            // by it. The named variable keeps the bytes alive while constData is in use.
            const QByteArray memo = "u" + QByteArray::number(i);
            // For an empty text the header gets NULL, while the line and the money row get an
            // empty string, so both forms are met.
            rows << sumsHeader(memo.constData(), "A", cu("C1"), c.undated[i], "1")
                 << sumsLine(memo.constData(), "A", pr("P1"), c.undated[i], "1", "1", "0")
                 << sumsMoney(memo.constData(), "E", bo("B1"), c.undated[i], "1");
            ++amount;
        }
        exec(rows);
        // Damaged, so that only the refill can put them right.
        exec({"delete from customer_month", "delete from product_month", "delete from book_month"});
        // With the sum rows gone, whatever the queries find next was made by this call.
        datafile::refillMonthSums(*dm->Sale_Database1);
        const QString n = QString::number(amount);
        EXPECT_EQ(testsupport::allRows(dm->Sale_Database1, customers),
                  (QStringList{"C1|0|A|" + n, "C1|202501|A|1000"}))
            << c.what;
        // Quantities are in thousandths, so two undated lines of 1 piece give 2000, with an amount
        // of 2, tax 0 and total 2. The dated line gives 1000, 900, 100 and 1000.
        EXPECT_EQ(testsupport::allRows(dm->Sale_Database1, products),
                  (QStringList{"P1|0|A|" + QString::number(amount * 1000) + "|" + n + "|0|" + n,
                               "P1|202501|A|1000|900|100|1000"}))
            << c.what;
        EXPECT_EQ(testsupport::allRows(dm->Sale_Database1, books),
                  (QStringList{"B1|0|E|" + n, "B1|202501|E|1000"}))
            << c.what;
    }
}

// A writer that has the file to itself fills the sums in parts, each a table or a range of its
// master numbers in a transaction of its own: parts that together take every number make each
// table as a whole refill does, taking away damaged sums and sums of no master or of a master
// past the last, whether the ranges meet at a master, hold none, or are the whole table.
TEST_F(MonthSumsTest, ARefillInPartsOfTablesAndMasterRangesMakesEveryTableWhole) {
    exec(trade());
    // The numbers are read from the file because the ranges below are built around the second
    // master of each table.
    const qint64 c2 =
        scalar(QStringLiteral("select ") + cu("C2") + " from rdb$database").toLongLong();
    const qint64 p2 =
        scalar(QStringLiteral("select ") + pr("P2") + " from rdb$database").toLongLong();
    const qint64 b2 =
        scalar(QStringLiteral("select ") + bo("B2") + " from rdb$database").toLongLong();
    // A range takes in its lower bound and stops short of its upper one, so two ranges can meet at
    // the same number without a gap or an overlap. An empty bound leaves that side open.
    struct Part {
        const char* table;
        std::optional<qint64> from;
        std::optional<qint64> below;
    };
    // In each case the parts together cover every number, including those below 1 and past the
    // last master, where the stray sums lie. In the last case the open range below 1 has to remove
    // the sum of customer 0, and the range above B2 the sum of book 99.
    const struct {
        const char* what;
        QList<Part> parts;
    } cases[] = {
        {"whole tables", {{"C", {}, {}}, {"P", {}, {}}, {"B", {}, {}}}},
        {"ranges meeting at the second master",
         {{"C", {}, c2},
          {"C", c2, {}},
          {"P", {}, p2},
          {"P", p2, {}},
          {"B", {}, b2},
          {"B", b2, {}}}},
        {"the last part first, a range of no master between",
         {{"B", b2 + 1, {}},
          {"B", b2, b2 + 1},
          {"B", {}, b2},
          {"P", p2 + 5, {}},
          {"P", p2, p2 + 5},
          {"P", {}, p2},
          {"C", c2, {}},
          {"C", 1, c2},
          {"C", {}, 1}}},
    };
    for (const auto& c : cases) {
        // Damaged anew for each case, since the case before has put everything right. The two
        // inserted rows belong to no customer and to a book that does not exist.
        exec({"update customer_month set cm_won = cm_won + 7 where cm_kind = 'A'",
              "delete from product_month where pm_kind = 'Z'",
              "insert into customer_month (cm_cu_no, cm_month, cm_kind, cm_won) values (0, "
              "202001, 'A', 5)",
              "insert into book_month (bm_bo_no, bm_month, bm_kind, bm_won) values (99, 202001, "
              "'E', 5)"});
        // One transaction for each part. Only after the last one are the tables expected to be
        // whole, so the comparison stands outside this loop.
        for (const Part& p : c.parts)
            dm->write([&] {
                // Context variables hold text, so a number is passed as its digits and an open
                // bound as NULL.
                const auto text = [](const std::optional<qint64>& n) {
                    return n ? QVariant(QString::number(*n)) : QVariant();
                };
                // The procedure takes no arguments and gets its table and range from these
                // variables. They live in the transaction's own namespace, so they must be set in
                // the transaction that calls it, and they are gone when the next part begins. They
                // are set through a select because rdb$set_context is a function.
                db::rows(*dm->Work_Transaction1,
                         QStringLiteral("select rdb$set_context('USER_TRANSACTION', "
                                        "'QV_REFILL_TABLE', :t), rdb$set_context("
                                        "'USER_TRANSACTION', 'QV_REFILL_FROM', :f), "
                                        "rdb$set_context('USER_TRANSACTION', 'QV_REFILL_BELOW', "
                                        ":b) from rdb$database"),
                         {{QStringLiteral("t"), QString::fromLatin1(p.table)},
                          {QStringLiteral("f"), text(p.from)},
                          {QStringLiteral("b"), text(p.below)}});
                db::exec(*dm->Work_Transaction1,
                         QStringLiteral("execute procedure refill_month_sums"));
            });
        expectSumsMatchRows(QString::fromLatin1(c.what));
        // The comparison above leaves out zero rows, so a stray sum that was merely set to zero
        // would pass there. These counts ask that the rows be gone.
        EXPECT_EQ(scalar("select count(*) from customer_month where cm_cu_no <= 0"), "0") << c.what;
        EXPECT_EQ(scalar("select count(*) from book_month where bm_bo_no = 99"), "0") << c.what;
    }
}

// A writer of years of old rows leaves the months up to one month to the triggers' refill of
// those months: month 0 and the later months are moved by the triggers as ever, a change whose
// sides lie on both sides of the edge moves only its later side, and the later months' rows that
// no write touched are not written at all.
TEST_F(MonthSumsTest, ARefillOfTheMonthsUpToOneKeepsEveryMonthExactAndLaterSumsUnwritten) {
    exec(trade());
    // Lists product, month, kind and record version of each product sum after February 2025. A row
    // rewritten with the same amounts would still change this text.
    const QString later = QStringLiteral(
        "select list(v) from (select pm_pr_no || ':' || pm_month || pm_kind || ':' || "
        "rdb$record_version as v from product_month where pm_month > 202502 "
        "order by pm_pr_no, pm_month, pm_kind)");
    const QString untouched = scalar(later);
    // Two empty texts would be equal and prove nothing, so there must be later rows to watch.
    ASSERT_FALSE(untouched.isEmpty());
    // Of the writes below, none touches a goods line or adjustment dated after February 2025, so
    // the later product sums have no reason to be written.
    dm->write([&] {
        db::Transaction& tr = *dm->Work_Transaction1;
        // A failed ASSERT leaves only this lambda; the checks after the write still run.
        ASSERT_TRUE(datafile::switchMonthSumsOffUntil(tr, 202502));
        // The deletes come first, or they would take g1 and q1 as well once those have early
        // dates. Moving g1 from March to January must take 300 out of 202503 by trigger, while its
        // January side is left to the refill. q1 goes the other way: the trigger adds 4000 to
        // 202504 and takes nothing from 202502, where the refill then finds no such row.
        for (const QString& sql : QStringList{
                 // the deletion of the history up to a day, with the rows its headers take
                 "delete from maechul_sum where cs_date <= '2025-02-28'",
                 "delete from sugum where su_date <= '2025-02-28'",
                 // moved from a later month into the refilled ones
                 "update maechul_sum set cs_date = '2025-01-20' where cs_memo = 'g1'",
                 // month 0: rows without a date
                 "update maechul_sum set cs_salesum = 950 where cs_memo = 'n1'",
                 "update product_edit set pe_su = -2 where pe_memo = 'a2'",
                 // new rows on both sides of the edge
                 sumsHeader("q1", "A", cu("C1"), "2025-02-10", "4000"),
                 sumsMoney("", "J", bo("B2"), "2025-03-01", "1500"),
                 // and one moved out of them
                 "update maechul_sum set cs_date = '2025-04-10' where cs_memo = 'q1'",
             })
            db::exec(tr, sql);
        // Has to follow the last of the writes above, since it counts the rows as they stand now
        // and the triggers left these months alone.
        datafile::refillMonthSumsUntil(tr, 202502, {true, true, true});
        // Fully on again for the rest of the transaction.
        db::exec(tr, sumsHeader("q2", "B", cu("C2"), "2025-01-05", "600"));
    });
    expectSumsMatchRows(QStringLiteral("a refill of the months up to 2025-02"));
    EXPECT_EQ(scalar(later), untouched);
    // Also an early month, this time from a new transaction, so the limit must not have outlived
    // the one that set it.
    exec({sumsHeader("q3", "A", cu("C1"), "2025-02-11", "2500")});
    expectSumsMatchRows(QStringLiteral("the next writer"));
}

// A file of this schema made before the sums gets them, filled from its rows, when it is opened;
// opening it again changes nothing.
TEST_F(MonthSumsTest, AFileMadeBeforeTheSumsGetsThemFilledWhenOpened) {
    exec(trade());
    // Dropped in order of dependence: the triggers first, then the procedures, and the tables
    // last, because the database refuses to drop what something else still uses. The dated rows
    // stay, as there must be something to fill the sums from.
    exec({"drop trigger tri_maechul_sum_month", "drop trigger tri_maechul_month",
          "drop trigger tri_product_edit_month", "drop trigger tri_sugum_month",
          "drop procedure refill_month_sums", "drop procedure refill_month_sums_until",
          "drop procedure customer_month_add", "drop procedure product_month_add",
          "drop procedure book_month_add", "drop procedure refill_product_year",
          "drop table product_year", "drop table customer_month", "drop table product_month",
          "drop table book_month"});
    // Ends the running read transaction and starts a new one, so that it does not go on from
    // before the drops.
    dm->List_Transaction1->commit();
    dm->List_Transaction1->startTransaction();
    // The checks below are pointless without the tables, so a failure here ends the test.
    ASSERT_TRUE(datafile::ensureMonthSums(dm));
    expectSumsMatchRows(QStringLiteral("sums made when opened"));
    // Shows that the triggers were made again too, not just the tables and their contents.
    exec({sumsHeader("q3", "A", cu("C1"), "2025-02-03", "2500")});
    expectSumsMatchRows(QStringLiteral("a write after"));
    // Now everything is in place already, and the call must still report success and leave the
    // sums matching the rows.
    EXPECT_TRUE(datafile::ensureMonthSums(dm));
    expectSumsMatchRows(QStringLiteral("opened again"));
}

TEST_F(MonthSumsTest, ValuesAtDatesAcrossMonthEdgesEqualAPlainSumOfTheRows) {
    // Rows in this month too, so that dates near the present are read from the present value and
    // early ones from the opening value: both sides are met.
    const QDate today = QDate::currentDate();
    // Kept in a named variable because the row builders take plain character pointers into it.
    const QByteArray now = today.toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
    QStringList rows = trade();
    rows << sumsHeader("t1", "B", cu("C1"), now.constData(), "8000")
         << sumsLine("t1", "B", pr("P1"), now.constData(), "3.333", "7273", "727")
         << sumsMoney("", "I", bo("B1"), now.constData(), "6000")
         << adjustment("t2", pr("P2"), now.constData(), "-0.25");
    exec(rows);

    // The first of this month and the day before it are the month edge nearest to the present.
    const QDate thisMonth(today.year(), today.month(), 1);
    const auto text = [](const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); };
    // Pairs of days on either side of month and year ends, days before the first row and after
    // today, and a last date that no row lies behind, where the value must equal the present one.
    const QStringList dates = {
        "2024-12-31",    "2025-01-01", "2025-01-30",           "2025-01-31",
        "2025-02-01",    "2025-02-28", "2025-03-01",           "2025-06-30",
        "2025-12-31",    "2026-01-01", "2026-01-02",           text(thisMonth.addDays(-1)),
        text(thisMonth), text(today),  text(today.addDays(1)), "9999-12-31"};
    const struct {
        balance::Value value;
        const char* table;
        const char* key;
        const char* code;
    } masters[] = {{balance::Value::Customer, "customer", "cu_no", "C1"},
                   {balance::Value::Customer, "customer", "cu_no", "C2"},
                   {balance::Value::Stock, "product", "pr_no", "P1"},
                   {balance::Value::Stock, "product", "pr_no", "P2"},
                   {balance::Value::Book, "books", "bo_no", "B1"},
                   {balance::Value::Book, "books", "bo_no", "B2"}};
    // A transaction left open might not see the rows just committed, so it is ended and a new one
    // begun. The same one then serves all the reads through balance below.
    db::Transaction& tr = *dm->List_Transaction1;
    if (tr.inTransaction()) tr.commit();
    tr.startTransaction();
    for (const auto& m : masters) {
        // The code column takes its prefix from the first two letters of the table, so customer
        // gives cu_code, product pr_code and books bo_code.
        const qint64 no =
            scalar(QStringLiteral("select %1 from %2 where %3 = '%4'")
                       .arg(m.key, m.table,
                            QString::fromLatin1(m.table).left(2) + QStringLiteral("_code"), m.code))
                .toLongLong();
        for (const QString& d : dates) {
            // On a day that has rows the two answers differ by just those rows, which catches a
            // wrong comparison at the edge of a day.
            for (const bool before : {false, true}) {
                const double got = before ? balance::valueBefore(tr, m.value, no, d)
                                          : balance::valueAt(tr, m.value, no, d);
                // Allows for the last few bits of rounding, since the two sides may add the same
                // fractions in a different order.
                EXPECT_DOUBLE_EQ(got, plainValueAt(m.value, no, d, before))
                    << m.code << (before ? " before " : " at ") << d.toStdString();
            }
            // What lies after the date is the present value less the value at it.
            const double present = plainValueAt(m.value, no, "9999-12-31", false);
            // A master with no entry in the result counts as not moved, hence the default of 0.
            EXPECT_DOUBLE_EQ(balance::movedAfter(tr, m.value, d, {no}).value(no, 0.0),
                             present - plainValueAt(m.value, no, d, false))
                << m.code << " after " << d.toStdString();
        }
    }
    // All masters at once agree with one at a time.
    const balance::Values all = balance::valuesAt(tr, balance::Value::Book, "2025-02-28");
    EXPECT_EQ(all.size(), 2);
    for (auto it = all.begin(); it != all.end(); ++it)
        EXPECT_DOUBLE_EQ(it.value(),
                         plainValueAt(balance::Value::Book, it.key(), "2025-02-28", false));
}

}  // namespace

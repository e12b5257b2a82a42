// The data file keeps customer balances, stocks and book balances current by itself, whatever
// the program inserts, changes or deletes. One story of deals, checked after every step.

#include <gtest/gtest.h>

#include "common/balance/BalanceRules.h"
#include "platform/db/Rows.h"
#include "support/TestData.h"

namespace {

using testsupport::DataTest;

// Six present values in a fixed order: customers C1 and C2, products P1 and P2, books B1 and B2.
// The step tables and values() fill it by position, so a field moved here must be moved in both as
// well.
struct Expect {
    double c1, c2, p1, p2, b1, b2;
};

// One link in a chain. The statements run on whatever the steps before left behind, so a step put
// in, dropped or reordered shifts the figures of all that follow it.
struct Step {
    // Printed when a check fails, since the loop has no other way to show which step went wrong.
    const char* what;
    QStringList sql;
    // Full totals after the step, not the change it makes: a sale of 50000 to C1 is written as
    // 150000, because C1 opened at 100000.
    Expect after;
};

// A deal header of kind k for customer code cu with total amount, and what belongs to it.
QString balanceHeader(const char* k, const char* cu, double amount,
                      const char* date = "2026-03-05") {
    // The first arg() call fills %1 and %2 together, and %1 stands twice, so cs_date and cs_maech
    // get the same day. The fixed format 'f' with 2 decimals writes 50000 as 50000.00; the default
    // format would turn an amount such as 1234567 into 1.23457e+06.
    return QStringLiteral(
               "insert into maechul_sum (cs_date, cs_cu_no, cs_salesum, cs_gbcode_first, cs_maech) "
               "values ('%1', (select cu_no from customer where cu_code = '%2'), %3, '%4', '%1')")
        .arg(QString::fromLatin1(date), QString::fromLatin1(cu))
        .arg(amount, 0, 'f', 2)
        .arg(QString::fromLatin1(k));
}
// The line hangs on the header with the highest cs_no, so it must follow its own header in the
// list of statements. Placed after another header, it would belong to that one and go when that
// one is deleted. The date is fixed at 2026-03-05.
QString balanceLine(const char* k, const char* pr, double qty) {
    return QStringLiteral(
               "insert into maechul (ch_date, ch_pr_no, ch_salesu, ch_gbcode_first, "
               "ch_gbcode_last, ch_dno) "
               "values ('2026-03-05', (select pr_no from product where pr_code = '%1'), %2, '%3', "
               "'1', "
               "(select max(cs_no) from maechul_sum))")
        .arg(QString::fromLatin1(pr))
        .arg(qty, 0, 'f', 3)
        .arg(QString::fromLatin1(k));
}
// Like a line, the money row attaches to the latest header. The customer's balance moves by the
// header and the book by this row, so a collection needs both: header E of 30000 takes C1 down by
// 30000, and its money row takes B1 up by 30000.
QString balanceMoney(const char* k, const char* book, double amount) {
    return QStringLiteral(
               "insert into sugum (su_date, su_won, su_gbcode_first, su_gbcode_last, su_dno, "
               "su_bo_no) "
               "values ('2026-03-05', %1, '%2', '1', (select max(cs_no) from maechul_sum), "
               "(select bo_no from books where bo_code = '%3'))")
        .arg(amount, 0, 'f', 2)
        .arg(QString::fromLatin1(k), QString::fromLatin1(book));
}

// Gives the tests two customers, two products and two books. The first of each pair opens with a
// value and the second at zero, so a movement on the second shows directly as its signed amount.
class BalanceTest : public DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        // Opening and present value are sent equal here, so these rows do not show which of the
        // two counts. The test of new rows sends them unequal for that.
        exec({
            "insert into customer (cu_code, cu_name, cu_gubun, cu_class, cu_won, cu_nowwon, "
            "cu_inout) "
            "values ('C1', '가나상사', '1', 'A', 100000, 100000, 'Y')",
            "insert into customer (cu_code, cu_name, cu_gubun, cu_class, cu_won, cu_nowwon, "
            "cu_inout) "
            "values ('C2', '다라물산', '2', 'A', 0, 0, 'Y')",
            "insert into product (pr_code, pr_pummyung, pr_su, pr_nowsu) values ('P1', '볼펜', 10, "
            "10)",
            "insert into product (pr_code, pr_pummyung, pr_su, pr_nowsu) values ('P2', '공책', 0, "
            "0)",
            "insert into books (bo_code, bo_name, bo_type, bo_bgbalance, bo_prbalance) "
            "values ('B1', '현금', '1', 5000, 5000)",
            "insert into books (bo_code, bo_name, bo_type, bo_bgbalance, bo_prbalance) "
            "values ('B2', '국민은행', '2', 0, 0)",
        });
    }

    // Reads the stored present values back from the master rows instead of adding up movements, so
    // the checks see what the database itself has kept. The queries stand in the order of the
    // fields of Expect.
    Expect values() {
        auto v = [&](const QString& sql) { return scalar(sql).toDouble(); };
        return {v("select cu_nowwon from customer where cu_code = 'C1'"),
                v("select cu_nowwon from customer where cu_code = 'C2'"),
                v("select pr_nowsu from product where pr_code = 'P1'"),
                v("select pr_nowsu from product where pr_code = 'P2'"),
                v("select bo_prbalance from books where bo_code = 'B1'"),
                v("select bo_prbalance from books where bo_code = 'B2'")};
    }
};

TEST_F(BalanceTest, PresentValuesFollowEveryInsertUpdateAndDelete) {
    // Kept as SQL text and not as a key read in advance: it is built before any sale exists, and
    // the database works it out when a step runs.
    const QString firstSale = "(select min(cs_no) from maechul_sum where cs_gbcode_first = 'A')";
    // Finds the line by its product, so it fits just as long as the line is still on P1. The
    // quantity change must come before the move to P2; after that move the subquery finds no row.
    const QString firstSaleLineP1 =
        "(select ch_no from maechul where ch_dno = " + firstSale +
        " and ch_pr_no = (select pr_no from product where pr_code = 'P1'))";
    // An update has to take the old effect off and put the new one on. Quantity 3 to 4 takes P1
    // from 13 to 12; moving that line to P2 gives P1 its 4 back, 16, and takes P2 from 0 to -4.
    // Returns are stored negative and keep the sign of the deal they reverse: D with -10000 lowers
    // C1 as a sale of -10000 would. Deleting the sale header later returns both lines, 4 and 2, to
    // P2: -4 becomes 2.
    const Step steps[] = {
        {"opening values", {}, {100000, 0, 10, 0, 5000, 0}},
        {"sale of two lines",
         {balanceHeader("A", "C1", 50000), balanceLine("A", "P1", 3), balanceLine("A", "P2", 2)},
         {150000, 0, 7, -2, 5000, 0}},
        {"purchase",
         {balanceHeader("B", "C2", 30000), balanceLine("B", "P2", 5)},
         {150000, -30000, 7, 3, 5000, 0}},
        {"return in, stored negative",
         {balanceHeader("D", "C1", -10000), balanceLine("D", "P1", -1)},
         {140000, -30000, 8, 3, 5000, 0}},
        {"return out, stored negative",
         {balanceHeader("C", "C2", -5000), balanceLine("C", "P2", -1)},
         {140000, -25000, 8, 2, 5000, 0}},
        {"collection into cash",
         {balanceHeader("E", "C1", 30000), balanceMoney("E", "B1", 30000)},
         {110000, -25000, 8, 2, 35000, 0}},
        {"payment from cash",
         {balanceHeader("F", "C2", 20000), balanceMoney("F", "B1", 20000)},
         {110000, -5000, 8, 2, 15000, 0}},
        {"discounts move no money",
         {balanceHeader("G", "C1", 1000), balanceMoney("G", "B1", 1000),
          balanceHeader("H", "C2", 500), balanceMoney("H", "B1", 500)},
         {109000, -4500, 8, 2, 15000, 0}},
        {"stock adjustments",
         {"insert into product_edit (pe_date, pe_pr_no, pe_su) values ('2026-03-06', "
          "(select pr_no from product where pr_code = 'P1'), 5)",
          "insert into product_edit (pe_date, pe_pr_no, pe_su) values ('2026-03-06', "
          "(select pr_no from product where pr_code = 'P2'), -2)"},
         {109000, -4500, 13, 0, 15000, 0}},
        {"line quantity changed",
         {"update maechul set ch_salesu = 4 where ch_no = " + firstSaleLineP1},
         {109000, -4500, 12, 0, 15000, 0}},
        {"line moved to another product",
         {"update maechul set ch_pr_no = (select pr_no from product where pr_code = 'P2') where "
          "ch_no = " +
          firstSaleLineP1},
         {109000, -4500, 16, -4, 15000, 0}},
        {"header total changed",
         {"update maechul_sum set cs_salesum = 60000 where cs_no = " + firstSale},
         {119000, -4500, 16, -4, 15000, 0}},
        {"header moved to another customer",
         {"update maechul_sum set cs_cu_no = (select cu_no from customer where cu_code = 'C2') "
          "where cs_no = " +
          firstSale},
         {59000, 55500, 16, -4, 15000, 0}},
        {"opening values changed",
         {"update customer set cu_won = 90000 where cu_code = 'C1'",
          "update product set pr_su = 20 where pr_code = 'P1'"},
         {49000, 55500, 26, -4, 15000, 0}},
        {"payment amount changed",
         {"update sugum set su_won = 25000 where su_gbcode_first = 'F'"},
         {49000, 55500, 26, -4, 10000, 0}},
        {"collection header deleted: its money row goes with it",
         {"delete from maechul_sum where cs_gbcode_first = 'E'"},
         {79000, 55500, 26, -4, -20000, 0}},
        {"sale header deleted: its lines go with it",
         {"delete from maechul_sum where cs_no = " + firstSale},
         {79000, -4500, 26, 2, -20000, 0}},
        {"transfer between books",
         {"insert into sugum (su_date, su_won, su_gbcode_first, su_gbcode_last, su_bo_no) values "
          "('2026-03-07', 5000, 'L', '1', (select bo_no from books where bo_code = 'B1'))",
          "insert into sugum (su_date, su_won, su_gbcode_first, su_gbcode_last, su_bo_no) values "
          "('2026-03-07', 5000, 'K', '1', (select bo_no from books where bo_code = 'B2'))"},
         {79000, -4500, 26, 2, -25000, 5000}},
        {"adjustment deleted",
         {"delete from product_edit where pe_su = 5"},
         {79000, -4500, 21, 2, -25000, 5000}},
    };
    // The checks are EXPECT and not ASSERT, so the story runs on after a mismatch. As the totals
    // build on one another, one wrong movement can fail many later steps; the first one reported
    // is the place to look.
    for (const Step& s : steps) {
        // A step without statements checks the state as it stands, such as the opening values.
        if (!s.sql.isEmpty()) exec(s.sql);
        const Expect v = values();
        EXPECT_DOUBLE_EQ(v.c1, s.after.c1) << s.what;
        EXPECT_DOUBLE_EQ(v.c2, s.after.c2) << s.what;
        EXPECT_DOUBLE_EQ(v.p1, s.after.p1) << s.what;
        EXPECT_DOUBLE_EQ(v.p2, s.after.p2) << s.what;
        EXPECT_DOUBLE_EQ(v.b1, s.after.b1) << s.what;
        EXPECT_DOUBLE_EQ(v.b2, s.after.b2) << s.what;
    }
    // Nothing is left of the deleted deals.
    EXPECT_EQ(
        scalar("select count(*) from maechul where ch_dno not in (select cs_no from maechul_sum)"),
        "0");
    // The two transfer rows were inserted without a su_dno because they belong to no deal, so rows
    // with null there are kept out of the count.
    EXPECT_EQ(scalar("select count(*) from sugum where su_dno is not null and su_dno not in "
                     "(select cs_no from maechul_sum)"),
              "0");
}

// The present value sent with a new row is overruled by the opening value. C3 sends 0 beside an
// opening 7000 and must hold 7000; P3 sends 99 beside an opening 4 and must hold 4.
TEST_F(BalanceTest, NewRowsStartAtTheirOpeningValueWhateverTheProgramSends) {
    exec(
        {"insert into customer (cu_code, cu_name, cu_gubun, cu_class, cu_won, cu_nowwon, cu_inout) "
         "values ('C3', '마바', '1', 'A', 7000, 0, 'Y')",
         "insert into product (pr_code, pr_pummyung, pr_su, pr_nowsu) values ('P3', '지우개', 4, "
         "99)"});
    EXPECT_EQ(scalar("select cu_nowwon from customer where cu_code = 'C3'").toDouble(), 7000);
    EXPECT_EQ(scalar("select pr_nowsu from product where pr_code = 'P3'").toDouble(), 4);
}

TEST_F(BalanceTest, AFailedWriteLeavesEveryValueAsItWas) {
    const Expect before = values();
    // The first two statements are valid and would bring C1 to 150000 and P1 to 7. The third names
    // a table that does not exist, so the whole list has to be undone, not just its last
    // statement.
    EXPECT_ANY_THROW(exec({balanceHeader("A", "C1", 50000), balanceLine("A", "P1", 3),
                           "insert into nowhere values (1)"}));
    const Expect after = values();
    EXPECT_EQ(after.c1, before.c1);
    EXPECT_EQ(after.p1, before.p1);
    // This test starts without any deal, so a count of zero shows that the header row itself is
    // gone too, and not merely its effect on the balance.
    EXPECT_EQ(scalar("select count(*) from maechul_sum"), "0");
}

TEST_F(BalanceTest, NewFileHoldsTheSettingsRowAndTheBaseItems) {
    EXPECT_EQ(scalar("select count(*) from myinfo"), "1");
    EXPECT_EQ(scalar("select count(*) from acount"), "4");
    // With no foreign key in the file, the lines and money rows that go with a deleted header
    // cannot be going by a key's cascade. The unique code keys are plain indexes, dropped
    // elsewhere with "drop index", and so do not count here.
    EXPECT_EQ(scalar("select count(*) from rdb$relation_constraints where rdb$constraint_type in "
                     "('PRIMARY KEY', 'FOREIGN KEY')"),
              "0");  // tables are linked by value
}

// The signs exist in three forms: a function in the database, balance::sign() in the program, and
// the SQL expression built by balance::signSql(). A change to one kind letter has to be made in
// all of them, or stored balances and those the program works out drift apart.
TEST_F(BalanceTest, ProgramSignsAgreeWithTheDatabaseForEveryKindLetter) {
    const struct {
        balance::Value value;
        const char* function;
    } values[] = {{balance::Value::Customer, "customer_move_sign"},
                  {balance::Value::Stock, "stock_move_sign"},
                  {balance::Value::Book, "book_move_sign"}};
    for (const auto& v : values) {
        // Runs through the whole alphabet, so letters that move nothing are compared as well and a
        // stray sign on one of them shows up.
        for (char k = 'A'; k <= 'Z'; ++k) {
            // rdb$database is Firebird's one-row system table, used here to select a bare
            // expression.
            const QString sql = QStringLiteral("select %1('%2') from rdb$database")
                                    .arg(v.function)
                                    .arg(QChar::fromLatin1(k));
            EXPECT_EQ(scalar(sql).toInt(), balance::sign(v.value, QChar::fromLatin1(k)))
                << v.function << " " << k;
            // signSql() takes the kind as a piece of SQL, so the caller adds the quotes around a
            // letter; a column name would go in without them.
            const QString expr =
                QStringLiteral("select %1 from rdb$database")
                    .arg(balance::signSql(v.value,
                                          QStringLiteral("'%1'").arg(QChar::fromLatin1(k))));
            EXPECT_EQ(scalar(expr).toInt(), balance::sign(v.value, QChar::fromLatin1(k)))
                << v.function << " sql " << k;
        }
        // A row without a kind must move nothing; coalesce lets the function answer either null or
        // 0.
        EXPECT_EQ(
            scalar(
                QStringLiteral("select coalesce(%1(null), 0) from rdb$database").arg(v.function)),
            "0");
    }
}

// A money row changed from one direction to the other takes its old effect off its old book by
// its old kind and puts the new one on by its new kind.
TEST_F(BalanceTest, MoneyRowUpdatesMoveEachBookByItsOwnKind) {
    const QString b1 = "(select bo_no from books where bo_code = 'B1')";
    const QString b2 = "(select bo_no from books where bo_code = 'B2')";
    // The one money row of this test, which is why the updates below need no where clause. Income
    // of 1000 takes B1 from 5000 to 6000.
    exec(
        {"insert into sugum (su_date, su_won, su_gbcode_first, su_gbcode_last, su_bo_no) values "
         "('2026-03-07', 1000, 'I', '1', " +
         b1 + ")"});
    // Income turned into expense moves B1 by twice the amount: 6000 less the old 1000, less the
    // new 1000, is 4000. When the row then becomes a transfer in on B2, B1 gets its 1000 back by
    // the old kind J, and B2 gains 1000 by the new kind K.
    const Step steps[] = {
        {"income", {}, {100000, 0, 10, 0, 6000, 0}},
        {"income becomes expense",
         {"update sugum set su_gbcode_first = 'J'"},
         {100000, 0, 10, 0, 4000, 0}},
        {"expense becomes a transfer in on the other book",
         {"update sugum set su_gbcode_first = 'K', su_bo_no = " + b2},
         {100000, 0, 10, 0, 5000, 1000}},
        {"transfer in becomes a discount, amount changed",
         {"update sugum set su_gbcode_first = 'G', su_won = 7"},
         {100000, 0, 10, 0, 5000, 0}},
        {"discount becomes a payment from the first book",
         {"update sugum set su_gbcode_first = 'F', su_won = 300, su_bo_no = " + b1},
         {100000, 0, 10, 0, 4700, 0}},
        {"book set to 0: the old book loses the row, no other moves",
         {"update sugum set su_bo_no = 0"},
         {100000, 0, 10, 0, 5000, 0}},
    };
    for (const Step& s : steps) {
        if (!s.sql.isEmpty()) exec(s.sql);
        const Expect v = values();
        // Just the books are compared; the customer and product figures in these steps are the
        // opening values, there to fill the fields.
        EXPECT_DOUBLE_EQ(v.b1, s.after.b1) << s.what;
        EXPECT_DOUBLE_EQ(v.b2, s.after.b2) << s.what;
    }
}

// Values at a date and before a period, from the present value, for one, several or all masters.
TEST_F(BalanceTest, ValuesAtADateAndBeforeAPeriod) {
    const QString b1 = "(select bo_no from books where bo_code = 'B1')";
    const QString b2 = "(select bo_no from books where bo_code = 'B2')";
    // The book goes in unquoted because it is a subquery and not a value. No su_dno is given, so
    // these rows stand apart from any deal.
    auto sug = [](const char* date, const char* kind, double won, const QString& book) {
        return QStringLiteral(
                   "insert into sugum (su_date, su_won, su_gbcode_first, su_gbcode_last, su_bo_no) "
                   "values ('%1', %2, '%3', '1', %4)")
            .arg(QString::fromLatin1(date))
            .arg(won, 0, 'f', 0)
            .arg(QString::fromLatin1(kind), book);
    };
    // The stock lines are written out because balanceLine() fixes its date in 2026. Both carry
    // ch_dno 1 yet move by their own kind letter: B with 4 takes P1 from 10 to 14, and D with -1
    // takes it to 15. The adjustment of -2 then leaves 13.
    exec({// the worked example of a customer: opening 100,000
          balanceHeader("A", "C1", 50000, "2013-03-05"),
          balanceHeader("D", "C1", -10000, "2013-03-10"),
          balanceHeader("E", "C1", 30000, "2013-03-20"),
          balanceHeader("G", "C1", 1000, "2013-03-21"),
          // stock of P1 (opening 10): a purchase, a return in, an adjustment
          balanceHeader("B", "C2", 0, "2013-03-05"),
          "insert into maechul (ch_date, ch_pr_no, ch_salesu, ch_gbcode_first, ch_gbcode_last, "
          "ch_dno) values "
          "('2013-03-05', (select pr_no from product where pr_code = 'P1'), 4, 'B', '1', 1)",
          "insert into maechul (ch_date, ch_pr_no, ch_salesu, ch_gbcode_first, ch_gbcode_last, "
          "ch_dno) values "
          "('2013-03-10', (select pr_no from product where pr_code = 'P1'), -1, 'D', '1', 1)",
          "insert into product_edit (pe_date, pe_pr_no, pe_su) values ('2013-03-12', "
          "(select pr_no from product where pr_code = 'P1'), -2)",
          // books: B1 opening 5,000; a transfer of 5,000 from B1 to B2 and a discount on B1
          sug("2013-03-05", "I", 2000, b1), sug("2013-03-10", "L", 5000, b1),
          sug("2013-03-10", "K", 5000, b2), sug("2013-03-11", "G", 700, b1)});

    db::Transaction& tr = *dm->List_Transaction1;
    // The balance functions take the number keys of the masters, not their codes, so the keys are
    // looked up first.
    const qint64 c1 = scalar("select cu_no from customer where cu_code = 'C1'").toLongLong();
    const qint64 c2 = scalar("select cu_no from customer where cu_code = 'C2'").toLongLong();
    const qint64 p1 = scalar("select pr_no from product where pr_code = 'P1'").toLongLong();
    const qint64 p2 = scalar("select pr_no from product where pr_code = 'P2'").toLongLong();
    const qint64 k1 = scalar("select bo_no from books where bo_code = 'B1'").toLongLong();
    const qint64 k2 = scalar("select bo_no from books where bo_code = 'B2'").toLongLong();
    using balance::Value;
    const struct {
        const char* what;
        Value value;
        qint64 master;
        const char* date;
        // The two differ in the day itself: on 2013-03-10 valueAt() counts that day's transfer and
        // gives B2 5000, while valueBefore() leaves it out and gives 0.
        bool before;  // valueBefore(date) rather than valueAt(date)
        double expected;
    } cases[] = {
        {"present value after every movement", Value::Customer, c1, "2013-12-31", false, 109000},
        {"a row dated D stays in the value at D", Value::Customer, c1, "2013-03-10", false, 140000},
        {"the day before leaves it out", Value::Customer, c1, "2013-03-09", false, 150000},
        {"before a period that starts on the return", Value::Customer, c1, "2013-03-06", true,
         150000},
        {"before every movement: the opening value", Value::Customer, c1, "2013-01-01", true,
         100000},
        {"before a period after every movement: the present value", Value::Customer, c1,
         "2014-01-01", true, 109000},
        {"collection discount moves the customer", Value::Customer, c1, "2013-03-20", false,
         110000},
        {"purchase of zero leaves the supplier", Value::Customer, c2, "2013-03-05", false, 0},
        {"a return in adds stock back", Value::Stock, p1, "2013-03-10", false, 15},
        {"adjustments count", Value::Stock, p1, "2013-03-12", false, 13},
        {"stock before every movement", Value::Stock, p1, "2013-03-05", true, 10},
        {"master without movements: same at every date", Value::Stock, p2, "2000-01-01", false, 0},
        {"income on the day", Value::Book, k1, "2013-03-05", false, 7000},
        {"a transfer lowers the giving book", Value::Book, k1, "2013-03-10", false, 2000},
        {"and raises the receiving one", Value::Book, k2, "2013-03-10", false, 5000},
        {"discounts move no book", Value::Book, k1, "2013-03-11", false, 2000},
        {"receiving book before the transfer", Value::Book, k2, "2013-03-10", true, 0},
        {"far sentinel dates", Value::Book, k1, "0000-01-01", true, 5000},
    };
    for (const auto& c : cases) {
        // Dates are passed on as text in year-month-day form, which lets a far date such as
        // 0000-01-01 go through without becoming a QDate.
        const QString d = QString::fromLatin1(c.date);
        const double got = c.before ? balance::valueBefore(tr, c.value, c.master, d)
                                    : balance::valueAt(tr, c.value, c.master, d);
        EXPECT_DOUBLE_EQ(got, c.expected) << c.what;
    }

    // Several and all masters in one call agree with one at a time; the sum over books is kept
    // by a transfer.
    const balance::Values all = balance::valuesAt(tr, Value::Book, QStringLiteral("2013-03-10"));
    // Without a list of keys the call answers for all books.
    EXPECT_DOUBLE_EQ(all.value(k1), 2000);
    EXPECT_DOUBLE_EQ(all.value(k2), 5000);
    const balance::Values two =
        balance::valuesBefore(tr, Value::Book, QStringLiteral("2013-03-10"), {k1, k2, 999999});
    // B2 stands at 0 before the transfer and still has its entry, so a zero value is not a reason
    // to drop a master; 999999 is the one left out.
    EXPECT_EQ(two.size(), 2);  // a key that names no book is left out
    // 7000 and 0 before the transfer, 2000 and 5000 after it: the same sum both times.
    EXPECT_DOUBLE_EQ(two.value(k1) + two.value(k2), 7000);
    const balance::Values later =
        balance::movedAfter(tr, Value::Book, QStringLiteral("2013-03-05"), {k1});
    // The day given is not counted: the income of 2000 on 03-05 stays out, the transfer counts as
    // -5000 and the discount as nothing. Taking this off the present 2000 gives the 7000 expected
    // above for that day.
    EXPECT_DOUBLE_EQ(later.value(k1), -5000);
}

}  // namespace

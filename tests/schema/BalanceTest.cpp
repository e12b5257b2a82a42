// The data file keeps customer balances, stocks and book balances current by itself, whatever
// the program inserts, changes or deletes. One story of deals, checked after every step.

#include <gtest/gtest.h>

#include "support/TestData.h"

namespace {

using testsupport::DataTest;

struct Expect {
    double c1, c2, p1, p2, b1, b2;
};

struct Step {
    const char* what;
    QStringList sql;
    Expect after;
};

// A deal header of kind k for customer code cu with total amount, and what belongs to it.
QString header(const char* k, const char* cu, double amount, const char* date = "2026-03-05") {
    return QStringLiteral(
               "insert into maechul_sum (cs_date, cs_cu_no, cs_salesum, cs_gbcode_first, cs_maech) "
               "values ('%1', (select cu_no from customer where cu_code = '%2'), %3, '%4', '%1')")
        .arg(QString::fromLatin1(date), QString::fromLatin1(cu))
        .arg(amount, 0, 'f', 2)
        .arg(QString::fromLatin1(k));
}
QString line(const char* k, const char* pr, double qty) {
    return QStringLiteral(
               "insert into maechul (ch_date, ch_pr_no, ch_salesu, ch_gbcode_first, ch_gbcode_last, ch_dno) "
               "values ('2026-03-05', (select pr_no from product where pr_code = '%1'), %2, '%3', '1', "
               "(select max(cs_no) from maechul_sum))")
        .arg(QString::fromLatin1(pr))
        .arg(qty, 0, 'f', 3)
        .arg(QString::fromLatin1(k));
}
QString money(const char* k, const char* book, double amount) {
    return QStringLiteral(
               "insert into sugum (su_date, su_won, su_gbcode_first, su_gbcode_last, su_dno, su_bo_no) "
               "values ('2026-03-05', %1, '%2', '1', (select max(cs_no) from maechul_sum), "
               "(select bo_no from books where bo_code = '%3'))")
        .arg(amount, 0, 'f', 2)
        .arg(QString::fromLatin1(k), QString::fromLatin1(book));
}

class BalanceTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        exec({
            "insert into customer (cu_code, cu_name, cu_gubun, cu_class, cu_won, cu_nowwon, cu_inout) "
            "values ('C1', '가나상사', '1', 'A', 100000, 100000, 'Y')",
            "insert into customer (cu_code, cu_name, cu_gubun, cu_class, cu_won, cu_nowwon, cu_inout) "
            "values ('C2', '다라물산', '2', 'A', 0, 0, 'Y')",
            "insert into product (pr_code, pr_pummyung, pr_su, pr_nowsu) values ('P1', '볼펜', 10, 10)",
            "insert into product (pr_code, pr_pummyung, pr_su, pr_nowsu) values ('P2', '공책', 0, 0)",
            "insert into books (bo_code, bo_name, bo_type, bo_bgbalance, bo_prbalance) "
            "values ('B1', '현금', '1', 5000, 5000)",
            "insert into books (bo_code, bo_name, bo_type, bo_bgbalance, bo_prbalance) "
            "values ('B2', '국민은행', '2', 0, 0)",
        });
    }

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
    const QString firstSale = "(select min(cs_no) from maechul_sum where cs_gbcode_first = 'A')";
    const QString firstSaleLineP1 =
        "(select ch_no from maechul where ch_dno = " + firstSale +
        " and ch_pr_no = (select pr_no from product where pr_code = 'P1'))";
    const Step steps[] = {
        {"opening values", {}, {100000, 0, 10, 0, 5000, 0}},
        {"sale of two lines", {header("A", "C1", 50000), line("A", "P1", 3), line("A", "P2", 2)},
         {150000, 0, 7, -2, 5000, 0}},
        {"purchase", {header("B", "C2", 30000), line("B", "P2", 5)}, {150000, -30000, 7, 3, 5000, 0}},
        {"return in, stored negative", {header("D", "C1", -10000), line("D", "P1", -1)},
         {140000, -30000, 8, 3, 5000, 0}},
        {"return out, stored negative", {header("C", "C2", -5000), line("C", "P2", -1)},
         {140000, -25000, 8, 2, 5000, 0}},
        {"collection into cash", {header("E", "C1", 30000), money("E", "B1", 30000)},
         {110000, -25000, 8, 2, 35000, 0}},
        {"payment from cash", {header("F", "C2", 20000), money("F", "B1", 20000)},
         {110000, -5000, 8, 2, 15000, 0}},
        {"discounts move no money", {header("G", "C1", 1000), money("G", "B1", 1000), header("H", "C2", 500),
                                      money("H", "B1", 500)},
         {109000, -4500, 8, 2, 15000, 0}},
        {"stock adjustments",
         {"insert into product_edit (pe_date, pe_pr_no, pe_su) values ('2026-03-06', "
          "(select pr_no from product where pr_code = 'P1'), 5)",
          "insert into product_edit (pe_date, pe_pr_no, pe_su) values ('2026-03-06', "
          "(select pr_no from product where pr_code = 'P2'), -2)"},
         {109000, -4500, 13, 0, 15000, 0}},
        {"line quantity changed", {"update maechul set ch_salesu = 4 where ch_no = " + firstSaleLineP1},
         {109000, -4500, 12, 0, 15000, 0}},
        {"line moved to another product",
         {"update maechul set ch_pr_no = (select pr_no from product where pr_code = 'P2') where ch_no = " +
          firstSaleLineP1},
         {109000, -4500, 16, -4, 15000, 0}},
        {"header total changed", {"update maechul_sum set cs_salesum = 60000 where cs_no = " + firstSale},
         {119000, -4500, 16, -4, 15000, 0}},
        {"header moved to another customer",
         {"update maechul_sum set cs_cu_no = (select cu_no from customer where cu_code = 'C2') where cs_no = " +
          firstSale},
         {59000, 55500, 16, -4, 15000, 0}},
        {"opening values changed",
         {"update customer set cu_won = 90000 where cu_code = 'C1'",
          "update product set pr_su = 20 where pr_code = 'P1'"},
         {49000, 55500, 26, -4, 15000, 0}},
        {"payment amount changed", {"update sugum set su_won = 25000 where su_gbcode_first = 'F'"},
         {49000, 55500, 26, -4, 10000, 0}},
        {"collection header deleted: its money row goes with it",
         {"delete from maechul_sum where cs_gbcode_first = 'E'"},
         {79000, 55500, 26, -4, -20000, 0}},
        {"sale header deleted: its lines go with it", {"delete from maechul_sum where cs_no = " + firstSale},
         {79000, -4500, 26, 2, -20000, 0}},
        {"transfer between books",
         {"insert into sugum (su_date, su_won, su_gbcode_first, su_gbcode_last, su_bo_no) values "
          "('2026-03-07', 5000, 'L', '1', (select bo_no from books where bo_code = 'B1'))",
          "insert into sugum (su_date, su_won, su_gbcode_first, su_gbcode_last, su_bo_no) values "
          "('2026-03-07', 5000, 'K', '1', (select bo_no from books where bo_code = 'B2'))"},
         {79000, -4500, 26, 2, -25000, 5000}},
        {"adjustment deleted", {"delete from product_edit where pe_su = 5"}, {79000, -4500, 21, 2, -25000, 5000}},
    };
    for (const Step& s : steps) {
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
    EXPECT_EQ(scalar("select count(*) from maechul where ch_dno not in (select cs_no from maechul_sum)"), "0");
    EXPECT_EQ(scalar("select count(*) from sugum where su_dno is not null and su_dno not in "
                     "(select cs_no from maechul_sum)"),
              "0");
}

TEST_F(BalanceTest, NewRowsStartAtTheirOpeningValueWhateverTheProgramSends) {
    exec({"insert into customer (cu_code, cu_name, cu_gubun, cu_class, cu_won, cu_nowwon, cu_inout) "
          "values ('C3', '마바', '1', 'A', 7000, 0, 'Y')",
          "insert into product (pr_code, pr_pummyung, pr_su, pr_nowsu) values ('P3', '지우개', 4, 99)"});
    EXPECT_EQ(scalar("select cu_nowwon from customer where cu_code = 'C3'").toDouble(), 7000);
    EXPECT_EQ(scalar("select pr_nowsu from product where pr_code = 'P3'").toDouble(), 4);
}

TEST_F(BalanceTest, AFailedWriteLeavesEveryValueAsItWas) {
    const Expect before = values();
    EXPECT_ANY_THROW(exec({header("A", "C1", 50000), line("A", "P1", 3), "insert into nowhere values (1)"}));
    const Expect after = values();
    EXPECT_EQ(after.c1, before.c1);
    EXPECT_EQ(after.p1, before.p1);
    EXPECT_EQ(scalar("select count(*) from maechul_sum"), "0");
}

TEST_F(BalanceTest, NewFileHoldsTheSettingsRowAndTheBaseItems) {
    EXPECT_EQ(scalar("select count(*) from myinfo"), "1");
    EXPECT_EQ(scalar("select count(*) from acount"), "4");
    EXPECT_EQ(scalar("select count(*) from rdb$relation_constraints where rdb$constraint_type in "
                     "('PRIMARY KEY', 'FOREIGN KEY')"),
              "0");  // tables are linked by value
}

}  // namespace

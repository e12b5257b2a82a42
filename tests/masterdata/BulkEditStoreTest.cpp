// The rules of the bulk-edit grids without widgets: what loads, what stops a save and what one
// save writes.

#include <gtest/gtest.h>

#include "common/data/dbmdl.h"
#include "masterdata/BulkEdit.h"
#include "support/TestData.h"
#include "support/TradeRows.h"

namespace {

using namespace testsupport;
using bulkedit::CustomerRow;
using bulkedit::ProductRow;

class BulkEditStoreTest : public DataTest {
  protected:
    int number(const QString& sql) { return scalar(sql).toInt(); }
    CustomerRow customer(const QString& code) {
        for (const CustomerRow& r : bulkedit::loadCustomers(dm, QStringLiteral("코드순")))
            if (r.cu_code == code) return r;
        ADD_FAILURE() << code.toStdString();
        return {};
    }
};

TEST_F(BulkEditStoreTest, LoadTurnsLinksAndLettersIntoTheGridsValues) {
    // Keys come from generators; the fixture moves them to numbers of its own.
    exec({"insert into damdang (da_code, da_name, da_inout) values ('E7', '김사원', 'I')",
          "update damdang set da_no = 7 where da_code = 'E7'",
          "insert into books (bo_code, bo_name, bo_bgbalance, bo_prbalance) "
          "values ('B3', '국민은행', 0, 0)",
          "update books set bo_no = 3 where bo_code = 'B3'"});
    const int linked = addCustomer(dm, "C1", "C", "O");
    const int dangling = addCustomer(dm, "C2", "X", "Q");
    addCustomer(dm, "C3", "A");
    exec({QStringLiteral("update customer set cu_da_no = 7, cu_bo_no = 3, cu_gubun = 'I' "
                         "where cu_no = %1")
              .arg(linked),
          // An employee and a book since deleted, a kind outside its set.
          QStringLiteral("update customer set cu_da_no = 99, cu_bo_no = 98, cu_gubun = 'Q' "
                         "where cu_no = %1")
              .arg(dangling),
          "update customer set cu_inout = 'O' where cu_code = 'C3'"});

    const auto rows = bulkedit::loadCustomers(dm, QStringLiteral("코드순"));
    ASSERT_EQ(rows.size(), 2u);  // the closed customer is not offered
    const CustomerRow& a = rows[0];
    EXPECT_EQ(a.da_no, 7);
    EXPECT_EQ(a.da_code, "E7");
    EXPECT_EQ(a.da_name, "김사원");
    EXPECT_EQ(a.bo_no, 3);
    EXPECT_EQ(a.bo_name, "국민은행");
    EXPECT_EQ(a.gubun, "I");
    EXPECT_EQ(a.gradeLetter, "C");
    EXPECT_EQ(a.tax, "O");
    const CustomerRow& b = rows[1];
    EXPECT_EQ(b.da_no, 0);
    EXPECT_EQ(b.da_code, "");
    EXPECT_EQ(b.bo_no, 0);
    EXPECT_EQ(b.gubun, "");  // letters outside their sets load as no value
    EXPECT_EQ(b.gradeLetter, "");
    EXPECT_EQ(b.tax, "");
}

TEST_F(BulkEditStoreTest, TheCheckStopsAtTheFirstGapInRowOrderThenCellOrder) {
    CustomerRow ok;
    ok.cu_code = "C1";
    ok.cu_nick = "가나";
    ok.gubun = "O";
    ok.gradeLetter = "A";
    ok.tax = "I";
    auto with = [&](auto change) {
        CustomerRow r = ok;
        change(r);
        return r;
    };
    const CustomerRow noNick = with([](CustomerRow& r) { r.cu_nick = "  "; });
    const CustomerRow noGubun = with([](CustomerRow& r) { r.gubun.clear(); });
    const CustomerRow noGrade = with([](CustomerRow& r) { r.gradeLetter.clear(); });
    const CustomerRow noTax = with([](CustomerRow& r) { r.tax.clear(); });
    const CustomerRow gubunAndGrade = with([](CustomerRow& r) {
        r.gubun.clear();
        r.gradeLetter.clear();
    });
    const struct {
        const char* what;
        std::vector<CustomerRow> rows;
        int row;
        QString message;
    } cases[] = {
        {"all sound", {ok, ok}, -1, {}},
        {"name", {ok, noNick}, 1, bulkedit::kNoNick},
        {"kind", {noGubun}, 0, bulkedit::kNoGubun},
        {"grade", {ok, ok, noGrade}, 2, bulkedit::kNoGrade},
        {"vat", {noTax}, 0, bulkedit::kNoTax},
        {"kind before grade in one row", {gubunAndGrade}, 0, bulkedit::kNoGubun},
        {"the earlier row wins over the earlier cell", {noTax, noNick}, 0, bulkedit::kNoTax},
    };
    for (const auto& c : cases) {
        const auto p = bulkedit::checkCustomers(c.rows);
        if (c.row < 0) {
            EXPECT_FALSE(p) << c.what;
            continue;
        }
        ASSERT_TRUE(p) << c.what;
        EXPECT_EQ(p->row, c.row) << c.what;
        EXPECT_EQ(p->message, c.message) << c.what;
    }

    ProductRow pr;
    pr.pr_code = "P1";
    pr.pr_pummyung = "볼펜";
    pr.tax = "I";
    ProductRow noName = pr, noVat = pr;
    noName.pr_pummyung.clear();
    noVat.tax.clear();
    EXPECT_FALSE(bulkedit::checkProducts({pr}));
    EXPECT_EQ(bulkedit::checkProducts({pr, noName})->message, bulkedit::kNoName);
    EXPECT_EQ(bulkedit::checkProducts({noVat, noName})->row, 0);
    EXPECT_EQ(bulkedit::checkProducts({noVat})->message, bulkedit::kNoTax);
}

TEST_F(BulkEditStoreTest, TextTheCodePageCannotHoldNamesTheRowAndStopsTheSave) {
    const int no = addCustomer(dm, "C1", "A");
    CustomerRow r = customer("C1");
    CustomerRow emoji = r;
    emoji.cu_cadd2 = QStringLiteral("서울 \U0001F600");
    const auto p = bulkedit::checkCustomers({r, emoji});
    ASSERT_TRUE(p);
    EXPECT_EQ(p->row, 1);
    EXPECT_TRUE(p->message.contains("C1")) << p->message.toStdString();
    EXPECT_TRUE(p->message.contains("주소2")) << p->message.toStdString();
    // '똠' and '뷁' are in the code page's extension and pass.
    r.cu_nick = QStringLiteral("똠뷁");
    EXPECT_FALSE(bulkedit::checkCustomers({r}));
    bulkedit::saveCustomers(dm, {r});
    EXPECT_EQ(scalar(QStringLiteral("select cu_nick from customer where cu_no = %1").arg(no)),
              "똠뷁");
}

TEST_F(BulkEditStoreTest, TheSaveWritesTheEditableColumnsCutAndNothingElse) {
    const int no = addCustomer(dm, "C1", "A");
    exec({QStringLiteral("update customer set cu_won = 500, cu_da_no = 4, "
                         "cu_bo_no = 5, cu_date = '2020-01-01' where cu_no = %1")
              .arg(no)});
    // The database keeps the present balance; whatever it holds, the save leaves it.
    const QString nowwon =
        scalar(QStringLiteral("select cu_nowwon from customer where cu_no = %1").arg(no));
    CustomerRow r = customer("C1");
    r.cu_code = "CHANGED";                  // codes are not written, whatever the row says
    r.cu_nick = QString(30, QChar(u'가'));  // 60 bytes, cut to 40
    r.cu_name = "상호";
    r.cu_subcode = "123456";  // 4 bytes
    r.cu_cpost = "12345678";  // 7 bytes
    r.cu_email2 = "x@y.kr";
    r.da_no = 0;
    r.bo_no = 0;
    r.gubun = "I";
    r.gradeLetter = "B";
    r.tax = "Z";
    r.cu_safewon = 0;  // a cleared amount
    r.cu_memo = "메모";
    bulkedit::saveCustomers(dm, {r});

    const QStringList got = firstRow(
        dm->Sale_Database1,
        QStringLiteral("select cu_code, cu_nick, cu_name, cu_subcode, cu_cpost, cu_email2, "
                       "cu_da_no, cu_bo_no, cu_gubun, cu_class, cu_tax, cu_safewon, cu_memo, "
                       "cu_won, cu_nowwon, cu_inout, cu_date from customer where cu_no = %1")
            .arg(no));
    EXPECT_EQ(
        got, (QStringList{"C1", QString(20, QChar(u'가')), "상호", "1234", "1234567", "x@y.kr", "0",
                          "0", "I", "B", "Z", "0", "메모", "500", nowwon, "I", "2020-01-01"}));
}

TEST_F(BulkEditStoreTest, ProductsSaveNamesPricesGroupAndVatButNotStockOrState) {
    const int no = addProduct(dm, "P1", "볼펜", 1000, 500);
    exec({QStringLiteral("update product set pr_su = 3 where pr_no = %1").arg(no)});
    const QString nowsu =
        scalar(QStringLiteral("select pr_nowsu from product where pr_no = %1").arg(no));
    const auto rows = bulkedit::loadProducts(dm, QStringLiteral("코드순"));
    ASSERT_EQ(rows.size(), 1u);
    ProductRow r = rows[0];
    EXPECT_EQ(r.outprices[5], 1500);
    r.pr_pummyung = "새볼펜";
    r.pr_gukuk = QString(40, u'x');
    r.pr_inprice = 0;
    r.outprices = {1, 2, 3, 4, 5, 6.125};
    r.pr_safesu = 2.5;
    exec({QStringLiteral("insert into pr_bunryu (pb_code, pb_name) values ('G1', '문구')")});
    const QString group = scalar(QStringLiteral("select pb_no from pr_bunryu"));
    r.pb_no = group.toInt();
    r.tax = "N";
    bulkedit::saveProducts(dm, {r});
    const QStringList got = firstRow(
        dm->Sale_Database1,
        QStringLiteral("select pr_code, pr_pummyung, pr_gukuk, pr_inprice, pr_outprice, "
                       "pr_outprice_f, pr_safesu, pr_pb_no, pr_tex, pr_su, pr_nowsu, pr_inout "
                       "from product where pr_no = %1")
            .arg(no));
    EXPECT_EQ(got, (QStringList{"P1", "새볼펜", QString(30, u'x'), "0", "1", "6.125", "2.5", group,
                                "N", "3", nowsu, "I"}));
}

TEST_F(BulkEditStoreTest, AFailingRowRollsBackTheRowsBeforeIt) {
    addCustomer(dm, "C1", "A");
    addCustomer(dm, "C2", "A");
    CustomerRow a = customer("C1"), b = customer("C2");
    a.cu_nick = "바뀜";
    a.gubun = "O";
    a.tax = "I";
    b.gubun = "OO";  // too long for its one-letter column: the second update fails
    b.tax = "I";
    EXPECT_ANY_THROW(bulkedit::saveCustomers(dm, {a, b}));
    EXPECT_EQ(scalar("select cu_nick from customer where cu_code = 'C1'"), "C1");
}

}  // namespace

// The cash item reports' rules apart from any window: the money columns by kind, the rows without
// a book, the kind words, the 보기 conditions and the print titles.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/db/Rows.h"
#include "reports/CashItemRules.h"
#include "reports/ReportSubjectFinder.h"
#include "support/TestData.h"

using namespace reports;

TEST(CashItemRules, EachKindFillsItsOneColumnAndDiscountsStandInNoBook) {
    const struct {
        char kind;
        bool filled;
        double deposit, withdraw, collect, pay;
        const char* word;
        bool book;
    } cases[] = {
        {'E', true, 500, 0, 0, 0, "수금", true},  {'I', true, 500, 0, 0, 0, "수입", true},
        {'F', true, 0, 500, 0, 0, "지불", true},  {'J', true, 0, 500, 0, 0, "지출", true},
        {'G', true, 0, 0, 500, 0, "수할", false}, {'H', true, 0, 0, 0, 500, "지할", false},
        {'K', false, 0, 0, 0, 0, "", true},       {'L', false, 0, 0, 0, 0, "", true},
        {'A', false, 0, 0, 0, 0, "", true},
    };
    for (const auto& c : cases) {
        const QChar k = QChar::fromLatin1(c.kind);
        SCOPED_TRACE(c.kind);
        const CashColumns col = cashColumns(k, 500);
        EXPECT_EQ(col.filled, c.filled);
        EXPECT_EQ(col.deposit, c.deposit);
        EXPECT_EQ(col.withdraw, c.withdraw);
        EXPECT_EQ(col.collectDiscount, c.collect);
        EXPECT_EQ(col.payDiscount, c.pay);
        EXPECT_EQ(cashKindWord(k), QString::fromUtf8(c.word));
        EXPECT_EQ(hasBook(k), c.book);
        // A discount row that carries a book number still shows no book word.
        EXPECT_EQ(lineBookWord(k, QStringLiteral("2")).isEmpty(), !c.book);
    }
    EXPECT_EQ(lineBookWord(u'E', QStringLiteral("6 ")), QStringLiteral("지급어음"));
    EXPECT_EQ(lineBookWord(u'E', QStringLiteral("7")), QString());
}

TEST(CashItemRules, ViewItemsSelectTheirKindsAndTransfersNever) {
    EXPECT_EQ(cashViewItems(), (QStringList{"모두", "금전출납장 작성 내용", "거래장 작성 내용"}));
    const struct {
        int item;
        const char* kinds;  // nullptr: no item
    } cases[] = {
        {0, "'F', 'J', 'E', 'I', 'G', 'H'"},
        {1, "'J', 'I'"},
        {2, "'F', 'E', 'G', 'H'"},
        {-1, nullptr},
        {3, nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<QString> cond = cashViewCondition(c.item, QStringLiteral("s."));
        if (!c.kinds) {
            EXPECT_FALSE(cond) << c.item;
            continue;
        }
        ASSERT_TRUE(cond) << c.item;
        EXPECT_EQ(*cond, QStringLiteral("and (s.su_gbcode_first in (%1))").arg(c.kinds));
        EXPECT_FALSE(cond->contains(u'K') || cond->contains(u'L')) << c.item;
    }
}

TEST(CashItemRules, PrintTitlesNameTheViewOrTheSubjectThenThePeriod) {
    EXPECT_EQ(cashViewPrintTitle("모두", "2024-01-01", "2024-01-31"),
              QStringLiteral("보기 : 모두\r기간 : 2024-01-01 ~ 2024-01-31"));
    EXPECT_EQ(cashSubjectPrintTitle("항목", "101", "임차료", "2024-01-01", "2024-01-31"),
              QStringLiteral("항목 : [101]임차료\r기간 : 2024-01-01 ~ 2024-01-31"));
    EXPECT_EQ(cashSubjectPrintTitle("사원", "07", "김철수", "2024-02-01", "2024-02-29"),
              QStringLiteral("사원 : [07]김철수\r기간 : 2024-02-01 ~ 2024-02-29"));
}

namespace {

class CashItemFinderTest : public testsupport::DataTest {};

// The item finder binds the typed text: quotes and "%" are found as they stand, and a text that
// matches nothing lists nothing rather than every item.
TEST_F(CashItemFinderTest, TheItemFinderFindsTypedTextLiterally) {
    exec({QStringLiteral("insert into acount (ac_code, ac_gwamok) values ('901', '10% 할인')"),
          QStringLiteral("insert into acount (ac_code, ac_gwamok) values ('902', '''임차''료')"),
          QStringLiteral("insert into acount (ac_code, ac_gwamok) values ('903', '100 할인')")});
    const FinderKind& k = finderKind(Subject::CashItem);
    EXPECT_EQ(QString::fromUtf8(k.notSelected),
              QStringLiteral("조회할 항목이 선택되어있지 않습니다. 먼저 항목을 찾아 선택하시오."));
    const struct {
        int item;
        const char* find;
        std::vector<QString> codes;
    } cases[] = {
        {0, "10%", {"901"}},
        {0, "'임차'", {"902"}},
        {0, "' or 1=1 --", {}},
        {1, "90", {"901", "902", "903"}},
    };
    for (const auto& c : cases) {
        std::vector<QString> codes;
        for (const db::Row& r :
             db::rows(*dm->List_Transaction1, finderSql(k, c.item, QStringLiteral("코드순")),
                      {{QStringLiteral("find"), QString::fromUtf8(c.find)}}))
            codes.push_back(r.text("ac_code"));
        EXPECT_EQ(codes, c.codes) << c.find;
    }
}

}  // namespace

namespace {

// A small cash book: a collection, a payment and their discounts with a deal, an income and an
// expense on an item of the book, a transfer between two books, and a row after the period.
class CashLinesTest : public testsupport::DataTest {
  protected:
    qint64 item(const char* code, const char* name) {
        exec({QStringLiteral("insert into acount (ac_code, ac_gwamok) values ('%1', '%2')")
                  .arg(QString::fromUtf8(code), QString::fromUtf8(name))});
        return scalar(QStringLiteral("select ac_no from acount where ac_code = '%1'")
                          .arg(QString::fromUtf8(code)))
            .toLongLong();
    }
    void money(const char* date, char kind, double won, qint64 gm, const QString& book,
               qint64 da = 0) {
        exec({QStringLiteral("insert into sugum (su_date, su_won, su_gbcode_first, "
                             "su_gbcode_last, su_gmcode, su_bo_no, su_da_no, su_jukyo, "
                             "su_cunick) values ('%1', %2, '%3', '1', %4, %5, %6, '메모', '상회')")
                  .arg(QLatin1String(date))
                  .arg(won)
                  .arg(QChar::fromLatin1(kind))
                  .arg(gm)
                  .arg(book)
                  .arg(da)});
    }
};

TEST_F(CashLinesTest, ItemsBooksAndEmployeesListTheirRowsAndTransfersNoItem) {
    exec({QStringLiteral("insert into books (bo_code, bo_name, bo_type) values ('B1', '금고', "
                         "'1')"),
          QStringLiteral("insert into books (bo_code, bo_name, bo_type) values ('B2', '기업은행', "
                         "'2')"),
          QStringLiteral("insert into damdang (da_code, da_name) values ('D1', '김사원')")});
    const QString b1 = QStringLiteral("(select bo_no from books where bo_code = 'B1')");
    const QString b2 = QStringLiteral("(select bo_no from books where bo_code = 'B2')");
    const qint64 da = scalar("select da_no from damdang where da_code = 'D1'").toLongLong();
    const qint64 rent = item("Z801", "임차료"), sales = item("Z802", "잡수입");
    money("2024-05-02", 'E', 1000, 1, b1, da);
    money("2024-05-02", 'G', 30, 4, b1, da);  // a discount that carries a book number
    money("2024-05-03", 'F', 700, 3, b2, da);
    money("2024-05-03", 'H', 20, 2, b2);
    money("2024-05-04", 'J', 500, rent, b1);
    money("2024-05-05", 'I', 250, sales, b2);
    money("2024-05-06", 'L', 900, 0, b1);
    money("2024-05-06", 'K', 900, 0, b2);
    money("2024-06-01", 'J', 999, rent, b1);
    auto& tr = *dm->List_Transaction1;

    const struct {
        int item;
        std::vector<QString> kinds;
    } views[] = {{0, {"수금", "수할", "지불", "지할", "지출", "수입"}},
                 {1, {"지출", "수입"}},
                 {2, {"수금", "수할", "지불", "지할"}}};
    for (const auto& v : views) {
        const auto lines = cashLines(tr, "2024-05-01", "2024-05-31", v.item);
        ASSERT_TRUE(lines) << v.item;
        std::vector<QString> kinds;
        for (const CashLine& l : *lines) kinds.push_back(l.kindWord);
        EXPECT_EQ(kinds, v.kinds) << v.item;
    }
    EXPECT_FALSE(cashLines(tr, "2024-05-01", "2024-05-31", -1));
    const std::vector<CashLine> all = *cashLines(tr, "2024-05-01", "2024-05-31", 0);
    EXPECT_EQ(all[0].bookWord, QStringLiteral("현금"));
    EXPECT_EQ(all[0].bo_code, QStringLiteral("B1"));
    EXPECT_EQ(all[0].memo, QStringLiteral("메모상회"));
    EXPECT_EQ(all[0].money.deposit, 1000);
    EXPECT_EQ(all[1].bo_no, 0);  // the discount stands in no book
    EXPECT_EQ(all[1].bookWord, QString());
    EXPECT_EQ(all[1].money.collectDiscount, 30);
    EXPECT_EQ(all[5].bookWord, QStringLiteral("통장"));

    const std::vector<CashLine> rentLines = cashItemLines(tr, rent, "2024-05-01", "2024-05-31");
    ASSERT_EQ(rentLines.size(), 1u);
    EXPECT_EQ(rentLines[0].money.withdraw, 500);
    const std::vector<CashLine> mine = employeeCashLines(tr, da, "2024-05-01", "2024-05-31");
    ASSERT_EQ(mine.size(), 2u);
    EXPECT_EQ(mine[0].kindWord, QStringLiteral("수금"));
    EXPECT_EQ(mine[1].kindWord, QStringLiteral("지불"));

    const auto totals = cashItemTotals(tr, "2024-05-01", "2024-05-31", 0);
    ASSERT_TRUE(totals);
    std::vector<QString> codes;
    for (const CashItemTotal& t : *totals) codes.push_back(t.ac_code);
    EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end()));
    double sum = 0;
    for (const CashItemTotal& t : *totals) {
        if (t.ac_code == u"Z801") EXPECT_EQ(t.withdraw, 500);  // June's row is outside
        if (t.ac_code == u"Z802") EXPECT_EQ(t.deposit, 250);
        sum += t.deposit + t.withdraw + t.collectDiscount + t.payDiscount;
    }
    EXPECT_EQ(sum, 2500);  // the transfers of 900 are summed under no item
    EXPECT_FALSE(cashItemTotals(tr, "2024-05-01", "2024-05-31", 5));
}

// The items and books are joined to the rows in memory and the rows put in the order of date and
// number: a row of no item, of an item that is gone, of no book or of a book that is gone still
// comes, with the empty texts an outer join gives, and the totals keep every row of no item or of
// a gone item under one row without a code.
TEST_F(CashLinesTest, RowsOfNoOrAGoneItemOrBookComeWithEmptyTextsAndSumUnderOneRow) {
    exec(
        {QStringLiteral("insert into books (bo_code, bo_name, bo_type) values ('B1', '금고', "
                        "'1')")});
    const QString b1 = QStringLiteral("(select bo_no from books where bo_code = 'B1')");
    const qint64 rent = item("Z801", "임차료");
    const qint64 goneItem = rent + 1000, otherGoneItem = rent + 1001;
    // Written out of the order of date and number, in which they are listed.
    exec(
        {QStringLiteral("insert into sugum (su_date, su_won, su_gbcode_first, su_gbcode_last) "
                        "values ('2024-05-06', 1600, 'E', '1')")});  // no item, no book
    money("2024-05-03", 'J', 200, goneItem, b1);
    money("2024-05-02", 'J', 100, rent, b1);
    money("2024-05-05", 'J', 800, 0, QStringLiteral("987654"));  // a book that is gone
    money("2024-05-03", 'I', 400, otherGoneItem, QStringLiteral("null"));
    auto& tr = *dm->List_Transaction1;
    const std::vector<CashLine> lines = *cashLines(tr, "2024-05-01", "2024-05-31", 0);
    const struct {
        const char* code;
        const char* book;
        const char* bookWord;
        qint64 bookNo;
        double deposit, withdraw;
    } expected[] = {
        {"Z801", "B1", "현금", -1, 0, 100},
        {"", "B1", "현금", -1, 0, 200},
        {"", "", "", 0, 400, 0},
        {"", "", "", 0, 0, 800},
        {"", "", "", 0, 1600, 0},
    };
    ASSERT_EQ(lines.size(), std::size(expected));
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        const CashLine& l = lines[i];
        const auto& e = expected[i];
        EXPECT_EQ(l.ac_code, QString::fromUtf8(e.code));
        EXPECT_EQ(l.ac_gwamok.isEmpty(), *e.code == 0);
        EXPECT_EQ(l.bo_code, QString::fromUtf8(e.book));
        EXPECT_EQ(l.bookWord, QString::fromUtf8(e.bookWord));
        EXPECT_EQ(l.bo_no > 0, e.bookNo != 0);
        EXPECT_EQ(l.bo_name.isEmpty(), *e.book == 0);
        EXPECT_EQ(l.money.deposit, e.deposit);
        EXPECT_EQ(l.money.withdraw, e.withdraw);
    }

    const auto totals = cashItemTotals(tr, "2024-05-01", "2024-05-31", 0);
    ASSERT_TRUE(totals);
    ASSERT_EQ(totals->size(), 2u);
    const CashItemTotal& none = (*totals)[0].ac_code.isEmpty() ? (*totals)[0] : (*totals)[1];
    const CashItemTotal& mine = (*totals)[0].ac_code.isEmpty() ? (*totals)[1] : (*totals)[0];
    EXPECT_EQ(none.ac_gwamok, QString());
    EXPECT_EQ(none.deposit, 2000);
    EXPECT_EQ(none.withdraw, 1000);
    EXPECT_EQ(mine.ac_code, QStringLiteral("Z801"));
    EXPECT_EQ(mine.withdraw, 100);
}

}  // namespace

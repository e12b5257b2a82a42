// The cash item reports' rules apart from any window: the money columns by kind, the rows without
// a book, the kind words, the 보기 conditions and the print titles.

#include <gtest/gtest.h>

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

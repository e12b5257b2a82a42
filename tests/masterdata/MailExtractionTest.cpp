// The nine customer extractions of the mailing list on one fixture of customers and deals.

#include <gtest/gtest.h>

#include "common/data/dbmdl.h"
#include "masterdata/MailExtraction.h"
#include "support/TestData.h"
#include "support/TradeRows.h"

namespace {

using namespace testsupport;
using mailextraction::Option;

// SetUp builds one small set of customers, products, dated headers and goods lines, and the tests
// run the extractions against it. Each case passes an option and its inputs through codes(), which
// reduces the found customers to a list of their codes. That list keeps order and repeats, so a
// customer found twice fails the comparison.
class MailExtractionTest : public DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        c1 = addCustomer(dm, "C1", "A");
        c2 = addCustomer(dm, "C2", "A");
        c3 = addCustomer(dm, "C3", "A");  // never traded
        c4 = addCustomer(dm, "C4", "A");
        product = addProduct(dm, "P1", "볼펜");
        const int other = addProduct(dm, "P2", "연필");
        header("2026-03-05", QString::number(c1), "A");
        header("2026-03-10", QString::number(c1), "A");  // a second sale in the period
        header("2026-03-07", QString::number(c2), "E");
        header("2025-12-01", QString::number(c2), "A");
        // In SQL a "not in" over a list with a null is never true, so this late header would empty
        // a "no sales since" result written that way.
        header("2026-04-01", "NULL", "A");  // a header without a customer number
        addGoodsLine(dm, "2026-03-05", c1, product, "A", 1, 100);
        addGoodsLine(dm, "2026-03-10", c1, product, "B", 1, 100);
        addGoodsLine(dm, "2026-03-10", c2, other, "A", 1, 100);
        // Setting the others to 0 leaves C4 as the only customer with a balance above zero.
        exec({QStringLiteral("update customer set cu_nowwon = 1000 where cu_no = %1").arg(c4),
              QStringLiteral("update customer set cu_nowwon = 0 where cu_no <> %1").arg(c4)});
    }
    // The customer number goes in without quotes, so the word NULL becomes a real null.
    void header(const QString& date, const QString& cu, const QString& kind) {
        exec({QStringLiteral("insert into maechul_sum (cs_date, cs_cu_no, cs_gbcode_first, "
                             "cs_salesum) values ('%1', %2, '%3', 0)")
                  .arg(date, cu, kind)});
    }
    QStringList codes(Option o, const mailextraction::Inputs& in) {
        QStringList out;
        for (const auto& f : mailextraction::find(dm, o, in, QStringLiteral("코드순")))
            out << f.cu_code;
        return out;
    }
    int c1 = 0, c2 = 0, c3 = 0, c4 = 0, product = 0;
};

TEST_F(MailExtractionTest, EachOptionFindsItsCustomersOnceEach) {
    mailextraction::Inputs in;
    in.cu_no = c2;
    in.pr_no = product;
    in.salesFrom = in.collectFrom = in.productFrom = "2026-03-01";
    in.salesTo = in.collectTo = in.productTo = "2026-03-31";
    // C1 has sales in March, while the last sale header of C2 is from 2025-12-01, so C2 counts as
    // having none since this date.
    in.noSalesSince = "2026-02-01";
    in.noCollectSince = "2026-03-01";
    // The headers of C1 on 03-10 and C2 on 03-07 both fall after this date, which leaves C3 and
    // C4.
    in.noDealSince = "2026-03-06";
    // A number of 0 means nothing was chosen, and the extraction must then find nobody rather than
    // everybody.
    mailextraction::Inputs none = in;
    none.cu_no = 0;
    none.pr_no = 0;
    mailextraction::Inputs reversed = in;
    reversed.salesFrom = "2026-03-31";
    reversed.salesTo = "2026-03-01";
    const struct {
        const char* what;
        Option option;
        mailextraction::Inputs in;
        QStringList expected;
    } cases[] = {
        {"all", Option::All, in, {"C1", "C2", "C3", "C4"}},
        {"one customer", Option::Customer, in, {"C2"}},
        {"no customer chosen", Option::Customer, none, {}},
        {"sales in the period: two headers, one row", Option::SalesBetween, in, {"C1"}},
        {"start after end", Option::SalesBetween, reversed, {}},
        {"collections in the period", Option::CollectBetween, in, {"C2"}},
        {"the product in the period: a sale and a purchase line, one row",
         Option::ProductBetween,
         in,
         {"C1"}},
        {"no product chosen", Option::ProductBetween, none, {}},
        // A header without a customer number hides nobody.
        {"no sales since", Option::NoSalesSince, in, {"C2", "C3", "C4"}},
        {"no collections since", Option::NoCollectSince, in, {"C1", "C3", "C4"}},
        {"no deal since", Option::NoDealSince, in, {"C3", "C4"}},
        {"balance above zero", Option::PositiveBalance, in, {"C4"}},
    };
    for (const auto& c : cases) EXPECT_EQ(codes(c.option, c.in), c.expected) << c.what;
}

TEST_F(MailExtractionTest, DatesAndKeysAreBoundAndTheOrderFollowsThePreference) {
    mailextraction::Inputs in;
    // Placed directly in the statement, the quote would end the literal and the dashes would turn
    // the rest of the line into a comment. As compared text it sorts after 2025-12-01 and before
    // the March dates, so C1 and C2 still count as having dealt.
    in.noDealSince = "2026-01'--";  // as long as a date, a quote in it
    const auto s = mailextraction::statement(Option::NoDealSince, in, QStringLiteral("제품순"));
    EXPECT_FALSE(s.sql.contains("2026")) << s.sql.toStdString();
    EXPECT_TRUE(s.sql.endsWith("order by c.cu_nick")) << s.sql.toStdString();
    // The quote stays a character of the compared text: it finds what "2026-01-99" would.
    EXPECT_EQ(codes(Option::NoDealSince, in), (QStringList{"C3", "C4"}));
    // An order name that is not known adds no sorting at all.
    EXPECT_FALSE(mailextraction::statement(Option::All, in, "기타").sql.contains("order by"));
    EXPECT_EQ(mailextraction::countText(3), "불러온 데이터 : 3 건");
}

}  // namespace

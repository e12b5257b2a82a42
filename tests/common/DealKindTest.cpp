/*
 * Pins the table of deal kinds, the lookups built on it and the hand-over of a deal request. The
 * first test compares the table with the signs of the balance rules, so the two sources cannot
 * drift apart unnoticed. The next two fix words, codes, styles and the links between kinds, and
 * the last one shows that a request is emptied by being taken.
 */
#include <gtest/gtest.h>

#include "common/balance/BalanceRules.h"
#include "common/deal/DealContracts.h"
#include "common/deal/DealKind.h"

namespace {

TEST(DealKind, TableAgreesWithTheBalanceAndStockSigns) {
    // Every letter the tables can hold, the cash-book ones included: a letter that is not a deal
    // kind must move neither a customer nor, through deals, a product.
    for (char c = 'A'; c <= 'L'; ++c) {
        const QChar letter = QLatin1Char(c);
        const deal::Kind* k = deal::kind(letter);
        const int customer = balance::sign(balance::Value::Customer, letter);
        // A letter without a kind has no row to compare, so only its customer sign is checked
        // before moving on; the lines below dereference k.
        if (!k) {
            EXPECT_EQ(customer, 0) << c;
            continue;
        }
        EXPECT_EQ(k->letter, letter);
        EXPECT_EQ(k->balanceSign, customer) << c;
        // Only goods move stock. A settlement or discount must carry a stock sign of 0, whatever
        // the balance table holds for its letter.
        if (k->part == deal::Part::Goods)
            EXPECT_EQ(k->stockSign, balance::sign(balance::Value::Stock, letter)) << c;
        else
            EXPECT_EQ(k->stockSign, 0) << c;
    }
    EXPECT_EQ(deal::kinds().size(), 8);
    // The text overload wants exactly one known letter: "AB" is not read as 'A', and a null text
    // finds nothing.
    EXPECT_EQ(deal::kind(QStringLiteral("AB")), nullptr);
    EXPECT_EQ(deal::kind(QString()), nullptr);
}

TEST(DealKind, WordsCodesAndStyles) {
    struct Row {
        char letter;
        const char *list, *totals;
        deal::Part part;
        deal::Side side;
        int gmcode;
        const char *kindStyle, *amountStyle;
    };
    using P = deal::Part;
    using S = deal::Side;
    // Goods carry gmcode 0, while the four settlement and discount kinds use 1 to 4 once each. A
    // return out (C) sits on the purchase side and a return in (D) on the sale side, although
    // their colours follow the direction of the goods.
    const Row rows[] = {
        {'A', "매출", "매출", P::Goods, S::Sale, 0, "BlueText", "BlueText"},
        {'B', "매입", "매입", P::Goods, S::Purchase, 0, "RedText", "RedText"},
        {'C', "반출", "반품출고", P::Goods, S::Purchase, 0, "BlueGrid", "BlueText"},
        {'D', "반입", "반품입고", P::Goods, S::Sale, 0, "RedGrid", "RedText"},
        {'E', "수금", "수금", P::Settlement, S::Sale, 1, "RedText", "RedText"},
        {'F', "지불", "지불", P::Settlement, S::Purchase, 3, "BlueText", "BlueText"},
        {'G', "수할", "수금할인", P::Discount, S::Sale, 4, "RedGrid", "RedText"},
        {'H', "지할", "지불할인", P::Discount, S::Purchase, 2, "BlueGrid", "BlueText"},
    };
    for (const Row& r : rows) {
        const deal::Kind* k = deal::kind(QChar(QLatin1Char(r.letter)));
        ASSERT_NE(k, nullptr) << r.letter;
        EXPECT_EQ(k->listWord, QString::fromUtf8(r.list)) << r.letter;
        EXPECT_EQ(k->totalsWord, QString::fromUtf8(r.totals)) << r.letter;
        EXPECT_EQ(k->part, r.part) << r.letter;
        EXPECT_EQ(k->side, r.side) << r.letter;
        EXPECT_EQ(k->gmcode, r.gmcode) << r.letter;
        EXPECT_EQ(k->kindStyle, QString::fromLatin1(r.kindStyle)) << r.letter;
        EXPECT_EQ(k->amountStyle, QString::fromLatin1(r.amountStyle)) << r.letter;
    }
    QString order;
    for (QChar c : deal::totalsOrder()) order += c;
    // The totals list the four sale-side letters first, then the four purchase-side ones. G is
    // fourth, hence index 3 below, and a letter outside the list gives -1.
    EXPECT_EQ(order, QStringLiteral("ADEGBCFH"));
    EXPECT_EQ(deal::totalsIndex(u'G'), 3);
    EXPECT_EQ(deal::totalsIndex(u'I'), -1);
}

TEST(DealKind, TriplesAndDiscountKinds) {
    EXPECT_EQ(deal::tripleOf(u'A').settlement, u'E');
    EXPECT_EQ(deal::tripleOf(u'A').discount, u'G');
    EXPECT_EQ(deal::tripleOf(u'B').settlement, u'F');
    EXPECT_EQ(deal::tripleOf(u'B').discount, u'H');
    // Returns have no settlement or discount partner, and E does not lead back to its goods; the
    // missing members are null characters.
    EXPECT_TRUE(deal::tripleOf(u'C').settlement.isNull());
    EXPECT_TRUE(deal::tripleOf(u'D').discount.isNull());
    EXPECT_TRUE(deal::tripleOf(u'E').goods.isNull());

    EXPECT_EQ(deal::discountWord(QStringLiteral("1")), QStringLiteral("에누리"));
    EXPECT_EQ(deal::discountWord(QStringLiteral("3")), QStringLiteral("지원금"));
    // An unknown code or word gives an empty text in either direction.
    EXPECT_EQ(deal::discountWord(QStringLiteral("4")), QString());
    EXPECT_EQ(deal::discountCode(QStringLiteral("장려금")), QStringLiteral("2"));
    EXPECT_EQ(deal::discountCode(QStringLiteral("할인")), QString());
}

TEST(DealContracts, ARequestIsTakenOnce) {
    deal::DealRequest r;
    r.click = QStringLiteral("grid");
    r.SelectNO = 42;
    deal::setRequest(r);
    const deal::DealRequest taken = deal::takeRequest();
    EXPECT_EQ(taken.click, QStringLiteral("grid"));
    EXPECT_EQ(taken.SelectNO, 42);
    // Taking clears the stored request, so a second take yields an empty click and cannot repeat
    // the first one's action.
    EXPECT_TRUE(deal::takeRequest().click.isEmpty());
}

}  // namespace

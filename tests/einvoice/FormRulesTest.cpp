// The issue forms' rules without widgets: which deal lines each family takes and the notice of
// the rest (family x opener x VAT kind), the counterparty's number as shown and as typed, the
// issue number's steps and the item date check.

#include <gtest/gtest.h>

#include "einvoice/FormRules.h"
#include "support/TestData.h"

namespace {

using namespace einvoice;

// Builds a deal line whose quantity is always -2 and whose price is 1.5, whatever the amounts. The
// gathering test relies on that quantity for each line taken, which shows that a negative,
// fractional-price line passes unchanged. The sum is the supply plus the VAT.
invoice::InvoiceLine line(const char* vat, const char* name, qint64 gum, qint64 vatAmount) {
    invoice::InvoiceLine l;
    l.prvat = QString::fromLatin1(vat);
    l.pummyung = QString::fromUtf8(name);
    l.su = -2;
    l.dan = 1.5;
    l.gum = gum;
    l.vat = vatAmount;
    l.sum = gum + vatAmount;
    return l;
}

// Runs one mixed list through both families and both openers, then two short lists for the edges
// of the notice. The lines taken keep their source order, but the notice does not: 면세 comes before
// 영세율 in the source and after it in the tax form's notice.
TEST(GatherLines, TakeTheFamilysKindsAndNameTheRestOnceEachInTheFamilysOrder) {
    const QString taxNotice = QStringLiteral("[과세(포함, 별도)]제품 거래만 표시 됩니다.");
    const QString exemptNotice = QStringLiteral("[ 면세 ]제품 거래만 표시 됩니다.");
    const QString taxable =
        QStringLiteral("[과세(포함, 별도)]제품 거래는 [전자세금계산서]에서 발행하십시오.");
    // The sentence for the deal form and the one for a ledger differ only in the window name they
    // point to. The notice is compared whole, so each wording has to stay exactly as it is.
    const QString zeroDeal = QStringLiteral(
        "[영세율]제품 거래는 [전자세금계산서]창 상단 [영세율]을 선택하신뒤 [거래 불러오기]를 "
        "사용하여 발행십시오.");
    const QString zeroLedger = QStringLiteral(
        "[영세율]제품 거래는 [전자세금계산서 발행]창 상단 [영세율]을 선택하신뒤 [거래 "
        "불러오기]를 사용하여 발행십시오.");
    const QString exemptDeal =
        QStringLiteral("[ 면세 ]제품 거래는 [전자계산서]창으로 이동하여 발행십시오.");
    const QString exemptLedger =
        QStringLiteral("[ 면세 ]제품 거래는 [계산서 발행]창으로 이동하여 발행십시오.");
    // This wording lacks the word 거래 that the next one has, and is expected only on the exempt
    // form opened from the deal form.
    const QString noneDeal =
        QStringLiteral("[ 없음 ]제품은 세금계산서나 계산서를 발행할 수 없습니다.");
    const QString noneTax =
        QStringLiteral("[ 없음 ]제품 거래는 세금계산서나 계산서를 발행할 수 없습니다.");

    // Every kind twice, and a letter no kind has.
    const QList<invoice::InvoiceLine> all{
        line("I", "가", -1000, -100), line("O", "나", -2000, -200), line("N", "다", -300, 0),
        line("Z", "라", -400, 0),     line("E", "마", -500, 0),     line("I", "바", -10, -1),
        line("N", "사", -30, 0),      line("Z", "아", -40, 0),      line("E", "자", -50, 0),
        line("X", "차", -60, 0)};
    // The taxed lines give -1000 - 2000 - 10 = -3010 with VAT -100 - 200 - 1 = -301, together
    // -3311. The exempt ones give -300 - 30 = -330. The "X" line is neither taken nor mentioned,
    // so a list where it alone is left out yields no notice.
    const struct {
        const char* name;
        bool exempt, deal;
        QList<invoice::InvoiceLine> source;
        QStringList taken;
        qint64 supply, vat, total;
        QStringList notice;
    } cases[] = {
        {"tax form from the deal form",
         false,
         true,
         all,
         {"가", "나", "바"},
         -3010,
         -301,
         -3311,
         {taxNotice, zeroDeal, exemptDeal, noneTax}},
        {"tax form from a ledger",
         false,
         false,
         all,
         {"가", "나", "바"},
         -3010,
         -301,
         -3311,
         {taxNotice, zeroLedger, exemptLedger, noneTax}},
        {"exempt form from the deal form",
         true,
         true,
         all,
         {"다", "사"},
         -330,
         0,
         -330,
         {exemptNotice, taxable, zeroDeal, noneDeal}},
        {"exempt form from a ledger",
         true,
         false,
         all,
         {"다", "사"},
         -330,
         0,
         -330,
         {exemptNotice, taxable, zeroDeal, noneTax}},
        {"nothing taken: the notice begins with an empty line",
         true,
         false,
         {line("I", "가", 1, 0)},
         {},
         0,
         0,
         0,
         {"", taxable, "", ""}},
        {"everything taken: no box",
         false,
         true,
         {line("O", "가", 10, 1), line("X", "나", 1, 0)},
         {"가"},
         10,
         1,
         11,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The month and the day are passed in and stamped on each line taken, since the source
        // lines carry no date here.
        const GatheredLines g = gatherLines(c.source, c.exempt, c.deal, "03", "05");
        QStringList taken;
        for (const invoices::TakenLine& t : g.lines) {
            taken << t.product;
            EXPECT_EQ(t.wol, "03");
            EXPECT_EQ(t.il, "05");
            EXPECT_EQ(t.su, money::Decimal3::fromDouble(-2));
        }
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(g.supply.value(), c.supply);
        EXPECT_EQ(g.vat.value(), c.vat);
        EXPECT_EQ(g.total.value(), c.total);
        // The notice has fixed places, the heading and three kinds, joined by line breaks. In the
        // case where nothing is taken the unused places stay as empty lines, so {"", taxable, "",
        // ""} keeps one break before the sentence and two after it.
        EXPECT_EQ(g.notice, c.notice.join(u'\n'));
    }
}

// On opening, the digits are cut 3-2-5 whatever dashes are there already: an eleventh digit is
// dropped, and an empty number still gives both dashes.
TEST(CounterpartyNumber, IsDashedOnOpeningAndFormattedAsItIsTyped) {
    EXPECT_EQ(dashedNumber("1234567890"), "123-45-67890");
    EXPECT_EQ(dashedNumber("123-45-67890"), "123-45-67890");
    EXPECT_EQ(dashedNumber("12345678901"), "123-45-67890");
    EXPECT_EQ(dashedNumber(""), "--");
    const struct {
        RecipientKind kind;
        const char* typed;
        // No value means that the text can stay as typed. A value is the text to show instead:
        // "123" gains its dash at once, and "123-456" becomes "123-45-6".
        std::optional<QString> shown;
    } cases[] = {
        {RecipientKind::Company, "12", std::nullopt},
        {RecipientKind::Company, "123", "123-"},
        {RecipientKind::Company, "123-45", std::nullopt},
        {RecipientKind::Company, "123-456", "123-45-6"},
        {RecipientKind::Company, "123-45-678901", "123-45-67890"},
        {RecipientKind::Person, "90010", std::nullopt},
        {RecipientKind::Person, "900101", "900101-"},
        {RecipientKind::Person, "900101-12345678", "900101-1234567"},
        {RecipientKind::Foreigner, "9999999999999", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(typedNumber(c.kind, QString::fromLatin1(c.typed)), c.shown);
    }
}

// The result keeps its four digits with leading zeros. A step beyond either end, an empty number
// or one that holds a letter gives no value rather than wrapping round.
TEST(IssueNumberSteps, StayWithin0001And9999) {
    EXPECT_EQ(steppedNumber("0007", 1), "0008");
    EXPECT_EQ(steppedNumber("0002", -1), "0001");
    EXPECT_EQ(steppedNumber("9999", 1), std::nullopt);
    EXPECT_EQ(steppedNumber("0001", -1), std::nullopt);
    EXPECT_EQ(steppedNumber("12a", 1), std::nullopt);
    EXPECT_EQ(steppedNumber("", 1), std::nullopt);
}

TEST(ItemDateCheck, WantsADayAndAMonthOnEveryLineWithAProductOrAnAmount) {
    ElectronicInvoice inv;
    // The values go in by position: month, day and product come first, and the amount the check
    // looks at is the eighth.
    inv.lines[0] = {"03", "05", "a", "", "", 1, 1, 1, 0};
    inv.lines[1] = {"", "", "", "", "", 0, 0, 0, 0};      // empty: passes
    inv.lines[2] = {"03", " ", "c", "", "", 0, 0, 0, 0};  // blanks count as a day
    EXPECT_EQ(lineDateProblem(inv).line, -1);
    inv.lines[3] = {"", "07", "", "", "", 0, 0, 5, 0};  // an amount, a day, no month
    LineDateProblem p = lineDateProblem(inv);
    // The line is an index from 0, while the message counts from 1: index 3 is told as 품목4.
    EXPECT_EQ(p.line, 3);
    EXPECT_TRUE(p.month);
    EXPECT_EQ(p.message, "품목4에 날짜를 입력하시오.");
    inv.lines[1].product = "b";  // a product, no day: the first offending line is told
    p = lineDateProblem(inv);
    EXPECT_EQ(p.line, 1);
    // This row lacks both the day and the month; the day is told first, so the month flag stays
    // false.
    EXPECT_FALSE(p.month);
    EXPECT_EQ(p.message, "품목2에 날짜를 입력하시오.");
}

}  // namespace

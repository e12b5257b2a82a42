// The form model of the paper invoices without widgets: line amounts, totals and boxes, the bulk
// item, the line dates, the opening modes, the deal lines an opener hands over with their
// notices, se_bring, and the checks before a save.

#include <gtest/gtest.h>

#include <QMap>

#include "invoices/InvoiceLines.h"
#include "invoices/InvoiceModel.h"
#include "invoices/InvoiceNumbering.h"
#include "support/TestData.h"

namespace {

using invoices::InvoiceKind;
using invoices::InvoiceModel;
using invoices::VatHandling;
using money::Decimal3;
using money::Won;

// The text has to be a number Decimal3 can read, because the optional is dereferenced without a
// check. The literals in the case tables below keep to this.
Decimal3 decimalOf(const char* text) {
    return *Decimal3::parse(QString::fromLatin1(text));
}

// The boxes from the left, "_" for an empty one.
QString boxText(const QStringList& cells) {
    QString s;
    // The cells are held from the right, with the last digit at index 0, so the walk runs from the
    // highest index down. For 1234500 in ten boxes the three empty cells come out first, giving
    // "___1234500".
    for (int k = cells.size() - 1; k >= 0; --k)
        s += cells[k].isEmpty() ? QStringLiteral("_") : cells[k];
    return s;
}

// A model whose proposer hands out the next number of each month from a counter table.
struct Counter {
    // Month volume such as "2403" to the last number used in it. A month that is absent reads as
    // 0, so its first proposal is 0001.
    QMap<QString, int> last;
    std::optional<QString> operator()(const QString& volume) const {
        const int n = last.value(volume) + 1;
        // Four digits are all a number has, so a month whose last number is 9999 gets no proposal
        // instead of a fifth digit.
        if (n > 9999) return std::nullopt;
        return QString::number(n).rightJustified(4, u'0');
    }
};

// The default counter stands at 41 for March 2024, so a new invoice of that month is offered 0042.
// The model gets a copy and a proposal does not advance it: asking twice gives the same number
// until a test sets another proposer.
InvoiceModel model(InvoiceKind kind, Counter c = {{{"2403", 41}}}) {
    InvoiceModel m(kind);
    m.proposer = c;
    return m;
}

using invoicetest::dealLine;

// The kinds for which the opening test puts a deal number into the request. "E" and an empty kind
// go in with cs_no 0.
bool isGoodsKind(const QString& k) {
    return k == u"A" || k == u"B" || k == u"C" || k == u"D";
}

// Runs one line through calcLine and applyAmount under each handling. Tax lines round half away
// from zero, exempt lines half to even, and the two forms also differ in what a zero quantity does
// to an amount already typed.
TEST(InvoiceModel, LineAmountsFromQuantityAndPrice) {
    struct Case {
        const char* what;
        InvoiceKind kind;
        VatHandling handling;
        bool zeroRated;
        const char *su, *dan;
        qint64 typedSupply;  // what the line held before
        qint64 supply, vat;
    };
    // Under 포함 the product is the total and is split: 3 x 333.5 = 1000.5 rounds to 1001, which
    // gives 910 and 91. Under 별도 the VAT comes on top: 1005 gives 100.5, so 101. zeroRated wins
    // over the handling: 2.5 x 1001 = 2502.5 becomes 2503 with no VAT. Exempt takes 2.5 to 2 and
    // 3.5 to 4.
    const Case cases[] = {
        {"포함", InvoiceKind::Tax, VatHandling::Included, false, "1", "1000", 0, 909, 91},
        {"포함 at .5", InvoiceKind::Tax, VatHandling::Included, false, "3", "333.5", 0, 910, 91},
        {"별도 VAT away from zero", InvoiceKind::Tax, VatHandling::Separate, false, "1", "1005", 0,
         1005, 101},
        {"별도 return", InvoiceKind::Tax, VatHandling::Separate, false, "-1", "1005", 0, -1005,
         -101},
        {"영세율 rounds its product", InvoiceKind::Tax, VatHandling::Included, true, "2.5", "1001",
         0, 2503, 0},
        {"a zero quantity clears a typed amount", InvoiceKind::Tax, VatHandling::Included, false,
         "0", "1000", 10000, 0, 0},
        {"no handling chosen leaves the line", InvoiceKind::Tax, VatHandling::None, false, "2",
         "1000", 777, 777, 0},
        {"exempt half to even", InvoiceKind::Exempt, VatHandling::None, false, "5", "0.5", 0, 2, 0},
        {"exempt 7 x 0.5", InvoiceKind::Exempt, VatHandling::None, false, "7", "0.5", 0, 4, 0},
        {"exempt return", InvoiceKind::Exempt, VatHandling::None, false, "-5", "0.5", 0, -2, 0},
        {"exempt zero quantity keeps a typed amount", InvoiceKind::Exempt, VatHandling::None, false,
         "0", "0.5", 10000, 10000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InvoiceModel m(c.kind);
        m.vatHandling = c.handling;
        m.zeroRated = c.zeroRated;
        m.lines[1].su = decimalOf(c.su);
        m.lines[1].dan = decimalOf(c.dan);
        // Set before calcLine so that the cases can tell overwriting from leaving alone. A zero
        // quantity turns 10000 into 0 on the tax form but keeps it on the exempt form, and a tax
        // line with no handling chosen keeps its 777.
        m.lines[1].supply = Won(c.typedSupply);
        m.calcLine(1);
        m.applyAmount();
        EXPECT_EQ(m.lines[1].supply.value(), c.supply);
        EXPECT_EQ(m.lines[1].vat.value(), c.vat);
        // The other lines are zero, so the invoice total has to equal this one line's supply plus
        // VAT.
        EXPECT_EQ(m.handsum.value(), c.supply + c.vat);
    }
}

TEST(InvoiceModel, TotalsAndBoxesFollowTheLines) {
    InvoiceModel m(InvoiceKind::Tax);
    // The first and the last line are filled with a gap between them, so a sum that stopped at the
    // first empty line would miss 234500 and 23450.
    m.lines[0].supply = Won(1000000);
    m.lines[0].vat = Won(100000);
    m.lines[3].supply = Won(234500);
    m.lines[3].vat = Won(23450);
    m.applyAmount();
    EXPECT_EQ(m.handgum.value(), 1234500);
    EXPECT_EQ(m.handvat.value(), 123450);
    EXPECT_EQ(m.handsum.value(), 1357950);
    // Supply has ten boxes and VAT nine. 1234500 fills seven of the ten, which leaves three blank,
    // and blankCount holds that 3 as text.
    EXPECT_EQ(boxText(m.cells.supply), "___1234500");
    EXPECT_EQ(m.cells.blankCount, "3");
    EXPECT_EQ(boxText(m.cells.vat), "___123450");
    EXPECT_TRUE(m.cellsWarning.isEmpty());
    // Too long for the boxes: no figure of the earlier total is left, and the user is told.
    m.lines[0].supply = Won(10000000000);
    // The sum is now 10000234500, eleven digits for ten boxes. The boxes and the blank count are
    // emptied together, so the form cannot show a cut-off figure or a stale one.
    m.applyAmount();
    EXPECT_EQ(boxText(m.cells.supply), "__________");
    EXPECT_EQ(m.cells.blankCount, "");
    EXPECT_FALSE(m.cellsWarning.isEmpty());
    // Name, date and bun2 are filled in so that a gap in one of them does not explain the refusal
    // below. The total that does not fit is what has to hold the invoice back.
    m.name = QStringLiteral("가나");
    m.date = QStringLiteral("2024-03-05");
    m.bun2 = QStringLiteral("0042");
    EXPECT_FALSE(m.completionCheck().isEmpty());
}

// The four payment boxes together never exceed the invoice's total unsaid; up to it (a part
// left unpaid, nothing typed) they say nothing.
TEST(InvoiceModel, PaymentsOverTheTotalAreTold) {
    struct Case {
        const char* what;
        qint64 money, check, bill, uncollect;
        const char* told;  // nullptr: nothing
    };
    // The invoice total is 9000 + 900 = 9900 in each case. 5000 + 1000 + 900 + 3000 reaches it
    // exactly and stays silent; with 3001 the sum is 9901 and the notice names both figures. The
    // last case adds four thirteen-digit amounts to 39,999,999,999,996, which needs a 64-bit sum.
    const Case cases[] = {
        {"nothing typed", 0, 0, 0, 0, nullptr},
        {"cash of the whole total", 9900, 0, 0, 0, nullptr},
        {"split up to the total", 5000, 1000, 900, 3000, nullptr},
        {"part unpaid", 1000, 0, 0, 0, nullptr},
        {"ten digits of cash", 9999999999, 0, 0, 0, "합 9,999,999,999원이 합계금액 9,900원보다"},
        {"one won over, split", 5000, 1000, 900, 3001, "합 9,901원이 합계금액 9,900원보다"},
        {"four of the widest figures", 9999999999999, 9999999999999, 9999999999999, 9999999999999,
         "합 39,999,999,999,996원이"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InvoiceModel m(InvoiceKind::Tax);
        m.lines[0].supply = Won(9000);
        m.lines[0].vat = Won(900);
        // Works out the 9,900 total that the payments are held against, so it comes before
        // paymentsNotice.
        m.applyAmount();
        m.money = Won(c.money);
        m.moneyCheck = Won(c.check);
        m.bill = Won(c.bill);
        m.uncollect = Won(c.uncollect);
        const QString notice = m.paymentsNotice();
        if (!c.told) {
            EXPECT_TRUE(notice.isEmpty()) << notice.toStdString();
        } else {
            // Only the part with the figures is compared, so the rest of the sentence may be
            // reworded without breaking the cases.
            EXPECT_TRUE(notice.contains(QString::fromUtf8(c.told))) << notice.toStdString();
        }
    }
}

// applyBulk turns one item name and one amount into a whole invoice: it clears the lines, fills
// the first one, dates it from the invoice and brings the totals up to date.
TEST(InvoiceModel, BulkItemIsOneLineOfTheInvoicesDate) {
    // The amount is 11000 throughout. 포함 splits it into 10000 and 1000, 별도 adds 1100 on top for a
    // total of 12100, and 영세율 takes it whole without VAT even though the handling says Included.
    // On the tax form no handling means no amount, while the exempt form needs none.
    const struct {
        const char* what;
        InvoiceKind kind;
        VatHandling handling;
        bool zeroRated;
        qint64 supply, vat;
    } cases[] = {
        {"포함", InvoiceKind::Tax, VatHandling::Included, false, 10000, 1000},
        {"별도", InvoiceKind::Tax, VatHandling::Separate, false, 11000, 1100},
        {"영세율", InvoiceKind::Tax, VatHandling::Included, true, 11000, 0},
        {"no handling chosen", InvoiceKind::Tax, VatHandling::None, false, 0, 0},
        {"exempt takes it whole", InvoiceKind::Exempt, VatHandling::None, false, 11000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        InvoiceModel m(c.kind);
        m.date = QStringLiteral("2024-03-31");
        m.vatHandling = c.handling;
        m.zeroRated = c.zeroRated;
        // A leftover on the third line, to show that the bulk item replaces the lines and does not
        // merely write over the first.
        m.lines[2].product = QStringLiteral("남은 줄");
        m.bulkItem = QStringLiteral("사무용품");
        m.bulkAmount = Won(11000);
        m.applyBulk();
        EXPECT_EQ(m.lines[0].wol, "03");
        EXPECT_EQ(m.lines[0].il, "31");
        EXPECT_EQ(m.lines[0].product, QStringLiteral("사무용품"));
        // The quantity stays zero because the amount goes straight into supply and VAT. Running
        // calcLine on such a tax line with a handling chosen would clear the amount, as the zero
        // quantity case above shows.
        EXPECT_EQ(m.lines[0].su, Decimal3());
        EXPECT_EQ(m.lines[0].supply.value(), c.supply);
        EXPECT_EQ(m.lines[0].vat.value(), c.vat);
        EXPECT_EQ(m.lines[2].product, QString());
        // The test does not call applyAmount, so this holds only if applyBulk refreshes the totals
        // itself.
        EXPECT_EQ(m.handsum.value(), c.supply + c.vat);
    }
}

// Month and day are treated as separate cells: each one that holds something takes the invoice's
// value, and an empty one stays empty.
TEST(InvoiceModel, UnifyingLineDatesFillsOnlyFilledCells) {
    InvoiceModel m(InvoiceKind::Exempt);
    m.date = QStringLiteral("2024-04-01");
    // Three states side by side: both cells filled, only the month filled, and nothing filled.
    m.lines[0].wol = QStringLiteral("03");
    m.lines[0].il = QStringLiteral("31");
    m.lines[1].wol = QStringLiteral("03");
    m.unifyLineDates();
    EXPECT_EQ(m.lines[0].wol + m.lines[0].il, "0401");
    // The bar keeps the two cells apart, so "04|" proves that the month was changed and the empty
    // day was not given 01.
    EXPECT_EQ(m.lines[1].wol + u'|' + m.lines[1].il, "04|");
    EXPECT_EQ(m.lines[2].wol + m.lines[2].il, "");
}

// open() decides from frm, click and goodsKind where the date, number, counterpart and direction
// come from. The test gives each source its own values, so an expected value also tells which
// source was used.
TEST(InvoiceModel, OpeningModes) {
    deal::CustomerBlock block;
    block.nick = QStringLiteral("가나");
    block.name = QStringLiteral("가나상사");
    block.saupcode = QStringLiteral("123-45-67890");
    block.daepyo = QStringLiteral("홍길동");
    block.add1 = QStringLiteral("서울");
    block.uptae = QStringLiteral("도매");
    block.jongmok = QStringLiteral("문구");
    // The stored invoice differs from the customer block in name and 사업자 number, and from the
    // request in date. It is a purchase too, so a re-issue that copied more than the counterpart
    // would show up.
    invoices::InvoiceDraft stored;
    stored.editNo = 7;
    stored.date = QStringLiteral("2024-02-10");
    stored.bun1 = QStringLiteral("2402");
    stored.bun2 = QStringLiteral("0013");
    stored.purchase = true;
    stored.saup = QStringLiteral("987-65-43210");
    stored.name = QStringLiteral("저장상사");
    stored.bigo = QStringLiteral("메모");
    stored.supply = 1000;
    stored.vat = 100;
    stored.yc = QStringLiteral("c");
    stored.lines = {invoices::InvoiceLineDraft{"02", "10", "볼펜", "", "", decimalOf("1"),
                                               decimalOf("1000"), Won(1000), Won(100)}};
    struct Case {
        const char* what;
        QString frm, click, goodsKind;
        // The number is bun1 and bun2 joined by a dash, so a bare "-" means that neither was
        // filled.
        QString date, number;
        bool gubunEnabled, purchase;
        QList<int> taxList;
        QString name, saup;
        bool editing;
    };
    // Three dates are in play: 03-20 in the request, 03-05 passed to open() and 02-10 in the
    // stored invoice. The deal form uses the first, the ledgers and new list invoices the second,
    // an edit the third. B and C make a purchase, A and D a sale; these four lock the choice and
    // hand over deal 55, while E or no kind leaves the choice open with no deal.
    const Case cases[] = {
        {"list, new",
         "TaxManagement",
         "button",
         "",
         "2024-03-05",
         "2403-0042",
         true,
         false,
         {},
         "",
         "",
         false},
        {"list, edit: as stored",
         "TaxManagement",
         "grid",
         "",
         "2024-02-10",
         "2402-0013",
         false,
         true,
         {},
         "저장상사",
         "987-65-43210",
         true},
        {"list, re-issue: the counterpart only",
         "TaxManagement",
         "renew",
         "",
         "2024-03-05",
         "2403-0042",
         true,
         false,
         {},
         "저장상사",
         "987-65-43210",
         false},
        {"deal form, sale",
         "Deal",
         "button",
         "A",
         "2024-03-20",
         "2403-0042",
         false,
         false,
         {55},
         "가나상사",
         "123-45-67890",
         false},
        {"deal form, return out",
         "Deal",
         "button",
         "C",
         "2024-03-20",
         "2403-0042",
         false,
         true,
         {55},
         "가나상사",
         "123-45-67890",
         false},
        {"deal form, return in",
         "Deal",
         "button",
         "D",
         "2024-03-20",
         "2403-0042",
         false,
         false,
         {55},
         "가나상사",
         "123-45-67890",
         false},
        {"customer ledger, purchase",
         "DealManagement",
         "",
         "B",
         "2024-03-05",
         "2403-0042",
         false,
         true,
         {55},
         "가나상사",
         "123-45-67890",
         false},
        {"customer ledger, a collection",
         "DealManagement",
         "",
         "E",
         "2024-03-05",
         "2403-0042",
         true,
         false,
         {},
         "가나상사",
         "123-45-67890",
         false},
        {"period ledger, no row",
         "PeriodManagement",
         "",
         "",
         "2024-03-05",
         "2403-0042",
         true,
         false,
         {},
         "가나상사",
         "123-45-67890",
         false},
        {"unknown opener", "main", "", "", "", "-", true, false, {}, "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InvoiceModel m = model(InvoiceKind::Tax);
        // Only key 7 is found. The lambda holds stored by reference, which is sound because the
        // model lives and dies inside the loop.
        m.loader = [&](InvoiceKind, int key) -> std::optional<invoices::InvoiceDraft> {
            if (key != 7) return std::nullopt;
            return stored;
        };
        invoice::InvoiceOpenRequest r;
        r.frm = c.frm;
        r.click = c.click;
        r.goodsKind = c.goodsKind;
        r.date = QStringLiteral("2024-03-20");
        // Only a goods deal has a deal number to cover, so the other openers send 0 and the cover
        // has to stay empty.
        r.cs_no = isGoodsKind(c.goodsKind) ? 55 : 0;
        r.cu_no = 3;
        r.customer = block;
        // Sent in every case, not only for edit and re-issue, so the other cases also show that an
        // invoice number alone does not load the stored invoice.
        r.invoice_no = 7;
        m.open(r, QStringLiteral("2024-03-05"), QStringLiteral("LIST"));
        EXPECT_EQ(m.date, c.date);
        EXPECT_EQ(m.bun1 + u'-' + m.bun2, c.number);
        EXPECT_EQ(m.gubunEnabled, c.gubunEnabled);
        EXPECT_EQ(m.purchase, c.purchase);
        EXPECT_EQ(m.cover.headers, c.taxList);
        EXPECT_EQ(m.name, c.name);
        EXPECT_EQ(InvoiceModel::saupText(m.saupBoxes), c.saup);
        EXPECT_EQ(m.editing, c.editing);
        // The kind of invoice can be changed until a stored one is being edited.
        EXPECT_EQ(m.kindEnabled, !c.editing);
        if (c.editing) {
            EXPECT_EQ(m.lines[0].product, QStringLiteral("볼펜"));
            EXPECT_EQ(m.handsum.value(), 1100);
            EXPECT_EQ(m.memo, QStringLiteral("메모"));
            EXPECT_EQ(m.yc, "c");
            // The request carried customer 3, but an edit does not take it over: the stored
            // counterpart stands without a customer number.
            EXPECT_EQ(m.cu_no, 0);
        }
    }
}

// gather() takes the deal lines that fit the form, leaves the others and returns a notice about
// both. The notice is compared whole, line breaks included, since its parts keep their places even
// when they are empty.
TEST(InvoiceModel, DealLinesTakenWithTheirNotices) {
    // Two taxed and two exempt lines in turn. The tax form should take 11000 + 2200 = 13200 and
    // the exempt form 30000 + 20000 = 50000, so the total shows which lines were picked.
    const QList<invoice::InvoiceLine> mixed{
        dealLine("O", "볼펜", 2, 5000, 10000, 1000), dealLine("N", "쌀", 1, 30000, 30000, 0),
        dealLine("O", "연필", 1, 2000, 2000, 200), dealLine("N", "콩", 1, 20000, 20000, 0)};
    const QList<invoice::InvoiceLine> noneOnly{dealLine("E", "상품권", 1, 1000, 1000, 0)};
    const QList<invoice::InvoiceLine> withNone{dealLine("N", "쌀", 1, 30000, 30000, 0),
                                               dealLine("E", "상품권", 1, 1000, 1000, 0)};
    const QList<invoice::InvoiceLine> taxedAndZero{dealLine("O", "볼펜", 2, 5000, 10000, 1000),
                                                   dealLine("Z", "V벨트", 1, 39200, 39200, 0)};
    const QString taxTaken = QStringLiteral("[과세(포함, 별도)]제품 거래만 표시 됩니다.");
    const QString zeroLeft = QStringLiteral(
        "[영세율]제품 거래는 [세금계산서]창 상단 [영세율]을 선택하신뒤 [거래 불러오기]를 "
        "사용하여 발행하십시오.");
    const QString taxRefused =
        QStringLiteral("[ 면세 ]제품 거래는 [계산서]창으로 이동하여 발행십시오.");
    const QString none =
        QStringLiteral("[ 없음 ]제품 거래는 세금계산서나 계산서를 발행할 수 없습니다.");
    const QString noneFromDeal =
        QStringLiteral("[ 없음 ]제품은 세금계산서나 계산서를 발행할 수 없습니다.");
    const QString exemptTaken = QStringLiteral("[ 면세 ]제품 거래만 표시 됩니다.");
    const QString exemptRefused =
        QStringLiteral("[과세(포함, 별도), 영세율]제품 거래는 [세금계산서]에서 발행하십시오.");
    struct Case {
        const char* what;
        InvoiceKind kind;
        QList<invoice::InvoiceLine> source;
        bool fromDealForm;
        QString notice;
        int lines;
        qint64 total;
    };
    // A part with nothing to say still leaves its line break, which is why the E only case starts
    // with two of them. The 영세율 part adds a line of its own before the exempt one. On the exempt
    // form a ledger puts the refusal first and the deal form puts the taken part first, and the
    // two word the 없음 part differently. Exempt lines alone give no notice at all.
    const Case cases[] = {
        {"tax: two O taken, N named", InvoiceKind::Tax, mixed, true,
         taxTaken + u'\n' + taxRefused + u'\n', 2, 13200},
        {"tax: E only", InvoiceKind::Tax, noneOnly, true, u'\n' + QString() + u'\n' + none, 0, 0},
        {"tax: O taken, Z left for the 영세율 form", InvoiceKind::Tax, taxedAndZero, true,
         taxTaken + u'\n' + zeroLeft + u'\n' + u'\n', 1, 11000},
        {"exempt from a ledger", InvoiceKind::Exempt, mixed, false,
         exemptRefused + u'\n' + exemptTaken + u'\n', 2, 50000},
        {"exempt from the deal form", InvoiceKind::Exempt, mixed, true,
         exemptTaken + u'\n' + exemptRefused + u'\n', 2, 50000},
        {"exempt: all N, no notice", InvoiceKind::Exempt, {mixed[1], mixed[3]}, true, "", 2, 50000},
        {"exempt: E from a ledger", InvoiceKind::Exempt, withNone, false,
         u'\n' + exemptTaken + u'\n' + none, 1, 30000},
        {"exempt: E from the deal form", InvoiceKind::Exempt, withNone, true,
         exemptTaken + u'\n' + u'\n' + noneFromDeal, 1, 30000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InvoiceModel m = model(c.kind);
        m.date = QStringLiteral("2024-03-20");
        EXPECT_EQ(m.gather(c.source, c.fromDealForm, QStringLiteral("LIST")), c.notice);
        int filled = 0;
        for (const auto& l : m.lines) filled += l.product.isEmpty() ? 0 : 1;
        EXPECT_EQ(filled, c.lines);
        EXPECT_EQ(m.handsum.value(), c.total);
        // With no line taken there is no date to look at; the E only case ends here.
        if (c.lines > 0) {
            EXPECT_EQ(m.lines[0].wol + m.lines[0].il,
                      "0320");  // the invoice's date, not the deal's
        }
    }
}

// LIST gives each deal line a line of its own as long as they fit the four lines, while "..외"
// folds them into one as soon as there is more than one. Five lines do not fit, so LIST folds them
// as well.
TEST(InvoiceModel, BringModesForOneThreeAndFiveLines) {
    struct Case {
        InvoiceKind kind;
        QString bring;
        int source;
        QStringList products;  // the four lines' items
        qint64 firstSupply;
    };
    // The deal lines are worth 1000, 2000, 3000 and so on. Three folded give 6000 and "외2", five
    // give 15000 and "외4": the count names the lines besides the first. Unfolded, the first line
    // keeps its own 1000.
    const Case cases[] = {
        {InvoiceKind::Tax, "LIST", 1, {"품0", "", "", ""}, 1000},
        {InvoiceKind::Tax, "LIST", 3, {"품0", "품1", "품2", ""}, 1000},
        {InvoiceKind::Tax, "LIST", 5, {"품0 외4", "", "", ""}, 15000},
        {InvoiceKind::Tax, "..외", 1, {"품0", "", "", ""}, 1000},
        {InvoiceKind::Tax, "..외", 3, {"품0 외2", "", "", ""}, 6000},
        {InvoiceKind::Tax, "..외", 5, {"품0 외4", "", "", ""}, 15000},
        {InvoiceKind::Exempt, "LIST", 1, {"품0", "", "", ""}, 1000},
        {InvoiceKind::Exempt, "LIST", 3, {"품0", "품1", "품2", ""}, 1000},
        {InvoiceKind::Exempt, "LIST", 5, {"품0 외4", "", "", ""}, 15000},
        {InvoiceKind::Exempt, "..외", 1, {"품0", "", "", ""}, 1000},
        {InvoiceKind::Exempt, "..외", 3, {"품0 외2", "", "", ""}, 6000},
        {InvoiceKind::Exempt, "..외", 5, {"품0 외4", "", "", ""}, 15000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.kind == InvoiceKind::Tax ? "tax " : "exempt ")
                                        << c.bring.toStdString() << ' ' << c.source);
        InvoiceModel m = model(c.kind);
        m.date = QStringLiteral("2024-03-20");
        QList<invoice::InvoiceLine> source;
        for (int i = 0; i < c.source; ++i)
            source << dealLine(c.kind == InvoiceKind::Tax ? "I" : "N",
                               QStringLiteral("품%1").arg(i), i + 1, 1000, 1000 * (i + 1), 0);
        EXPECT_EQ(m.gather(source, true, c.bring), QString());
        QStringList products;
        for (const auto& l : m.lines) products << l.product;
        EXPECT_EQ(products, c.products);
        EXPECT_EQ(m.lines[0].supply.value(), c.firstSupply);
        // The leading space matters: it is part of the suffix that folding adds to the first
        // product's name.
        const bool summary = c.products[0].contains(QStringLiteral(" 외"));
        // A folded line has no quantity, since one number cannot stand for different products.
        // Unfolded, the first deal line has a quantity of 1.
        EXPECT_EQ(m.lines[0].su, summary ? Decimal3() : decimalOf("1"));
        // A line that sums several carries no single line's 규격.
        EXPECT_EQ(m.lines[0].gukuk, summary ? QString() : QStringLiteral("규격"));
    }
}

// On the tax form applyCustomer ends an edit: the stored invoice is left alone and the form goes
// on as a new one. The number must change with it, or the new invoice would carry the stored one's
// 0013.
TEST(InvoiceModel, ACustomerChosenInAnEditMakesANewInvoiceWithANumberOfItsOwn) {
    InvoiceModel m = model(InvoiceKind::Tax);
    m.editing = true;
    m.editNo = 7;
    m.date = QStringLiteral("2024-03-01");
    m.bun1 = QStringLiteral("2403");
    m.bun2 = QStringLiteral("0013");  // the stored invoice's number
    // The ten digits go in without dashes and saupText below gives them back as 123-45-67890, so
    // both spellings fill the same boxes.
    m.applyCustomer(3, QStringLiteral("가나"), InvoiceModel::saupBoxesOf("1234567890"),
                    QStringLiteral("가나상사"), "", "", "", "", "");
    EXPECT_FALSE(m.editing);
    // Checked on the draft because that is what the form hands on. With the 7 still in it, the
    // draft would name the stored invoice.
    EXPECT_EQ(m.draft().editNo, 0);
    EXPECT_EQ(m.bun2, "0042");
    EXPECT_EQ(InvoiceModel::saupText(m.saupBoxes), "123-45-67890");
    // The exempt form keeps its mode.
    InvoiceModel e = model(InvoiceKind::Exempt);
    // The same start on the exempt form, where choosing a customer only changes the counterpart:
    // the edit goes on and the number stays.
    e.editing = true;
    e.editNo = 7;
    e.bun2 = QStringLiteral("0013");
    e.applyCustomer(3, QStringLiteral("가나"), {}, QStringLiteral("가나상사"), "", "", "", "", "");
    EXPECT_TRUE(e.editing);
    EXPECT_EQ(e.bun2, "0013");
}

// setDate derives the month volume from the date and asks the proposer for that month's next
// number, unless a stored invoice is being edited.
TEST(InvoiceModel, DateChangesProposeTheMonthsNumberOnlyForANewInvoice) {
    // March stands at 41, April is absent and May is used up, which gives the three outcomes 0042,
    // 0001 and no number.
    InvoiceModel m = model(InvoiceKind::Tax, Counter{{{"2403", 41}, {"2405", 9999}}});
    m.setDate(QStringLiteral("2024-03-31"));
    EXPECT_EQ(m.bun1 + m.bun2, "24030042");
    m.setDate(QStringLiteral("2024-04-01"));
    EXPECT_EQ(m.bun1 + m.bun2, "24040001");
    m.setDate(QStringLiteral("2024-05-02"));
    // The number is emptied and not left at April's 0001, which would otherwise stand under a May
    // date. The notice names the month that is full.
    EXPECT_EQ(m.bun2, "");
    EXPECT_TRUE(m.numberNotice.contains(QStringLiteral("2405")));
    m.editing = true;
    m.bun1 = QStringLiteral("2402");
    m.bun2 = QStringLiteral("0013");
    // An edit keeps its volume as well as its number: the April date leaves 2402 and 0013 as they
    // are.
    m.setDate(QStringLiteral("2024-04-01"));
    EXPECT_EQ(m.bun1 + m.bun2, "24020013");
}

// Starts from an invoice that passes the check and spoils one thing in each case, so the message
// can be put down to that one change. Both kinds of form must answer alike.
TEST(InvoiceModel, CompletionNeedsNameAmountDateAndNumber) {
    const QString nothing = QStringLiteral(
        "발행할 거래처나 제품이 입력되지 않았습니다. 거래처나 제품을 입력하고 출력하십시오.");
    struct Case {
        const char* what;
        std::function<void(InvoiceModel&)> change;
        QString message;
    };
    // A name of blanks counts as no name. A missing name and missing amounts share one message,
    // while the date and the number have their own. The ready case proves the starting point,
    // without which the others would mean little.
    const Case cases[] = {
        {"ready", [](InvoiceModel&) {}, ""},
        {"no name", [](InvoiceModel& m) { m.name = QStringLiteral("  "); }, nothing},
        {"no amount worked out", [](InvoiceModel& m) { m.clearLines(); }, nothing},
        {"no date", [](InvoiceModel& m) { m.date.clear(); },
         "작성일자가 올바르지 않습니다. 작성일자를 입력하시오."},
        {"no number left",
         [](InvoiceModel& m) {
             m.proposer = [](const QString&) { return std::optional<QString>(); };
             // The proposer is asked when the date is set, so swapping it is not enough. The new
             // date stays in March, and the 0042 proposed before gives way to no number.
             m.setDate(QStringLiteral("2024-03-06"));
         },
         invoices::InvoiceNumbering::noNumberLeftMessage("2403")},
    };
    for (InvoiceKind kind : {InvoiceKind::Tax, InvoiceKind::Exempt})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            InvoiceModel m = model(kind);
            // Fills in the date and, through the counter, the number 0042 in one step.
            m.setDate(QStringLiteral("2024-03-05"));
            m.name = QStringLiteral("가나상사");
            m.applyAmount();  // zero totals are worked-out amounts
            c.change(m);
            EXPECT_EQ(m.completionCheck(), c.message);
        }
}

// Follows an invoice from the filled form to the draft and on to the next one for the same
// counterpart, checking what is carried over and what is dropped.
TEST(InvoiceModel, DraftAndContinuingWithTheNextInvoice) {
    InvoiceModel m = model(InvoiceKind::Tax);
    m.setDate(QStringLiteral("2024-03-05"));
    m.name = QStringLiteral("가나상사");
    m.saupBoxes = InvoiceModel::saupBoxesOf(QStringLiteral("123-45-67890"));
    m.cover.headers = {55};
    // Not in ascending order on purpose of the comparison below: the draft has to pass the deal
    // lines on as 7, 5 and not sort them.
    m.cover.lines = {7, 5};
    m.vatHandling = VatHandling::Included;
    m.lines[0].su = decimalOf("3");
    m.lines[0].dan = decimalOf("333.5");
    // 3 x 333.5 = 1000.5 rounds to 1001 under 포함 and splits into 910 and 91, the figures expected
    // in the draft's header.
    m.calcLine(0);
    m.applyAmount();
    m.uncollect = Won(1001);
    const invoices::InvoiceDraft d = m.draft();
    EXPECT_EQ(d.saup, "123-45-67890");
    EXPECT_EQ(d.supply, 910);
    EXPECT_EQ(d.vat, 91);
    EXPECT_EQ(d.bun1 + d.bun2, "24030042");
    EXPECT_EQ(d.deals, QList<int>{55});
    EXPECT_EQ(d.dealLines, (QList<int>{7, 5}));
    EXPECT_EQ(d.uncollect, 1001);
    // The draft always has the form's four lines, and an unused one goes along empty, so the size
    // does not tell how many were filled.
    EXPECT_EQ(d.lines.size(), 4);
    EXPECT_TRUE(d.lines[1].isEmpty());

    // Stands for the counter after a save that used 0042. The model asks again when it continues
    // and gets 0043.
    m.proposer = Counter{{{"2403", 42}}};
    m.continueAfterSave();
    EXPECT_EQ(m.bun2, "0043");
    EXPECT_TRUE(m.cover.empty());
    EXPECT_EQ(m.name, QStringLiteral("가나상사"));
    EXPECT_EQ(m.handsum, Won());
    // The total of zero above does not settle this, since a worked-out zero passes the check. The
    // amounts have to count as not worked out, so that the same form cannot be saved again at
    // once.
    EXPECT_FALSE(m.completionCheck().isEmpty());
}

// Changing the kind drops the lines, the totals and the boxes and asks for a number anew.
TEST(InvoiceModel, ChoosingTheKindStartsAFreshInvoice) {
    InvoiceModel m = model(InvoiceKind::Tax);
    m.setDate(QStringLiteral("2024-03-05"));
    m.lines[0].product = QStringLiteral("볼펜");
    m.lines[0].supply = Won(100);
    m.applyAmount();
    // Moved on from 41 so that a fresh proposal, 0051, can be told from the 0042 the form already
    // held.
    m.proposer = Counter{{{"2403", 50}}};
    m.chooseKind(true);
    EXPECT_TRUE(m.zeroRated);
    EXPECT_EQ(m.bun2, "0051");
    EXPECT_EQ(m.lines[0].product, QString());
    EXPECT_EQ(boxText(m.cells.supply), "__________");
}

}  // namespace

// The deal-line picker: which goods lines it lists for a target, the totals of the ticked lines,
// and what a carry writes into an invoice form by the carry mode and the number of lines.

#include <gtest/gtest.h>

#include "common/data/dbmdl.h"
#include "invoices/DealLinePicker.h"
#include "platform/db/Rows.h"
#include "support/TestData.h"

namespace {

using invoices::DealLinePicker;
using invoices::DealPickRow;
using invoices::InvoiceKind;
using invoices::PickVatClass;
using money::Won;

// The index i shows in the day, the names and the line number, so a test can tell which row
// reached the result: row 3 is dated 2024-02-13, named 품목3 and numbered 103. The amounts are the
// same in every row, which makes the sums plain multiples: three ticked rows come to 3000 supply,
// 300 VAT and 3300 total. The tick is left at its default, and the carry tests below count on that
// being ticked.
DealPickRow row(int i, int deal) {
    DealPickRow r;
    r.date = QStringLiteral("2024-02-%1").arg(10 + i);
    r.product = QStringLiteral("품목%1").arg(i);
    r.gukuk = QStringLiteral("규격%1").arg(i);
    r.su = 2;
    r.dan = 500;
    r.supply = 1000;
    r.vat = 100;
    r.total = 1100;
    r.deal = deal;
    r.line = 100 + i;
    return r;
}

// The deal numbers repeat and are out of order on purpose, so that the expected headers prove
// duplicates are merged and sorted: five rows of deals 30, 10, 30, 20, 10 must give 10, 20, 30. n
// may be 0, which gives an empty list, but not above 5, the length of the array.
QList<DealPickRow> rows(int n) {
    QList<DealPickRow> out;
    const int deals[] = {30, 10, 30, 20, 10};
    for (int i = 1; i <= n; ++i) out << row(i, deals[i - 1]);
    return out;
}

TEST(DealLinePicker, CarryByModeAndNumberOfLines) {
    // A summed line takes the date handed to the carry, 2024-03-31, hence "03" and "31", while
    // LIST keeps the deal's own date, 2024-02-11 for row 1. The number after 외 counts the rows
    // beyond the first, so three rows give 외2, and a sum of several shows quantity 0. With a
    // single row both modes keep its 규격 and quantity 2.
    const struct {
        const char* bring;
        int n;
        int lines;
        QString product1, gukuk1, wol1, il1, su1;
        qint64 amount1;
        QList<int> deals;
    } cases[] = {
        // A line that sums several carries no single line's 규격.
        {"..외", 1, 1, "품목1", "규격1", "03", "31", "2", 1000, {30}},
        {"..외", 3, 1, "품목1 외2", "", "03", "31", "0", 3000, {10, 30}},
        {"..외", 5, 1, "품목1 외4", "", "03", "31", "0", 5000, {10, 20, 30}},
        {"LIST", 1, 1, "품목1", "규격1", "02", "11", "2", 1000, {30}},
        {"LIST", 3, 3, "품목1", "규격1", "02", "11", "2", 1000, {10, 30}},
        {"", 5, 1, "품목1 외4", "", "03", "31", "0", 5000, {10, 20, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.bring) + " " + std::to_string(c.n));
        QString error;
        const auto pick = DealLinePicker::carry(rows(c.n), InvoiceKind::Tax,
                                                QString::fromUtf8(c.bring), "2024-03-31", &error);
        ASSERT_TRUE(pick.has_value());
        // This has to stop the case on failure, since the checks below index into the lines.
        ASSERT_EQ(pick->lines.size(), c.lines);
        EXPECT_EQ(pick->lines[0].product, c.product1);
        EXPECT_EQ(pick->lines[0].gukuk, c.gukuk1);
        EXPECT_EQ(pick->lines[0].wol, c.wol1);
        EXPECT_EQ(pick->lines[0].il, c.il1);
        EXPECT_EQ(pick->lines[0].su.toText(0), c.su1);
        EXPECT_EQ(pick->lines[0].supply, Won(c.amount1));
        EXPECT_EQ(pick->lines[0].vat, Won(c.amount1 / 10));
        // The invoice totals cover the whole selection, so they follow n and not the number of
        // lines shown: LIST with three rows has 1000 on its first line but 3000 here.
        EXPECT_EQ(pick->supply, Won(1000 * c.n));
        EXPECT_EQ(pick->vat, Won(100 * c.n));
        EXPECT_EQ(pick->total, Won(1100 * c.n));
        EXPECT_EQ(pick->cover.headers, c.deals);
        // The expected line numbers run from 101 to 100 + n, even where the form shows a single
        // summed line.
        QList<int> lines;
        for (int i = 1; i <= c.n; ++i) lines << 100 + i;
        EXPECT_EQ(pick->cover.lines, lines)
            << "the invoice covers every ticked line, whatever shows";
        // Line by line, each line keeps its own date.
        if (c.lines == 3) EXPECT_EQ(pick->lines[2].il, QStringLiteral("13"));
    }
}

TEST(DealLinePicker, NothingTickedCarriesNothing) {
    // An empty list and a list with every row unticked must end alike: no value, and the same
    // message in error.
    for (int n : {0, 3}) {
        QList<DealPickRow> none = rows(n);
        for (DealPickRow& r : none) r.chosen = false;
        QString error;
        EXPECT_FALSE(DealLinePicker::carry(none, InvoiceKind::Tax, "LIST", "2024-03-31", &error)
                         .has_value());
        EXPECT_EQ(error,
                  QStringLiteral("넘겨갈 데이터가 없습니다. 다시 조회 후 작업을 진행하시오."));
    }
    // Unticked rows count in neither the totals nor the carry.
    QList<DealPickRow> some = rows(3);
    // Index 1 is row 2, the only one of the three from deal 10. Rows 1 and 3 stay, both of deal
    // 30, so the total is 2 x 1100 = 2200 and deal 10 drops out of the headers.
    some[1].chosen = false;
    EXPECT_EQ(DealLinePicker::totals(some).total, Won(2200));
    QString error;
    const auto pick = DealLinePicker::carry(some, InvoiceKind::Tax, "LIST", "2024-03-31", &error);
    ASSERT_TRUE(pick.has_value());
    EXPECT_EQ(pick->lines.size(), 2);
    EXPECT_EQ(pick->lines[1].product, QStringLiteral("품목3"));
    EXPECT_EQ(pick->cover.headers, (QList<int>{30}));
    // The parentheses keep the macro from splitting its arguments at the comma inside the braces.
    EXPECT_EQ(pick->cover.lines, (QList<int>{101, 103})) << "not the unticked line of deal 10";
}

// An exempt invoice has no VAT column to carry, so each row's VAT-inclusive total becomes its
// supply: two rows of 1100 give 2200, not 2000. Summed, the one line holds 2200; line by line,
// each holds 1100.
TEST(DealLinePicker, AnExemptFormTakesTheTotals) {
    QString error;
    for (const char* bring : {"LIST", "..외"}) {
        SCOPED_TRACE(bring);
        const auto pick = DealLinePicker::carry(rows(2), InvoiceKind::Exempt,
                                                QString::fromUtf8(bring), "2024-03-31", &error);
        ASSERT_TRUE(pick.has_value());
        EXPECT_EQ(pick->supply, Won(2200));
        EXPECT_EQ(pick->vat, Won());
        EXPECT_EQ(pick->lines[0].supply, Won(pick->lines.size() == 1 ? 2200 : 1100));
        EXPECT_EQ(pick->lines[0].vat, Won());
    }
}

class DealLinePickerData : public testsupport::DataTest {
  protected:
    // Inserts one sale line with fixed amounts, 100 supply plus 10 VAT, hence the 110 the listing
    // test expects. The side goes into both gbcode columns. The three-argument arg fills %3, %4
    // and %5 in one pass, so its order must stay name, VAT class, side.
    void line(int cu, const char* date, const char* side, const char* vat, const char* name,
              int deal) {
        exec({QStringLiteral("insert into maechul (ch_date, ch_cu_no, ch_pr_no, ch_pr_code, "
                             "ch_pr_pummyung, ch_salesu, ch_saledan, ch_salegum, ch_salevat, "
                             "ch_salesum, ch_vat, ch_gbcode_first, ch_gbcode_last, ch_dno) values "
                             "('%1', %2, 0, 'P', '%3', 1, 100, 100, 10, 110, '%4', '%5', '%5', %6)")
                  .arg(QString::fromUtf8(date))
                  .arg(cu)
                  .arg(QString::fromUtf8(name), QString::fromUtf8(vat), QString::fromUtf8(side))
                  .arg(deal)});
    }
};

TEST_F(DealLinePickerData, ListsTheTargetsCustomerSideAndVatClass) {
    // The later date goes in first, so the expected order 반품, 포함 shows that the rows come back by
    // date and not by insertion. The last two lines must never appear: one belongs to customer 6,
    // the other falls outside March.
    line(5, "2024-03-09", "A", "I", "포함", 1);
    line(5, "2024-03-02", "D", "O", "반품", 2);
    line(5, "2024-03-03", "A", "Z", "영세", 3);
    line(5, "2024-03-04", "A", "N", "면세", 4);
    line(5, "2024-03-05", "B", "O", "매입", 5);
    line(5, "2024-03-06", "C", "N", "매입반품", 6);
    line(6, "2024-03-07", "A", "O", "다른거래처", 7);
    line(5, "2024-04-01", "A", "O", "다음달", 8);
    const struct {
        int customer;
        bool purchase;
        PickVatClass vat;
        QStringList products;
    } cases[] = {
        {5, false, PickVatClass::Taxable, {"반품", "포함"}},
        {5, false, PickVatClass::ZeroRated, {"영세"}},
        {5, false, PickVatClass::Exempt, {"면세"}},
        {5, true, PickVatClass::Taxable, {"매입"}},
        {5, true, PickVatClass::Exempt, {"매입반품"}},
        {0, false, PickVatClass::Taxable, {}},
    };
    const DealLinePicker picker(*dm);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.products.join(',').toStdString());
        QStringList products;
        for (const DealPickRow& r :
             picker.read(c.customer, c.purchase, c.vat, "2024-03-01", "2024-03-31")) {
            products << r.product;
            EXPECT_TRUE(r.chosen);
            EXPECT_EQ(r.total, 110);
        }
        EXPECT_EQ(products, c.products);
    }
}

// A line another invoice covers is not listed: a paper tax or exempt invoice's, an electronic
// one's, or one the upgrade carried over. A form that edits an invoice lists that invoice's own
// lines again, and only its own.
TEST_F(DealLinePickerData, ListsOnlyTheLinesNoOtherInvoiceCovers) {
    // The five lines differ only in name, so nothing but their covers can decide which are listed.
    for (const char* name : {"세금", "계산서", "전자", "이월", "빈"})
        line(5, "2024-03-09", "A", "O", name, 1);
    // Ties the sale line found by its name to an invoice. The owner text is raw SQL for the last
    // five columns, in the order te_no, bi_no, bun1, bun2, method, so it must hold exactly five
    // values.
    auto cover = [&](const char* name, const char* owner) {
        exec({QStringLiteral("insert into invoice_cover (ic_ch_no, ic_dno, ic_kind, ic_te_no, "
                             "ic_bi_no, ic_bun1, ic_bun2, ic_method) select ch_no, ch_dno, 'T', "
                             "%1 from maechul where ch_pr_pummyung = '%2'")
                  .arg(QString::fromLatin1(owner), QString::fromUtf8(name))});
    };
    cover("세금", "7, null, null, null, 'P'");
    // The same number 7 as the tax invoice above, but in the exempt column: an owner must match by
    // kind as well as by number.
    cover("계산서", "null, 7, null, null, 'P'");
    cover("전자", "null, null, '2403', '0007', 'E'");
    // No invoice number at all, yet the cover alone is enough to keep the line off every list.
    cover("이월", "null, null, null, null, 'U'");
    // 빈 has no cover and shows in every case. Tax 8 owns none of the covers, so it sees no more
    // than a new invoice does.
    const struct {
        const char* owner;
        deal::CoverOwner own;
        QStringList products;
    } cases[] = {
        {"new", {}, {"빈"}},
        {"tax 7", deal::CoverOwner::tax(7), {"세금", "빈"}},
        {"exempt 7", deal::CoverOwner::exempt(7), {"계산서", "빈"}},
        {"tax 8", deal::CoverOwner::tax(8), {"빈"}},
    };
    const DealLinePicker picker(*dm);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.owner);
        QStringList products;
        for (const DealPickRow& r :
             picker.read(5, false, PickVatClass::Taxable, "2024-03-01", "2024-03-31", c.own))
            products << r.product;
        EXPECT_EQ(products, c.products);
    }
}

}  // namespace

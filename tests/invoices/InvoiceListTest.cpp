// The invoice lists on a real data file: the invoices of a period with the sales and purchase
// totals, an invoice's lines in the order written, and the delete of one invoice with its lines,
// for the tax and the exempt list alike.

#include <gtest/gtest.h>

#include "StoredInvoices.h"
#include "common/data/dbmdl.h"
#include "invoices/InvoiceList.h"
#include "invoices/InvoiceStore.h"
#include "support/OtherClerk.h"
#include "support/TestData.h"

namespace {

using invoices::InvoiceDraft;
using invoices::InvoiceKind;
using invoices::InvoiceLineDraft;
using invoices::InvoiceList;
using invoices::InvoiceStore;
using money::Won;

// Checks the invoice list's reading and deleting against stored invoices, running each test once
// for tax and once for exempt invoices through a table of their database names. Invoices are saved
// through the shared helper, then read back as a whole period, as one invoice's lines, or in
// pages. Direct SQL makes the changes that the list itself doesn't offer, such as an odd 구분 or a
// new date. Each pass deletes its headers at the end.
class InvoiceListTest : public testsupport::DataTest {
  protected:
    // Saves an invoice of the kind and returns its key.
    int save(InvoiceKind kind, const QString& date, bool purchase, qint64 supply,
             const QStringList& products = {QStringLiteral("볼펜")}) {
        return invoicetest::storeInvoice(*dm, kind, date, purchase, supply, products);
    }
};

// What differs between the two kinds in the SQL below: the header table, the line table and the
// prefix of the header's columns, so that "%2no" becomes te_no or bi_no.
struct Kind {
    InvoiceKind kind;
    const char* header;
    const char* lines;
    const char* prefix;
};
const Kind kListKinds[] = {{InvoiceKind::Tax, "tex", "texdetail", "te_"},
                           {InvoiceKind::Exempt, "bil", "bildetail", "bi_"}};

TEST_F(InvoiceListTest, ThePeriodWithItsTotalsByGubun) {
    for (const Kind& k : kListKinds) {
        SCOPED_TRACE(k.header);
        // A tax invoice adds 10% VAT to its supply of 10,000; an exempt one adds none.
        const qint64 total1 = k.kind == InvoiceKind::Tax ? 11000 : 10000;
        const int march = save(k.kind, "2024-03-05", false, 10000);
        const int marchBuy = save(k.kind, "2024-03-20", true, 3000);
        // Saved after the purchase of the 20th but dated the 5th, so it must be listed second: the
        // date goes before the key, and the key decides only within a day.
        const int sameDay = save(k.kind, "2024-03-05", false, 1000);
        save(k.kind, "2024-04-01", false, 99000);
        // A 구분 of neither kind is listed but counted in neither total.
        exec({QStringLiteral("update %1 set %2gubun = '기타' where %2no = %3")
                  .arg(QString::fromLatin1(k.header), QString::fromLatin1(k.prefix))
                  .arg(sameDay)});
        const InvoiceList list(*dm, k.kind);
        const invoices::InvoiceListPage page = list.read("2024-03-01", "2024-03-31");
        ASSERT_EQ(page.rows.size(), 3);
        EXPECT_EQ(page.rows[0].key, march);  // by date, then key
        EXPECT_EQ(page.rows[1].key, sameDay);
        EXPECT_EQ(page.rows[2].key, marchBuy);
        EXPECT_EQ(page.rows[0].yc, QStringLiteral("영수"));
        EXPECT_EQ(page.rows[2].yc, QStringLiteral("청구"));
        EXPECT_EQ(page.rows[0].total, double(total1));
        // An exempt invoice shows its amount in the total alone, and its supply reads 0.
        EXPECT_EQ(page.rows[0].supply, k.kind == InvoiceKind::Tax ? 10000.0 : 0.0);
        // The 기타 invoice would have made the sales 12,100 for tax or 11,000 for exempt, and the
        // April one is outside the period.
        EXPECT_EQ(page.sales, Won(total1));
        EXPECT_EQ(page.purchases, Won(k.kind == InvoiceKind::Tax ? 3300 : 3000));

        const invoices::InvoiceListPage empty = list.read("2024-05-01", "2024-05-31");
        EXPECT_TRUE(empty.rows.isEmpty());
        EXPECT_EQ(empty.sales, Won());
        // A period that ends before it starts gives an empty list.
        EXPECT_TRUE(list.read("2024-03-31", "2024-03-01").rows.isEmpty());
        exec({QStringLiteral("delete from %1").arg(QString::fromLatin1(k.header))});
    }
}

TEST_F(InvoiceListTest, LinesInTheOrderWrittenAndDeleteTakesThem) {
    for (const Kind& k : kListKinds) {
        SCOPED_TRACE(k.header);
        // The names are out of alphabetical order on purpose: a list sorted by name would give 가,
        // 나, 다 and fail.
        const int key = save(k.kind, "2024-03-05", false, 500,
                             {QStringLiteral("다"), QStringLiteral("가"), QStringLiteral("나")});
        const int other = save(k.kind, "2024-03-06", false, 700, {QStringLiteral("라")});
        InvoiceList list(*dm, k.kind);
        QStringList products;
        QString shown;
        // Reading the lines also fills the stamp of the invoice as shown, which remove() takes
        // along with the key.
        for (const InvoiceLineDraft& l : list.lines(key, &shown)) products << l.product;
        EXPECT_EQ(products, (QStringList{"다", "가", "나"}));
        EXPECT_EQ(list.lines(key).first().supply, Won(500));

        const invoices::InvoiceDeleteResult r = list.remove(key, shown);
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_TRUE(list.lines(key).isEmpty());
        const QString lines = QString::fromLatin1(k.lines);
        EXPECT_EQ(scalar("select count(*) from " + lines), "1");  // the other invoice's line
        // A second delete of the same invoice is refused and touches no other invoice.
        const invoices::InvoiceDeleteResult again = list.remove(key, shown);
        EXPECT_FALSE(again.ok);
        EXPECT_TRUE(again.stale);
        EXPECT_TRUE(again.message.contains(QStringLiteral("삭제하지 못했습니다")))
            << again.message.toStdString();
        ASSERT_EQ(list.read("2024-03-01", "2024-03-31").rows.size(), 1);
        EXPECT_EQ(list.read("2024-03-01", "2024-03-31").rows[0].key, other);
        // Only the header rows are deleted here, by plain SQL, and the line table must be empty
        // afterwards: the lines go with their header even when InvoiceList isn't used.
        exec({QStringLiteral("delete from %1").arg(QString::fromLatin1(k.header))});
        EXPECT_EQ(scalar("select count(*) from " + lines), "0");
    }
}

// Another clerk re-dates an invoice after the first rows of a list are read, read on from its
// start or from its end: the rest and the totals are those of the moment the first rows were
// read, every invoice once.
TEST_F(InvoiceListTest, AnInvoiceReDatedWhileTheListIsReadIsListedOnceAsItStood) {
    for (const Kind& k : kListKinds) {
        SCOPED_TRACE(k.header);
        std::vector<int> keys;
        // The second and third share a date, so a first page of two ends between them, and the
        // date alone can't tell where to read on. The fourth is the purchase.
        const char* dates[] = {"2024-03-01", "2024-03-02", "2024-03-02",
                               "2024-03-04", "2024-03-05", "2024-03-06"};
        for (int i = 0; i < 6; ++i) keys.push_back(save(k.kind, dates[i], i == 3, 1000 * (i + 1)));
        // Reading forward, the first page holds invoices 0 and 1; from the end it holds 4 and 5.
        // If the rest were read by the new dates, an invoice already read could come twice (the
        // first and fourth cases) and one not yet read could be missed (the others).
        const struct {
            const char* what;
            bool fromTheEnd;
            int invoice;  // of keys
            const char* to;
        } cases[] = {
            {"read first, moved onto a later page", false, 0, "2024-03-05"},
            {"not read yet, moved among the rows read", false, 5, "2024-03-01"},
            {"not read yet, moved out of the period", false, 4, "2024-04-02"},
            {"read first from the end, moved before the rest", true, 5, "2024-03-01"},
            {"not read yet, moved after the rows read", true, 0, "2024-03-31"},
            {"not read yet, moved out of the period", true, 1, "2024-02-01"},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            const InvoiceList list(*dm, k.kind);
            const invoices::InvoiceListPage before = list.read("2024-03-01", "2024-03-31");
            invoices::InvoicePages pages(*dm, k.kind, "2024-03-01", "2024-03-31");
            c.fromTheEnd ? pages.fetchLast(2) : pages.fetch(2);
            // Rows must still be left to read, or the change below would come too late to test
            // anything.
            ASSERT_TRUE(c.fromTheEnd ? pages.earlierLeft() : !pages.atEnd());
            // The change falls between the first page and everything read after it, the totals
            // included. In the third case a sum made afresh would lack the 5,000 supply of invoice
            // 4.
            testsupport::otherClerkSaves(
                dataFile(), {QStringLiteral("update %1 set %2date = '%3' where %2no = %4")
                                 .arg(QString::fromLatin1(k.header), QString::fromLatin1(k.prefix),
                                      QString::fromLatin1(c.to))
                                 .arg(keys[size_t(c.invoice)])});
            const invoices::InvoiceTotals totals = pages.totals();
            QList<invoices::InvoiceListRow> rows = pages.take();
            // take() hands over only the rows fetched since the last take. Earlier rows therefore
            // go in front of those held, and later rows behind them, to match the order of the
            // full read.
            if (c.fromTheEnd) {
                pages.fetchEarlier();
                rows = pages.take() + rows;
            } else {
                // -1 fetches all the rows that are left.
                pages.fetch(-1);
                rows += pages.take();
            }
            QList<int> read, expected;
            for (const auto& r : rows) read << r.key;
            for (const auto& r : before.rows) expected << r.key;
            EXPECT_EQ(read, expected);
            EXPECT_EQ(totals.sales, before.sales);
            EXPECT_EQ(totals.purchases, before.purchases);
            // Puts the old date back, so that the next case starts from the dates above.
            exec({QStringLiteral("update %1 set %2date = '%3' where %2no = %4")
                      .arg(QString::fromLatin1(k.header), QString::fromLatin1(k.prefix),
                           QString::fromLatin1(dates[c.invoice]))
                      .arg(keys[size_t(c.invoice)])});
        }
        exec({QStringLiteral("delete from %1").arg(QString::fromLatin1(k.header))});
    }
}

}  // namespace

// Two users run the batch paper issue of one month at once through the server, on the same
// customers, each list read before either run: every deal is invoiced once (the other clerk's
// row of it is refused with its reason), and every number of the month goes out once.

#include <gtest/gtest.h>

#include <future>

#include "TwoUsers.h"
#include "invoices/BatchRun.h"
#include "invoices/BatchSelection.h"
#include "invoices/InvoiceStore.h"
#include "platform/db/Rows.h"

namespace {

constexpr int kCustomers = 40;

class BatchInvoiceServerTest : public TwoUsersOnServer {
  protected:
    static invoices::BatchFilter month() {
        invoices::BatchFilter f;
        f.start = QStringLiteral("2024-06-01");
        f.end = QStringLiteral("2024-06-30");
        f.side = invoices::BatchSide::Purchase;
        return f;
    }
    static std::vector<invoices::BatchIssueRow> listed(Tdbmdl_f& dm) {
        return invoices::batchRows(invoices::BatchSelection(dm).customers(month(), QString()),
                                   QStringLiteral("2024-06-30"), QStringLiteral("청구"));
    }
    static invoices::BatchRunResult run(Tdbmdl_f& dm, std::vector<invoices::BatchIssueRow>& rows) {
        // Purchases print nothing, so the two threads share no printer.
        return invoices::BatchRun(dm, invoices::InvoiceKind::Tax, invoices::BatchSide::Purchase)
            .run(rows, false, {}, {}, nullptr);
    }
};

TEST_F(BatchInvoiceServerTest, TwoUsersIssuingOneMonthInvoiceEachDealOnceWithEveryNumberOnce) {
    a.write([&] {
        db::Transaction& tr = *a.Work_Transaction1;
        for (int i = 0; i < kCustomers; ++i) {
            const qint64 cu =
                db::insertReturning(
                    tr,
                    QStringLiteral("insert into customer (cu_code, cu_name, cu_nick, cu_gubun, "
                                   "cu_class, cu_tax, cu_inout, cu_won, cu_nowwon) "
                                   "values (:c, :c, :c, 'M', 'A', 'I', 'I', 0, 0) "
                                   "returning cu_no"),
                    {{QStringLiteral("c"), QStringLiteral("C%1").arg(i)}})
                    .field(0)
                    .asInt64();
            const qint64 cs =
                db::insertReturning(
                    tr,
                    QStringLiteral("insert into maechul_sum (cs_date, cs_cu_no, cs_salesum, "
                                   "cs_gbcode_first, cs_tax) values ('2024-06-10', :cu, 1100, "
                                   "'B', 'N') returning cs_no"),
                    {{QStringLiteral("cu"), cu}})
                    .field(0)
                    .asInt64();
            db::exec(tr,
                     QStringLiteral("insert into maechul (ch_date, ch_cu_no, ch_pr_pummyung, "
                                    "ch_salesum, ch_vat, ch_gbcode_first, ch_dno) values "
                                    "('2024-06-10', :cu, '원료', 1100, 'O', 'B', :cs)"),
                     {{QStringLiteral("cu"), cu}, {QStringLiteral("cs"), cs}});
        }
    });
    // Both lists are read before either run, as two clerks read them at their desks.
    std::vector<invoices::BatchIssueRow> la = listed(a), lb = listed(b);
    ASSERT_EQ(la.size(), size_t(kCustomers));
    ASSERT_EQ(lb.size(), size_t(kCustomers));
    auto first = std::async(std::launch::async, [&] { return run(a, la); });
    auto second = std::async(std::launch::async, [&] { return run(b, lb); });
    const invoices::BatchRunResult ra = first.get();
    const invoices::BatchRunResult rb = second.get();
    EXPECT_EQ(ra.issued + rb.issued, kCustomers)
        << ra.refusalText().toStdString() << rb.refusalText().toStdString();
    for (const invoices::BatchRunResult* r : {&ra, &rb})
        for (const invoices::BatchRunResult::Refusal& x : r->refused)
            EXPECT_TRUE(x.message.startsWith(QStringLiteral("이미 계산서가 발행된 거래")))
                << x.message.toStdString();
    const db::Rows numbers =
        db::rows(*a.List_Transaction1,
                 QStringLiteral("select te_bun2 from tex where te_bun1 = '2406' order by te_bun2"));
    ASSERT_EQ(numbers.size(), kCustomers);
    for (int i = 0; i < numbers.size(); ++i)
        ASSERT_EQ(numbers[i].text("te_bun2"), QString::number(i + 1).rightJustified(4, u'0'));
    // Each goods line is tied to one invoice, and each invoice to one line.
    EXPECT_EQ(db::scalar<qint64>(*a.List_Transaction1,
                                 QStringLiteral("select count(distinct c.ic_ch_no) from "
                                                "invoice_cover c join tex t on t.te_no = "
                                                "c.ic_te_no join maechul m on m.ch_no = "
                                                "c.ic_ch_no"))
                  .value_or(-1),
              kCustomers);
    EXPECT_EQ(db::scalar<qint64>(*a.List_Transaction1,
                                 QStringLiteral("select count(*) from maechul_sum where cs_tax = "
                                                "'Y'"))
                  .value_or(-1),
              kCustomers);
}

// Two clerks issue the tax invoices of the same deals from the deal form at once, one from the
// first deal on, the other from the last: each deal gets one invoice, and the clerk who came
// second is told it was issued already.
TEST_F(BatchInvoiceServerTest, TwoClerksIssuingTheSameDealsFromTheFormStoreOneInvoiceEach) {
    constexpr int kDeals = 20;
    QList<int> deals;
    a.write([&] {
        db::Transaction& tr = *a.Work_Transaction1;
        for (int i = 0; i < kDeals; ++i) {
            const int cs =
                int(db::insertReturning(
                        tr, QStringLiteral("insert into maechul_sum (cs_date, cs_salesum, "
                                           "cs_gbcode_first, cs_tax) values ('2024-06-10', "
                                           "8100, 'A', 'N') returning cs_no"))
                        .field(0)
                        .asInt64());
            for (const char* line : {"'양념소스', 1100, 'O'", "'생물고등어', 7000, 'N'"})
                db::exec(tr,
                         QStringLiteral("insert into maechul (ch_date, ch_pr_pummyung, "
                                        "ch_salesum, ch_vat, ch_gbcode_first, ch_dno) values "
                                        "('2024-06-10', %1, 'A', :cs)")
                             .arg(QString::fromUtf8(line)),
                         {{QStringLiteral("cs"), cs}});
            deals << cs;
        }
    });
    auto issue = [](Tdbmdl_f& dm, QList<int> order) {
        int stored = 0, refused = 0;
        for (int cs : order) {
            invoices::InvoiceDraft d;
            d.date = QStringLiteral("2024-06-20");
            d.bun1 = QStringLiteral("2406");
            d.name = QStringLiteral("가나상사");
            d.supply = 1000;
            d.vat = 100;
            d.deals = {cs};
            const invoices::SaveResult r = invoices::InvoiceStore(dm).save(d);
            stored += r.ok ? 1 : 0;
            refused += r.alreadyCovered ? 1 : 0;
        }
        return std::make_pair(stored, refused);
    };
    QList<int> backwards(deals.rbegin(), deals.rend());
    auto first = std::async(std::launch::async, [&] { return issue(a, deals); });
    auto second = std::async(std::launch::async, [&] { return issue(b, backwards); });
    const auto ra = first.get();
    const auto rb = second.get();
    EXPECT_EQ(ra.first + rb.first, kDeals);
    EXPECT_EQ(ra.second + rb.second, kDeals);
    EXPECT_EQ(db::scalar<qint64>(*a.List_Transaction1, QStringLiteral("select count(*) from tex"))
                  .value_or(-1),
              kDeals);
    EXPECT_EQ(db::scalar<qint64>(*a.List_Transaction1,
                                 QStringLiteral("select count(*) from invoice_cover c join tex t "
                                                "on t.te_no = c.ic_te_no"))
                  .value_or(-1),
              kDeals)
        << "each deal's taxed line once; its exempt line waits for a 계산서";
}

}  // namespace

// Two users run the batch paper issue of one month at once through the server, on the same
// customers, each list read before either run: every deal is invoiced once (the other clerk's
// row of it is refused with its reason), and every number of the month goes out once.

#include <gtest/gtest.h>

#include <future>

#include "TwoUsers.h"
#include "common/deal/InvoiceCover.h"
#include "deals/DealStore.h"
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

// Two clerks run the month's purchases with 할인 포함 at once, one the 과세 run and the other the
// 영세 run, both lists read before either run: each customer's 할인 is on both rows, and goes
// onto one invoice only (the other row is refused with its reason); read again, the refused rows
// are issued without it. Every line and every 할인 ends on one invoice, and the invoices come to
// the goods less the 할인.
TEST_F(BatchInvoiceServerTest, TwoRunsOfTwoClassesAtOnceDeductEachDiscountOnce) {
    constexpr int kShops = 20;
    a.write([&] {
        db::Transaction& tr = *a.Work_Transaction1;
        for (int i = 0; i < kShops; ++i) {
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
            for (const char* vat : {"O", "Z"}) {
                const qint64 cs =
                    db::insertReturning(
                        tr,
                        QStringLiteral("insert into maechul_sum (cs_date, cs_cu_no, cs_salesum, "
                                       "cs_gbcode_first, cs_tax) values ('2024-06-10', :cu, "
                                       "1100, 'B', 'N') returning cs_no"),
                        {{QStringLiteral("cu"), cu}})
                        .field(0)
                        .asInt64();
                db::exec(tr,
                         QStringLiteral("insert into maechul (ch_date, ch_cu_no, ch_pr_pummyung, "
                                        "ch_salesum, ch_vat, ch_gbcode_first, ch_dno) values "
                                        "('2024-06-10', :cu, '원료', 1100, :vat, 'B', :cs)"),
                         {{QStringLiteral("cu"), cu},
                          {QStringLiteral("cs"), cs},
                          {QStringLiteral("vat"), QString::fromLatin1(vat)}});
            }
            db::exec(tr,
                     QStringLiteral("insert into maechul_sum (cs_date, cs_cu_no, cs_salesum, "
                                    "cs_gbcode_first, cs_tax) values ('2024-06-20', :cu, 110, "
                                    "'H', 'N')"),
                     {{QStringLiteral("cu"), cu}});
        }
    });
    const auto listOf = [](Tdbmdl_f& dm, invoices::BatchVat vat) {
        invoices::BatchFilter f = month();
        f.vat = vat;
        f.discounts = true;
        return invoices::batchRows(invoices::BatchSelection(dm).customers(f, QString()),
                                   QStringLiteral("2024-06-30"), QStringLiteral("청구"));
    };
    std::vector<invoices::BatchIssueRow> la = listOf(a, invoices::BatchVat::Taxable),
                                         lb = listOf(b, invoices::BatchVat::ZeroRated);
    ASSERT_EQ(la.size(), size_t(kShops));
    ASSERT_EQ(lb.size(), size_t(kShops));
    auto first = std::async(std::launch::async, [&] { return run(a, la); });
    auto second = std::async(std::launch::async, [&] { return run(b, lb); });
    const invoices::BatchRunResult ra = first.get();
    const invoices::BatchRunResult rb = second.get();
    EXPECT_EQ(ra.issued + rb.issued + int(ra.refused.size() + rb.refused.size()), 2 * kShops);
    for (const invoices::BatchRunResult* r : {&ra, &rb})
        for (const invoices::BatchRunResult::Refusal& x : r->refused)
            EXPECT_TRUE(x.message.startsWith(QStringLiteral("이미 계산서가 발행된 거래")))
                << x.message.toStdString();

    // Read again, each run issues what it was refused, the 할인 no longer on its rows.
    std::vector<invoices::BatchIssueRow> againA = listOf(a, invoices::BatchVat::Taxable),
                                         againB = listOf(b, invoices::BatchVat::ZeroRated);
    EXPECT_EQ(againA.size(), ra.refused.size());
    EXPECT_EQ(againB.size(), rb.refused.size());
    EXPECT_EQ(run(a, againA).issued, int(againA.size()));
    EXPECT_EQ(run(b, againB).issued, int(againB.size()));

    const auto one = [&](const char* sql) {
        return db::scalar<qint64>(*a.List_Transaction1, QString::fromUtf8(sql)).value_or(-1);
    };
    EXPECT_EQ(one("select count(*) from tex"), 2 * kShops);
    EXPECT_EQ(one("select count(*) from maechul m where (select count(*) from invoice_cover c "
                  "where c.ic_ch_no = m.ch_no) <> 1"),
              0);
    EXPECT_EQ(one("select count(*) from maechul_sum h where h.cs_gbcode_first = 'H' and (select "
                  "count(*) from invoice_cover c where c.ic_hal_no = h.cs_no) <> 1"),
              0);
    EXPECT_EQ(one("select sum(te_salesum) from tex"), kShops * (1100 + 1100 - 110));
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

// One clerk runs the month's batch of purchases while another edits the same deals (each mixing
// a 과세, a 영세 and a 면세 line, with a 할인): each row is issued before the edit, whose save then
// keeps the tie, or refused as changed since its list was read; a second run issues what the
// first refused, once. No tie points at a line the edit took away, and each line is on one
// invoice at most.
TEST_F(BatchInvoiceServerTest, ADealEditAndTheBatchAtOnceLeaveEachLineOnOneInvoice) {
    constexpr int kDeals = 12;
    int pr = 0;
    QList<int> customers;
    a.write([&] {
        db::Transaction& tr = *a.Work_Transaction1;
        pr = int(db::insertReturning(tr, QStringLiteral("insert into product (pr_code, "
                                                        "pr_pummyung, pr_su, pr_nowsu, pr_tex) "
                                                        "values ('P1', '원료', 0, 0, 'O') "
                                                        "returning pr_no"))
                     .field(0)
                     .asInt64());
        for (int i = 0; i < kDeals; ++i)
            customers << int(
                db::insertReturning(tr,
                                    QStringLiteral("insert into customer (cu_code, cu_name, "
                                                   "cu_nick, cu_gubun, cu_class, cu_tax, cu_inout, "
                                                   "cu_won, cu_nowwon) values (:c, :c, :c, 'M', "
                                                   "'A', 'I', 'I', 0, 0) returning cu_no"),
                                    {{QStringLiteral("c"), QStringLiteral("C%1").arg(i)}})
                    .field(0)
                    .asInt64());
    });
    auto goods = [&](const QString& name, qint64 sum, const char* vat) {
        deals::GoodsLine l;
        l.prno = pr;
        l.code = QStringLiteral("P1");
        l.pummyung = name;
        l.su = money::Decimal3::fromDouble(1);
        l.dan = money::Decimal3::fromDouble(double(sum));
        l.gum = l.sum = money::Won(sum);
        l.prvat = QString::fromLatin1(vat);
        return l;
    };
    QList<int> deals;
    for (int i = 0; i < kDeals; ++i) {
        deals::DealDraft d;
        d.mae_gerae = QStringLiteral("B");
        d.su_gerae = QStringLiteral("F");
        d.hal_gerae = QStringLiteral("H");
        d.date = QStringLiteral("2024-06-10");
        d.cu_no = customers[i];
        d.cucode = d.cunick = QStringLiteral("C%1").arg(i);
        d.goods = {goods(QStringLiteral("원료"), 1100, "O"),
                   goods(QStringLiteral("수출원료"), 3000, "Z"),
                   goods(QStringLiteral("생물"), 7000, "N")};
        d.discounts.push_back(deals::DiscountRow{0, QStringLiteral("1"), money::Won(100)});
        ASSERT_TRUE(deals::DealStore(&a).save(d).ok);
        deals << d.MaSelectNO;
    }
    invoices::BatchFilter f = month();
    f.discounts = true;
    auto list = [&] {
        return invoices::batchRows(invoices::BatchSelection(a).customers(f, QString()),
                                   QStringLiteral("2024-06-30"), QStringLiteral("청구"));
    };
    std::vector<invoices::BatchIssueRow> rows = list();
    ASSERT_EQ(rows.size(), size_t(kDeals));

    // The clerk editing makes 원료 3,300; a save refused because the batch marked the deal
    // after he loaded it is loaded and saved again, as he would.
    auto edit = [&] {
        int edited = 0;
        for (int no : deals)
            for (int attempt = 0; attempt < 3; ++attempt) {
                std::optional<deals::DealDraft> d = deals::DealStore(&b).load(no);
                if (!d) break;
                d->goods[0].dan = money::Decimal3::fromDouble(3300);
                d->goods[0].gum = d->goods[0].sum = money::Won(3300);
                d->ContentEditCheck = true;
                if (deals::DealStore(&b).save(*d).ok) {
                    ++edited;
                    break;
                }
                no = d->MaSelectNO;
            }
        return edited;
    };
    auto first = std::async(std::launch::async, [&] { return run(a, rows); });
    auto second = std::async(std::launch::async, edit);
    const invoices::BatchRunResult r = first.get();
    EXPECT_EQ(second.get(), kDeals);
    for (const invoices::BatchRunResult::Refusal& x : r.refused)
        EXPECT_TRUE(x.message.endsWith(deal::ChangedSince::message())) << x.message.toStdString();
    std::vector<invoices::BatchIssueRow> again = list();
    EXPECT_EQ(again.size(), size_t(r.refused.size()));
    EXPECT_EQ(run(a, again).issued, int(again.size()));

    auto number = [&](const QString& sql) {
        return db::scalar<qint64>(*a.List_Transaction1, sql).value_or(-1);
    };
    EXPECT_EQ(number(QStringLiteral("select count(*) from tex")), kDeals);
    EXPECT_EQ(number(QStringLiteral("select count(*) from invoice_cover c where c.ic_ch_no is "
                                    "not null and not exists (select 1 from maechul m where "
                                    "m.ch_no = c.ic_ch_no)")),
              0)
        << "a tie to a line the edit took away";
    // Every 과세 line of the month on one invoice, the 영세 and 면세 lines on none.
    EXPECT_EQ(number(QStringLiteral("select count(*) from maechul m join invoice_cover c on "
                                    "c.ic_ch_no = m.ch_no where m.ch_vat = 'O'")),
              kDeals);
    EXPECT_EQ(number(QStringLiteral("select count(*) from invoice_cover where ic_kind <> 'T'")), 0);
}

}  // namespace

// A clerk edits invoiced deals in the deal form while another runs the month's batch on the same
// deals, through the server as the shop's own account: whoever lands first, every taxed line ends
// on exactly one tax invoice (the edit keeps the lines the batch tied, the batch never ties a line
// twice) and no exempt line on a tax invoice.

#include <gtest/gtest.h>

#include <future>

#include "TwoUsers.h"
#include "deals/DealStore.h"
#include "invoices/BatchRun.h"
#include "invoices/BatchSelection.h"
#include "invoices/InvoiceStore.h"
#include "platform/db/Rows.h"

namespace {

constexpr int kCoverDeals = 12;

class DealCoverServerTest : public TwoUsersOnServer {
  protected:
    static std::vector<invoices::BatchIssueRow> listed(Tdbmdl_f& dm) {
        invoices::BatchFilter f;
        f.start = QStringLiteral("2024-06-01");
        f.end = QStringLiteral("2024-06-30");
        f.side = invoices::BatchSide::Purchase;
        return invoices::batchRows(invoices::BatchSelection(dm).customers(f, QString()),
                                   QStringLiteral("2024-06-30"), QStringLiteral("청구"));
    }
    static void run(Tdbmdl_f& dm, std::vector<invoices::BatchIssueRow>& rows) {
        // Purchases print nothing, so the two threads share no printer.
        invoices::BatchRun(dm, invoices::InvoiceKind::Tax, invoices::BatchSide::Purchase)
            .run(rows, false, {}, {}, nullptr);
    }
    qint64 number(const QString& sql) {
        a.List_Transaction1->commit();
        a.List_Transaction1->startTransaction();
        return db::scalar<qint64>(*a.List_Transaction1, sql).value_or(-1);
    }
};

// Twelve purchases of 원료 (과세) and 쌀 (면세), every other one's 원료 on an invoice of the tax
// form already. The batch list is read; then, at once, one clerk edits each deal (원료 made two,
// 간장 added) and the other issues the list. A save refused because the run changed the deal
// meanwhile is loaded and saved again, as the clerk would; a last run issues what is left.
TEST_F(DealCoverServerTest, ADealEditAndABatchRunAtOnceLeaveEveryLineOnOneInvoiceOfItsKind) {
    QList<int> deals;
    a.write([&] {
        db::Transaction& tr = *a.Work_Transaction1;
        for (int i = 0; i < kCoverDeals; ++i) {
            const qint64 cu =
                db::insertReturning(
                    tr,
                    QStringLiteral("insert into customer (cu_code, cu_name, cu_nick, cu_gubun, "
                                   "cu_class, cu_tax, cu_inout, cu_won, cu_nowwon) values (:c, "
                                   ":c, :c, 'M', 'A', 'I', 'I', 0, 0) returning cu_no"),
                    {{QStringLiteral("c"), QStringLiteral("C%1").arg(i)}})
                    .field(0)
                    .asInt64();
            const int cs = int(
                db::insertReturning(tr,
                                    QStringLiteral("insert into maechul_sum (cs_date, cs_cu_no, "
                                                   "cs_cucode, cs_cunick, cs_salesum, "
                                                   "cs_gbcode_first, cs_tax) values ('2024-06-10', "
                                                   ":cu, :c, :c, 8100, 'B', 'N') returning cs_no"),
                                    {{QStringLiteral("cu"), cu},
                                     {QStringLiteral("c"), QStringLiteral("C%1").arg(i)}})
                    .field(0)
                    .asInt64());
            for (const auto& [name, sum, vat] :
                 {std::tuple{"원료", 1100, "O"}, std::tuple{"쌀", 7000, "N"}})
                db::exec(tr,
                         QStringLiteral("insert into maechul (ch_date, ch_cu_no, ch_pr_pummyung, "
                                        "ch_salesu, ch_saledan, ch_salegum, ch_salevat, "
                                        "ch_salesum, ch_vat, ch_gbcode_first, ch_gbcode_last, "
                                        "ch_dno) values ('2024-06-10', :cu, :name, 1, :sum, "
                                        ":sum, 0, :sum, :vat, 'B', '1', :cs)"),
                         {{QStringLiteral("cu"), cu},
                          {QStringLiteral("name"), QString::fromUtf8(name)},
                          {QStringLiteral("sum"), sum},
                          {QStringLiteral("vat"), QString::fromLatin1(vat)},
                          {QStringLiteral("cs"), cs}});
            deals << cs;
        }
    });
    for (int i = 0; i < kCoverDeals; i += 2) {
        invoices::InvoiceDraft d;
        d.date = QStringLiteral("2024-06-12");
        d.bun1 = QStringLiteral("2406");
        d.name = QStringLiteral("폼상대");
        d.supply = 1000;
        d.vat = 100;
        d.deals = {deals[i]};
        ASSERT_TRUE(invoices::InvoiceStore(a).save(d).ok);  // F10 on the deal
    }

    std::vector<invoices::BatchIssueRow> list = listed(b);
    ASSERT_EQ(list.size(), size_t(kCoverDeals / 2));
    auto edit = [&](deals::DealDraft& d) {
        d.goods[0].su = money::Decimal3::fromDouble(2);
        d.goods[0].gum = d.goods[0].sum = money::Won(2200);
        deals::GoodsLine l = d.goods[0];
        l.id = 0;
        l.pummyung = QStringLiteral("간장");
        d.goods.push_back(l);
        d.ContentEditCheck = true;
    };
    auto editor = std::async(std::launch::async, [&] {
        int saved = 0;
        for (int cs : deals) {
            int header = cs;
            for (int attempt = 0; attempt < 3; ++attempt) {
                std::optional<deals::DealDraft> d = deals::DealStore(&a).load(header);
                if (!d) break;
                edit(*d);
                const deals::SaveResult r = deals::DealStore(&a).save(*d);
                if (r.ok) {
                    ++saved;
                    break;
                }
            }
        }
        return saved;
    });
    auto runner = std::async(std::launch::async, [&] { run(b, list); });
    runner.get();
    EXPECT_EQ(editor.get(), kCoverDeals);
    std::vector<invoices::BatchIssueRow> rest = listed(a);
    run(a, rest);

    EXPECT_EQ(number("select count(*) from maechul where ch_vat = 'O'"), 2 * kCoverDeals);
    EXPECT_EQ(number("select count(*) from maechul m where ch_vat = 'O' and (select count(*) "
                     "from invoice_cover c join tex t on t.te_no = c.ic_te_no where c.ic_ch_no "
                     "= m.ch_no) <> 1"),
              0)
        << "every taxed line on one tax invoice";
    EXPECT_EQ(number("select count(*) from invoice_cover c join maechul m on m.ch_no = c.ic_ch_no "
                     "where m.ch_vat = 'N'"),
              0)
        << "no exempt line on a tax invoice";
    EXPECT_EQ(number("select count(*) from invoice_cover c where c.ic_ch_no is not null and not "
                     "exists (select 1 from maechul m where m.ch_no = c.ic_ch_no)"),
              0)
        << "no tie is left on a line the edit replaced";
}

}  // namespace

// Two clerks over the same goods lines at once through the server, as the shop's own account: one
// edits his tax invoices to carry other lines, taken again through the picker; the other issues
// new invoices of those lines from the form. Each line ends on one invoice at most, every
// invoice's figures are those of the lines it covers, and the clerk who came second is told.

#include <gtest/gtest.h>

#include <future>

#include "TwoUsers.h"
#include "invoices/InvoiceStore.h"
#include "platform/db/Rows.h"

namespace {

using invoices::InvoiceDraft;
using invoices::InvoiceKind;
using invoices::InvoiceStore;

constexpr int kDeals = 12;

struct Deal {
    int cs = 0, soy = 0, oil = 0;  // the header and its two taxed lines, 1,100 and 2,200
    InvoiceDraft edit;             // the invoice of the soy sauce, loaded for its edit
};

// A tax invoice of `lines` of deal cs, 1,000 and 100 per 1,100 of goods.
void carry(InvoiceDraft& d, int cs, const QList<int>& lines, double supply) {
    d.date = QStringLiteral("2024-06-20");
    d.bun1 = QStringLiteral("2406");
    d.name = QStringLiteral("가나상사");
    d.supply = supply;
    d.vat = supply / 10;
    d.lines.clear();
    invoices::InvoiceLineDraft l;
    l.product = QStringLiteral("간장 외");
    l.supply = money::Won::fromDouble(supply);
    l.vat = money::Won::fromDouble(supply / 10);
    d.lines << l;
    d.setCover({{cs}, QString(), lines, {}});
}

using CoverEditServerTest = TwoUsersOnServer;

// Clerk a edits each deal's invoice of 간장: on the even deals to carry 참기름 as well, on the odd
// ones to carry 참기름 in the place of 간장; clerk b at the same time issues a new invoice of
// 참기름 on the even deals and of 간장 on the odd ones, from the last deal back.
TEST_F(CoverEditServerTest, AnEditAndANewInvoiceOverTheSameLinesAtOnceCoverEachLineOnce) {
    std::vector<Deal> deals(kDeals);
    a.write([&] {
        db::Transaction& tr = *a.Work_Transaction1;
        for (Deal& d : deals) {
            d.cs = int(db::insertReturning(
                           tr, QStringLiteral("insert into maechul_sum (cs_date, cs_salesum, "
                                              "cs_gbcode_first, cs_tax) values ('2024-06-10', "
                                              "3300, 'A', 'N') returning cs_no"))
                           .field(0)
                           .asInt64());
            auto line = [&](const char* name, double gum) {
                return int(
                    db::insertReturning(
                        tr,
                        QStringLiteral("insert into maechul (ch_date, ch_pr_pummyung, ch_salegum, "
                                       "ch_salevat, ch_salesum, ch_vat, ch_gbcode_first, ch_dno) "
                                       "values ('2024-06-10', :name, :gum, :vat, :sum, 'O', 'A', "
                                       ":cs) returning ch_no"),
                        {{QStringLiteral("name"), QString::fromUtf8(name)},
                         {QStringLiteral("gum"), gum},
                         {QStringLiteral("vat"), gum / 10},
                         {QStringLiteral("sum"), gum * 1.1},
                         {QStringLiteral("cs"), d.cs}})
                        .field(0)
                        .asInt64());
            };
            d.soy = line("간장", 1000);
            d.oil = line("참기름", 2000);
        }
    });
    for (Deal& d : deals) {
        InvoiceDraft first;
        carry(first, d.cs, {d.soy}, 1000);
        const invoices::SaveResult r = InvoiceStore(a).save(first);
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        d.edit = InvoiceStore(a).load(InvoiceKind::Tax, r.key).value_or(InvoiceDraft{});
        ASSERT_EQ(d.edit.editNo, r.key);
    }

    struct Outcome {
        bool ok = false, alreadyCovered = false;
        QString message;
    };
    auto edits = std::async(std::launch::async, [&] {
        std::vector<Outcome> out;
        for (int i = 0; i < kDeals; ++i) {
            Deal& d = deals[size_t(i)];
            if (i % 2 == 0)
                carry(d.edit, d.cs, {d.soy, d.oil}, 3000);
            else
                carry(d.edit, d.cs, {d.oil}, 2000);
            const invoices::SaveResult r = InvoiceStore(a).save(d.edit);
            out.push_back({r.ok, r.alreadyCovered, r.message});
        }
        return out;
    });
    auto news = std::async(std::launch::async, [&] {
        std::vector<Outcome> out(kDeals);
        for (int i = kDeals - 1; i >= 0; --i) {
            const Deal& d = deals[size_t(i)];
            InvoiceDraft fresh;
            if (i % 2 == 0)
                carry(fresh, d.cs, {d.oil}, 2000);
            else
                carry(fresh, d.cs, {d.soy}, 1000);
            const invoices::SaveResult r = InvoiceStore(b).save(fresh);
            out[size_t(i)] = {r.ok, r.alreadyCovered, r.message};
        }
        return out;
    });
    const std::vector<Outcome> edited = edits.get(), issued = news.get();

    for (int i = 0; i < kDeals; ++i) {
        SCOPED_TRACE(i);
        const Outcome &e = edited[size_t(i)], &n = issued[size_t(i)];
        for (const Outcome* o : {&e, &n})
            if (!o->ok) {
                EXPECT_TRUE(o->alreadyCovered) << o->message.toStdString();
                EXPECT_TRUE(o->message.contains(QStringLiteral("이미 계산서가 발행된 거래")))
                    << o->message.toStdString();
            }
        if (i % 2 == 0)
            EXPECT_NE(e.ok, n.ok) << "참기름 goes on one invoice: the edit's or the new one";
        else
            EXPECT_TRUE(e.ok) << "nobody else takes 참기름" << e.message.toStdString();
    }
    Tdbmdl_f& dm = a;
    auto count = [&](const char* sql) {
        return db::scalar<qint64>(*dm.List_Transaction1, QString::fromUtf8(sql)).value_or(-1);
    };
    EXPECT_EQ(count("select count(*) from (select ic_ch_no from invoice_cover group by ic_ch_no "
                    "having count(*) > 1)"),
              0);
    EXPECT_EQ(count("select count(*) from tex t where t.te_salesum <> coalesce((select "
                    "sum(m.ch_salesum) from invoice_cover c join maechul m on m.ch_no = "
                    "c.ic_ch_no where c.ic_te_no = t.te_no), 0)"),
              0)
        << "an invoice whose figures are not those of the lines it covers";
    EXPECT_EQ(count("select count(*) from invoice_cover c where not exists (select 1 from tex t "
                    "where t.te_no = c.ic_te_no)"),
              0);
    EXPECT_EQ(count("select count(*) from maechul_sum h where h.cs_tax = 'Y'"), kDeals);
}

}  // namespace

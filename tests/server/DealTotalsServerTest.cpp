// Two clerks on a served file, signed in as the shop's account, saving deals of different
// customers on the same new days at the same moment: each save adds its headers to the day's
// kept totals (deal_day), rows of its own beside the other clerk's, and to its customer's month;
// every save goes through and the kept totals equal the headers saved, then again after each
// edits and deletes some of his.

#include <gtest/gtest.h>

#include <future>

#include "TwoUsers.h"
#include "common/data/dbmdl.h"
#include "deals/DealStore.h"
#include "platform/db/Rows.h"
#include "platform/db/Transaction.h"
#include "schema/DealTotalsCheck.h"

namespace dealtotalsserver {

constexpr int kDays = 40;

class DealTotalsServerTest : public TwoUsersOnServer {
  protected:
    void SetUp() override {
        TwoUsersOnServer::SetUp();
        if (HasFatalFailure()) return;
        a.write([&] {
            for (int i = 0; i < 2; ++i)
                db::exec(
                    *a.Work_Transaction1,
                    QStringLiteral("insert into customer (cu_code, cu_nick, cu_name, cu_gubun, "
                                   "cu_class, cu_won, cu_nowwon, cu_inout) values (:c, :n, "
                                   ":n, 'M', 'A', 0, 0, 'I')"),
                    {{QStringLiteral("c"), QStringLiteral("C%1").arg(i)},
                     {QStringLiteral("n"), QStringLiteral("거래처%1").arg(i)}});
        });
        for (const db::Row& r :
             db::rows(*a.List_Transaction1, QStringLiteral("select cu_no from customer order by "
                                                           "cu_code")))
            customers.push_back(int(r.integer("cu_no")));
    }

    // The deal of clerk `who` (0 or 1) on day i: a sale to his own customer with a collection
    // and on every other day a discount, all three dated on that day.
    deals::DealDraft draft(int who, int i) const {
        deals::DealDraft d;
        d.date = QStringLiteral("2024-%1-%2")
                     .arg(5 + i / 28, 2, 10, QChar(u'0'))
                     .arg(1 + i % 28, 2, 10, QChar(u'0'));
        d.cu_no = customers[size_t(who)];
        d.cucode = QStringLiteral("C%1").arg(who);
        d.cunick = QStringLiteral("거래처%1").arg(who);
        d.maMemo = d.suMemo = d.haMemo = QStringLiteral("%1-%2").arg(who).arg(i);
        deals::GoodsLine l;
        l.code = d.maMemo;
        l.pummyung = QStringLiteral("품목");
        l.su = money::Decimal3::fromDouble(1);
        l.dan = money::Decimal3::fromDouble(1000 + i);
        l.gum = money::Won(1000 + i);
        l.sum = l.gum;
        l.prvat = QStringLiteral("E");
        d.goods.push_back(l);
        d.settlements.push_back({0, d.maMemo, QStringLiteral("현금"), money::Won(500)});
        if (i % 2 == 0) d.discounts.push_back({0, QStringLiteral("1"), money::Won(7)});
        return d;
    }

    int saveAll(Tdbmdl_f& dm, int who) {
        deals::DealStore store(&dm);
        int saved = 0;
        for (int i = 0; i < kDays; ++i) {
            deals::DealDraft d = draft(who, i);
            if (store.save(d).ok) ++saved;
        }
        return saved;
    }

    std::vector<int> customers;
};

TEST_F(DealTotalsServerTest, TwoClerksSavingOnTheSameNewDaysAtOnceKeepTheTotalsExact) {
    auto first = std::async(std::launch::async, [&] { return saveAll(a, 0); });
    auto second = std::async(std::launch::async, [&] { return saveAll(b, 1); });
    EXPECT_EQ(first.get(), kDays);
    EXPECT_EQ(second.get(), kDays);

    // Each day holds both clerks' sales, collections and discounts.
    EXPECT_EQ(testsupport::allRows(a.Sale_Database1,
                                   QStringLiteral("select dd_kind, count(distinct dd_date), "
                                                  "sum(dd_count) from deal_day group by 1 order "
                                                  "by 1")),
              (QStringList{QStringLiteral("A|%1|%2").arg(kDays).arg(2 * kDays),
                           QStringLiteral("E|%1|%2").arg(kDays).arg(2 * kDays),
                           QStringLiteral("G|%1|%2").arg(kDays / 2).arg(kDays)}));
    dealtotalscheck::expectTotalsMatchHeaders(a.Sale_Database1, QStringLiteral("the saves"));

    // A clerk's edit of a deal's amount and date, and his deletion of a header, move them too.
    a.write([&] {
        db::exec(*a.Work_Transaction1,
                 QStringLiteral("update maechul_sum set cs_salesum = cs_salesum + 1, cs_date = "
                                "'2024-07-01' where cs_memo = '0-3' and cs_gbcode_first = 'A'"));
        db::exec(*a.Work_Transaction1,
                 QStringLiteral("delete from maechul_sum where cs_memo = '1-4'"));
    });
    dealtotalscheck::expectTotalsMatchHeaders(a.Sale_Database1, QStringLiteral("the edits"));
}

// A date's first header is still open on another attachment (a batch of collections, a slow
// save, a client cut mid-save) when the second clerk saves a sale of that date to another
// customer; the first is then committed or rolled back. The second save is stored with its
// amount in the day's figure either way, and the day's figure is what the headers hold.
TEST_F(DealTotalsServerTest, ASaveBesideADaysFirstHeaderHeldOpenCountsWhateverBecomesOfIt) {
    const struct {
        const char* date;
        bool commit;
    } cases[] = {{"2024-08-02", true}, {"2024-08-03", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        db::Transaction held;
        held.defaultDatabase = a.Sale_Database1;
        held.params = db::Transaction::writeParams(5);
        held.startTransaction();
        db::exec(held,
                 QStringLiteral("insert into maechul_sum (cs_date, cs_cu_no, cs_cucode, cs_cunick, "
                                "cs_salesum, cs_gbcode_first, cs_memo) values (:d, :cu, 'C0', "
                                "'거래처0', 777, 'A', 'held')"),
                 {{QStringLiteral("d"), QString::fromLatin1(c.date)},
                  {QStringLiteral("cu"), customers[0]}});

        deals::DealDraft d = draft(1, 0);
        d.date = QString::fromLatin1(c.date);
        d.settlements.clear();
        d.discounts.clear();
        deals::DealStore store(&b);
        EXPECT_TRUE(store.save(d).ok);

        if (c.commit)
            held.commit();
        else
            held.rollback();
        const QString day = QStringLiteral(
            "select coalesce(sum(%1), 0) from %2 where %3 = '%4' "
            "and %5 = 'A'");
        EXPECT_EQ(testsupport::firstRow(a.Sale_Database1, day.arg("dd_won", "deal_day", "dd_date",
                                                                  QLatin1String(c.date), "dd_kind"))
                      .value(0),
                  testsupport::firstRow(a.Sale_Database1,
                                        day.arg("cs_salesum", "maechul_sum", "cs_date",
                                                QLatin1String(c.date), "cs_gbcode_first"))
                      .value(0));
        EXPECT_EQ(testsupport::firstRow(a.Sale_Database1,
                                        day.arg("cs_salesum", "maechul_sum", "cs_date",
                                                QLatin1String(c.date), "cs_gbcode_first"))
                      .value(0),
                  c.commit ? QStringLiteral("1777") : QStringLiteral("1000"));
    }
}

}  // namespace dealtotalsserver

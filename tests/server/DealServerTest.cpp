// Two users saving deals for the same customers at the same moment, through the server: each
// header's number is the one its own insert got, so no line or row lands on another user's
// header and no deal is lost.

#include <gtest/gtest.h>

#include <QFile>
#include <future>

#include "TwoUsers.h"
#include "common/data/dbmdl.h"
#include "common/program/UserIni.h"
#include "deals/DealStore.h"
#include "platform/db/Rows.h"
#include "support/TestData.h"

namespace {

constexpr int kDeals = 1000;
constexpr int kDealCustomers = 4;

class DealServerTest : public TwoUsersOnServer {
  protected:
    void SetUp() override {
        TwoUsersOnServer::SetUp();
        if (HasFatalFailure()) return;
        a.write([&] {
            for (int i = 0; i < kDealCustomers; ++i)
                db::exec(
                    *a.Work_Transaction1,
                    QStringLiteral("insert into customer (cu_code, cu_nick, cu_name, cu_gubun, "
                                   "cu_class, cu_won, cu_nowwon, cu_inout) values (:c, :n, "
                                   ":n, 'M', 'A', :w, :w, 'I')"),
                    {{QStringLiteral("c"), QStringLiteral("C%1").arg(i)},
                     {QStringLiteral("n"), QStringLiteral("거래처%1").arg(i)},
                     {QStringLiteral("w"), 1000 * (i + 1)}});
            db::exec(*a.Work_Transaction1,
                     QStringLiteral("insert into books (bo_code, bo_name, bo_type, bo_bgbalance, "
                                    "bo_prbalance) values ('B1', '현금', '1', 0, 0)"));
        });
        for (const db::Row& r :
             db::rows(*a.List_Transaction1, QStringLiteral("select cu_no from customer order by "
                                                           "cu_code")))
            customers.push_back(int(r.integer("cu_no")));
    }

    // Deal i of user `who`: goods lines, a collection and on every other deal a discount, each
    // text naming the deal so that a row on a wrong header shows.
    deals::DealDraft draft(const QString& who, int i) const {
        deals::DealDraft d;
        const QString tag = who + QString::number(i);
        d.date = QStringLiteral("2024-05-%1").arg(1 + i % 28, 2, 10, QChar(u'0'));
        d.cu_no = customers[i % kDealCustomers];
        d.cucode = QStringLiteral("C%1").arg(i % kDealCustomers);
        d.maMemo = d.suMemo = d.haMemo = tag;
        for (int k = 0; k < 2; ++k) {
            deals::GoodsLine l;
            l.code = tag;
            l.pummyung = QStringLiteral("품목");
            l.su = money::Decimal3::fromDouble(1 + k);
            l.dan = money::Decimal3::fromDouble(1000);
            l.gum = money::Won(1000 * (1 + k));
            l.sum = l.gum;
            l.prvat = QStringLiteral("E");
            d.goods.push_back(l);
        }
        d.settlements.push_back({0, tag, QStringLiteral("현금"), money::Won(500 + i)});
        if (i % 2 == 0) d.discounts.push_back({0, QStringLiteral("1"), money::Won(7)});
        return d;
    }

    int saveAll(Tdbmdl_f& dm, const QString& who) {
        deals::DealStore store(&dm);
        int saved = 0;
        for (int i = 0; i < kDeals; ++i) {
            deals::DealDraft d = draft(who, i);
            if (store.save(d).ok) ++saved;
        }
        return saved;
    }

    qint64 number(const QString& sql) {
        return db::scalar<qint64>(*a.List_Transaction1, sql).value_or(-1);
    }

    std::vector<int> customers;
};

TEST_F(DealServerTest, TwoUsersSavingForTheSameCustomersAtOnceLoseNothing) {
    auto first = std::async(std::launch::async, [&] { return saveAll(a, QStringLiteral("A")); });
    auto second = std::async(std::launch::async, [&] { return saveAll(b, QStringLiteral("B")); });
    EXPECT_EQ(first.get(), kDeals);
    EXPECT_EQ(second.get(), kDeals);

    EXPECT_EQ(number("select count(*) from maechul_sum"), 2 * (3 * kDeals / 2 + 2 * kDeals / 2));
    EXPECT_EQ(number("select count(*) from maechul"), 2 * 2 * kDeals);
    EXPECT_EQ(number("select count(*) from sugum"), 2 * (kDeals + kDeals / 2));
    // Every line and row sits on the header of its own deal, of its own customer and group.
    EXPECT_EQ(number("select count(*) from maechul m join maechul_sum s on s.cs_no = m.ch_dno "
                     "where s.cs_memo = m.ch_pr_code and s.cs_cu_no = m.ch_cu_no and "
                     "s.cs_maech = m.ch_maech"),
              2 * 2 * kDeals);
    EXPECT_EQ(number("select count(*) from sugum m join maechul_sum s on s.cs_no = m.su_dno "
                     "where s.cs_maech = m.su_maech and s.cs_cu_no = m.su_cu_no and "
                     "(m.su_gbcode_first <> 'E' or m.su_bocode = s.cs_memo)"),
              2 * (kDeals + kDeals / 2));
    // Each deal is one group of its own: one goods header per key.
    EXPECT_EQ(number("select count(distinct cs_maech) from maechul_sum"), 2 * kDeals);
    EXPECT_EQ(number("select count(*) from (select cs_maech from maechul_sum group by cs_maech "
                     "having count(distinct cs_memo) > 1)"),
              0);
    // Balances: the opening balance plus the signed movements of the customer's headers.
    for (int i = 0; i < kDealCustomers; ++i) {
        qint64 expected = 1000 * (i + 1);
        for (int user = 0; user < 2; ++user)
            for (int k = i; k < kDeals; k += kDealCustomers)
                expected += 3000 - (500 + k) - (k % 2 == 0 ? 7 : 0);
        EXPECT_EQ(number(QStringLiteral("select cast(cu_nowwon as bigint) from customer where "
                                        "cu_no = %1")
                             .arg(customers[i])),
                  expected)
            << "customer " << i;
    }
}

}  // namespace

// Two users who opened the same saved deal, through the server: whoever saves second saves a deal
// that is no longer there as he loaded it. He is told so, and nothing of his is written: the deal
// never exists twice, and the first user's save stands as it was.

#include <gtest/gtest.h>

#include <functional>
#include <future>

#include "TwoUsers.h"
#include "common/data/dbmdl.h"
#include "deals/DealStore.h"
#include "platform/db/Rows.h"

namespace {

using deals::DealDraft;
using deals::DealStore;

const QString kStale =
    QStringLiteral("다른 사용자가 이 거래를 수정하였거나 삭제하였습니다. 다시 불러오십시오.");

class DealEditServerTest : public TwoUsersOnServer {
  protected:
    void SetUp() override {
        TwoUsersOnServer::SetUp();
        if (HasFatalFailure()) return;
        a.write([&] {
            db::Transaction& tr = *a.Work_Transaction1;
            db::exec(tr, QStringLiteral("insert into customer (cu_code, cu_nick, cu_name, "
                                        "cu_gubun, cu_class, cu_won, cu_nowwon, cu_inout) values "
                                        "('C1', '가나상사', '가나상사', 'M', 'A', 0, 0, 'I')"));
            db::exec(tr, QStringLiteral("insert into product (pr_code, pr_pummyung, pr_su, "
                                        "pr_nowsu, pr_tex) values ('P1', '볼펜', 100, 100, 'I')"));
            db::exec(tr, QStringLiteral("insert into books (bo_code, bo_name, bo_type, "
                                        "bo_bgbalance, bo_prbalance) values ('B1', '현금', '1', "
                                        "0, 0)"));
        });
        cu = int(number("select cu_no from customer"));
        pr = int(number("select pr_no from product"));
        bo = int(number("select bo_no from books"));

        // The saved deal both users open: 3 pens for 3,000 won and 1,000 won collected.
        DealDraft d;
        d.date = QStringLiteral("2024-05-02");
        d.cu_no = cu;
        d.cucode = QStringLiteral("C1");
        d.cunick = QStringLiteral("가나상사");
        deals::GoodsLine l;
        l.prno = pr;
        l.code = QStringLiteral("P1");
        l.pummyung = QStringLiteral("볼펜");
        l.su = money::Decimal3::fromDouble(3);
        l.dan = money::Decimal3::fromDouble(1000);
        l.gum = l.sum = money::Won(3000);
        l.prvat = QStringLiteral("E");
        d.goods.push_back(l);
        d.settlements.push_back(
            {bo, QStringLiteral("B1"), QStringLiteral("현금"), money::Won(1000)});
        ASSERT_TRUE(DealStore(&a).save(d).ok);
        goodsNo = d.MaSelectNO;
    }

    qint64 number(const QString& sql) {
        return db::scalar<qint64>(*a.List_Transaction1, sql).value_or(-1);
    }
    // What the file holds of deals, balances and memos, in one line.
    QString state() {
        return db::scalar<QString>(
                   *a.List_Transaction1,
                   QStringLiteral(
                       "select (select count(*) from maechul_sum) || '/' || (select count(*) "
                       "from maechul) || '/' || (select count(*) from sugum) || '/' || "
                       "(select cast(cu_nowwon as bigint) from customer) || '/' || (select "
                       "cast(pr_nowsu as bigint) from product) || '/' || (select cast("
                       "bo_prbalance as bigint) from books) || '/' || (select list(trim("
                       "cs_memo), ',') from maechul_sum) from rdb$database"))
            .value_or(QString());
    }

    // The edits a user makes to the deal he loaded.
    static void moreGoods(DealDraft& d) {
        d.goods[0].su = money::Decimal3::fromDouble(5);
        d.goods[0].gum = d.goods[0].sum = money::Won(5000);
        d.ContentEditCheck = true;
    }
    static void memoOnly(DealDraft& d) {
        d.maMemo = QStringLiteral("메모만");
        d.MaMemoEdit = true;
    }

    int cu = 0, pr = 0, bo = 0, goodsNo = 0;
};

// User b loaded the deal before user a changed it (a full save, a memo, a deletion); b's save,
// whether a full rewrite or a memo only, is refused and writes nothing.
TEST_F(DealEditServerTest, TheSecondSaveOfADealChangedMeanwhileIsRefusedAndWritesNothing) {
    struct Case {
        const char* name;
        std::function<void(DealDraft&)> first;   // a's action
        std::function<void(DealDraft&)> second;  // b's edit
    };
    const auto aSaves = [this](std::function<void(DealDraft&)> edit) {
        return [this, edit](DealDraft& d) {
            edit(d);
            const auto r = DealStore(&a).save(d);
            ASSERT_TRUE(r.ok) << r.message.toStdString();
        };
    };
    const auto aDeletes = [this](DealDraft& d) {
        EXPECT_TRUE(
            DealStore(&a).deleteHeader(d.MaSelectNO, DealStore(&a).stampNow(d.MaSelectNO)).deleted);
    };
    const Case cases[] = {
        {"edit after edit", aSaves(moreGoods), moreGoods},
        {"memo after edit", aSaves(moreGoods), memoOnly},
        {"edit after memo", aSaves(memoOnly), moreGoods},
        {"memo after memo", aSaves(memoOnly), memoOnly},
        {"edit after delete", aDeletes, moreGoods},
        {"memo after delete", aDeletes, memoOnly},
    };
    int headerNo = goodsNo;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<DealDraft> mine = DealStore(&a).load(headerNo);
        std::optional<DealDraft> his = DealStore(&b).load(headerNo);
        ASSERT_TRUE(mine && his);
        c.first(*mine);
        const QString before = state();

        c.second(*his);
        const DealDraft typed = *his;
        const auto r = DealStore(&b).save(*his);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.message.contains(kStale)) << r.message.toStdString();
        EXPECT_EQ(state(), before);
        // What he typed stays in his draft, to be compared with the deal loaded again.
        EXPECT_EQ(his->maMemo, typed.maMemo);
        EXPECT_EQ(his->goods[0].su.toDouble(), typed.goods[0].su.toDouble());
        EXPECT_EQ(his->MaSelectNO, typed.MaSelectNO);

        // Loaded again, his edit goes through.
        if (mine->MaSelectNO == 0 || !DealStore(&a).load(mine->MaSelectNO)) {
            EXPECT_EQ(number("select count(*) from maechul"), 0);
            // The deleted deal is saved anew, for the next case.
            DealDraft again = *his;
            again.InputState = QStringLiteral("ins");
            again.MaSelectNO = again.SuSelectNO = again.HaSelectNO = 0;
            again.maech.clear();
            ASSERT_TRUE(DealStore(&a).save(again).ok);
            headerNo = again.MaSelectNO;
            continue;
        }
        headerNo = mine->MaSelectNO;
        std::optional<DealDraft> fresh = DealStore(&b).load(headerNo);
        ASSERT_TRUE(fresh);
        c.second(*fresh);
        ASSERT_TRUE(DealStore(&b).save(*fresh).ok);
        headerNo = fresh->MaSelectNO;
        EXPECT_EQ(number("select count(*) from maechul"), 1);
    }
}

// Both users save their edit of the same deal at the same moment, many times over: one of the two
// wins each round, the other is told so, and the deal is never doubled.
TEST_F(DealEditServerTest, TwoSavesOfOneDealAtOnceLeaveOneDeal) {
    int headerNo = goodsNo;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        std::optional<DealDraft> mine = DealStore(&a).load(headerNo);
        std::optional<DealDraft> his = DealStore(&b).load(headerNo);
        ASSERT_TRUE(mine && his);
        moreGoods(*mine);
        mine->goods[0].su = money::Decimal3::fromDouble(10 + round);
        mine->goods[0].gum = mine->goods[0].sum = money::Won(1000 * (10 + round));
        if (round % 2 == 0)
            moreGoods(*his);
        else
            memoOnly(*his);
        auto first = std::async(std::launch::async, [&] { return DealStore(&a).save(*mine); });
        auto second = std::async(std::launch::async, [&] { return DealStore(&b).save(*his); });
        const deals::SaveResult ra = first.get(), rb = second.get();
        EXPECT_NE(ra.ok, rb.ok) << ra.message.toStdString() << rb.message.toStdString();
        for (const deals::SaveResult& r : {ra, rb})
            if (!r.ok) EXPECT_TRUE(r.message.contains(kStale)) << r.message.toStdString();
        EXPECT_EQ(number("select count(*) from maechul_sum"), 2);
        EXPECT_EQ(number("select count(*) from maechul"), 1);
        EXPECT_EQ(number("select count(*) from sugum"), 1);
        const DealDraft& winner = ra.ok ? *mine : *his;
        const qint64 su = qint64(winner.goods[0].su.toDouble());
        EXPECT_EQ(number("select cast(ch_salesu as bigint) from maechul"), su);
        // The balances moved by the deal that stands, once.
        EXPECT_EQ(number("select cast(pr_nowsu as bigint) from product"), 100 - su);
        EXPECT_EQ(number("select cast(cu_nowwon as bigint) from customer"), 1000 * su - 1000);
        EXPECT_EQ(number("select cast(bo_prbalance as bigint) from books"), 1000);
        headerNo = winner.MaSelectNO;
    }
}

}  // namespace

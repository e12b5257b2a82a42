// Four users at once through the server, each on a connection of his own, saving deals and batch
// collections for the same 20 customers, 10 products and 3 books, and rewriting some of the deals
// they saved: every save goes through, nothing is lost, doubled or half-saved, and every balance
// is its opening plus the movements saved.
//
// QUORVAN_WRITERS_DEALS=<n> runs n actions per user instead of the short default, and
// QUORVAN_WRITERS_LOCK_WAIT=<seconds> sets the lock wait of the write transactions (0: none);
// the run then prints how many saves were refused, the slowest save and the whole time.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <future>
#include <map>
#include <memory>

#include "TwoUsers.h"
#include "common/data/dbmdl.h"
#include "deals/BatchMoneyEntry.h"
#include "deals/DealStore.h"
#include "platform/db/Rows.h"
#include "platform/ui/GridData.h"

namespace {

// Seeds books, products and customers over the fixture's connection `a`, then drives one thread
// per user through a fixed, index-derived series of saves. Each thread uses its own connection and
// adds to its own tally only after a save was accepted, so the tallies describe what the database
// should now hold. The main thread merges them once the futures are done and compares them with
// counts and balances read over `a`. The threads share only the id vectors, which are filled in
// SetUp and merely read afterwards.
constexpr int kWriters = 4;
constexpr int kWriterCustomers = 20;
constexpr int kProducts = 10;
constexpr int kBooks = 3;

// An unset variable and one that is not a whole number both give the fallback. A 0 is passed on as
// 0, which keeps a lock wait of 0 distinct from no setting.
int envNumber(const char* name, int fallback) {
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok ? v : fallback;
}

// What one user saved: the movements he expects of every balance, the rows he expects in the
// file, and what his saves cost.
struct Tally {
    // Signed sums keyed by database number. A key not yet present starts at 0, so a record no save
    // touched is expected to keep its opening.
    std::map<int, qint64> customer, product, book;
    qint64 headers = 0, lines = 0, moneyRows = 0;
    int refusedDeals = 0, refusedBatches = 0;
    qint64 slowestMs = 0;
    QString firstRefusal;
};

class ManyWritersServerTest : public TwoUsersOnServer {
  protected:
    void SetUp() override {
        TwoUsersOnServer::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // seeding would go on without a working setup.
        if (HasFatalFailure()) return;
        a.write([&] {
            db::Transaction& tr = *a.Work_Transaction1;
            for (int i = 0; i < kBooks; ++i)
                db::exec(tr,
                         QStringLiteral("insert into books (bo_code, bo_name, bo_type, "
                                        "bo_bgbalance, bo_prbalance) values (:c, :n, '1', "
                                        "1000000, 1000000)"),
                         {{QStringLiteral("c"), QStringLiteral("B%1").arg(i)},
                          {QStringLiteral("n"), QStringLiteral("장부%1").arg(i)}});
            for (int i = 0; i < kProducts; ++i)
                db::exec(tr,
                         QStringLiteral("insert into product (pr_code, pr_pummyung, pr_su, "
                                        "pr_nowsu, pr_tex) values (:c, :n, 100000, 100000, 'I')"),
                         {{QStringLiteral("c"), QStringLiteral("P%1").arg(i, 2, 10, QChar(u'0'))},
                          {QStringLiteral("n"), QStringLiteral("제품%1").arg(i)}});
        });
        // The order matters: draft() pairs books[b] with the code B followed by b, so position and
        // insert number have to agree. The products below rely on the same.
        for (const db::Row& r : db::rows(*a.List_Transaction1,
                                         QStringLiteral("select bo_no from books order by bo_no")))
            books.push_back(int(r.integer("bo_no")));
        for (const db::Row& r :
             db::rows(*a.List_Transaction1, QStringLiteral("select pr_no from product order by "
                                                           "pr_no")))
            products.push_back(int(r.integer("pr_no")));
        // Customers come after the books because each row stores a book number. Customer 7 gets
        // books[7 % 3], book 1, and run() uses the same remainder to predict where a batch
        // collection lands.
        a.write([&] {
            for (int i = 0; i < kWriterCustomers; ++i)
                db::exec(*a.Work_Transaction1,
                         QStringLiteral("insert into customer (cu_code, cu_nick, cu_name, "
                                        "cu_gubun, cu_class, cu_won, cu_nowwon, cu_inout, "
                                        "cu_bo_no) values (:c, :n, :n, 'M', 'A', 50000, 50000, "
                                        "'I', :bo)"),
                         {{QStringLiteral("c"), QStringLiteral("C%1").arg(i, 2, 10, QChar(u'0'))},
                          {QStringLiteral("n"), QStringLiteral("거래처%1").arg(i)},
                          {QStringLiteral("bo"), books[size_t(i % kBooks)]}});
        });
        // The codes are padded to two digits, so their text order is also their number order (C02
        // before C10) and customers[r] is the customer with code number r.
        for (const db::Row& r :
             db::rows(*a.List_Transaction1,
                      QStringLiteral("select cu_no from customer order by cu_code")))
            customers.push_back(int(r.integer("cu_no")));
        for (int w = 0; w < kWriters; ++w) {
            users.push_back(std::make_unique<Tdbmdl_f>());
            // Set before connectMain, so the connection is opened with the chosen lock wait
            // already in place.
            users.back()->Work_Transaction1->params = db::Transaction::writeParams(lockWait);
            ASSERT_NO_THROW(users.back()->connectMain(name));
        }
    }
    void TearDown() override {
        // Runs even when SetUp stopped early, so the list may be empty or shorter than kWriters.
        for (auto& u : users) u->disconnectAll();
        TwoUsersOnServer::TearDown();
    }

    // Deal i of user w: two or three goods lines of products in no particular order, a
    // collection into one book, on every third deal a discount.
    deals::DealDraft draft(int w, int i) const {
        deals::DealDraft d;
        // A step of 3 shares no factor with 20, so successive i reach every customer, and
        // different users meet on the same ones: user 0 at i = 9 and user 1 at i = 0 both get
        // customer 7.
        const int c = (w * 7 + i * 3) % kWriterCustomers;
        d.date = QStringLiteral("2024-06-%1").arg(1 + i % 28, 2, 10, QChar(u'0'));
        d.cu_no = customers[size_t(c)];
        d.cucode = QStringLiteral("C%1").arg(c, 2, 10, QChar(u'0'));
        d.maMemo = QStringLiteral("U%1-%2").arg(w).arg(i);
        const int n = 2 + (i + w) % 2;
        for (int k = 0; k < n; ++k) {
            // Steps of 4 modulo 10 keep the two or three products of a new deal distinct, but the
            // wrap can put a higher one first: w = 0, i = 4 gives 8, then 2.
            const int p = (i * 7 + w * 3 + k * 4) % kProducts;
            deals::GoodsLine l;
            l.prno = products[size_t(p)];
            l.code = QStringLiteral("P%1").arg(p, 2, 10, QChar(u'0'));
            l.pummyung = QStringLiteral("제품%1").arg(p);
            l.su = money::Decimal3::fromDouble(1 + (i + k) % 5);
            l.dan = money::Decimal3::fromDouble(100);
            // Has to stay quantity times the price of 100, with the same quantity formula as
            // above: i = 4, k = 0 gives 5 units and 500.
            l.gum = l.sum = money::Won(100 * (1 + (i + k) % 5));
            l.prvat = QStringLiteral("E");
            d.goods.push_back(l);
        }
        // Chosen from i and w, not from the customer, so a deal may pay into another book than the
        // customer's usual one.
        const int b = (i + w) % kBooks;
        d.settlements.push_back({books[size_t(b)], QStringLiteral("B%1").arg(b),
                                 QStringLiteral("장부%1").arg(b), money::Won(50 + i % 7)});
        if (i % 3 == 0) d.discounts.push_back({0, QStringLiteral("1"), money::Won(5)});
        return d;
    }

    // The movements a saved deal made (sign +1) or takes back when it is rewritten (-1).
    void count(Tally& t, const deals::DealDraft& d, int sign) const {
        // For w = 1, i = 4 the goods are 5, 1 and 2 units, 800 in all, with 54 collected and no
        // discount: customer 19 rises by 746, products 1, 5 and 9 fall by 5, 1 and 2, and book 2
        // rises by 54.
        t.customer[d.cu_no] += sign * (d.goodsTotal().value() - d.settlementTotal().value() -
                                       d.discountTotal().value());
        for (const deals::GoodsLine& l : d.goods)
            t.product[l.prno] -= sign * qint64(l.su.toDouble());
        for (const deals::SettlementRow& s : d.settlements) t.book[s.bono] += sign * s.sum.value();
        // One header is expected for each kind of content present, not one per deal: goods with a
        // collection make two, a discount adds a third.
        t.headers += sign * (int(!d.goods.empty()) + int(!d.settlements.empty()) +
                             int(!d.discounts.empty()));
        t.lines += sign * qint64(d.goods.size());
        t.moneyRows += sign * qint64(d.settlements.size() + d.discounts.size());
    }

    // Runs on its own thread and must use no connection but users[w]. A refused save is tallied as
    // refused and skipped, so the expected movements stay right even then. An exception is not
    // caught here; it ends this user's run and surfaces at the future's get().
    Tally run(int w, int actions) {
        Tdbmdl_f& dm = *users[size_t(w)];
        Tally t;
        deals::DealStore store(&dm);
        // Times the save alone, without loading or preparing, and includes refused saves in the
        // slowest figure.
        auto timed = [&](auto&& save) {
            QElapsedTimer clock;
            clock.start();
            const bool ok = save();
            t.slowestMs = std::max(t.slowestMs, clock.elapsed());
            return ok;
        };
        // 0 means no deal has been saved yet; a rewrite turn then falls through to a new deal.
        int lastSaved = 0;
        for (int i = 0; i < actions; ++i) {
            // Tested before the rewrite case, so i = 11, which fits both, is a batch. With 60
            // actions and no refusals a user does 10 batches, 10 rewrites and 40 new deals.
            if (i % 6 == 5) {
                // A batch of collections for four customers, into their usual books.
                ui::GridData grid;
                deals::BatchMoneyEntry e(&dm, u'E', grid);
                // The rows must come in code order, because the code below takes grid row r to be
                // customers[r].
                e.load(QStringLiteral("코드순"), QStringLiteral("2024-06-15"));
                std::vector<int> rows;
                // Offsets of 0, 5, 10 and 15 modulo 20 never name a customer twice. For w = 1, i =
                // 5 the rows are 10, 15, 0 and 5, with sums 20, 25, 10 and 15.
                for (int k = 0; k < 4; ++k) rows.push_back((w * 5 + i + k * 5) % kWriterCustomers);
                for (int r : rows) grid.editCell(r, e.cSum, QString::number(10 + r));
                deals::BatchMoneyEntry::Result res;
                if (!timed([&] { return (res = e.save()).saved; })) {
                    ++t.refusedBatches;
                    if (t.firstRefusal.isEmpty()) t.firstRefusal = res.message;
                    continue;
                }
                for (int r : rows) {
                    // A collection lowers what the customer owes and raises his book by the same
                    // sum; each customer in the batch counts as one header and one money row.
                    t.customer[customers[size_t(r)]] -= 10 + r;
                    t.book[books[size_t(r % kBooks)]] += 10 + r;
                    ++t.headers;
                    ++t.moneyRows;
                }
            } else if (i % 4 == 3 && lastSaved != 0) {
                // The user opens a deal he saved and rewrites it: one line more.
                std::optional<deals::DealDraft> d = store.load(lastSaved);
                // A saved deal that cannot be loaded again counts as a refusal too, though it
                // leaves no message.
                if (!d) {
                    ++t.refusedDeals;
                    continue;
                }
                // Copied before the draft is changed, since the old movements have to be taken
                // back exactly as they were loaded.
                const deals::DealDraft before = *d;
                // Puts the same product into the deal twice. If the first line is 5 units for 500,
                // the two counts below net to 500 more for the customer, 5 less stock and one more
                // line.
                d->goods.push_back(d->goods.front());
                d->ContentEditCheck = true;
                deals::SaveResult r;
                if (!timed([&] { return (r = store.save(*d)).ok; })) {
                    ++t.refusedDeals;
                    if (t.firstRefusal.isEmpty()) t.firstRefusal = r.message;
                    continue;
                }
                count(t, before, -1);
                count(t, *d, +1);
                // Taken from the draft after the save, so the next rewrite opens the deal under
                // the number it holds now.
                lastSaved = d->MaSelectNO;
            } else {
                deals::DealDraft d = draft(w, i);
                deals::SaveResult r;
                if (!timed([&] { return (r = store.save(d)).ok; })) {
                    ++t.refusedDeals;
                    if (t.firstRefusal.isEmpty()) t.firstRefusal = r.message;
                    continue;
                }
                count(t, d, +1);
                lastSaved = d.MaSelectNO;
            }
        }
        return t;
    }

    // A query that yields no value gives -1, which no row count can equal, so the comparison fails
    // instead of passing by chance.
    qint64 number(const QString& sql) {
        return db::scalar<qint64>(*a.List_Transaction1, sql).value_or(-1);
    }

    const int lockWait = envNumber("QUORVAN_WRITERS_LOCK_WAIT", Tdbmdl_f::kLockWaitSeconds);
    std::vector<int> customers, products, books;
    std::vector<std::unique_ptr<Tdbmdl_f>> users;
};

TEST_F(ManyWritersServerTest, FourUsersSavingDealsAndBatchesAtOnceLoseNothing) {
    const int actions = envNumber("QUORVAN_WRITERS_DEALS", 60);
    QElapsedTimer clock;
    clock.start();
    std::vector<std::future<Tally>> running;
    for (int w = 0; w < kWriters; ++w)
        running.push_back(
            std::async(std::launch::async, [this, w, actions] { return run(w, actions); }));
    Tally all;
    for (auto& f : running) {
        // Waits for that user's thread and rethrows what it threw. If that ends the test early,
        // the remaining futures still wait for their threads when destroyed, so none outlives the
        // fixture.
        const Tally t = f.get();
        for (const auto& [k, v] : t.customer) all.customer[k] += v;
        for (const auto& [k, v] : t.product) all.product[k] += v;
        for (const auto& [k, v] : t.book) all.book[k] += v;
        all.headers += t.headers;
        all.lines += t.lines;
        all.moneyRows += t.moneyRows;
        all.refusedDeals += t.refusedDeals;
        all.refusedBatches += t.refusedBatches;
        all.slowestMs = std::max(all.slowestMs, t.slowestMs);
        // First by user number, not by time.
        if (all.firstRefusal.isEmpty()) all.firstRefusal = t.firstRefusal;
    }
    // Only the variable for the number of actions turns the report on; setting the lock wait alone
    // prints nothing.
    if (qEnvironmentVariableIsSet("QUORVAN_WRITERS_DEALS"))
        std::printf(
            "writers %d x %d actions, lock wait %d s: refused %d deals, %d batches; "
            "slowest save %lld ms; total %lld ms\n",
            kWriters, actions, lockWait, all.refusedDeals, all.refusedBatches,
            static_cast<long long>(all.slowestMs), static_cast<long long>(clock.elapsed()));

    // Not fatal, so the comparisons below still run after a refusal and show whether the accepted
    // saves are intact.
    EXPECT_EQ(all.refusedDeals, 0) << all.firstRefusal.toStdString();
    EXPECT_EQ(all.refusedBatches, 0) << all.firstRefusal.toStdString();
    // Nothing lost, nothing doubled.
    EXPECT_EQ(number("select count(*) from maechul_sum"), all.headers);
    // Compared with the tally alone, so the table must have been empty before the run; the same
    // goes for the other two counts.
    EXPECT_EQ(number("select count(*) from maechul"), all.lines);
    EXPECT_EQ(number("select count(*) from sugum"), all.moneyRows);
    // Nothing half-saved: every header has its rows, and its total is theirs.
    EXPECT_EQ(number("select count(*) from maechul_sum s where s.cs_salesum is distinct from "
                     "coalesce((select sum(m.ch_salesum) from maechul m where m.ch_dno = "
                     "s.cs_no), 0) + coalesce((select sum(u.su_won) from sugum u where u.su_dno "
                     "= s.cs_no), 0)"),
              0);
    // Every balance is its opening plus the movements saved.
    for (int c : customers)
        EXPECT_EQ(number(QStringLiteral("select cast(cu_nowwon as bigint) from customer where "
                                        "cu_no = %1")
                             .arg(c)),
                  50000 + all.customer[c])
            << "customer " << c;
    // The product tally is already negative for goods sold, so it is added to the opening stock.
    for (int p : products)
        EXPECT_EQ(number(QStringLiteral("select cast(pr_nowsu as bigint) from product where "
                                        "pr_no = %1")
                             .arg(p)),
                  100000 + all.product[p])
            << "product " << p;
    for (int b : books)
        EXPECT_EQ(number(QStringLiteral("select cast(bo_prbalance as bigint) from books where "
                                        "bo_no = %1")
                             .arg(b)),
                  1000000 + all.book[b])
            << "book " << b;
}

}  // namespace

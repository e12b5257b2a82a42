// Two users importing deals through the server: each import is stored whole or not at all, every
// line sits on the header its own insert made, and a customer another user holds longer than the
// tries last refuses the import whole, in Korean, with nothing stored.

#include <gtest/gtest.h>

#include <future>
#include <optional>

#include "TwoUsers.h"
#include "common/deal/DealKind.h"
#include "platform/db/Rows.h"
#include "statements/DealImport.h"

namespace {

// Each user's run stores up to 15 imports of four deals with two lines each, so two full runs
// leave 120 headers and 240 lines. The first test races both users and checks the file against the
// number of imports that went through; the second makes one user wait on a row the other holds.
constexpr int kImports = 15;

class DealImportServerTest : public TwoUsersOnServer {
  protected:
    void SetUp() override {
        TwoUsersOnServer::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so without this
        // check the inserts would run on a fixture that is not set up.
        if (HasFatalFailure()) return;
        a.write([&] {
            for (const char* code : {"C1", "C2"})
                db::exec(*a.Work_Transaction1,
                         QStringLiteral("insert into customer (cu_code, cu_nick, cu_name, "
                                        "cu_gubun, cu_class, cu_won, cu_nowwon, cu_inout) values "
                                        "(:c, :c, :c, 'M', 'A', 0, 0, 'I')"),
                         {{QStringLiteral("c"), QString::fromLatin1(code)}});
            db::exec(*a.Work_Transaction1,
                     QStringLiteral("insert into product (pr_code, pr_pummyung, pr_su, pr_nowsu) "
                                    "values ('P1', '볼펜', 0, 0)"));
        });
    }
    // Four deals of two lines, alternating the two customers; memos name the user and import.
    static std::vector<dealimport::Row> sheet(const QString& memo) {
        std::vector<dealimport::Row> rows;
        // The two lines of a deal share its number in the first field. Each line is 1 x 100 plus
        // 10 tax, 110 in all, so a deal comes to 220.
        for (int deal = 0; deal < 4; ++deal)
            for (int line = 0; line < 2; ++line)
                rows.push_back({QString::number(deal), QStringLiteral("2024-05-01"),
                                QStringLiteral("매출"),
                                deal % 2 ? QStringLiteral("C2") : QStringLiteral("C1"),
                                QStringLiteral("거래처"), QString(), QString(),
                                QStringLiteral("P1"), QStringLiteral("볼펜"), QString(), QString(),
                                1.0, 100.0, 100.0, 10.0, 110.0, QStringLiteral("포함"), memo});
        return rows;
    }
    int imports(Tdbmdl_f& dm, const QString& who) {
        int stored = 0;
        for (int n = 0; n < kImports; ++n) {
            // Only a dealimport::Failure counts as a refused import. Another exception ends the
            // loop and is rethrown by the future's get().
            try {
                dealimport::run(&dm, dealimport::goodsProfile(), sheet(who + QString::number(n)));
                ++stored;
            } catch (const dealimport::Failure&) {
            }
        }
        return stored;
    }
    qint64 number(const QString& sql) {
        // A query without a value gives -1, which no count can equal.
        return db::scalar<qint64>(*a.List_Transaction1, sql).value_or(-1);
    }
};

TEST_F(DealImportServerTest, TwoUsersImportingForTheSameCustomersKeepEveryLineOnItsHeader) {
    auto first = std::async(std::launch::async, [&] { return imports(a, QStringLiteral("A")); });
    auto second = std::async(std::launch::async, [&] { return imports(b, QStringLiteral("B")); });
    const int stored = first.get() + second.get();
    EXPECT_EQ(stored, 2 * kImports);
    a.List_Transaction1->commitRetaining();
    EXPECT_EQ(number("select count(*) from maechul_sum"), stored * 4);
    EXPECT_EQ(number("select count(*) from maechul"), stored * 8);
    // Two lines per header, of the header's own customer.
    EXPECT_EQ(number("select count(*) from maechul m join maechul_sum s on s.cs_no = m.ch_dno "
                     "where s.cs_cu_no = m.ch_cu_no"),
              stored * 8);
    // The join above cannot see a line that moved between deals 0 and 2 of one import, as both
    // belong to C1. Such a move leaves headers with one and three lines, which this finds.
    EXPECT_EQ(number("select count(*) from (select ch_dno from maechul group by ch_dno having "
                     "count(*) <> 2)"),
              0);
    // Balances start at 0, so 30 stored imports must add up to 30 x 4 x 220 = 26400, times the
    // sign of the kind. An update lost between the users would break the sum.
    EXPECT_EQ(number("select cast(sum(cu_nowwon) as bigint) from customer"),
              qint64(stored) * 4 * 220 * deal::kind(u'A')->balanceSign);
}

TEST_F(DealImportServerTest, ACustomerHeldLongerThanTheTriesRefusesTheImportWhole) {
    a.retryAttempts = 2;
    a.retryPauseMs = a.retryPauseMaxMs = 10;
    std::optional<dealimport::Failure> failure;
    // The other user holds the second customer through both tries of the import.
    b.write([&] {
        // The row lock lasts as long as b's transaction, so the import has to run inside this
        // callback. C1 stays free, so the zero counts at the end show that its deals were not kept
        // either.
        db::rows(*b.Work_Transaction1,
                 QStringLiteral("select cu_no from customer where cu_code = 'C2' with lock"));
        try {
            dealimport::run(&a, dealimport::goodsProfile(), sheet(QStringLiteral("A")));
        } catch (const dealimport::Failure& f) {
            // Caught here so that the exception does not leave b's write, and kept for the checks
            // after it.
            failure = f;
        }
    });
    // Fatal, because the checks below dereference the optional.
    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(failure->whole);
    EXPECT_EQ(dealimport::importErrorMessage(dealimport::goodsProfile(), *failure),
              failure->reason);
    EXPECT_FALSE(failure->reason.isEmpty());
    EXPECT_EQ(failure->reason.count(QStringLiteral("Firebird")), 0);
    a.List_Transaction1->commitRetaining();
    EXPECT_EQ(number("select count(*) from maechul_sum"), 0);
    EXPECT_EQ(number("select count(*) from maechul"), 0);
}

}  // namespace

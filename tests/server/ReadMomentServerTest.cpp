// Two clerks on a served file, signed in as the shop's account: while one reads a list a page or
// a part at a time, the other re-dates a row and commits. The reader's pages and parts are of one
// moment, each row once, however the parts are asked to be read: a served file has no side
// readers at the reader's moment.

#include <gtest/gtest.h>

#include "TwoUsers.h"
#include "books/CashBookRows.h"
#include "common/data/ReadMoment.h"
#include "common/data/SideBySide.h"
#include "platform/db/Rows.h"
#include "platform/db/Transaction.h"

namespace readmomentserver {

class ReadMomentServerTest : public TwoUsersOnServer {
  protected:
    void SetUp() override {
        TwoUsersOnServer::SetUp();
        if (HasFatalFailure()) return;
        a.write([&] {
            db::exec(*a.Work_Transaction1,
                     QStringLiteral("insert into books (bo_code, bo_name, bo_type, bo_bgbalance) "
                                    "values ('0001', '현금', '1', 0)"));
        });
        book = db::scalar<int>(*a.List_Transaction1, QStringLiteral("select max(bo_no) from books"))
                   .value_or(0);
        a.write([&] {
            for (int i = 0; i < 6; ++i)
                db::exec(*a.Work_Transaction1,
                         QStringLiteral("insert into sugum (su_date, su_won, su_gbcode_first, "
                                        "su_gbcode_last, su_bo_no, su_write_no) values (:d, :w, "
                                        "'I', '1', :b, :b)"),
                         {{QStringLiteral("d"), QStringLiteral("2024-03-0%1").arg(i + 1)},
                          {QStringLiteral("w"), 1000 * (i + 1)},
                          {QStringLiteral("b"), book}});
        });
    }
    // Clerk b moves the first row of the date `from` to the date `to`, and commits.
    void bReDates(const QString& from, const QString& to) {
        b.write([&] {
            db::exec(
                *b.Work_Transaction1,
                QStringLiteral("update sugum set su_date = :to where su_no = (select min(su_no) "
                               "from sugum where su_date = :from)"),
                {{QStringLiteral("to"), to}, {QStringLiteral("from"), from}});
        });
    }
    int book = 0;
};

TEST_F(ReadMomentServerTest, TheCashBooksPagesAreOfOneMoment) {
    std::vector<books::CashRow> before;
    books::CashBookPager(&a, book, QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"), 0)
        .next(before);
    ASSERT_EQ(before.size(), 6u);
    books::CashBookPager pager(&a, book, QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"),
                               2);
    std::vector<books::CashRow> rows;
    pager.next(rows);
    bReDates(QStringLiteral("2024-03-01"), QStringLiteral("2024-03-05"));
    const books::CashTotals totals = pager.totals(QStringLiteral("2024-03-03"));
    while (!pager.atEnd()) pager.next(rows);
    ASSERT_EQ(rows.size(), before.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].row.no, before[i].row.no) << i;
        EXPECT_DOUBLE_EQ(rows[i].balance, before[i].balance) << i;
    }
    EXPECT_DOUBLE_EQ(totals.income[3], 21000);
}

// Parts asked to be read side by side: on a served file each is read on the one snapshot, so a
// row moved from a later part into an earlier one between the two counts once.
TEST_F(ReadMomentServerTest, PartsAskedSideBySideAreReadOnTheOneSnapshot) {
    const QString ranges[2][2] = {{QStringLiteral("2024-03-01"), QStringLiteral("2024-03-03")},
                                  {QStringLiteral("2024-03-04"), QStringLiteral("2024-03-06")}};
    double won[2] = {0, 0};
    bool moved = false;
    datafile::afterPartRead = [&](int) {
        if (moved) return;
        moved = true;
        bReDates(QStringLiteral("2024-03-06"), QStringLiteral("2024-03-02"));
    };
    datafile::ReadMoment moment(a.Sale_Database1);
    moment.readInParts(2, true, [&](db::Transaction& tr, int k) {
        won[k] = db::scalar<double>(
                     tr,
                     QStringLiteral("select sum(su_won) from sugum where su_date "
                                    "between :f and :t"),
                     {{QStringLiteral("f"), ranges[k][0]}, {QStringLiteral("t"), ranges[k][1]}})
                     .value_or(0);
    });
    datafile::afterPartRead = nullptr;
    EXPECT_TRUE(moved);
    EXPECT_DOUBLE_EQ(won[0], 6000);
    EXPECT_DOUBLE_EQ(won[1], 15000);
    moment.end();
    EXPECT_DOUBLE_EQ(
        db::scalar<double>(*a.List_Transaction1, QStringLiteral("select sum(su_won) from sugum"))
            .value_or(0),
        21000);
}

}  // namespace readmomentserver

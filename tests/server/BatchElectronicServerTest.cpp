// Two users running a batch of electronic invoices for one month at once through the server,
// the service refusing every third: no number goes out on two issued invoices, and the
// month's counter never stands below the highest number issued.

#include <gtest/gtest.h>

#include <QMutex>
#include <QSet>
#include <future>

#include "RefusingService.h"
#include "TwoUsers.h"
#include "einvoice/BatchIssue.h"
#include "platform/db/Rows.h"
#include "platform/einvoice/HiworksBillApi.h"
#include "platform/ui/MessageBox.h"

namespace {

constexpr int kRows = 120;

QStringList batchNumbers(Tdbmdl_f& dm) {
    EveryThirdRefused api;
    einvoice::BatchElectronicRun run(dm, einvoice::BatchService::Hiworks);
    run.api = &api;
    run.pause = [](int) {};
    run.account = {"d", "u", "k", "p"};
    std::vector<einvoice::BatchElectronicRow> rows(kRows);
    for (int i = 0; i < kRows; ++i) {
        einvoice::BatchInvoice& inv = rows[size_t(i)].inv;
        inv.date = QDate(2024, 6, 1 + i % 28);
        inv.counter.name = QStringLiteral("거래처%1").arg(i);
        inv.item = QStringLiteral("품목");
        inv.supply = 1000;
        inv.vat = 100;
        inv.total = 1100;
    }
    run.run(rows, {}, {});
    QStringList issued;
    for (const einvoice::BatchElectronicRow& r : rows)
        if (r.issued()) issued << r.mark2;
    return issued;
}

using BatchElectronicServerTest = TwoUsersOnServer;

TEST_F(BatchElectronicServerTest, TwoUsersBatchingOneMonthNeverIssueOneNumberTwice) {
    QuietHandler handler;
    ui::ScopedHandler scoped(&handler);
    auto first = std::async(std::launch::async, [this] { return batchNumbers(a); });
    auto second = std::async(std::launch::async, [this] { return batchNumbers(b); });
    const QStringList all = first.get() + second.get();
    EXPECT_EQ(all.size(), 2 * (kRows - kRows / 3));
    const QSet<QString> unique(all.begin(), all.end());
    EXPECT_EQ(unique.size(), all.size());
    // A refused number is given back only while it is still the month's last; when the other
    // user claimed after it, it stays spent, so the counter can stand above the highest number
    // issued (never below it, or the next claim would repeat an issued number).
    const QString highest = *std::max_element(all.begin(), all.end());
    const QString counter =
        db::scalar<QString>(
            *a.List_Transaction1,
            QStringLiteral("select sc_bun2 from serial_count where sc_bun1 = '2406'"))
            .value_or(QString());
    EXPECT_GE(counter, highest);
    EXPECT_LE(counter.toInt(), 2 * kRows);
}

}  // namespace

// Two users issuing electronic invoices of one month at once through the server, each proposing
// the number its form shows, the service refusing every third: no number goes out on two issued
// invoices, and the counter never ends below the highest number issued.

#include <gtest/gtest.h>

#include <QMutex>
#include <QSet>
#include <future>

#include "RefusingService.h"
#include "TwoUsers.h"
#include "einvoice/ElectronicIssue.h"
#include "invoices/InvoiceNumbering.h"
#include "platform/db/Rows.h"
#include "platform/einvoice/HiworksBillApi.h"
#include "platform/ui/MessageBox.h"

namespace {

constexpr int kPerUser = 150;

QStringList issuedNumbers(Tdbmdl_f& dm) {
    EveryThirdRefused api;
    einvoice::ElectronicIssue issue(dm);
    issue.pause = [](int) {};
    QStringList issued;
    for (int i = 0; i < kPerUser; ++i) {
        einvoice::ElectronicInvoice inv;
        inv.date = QDate(2024, 6, 1 + i % 28);
        inv.bun1 = QStringLiteral("2406");
        inv.bun2 = invoices::InvoiceNumbering(dm).proposeNext(inv.bun1).value_or(QString());
        inv.counter.name = QStringLiteral("거래처");
        inv.lines[0] = {"06", "01", QStringLiteral("품목"), "", "", 1, 1000, 1000, 100};
        const einvoice::IssueOutcome out = issue.hiworks(api, inv, {}, {"d", "u", "k", "p"});
        if (out.result == einvoice::IssueOutcome::Result::Issued) issued << out.number;
    }
    return issued;
}

using ElectronicIssueServerTest = TwoUsersOnServer;

TEST_F(ElectronicIssueServerTest, TwoUsersIssuingAtOnceNeverIssueOneNumberTwice) {
    QuietHandler handler;
    ui::ScopedHandler scoped(&handler);
    auto first = std::async(std::launch::async, [this] { return issuedNumbers(a); });
    auto second = std::async(std::launch::async, [this] { return issuedNumbers(b); });
    const QStringList all = first.get() + second.get();
    EXPECT_EQ(all.size(), 2 * (kPerUser - kPerUser / 3));
    const QSet<QString> unique(all.begin(), all.end());
    EXPECT_EQ(unique.size(), all.size());
    // A refused number is given back only while it is still the month's last; when the other
    // user claimed after it, or its giving back met the other user's claim, it stays spent, so
    // the counter can stand above the highest number issued (never below it, or the next claim
    // would repeat an issued number).
    const QString highest = *std::max_element(all.begin(), all.end());
    const QString counter =
        db::scalar<QString>(
            *a.List_Transaction1,
            QStringLiteral("select sc_bun2 from serial_count where sc_bun1 = '2406'"))
            .value_or(QString());
    EXPECT_GE(counter, highest);
    EXPECT_LE(counter.toInt(), 2 * kPerUser);
}

}  // namespace

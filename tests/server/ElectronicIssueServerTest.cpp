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
#include "invoices/InvoiceStore.h"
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

// One clerk sends the electronic tax invoices of the month's deals one by one (the service
// refusing every third) while another stores paper ones from the deal form for the same deals,
// from the last on. Each deal mixes a 과세, a 영세 and a 면세 line: its taxed and zero-rated
// lines end on one invoice, paper or electronic, never both; every electronic invoice issued
// covers its deal's lines, a refused one nothing, and no claim is left pending.
TEST_F(ElectronicIssueServerTest, FormAndElectronicSendAtOnceLeaveEachDealOnOneInvoice) {
    constexpr int kDeals = 30;
    QuietHandler handler;
    ui::ScopedHandler scoped(&handler);
    QList<int> deals;
    a.write([&] {
        db::Transaction& tr = *a.Work_Transaction1;
        for (int i = 0; i < kDeals; ++i) {
            const int cs =
                int(db::insertReturning(
                        tr, QStringLiteral("insert into maechul_sum (cs_date, cs_salesum, "
                                           "cs_gbcode_first, cs_tax) values ('2024-06-10', "
                                           "11100, 'A', 'N') returning cs_no"))
                        .field(0)
                        .asInt64());
            for (const char* line :
                 {"'양념소스', 1100, 'O'", "'수출품', 3000, 'Z'", "'생물고등어', 7000, 'N'"})
                db::exec(tr,
                         QStringLiteral("insert into maechul (ch_date, ch_pr_pummyung, "
                                        "ch_salesum, ch_vat, ch_gbcode_first, ch_dno) values "
                                        "('2024-06-10', %1, 'A', :cs)")
                             .arg(QString::fromUtf8(line)),
                         {{QStringLiteral("cs"), cs}});
            deals << cs;
        }
    });
    auto send = [&] {
        EveryThirdRefused api;
        einvoice::ElectronicIssue issue(a);
        issue.pause = [](int) {};
        int issued = 0;
        for (int cs : deals) {
            einvoice::ElectronicInvoice inv;
            inv.date = QDate(2024, 6, 20);
            inv.bun1 = QStringLiteral("2406");
            inv.bun2 = invoices::InvoiceNumbering(a).proposeNext(inv.bun1).value_or(QString());
            inv.counter.name = QStringLiteral("거래처");
            inv.lines[0] = {"06", "20", QStringLiteral("품목"), "", "", 1, 4000, 4000, 100};
            if (issue.hiworks(api, inv, {{cs}}, {"d", "u", "k", "p"}).result ==
                einvoice::IssueOutcome::Result::Issued)
                ++issued;
        }
        return issued;
    };
    auto form = [&] {
        int stored = 0;
        for (auto it = deals.rbegin(); it != deals.rend(); ++it) {
            invoices::InvoiceDraft d;
            d.date = QStringLiteral("2024-06-20");
            d.bun1 = QStringLiteral("2406");
            d.name = QStringLiteral("가나상사");
            d.supply = 4000;
            d.vat = 100;
            d.deals = {*it};
            stored += invoices::InvoiceStore(b).save(d).ok ? 1 : 0;
        }
        return stored;
    };
    auto first = std::async(std::launch::async, send);
    auto second = std::async(std::launch::async, form);
    const int electronic = first.get();
    const int paper = second.get();
    auto number = [&](const QString& sql) {
        return db::scalar<qint64>(*a.List_Transaction1, sql).value_or(-1);
    };
    EXPECT_EQ(number(QStringLiteral("select count(*) from tex")), paper);
    EXPECT_EQ(number(QStringLiteral("select count(*) from invoice_cover where ic_method = 'S'")), 0)
        << "a claim left pending";
    // Each issued electronic invoice covers its deal's two lines; so does each paper one.
    EXPECT_EQ(number(QStringLiteral("select count(*) from invoice_cover where ic_method = 'E'")),
              2 * electronic);
    EXPECT_EQ(number(QStringLiteral("select count(*) from invoice_cover c join tex t on t.te_no "
                                    "= c.ic_te_no")),
              2 * paper);
    // No deal on two invoices, and no deal without one unless its send was refused and the
    // form came to it before.
    EXPECT_EQ(number(QStringLiteral("select count(*) from (select ic_dno from invoice_cover "
                                    "group by ic_dno having count(distinct coalesce(ic_te_no, "
                                    "0) || '/' || coalesce(ic_bun2, '')) > 1)")),
              0);
    EXPECT_LE(electronic + paper, kDeals);
    EXPECT_EQ(number(QStringLiteral("select count(distinct ic_dno) from invoice_cover")),
              electronic + paper);
}

}  // namespace

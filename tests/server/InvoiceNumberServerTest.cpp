// Two users through the server, each saving 500 paper invoices of one month at once, tax and
// exempt mixed, each proposing its number as its form would just before it saves: every number of
// the month is given exactly once, the counter ends at the highest, and every line belongs to the
// header it was saved with.

#include <gtest/gtest.h>

#include <future>

#include "TwoUsers.h"
#include "invoices/InvoiceNumbering.h"
#include "invoices/InvoiceStore.h"
#include "platform/db/Rows.h"

namespace {

constexpr int kNumbersPerUser = 500;

struct NumberOutcome {
    int saved = 0, renumbered = 0;
    QString firstRefusal;
};

class InvoiceNumberServerTest : public TwoUsersOnServer {
  protected:
    static NumberOutcome run(Tdbmdl_f& dm, const QString& user) {
        NumberOutcome o;
        invoices::InvoiceNumbering numbering(dm);
        invoices::InvoiceStore store(dm);
        for (int i = 0; i < kNumbersPerUser; ++i) {
            invoices::InvoiceDraft d;
            d.kind = i % 3 == 0 ? invoices::InvoiceKind::Exempt : invoices::InvoiceKind::Tax;
            d.date = QStringLiteral("2024-06-%1").arg(1 + i % 28, 2, 10, QChar(u'0'));
            d.bun1 = QStringLiteral("2406");
            d.bun2 = numbering.proposeNext(d.bun1).value_or(QString());
            d.name = QStringLiteral("%1-%2").arg(user).arg(i);
            d.supply = 1000 + i;
            d.vat = 100;
            for (int k = 0; k < 2; ++k) {
                invoices::InvoiceLineDraft l;
                l.product = d.name;  // names its header
                l.su = money::Decimal3::fromDouble(1);
                l.supply = money::Won(k == 0 ? 1000 : i);
                d.lines << l;
            }
            const invoices::SaveResult r = store.save(d);
            if (!r.ok) {
                if (o.firstRefusal.isEmpty()) o.firstRefusal = r.message + u'\n' + r.details;
                continue;
            }
            ++o.saved;
            if (r.numberChanged) ++o.renumbered;
        }
        return o;
    }
    qint64 number(const char* sql) {
        return db::scalar<qint64>(*a.List_Transaction1, QString::fromUtf8(sql)).value_or(-1);
    }
};

TEST_F(InvoiceNumberServerTest, TwoUsersSavingAMonthsInvoicesAtOnceGetEveryNumberOnce) {
    auto first = std::async(std::launch::async, [this] { return run(a, QStringLiteral("A")); });
    auto second = std::async(std::launch::async, [this] { return run(b, QStringLiteral("B")); });
    const NumberOutcome oa = first.get();
    const NumberOutcome ob = second.get();
    EXPECT_EQ(oa.saved, kNumbersPerUser) << oa.firstRefusal.toStdString();
    EXPECT_EQ(ob.saved, kNumbersPerUser) << ob.firstRefusal.toStdString();

    const db::Rows numbers =
        db::rows(*a.List_Transaction1,
                 QStringLiteral("select n from (select te_bun2 n from tex where te_bun1 = '2406' "
                                "union all select bi_bun2 from bil where bi_bun1 = '2406') "
                                "order by n"));
    ASSERT_EQ(numbers.size(), 2 * kNumbersPerUser);
    for (int i = 0; i < numbers.size(); ++i)
        ASSERT_EQ(numbers[i].text("n"), QString::number(i + 1).rightJustified(4, u'0'));
    EXPECT_EQ(db::scalar<QString>(*a.List_Transaction1,
                                  QStringLiteral("select list(sc_bun2) from serial_count"))
                  .value_or(QString()),
              QStringLiteral("1000"));
    // Every line on its own header: two a header, each naming it.
    EXPECT_EQ(number("select count(*) from texdetail d join tex t on t.te_no = d.de_dno "
                     "where d.de_product = t.te_name"),
              number("select count(*) from tex") * 2);
    EXPECT_EQ(number("select count(*) from texdetail"), number("select count(*) from tex") * 2);
    EXPECT_EQ(number("select count(*) from bildetail d join bil t on t.bi_no = d.bd_dno "
                     "where d.bd_product = t.bi_name"),
              number("select count(*) from bil") * 2);
    EXPECT_EQ(number("select count(*) from bildetail"), number("select count(*) from bil") * 2);
    // The users met: some of the numbers shown had been taken by the other.
    std::printf("renumbered: %d + %d of %d\n", oa.renumbered, ob.renumbered, 2 * kNumbersPerUser);
}

}  // namespace

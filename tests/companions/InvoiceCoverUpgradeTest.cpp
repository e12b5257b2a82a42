// The upgrade of a file made before invoices were tied to what they cover: its invoiced deals
// (the header's mark, set by any invoice) keep every goods line an invoice can carry covered by
// an invoice of the line's own kind, so that none is offered again, and a line without VAT (E)
// on none; a 할인 of a month in which the customer had a marked deal of the same side is taken
// as deducted; nothing else is covered.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>

#include "common/data/DataAccount.h"
#include "companions/OlderFile.h"
#include "companions/upgrade/SchemaSteps.h"
#include "companions/upgrade/UpgradeRun.h"
#include "platform/db/Database.h"
#include "support/TestData.h"

namespace {

using Outcome = upgrade::RunResult::Outcome;

constexpr char kCoverStep[] = "38-invoice-cover.sql";

class InvoiceCoverUpgradeTest : public testsupport::HomeTest {
  protected:
    QStringList rows(const QString& sql) {
        db::Database d;
        oldfile::connect(d, dataFile());
        const QStringList out = testsupport::allRows(&d, sql);
        d.close();
        return out;
    }
};

TEST_F(InvoiceCoverUpgradeTest, AFileOfTheLastBuildKeepsItsInvoicedLinesCovered) {
    // A file of the build before: every step but the tie, with deals as that build left them.
    {
        QDir().mkpath(home() + QStringLiteral("/data"));
        const dataaccount::Account account = dataaccount::accountFor(dataFile());
        db::Database::create(dataFile(), account.user, account.password);
        db::Database d;
        oldfile::connect(d, dataFile());
        for (const upgrade::SchemaStep& s : upgrade::schemaSteps())
            if (s.name != QLatin1String(kCoverStep)) upgrade::runStep(d, s);
        for (const char* sql : {
                 // 1: a mixed sale marked by an invoice of some kind; the older program stored
                 // one line without a VAT class.
                 "insert into maechul_sum (cs_no, cs_date, cs_cu_no, cs_salesum, "
                 "cs_gbcode_first, cs_tax) values (0, '2025-02-03', 1, 12100, 'A', 'Y')",
                 "insert into maechul (ch_no, ch_date, ch_cu_no, ch_pr_pummyung, ch_salesum, "
                 "ch_vat, ch_gbcode_first, ch_dno) values (0, '2025-02-03', 1, '양념소스 ', 1100, "
                 "'O', 'A', 1)",
                 "insert into maechul (ch_no, ch_date, ch_cu_no, ch_pr_pummyung, ch_salesum, "
                 "ch_vat, ch_gbcode_first, ch_dno) values (0, '2025-02-03', 1, '생물고등어', "
                 "7000, 'N', 'A', 1)",
                 "insert into maechul (ch_no, ch_date, ch_cu_no, ch_pr_pummyung, ch_salesum, "
                 "ch_vat, ch_gbcode_first, ch_dno) values (0, '2025-02-03', 1, '수출품', 3000, "
                 "'Z', 'A', 1)",
                 "insert into maechul (ch_no, ch_date, ch_cu_no, ch_pr_pummyung, ch_salesum, "
                 "ch_gbcode_first, ch_dno) values (0, '2025-02-03', 1, '옛품목', 1000, 'A', 1)",
                 // a line without VAT (E) goes on no invoice
                 "insert into maechul (ch_no, ch_date, ch_cu_no, ch_pr_pummyung, ch_salesum, "
                 "ch_vat, ch_gbcode_first, ch_dno) values (0, '2025-02-03', 1, '증빙품목', 500, "
                 "'E', 'A', 1)",
                 // 2: a sale of the month never invoiced
                 "insert into maechul_sum (cs_no, cs_date, cs_cu_no, cs_salesum, "
                 "cs_gbcode_first, cs_tax) values (0, '2025-02-10', 1, 2200, 'A', 'N')",
                 "insert into maechul (ch_no, ch_date, ch_cu_no, ch_pr_pummyung, ch_salesum, "
                 "ch_vat, ch_gbcode_first, ch_dno) values (0, '2025-02-10', 1, '양념소스', 2200, "
                 "'O', 'A', 2)",
                 // 3: a 할인 of the marked deal's month; 4: one of the next month; 5: a
                 // purchase 할인 of a customer with no marked purchase
                 "insert into maechul_sum (cs_no, cs_date, cs_cu_no, cs_salesum, "
                 "cs_gbcode_first) values (0, '2025-02-15', 1, 1000, 'G')",
                 "insert into maechul_sum (cs_no, cs_date, cs_cu_no, cs_salesum, "
                 "cs_gbcode_first) values (0, '2025-03-15', 1, 500, 'G')",
                 "insert into maechul_sum (cs_no, cs_date, cs_cu_no, cs_salesum, "
                 "cs_gbcode_first) values (0, '2025-02-15', 1, 300, 'H')",
             })
            d.executeImmediate(QString::fromUtf8(sql));
        d.close();
    }

    upgrade::Target t;
    t.file = dataFile();
    t.databaseName = dataFile();
    upgrade::RunSettings s;
    s.newFile = testsupport::templateDataFile();
    s.now = QDateTime(QDate(2026, 12, 15), QTime(10, 0));
    const upgrade::RunResult r = upgrade::UpgradeRun(t, s).run();
    ASSERT_EQ(r.outcome, Outcome::MadeWhole) << r.message.toStdString() << r.details.toStdString();
    EXPECT_EQ(r.added, QStringList{QString::fromLatin1(kCoverStep)});
    EXPECT_FALSE(r.message.contains(QStringLiteral("계산서 발행 표시가 없어")))
        << "a file of this program kept its marks";

    EXPECT_EQ(rows("select m.ch_pr_pummyung, c.ic_kind, c.ic_method, c.ic_dno, "
                   "coalesce(c.ic_te_no, 0) + coalesce(c.ic_bi_no, 0) from invoice_cover c "
                   "join maechul m on m.ch_no = c.ic_ch_no order by m.ch_no"),
              (QStringList{"양념소스 |T|U|1|0", "생물고등어|N|U|1|0", "수출품|Z|U|1|0",
                           "옛품목|T|U|1|0"}));
    EXPECT_EQ(rows("select ic_hal_no, ic_kind, ic_method from invoice_cover where ic_hal_no is "
                   "not null"),
              QStringList{"3|T|U"});
}

}  // namespace

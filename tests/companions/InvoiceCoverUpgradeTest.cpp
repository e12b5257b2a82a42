// The upgrade of a file made before invoices were tied to what they cover: its invoiced deals
// (the header's mark, set by any invoice) keep every goods line an invoice can carry covered by
// an invoice of the line's own kind, so that none is offered again, and a line without VAT (E)
// on none; a 할인 of a month in which the customer had a marked deal of the same side is taken
// as deducted; nothing else is covered.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <initializer_list>

#include "common/data/DataAccount.h"
#include "companions/OlderFile.h"
#include "companions/upgrade/SchemaSteps.h"
#include "companions/upgrade/UpgradeRun.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "support/TestData.h"

namespace {

using Outcome = upgrade::RunResult::Outcome;

constexpr char kCoverStep[] = "38-invoice-cover.sql";
constexpr char kCoverKeysStep[] = "41-cover-keys.sql";
constexpr char kCoverDealStep[] = "42-cover-deal.sql";

class InvoiceCoverUpgradeTest : public testsupport::HomeTest {
  protected:
    QStringList rows(const QString& sql) { return rowsOf(dataFile(), sql); }
    static QStringList rowsOf(const QString& file, const QString& sql) {
        db::Database d;
        oldfile::connect(d, file);
        const QStringList out = testsupport::allRows(&d, sql);
        d.close();
        return out;
    }
    // A file of a build before: every step but those named, then the statements.
    void makeFile(const QStringList& without, std::initializer_list<const char*> statements) {
        QStringList sql;
        for (const char* s : statements) sql << QString::fromUtf8(s);
        oldfile::makeWithoutSteps(dataFile(), without, sql);
    }
    upgrade::RunResult upgradeFile() {
        upgrade::Target t;
        t.file = dataFile();
        t.databaseName = dataFile();
        upgrade::RunSettings s;
        s.newFile = testsupport::templateDataFile();
        s.now = QDateTime(QDate(2026, 12, 15), QTime(10, 0));
        return upgrade::UpgradeRun(t, s).run();
    }
};

TEST_F(InvoiceCoverUpgradeTest, AFileOfTheLastBuildKeepsItsInvoicedLinesCovered) {
    // A file of the build before: every step but the tie and its keys, with deals as that build
    // left them.
    makeFile({kCoverStep, kCoverKeysStep, kCoverDealStep},
             {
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
             });

    const upgrade::RunResult r = upgradeFile();
    ASSERT_EQ(r.outcome, Outcome::MadeWhole) << r.message.toStdString() << r.details.toStdString();
    EXPECT_EQ(r.added, (QStringList{kCoverStep, kCoverKeysStep, kCoverDealStep}));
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

// A file of the last build, whose tie has a key for each of line, 할인, deal, tax invoice and
// exempt invoice, each a page more at every invoice's commit, is brought to the keys of a new
// file; its ties stand, and the file itself still refuses a second tie of a line or of a 할인,
// while a line and a 할인 header of the same number are each tied once.
TEST_F(InvoiceCoverUpgradeTest, AFileOfTheLastBuildTakesTheTiesNewKeys) {
    makeFile({kCoverKeysStep, kCoverDealStep},
             {"insert into invoice_cover (ic_ch_no, ic_dno, ic_kind, ic_te_no, ic_method) values "
              "(7, 3, 'T', 1, 'P')",
              "insert into invoice_cover (ic_ch_no, ic_dno, ic_kind, ic_bi_no, ic_method) values "
              "(8, 3, 'N', 1, 'P')",
              "insert into invoice_cover (ic_hal_no, ic_dno, ic_kind, ic_te_no, ic_method) values "
              "(7, 7, 'T', 1, 'P')",
              "insert into invoice_cover (ic_ch_no, ic_dno, ic_kind, ic_bun1, ic_bun2, ic_method) "
              "values (9, 4, 'T', '2612', '0001', 'E')"});

    const upgrade::RunResult r = upgradeFile();
    ASSERT_EQ(r.outcome, Outcome::MadeWhole) << r.message.toStdString() << r.details.toStdString();
    EXPECT_EQ(r.added, (QStringList{kCoverKeysStep, kCoverDealStep}));

    const QString keys = QStringLiteral(
        "select trim(rdb$index_name), rdb$unique_flag from rdb$indices where rdb$relation_name = "
        "'INVOICE_COVER' order by 1");
    EXPECT_EQ(rows(keys), rowsOf(testsupport::templateDataFile(), keys));
    EXPECT_EQ(rows("select count(*) from invoice_cover"), QStringList{"4"});

    db::Database d;
    oldfile::connect(d, dataFile());
    const struct {
        const char* tie;
        bool refused;
    } cases[] = {
        {"ic_ch_no, ic_dno, ic_kind, ic_bi_no, ic_method) values (7, 3, 'N', 2, 'P'", true},
        {"ic_hal_no, ic_dno, ic_kind, ic_te_no, ic_method) values (7, 7, 'Z', 2, 'P'", true},
        {"ic_ch_no, ic_dno, ic_kind, ic_bun1, ic_bun2, ic_method) values (9, 4, 'T', '2612', "
         "'0002', 'S'",
         true},
        {"ic_hal_no, ic_dno, ic_kind, ic_te_no, ic_method) values (8, 8, 'T', 2, 'P'", false},
        {"ic_ch_no, ic_dno, ic_kind, ic_te_no, ic_method) values (10, 4, 'T', 1, 'P'", false},
    };
    for (const auto& c : cases) {
        bool refused = false;
        try {
            d.executeImmediate(QStringLiteral("insert into invoice_cover (%1)")
                                   .arg(QString::fromUtf8(c.tie)));
        } catch (const db::DbError&) {
            refused = true;
        }
        EXPECT_EQ(refused, c.refused) << c.tie;
    }
    d.close();
    EXPECT_EQ(rows("select count(*) from invoice_cover"), QStringList{"6"});
}

// A file of the last build keeps a key of the tie by deal, a page more at every invoice's commit:
// the upgrade drops it, and the ties stand, each line and 할인 still tied once.
TEST_F(InvoiceCoverUpgradeTest, AFileOfTheLastBuildLosesTheTiesKeyByDeal) {
    makeFile({kCoverDealStep},
             {"insert into invoice_cover (ic_ch_no, ic_dno, ic_kind, ic_te_no, ic_method) values "
              "(7, 3, 'T', 1, 'P')",
              "insert into invoice_cover (ic_hal_no, ic_dno, ic_kind, ic_te_no, ic_method) values "
              "(7, 7, 'T', 1, 'P')"});
    const QString keys = QStringLiteral(
        "select trim(rdb$index_name), rdb$unique_flag from rdb$indices where rdb$relation_name = "
        "'INVOICE_COVER' order by 1");
    EXPECT_TRUE(rows(keys).join(u' ').contains(QStringLiteral("INVOICE_COVER_DEAL")))
        << "the last build's file";

    const upgrade::RunResult r = upgradeFile();
    ASSERT_EQ(r.outcome, Outcome::MadeWhole) << r.message.toStdString() << r.details.toStdString();
    EXPECT_EQ(r.added, QStringList{kCoverDealStep});
    EXPECT_EQ(rows(keys), rowsOf(testsupport::templateDataFile(), keys));
    EXPECT_EQ(rows("select coalesce(ic_ch_no, -ic_hal_no), ic_dno from invoice_cover order by 1"),
              (QStringList{"-7|7", "7|3"}));
}

}  // namespace

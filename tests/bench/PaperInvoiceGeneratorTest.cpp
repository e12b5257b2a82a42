// The paper invoices the generator adds to the benchmark file: one per customer, month, side and
// kind, numbered per month over both kinds with the counter agreeing, headers that agree with
// their lines, and every deal they cover marked; nothing without the option.

#include <gtest/gtest.h>

#include <QFile>

#include "DataGenerator.h"
#include "common/data/dbmdl.h"
#include "platform/db/Database.h"
#include "support/TestData.h"

namespace {

class PaperInvoiceGeneratorTest : public testsupport::HomeTest {};

TEST_F(PaperInvoiceGeneratorTest, InvoicesAgreeWithTheirLinesNumbersAndDeals) {
    const QString path = home() + QStringLiteral("/inv.idb");
    QFile::copy(testsupport::templateDataFile(), path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    db::Database db;
    db.databaseName = path;
    db.userName = Tdbmdl_f::adminUser();
    db.password = Tdbmdl_f::adminPassword();
    db.connect();
    benchdata::Options o;
    o.seed = 7;
    o.scale = 0.003;
    o.commitEvery = 1000;
    benchdata::fill(db, o);
    auto number = [&](const QString& sql) {
        return testsupport::firstRow(&db, sql).value(0).toLongLong();
    };
    EXPECT_EQ(number("select count(*) from tex") + number("select count(*) from bil"), 0);

    o.paperInvoices = true;
    const benchdata::Counts c = benchdata::addPaperInvoices(db, o);
    EXPECT_GT(c.taxInvoices, 0);
    EXPECT_GT(c.exemptInvoices, 0);
    EXPECT_EQ(number("select count(*) from tex"), c.taxInvoices);
    EXPECT_EQ(number("select count(*) from texdetail"), c.taxInvoiceLines);
    EXPECT_EQ(number("select count(*) from bil"), c.exemptInvoices);
    EXPECT_EQ(number("select count(*) from bildetail"), c.exemptInvoiceLines);
    const char* zero[] = {
        // One to four lines, whose sums are the header's.
        "select count(*) from tex t where (select count(*) from texdetail where de_dno = t.te_no) "
        "not between 1 and 4",
        "select count(*) from tex t where abs(t.te_salesum - (select sum(de_salesum) from "
        "texdetail where de_dno = t.te_no)) > 0.001 or abs(t.te_salesum - t.te_salegum - "
        "t.te_salevat) > 0.001",
        "select count(*) from bil b where abs(b.bi_salesum - (select sum(bd_salesum) from "
        "bildetail where bd_dno = b.bi_no)) > 0.001",
        // One per customer, month, side and kind.
        "select count(*) from (select te_name, te_date, te_gubun from tex group by 1, 2, 3 "
        "having count(*) > 1)",
        // Numbers run per month over both kinds, and the counter holds the last of each month.
        "select count(*) from (select bun1, bun2 from (select te_bun1 bun1, te_bun2 bun2 from tex "
        "union all select bi_bun1, bi_bun2 from bil) group by 1, 2 having count(*) > 1)",
        "select count(*) from (select bun1, max(bun2) m from (select te_bun1 bun1, te_bun2 bun2 "
        "from tex union all select bi_bun1, bi_bun2 from bil) group by 1) x where not exists "
        "(select 1 from serial_count s where s.sc_bun1 = x.bun1 and s.sc_bun2 = x.m)",
        "select count(*) from tex where te_bun1 <> substring(te_date from 3 for 2) || "
        "substring(te_date from 6 for 2)",
        // Every goods line of a customer with a VAT kind that an invoice takes is covered.
        "select count(*) from maechul m join maechul_sum s on s.cs_no = m.ch_dno where "
        "m.ch_cu_no > 0 and m.ch_gbcode_first in ('A', 'B', 'C', 'D') and m.ch_vat in ('I', "
        "'O', 'Z', 'N') and coalesce(s.cs_tax, '') <> 'Y'",
    };
    for (const char* sql : zero) {
        SCOPED_TRACE(sql);
        EXPECT_EQ(number(QString::fromLatin1(sql)), 0);
    }
    // A month of more than four lines has one summary line.
    EXPECT_GT(number(QStringLiteral("select count(*) from texdetail where de_product like "
                                    "'% 외%' and de_su = 0")),
              0);
}

}  // namespace

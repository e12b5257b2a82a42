// The estimates and purchase orders the generator adds to the benchmark file: every header with
// lines under its own number, totals and states that agree with its lines, as the program's own
// writes leave them.

#include <gtest/gtest.h>

#include <QFile>

#include "DataGenerator.h"
#include "common/data/dbmdl.h"
#include "platform/db/Database.h"
#include "support/TestData.h"

namespace {

// Needs only a home folder: the test makes its own data file from the template, fills it over a
// direct connection, and compares the counts that fill returns with what select statements find in
// the file.
class EstimateGeneratorTest : public testsupport::HomeTest {};

TEST_F(EstimateGeneratorTest, DocumentsAgreeWithTheirLines) {
    const QString path = home() + QStringLiteral("/est.idb");
    QFile::copy(testsupport::templateDataFile(), path);
    // QFile::copy carries over the permissions of its source, so a copy of a read-only template
    // could not be written without this.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    db::Database db;
    db.databaseName = path;
    db.userName = Tdbmdl_f::adminUser();
    db.password = Tdbmdl_f::adminPassword();
    db.connect();
    benchdata::Options o;
    o.seed = 5;
    o.scale = 0.004;
    o.commitEvery = 1000;
    // Estimates and orders are made on request; DataEraseTest leaves this option alone and inserts
    // its own few.
    o.estimates = true;
    const benchdata::Counts c = benchdata::fill(db, o);
    auto number = [&](const char* sql) {
        return testsupport::firstRow(&db, QString::fromLatin1(sql)).value(0).toLongLong();
    };
    // With no documents at all the counts and rules below would hold trivially, so some of both
    // must exist.
    EXPECT_GT(c.estimates, 0);
    EXPECT_GT(c.orders, 0);
    EXPECT_EQ(number("select count(*) from estimate"), c.estimates);
    EXPECT_EQ(number("select count(*) from es_detail"), c.estimateLines);
    EXPECT_EQ(number("select count(*) from balju"), c.orders);
    EXPECT_EQ(number("select count(*) from ba_detail"), c.orderLines);
    // Each header: 1 to 30 lines, its total their sum, its state by the rule, its lines' date.
    for (const char* sql :
         {"select count(*) from estimate e where (select count(*) from es_detail where ed_dno = "
          "e.es_no) not between 1 and 30",
          "select count(*) from estimate e where abs(e.es_gum - (select sum(ed_salesum) from "
          "es_detail where ed_dno = e.es_no)) > 0.001",
          "select count(*) from estimate e where e.es_state <> (select case when sum(iif(ed_state "
          "= 'Y', 1, 0)) = 0 then 'N' when sum(iif(ed_state = 'Y', 1, 0)) = count(*) then 'Y' "
          "else 'M' end from es_detail where ed_dno = e.es_no)",
          "select count(*) from es_detail d join estimate e on e.es_no = d.ed_dno where "
          "d.ed_date <> e.es_date",
          "select count(*) from es_detail where (ed_state = 'Y') <> (coalesce(ed_nab_date, '') "
          "<> '')",
          "select count(*) from balju b where b.ba_state <> (select case when sum(iif(bad_state "
          "= 'Y', 1, 0)) = 0 then 'N' when sum(iif(bad_state = 'Y', 1, 0)) = count(*) then 'Y' "
          "else 'M' end from ba_detail where bad_dno = b.ba_no)",
          "select count(*) from ba_detail d where not exists (select 1 from balju where ba_no = "
          "d.bad_dno)"}) {
        SCOPED_TRACE(sql);
        // Each select counts the rows that break one rule, so the expected answer is 0. The state
        // follows from the finished lines: none gives N, all give Y, anything between gives M. An
        // estimate with 2 of 5 lines at Y must therefore be M. A line has a date in ed_nab_date
        // exactly when its state is Y.
        EXPECT_EQ(number(sql), 0);
    }
    // Some documents of each state.
    for (const char* s : {"N", "M", "Y"})
        EXPECT_GT(testsupport::firstRow(
                      &db, QStringLiteral("select count(*) from estimate where es_state = '%1'")
                               .arg(QLatin1String(s)))
                      .value(0)
                      .toLongLong(),
                  0)
            << s;
}

}  // namespace

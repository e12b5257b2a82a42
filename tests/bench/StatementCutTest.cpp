// The benchmarks time a report's statement without its order line too: the statement so cut must
// be one the engine runs, and it must read the same lines as the whole statement.

#include <gtest/gtest.h>

#include "BenchData.h"
#include "DataGenerator.h"
#include "common/data/dbmdl.h"
#include "platform/db/Query.h"
#include "reports/JournalReport.h"
#include "support/TestData.h"

namespace {

class StatementCutTest : public testsupport::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        benchdata::Options o;
        o.seed = 5;
        o.scale = 0.002;
        o.commitEvery = 1000;
        benchdata::fill(*dm->Sale_Database1, o);
        year = scalar("select max(substring(ch_date from 1 for 4)) from maechul");
    }

    // The rows the statement reads over the year, with the report's own parameters.
    int rows(const QString& sql, const db::Params& binds) {
        db::Query* q = dm->Calc_Query1;
        q->close();
        q->setSql(sql);
        for (const db::Param& p : binds) q->bind(p.name, p.value);
        q->open();
        const int n = q->recordCount();
        q->close();
        return n;
    }

    QString year;
};

// One journal of each layout: the goods journals walk their order index by a plan line, the money
// and discount journals leave the plan to the engine.
TEST_F(StatementCutTest, AJournalWithoutItsOrderLineRunsAndReadsTheSameLines) {
    for (const char* window : {"TReportCommon1_f", "TReportCommon3_f", "TReportCommon12_f"}) {
        SCOPED_TRACE(window);
        const reports::ReportQuery rq =
            reports::journalQuery(reports::journalKind(QLatin1String(window)),
                                  year + QStringLiteral("-01-01"), year + QStringLiteral("-12-31"));
        const QString cut = benchdata::withoutOrder(rq.sql);
        EXPECT_FALSE(cut.contains(QStringLiteral("order"), Qt::CaseInsensitive))
            << cut.toStdString();
        EXPECT_EQ(rows(cut, rq.binds), rows(rq.sql, rq.binds));
    }
}

}  // namespace

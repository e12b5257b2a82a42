#include <gtest/gtest.h>

#include "common/data/IndexStatistics.h"
#include "common/data/dbmdl.h"
#include "support/TestData.h"

namespace {

using namespace testsupport;

class IndexStatisticsTest : public DataTest {
  protected:
    double selectivity(const char* index) {
        return scalar(QStringLiteral("select rdb$statistics from rdb$indices where "
                                     "rdb$index_name = '%1'")
                          .arg(QLatin1String(index)))
            .toDouble();
    }
};

// An index made on an empty table keeps the selectivity of an empty table however the table
// grows; recomputing gives every index of the file the figure of its rows.
TEST_F(IndexStatisticsTest, EveryIndexGetsTheSelectivityOfItsRows) {
    QStringList inserts;
    for (int i = 0; i < 8; ++i)
        inserts << QStringLiteral("insert into customer (cu_code, cu_nick, cu_name, cu_gubun, "
                                  "cu_class, cu_won, cu_nowwon, cu_inout) values ('K%1', "
                                  "'상사%1', '상사%1', 'M', 'A', 0, 0, 'I')")
                       .arg(i);
    exec(inserts);
    const double before = selectivity("CUSTOMER_CODE_KEY");
    datafile::recomputeIndexStatistics(dm);
    EXPECT_NE(selectivity("CUSTOMER_CODE_KEY"), before);
    EXPECT_DOUBLE_EQ(selectivity("CUSTOMER_CODE_KEY"), 1.0 / 8);
    // No user index is left with the figure of an empty table where its table has rows.
    EXPECT_EQ(scalar(QStringLiteral(
                  "select count(*) from rdb$indices i where coalesce(i.rdb$system_flag, 0) = 0 "
                  "and i.rdb$relation_name = 'CUSTOMER' and coalesce(i.rdb$statistics, 0) = 0")),
              QStringLiteral("0"));
    EXPECT_TRUE(datafile::refreshIndexStatistics(dm));
}

}  // namespace

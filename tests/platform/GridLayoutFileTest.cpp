#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/GridSample.h"
#include "platform/ui/GridLayoutFile.h"
#include "support/TestData.h"

using testsupport::GridSample;

namespace {

class GridLayoutFileTest : public testsupport::HomeTest {
  protected:
    QString path() const { return home() + QStringLiteral("/grid.ini"); }
};

// The user's arrangement: amount moved first, name widened, price hidden, sorted by code
// descending, grouped by the hidden day column and the product band hidden.
ui::GridArrangement arrange(ui::GridData& d) {
    d.moveColumn(GridSample::Amount, 0);
    d.setColumnWidth(GridSample::Name, 250);
    d.setColumnVisible(GridSample::Price, false);
    d.setSort({{GridSample::Code, Qt::DescendingOrder}});
    d.groupBy(GridSample::WeekDate);
    d.setBandVisible(0, false);
    return d.arrangement();
}

TEST_F(GridLayoutFileTest, RoundTripGivesBackTheArrangement) {
    ui::GridData saved;
    GridSample::design(saved);
    const ui::GridArrangement a = arrange(saved);
    ui::saveGridLayout(saved, QStringLiteral("Report1"), path());

    ui::GridData fresh;
    GridSample::design(fresh);
    GridSample::fill(fresh, 6);
    EXPECT_EQ(ui::restoreGridLayout(fresh, QStringLiteral("Report1"), path()),
              ui::LayoutRestore::Restored);
    EXPECT_EQ(fresh.arrangement(), a);
    EXPECT_EQ(fresh.topGroups().size(), 3u);  // the restored grouping is in force
    // Ungrouping the restored grouping leaves the hidden grouping column hidden.
    fresh.clearGrouping();
    EXPECT_FALSE(fresh.isShown(GridSample::WeekDate));
}

TEST_F(GridLayoutFileTest, AFileOfAnOlderColumnSetRestoresWhatStillMatches) {
    // The older grid had a column "cxGrid1TV1old" and lacked the price column.
    ui::GridData older;
    older.addColumn({QStringLiteral("cxGrid1TV1old"), QStringLiteral("옛 열")});
    older.addColumn({QStringLiteral("cxGrid1TV1amount"), QStringLiteral("금액"), true});
    older.addColumn({QStringLiteral("cxGrid1TV1name"), QStringLiteral("품명")});
    older.setColumnWidth(2, 321);
    older.groupBy(0);  // grouped by the column that is gone
    ui::saveGridLayout(older, QStringLiteral("Report1"), path());

    ui::GridData d;
    GridSample::design(d);
    EXPECT_EQ(ui::restoreGridLayout(d, QStringLiteral("Report1"), path()),
              ui::LayoutRestore::Restored);
    EXPECT_EQ(d.arrangement().widths[GridSample::Name], 321);
    EXPECT_TRUE(d.groups().empty());
    // Amount now comes before name in the places the two held; the other columns stay put.
    const auto& o = d.visualOrder();
    EXPECT_EQ(o, (std::vector<int>{GridSample::Date, GridSample::Code, GridSample::Amount,
                                   GridSample::Qty, GridSample::Price, GridSample::Name,
                                   GridSample::CuNo, GridSample::WeekDate}));
}

TEST_F(GridLayoutFileTest, ABadFileIsLeftAloneAndTheDesignStays) {
    ui::GridData other;
    GridSample::design(other);
    arrange(other);
    ui::saveGridLayout(other, QStringLiteral("OtherWindow"), path());
    const QByteArray otherGrid = readFile(QStringLiteral("grid.ini"));
    QByteArray badWidth = otherGrid;
    badWidth.replace("Name=OtherWindow", "Name=Report1");
    badWidth.replace("Width=250", "Width=wide");

    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"damaged", QByteArray("\x80\xff\x00\x13garbage[[[", 13)},
        {"another grid", otherGrid},
        {"a value that is no number", badWidth},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(QStringLiteral("grid.ini"), c.bytes);
        ui::GridData d;
        GridSample::design(d);
        EXPECT_EQ(ui::restoreGridLayout(d, QStringLiteral("Report1"), path()),
                  ui::LayoutRestore::Rejected);
        EXPECT_EQ(d.arrangement(), d.designArrangement());
        EXPECT_EQ(readFile(QStringLiteral("grid.ini")), c.bytes);
    }
    ui::GridData d;
    GridSample::design(d);
    EXPECT_EQ(ui::restoreGridLayout(d, QStringLiteral("Report1"), home() + "/none.ini"),
              ui::LayoutRestore::NoFile);
}

TEST_F(GridLayoutFileTest, AnUnwritableFileThrowsAKoreanMessageAndKeepsTheOldFile) {
    ui::GridData d;
    GridSample::design(d);
    // A folder where the file should be cannot be replaced by the file.
    const QString dir = home() + QStringLiteral("/taken.ini");
    ASSERT_TRUE(QDir().mkpath(dir));
    try {
        ui::saveGridLayout(d, QStringLiteral("Report1"), dir);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromStdString(e.what()).contains(QStringLiteral("쓸 수 없습니다")));
    }
    EXPECT_TRUE(QFileInfo(dir).isDir());
}

}  // namespace

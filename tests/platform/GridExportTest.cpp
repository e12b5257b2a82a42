#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/GridSample.h"
#include "platform/sheet/GridExport.h"
#include "platform/sheet/XlsxReader.h"
#include "support/TestData.h"

using testsupport::GridSample;
using Type = sheet::XlsxCell::Type;

namespace {

class GridExportTest : public testsupport::HomeTest {};

TEST_F(GridExportTest, AGroupedCollapsedGridIsWrittenWithEveryRowNumbersAndTexts) {
    ui::GridData d;
    GridSample::design(d);
    GridSample::fill(d, 6, 3);
    d.groupBy(GridSample::WeekDate);
    d.collapseAll();
    const QString path = home() + QStringLiteral("/품목 일자별.xlsx");
    sheet::exportGrid(d, path);

    sheet::XlsxReader r;
    ASSERT_TRUE(r.open(path)) << r.error().toStdString();
    const sheet::XlsxSheet s = r.sheet(0);
    // Band row, caption row, three days of one group row and two records, the footer.
    ASSERT_EQ(s.rowCount(), 2 + 3 * 3 + 1);
    EXPECT_EQ(s.cell(0, 1).value.toString(), QStringLiteral("품목"));
    EXPECT_EQ(s.cell(0, 3).value.toString(), QStringLiteral("수량 및 금액"));
    const QStringList captions = {"일자", "코드", "품명", "수량", "단가", "금액"};
    for (int c = 0; c < captions.size(); ++c) EXPECT_EQ(s.cell(1, c).value.toString(), captions[c]);
    EXPECT_EQ(s.cell(1, 6).type, Type::Empty);  // hidden columns are not written

    EXPECT_EQ(s.cell(2, 0).value.toString(), QStringLiteral("날짜 : 2024-03-04 월요일"));
    // Day one holds rows 0 and 3: quantities 1.25 and 5, amounts 1250 and 5015.
    EXPECT_EQ(s.cell(2, 3).type, Type::Number);
    EXPECT_DOUBLE_EQ(s.cell(2, 3).value.toDouble(), 6.25);
    EXPECT_DOUBLE_EQ(s.cell(2, 5).value.toDouble(), 6265);

    const sheet::XlsxCell& date = s.cell(3, 0);
    EXPECT_EQ(date.type, Type::Text);
    EXPECT_EQ(date.value.toString(), QStringLiteral("2024-03-04"));
    EXPECT_EQ(s.cell(3, 1).type, Type::Text);
    EXPECT_EQ(s.cell(3, 1).value.toString(), QStringLiteral("00001"));  // leading zeros kept
    EXPECT_EQ(s.cell(3, 2).value.toString(), QStringLiteral("똠양꿍 소스 1"));
    EXPECT_EQ(s.cell(3, 3).type, Type::Number);
    EXPECT_DOUBLE_EQ(s.cell(3, 3).value.toDouble(), 1.25);
    EXPECT_EQ(s.cell(3, 3).numberFormat, QStringLiteral("#,##0.00"));
    EXPECT_EQ(s.cell(3, 5).numberFormat, QStringLiteral("#,##0"));
    EXPECT_DOUBLE_EQ(s.cell(4, 3).value.toDouble(), 5);

    const int last = s.rowCount() - 1;
    EXPECT_DOUBLE_EQ(s.cell(last, 1).value.toDouble(), 6);  // count of rows under 코드
    EXPECT_DOUBLE_EQ(s.cell(last, 3).value.toDouble(), d.footerValue(0));
    EXPECT_DOUBLE_EQ(s.cell(last, 5).value.toDouble(), d.footerValue(1));
}

// The footer's count of rows under a text column is written as the screen shows it, "6 건",
// and stays a number: a bare 6 under 코드 would read as one of the codes.
TEST_F(GridExportTest, TheFootersCountIsLabelledAsOnScreen) {
    ui::GridData d;
    GridSample::design(d);
    std::vector<ui::SummaryItem> footer = d.footerSummaries();
    for (ui::SummaryItem& it : footer)
        if (it.kind == ui::SummaryKind::Count) it.suffix = QStringLiteral(" 건");
    d.setFooterSummaries(footer);
    GridSample::fill(d, 6, 3);
    const QString path = home() + QStringLiteral("/잔액.xlsx");
    sheet::exportGrid(d, path);
    sheet::XlsxReader r;
    ASSERT_TRUE(r.open(path)) << r.error().toStdString();
    const sheet::XlsxSheet s = r.sheet(0);
    const sheet::XlsxCell& count = s.cell(s.rowCount() - 1, 1);
    EXPECT_EQ(count.type, Type::Number);
    EXPECT_DOUBLE_EQ(count.value.toDouble(), 6);
    EXPECT_TRUE(count.numberFormat.endsWith(QStringLiteral("\" 건\"")))
        << count.numberFormat.toStdString();
}

TEST_F(GridExportTest, AnUnwritablePathLeavesNothingBehindAndKeepsTheOldFile) {
    ui::GridData d;
    GridSample::design(d);
    GridSample::fill(d, 3);
    const QString missing = home() + QStringLiteral("/없는 폴더/a.xlsx");
    EXPECT_THROW(sheet::exportGrid(d, missing), std::runtime_error);
    EXPECT_FALSE(QFile::exists(missing));

    // A folder in the way of the file: the write fails at the rename; no temporary file stays.
    const QString taken = home() + QStringLiteral("/taken.xlsx");
    QDir().mkpath(taken + QStringLiteral("/inside"));
    try {
        sheet::exportGrid(d, taken);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromStdString(e.what()).startsWith(QStringLiteral("엑셀 파일")));
    }
    EXPECT_EQ(QDir(home()).entryList(QDir::Files | QDir::Hidden), QStringList());

    // An existing file is replaced by the new workbook.
    const QString path = home() + QStringLiteral("/old.xlsx");
    writeFile(QStringLiteral("old.xlsx"), "not a workbook");
    sheet::exportGrid(d, path);
    sheet::XlsxReader r;
    EXPECT_TRUE(r.open(path));
    EXPECT_EQ(QDir(home()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.xlsx"});
}

TEST_F(GridExportTest, TheReaderRefusesWhatIsNoWorkbook) {
    writeFile(QStringLiteral("x.xlsx"), "plain text");
    sheet::XlsxReader r;
    EXPECT_FALSE(r.open(home() + QStringLiteral("/x.xlsx")));
    EXPECT_TRUE(r.error().contains(QStringLiteral("엑셀 통합 문서")));
}

}  // namespace

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <QFile>

#include "platform/sheet/CellSheet.h"
#include "platform/sheet/SheetReader.h"
#include "support/TestData.h"
#include "support/XlsWriter.h"

using sheet::SheetCell;
using Kind = sheet::SheetCell::Kind;
using testsupport::XlsCell;

namespace {

class SheetReaderTest : public testsupport::HomeTest {
  protected:
    // The same rows as .xlsx (through the cell writer) and as .xls.
    QStringList both(const QString& stem, const std::vector<sheet::CellRow>& rows) {
        const QString x = home() + u'/' + stem + QStringLiteral(".xlsx");
        sheet::writeCells(x, QStringLiteral("Sheet1"), rows);
        testsupport::XlsRows xr;
        for (const auto& row : rows) {
            std::vector<XlsCell> line;
            for (const QVariant& v : row) {
                if (v.isNull())
                    line.emplace_back();
                else if (v.typeId() == QMetaType::QString)
                    line.emplace_back(v.toString());
                else
                    line.emplace_back(v.toDouble());
            }
            xr.push_back(line);
        }
        const QString l = home() + u'/' + stem + QStringLiteral(".xls");
        testsupport::writeXls(l, xr);
        return {x, l};
    }
};

TEST_F(SheetReaderTest, XlsxAndXlsGiveTheSameCells) {
    const QStringList paths =
        both(QStringLiteral("목록"),
             {{QStringLiteral("코드"), QStringLiteral("품명"), QStringLiteral("단가")},
              {QStringLiteral("00012"), QStringLiteral("  똠양꿍 "), 1500.0},
              {},
              {1.0, QVariant(), 2.5}});
    for (const QString& p : paths) {
        SCOPED_TRACE(p.toStdString());
        const sheet::SheetTable t = sheet::readSheet(p);
        ASSERT_EQ(t.rowCount(), 4);
        EXPECT_EQ(t.cell(0, 1).text, QStringLiteral("품명"));
        EXPECT_EQ(t.cell(1, 0).kind, Kind::Text);
        EXPECT_EQ(sheet::cellText(t.cell(1, 0)), QStringLiteral("00012"));  // zeros kept
        EXPECT_EQ(t.cell(1, 1).text, QStringLiteral("  똠양꿍 "));          // nothing trimmed here
        EXPECT_EQ(t.cell(1, 2).kind, Kind::Number);
        EXPECT_DOUBLE_EQ(t.cell(1, 2).number, 1500);
        EXPECT_EQ(t.cell(2, 0).kind, Kind::Empty);
        EXPECT_EQ(sheet::cellText(t.cell(3, 0)), QStringLiteral("1"));  // a code stored as number
        EXPECT_EQ(t.cell(3, 1).kind, Kind::Empty);
        EXPECT_EQ(sheet::cellText(t.cell(3, 2)), QStringLiteral("2.5"));
        EXPECT_EQ(t.cell(9, 9).kind, Kind::Empty);  // beyond the sheet
    }
}

TEST_F(SheetReaderTest, XlsFormulaAndTrueFalseCellsAreUnreadableNotBlank) {
    const QString p = home() + QStringLiteral("/수식.xls");
    testsupport::writeXls(p, {{"코드", "합계"},
                              {"A1", XlsCell::formula(30)},
                              {"A2", XlsCell::boolean(true)},
                              {"A3", XlsCell()}});
    const sheet::SheetTable t = sheet::readSheet(p);
    EXPECT_EQ(t.cell(1, 1).kind, Kind::Unreadable);
    EXPECT_EQ(t.cell(2, 1).kind, Kind::Unreadable);
    EXPECT_EQ(t.cell(3, 1).kind, Kind::Empty);
    EXPECT_EQ(sheet::cellText(t.cell(1, 1)), QString());
}

TEST_F(SheetReaderTest, TheSheetShownOnSavingIsRead) {
    const QString l = home() + QStringLiteral("/두장.xls");
    testsupport::writeXlsSheets(l,
                                {{QStringLiteral("첫째"), {{"코드"}, {"first"}}},
                                 {QStringLiteral("둘째"), {{"코드"}, {"second"}}}},
                                1);
    EXPECT_EQ(sheet::readSheet(l).cell(1, 0).text, QStringLiteral("second"));
    testsupport::writeXlsSheets(l,
                                {{QStringLiteral("첫째"), {{"코드"}, {"first"}}},
                                 {QStringLiteral("둘째"), {{"코드"}, {"second"}}}},
                                0);
    EXPECT_EQ(sheet::readSheet(l).cell(1, 0).text, QStringLiteral("first"));

    const QString x = home() + QStringLiteral("/두장.xlsx");
    sheet::writeWorkbook(x, [](lxw_workbook* wb) {
        lxw_worksheet* a = workbook_add_worksheet(wb, "one");
        lxw_worksheet* b = workbook_add_worksheet(wb, "two");
        worksheet_write_string(a, 1, 0, "first", nullptr);
        worksheet_write_string(b, 1, 0, "second", nullptr);
        worksheet_activate(b);
    });
    EXPECT_EQ(sheet::readSheet(x).cell(1, 0).text, QStringLiteral("second"));
}

TEST_F(SheetReaderTest, DatesBecomeDateText) {
    const QString x = home() + QStringLiteral("/날짜.xlsx");
    sheet::writeWorkbook(x, [](lxw_workbook* wb) {
        lxw_worksheet* s = workbook_add_worksheet(wb, "s");
        lxw_format* f = workbook_add_format(wb);
        format_set_num_format(f, "yyyy-mm-dd");
        worksheet_write_number(s, 0, 0, 45000, f);  // 2023-03-15
        worksheet_write_number(s, 0, 1, 45000, nullptr);
    });
    const sheet::SheetTable t = sheet::readSheet(x);
    EXPECT_EQ(sheet::cellText(t.cell(0, 0)), QStringLiteral("2023-03-15"));
    EXPECT_EQ(sheet::cellText(t.cell(0, 1)), QStringLiteral("45000"));
}

TEST_F(SheetReaderTest, FilesThatAreNoWorkbookAreRefusedWithAKoreanMessage) {
    const QString good = home() + QStringLiteral("/good.xlsx");
    sheet::writeCells(good, QStringLiteral("s"), {{QStringLiteral("코드")}});
    QFile g(good);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    const QByteArray whole = g.readAll();
    const QString xls = home() + QStringLiteral("/good.xls");
    testsupport::writeXls(xls, {{"코드"}});
    QFile gx(xls);
    ASSERT_TRUE(gx.open(QIODevice::ReadOnly));
    const QByteArray wholeXls = gx.readAll();

    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"text named xlsx", QByteArray("코드,품명\n1,a\n")},
        {"empty file", QByteArray()},
        {"truncated xlsx", whole.left(whole.size() / 2)},
        {"truncated xls", wholeXls.left(600)},
        {"compound file without a workbook", wholeXls.left(8) + QByteArray(2000, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString p = home() + QStringLiteral("/bad.xlsx");
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        try {
            sheet::readSheet(p);
            ADD_FAILURE() << "read";
        } catch (const sheet::SheetError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("읽을 수 없습니다")));
        }
    }
    EXPECT_THROW(sheet::readSheet(home() + QStringLiteral("/없는파일.xlsx")), sheet::SheetError);
}

TEST(SheetColumns, Letters) {
    EXPECT_EQ(sheet::columnLetters(1), QStringLiteral("A"));
    EXPECT_EQ(sheet::columnLetters(26), QStringLiteral("Z"));
    EXPECT_EQ(sheet::columnLetters(27), QStringLiteral("AA"));
    EXPECT_EQ(sheet::columnLetters(28), QStringLiteral("AB"));
}

}  // namespace

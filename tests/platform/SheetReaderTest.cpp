/*
 * Writes small workbooks into the test's home directory, reads them back with sheet::readSheet and
 * compares the cells, messages or progress that come out. Sound files come from the cell writer,
 * libxlsxwriter or the test support writers; damaged ones are cut from sound bytes or built from
 * hand-written XML parts. Two outcomes are kept apart: a file or row that cannot be taken throws
 * SheetError, while a single bad cell comes back as Unreadable and the read goes on. Cells are
 * addressed from zero, but the rows an error names count from one, as in the file. Two tests at
 * the end need no file and check column widths and letters.
 */
#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <QFile>
#include <algorithm>

#include "platform/sheet/CellSheet.h"
#include "platform/sheet/SheetReader.h"
#include "support/TestData.h"
#include "support/XlsWriter.h"
#include "support/XlsxParts.h"

using sheet::SheetCell;
using CellKind = sheet::SheetCell::Kind;
using testsupport::XlsCell;

namespace {

// Shared by the tests that need files. Paths are built on home(), and both() gives one set of rows
// in two formats, so that a single list of expectations can be run against each.
class SheetReaderTest : public testsupport::HomeTest {
  protected:
    // The same rows as .xlsx (through the cell writer) and as .xls.
    QStringList both(const QString& stem, const std::vector<sheet::CellRow>& rows) {
        const QString x = home() + u'/' + stem + QStringLiteral(".xlsx");
        sheet::writeCells(x, QStringLiteral("Sheet1"), rows);
        // An empty row is still pushed as an empty line, so the rows after it keep the same index
        // in the .xls as in the .xlsx.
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
        // The third row is empty but still counts, because a filled row follows it; without it the
        // checks on row 3 below would look at the wrong row.
        ASSERT_EQ(t.rowCount(), 4);
        EXPECT_EQ(t.cell(0, 1).text, QStringLiteral("품명"));
        EXPECT_EQ(t.cell(1, 0).kind, CellKind::Text);
        EXPECT_EQ(sheet::cellText(t.cell(1, 0)), QStringLiteral("00012"));  // zeros kept
        EXPECT_EQ(t.cell(1, 1).text, QStringLiteral("  똠양꿍 "));          // nothing trimmed here
        EXPECT_EQ(t.cell(1, 2).kind, CellKind::Number);
        EXPECT_DOUBLE_EQ(t.cell(1, 2).number, 1500);
        EXPECT_EQ(t.cell(2, 0).kind, CellKind::Empty);
        EXPECT_EQ(sheet::cellText(t.cell(3, 0)), QStringLiteral("1"));  // a code stored as number
        EXPECT_EQ(t.cell(3, 1).kind, CellKind::Empty);
        EXPECT_EQ(sheet::cellText(t.cell(3, 2)), QStringLiteral("2.5"));
        EXPECT_EQ(t.cell(9, 9).kind, CellKind::Empty);  // beyond the sheet
    }
}

// An unreadable cell gives the same empty text as a blank one, so a caller can tell them apart
// only by kind. The last row holds a real blank to show that the two kinds are not mixed up.
TEST_F(SheetReaderTest, XlsFormulaAndTrueFalseCellsAreUnreadableNotBlank) {
    const QString p = home() + QStringLiteral("/수식.xls");
    testsupport::writeXls(p, {{"코드", "합계"},
                              {"A1", XlsCell::formula(30)},
                              {"A2", XlsCell::boolean(true)},
                              {"A3", XlsCell()}});
    const sheet::SheetTable t = sheet::readSheet(p);
    EXPECT_EQ(t.cell(1, 1).kind, CellKind::Unreadable);
    EXPECT_EQ(t.cell(2, 1).kind, CellKind::Unreadable);
    EXPECT_EQ(t.cell(3, 1).kind, CellKind::Empty);
    EXPECT_EQ(sheet::cellText(t.cell(1, 1)), QString());
}

TEST_F(SheetReaderTest, TheSheetShownOnSavingIsRead) {
    const QString l = home() + QStringLiteral("/두장.xls");
    // The last argument is the zero-based index of the sheet shown: 1 picks the second. The file
    // is then written again with the same contents and index 0, so only that index can account for
    // the different answer.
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
        // libxlsxwriter shows the first sheet unless told otherwise, so without this call the file
        // would open on "one" and the expected text would be "first".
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
        // The same number without a date format. It must stay "45000", which shows that the
        // format, not the size of the value, makes a cell a date.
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
    // The damaged files are cut from workbooks just written, so they begin like real ones. 600
    // bytes is little more than the 512-byte header of a compound file, and the last case keeps
    // only the 8-byte signature followed by zeros. All go under one .xlsx name, so the two taken
    // from the .xls also carry an extension that does not fit their bytes.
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
        // Closed before the read, since QFile buffers what is written and the reader opens the
        // path on its own.
        f.close();
        try {
            sheet::readSheet(p);
            // Records a failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "read";
        } catch (const sheet::SheetError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("읽을 수 없습니다")));
        }
    }
    EXPECT_THROW(sheet::readSheet(home() + QStringLiteral("/없는파일.xlsx")), sheet::SheetError);
}

// A message a user reads in a box: Korean, and short whatever the file holds.
void expectShortKorean(const QString& m) {
    EXPECT_FALSE(m.isEmpty());
    // Counted in UTF-16 units. The failure output is itself cut to 400, so a message that
    // swallowed a megabyte of cell text does not flood the log.
    EXPECT_LE(m.size(), 300) << m.left(400).toStdString();
    bool hangul = false;
    // The range is that of the composed Hangul syllables; one such character anywhere is enough.
    for (const QChar c : m) hangul = hangul || (c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3);
    EXPECT_TRUE(hangul) << m.left(400).toStdString();
}

TEST_F(SheetReaderTest, DamagedAndHostileWorkbooksAreRefusedOrTheirCellsUnreadable) {
    const QString p = home() + QStringLiteral("/damaged.xlsx");
    const QByteArray longRef(1 << 20, 'A');
    const QByteArray longText(1 << 20, 'x');
    // A case is either a list of zip parts or, when that list is empty, raw bytes. refusedRow
    // counts from one as the file does, while row and column are zero-based indexes for cell():
    // the bad cell B2 is given as 1, 1.
    struct Case {
        const char* name;
        std::vector<testsupport::ZipPart> parts;  // empty: bytes instead
        QByteArray bytes;
        int refusedRow;         // -1: read; 0: the file refused; n: refused naming row n
        int row, column;        // read: this cell is unreadable (-1: none)
        const char* part = "";  // refused: a part of the message
    };
    // Lets most cases pass only the row XML. The parts come back by value, so a case can alter its
    // own copy before it is zipped.
    auto rows = [](const QByteArray& xml, std::vector<QByteArray> shared = {}) {
        return testsupport::xlsxParts(xml, shared);
    };
    testsupport::writeXlsxRows(p, "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>");
    QFile whole(p);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray good = whole.readAll();
    whole.close();
    auto noSheet = rows("");
    // The index relies on the order in which xlsxParts returns its parts: 0 is replaced here by
    // workbook XML and 2 below by worksheet XML. If that order changes, these must follow.
    noSheet[0].head =
        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<sheets/></workbook>";
    auto bomb = rows("");
    bomb[2].head = "<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row>";
    // 70 << 20 is 73,400,320 bytes, above the 64 MB (67,108,864) that the refusal must mention.
    // The head and tail around the filler form a complete sheet with a sound cell, leaving size as
    // the reason to refuse.
    bomb[2].fill = qint64(70) << 20;
    bomb[2].tail = "</sheetData></worksheet>";
    auto bigShared = rows("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>");
    bigShared.push_back({QStringLiteral("xl/sharedStrings.xml"), "<sst><si><t>a</t></si>",
                         qint64(70) << 20, "</sst>"});
    // The limits are 1,048,576 rows and 16,384 columns: XFD is 24*676 + 6*26 + 4 = 16384, so XFE
    // is one too many. A row or cell without a reference takes the place after the one before it,
    // so the row after 1048576 and the cell after XFD6 are past the end too. A bad row number is
    // refused with row 0, a bad column or cell reference with the number of the row it stands in.
    // The corner cell XFD1048576 must still be read.
    const Case cases[] = {
        {"truncated", {}, good.left(good.size() / 2), 0, -1, -1},
        {"not a zip", {}, QByteArray("코드,품명\n1,a\n"), 0, -1, -1},
        {"no sheet", noSheet, {}, 0, -1, -1},
        {"zip bomb sheet", bomb, {}, 0, -1, -1, "64MB"},
        {"zip bomb shared strings", bigShared, {}, 0, -1, -1, "64MB"},
        {"column past XFD", rows("<row r=\"2\"><c r=\"XFE2\"><v>1</v></c></row>"), {}, 2, -1, -1},
        {"column overflowing int",
         rows("<row r=\"3\"><c r=\"AAAAAAAAAAAAAAA3\"><v>1</v></c></row>"),
         {},
         3,
         -1,
         -1},
        {"negative row", rows("<row r=\"-5\"><c><v>1</v></c></row>"), {}, 0, -1, -1},
        {"negative row in a reference",
         rows("<row r=\"4\"><c r=\"A-5\"><v>1</v></c></row>"),
         {},
         4,
         -1,
         -1},
        {"row 2e9",
         rows("<row r=\"2000000000\"><c r=\"A2000000000\"><v>1</v></c></row>"),
         {},
         0,
         -1,
         -1},
        {"row past the last",
         rows("<row r=\"1048577\"><c r=\"A1048577\"><v>1</v></c></row>"),
         {},
         0,
         -1,
         -1},
        {"a row past the last by counting",
         rows("<row r=\"1048576\"><c r=\"A1048576\"><v>1</v></c></row><row><c><v>2</v></c></row>"),
         {},
         0,
         -1,
         -1},
        {"a column past the last by counting",
         rows("<row r=\"6\"><c r=\"XFD6\"><v>1</v></c><c><v>2</v></c></row>"),
         {},
         6,
         -1,
         -1},
        {"unreadable reference",
         rows("<row r=\"7\"><c r=\"7A\"><v>1</v></c></row>"),
         {},
         7,
         -1,
         -1},
        {"1 MB reference",
         rows("<row r=\"8\"><c r=\"" + longRef + "8\"><v>1</v></c></row>"),
         {},
         8,
         -1,
         -1},
        {"the last row and column are read",
         rows("<row r=\"1048576\"><c r=\"XFD1048576\"><v>1</v></c></row>"),
         {},
         -1,
         -1,
         -1},
        {"formula without a value",
         rows("<row r=\"2\"><c r=\"B2\"><f>1+1</f></c></row>"),
         {},
         -1,
         1,
         1},
        {"text in a number cell",
         rows("<row r=\"2\"><c r=\"C2\"><v>abc</v></c></row>"),
         {},
         -1,
         1,
         2},
        {"ISO date read as a number",
         rows("<row r=\"2\"><c r=\"C2\" t=\"d\"><v>2024-01-01</v></c></row>"),
         {},
         -1,
         1,
         2},
        {"shared string out of range",
         rows("<row r=\"2\"><c r=\"A2\" t=\"s\"><v>5</v></c><c r=\"B2\" t=\"s\"><v>0</v></c></row>",
              {"a"}),
         {},
         -1,
         1,
         0},
        {"1 MB cell is read whole",
         rows("<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>" + longText +
              "</t></is></c></row>"),
         {},
         -1,
         -1,
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.parts.empty()) {
            // f goes out of scope at the end of this block, which flushes and closes it before
            // readSheet opens the path.
            QFile f(p);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.bytes);
        } else {
            // The path still holds the file of the case before, so it is removed and the archive
            // starts from nothing.
            QFile::remove(p);
            testsupport::writeZip(p, c.parts);
        }
        try {
            const sheet::SheetTable t = sheet::readSheet(p);
            // Reaching this line means the file was read, which is right only for cases marked -1;
            // the catch below holds the opposite check.
            EXPECT_EQ(c.refusedRow, -1) << "read";
            if (c.row >= 0) {
                EXPECT_EQ(t.cell(c.row, c.column).kind, CellKind::Unreadable);
                EXPECT_EQ(sheet::cellText(t.cell(c.row, c.column)), QString());
            }
        } catch (const sheet::SheetError& e) {
            EXPECT_NE(c.refusedRow, -1) << e.message().left(300).toStdString();
            // A refusal of the whole file carries row 0. max() turns the -1 of a readable case
            // into 0 as well, so an unexpected refusal is reported by the check above and not by a
            // comparison with -1.
            EXPECT_EQ(e.row(), std::max(0, c.refusedRow));
            if (c.refusedRow > 0) EXPECT_TRUE(e.message().contains(QString::number(c.refusedRow)));
            expectShortKorean(e.message());
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.part)));
        }
    }
    // The cells beside the refused ones keep their values.
    testsupport::writeXlsxRows(
        p, "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>5</v></c><c r=\"B2\" t=\"s\"><v>0</v></c></row>",
        {"a"});
    // This is B2, whose index 0 is the only valid one in a table of one entry; its neighbour A2
    // asks for entry 5.
    EXPECT_EQ(sheet::readSheet(p).cell(1, 1).text, QStringLiteral("a"));
}

TEST_F(SheetReaderTest, ReadingReportsItsProgressUpToTheWhole) {
    const QString p = home() + QStringLiteral("/progress.xlsx");
    QByteArray xml;
    for (int r = 1; r <= 3000; ++r)
        xml += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"A" + QByteArray::number(r) +
               "\"><v>" + QByteArray::number(r) + "</v></c></row>";
    testsupport::writeXlsxRows(p, xml);
    const QString l = home() + QStringLiteral("/progress.xls");
    testsupport::writeXls(l, {{"코드"}, {"a"}, {"b"}});
    for (const QString& path : {p, l}) {
        SCOPED_TRACE(path.toStdString());
        // Declared inside the loop, so each format's progress is judged alone and the 100 of the
        // first file does not precede the start of the second.
        QList<int> seen;
        const sheet::SheetTable t = sheet::readSheet(path, [&](int percent) { seen << percent; });
        EXPECT_GE(t.rowCount(), 3);
        ASSERT_FALSE(seen.isEmpty());
        EXPECT_EQ(seen.last(), 100);
        // Repeats are allowed, steps back are not. Together with the checks on the first and last
        // value this keeps the whole series within 0 to 100.
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
        EXPECT_GE(seen.first(), 0);
    }
}

// A column is as wide as its widest text, however the text came: from UTF-8 it counts as the
// same text as a QString (Hangul and other wide letters two, a character outside the BMP four).
TEST(SheetColumns, ATextIsAsWideInUtf8AsAsAQString) {
    // Chosen around the edges of the encoding: U+0800 is the first character of three bytes,
    // U+0FFF and U+1000 lie where the lead byte changes, and U+10FF and U+1100 stand on either
    // side of the start of the Hangul Jamo. The last text has characters that take four bytes in
    // UTF-8 and two QChars in a QString. The null QString covers a length of zero.
    const QString texts[] = {QString(),
                             QStringLiteral("ABC 123"),
                             QStringLiteral("가나상사"),
                             QStringLiteral("연필 HB"),
                             QStringLiteral("Ünïcödé é"),
                             QString(QChar(0x0800)) + QChar(0x0FFF),
                             QString(QChar(0x1000)) + QChar(0x10FF) + QChar(0x1100),
                             QStringLiteral("ｶﾅ·〒€"),
                             QStringLiteral("𝄞 악보") + QString::fromUcs4(U"\U0001F600")};
    for (const QString& t : texts) {
        // Kept in a variable because textWidthUtf8 gets a bare pointer and a length in bytes, not
        // characters; the bytes must outlive the call.
        const QByteArray u = t.toUtf8();
        EXPECT_EQ(sheet::textWidthUtf8(u.constData(), int(u.size())), sheet::textWidth(t))
            << t.toStdString();
    }
}

// Columns count from one here, unlike the indexes of cell(). There is no letter for zero, so Z is
// 26 and the next column is 1*26 + 1 = 27, AA.
TEST(SheetColumns, Letters) {
    EXPECT_EQ(sheet::columnLetters(1), QStringLiteral("A"));
    EXPECT_EQ(sheet::columnLetters(26), QStringLiteral("Z"));
    EXPECT_EQ(sheet::columnLetters(27), QStringLiteral("AA"));
    EXPECT_EQ(sheet::columnLetters(28), QStringLiteral("AB"));
}

}  // namespace

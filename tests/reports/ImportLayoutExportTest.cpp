// The import-layout export read back twice: cell by cell with the workbook reader (codes and group
// numbers as text with their zeros, numbers as stored, no cell for a code without a word, the memo
// on a run's first row only) and through the deal imports' own reading, which must give back the
// kinds, VAT codes and discount kinds that were stored. Also the empty period and a file that
// cannot be written.

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <stdexcept>

#include "common/data/dbmdl.h"
#include "common/deal/DealKind.h"
#include "platform/os/OpenFile.h"
#include "platform/sheet/CellSheet.h"
#include "platform/sheet/SheetReader.h"
#include "platform/sheet/XlsxReader.h"
#include "reports/ImportLayoutExport.h"
#include "reports/JournalFixture.h"
#include "statements/DealImport.h"
#include "support/XlsxParts.h"

using namespace reporttest;
namespace il = reports::importlayout;
using Type = sheet::XlsxCell::Type;

namespace {

class ImportLayoutExportTest : public JournalTest {
  protected:
    void SetUp() override {
        JournalTest::SetUp();
        path = dir.filePath(QStringLiteral("out.xlsx"));
    }
    // A goods line of a header with a zero-led customer and product code.
    void goodsLine(qint64 dno, const char* date, const char* kind, const char* vat, double su,
                   double dan, double gum, double vatAmount) {
        exec({QStringLiteral(
                  "insert into maechul (ch_dno, ch_date, ch_gbcode_first, ch_vat, ch_cu_no, "
                  "ch_cucode, ch_cunick, ch_da_no, ch_dacode, ch_daname, ch_pr_no, ch_pr_code, "
                  "ch_pr_pummyung, ch_pr_gukuk, ch_pr_danwi, ch_salesu, ch_saledan, ch_salegum, "
                  "ch_salevat, ch_salesum) values (%1, '%2', '%3', '%4', 0, '000123', '영세상회', "
                  "0, '007', '박사원', 0, '00042', '연필', 'HB', '자루', %5, %6, %7, %8, %9)")
                  .arg(dno)
                  .arg(QLatin1String(date), QLatin1String(kind), QLatin1String(vat))
                  .arg(su)
                  .arg(dan)
                  .arg(gum)
                  .arg(vatAmount)
                  .arg(gum + vatAmount)});
    }
    sheet::XlsxSheet exportKind(QChar kind, const QString& start = QStringLiteral("2026-12-01"),
                                const QString& end = QStringLiteral("2026-12-31")) {
        const il::Instance* in = il::instance(kind);
        const il::Records records = il::read(*dm->List_Transaction1, *in, start, end);
        // Streamed row by row, as the export writes it.
        sheet::writeSheet(
            path, QStringLiteral("Sheet1"),
            [&](sheet::Workbook& book) { il::write(*in, records, book); }, true);
        sheet::XlsxReader reader;
        EXPECT_TRUE(reader.open(path)) << reader.error().toStdString();
        return reader.sheet();
    }
    QTemporaryDir dir;
    QString path;
};

TEST_F(ImportLayoutExportTest, GoodsRowsComeBackThroughTheDealImportAsStored) {
    const qint64 sale = addHeader({"2026-12-10", "A", "C1", "가나상사", "E1", 0, "첫 메모"});
    const qint64 other = addHeader({"2026-12-10", "A", "C1", "가나상사", "E1", 0, "다른 메모"});
    goodsLine(sale, "2026-12-10", "A", "I", 2, 500, 1000, 100);
    goodsLine(sale, "2026-12-10", "A", "Q", 1, 300, 300, 30);
    goodsLine(sale, "2026-12-10", "A", "N", 3, 100, 300, 0);
    goodsLine(other, "2026-12-11", "A", "O", 1, 100, 100, 10);
    goodsLine(0, "2026-12-09", "A", "E", 1, 100, 100, 0);  // no header: no memo
    const qint64 back = addHeader({"2026-12-12", "D", "C1", "가나상사", "E1", 0, "반품 메모"});
    goodsLine(back, "2026-12-12", "D", "I", -2, 1000, -1818, -182);

    const sheet::XlsxSheet s = exportKind(u'A');
    QStringList head;
    for (int c = 0; c < 18; ++c) head << s.cell(0, c).value.toString();
    EXPECT_EQ(head, il::headers(il::Layout::Goods));
    EXPECT_EQ(head.last(), QStringLiteral("메모"));
    // The fixture's own December sales (no header) first by date, then the three of one header.
    ASSERT_EQ(s.rows.size(), 1u + 5u + 5u);
    int first = -1;
    for (int r = 1; r < int(s.rows.size()); ++r)
        if (s.cell(r, 0).value.toString() == QString::number(sale)) {
            first = r;
            break;
        }
    ASSERT_GT(first, 0);
    EXPECT_EQ(s.cell(first, 0).type, Type::Text);
    EXPECT_EQ(s.cell(first, 3).type, Type::Text);
    EXPECT_EQ(s.cell(first, 3).value.toString(), QStringLiteral("000123"));
    EXPECT_EQ(s.cell(first, 7).value.toString(), QStringLiteral("00042"));
    EXPECT_EQ(s.cell(first, 5).value.toString(), QStringLiteral("007"));
    // The group and code columns are text, so a row typed in later keeps its zeros too.
    EXPECT_EQ(testsupport::textColumns(path), (std::set<int>{0, 3, 5, 7}));
    EXPECT_EQ(s.cell(first, 11).type, Type::Number);
    EXPECT_EQ(s.cell(first, 16).value.toString(), QStringLiteral("포함"));
    EXPECT_EQ(s.cell(first + 1, 16).type, Type::Empty);  // "Q" has no word
    // The memo on the first row of each run only.
    EXPECT_EQ(s.cell(first, 17).value.toString(), QStringLiteral("첫 메모"));
    EXPECT_EQ(s.cell(first + 1, 17).type, Type::Empty);
    EXPECT_EQ(s.cell(first + 2, 17).type, Type::Empty);
    EXPECT_EQ(s.cell(first + 3, 17).value.toString(), QStringLiteral("다른 메모"));

    // Through the import's reading: its kind and VAT code as stored. The fixture's lines carry
    // no header number at all, so their group cell is empty and the import passes them over.
    const auto loaded = dealimport::load(dealimport::goodsProfile(), sheet::readSheet(path));
    ASSERT_EQ(loaded.rows.size(), 5u);
    QStringList vats;
    for (const auto& row : loaded.rows) {
        EXPECT_EQ(
            dealimport::kindLetter(dealimport::Layout::Goods, row[dealimport::cKind].toString()),
            QChar(u'A'));
        vats << dealimport::vatLetter(row[dealimport::gTax].toString());
    }
    // 12-09 (없음), then the header's three lines ("Q" wrote no word) and 12-11.
    EXPECT_EQ(vats, (QStringList{"E", "I", "", "N", "O"})) << vats.join(u',').toStdString();

    // A return keeps its stored signs, and reads back as a return.
    const sheet::XlsxSheet d = exportKind(u'D');
    ASSERT_EQ(d.rows.size(), 2u + 1u);  // the fixture's own return too
    const int r = d.cell(1, 0).value.toString() == QString::number(back) ? 1 : 2;
    EXPECT_EQ((std::vector<double>{d.cell(r, 11).value.toDouble(), d.cell(r, 12).value.toDouble(),
                                   d.cell(r, 13).value.toDouble(), d.cell(r, 14).value.toDouble(),
                                   d.cell(r, 15).value.toDouble()}),
              (std::vector<double>{-2, 1000, -1818, -182, -2000}));
    const auto returns = dealimport::load(dealimport::goodsProfile(), sheet::readSheet(path));
    for (const auto& row : returns.rows)
        EXPECT_EQ(
            dealimport::kindLetter(dealimport::Layout::Goods, row[dealimport::cKind].toString()),
            QChar(u'D'));
}

TEST_F(ImportLayoutExportTest, MoneyRowsComeBackWithTheirBookCodesAndDiscountKinds) {
    const qint64 h = addHeader({"2026-12-02", "E", "C1", "가나상사", "E1", 5000, "수금 메모"});
    addMoney({"2026-12-02", "E", "", "C1", "E1", 5000, "B02", h});
    addMoney({"2026-12-02", "E", "", "C1", "E1", 700, "B01", h});
    addMoney({"2026-12-05", "G", "1", "C1", "E1", 100, "", h});
    addMoney({"2026-12-05", "G", "9", "C1", "E1", 50, "", h});
    addMoney({"2026-12-06", "G", "3", "C2", "E2", 200, ""});

    const sheet::XlsxSheet e = exportKind(u'E');
    ASSERT_EQ(e.rows.size(), 3u);
    QStringList head;
    for (int c = 0; c < 11; ++c) head << e.cell(0, c).value.toString();
    EXPECT_EQ(head, il::headers(il::Layout::Settlement));
    EXPECT_EQ(e.cell(1, 7).value.toString(), QStringLiteral("B02"));
    EXPECT_EQ(e.cell(1, 9).value.toDouble(), 5000);
    EXPECT_EQ(e.cell(1, 10).value.toString(), QStringLiteral("수금 메모"));
    EXPECT_EQ(e.cell(2, 10).type, Type::Empty);
    const auto settled = dealimport::load(dealimport::settlementProfile(), sheet::readSheet(path));
    ASSERT_EQ(settled.rows.size(), 2u);
    EXPECT_EQ(settled.rows[1][dealimport::sBoCode].toString(), QStringLiteral("B01"));

    const sheet::XlsxSheet g = exportKind(u'G');
    ASSERT_EQ(g.rows.size(), 4u);
    EXPECT_EQ(g.cell(1, 7).value.toString(), QStringLiteral("에누리"));
    EXPECT_EQ(g.cell(2, 7).type, Type::Empty);  // kind "9" has no word
    EXPECT_EQ(g.cell(3, 7).value.toString(), QStringLiteral("지원금"));
    // The third row starts a run of its own (no header): no memo.
    EXPECT_EQ(g.cell(3, 9).type, Type::Empty);
    const auto discounts = dealimport::load(dealimport::discountProfile(), sheet::readSheet(path));
    ASSERT_EQ(discounts.rows.size(), 3u);
    EXPECT_EQ(deal::discountCode(discounts.rows[0][dealimport::dType].toString()), "1");
    EXPECT_EQ(deal::discountCode(discounts.rows[2][dealimport::dType].toString()), "3");
    for (const auto& row : discounts.rows)
        EXPECT_EQ(
            dealimport::kindLetter(dealimport::Layout::Discount, row[dealimport::cKind].toString()),
            QChar(u'G'));
}

// The export as the journals run it reads month by month on a second thread, in slices, while
// the first writes: whatever the slice size, the file holds the cells of the period read whole
// in one statement (its first and last day, a month's end and a date text that is no date
// included, a later header's line stored before an earlier one's still after it), a memo stays
// on the first row of a run that a slice boundary cuts, a header dated before the period still
// gives its memo, and the progress steps once per record.
TEST_F(ImportLayoutExportTest, WrittenBesideTheReadingTheFileHoldsTheSameCellsAsReadWhole) {
    const qint64 run = addHeader({"2026-12-10", "A", "C1", "가나상사", "E1", 0, "긴 묶음 메모"});
    const qint64 moved =
        addHeader({"2026-10-31", "A", "C1", "가나상사", "E1", 0, "옮긴 날짜 메모"});
    const qint64 early = addHeader({"2026-12-31", "A", "C1", "가나상사", "E1", 0, "앞 묶음"});
    const qint64 late = addHeader({"2026-12-31", "A", "C1", "가나상사", "E1", 0, "뒤 묶음"});
    goodsLine(late, "2026-12-31", "A", "I", 1, 3, 3, 0);  // stored before the earlier header's
    goodsLine(early, "2026-12-31", "A", "I", 1, 4, 4, 0);
    for (int i = 0; i < 5; ++i) goodsLine(run, "2026-12-10", "A", i % 2 ? "I" : "Q", 1, 10, 10, 1);
    goodsLine(moved, "2026-12-11", "A", "N", 2, 50, 100, 0);
    goodsLine(0, "2026-12-12", "A", "O", 1, 7, 7, 1);
    for (const char* date : {"2026-11-14", "2026-11-15", "2026-11-31", "2026-12-01", "2027-01-01",
                             "2027-01-10", "2027-01-11"})
        goodsLine(0, date, "A", "I", 1, 1, 1, 0);

    const il::Instance& in = *il::instance(u'A');
    const QString start = QStringLiteral("2026-11-15"), end = QStringLiteral("2027-01-10");
    const sheet::XlsxSheet whole = exportKind(u'A', start, end);
    int firstDay = 0, lastDay = 0, noDate = 0, outside = 0, lateRow = 0, earlyRow = 0;
    for (int r = 1; r < int(whole.rows.size()); ++r) {
        const QString date = whole.cell(r, 1).value.toString();
        firstDay += date == u"2026-11-15";
        lastDay += date == u"2027-01-10";
        noDate += date == u"2026-11-31";
        outside += date == u"2026-11-14" || date == u"2027-01-11";
        if (whole.cell(r, 0).value.toString() == QString::number(late)) lateRow = r;
        if (whole.cell(r, 0).value.toString() == QString::number(early)) earlyRow = r;
    }
    EXPECT_EQ(std::vector<int>({firstDay, lastDay, noDate, outside}),
              std::vector<int>({1, 1, 1, 0}));
    EXPECT_LT(earlyRow, lateRow);
    ASSERT_GE(whole.rows.size(), 8u);
    const int records = il::count(*dm->List_Transaction1, in, start, end);
    EXPECT_EQ(records, int(whole.rows.size()) - 1);
    for (const int slice : {1, 2, 3, 4096}) {
        SCOPED_TRACE(slice);
        int steps = 0, told = 0, counted = -1;
        il::writeFile(
            *dm->List_Transaction1, in, start, end, path, [&] { ++steps; },
            [&](int n) {
                ++told;
                counted = n;
            },
            slice);
        EXPECT_EQ(steps, records);
        EXPECT_EQ(told, 1);
        EXPECT_EQ(counted, records);
        sheet::XlsxReader reader;
        ASSERT_TRUE(reader.open(path)) << reader.error().toStdString();
        const sheet::XlsxSheet s = reader.sheet();
        ASSERT_EQ(s.rows.size(), whole.rows.size());
        int runRows = 0, movedRows = 0;
        for (int r = 0; r < int(s.rows.size()); ++r) {
            for (int c = 0; c < 18; ++c) {
                EXPECT_EQ(s.cell(r, c).type, whole.cell(r, c).type) << r << ',' << c;
                EXPECT_EQ(s.cell(r, c).value, whole.cell(r, c).value) << r << ',' << c;
            }
            const QString group = s.cell(r, 0).value.toString();
            const QString memo = s.cell(r, 17).value.toString();
            if (group == QString::number(run))
                EXPECT_EQ(memo, runRows++ == 0 ? QStringLiteral("긴 묶음 메모") : QString()) << r;
            if (group == QString::number(moved)) {
                EXPECT_EQ(memo, QStringLiteral("옮긴 날짜 메모"));
                ++movedRows;
            }
        }
        EXPECT_EQ(runRows, 5);
        EXPECT_EQ(movedRows, 1);
    }
    // The reading's transaction is free again for the next statement.
    EXPECT_EQ(il::count(*dm->List_Transaction1, in, start, end), records);
}

// A writing that fails after its first row (here the progress step throws) while the reader
// waits with slices the writer will never take: the reader is stopped rather than waited for
// forever, no file is left, and the transaction serves the next statement.
TEST_F(ImportLayoutExportTest, AWritingThatFailsMidwayStopsTheReadingAndLeavesNoFile) {
    const qint64 h = addHeader({"2026-12-10", "A", "C1", "가나상사", "E1", 0, "메모"});
    for (int i = 0; i < 12; ++i) goodsLine(h, "2026-12-10", "A", "I", 1, 10, 10, 1);
    const il::Instance& in = *il::instance(u'A');
    const QString start = QStringLiteral("2026-12-01"), end = QStringLiteral("2026-12-31");
    int steps = 0;
    EXPECT_THROW(il::writeFile(
                     *dm->List_Transaction1, in, start, end, path,
                     [&] {
                         if (++steps == 1) throw std::runtime_error("디스크가 가득 찼습니다.");
                     },
                     {}, 1),
                 std::runtime_error);
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_GE(il::count(*dm->List_Transaction1, in, start, end), 12);
}

TEST_F(ImportLayoutExportTest, AnEmptyPeriodGivesTheHeaderRowOnly) {
    const sheet::XlsxSheet s =
        exportKind(u'H', QStringLiteral("2030-01-01"), QStringLiteral("2030-12-31"));
    ASSERT_EQ(s.rows.size(), 1u);
    EXPECT_EQ(s.cell(0, 9).value.toString(), QStringLiteral("메모"));
}

TEST_F(ImportLayoutExportTest, AFileThatCannotBeWrittenIsNamedAndNothingIsLeftOrOpened) {
    int opened = 0;
    os::ScopedFileOpener opener([&](const QString&) {
        ++opened;
        return true;
    });
    const QString target = dir.filePath(QStringLiteral("없는 폴더/매출내역.xlsx"));
    recorder.onModal = [&](QDialog* d) {
        auto* fd = qobject_cast<QFileDialog*>(d);
        if (!fd) return int(QDialog::Rejected);
        fd->selectFile(target);
        return int(QDialog::Accepted);
    };
    recorder.messages.clear();
    il::run(*il::instance(u'A'), QStringLiteral("2026-12-01"), QStringLiteral("2026-12-31"));
    recorder.onModal = nullptr;
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_TRUE(recorder.last().contains(QStringLiteral("매출내역.xlsx")))
        << recorder.last().toStdString();
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(opened, 0);
}

}  // namespace

// The eight journals over the fixture's December: each lists its one kind in date and row order
// as stored, with the period's both ends, the words of its codes (none for an unknown code), the
// grey cells of rows without customer, employee, group, product or book, its groupings, its
// footers, its split 엑셀 button and its refusals.

#include <QFileDialog>
#include <QMenu>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTreeView>
#include <algorithm>
#include <functional>

#include "common/program/ProgramState.h"
#include "platform/os/OpenFile.h"
#include "platform/sheet/XlsxReader.h"
#include "reports/JournalFixture.h"
#include "reports/JournalReport.h"

using namespace reporttest;
using reports::ReportForm;

namespace {

class JournalReportTest : public JournalTest {
  protected:
    void addDecemberMoney() {
        addMoney({"2026-12-02", "E", "", "C1", "E1", 5000, "B02"});
        addMoney({"2026-12-02", "E", "", "C2", "E2", 3000, ""});
        addMoney({"2026-12-03", "E", "", "Z1", "", 1000, "B03"});
        addMoney({"2026-12-31", "E", "", "C1", "E1", 10, ""});
        addMoney({"2026-11-30", "E", "", "C1", "E1", 99, "B01"});
        addMoney({"2027-01-01", "E", "", "C1", "E1", 98, "B01"});
        addMoney({"2026-12-04", "F", "", "C2", "E1", 7000, "B01"});
        addMoney({"2026-12-05", "G", "1", "C1", "E1", 100, ""});
        addMoney({"2026-12-05", "G", "9", "C1", "E1", 50, ""});
        addMoney({"2026-12-06", "G", "2", "C2", "E2", 200, ""});
        addMoney({"2026-12-07", "H", "3", "C2", "E1", 300, ""});
        addMoney({"2026-12-08", "H", "1", "C1", "E2", 400, ""});
    }
};

TEST_F(JournalReportTest, SalesJournalListsItsLinesAsStoredWithWordsAndGreyCells) {
    exec({"update maechul set ch_vat = 'I' where ch_date = '2026-12-01' and ch_cucode = 'C1'",
          "update maechul set ch_vat = 'Q' where ch_date = '2026-12-06'",
          "update maechul set ch_vat = 'Z' where ch_date = '2026-12-31'"});
    auto* w = open<TReportCommon1_f>("MReportCommon1");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("매출 내역"));
    // From the first of the working date's month to the working date, not to the clock's day.
    EXPECT_EQ(w->startdate->text(), QStringLiteral("2026-12-01"));
    EXPECT_EQ(w->enddate->text(), QStringLiteral("2026-12-12"));
    EXPECT_EQ(w->grid().recordCount(), 0);
    EXPECT_EQ(popup(w), (QStringList{"셋팅저장", "원래대로", "-", "그룹 : 없음", "그룹 : 년 월",
                                     "그룹 : 거래처", "그룹 : 담당사원", "그룹 : 품목분류",
                                     "그룹 : 품목", "-", "그룹 모두 펼치기", "그룹 모두 접기"}));

    search(w, kFirst, kLast);
    // Both ends of the period, in date and line order; November and January left out.
    EXPECT_EQ(texts(w, "cxGrid1TV1DATE"),
              (QStringList{"2026-12-01", "2026-12-01", "2026-12-05", "2026-12-06", "2026-12-31"}));
    EXPECT_EQ(texts(w, "cxGrid1TV1CUCODE"), (QStringList{"C1", "C2", "C1", "Z1", "C1"}));
    const std::vector<int> r = rows(w);
    EXPECT_EQ(cell(w, r[0], "cxGrid1TV1year"), QStringLiteral("2026"));
    EXPECT_EQ(cell(w, r[0], "cxGrid1TV1month"), QStringLiteral("12"));
    EXPECT_EQ(cell(w, r[0], "cxGrid1TV1day"), QStringLiteral("01"));
    EXPECT_EQ(cell(w, r[0], "cxGrid1TV1yearmonth"), QStringLiteral("2026-12"));
    EXPECT_EQ(cell(w, r[0], "cxGrid1TV1pbname"), QStringLiteral("음료"));
    EXPECT_EQ(cell(w, r[0], "cxGrid1TV1product"), QStringLiteral("P1 콜라 500ml 병"));
    // VAT words: a known code, an unknown one (empty) and none at all (empty).
    EXPECT_EQ(texts(w, "cxGrid1TV1tax"), (QStringList{"포함", "", "", "", "영세"}));
    // The closed customer (number 0) greys its two cells only.
    EXPECT_TRUE(zeroNo(w, r[3], "cxGrid1TV1CUCODE"));
    EXPECT_TRUE(zeroNo(w, r[3], "cxGrid1TV1CUNICK"));
    EXPECT_FALSE(zeroNo(w, r[3], "cxGrid1TV1DACODE"));
    EXPECT_FALSE(zeroNo(w, r[0], "cxGrid1TV1CUCODE"));
    // The removed product: no group, both pairs grey.
    EXPECT_EQ(cell(w, r[2], "cxGrid1TV1pbcode"), QString());
    EXPECT_EQ(cell(w, r[2], "cxGrid1TV1productgroup"), QStringLiteral(" "));
    for (const char* c : {"cxGrid1TV1pbcode", "cxGrid1TV1pbname", "cxGrid1TV1PRCODE",
                          "cxGrid1TV1PUMMYUNG", "cxGrid1TV1GUKUK", "cxGrid1TV1DANWI"})
        EXPECT_TRUE(zeroNo(w, r[2], c)) << c;
    EXPECT_FALSE(zeroNo(w, r[0], "cxGrid1TV1pbcode"));
    EXPECT_EQ(footer(w, "cxGrid1TV1PUMMYUNG"), QStringLiteral("5 건"));
    EXPECT_EQ(footer(w, "cxGrid1TV1SU"), QStringLiteral("18"));
    EXPECT_EQ(footer(w, "cxGrid1TV1GUM"), QStringLiteral("17,300"));
    EXPECT_EQ(footer(w, "cxGrid1TV1SUM"), QStringLiteral("19,030"));
    EXPECT_EQ(footer(w, "cxGrid1TV1DAN"), QStringLiteral("<none>"));

    w->findChild<QAction*>(QStringLiteral("ac_groupcustomer"))->trigger();
    EXPECT_EQ(groupCaptions(w), (QStringList{"거래처 : C1 가나상사", "거래처 : C2 다라유통",
                                             "거래처 : Z1 폐업상사"}));
    const ui::GroupNode& c1 = w->grid().groupNodes()[w->grid().topGroups()[0]];
    EXPECT_EQ(c1.count, 3);
    w->findChild<QAction*>(QStringLiteral("ac_Groupproductgroup"))->trigger();
    EXPECT_EQ(groupCaptions(w), (QStringList{"품목분류 :  ", "품목분류 : G1 음료"}));
    EXPECT_EQ(w->grid().groups().size(), 1u);
    w->findChild<QAction*>(QStringLiteral("ac_Groupempty"))->trigger();
    EXPECT_TRUE(w->grid().groups().empty());

    // Two months: one group each.
    search(w, QDate(2026, 11, 1), kLast);
    w->findChild<QAction*>(QStringLiteral("ac_Groupyearmonth"))->trigger();
    EXPECT_EQ(groupCaptions(w), (QStringList{"년 월 : 2026-11", "년 월 : 2026-12"}));

    // The print's title is the period alone.
    const QStringList printed = printedTexts(w);
    EXPECT_TRUE(printed.contains(QStringLiteral("기간 : 2026-11-01 ~ 2026-12-31")))
        << printed.join(u'|').toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("매출 내역")));
}

TEST_F(JournalReportTest, EachGoodsJournalListsItsOwnKindWithTheStoredSigns) {
    const struct {
        const char* menu;
        const char* groupCaption;
        const char* taxCaption;
        QStringList dates;
        const char* quantity;
        const char* total;
    } cases[] = {
        {"MReportCommon2", "분류", "과세구분", {"2026-12-03"}, "20", "11,000"},
        {"MReportCommon10", "분류", "과세 구분", {"2026-12-02"}, "-2", "-2,200"},
        {"MReportCommon11", "분류", "과세 구분", {"2026-12-04"}, "-3", "-1,650"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.menu);
        auto* w = open<reports::JournalReport>(c.menu);
        ASSERT_NE(w, nullptr);
        const ui::GridData& g = w->grid();
        EXPECT_EQ(g.column(w->column(QStringLiteral("cxGrid1TV1pbname"))).caption,
                  QString::fromUtf8(c.groupCaption));
        EXPECT_EQ(g.column(w->column(QStringLiteral("cxGrid1TV1tax"))).caption,
                  QString::fromUtf8(c.taxCaption));
        search(w, kFirst, kLast);
        EXPECT_EQ(texts(w, "cxGrid1TV1DATE"), c.dates);
        EXPECT_EQ(footer(w, "cxGrid1TV1SU"), QString::fromLatin1(c.quantity));
        EXPECT_EQ(footer(w, "cxGrid1TV1SUM"), QString::fromUtf8(c.total));
        // A changed date empties the grid at once; a start after the end finds nothing.
        w->startdate->setDate(QDate(2026, 12, 2));
        EXPECT_EQ(g.recordCount(), 0);
        search(w, kLast, kFirst);
        EXPECT_EQ(g.recordCount(), 0);
        EXPECT_EQ(footer(w, "cxGrid1TV1PUMMYUNG"), QStringLiteral("0 건"));
        closeAll();
    }
}

TEST_F(JournalReportTest, SettlementJournalsShowTheBookAndGroupRowsWithoutOneTogether) {
    addDecemberMoney();
    auto* w = open<TReportCommon3_f>("MReportCommon3");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("수금 내역"));
    EXPECT_EQ(popup(w), (QStringList{"셋팅저장", "원래대로", "-", "그룹 : 없음", "그룹 : 년 월",
                                     "그룹 : 거래처", "그룹 : 담당사원", "그룹 : 장부", "-",
                                     "그룹 모두 펼치기", "그룹 모두 접기"}));
    search(w, kFirst, kLast);
    EXPECT_EQ(texts(w, "cxGrid1TV1DATE"),
              (QStringList{"2026-12-02", "2026-12-02", "2026-12-03", "2026-12-31"}));
    // A book type without a word keeps its code and name; no book: empty and grey.
    EXPECT_EQ(texts(w, "cxGrid1TV1botype"), (QStringList{"통장", "", "", ""}));
    EXPECT_EQ(texts(w, "cxGrid1TV1bocode"), (QStringList{"B02", "", "B03", ""}));
    const std::vector<int> r = rows(w);
    EXPECT_FALSE(zeroNo(w, r[0], "cxGrid1TV1boname"));
    EXPECT_TRUE(zeroNo(w, r[1], "cxGrid1TV1bocode"));
    EXPECT_TRUE(zeroNo(w, r[1], "cxGrid1TV1boname"));
    EXPECT_FALSE(zeroNo(w, r[2], "cxGrid1TV1bocode"));
    EXPECT_TRUE(zeroNo(w, r[2], "cxGrid1TV1CUNICK"));
    EXPECT_TRUE(zeroNo(w, r[2], "cxGrid1TV1DANAME"));
    EXPECT_EQ(footer(w, "cxGrid1TV1CUNICK"), QStringLiteral("4 건"));
    EXPECT_EQ(footer(w, "cxGrid1TV1SUM"), QStringLiteral("9,010"));
    w->findChild<QAction*>(QStringLiteral("ac_groupbooks"))->trigger();
    ASSERT_EQ(w->grid().topGroups().size(), 3u);
    EXPECT_EQ(w->grid().groupNodes()[w->grid().topGroups()[0]].count, 2);  // the two without
    EXPECT_FALSE(w->grid().groupNodes()[w->grid().topGroups()[0]].expanded);
    closeAll();

    auto* pay = open<TReportCommon4_f>("MReportCommon4");
    ASSERT_NE(pay->findChild<QAction*>(QStringLiteral("ac_Groupyerarmonth")), nullptr);
    search(pay, kFirst, kLast);
    EXPECT_EQ(texts(pay, "cxGrid1TV1boname"), (QStringList{"시재금"}));
    EXPECT_EQ(texts(pay, "cxGrid1TV1botype"), (QStringList{"현금"}));
}

TEST_F(JournalReportTest, DiscountJournalsShowTheKindWordAndNoBook) {
    addDecemberMoney();
    auto* w = open<TReportCommon12_f>("MReportCommon12");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->column(QStringLiteral("cxGrid1TV1bocode")), -1);
    EXPECT_EQ(popup(w), (QStringList{"셋팅저장", "원래대로", "-", "그룹 : 없음", "그룹 : 년 월",
                                     "그룹 : 거래처명", "그룹 : 사원명", "-", "그룹 모두 펼치기",
                                     "그룹 모두 접기"}));
    search(w, kFirst, kLast);
    EXPECT_EQ(texts(w, "cxGrid1TV1jong"), (QStringList{"에누리", "", "장려금"}));
    EXPECT_EQ(footer(w, "cxGrid1TV1SUM"), QStringLiteral("350"));
    closeAll();

    // 지불 할인 내역 opens every group after a search.
    auto* pay = open<TReportCommon13_f>("MReportCommon13");
    pay->findChild<QAction*>(QStringLiteral("ac_groupcustomer"))->trigger();
    search(pay, kFirst, kLast);
    // Shown by customer: C1's 12-08 row before C2's 12-07 row.
    EXPECT_EQ(texts(pay, "cxGrid1TV1jong"), (QStringList{"에누리", "지원금"}));
    ASSERT_EQ(pay->grid().topGroups().size(), 2u);
    for (int n : pay->grid().topGroups()) EXPECT_TRUE(pay->grid().groupNodes()[n].expanded);
}

TEST_F(JournalReportTest, TheImportItemWritesTheImportLayoutInEveryJournal) {
    addDecemberMoney();
    QTemporaryDir dir;
    int opened = 0;
    os::ScopedFileOpener opener([&](const QString&) {
        ++opened;
        return true;
    });
    const struct {
        const char* menu;
        const char* action;
        const char* proposed;
        const char* word;
        int rows;  // with the header row
    } cases[] = {
        {"MReportCommon1", "ac_excel", "매출내역.xlsx", "매출", 6},
        {"MReportCommon2", "ac_excel", "매입내역.xlsx", "매입", 2},
        {"MReportCommon10", "ac_excel", "반입내역.xlsx", "반입", 2},
        {"MReportCommon11", "ac_excel", "반출내역.xlsx", "반출", 2},
        {"MReportCommon3", "ac_excelexport", "수금내역.xlsx", "수금", 5},
        {"MReportCommon4", "ac_excel", "지불내역.xlsx", "지불", 2},
        {"MReportCommon12", "ac_excelexport", "수금할인내역.xlsx", "수할", 4},
        {"MReportCommon13", "ac_excelexport", "지불할인내역.xlsx", "지할", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.menu);
        auto* w = open<reports::JournalReport>(c.menu);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->ac_import->objectName(), QString::fromLatin1(c.action));
        EXPECT_EQ(w->btn_excel->text(), QStringLiteral("엑셀"));
        QStringList menu;
        for (QAction* a : w->Popup_excel->actions()) menu << a->text();
        EXPECT_EQ(menu, (QStringList{"화면대로 내보내기", "가져오기용으로 내보내기"}));
        w->startdate->setDate(kFirst);
        w->enddate->setDate(kLast);
        const QString target = dir.filePath(QString::fromLatin1(c.menu) + ".xlsx");
        QString proposed;
        recorder.onModal = [&](QDialog* d) {
            auto* fd = qobject_cast<QFileDialog*>(d);
            if (!fd) return int(QDialog::Rejected);
            proposed = QFileInfo(fd->selectedFiles().value(0)).fileName();
            fd->selectFile(target);
            return int(QDialog::Accepted);
        };
        // The grid plays no part: nothing was searched.
        w->ac_import->trigger();
        recorder.onModal = nullptr;
        EXPECT_EQ(proposed, QString::fromUtf8(c.proposed));
        sheet::XlsxReader reader;
        ASSERT_TRUE(reader.open(target)) << reader.error().toStdString();
        const sheet::XlsxSheet s = reader.sheet();
        EXPECT_EQ(int(s.rows.size()), c.rows);
        EXPECT_EQ(s.cell(0, 0).value.toString(), QStringLiteral("거래그룹"));
        if (s.rows.size() > 1) EXPECT_EQ(s.cell(1, 2).value.toString(), QString::fromUtf8(c.word));
        closeAll();
    }
    EXPECT_EQ(opened, 8);
}

// A press on the body of the split button runs the export each window names: the grid as shown
// in 매출 내역 and 지불 할인 내역, nothing in 반품 입고 내역, the import layout in the others.
TEST_F(JournalReportTest, TheExcelButtonItselfRunsTheExportItsWindowNames) {
    const struct {
        const char* menu;
        const char* proposed;  // the file name the save dialog proposes; none: no dialog
    } cases[] = {
        {"MReportCommon1", "매출 내역.xlsx"},
        {"MReportCommon2", "매입내역.xlsx"},
        {"MReportCommon10", nullptr},
        {"MReportCommon11", "반출내역.xlsx"},
        {"MReportCommon3", "수금내역.xlsx"},
        {"MReportCommon4", "지불내역.xlsx"},
        {"MReportCommon12", "수금할인내역.xlsx"},
        {"MReportCommon13", "지불 할인 내역.xlsx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.menu);
        auto* w = open<reports::JournalReport>(c.menu);
        ASSERT_NE(w, nullptr);
        QStringList proposed;
        recorder.onModal = [&](QDialog* d) {
            if (auto* fd = qobject_cast<QFileDialog*>(d))
                proposed << QFileInfo(fd->selectedFiles().value(0)).fileName();
            return int(QDialog::Rejected);
        };
        recorder.messages.clear();
        w->btn_excel->click();
        recorder.onModal = nullptr;
        if (c.proposed) {
            ASSERT_EQ(proposed.size(), 1);
            // The grid export proposes the title with the sheet format's own suffix.
            EXPECT_EQ(QFileInfo(proposed[0]).completeBaseName(),
                      QFileInfo(QString::fromUtf8(c.proposed)).completeBaseName());
        } else {
            EXPECT_TRUE(proposed.isEmpty());
        }
        EXPECT_TRUE(recorder.messages.isEmpty());
        // The arrow's menu keeps both exports in every window.
        EXPECT_EQ(w->btn_excel->menu(), w->Popup_excel);
        closeAll();
    }
}

// A long period comes a page at a time in the list's order, under the footer of every line summed
// by the database; scrolling to the end reads the next page, and a sort, a grouping, the print
// and the grid export each see every line. The quantities carry thousandths, and rows of other
// kinds lie between the lines on the same days.
TEST_F(JournalReportTest, LongJournalsComeAPageAtATimeUnderTheFooterOfEveryLine) {
    constexpr int kLines = 1234;
    QStringList sql;
    for (int i = 0; i < kLines; ++i) {
        const QString day = QStringLiteral("2026-02-%1").arg(i % 28 + 1, 2, 10, QLatin1Char('0'));
        const double su = (i % 7) * 0.125 + 0.001, gum = 1000 + i, vat = gum / 10;
        // The line's number follows i, so a day's lines come in the order of i.
        for (const char* kind : {"A", i % 5 ? "B" : "C"})
            sql << QStringLiteral(
                       "insert into maechul (ch_date, ch_gbcode_first, ch_cucode, "
                       "ch_cunick, ch_pr_code, ch_pr_pummyung, ch_salesu, ch_saledan, "
                       "ch_salegum, ch_salevat, ch_salesum) values ('%1', '%2', "
                       "'C%3', '거래처%3', 'P1', '콜라', %4, 100, %5, %6, %7)")
                       .arg(day, QLatin1String(kind))
                       .arg(i % 3)
                       .arg(su, 0, 'f', 3)
                       .arg(gum, 0, 'f', 0)
                       .arg(vat, 0, 'f', 1)
                       .arg(gum + vat, 0, 'f', 1);
        for (const char* kind : {"E", "F"})
            sql << QStringLiteral(
                       "insert into sugum (su_date, su_gbcode_first, su_gbcode_last, "
                       "su_cucode, su_cunick, su_won) values ('%1', '%2', '1', "
                       "'C%3', '거래처%3', %4)")
                       .arg(day, QLatin1String(kind))
                       .arg(i % 3)
                       .arg(1000 + i);
    }
    exec(sql);
    // The amounts in the order of date and line number.
    std::vector<int> order(kLines);
    for (int i = 0; i < kLines; ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [](int a, int b) { return a % 28 < b % 28; });
    QStringList expected;
    for (int i : order) expected << QLocale(QLocale::English).toString(1000 + i);

    QTemporaryDir dir;
    os::ScopedFileOpener opener([](const QString&) { return true; });
    const struct {
        const char* menu;
        const char* count;
        const char* amount;
        std::vector<const char*> summed;
        const char* customerGroup;
    } cases[] = {
        {"MReportCommon1",
         "cxGrid1TV1PUMMYUNG",
         "cxGrid1TV1GUM",
         {"cxGrid1TV1SU", "cxGrid1TV1GUM", "cxGrid1TV1VAT", "cxGrid1TV1SUM"},
         "ac_groupcustomer"},
        {"MReportCommon3",
         "cxGrid1TV1CUNICK",
         "cxGrid1TV1SUM",
         {"cxGrid1TV1SUM"},
         "ac_groupcustomer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.menu);
        auto* w = open<reports::JournalReport>(c.menu);
        ASSERT_NE(w, nullptr);
        ui::GridData& g = w->grid();
        const auto footers = [&] {
            QStringList out{footer(w, c.count)};
            for (const char* s : c.summed) out << footer(w, s);
            return out;
        };
        // The first page is on screen before the footer is counted, its count cell empty
        // rather than the first page's own; then the footer of every line.
        const std::function<void()> reload = g.changed;
        QStringList firstScreen;
        g.changed = [&] {
            reload();
            if (firstScreen.isEmpty() && g.recordCount() > 0)
                firstScreen << QString::number(g.recordCount()) << footer(w, c.count);
        };
        search(w, QDate(2026, 2, 1), QDate(2026, 2, 28));
        g.changed = reload;
        EXPECT_EQ(firstScreen, (QStringList{QStringLiteral("500"), QString()}));
        EXPECT_EQ(g.recordCount(), 500);
        EXPECT_TRUE(g.moreToCome());
        const QStringList paged = footers();
        EXPECT_EQ(paged.value(0), QStringLiteral("1,234 건"));
        EXPECT_EQ(texts(w, c.amount), expected.mid(0, 500));

        // Scrolled to its end the list reads the next page, until every line is there.
        QScrollBar* bar = w->cxGrid1->treeView()->verticalScrollBar();
        const auto scrollToEnd = [&] {
            QApplication::processEvents();
            bar->setValue(bar->maximum());
        };
        scrollToEnd();
        EXPECT_EQ(g.recordCount(), 1000);
        EXPECT_EQ(footers(), paged);
        for (int n = 0; n < 3 && g.moreToCome(); ++n) scrollToEnd();
        ASSERT_EQ(g.recordCount(), kLines);
        EXPECT_FALSE(g.moreToCome());
        // Now summed by the grid from its own lines: to the last digit the database's sums.
        EXPECT_EQ(footers(), paged);
        EXPECT_EQ(texts(w, c.amount), expected);

        // The grid export of a first page writes what the export of every line writes.
        const auto exported = [&](const QString& name) {
            const QString target = dir.filePath(name);
            recorder.onModal = [&](QDialog* d) {
                auto* fd = qobject_cast<QFileDialog*>(d);
                if (!fd) return int(QDialog::Rejected);
                fd->selectFile(target);
                return int(QDialog::Accepted);
            };
            w->ac_excelscreen->trigger();
            recorder.onModal = nullptr;
            sheet::XlsxReader reader;
            EXPECT_TRUE(reader.open(target)) << reader.error().toStdString();
            return int(reader.sheet().rows.size());
        };
        const int whole = exported(QStringLiteral("whole.xlsx"));
        EXPECT_GT(whole, kLines);
        w->btn_view->click();
        ASSERT_EQ(g.recordCount(), 500);
        EXPECT_EQ(exported(QStringLiteral("paged.xlsx")), whole);
        EXPECT_EQ(g.recordCount(), kLines);

        // The print, a sort and a grouping each read every line first.
        w->btn_view->click();
        ASSERT_EQ(g.recordCount(), 500);
        EXPECT_FALSE(printedTexts(w).isEmpty());
        EXPECT_EQ(g.recordCount(), kLines);
        w->btn_view->click();
        g.setSort({{w->column(QString::fromLatin1(c.amount)), Qt::DescendingOrder}});
        EXPECT_EQ(g.recordCount(), kLines);
        EXPECT_EQ(texts(w, c.amount).value(0), QStringLiteral("2,233"));
        EXPECT_EQ(footers(), paged);
        g.setSort({});
        w->btn_view->click();
        ASSERT_EQ(g.recordCount(), 500);
        w->findChild<QAction*>(QString::fromLatin1(c.customerGroup))->trigger();
        EXPECT_EQ(g.recordCount(), kLines);
        ASSERT_EQ(g.topGroups().size(), 3u);
        int grouped = 0;
        for (int n : g.topGroups()) grouped += g.groupNodes()[n].count;
        EXPECT_EQ(grouped, kLines);
        EXPECT_EQ(footers(), paged);
        w->ac_GroupEmpty->trigger();
        closeAll();
    }
}

// A long period's footer is counted in runs of days side by side: to the last bit the grid's own
// sum of every line once all are read, over periods that cut months and cross a year's turn, with
// lines whose date text lies between two runs' days ("2026-11-1:" after the 19th, "2026-12-00"
// before the 1st) and fields without a value. The amounts carry up to three places, as the grid
// and the database both sum them in whole thousandths.
TEST_F(JournalReportTest, FooterCountedInRunsOfDaysIsTheGridsOwnSumOfEveryLine) {
    QStringList dates;
    for (QDate d(2026, 11, 1); d <= QDate(2027, 1, 15); d = d.addDays(1))
        dates << d.toString(Qt::ISODate);
    dates << QStringLiteral("2026-11-1:") << QStringLiteral("2026-12-00")
          << QStringLiteral("2026-11-2:");
    QStringList sql;
    int i = 0;
    for (const QString& day : dates)
        for (int n = 0; n < 14; ++n, ++i) {
            const double su = (i % 9 - 2) * 0.125 + 0.001, gum = su * 100.5, vat = gum / 10;
            const auto orNull = [](bool null, double v, int decimals) {
                return null ? QStringLiteral("NULL") : QString::number(v, 'f', decimals);
            };
            sql << QStringLiteral(
                       "insert into maechul (ch_date, ch_gbcode_first, ch_cucode, ch_cunick, "
                       "ch_pr_code, ch_pr_pummyung, ch_salesu, ch_saledan, ch_salegum, "
                       "ch_salevat, ch_salesum) values ('%1', 'A', 'C%2', '거래처%2', 'P1', "
                       "'콜라', %3, 100, %4, %5, %6)")
                       .arg(day)
                       .arg(i % 3)
                       .arg(orNull(i % 11 == 0, su, 3), QString::number(gum, 'f', 1),
                            QString::number(vat, 'f', 2), orNull(i % 13 == 0, gum + vat, 2));
            sql << QStringLiteral(
                       "insert into sugum (su_date, su_gbcode_first, su_gbcode_last, su_cucode, "
                       "su_cunick, su_won) values ('%1', 'E', '1', 'C%2', '거래처%2', %3)")
                       .arg(day)
                       .arg(i % 3)
                       .arg(orNull(i % 17 == 0, 1000 + i * 1.0625 + 0.0005, 3));
        }
    exec(sql);
    const struct {
        const char* menu;
        const char* count;
    } cases[] = {{"MReportCommon1", "cxGrid1TV1PUMMYUNG"}, {"MReportCommon3", "cxGrid1TV1CUNICK"}};
    const std::pair<QDate, QDate> periods[] = {{QDate(2026, 11, 1), QDate(2027, 1, 15)},
                                               {QDate(2026, 11, 5), QDate(2026, 12, 29)},
                                               {QDate(2026, 11, 18), QDate(2027, 1, 2)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.menu);
        auto* w = open<reports::JournalReport>(c.menu);
        ASSERT_NE(w, nullptr);
        ui::GridData& g = w->grid();
        for (const auto& [from, to] : periods) {
            SCOPED_TRACE(from.toString(Qt::ISODate).toStdString());
            search(w, from, to);
            ASSERT_TRUE(g.moreToCome());
            std::vector<double> paged;
            for (int n = 0; n < int(g.footerSummaries().size()); ++n)
                paged.push_back(g.footerValue(n));
            const QString count = footer(w, c.count);
            g.completeRows();
            ASSERT_FALSE(g.moreToCome());
            EXPECT_EQ(footer(w, c.count), count);
            for (int n = 0; n < int(paged.size()); ++n)
                EXPECT_EQ(g.footerValue(n), paged[size_t(n)]) << "footer " << n;
        }
        closeAll();
    }
}

TEST_F(JournalReportTest, WithoutThePrintRightNothingIsPrintedOrWritten) {
    auto* w = open<TReportCommon11_f>("MReportCommon11");
    expectPrintAndExportRefused(w);
    programState().permission_report = QStringLiteral("N");
    int modals = 0;
    recorder.onModal = [&](QDialog*) {
        ++modals;
        return int(QDialog::Rejected);
    };
    recorder.messages.clear();
    w->btn_excel->click();
    EXPECT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.last(), QStringLiteral("출력 권한이 없습니다."));
    EXPECT_EQ(modals, 0);
    recorder.onModal = nullptr;
    programState().permission_report = QStringLiteral("Y");
}

}  // namespace

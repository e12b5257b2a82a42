// The cash item reports over a few money rows of December: the 보기 box's kinds (transfers under no
// item), the default groupings, discounts without their book, the kind word in 구분, the item and
// employee finders with their refusal without a card, the totals in item code order and the print
// titles.

#include <QComboBox>
#include <QLineEdit>

#include "common/data/dbmdl.h"
#include "platform/db/Rows.h"
#include "platform/db/Transaction.h"
#include "reports/CashItemReport.h"
#include "reports/CashItemRules.h"
#include "reports/JournalFixture.h"

using namespace reporttest;

namespace {

// Seeds a few money rows for each test, opens a report window on them and reads its grid, footers,
// menu and printed texts back by column name. The window tests share one path: choose a view or
// focus a card in the finder, search over the period, then compare what the grid shows. Changing
// the view or the card empties the grid, so a new search has to follow before anything is read.
// The last test leaves the windows aside and compares cashLines read in several parts with its own
// one-part result.
class CashItemReportTest : public JournalTest {
  protected:
    void SetUp() override {
        // The base fixture goes first, as the rows below are added on top of what it sets up.
        JournalTest::SetUp();
        // The base items: 1 수금, 2 지불할인, 3 지불, 4 수금할인.
        addMoney({"2026-12-02", "E", "", "C1", "E1", 5000, "B02", 0, 1});
        // The odd row of the collections: B03 has a book type without a word, and Z1 is the
        // customer whose name cell the employee test expects to count as having no number.
        addMoney({"2026-12-02", "E", "", "Z1", "E1", 1000, "B03", 0, 1});
        addMoney({"2026-12-03", "E", "", "C2", "E2", 3000, "", 0, 1});
        addMoney({"2026-12-04", "F", "", "C2", "E1", 7000, "B01", 0, 3});
        // A discount that names book B02 all the same. Its 100 belongs in the sh column and must
        // not reach the deposits.
        addMoney({"2026-12-05", "G", "1", "C1", "E1", 100, "B02", 0, 4});
        // The one income, on item A1 and without an employee, so the view at index 1 is left with
        // exactly this row.
        addMoney({"2026-12-06", "I", "", "Z1", "", 900, "B01", 0, itemNo});
        // The transfer rows K and L are given no item and must stay out of the lines, the groups
        // and the totals.
        addMoney({"2026-12-07", "K", "", "Z1", "", 500, "B02"});
        addMoney({"2026-12-07", "L", "", "Z1", "", 500, "B01"});
        // Lies after the searched period: were it read, the deposits would come to 9,977 instead
        // of 9,900.
        addMoney({"2027-01-02", "E", "", "C1", "E1", 77, "B02", 0, 1});
    }
    static void focusCode(reports::ReportForm* w, const QString& code) {
        // Compares the first text of each card with the code. A code that is not listed leaves the
        // focus where it was, so callers must pass one that the finder shows.
        for (int i = 0; i < w->finder->cardCount(); ++i)
            if (w->finder->cxGrid2TV1->texts(i).value(0) == code) w->finder->setFocusedCard(i);
    }
};

TEST_F(CashItemReportTest, ItemLinesFollowTheViewBoxAndListNoTransfer) {
    auto* w = open<TReportCommon5_f>("MReportCommon5");
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->cmb_gubun, nullptr);
    EXPECT_EQ(w->cmb_gubun->objectName(), QStringLiteral("cmb_condition1"));
    EXPECT_FALSE(w->cmb_gubun->isEditable());
    EXPECT_EQ(w->enddate->text(), QStringLiteral("2026-12-12"));
    EXPECT_EQ(popup(w), (QStringList{"셋팅저장", "원래대로", "-", "그룹 : 없음", "그룹 : 년 월",
                                     "그룹 : 계정과목", "그룹 : 장부", "-", "그룹 모두 펼치기",
                                     "그룹 모두 접기"}));
    search(w, kFirst, kLast);
    // Grouped by item from the start; the transfers stand under none.
    EXPECT_EQ(groupCaptions(w),
              (QStringList{"금전출납 항목 : 0001 수금", "금전출납 항목 : 0003 지불",
                           "금전출납 항목 : 0004 수금할인", "금전출납 항목 : A1 임대료"}));
    // Eight December rows less K and L make 6. The deposits are 5,000 + 1,000 + 3,000 + 900 =
    // 9,900; the payment and the discount stand in other columns.
    EXPECT_EQ(footer(w, "cxGrid1TV1acgwamok"), QStringLiteral("6 건"));
    EXPECT_EQ(footer(w, "cxGrid1TV1deposit"), QStringLiteral("9,900"));
    EXPECT_EQ(footer(w, "cxGrid1TV1sh"), QStringLiteral("100"));
    // The discount keeps no book, though its row names one.
    const int discount = recordOf(w, "cxGrid1TV1acgwamok", QStringLiteral("수금할인"));
    // Stops the test if the discount row is missing, since the cell reads below need a real
    // record.
    ASSERT_GE(discount, 0);
    EXPECT_EQ(cell(w, discount, "cxGrid1TV1bocode"), QString());
    EXPECT_TRUE(zeroNo(w, discount, "cxGrid1TV1boname"));
    EXPECT_EQ(number(w, discount, "cxGrid1TV1sh"), 100);
    EXPECT_EQ(number(w, discount, "cxGrid1TV1deposit"), 0);
    // A book type without a word: empty 장부구분, not grey.
    const int old = recordOf(w, "cxGrid1TV1bocode", QStringLiteral("B03"));
    EXPECT_EQ(cell(w, old, "cxGrid1TV1botype"), QString());
    EXPECT_FALSE(zeroNo(w, old, "cxGrid1TV1bocode"));
    EXPECT_EQ(cell(w, old, "cxGrid1TV1books"), QStringLiteral(" B03 옛 장부"));

    // A new view drops the lines of the old one at once, so the grid can't show lines that
    // disagree with the box; they come back only with the click on btn_view.
    w->cmb_gubun->setCurrentIndex(1);
    EXPECT_EQ(w->grid().recordCount(), 0);
    w->btn_view->click();
    EXPECT_EQ(texts(w, "cxGrid1TV1acgwamok"), (QStringList{"임대료"}));
    EXPECT_TRUE(printedTexts(w).contains(QStringLiteral("보기 : 금전출납장 작성 내용")));
    w->cmb_gubun->setCurrentIndex(2);
    w->btn_view->click();
    // Three collections, one payment and one discount: the income is the only listed row this view
    // leaves out.
    EXPECT_EQ(w->grid().recordCount(), 5);
}

TEST_F(CashItemReportTest, OneItemsLinesNameTheirKindAndRefuseWithoutACard) {
    auto* w = open<TReportCommon15_f>("MReportCommon15");
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->finder, nullptr);
    EXPECT_EQ(w->finder->cmb_find->itemText(0), QStringLiteral("항목으로"));
    // The four base items and A1.
    EXPECT_EQ(w->finder->cardCount(), 5);
    focusCode(w, QStringLiteral("0001"));
    search(w, kFirst, kLast);
    // Only the three E rows carry item 1, giving 5,000 + 1,000 + 3,000 = 9,000. The discount of
    // 100 has an item of its own.
    EXPECT_EQ(texts(w, "cxGrid1TV1gubun"), (QStringList{"수금", "수금", "수금"}));
    EXPECT_EQ(footer(w, "cxGrid1TV1deposit"), QStringLiteral("9,000"));
    focusCode(w, QStringLiteral("A1"));
    EXPECT_EQ(w->grid().recordCount(), 0);
    w->btn_view->click();
    EXPECT_EQ(texts(w, "cxGrid1TV1gubun"), (QStringList{"수입"}));
    EXPECT_TRUE(printedTexts(w).contains(QStringLiteral("항목 : [A1]임대료")));

    // A search that finds nothing leaves no card: 조회 refuses and the grid stays.
    w->finder->edt_find->setText(QStringLiteral("없는 항목'%"));
    w->finder->btn_findClick();
    ASSERT_EQ(w->finder->cardCount(), 0);
    // Earlier messages are dropped so that the count of 1 below speaks for this click alone.
    recorder.messages.clear();
    w->btn_view->click();
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.last(),
              QStringLiteral("조회할 항목이 선택되어있지 않습니다. 먼저 항목을 찾아 선택하시오."));
}

TEST_F(CashItemReportTest, AnEmployeesLinesAreCollectionsAndPaymentsOnly) {
    auto* w = open<TReportEmployee6_f>("MReportEmployee6");
    ASSERT_NE(w, nullptr);
    focusCard(w, employeeNo("E1"));
    search(w, kFirst, kLast);
    // Ungrouping puts the rows in plain line order, which the list of kind words below relies on.
    w->ac_GroupEmpty->trigger();  // grouped by book from the start
    // E1 also has the discount of 100, which this report must leave out: four rows are stored,
    // three are listed.
    EXPECT_EQ(texts(w, "cxGrid1TV1gubun"), (QStringList{"수금", "수금", "지불"}));
    const int closed = recordOf(w, "cxGrid1TV1cucode", QStringLiteral("Z1"));
    EXPECT_TRUE(zeroNo(w, closed, "cxGrid1TV1cunick"));
    EXPECT_FALSE(zeroNo(w, rows(w)[0], "cxGrid1TV1cunick"));
    EXPECT_EQ(footer(w, "cxGrid1TV1withdraw"), QStringLiteral("7,000"));
    EXPECT_TRUE(printedTexts(w).contains(QStringLiteral("사원 : [E1]김철수")));
}

TEST_F(CashItemReportTest, ItemTotalsComeInCodeOrder) {
    auto* w = open<TReportCommon16_f>("MReportCommon16");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(popup(w),
              (QStringList{"셋팅저장", "원래대로", "-", "그룹 모두 펼치기", "그룹 모두 접기"}));
    search(w, kFirst, kLast);
    // Item 0002 has no row in the period and gets no total line, so four codes appear for five
    // items. Each amount fills the column of its kind: 9,000 in ig for 0001, 7,000 in cg for 0003,
    // 100 in hi for 0004.
    EXPECT_EQ(texts(w, "cxGrid1TV1accode"), (QStringList{"0001", "0003", "0004", "A1"}));
    EXPECT_EQ(numbers(w, "cxGrid1TV1ig"), (std::vector<double>{9000, 0, 0, 900}));
    EXPECT_EQ(numbers(w, "cxGrid1TV1cg"), (std::vector<double>{0, 7000, 0, 0}));
    EXPECT_EQ(numbers(w, "cxGrid1TV1hi"), (std::vector<double>{0, 0, 100, 0}));
    EXPECT_EQ(footer(w, "cxGrid1TV1acgwamok"), QStringLiteral("4 건"));
    expectPrintAndExportRefused(w);
}

// A period of many days is read in runs of days side by side: the same lines in the same order as
// one statement gives, with rows stored in no date order and rows whose date text lies between
// two runs' days ("2026-11-1:" after the 19th, "2026-12-00" before the 1st).
TEST_F(CashItemReportTest, LinesReadInRunsOfDaysAreTheLinesOfOneStatement) {
    const char* kinds[] = {"E", "F", "G", "H", "I", "J", "K", "L"};
    const char* books[] = {"B01", "B02", "", "B03"};
    std::vector<QByteArray> dates;
    // Counts down, so the rows are stored against the date order in which they must be listed.
    for (QDate d(2027, 1, 15); d >= QDate(2026, 11, 1); d = d.addDays(-1))
        dates.push_back(d.toString(Qt::ISODate).toLatin1());
    for (const char* odd : {"2026-11-1:", "2026-12-00", "2026-11-2:"}) dates.emplace_back(odd);
    // 76 days and 3 odd texts make 79 dates, 158 rows in two passes. As 79 is no multiple of 8, a
    // date gets a different kind in the second pass: the first date has E, then L.
    int i = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (const QByteArray& date : dates) {
            addMoney({date.constData(), kinds[i % 8], "1", i % 3 ? "C1" : "Z1", i % 2 ? "E1" : "",
                      double(100 + i), books[i % 4], 0, i % 5 ? 1 : itemNo});
            ++i;
        }
    db::Transaction& tr = *dbmdl_f->List_Transaction1;
    // Among ordinary spans stand a reversed period, which must give no lines, and a single day,
    // which is shorter than the number of parts asked for.
    const std::pair<const char*, const char*> periods[] = {
        {"2026-11-01", "2027-01-15"}, {"2026-11-05", "2026-12-29"}, {"2026-11-19", "2026-11-20"},
        {"2026-12-24", "2027-01-08"}, {"2026-12-10", "2026-12-09"}, {"2026-11-30", "2026-11-30"}};
    for (const auto& [s, e] : periods) {
        const QString start = QString::fromLatin1(s), end = QString::fromLatin1(e);
        for (int view = 0; view < 3; ++view) {
            const std::optional<std::vector<reports::CashLine>> whole =
                reports::cashLines(tr, start, end, view, 1);
            ASSERT_TRUE(whole.has_value());
            const QString kinds = *reports::cashViewCondition(view, QString());
            // Counts the rows independently of cashLines; otherwise a row missing from the
            // one-part result and from the split ones alike would go unnoticed.
            EXPECT_EQ(qint64(whole->size()),
                      db::rows(tr,
                               QStringLiteral("select count(*) from sugum where su_date between "
                                              ":s and :e ") +
                                   kinds,
                               {{QStringLiteral("s"), start}, {QStringLiteral("e"), end}})[0]
                          .field(0)
                          .asInt64())
                << s << " ~ " << e;
            // Checks the dates only; the order of rows within a date is held by the comparison
            // with the one-part result below.
            for (size_t n = 1; n < whole->size(); ++n)
                EXPECT_LE((*whole)[n - 1].date, (*whole)[n].date) << s << " line " << n;
            for (int parts = 2; parts <= 5; ++parts)
                EXPECT_TRUE(reports::cashLines(tr, start, end, view, parts) == whole)
                    << s << " ~ " << e << " view " << view << " in " << parts;
        }
    }
}

}  // namespace

// The six deal line reports, opened from their menu items and driven through their controls
// over the fixture's December trade.

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <algorithm>
#include <map>

#include "common/data/dbmdl.h"
#include "platform/db/Rows.h"
#include "platform/money/Decimal3.h"
#include "reports/ReportFixture.h"

using namespace reporttest;
using reports::ReportForm;

namespace {

class DealLineReportTest : public ReportTest {
  protected:
    // The kind words of the shown rows.
    static QStringList words(ReportForm* w) {
        QStringList out;
        for (int r : rows(w)) out << cell(w, r, "cxGrid1TV1gubun");
        return out;
    }
    static QStringList groupCaptions(ReportForm* w) {
        QStringList out;
        for (int n : w->grid().topGroups()) out << w->grid().groupCaption(n);
        return out;
    }
    static QStringList popupCaptions(ReportForm* w) {
        QStringList out;
        for (QAction* a : w->Popup_grid1->actions())
            out << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return out;
    }
    bool zeroNo(ReportForm* w, int row, const char* column) {
        const auto* s = w->grid().cellStyle(row, w->column(QString::fromLatin1(column)));
        return s == &main->ZeroNo;
    }
};

TEST_F(DealLineReportTest, TellingWindowOpensEmptyGroupedByDayAndListsTheSalesSideByDay) {
    auto* w = open<TReportProduct18_f>("MReportProduct18");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("품목 일자별 입출고 내역"));
    EXPECT_EQ(w->lab_title->text(), w->windowTitle());
    EXPECT_EQ(w->startdate->text(), QStringLiteral("2026-12-01"));
    EXPECT_EQ(w->enddate->text(), QStringLiteral("2026-12-31"));
    EXPECT_EQ(w->cmb_gubun->currentText(), QStringLiteral("출고"));
    EXPECT_EQ(w->finder->cxGroupBox4->title(), QStringLiteral("품목"));
    EXPECT_EQ(w->finder->cardCount(), 3);  // every product, the first focused
    EXPECT_EQ(w->finder->focusedCard(), 0);
    EXPECT_EQ(w->grid().recordCount(), 0);  // showing never searches
    EXPECT_EQ(w->grid().groups(),
              std::vector<int>{w->column(QStringLiteral("cxGrid1TV1weekdate"))});
    EXPECT_EQ(popupCaptions(w), (QStringList{"셋팅저장", "원래대로", "-", "그룹 : 없음",
                                             "그룹 : 날짜", "그룹 : 거래처", "그룹 : 담당사원", "-",
                                             "그룹 모두 펼치기", "그룹 모두 접기"}));

    focusCard(w, productNo("P1"));
    w->btn_view->click();
    // Two sales on the 1st, the return in on the 2nd, the sale of a closed customer on the 6th
    // and the sale on the end date; neither the 30 November nor the 1 January line.
    ASSERT_EQ(w->grid().recordCount(), 5);
    EXPECT_EQ(groupCaptions(w),
              (QStringList{"날짜 : 2026-12-01 화요일", "날짜 : 2026-12-02 수요일",
                           "날짜 : 2026-12-06 일요일", "날짜 : 2026-12-31 목요일"}));
    EXPECT_EQ(words(w), (QStringList{"매출", "매출", "반입", "매출", "매출"}));
    const int ret = rows(w)[2];
    EXPECT_EQ(cell(w, ret, "cxGrid1TV1week"), QStringLiteral("수요일"));
    EXPECT_EQ(number(w, ret, "cxGrid1TV1qty"), -2);
    EXPECT_EQ(cell(w, ret, "cxGrid1TV1sum"), QStringLiteral("-2,200"));
    // Net sales: 10 + 5 - 2 + 1 + 1.
    EXPECT_EQ(footer(w, "cxGrid1TV1cunick"), QStringLiteral("5 건"));
    EXPECT_EQ(footer(w, "cxGrid1TV1qty"), QStringLiteral("15"));
    EXPECT_EQ(footer(w, "cxGrid1TV1gum"), QStringLiteral("15,000"));
    EXPECT_EQ(footer(w, "cxGrid1TV1vat"), QStringLiteral("1,500"));
    EXPECT_EQ(footer(w, "cxGrid1TV1sum"), QStringLiteral("16,500"));
    // The first day's group: two lines, 16,500 won.
    const int day1 = w->grid().topGroups()[0];
    EXPECT_EQ(w->grid().groupNodes()[day1].count, 2);
    const auto& items = w->grid().groupSummaries();
    for (int i = 0; i < int(items.size()); ++i)
        if (items[i].column == w->column(QStringLiteral("cxGrid1TV1sum")))
            EXPECT_EQ(w->grid().groupSummaryText(day1, i), QStringLiteral("16,500"));
    // The closed customer's cells are greyed, the others not.
    const int closed = rows(w)[3];
    EXPECT_EQ(cell(w, closed, "cxGrid1TV1cunick"), QStringLiteral("폐업상사"));
    EXPECT_TRUE(zeroNo(w, closed, "cxGrid1TV1cucode"));
    EXPECT_TRUE(zeroNo(w, closed, "cxGrid1TV1cunick"));
    EXPECT_FALSE(zeroNo(w, closed, "cxGrid1TV1daname"));
    EXPECT_FALSE(zeroNo(w, rows(w)[0], "cxGrid1TV1cunick"));

    // The purchase side: the purchase and the return out only.
    w->cmb_gubun->setCurrentIndex(1);
    EXPECT_EQ(w->grid().recordCount(), 0);
    w->btn_view->click();
    EXPECT_EQ(words(w), (QStringList{"매입", "반출"}));
    EXPECT_EQ(footer(w, "cxGrid1TV1qty"), QStringLiteral("17"));

    // Grouped by customer the same day splits.
    w->findChild<QAction*>(QStringLiteral("ac_GroupCustomer"))->trigger();
    EXPECT_EQ(groupCaptions(w), QStringList{"거래처 : C2 다라유통"});
    w->ac_GroupEmpty->trigger();
    EXPECT_TRUE(w->grid().groups().empty());
    EXPECT_FALSE(w->grid().isShown(w->column(QStringLiteral("cxGrid1TV1weekdate"))));
}

TEST_F(DealLineReportTest, SecondMenuRequestBringsTheOpenWindowBackUnchanged) {
    auto* w = open<TReportProduct18_f>("MReportProduct18");
    focusCard(w, productNo("P1"));
    w->btn_view->click();
    open<TReportProduct3_f>("MReportProduct3");
    EXPECT_EQ(open<TReportProduct18_f>("MReportProduct18"), w);
    EXPECT_EQ(ReportProduct18_f, w);
    EXPECT_EQ(w->grid().recordCount(), 5);
    EXPECT_EQ(main->dxTabbedMDIManager1->subWindowList().size(), 2);
}

TEST_F(DealLineReportTest, ProductByCustomerAndByEmployeeGroupAndOrderTheirOwnWay) {
    setSetting("ki_orderby", QStringLiteral("제품순"));
    auto* c = open<TReportProduct11_f>("MReportProduct11");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->column(QStringLiteral("cxGrid1TV1week")), -1);
    focusCard(c, productNo("P1"));
    c->btn_view->click();
    ASSERT_EQ(c->grid().recordCount(), 5);
    // By display name: 가나상사 (3 lines), 다라유통, 폐업상사.
    QStringList names;
    for (int r = 0; r < 5; ++r) names << cell(c, r, "cxGrid1TV1cunick");
    EXPECT_EQ(names, (QStringList{"가나상사", "가나상사", "가나상사", "다라유통", "폐업상사"}));
    EXPECT_EQ(groupCaptions(c), (QStringList{"거래처 : C1 가나상사", "거래처 : C2 다라유통",
                                             "거래처 : Z1 폐업상사"}));
    // The employee's name is not linked to the summaries of this window: its group rows carry none.
    c->cxGrid1->clearGrouping();
    c->cxGrid1->groupBy(c->column(QStringLiteral("cxGrid1TV1daname")));
    EXPECT_EQ(c->grid().groupSummaryText(c->grid().topGroups()[0], 0), QString());
    c->findChild<QAction*>(QStringLiteral("ac_GroupPerson"))->trigger();
    EXPECT_EQ(c->grid().groupSummaryText(c->grid().topGroups()[0], 0), QStringLiteral("4 건"));
    EXPECT_EQ(footer(c, "cxGrid1TV1qty"), QStringLiteral("15"));
    EXPECT_EQ(footer(c, "cxGrid1TV1sum"), QStringLiteral("16,500"));

    auto* e = open<TReportEmployee5_f>("MReportEmployee5");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->ac_GroupEmpty->objectName(), QStringLiteral("ac_GroupEnpty"));
    EXPECT_EQ(popupCaptions(e).mid(3, 3),
              (QStringList{"그룹 : 없음", "그룹 : 담당사원", "그룹 : 거래처"}));
    focusCard(e, productNo("P1"));
    e->btn_view->click();
    EXPECT_EQ(groupCaptions(e), (QStringList{"담당사원 : E1 김철수", "담당사원 : E2 이영희"}));
    EXPECT_EQ(words(e), (QStringList{"매출", "반입", "매출", "매출", "매출"}));
    // The employee band comes before the customer band.
    const auto& order = e->grid().visualOrder();
    const auto pos = [&](const char* n) {
        return std::find(order.begin(), order.end(), e->column(QString::fromLatin1(n))) -
               order.begin();
    };
    EXPECT_LT(pos("cxGrid1TV1daname"), pos("cxGrid1TV1cucode"));
    EXPECT_EQ(footer(e, "cxGrid1TV1cunick"), QStringLiteral("5 건"));
}

TEST_F(DealLineReportTest, CustomerByProductShowsGroupsAndGreysTheRemovedProduct) {
    setSetting("ki_sosu_dan", QStringLiteral("2"));
    auto* w = open<TReportProduct12_f>("MReportProduct12");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->finder->cxGroupBox4->title(), QStringLiteral("거래처"));
    focusCard(w, customerNo("C1"));
    w->btn_view->click();
    // Fixed order by product number: the removed product (0) first.
    ASSERT_EQ(w->grid().recordCount(), 4);
    EXPECT_EQ(cell(w, 0, "cxGrid1TV1pummyung"), QStringLiteral("단종품"));
    EXPECT_EQ(cell(w, 0, "cxGrid1TV1pbname"), QString());
    for (const char* c : {"cxGrid1TV1prcode", "cxGrid1TV1pummyung", "cxGrid1TV1gukuk",
                          "cxGrid1TV1danwi", "cxGrid1TV1pbcode", "cxGrid1TV1pbname"})
        EXPECT_TRUE(zeroNo(w, 0, c)) << c;
    EXPECT_EQ(cell(w, 1, "cxGrid1TV1pbname"), QStringLiteral("음료"));
    EXPECT_FALSE(zeroNo(w, 1, "cxGrid1TV1pbname"));
    EXPECT_EQ(cell(w, 1, "cxGrid1TV1dan"), QStringLiteral("1,000.00"));
    QStringList kinds;
    for (int r = 0; r < 4; ++r) kinds << cell(w, r, "cxGrid1TV1gubun");
    EXPECT_EQ(kinds, (QStringList{"매출", "매출", "반품입고", "매출"}));
    EXPECT_EQ(groupCaptions(w),
              (QStringList{"품목 : P1 콜라 500ml 병", "품목 : X9 단종품 1kg 봉"}));
    EXPECT_EQ(footer(w, "cxGrid1TV1pummyung"), QStringLiteral("4 건"));
    // Grouped by product group, the line without a group gathers under a single blank.
    w->findChild<QAction*>(QStringLiteral("ac_GroupProductGroup"))->trigger();
    EXPECT_EQ(groupCaptions(w), (QStringList{"품목분류 :  ", "품목분류 : G1 음료"}));
}

TEST_F(DealLineReportTest, EmployeeByProductShowsWholeUnitPricesAndTheCustomerBand) {
    setSetting("ki_sosu_dan", QStringLiteral("2"));
    auto* w = open<TReportEmployee3_f>("MReportEmployee3");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->finder->cxGroupBox4->title(), QStringLiteral("사원"));
    focusCard(w, employeeNo("E1"));
    w->btn_view->click();
    ASSERT_EQ(w->grid().recordCount(), 5);  // E1's sales side: 12-01, 12-02, 12-05, 12-06, 12-31
    EXPECT_EQ(cell(w, 1, "cxGrid1TV1dan"), QStringLiteral("1,000"));
    QStringList kinds;
    for (int r = 0; r < 5; ++r) kinds << cell(w, r, "cxGrid1TV1gubun");
    EXPECT_TRUE(kinds.contains(QStringLiteral("반입")));
    for (int r = 0; r < 5; ++r)
        if (cell(w, r, "cxGrid1TV1cunick") == QStringLiteral("폐업상사"))
            EXPECT_TRUE(zeroNo(w, r, "cxGrid1TV1cucode"));
    EXPECT_NE(w->findChild<QAction*>(QStringLiteral("ac_GroupCustomer")), nullptr);
    EXPECT_EQ(groupCaptions(w),
              (QStringList{"품목 : P1 콜라 500ml 병", "품목 : X9 단종품 1kg 봉"}));
    // The removed product's line: product and group cells greyed.
    EXPECT_EQ(cell(w, 0, "cxGrid1TV1prcode"), QStringLiteral("X9"));
    EXPECT_TRUE(zeroNo(w, 0, "cxGrid1TV1prcode"));
    EXPECT_TRUE(zeroNo(w, 0, "cxGrid1TV1pbname"));
    // Net sales of the employee: 10 - 2 + 1 + 1 + 1.
    EXPECT_EQ(footer(w, "cxGrid1TV1su"), QStringLiteral("11"));
    EXPECT_EQ(footer(w, "cxGrid1TV1sum"), QStringLiteral("11,330"));
    EXPECT_EQ(footer(w, "cxGrid1TV1pummyung"), QStringLiteral("5 건"));
}

TEST_F(DealLineReportTest, AllLinesFillOneSideBandAndColourTheKind) {
    auto* w = open<TReportProduct3_f>("MReportProduct3");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->finder, nullptr);
    EXPECT_EQ(w->cmb_gubun, nullptr);
    EXPECT_TRUE(w->grid().groups().empty());
    EXPECT_EQ(w->grid().recordCount(), 0);
    w->btn_view->click();
    // Ordered by date, customer code, product code.
    ASSERT_EQ(w->grid().recordCount(), 8);
    QStringList kinds;
    for (int r = 0; r < 8; ++r) kinds << cell(w, r, "cxGrid1TV1gubun");
    EXPECT_EQ(kinds, (QStringList{"매출", "매출", "반품입고", "매입", "반품출고", "매출", "매출",
                                  "매출"}));
    // A sale fills 출고 and shows zeros in 입고; a return in fills 출고 with negatives.
    EXPECT_EQ(number(w, 0, "cxGrid1TV1outsu"), 10);
    EXPECT_EQ(number(w, 0, "cxGrid1TV1insu"), 0);
    EXPECT_EQ(number(w, 2, "cxGrid1TV1outsum"), -2200);
    EXPECT_EQ(number(w, 3, "cxGrid1TV1insu"), 20);
    EXPECT_EQ(number(w, 3, "cxGrid1TV1outsum"), 0);
    // Footers: net purchases 20 - 3 and net sales 10 + 5 - 2 + 1 + 1 + 1.
    EXPECT_EQ(footer(w, "cxGrid1TV1insu"), QStringLiteral("17"));
    EXPECT_EQ(footer(w, "cxGrid1TV1insum"), QStringLiteral("9,350"));
    EXPECT_EQ(footer(w, "cxGrid1TV1outsu"), QStringLiteral("16"));
    EXPECT_EQ(footer(w, "cxGrid1TV1outsum"), QStringLiteral("16,830"));
    EXPECT_EQ(footer(w, "cxGrid1TV1pummyung"), QStringLiteral("8 건"));
    const auto style = [&](int r) {
        return w->grid().cellStyle(r, w->column(QStringLiteral("cxGrid1TV1gubun")));
    };
    EXPECT_EQ(style(0), &main->BlueText);
    EXPECT_EQ(style(2), &main->RedGrid);
    EXPECT_EQ(style(3), &main->RedText);
    EXPECT_EQ(style(4), &main->BlueGrid);
    // The removed product's line: product and group cells greyed; the closed customer's too.
    for (int r = 0; r < 8; ++r) {
        if (cell(w, r, "cxGrid1TV1prcode") == QStringLiteral("X9")) {
            EXPECT_TRUE(zeroNo(w, r, "cxGrid1TV1pummyung"));
            EXPECT_TRUE(zeroNo(w, r, "cxGrid1TV1pbcode"));
            EXPECT_FALSE(zeroNo(w, r, "cxGrid1TV1cunick"));
        }
        if (cell(w, r, "cxGrid1TV1cucode") == QStringLiteral("Z1"))
            EXPECT_TRUE(zeroNo(w, r, "cxGrid1TV1cunick"));
    }
    EXPECT_EQ(popupCaptions(w).mid(3, 5),
              (QStringList{"그룹 : 없음", "그룹 : 거래처", "그룹 : 담당사원", "그룹 : 품목분류",
                           "그룹 : 품목"}));
}

// A period of more lines than a page: the first page at once under the footer of every line,
// the next as the list asks for it, and every line before a sort; the lines and footers then
// are those of a whole read.
TEST_F(DealLineReportTest, AllLinesOfALongPeriodComeAPageAtATimeUnderTheFooterOfAll) {
    QStringList lines;
    const QString p1 = QString::number(productNo("P1")), c2 = QString::number(customerNo("C2"));
    for (int i = 0; i < 1234; ++i) {
        // Quantities and amounts in thousandths and tenths, of every kind letter.
        const double su = (i % 7) * 0.125 + 0.001, gum = su * 100, vat = gum / 10;
        lines << QStringLiteral(
                     "insert into maechul (ch_date, ch_gbcode_first, ch_cu_no, ch_cucode, "
                     "ch_cunick, ch_pr_no, ch_pr_code, ch_pr_pummyung, ch_salesu, ch_saledan, "
                     "ch_salegum, ch_salevat, ch_salesum) values ('2026-12-%1', '%2', %3, 'C2', "
                     "'다라유통', %4, 'P1', '콜라', %5, 100, %6, %7, %8)")
                     .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
                     .arg(QChar(u'A' + i % 4))
                     .arg(c2, p1)
                     .arg(su, 0, 'f', 3)
                     .arg(gum, 0, 'f', 1)
                     .arg(vat, 0, 'f', 2)
                     .arg(gum + vat, 0, 'f', 2);
    }
    exec(lines);
    auto* w = open<TReportProduct3_f>("MReportProduct3");
    ASSERT_NE(w, nullptr);
    ui::GridData& g = w->grid();
    const char* summed[] = {"cxGrid1TV1pummyung", "cxGrid1TV1insu",   "cxGrid1TV1ingum",
                            "cxGrid1TV1invat",    "cxGrid1TV1insum",  "cxGrid1TV1outsu",
                            "cxGrid1TV1outgum",   "cxGrid1TV1outvat", "cxGrid1TV1outsum"};
    const auto footers = [&] {
        QStringList out;
        for (const char* c : summed) out << footer(w, c);
        return out;
    };
    const auto dates = [&] {
        QStringList out;
        for (int r = 0; r < g.recordCount(); ++r) out << cell(w, r, "cxGrid1TV1date");
        return out;
    };

    w->btn_view->click();
    EXPECT_EQ(g.recordCount(), 500);
    EXPECT_TRUE(g.moreToCome());
    const QStringList paged = footers();
    g.fetchMore();
    EXPECT_EQ(g.recordCount(), 1000);
    EXPECT_EQ(footers(), paged);
    g.completeRows();
    ASSERT_EQ(g.recordCount(), 1242);
    EXPECT_FALSE(g.moreToCome());
    // Now summed by the grid from its own rows.
    EXPECT_EQ(footers(), paged);
    EXPECT_EQ(footer(w, "cxGrid1TV1pummyung"), QStringLiteral("1,242 건"));
    QStringList sorted = dates();
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(dates(), sorted);

    // 조회 again starts from the first page; a sort reads every line first.
    w->btn_view->click();
    EXPECT_EQ(g.recordCount(), 500);
    EXPECT_EQ(footers(), paged);
    g.setSort({{w->column(QStringLiteral("cxGrid1TV1outsu")), Qt::DescendingOrder}});
    EXPECT_EQ(g.recordCount(), 1242);
    EXPECT_EQ(footers(), paged);
    // Another period with fewer lines than a page is read whole.
    w->startdate->setDate(QDate(2026, 12, 29));
    w->btn_view->click();
    EXPECT_FALSE(g.moreToCome());
    EXPECT_LT(g.recordCount(), 500);
}

TEST_F(DealLineReportTest, QuantityCellsAndSumsFollowTheDecimalsPreference) {
    const struct {
        const char* setting;
        const char* cell;
        const char* sum;
        const char* sumFormat;
    } cases[] = {
        {"2", "10.00", "15.00", "#,##0.00"}, {"0", "10", "15", "#,##0"}, {"7", "10", "15", ""}};
    for (const auto& c : cases) {
        setSetting("ki_sosu_su", QString::fromLatin1(c.setting));
        auto* w = open<TReportProduct18_f>("MReportProduct18");
        focusCard(w, productNo("P1"));
        w->btn_view->click();
        const int qty = w->column(QStringLiteral("cxGrid1TV1qty"));
        EXPECT_EQ(w->grid().displayText(rows(w)[0], qty), QString::fromLatin1(c.cell)) << c.setting;
        EXPECT_EQ(footer(w, "cxGrid1TV1qty"), QString::fromLatin1(c.sum)) << c.setting;
        for (const ui::SummaryItem& i : w->grid().footerSummaries())
            if (i.column == qty)
                EXPECT_EQ(i.format ? i.format->name : QString(), QString::fromLatin1(c.sumFormat));
        closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Lines on every day from mid-October to mid-January, of every kind letter, none and one the
// sides do not know, with quantities and amounts in thousandths and tenths, negative and NULL
// ones, and dates that are no day (a text between two days, a day 00): the statement compares
// the date texts, so every line whose text lies in the period counts, in exactly one run.
class DealLineFooterTest : public DealLineReportTest {
  protected:
    void SetUp() override {
        DealLineReportTest::SetUp();
        QStringList lines;
        const QString p1 = QString::number(productNo("P1")), c2 = QString::number(customerNo("C2"));
        const QDate first(2026, 10, 15);
        const char* kinds[] = {"'A'", "'B'", "'C'", "'D'", "'E'", "NULL"};
        const auto line = [&](const QString& date, int i) {
            const double su = (i % 9 - 2) * 0.125 + 0.001, gum = su * 100.5, vat = gum / 10;
            return QStringLiteral(
                       "insert into maechul (ch_date, ch_gbcode_first, ch_cu_no, ch_cucode, "
                       "ch_cunick, ch_pr_no, ch_pr_code, ch_pr_pummyung, ch_salesu, ch_saledan, "
                       "ch_salegum, ch_salevat, ch_salesum) values ('%1', %2, %3, 'C2', "
                       "'다라유통', %4, 'P1', '콜라', %5, 100, %6, %7, %8)")
                .arg(date, QLatin1String(kinds[i % 6]), c2, p1,
                     i % 11 == 0 ? QStringLiteral("NULL") : QString::number(su, 'f', 3))
                .arg(gum, 0, 'f', 1)
                .arg(vat, 0, 'f', 2)
                .arg(i % 13 == 0 ? QStringLiteral("NULL") : QString::number(gum + vat, 'f', 2));
        };
        int i = 0;
        for (QDate d = first; d <= QDate(2027, 1, 15); d = d.addDays(1))
            for (int n = 0; n < 12; ++n, ++i) lines << line(d.toString(Qt::ISODate), i);
        for (const char* odd : {"2026-11-1:", "2026-12-00", "2026-11-30x"})
            lines << line(QString::fromLatin1(odd).left(10), i++);
        exec(lines);
    }

    // The lines of the period counted and summed per kind letter, from every line read whole.
    std::map<QString, reports::KindLineSums> summedRows(const QString& start, const QString& end) {
        std::map<QString, reports::KindLineSums> out;
        const db::Rows all = db::rows(
            *dm->List_Transaction1,
            QStringLiteral("select ch_date, ch_gbcode_first, ch_salesu, ch_salesum from maechul"));
        for (const db::Row& r : all) {
            const QString date = r.text("ch_date").trimmed();
            if (date < start || date > end) continue;
            reports::KindLineSums& k = out[r.text("ch_gbcode_first").trimmed()];
            k.thousandths.resize(2, 0);
            ++k.lines;
            k.thousandths[0] += money::Decimal3::fromDouble(r.number("ch_salesu")).thousandths();
            k.thousandths[1] += money::Decimal3::fromDouble(r.number("ch_salesum")).thousandths();
        }
        return out;
    }
};

// Runs follow one another without a gap from the start to the end, the end in the last only.
TEST(DealLineFooterRuns, RunsCoverThePeriodOnceOrItIsReadWhole) {
    const struct {
        const char *start, *end;
        int parts;
        size_t runs;
    } cases[] = {
        {"2026-01-01", "2026-12-31", 4, 4}, {"2026-12-01", "2026-12-31", 3, 3},
        {"2026-12-30", "2027-01-02", 4, 4}, {"2026-12-30", "2027-01-01", 4, 1},
        {"2026-12-31", "2026-12-01", 4, 1}, {"2026-12-01", "2026-12-01", 2, 1},
        {"2026-12-01", "2026-12-31", 1, 1}, {"2026-12-1", "2026-12-31", 4, 1},
        {"", "2026-12-31", 4, 1},           {"2024-02-01", "2024-02-29", 4, 4},
    };
    for (const auto& c : cases) {
        const QString start = QString::fromLatin1(c.start), end = QString::fromLatin1(c.end);
        const std::vector<reports::DayRun> runs = reports::dayRuns(start, end, c.parts);
        ASSERT_EQ(runs.size(), c.runs) << c.start << " " << c.end;
        EXPECT_EQ(runs.front().from, start);
        EXPECT_EQ(runs.back().to, end);
        EXPECT_TRUE(runs.back().toIncluded);
        for (size_t i = 0; i + 1 < runs.size(); ++i) {
            EXPECT_FALSE(runs[i].toIncluded) << c.start << " run " << i;
            EXPECT_EQ(runs[i].to, runs[i + 1].from) << c.start << " run " << i;
            EXPECT_LT(runs[i].from, runs[i].to) << c.start << " run " << i;
        }
    }
}

// In one statement or in runs side by side, the lines of a period are counted and summed as
// the lines read whole sum them: part months, a day, a year's turn, a period that ends before it
// starts, and letters on either side of the four kinds (a digit, a blank, a small letter, a
// Hangul syllable).
TEST_F(DealLineFooterTest, PeriodSumsInRunsEqualTheLinesSummedWhole) {
    QStringList odd;
    const char* letters[] = {"0", " ", "a", "가", "@"};
    for (int i = 0; i < 5; ++i)
        odd << QStringLiteral(
                   "insert into maechul (ch_date, ch_gbcode_first, ch_salesu, ch_salesum) values "
                   "('2026-11-%1', '%2', %3, %4)")
                   .arg(10 + i * 4)
                   .arg(QString::fromUtf8(letters[i]))
                   .arg(i + 0.5)
                   .arg((i + 1) * 1100.25);
    exec(odd);
    const QStringList fields = {QStringLiteral("ch_salesu"), QStringLiteral("ch_salesum")};
    const std::pair<const char*, const char*> periods[] = {
        {"2026-10-20", "2026-12-17"}, {"2026-11-01", "2026-11-30"}, {"2026-11-19", "2026-11-20"},
        {"2026-12-24", "2027-01-08"}, {"2026-01-01", "2027-12-31"}, {"2026-12-10", "2026-12-09"},
        {"2026-11-30", "2026-11-30"}};
    for (const auto& [s, e] : periods) {
        const QString start = QString::fromLatin1(s), end = QString::fromLatin1(e);
        const auto expected = summedRows(start, end);
        for (int parts = 1; parts <= 5; ++parts)
            EXPECT_EQ(reports::periodLineSums(*dm->List_Transaction1, fields, start, end, parts),
                      expected)
                << s << " ~ " << e << " in " << parts;
    }
}

// The footer shown while the first page is on screen is, to the last bit, the one the grid
// sums once it holds every line, over periods that cut months.
TEST_F(DealLineFooterTest, PagedFooterOfPartMonthsIsTheGridsOwnSumOfEveryLine) {
    auto* w = open<TReportProduct3_f>("MReportProduct3");
    ASSERT_NE(w, nullptr);
    ui::GridData& g = w->grid();
    const std::pair<QDate, QDate> periods[] = {{QDate(2026, 10, 20), QDate(2026, 12, 17)},
                                               {QDate(2026, 11, 1), QDate(2027, 1, 15)},
                                               {QDate(2026, 11, 5), QDate(2026, 12, 29)}};
    for (const auto& [s, e] : periods) {
        w->startdate->setDate(s);
        w->enddate->setDate(e);
        w->btn_view->click();
        ASSERT_TRUE(g.moreToCome()) << s.toString(Qt::ISODate).toStdString();
        std::vector<double> paged;
        for (int i = 0; i < int(g.footerSummaries().size()); ++i) paged.push_back(g.footerValue(i));
        g.completeRows();
        ASSERT_FALSE(g.moreToCome());
        for (int i = 0; i < int(paged.size()); ++i)
            EXPECT_EQ(g.footerValue(i), paged[size_t(i)])
                << s.toString(Qt::ISODate).toStdString() << " footer " << i;
    }
}

}  // namespace

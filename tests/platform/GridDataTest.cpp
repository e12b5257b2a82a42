#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <cmath>
#include <functional>

#include "platform/GridSample.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"
#include "support/TestData.h"

using testsupport::GridSample;
using ui::SummaryKind;

namespace {

TEST(GridData, SummariesOfEveryKindSkipEmptyValuesAndFollowTheFilter) {
    ui::GridData d;
    ui::GridColumn code{QStringLiteral("code"), QStringLiteral("코드")};
    ui::GridColumn qty{QStringLiteral("qty"), QStringLiteral("수량"), true};
    d.addColumn(code);
    d.addColumn(qty);
    d.setFooterSummaries({{1, SummaryKind::Sum},
                          {1, SummaryKind::Count},
                          {1, SummaryKind::Average},
                          {1, SummaryKind::Min},
                          {1, SummaryKind::Max}});
    d.beginUpdate();
    const QList<QPair<QString, QVariant>> rows = {
        {"A1", 3.5}, {"B1", -2.0}, {"A2", QVariant()}, {"a3", 10.0}};
    for (const auto& [c, v] : rows) {
        const int r = d.appendRecord();
        d.setText(r, 0, c);
        d.setValue(r, 1, v);
    }
    d.endUpdate();
    struct Case {
        QString filter;
        double sum, count, avg, min, max;
    };
    // The empty quantity is counted as a row but takes no part in average, min and max.
    for (const Case& c : {Case{QString(), 11.5, 4, 11.5 / 3, -2, 10},
                          Case{QStringLiteral("a"), 13.5, 3, 6.75, 3.5, 10},
                          Case{QStringLiteral("B"), -2, 1, -2, -2, -2}}) {
        SCOPED_TRACE(c.filter.toStdString());
        d.setFilter(0, c.filter);
        EXPECT_DOUBLE_EQ(d.footerValue(0), c.sum);
        EXPECT_DOUBLE_EQ(d.footerValue(1), c.count);
        EXPECT_DOUBLE_EQ(d.footerValue(2), c.avg);
        EXPECT_DOUBLE_EQ(d.footerValue(3), c.min);
        EXPECT_DOUBLE_EQ(d.footerValue(4), c.max);
    }
    d.setFilter(0, QStringLiteral("zz"));
    EXPECT_TRUE(std::isnan(d.footerValue(2)));
    EXPECT_EQ(d.footerText(2), QString());
}

// A double sum drifts (0.43 + 0.125 is 0.5549999999999999, shown 0.55) and rounds past 2^53 on the
// way; footer and group sums of values with at most three places are exact.
TEST(GridData, SumsAreExactWhereADoubleSumIsNot) {
    struct Case {
        std::vector<double> values;
        int decimals;
        double sum;
        const char* sumText;
        const char* averageText;
    };
    const Case cases[] = {
        {{0.43, 0.125}, 3, 0.555, "0.555", "0.278"},
        {{0.43, 0.125}, 2, 0.555, "0.56", "0.28"},
        {{-0.43, -0.125}, 2, -0.555, "-0.56", "-0.28"},
        {std::vector<double>(10, 0.1), 1, 1.0, "1.0", "0.1"},
        // 9007199254740993 in between is no double.
        {{9007199254740000, 993, -1},
         0,
         9007199254740992.0,
         "9,007,199,254,740,992",
         "3,002,399,751,580,331"},
        // A value with more places keeps the double sum rather than lose them.
        {{0.12345, 0.2}, 5, 0.32345, "0.32345", "0.16173"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sumText);
        ui::GridData d;
        d.addColumn({QStringLiteral("grp"), QStringLiteral("grp")});
        ui::GridColumn amount{QStringLiteral("amount"), QStringLiteral("amount"), true};
        amount.format = ui::NumberFormat::fixed(QString(), c.decimals);
        d.addColumn(amount);
        d.setFooterSummaries({{1, SummaryKind::Sum}, {1, SummaryKind::Average}});
        d.setGroupSummaries({{1, SummaryKind::Sum}});
        d.beginUpdate();
        for (double v : c.values) {
            const int r = d.appendRecord();
            d.setText(r, 0, QStringLiteral("g"));
            d.setNumber(r, 1, v);
        }
        d.groupBy(0);
        d.endUpdate();
        EXPECT_EQ(d.footerValue(0), c.sum);
        EXPECT_EQ(d.footerText(0).toStdString(), c.sumText);
        EXPECT_EQ(d.footerText(1).toStdString(), c.averageText);
        ASSERT_EQ(d.topGroups().size(), 1u);
        EXPECT_EQ(d.groupNodes()[d.topGroups()[0]].summaries[0], c.sum);
    }
}

TEST(GridData, RecomputesOncePerUpdateBracket) {
    ui::GridData d;
    GridSample::design(d);
    int recomputes = 0;
    d.changed = [&] { ++recomputes; };
    GridSample::fill(d, 500);
    EXPECT_EQ(recomputes, 1);
    EXPECT_EQ(d.recordCount(), 500);
}

TEST(GridData, GroupsByOneAndTwoColumnsWithTheirSummaries) {
    ui::GridData d;
    GridSample::design(d);
    GridSample::fill(d, 12, 3);  // rows i, i+3, i+6, i+9 share a day
    d.groupBy(GridSample::WeekDate);
    ASSERT_EQ(d.topGroups().size(), 3u);
    const ui::GroupNode& first = d.groupNodes()[d.topGroups()[0]];
    EXPECT_EQ(first.count, 4);
    EXPECT_EQ(d.groupCaption(d.topGroups()[0]), QStringLiteral("날짜 : 2024-03-04 월요일"));
    // Day one holds rows 0, 3, 6, 9: quantities 1.25, 5, 3.75, 2.5.
    EXPECT_DOUBLE_EQ(first.summaries[0], 12.5);
    EXPECT_EQ(d.groupSummaryText(d.topGroups()[0], 0), QStringLiteral("12.50"));

    d.groupBy(GridSample::Code);
    const ui::GroupNode& day = d.groupNodes()[d.topGroups()[0]];
    ASSERT_EQ(day.children.size(), 4u);  // codes 00001, 00004, 00007... differ within the day
    int inside = 0;
    for (int c : day.children) {
        EXPECT_EQ(d.groupNodes()[c].level, 1);
        inside += d.groupNodes()[c].count;
    }
    EXPECT_EQ(inside, 4);
    // The footer does not change with grouping.
    EXPECT_DOUBLE_EQ(d.footerValue(0), 3 * 12.5);
    EXPECT_FALSE(d.isShown(GridSample::Code));

    d.clearGrouping();
    EXPECT_TRUE(d.groupNodes().empty());
    EXPECT_TRUE(d.isShown(GridSample::Code));       // visible again, as before it was grouped
    EXPECT_FALSE(d.isShown(GridSample::WeekDate));  // the hidden grouping column stays hidden
}

TEST(GridData, ExpandedGroupsSurviveARefill) {
    ui::GridData d;
    GridSample::design(d);
    GridSample::fill(d, 9, 3);
    d.groupBy(GridSample::WeekDate);
    d.setExpanded(d.topGroups()[1], true);
    GridSample::fill(d, 9, 3);
    EXPECT_FALSE(d.groupNodes()[d.topGroups()[0]].expanded);
    EXPECT_TRUE(d.groupNodes()[d.topGroups()[1]].expanded);
    d.expandAll();
    for (const auto& n : d.groupNodes()) EXPECT_TRUE(n.expanded);
    d.collapseAll();
    for (const auto& n : d.groupNodes()) EXPECT_FALSE(n.expanded);
}

TEST(GridData, SortsByKeysWithEmptyNumbersFirstAndKeepsFillOrderForTies) {
    ui::GridData d;
    d.addColumn({QStringLiteral("k"), QStringLiteral("k")});
    d.addColumn({QStringLiteral("n"), QStringLiteral("n"), true});
    d.beginUpdate();
    const QList<QPair<QString, QVariant>> rows = {{"b", 2}, {"a", QVariant()}, {"b", 1}, {"a", 5}};
    for (const auto& [k, n] : rows) {
        const int r = d.appendRecord();
        d.setText(r, 0, k);
        d.setValue(r, 1, n);
    }
    d.endUpdate();
    d.setSort({{1, Qt::AscendingOrder}});
    EXPECT_EQ(d.shownRows(), (std::vector<int>{1, 2, 0, 3}));
    d.setSort({{0, Qt::DescendingOrder}});
    EXPECT_EQ(d.shownRows(), (std::vector<int>{0, 2, 1, 3}));
}

TEST(GridData, AWindowOverridesASummaryAfterTheComputation) {
    ui::GridData d;
    GridSample::design(d);
    // An average price is amount over quantity, not the mean of the prices.
    d.afterSummary = [](ui::GridData& g) { g.setFooterValue(1, -g.footerValue(1)); };
    GridSample::fill(d, 4, 1);
    EXPECT_LT(d.footerValue(1), 0);
    EXPECT_TRUE(d.footerSummaries()[1].redWhenNegative);
    EXPECT_TRUE(d.footerText(1).startsWith(u'-'));
}

TEST(GridModel, GroupRowsParentTheirRecordsAndCellsAskTheWindowForStyles) {
    ui::GridData d;
    GridSample::design(d);
    ui::CellStyle zeroNo{QStringLiteral("ZeroNo"), QColor(240, 240, 240)};
    d.cellStyle = [&](int row, int column) -> const ui::CellStyle* {
        if (column == GridSample::Code && d.number(row, GridSample::CuNo) == 0) return &zeroNo;
        return nullptr;
    };
    GridSample::fill(d, 10, 2);
    ui::GridModel m(&d);
    EXPECT_EQ(m.rowCount(), 10);
    EXPECT_EQ(m.index(0, GridSample::Qty).data().toString(), QStringLiteral("1.25"));
    EXPECT_EQ(m.index(0, GridSample::Code).data(Qt::BackgroundRole).value<QBrush>().color(),
              QColor(240, 240, 240));
    EXPECT_FALSE(m.index(1, GridSample::Code).data(Qt::BackgroundRole).isValid());

    d.groupBy(GridSample::WeekDate);
    m.reload();
    ASSERT_EQ(m.rowCount(), 2);
    const QModelIndex g = m.index(1, 0);
    EXPECT_EQ(m.groupNode(g), d.topGroups()[1]);
    ASSERT_EQ(m.rowCount(g), 5);
    const QModelIndex rec = m.index(2, GridSample::Date, g);
    EXPECT_EQ(m.parent(rec), g);
    EXPECT_EQ(rec.data().toString(), QStringLiteral("2024-03-05"));
    EXPECT_EQ(m.index(1, GridSample::Amount).data().toString(),
              d.groupSummaryText(d.topGroups()[1], 1));
}

TEST(GridView, HoldsAMillionRowsAndFollowsTheGrouping) {
    ui::GridView v;
    GridSample::design(v.data());
    ui::GridData& d = v.data();
    d.beginUpdate();
    d.setRecordCount(1000000);
    for (int r = 0; r < d.recordCount(); ++r) {
        d.setNumber(r, GridSample::Qty, 1);
        d.setText(r, GridSample::WeekDate, r % 2 ? QStringLiteral("홀") : QStringLiteral("짝"));
    }
    d.endUpdate();
    v.applyArrangement();
    v.resize(900, 600);
    v.show();
    QTreeView* t = v.treeView();
    QCoreApplication::processEvents();
    EXPECT_EQ(t->model()->rowCount(), 1000000);
    t->verticalScrollBar()->setValue(t->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    EXPECT_GT(t->indexAt(QPoint(5, 5)).row(), 990000);
    EXPECT_DOUBLE_EQ(d.footerValue(0), 1000000);

    v.groupBy(GridSample::WeekDate);
    EXPECT_EQ(t->model()->rowCount(), 2);
    EXPECT_TRUE(t->header()->isSectionHidden(GridSample::WeekDate));
    v.expandAll();
    EXPECT_TRUE(t->isExpanded(t->model()->index(0, 0)));
    v.collapseAll();
    EXPECT_FALSE(t->isExpanded(t->model()->index(1, 0)));
    v.clearGrouping();
    EXPECT_EQ(t->model()->rowCount(), 1000000);
}

// Texts are kept once per distinct value: a null text stays apart from an empty one, a changed
// cell does not change the others that held the same text, and a column whose texts stop
// repeating still reads back each row's own.
TEST(GridData, TextsReadBackAsSetWhetherTheyRepeatOrNot) {
    ui::GridData d;
    GridSample::design(d);
    const int c = GridSample::Name;
    struct Case {
        const char* what;
        int rows;
        std::function<QString(int)> text;  // null for a null text
    };
    const Case cases[] = {
        {"a few repeated, empty and null", 9,
         [](int r) {
             return r % 3 == 0 ? QString() : r % 3 == 1 ? QStringLiteral("") : QStringLiteral("가");
         }},
        {"runs of one text", 5000, [](int r) { return QString::number(r / 100); }},
        {"every row its own text, past the lookup's limit", 20000,
         [](int r) { return QStringLiteral("메모 %1").arg(r); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        d.beginUpdate();
        d.setRecordCount(0);
        d.setRecordCount(k.rows);
        for (int r = 0; r < k.rows; ++r) d.setText(r, c, k.text(r));
        d.endUpdate();
        for (int r = 0; r < k.rows; ++r) {
            ASSERT_EQ(d.text(r, c), k.text(r)) << r;
            ASSERT_EQ(d.isNull(r, c), k.text(r).isNull()) << r;
        }
        // One cell changed, one row removed: the rest keep their texts.
        d.setText(1, c, QStringLiteral("바뀜"));
        EXPECT_EQ(d.text(1, c), QStringLiteral("바뀜"));
        EXPECT_EQ(d.text(2, c), k.text(2));
        d.removeRecord(0);
        EXPECT_EQ(d.text(0, c), QStringLiteral("바뀜"));
        EXPECT_EQ(d.text(k.rows - 2, c), k.text(k.rows - 1));
    }
}

// A long list is filled a page at a time while its columns change how they keep their cells:
// texts past 255 and past 65,535 distinct ones, numbers that stop being whole after the first
// pages. Every cell of every page reads back as it was set, an empty number stays empty and not
// 0, a text seen pages before is found again, and a negative zero and the lowest 32-bit number
// keep what they are.
TEST(GridData, CellsOfEveryPageReadBackAsSetWhateverTheirRangeAndCount) {
    const double nan = std::nan("");
    struct Case {
        const char* what;
        int rows;
        std::function<QString(int)> text;   // the Name column; null for a null text
        std::function<double(int)> number;  // the CuNo column; NaN for an empty cell
    };
    const Case cases[] = {
        {"few texts, whole keys with empties", 3000,
         [](int r) { return r % 7 == 0 ? QString() : QStringLiteral("거래처 %1").arg(r % 40); },
         [nan](int r) { return r % 5 == 0 ? nan : double(r); }},
        {"texts past 255 distinct, then the early ones again; a fraction on the last page", 4000,
         [](int r) { return QStringLiteral("적요 %1").arg(r < 2000 ? r % 600 : r % 7); },
         [nan](int r) { return r == 3999    ? 0.125
                               : r % 3 == 0 ? nan
                                            : -double(r); }},
        {"texts past 65,535 distinct, half of them repeating", 150000,
         [](int r) {
             return r % 2 ? QStringLiteral("키 %1").arg(r) : QStringLiteral("%1").arg(r % 500);
         },
         [](int r) { return r % 2 ? 2147483647.0 : -2147483648.0; }},
        {"amounts past 32 bits and a negative zero", 2000,
         [](int r) { return QStringLiteral("%1").arg(r % 3); },
         [](int r) { return r == 1500 ? -0.0
                            : r % 2   ? 3e10 + r
                                      : double(r); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ui::GridData d;
        GridSample::design(d);
        for (int page = 1, done = 0; done < k.rows; page *= 2) {
            const int n = std::min(page * 100, k.rows - done);
            int r = d.beginAppend(n);
            for (int i = 0; i < n; ++i, ++r) {
                d.setText(r, GridSample::Name, k.text(r));
                d.setNumber(r, GridSample::CuNo, k.number(r));
            }
            d.endAppend();
            done += n;
        }
        ASSERT_EQ(d.recordCount(), k.rows);
        for (int r = 0; r < k.rows; ++r) {
            ASSERT_EQ(d.text(r, GridSample::Name), k.text(r)) << r;
            ASSERT_EQ(d.isNull(r, GridSample::Name), k.text(r).isNull()) << r;
            const double want = k.number(r), got = d.number(r, GridSample::CuNo);
            ASSERT_EQ(std::isnan(got), std::isnan(want)) << r;
            if (std::isnan(want)) continue;
            ASSERT_EQ(got, want) << r;
            ASSERT_EQ(std::signbit(got), std::signbit(want)) << r;
        }
        // A removed row takes its cells with it.
        d.removeRecord(1);
        EXPECT_EQ(d.text(1, GridSample::Name), k.text(2));
        EXPECT_EQ(d.isNull(1, GridSample::CuNo), std::isnan(k.number(2)));
    }
}

// A list read a page at a time: a page appended at the end keeps the current row and the
// scroll position, scrolling to the end asks for the next page, and a sort or a filter first
// takes every page.
TEST(GridView, PagesComeAsTheListIsScrolledAndBeforeASortOrAFilter) {
    static constexpr int total = 2500, page = 500;
    struct Pages {
        ui::GridData* d = nullptr;
        int asked = 0;
        void next() {
            ++asked;
            const int first = d->beginAppend(std::min(page, total - d->recordCount()));
            for (int r = first; r < d->recordCount(); ++r) {
                d->setNumber(r, GridSample::Qty, r);
                d->setText(r, GridSample::Name,
                           r % 2 ? QStringLiteral("홀") : QStringLiteral("짝"));
            }
            d->endAppend();
        }
    };
    for (const int how : {0, 1, 2}) {  // scrolled, sorted, filtered
        SCOPED_TRACE(how);
        ui::GridView v;
        GridSample::design(v.data());
        ui::GridData& d = v.data();
        Pages pages;
        pages.d = &d;
        d.hasMore = [&] { return d.recordCount() < total; };
        d.fetchMore = [&] { pages.next(); };
        d.fetchAll = [&] {
            while (d.recordCount() < total) pages.next();
        };
        v.applyArrangement();
        v.resize(900, 400);
        v.show();
        pages.next();
        QCoreApplication::processEvents();
        QTreeView* t = v.treeView();
        EXPECT_EQ(d.recordCount(), page);  // one page fills the screen: nothing more is read
        v.focusRecord(10);
        if (how == 0) {
            for (int i = 0; i < 100 && d.moreToCome(); ++i) {
                t->verticalScrollBar()->setValue(t->verticalScrollBar()->maximum());
                QCoreApplication::processEvents();
            }
            EXPECT_EQ(pages.asked, total / page);
            EXPECT_EQ(v.currentRecord(), 10);  // the appended pages left the current row
            EXPECT_EQ(t->model()->rowCount(), total);
        } else if (how == 1) {
            d.setSort({{GridSample::Qty, Qt::DescendingOrder}});
            EXPECT_EQ(d.shownRows().front(), total - 1);
        } else {
            d.setFilter(GridSample::Name, QStringLiteral("홀"));
            EXPECT_EQ(int(d.shownRows().size()), total / 2);
        }
        EXPECT_EQ(d.recordCount(), total);
        EXPECT_FALSE(d.moreToCome());
        // The footer follows the appended pages: the count under the code and the sum of Qty.
        EXPECT_DOUBLE_EQ(d.footerValue(2), how == 2 ? total / 2 : total);
        if (how != 2) EXPECT_DOUBLE_EQ(d.footerValue(0), double(total) * (total - 1) / 2);
    }
}

TEST(GridView, HeaderMovesAndWidthsLandInTheArrangement) {
    ui::GridView v;
    GridSample::design(v.data());
    GridSample::fill(v.data(), 5);
    v.applyArrangement();
    QHeaderView* h = v.treeView()->header();
    h->moveSection(h->visualIndex(GridSample::Amount), 0);
    h->resizeSection(GridSample::Name, 222);
    EXPECT_EQ(v.data().visualOrder().front(), int(GridSample::Amount));
    EXPECT_EQ(v.data().arrangement().widths[GridSample::Name], 222);
    v.setShowFilterRow(true);
    auto* f = v.findChild<QLineEdit*>(QStringLiteral("filter_cxGrid1TV1code"));
    ASSERT_NE(f, nullptr);
    f->setText(QStringLiteral("00002"));
    EXPECT_EQ(v.data().shownRows().size(), 1u);
}

}  // namespace

// Group rows of a column outside the links carry no summaries; the linked ones do, and a
// prefix stands before the value.
TEST(GridData, GroupSummariesFollowTheirLinksAndShowTheirPrefix) {
    using testsupport::GridSample;
    ui::GridData d;
    GridSample::design(d);
    ui::SummaryItem count;
    count.kind = SummaryKind::Count;
    count.suffix = QStringLiteral(" 건");
    d.setGroupSummaries(
        {{GridSample::Qty, SummaryKind::Sum, ui::NumberFormat::fixed({}, 2), false}, count});
    d.setGroupSummaryLinks({GridSample::WeekDate, GridSample::Code});
    GridSample::fill(d, 6);
    d.groupBy(GridSample::WeekDate);
    const int day = d.topGroups()[0];
    EXPECT_EQ(d.groupSummaryText(day, 0), QStringLiteral("6.25"));  // 1.25 + 5.00
    EXPECT_EQ(d.groupSummaryText(day, 1), QStringLiteral("2 건"));
    d.clearGrouping();
    d.groupBy(GridSample::Name);
    EXPECT_EQ(d.groupSummaryText(d.topGroups()[0], 0), QString());
    EXPECT_EQ(d.groupSummaryText(d.topGroups()[0], 1), QString());
    d.setGroupSummaryLinks({});
    EXPECT_EQ(d.groupSummaryText(d.topGroups()[0], 1), QStringLiteral("1 건"));
}

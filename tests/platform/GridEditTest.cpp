/*
 * Checks how ui::GridData takes typed input, using the columns, lists and employee lookup that
 * GridEditSample sets up. The first test sends a table of inputs through editCell, one row per
 * case, and compares the outcome with the cells, the footer and the row's changed mark. The second
 * sorts and groups the grid first, then follows what edits do to footers, group sums, callbacks
 * and the list of changed rows. Values set by the loading calls leave no changed mark, whereas
 * edits that alter a value do, until the mark is cleared.
 */
#include <gtest/gtest.h>

#include "platform/GridEditSample.h"
#include "platform/ui/GridModel.h"
#include "support/TestData.h"

using testsupport::GridEditSample;
using Col = testsupport::GridEditSample::Col;

namespace {

// Every value of a row, for checking that a refused edit left all of them alone.
QVariantList rowValues(const ui::GridData& d, int row) {
    // Values are gathered in column index order, so two lists taken from the same row can be
    // compared with a single EXPECT_EQ.
    QVariantList v;
    for (int c = 0; c < d.columnCount(); ++c) v << d.value(row, c);
    return v;
}

TEST(GridEdit, EachKindOfCellTakesWhatItShouldAndRefusesTheRestLeavingTheRowAsItWas) {
    GridEditSample sample;
    ui::GridData d;
    sample.design(d);
    struct Case {
        Col column;
        QString input;
        // Typing an employee's code or name fills number, code and name together, so those cases
        // list three columns.
        std::vector<std::pair<Col, QVariant>> expect;  // empty: refused
        QString messagePart;                           // in the refusal
    };
    // Expected in a numeric cell after blank input: the cell holds no value rather than 0.
    const QVariant null;
    // A case's position is also the row it edits, so an earlier case cannot leave a changed mark
    // on a later one's row. Accepted text may be normalised: "1,234.5" loses its comma, " B01 "
    // its spaces, and a VAT caption becomes the item's value. Codes are matched by case, so "a01"
    // is refused although A01 exists.
    const std::vector<Case> cases = {
        {Col::Name, QStringLiteral("새 품목"), {{Col::Name, QStringLiteral("새 품목")}}, {}},
        {Col::Name, QStringLiteral("가나다라마바사아자차카"), {}, QStringLiteral("10자")},
        {Col::Qty, QStringLiteral("1,234.5"), {{Col::Qty, 1234.5}}, {}},
        {Col::Qty, QStringLiteral("-3"), {{Col::Qty, -3.0}}, {}},
        {Col::Qty, QString(), {{Col::Qty, null}}, {}},
        {Col::Qty, QStringLiteral("12a"), {}, QStringLiteral("[수량]에는 숫자를")},
        {Col::Qty, QStringLiteral("1.234"), {}, QStringLiteral("2자리")},
        {Col::Amount, QStringLiteral("1,000,000"), {{Col::Amount, 1000000.0}}, {}},
        {Col::Amount, QStringLiteral("10.5"), {}, QStringLiteral("소수점 아래")},
        {Col::Amount, QStringLiteral("9999999999999999"), {}, QStringLiteral("너무 큽니다")},
        {Col::Vat, QStringLiteral("Z"), {{Col::Vat, QStringLiteral("Z")}}, {}},
        {Col::Vat, QStringLiteral("면세"), {{Col::Vat, QStringLiteral("E")}}, {}},
        {Col::Vat, QStringLiteral("X"), {}, QStringLiteral("목록에 있는 항목만")},
        {Col::Price, QStringLiteral("5"), {}, QStringLiteral("[단가]")},
        {Col::DaCode,
         QStringLiteral("A02"),
         {{Col::DaNo, 2.0},
          {Col::DaCode, QStringLiteral("A02")},
          {Col::DaName, QStringLiteral("이관리")}},
         {}},
        {Col::DaCode,
         QStringLiteral(" B01 "),
         {{Col::DaNo, 3.0},
          {Col::DaCode, QStringLiteral("B01")},
          {Col::DaName, QStringLiteral("김영업")}},
         {}},
        {Col::DaCode, QStringLiteral("Z99"), {}, QStringLiteral("Z99는 등록되지 않은 코드")},
        {Col::DaCode, QStringLiteral("a01"), {}, QStringLiteral("등록되지 않은 코드")},
        {Col::DaName,
         QStringLiteral("이관리"),
         {{Col::DaNo, 2.0},
          {Col::DaCode, QStringLiteral("A02")},
          {Col::DaName, QStringLiteral("이관리")}},
         {}},
        {Col::DaName, QStringLiteral("박없음"), {}, QStringLiteral("등록되지 않은 이름")},
        // A blank code takes the employee off the row.
        {Col::DaCode,
         QString(),
         {{Col::DaNo, null}, {Col::DaCode, QString()}, {Col::DaName, QString()}},
         {}},
    };
    GridEditSample::fill(d, int(cases.size()));
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const int row = int(i);
        SCOPED_TRACE(QStringLiteral("%1: %2").arg(d.column(c.column).name, c.input).toStdString());
        const QVariantList before = rowValues(d, row);
        // Read again for each case because accepted edits move the total, as 1,000,000 in row 7
        // does.
        const double amountSum = d.footerValue(1);
        const ui::EditResult r = d.editCell(row, c.column, c.input);
        if (c.expect.empty()) {
            EXPECT_FALSE(r.accepted);
            EXPECT_TRUE(r.message.contains(c.messagePart)) << r.message.toStdString();
            EXPECT_EQ(rowValues(d, row), before);
            EXPECT_FALSE(d.isRowChanged(row));
            EXPECT_EQ(d.footerValue(1), amountSum);
            continue;
        }
        EXPECT_TRUE(r.accepted) << r.message.toStdString();
        // An accepted input must also differ from what fill() put in that row, since retyping the
        // held value reports no change.
        EXPECT_TRUE(r.changed);
        EXPECT_TRUE(d.isRowChanged(row));
        for (const auto& [col, v] : c.expect)
            EXPECT_EQ(d.value(row, col), v) << d.column(col).name.toStdString();
    }
    // A list cell holds the item's value and shows its caption, in the grid and its model.
    const int vatRow = 10;
    // Row 10 is the "Z" case, counting from 0. Inserting a case above it shifts the row, and this
    // assertion then stops the test before the caption checks.
    ASSERT_EQ(d.value(vatRow, Col::Vat), QStringLiteral("Z"));
    EXPECT_EQ(d.displayText(vatRow, Col::Vat), QStringLiteral("영세"));
    // The checks below use the record number as the model row, which would no longer hold if this
    // grid were grouped.
    ui::GridModel m(&d);
    EXPECT_EQ(m.index(vatRow, Col::Vat).data().toString(), QStringLiteral("영세"));
    EXPECT_TRUE(m.flags(m.index(vatRow, Col::Vat)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m.flags(m.index(vatRow, Col::Price)) & Qt::ItemIsEditable);
}

TEST(GridEdit, ChangedRowsAndSummariesFollowEditsWhileTheRowsStayInPlace) {
    GridEditSample sample;
    ui::GridData d;
    sample.design(d);
    GridEditSample::fill(d, 6);  // amounts 1000..6000; VAT kinds E I I E I I
    d.setSort({{Col::Amount, Qt::AscendingOrder}});
    d.groupBy(Col::Vat);
    ASSERT_EQ(d.topGroups().size(), 2u);
    // topGroups() gives indexes into groupNodes(), not the nodes themselves.
    const int groupE = d.topGroups()[0], groupI = d.topGroups()[1];
    ASSERT_EQ(d.groupNodes()[groupE].valueText, QStringLiteral("면세"));
    ASSERT_DOUBLE_EQ(d.groupNodes()[groupE].summaries[0], 1000 + 4000);
    const std::vector<int> shown = d.shownRows();
    int recomputes = 0, afterSummaries = 0;
    std::vector<int> told;
    // The callbacks are attached after sorting and grouping, so that setup is not counted.
    d.changed = [&] { ++recomputes; };
    d.afterSummary = [&](ui::GridData&) { ++afterSummaries; };
    d.edited = [&](int row) { told.push_back(row); };

    // The window's own loading marks nothing.
    d.setNumber(5, Col::Qty, 99);
    EXPECT_TRUE(d.changedRows().empty());
    // The counters restart here so that the checks below count edits alone, not the loading call
    // above.
    recomputes = 0;
    afterSummaries = 0;

    // The same value typed again changes nothing.
    EXPECT_FALSE(d.editCell(0, Col::Amount, QStringLiteral("1,000")).changed);
    EXPECT_FALSE(d.editCell(0, Col::DaCode, QStringLiteral("A01")).changed);
    EXPECT_TRUE(d.changedRows().empty());
    EXPECT_EQ(afterSummaries, 0);

    // Row 0 (E) becomes the largest amount, but stays first in its group until the next refill.
    ASSERT_TRUE(d.editCell(0, Col::Amount, QStringLiteral("10,000")).changed);
    ASSERT_TRUE(d.editCell(4, Col::Qty, QStringLiteral("2.5")).changed);
    EXPECT_EQ(d.changedRows(), (std::vector<int>{0, 4}));
    EXPECT_EQ(told, (std::vector<int>{0, 4}));
    // An edit does not fire changed; each of the two effective edits fires afterSummary once.
    EXPECT_EQ(recomputes, 0);
    EXPECT_EQ(afterSummaries, 2);
    EXPECT_EQ(d.shownRows(), shown);
    EXPECT_DOUBLE_EQ(d.footerValue(1), 10000 + 2000 + 3000 + 4000 + 5000 + 6000);
    // Quantities were filled as 1 to 6; row 4 went from 5 to 2.5 by an edit and row 5 from 6 to 99
    // by loading, giving 111.5.
    EXPECT_DOUBLE_EQ(d.footerValue(0), 1 + 2 + 3 + 4 + 2.5 + 99);
    EXPECT_DOUBLE_EQ(d.groupNodes()[groupE].summaries[0], 10000 + 4000);
    EXPECT_DOUBLE_EQ(d.groupNodes()[groupI].summaries[0], 2000 + 3000 + 5000 + 6000);

    // A name chosen from the pick list tells apart two people of the same name.
    ASSERT_TRUE(d.chooseLookup(2, 0, 2).changed);
    // Choice 2, counted from 0, is the employee with number 3, and the code is filled in along
    // with it.
    EXPECT_EQ(d.value(2, Col::DaNo), QVariant(3.0));
    EXPECT_EQ(d.text(2, Col::DaCode), QStringLiteral("B01"));
    EXPECT_FALSE(d.chooseLookup(3, 0, 7).accepted);

    d.clearRowChanged(0);
    // Row 2 was edited after row 4 yet comes first: the list follows row order, not edit order.
    // Row 3 is absent because its choice was refused.
    EXPECT_EQ(d.changedRows(), (std::vector<int>{2, 4}));
    d.appendRecord();
    // The filled rows are 0 to 5, so the appended record is row 6.
    EXPECT_FALSE(d.isRowChanged(6));
    d.clearChangedRows();
    EXPECT_TRUE(d.changedRows().empty());
}

}  // namespace

// The label sheet's numbers and texts: how many labels fit for the margins, where each lies, and
// what each position carries.

#include <gtest/gtest.h>

#include "masterdata/LabelSheet.h"
#include "support/TestData.h"

namespace {

using namespace labelsheet;

TEST(LabelSheet, RowsPerColumnComeFromThePageAndTheMargins) {
    const struct {
        double top, left;
        int rows;  // 0: no label fits
        double columnWidth;
    } cases[] = {
        {15, 6, 8, 100},      // the design: 16 labels
        {0, 0, 8, 100},       // a label is never wider than its design width
        {25, 6, 7, 100},      // a larger top margin: a row less, nothing past the bottom
        {253.13, 6, 1, 100},  // exactly one row left
        {253.2, 6, 0, 0},    {15, 30, 8, 88}, {15, 130, 0, 0},  // columns too narrow for an address
        {-1, 6, 0, 0},
    };
    for (const auto& c : cases) {
        const auto s = labelsheet::sheet({c.top, c.left});
        if (c.rows == 0) {
            EXPECT_FALSE(s) << c.top << " " << c.left;
            continue;
        }
        ASSERT_TRUE(s) << c.top << " " << c.left;
        EXPECT_EQ(s->rowsPerColumn, c.rows) << c.top;
        EXPECT_DOUBLE_EQ(s->columnWidth, c.columnWidth) << c.left;
        // The last row ends above the bottom margin.
        EXPECT_LE(c.top + c.rows * kLabelHeight, kPageHeight - kBottomMargin + 1e-6);
    }
    EXPECT_TRUE(noRoomMessage({253.2, 6}).contains("여백"));
}

TEST(LabelSheet, PositionsFillTheFirstColumnThenTheSecondThenTheNextPage) {
    const Margins m{15, 6};
    const Sheet s = *labelsheet::sheet(m);
    const struct {
        int position, page;
        double x, y;
    } cases[] = {
        {0, 0, 6, 15},   {1, 0, 6, 15 + kLabelHeight},        {7, 0, 6, 15 + 7 * kLabelHeight},
        {8, 0, 106, 15}, {15, 0, 106, 15 + 7 * kLabelHeight}, {16, 1, 6, 15},
    };
    for (const auto& c : cases) {
        const Placement p = place(s, m, c.position);
        EXPECT_EQ(p.page, c.page) << c.position;
        EXPECT_NEAR(p.rect.x(), c.x, 1e-9) << c.position;
        EXPECT_NEAR(p.rect.y(), c.y, 1e-9) << c.position;
        EXPECT_LE(p.rect.right(), kPageWidth - kRightMargin + 1e-9) << c.position;
    }
    // With a wider left margin the second column still ends inside the right margin.
    const Margins wide{15, 30};
    const Placement last = place(*labelsheet::sheet(wide), wide, 15);
    EXPECT_NEAR(last.rect.right(), kPageWidth - kRightMargin, 1e-9);
    EXPECT_LE(nameBox().rect.right(), kLabelWidth);
}

TEST(LabelSheet, NameLinesByAddresseeWithSingleSpaces) {
    const Recipient r{"가나상사", "홍길동", "김담당", "12345", "서울", "1층"};
    Recipient noBoss = r;
    noBoss.daepyo.clear();
    const struct {
        Recipient who;
        const char* mode;
        const char* honorific;
        QString expected;
    } cases[] = {
        {r, "거래처", "귀하", "가나상사 귀하"},
        {r, "대표자", "귀하", "홍길동 귀하"},
        {r, "거래담당자", "님", "김담당 님"},
        {r, "거래처+대표자", "귀하", "가나상사 홍길동 귀하"},
        {noBoss, "거래처+대표자", "귀하", "가나상사 귀하"},
        {r, "거래처", "", "가나상사"},
        {r, "아무개", "귀하", "가나상사 귀하"},  // typed text: the customer name
    };
    for (const auto& c : cases)
        EXPECT_EQ(nameLine(c.who, c.mode, c.honorific), c.expected) << c.mode;
}

TEST(LabelSheet, TheSequenceStartsAtTheStartPositionAndOwnLabelsHaveNoHonorific) {
    const std::vector<Recipient> two{{"가", "", "", "1", "a", "b"}, {"나", "", "", "2", "c", "d"}};
    const auto labels = recipientLabels(3, two, "거래처", "귀하");
    ASSERT_EQ(labels.size(), 4u);
    EXPECT_TRUE(labels[0].isEmpty());
    EXPECT_TRUE(labels[1].isEmpty());
    EXPECT_EQ(labels[2].name, "가 귀하");
    EXPECT_EQ(labels[3].cpost, "2");
    EXPECT_EQ(recipientLabels(1, {}, "거래처", "귀하").size(), 0u);

    const auto own = ownLabels(2, 3, {"04524", "서울 중구", "1층", "우리상사"});
    ASSERT_EQ(own.size(), 4u);
    EXPECT_TRUE(own[0].isEmpty());
    for (int i = 1; i < 4; ++i) EXPECT_EQ(own[i].name, "우리상사");

    const Sheet s = *labelsheet::sheet({15, 6});
    EXPECT_EQ(clampStart(0, s), 1);
    EXPECT_EQ(clampStart(16, s), 16);
    EXPECT_EQ(clampStart(20, s), 16);
    EXPECT_EQ(clampStart(16, *labelsheet::sheet({100, 6})), 10);  // 5 rows of 2
}

}  // namespace

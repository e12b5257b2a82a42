/*
 * Checks which price, quantity and VAT kind the product choice dialog puts on a deal line. The
 * fixture gives one customer of grade F two products and a short trade history, and registers a
 * fake deal line under three tags. The tests build the dialog directly, set tag, customer and
 * grade, show it without a modal loop and call its click handlers. Depending on the price mode in
 * the settings, a click on the product list either delivers a pick at once or opens the history
 * list, where a second click delivers it.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/lookup/GoodsLineTarget.h"
#include "common/program/ProgramState.h"
#include "lookups/ProductChoice.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"
#include "support/TestData.h"
#include "support/TradeRows.h"

namespace {

using money::Decimal3;
using namespace testsupport;

// Collects the picks across several dialogs of one test, so the counts in the tests grow from step
// to step.
struct FakeGoodsLine : GoodsLineTarget {
    std::vector<GoodsLinePick> picks;
    void applyGoodsLine(const GoodsLinePick& p) override { picks.push_back(p); }
};

// Turns an expected figure into the exact decimal type of the picks, so that the comparison is not
// made in floating point.
Decimal3 d(double v) {
    return Decimal3::fromDouble(v);
}

class ProductChoiceTest : public DataTest {
  protected:
    // The pen has two sales, 3 at 1200 and later 2 at 1100, and a return at 999 on the date of the
    // later sale. A search for the last price that only looked at dates could therefore hit the
    // return. The pencil has no trade at all, and the last line is free text with product number
    // 0.
    void SetUp() override {
        DataTest::SetUp();
        cu = addCustomer(dm, "C1", "F", "O");
        pen = addProduct(dm, "P001", "볼펜", 1000, 500, "I", "I");
        pencil = addProduct(dm, "P002", "연필", 2000, 900, "I", "N");
        addGoodsLine(dm, "2026-01-01", cu, pen, "A", 3, 1200, "I", "볼펜", "P001");
        addGoodsLine(dm, "2026-02-01", cu, pen, "A", 2, 1100, "Z", "볼펜", "P001");
        addGoodsLine(dm, "2026-02-01", cu, pen, "D", -1, 999, "I", "볼펜", "P001");
        addGoodsLine(dm, "2026-03-01", cu, 0, "A", 5, 70, "E", "자유 품목", "");
        for (const char* tag : {"DealSale", "DealBuy", "DealSaleComp"})
            goodslinelookup::registerTarget(tag, &line);
    }
    // The same fake was registered under three tags, and all three entries must go before the
    // fixture is destroyed.
    void TearDown() override {
        for (const char* tag : {"DealSale", "DealBuy", "DealSaleComp"})
            goodslinelookup::unregisterTarget(tag, &line);
        programState().frm.clear();
        DataTest::TearDown();
    }
    // Tag, customer and grade are set before show, and the tests read the filled list straight
    // afterwards. The grade matches the one the customer was given in SetUp.
    void open(TProductChoice_f& f, const QString& tag) {
        programState().frm = tag;
        f.cu_no = cu;
        f.clas = "F";
        f.show();
    }
    // Column 0 holds the product number. The record number found in the data is used as the model
    // row, so this relies on both counting rows alike. A product that is not listed fails the test
    // but does not stop it.
    void pickRegistered(TProductChoice_f& f, int prNo) {
        const ui::GridData& g = f.pcGrid1->data();
        for (int i = 0; i < g.recordCount(); ++i)
            if (int(g.number(i, 0)) == prNo) {
                f.pcGrid1->treeView()->setCurrentIndex(f.pcGrid1->model()->index(i, 0));
                f.acGrid1Click();
                return;
            }
        ADD_FAILURE() << "not listed";
    }
    int cu = 0, pen = 0, pencil = 0;
    FakeGoodsLine line;
};

TEST_F(ProductChoiceTest, ThreeModesOnTheSaleSide) {
    settingsrow::update(dm, {{"ki_maechul_dan", QStringLiteral("등록단가")}});
    {
        // The dialog lives in its own block and is destroyed before the settings change for the
        // next mode.
        TProductChoice_f f;
        open(f, "DealSale");
        EXPECT_EQ(f.pcGrid1->data().recordCount(), 2);
        EXPECT_TRUE(f.tradedProducts().contains(pen));
        EXPECT_FALSE(f.tradedProducts().contains(pencil));
        pickRegistered(f, pen);
    }
    ASSERT_EQ(line.picks.size(), 1u);
    EXPECT_EQ(line.picks[0].price, d(1500));  // grade F
    EXPECT_EQ(line.picks[0].quantity, d(1));
    EXPECT_EQ(line.picks[0].vatIndex, std::optional<int>(0));
    EXPECT_FALSE(line.picks[0].freeText);

    settingsrow::update(dm, {{"ki_maechul_dan", QStringLiteral("이전단가")}});
    {
        TProductChoice_f f;
        open(f, "DealSale");
        // This setting selects index 1 of the mode box; index 2 is 검색단가, as the mode question test
        // shows.
        EXPECT_EQ(f.cmbType->currentIndex(), 1);
        pickRegistered(f, pen);     // the later sale, never the return
        pickRegistered(f, pencil);  // never sold: registered price
    }
    ASSERT_EQ(line.picks.size(), 3u);
    // Price, quantity and VAT kind all come from the same later sale: 1100, 2 pieces, and "Z",
    // which becomes index 3.
    EXPECT_EQ(line.picks[1].price, d(1100));
    EXPECT_EQ(line.picks[1].quantity, d(2));
    EXPECT_EQ(line.picks[1].vatIndex, std::optional<int>(3));
    EXPECT_EQ(line.picks[1].pr_no, pen);
    // With no earlier sale the pencil falls back to its grade F price and to a quantity of 1.
    EXPECT_EQ(line.picks[2].price, d(2500));
    EXPECT_EQ(line.picks[2].quantity, d(1));

    settingsrow::update(dm, {{"ki_maechul_dan", QStringLiteral("검색단가")}});
    TProductChoice_f f;
    open(f, "DealSale");
    pickRegistered(f, pen);
    EXPECT_EQ(line.picks.size(), 3u);  // stays open on the history
    EXPECT_TRUE(f.isVisible());
    // The pen has three lines in the history, but the return is left out.
    EXPECT_EQ(f.pcGrid2->data().recordCount(), 2);
    // The newest sale stands first, so row 1 is the January sale of 3 at 1200.
    f.pcGrid2->treeView()->setCurrentIndex(f.pcGrid2->model()->index(1, 0));
    f.acGrid2Click();
    ASSERT_EQ(line.picks.size(), 4u);
    EXPECT_EQ(line.picks[3].price, d(1200));
    EXPECT_EQ(line.picks[3].quantity, d(3));
}

TEST_F(ProductChoiceTest, PurchaseSideAndCustomerVatAndFreeTextHistory) {
    settingsrow::update(dm, {{"ki_maeip_dan", QStringLiteral("이전단가")},
                             {"ki_vat_order", QStringLiteral("거래처")}});
    TProductChoice_f f;
    open(f, "DealBuy");
    // The customer's lines are sales, and on the purchase side they do not count as trade.
    EXPECT_TRUE(f.tradedProducts().isEmpty());
    pickRegistered(f, pen);  // no purchase yet: purchase price
    ASSERT_EQ(line.picks.size(), 1u);
    EXPECT_EQ(line.picks[0].price, d(500));
    EXPECT_FALSE(line.picks[0].vatIndex);  // the caller applies the customer's VAT kind

    TProductChoice_f h;
    open(h, "DealSale");
    h.setRegisteredMode(false);
    h.cmbCustomer->setCurrentIndex(0);
    h.edtFindHistory->setText(QStringLiteral("자유"));
    EXPECT_EQ(h.edtFindReg->text(), QStringLiteral("자유"));  // the two boxes mirror
    h.acFindHistory();
    // Only the free text line contains the search text, so the click below has a single row to
    // take.
    ASSERT_EQ(h.pcGrid2->data().recordCount(), 1);
    h.acGrid2Click();
    ASSERT_EQ(line.picks.size(), 2u);
    EXPECT_TRUE(line.picks[1].freeText);
    EXPECT_EQ(line.picks[1].pr_no, 0);
    // The customer VAT setting is still on, yet a history pick carries the VAT kind of its own
    // line: "E" becomes index 4.
    EXPECT_EQ(line.picks[1].vatIndex, std::optional<int>(4));
}

TEST_F(ProductChoiceTest, TradedProductsFirstAndTheModeQuestion) {
    TProductChoice_f f;
    open(f, "DealSaleComp");
    EXPECT_EQ(f.pcGrid1->data().recordCount(), 1);  // only what the customer bought
    // The answer is queued before the box closes, because the question is asked inside
    // cmbTypeCloseUp.
    recorder.answers = {ui::Answer::No};
    f.cmbType->setCurrentIndex(2);
    f.cmbTypeCloseUp();
    EXPECT_EQ(scalar("select ki_maechul_dan from myinfo"), QStringLiteral("등록단가"));
    recorder.answers = {ui::Answer::Yes};
    // The refusal left the box on index 2, so closing it again asks about the same mode, and this
    // time it is stored.
    f.cmbTypeCloseUp();
    EXPECT_EQ(scalar("select ki_maechul_dan from myinfo"), QStringLiteral("검색단가"));
    f.cmbType->setCurrentIndex(-1);
    f.cmbTypeCloseUp();  // no item: nothing written
    EXPECT_EQ(scalar("select ki_maechul_dan from myinfo"), QStringLiteral("검색단가"));
}

// Both panes open after a 검색단가 choice; with QUORVAN_SCREENSHOTS set written there as PNG.
// Both panes show their figures (stock, prices, amounts) on the right of their cells.
TEST_F(ProductChoiceTest, FiguresAreRightAlignedInBothPanes) {
    settingsrow::update(dm, {{"ki_maechul_dan", QStringLiteral("검색단가")},
                             {"ki_view_ip", QStringLiteral("모두")}});
    TProductChoice_f f;
    open(f, "DealSale");
    // In this mode the pick fills the history pane, so both panes have rows to look at.
    pickRegistered(f, pen);
    for (ui::GridView* v : {f.pcGrid1, f.pcGrid2}) {
        SCOPED_TRACE(v->objectName().toStdString());
        const ui::GridData& g = v->data();
        // Alignment is read from row 0, so an empty pane has to stop the test here.
        ASSERT_GT(g.recordCount(), 0);
        int figures = 0;
        for (int c = 0; c < g.columnCount(); ++c) {
            if (!g.column(c).visible) continue;
            const auto a = v->model()
                               ->data(v->model()->index(0, c), Qt::TextAlignmentRole)
                               .value<Qt::Alignment>();
            const Qt::Alignment want = g.column(c).numeric ? Qt::AlignRight : Qt::AlignLeft;
            // The mask drops the vertical part of the alignment, which is not under test.
            EXPECT_EQ(a & Qt::AlignHorizontal_Mask, want) << g.column(c).caption.toStdString();
            figures += g.column(c).numeric;
        }
        // Guards against an empty proof: if no visible column were marked numeric, the loop above
        // would pass on left-aligned cells alone.
        EXPECT_GE(figures, 2);
    }
}

TEST_F(ProductChoiceTest, BothPanes) {
    settingsrow::update(dm, {{"ki_maechul_dan", QStringLiteral("검색단가")},
                             {"ki_view_ip", QStringLiteral("모두")}});
    TProductChoice_f f;
    f.resize(900, 480);
    open(f, "DealSale");
    pickRegistered(f, pen);
    EXPECT_TRUE(f.pcGrid1->isVisible());
    EXPECT_TRUE(f.pcGrid2->isVisible());
    EXPECT_EQ(f.pcGrid2->data().recordCount(), 2);
    // Without the variable the test only checks the panes. The folder must already exist, because
    // saving a pixmap does not create it.
    const QString dir = qEnvironmentVariable("QUORVAN_SCREENSHOTS");
    if (!dir.isEmpty()) f.grab().save(dir + "/prod-choice.png");
}

}  // namespace

// A product left by another program with a price beyond the exact range is listed as stored and
// never put on a deal line at a price of 0.
TEST_F(ProductChoiceTest, AProductPricedBeyondTheRangeIsListedAndNeverPickedAtZero) {
    // Only the price of this customer's grade is changed, so the pencil fails exactly where its
    // price is worked out.
    exec({QStringLiteral("update product set pr_outprice_f = 1e300 where pr_no = %1").arg(pencil)});
    settingsrow::update(dm, {{"ki_maechul_dan", QStringLiteral("등록단가")}});
    TProductChoice_f f;
    open(f, "DealSale");
    ASSERT_EQ(f.pcGrid1->data().recordCount(), 2);
    pickRegistered(f, pencil);
    EXPECT_TRUE(line.picks.empty());
    // The message has to name the product, so the user knows which price to correct.
    EXPECT_TRUE(recorder.last().contains(QStringLiteral("'연필' 품목의 단가")))
        << recorder.last().toStdString();
    pickRegistered(f, pen);  // the others are picked as before
    ASSERT_EQ(line.picks.size(), 1u);
    EXPECT_EQ(line.picks[0].price, d(1500));
}

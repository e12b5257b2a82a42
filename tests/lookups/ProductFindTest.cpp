/*
 * Checks the product search dialog: what it finds, which price a pick carries, and how it shows
 * stock figures. Most tests open it by class name under a caller tag, with the recorder's modal
 * hook playing the user, while the merge test goes through the product merge dialog. Before a pick
 * is priced, the target registered under the tag is asked for its side, sale or purchase, and its
 * customer. The price then follows from these answers and the shop's price mode for that side.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/lookup/LookupRun.h"
#include "common/lookup/ProductTarget.h"
#include "common/program/ProgramState.h"
#include "lookups/ProductFind.h"
#include "lookups/WindowList.h"
#include "masterdata/ProductMerge.h"
#include "platform/ui/GridData.h"
#include "platform/ui/GridView.h"
#include "shell/main/main.h"
#include "support/TestData.h"
#include "support/TradeRows.h"

namespace {

using namespace testsupport;

// Stands for an invoice line whose side and customer a test can set. An empty side means that
// neither sale nor purchase has been chosen.
struct FakeInvoiceLine : ProductTarget {
    std::optional<price::Side> side;
    int customer = 0;
    std::vector<ProductPick> picks;
    std::optional<price::Side> priceSide() const override { return side; }
    int priceCustomer() const override { return customer; }
    void applyProduct(const ProductPick& p) override { picks.push_back(p); }
};

class ProductFindTest : public DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        lookups::registerWindows();
    }
    // The line belongs to the fixture, so its address must leave the registry before the fixture
    // is destroyed.
    void TearDown() override {
        productlookup::unregisterTarget("Tax_1", &line);
        programState().frm.clear();
        DataTest::TearDown();
    }
    // The callback works on the live dialog inside the modal call; after it returns the global
    // dialog pointer must be null again.
    void run(const QString& tag, const QString& text, std::function<void(TProductFind_f*)> act) {
        programState().frm = tag;
        recorder.onModal = [&](QDialog* d) {
            auto* f = qobject_cast<TProductFind_f*>(d);
            if (!f) return 0;
            f->show();
            act(f);
            return f->result();
        };
        ASSERT_TRUE(lookup::run("TProductFind_f", nullptr, text));
        EXPECT_EQ(ProductFind_f, nullptr);
    }
    FakeInvoiceLine line;
};

TEST_F(ProductFindTest, SearchListsProductsOnSaleOnlyWithTheTextAsTyped) {
    addProduct(dm, "P1", "it's 100%");
    addProduct(dm, "P2", "it is");
    addProduct(dm, "P3", "it's old", 1000, 500, "O");
    run("nobody", "it's", [](TProductFind_f* f) {
        // P1 is the only hit: P2 has no quote in its name, and P3 contains the text but is off
        // sale with 'O'.
        EXPECT_EQ(f->pfGrid1->data().recordCount(), 1);
        f->ChooseProduct();  // a tag nobody registered: nothing written, closes
    });
    // An empty text lists both products on sale and still leaves P3 out.
    run("nobody", "", [](TProductFind_f* f) { EXPECT_EQ(f->pfGrid1->data().recordCount(), 2); });
}

TEST_F(ProductFindTest, InvoiceLineGetsThePriceOfTheSideModeAndCustomer) {
    const int p = addProduct(dm, "P1", "볼펜");
    const int cu = addCustomer(dm, "C1", "D");
    // Gives the customer a last price of 1234, which differs from the grade D price of 1300 and
    // the purchase price of 500, so the result shows which source was used.
    addGoodsLine(dm, "2026-01-01", cu, p, "A", 1, 1234);
    productlookup::registerTarget("Tax_1", &line);
    line.customer = cu;
    // The two modes differ in the first four cases, so a price taken by the other side's mode
    // would show. For example, a sale with sale mode 등록단가 must give 1300 although the purchase
    // mode asks for the last price. Without a side the pick still arrives, at price 0.
    const struct {
        std::optional<price::Side> side;
        const char* saleMode;
        const char* buyMode;
        double price;
    } cases[] = {
        {price::Side::Sale, "이전단가", "등록단가", 1234},
        {price::Side::Sale, "등록단가", "이전단가", 1300},
        {price::Side::Sale, "검색단가", "등록단가", 1300},  // the grade price, never 0
        {price::Side::Purchase, "이전단가", "검색단가", 500},
        {std::nullopt, "이전단가", "이전단가", 0},  // no sale/purchase item chosen
    };
    for (const auto& c : cases) {
        settingsrow::update(dm, {{"ki_maechul_dan", QString::fromUtf8(c.saleMode)},
                                 {"ki_maeip_dan", QString::fromUtf8(c.buyMode)}});
        line.side = c.side;
        // Emptied for each case, so exactly one pick must come from the run below.
        line.picks.clear();
        run("Tax_1", "", [](TProductFind_f* f) { f->ChooseProduct(); });
        ASSERT_EQ(line.picks.size(), 1u);
        EXPECT_EQ(line.picks[0].pr_no, p);
        EXPECT_EQ(line.picks[0].price, money::Decimal3::fromDouble(c.price)) << c.saleMode;
    }
}

// The merge window's 품명 boxes take part of a name, as its notice says: their search finds by
// name also where the shop searches products by code.
TEST_F(ProductFindTest, MergeSidesAreFilledThroughTheSearch) {
    const int a = addProduct(dm, "A1", "사과");
    const int b = addProduct(dm, "B1", "배");
    for (const char* where : {"품명", "코드"}) {
        SCOPED_TRACE(where);
        settingsrow::update(dm, {{"ki_pr_where", QString::fromUtf8(where)}});
        TProductMerge_f m;
        // -1 is no item of the box, so a hook that never ran cannot pass for index 0.
        int field = -1;
        // One hook serves both searches below; it notes the search field before choosing, while
        // the dialog still exists.
        recorder.onModal = [&](QDialog* d) {
            auto* f = qobject_cast<TProductFind_f*>(d);
            if (!f) return 0;
            f->show();
            field = f->cmb_find->currentIndex();
            f->ChooseProduct();
            return 1;
        };
        m.findProduct("ProductMergeD", QStringLiteral("사과"));
        EXPECT_EQ(field, 0);
        m.findProduct("ProductMergeR", QStringLiteral("배"));
        // The tag ending in D fills the product to be deleted, the one ending in R the product
        // that remains.
        EXPECT_EQ(m.NoDelete, a);
        EXPECT_EQ(m.NoRemain, b);
        EXPECT_EQ(m.edt_dpummyung->text(), QStringLiteral("사과"));
        EXPECT_EQ(m.edt_rcode->text(), "B1");
    }
    // Elsewhere the finder searches the field the shop prefers.
    int field = -1;
    // The last pass of the loop left the setting on 코드. "A1" is the code of 사과 and part of neither
    // name, so the one hit proves a search by code.
    run("nobody", "A1", [&](TProductFind_f* f) {
        field = f->cmb_find->currentIndex();
        EXPECT_EQ(f->pfGrid1->data().recordCount(), 1);
    });
    EXPECT_EQ(field, 1);
}

// The finder shows 적정재고 with the shop's quantity decimals, as 재고 and the product list do:
// 8.5 is never shown as 9 (the merge window's finder is the one a clerk meets it in).
TEST_F(ProductFindTest, TheStockFiguresShowWithTheQuantityDecimals) {
    // Quantities get one decimal and ki_sosu_dan gets none, so a column that used the wrong one of
    // the two would turn 8.5 into a whole number.
    exec({"update myinfo set ki_sosu_su = '1', ki_sosu_dan = '0'"});
    const int wire = addProduct(dm, "W1", "베스트 구리선");
    exec({QStringLiteral("update product set pr_su = 83.7, pr_nowsu = 83.7, pr_safesu = 8.5 "
                         "where pr_no = %1")
              .arg(wire)});
    // The settings row is opened again after the plain SQL change and before the main window is
    // built, because that window sets the number formats.
    settingsrow::reopen(dm);
    Tmain_f main;  // the number formats
    run("ProductMergeD", "구리", [&](TProductFind_f* f) {
        const ui::GridData& g = f->pfGrid1->data();
        ASSERT_EQ(g.recordCount(), 1);
        // displayText gives the formatted text a user reads, not the stored number, which would be
        // right even with wrong decimals.
        EXPECT_EQ(g.displayText(0, f->colNowsu), "83.7");
        EXPECT_EQ(g.displayText(0, f->colSafesu), "8.5");
        f->btn_ext->click();
    });
}

}  // namespace

// A product left by another program with a price beyond the exact range: both pickers list it
// as stored, and neither puts it on a line at a price of 0.
TEST_F(ProductFindTest, AProductPricedBeyondTheRangeIsListedAndNeverPickedAtZero) {
    const int p = addProduct(dm, "P1", "큰값");
    // The stock figure is out of range as well, so listing the row must cope with both columns.
    exec({QStringLiteral(
              "update product set pr_outprice = 1e300, pr_nowsu = -1e300 where pr_no = %1")
              .arg(p)});
    productlookup::registerTarget("Tax_1", &line);
    // No customer is set, so the price comes from pr_outprice, the column changed above.
    line.side = price::Side::Sale;
    run("Tax_1", "", [&](TProductFind_f* f) {
        ASSERT_EQ(f->pfGrid1->data().recordCount(), 1);
        f->ChooseProduct();
        // The refused choice leaves the dialog open for another product, so the test has to close
        // it itself with reject.
        EXPECT_TRUE(f->isVisible());
        f->reject();
    });
    EXPECT_TRUE(line.picks.empty());
    // Stops here if no message came, since the next check reads the last one.
    ASSERT_FALSE(recorder.messages.isEmpty());
    EXPECT_TRUE(recorder.last().contains(QStringLiteral("'큰값' 품목의 단가")))
        << recorder.last().toStdString();
}

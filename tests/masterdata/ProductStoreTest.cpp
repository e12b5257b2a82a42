/*
 * Drives the product, product group and merge stores against the database that the DataTest
 * fixture supplies, then checks the outcome through the stores' own reads or through plain SQL
 * counts. Rows are set up with the support helpers or direct statements, and single inserts and
 * updates go through dm->write, while deleteAlone, deleteGroup and merge are called without it.
 * ProductStoreTest adds small helpers to DataTest, and ProductMergeTest extends that with one
 * product that has dependent rows and one that has none. The merge tests compare how many rows
 * name each product number before and after an operation, with 0 standing for no product.
 */
#include <gtest/gtest.h>

#include "common/data/RowAsLoaded.h"
#include "common/data/dbmdl.h"
#include "common/entry/MasterEntry.h"
#include "masterdata/ProductGroupStore.h"
#include "masterdata/ProductMergeStore.h"
#include "masterdata/ProductStore.h"
#include "support/TestData.h"
#include "support/TradeRows.h"

namespace {

using masterdata::ProductRow;
using masterdata::ProductSearch;
using masterdata::ProductStore;
using masterdata::ProductView;
using money::Decimal3;
using namespace testsupport;

// The values passed here, such as 1.5 and 2.25, are exact in binary, so comparing the resulting
// decimals for equality involves no rounding.
Decimal3 d(double v) {
    return Decimal3::fromDouble(v);
}

// Keeps the order of the rows, so comparing the result with a list checks the sorting as well as
// which products were found.
QStringList codes(const std::vector<ProductRow>& rows) {
    QStringList out;
    for (const auto& r : rows) out << r.code;
    return out;
}

class ProductStoreTest : public DataTest {
  protected:
    int count(const QString& sql) { return scalar(sql).toInt(); }
    // Returns the number that insert gave the new group. It leaves the lambda through a captured
    // variable, and the 0 in the row stands where a stored group has its number.
    int group(const QString& code, const QString& name) {
        int no = 0;
        dm->write([&] { no = masterdata::ProductGroupStore(dm).insert({0, code, name}); });
        return no;
    }
    // Links a product to a group by direct SQL, so the tests of searching and detaching do not
    // depend on ProductStore::update. The first arg fills %1, the group, and the second %2, the
    // product.
    void setGroup(int prNo, int pbNo) {
        exec({QStringLiteral("update product set pr_pb_no = %1 where pr_no = %2")
                  .arg(pbNo)
                  .arg(prNo)});
    }
};

// P001 is in use and grouped, P002 is discontinued without a group, X003 is discontinued and
// grouped. "P00" is part of the group code G-P00 too, so under All the lower-case "p00" finds P001
// and P002 by their own codes and X003 through its group. "EA" occurs in none of the three names,
// so those hits come from something else the name search covers.
TEST_F(ProductStoreTest, SearchByViewFieldAndTheGroupCodeRule) {
    const int pen = addProduct(dm, "P001", "볼펜");
    addProduct(dm, "P002", "연필", 1000, 500, "O");
    const int eraser = addProduct(dm, "X003", "지우개", 1000, 500, "O");
    const int g = group("G-P00", "문구");
    setGroup(pen, g);
    setGroup(eraser, g);
    ProductStore s(dm);
    const struct {
        ProductView view;
        ProductSearch field;
        const char* text;
        QStringList expected;
    } cases[] = {
        // Under 판매 a code search finds a product by its own code only.
        {ProductView::In, ProductSearch::Code, "G-P", {}},
        {ProductView::In, ProductSearch::Code, "P00", {"P001"}},
        // Under 중단 and 모두 also by its group's code.
        {ProductView::Out, ProductSearch::Code, "G-P", {"X003"}},
        {ProductView::All, ProductSearch::Code, "G-P", {"P001", "X003"}},
        {ProductView::All, ProductSearch::Code, "p00", {"P001", "P002", "X003"}},
        {ProductView::In, ProductSearch::Name, "연필", {}},
        {ProductView::Out, ProductSearch::Name, "연필", {"P002"}},
        {ProductView::All, ProductSearch::Name, "EA", {"P001", "P002", "X003"}},
        {ProductView::All, ProductSearch::Name, "", {"P001", "P002", "X003"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            codes(s.list(c.view, QStringLiteral("코드순"), QString::fromUtf8(c.text), c.field)),
            c.expected)
            << c.text << " view " << int(c.view);
    // Leaves out the search text and field, so the defaults must let every product through.
    EXPECT_EQ(codes(s.list(ProductView::All, QStringLiteral("제품순"))),
              QStringList({"P001", "P002", "X003"}));
    const auto rows = s.list(ProductView::In, QString());
    // Stops the test here if the count is wrong, because the next lines index the first row.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].pbName, QStringLiteral("문구"));
    EXPECT_EQ(rows[0].prices.out[5], d(1500));
}

// A quote put raw into SQL would end the literal, and a bare % or _ in a LIKE pattern would match
// all four names. Expecting exactly one row for each text shows that the characters are taken
// literally.
TEST_F(ProductStoreTest, SearchTextWithQuotesAndWildcardsFindsWhatWasTyped) {
    addProduct(dm, "Q1", "it's");
    addProduct(dm, "Q2", "100%");
    addProduct(dm, "Q3", "a_b");
    addProduct(dm, "Q4", "plain");
    ProductStore s(dm);
    const struct {
        const char* text;
        QStringList expected;
    } cases[] = {{"'", {"Q1"}}, {"%", {"Q2"}}, {"_", {"Q3"}}, {"t's", {"Q1"}}};
    for (const auto& c : cases)
        EXPECT_EQ(
            codes(s.list(ProductView::All, QStringLiteral("코드순"), QString::fromUtf8(c.text))),
            c.expected)
            << c.text;
}

TEST_F(ProductStoreTest, InsertKeepsStockAndVatAndTheUpdateLeavesPresentStockToTheDatabase) {
    ProductStore s(dm);
    // inout and nowsu are left unset on purpose: the read after the insert must show "I" and a
    // present stock equal to the opening stock of 10.
    ProductRow r;
    // Each syllable takes two bytes in the code page, so the 20 bytes that fit hold ten of the
    // twelve.
    r.code = QStringLiteral("가나다라마바사아자차카타");  // 24 bytes: cut to 20
    r.name = QStringLiteral("새 품목");
    r.prices.in = d(1.5);
    r.prices.out[2] = d(2.25);
    r.su = d(10);
    r.baseprice = d(1.5);
    r.safesu = d(3);
    r.tex = QString();  // no item chosen: stored as 포함, never NULL
    int no = 0;
    dm->write([&] { no = s.insert(r); });
    ASSERT_GT(no, 0);
    EXPECT_EQ(scalar(QStringLiteral("select max(pr_no) from product")).toInt(), no);
    auto back = s.read(no);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->code, QStringLiteral("가나다라마바사아자차"));
    EXPECT_EQ(back->nowsu, d(10));
    EXPECT_EQ(back->inout, "I");
    EXPECT_EQ(back->tex, "I");
    EXPECT_EQ(back->prices.out[2], d(2.25));

    // Goods lines move the present stock; an edit of the opening stock moves it by the change.
    const int cu = addCustomer(dm, "C1", "A");
    // Takes 4 out of the present stock, 10 to 6, after `back` was read, so the copy in `back` is
    // out of date from here on.
    addGoodsLine(dm, "2026-01-02", cu, no, "A", 4, 100);
    // Starts from the stored row so that the update carries the product's number; the row used for
    // the insert was never given one.
    r = *back;
    r.su = d(12);
    r.nowsu = d(999);  // never written by an edit
    r.tex = QStringLiteral("Z");
    r.inout = QStringLiteral("O");  // nor is pr_inout
    dm->write([&] { s.update(r); });
    back = s.read(no);
    // 10 opening, less 4 sold, plus the 2 by which the opening stock rose from 10 to 12. Had the
    // edit written nowsu, 999 would show up here.
    EXPECT_EQ(back->nowsu, d(8));
    EXPECT_EQ(back->su, d(12));
    EXPECT_EQ(back->tex, "Z");
    EXPECT_EQ(back->inout, "I");

    // The in-use flag has its own call, since update has just been shown to leave it alone.
    dm->write([&] { s.setInout(no, QStringLiteral("O")); });
    EXPECT_EQ(s.read(no)->inout, "O");
    dm->write([&] { EXPECT_TRUE(s.codeTaken(QStringLiteral("가나다라마바사아자차"))); });
    EXPECT_TRUE(s.hasGoodsLines(no));
}

// Saves through MasterEntry in New mode, which asks `duplicate` before it runs `write`. The
// existing product is discontinued, so a check that looked at products in use alone would let the
// code through.
TEST_F(ProductStoreTest, UsedCodeIsRefusedAlsoWhenTheProductIsDiscontinued) {
    addProduct(dm, "P001", "중단품", 1000, 500, "O");
    ProductStore s(dm);
    masterentry::MasterEntry entry(dm, masterdata::productTable());
    entry.setMode(masterentry::Mode::New);
    ProductRow r;
    r.code = QStringLiteral("P001");
    r.name = QStringLiteral("새것");
    masterentry::SaveSteps steps;
    steps.texts = {r.code, r.name};
    // Both lambdas hold `r` by reference, so the later changes to its code and name reach them
    // without being set again.
    steps.duplicate = [&] { return s.codeTaken(r.code); };
    steps.duplicateMessage =
        QStringLiteral("코드 중복입니다.\n코드를 확인하시고 새로운 코드로 등록하십시오.");
    steps.write = [&] { s.insert(r); };
    EXPECT_EQ(entry.save(steps), masterentry::Outcome::Duplicate);
    EXPECT_EQ(count(QStringLiteral("select count(*) from product")), 1);
    // Text the code page cannot hold: refused, nothing written.
    r.code = QStringLiteral("P002");
    // The code was changed to the unused P002 first; with P001 the save would stop at the
    // duplicate and not show the encoding refusal.
    r.name = QStringLiteral("emoji 😀");
    steps.texts = {r.code, r.name};
    EXPECT_EQ(entry.save(steps), masterentry::Outcome::Unencodable);
    EXPECT_EQ(count(QStringLiteral("select count(*) from product")), 1);
}

class ProductMergeTest : public ProductStoreTest {
  protected:
    // The base SetUp has to run first, because the helpers below need dm. The product to be merged
    // away gets four goods lines, one adjustment, one estimate line and one order line, which
    // naming() reports as "4/1/1/1"; the kept product gets none.
    void SetUp() override {
        ProductStoreTest::SetUp();
        cu = addCustomer(dm, "C1", "A");
        gone = addProduct(dm, "OLD1", "옛 품목");
        kept = addProduct(dm, "NEW1", "새 품목");
        for (int i = 0; i < 3; ++i)
            addGoodsLine(dm, "2026-01-02", cu, gone, "A", 1, 100, "I", "옛 품목", "OLD1");
        addGoodsLine(dm, "2026-01-03", cu, gone, "B", 5, 80, "I", "옛 품목", "OLD1");
        addStockAdjustment(dm, gone, 2);
        addEstimateLine(dm, gone);
        addOrderLine(dm, gone);
    }
    // Rows of each table naming a product: goods lines, adjustments, estimate and order lines.
    QString naming(int prNo) {
        // Each inner query fills its own %1 before it is counted, and the outer markers receive
        // plain numbers. Passing 0 counts the rows that were detached from their product.
        return QStringLiteral("%1/%2/%3/%4")
            .arg(
                count(QStringLiteral("select count(*) from maechul where ch_pr_no = %1").arg(prNo)))
            .arg(count(
                QStringLiteral("select count(*) from product_edit where pe_pr_no = %1").arg(prNo)))
            .arg(count(
                QStringLiteral("select count(*) from es_detail where ed_pr_no = %1").arg(prNo)))
            .arg(count(
                QStringLiteral("select count(*) from ba_detail where bad_pr_no = %1").arg(prNo)));
    }
    // Product `no` as the merge window reads it: the merged-away one by every written column,
    // the kept one by what the window shows. A product not stored is only its number.
    data::RowAsLoaded read(int no, bool isKept) {
        const data::MasterTable& t =
            isKept ? masterdata::ProductMerge::keptTable() : masterdata::productTable();
        data::RowAsLoaded r;
        r.no = no;
        // Number 0 means nothing was chosen and skips the read. A number with no stored row, such
        // as 99999, falls back to `r` with its number set, which leaves it to merge to find out
        // that the product is gone.
        if (no != 0) r = data::readAsLoaded(*dm->List_Transaction1, t, no).value_or(r);
        return r;
    }
    // `dno` is the product merged away and `rno` the one kept. Both are read right before the
    // merge, so what was loaded matches what is stored.
    void merge(int dno, int rno, const std::function<void()>& step = {}) {
        masterdata::ProductMerge(dm).merge(read(dno, false), read(rno, true), step);
    }
    int cu = 0, gone = 0, kept = 0;
};

// The four counts must move from the product's number to 0, which shows that the dependent rows
// are kept and not deleted along with the product.
TEST_F(ProductMergeTest, DeleteAloneLeavesEveryRowWithoutAProductAndKeepsTheCopies) {
    masterdata::ProductMerge(dm).deleteAlone(gone);
    EXPECT_EQ(naming(gone), "0/0/0/0");
    EXPECT_EQ(naming(0), "4/1/1/1");
    EXPECT_EQ(count(QStringLiteral("select count(*) from product where pr_no = %1").arg(gone)), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from maechul where ch_pr_code = 'OLD1' "
                                   "and ch_pr_pummyung = '옛 품목'")),
              4);
}

TEST_F(ProductMergeTest, MergeMovesAllFourKindsWithTheStoredCodeOfTheKeptProduct) {
    // Gives the merged-away product an opening stock of 7, so that the stock check at the end can
    // tell whether it was carried over.
    exec({QStringLiteral("update product set pr_su = 7 where pr_no = %1").arg(gone)});
    merge(gone, kept);
    EXPECT_EQ(naming(gone), "0/0/0/0");
    EXPECT_EQ(naming(kept), "4/1/1/1");
    EXPECT_EQ(count(QStringLiteral("select count(*) from maechul where ch_pr_code = 'NEW1' "
                                   "and ch_pr_pummyung = '옛 품목'")),
              4);
    EXPECT_EQ(count(QStringLiteral("select count(*) from product_edit where pe_pr_code = 'NEW1'")),
              1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from es_detail where ed_prcode = 'NEW1'")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from ba_detail where bad_prcode = 'NEW1'")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from product where pr_no = %1").arg(gone)), 0);
    // The kept product's stock follows its moved lines; the merged-away opening stock is lost.
    EXPECT_EQ(scalar(QStringLiteral("select pr_nowsu from product where pr_no = %1").arg(kept))
                  .toDouble(),
              -3 + 5 + 2);
}

TEST_F(ProductMergeTest, RefusedMergesWriteNothing) {
    const struct {
        int dno, rno;
        const char* message;
    } cases[] = {
        {0, kept, "병합될 품목들을 선택한뒤 작업을 진행하시오."},
        {gone, 0, "병합될 품목들을 선택한뒤 작업을 진행하시오."},
        {gone, gone, "병합되어 삭제될 품목과 남겨질 품목이 같습니다. 서로 다른 품목을 선택하시오."},
        // A kept product not stored is told as another user's delete.
        {gone, 99999, "다른 사용자가 이 품목을 삭제하였습니다.\n병합하지 않았습니다."},
    };
    for (const auto& c : cases) {
        try {
            merge(c.dno, c.rno);
            // Reached when merge returns without throwing, which counts as a failure for each of
            // these cases.
            ADD_FAILURE() << c.message;
        } catch (const masterentry::Refusal& r) {
            EXPECT_EQ(r.message(), QString::fromUtf8(c.message));
        } catch (const data::StaleRecord& r) {
            // A missing kept product arrives as StaleRecord and not as Refusal, and deleted()
            // tells it apart from a row that was merely changed.
            EXPECT_EQ(r.message(), QString::fromUtf8(c.message));
            EXPECT_TRUE(r.deleted());
        }
        // Checked after each case, since the cases share one set of rows and a partial write would
        // otherwise carry over into the next.
        EXPECT_EQ(naming(gone), "4/1/1/1");
    }
}

TEST_F(ProductMergeTest, AFailureHalfWayRollsBackEveryStatement) {
    int steps = 0;
    EXPECT_THROW(merge(gone, kept,
                       [&] {
                           // The first two calls return, so the merge is already under way when
                           // the third one throws. The counts afterwards must equal those from
                           // SetUp for both products.
                           if (++steps == 3) throw std::runtime_error("disk full");
                       }),
                 std::runtime_error);
    EXPECT_EQ(naming(gone), "4/1/1/1");
    EXPECT_EQ(naming(kept), "0/0/0/0");
}

TEST_F(ProductStoreTest, GroupsListSaveAndDeleteDetachingTheirProducts) {
    masterdata::ProductGroupStore s(dm);
    const int g1 = group("0001", "문구");
    const int g2 = group("0002", "it's 사무");
    const int pen = addProduct(dm, "P001", "볼펜");
    setGroup(pen, g1);
    // The upper-case text must find "it's 사무", so the group search ignores case and copes with a
    // quote as well.
    EXPECT_EQ(s.list(QStringLiteral("코드순"), QStringLiteral("IT'S")).size(), 1u);
    EXPECT_EQ(s.list(QStringLiteral("코드순"), QStringLiteral("0002"),
                     masterdata::ProductGroupSearch::Code)[0]
                  .no,
              g2);
    dm->write([&] {
        EXPECT_TRUE(s.codeTaken(QStringLiteral("0001")));
        EXPECT_FALSE(s.codeTaken(QStringLiteral("0003")));
        s.update({g1, QStringLiteral("0001"), QStringLiteral("필기구")});
    });
    // A renamed group shows its new name at every product.
    EXPECT_EQ(ProductStore(dm).read(pen)->pbName, QStringLiteral("필기구"));
    // Deleting the group must leave its product stored, with group number 0 and an empty group
    // name.
    s.deleteGroup(g1);
    EXPECT_FALSE(s.read(g1));
    const auto p = ProductStore(dm).read(pen);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->pbNo, 0);
    EXPECT_EQ(p->pbName, "");
}

}  // namespace

// Saving and reading deals on a real data file: what lands in maechul_sum, maechul and sugum,
// the group key, the header numbers, and what the database keeps current from them.

#include <gtest/gtest.h>

#include "DealFixture.h"
#include "common/deal/InvoiceCover.h"
#include "deals/DealStore.h"
#include "platform/db/Rows.h"
#include "support/TestData.h"

namespace {

using deals::DealDraft;
using deals::DealStore;
using dealtest::DealTest;
using dealtest::won;

// Saves deal drafts through DealStore into the fixture's database and checks the headers, the rows
// and the figures that follow from them. The usual path is to build a draft with sale(), save it,
// load it again by a header number, change it and save once more. The draft carries the state
// between these calls: a save writes the new header numbers and the group key back into it, and
// its edit flags help decide between an update in place and a full rewrite. Tests of refused saves
// compare a snapshot of the file taken before and after.
class DealStoreTest : public DealTest {
  protected:
    // The draft is taken by reference because a save changes its numbers and key. The store itself
    // is new on each call, so a test can't lean on anything the store remembers.
    deals::SaveResult save(DealDraft& d) { return DealStore(dm).save(d); }
    // Joins the header count, highest header number, goods row count, settlement and discount row
    // count, and the balance of customer C1 into one string. The highest number matters because a
    // rewrite under new numbers can leave every count unchanged. max() over no headers is null,
    // and null would blank the whole string, hence the coalesce.
    QString fileState() {
        return scalar(
            "select count(*) || '/' || coalesce(max(cs_no), 0) || '/' || "
            "(select count(*) from maechul) || '/' || (select count(*) from sugum) || "
            "'/' || (select cu_nowwon from customer where cu_code = 'C1') "
            "from maechul_sum");
    }
};

// Every combination of parts a new sale can have: which headers are written, in which order,
// and which key they share.
TEST_F(DealStoreTest, NewDealWritesOneHeaderPerPartWithItsRows) {
    struct Case {
        int g, s, d;
    };
    const Case cases[] = {{0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {0, 0, 2},
                          {3, 1, 1}, {1, 2, 0}, {2, 0, 1}, {0, 1, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.g << c.s << c.d);
        // Only the headers are deleted here. The row counts below start from zero again only
        // because the goods and sugum rows go with their header.
        exec({"delete from maechul_sum"});
        DealDraft d = sale(c.g, c.s, c.d);
        const auto r = save(d);
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        const int parts = int(c.g > 0) + int(c.s > 0) + int(c.d > 0);
        // For the case 0, 0, 0 the save succeeds and writes no header at all.
        EXPECT_EQ(count("select count(*) from maechul_sum"), parts);
        EXPECT_EQ(count("select count(*) from maechul"), c.g);
        EXPECT_EQ(count("select count(*) from sugum"), c.s + c.d);
        // A part without rows has no number; the others are the headers written, in order.
        EXPECT_EQ(d.MaSelectNO != 0, c.g > 0);
        EXPECT_EQ(d.SuSelectNO != 0, c.s > 0);
        EXPECT_EQ(d.HaSelectNO != 0, c.d > 0);
        if (c.g && c.s) {
            EXPECT_LT(d.MaSelectNO, d.SuSelectNO);
        }
        if (c.s && c.d) {
            EXPECT_LT(d.SuSelectNO, d.HaSelectNO);
        }
        // The key is the deal date followed by the number of the first header written, in the
        // order goods, settlement, discount. For the case 0, 1, 3 with a settlement header
        // numbered 7 it is "2024-03-057". A deal with a single part gets an empty key.
        const int firstNo = c.g ? d.MaSelectNO : c.s ? d.SuSelectNO : d.HaSelectNO;
        const QString key = parts > 1 ? "2024-03-05" + QString::number(firstNo) : QString();
        EXPECT_EQ(d.maech, key);
        if (parts == 0) continue;
        // count(distinct) ignores nulls, so a header without a key would go unnoticed next to one
        // that has it; turning null into '~' makes it count as a second value.
        EXPECT_EQ(count("select count(distinct coalesce(cs_maech, '~')) from maechul_sum"), 1);
        EXPECT_EQ(scalar("select max(cs_maech) from maechul_sum"), key);
        // "is distinct from" treats null as different, where a plain <> would pass over it, so a
        // goods row with a null key is caught here.
        EXPECT_EQ(count("select count(*) from maechul where ch_maech is distinct from '" + key +
                        "' or ch_dno <> " + QString::number(d.MaSelectNO)),
                  0);
        EXPECT_EQ(count("select count(*) from sugum where su_maech is distinct from '" + key +
                        "' or su_dno not in (" + QString::number(d.SuSelectNO) + ", " +
                        QString::number(d.HaSelectNO) + ")"),
                  0);
        EXPECT_EQ(count("select min(cs_no) from maechul_sum"), firstNo);
    }
}

TEST_F(DealStoreTest, HeadersCarryTotalsSummariesCopiesAndMarks) {
    DealDraft d = sale(3, 2, 2);
    d.myung = true;
    d.maMemo = QStringLiteral("메모");
    ASSERT_TRUE(save(d).ok);
    auto row = [&](int no) {
        return testsupport::firstRow(
            dm->Sale_Database1,
            "select cs_gbcode_first, cs_detail, cs_salesum, cs_myung, cs_tax, cs_cucode, "
            "cs_cunick, cs_dacode, cs_daname, cs_da_no, cs_memo from maechul_sum where cs_no = " +
                QString::number(no));
    };
    const QString da = QString::number(d1);
    // The summary is the first line's name plus the number of further lines: three goods give "외
    // 2", two settlements give "외 1".
    EXPECT_EQ(row(d.MaSelectNO), (QStringList{"A", "볼펜 외 2", "7100", "Y", "N", "C1", "가나상사",
                                              "D1", "김담당", da, "메모"}));
    // Settlement and discount headers leave both marks unset.
    EXPECT_EQ(row(d.SuSelectNO), (QStringList{"E", "현금 외 1", "2500", "", "", "C1", "가나상사",
                                              "D1", "김담당", da, ""}));
    EXPECT_EQ(row(d.HaSelectNO), (QStringList{"G", "에누리 외 1", "200", "", "", "C1", "가나상사",
                                              "D1", "김담당", da, ""}));
    EXPECT_EQ(testsupport::firstRow(dm->Sale_Database1,
                                    "select su_gmcode, su_bo_no, su_boname, su_gbcode_last from "
                                    "sugum where su_dno = " +
                                        QString::number(d.SuSelectNO) + " order by su_no"),
              (QStringList{"1", QString::number(b1), "현금", ""}));
    // Settlements and discounts share the sugum table and are told apart here by the header they
    // belong to. The descending order reads the last of the two discount rows, while the query
    // above reads the first settlement.
    EXPECT_EQ(testsupport::firstRow(dm->Sale_Database1,
                                    "select su_gmcode, su_gbcode_last from sugum where su_dno = " +
                                        QString::number(d.HaSelectNO) + " order by su_no desc"),
              (QStringList{"4", "2"}));
}

TEST_F(DealStoreTest, ReturnsAndPurchasesMoveBalanceAndStockByTheirSigns) {
    // Purchase of 10 P1 with a payment: stock +10, balance -(11,000) + 5,000.
    DealDraft buy = sale(0, 0, 0);
    // A deal has a separate kind code for each of its three parts, so turning the empty sale into
    // a purchase means changing all three together.
    buy.mae_gerae = "B";
    buy.su_gerae = "F";
    buy.hal_gerae = "H";
    // 10 at 1100 is 11000, split into 10000 net and 1000 VAT. The customer starts at 100000, so
    // 100000 - 11000 + 5000 gives the 94000 expected below.
    buy.goods.push_back(line(p1, "볼펜", 10, 1100, 10000, 1000));
    buy.settlements.push_back({b1, "B1", "현금", won(5000)});
    ASSERT_TRUE(save(buy).ok);
    EXPECT_EQ(scalar("select cu_nowwon from customer where cu_no = " + QString::number(c1)),
              "94000");
    EXPECT_EQ(scalar("select pr_nowsu from product where pr_no = " + QString::number(p1)), "20");
    EXPECT_EQ(scalar("select bo_prbalance from books where bo_no = " + QString::number(b1)), "0");
    // Return in of 3 P1 (stored negative): balance lowers, stock rises.
    DealDraft ret = sale(0, 0, 0);
    ret.mae_gerae = "D";
    ret.su_gerae = ret.hal_gerae = "";
    // The draft itself carries the minus sign on quantity, net and VAT: -4091 and -409 make the
    // -4500 of the header. The balance goes from 94000 to 89500 and the stock from 20 to 23.
    ret.goods.push_back(line(p1, "볼펜", -3, 1500, -4091, -409));
    ASSERT_TRUE(save(ret).ok);
    EXPECT_EQ(scalar("select cs_salesum from maechul_sum where cs_no = " +
                     QString::number(ret.MaSelectNO)),
              "-4500");
    EXPECT_EQ(scalar("select cu_nowwon from customer where cu_no = " + QString::number(c1)),
              "89500");
    EXPECT_EQ(scalar("select pr_nowsu from product where pr_no = " + QString::number(p1)), "23");
}

TEST_F(DealStoreTest, LoadReadsTheWholeGroupFromAnyOfItsHeaders) {
    DealDraft d = sale(2, 1, 1);
    d.tax = true;
    d.suMemo = "입금";
    ASSERT_TRUE(save(d).ok);
    // Each of the three header numbers must lead to the same complete draft, so the checks in the
    // loop do not depend on which one was asked for.
    for (int no : {d.MaSelectNO, d.SuSelectNO, d.HaSelectNO}) {
        const auto x = DealStore(dm).load(no);
        ASSERT_TRUE(x);
        EXPECT_EQ(x->click, "grid");
        EXPECT_EQ(x->InputState, "edt");
        EXPECT_EQ(x->maech, d.maech);
        EXPECT_EQ(x->date, "2024-03-05");
        EXPECT_EQ(x->OldCunick, "가나상사");
        EXPECT_EQ(x->da_no, d1);
        EXPECT_EQ((QStringList{x->mae_gerae, x->su_gerae, x->hal_gerae}),
                  (QStringList{"A", "E", "G"}));
        EXPECT_EQ(x->MaSelectNO, d.MaSelectNO);
        EXPECT_EQ(x->SuSelectNO, d.SuSelectNO);
        EXPECT_EQ(x->HaSelectNO, d.HaSelectNO);
        ASSERT_EQ(x->goods.size(), 2u);
        EXPECT_EQ(x->goods[1].pummyung, "공책");
        EXPECT_EQ(x->goods[1].prvat, "O");
        EXPECT_EQ(x->goods[1].su, dealtest::dec(2));
        EXPECT_EQ(x->goods[0].gum, won(2727));
        EXPECT_TRUE(x->tax);
        EXPECT_FALSE(x->myung);
        EXPECT_EQ(x->suMemo, "입금");
        ASSERT_EQ(x->settlements.size(), 1u);
        EXPECT_EQ(x->settlements[0].bono, b1);
        ASSERT_EQ(x->discounts.size(), 1u);
        EXPECT_EQ(x->discounts[0].jong(), "에누리");
        // Nothing has been edited since the load, so the draft still counts as one that needs no
        // rewrite.
        EXPECT_TRUE(x->flagOnly());
    }
    // A number that no header has yields an empty result, which callers must test before
    // dereferencing.
    EXPECT_FALSE(DealStore(dm).load(d.HaSelectNO + 100));
}

TEST_F(DealStoreTest, AHeaderWithoutKeyLoadsAlone) {
    // Both deals have a single part and therefore the same empty key. A load that grouped by key
    // alone would pull the goods of the first deal into the second.
    DealDraft a = sale(1, 0, 0), b = sale(0, 1, 0);
    ASSERT_TRUE(save(a).ok);
    ASSERT_TRUE(save(b).ok);
    const auto x = DealStore(dm).load(b.SuSelectNO);
    ASSERT_TRUE(x);
    EXPECT_TRUE(x->goods.empty());
    EXPECT_EQ(x->settlements.size(), 1u);
    EXPECT_EQ(x->MaSelectNO, 0);
}

TEST_F(DealStoreTest, OnlyAMemoChangedUpdatesInPlace) {
    DealDraft d = sale(1, 1, 0);
    ASSERT_TRUE(save(d).ok);
    auto x = *DealStore(dm).load(d.MaSelectNO);
    x.maMemo = "바뀐 메모";
    // Each changed memo or mark comes with its own edit flag, and ContentEditCheck stays unset;
    // that is what keeps this save on the in-place path.
    x.MaMemoEdit = true;
    x.myung = true;
    x.InvoiceCheckEdit = true;
    x.suMemo = "결제 메모";
    x.SuMemoEdit = true;
    const auto r = save(x);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.flagOnly);
    // Unchanged numbers show that the headers were updated where they stand, not deleted and
    // written again.
    EXPECT_EQ(x.MaSelectNO, d.MaSelectNO);
    EXPECT_EQ(x.SuSelectNO, d.SuSelectNO);
    EXPECT_EQ(scalar("select cs_memo || cs_myung from maechul_sum where cs_no = " +
                     QString::number(d.MaSelectNO)),
              "바뀐 메모Y");
    EXPECT_EQ(
        scalar("select cs_memo from maechul_sum where cs_no = " + QString::number(d.SuSelectNO)),
        "결제 메모");
}

// A saved draft holds what its save wrote: saved again (a memo, then a line) it replaces its own
// save, never another copy; a draft of the deal loaded before those saves is refused.
TEST_F(DealStoreTest, ADraftSavesAgainOverItsOwnSaveButAnOlderOneIsRefused) {
    DealDraft d = sale(1, 1, 0);
    ASSERT_TRUE(save(d).ok);
    // This copy is taken before the three saves of x and never saved itself in between, so it
    // stands for a second window left open on the same deal.
    const DealDraft older = *DealStore(dm).load(d.MaSelectNO);
    DealDraft x = older;
    x.maMemo = "첫째";
    x.MaMemoEdit = true;
    ASSERT_TRUE(save(x).ok);
    // This second save rewrites the deal under new numbers. The memo save after it can only reach
    // the right headers if x took those numbers over.
    x.goods[0].su = dealtest::dec(9);
    x.ContentEditCheck = true;
    ASSERT_TRUE(save(x).ok);
    x.suMemo = "둘째";
    x.SuMemoEdit = true;
    x.ContentEditCheck = false;
    ASSERT_TRUE(save(x).ok);
    // Two headers and one goods row remain after four saves, so none of them left a copy behind.
    // The row with quantity 9 is the one from the rewrite.
    EXPECT_EQ(count("select count(*) from maechul_sum"), 2);
    EXPECT_EQ(count("select count(*) from maechul where ch_salesu = 9"), 1);
    EXPECT_EQ(count("select count(*) from maechul"), 1);

    const QString before = fileState();
    // The refusal has to hold on both paths: with memoOnly the draft asks for an update in place,
    // otherwise for a rewrite. The file must stay the same either way.
    for (bool memoOnly : {true, false}) {
        DealDraft y = older;
        y.haMemo = y.maMemo = "옛것";
        y.MaMemoEdit = true;
        y.ContentEditCheck = !memoOnly;
        const auto r = save(y);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.stale);
        EXPECT_EQ(r.message, "거래를 저장하지 못했습니다.\n\n" + DealStore::staleMessage());
        EXPECT_EQ(fileState(), before);
    }
}

// A changed date, customer copy or employee copy, or a changed line, rewrites the whole deal
// under new numbers.
TEST_F(DealStoreTest, AnyOtherChangeRewritesTheDeal) {
    // The first three changes set no edit flag, so the save has to notice the different date or
    // name by itself. A changed goods line is announced through ContentEditCheck.
    const std::function<void(DealDraft&)> changes[] = {
        [](DealDraft& x) { x.date = "2024-03-06"; },
        [](DealDraft& x) { x.cunick = "가나상사 본점"; },
        [](DealDraft& x) { x.daname = "이담당"; },
        [](DealDraft& x) {
            x.goods[0].su = dealtest::dec(4);
            x.ContentEditCheck = true;
        },
    };
    for (const auto& change : changes) {
        exec({"delete from maechul_sum"});
        DealDraft d = sale(1, 1, 0);
        ASSERT_TRUE(save(d).ok);
        auto x = *DealStore(dm).load(d.SuSelectNO);
        change(x);
        const auto r = save(x);
        ASSERT_TRUE(r.ok);
        EXPECT_FALSE(r.flagOnly);
        // The settlement header had the highest number of the old deal, so a goods number above it
        // proves that both headers are new.
        EXPECT_GT(x.MaSelectNO, d.SuSelectNO);
        EXPECT_GT(x.SuSelectNO, x.MaSelectNO);
        // The key is rebuilt from the draft's current date. In the first case it starts with
        // 2024-03-06, although the deal was first saved under 2024-03-05.
        EXPECT_EQ(x.maech, x.date + QString::number(x.MaSelectNO));
        EXPECT_EQ(count("select count(*) from maechul_sum"), 2);
        EXPECT_EQ(count("select count(*) from maechul"), 1);
    }
}

TEST_F(DealStoreTest, RemovingTheGoodsTakesTheKeyFromTheNewSettlementHeader) {
    DealDraft d = sale(2, 1, 1);
    ASSERT_TRUE(save(d).ok);
    auto x = *DealStore(dm).load(d.MaSelectNO);
    x.goods.clear();
    x.ContentEditCheck = true;
    ASSERT_TRUE(save(x).ok);
    EXPECT_EQ(x.MaSelectNO, 0);  // the old goods header is gone, and so is its number
    // The discount header was the last one written by the first save, so anything above its number
    // is new.
    EXPECT_GT(x.SuSelectNO, d.HaSelectNO);
    // With the goods gone, the settlement is the first header written and gives its number to the
    // key. The discount header and both sugum rows must follow it, which the counts below check.
    EXPECT_EQ(x.maech, "2024-03-05" + QString::number(x.SuSelectNO));
    EXPECT_EQ(count("select count(*) from maechul_sum where cs_maech = '" + x.maech + "'"), 2);
    EXPECT_EQ(count("select count(*) from maechul_sum"), 2);
    EXPECT_EQ(count("select count(*) from maechul"), 0);
    EXPECT_EQ(count("select count(*) from sugum where su_maech = '" + x.maech + "'"), 2);
}

TEST_F(DealStoreTest, KeepingOnePartKeepsTheOldKey) {
    DealDraft d = sale(1, 1, 0);
    ASSERT_TRUE(save(d).ok);
    auto x = *DealStore(dm).load(d.MaSelectNO);
    // One part is left, and a new deal of one part would get an empty key. An existing deal keeps
    // the key it had, so after the rewrite the number inside the key is that of the old goods
    // header, not of the current one.
    x.settlements.clear();
    x.ContentEditCheck = true;
    ASSERT_TRUE(save(x).ok);
    EXPECT_EQ(x.maech, d.maech);
    EXPECT_EQ(x.SuSelectNO, 0);
    EXPECT_EQ(scalar("select cs_maech from maechul_sum"), d.maech);
    EXPECT_EQ(scalar("select ch_maech from maechul"), d.maech);
}

TEST_F(DealStoreTest, EmptyingEveryPartDeletesTheDeal) {
    DealDraft d = sale(2, 1, 1);
    ASSERT_TRUE(save(d).ok);
    // The deal is loaded by its discount number, yet all three parts are there to be emptied.
    // Saving a draft without parts removes the old headers and rows and writes none.
    auto x = *DealStore(dm).load(d.HaSelectNO);
    x.goods.clear();
    x.settlements.clear();
    x.discounts.clear();
    x.ContentEditCheck = true;
    ASSERT_TRUE(save(x).ok);
    EXPECT_EQ(count("select count(*) from maechul_sum"), 0);
    EXPECT_EQ(count("select count(*) from maechul"), 0);
    EXPECT_EQ(count("select count(*) from sugum"), 0);
    // The customer is back at the opening balance, so deleting the deal also takes back what its
    // goods, payment and discount had moved.
    EXPECT_EQ(scalar("select cu_nowwon from customer where cu_no = " + QString::number(c1)),
              "100000");
}

TEST_F(DealStoreTest, TextsAreCutToTheirColumnsAndALineWithoutVatKindIsIncluded) {
    DealDraft d = sale(1, 1, 0);
    // Widths are counted in bytes of the code page, where a Hangul syllable takes two: 19
    // syllables are 38 bytes, and "ab" fills the column to 40.
    d.goods[0].pummyung = QString(19, u'가') + "abc";  // 41 bytes: the "c" goes
    d.goods[0].prvat.clear();
    d.cunick = QString(21, u'나');  // 42 bytes: one syllable goes whole
    // 16 syllables are 32 bytes; 15 of them, 30 bytes, are kept. The header summary below is built
    // from this name and ends at the same place.
    d.settlements[0].books = QString(16, u'다');
    ASSERT_TRUE(save(d).ok);
    EXPECT_EQ(scalar("select ch_pr_pummyung from maechul"), QString(19, u'가') + "ab");
    EXPECT_EQ(scalar("select cs_detail from maechul_sum where cs_gbcode_first = 'A'"),
              QString(19, u'가') + "ab");
    EXPECT_EQ(scalar("select cs_detail from maechul_sum where cs_gbcode_first = 'E'"),
              QString(15, u'다'));
    EXPECT_EQ(scalar("select ch_vat from maechul"), "I");
    EXPECT_EQ(scalar("select ch_cunick from maechul"), QString(20, u'나'));
    EXPECT_EQ(scalar("select max(cs_cunick) from maechul_sum"), QString(20, u'나'));
    EXPECT_EQ(scalar("select su_boname from sugum"), QString(15, u'다'));
}

TEST_F(DealStoreTest, TextTheCodePageCannotHoldIsRefusedBeforeAnyWrite) {
    DealDraft d = sale(1, 0, 0);
    ASSERT_TRUE(save(d).ok);
    auto x = *DealStore(dm).load(d.MaSelectNO);
    // The emoji has no place in the code page. ContentEditCheck puts the save on the rewrite path,
    // so a refusal that came too late would show up as lost or renumbered rows in the snapshot.
    x.goods[0].pummyung = QStringLiteral("볼펜 😀");
    x.ContentEditCheck = true;
    const QString before = fileState();
    const auto r = save(x);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.startsWith("거래를 저장하지 못했습니다."));
    EXPECT_EQ(fileState(), before);
    // The draft must keep its old numbers after a refusal, because they still name the headers in
    // the file.
    EXPECT_EQ(x.MaSelectNO, d.MaSelectNO);
}

TEST_F(DealStoreTest, AFailingInsertLeavesFileAndDraftAsTheyWere) {
    DealDraft d = sale(2, 1, 0);
    ASSERT_TRUE(save(d).ok);
    // The trigger refuses only a sugum row of exactly 777, so the first save of this deal was
    // unaffected and the retry at the end needs nothing but the trigger removed. The exception is
    // created first because the trigger refers to it.
    exec({"create exception deal_test_refused 'refused'",
          "create trigger deal_test_refuse for sugum before insert as begin "
          "if (new.su_won = 777) then exception deal_test_refused; end"});
    auto x = *DealStore(dm).load(d.MaSelectNO);
    // The discount comes last in the order of the parts, so the failure strikes when the save has
    // other work to undo. Everything must be rolled back together.
    x.discounts.push_back({0, "3", won(777)});
    x.ContentEditCheck = true;
    const QString before = fileState();
    const DealDraft kept = x;
    const auto r = save(x);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.startsWith("거래를 저장하지 못했습니다.\n\n")) << r.message.toStdString();
    // The engine's own text is no part of what the user reads.
    EXPECT_FALSE(r.message.contains("refused")) << r.message.toStdString();
    // An exception raised by a trigger falls under the general kind of error, and the user reads
    // the fixed Korean sentence for that kind.
    EXPECT_TRUE(r.message.contains(db::DbError::koreanSentence(db::DbError::Kind::Other)))
        << r.message.toStdString();
    EXPECT_EQ(fileState(), before);
    EXPECT_EQ(x.MaSelectNO, kept.MaSelectNO);
    EXPECT_EQ(x.SuSelectNO, kept.SuSelectNO);
    EXPECT_EQ(x.maech, kept.maech);
    // The same deal saves once the refusal is gone.
    exec({"drop trigger deal_test_refuse"});
    // This works only because the failed save left the draft's numbers and key alone; had they
    // moved on, they would no longer match the file.
    EXPECT_TRUE(save(x).ok);
}

TEST_F(DealStoreTest, TakingEstimateLinesMarksThemAndSetsTheEstimateState) {
    exec({"insert into estimate (es_date, es_cu_no, es_state) values ('2024-03-01', " +
              QString::number(c1) + ", 'N')",
          "insert into es_detail (ed_dno, ed_pummyung, ed_state) values ((select max(es_no) from "
          "estimate), 'L1', 'N')",
          "insert into es_detail (ed_dno, ed_pummyung, ed_state) values ((select max(es_no) from "
          "estimate), 'L2', 'N')",
          "insert into es_detail (ed_dno, ed_pummyung, ed_state) values ((select max(es_no) from "
          "estimate), 'L3', 'N')"});
    const int es = scalar("select max(es_no) from estimate").toInt();
    // The database hands out the line numbers, so they are looked up by the line's name, which is
    // unique in this test.
    auto ed = [&](const char* name) {
        return scalar(QStringLiteral("select ed_no from es_detail where ed_pummyung = '%1'")
                          .arg(QLatin1String(name)))
            .toInt();
    };
    DealDraft d = sale(2, 0, 0);
    // The click value and SelectNO say which estimate the deal comes from, and edno on each goods
    // line says which estimate line it takes.
    d.click = "mae_new";
    d.SelectNO = es;
    d.goods[0].edno = ed("L1");
    d.goods[1].edno = ed("L2");
    ASSERT_TRUE(save(d).ok);
    // Two of three lines are taken, so the estimate stands at "M", between "N" for none and "Y"
    // for all.
    EXPECT_EQ(scalar("select es_state from estimate"), "M");
    // A taken line holds "Y" and the date of the deal; the third still has no date. Null is turned
    // into an empty text because it would otherwise drop that line from the list.
    EXPECT_EQ(scalar("select list(trim(ed_state) || trim(coalesce(ed_nab_date, '')), ',') from "
                     "(select ed_state, ed_nab_date from es_detail order by ed_no)"),
              "Y2024-03-05,Y2024-03-05,N");
    DealDraft e = sale(1, 0, 0);
    e.click = "mae_new";
    e.SelectNO = es;
    e.goods[0].edno = ed("L3");
    ASSERT_TRUE(save(e).ok);
    // The second deal takes the last open line. The state depends on all lines of the estimate,
    // not just on those of the deal being saved.
    EXPECT_EQ(scalar("select es_state from estimate"), "Y");
}

TEST_F(DealStoreTest, TakingOrderLinesSetsTheOrderState) {
    exec({"insert into balju (ba_date, ba_cu_no, ba_state) values ('2024-03-01', " +
              QString::number(c1) + ", 'N')",
          "insert into ba_detail (bad_dno, bad_pummyung, bad_state) values ((select max(ba_no) "
          "from balju), 'L1', 'N')"});
    DealDraft d = sale(1, 0, 0);
    d.mae_gerae = "B";
    // An order is taken through a purchase with its own click value, and here SelectNO and edno
    // refer to balju and ba_detail instead of the estimate tables.
    d.click = "bal_new";
    d.SelectNO = scalar("select max(ba_no) from balju").toInt();
    d.goods[0].edno = scalar("select max(bad_no) from ba_detail").toInt();
    ASSERT_TRUE(save(d).ok);
    // The order has a single line, so it goes from "N" straight to "Y" without a state in between.
    EXPECT_EQ(scalar("select ba_state from balju"), "Y");
    EXPECT_EQ(scalar("select bad_state || bad_nab_date from ba_detail"), "Y2024-03-05");
}

}  // namespace

namespace {

// A deal edit writes its lines anew under new numbers: the lines an invoice covered stay covered
// by it (a goods line by the invoice of its kind, the 할인 by the one that deducted it), and a
// line of a kind no invoice covered stays free. Lines the file carried over as invoiced without
// an invoice are set free when the clerk unticks 세금계산서 발급.
TEST_F(DealStoreTest, AnEditKeepsWhatTheInvoicesOfItsLinesCover) {
    DealDraft d = sale(1, 0, 1);
    d.goods.push_back(line(p2, QStringLiteral("쌀"), 1, 7000, 7000, 0, QStringLiteral("N")));
    ASSERT_TRUE(save(d).ok);
    dm->write([&] {
        deal::CoverRequest r;
        r.headers = {d.MaSelectNO};
        // The rice line has kind "N", which is not in this list, so invoice 77 covers the pen line
        // and the discount but leaves the rice free.
        r.vatKinds = QStringLiteral("IOZ");
        r.discounts = {d.HaSelectNO};
        deal::CoverWrite(*dm, r).link(deal::CoverOwner::tax(77));
    });
    auto x = *DealStore(dm).load(d.MaSelectNO);
    x.goods[0].su = dealtest::dec(4);
    x.ContentEditCheck = true;
    ASSERT_TRUE(save(x).ok);
    // Without new numbers the old cover rows would simply still fit and the checks below would
    // prove nothing, so the test stops here if the deal was not rewritten.
    ASSERT_NE(x.MaSelectNO, d.MaSelectNO);
    // Gives one text per goods line, its name followed by the invoice number and kind of its
    // cover, or "-" when no cover row points at it.
    const QString covered =
        "select m.ch_pr_pummyung || ':' || coalesce((select c.ic_te_no || c.ic_kind from "
        "invoice_cover c where c.ic_ch_no = m.ch_no), '-') from maechul m order by m.ch_no";
    EXPECT_EQ(testsupport::allRows(dm->Sale_Database1, covered), (QStringList{"볼펜:77T", "쌀:-"}));
    EXPECT_EQ(scalar(QStringLiteral("select ic_te_no from invoice_cover where ic_hal_no = %1")
                         .arg(x.HaSelectNO)),
              "77");
    // One row for the pen line and one for the discount: the covers moved to the new lines, and
    // none was left behind for the old ones.
    EXPECT_EQ(count("select count(*) from invoice_cover"), 2);

    // Carried over by the upgrade, without an invoice: unticked, the lines are offered again.
    exec({"update invoice_cover set ic_te_no = null, ic_method = 'U'"});
    auto y = *DealStore(dm).load(x.MaSelectNO);
    y.tax = false;
    y.TaxCheckEdit = true;
    ASSERT_TRUE(save(y).ok);
    // Only covers of goods lines are counted here; the discount's row has no ic_ch_no and falls
    // outside this check.
    EXPECT_EQ(count("select count(*) from invoice_cover where ic_ch_no is not null"), 0);
}

}  // namespace

// The daily work report over a small fixture: each stage, every book in the slots and the sum,
// slots cleared by a later 조회, and the printed page read back.

#include <gtest/gtest.h>

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

#include "books/DailyReport.h"
#include "books/DailyTrialBalance.h"
#include "books/DailyTrialBalance_p.h"
#include "books/StatusFixture.h"
#include "common/program/ProgramState.h"
#include "platform/print/PreviewDialog.h"
#include "support/TestData.h"

namespace {

using namespace statusfixture;

class DailyTrialBalanceTest : public testsupport::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        cash = book(dm, "B01", "1", 100000);
        bank = book(dm, "B02", "2", 0);
        notes = book(dm, "B03", "5", 0);
        credit = book(dm, "B04", "4", 0);
        const qint64 x = customer(dm, "C1", 0);
        const qint64 y = customer(dm, "C2", 0);
        const qint64 z = customer(dm, "C3", 0, 0, 0, "O");  // closed: counted all the same
        header(dm, x, "2024-06-10", "A", 1000000);
        header(dm, x, "2024-06-11", "D", -100000);
        header(dm, x, "2024-06-12", "E", 300000);
        moneyRow(dm, "2024-06-12", "E", 300000, notes);
        header(dm, x, "2024-06-13", "E", 50000);
        moneyRow(dm, "2024-06-13", "E", 50000, 0);  // a settlement without a book
        header(dm, x, "2024-06-20", "A", 100000);   // after the end date
        header(dm, y, "2024-06-10", "B", 400000);
        header(dm, y, "2024-06-10", "C", -20000);
        header(dm, y, "2024-06-11", "F", 70000);
        moneyRow(dm, "2024-06-11", "F", 70000, credit);
        header(dm, y, "2024-06-11", "H", 2.5);
        header(dm, z, "2024-06-11", "A", 3.5);
        moneyRow(dm, "2024-06-14", "I", 12000, cash);
        moneyRow(dm, "2024-06-14", "J", 2500, bank);
        moneyRow(dm, "2024-06-16", "L", 5000, cash, bank);  // a transfer after the end date
        moneyRow(dm, "2024-06-16", "K", 5000, bank, cash);
        exec(
            {"insert into tex (te_date, te_gubun, te_salesum) values ('2024-06-10', '매출', "
             "110000)",
             "insert into tex (te_date, te_gubun, te_salesum) values ('2024-06-11', '매입', "
             "55000)",
             "insert into bil (bi_date, bi_gubun, bi_salesum) values ('2024-06-11', '매출', 7000)",
             "insert into estimate (es_date, es_gum) values ('2024-06-12', 300)",
             "insert into estimate (es_date, es_gum) values ('2024-06-30', 999)",
             "insert into balju (ba_date, ba_gum) values ('2024-06-12', 0.5)"});
    }
    qint64 cash = 0, bank = 0, notes = 0, credit = 0;
};

TEST_F(DailyTrialBalanceTest, StagesOverThePeriod) {
    books::DailyFigures f;
    int steps = 0;
    books::dailyFigures(*dm->List_Transaction1, "2024-06-10", "2024-06-15", f, [&] { ++steps; });
    EXPECT_EQ(steps, 9);
    // C1 at the end: 1,000,000 - 100,000 - 300,000 - 50,000; C2: -400,000 + 20,000 + 70,000 + 2.5.
    EXPECT_EQ(f.bond, 550000 + 3.5);
    EXPECT_EQ(f.debt, -309997.5);
    EXPECT_EQ(f.sum1(), f.bond + f.debt);
    // The transfer after the end date is taken out of both books; the sum does not move.
    ASSERT_EQ(f.books.size(), 4u);
    EXPECT_EQ(f.books[0].balance, 100000 + 12000);
    EXPECT_EQ(f.books[1].balance, -2500);
    EXPECT_EQ(f.bankSum, 112000 - 2500 + 300000 - 70000);
    EXPECT_EQ(f.deal('A').count, 2);
    EXPECT_EQ(f.deal('A').amount, 1000004);  // 1,000,003.5 to the even neighbour
    EXPECT_EQ(f.deal('H').amount, 2);        // 2.5 to 2
    EXPECT_EQ(f.deal('D').amount, -100000);
    EXPECT_EQ(f.maechulBanip(), 900004);  // the return is stored negative and taken off
    EXPECT_EQ(f.deal('E').count, 2);      // 수금 counts deal headers
    EXPECT_EQ(f.income.amount, 12000);
    EXPECT_EQ(f.expense.amount, 2500);
    EXPECT_EQ(f.suipJichul(), 9500);
    // Money rows by book type: notes receivable in 어음, credit card in 카드, book 0 nowhere.
    EXPECT_EQ(f.collection[3].amount, 300000);
    EXPECT_EQ(f.collection[3].count, 1);
    EXPECT_EQ(f.collection[0].count + f.collection[1].count + f.collection[2].count, 0);
    EXPECT_EQ(f.payment[2].amount, 70000);
    EXPECT_EQ(f.incomeByType[0].amount, 12000);
    EXPECT_EQ(f.expenseByType[1].amount, 2500);
    EXPECT_EQ(f.inSum(0), 12000);
    EXPECT_EQ(f.taxSale.amount, 110000);
    EXPECT_EQ(f.taxBuy.count, 1);
    EXPECT_EQ(f.billSale.amount, 7000);
    EXPECT_EQ(f.billBuy.count, 0);
    EXPECT_EQ(f.estimates.count, 1);
    EXPECT_EQ(f.orders.amount, 0);  // 0.5 to 0
}

// Every difference row over a month of its own: the returns, stored negative, come off their
// goods kind; the settlements and discounts, stored positive, come off theirs.
TEST_F(DailyTrialBalanceTest, DifferencesTakeTheReturnsOff) {
    const qint64 c = customer(dm, "C9", 0);
    const std::pair<const char*, double> deals[] = {{"A", 387000}, {"D", -15400}, {"B", 200000},
                                                    {"C", -12000}, {"E", 150000}, {"G", 3000},
                                                    {"F", 90000},  {"H", 1000}};
    for (const auto& [kind, amount] : deals) header(dm, c, "2024-07-05", kind, amount);
    TDailyTrialBalance_f w;
    w.show();
    w.startdate->setDate(QDate(2024, 7, 1));
    w.enddate->setDate(QDate(2024, 7, 31));
    w.ac_view->trigger();
    const std::pair<const char*, const char*> rows[] = {
        {"ced_maechul_banip", "371,600"},  // 387,000 less the 15,400 returned
        {"ced_maeip_banchul", "188,000"},  // 200,000 less the 12,000 sent back
        {"ced_maesum", "187,000"},        {"ced_susum", "60,000"},
        {"ced_sugum_suhal", "147,000"},   {"ced_jibul_jihal", "89,000"}};
    for (const auto& [field, text] : rows)
        EXPECT_EQ(w.field(QString::fromLatin1(field))->text(), QString::fromLatin1(text)) << field;

    books::DailyFigures f;
    books::dailyFigures(*dm->List_Transaction1, "2024-07-01", "2024-07-31", f);
    const TDailyTrialBalance_p_f form(f, {"", "", "", ""}, "2024-07-01", "2024-07-31");
    const QStringList texts = form.document(TDailyTrialBalance_p_f::pageLayout()).pages[0].texts();
    EXPECT_TRUE(texts.contains(QStringLiteral("371,600")));
    EXPECT_TRUE(texts.contains(QStringLiteral("188,000")));
    EXPECT_FALSE(texts.contains(QStringLiteral("402,400")));
}

TEST_F(DailyTrialBalanceTest, EveryBookShownAndSummedAndSlotsCleared) {
    for (int i = 5; i <= 16; ++i)
        book(dm, QStringLiteral("B%1").arg(i, 2, 10, QChar(u'0')), "1", 1);
    TDailyTrialBalance_f w;
    w.show();
    EXPECT_EQ(w.bookName(1)->text(), "1");  // the design captions until 조회
    w.startdate->setDate(QDate(2024, 6, 10));
    w.enddate->setDate(QDate(2024, 6, 15));
    w.ac_view->trigger();
    ASSERT_EQ(w.bookSlots(), 16);
    EXPECT_EQ(w.bookName(16)->text(), "B16 장부");
    EXPECT_EQ(w.field("ced_bank16")->text(), "1");
    EXPECT_EQ(w.field("ced_banksum")->text(), "339,512");
    EXPECT_EQ(w.field("edt_c9")->text(), "2");
    EXPECT_EQ(w.field("ced_maechul_banip")->text(), "900,004");
    EXPECT_EQ(w.field("edt_debt")->text(), "-309,998");

    // Fewer books at the next 조회: the slots beyond are emptied, not left as they were.
    exec({"delete from books where bo_code >= 'B05'"});
    w.ac_view->trigger();
    EXPECT_EQ(w.bookName(5)->text(), "");
    EXPECT_EQ(w.field("ced_bank16")->text(), "0");
    EXPECT_EQ(w.field("ced_banksum")->text(), "339,500");
}

// A shop with four books: after 조회 the window and its print hold four slots, with no unnamed
// slot of 0 after them.
TEST_F(DailyTrialBalanceTest, TheBookSectionHoldsTheShopsBooksOnly) {
    TDailyTrialBalance_f w;
    w.show();
    w.startdate->setDate(QDate(2024, 6, 10));
    w.enddate->setDate(QDate(2024, 6, 15));
    w.ac_view->trigger();
    ASSERT_GE(w.bookSlots(), 4);
    for (int i = 1; i <= w.bookSlots(); ++i) {
        EXPECT_EQ(w.bookName(i)->isHidden(), i > 4) << i;
        EXPECT_EQ(w.field(QStringLiteral("ced_bank%1").arg(i))->isHidden(), i > 4) << i;
    }
    print::PrintedDocument doc;
    recorder.onModal = [&](QDialog* d) {
        if (auto* p = qobject_cast<print::PreviewDialog*>(d)) doc = p->document();
        return 0;
    };
    w.ac_print->trigger();
    recorder.onModal = nullptr;
    ASSERT_GE(doc.pageCount(), 1);
    const print::PrintedPage& page = doc.pages[0];
    const print::DrawOp* books = page.findText(QStringLiteral("⊙ 장부별 잔액"));
    const print::DrawOp* next = page.findText(QStringLiteral("⊙ 입/출금"));
    ASSERT_NE(books, nullptr);
    ASSERT_NE(next, nullptr);
    // What the section prints: four names with their balances, then 합계 and the sum.
    QStringList section;
    for (const print::DrawOp& op : page.ops)
        if (op.kind == print::DrawOp::Kind::Text && !op.text.isEmpty() &&
            op.rect.left() >= books->rect.left() - 0.5 && op.rect.top() > books->rect.top() &&
            op.rect.top() < next->rect.top())
            section << op.text;
    EXPECT_EQ(section.size(), 10) << section.join(u'|').toStdString();
    EXPECT_FALSE(section.contains(QStringLiteral("0"))) << section.join(u'|').toStdString();
    EXPECT_TRUE(section.contains(QStringLiteral("B04 장부")));
}

TEST_F(DailyTrialBalanceTest, PrintedPageCarriesTheFigures) {
    books::DailyFigures f;
    books::dailyFigures(*dm->List_Transaction1, "2024-06-10", "2024-06-15", f);
    const TDailyTrialBalance_p_f form(f, {"B01 장부", "B02 장부", "", ""}, "2024-06-10",
                                      "2024-06-15");
    const print::PrintedDocument doc = form.document(TDailyTrialBalance_p_f::pageLayout());
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList texts = doc.pages[0].texts();
    for (const char* t : {"업무일보", "기간 : 2024-06-10 부터 2024-06-15 까지",
                          "⊙ 거래처 채권/채무", "⊙ 장부별 잔액", "⊙ 입/출금", "900,004", "112,000",
                          "300,000", "-309,998", "B02 장부", "110,000"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;
    EXPECT_EQ(doc.page.orientation(), QPageLayout::Landscape);
}

}  // namespace

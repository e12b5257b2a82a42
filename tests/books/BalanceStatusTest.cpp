// 거래처별 잔액 and 장부별 잔액 driven offscreen: balances at the end date and before the period
// by the balance rules, rows dated on the end date and the day after, the sign filter, closed
// customers, the range pickers, and the book footer identity.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

#include "books/BalanceStatus.h"
#include "books/BooksBalance.h"
#include "books/PresentBalance.h"
#include "books/StatusFixture.h"
#include "common/program/ProgramState.h"
#include "platform/print/PreviewDialog.h"
#include "platform/ui/GridData.h"
#include "platform/ui/GridView.h"
#include "shell/main/main.h"
#include "support/TestData.h"

namespace {

using namespace statusfixture;

class BalanceStatusTest : public testsupport::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        saved = programState().nowdate;
        programState().nowdate = QDateTime(QDate(2024, 3, 31), QTime(9, 0));
    }
    void TearDown() override {
        programState().nowdate = saved;
        DataTest::TearDown();
    }
    template <class W>
    void search(W& w, int filter) {
        w.cmb_jango->setCurrentIndex(filter);
        w.startdate->setDate(QDate(2024, 3, 1));
        w.enddate->setDate(QDate(2024, 3, 31));
        w.ac_view->trigger();
    }
    double footer(const ui::GridData& d, int column) {
        for (int i = 0; i < int(d.footerSummaries().size()); ++i)
            if (d.footerSummaries()[i].column == column &&
                d.footerSummaries()[i].kind == ui::SummaryKind::Sum)
                return d.footerValue(i);
        ADD_FAILURE() << "no sum under column " << column;
        return 0;
    }
    QDateTime saved;
};

TEST_F(BalanceStatusTest, CustomerBalancesAtTheEndAndBeforeThePeriod) {
    const qint64 da = employee(dm, "E1", "김사원");
    const qint64 a = customer(dm, "C100", 10000, da, 5000);
    header(dm, a, "2024-02-20", "A", 1000);    // before the period
    header(dm, a, "2024-03-05", "A", 50000);   // 매출
    header(dm, a, "2024-03-06", "D", -2000);   // 반품입고, stored negative
    header(dm, a, "2024-03-10", "E", 30000);   // 수금
    header(dm, a, "2024-03-31", "G", 500);     // on the end date: in the period
    header(dm, a, "2024-04-01", "A", 99999);   // the day after: in neither
    const qint64 b = customer(dm, "C200", 0);  // no deals, no employee
    customer(dm, "C150", 777, 0, 0, "O");      // closed
    const qint64 c = customer(dm, "C300", 0);
    header(dm, c, "2024-03-02", "B", 100);
    (void)b;

    TPresentBalance_f w;
    w.show();
    EXPECT_EQ(w.StartCode, "C100");
    EXPECT_EQ(w.EndCode, "C300");
    EXPECT_EQ(w.grid().recordCount(), 0);
    search(w, 0);
    const ui::GridData& d = w.grid();
    ASSERT_EQ(d.recordCount(), 3);  // the closed customer never
    EXPECT_EQ(d.text(0, w.cCode), "C100");
    // Present 10,000 + 1,000 + 50,000 - 2,000 - 30,000 - 500 + 99,999; at the end without the
    // day after, before the period without the period's deals.
    EXPECT_EQ(d.number(0, w.cPresent), 28500);
    EXPECT_EQ(d.number(0, w.cLast), 11000);
    EXPECT_EQ(d.number(0, w.cMc), 50000);
    EXPECT_EQ(d.number(0, w.cBi), -2000);
    EXPECT_EQ(d.number(0, w.cSg), 30000);
    EXPECT_EQ(d.number(0, w.cSh), 500);
    EXPECT_EQ(d.number(0, w.cLess), 23500);
    EXPECT_EQ(d.text(0, w.cPerson), "E1 김사원");
    // Without deals 이전잔액 and 현잔액 are the present balance; without employee a blank key.
    EXPECT_EQ(d.number(1, w.cLast), 0);
    EXPECT_EQ(d.number(1, w.cPresent), 0);
    EXPECT_EQ(d.text(1, w.cPerson), " ");
    EXPECT_EQ(d.number(2, w.cPresent), -100);
    EXPECT_EQ(d.number(2, w.cMi), 100);

    search(w, 1);  // exactly 0
    ASSERT_EQ(d.recordCount(), 1);
    EXPECT_EQ(d.text(0, w.cCode), "C200");
    search(w, 3);
    ASSERT_EQ(d.recordCount(), 1);
    EXPECT_EQ(d.text(0, w.cCode), "C300");

    w.ac_GroupPerson->trigger();
    EXPECT_EQ(d.groups(), std::vector<int>{w.cPerson});
}

// The balance windows open on their rows alone: no filter row whose empty cells read as an empty
// first balance.
TEST_F(BalanceStatusTest, TheBalanceWindowsOpenWithoutAFilterRow) {
    customer(dm, "C100", 10000);
    {
        TPresentBalance_f w;
        w.show();
        EXPECT_FALSE(w.cxGrid1->isFilterRowShown());
        search(w, 0);
        EXPECT_FALSE(w.cxGrid1->isFilterRowShown());
        EXPECT_EQ(w.grid().text(0, w.cCode), "C100");
    }
    TBooksBalance_f b;
    b.show();
    EXPECT_FALSE(b.cxGrid1->isFilterRowShown());
}

TEST_F(BalanceStatusTest, HalfWonIsNotZeroAndTheRangeComesFromThePicker) {
    customer(dm, "A1", 0.5);
    customer(dm, "A2", 0);
    customer(dm, "A3", 0);
    TPresentBalance_f w;
    w.show();
    search(w, 1);
    ASSERT_EQ(w.grid().recordCount(), 2);
    EXPECT_EQ(w.grid().text(0, w.cCode), "A2");

    CustomerPick pick;
    pick.cu_code = "A2";
    pick.cu_nick = "A2 상회";
    customerlookup::target("PresentBalanceStart")->applyCustomer(pick);
    EXPECT_EQ(w.grid().recordCount(), 0);
    EXPECT_EQ(w.endcustomer->text(), "A2 상회");
    search(w, 0);
    ASSERT_EQ(w.grid().recordCount(), 1);
    pick.cu_code = "A3";
    customerlookup::target("PresentBalanceEnd")->applyCustomer(pick);
    search(w, 0);
    EXPECT_EQ(w.grid().recordCount(), 2);
    // A start code after the end code: an empty grid, no message.
    w.StartCode = "A3";
    w.EndCode = "A1";
    search(w, 0);
    EXPECT_EQ(w.grid().recordCount(), 0);
    EXPECT_TRUE(recorder.messages.isEmpty());
}

TEST_F(BalanceStatusTest, BookBalancesAndTheFooterIdentity) {
    const qint64 x = book(dm, "B1", "1", 100000);
    const qint64 y = book(dm, "B2", "2", 0);
    const qint64 z = book(dm, "B3", "9", 0);      // a type outside the six
    moneyRow(dm, "2024-03-10", "L", 5000, x, y);  // transfer X -> Y
    moneyRow(dm, "2024-03-10", "K", 5000, y, x);
    moneyRow(dm, "2024-03-11", "G", 700, x);  // a discount moves no book
    moneyRow(dm, "2024-03-12", "E", 20000, x);
    moneyRow(dm, "2024-03-31", "J", 3000, y);   // on the end date
    moneyRow(dm, "2024-04-01", "I", 1000, x);   // the day after
    moneyRow(dm, "2024-02-01", "F", 90000, z);  // before the period

    TBooksBalance_f w;
    w.show();
    search(w, 0);
    const ui::GridData& d = w.grid();
    ASSERT_EQ(d.recordCount(), 3);
    int rx = -1;
    for (int r = 0; r < 3; ++r)
        if (d.text(r, w.cCode) == "B1") rx = r;
    ASSERT_GE(rx, 0);
    EXPECT_EQ(d.text(rx, w.cType), "현금");
    EXPECT_EQ(d.number(rx, w.cIn), 20000);
    EXPECT_EQ(d.number(rx, w.cOut), 5000);
    EXPECT_EQ(d.number(rx, w.cPresent), 115000);
    EXPECT_EQ(d.number(rx, w.cLast), 100000);
    for (int r = 0; r < 3; ++r) {
        if (d.text(r, w.cCode) == "B2") {
            EXPECT_EQ(d.number(r, w.cIn), 5000);
            EXPECT_EQ(d.number(r, w.cPresent), 2000);
        }
        if (d.text(r, w.cCode) == "B3") {
            EXPECT_EQ(d.text(r, w.cType), "");
            EXPECT_EQ(d.number(r, w.cLast), -90000);
        }
    }
    EXPECT_EQ(footer(d, w.cLast) + footer(d, w.cIn) - footer(d, w.cOut), footer(d, w.cPresent));
    EXPECT_EQ(footer(d, w.cPresent), 115000 + 2000 - 90000);

    search(w, 3);  // negative only
    ASSERT_EQ(d.recordCount(), 1);
    EXPECT_EQ(d.text(0, w.cCode), "B3");
    // A start date after the end date: empty period columns, 이전잔액 = 현잔액.
    w.cmb_jango->setCurrentIndex(0);
    w.startdate->setDate(QDate(2024, 4, 2));
    w.enddate->setDate(QDate(2024, 3, 31));
    w.ac_view->trigger();
    for (int r = 0; r < d.recordCount(); ++r) {
        EXPECT_EQ(d.number(r, w.cIn), 0);
        EXPECT_EQ(d.number(r, w.cLast), d.number(r, w.cPresent));
    }
}

// The balances read whole months from the monthly sums and the rows of the months a period only
// touches. Over periods that start or end inside a month, cover months whole, lie in one month,
// run backwards or lie before every row, each customer's and book's figures equal those of its
// rows summed alone by the database's own signs; rows without a date count only in the present.
TEST_F(BalanceStatusTest, BalancesThroughMonthlySumsEqualTheRowsSummedAlone) {
    const qint64 a = customer(dm, "C1", 1000);
    const qint64 b = customer(dm, "C2", -500);
    customer(dm, "C3", 70);
    const struct {
        qint64 cu;
        const char* date;
        const char* kind;
        double amount;
    } headers[] = {
        {a, "2024-01-31", "A", 100},   {a, "2024-02-01", "E", 40},    {a, "2024-02-15", "D", -7},
        {a, "2024-02-29", "A", 1000},  {a, "2024-03-01", "B", 300},   {a, "2024-03-16", "G", 5},
        {a, "2024-04-30", "F", 60},    {a, "2024-05-01", "H", 9},     {a, "2024-12-31", "C", -11},
        {b, "2024-02-10", "A", 20000}, {b, "2024-02-10", "E", 15000}, {b, "2024-03-31", "A", 3},
        {b, "2025-01-01", "B", 800},   {b, "2024-02-20", "X", 5555},
    };
    for (const auto& h : headers) header(dm, h.cu, h.date, h.kind, h.amount);
    exec({QStringLiteral("insert into maechul_sum (cs_date, cs_cu_no, cs_gbcode_first, "
                         "cs_salesum) values (null, %1, 'A', 123)")
              .arg(a)});
    const qint64 x = book(dm, "B1", "1", 5000);
    const qint64 y = book(dm, "B2", "2", 0);
    const struct {
        const char* date;
        const char* kind;
        double won;
        qint64 bo, other;
    } money[] = {
        {"2024-01-31", "E", 100, x, 0}, {"2024-02-01", "I", 40, x, 0},
        {"2024-02-15", "L", 700, x, y}, {"2024-02-15", "K", 700, y, x},
        {"2024-02-29", "J", 30, y, 0},  {"2024-03-01", "F", 900, x, 0},
        {"2024-03-16", "G", 80, x, 0},  {"2024-04-30", "I", 6, y, 0},
        {"2024-05-01", "J", 2, x, 0},   {"2025-01-01", "E", 50000, x, 0},
    };
    for (const auto& m : money) moneyRow(dm, m.date, m.kind, m.won, m.bo, m.other);

    const char* periods[][2] = {
        {"2024-02-01", "2024-02-29"}, {"2024-02-15", "2024-03-16"}, {"2024-01-01", "2024-12-31"},
        {"2024-02-02", "2024-02-28"}, {"2024-03-01", "2024-03-01"}, {"2024-01-31", "2024-05-01"},
        {"2024-04-01", "2024-02-15"}, {"2023-01-01", "2023-12-31"}, {"2024-03-17", "2025-01-01"},
    };
    for (const auto& p : periods) {
        const QString start = QLatin1String(p[0]), end = QLatin1String(p[1]);
        SCOPED_TRACE((start + QStringLiteral(" ~ ") + end).toStdString());
        const db::Params dates{{QStringLiteral("s"), start}, {QStringLiteral("e"), end}};
        QStringList expected, shown;
        for (const db::Row& r : db::rows(
                 *dm->List_Transaction1,
                 QStringLiteral(
                     "select c.cu_code, c.cu_nowwon - coalesce((select sum(customer_move_sign("
                     "cs_gbcode_first) * cs_salesum) from maechul_sum where cs_cu_no = c.cu_no "
                     "and cs_date > :e), 0) as present, coalesce((select sum(customer_move_sign("
                     "cs_gbcode_first) * cs_salesum) from maechul_sum where cs_cu_no = c.cu_no "
                     "and cs_date between :s and :e), 0) as moved, coalesce((select sum("
                     "cs_salesum) from maechul_sum where cs_cu_no = c.cu_no and cs_gbcode_first "
                     "= 'A' and cs_date between :s and :e), 0) as sale from customer c order by "
                     "c.cu_code"),
                 dates))
            expected << QStringLiteral("%1 %2 %3 %4")
                            .arg(r.text("cu_code"))
                            .arg(r.number("present"))
                            .arg(r.number("present") - r.number("moved"))
                            .arg(r.number("sale"));
        for (const books::CustomerBalance& c :
             books::customerBalances(*dm->List_Transaction1, "C1", "C3", start, end))
            shown << QStringLiteral("%1 %2 %3 %4")
                         .arg(c.cu_code)
                         .arg(c.present)
                         .arg(c.last)
                         .arg(c.period('A'));
        EXPECT_EQ(shown, expected);

        expected.clear();
        shown.clear();
        for (const db::Row& r : db::rows(
                 *dm->List_Transaction1,
                 QStringLiteral(
                     "select b.bo_code, b.bo_prbalance - coalesce((select sum(book_move_sign("
                     "su_gbcode_first) * su_won) from sugum where su_bo_no = b.bo_no and su_date "
                     "> :e), 0) as present, coalesce((select sum(su_won) from sugum where "
                     "su_bo_no = b.bo_no and book_move_sign(su_gbcode_first) > 0 and su_date "
                     "between :s and :e), 0) as income, coalesce((select sum(su_won) from sugum "
                     "where su_bo_no = b.bo_no and book_move_sign(su_gbcode_first) < 0 and "
                     "su_date between :s and :e), 0) as expense from books b order by b.bo_code"),
                 dates))
            expected << QStringLiteral("%1 %2 %3 %4 %5")
                            .arg(r.text("bo_code"))
                            .arg(r.number("present"))
                            .arg(r.number("present") - r.number("income") + r.number("expense"))
                            .arg(r.number("income"))
                            .arg(r.number("expense"));
        for (const books::BookBalance& b :
             books::bookBalances(*dm->List_Transaction1, start, end, QStringLiteral("코드순")))
            shown << QStringLiteral("%1 %2 %3 %4 %5")
                         .arg(b.bo_code)
                         .arg(b.present)
                         .arg(b.last)
                         .arg(b.in)
                         .arg(b.out);
        EXPECT_EQ(shown, expected);
    }
}

// A negative 현잔액 is red on screen and on paper, as every other negative balance of the window.
TEST_F(BalanceStatusTest, ANegativePresentBalanceIsRedAsEveryOtherNegativeAmount) {
    Tmain_f main;  // the program's text styles
    programState().permission_report = QStringLiteral("Y");
    const qint64 a = customer(dm, "C300", 0, 0, 50);
    header(dm, a, "2024-03-02", "B", 100);  // 현잔액 -100, 과부족 -150
    const qint64 b = customer(dm, "C400", 0);
    header(dm, b, "2024-03-03", "A", 7);  // 현잔액 7
    TPresentBalance_f w;
    w.show();
    search(w, 0);
    ASSERT_EQ(w.grid().recordCount(), 2);
    const ui::CellStyle* present = w.grid().cellStyle(0, w.cPresent);
    ASSERT_NE(present, nullptr);
    EXPECT_EQ(present->name, QStringLiteral("RedText"));
    print::PrintedDocument doc;
    recorder.onModal = [&](QDialog* d) {
        if (auto* p = qobject_cast<print::PreviewDialog*>(d)) doc = p->document();
        return 0;
    };
    w.ac_print->trigger();
    recorder.onModal = nullptr;
    ASSERT_GE(doc.pageCount(), 1);
    const print::DrawOp* presentCell = doc.pages[0].findText(QStringLiteral("-100"));
    const print::DrawOp* lessCell = doc.pages[0].findText(QStringLiteral("-150"));
    ASSERT_NE(presentCell, nullptr);
    ASSERT_NE(lessCell, nullptr);
    EXPECT_EQ(lessCell->color, main.RedText.textColor);
    EXPECT_EQ(presentCell->color, lessCell->color);
}

}  // namespace

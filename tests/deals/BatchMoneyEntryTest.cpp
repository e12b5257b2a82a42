// The batch entry of collections, payments and discounts: which rows are ticked, what stops a
// save, and what a save writes.

#include "DealFixture.h"
#include "deals/BatchMoneyEntry.h"
#include "platform/db/MemTable.h"

namespace {

using deals::BatchMoneyEntry;

// Tests the batch entry grid from loading through editing to saving against a real database. The
// fixture loads one row per active customer; tests type into cells or choose from lookups, and an
// amount ticks its row. Saving checks the ticked rows first and, if one is faulty, returns its row
// and message without writing. Otherwise it stores a header in maechul_sum and a linked row in
// sugum for each ticked row. Most tests therefore edit, save, and then count or read both tables.
class BatchEntryTest : public dealtest::DealTest {
  protected:
    // The entry of `kind` over C1 (employee D1, book B2) and C2 (no employee, no book).
    std::unique_ptr<BatchMoneyEntry> entry(QChar kind) {
        // The entry works on this grid by reference, so the fixture owns it. Holding it by pointer
        // keeps its address fixed when a later call makes the vector grow.
        grids.push_back(std::make_unique<ui::GridData>());
        auto e = std::make_unique<BatchMoneyEntry>(dm, kind, *grids.back());
        e->load(QStringLiteral("코드순"), QStringLiteral("2024-05-01"));
        return e;
    }
    // Gives -1 when no row has the code, so a caller that indexes with the result relies on the
    // customer being loaded.
    int rowOf(const BatchMoneyEntry& e, const QString& code) {
        for (int r = 0; r < e.grid().recordCount(); ++r)
            if (e.grid().text(r, e.cCucode) == code) return r;
        return -1;
    }
    // Turns a field value into the record's position in the lookup table, which is what
    // chooseLookup takes; -1 means no such record.
    int pick(const db::MemTable* t, const QString& field, const QString& value) {
        for (int i = 0; i < t->recordCount(); ++i)
            if (t->value(i, field).toString() == value) return i;
        return -1;
    }
    // As a fixture member this outlives the entries, which are locals of the test bodies, so no
    // entry is left with a destroyed grid.
    std::vector<std::unique_ptr<ui::GridData>> grids;
    // Counts the headers over all customers, so zero after a save means that none was written for
    // any row.
    int headers() { return count("select count(*) from maechul_sum"); }
};

TEST_F(BatchEntryTest, RowsStartFromTheCustomerWithItsEmployeeAndBook) {
    // The code C0 sorts before C1 and its cu_inout is 'O', so if it were loaded it would take row
    // 0 and make three rows.
    exec(
        {"insert into customer (cu_code, cu_nick, cu_name, cu_gubun, cu_class, cu_won, "
         "cu_nowwon, cu_inout) values ('C0', '휴면상사', '휴면상사', 'M', 'A', 0, 0, 'O')"});
    auto e = entry(u'E');
    const ui::GridData& g = e->grid();
    ASSERT_EQ(g.recordCount(), 2);  // the inactive customer is left out
    const int r1 = rowOf(*e, "C1"), r2 = rowOf(*e, "C2");
    EXPECT_EQ(r1, 0);
    EXPECT_EQ(g.text(r1, e->cDate), "2024-05-01");
    EXPECT_EQ(g.text(r1, e->cDaname), "김담당");
    EXPECT_EQ(int(g.number(r1, e->cDano)), d1);
    EXPECT_EQ(g.text(r1, e->cBoname), "국민은행");
    EXPECT_EQ(int(g.number(r1, e->cBono)), b2);
    // A customer without an employee or a book reads as number 0 in both cells, the value the
    // later checks and the saved row start from.
    EXPECT_EQ(int(g.number(r2, e->cDano)), 0);
    EXPECT_EQ(int(g.number(r2, e->cBono)), 0);
    EXPECT_FALSE(e->isTicked(r1));
    // An amount not yet entered is null and not 0, which lets an untouched row stay unticked.
    EXPECT_TRUE(g.isNull(r1, e->cSum));

    auto d = entry(u'G');
    // A discount row starts with a kind already chosen, so an amount alone is enough to save it.
    EXPECT_EQ(d->grid().text(0, d->cJong), "에누리");
}

// The order preference sorts the rows by code or by name; a Korean word compared as Latin-1
// bytes never matched, and the rows came in whatever order the engine chose.
TEST_F(BatchEntryTest, TheOrderPreferenceSortsByCodeOrByName) {
    // C1 is renamed to sort last by name, and C3 and C0 get the first two names. The two orders
    // then differ in the first and last rows: C0, C1, C2, C3 by code and C3, C0, C2, C1 by name.
    exec({"update customer set cu_nick = '하하상사' where cu_code = 'C1'",
          "insert into customer (cu_code, cu_nick, cu_name, cu_gubun, cu_class, cu_won, "
          "cu_nowwon, cu_inout) values ('C3', '가가상사', '가가상사', 'M', 'A', 0, 0, 'I')",
          "insert into customer (cu_code, cu_nick, cu_name, cu_gubun, cu_class, cu_won, "
          "cu_nowwon, cu_inout) values ('C0', '나나상사', '나나상사', 'M', 'A', 0, 0, 'I')"});
    const struct {
        QString orderby;
        QStringList codes;
    } cases[] = {
        {QStringLiteral("코드순"), {"C0", "C1", "C2", "C3"}},
        {QStringLiteral("제품순"), {"C3", "C0", "C2", "C1"}},
    };
    for (const auto& c : cases)
        for (QChar kind : {QChar(u'E'), QChar(u'G')}) {
            grids.push_back(std::make_unique<ui::GridData>());
            BatchMoneyEntry e(dm, kind, *grids.back());
            e.load(c.orderby, QStringLiteral("2024-05-01"));
            QStringList codes;
            for (int r = 0; r < e.grid().recordCount(); ++r) codes << e.grid().text(r, e.cCucode);
            EXPECT_EQ(codes, c.codes) << c.orderby.toStdString() << " " << kind.toLatin1();
        }
}

TEST_F(BatchEntryTest, TheAmountTicksAndUnticksTheRow) {
    auto e = entry(u'E');
    ui::GridData& g = e->grid();
    struct Step {
        int column;
        QString input;
        bool ticked;
    };
    // The steps build on one another in a single row. An amount ticks it and clearing the amount
    // unticks it; a memo changes nothing either way. A tick set by hand holds through a memo and a
    // new amount, but the last step shows that clearing the amount removes it too.
    const std::vector<Step> steps = {
        {e->cSum, "1,000", true},  {e->cMemo, "메모", true}, {e->cSum, "", false},
        {e->cMemo, "다시", false}, {e->cChoice, "1", true},  {e->cMemo, "손으로", true},
        {e->cSum, "500", true},    {e->cSum, "", false},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        ASSERT_TRUE(g.editCell(0, steps[i].column, steps[i].input).accepted) << i;
        EXPECT_EQ(e->isTicked(0), steps[i].ticked) << "step " << i;
    }
    // All the edits were in row 0, so the other row must not have been ticked along with it.
    EXPECT_FALSE(e->isTicked(1));

    // A date that is none is refused and the cell keeps its date; a typed form is kept as
    // "yyyy-mm-dd".
    const ui::EditResult bad = g.editCell(0, e->cDate, "2024-13-45");
    EXPECT_FALSE(bad.accepted);
    EXPECT_TRUE(bad.message.contains("거래일자")) << bad.message.toStdString();
    EXPECT_EQ(g.text(0, e->cDate), "2024-05-01");
    // 29 February 2024 exists, as 2024 is a leap year, so this also shows that the calendar check
    // does not refuse a valid date.
    ASSERT_TRUE(g.editCell(0, e->cDate, "20240229").accepted);
    EXPECT_EQ(g.text(0, e->cDate), "2024-02-29");
}

TEST_F(BatchEntryTest, EachCheckStopsTheSaveWithItsMessageAndWritesNothing) {
    const QString noDate = "날짜를 선택하지 않은 데이터가 있습니다. 날짜를 선택 하십시오.";
    const QString noBook =
        "결제 장부를 선택하지 않은 데이터가 있습니다. 결제 장부를 선택 하십시오.";
    const QString noKind = "할인종류를 선택하지 않은 데이터가 있습니다. 할인종류 선택 하십시오.";
    const QString noAmount = "금액을 입력하지 않은 데이터가 있습니다. 금액을 입력 하십시오.";
    // A minus amount is no empty one: the clerk is told what is wrong with it.
    const QString minusAmount =
        "금액이 마이너스(-)인 데이터가 있습니다. 금액은 0보다 큰 금액으로 입력 하십시오.";
    // One faulty entry: setUp edits a freshly loaded grid, and row and message are what save must
    // report. Row 0 is C1, which has a default book; row 1 is C2, which has none.
    struct Case {
        const char* name;
        QChar kind;
        std::function<void(BatchMoneyEntry&)> setUp;
        int row;
        QString message;
    };
    const std::vector<Case> cases = {
        {"empty date", u'E',
         [](BatchMoneyEntry& e) {
             // The amount goes in first to tick the row; save looks at ticked rows only, so an
             // empty date alone would stop nothing.
             e.grid().editCell(0, e.cSum, "100");
             e.grid().editCell(0, e.cDate, "");
         },
         0, noDate},
        {"no default book", u'F', [](BatchMoneyEntry& e) { e.grid().editCell(1, e.cSum, "100"); },
         1, noBook},
        {"book cleared", u'E',
         [](BatchMoneyEntry& e) {
             e.grid().editCell(0, e.cSum, "100");
             e.grid().editCell(0, e.cBoname, "");
         },
         0, noBook},
        {"date before book", u'E',
         [](BatchMoneyEntry& e) {
             // Row 1 now lacks both its date and its book. The date message is expected, which
             // fixes the order of the two checks.
             e.grid().editCell(1, e.cSum, "100");
             e.grid().editCell(1, e.cDate, "");
         },
         1, noDate},
        {"empty discount kind", u'H',
         [](BatchMoneyEntry& e) {
             // The list cell cannot be cleared by typing; the check still guards the save.
             e.grid().editCell(1, e.cSum, "100");
             // setText writes the cell directly, past the check that editCell makes on typed
             // words, which is how the row comes to have no kind at all.
             e.grid().setText(1, e.cJong, "");
         },
         1, noKind},
        {"ticked without amount", u'G', [](BatchMoneyEntry& e) { e.setTicked(0, true); }, 0,
         noAmount},
        {"zero amount", u'E', [](BatchMoneyEntry& e) { e.grid().editCell(0, e.cSum, "0"); }, 0,
         noAmount},
        {"negative amount", u'G', [](BatchMoneyEntry& e) { e.grid().editCell(0, e.cSum, "-500"); },
         0, minusAmount},
        {"negative collection", u'E',
         [](BatchMoneyEntry& e) { e.grid().editCell(0, e.cSum, "-1"); }, 0, minusAmount},
        {"first faulty row in data order", u'G',
         [](BatchMoneyEntry& e) {
             // Row 0 is complete and row 1 is not, so save must look through all the rows before
             // it writes: were it to check and store row by row, a header for row 0 would be found
             // below. Row 1 has no book either, yet the amount is what is reported, as a discount
             // needs none.
             e.grid().editCell(0, e.cSum, "100");
             e.grid().editCell(1, e.cSum, "0");
         },
         1, noAmount},
    };
    for (const Case& c : cases) {
        // A fresh entry for each case keeps the edits of one from reaching the next; the tables
        // are still empty, since no case may write.
        auto e = entry(c.kind);
        c.setUp(*e);
        const BatchMoneyEntry::Result r = e->save();
        EXPECT_FALSE(r.saved) << c.name;
        EXPECT_EQ(r.problemRow, c.row) << c.name;
        EXPECT_EQ(r.message, c.message) << c.name;
        EXPECT_EQ(headers(), 0) << c.name;
        EXPECT_EQ(count("select count(*) from sugum"), 0) << c.name;
    }
}

TEST_F(BatchEntryTest, TwoTickedPaymentsGiveTwoHeadersEachWithItsOwnRow) {
    auto e = entry(u'F');
    ui::GridData& g = e->grid();
    const int r1 = rowOf(*e, "C1"), r2 = rowOf(*e, "C2");
    g.editCell(r1, e->cSum, "12,000");
    g.editCell(r1, e->cMemo, "5월분");
    // C2 has no default book, so one must be chosen or the save would stop at the book check.
    ASSERT_TRUE(g.chooseLookup(r2, 1, pick(dm->BooksData1, "m_bocode", "B1")).accepted);
    g.editCell(r2, e->cSum, "3000");
    g.editCell(r2, e->cDate, "2024-04-30");

    const BatchMoneyEntry::Result r = e->save();
    ASSERT_TRUE(r.saved) << r.message.toStdString();
    EXPECT_EQ(r.count, 2);
    EXPECT_EQ(headers(), 2);
    EXPECT_EQ(count("select count(*) from sugum"), 2);
    // The join asks for the header number, the customer and the amount together. Two matches mean
    // that each header has its own row; rows hung on the wrong header would not match.
    EXPECT_EQ(count("select count(*) from maechul_sum s join sugum u on u.su_dno = s.cs_no "
                    "and u.su_cu_no = s.cs_cu_no and u.su_won = s.cs_salesum"),
              2);
    // Counts the headers that break the rule, so the expected number is 0: a payment leaves
    // cs_maech empty and carries its kind letter F.
    EXPECT_EQ(count("select count(*) from maechul_sum where cs_maech <> '' or cs_gbcode_first "
                    "<> 'F'"),
              0);
    // SelectNO is the header number of C2, the second of the two saved rows, and not that of the
    // first.
    EXPECT_EQ(r.SelectNO,
              count(QStringLiteral("select cs_no from maechul_sum where cs_cu_no = %1").arg(c2)));

    // The header keeps the codes and names themselves beside the numbers, and "12,000" as typed is
    // stored as 12000. For a payment cs_detail holds the name of the book.
    const QStringList h1 = testsupport::firstRow(
        dm->Sale_Database1,
        QStringLiteral("select cs_date, cs_da_no, cs_detail, cs_salesum, cs_memo, cs_cucode, "
                       "cs_cunick, cs_dacode, cs_daname from maechul_sum where cs_cu_no = %1")
            .arg(c1));
    EXPECT_EQ(h1, (QStringList{"2024-05-01", QString::number(d1), "국민은행", "12000", "5월분",
                               "C1", "가나상사", "D1", "김담당"}));
    // Without an employee the number is stored as 0. The book is the chosen B1 with its number,
    // code and name, and su_gbcode_last, which carries the kind of a discount, stays empty for a
    // payment.
    const QStringList s2 = testsupport::firstRow(
        dm->Sale_Database1,
        QStringLiteral("select su_date, su_da_no, su_won, su_gbcode_first, su_gmcode, su_bo_no, "
                       "su_bocode, su_boname, su_gbcode_last from sugum where su_cu_no = %1")
            .arg(c2));
    EXPECT_EQ(s2, (QStringList{"2024-04-30", "0", "3000", "F", "3", QString::number(b1), "B1",
                               "현금", ""}));
}

TEST_F(BatchEntryTest, DiscountsCarryTheirKindCode) {
    struct Case {
        QChar kind;
        QString jong;
        QString code;  // empty: null
        QString gmcode;
    };
    // The word decides su_gbcode_last and the entry's letter decides su_gmcode: 에누리 and 지원금 differ
    // in the first, 1 and 3, yet both give 4 in the second because both are entered under G.
    const std::vector<Case> cases = {
        {u'G', "에누리", "1", "4"},
        {u'H', "장려금", "2", "2"},
        {u'G', "지원금", "3", "4"},
    };
    for (const Case& c : cases) {
        // Removes the header of the case before, so the join and the count below see this case
        // alone.
        exec({"delete from maechul_sum"});
        auto e = entry(c.kind);
        e->grid().editCell(0, e->cJong, c.jong);
        e->grid().editCell(0, e->cSum, "700");
        ASSERT_TRUE(e->save().saved) << c.jong.toStdString();
        const QStringList got = testsupport::firstRow(
            dm->Sale_Database1,
            "select s.cs_detail, s.cs_gbcode_first, u.su_gbcode_first, u.su_gmcode, "
            "coalesce(u.su_gbcode_last, ''), u.su_bo_no, u.su_won from maechul_sum s join sugum "
            "u on u.su_dno = s.cs_no");
        // The empty string before the amount is su_bo_no: a discount is saved without a book,
        // although C1 has a default one.
        EXPECT_EQ(got, (QStringList{c.jong, QString(c.kind), QString(c.kind), c.gmcode, c.code, "",
                                    "700"}))
            << c.jong.toStdString();
        EXPECT_EQ(headers(), 1);
    }
}

// The kind cell takes the three words only; another word is refused and the row keeps its kind.
TEST_F(BatchEntryTest, ADiscountKindOutsideTheThreeIsRefusedInTheCell) {
    auto e = entry(u'H');
    ui::GridData& g = e->grid();
    EXPECT_FALSE(g.editCell(0, e->cJong, "특별할인").accepted);
    EXPECT_EQ(g.text(0, e->cJong), "에누리");
    EXPECT_TRUE(g.editCell(0, e->cJong, "지원금").accepted);
    // The refused word must not have spoilt the row: the kind accepted after it is the one saved,
    // as code 3.
    g.editCell(0, e->cSum, "700");
    ASSERT_TRUE(e->save().saved);
    EXPECT_EQ(scalar("select su_gbcode_last from sugum"), "3");
}

TEST_F(BatchEntryTest, AFailedSaveStoresNothingAndKeepsTheRows) {
    // This constraint lets the engine refuse an amount of 13, which passes all the entry's own
    // checks, so the failure comes during the writing and not before it.
    exec({"alter table sugum add constraint batch_test_won check (su_won <> 13)"});
    auto e = entry(u'E');
    ui::GridData& g = e->grid();
    g.editCell(0, e->cSum, "100");
    // C2 gets a book so that the save passes the book check and reaches the database.
    ASSERT_TRUE(g.chooseLookup(1, 1, pick(dm->BooksData1, "m_bocode", "B1")).accepted);
    g.editCell(1, e->cSum, "13");

    const BatchMoneyEntry::Result r = e->save();
    EXPECT_FALSE(r.saved);
    EXPECT_TRUE(r.message.startsWith("일괄 저장을 하지 못했습니다.")) << r.message.toStdString();
    // The row with 100 is valid by itself, so zero headers means the two rows are stored together
    // or not at all.
    EXPECT_EQ(headers(), 0);
    EXPECT_EQ(count("select count(*) from sugum"), 0);
    // Ticks and amounts stay after the failure, so the clerk can mend one cell and save again
    // without typing the rest.
    EXPECT_TRUE(e->isTicked(0));
    EXPECT_TRUE(e->isTicked(1));
    EXPECT_EQ(g.number(1, e->cSum), 13);

    // Mended, the same rows save.
    g.editCell(1, e->cSum, "14");
    EXPECT_TRUE(e->save().saved);
    // Exactly two after the second save: the failed one left no header behind that would make it
    // three.
    EXPECT_EQ(headers(), 2);
}

TEST_F(BatchEntryTest, NoTickedRowWritesNothing) {
    auto e = entry(u'H');
    // A memo does not tick a row, so save finds nothing to do. That counts as a success with a
    // count of 0, and not as a problem row.
    e->grid().editCell(0, e->cMemo, "적기만");
    const BatchMoneyEntry::Result r = e->save();
    EXPECT_TRUE(r.saved);
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(headers(), 0);
}

}  // namespace

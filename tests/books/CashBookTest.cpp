// The cash book's rows, balances, totals and delete scopes, and the cash-book entry's lines to
// rows, store and reload, against a real data file.

#include <gtest/gtest.h>

#include <QDate>

#include "books/BookStore.h"
#include "books/CashBookRows.h"
#include "books/CashEntry.h"
#include "common/balance/BalanceRules.h"
#include "platform/db/Rows.h"
#include "support/OtherClerk.h"
#include "support/TestData.h"

namespace {

using namespace books;
using money::Won;
using testsupport::DataTest;

MoneyRow money(const char* date, const char* kind, double won, int bo = 1, int write = 1) {
    MoneyRow m;
    m.date = date;
    m.kind = kind;
    m.won = won;
    m.bo_no = bo;
    m.write_no = write;
    return m;
}

TEST(CashBookRowsTest, EachKindReadsItsColumnsAndWhetherItMayBeChangedHere) {
    MoneyRow e = money("2011-01-01", "E", 10);
    e.gwamok = "수금";
    e.cunick = "가나상사";
    MoneyRow k = money("2011-01-01", "K", 30, 2, 1);
    k.lbotype = "6";
    k.lboname = "어음장";
    MoneyRow l = money("2011-01-01", "L", 40, 1, 1);
    l.lbotype = "2";
    l.lboname = "국민은행";
    const struct {
        MoneyRow row;
        const char* item;
        const char* link;
        std::optional<double> income, expense;
        const char* enable;
    } cases[] = {
        {e, "수금", "가나상사", 10, std::nullopt, "N"},
        {money("2011-01-01", "F", 20), "", "", std::nullopt, 20, "N"},
        {money("2011-01-01", "I", 5), "", "", 5, std::nullopt, "Y"},
        {money("2011-01-01", "J", 6), "", "", std::nullopt, 6, "Y"},
        {k, "지불어음", "어음장", 30, std::nullopt, "N"},  // written from the other book
        {l, "통장", "국민은행", std::nullopt, 40, "Y"},
        {money("2011-01-01", "G", 7), "", "", std::nullopt, std::nullopt, ""},
        {money("2011-01-01", "A", 7), "", "", std::nullopt, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        const CashRow r = contentOf(c.row);
        EXPECT_EQ(r.item, c.item) << c.row.kind.toStdString();
        EXPECT_EQ(r.link, c.link) << c.row.kind.toStdString();
        EXPECT_EQ(r.income, c.income) << c.row.kind.toStdString();
        EXPECT_EQ(r.expense, c.expense) << c.row.kind.toStdString();
        EXPECT_EQ(r.enable, c.enable) << c.row.kind.toStdString();
    }
    EXPECT_EQ(deleteScopeOf(contentOf(money("2011-01-01", "I", 1))), DeleteScope::Row);
    EXPECT_EQ(deleteScopeOf(contentOf(l)), DeleteScope::EntryTransfers);
    EXPECT_EQ(deleteScopeOf(contentOf(k)), DeleteScope::None);
    EXPECT_EQ(deleteScopeOf(contentOf(e)), DeleteScope::None);
}

TEST(CashBookRowsTest, CellsLookByKindAndWhereTheRowWasWritten) {
    using C = CashColumn;
    using L = CashLook;
    CashRow e = contentOf(money("2011-01-01", "E", 10));
    CashRow f = contentOf(money("2011-01-01", "F", 10));
    CashRow j = contentOf(money("2011-01-01", "J", 10));
    j.balance = -1;
    const CashRow kElsewhere = contentOf(money("2011-01-01", "K", 10, 2, 1));
    const CashRow lHere = contentOf(money("2011-01-01", "L", 10, 1, 1));
    const struct {
        const char* what;
        const CashRow& row;
        C column;
        L look;
    } cases[] = {
        {"collection item", e, C::Item, L::Blue},
        {"payment item", f, C::Item, L::Red},
        {"expense item", j, C::Item, L::Black},
        {"collection memo", e, C::Memo, L::ZeroNo},
        {"payment link", f, C::Link, L::ZeroNo},
        {"other book's transfer memo", kElsewhere, C::Memo, L::ZeroNo},
        {"own transfer link", lHere, C::Link, L::None},
        {"own expense memo", j, C::Memo, L::None},
        {"income", e, C::Income, L::Blue},
        {"expense", f, C::Expense, L::Red},
        {"balance below zero", j, C::Balance, L::Red},
        {"balance zero", e, C::Balance, L::Black},
        {"date", e, C::Other, L::None},
    };
    for (const auto& c : cases) EXPECT_EQ(cashCellLook(c.column, c.row), c.look) << c.what;
}

TEST(CashBookRowsTest, TotalsCountShownRowsAgainstTheWorkingDate) {
    const std::vector<CashRow> rows = walkBack(
        {money("2010-12-31", "I", 1), money("2011-01-05", "I", 30), money("2011-01-10", "J", 20),
         money("2011-01-10", "K", 4), money("2011-01-10", "G", 99)},
        0);
    const struct {
        const char* today;
        double income[4], expense[4];
    } cases[] = {
        {"2011-01-10", {4, 34, 34, 35}, {20, 20, 20, 20}},
        {"2011-02-01", {0, 0, 34, 35}, {0, 0, 20, 20}},  // today's rows are outside the period
        {"2010-12-31", {1, 1, 1, 35}, {0, 0, 0, 20}},
    };
    for (const auto& c : cases) {
        const CashTotals t = totalsOf(rows, c.today);
        for (int i = 0; i < 4; ++i) {
            EXPECT_DOUBLE_EQ(t.income[i], c.income[i]) << c.today << " " << i;
            EXPECT_DOUBLE_EQ(t.expense[i], c.expense[i]) << c.today << " " << i;
        }
    }
}

class CashBookTest : public DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        BookStore store(dm);
        BookRow a;
        a.code = "0001";
        a.name = "현금";
        a.type = "1";
        a.bgbalance = 100000;
        bookA = {store.insert(a), "0001", "현금", "현금"};
        BookRow b = a;
        b.code = "0002";
        b.name = "국민은행";
        b.type = "2";
        b.bgbalance = 0;
        bookB = {store.insert(b), "0002", "국민은행", "통장"};
        exec({"insert into acount (ac_code, ac_gwamok, ac_won) values ('0101', '식대', 3000)",
              "insert into acount (ac_code, ac_gwamok, ac_won) values ('0102', '임대료', 0)"});
        meal = scalar("select ac_no from acount where ac_code = '0101'").toInt();
        rent = scalar("select ac_no from acount where ac_code = '0102'").toInt();
    }
    double balanceOf(const WorkingBook& b) {
        return scalar(QString("select bo_prbalance from books where bo_no = %1").arg(b.no))
            .toDouble();
    }
    EntryLine item(int ac, const char* name, qint64 won, const char* memo = "") {
        return {LineKind::Item, name, "", ac, "", Won(won), memo};
    }
    EntryLine transfer(const WorkingBook& to, qint64 won) {
        return {LineKind::Transfer, to.typeName, to.name, to.no, to.code, Won(won), "이체"};
    }
    WorkingBook bookA, bookB;
    int meal = 0, rent = 0;
};

TEST_F(CashBookTest, RowsWalkBackFromTheBalanceAtThePeriodsEnd) {
    CashEntryStore entries(dm);
    entries.store(0, Direction::Income, "2010-12-20", bookA, {item(meal, "식대", 5000)});
    entries.store(0, Direction::Income, "2011-01-05", bookA, {item(meal, "식대", 30000)});
    entries.store(0, Direction::Expense, "2011-01-10", bookA, {item(rent, "임대료", 20000)});
    exec({QString("insert into sugum (su_date, su_won, su_gbcode_first, su_gbcode_last, su_bo_no, "
                  "su_cunick, "
                  "su_gmcode) values ('2011-01-10', 1000, 'E', '1', %1, '가나상사', 1)")
              .arg(bookA.no)});
    entries.store(0, Direction::Expense, "2011-02-01", bookA, {transfer(bookB, 50000)});
    EXPECT_DOUBLE_EQ(balanceOf(bookA), 66000);

    const std::vector<CashRow> rows = CashBook(dm).rows(bookA.no, "2011-01-01", "2011-01-31");
    ASSERT_EQ(rows.size(), 3u);
    const struct {
        const char* date;
        const char* item;
        double balance;
    } expected[] = {{"2011-01-05", "식대", 135000},
                    {"2011-01-10", "임대료", 115000},
                    {"2011-01-10", "수금", 116000}};
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].row.date, expected[i].date);
        EXPECT_EQ(rows[i].item, expected[i].item);
        EXPECT_DOUBLE_EQ(rows[i].balance, expected[i].balance) << i;
    }
    // every row of the book: the first row's balance is the opening one plus its own movement
    const std::vector<CashRow> all = CashBook(dm).rows(bookA.no, "0000-01-01", "9999-12-31");
    ASSERT_EQ(all.size(), 5u);
    EXPECT_DOUBLE_EQ(all.front().balance, 105000);
    EXPECT_DOUBLE_EQ(all.back().balance, 66000);
    // the receiving book sees the transfer, written elsewhere
    const std::vector<CashRow> inB = CashBook(dm).rows(bookB.no, "0000-01-01", "9999-12-31");
    ASSERT_EQ(inB.size(), 1u);
    EXPECT_EQ(inB[0].item, "현금");
    EXPECT_EQ(inB[0].link, "현금");
    EXPECT_EQ(inB[0].enable, "N");
    EXPECT_DOUBLE_EQ(inB[0].balance, 50000);
}

// The items are read once and matched to the rows by number: each row reads the name the join of
// its item gives, an item number that names no item and a row without one read nothing.
TEST_F(CashBookTest, EachRowReadsItsItemsNameAsTheJoinGivesIt) {
    const struct {
        const char* date;
        const char* kind;
        QString item;  // su_gmcode as SQL
    } rows[] = {
        {"2011-03-01", "I", QString::number(meal)},
        {"2011-03-02", "J", QString::number(rent)},
        {"2011-03-03", "I", "9999"},
        {"2011-03-04", "J", "null"},
        {"2011-03-05", "E", QString::number(meal)},
    };
    for (const auto& r : rows)
        exec({QString("insert into sugum (su_date, su_won, su_gbcode_first, su_gbcode_last, "
                      "su_bo_no, su_gmcode) values ('%1', 100, '%2', '1', %3, %4)")
                  .arg(r.date, r.kind)
                  .arg(bookA.no)
                  .arg(r.item)});
    QStringList joined;
    for (const db::Row& r : db::rows(
             *dm->List_Transaction1,
             QString(
                 "select a.ac_gwamok from sugum s left join acount a on (s.su_gmcode = a.ac_no) "
                 "where s.su_bo_no = %1 order by s.su_date, s.su_no")
                 .arg(bookA.no)))
        joined << r.text("ac_gwamok").trimmed();
    QStringList read;
    for (const CashRow& r : CashBook(dm).rows(bookA.no, "2011-03-01", "2011-03-31"))
        read << r.row.gwamok;
    EXPECT_EQ(read, joined);
    EXPECT_EQ(read, (QStringList{"식대", "임대료", "", "", "식대"}));
}

// Rows of both books over five months, in an order their numbers do not follow, with every
// kind the book holds: the rows of a period read with balances walked forward from before it are
// those walked back from its end, and the totals the database sums are those of the rows.
TEST_F(CashBookTest, BalancesAndTotalsOfAnyPeriodAreThoseOfItsRows) {
    const char* kinds[] = {"I", "J", "E", "F", "K", "L", "G"};
    QStringList inserts;
    for (int i = 0; i < 140; ++i) {
        const QDate d = QDate(2010, 11, 1).addDays((i * 37) % 140);
        const bool other = i % 11 == 0;  // a row of the other book, counted nowhere here
        inserts << QString(
                       "insert into sugum (su_date, su_won, su_gbcode_first, su_bo_no, "
                       "su_write_no) values ('%1', %2, '%3', %4, %5)")
                       .arg(d.toString(Qt::ISODate))
                       .arg(1000 + i * 10)
                       .arg(kinds[i % 7])
                       .arg(other ? bookB.no : bookA.no)
                       .arg(i % 3 == 0 ? bookB.no : bookA.no);
    }
    exec(inserts);
    const struct {
        const char *start, *end, *today;
    } cases[] = {
        {"2011-01-01", "2011-12-31", "2011-02-15"},  // whole months, the sums alone
        {"2010-12-10", "2011-02-20", "2011-02-20"},  // parts of months at both ends, two years
        {"2011-01-05", "2011-01-25", "2011-01-05"},  // inside one month
        {"2010-11-15", "2011-03-31", "2010-12-31"},  // today the last day of a year
        {"2011-02-01", "2011-02-28", "2012-01-01"},  // today outside the period
        {"0000-01-01", "9999-12-31", "2011-03-01"},  // 모두
        {"2011-03-01", "2011-02-01", "2011-02-15"},  // start after end: nothing
    };
    CashBook book(dm);
    for (const auto& c : cases) {
        const std::vector<CashRow> rows = book.rows(bookA.no, c.start, c.end);
        std::vector<MoneyRow> read;
        for (const CashRow& r : rows) read.push_back(r.row);
        const std::vector<CashRow> walked = walkBack(
            read, balance::valueAt(*dm->List_Transaction1, balance::Value::Book, bookA.no, c.end));
        ASSERT_EQ(rows.size(), walked.size());
        for (size_t i = 0; i < rows.size(); ++i)
            ASSERT_DOUBLE_EQ(rows[i].balance, walked[i].balance) << c.start << " row " << i;
        const CashTotals expected = totalsOf(rows, c.today);
        const CashTotals summed = book.totals(bookA.no, c.start, c.end, c.today);
        for (int i = 0; i < 4; ++i) {
            EXPECT_DOUBLE_EQ(summed.income[i], expected.income[i]) << c.start << " " << i;
            EXPECT_DOUBLE_EQ(summed.expense[i], expected.expense[i]) << c.start << " " << i;
        }
    }
    // not all nothing: the whole year has rows both ways
    const CashTotals year = book.totals(bookA.no, "2011-01-01", "2011-12-31", "2011-02-15");
    EXPECT_GT(year.income[3], 0);
    EXPECT_GT(year.expense[3], 0);
    EXPECT_DOUBLE_EQ(year.income[2], year.income[3]);
}

TEST_F(CashBookTest, LinesBecomeRowsByTheTable) {
    const std::vector<EntryRow> rows =
        rowsOf(Direction::Expense, "2026-03-05", bookA,
               {item(meal, "식대", 3000, "점심"), transfer(bookB, 50000)}, 7);
    ASSERT_EQ(rows.size(), 3u);
    const EntryRow expected[] = {
        {"2026-03-05", Won(3000), "J", "점심", meal, bookA.no, "0001", "현금", 0, "", "",
         std::nullopt, 7, bookA.no},
        {"2026-03-05", Won(50000), "L", "이체", 0, bookA.no, "0001", "현금", bookB.no, "0002",
         "국민은행", QString("2"), 7, bookA.no},
        {"2026-03-05", Won(50000), "K", "이체", 0, bookB.no, "0002", "국민은행", bookA.no, "0001",
         "현금", QString("1"), 7, bookA.no},
    };
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_TRUE(rows[i] == expected[i]) << i;
    // income: item rows are I, a transfer would be K then L
    const auto income = rowsOf(Direction::Income, "2026-03-05", bookA,
                               {item(meal, "식대", 1), transfer(bookB, 2)}, 1);
    EXPECT_EQ(income[0].kind, "I");
    EXPECT_EQ(income[1].kind, "K");
    EXPECT_EQ(income[2].kind, "L");
    // a memo beyond 100 bytes is cut at a whole syllable
    EntryLine longMemo = item(meal, "식대", 1, "");
    longMemo.jukyo = QString(51, QChar(u'가'));
    EXPECT_EQ(rowsOf(Direction::Expense, "2026-03-05", bookA, {longMemo}, 1)[0].jukyo,
              QString(50, QChar(u'가')));
}

TEST_F(CashBookTest, AnEntrySavedThenReopenedGivesTheSameLinesAndMovesBothBooks) {
    CashEntryStore entries(dm);
    const std::vector<EntryLine> lines = {item(meal, "식대", 3000, "점심"),
                                          item(rent, "임대료", 500000), transfer(bookB, 50000)};
    const int key = entries.store(0, Direction::Expense, "2026-03-05", bookA, lines);
    EXPECT_NE(key, 0);
    EXPECT_EQ(scalar(QString("select count(*) from sugum where su_skey = %1").arg(key)), "4");
    EXPECT_DOUBLE_EQ(balanceOf(bookA), 100000 - 3000 - 500000 - 50000);
    EXPECT_DOUBLE_EQ(balanceOf(bookB), 50000);

    const auto loaded = entries.load(key);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->date, "2026-03-05");
    EXPECT_EQ(loaded->direction, Direction::Expense);
    EXPECT_EQ(loaded->lines, lines);

    // rewritten under a new key; the last line a transfer keeps it an expense entry
    std::vector<EntryLine> changed = loaded->lines;
    changed.erase(changed.begin());
    const int key2 =
        entries.store(key, loaded->direction, "2026-03-06", bookA, changed, loaded->stamp);
    EXPECT_NE(key2, key);
    EXPECT_EQ(scalar(QString("select count(*) from sugum where su_skey = %1").arg(key)), "0");
    EXPECT_EQ(entries.load(key2)->direction, Direction::Expense);
    EXPECT_EQ(entries.load(key2)->lines, changed);
    EXPECT_DOUBLE_EQ(balanceOf(bookA), 100000 - 500000 - 50000);

    // all lines removed: every row of the entry goes, in both books
    EXPECT_EQ(
        entries.store(key2, Direction::Expense, "2026-03-06", bookA, {}, entries.load(key2)->stamp),
        0);
    EXPECT_EQ(scalar("select count(*) from sugum"), "0");
    EXPECT_DOUBLE_EQ(balanceOf(bookA), 100000);
    EXPECT_DOUBLE_EQ(balanceOf(bookB), 0);
}

TEST_F(CashBookTest, RefusalsAreWordedAndNothingIsHalfSaved) {
    EXPECT_EQ(
        lineRefusal(Direction::Expense, bookA.no, transfer(bookA, 1)),
        QString(
            "작업장부와 관련장부가 같습니다. 서로 다른 장부를 선택하여 금전이동을 진행하시오."));
    EXPECT_EQ(lineRefusal(Direction::Income, bookA.no, transfer(bookB, 1)),
              QString("[수입]에서는 금전 이동이 되지 않습니다.\n금전출납장의 [지출]을 선택하여 "
                      "작업을 진행하십시오."));
    EXPECT_FALSE(lineRefusal(Direction::Expense, bookA.no, transfer(bookB, 1)));
    EXPECT_FALSE(lineRefusal(Direction::Income, bookA.no, item(meal, "식대", 1)));
    // a typed word that names no chosen item or book, even before the working book is chosen
    EntryLine typedLink = transfer(bookB, 1);
    typedLink.acbono = 0;
    for (int working : {bookA.no, 0}) {
        EXPECT_EQ(lineRefusal(Direction::Expense, working, item(0, "식비", 1)),
                  QString("항목이 선택되지 않았습니다. 항목을 선택하십시오."));
        EXPECT_EQ(lineRefusal(Direction::Expense, working, typedLink),
                  QString("관련장부가 선택되지 않았습니다. 관련장부를 선택하십시오."));
    }

    CashEntryStore entries(dm);
    const int key =
        entries.store(0, Direction::Expense, "2026-03-05", bookA, {item(meal, "식대", 3000)});
    EntryLine noBook = transfer(bookB, 10);
    noBook.acbono = 0;
    try {
        entries.store(key, Direction::Expense, "2026-03-05", bookA,
                      {item(meal, "식대", 3000), noBook});
        FAIL() << "a transfer to no book was saved";
    } catch (const EntryError& e) {
        EXPECT_EQ(e.message(),
                  "2번째 줄에 관련장부가 선택되지 않았습니다. 관련장부를 선택하십시오.");
    }
    EXPECT_THROW(entries.store(key, Direction::Expense, "2026-03-05", bookA, {item(0, "", 5)}),
                 EntryError);
    // the old entry stands untouched
    EXPECT_EQ(scalar(QString("select count(*) from sugum where su_skey = %1").arg(key)), "1");
    EXPECT_DOUBLE_EQ(balanceOf(bookA), 97000);
}

TEST_F(CashBookTest, DeleteScopes) {
    CashEntryStore entries(dm);
    const int key = entries.store(0, Direction::Expense, "2026-03-05", bookA,
                                  {item(meal, "식대", 3000), item(rent, "임대료", 1000),
                                   transfer(bookB, 200), transfer(bookB, 50)});
    CashBook book(dm);
    std::vector<CashRow> rows = book.rows(bookA.no, "2026-01-01", "2026-12-31");
    ASSERT_EQ(rows.size(), 4u);
    // an income or expense row goes alone; its entry key stays on the others
    EXPECT_EQ(book.remove(rows[0]), 1);
    EXPECT_EQ(scalar(QString("select count(*) from sugum where su_skey = %1").arg(key)), "5");
    // one transfer takes every transfer of the entry, both sides
    EXPECT_EQ(book.transferRowsOfEntry(key), 4);
    EXPECT_EQ(book.remove(rows[2]), 4);
    EXPECT_EQ(scalar(QString("select count(*) from sugum where su_skey = %1").arg(key)), "1");
    EXPECT_DOUBLE_EQ(balanceOf(bookA), 99000);
    EXPECT_DOUBLE_EQ(balanceOf(bookB), 0);
    // the receiving side cannot be deleted from its own book
    entries.store(0, Direction::Expense, "2026-03-05", bookA, {transfer(bookB, 7)});
    const std::vector<CashRow> inB = book.rows(bookB.no, "2026-01-01", "2026-12-31");
    ASSERT_EQ(inB.size(), 1u);
    EXPECT_EQ(book.remove(inB[0]), 0);
    EXPECT_DOUBLE_EQ(balanceOf(bookB), 7);
}

// Another clerk re-dates a row between two pages of the list, or before the totals of a list not
// read whole are summed: the list and its totals stay those of the moment its first page was
// read, every row once, each balance the one before plus its movement, the totals the rows' sums.
TEST_F(CashBookTest, ARowReDatedBetweenPagesIsListedOnceAsItStood) {
    const char* dates[] = {"2011-01-01", "2011-01-02", "2011-01-03",
                           "2011-01-04", "2011-01-05", "2011-01-06"};
    std::vector<int> nos;
    for (int i = 0; i < 6; ++i) {
        exec({QString("insert into sugum (su_date, su_won, su_gbcode_first, su_gbcode_last, "
                      "su_bo_no, su_write_no) values ('%1', %2, '%3', '1', %4, %4)")
                  .arg(dates[i])
                  .arg(1000 * (i + 1))
                  .arg(i % 2 ? "J" : "I")
                  .arg(bookA.no)});
        nos.push_back(scalar("select max(su_no) from sugum").toInt());
    }
    const QString start = "2011-01-01", end = "2011-01-31", today = "2011-01-03";
    const struct {
        const char* what;
        int row;  // of nos
        const char* to;
    } cases[] = {
        {"read on the first page, moved onto a later one", 0, "2011-01-05"},
        {"not read yet, moved before the page read", 5, "2010-12-31"},
        {"not read yet, moved onto the page read", 4, "2011-01-01"},
        {"not read yet, moved out of the period", 3, "2011-02-10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<CashRow> before = CashBook(dm).rows(bookA.no, start, end);
        const CashTotals beforeTotals = totalsOf(before, today);
        CashBookPager pager(dm, bookA.no, start, end, 2);
        std::vector<CashRow> rows;
        pager.next(rows);
        ASSERT_FALSE(pager.atEnd());
        testsupport::otherClerkSaves(dataFile(), {QString("update sugum set su_date = '%1' where "
                                                          "su_no = %2")
                                                      .arg(c.to)
                                                      .arg(nos[size_t(c.row)])});
        const CashTotals totals = pager.totals(today);
        while (!pager.atEnd()) pager.next(rows);
        ASSERT_EQ(rows.size(), before.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].row.no, before[i].row.no) << i;
            EXPECT_DOUBLE_EQ(rows[i].balance, before[i].balance) << i;
        }
        for (int i = 0; i < 4; ++i) {
            EXPECT_DOUBLE_EQ(totals.income[i], beforeTotals.income[i]) << i;
            EXPECT_DOUBLE_EQ(totals.expense[i], beforeTotals.expense[i]) << i;
        }
        exec({QString("update sugum set su_date = '%1' where su_no = %2")
                  .arg(dates[c.row])
                  .arg(nos[size_t(c.row)])});
    }
}

// A list part read when the link broke: another window's first read after the break reads on the
// attachment made anew, as it would without the list; the list itself is not read on at another
// moment, neither at its next page nor later, and says so in Korean.
TEST_F(CashBookTest, AListCutByABreakIsNotReadOnAtAnotherMoment) {
    for (int i = 0; i < 5; ++i)
        exec({QString("insert into sugum (su_date, su_won, su_gbcode_first, su_gbcode_last, "
                      "su_bo_no, su_write_no) values ('2011-01-0%1', 100, 'I', '1', %2, %2)")
                  .arg(i + 1)
                  .arg(bookA.no)});
    CashBookPager pager(dm, bookA.no, "2011-01-01", "2011-01-31", 2);
    std::vector<CashRow> rows;
    pager.next(rows);
    ASSERT_FALSE(pager.atEnd());
    testsupport::breakLink(dataFile());
    EXPECT_EQ(
        db::scalar<int>(*dm->List_Transaction1,
                        QString("select count(*) from sugum where su_bo_no = %1").arg(bookA.no)),
        5);
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        try {
            pager.next(rows);
            ADD_FAILURE() << "read on at another moment";
        } catch (const db::DbError& e) {
            if (attempt == 1) {
                EXPECT_EQ(e.kind(), db::DbError::Kind::ConnectionLost);
                EXPECT_TRUE(e.message().contains(QStringLiteral("다시 조회하십시오")));
            }
        }
    }
    EXPECT_EQ(rows.size(), 2u);
}

}  // namespace

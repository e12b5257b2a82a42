// The customer ledger without its window, on a real data file: the balance after each header, the
// period and its totals, the customer list and its searches, the delete of a header with its
// group, and the customer save of the panel.

#include <gtest/gtest.h>

#include "LedgerFixture.h"
#include "common/program/ProgramState.h"
#include "deals/CustomerLedger.h"
#include "deals/DealStore.h"
#include "deals/LedgerCustomer.h"
#include "deals/LedgerSelection.h"

namespace {

using namespace deals;

// Writes customers, headers and their lines to a database, puts them through the ledger's reading,
// deleting and saving code, and compares the outcome with figures worked out by hand. Many checks
// then look at the tables with plain SQL, so that a result object alone is not taken as proof.
// Writing or deleting a header also moves the customer's present balance, so the order and sums of
// the setup calls are part of the expected values. Rights and the logged-in employee are set in
// the shared program state, which the code under test reads at each call.
class LedgerTest : public ledgertest::LedgerData {
  protected:
    // Puts date, kind and balance in one string per header, so a single comparison covers order
    // and values. QString::number keeps six significant digits by default: 110000 prints in full,
    // but 1000000 would print as 1e+06, so balances in the cases have to stay below that.
    static QStringList balances(const std::vector<LedgerHeader>& hs) {
        QStringList l;
        for (const LedgerHeader& h : hs)
            l << h.date + " " + h.kind + " " + QString::number(h.balance);
        return l;
    }
};

// The newest header read gets the present balance, and each older one gets the balance that is
// left when the movements after it are undone. In the first case the present balance is 60000 +
// 50000 - 30000 + 20000 = 100000; undoing the last sale gives 80000, and undoing the collection
// gives 110000.
TEST_F(LedgerTest, BalanceAfterEachHeaderWalksBackFromThePresentBalance) {
    struct H {
        const char* date;
        const char* kind;
        double sum;
    };
    struct Case {
        const char* what;
        double won;  // opening balance; the triggers move the present one by the headers
        std::vector<H> headers;  // in the order they are written (cs_no order)
        const char* start;
        const char* end;
        QStringList shown;  // date, kind and balance after it
    };
    // The cases fix the sign of each kind: the sums of A, D, F and H are added to the balance,
    // those of B, C, E and G are taken off. Returns are written with negative sums, so D lowers
    // the balance (50000 - 10000 = 40000) and C raises it (-20000 + 5000 = -15000).
    const Case cases[] = {
        {"sales and a collection",
         60000,
         {{"2011-01-03", "A", 50000}, {"2011-01-04", "E", 30000}, {"2011-01-05", "A", 20000}},
         "2011-01-01",
         "2011-01-31",
         {"2011-01-03 A 110000", "2011-01-04 E 80000", "2011-01-05 A 100000"}},
        {"a return in carries a negative total and lowers the balance",
         0,
         {{"2011-01-03", "A", 50000}, {"2011-01-06", "D", -10000}},
         "2011-01-01",
         "2011-01-31",
         {"2011-01-03 A 50000", "2011-01-06 D 40000"}},
        {"a return out raises it after a purchase",
         0,
         {{"2011-01-03", "B", 20000}, {"2011-01-06", "C", -5000}},
         "2011-01-01",
         "2011-01-31",
         {"2011-01-03 B -20000", "2011-01-06 C -15000"}},
        {"payments and their discounts raise it, collection discounts lower it",
         1000,
         {{"2011-01-03", "F", 7000}, {"2011-01-04", "H", 500}, {"2011-01-05", "G", 300}},
         "2011-01-01",
         "2011-01-31",
         {"2011-01-03 F 8000", "2011-01-04 H 8500", "2011-01-05 G 8200"}},
        {"headers of one date in the order they were written",
         0,
         {{"2011-01-05", "A", 100}, {"2011-01-05", "E", 30}, {"2011-01-05", "A", 5}},
         "2011-01-01",
         "2011-01-31",
         {"2011-01-05 A 100", "2011-01-05 E 70", "2011-01-05 A 75"}},
        {"headers after the end leave the period's balances without their movements",
         0,
         {{"2011-01-10", "A", 1000}, {"2011-02-10", "A", 400}, {"2011-03-01", "E", 100}},
         "2011-01-01",
         "2011-01-31",
         {"2011-01-10 A 1000"}},
        {"headers before the start are not read and change nothing shown",
         0,
         {{"2010-12-31", "A", 900}, {"2011-01-10", "E", 100}},
         "2011-01-01",
         "2011-01-31",
         {"2011-01-10 E 800"}},
        {"a start after the end shows nothing",
         0,
         {{"2011-01-10", "A", 1}},
         "2011-02-01",
         "2011-01-01",
         {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new customer for each case keeps the headers of earlier cases out of its balance.
        const int cu = customer(QStringLiteral("W%1").arg(++n), "walk", "M", c.won);
        for (const H& h : c.headers) header(cu, h.date, h.kind, h.sum);
        // Headers later than the end must be read although they are not shown. In the case with
        // later headers the present balance is 1300; undoing the collection of 100 and the sale of
        // 400 gives the 1000 expected for January.
        const Ledger l = CustomerLedger(dm).read(cu, c.start, c.end, programState().nowdate.date());
        EXPECT_EQ(balances(l.shown), c.shown);
        EXPECT_DOUBLE_EQ(l.present, nowwon(cu));
        // the newest header read carries the present balance
        if (!l.all.empty()) EXPECT_DOUBLE_EQ(l.all.back().balance, l.present);
    }
}

TEST_F(LedgerTest, TotalsCountShownHeadersPerKindForTodayMonthYearAndPeriod) {
    // today is 2011-02-01
    const int cu = customer("T1", "totals");
    // The dates fall on both sides of each row's limits: last year, an earlier month, today, later
    // this month and later this year.
    header(cu, "2010-12-20", "A", 1);
    header(cu, "2011-01-10", "A", 10);
    header(cu, "2011-01-20", "D", -20);
    header(cu, "2011-02-01", "A", 300);
    header(cu, "2011-02-01", "E", 40);
    header(cu, "2011-02-15", "H", 5);
    header(cu, "2011-03-01", "B", 7);
    const QDate today = programState().nowdate.date();
    CustomerLedger book(dm);

    struct Case {
        const char* start;
        const char* end;
        TotalsRow row;
        QChar kind;
        double sum;
    };
    // A header counts in a row only if it lies both in the period and in the row's own span. Over
    // the whole span, A gives 10 + 300 = 310 for the year and 311 for the period, which also takes
    // the 2010 header. Days after today still count: H on 15 February is in the month row, and B
    // on 1 March is in the year row.
    const Case cases[] = {
        // January alone: today's headers are outside the period, so 금일 is 0
        {"2011-01-01", "2011-01-31", TodayRow, u'A', 0},
        {"2011-01-01", "2011-01-31", TodayRow, u'E', 0},
        {"2011-01-01", "2011-01-31", MonthRow, u'A', 0},
        {"2011-01-01", "2011-01-31", YearRow, u'A', 10},
        {"2011-01-01", "2011-01-31", YearRow, u'D', -20},
        {"2011-01-01", "2011-01-31", PeriodRow, u'A', 10},
        // the whole span
        {"2010-01-01", "2011-12-31", TodayRow, u'A', 300},
        {"2010-01-01", "2011-12-31", TodayRow, u'E', 40},
        {"2010-01-01", "2011-12-31", MonthRow, u'H', 5},
        {"2010-01-01", "2011-12-31", MonthRow, u'B', 0},
        {"2010-01-01", "2011-12-31", YearRow, u'A', 310},
        {"2010-01-01", "2011-12-31", YearRow, u'B', 7},
        {"2010-01-01", "2011-12-31", PeriodRow, u'A', 311},
        {"2010-01-01", "2011-12-31", PeriodRow, u'G', 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + ".." + c.end + " row " + std::to_string(c.row) + " " +
                     char(c.kind.unicode()));
        EXPECT_DOUBLE_EQ(book.read(cu, c.start, c.end, today).totals.at(c.row, c.kind), c.sum);
    }
    // the totals grid's columns follow the totals order A D E G B C F H
    const Ledger all = book.read(cu, "2010-01-01", "2011-12-31", today);
    // Read by position instead of by kind, so a changed column order fails here even if at() still
    // finds the right sums: D is at index 1 and H at index 7.
    EXPECT_DOUBLE_EQ(all.totals.sums[PeriodRow][1], -20);  // 반품입고
    EXPECT_DOUBLE_EQ(all.totals.sums[PeriodRow][7], 5);    // 지불할인
}

TEST_F(LedgerTest, CustomerListKeepsTheViewRightAndActiveFilterInEveryMode) {
    const int mine = employee("E1", "김담당");
    const int other = employee("E2", "이담당");
    // Each customer holds "찾" in every searched column of its mode.
    auto add = [&](const QString& code, int da, const QString& inout) {
        // The employee number decides who may see the customer under a restricted view; 0 means
        // nobody is in charge, as for X2.
        const int no = customer(code, code + "찾", "M", 0, da);
        exec({QStringLiteral("update customer set cu_name = '상호', cu_daepyo = '찾대표', "
                             "cu_tel1 = '02-찾', cu_cadd1 = '서울 찾', cu_inout = '%1' "
                             "where cu_no = %2")
                  .arg(inout)
                  .arg(no)});
    };
    add("M1", mine, "I");
    add("M2", mine, "O");  // closed: never listed
    add("X1", other, "I");
    add("X2", 0, "I");
    CustomerLedger book(dm);
    // No mode means the plain list without a search. The fixed sort word puts the codes in order,
    // so the lists can be compared as they are.
    auto codes = [&](std::optional<int> mode, const QString& text) {
        QStringList l;
        for (const auto& r :
             book.customers(customerListQuery(programState(), "코드순", mode, text)))
            l << r.code;
        return l;
    };
    TProgramState& st = programState();
    // With the view right "N" only customers in this employee's charge are listed, which leaves
    // M1. With "Y" the others come in too, but the closed M2 stays out.
    st.log_da_no = mine;
    for (const char* view : {"Y", "N"}) {
        st.permission_view = view;
        const QStringList expected =
            st.permission_view == u"N" ? QStringList{"M1"} : QStringList{"M1", "X1", "X2"};
        SCOPED_TRACE(std::string("permission_view ") + view);
        EXPECT_EQ(codes(std::nullopt, QString()), expected);
        // Codes such as M1 do not contain the search word, so the second mode gets an empty text,
        // which matches every code.
        const QString texts[] = {"찾", "", "찾", "찾", "찾"};  // 코드로 finds by the empty text
        for (int mode = 0; mode < 5; ++mode) {
            SCOPED_TRACE(searchModeWords()[mode].toStdString());
            EXPECT_EQ(codes(mode, texts[mode]), expected);
        }
    }
    // 이름으로 also finds the employee in charge by name
    st.permission_view = "Y";
    // X1 is in the charge of the other employee, so the view right has to be "Y" for this search
    // to find it.
    EXPECT_EQ(codes(2, "이담당"), QStringList{"X1"});
}

TEST_F(LedgerTest, SearchTextIsFoundAsTypedNeverAsSql) {
    customer("Q1", "O'Brien 50% off_sale");
    // Made to be found by mistake if % and _ worked as wildcards: "50%" would then match "500 off"
    // and "f_s" would match "fXs".
    customer("Q2", "Obrien 500 offXsale");
    CustomerLedger book(dm);
    auto codes = [&](int mode, const QString& text) {
        QStringList l;
        for (const auto& r :
             book.customers(customerListQuery(programState(), "코드순", mode, text)))
            l << r.code;
        return l;
    };
    // A quote put into the statement as it stands would end the string early and break the query.
    EXPECT_EQ(codes(0, "'"), QStringList{"Q1"});
    EXPECT_EQ(codes(0, "O'B"), QStringList{"Q1"});
    EXPECT_EQ(codes(0, "50%"), QStringList{"Q1"});
    EXPECT_EQ(codes(0, "f_s"), QStringList{"Q1"});
    // Pasted in raw, this text would close the condition and add one that is true for every row;
    // taken as plain text, it occurs in no customer.
    EXPECT_EQ(codes(0, "') or (1=1"), QStringList{});
}

TEST_F(LedgerTest, DeletingAHeaderDissolvesOnlyAGroupOfTwo) {
    const int cu = customer("D1", "delete");
    // a sale with its collection: a group of two
    const QString two = "2011-01-05100";
    const int sale = header(cu, "2011-01-05", "A", 1000, two);
    goodsLine(sale, cu, "사과", 2, 500, two);
    const int coll = header(cu, "2011-01-05", "E", 400, two);
    moneyRow(coll, cu, "E", 400, QString(), two, "현금");
    // a sale, a collection and a discount: a group of three
    const QString three = "2011-01-06200";
    const int s3 = header(cu, "2011-01-06", "A", 100, three);
    const int e3 = header(cu, "2011-01-06", "E", 50, three);
    moneyRow(e3, cu, "E", 50, QString(), three, "현금");
    const int g3 = header(cu, "2011-01-06", "G", 10, three);
    moneyRow(g3, cu, "G", 10, "1", three);
    // a header of its own
    const int alone = header(cu, "2011-01-07", "A", 70);
    goodsLine(alone, cu, "배", 1, 70);
    const double before = nowwon(cu);

    // A key stored as null and one stored as an empty string both come back as "", since either
    // means that the header has no group.
    auto keyOf = [&](int cs) {
        return scalar(QStringLiteral("select coalesce(cs_maech, '') from maechul_sum "
                                     "where cs_no = %1")
                          .arg(cs));
    };
    DeleteOutcome o = DealStore(dm).deleteHeader(sale, DealStore(dm).stampNow(sale));
    EXPECT_TRUE(o.deleted);
    EXPECT_TRUE(o.dissolved);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from maechul where ch_dno = %1").arg(sale)),
              "0");  // the lines went with their header
    // Once the sale is gone the collection is the only member left, so its key is cleared in the
    // header and in its money row alike; a key left in either table would still point to a group
    // that no longer exists.
    EXPECT_EQ(keyOf(coll), "");
    EXPECT_EQ(
        scalar(
            QStringLiteral("select coalesce(su_maech, '') from sugum where su_dno = %1").arg(coll)),
        "");
    EXPECT_EQ(scalar("select count(*) from maechul_sum where cs_maech = '" + two + "'"), "0");
    // Only the sale's 1000 leaves the balance. The collection is still there and keeps its effect.
    EXPECT_DOUBLE_EQ(nowwon(cu), before - 1000);

    // Two headers remain after this delete, and two still make a group, so their key has to stay.
    o = DealStore(dm).deleteHeader(g3, DealStore(dm).stampNow(g3));
    EXPECT_TRUE(o.deleted);
    EXPECT_FALSE(o.dissolved);
    EXPECT_EQ(keyOf(s3), three);
    EXPECT_EQ(keyOf(e3), three);
    // The discount's money row went with its header, which leaves the collection's row.
    EXPECT_EQ(scalar("select count(*) from sugum where su_maech = '" + three + "'"), "1");

    // The collection freed above has no key either. Headers without a key must not be counted as a
    // group, or this delete would seem to dissolve a pair.
    o = DealStore(dm).deleteHeader(alone, DealStore(dm).stampNow(alone));
    EXPECT_TRUE(o.deleted);
    EXPECT_FALSE(o.dissolved);
    EXPECT_EQ(keyOf(s3), three);
    // Six headers were written and three deleted; left are the freed collection and the two of the
    // second group.
    EXPECT_EQ(scalar("select count(*) from maechul_sum"), "3");

    // a number that is no header deletes nothing
    EXPECT_FALSE(DealStore(dm).deleteHeader(0, QString()).deleted);
    EXPECT_EQ(scalar("select count(*) from maechul_sum"), "3");
}

TEST_F(LedgerTest, ChosenHeaderIsFoundAgainByItsNumberOrForgotten) {
    auto h = [](int no, const char* date, const char* maech = "") {
        LedgerHeader x;
        x.cs_no = no;
        x.date = date;
        x.kind = u'A';
        x.maech = maech;
        return x;
    };
    LedgerSelection s;
    s.choose(h(7, "2011-01-02", "k7"), 1);
    // a newer header before it in the list moves it down; its group key is taken anew
    EXPECT_EQ(s.relocate({h(3, "2011-01-01"), h(9, "2011-01-01"), h(7, "2011-01-02")}), 2);
    EXPECT_EQ(s.mae_SelLine, 2);
    EXPECT_EQ(s.csmatch, "");
    EXPECT_TRUE(s.chosen());
    // gone (deleted, or saved again under a new number): forgotten
    EXPECT_EQ(s.relocate({h(3, "2011-01-01"), h(8, "2011-01-02")}), -1);
    // All three fields are reset together, so that neither the number, the line nor the flag still
    // claims a choice. Header 8 has the same date as the lost one but is not taken in its place,
    // because only the number counts.
    EXPECT_EQ(s.SelectNO, 0);
    EXPECT_EQ(s.mae_SelLine, -1);
    EXPECT_EQ(s.gr_cl, "no");
}

class LedgerCustomerTest : public ledgertest::LedgerData {
  protected:
    // Builds a new panel for each save, so nothing is carried over from the one before. Mode "s"
    // edits a customer and needs its record loaded first; mode "i" enters a new one and ignores
    // the number when loading.
    LedgerCustomerResult save(const QString& iporsu, int no, const masterdata::CustomerEntry& e) {
        masterentry::MasterEntry panel(dm, ledgerCustomerTable());
        if (iporsu == u"s") panel.load(no);
        return saveLedgerCustomer(panel, masterdata::CustomerStore(dm), {iporsu, no, e});
    }
    // An entry that can be saved as it is; tests change single fields or pass an empty code to get
    // a refusal.
    static masterdata::CustomerEntry entry(const QString& code, const QString& nick) {
        masterdata::CustomerEntry e;
        e.code = code;
        e.nick = nick;
        e.name = nick;
        e.date = "2011-02-01";
        return e;
    }
};

TEST_F(LedgerCustomerTest, SaveNeedsBothRightsInEitherMode) {
    struct Case {
        const char* iporsu;
        const char* ins;
        const char* edit;
        QString message;  // empty: saved
    };
    // Entry and edit rights are both needed whichever mode is used. If both are missing, the
    // message about the entry right comes first.
    const Case cases[] = {
        {"i", "N", "Y", "입력 권한이 없습니다."},
        {"i", "Y", "N", "수정 권한이 없습니다."},
        {"i", "N", "N", "입력 권한이 없습니다."},
        {"s", "N", "Y", "입력 권한이 없습니다."},
        {"s", "Y", "N", "수정 권한이 없습니다."},
        {"i", "Y", "Y", ""},
        {"s", "Y", "Y", ""},
    };
    const int shown = customer("R0", "기존");
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.iporsu) + c.ins + c.edit);
        // Without this, a message from an earlier case could pass for one of this case.
        recorder.messages.clear();
        programState().permission_ins = c.ins;
        programState().permission_edit = c.edit;
        // A nickname used by no other case lets the count below show whether this very save
        // reached the table, be it as a new row or as a renamed one.
        const QString nick = QStringLiteral("고객%1").arg(++n);
        const LedgerCustomerResult r =
            save(c.iporsu, shown, entry(QStringLiteral("R%1").arg(n), nick));
        const QString stored =
            scalar(QStringLiteral("select count(*) from customer where cu_nick = '%1'").arg(nick));
        if (c.message.isEmpty()) {
            EXPECT_EQ(r.outcome, masterentry::Outcome::Saved);
            EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.last().toStdString();
            EXPECT_EQ(stored, "1");
        } else {
            EXPECT_EQ(recorder.last(), c.message);
            EXPECT_EQ(stored, "0");
        }
    }
}

TEST_F(LedgerCustomerTest, NewCustomerIsCutToItsColumnsRefusedWhenUnstorableOrTaken) {
    // Lengths are counted in bytes of the code page, two for each Hangul syllable, and the cut
    // falls between syllables. The name has 25 syllables, or 50 bytes, and keeps 20, or 40 bytes;
    // the address has 40 and keeps 35, which fill its 70 bytes.
    masterdata::CustomerEntry e = entry("N1", QString(25, QChar(u'가')));  // 50 bytes
    e.won = 5000;
    e.cadd1 = QString(40, QChar(u'길'));  // 80 bytes in a column of 70
    const LedgerCustomerResult r = save("i", 0, e);
    ASSERT_EQ(r.outcome, masterentry::Outcome::Saved);
    EXPECT_EQ(scalar("select cu_no from customer where cu_code = 'N1'").toInt(), r.cu_no);
    EXPECT_EQ(scalar("select cu_name from customer where cu_code = 'N1'"),
              QString(20, QChar(u'가')));
    EXPECT_EQ(scalar("select cu_cadd1 from customer where cu_code = 'N1'"),
              QString(35, QChar(u'길')));
    // With no headers written yet, the present balance equals the opening one.
    EXPECT_DOUBLE_EQ(nowwon(r.cu_no), 5000);
    EXPECT_EQ(scalar("select cu_inout from customer where cu_code = 'N1'"), "I");

    // the same code again, as typed or only cut to it
    EXPECT_EQ(save("i", 0, entry("N1", "다른곳")).outcome, masterentry::Outcome::Duplicate);
    EXPECT_EQ(recorder.last(), "코드 중복입니다.\n코드를 확인하시고 새로운 코드로 등록하십시오.");
    // text the code page cannot hold
    EXPECT_EQ(save("i", 0, entry("N2", "Smile ☺ 😀")).outcome, masterentry::Outcome::Unencodable);
    // Neither the duplicate nor the text that cannot be encoded left a row behind.
    EXPECT_EQ(scalar("select count(*) from customer"), "1");
    // required fields
    EXPECT_EQ(save("i", 0, entry("", "빈코드")).outcome, masterentry::Outcome::Missing);
    EXPECT_EQ(recorder.last(), requiredMessage());
}

TEST_F(LedgerCustomerTest, EditMovesThePresentBalanceByTheOpeningOneAndKeepsTheBook) {
    const int cu = customer("U1", "수정전", "O", 1000);
    header(cu, "2011-01-05", "A", 500);
    // The entry built below does not set this column, so the check at the end shows that an edit
    // leaves it alone.
    exec({QStringLiteral("update customer set cu_bo_no = 42 where cu_no = %1").arg(cu)});
    ASSERT_DOUBLE_EQ(nowwon(cu), 1500);
    masterdata::CustomerEntry e = entry("U1", "수정후");
    e.won = 3000;
    e.gubun = "I";
    ASSERT_EQ(save("s", cu, e).outcome, masterentry::Outcome::Saved);
    // The present balance moves by the change in the opening one: 1500 + (3000 - 1000) = 3500.
    // Writing the new opening balance over it would lose the sale of 500.
    EXPECT_DOUBLE_EQ(nowwon(cu), 3500);
    EXPECT_EQ(scalar(QStringLiteral("select cu_nick || ' ' || cu_gubun || ' ' || cu_bo_no "
                                    "from customer where cu_no = %1")
                         .arg(cu)),
              "수정후 I 42");
    // nothing to save without a mode
    EXPECT_EQ(save("", cu, e).outcome, masterentry::Outcome::NotEntering);
}

}  // namespace

/*
 * Runs the customer store, its lookup queries and its Excel export against a test database and
 * checks what they leave behind. Rows are seeded with plain SQL, the code under test runs through
 * dm, and results are mostly read back with plain SQL, so the store is seldom judged by its own
 * reads. Saves pass through a MasterEntry using the steps customerSaveSteps builds around a
 * CustomerStore, while deletes call the store directly inside dm->write. The tests share the
 * global programState(), whose rights decide whether a save is allowed, and a recorder that
 * collects messages and supplies the answers to questions.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QTemporaryDir>

#include "common/data/dbmdl.h"
#include "common/lookup/CustomerQuery.h"
#include "common/program/ProgramState.h"
#include "masterdata/CustomerExport.h"
#include "masterdata/CustomerStore.h"
#include "platform/sheet/XlsxReader.h"
#include "support/TestData.h"

namespace {

using customerlookup::Field;
using customerlookup::State;
using masterdata::CustomerEntry;
using masterdata::CustomerSaveInput;
using masterdata::CustomerStore;
using masterentry::Mode;
using masterentry::Outcome;

class CustomerStoreTest : public testsupport::DataTest {
  protected:
    // programState() is global, so a right set to N or a login number left by one test would
    // change the outcome of the next.
    void TearDown() override {
        TProgramState& st = programState();
        st.permission_edit = st.permission_ins = st.permission_view = QStringLiteral("Y");
        st.log_da_no = 0;
        DataTest::TearDown();
    }
    // A customer row; more names further columns (or overrides of the defaults) with values.
    int customer(const QString& code, const QString& nick, const QString& more = QString(),
                 const QString& values = QString()) {
        // These names pair by position with vals below; a column added to one list needs its value
        // at the same place in the other.
        QStringList cols = {"cu_code", "cu_nick", "cu_name",   "cu_gubun", "cu_class",
                            "cu_tax",  "cu_won",  "cu_nowwon", "cu_inout"};
        // The values are SQL literals pasted in as they stand, so a quote inside code or nick must
        // already be doubled by the caller, as in O''Brien.
        QStringList vals = {u'\'' + code + u'\'',
                            u'\'' + nick + u'\'',
                            u'\'' + nick + u'\'',
                            "'O'",
                            "'A'",
                            "'I'",
                            "0",
                            "0",
                            "'I'"};
        // Both lists are split at a comma plus a space, so no single value may contain that pair,
        // and values needs an entry for each name in more.
        const QStringList mc = more.isEmpty() ? QStringList() : more.split(QStringLiteral(", "));
        const QStringList mv =
            values.isEmpty() ? QStringList() : values.split(QStringLiteral(", "));
        // A column that has a default is overridden in place, because an insert may not name a
        // column twice: cu_inout with 'O' replaces the 'I' at index 8, while cu_da_no is not found
        // and is appended.
        for (int i = 0; i < mc.size(); ++i) {
            const int at = cols.indexOf(mc[i]);
            if (at >= 0)
                vals[at] = mv[i];
            else {
                cols << mc[i];
                vals << mv[i];
            }
        }
        // The two-string form of arg fills both places in one pass, so a percent sign inside a
        // value, as in '부산 50%', is not taken for a placeholder.
        exec({QStringLiteral("insert into customer (%1) values (%2)")
                  .arg(cols.join(u','), vals.join(u','))});
        // The insert names no cu_no, so the number is read back as the highest one; this holds
        // while numbers grow and nothing else inserts in between.
        return scalar(QStringLiteral("select max(cu_no) from customer")).toInt();
    }
    int employee(const QString& code, const QString& name) {
        exec({QStringLiteral("insert into damdang (da_code, da_name, da_belong, da_type, da_inout) "
                             "values ('%1', '%2', 'P', 'A', 'I')")
                  .arg(code, name)});
        return scalar(QStringLiteral("select max(da_no) from damdang")).toInt();
    }
    // A deal header of kind with one goods line of product prNo (quantity qty) and, for a
    // collection, a money row on book boNo.
    int deal(int cuNo, const QString& kind, double sum, int prNo = 0, double qty = 0,
             int boNo = 0) {
        // The sum is formatted by arg with six significant digits, so keep test amounts within
        // that: 10000 is written exactly, 1234567 would not be. The employee starts at 0, which
        // lets a test see whether a save filled it in.
        exec({QStringLiteral("insert into maechul_sum (cs_date, cs_cu_no, cs_da_no, cs_salesum, "
                             "cs_gbcode_first) values ('2026-01-02', %1, 0, %2, '%3')")
                  .arg(cuNo)
                  .arg(sum)
                  .arg(kind)});
        const int cs = scalar(QStringLiteral("select max(cs_no) from maechul_sum")).toInt();
        // Product 0 means no goods line, so the deal is a header alone.
        if (prNo)
            exec({QStringLiteral("insert into maechul (ch_dno, ch_cu_no, ch_pr_no, ch_salesu, "
                                 "ch_gbcode_first, ch_da_no) values (%1, %2, %3, %4, '%5', 0)")
                      .arg(cs)
                      .arg(cuNo)
                      .arg(prNo)
                      .arg(qty)
                      .arg(kind)});
        // The money row is of kind E whatever kind the header has, so pass a book only together
        // with kind "E".
        if (boNo)
            exec({QStringLiteral("insert into sugum (su_dno, su_cu_no, su_bo_no, su_won, "
                                 "su_gbcode_first, su_gbcode_last, su_gmcode) values (%1, %2, %3, "
                                 "%4, 'E', 'E', 0)")
                      .arg(cs)
                      .arg(cuNo)
                      .arg(boNo)
                      .arg(sum)});
        return cs;
    }
    QString value(const QString& sql) { return scalar(sql); }
    int count(const QString& table, const QString& where) {
        return scalar(QStringLiteral("select count(*) from %1 where %2").arg(table, where)).toInt();
    }
    // Keeps the order of the list, so a comparison checks the sorting as well as the filter.
    QStringList codes(const customerlookup::Query& q) {
        QStringList out;
        for (const auto& r : CustomerStore(dm).list(q)) out << r.cu_code;
        return out;
    }
    // Saves the way an entry form would: a change first loads the stored record by its number,
    // then the mode is set and the steps run. For a new customer nothing is loaded and newNo
    // receives the number given to it.
    Outcome save(const CustomerSaveInput& in, Mode mode, int* newNo) {
        masterentry::MasterEntry entry(dm, masterdata::customerTable());
        if (mode == Mode::Editing) entry.load(in.no);
        entry.setMode(mode);
        CustomerStore store(dm);
        return entry.save(masterdata::customerSaveSteps(store, in, newNo));
    }
};

// The least a save accepts; clearing nick is enough to make it refused as Missing. Kind, class and
// tax stay at the defaults of CustomerEntry, which the first test reads back as O, A and I.
CustomerEntry minimal(const QString& code) {
    CustomerEntry e;
    e.code = code;
    e.nick = QStringLiteral("한빛상사");
    e.name = QStringLiteral("한빛상사");
    e.date = QDate(2026, 12, 12).toString(Qt::ISODate);
    return e;
}

TEST_F(CustomerStoreTest, NewCustomerIsStoredWithItsKeyAndDefaults) {
    // An earlier row makes the check no > other meaningful: the save must hand back a number of
    // its own, not an existing one.
    const int other = customer("000001", "먼저");
    int no = 0;
    CustomerSaveInput in{minimal("000002"), true};
    // With no deals yet, the opening balance is also the current one, so 15000 is expected in both
    // cu_won and cu_nowwon.
    in.entry.won = 15000;
    ASSERT_EQ(save(in, Mode::New, &no), Outcome::Saved);
    EXPECT_GT(no, other);
    EXPECT_EQ(
        testsupport::firstRow(dm->Sale_Database1,
                              QStringLiteral("select cu_code, cu_gubun, cu_class, cu_tax, "
                                             "cu_won, cu_nowwon, cu_inout, cu_da_no, "
                                             "cu_bo_no, cu_date from customer where cu_no = %1")
                                  .arg(no))
            .join(u'|'),
        QStringLiteral("000002|O|A|I|15000|15000|I|0|0|2026-12-12"));
}

// Each case breaks one condition and leaves the others sound, so the outcome shows which check
// refused it. The one seeded customer must still be the only row afterwards.
TEST_F(CustomerStoreTest, SaveRefusalsWriteNothing) {
    customer("000001", "있는곳");
    struct Case {
        const char* what;
        CustomerEntry entry;
        Mode mode;
        QString permissionIns, permissionEdit;
        Outcome outcome;
        QString message;
    };
    CustomerEntry noNick = minimal("000009");
    noNick.nick.clear();
    CustomerEntry badText = minimal("000009");
    // The emoji has no place in the database's Korean code page, so the save must be refused
    // before a damaged text is stored.
    badText.memo = QStringLiteral("😀 메모");
    const std::vector<Case> cases = {
        {"required", noNick, Mode::New, "Y", "Y", Outcome::Missing,
         "입력해야 할 곳이 모두 입력되지 않았습니다.\n [*] 가 있는 곳은 모두 입력하여야 합니다."},
        {"insert right", minimal("000009"), Mode::New, "N", "Y", Outcome::NoRight,
         "입력 권한이 없습니다."},
        {"duplicate", minimal("000001"), Mode::New, "Y", "Y", Outcome::Duplicate,
         masterdata::duplicateMessage()},
        {"code page", badText, Mode::New, "Y", "Y", Outcome::Unencodable, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        programState().permission_ins = c.permissionIns;
        programState().permission_edit = c.permissionEdit;
        // Without this, last() could return the message of the case before and hide a missing one.
        recorder.messages.clear();
        int no = 0;
        EXPECT_EQ(save({c.entry, true}, c.mode, &no), c.outcome);
        // An empty expected text means that only the outcome is checked for this case.
        if (!c.message.isEmpty()) {
            EXPECT_EQ(recorder.last(), c.message);
        }
        EXPECT_EQ(count("customer", "1 = 1"), 1);
    }
}

TEST_F(CustomerStoreTest, ChangeChecksTheCodeOnlyWhenChangedAndWritesOpeningBalanceOnly) {
    const int a = customer("000001", "가나");
    // An older file may hold duplicates, and then has no unique key on the code.
    exec({"drop index CUSTOMER_CODE_KEY"});
    customer("000001", "다른 같은 코드");
    const int c = customer("000003", "셋째");
    deal(a, "A", 10000);  // a sale: the customer owes 10,000 more
    // The helper wrote only the deal row, so the 10,000 in cu_nowwon comes from the database
    // following that insert.
    ASSERT_EQ(value(QStringLiteral("select cu_nowwon from customer where cu_no = %1").arg(a)),
              "10000");

    // The fields are the entry, whether it is new, its number and the code it was stored with.
    // Entered and stored code are equal here, so the save must pass although another row also
    // holds 000001.
    CustomerSaveInput in{minimal("000001"), false, a, QStringLiteral("000001")};
    in.entry.won = 500;
    int no = 0;
    ASSERT_EQ(save(in, Mode::Editing, &no), Outcome::Saved);
    // The current balance moves by the change in the opening balance and is not overwritten:
    // 10,000 from the sale plus 500 gives 10,500.
    EXPECT_EQ(
        value(QStringLiteral("select cast(cu_won as integer) || '|' || cast(cu_nowwon as integer) "
                             "from customer where cu_no = "
                             "%1")
                  .arg(a)),
        "500|10500");

    // Here the code does change, from 000003 to one already in use, so the duplicate check applies
    // and the row keeps its old code.
    CustomerSaveInput taken{minimal("000001"), false, c, QStringLiteral("000003")};
    EXPECT_EQ(save(taken, Mode::Editing, &no), Outcome::Duplicate);
    EXPECT_EQ(value(QStringLiteral("select cu_code from customer where cu_no = %1").arg(c)),
              "000003");

    // The same input was saved above, so only the missing right can be the cause of this refusal.
    programState().permission_edit = QStringLiteral("N");
    EXPECT_EQ(save(in, Mode::Editing, &no), Outcome::NoRight);
    EXPECT_EQ(recorder.last(), QStringLiteral("수정 권한이 없습니다."));
}

TEST_F(CustomerStoreTest, TextsAreCutOnWholeCharacters) {
    int no = 0;
    CustomerSaveInput in{minimal("000001"), true};
    // A Hangul syllable takes two bytes in the code page, so twenty of them fill the 40 bytes of
    // the column and 나 would be bytes 41 and 42.
    in.entry.name = QString(20, u'가') + u'나';              // 42 bytes
    in.entry.saupcode = QStringLiteral("123-45-6789012가");  // 16 bytes; the cut drops 가 whole
    ASSERT_EQ(save(in, Mode::New, &no), Outcome::Saved);
    EXPECT_EQ(value(QStringLiteral("select cu_name from customer where cu_no = %1").arg(no)),
              QString(20, u'가'));
    EXPECT_EQ(value(QStringLiteral("select cu_saupcode from customer where cu_no = %1").arg(no)),
              QStringLiteral("123-45-6789012"));
}

TEST_F(CustomerStoreTest, FailedWriteRollsBackAndKeepsTheMode) {
    // The entry is built here instead of through save(), because its mode has to be read after the
    // failure.
    masterentry::MasterEntry entry(dm, masterdata::customerTable());
    entry.setMode(Mode::New);
    CustomerStore store(dm);
    int no = 0;
    CustomerSaveInput in{minimal("000001"), true};
    in.entry.gubun.clear();
    in.entry.clas = QStringLiteral("AB");  // does not fit CHAR(1)
    // Failed, unlike Missing or Unencodable, means the input got past the checks and the database
    // rejected the write. The mode stays New so that the user can correct the entry and save
    // again.
    EXPECT_EQ(entry.save(masterdata::customerSaveSteps(store, in, &no)), Outcome::Failed);
    EXPECT_EQ(entry.mode(), Mode::New);
    EXPECT_EQ(count("customer", "1 = 1"), 0);
}

// The cases run in order on one customer, each starting from the employee the last one stored: 김
// to 김, 김 to 이, 이 to 김, then 김 to none.
TEST_F(CustomerStoreTest, ChangedEmployeeAsksOnceAndMovesDealsOnYes) {
    const int kim = employee("E01", "김사원");
    const int lee = employee("E02", "이사원");
    const int cu = customer("000001", "가나", "cu_da_no", QString::number(kim));
    const int other = customer("000002", "다른");
    const int d1 = deal(cu, "A", 1000);
    exec({QStringLiteral("insert into maechul (ch_dno, ch_cu_no, ch_da_no, ch_gbcode_first) values "
                         "(%1, %2, %3, 'A')")
              .arg(d1)
              .arg(cu)
              .arg(kim)});
    // A deal of another customer, which must keep employee 0 through all the cases.
    deal(other, "A", 1000);

    struct Case {
        const char* what;
        int newEmployee;
        std::optional<ui::Answer> answer;  // nothing: not asked
        QString dealEmployee;
    };
    // "0||" is a header with employee 0 and empty code and name. After No the deals stay that way,
    // though the customer himself has moved to the new employee.
    const std::vector<Case> cases = {
        {"same employee asks nothing", kim, std::nullopt, "0||"},
        {"No keeps the deals", lee, ui::Answer::No, "0||"},
        {"Yes moves header and line", kim, ui::Answer::Yes,
         QStringLiteral("%1|E01|김사원").arg(kim)},
        {"none clears them", 0, ui::Answer::Yes, "0||"},
    };
    int stored = kim;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder.messages.clear();
        if (c.answer) recorder.answers = {*c.answer};
        // The last field is the employee stored before this save; the question is asked only when
        // da_no differs from it.
        CustomerSaveInput in{minimal("000001"), false, cu, QStringLiteral("000001"), stored};
        in.entry.da_no = c.newEmployee;
        int no = 0;
        ASSERT_EQ(save(in, Mode::Editing, &no), Outcome::Saved);
        EXPECT_EQ(recorder.messages.size(), c.answer ? 1 : 0);
        if (c.answer) {
            EXPECT_TRUE(recorder.last().startsWith(u"한빛상사의 담당사원을 변경하였습니다."));
        }
        // coalesce is needed because joining a null with || makes the whole text null.
        EXPECT_EQ(value(QStringLiteral("select cs_da_no || '|' || coalesce(cs_dacode, '') || '|' "
                                       "|| coalesce(cs_daname, '') from maechul_sum where cs_no = "
                                       "%1")
                            .arg(d1)),
                  c.dealEmployee);
        // The line was inserted with 김 while its header had 0, so it is compared only after Yes,
        // when both must carry the new employee.
        if (c.answer == ui::Answer::Yes) {
            EXPECT_EQ(
                value(QStringLiteral("select ch_da_no from maechul where ch_dno = %1").arg(d1)),
                QString::number(c.newEmployee));
        }
        // Saved even when the answer was No, since that answer concerns the deals and not the
        // customer's own employee.
        stored = c.newEmployee;
    }
    EXPECT_EQ(count("maechul_sum", QStringLiteral("cs_cu_no = %1 and cs_da_no <> 0").arg(other)),
              0);
}

// Gives one customer to delete a sale, a collection, an estimate and an order, and a second one
// whose rows must survive.
class CustomerDeleteTest : public CustomerStoreTest {
  protected:
    void SetUp() override {
        CustomerStoreTest::SetUp();
        exec(
            {"insert into product (pr_code, pr_pummyung, pr_su, pr_nowsu) values ('P1', '볼펜', "
             "100, 100)",
             "insert into books (bo_code, bo_name, bo_bgbalance, bo_prbalance) values ('B1', "
             "'현금', 0, 0)"});
        pr = scalar("select max(pr_no) from product").toInt();
        bo = scalar("select max(bo_no) from books").toInt();
        cu = customer("000001", "지울곳");
        keep = customer("000002", "남을곳");
        deal(cu, "A", 5000, pr, 10);    // sells 10: stock 90
        deal(cu, "E", 3000, 0, 0, bo);  // collection into the book: 3,000
        deal(keep, "A", 1000, pr, 1);   // stock 89
        exec({QStringLiteral("insert into estimate (es_cu_no) values (%1)").arg(cu),
              QStringLiteral("insert into balju (ba_cu_no) values (%1)").arg(cu),
              QStringLiteral("insert into estimate (es_cu_no) values (%1)").arg(keep)});
        // The estimate of the customer to be deleted was inserted first, so the lowest number is
        // his and the detail line hangs on it.
        const int es = scalar("select min(es_no) from estimate").toInt();
        exec({QStringLiteral("insert into es_detail (ed_dno) values (%1)").arg(es)});
    }
    // Sums up the database in one line: customers, deal headers, goods lines, money rows,
    // estimates, estimate lines, stock and book balance. Orders are not in it and are counted
    // separately.
    QString state() {
        return QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
            .arg(count("customer", "1 = 1"))
            .arg(count("maechul_sum", "1 = 1"))
            .arg(count("maechul", "1 = 1"))
            .arg(count("sugum", "1 = 1"))
            .arg(count("estimate", "1 = 1"))
            .arg(count("es_detail", "1 = 1"))
            .arg(value("select cast(pr_nowsu as integer) from product"))
            .arg(value("select cast(bo_prbalance as integer) from books"));
    }
    int pr = 0, bo = 0, cu = 0, keep = 0;
};

TEST_F(CustomerDeleteTest, EachChoiceInOneTransaction) {
    const CustomerStore store(dm);
    ASSERT_EQ(state(), "2 3 2 1 2 1 89 3000");
    dm->write([&] {
        // The sale and the collection are both deal headers, hence two.
        const auto l = store.links(cu);
        EXPECT_EQ(l.deals, 2);
        EXPECT_EQ(l.estimates, 1);
        EXPECT_EQ(l.orders, 1);
    });

    // A failure inside the write takes the customer row back too.
    EXPECT_ANY_THROW(dm->write([&] {
        // The throw comes after the delete has done its work, so an unchanged state proves that
        // the whole transaction was undone.
        store.deleteWithHistory(cu);
        throw std::runtime_error("forced");
    }));
    EXPECT_EQ(state(), "2 3 2 1 2 1 89 3000");

    // Only the other customer's rows remain. The ten pieces sold return to stock, 89 + 10 = 99,
    // and the collection leaves the book, 3,000 - 3,000 = 0.
    dm->write([&] { store.deleteWithHistory(cu); });
    // Lines, money rows and estimate lines go with their headers; stock and book move back.
    EXPECT_EQ(state(), "1 1 1 0 1 0 99 0");
    EXPECT_EQ(count("balju", "1 = 1"), 0);
}

TEST_F(CustomerDeleteTest, CustomerOnlyLeavesRowsWithoutNumber) {
    const CustomerStore store(dm);
    // Only the customer count drops. Deals, estimates and orders stay with customer number 0, and
    // since no deal is removed, stock and book do not move.
    dm->write([&] { store.deleteKeepHistory(cu); });
    EXPECT_EQ(state(), "1 3 2 1 2 1 89 3000");
    EXPECT_EQ(count("maechul_sum", "cs_cu_no = 0"), 2);
    EXPECT_EQ(count("maechul", "ch_cu_no = 0"), 1);
    EXPECT_EQ(count("sugum", "su_cu_no = 0"), 1);
    EXPECT_EQ(count("estimate", "es_cu_no = 0"), 1);
    EXPECT_EQ(count("balju", "ba_cu_no = 0"), 1);
}

TEST_F(CustomerDeleteTest, EstimatesAndOrdersAloneCountAsHistory) {
    const CustomerStore store(dm);
    const int only = customer("000003", "견적만");
    exec({QStringLiteral("insert into balju (ba_cu_no) values (%1)").arg(only)});
    const int collector = customer("000004", "수금만");
    // A collection header without a money row still counts as a deal.
    deal(collector, "E", 100);
    dm->write([&] {
        EXPECT_TRUE(store.links(only).any());
        EXPECT_EQ(store.links(collector).deals, 1);
        // No customer has this number, so nothing can refer to it and links reports no history.
        EXPECT_FALSE(store.links(keep + 100).any());
    });
}

TEST_F(CustomerStoreTest, SearchTableBindsTheText) {
    const int kim = employee("E01", "김철수");
    // The doubled quote is SQL spelling; the stored name has one, and the search text below is
    // given with one because it is bound, not pasted into the statement.
    customer("A001", "O''Brien 상사", "cu_tel1, cu_cadd1", "'02-123-4567', '서울 중구'");
    customer("A002", "오십%할인", "cu_inout", "'O'");
    customer("B003", "대한물산", "cu_daepyo, cu_da_no, cu_cadd2",
             QStringLiteral("'박대표', %1, '부산 50%'").arg(kim));
    customer("B004", "무명", "cu_hadd1", "'서울 강남'");

    // text has three meanings: no value means no search, an empty text keeps rows with something
    // in the searched columns, and other text must occur in one of them.
    struct Case {
        State state;
        Field field;
        std::optional<QString> text;
        QStringList codes;
    };
    // A percent sign is matched as itself: "50%" finds no name but does find the address 부산 50%.
    // Letter case is ignored, Person looks at both the employee's name and cu_daepyo, and Address
    // covers cu_cadd1, cu_cadd2 and cu_hadd1.
    const std::vector<Case> cases = {
        {State::Active, Field::Name, QStringLiteral("o'brien"), {"A001"}},
        {State::All, Field::Name, QStringLiteral("50%"), {}},
        {State::All, Field::Name, QStringLiteral("십%"), {"A002"}},
        {State::Closed, Field::Name, QStringLiteral("십%"), {"A002"}},
        {State::Active, Field::Name, QStringLiteral("십%"), {}},
        {State::Active, Field::Person, QStringLiteral("김철"), {"B003"}},
        {State::Active, Field::Person, QStringLiteral("박대"), {"B003"}},
        {State::Active, Field::Phone, QStringLiteral("123"), {"A001"}},
        {State::Active, Field::Address, QStringLiteral("서울"), {"A001", "B004"}},
        {State::All, Field::Address, QStringLiteral("50%"), {"B003"}},
        {State::Closed, Field::Code, QStringLiteral("a"), {"A002"}},
        {State::Active, Field::Code, QStringLiteral("b"), {"B003", "B004"}},
        // An empty text: the rows with a value in one of the columns.
        {State::Active, Field::Phone, QString(), {"A001"}},
        {State::Active, Field::Name, QString(), {"A001", "B003", "B004"}},
        {State::All, Field::Name, std::nullopt, {"A001", "A002", "B003", "B004"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            (c.text.value_or("<none>") + u' ' + QString::number(int(c.field))).toStdString());
        customerlookup::Query q;
        q.state = c.state;
        q.field = c.field;
        q.find = c.text;
        q.orderBy = QStringLiteral("코드순");
        EXPECT_EQ(codes(q), c.codes);
    }
}

TEST_F(CustomerStoreTest, OrderRulesAndOwnCustomersFilter) {
    // Names and codes are seeded in opposing order, C2 가, C1 나, C3 다, so the two sort rules give
    // different lists.
    const int kim = employee("E01", "김");
    customer("C2", "가", "cu_da_no", QString::number(kim));
    customer("C1", "나");
    customer("C3", "다", "cu_da_no", QString::number(kim));
    customerlookup::Query q;
    q.orderBy = QStringLiteral("제품순");
    EXPECT_EQ(codes(q), QStringList({"C2", "C1", "C3"}));
    q.orderBy = QStringLiteral("코드순");
    EXPECT_EQ(codes(q), QStringList({"C1", "C2", "C3"}));
    q.orderBy = QStringLiteral("제품순");
    q.rangeEnds = true;  // the list of every active customer keeps the name order
    EXPECT_EQ(codes(q), QStringList({"C2", "C1", "C3"}));
    q.find = QString();  // a search of the balance range goes by code
    EXPECT_EQ(customerlookup::orderLine(q), QStringLiteral(" order by c.cu_code"));
    q.orderBy.clear();
    EXPECT_EQ(customerlookup::orderLine(q), QString());

    // Without the view right, a logged-in employee sees only the customers assigned to him.
    programState().permission_view = QStringLiteral("N");
    programState().log_da_no = kim;
    q = {};
    q.orderBy = QStringLiteral("코드순");
    q.onlyEmployee = customerlookup::employeeFilter(programState());
    EXPECT_EQ(codes(q), QStringList({"C2", "C3"}));
    // 나 is C1, which has no employee; a search must not get round the filter.
    q.find = QStringLiteral("나");
    EXPECT_EQ(codes(q), QStringList());
    programState().permission_view = QStringLiteral("Y");
    EXPECT_FALSE(customerlookup::employeeFilter(programState()));
}

TEST_F(CustomerStoreTest, ImportLayoutExportReadsBack) {
    const int kim = employee("007", "김");
    // Kind M and tax Z differ from the defaults, so the cells checked below cannot pass by chance.
    customer("000123", "첫째", "cu_won, cu_safewon, cu_da_no, cu_tax, cu_gubun",
             QStringLiteral("-1500, 2000, %1, 'Z', 'M'").arg(kim));
    customer("000124", "둘째");
    exec({"update customer set cu_inout = 'O' where cu_code = '000124'"});
    customerlookup::Query q;  // active only: the closed one is not listed
    const auto rows = CustomerStore(dm).list(q);
    ASSERT_EQ(rows.size(), 1u);
    const QString path = home() + QStringLiteral("/거래처.xlsx");
    masterdata::exportImportLayout(rows, path);

    sheet::XlsxReader reader;
    ASSERT_TRUE(reader.open(path)) << reader.error().toStdString();
    const sheet::XlsxSheet s = reader.sheet(0);
    ASSERT_EQ(s.rowCount(), 2);
    const QStringList headers = masterdata::importLayoutHeaders();
    ASSERT_EQ(headers.size(), 31);
    for (int c = 0; c < 31; ++c) EXPECT_EQ(s.cell(0, c).value.toString(), headers[c]);
    // Codes must be text cells, since a number cell would turn 000123 into 123 and 007 into 7 when
    // the file is imported again.
    EXPECT_EQ(s.cell(1, 0).type, sheet::XlsxCell::Type::Text);
    EXPECT_EQ(s.cell(1, 0).value.toString(), "000123");
    EXPECT_EQ(s.cell(1, 26).type, sheet::XlsxCell::Type::Text);
    EXPECT_EQ(s.cell(1, 26).value.toString(), "007");
    EXPECT_EQ(s.cell(1, 11).value.toString(), "M");
    EXPECT_EQ(s.cell(1, 13).value.toString(), "Z");
    // Amounts are number cells, and a negative balance keeps its sign.
    EXPECT_EQ(s.cell(1, 14).type, sheet::XlsxCell::Type::Number);
    EXPECT_EQ(s.cell(1, 14).value.toDouble(), -1500);
    EXPECT_EQ(s.cell(1, 15).value.toDouble(), 2000);
    EXPECT_EQ(s.cell(1, 30).value.toDouble(), -1500);
    EXPECT_EQ(s.cell(1, 28).value.toString(), "김");
}

TEST(CustomerPickRules, Conversions) {
    struct Case {
        double stored;
        qint64 whole;
    };
    // Halves go to the even neighbour, also below zero: 1234.5 gives 1234, 1235.5 gives 1236 and
    // -2.5 gives -2. Other values go to the nearest whole number.
    for (const Case& c :
         std::vector<Case>{{1234.5, 1234}, {1235.5, 1236}, {-0.4, 0}, {-2.5, -2}, {-1234.6, -1235}})
        EXPECT_EQ(customerlookup::wholeEven(c.stored), c.whole) << c.stored;

    struct Saup {
        QString stored, dashed;
        QStringList boxes;
    };
    // Only the digits count, grouped 3-2-5, so a number stored with or without dashes reads the
    // same. A short one keeps both dashes, 1234 as 123-4-, and the boxes are always ten, blank at
    // the end.
    const std::vector<Saup> saups = {
        {"123-45-67890", "123-45-67890", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"}},
        {"1234567890", "123-45-67890", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"}},
        {"12 34", "123-4-", {"1", "2", "3", "4", "", "", "", "", "", ""}},
        {"", "--", {"", "", "", "", "", "", "", "", "", ""}},
    };
    for (const Saup& s : saups) {
        EXPECT_EQ(customerlookup::saupDashed(s.stored), s.dashed) << s.stored.toStdString();
        EXPECT_EQ(customerlookup::saupBoxes(s.stored), s.boxes) << s.stored.toStdString();
    }
}

TEST_F(CustomerStoreTest, PickCarriesTheStoredGradeAndTheEmployee) {
    // With the same caption on grades A and B, a letter looked up by caption would be ambiguous;
    // pick has to take the stored one.
    exec({"update myinfo set ki_price_a = '소매', ki_price_b = '소매'"});
    const int kim = employee("E01", "김사원");
    customer("C1", "등급B", "cu_class, cu_tax, cu_da_no, cu_won, cu_cadd1, cu_cadd2",
             QStringLiteral("'B', 'Z', %1, 1234.5, '서울', '1층'").arg(kim));
    // No employee has number 999 and Q is not a known tax letter; pick must return no employee and
    // an empty letter instead of failing.
    customer("C2", "없는사원", "cu_da_no, cu_tax", "999, 'Q'");
    customerlookup::Query q;
    q.orderBy = QStringLiteral("코드순");
    const auto rows = CustomerStore(dm).list(q);
    ASSERT_EQ(rows.size(), 2u);
    const CustomerPick a = customerlookup::pick(*dm->List_Transaction1, rows[0]);
    EXPECT_EQ(a.gradeLetter, "B");  // equal captions do not turn B into A
    EXPECT_EQ(a.vatLetter, "Z");
    // The stored 1234.5 is a tie and goes to the even 1234.
    EXPECT_EQ(a.balance, 1234);
    EXPECT_EQ(a.addressLine, "서울 1층");
    ASSERT_TRUE(a.employee);
    EXPECT_EQ(a.employee->da_name, "김사원");
    const CustomerPick b = customerlookup::pick(*dm->List_Transaction1, rows[1]);
    EXPECT_FALSE(b.employee);
    EXPECT_EQ(b.vatLetter, QString());
}

}  // namespace

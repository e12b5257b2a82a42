// The books table through its store: list and search, the next code, saves with their cuts and
// refusals, and the delete that leaves money rows and customers without a book.

#include <gtest/gtest.h>

#include "books/BookStore.h"
#include "platform/text/CodePage.h"
#include "support/TestData.h"

namespace {

using books::BookError;
using books::BookRow;
using books::BookSearch;
using books::BookStore;
using testsupport::DataTest;

// Each test works on the DataTest database through a store of its own and adds the books it needs.
// Expected results are checked through the store, or by plain SQL where the store does not show
// the column.
class BookStoreTest : public DataTest {
  protected:
    // Leaves the key, the present balance and the memo alone: the first two are for the store to
    // settle on insert. Type 1, cash, is the default because most tests do not care about the
    // kind.
    BookRow book(const QString& code, const QString& name, double opening,
                 const QString& type = "1") {
        BookRow r;
        r.code = code;
        r.name = name;
        r.type = type;
        r.bgbalance = opening;
        return r;
    }
    QStringList codes(const std::vector<BookRow>& rows) {
        QStringList out;
        for (const BookRow& r : rows) out << r.code;
        return out;
    }
};

// The two directions fail differently: a code outside 1 to 6 gives an empty name, while an unknown
// name gives no code at all. Names are neither trimmed nor matched by their beginning, so 현금 with
// a trailing blank is unknown.
TEST_F(BookStoreTest, TypeNamesAreTheSixInCodeOrderComparedExactly) {
    EXPECT_EQ(books::typeNames(),
              (QStringList{"현금", "통장", "카드매출", "신용카드", "받을어음", "지급어음"}));
    EXPECT_EQ(books::typeName("4"), "신용카드");
    for (const char* outside : {"0", "7", "", " ", "12", "A"})
        EXPECT_EQ(books::typeName(outside), "") << outside;
    EXPECT_EQ(books::typeCode("받을어음"), QString("5"));
    for (const char* other : {"현금 ", "카드", "", "통장1"})
        EXPECT_FALSE(books::typeCode(other)) << other;
}

TEST_F(BookStoreTest, ListSearchesWithBoundTextAndOrdersByTheSetting) {
    BookStore store(dm);
    store.insert(book("0102", "국민은행", 0, "2"));
    store.insert(book("0001", "현금시재", 0));
    store.insert(book("2010", "O'Neil 카드", 0, "4"));
    EXPECT_EQ(codes(store.list("코드순")), (QStringList{"0001", "0102", "2010"}));
    // Any book order but the code's shows here as the order of names: the Latin O comes before 국,
    // and 국 before 현. The codes were chosen so that the two orders are exact opposites.
    EXPECT_EQ(codes(store.list("제품순")), (QStringList{"2010", "0102", "0001"}));
    // The text may stand anywhere in the code: 0102 holds 10 in the middle and 2010 at its end,
    // while 0001 does not hold it.
    EXPECT_EQ(codes(store.list("코드순", QString("10"), BookSearch::Code)),
              (QStringList{"0102", "2010"}));
    EXPECT_EQ(codes(store.list("코드순", QString(""), BookSearch::Name)).size(), 3);
    // an apostrophe is text like any other
    EXPECT_EQ(codes(store.list("코드순", QString("o'neil"), BookSearch::Name)),
              (QStringList{"2010"}));
    EXPECT_TRUE(store.list("코드순", QString("없는"), BookSearch::Name).empty());
}

TEST_F(BookStoreTest, NewBookStartsAtItsOpeningBalanceAndAnEditMovesThePresentOneByTheChange) {
    BookStore store(dm);
    const int no = store.insert(book("0001", "현금", 50000));
    EXPECT_DOUBLE_EQ(store.read(no)->prbalance, 50000);
    // The money row goes in by SQL, past the store, and the present balance follows it all the
    // same: 50,000 + 70,000 = 120,000.
    exec({QString("insert into sugum (su_date, su_won, su_gbcode_first, su_gbcode_last, su_bo_no) "
                  "values ('2026-01-02', 70000, 'I', '1', %1)")
              .arg(no)});
    BookRow r = *store.read(no);
    EXPECT_DOUBLE_EQ(r.prbalance, 120000);
    r.bgbalance = 80000;
    r.prbalance = 1;  // never written by an edit
    // The opening balance rises from 50,000 to 80,000, so the present one moves by 30,000, from
    // 120,000 to 150,000. Writing the new opening balance over it would lose the 70,000 of income.
    store.update(r);
    EXPECT_DOUBLE_EQ(store.read(no)->prbalance, 150000);
    EXPECT_DOUBLE_EQ(store.read(no)->bgbalance, 80000);
}

// Texts that are too long are cut and saved without complaint, while a duplicate code, an unknown
// type or a character outside the code page stops the save with an exception.
TEST_F(BookStoreTest, SavesCutTextsAndRefuseDuplicatesBadTypesAndUnencodableText) {
    BookStore store(dm);
    const QString longCode = QString(25, 'X');
    const QString longName = QString(20, QChar(u'가'));
    const QString longMemo = QString(60, QChar(u'나'));
    BookRow b = book(longCode, longName, 0);
    b.memo = longMemo;
    const int no = store.insert(b);
    const BookRow r = *store.read(no);
    EXPECT_EQ(r.code, QString(20, 'X'));
    // A Korean syllable takes two bytes, so 15 of them fill 30 bytes and 50 in the memo fill 100.
    // The code is plain Latin and keeps 20 characters.
    EXPECT_EQ(r.name, QString(15, QChar(u'가')));
    EXPECT_EQ(r.memo, QString(50, QChar(u'나')));

    // the code is cut before the duplicate test, so a long code is found again
    try {
        // 27 characters that differ from the first code only after the twentieth, so once cut the
        // two are the same.
        store.insert(book(longCode + "YZ", "다른", 0));
        FAIL() << "duplicate saved";
    } catch (const BookError& e) {
        EXPECT_EQ(e.kind(), BookError::DuplicateCode);
        EXPECT_EQ(e.message(), "코드 중복입니다.\n코드를 확인하시고 새로운 코드로 등록하십시오.");
    }
    const int other = store.insert(book("0002", "통장", 0, "2"));
    BookRow edit = *store.read(other);
    edit.name = "통장 이름만";
    EXPECT_NO_THROW(store.update(edit));  // keeping its own code is no duplicate
    edit.code = QString(20, 'X');
    EXPECT_THROW(store.update(edit), BookError);
    // Its own code is put back first, so that the refusals in the loop can come only from the
    // type. The type is restored after the loop for the same reason, before the name is tried.
    edit.code = "0002";
    for (const char* bad : {"", "7", "0"}) {
        edit.type = bad;
        EXPECT_THROW(store.update(edit), BookError) << bad;
    }
    edit.type = "2";
    edit.name = QString::fromUtf8("😀 통장");
    EXPECT_THROW(store.update(edit), text::UnencodableText);
    // The name is still the one from the only update that went through, so none of the refused
    // ones wrote a part of its row.
    EXPECT_EQ(store.read(other)->name, "통장 이름만");
    EXPECT_EQ(scalar("select count(*) from books"), "2");
}

TEST_F(BookStoreTest, NextCodeStartsAtFourDigitsWhateverEarlierBooksWere) {
    BookStore store(dm);
    EXPECT_EQ(store.nextCode(std::nullopt, true), "0001");
    const int no = store.insert(book("0007", "현금", 0));
    EXPECT_EQ(store.nextCode(QString("0007"), false), "0008");
    store.remove(no);
    // The next code is worked out from what it is given and not from a counter that is kept: with
    // 0007 removed, an empty table starts at 0001 again and not at 0008.
    EXPECT_EQ(store.nextCode(std::nullopt, true), "0001");
}

// Sets up a transfer of 5,000 between two books as its two money rows, each naming the other's
// book in su_lbo_no. Deleting one book must clear its key wherever it stands and leave the other
// book's balance alone.
TEST_F(BookStoreTest, DeleteLeavesMoneyRowsAndCustomersWithoutTheBookAndMovesNoOtherBook) {
    BookStore store(dm);
    const int x = store.insert(book("0001", "현금", 10000));
    const int y = store.insert(book("0002", "통장", 0, "2"));
    exec({QString("insert into sugum (su_date, su_won, su_gbcode_first, su_gbcode_last, su_bo_no, "
                  "su_lbo_no, "
                  "su_bocode) values ('2026-01-02', 5000, 'L', '1', %1, %2, '0001')")
              .arg(x)
              .arg(y),
          QString("insert into sugum (su_date, su_won, su_gbcode_first, su_gbcode_last, su_bo_no, "
                  "su_lbo_no, "
                  "su_bocode) values ('2026-01-02', 5000, 'K', '1', %2, %1, '0002')")
              .arg(x)
              .arg(y),
          QString("insert into customer (cu_code, cu_name, cu_gubun, cu_class, cu_won, cu_nowwon, "
                  "cu_inout, cu_bo_no) "
                  "values ('C1', '가나', '1', 'A', 0, 0, 'Y', %1)")
              .arg(y)});
    EXPECT_TRUE(store.hasMoneyRows(x));
    EXPECT_TRUE(store.hasMoneyRows(y));
    // The L row takes 5,000 from the first book, 10,000 - 5,000, and the K row adds 5,000 to the
    // second, which opened at 0.
    EXPECT_DOUBLE_EQ(store.read(x)->prbalance, 5000);
    EXPECT_DOUBLE_EQ(store.read(y)->prbalance, 5000);

    store.remove(y);  // named as its own book by the K row and as the other book by the L row
    EXPECT_FALSE(store.read(y));
    EXPECT_DOUBLE_EQ(store.read(x)->prbalance, 5000);
    EXPECT_EQ(scalar("select count(*) from sugum where su_bo_no = 0 and su_gbcode_first = 'K'"),
              "1");
    // The L row belongs to the book that stays. It loses only its link to the deleted one and
    // keeps its own book's key.
    EXPECT_EQ(scalar("select su_lbo_no || ' ' || su_bo_no from sugum where su_gbcode_first = 'L'"),
              QString("0 %1").arg(x));
    // Only the key is cleared. The code written in the row as text remains, so the row still tells
    // which book it was made for.
    EXPECT_EQ(scalar("select trim(su_bocode) from sugum where su_gbcode_first = 'K'"), "0002");
    EXPECT_EQ(scalar("select cu_bo_no from customer"), "0");
    EXPECT_FALSE(store.hasMoneyRows(y));
}

}  // namespace

// Two users through the server, the second acting on what he read before the first one's change:
// a delete of a master record the other user changed, an approval or a refusal of a row the other
// administrator already approved or refused, and the cash book's book panel saving over the other
// user's change of the book. Each is refused in Korean and writes nothing: the file holds the
// first user's work whole, and no edit is lost.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>
#include <iostream>

#include "TwoUsers.h"
#include "books/Adjustments.h"
#include "books/BookStore.h"
#include "books/CashBookRows.h"
#include "books/CashEntry.h"
#include "books/ExpenseManagement.h"
#include "common/data/AsLoaded.h"
#include "common/entry/MasterEntry.h"
#include "common/program/ProgramState.h"
#include "deals/DealStore.h"
#include "estimates/EstimateStore.h"
#include "invoices/InvoiceList.h"
#include "masterdata/AccountTitleStore.h"
#include "masterdata/CustomerStore.h"
#include "masterdata/EmployeeStore.h"
#include "masterdata/ProductGroupStore.h"
#include "masterdata/ProductMergeStore.h"
#include "masterdata/ProductStore.h"
#include "platform/db/Rows.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"
#include "shell/signin/UserConfirm.h"

namespace {

using masterentry::Outcome;

class StaleWriteServerTest : public TwoUsersWithHome {
  protected:
    void exec(Tdbmdl_f& dm, const QString& sql, int no) {
        dm.write([&] { db::exec(*dm.Work_Transaction1, sql, {{QStringLiteral("no"), no}}); });
    }
};

// Each master table: B shows the record, A changes it, B deletes. B's delete is refused by the
// field's name and deletes nothing; shown again, B's delete goes through. A record A deleted
// meanwhile is told as such, and B's panel lets it go.
TEST_F(StaleWriteServerTest, ADeleteOfARecordAnotherUserChangedIsRefusedAndDeletesNothing) {
    struct Case {
        const char* name;
        const data::MasterTable& table;
        const char* insert;  // returns the key
        const char* change;  // by user a, :no the key
        std::function<void(Tdbmdl_f&, int)> remove;
        const char* said;   // the start of what B is told
        const char* check;  // the row as A left it
        const char* expected;
    };
    const Case cases[] = {
        {"customer", masterdata::customerTable(),
         "insert into customer (cu_code, cu_nick, cu_name, cu_gubun, cu_class, cu_tax, cu_won, "
         "cu_nowwon, cu_inout) values ('C1', '김&이 유통', '김&이', 'O', 'A', 'I', 0, 0, 'I') "
         "returning cu_no",
         "update customer set cu_daepyo = '이대표' where cu_no = :no",
         [](Tdbmdl_f& dm, int no) { masterdata::CustomerStore(&dm).deleteRow(no); },
         "다른 사용자가 거래처 '김&이 유통'의 대표자명을 바꾸었습니다.\n삭제하지 않았습니다.",
         "select cu_daepyo from customer where cu_no = :no", "이대표"},
        {"product", masterdata::productTable(),
         "insert into product (pr_code, pr_pummyung, pr_outprice, pr_tex, pr_su, pr_nowsu, "
         "pr_inout) values ('P1', '사과', 25000, 'I', 0, 0, 'I') returning pr_no",
         "update product set pr_outprice = 26000 where pr_no = :no",
         [](Tdbmdl_f& dm, int no) { masterdata::ProductMerge(&dm).deleteAlone(no); },
         "다른 사용자가 품목 '사과'의 출고가A를 바꾸었습니다.\n삭제하지 않았습니다.",
         "select cast(pr_outprice as integer) from product where pr_no = :no", "26000"},
        // Stored without a name: his 아이디 names him.
        {"employee without a name", masterdata::employeeTable(),
         "insert into damdang (da_code, da_tel) values ('kim', '010') returning da_no",
         "update damdang set da_tel = '011' where da_no = :no",
         [](Tdbmdl_f& dm, int no) { masterdata::EmployeeStore(&dm).deleteAlone(no); },
         "다른 사용자가 사원 'kim'의 전화를 바꾸었습니다.\n삭제하지 않았습니다.",
         "select da_tel from damdang where da_no = :no", "011"},
        {"product group", masterdata::productGroupTable(),
         "insert into pr_bunryu (pb_code, pb_name) values ('G1', '과일') returning pb_no",
         "update pr_bunryu set pb_name = '청과' where pb_no = :no",
         [](Tdbmdl_f& dm, int no) { masterdata::ProductGroupStore(&dm).deleteGroup(no); },
         "다른 사용자가 분류 '과일'의 분류명을 바꾸었습니다.\n삭제하지 않았습니다.",
         "select pb_name from pr_bunryu where pb_no = :no", "청과"},
        {"cash-book item", masterdata::accountTitleTable(), nullptr,
         "update acount set ac_won = 500 where ac_no = :no",
         [](Tdbmdl_f& dm, int no) { masterdata::AccountTitleStore(&dm).remove(no); },
         "다른 사용자가 항목 '간식비'의 기초금액을 바꾸었습니다.\n삭제하지 않았습니다.",
         "select cast(ac_won as integer) from acount where ac_no = :no", "500"},
        {"book", books::bookTable(),
         "insert into books (bo_code, bo_name, bo_type, bo_bgbalance, bo_prbalance) values "
         "('B1', '현금', '1', 0, 0) returning bo_no",
         "update books set bo_name = '금고' where bo_no = :no",
         [](Tdbmdl_f& dm, int no) { books::BookStore(&dm).remove(no); },
         "다른 사용자가 장부 '현금'의 장부명을 바꾸었습니다.\n삭제하지 않았습니다.",
         "select bo_name from books where bo_no = :no", "금고"},
    };
    int refused = 0, lost = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto make = [&] {
            if (c.insert) return insert(QString::fromUtf8(c.insert));
            masterdata::AccountTitleRow item;
            item.code = QStringLiteral("0100");
            item.gwamok = QStringLiteral("간식비");
            return masterdata::AccountTitleStore(&a).insert(item);
        };
        const QString exists = QStringLiteral("select count(*) from %1 where %2 = :no")
                                   .arg(c.table.table, c.table.key);
        const int no = make();
        masterentry::MasterEntry pb(&b, c.table);
        ASSERT_TRUE(pb.load(no));
        exec(a, QString::fromUtf8(c.change), no);

        const Outcome o = pb.remove([&] { c.remove(b, no); });
        EXPECT_EQ(o, Outcome::Changed);
        EXPECT_FALSE(pb.goneMeanwhile());
        EXPECT_TRUE(pb.message().startsWith(QString::fromUtf8(c.said)))
            << pb.message().toStdString();
        EXPECT_EQ(recorder.last(), pb.message());
        if (o == Outcome::Changed) ++refused;
        const QString kept = now(QString::fromUtf8(c.check), no);
        EXPECT_EQ(kept, QString::fromUtf8(c.expected));
        if (kept != QString::fromUtf8(c.expected)) ++lost;

        // Shown again as stored, B's delete goes through.
        ASSERT_TRUE(pb.load(no));
        EXPECT_EQ(pb.remove([&] { c.remove(b, no); }), Outcome::Saved);
        EXPECT_EQ(now(exists, no), QStringLiteral("0"));

        // A deleted it meanwhile: B is told so, and his panel lets the record go.
        const int again = make();
        ASSERT_TRUE(pb.load(again));
        a.write([&] { c.remove(a, again); });
        EXPECT_EQ(pb.remove([&] { c.remove(b, again); }), Outcome::Changed);
        EXPECT_TRUE(pb.goneMeanwhile());
        EXPECT_TRUE(pb.message().startsWith(QStringLiteral("다른 사용자가 ")));
        EXPECT_TRUE(pb.message().endsWith(QStringLiteral("삭제하였습니다.\n목록에서 지웠습니다.")))
            << pb.message().toStdString();
        EXPECT_EQ(pb.loaded().no, 0);
    }
    std::cout << "[ figures ] deletes of a record the other user changed: " << std::size(cases)
              << ", refused in Korean: " << refused << ", edits lost: " << lost << "\n";
    EXPECT_EQ(refused, int(std::size(cases)));
    EXPECT_EQ(lost, 0);
}

// Two administrators list the same waiting user; the first approves or refuses him, then the
// second approves or refuses him as he listed him. The second is refused in Korean and writes
// nothing: the first one's approval (with its rights) or refusal stands.
TEST_F(StaleWriteServerTest, AnApprovalOrRefusalOfARowNoLongerWaitingIsRefused) {
    enum Act { Approve, Refuse };
    const useradmin::Rights first{QStringLiteral("U"), QStringLiteral("Y"), QStringLiteral("N"),
                                  QStringLiteral("Y"), QStringLiteral("Y"), QStringLiteral("N"),
                                  QStringLiteral("N"), QStringLiteral("Y"), QStringLiteral("N")};
    useradmin::Rights second = first;
    second.da_type = QStringLiteral("A");
    second.acount = second.report = second.edit = second.view = QStringLiteral("Y");
    const struct {
        Act a, b;
        const char* after;  // the row as the first administrator left it
    } cases[] = {
        {Approve, Approve, "UYNYYNNYNY"},
        {Approve, Refuse, "UYNYYNNYNY"},
        {Refuse, Approve, "(없음)"},
        {Refuse, Refuse, "(없음)"},
    };
    const QString row = QStringLiteral(
        "select da_type || da_deal || da_acount || da_estimate || da_management || da_report || "
        "da_edit || da_ins || da_view || da_permission from damdang where da_no = :no");
    int refused = 0, lost = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << c.b);
        const int no = insert(QStringLiteral(
            "insert into damdang (da_code, da_name, da_inout, da_permission, da_belong, da_type) "
            "values ('new', '신입', 'I', 'N', 'H', 'U') returning da_no"));
        const auto listedA = useradmin::readWaiting(&a), listedB = useradmin::readWaiting(&b);
        ASSERT_EQ(listedA.count(no), 1u);
        ASSERT_EQ(listedB.count(no), 1u);
        if (c.a == Approve)
            useradmin::approve(&a, listedA.at(no), first);
        else
            useradmin::refuse(&a, listedA.at(no));
        try {
            if (c.b == Approve)
                useradmin::approve(&b, listedB.at(no), second);
            else
                useradmin::refuse(&b, listedB.at(no));
            ADD_FAILURE() << "the second administrator wrote over the first";
        } catch (const data::StaleRecord& e) {
            ++refused;
            EXPECT_EQ(e.deleted(), c.a == Refuse);
            const QString said =
                c.a == Refuse ? QStringLiteral("다른 사용자가 사용자 '신입'을 삭제하였습니다.")
                              : QStringLiteral("다른 사용자가 사용자 '신입'의 승인");
            EXPECT_TRUE(e.message().startsWith(said)) << e.message().toStdString();
            EXPECT_TRUE(e.message().endsWith(
                QStringLiteral("처리하지 않았습니다. 목록을 다시 읽었습니다.")));
        }
        const QString after = now(row, no);
        EXPECT_EQ(after, QString::fromUtf8(c.after));
        if (after != QString::fromUtf8(c.after)) ++lost;
        exec(a, QStringLiteral("delete from damdang where da_no = :no"), no);
    }
    std::cout << "[ figures ] approvals and refusals of a row the other administrator settled: "
              << std::size(cases) << ", refused in Korean: " << refused << ", edits lost: " << lost
              << "\n";
    EXPECT_EQ(refused, int(std::size(cases)));
    EXPECT_EQ(lost, 0);
}

// 금전출납장 관리's book panel on user b, A changing the book's name, type or opening balance
// meanwhile: B's save of his memo is refused by the field's name, his typing stays, and A's
// change stands, the present balance with it. Shown again, B's save goes through.
TEST_F(StaleWriteServerTest, TheCashBooksBookPanelNeverPutsBackAnotherUsersChange) {
    programState().permission_ins = QStringLiteral("Y");
    programState().permission_edit = QStringLiteral("Y");
    const struct {
        const char* name;
        const char* change;
        const char* said;
        const char* after;  // name/type/opening/present balance
    } cases[] = {
        {"name", "update books set bo_name = '금고' where bo_no = :no", "장부명을", "금고/1/0/0"},
        {"type", "update books set bo_type = '2' where bo_no = :no", "장부구분을", "현금/2/0/0"},
        {"opening balance", "update books set bo_bgbalance = 1000 where bo_no = :no", "기초잔액을",
         "현금/1/1000/1000"},
    };
    const QString state = QStringLiteral(
        "select trim(bo_name) || '/' || trim(bo_type) || '/' || cast(bo_bgbalance as integer) || "
        "'/' || cast(bo_prbalance as integer) || '/' || coalesce(bo_memo, '') from books where "
        "bo_no = :no");
    int refused = 0, lost = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int no = insert(QStringLiteral(
            "insert into books (bo_code, bo_name, bo_type, bo_bgbalance, bo_prbalance) values "
            "('B1', '현금', '1', 0, 0) returning bo_no"));
        dbmdl_f = &b;
        {
            TExpenseManagement_f w;
            w.FormShow();
            const ui::GridData& g = w.boGrid1->data();
            const int record = g.findRecord(w.c1No, no);
            ASSERT_GE(record, 0);
            w.chooseBook(record);
            ASSERT_EQ(w.edt_name->text(), QStringLiteral("현금"));
            exec(a, QString::fromUtf8(c.change), no);

            w.ac_bo_edt->click();
            w.edt_memo->setText(QStringLiteral("B의 메모"));
            recorder.messages.clear();
            recorder.answers = {ui::Answer::No};  // keep the typing
            w.ac_bo_sav->click();
            ASSERT_EQ(recorder.messages.size(), 1);
            const QString said = recorder.messages[0].text;
            EXPECT_TRUE(said.startsWith(QStringLiteral("다른 사용자가 장부 '현금'의 ") +
                                        QString::fromUtf8(c.said)))
                << said.toStdString();
            if (said.startsWith(QStringLiteral("다른 사용자가 "))) ++refused;
            EXPECT_EQ(w.edt_memo->text(), QStringLiteral("B의 메모"));
            const QString after = now(state, no);
            EXPECT_EQ(after, QString::fromUtf8(c.after) + u'/');
            if (after != QString::fromUtf8(c.after) + u'/') ++lost;

            // Shown as now stored (the refusal's Yes), B's memo is saved over A's change.
            recorder.answers = {ui::Answer::Yes};
            w.ac_bo_sav->click();
            w.ac_bo_edt->click();
            w.edt_memo->setText(QStringLiteral("B의 메모"));
            w.ac_bo_sav->click();
            EXPECT_EQ(now(state, no), QString::fromUtf8(c.after) + QStringLiteral("/B의 메모"));
        }
        dbmdl_f = nullptr;
        exec(a, QStringLiteral("delete from books where bo_no = :no"), no);
    }
    std::cout << "[ figures ] book panel saves over the other user's change: " << std::size(cases)
              << ", refused in Korean: " << refused << ", edits lost: " << lost << "\n";
    EXPECT_EQ(refused, int(std::size(cases)));
    EXPECT_EQ(lost, 0);
}

// Two clerks open one 금전출납장 entry, both change it and save. The first is stored; the
// second is refused in Korean with his typing on screen, and the book holds one entry, its
// balance moved once.
TEST_F(StaleWriteServerTest, ACashEntryEditedByTwoClerksIsStoredOnce) {
    const int bo = insert(QStringLiteral(
        "insert into books (bo_code, bo_name, bo_type, bo_bgbalance, bo_prbalance) values "
        "('B1', '현금', '1', 0, 0) returning bo_no"));
    masterdata::AccountTitleRow meal;
    meal.code = QStringLiteral("0100");
    meal.gwamok = QStringLiteral("식대");
    const int item = masterdata::AccountTitleStore(&a).insert(meal);
    const books::WorkingBook book{bo, QStringLiteral("B1"), QStringLiteral("현금"),
                                  QStringLiteral("현금")};
    auto line = [&](qint64 won) {
        books::EntryLine l;
        l.acbono = item;
        l.account = QStringLiteral("식대");
        l.won = money::Won(won);
        return l;
    };
    const int key = books::CashEntryStore(&a).store(
        0, books::Direction::Expense, QStringLiteral("2026-03-05"), book, {line(5000)});
    const auto seenA = books::CashEntryStore(&a).load(key);
    const auto seenB = books::CashEntryStore(&b).load(key);
    ASSERT_TRUE(seenA && seenB);

    books::CashEntryStore(&a).store(key, books::Direction::Expense, QStringLiteral("2026-03-05"),
                                    book, {line(7000)}, seenA->stamp);
    const std::vector<books::EntryLine> typedB{line(6000)};
    const std::vector<books::EntryLine> kept = typedB;
    try {
        books::CashEntryStore(&b).store(key, books::Direction::Expense,
                                        QStringLiteral("2026-03-05"), book, typedB, seenB->stamp);
        ADD_FAILURE() << "the second clerk's edit was stored beside the first";
    } catch (const books::EntryError& e) {
        EXPECT_TRUE(e.message().startsWith(
            QStringLiteral("다른 사용자가 이 금전출납 내역을 수정하였거나 삭제하였습니다.")))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("화면에 그대로 있습니다")));
    }
    EXPECT_EQ(typedB, kept) << "the typing is kept";
    EXPECT_EQ(now(QStringLiteral("select count(distinct su_skey) || '/' || count(*) from sugum "
                                 "where su_bo_no = :no"),
                  bo),
              QStringLiteral("1/1"));
    EXPECT_EQ(now(QStringLiteral("select cast(bo_prbalance as integer) from books where bo_no = "
                                 ":no"),
                  bo),
              QStringLiteral("-7000"));
}

// Each kind of document: B shows it, A changes it, B deletes it as shown. B is refused in
// Korean and A's change stands; shown again, B's delete goes through. A document A deleted
// meanwhile is told as gone.
TEST_F(StaleWriteServerTest, ADeleteOfADocumentAnotherUserChangedIsRefusedAndDeletesNothing) {
    const int bo = insert(QStringLiteral(
        "insert into books (bo_code, bo_name, bo_type, bo_bgbalance, bo_prbalance) values "
        "('B1', '현금', '1', 0, 0) returning bo_no"));
    struct Case {
        const char* name;
        const char* insert;  // returns the key
        const char* change;  // by user a, :no the key
        // What b shows of the document: its stamp as the window reads it.
        std::function<QString(int)> shown;
        // b's delete of what he was shown; throws data::StaleDelete or returns its message.
        std::function<QString(int, const QString&)> remove;
        const char* said;   // the start of what B is told of a change
        const char* check;  // the document as A left it
        const char* expected;
    };
    const QString book = QString::number(bo);
    const std::string cashInsert =
        ("insert into sugum (su_date, su_won, su_gbcode_first, su_gmcode, su_bo_no, su_write_no, "
         "su_skey) values ('2026-03-05', 1000, 'J', 0, " +
         book + ", " + book + ", 0) returning su_no")
            .toStdString();
    auto thrown = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const data::StaleDelete& e) {
            return e.message();
        }
        return QString();
    };
    const Case cases[] = {
        {"deal",
         "insert into maechul_sum (cs_date, cs_cu_no, cs_gbcode_first, cs_salesum, cs_memo) "
         "values ('2026-03-05', 0, 'A', 0, 'B') returning cs_no",
         "update maechul_sum set cs_memo = 'A' where cs_no = :no",
         [this](int no) { return deals::DealStore(&b).stampNow(no); },
         [&](int no, const QString& st) {
             return thrown([&] { deals::DealStore(&b).deleteHeader(no, st); });
         },
         "다른 사용자가 이 거래를 수정하였습니다.",
         "select cs_memo from maechul_sum where cs_no = :no", "A"},
        {"tax invoice",
         "insert into tex (te_date, te_bun1, te_bun2, te_gubun) values ('2026-03-05', '2603', "
         "'0001', '매출') returning te_no",
         "update tex set te_bun2 = '0002' where te_no = :no",
         [this](int no) {
             QString st;
             invoices::InvoiceList(b, invoices::InvoiceKind::Tax).lines(no, &st);
             return st;
         },
         [this](int no, const QString& st) {
             return invoices::InvoiceList(b, invoices::InvoiceKind::Tax).remove(no, st).message;
         },
         "세금계산서를 삭제하지 못했습니다.\n다른 사용자가 이 세금계산서를 수정하였습니다.",
         "select te_bun2 from tex where te_no = :no", "0002"},
        {"estimate", "insert into estimate (es_date) values ('2026-03-05') returning es_no",
         "update estimate set es_date = '2026-03-06' where es_no = :no",
         [this](int no) {
             return estimates::EstimateStore(&b, estimates::DocKind::Estimate).stampNow(no);
         },
         [&](int no, const QString& st) {
             return thrown([&] {
                 estimates::EstimateStore(&b, estimates::DocKind::Estimate).remove(no, st);
             });
         },
         "다른 사용자가 이 견적서를 수정하였습니다.",
         "select es_date from estimate where es_no = :no", "2026-03-06"},
        {"purchase order", "insert into balju (ba_date) values ('2026-03-05') returning ba_no",
         "update balju set ba_date = '2026-03-06' where ba_no = :no",
         [this](int no) {
             return estimates::EstimateStore(&b, estimates::DocKind::Order).stampNow(no);
         },
         [&](int no, const QString& st) {
             return thrown(
                 [&] { estimates::EstimateStore(&b, estimates::DocKind::Order).remove(no, st); });
         },
         "다른 사용자가 이 발주서를 수정하였습니다.", "select ba_date from balju where ba_no = :no",
         "2026-03-06"},
        {"cash-book row", cashInsert.c_str(), "update sugum set su_jukyo = 'A' where su_no = :no",
         [&](int no) {
             for (const books::CashRow& r : books::CashBook(&b).rows(
                      bo, QStringLiteral("2026-01-01"), QStringLiteral("2026-12-31")))
                 if (r.row.no == no) return r.row.stamp;
             return QString();
         },
         [&](int no, const QString& st) {
             books::CashRow row;
             row.row.no = no;
             row.row.kind = QStringLiteral("J");
             row.row.stamp = st;
             row.enable = QStringLiteral("Y");
             return thrown([&] { books::CashBook(&b).remove(row); });
         },
         "다른 사용자가 이 금전출납 내역을 수정하였습니다.",
         "select su_jukyo from sugum where su_no = :no", "A"},
        {"stock adjustment",
         "insert into product_edit (pe_date, pe_pr_no, pe_su, pe_memo) values ('2026-03-05', 0, "
         "1, 'B') returning pe_no",
         "update product_edit set pe_memo = 'A' where pe_no = :no",
         [this](int no) {
             for (const books::AdjustmentRow& r :
                  books::adjustmentRows(*b.List_Transaction1, QStringLiteral("2026-01-01"),
                                        QStringLiteral("2026-12-31")))
                 if (r.pe_no == no) return r.stamp;
             return QString();
         },
         [&](int no, const QString& st) {
             return thrown([&] { books::deleteAdjustment(&b, no, st); });
         },
         "다른 사용자가 이 재고조정을 수정하였습니다.",
         "select pe_memo from product_edit where pe_no = :no", "A"},
    };
    int refused = 0, lost = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int no = insert(QString::fromUtf8(c.insert));
        QString shown = c.shown(no);
        ASSERT_FALSE(shown.isEmpty());
        exec(a, QString::fromUtf8(c.change), no);

        const QString said = c.remove(no, shown);
        EXPECT_TRUE(said.startsWith(QString::fromUtf8(c.said))) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("삭제하지 않았습니다"))) << said.toStdString();
        if (said.startsWith(QString::fromUtf8(c.said))) ++refused;
        const QString kept = now(QString::fromUtf8(c.check), no);
        EXPECT_EQ(kept, QString::fromUtf8(c.expected));
        if (kept != QString::fromUtf8(c.expected)) ++lost;

        // Shown again as stored, B's delete goes through.
        shown = c.shown(no);
        EXPECT_EQ(c.remove(no, shown), QString());
        EXPECT_EQ(now(QString::fromUtf8(c.check), no), QStringLiteral("(없음)"));

        // A deleted it meanwhile: B is told so.
        const int again = insert(QString::fromUtf8(c.insert));
        shown = c.shown(again);
        EXPECT_EQ(c.remove(again, shown), QString());
        const QString gone = c.remove(again, shown);
        // A deal or an estimate that another user edits is stored under a new number: its
        // number gone is not told as deleted for certain.
        const QString name = QString::fromUtf8(c.name);
        const bool renumbers = name == u"deal" || name == u"estimate" || name == u"purchase order";
        EXPECT_TRUE(gone.contains(renumbers
                                      ? QStringLiteral("수정하였거나 삭제하였습니다.\n삭제하지 "
                                                       "않았습니다.")
                                      : QStringLiteral("이미 삭제하였습니다.\n목록을 다시 "
                                                       "읽었습니다.")))
            << gone.toStdString();
    }
    std::cout << "[ figures ] deletes of a document the other user changed: " << std::size(cases)
              << ", refused in Korean: " << refused << ", changes lost: " << lost << "\n";
    EXPECT_EQ(refused, int(std::size(cases)));
    EXPECT_EQ(lost, 0);
}

}  // namespace

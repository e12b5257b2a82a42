// Two users through the server, the second acting on what his window read before the first one's
// change: a product or employee merge whose record merged away or whose remaining record the
// other user changed or deleted, and the move of a customer, product or employee between the
// in-use and the no-longer-in-use lists after the other user changed the record. Each is refused
// in Korean naming the field and writes nothing: the first user's work stands whole.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTemporaryDir>
#include <functional>
#include <iostream>
#include <memory>

#include "TwoUsers.h"
#include "common/lookup/EmployeeTarget.h"
#include "common/lookup/ProductTarget.h"
#include "common/program/ProgramState.h"
#include "masterdata/Customer.h"
#include "masterdata/Employee.h"
#include "masterdata/EmployeeMerge.h"
#include "masterdata/EmployeeStore.h"
#include "masterdata/Product.h"
#include "masterdata/ProductMerge.h"
#include "masterdata/ProductMergeStore.h"
#include "platform/db/Rows.h"
#include "support/TradeRows.h"

namespace {

class StaleMergeServerTest : public TwoUsersWithHome {
  protected:
    void SetUp() override {
        TwoUsersWithHome::SetUp();
        programState().permission_ins = QStringLiteral("Y");
        programState().permission_edit = QStringLiteral("Y");
    }

    void exec(const QString& sql, int no) {
        a.write([&] { db::exec(*a.Work_Transaction1, sql, {{QStringLiteral("no"), no}}); });
    }
    void exec(const char* sql) {
        a.write([&] { db::exec(*a.Work_Transaction1, QString::fromUtf8(sql)); });
    }
    // The refusal among what B was told; empty when none.
    QString refusal() const {
        for (const auto& m : recorder.messages)
            if (m.text.startsWith(QStringLiteral("다른 사용자가 "))) return m.text;
        return QString();
    }
};

// B picks both sides of a merge; A then changes the record merged away, changes the remaining
// one, or deletes the one merged away; B's 병합 is refused by the field's name, moves no row
// and deletes nothing, and his window shows both sides as now stored. A side changed meanwhile is
// then merged as B now sees it; a side A deleted is emptied.
TEST_F(StaleMergeServerTest, AMergeOfARecordAnotherUserChangedOrDeletedIsRefused) {
    enum Kind { Products, Employees };
    enum Act { ChangeGone, ChangeKept, DeleteGone };
    const struct Case {
        const char* name;
        Kind kind;
        Act act;
        const char* change;  // by A, :no the record changed
        const char* said;    // what B is told
        const char* check;   // the record as A left it
        const char* expected;
    } cases[] = {
        {"product merged away changed", Products, ChangeGone,
         "update product set pr_outprice = 26000 where pr_no = :no",
         "다른 사용자가 품목 '옛 품목'의 출고가A를 바꾸었습니다.\n병합하지 않았습니다.",
         "select cast(pr_outprice as integer) from product where pr_no = :no", "26000"},
        {"product kept renamed", Products, ChangeKept,
         "update product set pr_pummyung = '새 품목(대)' where pr_no = :no",
         "다른 사용자가 품목 '새 품목'의 품명을 바꾸었습니다.\n병합하지 않았습니다.",
         "select pr_pummyung from product where pr_no = :no", "새 품목(대)"},
        {"product merged away deleted", Products, DeleteGone, nullptr,
         "다른 사용자가 품목 '옛 품목'을 삭제하였습니다.\n병합하지 않았습니다.",
         "select count(*) from product where pr_no = :no", "0"},
        {"employee merged away changed", Employees, ChangeGone,
         "update damdang set da_tel = '011' where da_no = :no",
         "다른 사용자가 사원 '김옛'의 전화를 바꾸었습니다.\n병합하지 않았습니다.",
         "select da_tel from damdang where da_no = :no", "011"},
        {"employee kept renamed", Employees, ChangeKept,
         "update damdang set da_name = '박새롬' where da_no = :no",
         "다른 사용자가 사원 '박새'의 사원명을 바꾸었습니다.\n병합하지 않았습니다.",
         "select da_name from damdang where da_no = :no", "박새롬"},
        {"employee merged away deleted", Employees, DeleteGone, nullptr,
         "다른 사용자가 사원 '김옛'을 삭제하였습니다.\n병합하지 않았습니다.",
         "select count(*) from damdang where da_no = :no", "0"},
    };
    int refused = 0, lost = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool products = c.kind == Products;
        int gone = 0, kept = 0;
        // The rows that name a side: an order line, or an order of the employee.
        QString naming;
        if (products) {
            gone = testsupport::addProduct(&a, "P1", "옛 품목");
            kept = testsupport::addProduct(&a, "P2", "새 품목");
            testsupport::addOrderLine(&a, gone);
            naming = QStringLiteral("select count(*) from ba_detail where bad_pr_no = :no");
        } else {
            auto employee = [&](const char* code, const char* name) {
                return insert(QStringLiteral("insert into damdang (da_code, da_name, da_inout, "
                                             "da_permission, da_belong, da_type) values ('%1', "
                                             "'%2', 'I', 'N', 'P', 'U') returning da_no")
                                  .arg(QString::fromUtf8(code), QString::fromUtf8(name)));
            };
            gone = employee("e1", "김옛");
            kept = employee("e2", "박새");
            exec(QStringLiteral("insert into balju (ba_da_no, ba_dacode, ba_damdang) values (:no, "
                                "'e1', '김옛')"),
                 gone);
            naming = QStringLiteral("select count(*) from balju where ba_da_no = :no");
        }

        dbmdl_f = &b;
        std::unique_ptr<MergeWindow> m;
        if (products) {
            m = std::make_unique<TProductMerge_f>();
            productlookup::target("ProductMergeD")->applyProduct({gone, "P1", "옛 품목"});
            productlookup::target("ProductMergeR")->applyProduct({kept, "P2", "새 품목"});
        } else {
            m = std::make_unique<TEmployeeMerge_f>();
            employeelookup::target("EmployeeMergeD")->applyEmployee({gone, "e1", "김옛"});
            employeelookup::target("EmployeeMergeR")->applyEmployee({kept, "e2", "박새"});
        }
        ASSERT_EQ(m->NoDelete, gone);
        ASSERT_EQ(m->NoRemain, kept);

        if (c.act == DeleteGone) {
            if (products)
                masterdata::ProductMerge(&a).deleteAlone(gone);
            else
                a.write([&] { masterdata::EmployeeStore(&a).deleteAlone(gone); });
        } else {
            exec(QString::fromUtf8(c.change), c.act == ChangeGone ? gone : kept);
        }
        const QString before = now(naming, gone) + u'/' + now(naming, kept);

        recorder.messages.clear();
        recorder.answers = {ui::Answer::Yes};  // the product merge's question
        m->ac_rightExecute();
        const QString said = refusal();
        EXPECT_TRUE(said.startsWith(QString::fromUtf8(c.said))) << said.toStdString();
        if (said.startsWith(QString::fromUtf8(c.said))) ++refused;
        // Nothing written: no row moved, both records as A left them.
        EXPECT_EQ(now(naming, gone) + u'/' + now(naming, kept), before);
        const int changed = c.act == ChangeKept ? kept : gone;
        const QString after = now(QString::fromUtf8(c.check), changed);
        EXPECT_EQ(after, QString::fromUtf8(c.expected));
        if (after != QString::fromUtf8(c.expected)) ++lost;
        if (c.act != DeleteGone)
            EXPECT_EQ(now(products ? "select count(*) from product where pr_no = :no"
                                   : "select count(*) from damdang where da_no = :no",
                          gone),
                      QStringLiteral("1"));

        if (c.act == DeleteGone) {
            // The side A deleted is emptied; the other stays picked.
            EXPECT_EQ(m->NoDelete, 0);
            EXPECT_EQ(m->NoRemain, kept);
        } else {
            // Both sides as now stored: the renamed one shows its new name, and 병합 now merges.
            if (c.act == ChangeKept)
                EXPECT_EQ(products ? static_cast<TProductMerge_f*>(m.get())->edt_rpummyung->text()
                                   : static_cast<TEmployeeMerge_f*>(m.get())->edt_rname->text(),
                          QString::fromUtf8(c.expected));
            recorder.messages.clear();
            recorder.answers = {ui::Answer::Yes};
            m->ac_rightExecute();
            EXPECT_EQ(refusal(), QString());
            EXPECT_EQ(now(naming, gone) + u'/' + now(naming, kept), QStringLiteral("0/1"));
        }
        m.reset();
        dbmdl_f = nullptr;
        for (const char* sql : {"delete from ba_detail", "delete from balju",
                                "delete from product where pr_code in ('P1', 'P2')",
                                "delete from damdang where da_code in ('e1', 'e2')"})
            exec(sql);
    }
    std::cout << "[ figures ] merges against the other user's change or delete: "
              << std::size(cases) << ", refused in Korean: " << refused << ", edits lost: " << lost
              << "\n";
    EXPECT_EQ(refused, int(std::size(cases)));
    EXPECT_EQ(lost, 0);
}

// B shows a record in its master window; A changes it (or moves it to the other list); B's move
// between 거래중 / 거래정리, 판매 / 중단 or 입사 / 퇴사 is refused by the field's name, moves
// nothing, and B's panel shows the record as now stored.
TEST_F(StaleMergeServerTest, AnInOutMoveOfARecordAnotherUserChangedIsRefused) {
    enum Kind { Customers, Products, Employees };
    const struct Case {
        const char* name;
        Kind kind;
        const char* insert;  // returns the key
        const char* change;  // by A, :no the key
        const char* said;
        const char* check;  // name/in-out as A left them
        const char* expected;
    } cases[] = {
        {"customer renamed", Customers,
         "insert into customer (cu_code, cu_nick, cu_name, cu_gubun, cu_class, cu_tax, cu_won, "
         "cu_nowwon, cu_inout) values ('C1', '김&이 유통', '김&이', 'O', 'A', 'I', 0, 0, 'I') "
         "returning cu_no",
         "update customer set cu_nick = '김&이 상사' where cu_no = :no",
         "다른 사용자가 거래처 '김&이 유통'의 거래처명을 바꾸었습니다.\n처리하지 않았습니다.",
         "select trim(cu_nick) || '/' || cu_inout from customer where cu_no = :no", "김&이 상사/I"},
        {"customer moved by the other user", Customers,
         "insert into customer (cu_code, cu_nick, cu_name, cu_gubun, cu_class, cu_tax, cu_won, "
         "cu_nowwon, cu_inout) values ('C1', '김&이 유통', '김&이', 'O', 'A', 'I', 0, 0, 'I') "
         "returning cu_no",
         "update customer set cu_inout = 'O', cu_memo = '정리' where cu_no = :no",
         "다른 사용자가 거래처 '김&이 유통'의 메모, 거래/정리를 바꾸었습니다.\n처리하지 "
         "않았습니다.",
         "select trim(cu_nick) || '/' || cu_inout from customer where cu_no = :no", "김&이 유통/O"},
        {"product repriced", Products,
         "insert into product (pr_code, pr_pummyung, pr_outprice, pr_tex, pr_su, pr_nowsu, "
         "pr_inout) values ('P1', '사과', 25000, 'I', 0, 0, 'I') returning pr_no",
         "update product set pr_outprice = 26000 where pr_no = :no",
         "다른 사용자가 품목 '사과'의 출고가A를 바꾸었습니다.\n처리하지 않았습니다.",
         "select cast(pr_outprice as integer) || '/' || pr_inout from product where pr_no = :no",
         "26000/I"},
        {"employee's phone changed", Employees,
         "insert into damdang (da_code, da_name, da_tel, da_inout, da_permission, da_belong, "
         "da_type) values ('e1', '김사원', '010', 'I', 'N', 'P', 'U') returning da_no",
         "update damdang set da_tel = '011' where da_no = :no",
         "다른 사용자가 사원 '김사원'의 전화를 바꾸었습니다.\n처리하지 않았습니다.",
         "select trim(da_tel) || '/' || da_inout from damdang where da_no = :no", "011/I"},
    };
    // Shows record `no` in a fresh window of user b, lets A change it, and moves it; returns the
    // panel's name box afterwards.
    auto run = [&]<class W>(W& w, int no, const Case& c, QLineEdit* W::*nameBox,
                            void (W::*click)(int)) {
        w.FormShow();
        const int record = w.recordOfNo(no);
        EXPECT_GE(record, 0);
        if (record < 0) return QString();
        (w.*click)(record);
        exec(QString::fromUtf8(c.change), no);
        recorder.messages.clear();
        recorder.answers = {ui::Answer::Yes};  // the move's question
        w.btn_inoutClick();
        return (w.*nameBox)->text();
    };
    int refused = 0, lost = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int no = insert(QString::fromUtf8(c.insert));
        dbmdl_f = &b;
        QString shown;
        if (c.kind == Customers) {
            Tcustomer_f w;
            shown = run(w, no, c, &Tcustomer_f::edt_nick, &Tcustomer_f::cuGrid1CellClick);
        } else if (c.kind == Products) {
            TProduct_f w;
            shown = run(w, no, c, &TProduct_f::edt_pummyung, &TProduct_f::prGrid1CellClick);
        } else {
            TEmployee_f w;
            shown = run(w, no, c, &TEmployee_f::edt_name, &TEmployee_f::daGrid1CellClick);
        }
        dbmdl_f = nullptr;
        const QString said = refusal();
        EXPECT_TRUE(said.startsWith(QString::fromUtf8(c.said))) << said.toStdString();
        if (said.startsWith(QString::fromUtf8(c.said))) ++refused;
        const QString after = now(QString::fromUtf8(c.check), no);
        EXPECT_EQ(after, QString::fromUtf8(c.expected));
        if (after != QString::fromUtf8(c.expected)) ++lost;
        // The panel shows the record as now stored.
        if (c.kind == Customers) EXPECT_EQ(shown, after.section(u'/', 0, 0));
        for (const char* sql : {"delete from customer where cu_code = 'C1'",
                                "delete from product where pr_code = 'P1'",
                                "delete from damdang where da_code = 'e1'"})
            exec(sql);
    }
    std::cout << "[ figures ] in/out moves of a record the other user changed: " << std::size(cases)
              << ", refused in Korean: " << refused << ", edits lost: " << lost << "\n";
    EXPECT_EQ(refused, int(std::size(cases)));
    EXPECT_EQ(lost, 0);
}

}  // namespace

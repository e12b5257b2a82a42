// Two users editing one master record through the server: the second save of a record the first
// one changed since it was loaded is refused in Korean, naming the record and the field, and
// writes nothing; a deal that only moves a balance or a stock never refuses a save.

#include <gtest/gtest.h>

#include <barrier>
#include <functional>
#include <future>
#include <iostream>
#include <mutex>

#include "TwoUsers.h"
#include "books/BookStore.h"
#include "common/entry/MasterEntry.h"
#include "masterdata/BulkEdit.h"
#include "masterdata/CustomerStore.h"
#include "masterdata/EmployeeStore.h"
#include "masterdata/ProductGroupStore.h"
#include "masterdata/ProductStore.h"
#include "platform/db/Rows.h"
#include "platform/ui/MessageBox.h"

namespace {

using masterentry::Outcome;

// Answers every message box of both users' threads (No to a question: the typing stays) and
// keeps what they said.
class Messages : public ui::Handler {
  public:
    ui::Answer message(ui::MessageKind kind, const QString& text, const QString&) override {
        std::lock_guard<std::mutex> lock(mutex_);
        said << text;
        return kind == ui::MessageKind::Confirmation ? ui::Answer::No : ui::Answer::Ok;
    }
    int modal(QDialog*) override { return 0; }

    QStringList said;

  private:
    std::mutex mutex_;
};

// One user's entry panel on a master table: what it loaded and what the user typed over it.
struct Panel {
    Panel(Tdbmdl_f& dm, const data::MasterTable& table) : dm(dm), entry(&dm, table) {}
    Tdbmdl_f& dm;
    masterentry::MasterEntry entry;
};

struct Saved {
    Outcome outcome;
    QString message;
};

class MasterEditServerTest : public TwoUsersOnServer {
  protected:
    void SetUp() override {
        TwoUsersOnServer::SetUp();
        if (HasFatalFailure()) return;
        a.write([&] {
            db::Transaction& tr = *a.Work_Transaction1;
            cuNo = int(db::insertReturning(
                           tr, QStringLiteral(
                                   "insert into customer (cu_code, cu_nick, cu_name, cu_daepyo, "
                                   "cu_tel1, cu_gubun, cu_class, cu_tax, cu_won, cu_nowwon, "
                                   "cu_inout) values ('C1', '김&이 유통', '김&이', '김대표', "
                                   "'02-111', 'O', 'A', 'I', 0, 0, 'I') returning cu_no"))
                           .integer("cu_no"));
            prNo = int(db::insertReturning(
                           tr, QStringLiteral("insert into product (pr_code, pr_pummyung, "
                                              "pr_outprice, pr_tex, pr_su, pr_nowsu, pr_inout) "
                                              "values ('P1', '사과', 25000, 'I', 0, 0, 'I') "
                                              "returning pr_no"))
                           .integer("pr_no"));
        });
    }

    static QString text(Tdbmdl_f& dm, const QString& sql, int no) {
        dm.List_Transaction1->commit();
        dm.List_Transaction1->startTransaction();
        return db::scalar<QString>(*dm.List_Transaction1, sql, {{QStringLiteral("no"), no}})
            .value_or(QString());
    }
    QString customerColumn(const char* column) {
        return text(a,
                    QStringLiteral("select %1 from customer where cu_no = :no")
                        .arg(QLatin1String(column)),
                    cuNo)
            .trimmed();
    }
    QString productColumn(const char* column) {
        return text(a,
                    QStringLiteral("select %1 from product where pr_no = :no")
                        .arg(QLatin1String(column)),
                    prNo)
            .trimmed();
    }
    double productNumber(const char* column) {
        a.List_Transaction1->commit();
        a.List_Transaction1->startTransaction();
        return db::scalar<double>(*a.List_Transaction1,
                                  QStringLiteral("select %1 from product where pr_no = :no")
                                      .arg(QLatin1String(column)),
                                  {{QStringLiteral("no"), prNo}})
            .value_or(-1);
    }

    // The customer panel loaded: its written columns as stored, then the form's values.
    static masterdata::CustomerEntry loadCustomer(Panel& p, int no) {
        EXPECT_TRUE(p.entry.load(no));
        const auto r = masterdata::CustomerStore(&p.dm).read(no);
        masterdata::CustomerEntry e;
        if (!r) return e;
        e.code = r->cu_code;
        e.nick = r->cu_nick;
        e.name = r->cu_name;
        e.daepyo = r->cu_daepyo;
        e.tel1 = r->cu_tel1;
        e.gubun = r->cu_gubun;
        e.clas = r->cu_class;
        e.tax = r->cu_tax;
        e.won = r->cu_won;
        e.da_no = r->cu_da_no;
        e.bo_no = r->cu_bo_no;
        return e;
    }
    static Saved saveCustomer(Panel& p, int no, const masterdata::CustomerEntry& typed) {
        masterdata::CustomerStore store(&p.dm);
        masterdata::CustomerSaveInput in;
        in.entry = typed;
        in.isNew = false;
        in.no = no;
        in.originalCode = typed.code;
        in.daOldNo = typed.da_no;
        int newNo = 0;
        p.entry.setMode(masterentry::Mode::Editing);
        const Outcome o = p.entry.save(masterdata::customerSaveSteps(store, in, &newNo));
        return {o, p.entry.message()};
    }
    static masterdata::ProductRow loadProduct(Panel& p, int no) {
        EXPECT_TRUE(p.entry.load(no));
        return masterdata::ProductStore(&p.dm).read(no).value_or(masterdata::ProductRow{});
    }
    static Saved saveProduct(Panel& p, const masterdata::ProductRow& typed) {
        masterdata::ProductStore store(&p.dm);
        masterentry::SaveSteps s = masterentry::codeSaveSteps(true, {typed.name});
        s.write = [&] { store.update(typed); };
        p.entry.setMode(masterentry::Mode::Editing);
        const Outcome o = p.entry.save(s);
        return {o, p.entry.message()};
    }
    // A sale of three of the product to the customer: his balance and its stock move.
    static void sell(Tdbmdl_f& dm, int cu, int pr) {
        dm.retryingWrite([&] {
            db::Transaction& tr = *dm.Work_Transaction1;
            dm.lockBalanceRows({{cu}, {pr}, {}});
            const qint64 cs =
                db::insertReturning(
                    tr,
                    QStringLiteral("insert into maechul_sum (cs_date, cs_cu_no, cs_salesum, "
                                   "cs_gbcode_first) values ('2026-03-05', :cu, 75000, 'A') "
                                   "returning cs_no"),
                    {{QStringLiteral("cu"), cu}})
                    .integer("cs_no");
            db::exec(tr,
                     QStringLiteral("insert into maechul (ch_date, ch_cu_no, ch_pr_no, "
                                    "ch_pr_pummyung, ch_salesu, ch_salesum, ch_gbcode_first, "
                                    "ch_dno) values ('2026-03-05', :cu, :pr, '사과', 3, 75000, "
                                    "'A', :cs)"),
                     {{QStringLiteral("cu"), cu},
                      {QStringLiteral("pr"), pr},
                      {QStringLiteral("cs"), cs}});
        });
    }

    int cuNo = 0, prNo = 0;
};

// Different fields and the same field, one save after the other: the second is refused by name,
// nothing of it written, its panel still editing; the first stays as saved.
TEST_F(MasterEditServerTest, TheSecondSaveOfAChangedCustomerIsRefusedNamingTheField) {
    struct Case {
        const char* name;
        std::function<void(masterdata::CustomerEntry&)> typeA, typeB;
        const char* field;  // named to B
    };
    const Case cases[] = {
        {"different fields",
         [](masterdata::CustomerEntry& e) { e.daepyo = QStringLiteral("이대표"); },
         [](masterdata::CustomerEntry& e) { e.tel1 = QStringLiteral("02-999"); }, "대표자명을"},
        {"the same field",
         [](masterdata::CustomerEntry& e) { e.daepyo = QStringLiteral("이대표"); },
         [](masterdata::CustomerEntry& e) { e.daepyo = QStringLiteral("박대표"); }, "대표자명을"},
        {"the opening balance", [](masterdata::CustomerEntry& e) { e.won = 5000; },
         [](masterdata::CustomerEntry& e) { e.tel1 = QStringLiteral("02-999"); }, "기초잔액을"},
    };
    Messages messages;
    ui::ScopedHandler handler(&messages);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        a.write([&] {
            db::exec(*a.Work_Transaction1,
                     QStringLiteral("update customer set cu_daepyo = '김대표', cu_tel1 = "
                                    "'02-111', cu_won = 0 where cu_no = :no"),
                     {{QStringLiteral("no"), cuNo}});
        });
        Panel pa(a, masterdata::customerTable()), pb(b, masterdata::customerTable());
        masterdata::CustomerEntry ea = loadCustomer(pa, cuNo), eb = loadCustomer(pb, cuNo);
        c.typeA(ea);
        c.typeB(eb);
        const masterdata::CustomerEntry typedB = eb;
        EXPECT_EQ(saveCustomer(pa, cuNo, ea).outcome, Outcome::Saved);
        const Saved second = saveCustomer(pb, cuNo, eb);
        EXPECT_EQ(second.outcome, Outcome::Changed);
        EXPECT_TRUE(
            second.message.startsWith(QStringLiteral("다른 사용자가 거래처 '김&이 유통'의 ")))
            << second.message.toStdString();
        EXPECT_TRUE(second.message.contains(QString::fromUtf8(c.field)))
            << second.message.toStdString();
        EXPECT_EQ(pb.entry.mode(), masterentry::Mode::Editing);
        EXPECT_EQ(eb.daepyo, typedB.daepyo);
        // The file holds A's save whole and nothing of B's.
        EXPECT_EQ(customerColumn("cu_daepyo"), ea.daepyo);
        EXPECT_EQ(customerColumn("cu_tel1"), ea.tel1);
        EXPECT_EQ(customerColumn("cu_won").toDouble(), ea.won);

        // Shown again as stored, B's next save goes through.
        eb = loadCustomer(pb, cuNo);
        eb.tel1 = QStringLiteral("02-555");
        EXPECT_EQ(saveCustomer(pb, cuNo, eb).outcome, Outcome::Saved);
        EXPECT_EQ(customerColumn("cu_daepyo"), ea.daepyo);
        EXPECT_EQ(customerColumn("cu_tel1"), QStringLiteral("02-555"));
    }
}

// A record deleted meanwhile is refused in Korean, and nothing comes back.
TEST_F(MasterEditServerTest, ASaveOfACustomerAnotherUserDeletedIsRefused) {
    Messages messages;
    ui::ScopedHandler handler(&messages);
    Panel pb(b, masterdata::customerTable());
    masterdata::CustomerEntry eb = loadCustomer(pb, cuNo);
    a.write([&] { masterdata::CustomerStore(&a).deleteRow(cuNo); });
    eb.tel1 = QStringLiteral("02-999");
    const Saved s = saveCustomer(pb, cuNo, eb);
    EXPECT_EQ(s.outcome, Outcome::Changed);
    EXPECT_EQ(s.message,
              QStringLiteral("다른 사용자가 거래처 '김&이 유통'을 삭제하였습니다.\n입력하신 내용은 "
                             "저장하지 않았습니다."));
    EXPECT_EQ(text(a, QStringLiteral("select count(*) from customer where cu_no = :no"), cuNo),
              QStringLiteral("0"));
}

// 출고가A: A's 26,000 stays; B's later save of another field is refused by the price's name.
TEST_F(MasterEditServerTest, AProductsSalePriceAnotherUserSavedIsNeverPutBack) {
    Messages messages;
    ui::ScopedHandler handler(&messages);
    Panel pa(a, masterdata::productTable()), pb(b, masterdata::productTable());
    masterdata::ProductRow ra = loadProduct(pa, prNo), rb = loadProduct(pb, prNo);
    ra.prices.out[0] = money::Decimal3::fromDouble(26000);
    rb.memo = QStringLiteral("B의 메모");
    EXPECT_EQ(saveProduct(pa, ra).outcome, Outcome::Saved);
    const Saved s = saveProduct(pb, rb);
    EXPECT_EQ(s.outcome, Outcome::Changed);
    EXPECT_TRUE(
        s.message.startsWith(QStringLiteral("다른 사용자가 품목 '사과'의 출고가A를 바꾸었습니다.")))
        << s.message.toStdString();
    EXPECT_EQ(productNumber("pr_outprice"), 26000);
    EXPECT_EQ(productColumn("pr_memo"), QString());
}

// The other master tables compare the same way: an employee, a product group and a book.
TEST_F(MasterEditServerTest, EmployeesGroupsAndBooksRefuseAStaleSaveByTheFieldsName) {
    Messages messages;
    ui::ScopedHandler handler(&messages);
    struct Case {
        const char* name;
        const data::MasterTable& table;
        const char* insert;                        // returns the key
        const char* otherUsersChange;              // by user a, :no the key
        std::function<void(Tdbmdl_f&, int)> save;  // b's save of what b typed
        const char* said;
        const char* checkSql;  // the value a saved, still there
        const char* expected;
    };
    const Case cases[] = {
        {"employee", masterdata::employeeTable(),
         "insert into damdang (da_code, da_name, da_tel) values ('E1', '김사원', '010') returning "
         "da_no",
         "update damdang set da_tel = '011' where da_no = :no",
         [](Tdbmdl_f& dm, int no) {
             masterdata::EmployeeStore store(&dm);
             auto row = store.read(no);
             ASSERT_TRUE(row.has_value());
             row->name = QStringLiteral("김과장");
             store.update(*row);
         },
         "다른 사용자가 사원 '김사원'의 전화를 바꾸었습니다.",
         "select da_tel || '/' || da_name from damdang where da_no = :no", "011/김사원"},
        {"product group", masterdata::productGroupTable(),
         "insert into pr_bunryu (pb_code, pb_name) values ('G1', '과일') returning pb_no",
         "update pr_bunryu set pb_name = '청과' where pb_no = :no",
         [](Tdbmdl_f& dm, int no) {
             masterdata::ProductGroupStore(&dm).update(
                 masterdata::ProductGroupRow{no, QStringLiteral("G2"), QStringLiteral("과일")});
         },
         "다른 사용자가 분류 '과일'의 분류명을 바꾸었습니다.",
         "select pb_code || '/' || pb_name from pr_bunryu where pb_no = :no", "G1/청과"},
        {"book", books::bookTable(),
         "insert into books (bo_code, bo_name, bo_type, bo_bgbalance, bo_prbalance) values "
         "('B1', '현금', '1', 0, 0) returning bo_no",
         "update books set bo_bgbalance = 1000 where bo_no = :no",
         [](Tdbmdl_f& dm, int no) {
             books::BookStore store(&dm);
             auto row = store.read(no);
             ASSERT_TRUE(row.has_value());
             row->memo = QStringLiteral("B의 메모");
             store.update(*row);
         },
         "다른 사용자가 장부 '현금'의 기초잔액을 바꾸었습니다.",
         "select cast(bo_bgbalance as integer) || '/' || coalesce(bo_memo, '') from books where "
         "bo_no = :no",
         "1000/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int no = 0;
        a.write([&] {
            no = int(db::insertReturning(*a.Work_Transaction1, QString::fromUtf8(c.insert))
                         .field(0)
                         .asInt64());
        });
        Panel pb(b, c.table);
        ASSERT_TRUE(pb.entry.load(no));
        a.write([&] {
            db::exec(*a.Work_Transaction1, QString::fromUtf8(c.otherUsersChange),
                     {{QStringLiteral("no"), no}});
        });
        masterentry::SaveSteps s;
        s.write = [&] { c.save(b, no); };
        pb.entry.setMode(masterentry::Mode::Editing);
        EXPECT_EQ(pb.entry.save(s), Outcome::Changed);
        EXPECT_TRUE(pb.entry.message().startsWith(QString::fromUtf8(c.said)))
            << pb.entry.message().toStdString();
        EXPECT_EQ(text(a, QString::fromUtf8(c.checkSql), no), QString::fromUtf8(c.expected));
    }
}

// The bulk-edit grid: a ticked row another user changed since the grid was read refuses the
// whole write; rows nobody touched, and a deal's moves, do not.
TEST_F(MasterEditServerTest, TheBulkEditGridRefusesARowAnotherUserChanged) {
    bulkedit::AsLoaded customers, products;
    std::vector<bulkedit::CustomerRow> rows = bulkedit::loadCustomers(&b, QString(), &customers);
    std::vector<bulkedit::ProductRow> prows = bulkedit::loadProducts(&b, QString(), &products);
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(prows.size(), 1u);
    sell(a, cuNo, prNo);  // moves the balance and the stock: no refusal for that

    prows[0].pr_memo = QStringLiteral("B의 메모");
    EXPECT_NO_THROW(bulkedit::saveProducts(&b, prows, &products));
    EXPECT_EQ(productColumn("pr_memo"), QStringLiteral("B의 메모"));

    Panel pa(a, masterdata::customerTable());
    masterdata::CustomerEntry ea = loadCustomer(pa, cuNo);
    ea.daepyo = QStringLiteral("이대표");
    ASSERT_EQ(saveCustomer(pa, cuNo, ea).outcome, Outcome::Saved);
    rows[0].cu_tel1 = QStringLiteral("02-999");
    try {
        bulkedit::saveCustomers(&b, rows, &customers);
        ADD_FAILURE() << "a stale row was written";
    } catch (const data::StaleRecord& e) {
        EXPECT_FALSE(e.deleted());
        EXPECT_TRUE(e.message().startsWith(
            QStringLiteral("다른 사용자가 거래처 '김&이 유통'의 대표자명을 바꾸었습니다.")))
            << e.message().toStdString();
    }
    EXPECT_EQ(customerColumn("cu_daepyo"), QStringLiteral("이대표"));
    EXPECT_EQ(customerColumn("cu_tel1"), QStringLiteral("02-111"));
}

// The figures: two users on one customer and one product, 20 rounds each of different fields
// and the same field, one save after the other and both at once (two threads released
// together, both loaded before either saves). Whichever wins, the other is refused in Korean
// with its panel still editing, and the file holds the winner's save: no edit is lost unsaid.
// And a save that races only a deal (interleaved, and at once) is never refused.
TEST_F(MasterEditServerTest, TwentyRoundsOfTwoUsersLoseNoEditAndADealNeverRefusesASave) {
    constexpr int kRounds = 20;
    Messages messages;
    ui::ScopedHandler handler(&messages);
    int rounds = 0, silentLosses = 0, refusedInKorean = 0, keptTyping = 0, otherOutcomes = 0;
    int dealRounds = 0, refusedAfterDeal = 0;

    // Runs the two saves, one after the other or at once, and returns their outcomes.
    auto race = [](bool atOnce, const std::function<Saved()>& first,
                   const std::function<Saved()>& second) {
        if (!atOnce) {
            const Saved s1 = first();
            return std::pair{s1, second()};
        }
        std::barrier start(2);
        auto f1 = std::async(std::launch::async, [&] {
            start.arrive_and_wait();
            return first();
        });
        auto f2 = std::async(std::launch::async, [&] {
            start.arrive_and_wait();
            return second();
        });
        const Saved s1 = f1.get();
        return std::pair{s1, f2.get()};
    };
    auto tally = [&](const Saved& s1, const Saved& s2, bool s1Stored, bool s2Stored,
                     const Panel& p1, const Panel& p2) {
        ++rounds;
        const int saved = int(s1.outcome == Outcome::Saved) + int(s2.outcome == Outcome::Saved);
        // Both told "saved" about one record loaded alike, or one told so and not stored.
        bool lost = saved == 2;
        for (const auto& [s, stored, p] :
             {std::tuple{s1, s1Stored, &p1}, std::tuple{s2, s2Stored, &p2}}) {
            if (s.outcome == Outcome::Saved && !stored) lost = true;
            if (s.outcome == Outcome::Changed) {
                if (s.message.startsWith(QStringLiteral("다른 사용자가 "))) ++refusedInKorean;
                if (p->entry.mode() == masterentry::Mode::Editing) ++keptTyping;
            }
            if (s.outcome != Outcome::Saved && s.outcome != Outcome::Changed) ++otherOutcomes;
        }
        if (lost) ++silentLosses;
    };

    for (bool atOnce : {false, true})
        for (bool sameField : {false, true})
            for (int i = 0; i < kRounds; ++i) {
                // The customer.
                {
                    Panel pa(a, masterdata::customerTable()), pb(b, masterdata::customerTable());
                    masterdata::CustomerEntry ea = loadCustomer(pa, cuNo),
                                              eb = loadCustomer(pb, cuNo);
                    ea.daepyo = QStringLiteral("A대표%1").arg(i);
                    if (sameField)
                        eb.daepyo = QStringLiteral("B대표%1").arg(i);
                    else
                        eb.tel1 = QStringLiteral("B전화%1-%2").arg(i).arg(atOnce);
                    const auto [sa, sb] = race(
                        atOnce, [&] { return saveCustomer(pa, cuNo, ea); },
                        [&] { return saveCustomer(pb, cuNo, eb); });
                    const QString daepyo = customerColumn("cu_daepyo"),
                                  tel1 = customerColumn("cu_tel1");
                    tally(sa, sb, daepyo == ea.daepyo && tel1 == ea.tel1,
                          daepyo == eb.daepyo && tel1 == eb.tel1, pa, pb);
                }
                // The product.
                {
                    Panel pa(a, masterdata::productTable()), pb(b, masterdata::productTable());
                    masterdata::ProductRow ra = loadProduct(pa, prNo), rb = loadProduct(pb, prNo);
                    ra.prices.out[0] = money::Decimal3::fromDouble(26000 + i);
                    if (sameField)
                        rb.prices.out[0] = money::Decimal3::fromDouble(27000 + i);
                    else
                        rb.memo = QStringLiteral("B메모%1-%2").arg(i).arg(atOnce);
                    const auto [sa, sb] = race(
                        atOnce, [&] { return saveProduct(pa, ra); },
                        [&] { return saveProduct(pb, rb); });
                    const double price = productNumber("pr_outprice");
                    const QString memo = productColumn("pr_memo");
                    auto holds = [&](const masterdata::ProductRow& r) {
                        return price == r.prices.out[0].toDouble() && memo == r.memo;
                    };
                    tally(sa, sb, holds(ra), holds(rb), pa, pb);
                }
            }

    // A save racing only a deal: loaded, a sale moves the balance and the stock, then saved;
    // and the sale and the save at once.
    for (bool atOnce : {false, true})
        for (int i = 0; i < kRounds; ++i) {
            Panel pc(b, masterdata::customerTable()), pp(b, masterdata::productTable());
            masterdata::CustomerEntry e = loadCustomer(pc, cuNo);
            masterdata::ProductRow r = loadProduct(pp, prNo);
            e.tel1 = QStringLiteral("거래중%1-%2").arg(i).arg(atOnce);
            r.memo = QStringLiteral("거래중%1-%2").arg(i).arg(atOnce);
            Saved sc{}, sp{};
            race(
                atOnce,
                [&] {
                    sell(a, cuNo, prNo);
                    return Saved{Outcome::Saved, QString()};
                },
                [&] {
                    sc = saveCustomer(pc, cuNo, e);
                    sp = saveProduct(pp, r);
                    return sp;
                });
            dealRounds += 2;
            if (sc.outcome != Outcome::Saved) ++refusedAfterDeal;
            if (sp.outcome != Outcome::Saved) ++refusedAfterDeal;
            EXPECT_EQ(customerColumn("cu_tel1"), e.tel1);
            EXPECT_EQ(productColumn("pr_memo"), r.memo);
        }

    std::cout << "[ figures ] " << rounds << " rounds of two users (20 each of customer and "
              << "product x different/same field x one after the other/at once): " << silentLosses
              << " rounds with an edit lost silently, " << refusedInKorean
              << " saves refused in Korean, " << keptTyping << " with the typing kept; "
              << dealRounds << " saves racing a deal: " << refusedAfterDeal << " refused\n";
    EXPECT_EQ(rounds, 8 * kRounds);
    EXPECT_EQ(silentLosses, 0);
    EXPECT_EQ(otherOutcomes, 0);
    EXPECT_EQ(refusedInKorean, rounds);  // one refusal a round: the later save
    EXPECT_EQ(keptTyping, rounds);
    EXPECT_EQ(refusedAfterDeal, 0);
    // The deals did move what they move.
    EXPECT_EQ(productNumber("pr_nowsu"), -3 * 2 * kRounds);
}

}  // namespace

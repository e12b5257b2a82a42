// Two clerks through the server: one types a document (a deal, a paper invoice, an estimate, a
// cash-book entry, a stock adjustment) naming a customer, product, book, employee or cash-book
// item; the other deletes that record; the first then saves. The save is refused in Korean,
// naming the record, nothing of it is written (no document, no stock or balance moved), and the
// typing is still there. And a save and a delete of its record at the same moment never leave a
// document naming a record nobody has, whichever comes first.

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <iostream>
#include <memory>
#include <string>

#include "TwoUsers.h"
#include "books/Adjustments.h"
#include "books/BookStore.h"
#include "books/CashEntry.h"
#include "common/data/NamedRows.h"
#include "common/entry/MasterEntry.h"
#include "deals/BatchMoneyEntry.h"
#include "deals/DealStore.h"
#include "estimates/EstimateStore.h"
#include "invoices/InvoiceStore.h"
#include "masterdata/AccountTitleStore.h"
#include "masterdata/BulkEdit.h"
#include "masterdata/CustomerStore.h"
#include "masterdata/EmployeeStore.h"
#include "masterdata/MasterImport.h"
#include "masterdata/ProductGroupStore.h"
#include "masterdata/ProductMergeStore.h"
#include "masterdata/ProductStore.h"
#include "platform/db/Rows.h"
#include "platform/ui/GridData.h"

namespace {

using data::Master;

// The records a document names.
struct Named {
    // Keys of stored rows, as make() gets them back from its inserts. 0 means the field names
    // nothing, and orphans() passes over 0 in the same way. A test copies `kept` and overwrites
    // one field, so that a refusal can be traced to that single record.
    int cu = 0, pr = 0, bo = 0, da = 0, ac = 0, pb = 0;
};

// What a save answered; `changed`, what it changed of the typing (empty: nothing).
struct Answer {
    // Stores report in two ways: some return a result with ok and message, others throw. Each
    // Typed step turns its store's way into this one shape, so the tests can check them alike.
    // When the typing did change, `changed` holds it as it stands after the save, and a failed
    // check prints it.
    bool saved = false;
    QString message;
    QString changed;
};

// User a types and saves, user b deletes. A builder such as deal() reads the names and fills the
// draft at once, but returns the save as a step to be run later; a test puts the delete between
// the two, or runs both on separate threads. After that, state() and orphans() look at the file
// through a's connection.
class MissingMasterServerTest : public TwoUsersOnServer {
  public:
    void SetUp() override {
        // The base comes first, since make() writes through a's connection. A fatal failure in the
        // base only returns from the base's own SetUp, so it has to be asked for here before the
        // connection is used.
        TwoUsersOnServer::SetUp();
        if (HasFatalFailure()) return;
        // These records are deleted by no test. They fill the fields of a document that are not
        // under trial, and the second save in the first test names nothing else.
        kept = make(QStringLiteral("유지"));
    }

    // A customer, product, book, employee and cash-book item, each named "<word>거래처" etc.
    Named make(const QString& word) {
        Named n;
        // The counter never goes back, so codes do not repeat within a test: `kept` gets "1", the
        // next set "2". customerSave(), importCustomer() and productSave() draw from the same
        // counter with a prefix of their own, so a number used there is skipped here.
        const QString code = QString::number(++serial_);
        a.write([&] {
            db::Transaction& tr = *a.Work_Transaction1;
            const db::Params p{{QStringLiteral("code"), code}, {QStringLiteral("w"), word}};
            // Each statement must use both :code and :w, as they share one parameter list, and
            // must return its key as the first field. The key is narrowed to int, the type Named
            // holds.
            auto key = [&](const char* sql) {
                return int(db::insertReturning(tr, QString::fromUtf8(sql), p).field(0).asInt64());
            };
            n.cu = key(
                "insert into customer (cu_code, cu_nick, cu_name, cu_gubun, cu_class, cu_won, "
                "cu_nowwon, cu_inout) values (:code, :w || '식품', :w || '식품', 'M', 'A', 0, 0, "
                "'I') returning cu_no");
            // Opening stock and present stock both start at 100 with no sales lines. The race test
            // relies on this: it expects pr_nowsu to equal pr_su less the quantities sold, so a
            // product made with unequal figures would fail there before any deal was saved.
            n.pr =
                key("insert into product (pr_code, pr_pummyung, pr_su, pr_nowsu, pr_tex, "
                    "pr_inout) values (:code, :w || '사과', 100, 100, 'I', 'I') returning pr_no");
            n.bo =
                key("insert into books (bo_code, bo_name, bo_type, bo_bgbalance, bo_prbalance) "
                    "values (:code, :w || '통장', '1', 0, 0) returning bo_no");
            n.da =
                key("insert into damdang (da_code, da_name, da_inout) values (:code, :w || '사원', "
                    "'I') returning da_no");
            // The '9' in front gives item codes a form of their own: with serial 2 the item's code
            // is "92" while the other five records have "2".
            n.ac =
                key("insert into acount (ac_code, ac_gwamok, ac_won) values ('9' || :code, :w || "
                    "'식대', 0) returning ac_no");
            n.pb = key(
                "insert into pr_bunryu (pb_code, pb_name) values (:code, :w || '분류') returning "
                "pb_no");
        });
        return n;
    }

    // User b deletes the record as the master windows do, each through its store.
    void remove(Master kind, const Named& n) {
        // A store that refuses throws, and the exception passes through to the caller. In the
        // first test that ends the test as a failure, as the delete there must succeed; in the
        // race it is caught and counted as a delete that did not happen.
        switch (kind) {
            case Master::Customer:
                // The delete of a customer without deals; one found under the lock is refused.
                b.write([&] {
                    const masterdata::CustomerStore store(&b);
                    // The links are read inside the same write as the delete, and the throw leaves
                    // before deleteRow is reached. In a race, a deal that was saved first
                    // therefore keeps the customer in place instead of losing the name it points
                    // to.
                    if (store.links(n.cu).any()) throw masterentry::Refusal(QStringLiteral("거래"));
                    store.deleteRow(n.cu);
                });
                break;
            case Master::Product:
                masterdata::ProductMerge(&b).deleteAlone(n.pr);
                break;
            case Master::Book:
                books::BookStore(&b).remove(n.bo);
                break;
            case Master::Employee:
                b.write([&] { masterdata::EmployeeStore(&b).deleteAlone(n.da); });
                break;
            case Master::CashItem:
                masterdata::AccountTitleStore(&b).remove(n.ac);
                break;
            case Master::ProductGroup:
                masterdata::ProductGroupStore(&b).deleteGroup(n.pb);
                break;
        }
    }

    // User a's documents, each typed now naming n (the names read while the records stand), and
    // saved when the returned step runs.
    using Typed = std::function<Answer()>;
    // The fullest document of the set: one draft names a customer, an employee, a product and a
    // book, so four cases of the first test use it, and it is the race's default save for
    // everything but a cash-book item.
    Typed deal(const Named& n) {
        deals::DealDraft d;
        d.date = QStringLiteral("2026-03-05");
        d.cu_no = n.cu;
        d.cunick = name(QStringLiteral("select cu_nick from customer where cu_no = %1"), n.cu);
        d.da_no = n.da;
        d.daname = name(QStringLiteral("select da_name from damdang where da_no = %1"), n.da);
        deals::GoodsLine l;
        l.prno = n.pr;
        l.pummyung = name(QStringLiteral("select pr_pummyung from product where pr_no = %1"), n.pr);
        l.su = money::Decimal3::fromDouble(3);
        l.dan = money::Decimal3::fromDouble(1000);
        // Written by hand to agree with the line: 3 at 1000 makes 3000. The settlement below pays
        // 1000 of it into the book, which is what makes the deal name a book at all.
        l.gum = l.sum = money::Won(3000);
        l.prvat = QStringLiteral("E");
        d.goods.push_back(l);
        d.settlements.push_back(
            {n.bo, QString(),
             name(QStringLiteral("select bo_name from books where bo_no = %1"), n.bo),
             money::Won(1000)});
        // A one-line picture of the draft, taken before and after the save. Beside the names and
        // the quantity it holds MaSelectNO and InputState, so a refused save that altered either
        // of these in the draft would show up as changed typing.
        auto typed = [](const deals::DealDraft& d) {
            return QStringLiteral("%1/%2/%3/%4/%5/%6")
                .arg(d.cunick, d.goods.at(0).pummyung, d.settlements.at(0).books)
                .arg(d.goods.at(0).su.toDouble())
                .arg(d.MaSelectNO)
                .arg(d.InputState);
        };
        // The draft is copied into the step because the builder's locals are gone by the time it
        // runs. `mutable` lets save() be given a draft it may write to, and that same copy is
        // compared afterwards.
        return [this, d, typed]() mutable {
            const QString before = typed(d);
            const deals::SaveResult r = deals::DealStore(&a).save(d);
            return Answer{r.ok, r.message, before == typed(d) ? QString() : typed(d)};
        };
    }
    // A collection for the customer in the batch entry, posted to the book.
    Typed batch(const Named& n) {
        // The grid and the entry are made on the heap and shared, because the entry works on this
        // very grid and both must last until the step has run. Sharing also keeps the closure
        // copyable, which std::function demands.
        auto grid = std::make_shared<ui::GridData>();
        auto e = std::make_shared<deals::BatchMoneyEntry>(&a, u'E', *grid);
        e->load(QStringLiteral("코드순"), QStringLiteral("2026-03-05"));
        // The customer is looked up by the key in its column, since its place in the loaded list
        // depends on the other customers in the file. A row still at -1 means the list did not
        // hold it, and the expectation below reports that.
        int row = -1;
        for (int r = 0; r < grid->recordCount(); ++r)
            if (int(grid->number(r, e->cCuno)) == n.cu) row = r;
        EXPECT_GE(row, 0);
        grid->setNumber(row, e->cBono, n.bo);
        grid->setText(row, e->cBoname,
                      name(QStringLiteral("select bo_name from books where bo_no = %1"), n.bo));
        grid->editCell(row, e->cSum, QStringLiteral("1000"));
        // The row is read back from the grid itself, tick included. A refused save that unticked
        // the row or blanked a name would leave the user to enter it again, so it counts as
        // changed.
        return [grid, e, row] {
            auto typed = [&] {
                return QStringLiteral("%1/%2/%3")
                    .arg(grid->text(row, e->cCunick), grid->text(row, e->cBoname))
                    .arg(e->isTicked(row));
            };
            const QString before = typed();
            const deals::BatchMoneyEntry::Result r = e->save();
            return Answer{r.saved, r.message, before == typed() ? QString() : typed()};
        };
    }
    // An invoice names just a customer. The number pair is fixed, and one case of the first test
    // uses it: the refused save and the later good one carry the same number, so a further case
    // that saves an invoice would need a number of its own.
    Typed invoice(const Named& n) {
        invoices::InvoiceDraft d;
        d.date = QStringLiteral("2026-03-05");
        d.bun1 = QStringLiteral("2603");
        d.bun2 = QStringLiteral("0001");
        d.customer = n.cu;
        d.name = name(QStringLiteral("select cu_nick from customer where cu_no = %1"), n.cu);
        d.supply = 1000;
        d.vat = 100;
        return [this, d]() mutable {
            auto typed = [](const invoices::InvoiceDraft& d) {
                return QStringLiteral("%1/%2/%3").arg(d.name).arg(d.customer).arg(d.editNo);
            };
            const QString before = typed(d);
            const invoices::SaveResult r = invoices::InvoiceStore(a).save(d);
            return Answer{r.ok, r.message, before == typed(d) ? QString() : typed(d)};
        };
    }
    Typed estimate(const Named& n) {
        estimates::EstimateDraft d;
        d.kind = estimates::DocKind::Estimate;
        d.header.date = QStringLiteral("2026-03-05");
        d.header.cu_no = n.cu;
        d.header.susin =
            name(QStringLiteral("select cu_nick from customer where cu_no = %1"), n.cu);
        d.header.da_no = n.da;
        d.header.damdang =
            name(QStringLiteral("select da_name from damdang where da_no = %1"), n.da);
        estimates::EstimateLine l;
        l.prno = n.pr;
        l.pummyung = name(QStringLiteral("select pr_pummyung from product where pr_no = %1"), n.pr);
        l.su = money::Decimal3::fromDouble(2);
        l.dan = money::Decimal3::fromDouble(500);
        l.vatKind = QStringLiteral("E");
        // The amounts come from the line's quantity 2, price 500 and VAT kind, so this call has to
        // follow those three. The deal above fills in its 3000 directly instead.
        l.computeAmounts();
        d.lines = {l};
        return [this, d]() mutable {
            auto typed = [](const estimates::EstimateDraft& d) {
                return QStringLiteral("%1/%2/%3/%4")
                    .arg(d.header.susin, d.header.damdang, d.lines.at(0).pummyung)
                    .arg(d.no);
            };
            const QString before = typed(d);
            // An untouched header is handed over as the opened one, because this estimate was
            // typed from nothing and was not loaded from the file.
            const estimates::EstimateHeader opened;
            const estimates::SaveResult r =
                estimates::EstimateStore(&a, estimates::DocKind::Estimate).save(d, opened);
            return Answer{r.ok, r.message, before == typed(d) ? QString() : typed(d)};
        };
    }
    // One expense row of 5000 that names both the book it is posted to and the cash-book item it
    // is for, so it serves two cases of the first test and the item case of the race.
    Typed cashRow(const Named& n) {
        const books::WorkingBook book{
            n.bo, QString(),
            name(QStringLiteral("select bo_name from books where bo_no = %1"), n.bo),
            QStringLiteral("통장")};
        books::EntryLine line;
        line.kind = books::LineKind::Item;
        line.acbono = n.ac;
        line.account = name(QStringLiteral("select ac_gwamok from acount where ac_no = %1"), n.ac);
        line.won = money::Won(5000);
        return [this, book, line] {
            const std::vector<books::EntryLine> lines{line};
            auto typed = [&] {
                return QStringLiteral("%1/%2/%3")
                    .arg(lines.at(0).account)
                    .arg(lines.at(0).acbono)
                    .arg(book.name);
            };
            const QString before = typed();
            // This store answers by throwing. Whatever exception comes is taken as "not saved"
            // with its text for the user, and the tests then check that the text speaks of the
            // deleted record, so an unrelated database error does not pass as the expected
            // refusal.
            try {
                books::CashEntryStore(&a).store(0, books::Direction::Expense,
                                                QStringLiteral("2026-03-05"), book, lines);
            } catch (const std::exception& e) {
                return Answer{false, db::userText(e), before == typed() ? QString() : typed()};
            }
            return Answer{true, QString(), QString()};
        };
    }
    Typed adjustment(const Named& n) {
        books::AdjustmentEntry e;
        e.pr_no = n.pr;
        e.pr_pummyung =
            name(QStringLiteral("select pr_pummyung from product where pr_no = %1"), n.pr);
        e.su = -4;
        return [this, e] {
            const std::vector<books::AdjustmentEntry> rows{e};
            auto typed = [&] {
                return QStringLiteral("%1/%2/%3")
                    .arg(rows.at(0).pr_pummyung)
                    .arg(rows.at(0).pr_no)
                    .arg(rows.at(0).su);
            };
            const QString before = typed();
            // Only the store's own refusal is turned into an answer. Other exceptions leave the
            // step and fail the test, as they would not be the message under trial.
            try {
                books::saveAdjustments(&a, QStringLiteral("2026-03-05"), rows);
            } catch (const books::AdjustmentRefused& r) {
                return Answer{false, r.message(), before == typed() ? QString() : typed()};
            }
            return Answer{true, QString(), QString()};
        };
    }

    // Master saves that name other master records: a customer naming his employee and book, a
    // product its group; each through the window's store, the bulk edit or the import.
    static QString typedText(const masterdata::CustomerEntry& e) {
        return QStringLiteral("%1/%2/%3/%4/%5")
            .arg(e.nick, e.daname, e.boname)
            .arg(e.da_no)
            .arg(e.bo_no);
    }
    Typed customerSave(const Named& n) {
        masterdata::CustomerEntry e;
        // A fresh code for each call keeps repeated saves from meeting on the customer code: the
        // first test saves this customer more than once and the race does so in six rounds.
        e.code = QStringLiteral("N%1").arg(++serial_);
        e.nick = e.name = QStringLiteral("새거래처");
        e.da_no = n.da;
        e.daname = name(QStringLiteral("select da_name from damdang where da_no = %1"), n.da);
        e.bo_no = n.bo;
        e.boname = name(QStringLiteral("select bo_name from books where bo_no = %1"), n.bo);
        return [this, e] {
            const QString before = typedText(e);
            try {
                a.retryingWrite([&] { masterdata::CustomerStore(&a).insert(e); });
            } catch (const std::exception& x) {
                return Answer{false, db::userText(x),
                              before == typedText(e) ? QString() : typedText(e)};
            }
            return Answer{true, QString(), QString()};
        };
    }
    // The row edited is always the kept customer's, whatever n.cu says; only the employee and the
    // book come from n. The rows are loaded now, before the delete, as they would be in an open
    // bulk-edit window.
    Typed bulkCustomer(const Named& n) {
        auto rows = std::make_shared<std::vector<bulkedit::CustomerRow>>();
        for (const bulkedit::CustomerRow& r : bulkedit::loadCustomers(&a, QStringLiteral("코드순")))
            if (r.cu_no == kept.cu) rows->push_back(r);
        EXPECT_EQ(rows->size(), 1u);
        bulkedit::CustomerRow& r = rows->at(0);
        r.da_no = n.da;
        r.da_name = name(QStringLiteral("select da_name from damdang where da_no = %1"), n.da);
        r.bo_no = n.bo;
        r.bo_name = name(QStringLiteral("select bo_name from books where bo_no = %1"), n.bo);
        // Captured through the shared pointer, the rows stay writable although the closure is not
        // `mutable`, so saveCustomers gets the real rows and a change made to them would be seen
        // by typed().
        return [this, rows] {
            auto typed = [&] {
                const bulkedit::CustomerRow& r = rows->at(0);
                return QStringLiteral("%1/%2/%3/%4")
                    .arg(r.da_name, r.bo_name)
                    .arg(r.da_no)
                    .arg(r.bo_no);
            };
            const QString before = typed();
            try {
                bulkedit::saveCustomers(&a, *rows);
            } catch (const std::exception& x) {
                return Answer{false, db::userText(x), before == typed() ? QString() : typed()};
            }
            return Answer{true, QString(), QString()};
        };
    }
    Typed importCustomer(const Named& n) {
        // Columns are set by position: 0 the code, 1 and 2 the names, 26 the employee and 27 the
        // book, with the remaining ones left empty. The size must cover index 27, hence 28.
        masterimport::Row row(28);
        row[0] = QStringLiteral("I%1").arg(++serial_);
        row[1] = row[2] = QStringLiteral("가져온거래처");
        // An import row names the employee and book by code, not by key, so the codes are read
        // here while the records still stand. Read after the delete they would be empty, and the
        // row would name nobody.
        row[26] = name(QStringLiteral("select da_code from damdang where da_no = %1"), n.da);
        row[27] = name(QStringLiteral("select bo_code from books where bo_no = %1"), n.bo);
        return [this, row] {
            try {
                masterimport::run(&a, masterimport::customerProfile(), {row});
            } catch (const masterimport::ImportFailure& f) {
                return Answer{false, f.reason, QString()};
            }
            return Answer{true, QString(), QString()};
        };
    }
    Typed productSave(const Named& n) {
        masterdata::ProductRow p;
        p.code = QStringLiteral("NP%1").arg(++serial_);
        p.name = QStringLiteral("새품목");
        p.tex = QStringLiteral("과세");
        // The key and the name of the group are both carried, and both are compared after a
        // refusal: a save that set the key to 0 but left the name would still be noticed.
        p.pbNo = n.pb;
        p.pbName = name(QStringLiteral("select pb_name from pr_bunryu where pb_no = %1"), n.pb);
        return [this, p] {
            const QString before = p.pbName + QString::number(p.pbNo);
            try {
                a.retryingWrite([&] { masterdata::ProductStore(&a).insert(p); });
            } catch (const std::exception& x) {
                const QString after = p.pbName + QString::number(p.pbNo);
                return Answer{false, db::userText(x), before == after ? QString() : after};
            }
            return Answer{true, QString(), QString()};
        };
    }
    // As in bulkCustomer(), the row edited belongs to the kept product and n supplies just the
    // group. The loaded list is cut down to that row, so the save touches no other product.
    Typed bulkProduct(const Named& n) {
        auto rows = std::make_shared<std::vector<bulkedit::ProductRow>>();
        for (const bulkedit::ProductRow& r : bulkedit::loadProducts(&a, QStringLiteral("코드순")))
            if (r.pr_no == kept.pr) rows->push_back(r);
        EXPECT_EQ(rows->size(), 1u);
        rows->at(0).pb_no = n.pb;
        rows->at(0).pb_name =
            name(QStringLiteral("select pb_name from pr_bunryu where pb_no = %1"), n.pb);
        return [this, rows] {
            auto typed = [&] { return rows->at(0).pb_name + QString::number(rows->at(0).pb_no); };
            const QString before = typed();
            try {
                bulkedit::saveProducts(&a, *rows);
            } catch (const std::exception& x) {
                return Answer{false, db::userText(x), before == typed() ? QString() : typed()};
            }
            return Answer{true, QString(), QString()};
        };
    }

    // Gives an empty text when no row has the key. This is why builders must run before the
    // delete, and why a document typed with a number nobody ever had carries no name for the
    // message to quote.
    QString name(const QString& sql, int no) {
        return db::scalar<QString>(*a.List_Transaction1, sql.arg(no)).value_or(QString()).trimmed();
    }
    // -1 stands for "no value came back", so a count that could not be read never looks like the 0
    // the tests expect.
    qint64 number(const QString& sql) {
        return db::scalar<qint64>(*a.List_Transaction1, sql).value_or(-1);
    }
    // Rows of documents that name a record no longer stored (0 names none).
    qint64 orphans() {
        // Adds up one count for each kind of reference, so a row that names two missing records
        // counts twice. The coalesce makes a null reference the same as 0. The cash-book item is
        // checked only on sugum rows with su_skey above 0. rdb$database is Firebird's one-row
        // table, which makes the sum come back as a single row. A new kind of reference needs its
        // own term here.
        return number(QStringLiteral(
            "select (select count(*) from maechul_sum s where coalesce(s.cs_cu_no, 0) > 0 and "
            "not exists (select 1 from customer c where c.cu_no = s.cs_cu_no)) + "
            "(select count(*) from maechul_sum s where coalesce(s.cs_da_no, 0) > 0 and "
            "not exists (select 1 from damdang d where d.da_no = s.cs_da_no)) + "
            "(select count(*) from maechul m where coalesce(m.ch_pr_no, 0) > 0 and "
            "not exists (select 1 from product p where p.pr_no = m.ch_pr_no)) + "
            "(select count(*) from sugum u where coalesce(u.su_bo_no, 0) > 0 and "
            "not exists (select 1 from books b where b.bo_no = u.su_bo_no)) + "
            "(select count(*) from sugum u where coalesce(u.su_skey, 0) > 0 and "
            "coalesce(u.su_gmcode, 0) > 0 and not exists (select 1 from acount a where "
            "a.ac_no = u.su_gmcode)) + "
            "(select count(*) from estimate e where coalesce(e.es_cu_no, 0) > 0 and "
            "not exists (select 1 from customer c where c.cu_no = e.es_cu_no)) + "
            "(select count(*) from es_detail e where coalesce(e.ed_pr_no, 0) > 0 and "
            "not exists (select 1 from product p where p.pr_no = e.ed_pr_no)) + "
            "(select count(*) from product_edit e where coalesce(e.pe_pr_no, 0) > 0 and "
            "not exists (select 1 from product p where p.pr_no = e.pe_pr_no)) + "
            "(select count(*) from sugum u where coalesce(u.su_lbo_no, 0) > 0 and "
            "not exists (select 1 from books b where b.bo_no = u.su_lbo_no)) + "
            "(select count(*) from sugum u where coalesce(u.su_cu_no, 0) > 0 and "
            "not exists (select 1 from customer c where c.cu_no = u.su_cu_no)) + "
            "(select count(*) from customer c where coalesce(c.cu_da_no, 0) > 0 and "
            "not exists (select 1 from damdang d where d.da_no = c.cu_da_no)) + "
            "(select count(*) from customer c where coalesce(c.cu_bo_no, 0) > 0 and "
            "not exists (select 1 from books b where b.bo_no = c.cu_bo_no)) + "
            "(select count(*) from product p where coalesce(p.pr_pb_no, 0) > 0 and "
            "not exists (select 1 from pr_bunryu g where g.pb_no = p.pr_pb_no)) "
            "from rdb$database"));
    }
    // Every document row, stock and balance of the file, in one line.
    QString state() {
        // Row counts alone would miss an edit in place, so the sums of stock, balances and the
        // customers' and products' reference keys are added. A bulk edit that moved a customer
        // from employee 3 to 7 leaves the count as it was but raises sum(cu_da_no) by 4.
        return db::scalar<QString>(
                   *a.List_Transaction1,
                   QStringLiteral(
                       "select (select count(*) from maechul_sum) || '/' || (select count(*) "
                       "from maechul) || '/' || (select count(*) from sugum) || '/' || (select "
                       "count(*) from tex) || '/' || (select count(*) from estimate) || '/' || "
                       "(select count(*) from product_edit) || '/' || (select cast(sum("
                       "pr_nowsu) as bigint) from product) || '/' || (select cast(sum("
                       "cu_nowwon) as bigint) from customer) || '/' || (select cast(sum("
                       "bo_prbalance) as bigint) from books) || '/' || (select count(*) || ':' || "
                       "sum(cu_da_no) || ':' || sum(cu_bo_no) from customer) || '/' || (select "
                       "count(*) || ':' || sum(pr_pb_no) from product) from rdb$database"))
            .value_or(QString());
    }

    // Set once in SetUp(). bulkCustomer() and bulkProduct() also look for their row by these keys.
    Named kept;
    int serial_ = 0;
};

// Each document against each record it names that b has just deleted: 0 saved, the typing kept.
TEST_F(MissingMasterServerTest, ADocumentNamingARecordAnotherUserDeletedIsRefusedAndKept) {
    using Type = Typed (MissingMasterServerTest::*)(const Named&);
    struct Case {
        const char* name;
        Type type;
        Master deleted;
        const char* named;  // the record as the refusal names it
    };
    // The expected texts include the Korean subject particle, which follows the sound the name
    // ends on: 식품, 통장 and 사원 end in a consonant and take 이, while 사과, 식대 and 분류 end in a vowel and
    // take 가. Changing the words in make() means checking these again.
    const Case cases[] = {
        {"deal / customer", &MissingMasterServerTest::deal, Master::Customer,
         "거래처 '라온식품'이"},
        {"deal / product", &MissingMasterServerTest::deal, Master::Product, "품목 '라온사과'가"},
        {"deal / book", &MissingMasterServerTest::deal, Master::Book, "장부 '라온통장'이"},
        {"deal / employee", &MissingMasterServerTest::deal, Master::Employee, "사원 '라온사원'이"},
        {"batch entry / customer", &MissingMasterServerTest::batch, Master::Customer,
         "거래처 '라온식품'이"},
        {"batch entry / book", &MissingMasterServerTest::batch, Master::Book, "장부 '라온통장'이"},
        {"invoice / customer", &MissingMasterServerTest::invoice, Master::Customer,
         "거래처 '라온식품'이"},
        {"estimate / customer", &MissingMasterServerTest::estimate, Master::Customer,
         "거래처 '라온식품'이"},
        {"estimate / product", &MissingMasterServerTest::estimate, Master::Product,
         "품목 '라온사과'가"},
        {"cash row / book", &MissingMasterServerTest::cashRow, Master::Book, "장부 '라온통장'이"},
        {"cash row / item", &MissingMasterServerTest::cashRow, Master::CashItem,
         "금전출납 항목 '라온식대'가"},
        {"adjustment / product", &MissingMasterServerTest::adjustment, Master::Product,
         "품목 '라온사과'가"},
        {"customer / employee", &MissingMasterServerTest::customerSave, Master::Employee,
         "사원 '라온사원'이"},
        {"customer / book", &MissingMasterServerTest::customerSave, Master::Book,
         "장부 '라온통장'이"},
        {"bulk edit customer / employee", &MissingMasterServerTest::bulkCustomer, Master::Employee,
         "사원 '라온사원'이"},
        {"bulk edit customer / book", &MissingMasterServerTest::bulkCustomer, Master::Book,
         "장부 '라온통장'이"},
        {"product / group", &MissingMasterServerTest::productSave, Master::ProductGroup,
         "분류 '라온분류'가"},
        {"bulk edit product / group", &MissingMasterServerTest::bulkProduct, Master::ProductGroup,
         "분류 '라온분류'가"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The document names the kept records but for the one b deletes.
        const Named gone = make(QStringLiteral("라온"));
        Named names = kept;
        // Both arrays are indexed by int(Master), so their order has to be the order of that enum.
        // If the two drifted apart, the deleted record's key would land in another field and the
        // document would name the wrong record.
        int* const slot[] = {&names.cu, &names.pr, &names.bo, &names.da, &names.ac, &names.pb};
        const int goneNo[] = {gone.cu, gone.pr, gone.bo, gone.da, gone.ac, gone.pb};
        *slot[int(c.deleted)] = goneNo[int(c.deleted)];
        // a types; b deletes; a saves.
        const Typed typed = (this->*c.type)(names);
        // The document was built just before this, while the record still stood, so it carries the
        // real name, which the refusal is expected to quote.
        remove(c.deleted, gone);
        // Taken after the delete, because the delete itself changes counts in this line. It is
        // also taken anew for every case, since the good save at the end of the previous one has
        // left its rows in the file.
        const QString before = state();
        const Answer r = typed();
        EXPECT_FALSE(r.saved);
        EXPECT_TRUE(r.message.contains(QString::fromUtf8(c.named) +
                                       QStringLiteral(" 다른 사용자에 의해 삭제되었습니다")))
            << r.message.toStdString();
        EXPECT_EQ(r.changed, QString()) << "the typing is kept";
        EXPECT_EQ(state(), before) << "nothing is written, no stock or balance moves";
        EXPECT_EQ(orphans(), 0);
        // The same document naming records that stand is saved: the refusal was the record's.
        const Answer again = (this->*c.type)(kept)();
        EXPECT_TRUE(again.saved) << again.message.toStdString();
    }
    // The check inside the loop runs before the good save of its case, so the last good save is
    // covered only here.
    EXPECT_EQ(orphans(), 0);
}

// a saves a deal (or a cash-book entry) while b deletes its customer, product, book (or item) at
// the same moment, many times over, through each delete a master window offers. Whichever comes
// first, no line, row or header names a record nobody has, and stock stands as the lines that
// remain say.
TEST_F(MissingMasterServerTest, ASaveAndADeleteOfItsRecordAtOnceLeaveNoDocumentPointingAtNothing) {
    using Type = Typed (MissingMasterServerTest::*)(const Named&);
    struct Case {
        const char* name;
        Master deleted;
        std::function<void(const Named&)> remove;
        Type type = nullptr;  // the save; a deal (a cash-book entry for an item) when none
    };
    const Case cases[] = {
        {"customer without deals", Master::Customer,
         [this](const Named& n) { remove(Master::Customer, n); }},
        {"customer only, deals kept", Master::Customer,
         [this](const Named& n) {
             // The customer goes but his deals stay. As orphans() must still be 0 afterwards, a
             // deal that is left may no longer carry his key.
             b.write([&] { masterdata::CustomerStore(&b).deleteKeepHistory(n.cu); });
         }},
        {"customer with his deals", Master::Customer,
         [this](const Named& n) {
             // Here the deals go with the customer, so the stock check below matters most: goods
             // of a deal that was removed must be back in the product's present stock.
             b.write([&] { masterdata::CustomerStore(&b).deleteWithHistory(n.cu); });
         }},
        {"product only, lines kept", Master::Product,
         [this](const Named& n) { remove(Master::Product, n); }},
        {"book only, rows kept", Master::Book, [this](const Named& n) { remove(Master::Book, n); }},
        {"cash-book item, refused while rows name it", Master::CashItem,
         [this](const Named& n) { remove(Master::CashItem, n); }},
        // A customer saved naming his employee or book while it is deleted: the delete takes
        // the customers that name the record before the record, as the save takes them.
        {"employee, a customer saved naming him", Master::Employee,
         [this](const Named& n) { remove(Master::Employee, n); },
         &MissingMasterServerTest::customerSave},
        {"book, a customer edited to name it", Master::Book,
         [this](const Named& n) { remove(Master::Book, n); },
         &MissingMasterServerTest::bulkCustomer},
        {"employee, a customer imported naming him", Master::Employee,
         [this](const Named& n) { remove(Master::Employee, n); },
         &MissingMasterServerTest::importCustomer},
        {"product group, a product saved naming it", Master::ProductGroup,
         [this](const Named& n) { remove(Master::ProductGroup, n); },
         &MissingMasterServerTest::productSave},
    };
    // Each round raises exactly one of the two, so with ten cases of six rounds the printed
    // figures add up to 60.
    int saved = 0, refused = 0;
    for (const Case& c : cases) {
        for (int round = 0; round < 6; ++round) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(round));
            // New records every round, since the last round's may be gone. The kept ones fill the
            // other fields throughout.
            const Named gone = make(QStringLiteral("경합"));
            Named names = kept;
            if (c.deleted == Master::Customer) names.cu = gone.cu;
            if (c.deleted == Master::Product) names.pr = gone.pr;
            if (c.deleted == Master::Book) names.bo = gone.bo;
            if (c.deleted == Master::CashItem) names.ac = gone.ac;
            if (c.deleted == Master::Employee) names.da = gone.da;
            if (c.deleted == Master::ProductGroup) names.pb = gone.pb;
            // A cash-book entry names the item; a deal, the others.
            const Typed typed = c.type                          ? (this->*c.type)(names)
                                : c.deleted == Master::CashItem ? cashRow(names)
                                                                : deal(names);
            // The typing is already done on this thread; only the save runs on the new one.
            // launch::async is needed, as a deferred task would wait for get() and the two would
            // run one after the other. The save uses connection a and the delete connection b, and
            // this thread leaves both alone until the two have ended.
            auto save = std::async(std::launch::async, typed);
            auto del = std::async(std::launch::async, [&] {
                try {
                    c.remove(gone);
                    return true;
                } catch (const std::exception&) {
                    return false;  // refused or met the save's lock: nothing of it written
                }
            });
            const Answer r = save.get();
            const bool deleted = del.get();
            // Both may succeed, as when a deal is saved and its product is then deleted, or either
            // one may be refused. Both failing would mean that they blocked each other and neither
            // user got anything done.
            EXPECT_TRUE(r.saved || deleted);
            // A save may fail for one reason only, the record being gone. A lock conflict or
            // deadlock text reaching the user fails here.
            if (!r.saved)
                EXPECT_TRUE(r.message.contains(QStringLiteral("다른 사용자에 의해 삭제되었습니다")))
                    << r.message.toStdString();
            r.saved ? ++saved : ++refused;
            EXPECT_EQ(orphans(), 0);
            // Counts products whose stock disagrees with their lines. A product that started at
            // 100 and sold 3 must stand at 97. The coalesce covers products without lines: a null
            // sum would make the comparison unknown, and a wrong stock would go uncounted. The
            // formula knows sales lines only, so a race that moved stock in another way would need
            // it extended.
            EXPECT_EQ(number(QStringLiteral(
                          "select count(*) from product p where p.pr_nowsu <> p.pr_su - "
                          "coalesce((select sum(m.ch_salesu) from maechul m where m.ch_pr_no = "
                          "p.pr_no), 0)")),
                      0);
        }
    }
    // Both orders happen on any machine only by chance: the count is shown, never asserted.
    std::cout << "saved " << saved << ", refused " << refused << std::endl;
}

// A number an older file left naming nobody (rows still name it; no record ever stood under it
// in this file) is told as not registered, not as deleted by another user: nobody deleted it.
TEST_F(MissingMasterServerTest, ANumberNobodyEverHadIsToldAsNotRegistered) {
    // The rows are written straight into the tables, as no store would be asked to save such
    // numbers. The head goes first because the line needs its number. Quantities and amounts are
    // 0, so stock and balances are undisturbed. orphans() is not used in this test, since it would
    // count these two rows.
    a.write([&] {
        db::Transaction& tr = *a.Work_Transaction1;
        const int head =
            int(db::insertReturning(
                    tr, QStringLiteral("insert into maechul_sum (cs_date, cs_cu_no, "
                                       "cs_gbcode_first, cs_salesum) values ('2001-01-01', 0, "
                                       "'A', 0) returning cs_no"))
                    .field(0)
                    .asInt64());
        db::exec(tr,
                 QStringLiteral("insert into maechul (ch_dno, ch_date, ch_pr_no, ch_salesu) "
                                "values (:dno, '2001-01-01', 999999, 0)"),
                 {{QStringLiteral("dno"), head}});
        db::exec(tr, QStringLiteral("insert into sugum (su_date, su_won, su_gbcode_first, "
                                    "su_gmcode, su_bo_no, su_write_no, su_skey) values "
                                    "('2001-01-01', 0, 'J', 999998, 0, 0, 1)"));
    });
    struct Case {
        const char* name;
        Typed typed;
        const char* said;
    };
    // One number is wrong in each copy and the rest are the kept records, so nothing else in the
    // document can cause the refusal.
    Named oldProduct = kept, oldItem = kept;
    oldProduct.pr = 999999;
    oldItem.ac = 999998;
    // Both documents are typed while this table is built. name() finds no row for 999999 or
    // 999998, so no name is quoted: the text runs 품목은 and not 품목 '...'가 as in the first test.
    const Case cases[] = {
        {"deal / product", deal(oldProduct), "품목은 등록되지 않은 품목입니다."},
        {"cash row / item", cashRow(oldItem), "금전출납 항목은 등록되지 않은 금전출납 항목입니다."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = state();
        const Answer r = c.typed();
        EXPECT_FALSE(r.saved);
        EXPECT_TRUE(r.message.contains(QString::fromUtf8(c.said))) << r.message.toStdString();
        // These words belong to the message for a deleted record. Their absence is what tells the
        // two refusals apart, as either one would leave the save undone.
        EXPECT_FALSE(r.message.contains(QStringLiteral("다른 사용자"))) << r.message.toStdString();
        EXPECT_EQ(r.changed, QString()) << "the typing is kept";
        EXPECT_EQ(state(), before);
    }
}

}  // namespace

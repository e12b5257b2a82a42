/*
 * Turns the customers of a batch list into rows, stores each waiting row as an invoice and prints
 * the sales ones, one row after another. A row's cells become a draft in draftOf, the draft goes
 * to InvoiceStore::save, and the number comes back into the cells before the page is printed. A
 * store whose outcome is unknown leaves a doubt, shared by the row and a register per invoice
 * kind, so that a list read later can take it up with attachTo or have it looked up with
 * settleNotShown. BatchRunResult collects what happened and words it for the user.
 */
#include "invoices/BatchRun.h"

#include <QDate>
#include <QStringList>
#include <optional>
#include <set>
#include <stdexcept>

#include "common/code/BusinessNumber.h"
#include "common/money/LineAmounts.h"
#include "invoices/InvoiceNumbering.h"
#include "platform/db/DbError.h"
#include "platform/text/Particle.h"

namespace invoices {

// Gives one row per customer in the same order. The number, the remark and the payment amounts are
// not set here and keep their defaults.
std::vector<BatchIssueRow> batchRows(const std::vector<BatchCustomer>& customers,
                                     const QString& date, const QString& businessCode) {
    std::vector<BatchIssueRow> rows;
    rows.reserve(customers.size());
    for (const BatchCustomer& c : customers) {
        BatchIssueRow r;
        r.cuNo = c.cuNo;
        r.cover = c.cover;
        BatchPrintRow& p = r.cells;
        p.businessCode = businessCode;
        p.compCode = code::businessNumberText(c.saup);
        p.compName = c.name;
        p.ceo = c.ceo;
        p.add1 = c.add1;
        p.add2 = c.add2;
        p.type = c.type;
        p.classification = c.classification;
        p.date = date;
        p.summary = c.summary;
        // The cells hold doubles; whole won amounts up to 2^53 pass through them exactly.
        p.supply = double(c.supply.value());
        p.vat = double(c.vat.value());
        p.total = double(c.total.value());
        rows.push_back(std::move(r));
    }
    return rows;
}

// One register per kind, created on first use and kept until the program ends, so doubts outlast
// the window and the list they arose in. They are held in memory only.
BatchDoubts& BatchDoubts::of(InvoiceKind kind) {
    static BatchDoubts tax, exempt;
    return kind == InvoiceKind::Tax ? tax : exempt;
}

// Files the row's doubt under each of its deals, or takes it out once settled. A row with headers
// 3 and 5 gives two entries that share one doubt, so a later list finds it by either deal.
void BatchDoubts::keep(const BatchIssueRow& row) {
    if (!row.doubt) return;
    // Only this row's own doubt is read: two runs on two threads never read each other's.
    const bool pending = row.doubt->pending();
    const std::lock_guard<std::mutex> lock(mutex_);
    // A row of a 할인 alone is known by its 할인 header.
    for (int deal : row.cover.headers + row.cover.discounts) {
        // Deal number 0 is no key: unrelated rows carrying it would find each other's doubt.
        if (deal == 0) continue;
        if (pending) {
            byDeal_[deal] = row.doubt;
        } else {
            const auto held = byDeal_.find(deal);
            // Only an entry that still points to this row's doubt is removed. Another doubt filed
            // under the same deal since then has to stay.
            if (held != byDeal_.end() && held->second == row.doubt) byDeal_.erase(held);
        }
    }
}

// Settled doubts are swept out first, so a row is handed only one that still needs a look-up. A
// row with no match keeps what it had.
void BatchDoubts::attachTo(std::vector<BatchIssueRow>& rows) {
    const std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = byDeal_.begin(); it != byDeal_.end();)
        it = !it->second->pending() ? byDeal_.erase(it) : std::next(it);
    for (BatchIssueRow& row : rows)
        for (int deal : row.cover.headers + row.cover.discounts) {
            const auto held = byDeal_.find(deal);
            if (held == byDeal_.end()) continue;
            row.doubt = held->second;
            // A row holds one doubt, so the first deal with an entry decides, headers before
            // discounts.
            break;
        }
}

// Looks up the doubts that no shown row carries; those of shown rows are left to run(), which
// passes them to the store when it saves the row.
QList<BatchFoundStored> BatchDoubts::settleNotShown(Tdbmdl_f& dm,
                                                    const std::vector<BatchIssueRow>& shown) {
    // A set, because one doubt stands under several deals and should be looked up and reported
    // once. Its shared pointers keep each doubt alive even if the register drops it meanwhile.
    std::set<std::shared_ptr<data::InDoubt<SaveResult>>> others;
    {
        // The lock covers only the copying. settle() is given the database, and holding the mutex
        // through it would make keep() in another thread wait.
        const std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& [deal, doubt] : byDeal_) others.insert(doubt);
    }
    // For a row without a doubt this erases a null pointer, which is not in the set because keep()
    // files none.
    for (const BatchIssueRow& row : shown) others.erase(row.doubt);
    QList<BatchFoundStored> found;
    // A look-up that cannot tell keeps the doubt; one that fails on the way as well.
    for (const auto& doubt : others) {
        if (!doubt->pending()) continue;
        data::Landed landed = data::Landed::Unknown;
        try {
            landed = doubt->settle(dm);
        } catch (...) {
        }
        if (landed != data::Landed::Yes) continue;
        const SaveResult& stored = doubt->stored();
        BatchFoundStored f;
        f.number = stored.bun1 + u'-' + stored.bun2;
        // Without the written draft the entry still carries its number; name and sales keep their
        // defaults.
        if (stored.wrote) {
            f.name = stored.wrote->name;
            f.sales = !stored.wrote->purchase;
        }
        found << f;
    }
    // The register is swept again under a new lock, since settling changed the doubts but not the
    // entries that point to them.
    const std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = byDeal_.begin(); it != byDeal_.end();)
        it = !it->second->pending() ? byDeal_.erase(it) : std::next(it);
    return found;
}

QString foundStoredText(InvoiceKind kind, const QList<BatchFoundStored>& found) {
    if (found.isEmpty()) return QString();
    const QString word = InvoiceStore::documentWord(kind);
    QStringList lines;
    bool sales = false;
    for (const BatchFoundStored& f : found) {
        // Both values go in through one arg() call, so a "%1" inside a customer's name is not
        // taken for a place marker.
        lines << QStringLiteral("%1 %2").arg(f.number, f.name);
        sales = sales || f.sales;
    }
    QString text =
        QStringLiteral(
            "저장되었는지 알 수 없던 앞의 발급 가운데 %1건의 %2 저장되어 "
            "있었습니다. 그 거래는 다시 발급하지 않습니다.")
            .arg(QString::number(found.size()), text::withParticle(word, text::Particle::Subject));
    // Its paper was never printed: the run stopped at the store whose reply was lost.
    if (sales)
        text += QStringLiteral(" 매출 %1 인쇄되지 않았으니, %2에서 찾아 재발행으로 인쇄하십시오.")
                    .arg(text::withParticle(word, text::Particle::Topic),
                         kind == InvoiceKind::Tax ? QStringLiteral("세금계산서관리")
                                                  : QStringLiteral("계산서관리"));
    return text + QStringLiteral("\n\n") + lines.join(u'\n');
}

// Counts doubts and not deals: one doubt filed under three deals counts once. The bare pointers
// are enough because the lock is held until the count is taken.
int BatchDoubts::pending() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    std::set<const data::InDoubt<SaveResult>*> distinct;
    for (const auto& [deal, doubt] : byDeal_)
        if (doubt->pending()) distinct.insert(doubt.get());
    return int(distinct.size());
}

bool BatchRunResult::anyInDoubt() const {
    return refusedCount(true) > 0;
}

// The flag picks one of two separate groups, rows whose outcome is unknown or rows refused
// outright. refusalText selects by the same flag, so count and text agree.
int BatchRunResult::refusedCount(bool inDoubt) const {
    int n = 0;
    for (const Refusal& r : refused) n += r.inDoubt == inDoubt ? 1 : 0;
    return n;
}

QString BatchRunResult::refusalText(bool inDoubt) const {
    QStringList lines;
    for (const Refusal& r : refused) {
        if (r.inDoubt != inDoubt) continue;
        // The store's message leads with what the window's head says already ("…저장하지
        // 못했습니다."): the line carries the reason after it.
        QStringList said = r.message.split(u'\n', Qt::SkipEmptyParts);
        // The first line goes only when another follows; a message of one line would otherwise
        // leave the row without a reason. "A\nB\nC" becomes "B C".
        if (said.size() > 1) said.removeFirst();
        // Row indexes count from 0, the user's rows from 1: index 0 reads 1번.
        lines << QStringLiteral("%1번 %2: %3").arg(r.row + 1).arg(r.name, said.join(u' '));
    }
    return lines.join(u'\n');
}

QString BatchRunResult::storedBeforeText(InvoiceKind kind) const {
    if (storedBefore.isEmpty()) return QString();
    const QString word = InvoiceStore::documentWord(kind);
    QStringList lines;
    for (const StoredBefore& s : storedBefore)
        lines << QStringLiteral("%1번 %2: %3").arg(s.row + 1).arg(s.name, s.number);
    return QStringLiteral(
               "다음 %1건의 %2 저장되었는지 알 수 없던 앞의 발급이 저장되어 있었으므로, 그때 "
               "저장된 내용과 번호로 발급했습니다. 그 뒤에 고친 내용(작성일자, 적요 등)은 이 "
               "%3 들어가지 않았으며, 목록에는 저장된 내용을 보여 드립니다. 고칠 것이 있으면 "
               "%4에서 고치십시오.\n\n%5")
        .arg(QString::number(storedBefore.size()), text::withParticle(word, text::Particle::Topic),
             word + QStringLiteral("에"),
             kind == InvoiceKind::Tax ? QStringLiteral("세금계산서관리")
                                      : QStringLiteral("계산서관리"),
             lines.join(u'\n'));
}

// Builds the draft from the cells as they stand now, typing included. It can throw when an amount
// does not fit, so run() calls it inside a try.
InvoiceDraft BatchRun::draftOf(const BatchIssueRow& row) const {
    const BatchPrintRow& c = row.cells;
    InvoiceDraft d;
    d.kind = kind_;
    d.date = c.date;
    d.bun1 = InvoiceNumbering::volumeOf(QDate::fromString(c.date, QStringLiteral("yyyy-MM-dd")));
    // Any text other than the two words gives an empty yc. takeStoredCells holds the reverse
    // mapping and has to change together with this one.
    d.yc = c.businessCode == QStringLiteral("영수")   ? QStringLiteral("y")
           : c.businessCode == QStringLiteral("청구") ? QStringLiteral("c")
                                                      : QString();
    d.purchase = side_ == BatchSide::Purchase;
    d.saup = c.compCode;
    d.name = c.compName;
    d.captain = c.ceo;
    d.add1 = c.add1;
    d.add2 = c.add2;
    d.uptae = c.type;
    d.jongmok = c.classification;
    d.bigo = c.remark;
    d.customer = row.cuNo;
    const bool tax = kind_ == InvoiceKind::Tax;
    // On an exempt invoice the total is the supply and VAT is 0, whatever the row's supply and VAT
    // hold.
    d.supply = tax ? c.supply : c.total;
    d.vat = tax ? c.vat : 0;
    d.money = c.money.value_or(0);
    d.moneyCheck = c.moneyCheck.value_or(0);
    d.bill = c.bill.value_or(0);
    d.uncollect = c.uncollect.value_or(0);
    InvoiceLineDraft line;
    // Month and day are cut out by position, so the date has to read yyyy-MM-dd: "2024-03-15"
    // gives "03" and "15".
    line.wol = c.date.mid(5, 2);
    line.il = c.date.mid(8, 2);
    line.product = c.summary;
    // The invoice has a single line, which carries the amounts of the whole header as Won.
    const money::LineAmounts a = money::invoiceHeaderAmounts(d.supply, d.vat);
    line.supply = a.supply;
    line.vat = a.vat;
    d.lines << line;
    // The headers and discounts passed on here are also the keys under which BatchDoubts files the
    // row.
    d.deals = row.cover.headers;
    d.dealLines = row.cover.lines;
    d.discounts = row.cover.discounts;
    d.coverKinds = row.cover.vatKinds;
    d.asListed = row.cover.asListed;
    return d;
}

// The way back from draftOf: puts a stored draft into the cells, so that the page printed and the
// list show what was stored and not what was typed later. The number is not touched; run() sets it
// afterwards.
void takeStoredCells(BatchPrintRow& c, const InvoiceDraft& d) {
    c.date = d.date;
    // 구분 as draftOf reads it: a cell that gives the stored 구분 stays as typed.
    const QString yc = c.businessCode == QStringLiteral("영수")   ? QStringLiteral("y")
                       : c.businessCode == QStringLiteral("청구") ? QStringLiteral("c")
                                                                  : QString();
    if (yc != d.yc)
        c.businessCode = d.yc == QStringLiteral("y")   ? QStringLiteral("영수")
                         : d.yc == QStringLiteral("c") ? QStringLiteral("청구")
                                                       : QString();
    c.compCode = d.saup;
    c.compName = d.name;
    c.ceo = d.captain;
    c.add1 = d.add1;
    c.add2 = d.add2;
    c.type = d.uptae;
    c.classification = d.jongmok;
    c.remark = d.bigo;
    // draftOf writes one line, so the first one holds the summary. A draft without lines leaves
    // the cell as it is.
    if (!d.lines.isEmpty()) c.summary = d.lines.front().product;
    if (d.kind == InvoiceKind::Tax) {
        c.supply = d.supply;
        c.vat = d.vat;
        c.total = d.supply + d.vat;
    } else {
        c.supply = d.supply;
        c.vat = 0;
        c.total = d.supply;
    }
    // A cell changes only when its amount differs, an empty one counting as 0. With 0 stored an
    // empty cell stays empty; with 5,000 stored it becomes 5,000.
    auto payment = [](std::optional<double>& cell, double stored) {
        if (cell.value_or(0) != stored) cell = stored;
    };
    payment(c.money, d.money);
    payment(c.moneyCheck, d.moneyCheck);
    payment(c.bill, d.bill);
    payment(c.uncollect, d.uncollect);
}

// A refused row is recorded and the run goes on; a page that fails to print ends it. stop is asked
// before each waiting row, so a row once begun is finished. rowDone is called for refused and
// stored rows alike, for the latter before printing, and not for rows passed over.
BatchRunResult BatchRun::run(std::vector<BatchIssueRow>& rows, bool preview,
                             const std::function<bool()>& stop,
                             const std::function<void(int)>& rowDone, QWidget* parent) const {
    BatchRunResult result;
    InvoiceStore store(dm_);
    // Tells the printer which rows belong to this run, so that it reads its settings once.
    static int runs = 0;
    const int run = ++runs;
    for (int i = 0; i < int(rows.size()); ++i) {
        if (!rows[i].waiting()) continue;
        if (stop && stop()) {
            result.stopped = true;
            break;
        }
        BatchIssueRow& row = rows[i];
        InvoiceDraft draft;
        SaveResult saved;
        try {
            draft = draftOf(row);
        } catch (const std::exception& e) {
            // An amount beyond what the file holds: the row is refused like a failed store.
            saved.message = QStringLiteral("금액이 너무 큽니다.");
            saved.details = QString::fromUtf8(e.what());
        }
        if (saved.message.isEmpty()) {
            // No number is proposed: the store claims the one after the month's counter under
            // its lock, which is what a proposal read just before would be, without a round trip.
            // A row whose earlier store is in doubt is looked up first: never issued twice.
            if (!row.doubt) row.doubt = std::make_shared<data::InDoubt<SaveResult>>();
            // Taken before the save, which may settle the doubt. takeStoredCells needs the draft
            // written back then, not the one just built from the changed cells.
            const std::shared_ptr<const InvoiceDraft> earlier =
                row.doubt->pending() ? row.doubt->stored().wrote : nullptr;
            saved = store.save(draft, row.doubt.get());
            // Kept by deal beyond this list while it is not known; forgotten once settled.
            BatchDoubts::of(kind_).keep(row);
            // The earlier store is there though the row was changed since: that invoice is the
            // row's, issued and printed as it was stored. The row never waits again, for a
            // second store would invoice its deals twice.
            if (saved.earlierStored) {
                if (earlier) takeStoredCells(row.cells, *earlier);
                // Comes after takeStoredCells, so the name reported is the stored one.
                result.storedBefore.push_back(
                    {i, row.cells.compName, saved.bun1 + u'-' + saved.bun2});
                // Sends the row down the path of an issued one: it gets its number, is counted
                // and, on the sales side, printed.
                saved.ok = true;
            }
            if (!saved.ok && saved.message.isEmpty())
                saved.message = InvoiceStore::failureLead(kind_);
        }
        if (!saved.ok) {
            // A row whose deals another clerk invoiced since the list was read says so first.
            result.refused.push_back(
                {i, row.cells.compName,
                 saved.alreadyCovered ? saved.message.section(u'\n', 1) : saved.message,
                 saved.details, row.doubt && row.doubt->pending()});
            if (rowDone) rowDone(i);
            continue;
        }
        // The number has to be in the cells before printBatch, which is given row.cells.
        row.cells.mark1 = saved.bun1;
        row.cells.mark2 = saved.bun2;
        // Counts stored invoices, so one whose page then fails is included.
        ++result.issued;
        if (rowDone) rowDone(i);
        // Purchase rows are finished once stored; only sales invoices are printed.
        if (side_ == BatchSide::Sales) {
            try {
                // A false return is turned into an exception, so that both ways of failing reach
                // the one handler that reports the row and stops.
                if (!invoicePrinter().printBatch({kind_, row.cells, preview, run}, parent))
                    throw std::runtime_error("the page did not go out");
            } catch (const std::exception& e) {
                result.failure = QStringLiteral(
                                     "%1번 %2의 %3 인쇄하지 못하여 발급을 멈추었습니다. "
                                     "이 계산서는 저장되었습니다.")
                                     .arg(i + 1)
                                     .arg(row.cells.compName,
                                          text::withParticle(kind_ == InvoiceKind::Tax
                                                                 ? QStringLiteral("세금계산서")
                                                                 : QStringLiteral("계산서"),
                                                             text::Particle::Object));
                result.failureDetails = QString::fromUtf8(e.what());
                // The rows after this one are neither stored nor printed, so at most one invoice
                // of a run is left stored with a failed page.
                break;
            }
        }
    }
    return result;
}

}  // namespace invoices

#include "invoices/BatchRun.h"

#include <QDate>
#include <set>
#include <stdexcept>

#include "common/code/BusinessNumber.h"
#include "common/money/LineAmounts.h"
#include "invoices/InvoiceNumbering.h"
#include "platform/db/DbError.h"
#include "platform/text/Particle.h"

namespace invoices {

std::vector<BatchIssueRow> batchRows(const std::vector<BatchCustomer>& customers,
                                     const QString& date, const QString& businessCode) {
    std::vector<BatchIssueRow> rows;
    rows.reserve(customers.size());
    for (const BatchCustomer& c : customers) {
        BatchIssueRow r;
        r.cuNo = c.cuNo;
        r.deals = c.deals;
        r.lines = c.lines;
        r.discounts = c.discounts;
        r.vatKinds = c.vatKinds;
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
        p.supply = double(c.supply.value());
        p.vat = double(c.vat.value());
        p.total = double(c.total.value());
        rows.push_back(std::move(r));
    }
    return rows;
}

BatchDoubts& BatchDoubts::of(InvoiceKind kind) {
    static BatchDoubts tax, exempt;
    return kind == InvoiceKind::Tax ? tax : exempt;
}

void BatchDoubts::keep(const BatchIssueRow& row) {
    if (!row.doubt) return;
    // Only this row's own doubt is read: two runs on two threads never read each other's.
    const bool pending = row.doubt->pending();
    const std::lock_guard<std::mutex> lock(mutex_);
    for (int deal : row.deals) {
        if (deal == 0) continue;
        if (pending) {
            byDeal_[deal] = row.doubt;
        } else {
            const auto held = byDeal_.find(deal);
            if (held != byDeal_.end() && held->second == row.doubt) byDeal_.erase(held);
        }
    }
}

void BatchDoubts::attachTo(std::vector<BatchIssueRow>& rows) {
    const std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = byDeal_.begin(); it != byDeal_.end();)
        it = !it->second->pending() ? byDeal_.erase(it) : std::next(it);
    for (BatchIssueRow& row : rows)
        for (int deal : row.deals) {
            const auto held = byDeal_.find(deal);
            if (held == byDeal_.end()) continue;
            row.doubt = held->second;
            break;
        }
}

void BatchDoubts::settleBeforeListing(Tdbmdl_f& dm, const std::vector<BatchIssueRow>& shown) {
    std::set<std::shared_ptr<data::InDoubt<SaveResult>>> others;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& [deal, doubt] : byDeal_) others.insert(doubt);
    }
    for (const BatchIssueRow& row : shown) others.erase(row.doubt);
    // A look-up that cannot tell keeps the doubt; one that fails on the way as well.
    for (const auto& doubt : others)
        if (doubt->pending()) doubt->settle(dm);
    const std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = byDeal_.begin(); it != byDeal_.end();)
        it = !it->second->pending() ? byDeal_.erase(it) : std::next(it);
}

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

int BatchRunResult::refusedCount(bool inDoubt) const {
    int n = 0;
    for (const Refusal& r : refused) n += r.inDoubt == inDoubt ? 1 : 0;
    return n;
}

QString BatchRunResult::refusalText(bool inDoubt) const {
    QStringList lines;
    for (const Refusal& r : refused)
        if (r.inDoubt == inDoubt)
            lines << QStringLiteral("%1번 %2: %3")
                         .arg(r.row + 1)
                         .arg(r.name, r.message.section(u'\n', 0, 0));
    return lines.join(u'\n');
}

InvoiceDraft BatchRun::draftOf(const BatchIssueRow& row) const {
    const BatchPrintRow& c = row.cells;
    InvoiceDraft d;
    d.kind = kind_;
    d.date = c.date;
    d.bun1 = InvoiceNumbering::volumeOf(QDate::fromString(c.date, QStringLiteral("yyyy-MM-dd")));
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
    d.supply = tax ? c.supply : c.total;
    d.vat = tax ? c.vat : 0;
    d.money = c.money.value_or(0);
    d.moneyCheck = c.moneyCheck.value_or(0);
    d.bill = c.bill.value_or(0);
    d.uncollect = c.uncollect.value_or(0);
    InvoiceLineDraft line;
    line.wol = c.date.mid(5, 2);
    line.il = c.date.mid(8, 2);
    line.product = c.summary;
    const money::LineAmounts a = money::invoiceHeaderAmounts(d.supply, d.vat);
    line.supply = a.supply;
    line.vat = a.vat;
    d.lines << line;
    d.deals = row.deals;
    d.dealLines = row.lines;
    d.discounts = row.discounts;
    d.coverKinds = row.vatKinds;
    return d;
}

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
            saved = store.save(draft, row.doubt.get());
            // Kept by deal beyond this list while it is not known; forgotten once settled.
            BatchDoubts::of(kind_).keep(row);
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
        row.cells.mark1 = saved.bun1;
        row.cells.mark2 = saved.bun2;
        ++result.issued;
        if (rowDone) rowDone(i);
        if (side_ == BatchSide::Sales) {
            try {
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
                break;
            }
        }
    }
    return result;
}

}  // namespace invoices

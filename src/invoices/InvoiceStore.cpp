/*
 * Saves and loads invoices of both kinds: a tax invoice in tex with its lines in texdetail, an
 * exempt one in bil and bildetail. save() first settles an earlier save whose outcome is unknown,
 * then checks the draft, and only then writes customer lock, covered deals, header, lines and ties
 * in one transaction that may be retried. A draft with editNo 0 is inserted under a newly claimed
 * number; any other updates its row and keeps its number. The stamp ties the functions together:
 * load() reads it before the data, and save() and claimForDelete() hand it back so that a change
 * made since can be noticed.
 */
#include "invoices/InvoiceStore.h"

#include <QDate>
#include <algorithm>

#include "common/data/AsLoaded.h"
#include "common/data/CommitOutcome.h"
#include "common/data/EntryInDoubt.h"
#include "common/data/NamedRows.h"
#include "common/data/dbmdl.h"
#include "common/deal/InvoiceCover.h"
#include "common/money/LineAmounts.h"
#include "invoices/InvoiceMatch.h"
#include "invoices/InvoiceNumbering.h"
#include "platform/db/Rows.h"
#include "platform/text/CodePage.h"

namespace invoices {

namespace {

using W = InvoiceWidths;

// Widths count bytes of the encoded text, not characters, so the length of the QString does not
// tell whether a text fits.
QString cut(const QString& s, int bytes) {
    return text::ansiCut(s, bytes);
}

// Every free text that save() binds must be listed here, because save() checks this list for
// characters the database's code page cannot hold. A new text field needs an entry.
QStringList textsOf(const InvoiceDraft& d) {
    QStringList t{d.date,    d.bun1, d.bun2, d.yc,    d.saup,    d.name,
                  d.captain, d.add1, d.add2, d.uptae, d.jongmok, d.bigo};
    for (const InvoiceLineDraft& l : d.lines) t << l.wol << l.il << l.product << l.gukuk << l.bigo;
    return t;
}

// An empty choice is bound as SQL null, not as an empty string.
QVariant ycValue(const QString& yc) {
    return yc.isEmpty() ? QVariant() : QVariant(yc);
}

// Only inserts: for an edit, save() deletes the old lines first. `key` is the header's number,
// which must exist by then. The placeholder names are shared by both statements, so one parameter
// list serves them, apart from the amounts.
void writeLines(db::Transaction& tr, const InvoiceDraft& d, int key) {
    const bool tax = d.kind == InvoiceKind::Tax;
    const QString sql =
        tax ? QStringLiteral(
                  "insert into texdetail (de_date, de_product, de_gukuk, de_su, de_dan, "
                  "de_salegum, de_salevat, de_salesum, de_wol, de_il, de_bigo, de_dno) values "
                  "(:date, :product, :gukuk, :su, :dan, :salegum, :salevat, :salesum, :wol, :il, "
                  ":bigo, :dno)")
            : QStringLiteral(
                  "insert into bildetail (bd_date, bd_product, bd_gukuk, bd_su, bd_dan, "
                  "bd_salesum, bd_wol, bd_il, bd_bigo, bd_dno) values (:date, :product, :gukuk, "
                  ":su, :dan, :salesum, :wol, :il, :bigo, :dno)");
    for (const InvoiceLineDraft& l : d.lines) {
        if (l.isEmpty()) continue;
        db::Params p{{QStringLiteral("date"), d.date},
                     {QStringLiteral("product"), cut(l.product, W::kProduct)},
                     {QStringLiteral("gukuk"), cut(l.gukuk, W::kGukuk)},
                     {QStringLiteral("su"), l.su.toDouble()},
                     {QStringLiteral("dan"), l.dan.toDouble()},
                     {QStringLiteral("wol"), cut(l.wol, W::kDay)},
                     {QStringLiteral("il"), cut(l.il, W::kDay)},
                     {QStringLiteral("bigo"), cut(l.bigo, W::kLineMemo)},
                     {QStringLiteral("dno"), key}};
        // The exempt table has a single amount column and takes the supply value. A tax line
        // stores supply, VAT and their sum, which is added as Won before it becomes a double.
        if (tax) {
            p << db::Param{QStringLiteral("salegum"), l.supply.toDouble()}
              << db::Param{QStringLiteral("salevat"), l.vat.toDouble()}
              << db::Param{QStringLiteral("salesum"), (l.supply + l.vat).toDouble()};
        } else {
            p << db::Param{QStringLiteral("salesum"), l.supply.toDouble()};
        }
        db::exec(tr, sql, p);
    }
}

// Names the header table, its key and the detail table with its link column for the stamp and
// claim functions. Save, load and delete all use it, so they look at the same rows when they ask
// whether an invoice has changed.
const data::DocumentTables& tablesOf(InvoiceKind kind) {
    static const data::DocumentTables tax{
        QStringLiteral("tex"),
        QStringLiteral("te_no"),
        {{QStringLiteral("texdetail"), QStringLiteral("de_dno")}}};
    static const data::DocumentTables exempt{
        QStringLiteral("bil"),
        QStringLiteral("bi_no"),
        {{QStringLiteral("bildetail"), QStringLiteral("bd_dno")}}};
    return kind == InvoiceKind::Tax ? tax : exempt;
}

}  // namespace

// save() builds a CoverRequest from these fields again, so a member added to the request must be
// copied in both places. The names differ: vatKinds is kept as coverKinds and lines as dealLines.
void InvoiceDraft::setCover(const deal::CoverRequest& c) {
    deals = c.headers;
    coverKinds = c.vatKinds;
    dealLines = c.lines;
    discounts = c.discounts;
    asListed = c.asListed;
    shown = c.shown;
}

// The remark does not count: a line with nothing but bigo is empty, and writeLines() leaves it
// out.
bool InvoiceLineDraft::isEmpty() const {
    return wol.isEmpty() && il.isEmpty() && product.isEmpty() && gukuk.isEmpty() &&
           su == money::Decimal3() && dan == money::Decimal3() && supply == money::Won() &&
           vat == money::Won();
}

QString InvoiceStore::documentWord(InvoiceKind kind) {
    return kind == InvoiceKind::Tax ? QStringLiteral("세금계산서") : QStringLiteral("계산서");
}

QString InvoiceStore::failureLead(InvoiceKind kind) {
    return kind == InvoiceKind::Tax ? QStringLiteral("세금계산서를 저장하지 못했습니다.")
                                    : QStringLiteral("계산서를 저장하지 못했습니다.");
}

// Compares what the user entered and what the invoice covers. The number, the key and the stamp
// are left out, since a save assigns them: a draft shown as 0012 but stored as 0013 is still the
// same entry. save() uses this to tell whether a draft was altered after a save in doubt.
bool sameEntry(const InvoiceDraft& a, const InvoiceDraft& b) {
    if (a.kind != b.kind || a.date != b.date || a.yc != b.yc || a.purchase != b.purchase ||
        a.saup != b.saup || a.name != b.name || a.captain != b.captain || a.add1 != b.add1 ||
        a.add2 != b.add2 || a.uptae != b.uptae || a.jongmok != b.jongmok || a.bigo != b.bigo ||
        a.supply != b.supply || a.vat != b.vat || a.money != b.money ||
        a.moneyCheck != b.moneyCheck || a.bill != b.bill || a.uncollect != b.uncollect ||
        a.deals != b.deals || a.coverKinds != b.coverKinds || a.dealLines != b.dealLines ||
        a.discounts != b.discounts || a.customer != b.customer || a.lines.size() != b.lines.size())
        return false;
    // The sizes were compared above, so b.lines[i] exists. Lines are matched by position; the same
    // lines in another order make a different entry.
    for (int i = 0; i < a.lines.size(); ++i) {
        const InvoiceLineDraft &x = a.lines[i], &y = b.lines[i];
        if (x.wol != y.wol || x.il != y.il || x.product != y.product || x.gukuk != y.gukuk ||
            x.bigo != y.bigo || x.su != y.su || x.dan != y.dan || x.supply != y.supply ||
            x.vat != y.vat)
            return false;
    }
    return true;
}

// `doubt` may be null; then nothing is looked up beforehand, and a lost commit reply leaves
// nothing held for the next call.
SaveResult InvoiceStore::save(const InvoiceDraft& draft, data::InDoubt<SaveResult>* doubt) {
    SaveResult r;
    const QString lead = failureLead(draft.kind);
    // Puts the reason under the lead and returns r as it stands, so flags such as stale that were
    // set before the call go out with it.
    auto refuse = [&](const QString& why) {
        r.message = lead + u'\n' + why;
        return r;
    };
    // A save whose commit reply was lost is looked up before anything is written: found stored
    // as the draft stands, it is the save; changed since, nothing is written, and the caller
    // makes the draft an edit of the stored invoice.
    if (doubt && doubt->pending()) {
        const SaveResult held = doubt->stored();
        const data::EntryLookUp l = data::lookUpEntry(
            dm_, *doubt,
            [&](const SaveResult& stored) {
                // Without a held draft there is nothing to compare, and the stored invoice counts
                // as unchanged.
                return !stored.wrote || sameEntry(*stored.wrote, draft);
            },
            [](const SaveResult&, bool) {});
        // While it is unknown whether the earlier save was stored, writing now could store the
        // same invoice twice, so the call ends here.
        if (l.notKnown()) {
            r.message =
                data::notKnownLead(documentWord(draft.kind)) + u'\n' + doubt->untoldSentence();
            return r;
        }
        // The held result stands in for a new save. If the draft was altered since, ok stays false
        // and earlierStored tells the caller that the older state is in the database. When the
        // earlier save proves not to be stored, control goes on to an ordinary save below.
        if (l.stored()) {
            r = held;
            r.wrote.reset();
            r.ok = !l.changed;
            r.earlierStored = l.changed;
            r.notice = data::saveNotice(l);
            // The call that claimed the number ended with the message that its outcome was
            // unknown, so the change of number is told now.
            if (r.ok && r.numberChanged)
                r.message = InvoiceNumbering::takenMessage(draft.bun1 + u'-' + draft.bun2,
                                                           r.bun1 + u'-' + r.bun2);
            return r;
        }
    }
    // The text must be a real calendar date in this form: "2024-02-30" is refused. The date also
    // decides the month in which the number runs.
    const QDate date = QDate::fromString(draft.date, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        return refuse(QStringLiteral("작성일자가 올바르지 않습니다. 작성일자를 입력하시오."));
    // Checked before the transaction starts, so a character that cannot be stored refuses the
    // whole invoice, and the message names it.
    for (const QString& t : textsOf(draft)) {
        const QString bad = text::firstUnencodable(t);
        if (!bad.isEmpty()) return refuse(text::UnencodableText(bad).message());
    }
    const bool tax = draft.kind == InvoiceKind::Tax;
    // Decides insert or update all through the write, the way covered deals are tied, and how a
    // lost reply is looked up.
    const bool isNew = draft.editNo == 0;
    // The number runs in the month of the invoice date; a number shown for another month is no
    // claim on this one.
    const QString volume = InvoiceNumbering::volumeOf(date);
    const QString shown = draft.bun1 == volume ? draft.bun2 : QString();
    try {
        // An exempt invoice passes 0 as VAT whatever the draft holds, so its total is its supply
        // value.
        const money::LineAmounts header =
            money::invoiceHeaderAmounts(draft.supply, tax ? draft.vat : 0.0);
        for (double v : {draft.money, draft.moneyCheck, draft.bill, draft.uncollect})
            if (!money::inExactRange(v)) throw money::RangeError("payment split");
        // The sum itself is thrown away; it is formed for the exception that an amount out of
        // range raises, so that this happens before anything is written.
        for (const InvoiceLineDraft& l : draft.lines) (void)(l.supply + l.vat).toDouble();

        // Shared by the insert and the update. The number and the purchase or sale mark are not in
        // it: they are added for an insert only, so an edit leaves them as stored.
        db::Params head{{QStringLiteral("date"), draft.date},
                        {QStringLiteral("yc"), ycValue(draft.yc)},
                        {QStringLiteral("salesum"), header.total.toDouble()},
                        {QStringLiteral("saup"), cut(draft.saup, W::kSaup)},
                        {QStringLiteral("name"), cut(draft.name, W::kName)},
                        {QStringLiteral("captain"), cut(draft.captain, W::kCaptain)},
                        {QStringLiteral("add1"), cut(draft.add1, W::kAddress)},
                        {QStringLiteral("add2"), cut(draft.add2, W::kAddress)},
                        {QStringLiteral("uptae"), cut(draft.uptae, W::kUptae)},
                        {QStringLiteral("jongmok"), cut(draft.jongmok, W::kJongmok)},
                        {QStringLiteral("bigo"), cut(draft.bigo, W::kMemo)},
                        {QStringLiteral("money"), draft.money},
                        {QStringLiteral("moneycheck"), draft.moneyCheck},
                        {QStringLiteral("bill"), draft.bill},
                        {QStringLiteral("uncollect"), draft.uncollect}};
        // These two placeholders occur only in the statements for tex, so they are bound only for
        // a tax invoice.
        if (tax)
            head << db::Param{QStringLiteral("salegum"), header.supply.toDouble()}
                 << db::Param{QStringLiteral("salevat"), header.vat.toDouble()};

        deal::CoverRequest cover;
        cover.headers = draft.deals;
        cover.vatKinds = !draft.coverKinds.isEmpty() ? draft.coverKinds
                         : tax                       ? QStringLiteral("IOZ")
                                                     : QStringLiteral("N");
        cover.lines = draft.dealLines;
        cover.discounts = draft.discounts;
        cover.asListed = draft.asListed;
        cover.shown = draft.shown;

        // How to find out whether a save whose commit reply was lost is stored: a new invoice by
        // its key, read back from its insert before the commit; an edit by the stamp it left.
        const data::LostReplyLookUp lostReply(
            dm_,
            [&]() -> data::LandedCheck {
                // The check takes copies of the key and the stamp, since it may be kept in `doubt`
                // and run after this call has ended. For a new invoice it is enough that the row
                // exists; an edited row exists in either case, so only the stamp this save left
                // proves that it was stored.
                return [t = tablesOf(draft.kind), isNew, key = r.key,
                        stamp = r.stamp](db::Transaction& tr) {
                    const std::optional<QString> now = data::stampOf(tr, t, key);
                    return isNew ? now.has_value() : now == stamp;
                };
            },
            [&](data::HeldSave check) {
                // Keeps the result as it would be on success, with a copy of the draft, so that
                // the next save() can compare its own draft with what was sent.
                SaveResult held = r;
                held.ok = true;
                held.wrote = std::make_shared<const InvoiceDraft>(draft);
                if (doubt) doubt->hold(std::move(check), held);
            });
        // Every attempt starts from the draft again; its results are kept only when it commits.
        QString mismatch;
        // The body can run more than once, so whatever it changes must start afresh: mismatch is
        // cleared, the result is built in the local `a`, and the parameters are copied from
        // `head`.
        dm_.retryingWrite([&] {
            mismatch.clear();
            SaveResult a;
            db::Transaction& tr = *dm_.Work_Transaction1;
            // The customer first, then the deal headers, by number, then the invoice edited,
            // and the month's counter last: the order of every save, so that two saves never
            // wait for each other's rows. A customer deleted meanwhile refuses the invoice.
            data::NamedRows named;
            named.add(data::Master::Customer, draft.customer, draft.name);
            data::lockNamedRows(dm_, named);
            // What the invoice covers, read and its headers marked before the invoice: a line
            // another invoice covers already refuses a new invoice, and an edit that carries
            // lines alike; the edit's own ties give way to what it carries.
            const deal::CoverOwner owner =
                tax ? deal::CoverOwner::tax(draft.editNo) : deal::CoverOwner::exempt(draft.editNo);
            // A new invoice has no key yet, so its deals are marked here and tied by link() after
            // the insert. An edit knows its key and replaces its ties in one step; an edit that
            // carries no cover leaves the present ties alone.
            std::optional<deal::CoverWrite> covers;
            if (isNew)
                covers.emplace(dm_, cover);
            else if (!cover.empty())
                deal::replaceCover(dm_, owner, cover);
            // Hands over the stamp the draft was loaded with; an invoice changed since then ends
            // in the StaleDocument handler below.
            if (!isNew) data::claimAsLoaded(dm_, tablesOf(draft.kind), draft.editNo, draft.stamp);
            // A copy for this attempt, because the insert and the update each add their own
            // parameters and a retry would otherwise add them twice.
            db::Params p = head;
            if (isNew) {
                // The number stored is the one the claim returns, not the one the form showed;
                // numberChanged records a difference so that the user can be told.
                const Claim claim = InvoiceNumbering(dm_).claim(volume, shown);
                a.bun1 = volume;
                a.bun2 = claim.number;
                a.numberChanged = claim.changed;
                p << db::Param{QStringLiteral("bun1"), volume}
                  << db::Param{QStringLiteral("bun2"), claim.number}
                  << db::Param{QStringLiteral("gubun"),
                               draft.purchase ? QStringLiteral("매입") : QStringLiteral("매출")}
                  << db::Param{QStringLiteral("return"), QStringLiteral("OK")}
                  << db::Param{QStringLiteral("method"), QStringLiteral("P")};
                const QString sql =
                    tax ? QStringLiteral(
                              "insert into tex (te_date, te_bun1, te_bun2, te_yc, te_gubun, "
                              "te_salegum, te_salevat, te_salesum, te_saup, te_name, te_captain, "
                              "te_add1, te_add2, te_uptae, te_jongmok, te_return, te_bigo, "
                              "te_money, te_moneycheck, te_bill, te_uncollect, te_method) values "
                              "(:date, :bun1, :bun2, :yc, :gubun, :salegum, :salevat, :salesum, "
                              ":saup, :name, :captain, :add1, :add2, :uptae, :jongmok, :return, "
                              ":bigo, :money, :moneycheck, :bill, :uncollect, :method) "
                              "returning te_no")
                        : QStringLiteral(
                              "insert into bil (bi_date, bi_bun1, bi_bun2, bi_yc, bi_gubun, "
                              "bi_salesum, bi_saup, bi_name, bi_captain, bi_add1, bi_add2, "
                              "bi_uptae, bi_jongmok, bi_return, bi_bigo, bi_money, "
                              "bi_moneycheck, bi_bill, bi_uncollect, bi_method) values (:date, "
                              ":bun1, :bun2, :yc, :gubun, :salesum, :saup, :name, :captain, "
                              ":add1, :add2, :uptae, :jongmok, :return, :bigo, :money, "
                              ":moneycheck, :bill, :uncollect, :method) returning bi_no");
                // The key comes back from the insert itself; the lines, the ties and the stamp
                // below all need it.
                a.key = int(db::insertReturning(tr, sql, p).field(0).asInt64());
            } else {
                p << db::Param{QStringLiteral("no"), draft.editNo};
                const QString sql =
                    tax ? QStringLiteral(
                              "update tex set te_date = :date, te_yc = :yc, te_salegum = "
                              ":salegum, te_salevat = :salevat, te_salesum = :salesum, te_saup = "
                              ":saup, te_name = :name, te_captain = :captain, te_add1 = :add1, "
                              "te_add2 = :add2, te_uptae = :uptae, te_jongmok = :jongmok, "
                              "te_bigo = :bigo, te_money = :money, te_moneycheck = :moneycheck, "
                              "te_bill = :bill, te_uncollect = :uncollect where te_no = :no")
                        : QStringLiteral(
                              "update bil set bi_date = :date, bi_yc = :yc, bi_salesum = "
                              ":salesum, bi_saup = :saup, bi_name = :name, bi_captain = "
                              ":captain, bi_add1 = :add1, bi_add2 = :add2, bi_uptae = :uptae, "
                              "bi_jongmok = :jongmok, bi_bigo = :bigo, bi_money = :money, "
                              "bi_moneycheck = :moneycheck, bi_bill = :bill, bi_uncollect = "
                              ":uncollect where bi_no = :no");
                // An update that touches no row means the invoice is gone; the exception keeps
                // lines from being written for a header that does not exist.
                if (db::exec(tr, sql, p) != 1) throw data::StaleDocument();
                // Lines are not matched one by one: all old ones go, and writeLines() inserts the
                // draft's lines again under the same header.
                db::exec(tr,
                         tax ? QStringLiteral("delete from texdetail where de_dno = :dno")
                             : QStringLiteral("delete from bildetail where bd_dno = :dno"),
                         {{QStringLiteral("dno"), draft.editNo}});
                a.key = draft.editNo;
            }
            writeLines(tr, draft, a.key);
            // Set only for a new invoice, whose key is known from here on; an edit had its ties
            // replaced above.
            if (covers)
                covers->link(tax ? deal::CoverOwner::tax(a.key) : deal::CoverOwner::exempt(a.key));
            // The invoice, new or edited, is held against what it covers now (what it was made
            // from, another clerk's change of its deals included), and the lists keep the word.
            mismatch = coverMismatch(tr, draft.kind, a.key);
            // Only whether there is a mismatch is kept with the invoice; the sentence itself goes
            // back to the caller as a notice. It runs after the ties are written, since the
            // comparison needs them.
            keepCoverCheck(tr, draft.kind, a.key, !mismatch.isEmpty());
            // Read after the writes, so that it belongs to the state being committed. An edit's
            // look-up after a lost reply compares against it.
            a.stamp = data::stampOf(tr, tablesOf(draft.kind), a.key).value_or(QString());
            // Assigned before the commit on purpose: if the commit's reply is lost, the look-up
            // above reads the key and the stamp from r.
            r = a;
        });
        // The commit's reply was lost, but the look-up found the invoice stored, so this is a
        // success with a word about it.
        if (lostReply.landed()) r.notice = data::savedAfterLostReply();
        // A mismatch with the covered deals does not undo the save; it is added to any notice
        // already there after an empty line.
        if (!mismatch.isEmpty())
            r.notice = r.notice.isEmpty() ? mismatch : r.notice + QStringLiteral("\n\n") + mismatch;
    } catch (const data::StaleDocument&) {
        // An attempt may have filled r with a key, a number and a stamp before it failed.
        // Resetting it keeps those from reaching the caller as if they were stored.
        r = SaveResult{};
        r.stale = true;
        return refuse(data::staleMessage(documentWord(draft.kind)));
    } catch (const deal::AlreadyCovered&) {
        r = SaveResult{};
        r.alreadyCovered = true;
        return refuse(deal::AlreadyCovered::message());
    } catch (const deal::ChangedSince& e) {
        r = SaveResult{};
        return refuse(e.text());
    } catch (const NumberingError& e) {
        return refuse(e.message());
    } catch (const data::MissingMaster& e) {
        return refuse(e.message());
    } catch (const db::CommitOutcomeUnknown& e) {
        // Not "not stored", nor a heading without its noun: whether the invoice is stored.
        r = SaveResult{};
        // This handler must stand before the general ones, whose lead says that the invoice was
        // not saved; here that is not known. The message says so instead.
        r.message = data::notKnownLead(documentWord(draft.kind)) + u'\n' + e.userText();
        r.details = e.details();
        return r;
    } catch (const db::DbError& e) {
        r = SaveResult{};
        r.message = db::userText(lead, e);
        r.details = e.details();
        return r;
    } catch (const money::RangeError& e) {
        r = SaveResult{};
        r.message = lead + u'\n' + QStringLiteral("금액이 너무 큽니다. 금액은 ") +
                    money::exactRangeText() + QStringLiteral(" 안이어야 합니다.");
        // The technical text goes into the details only; the message gives the user the allowed
        // range.
        r.details = QString::fromUtf8(e.what());
        return r;
    } catch (const std::exception& e) {
        r = SaveResult{};
        r.message = db::userText(lead, e);
        r.details = db::details(e);
        return r;
    }
    // Reached only when no exception left the write, so ok is never set for a refused save.
    r.ok = true;
    // Gives both numbers, the one the form showed and the one stored, for example 2405-0012 and
    // 2405-0013.
    if (r.numberChanged)
        r.message =
            InvoiceNumbering::takenMessage(draft.bun1 + u'-' + draft.bun2, r.bun1 + u'-' + r.bun2);
    return r;
}

}  // namespace invoices

namespace invoices {

// Returns nothing when the invoice does not exist. The draft carries editNo and stamp, which make
// a later save() an edit that is checked against this state.
std::optional<InvoiceDraft> InvoiceStore::load(InvoiceKind kind, int key) {
    const bool tax = kind == InvoiceKind::Tax;
    db::Transaction& tr = *dm_.List_Transaction1;
    // The two header tables use the same column endings, so one prefix serves both: t("date")
    // reads te_date or bi_date.
    const QString p = tax ? QStringLiteral("te_") : QStringLiteral("bi_");
    // The stamp before the invoice: a change committed in between makes the save refuse the
    // invoice rather than take values older than their stamp.
    const std::optional<QString> stamp = data::stampOf(tr, tablesOf(kind), key);
    if (!stamp) return std::nullopt;
    const std::optional<db::Row> h =
        db::firstRow(tr,
                     QStringLiteral("select * from %1 where %2no = :no")
                         .arg(tax ? QStringLiteral("tex") : QStringLiteral("bil"), p),
                     {{QStringLiteral("no"), key}});
    // The stamp and the header are two reads, so the row is tested again here.
    if (!h) return std::nullopt;
    auto t = [&](const char* column) {
        return h->text(QString(p + QLatin1String(column))).trimmed();
    };
    auto n = [&](const char* column) { return h->number(QString(p + QLatin1String(column))); };
    InvoiceDraft d;
    d.kind = kind;
    d.editNo = key;
    d.stamp = *stamp;
    d.date = t("date");
    d.bun1 = t("bun1");
    d.bun2 = t("bun2");
    d.yc = t("yc");
    // Any text other than 매입, an empty one included, makes the invoice a sale.
    d.purchase = t("gubun") == QStringLiteral("매입");
    d.saup = t("saup");
    d.name = t("name");
    d.captain = t("captain");
    d.add1 = t("add1");
    d.add2 = t("add2");
    d.uptae = t("uptae");
    d.jongmok = t("jongmok");
    d.bigo = t("bigo");
    // bil has no separate supply column; its total is the supply value, as save() wrote it with a
    // VAT of 0.
    d.supply = tax ? n("salegum") : n("salesum");
    d.vat = tax ? n("salevat") : 0;
    d.money = n("money");
    d.moneyCheck = n("moneycheck");
    d.bill = n("bill");
    d.uncollect = n("uncollect");
    // The invoice keeps no customer; the lines it covers name one, whose lines the picker of
    // its edit lists.
    if (const std::optional<db::Row> c = db::firstRow(
            tr,
            QStringLiteral("select first 1 m.ch_cu_no, u.cu_nick from invoice_cover c join "
                           "maechul m on m.ch_no = c.ic_ch_no left join customer u on u.cu_no = "
                           "m.ch_cu_no where %1 order by m.ch_no")
                .arg(deal::tieOfInvoice(QStringLiteral("c"), QStringLiteral("no"))),
            {{QStringLiteral("no"), deal::invoiceKey(tax ? deal::CoverOwner::tax(key)
                                                         : deal::CoverOwner::exempt(key))}});
        c && !c->isNull("ch_cu_no")) {
        // When the covered lines name several customers, the one with the lowest ch_no decides. An
        // invoice that covers nothing leaves the customer as the draft had it by default.
        d.customer = int(c->integer("ch_cu_no"));
        d.customerNick = c->text("cu_nick").trimmed();
    }
    // Both are worked out at each load and not taken from the flag kept at the save, so a change
    // of the covered deals since then shows up.
    d.covered = coversAny(tr, kind, key);
    d.coverNotice = coverMismatch(tr, kind, key);
    const QString lp = tax ? QStringLiteral("de_") : QStringLiteral("bd_");
    // Sorted by the detail row's number, which gives the lines a fixed order; the printed form
    // takes the first four in that order.
    const db::Rows lines =
        db::rows(tr,
                 QStringLiteral("select * from %1 where %2dno = :dno order by %2no")
                     .arg(tax ? QStringLiteral("texdetail") : QStringLiteral("bildetail"), lp),
                 {{QStringLiteral("dno"), key}});
    for (const db::Row& r : lines) {
        auto lt = [&](const char* column) {
            return r.text(QString(lp + QLatin1String(column))).trimmed();
        };
        auto ln = [&](const char* column) { return r.number(QString(lp + QLatin1String(column))); };
        InvoiceLineDraft l;
        l.wol = lt("wol");
        l.il = lt("il");
        l.product = lt("product");
        l.gukuk = lt("gukuk");
        l.bigo = lt("bigo");
        l.su = money::Decimal3::fromDouble(ln("su"));
        l.dan = money::Decimal3::fromDouble(ln("dan"));
        // As in the header, an exempt line has its amount in the sum column, and its VAT is zero.
        l.supply = money::Won::fromDouble(tax ? ln("salegum") : ln("salesum"));
        l.vat = tax ? money::Won::fromDouble(ln("salevat")) : money::Won();
        d.lines << l;
    }
    return d;
}

// An empty text means that the invoice no longer exists.
QString stampNow(Tdbmdl_f& dm, InvoiceKind kind, int key) {
    return data::stampOf(*dm.List_Transaction1, tablesOf(kind), key).value_or(QString());
}

// Uses the same table description as save(), so a delete and an edit judge by the same stamp
// whether the invoice has changed.
void claimForDelete(Tdbmdl_f& dm, InvoiceKind kind, int key, const QString& stamp) {
    data::claimForDelete(
        dm, tablesOf(kind), key, stamp,
        kind == InvoiceKind::Tax ? QStringLiteral("세금계산서") : QStringLiteral("계산서"));
}

}  // namespace invoices

/*
 * Stores and reads back estimates and purchase orders through one class; the kind given at
 * construction picks the tables, the column prefixes and the wording. A draft travels from load
 * through the form to save, which first settles an earlier save of unknown outcome, then lets
 * decide pick the smallest write that fits, and runs it on a working copy. The draft takes over
 * that copy, with its new numbers and stamp, after the write has succeeded. The stamp read by load
 * or by the last save ties a later write to the state the user saw. Reads go through
 * List_Transaction1 and writes through Work_Transaction1, inside retryingWrite.
 */
#include "estimates/EstimateStore.h"

#include <QHash>
#include <QStringList>

#include "common/data/AsLoaded.h"
#include "common/data/CommitOutcome.h"
#include "common/data/EntryInDoubt.h"
#include "common/data/NamedRows.h"
#include "common/data/dbmdl.h"
#include "deals/DealStore.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/money/Won.h"
#include "platform/text/CodePage.h"
#include "platform/text/Particle.h"

namespace estimates {

namespace {

using text::ansiCut;

// Gathers the free texts of a draft for the encoding check in save. They are gathered uncut, so a
// character the code page lacks refuses the save even where ansiCut would have dropped it. A new
// text field that the clerk can type belongs here as well as in the statements.
QStringList textsOf(const EstimateDraft& d) {
    const EstimateHeader& h = d.header;
    QStringList t{h.kbGubun, h.date,      h.delivery, h.cucode,  h.susin,    h.reference,
                  h.enddate, h.condition, h.dacode,   h.damdang, h.handphon, h.mail};
    for (const QString& m : h.msg) t << m;
    for (const EstimateLine& l : d.lines)
        t << l.code << l.pummyung << l.gukuk << l.danwi << l.message;
    return t;
}

}  // namespace

EstimateStore::EstimateStore(Tdbmdl_f* dm, DocKind kind) : dm_(dm), kind_(kind) {}

QString EstimateStore::documentWord() const {
    return kind_ == DocKind::Estimate ? QStringLiteral("견적서") : QStringLiteral("발주서");
}

// The statement for this kind of document: {h} the header table, {l} the line table, {hp}
// and {lp} their column prefixes.
QString EstimateStore::sql(QString text) const {
    // The closing brace is part of each marker, so {h} does not match inside {hp} and the order of
    // the replacements is free. For a purchase order, "delete from {h} where {hp}no = :no" becomes
    // "delete from balju where ba_no = :no".
    const bool e = kind_ == DocKind::Estimate;
    text.replace(QStringLiteral("{hp}"), e ? QStringLiteral("es_") : QStringLiteral("ba_"));
    text.replace(QStringLiteral("{lp}"), e ? QStringLiteral("ed_") : QStringLiteral("bad_"));
    text.replace(QStringLiteral("{h}"), e ? QStringLiteral("estimate") : QStringLiteral("balju"));
    text.replace(QStringLiteral("{l}"),
                 e ? QStringLiteral("es_detail") : QStringLiteral("ba_detail"));
    return text;
}

const data::DocumentTables& EstimateStore::tables() const {
    // Both descriptions are built once and shared by every store, so the returned reference stays
    // good after the store is gone. They pair the header table and its key with the line table and
    // the column that points back to the header, and must name the same tables and columns as
    // sql().
    static const data::DocumentTables estimate{
        QStringLiteral("estimate"),
        QStringLiteral("es_no"),
        {{QStringLiteral("es_detail"), QStringLiteral("ed_dno")}},
        true};
    static const data::DocumentTables order{
        QStringLiteral("balju"),
        QStringLiteral("ba_no"),
        {{QStringLiteral("ba_detail"), QStringLiteral("bad_dno")}},
        true};
    return kind_ == DocKind::Estimate ? estimate : order;
}

std::optional<EstimateDraft> EstimateStore::load(int no) {
    db::Transaction& tr = *dm_->List_Transaction1;
    const bool e = kind_ == DocKind::Estimate;
    // The stamp before the document: a change committed in between makes the save refuse the
    // document rather than take values older than their stamp.
    const std::optional<QString> stamp = data::stampOf(tr, tables(), no);
    // A document without a stamp, or whose header is gone by the second read, gives an empty
    // result rather than a half-filled draft.
    if (!stamp) return std::nullopt;
    const auto head = db::firstRow(tr, sql(QStringLiteral("select * from {h} where {hp}no = :no")),
                                   {{QStringLiteral("no"), no}});
    if (!head) return std::nullopt;
    const QString hp = e ? QStringLiteral("es_") : QStringLiteral("ba_");
    // Takes the column name without its prefix: t("susin") reads es_susin for an estimate and
    // ba_susin for an order.
    auto t = [&](const char* name) { return head->text(hp + QLatin1String(name)); };
    EstimateDraft d;
    d.kind = kind_;
    d.no = no;
    d.stamp = *stamp;
    EstimateHeader& h = d.header;
    // These three columns are read for an estimate only, matching insert and the Update branch of
    // save, which write them for that kind alone.
    if (e) {
        h.kbGubun = t("kb_gubun");
        h.enddate = t("enddate");
        h.condition = t("condition");
    }
    h.date = t("date").trimmed();
    h.delivery = t("delivery").trimmed();
    h.cu_no = int(head->integer(hp + QStringLiteral("cu_no")));
    h.cucode = t("cucode");
    h.susin = t("susin");
    h.reference = t("reference");
    // The array counts from 0 and the columns from 1, so msg[0] comes from es_msg1 or ba_msg1 and
    // msg[3] from the one ending in 4.
    for (int i = 0; i < 4; ++i) h.msg[i] = head->text(hp + QStringLiteral("msg%1").arg(i + 1));
    h.da_no = int(head->integer(hp + QStringLiteral("da_no")));
    h.dacode = t("dacode");
    h.damdang = t("damdang");
    h.handphon = t("handphon");
    h.mail = t("mail");

    const QString lp = e ? QStringLiteral("ed_") : QStringLiteral("bad_");
    for (const db::Row& r :
         db::rows(tr, sql(QStringLiteral("select * from {l} where {lp}dno = :no order by {lp}no")),
                  {{QStringLiteral("no"), no}})) {
        auto c = [&](const char* name) { return lp + QLatin1String(name); };
        EstimateLine l;
        // The line's own number is kept because a later Replace uses it to find the stored row and
        // carry over its state and deal date.
        l.edno = int(r.integer(c("no")));
        l.prno = int(r.integer(c("pr_no")));
        l.code = r.text(c("prcode"));
        l.pummyung = r.text(c("pummyung"));
        l.gukuk = r.text(c("gukuk"));
        l.danwi = r.text(c("danwi"));
        // The database hands over floating-point numbers; quantity and price become three-decimal
        // values and the amounts become won here, so the rest of the program compares and adds
        // fixed values.
        l.su = money::Decimal3::fromDouble(r.number(c("su")));
        l.dan = money::Decimal3::fromDouble(r.number(c("dan")));
        l.gum = money::Won::fromDouble(r.number(c("salegum")));
        l.vat = money::Won::fromDouble(r.number(c("salevat")));
        l.sum = money::Won::fromDouble(r.number(c("salesum")));
        l.message = r.text(c("message"));
        l.vatKind = r.text(c("vat")).trimmed();
        l.nabDate = r.text(c("nab_date")).trimmed();
        l.state = r.text(c("state")).trimmed();
        // A blank state is read as "N", the same value a Replace gives to a new line, so the two
        // are not told apart later.
        if (l.state.isEmpty()) l.state = QStringLiteral("N");
        d.lines.push_back(l);
    }
    return d;
}

// Picks the write from the number, the lines and the header, in that order. With no = 0 and no
// lines nothing is written, even if the header is filled in. With no = 12 and every line removed
// the result is Delete, and this test must stay ahead of linesChanged, or a header without lines
// would be written. With lines untouched, a header differing from previous gives Update, and an
// equal one gives Nothing.
SaveResult::Action EstimateStore::decide(const EstimateDraft& d, const EstimateHeader& previous) {
    using A = SaveResult::Action;
    if (d.no == 0) return d.lines.empty() ? A::Nothing : A::Insert;
    if (d.lines.empty()) return A::Delete;
    if (d.linesChanged) return A::Replace;
    return EstimateHeader::changed(d.header, previous, d.kind).isEmpty() ? A::Nothing : A::Update;
}

// The header with every column but the key, the number read back from the insert, then the
// lines in order, each line's own number read back too. A line of the form that stands for a
// stored line takes that line's state and deal date as the file holds them now (read by the
// caller before the old header went), so lines a deal took meanwhile stay taken.
void EstimateStore::insert(EstimateDraft& d) {
    db::Transaction& tr = *dm_->Work_Transaction1;
    const bool e = kind_ == DocKind::Estimate;
    const EstimateHeader& h = d.header;
    // The length limits here are repeated in the Update branch of save. A limit changed in one
    // place only would make the stored text depend on which kind of save wrote it.
    db::Params p{{QStringLiteral("date"), h.date},
                 {QStringLiteral("cu_no"), h.cu_no},
                 {QStringLiteral("susin"), ansiCut(h.susin, 30)},
                 {QStringLiteral("reference"), ansiCut(h.reference, 40)},
                 {QStringLiteral("da_no"), h.da_no},
                 {QStringLiteral("damdang"), ansiCut(h.damdang, 30)},
                 {QStringLiteral("mail"), ansiCut(h.mail, 40)},
                 {QStringLiteral("handphon"), ansiCut(h.handphon, 30)},
                 {QStringLiteral("gum"), d.total().toDouble()},
                 {QStringLiteral("msg1"), ansiCut(h.msg[0], 100)},
                 {QStringLiteral("msg2"), ansiCut(h.msg[1], 100)},
                 {QStringLiteral("msg3"), ansiCut(h.msg[2], 100)},
                 {QStringLiteral("msg4"), ansiCut(h.msg[3], 100)},
                 {QStringLiteral("delivery"), h.delivery},
                 {QStringLiteral("cucode"), ansiCut(h.cucode, 20)},
                 {QStringLiteral("dacode"), ansiCut(h.dacode, 20)},
                 {QStringLiteral("state"), d.state()}};
    QString text;
    // The three extra parameters are added only in this branch, because the purchase order's
    // statement has no place for them.
    if (e) {
        p << db::Param{QStringLiteral("enddate"), ansiCut(h.enddate, 60)}
          << db::Param{QStringLiteral("condition"), ansiCut(h.condition, 60)}
          << db::Param{QStringLiteral("kb_gubun"), ansiCut(h.kbGubun, 12)};
        text = QStringLiteral(
            "insert into estimate (es_date, es_cu_no, es_susin, es_reference, es_enddate, "
            "es_condition, es_da_no, es_damdang, es_mail, es_handphon, es_gum, es_msg1, es_msg2, "
            "es_msg3, es_msg4, es_kb_gubun, es_delivery, es_cucode, es_dacode, es_state) values "
            "(:date, :cu_no, :susin, :reference, :enddate, :condition, :da_no, :damdang, :mail, "
            ":handphon, :gum, :msg1, :msg2, :msg3, :msg4, :kb_gubun, :delivery, :cucode, :dacode, "
            ":state) returning es_no");
    } else {
        text = QStringLiteral(
            "insert into balju (ba_date, ba_cu_no, ba_susin, ba_reference, ba_da_no, ba_damdang, "
            "ba_mail, ba_handphon, ba_gum, ba_msg1, ba_msg2, ba_msg3, ba_msg4, ba_delivery, "
            "ba_cucode, ba_dacode, ba_state) values (:date, :cu_no, :susin, :reference, :da_no, "
            ":damdang, :mail, :handphon, :gum, :msg1, :msg2, :msg3, :msg4, :delivery, :cucode, "
            ":dacode, :state) returning ba_no");
    }
    // The number must be read back before the lines are written, since each line stores it as its
    // link to the header. On a Replace this overwrites the old number, so the document goes on
    // under a new one.
    d.no = int(db::insertReturning(tr, text, p).integer(e ? "es_no" : "ba_no"));

    db::Query q;
    q.database = dm_->Sale_Database1;
    q.transaction = &tr;
    // The statement is set once and run for each line. Every parameter is bound again in the loop,
    // so no value is carried over from the line before; a new column needs its bind there too.
    q.setSql(sql(QStringLiteral(
        "insert into {l} ({lp}dno, {lp}date, {lp}pr_no, {lp}prcode, {lp}pummyung, {lp}gukuk, "
        "{lp}danwi, {lp}su, {lp}dan, {lp}salegum, {lp}salevat, {lp}salesum, {lp}message, "
        "{lp}vat, {lp}nab_date, {lp}state) values (:dno, :date, :pr_no, :prcode, :pummyung, "
        ":gukuk, :danwi, :su, :dan, :salegum, :salevat, :salesum, :message, :vat, :nab_date, "
        ":state) returning {lp}no")));
    for (EstimateLine& l : d.lines) {
        q.bind(QStringLiteral("dno"), d.no);
        // Each line carries a copy of the header's date, which is why an Update that writes the
        // header must also write the date of the lines.
        q.bind(QStringLiteral("date"), h.date);
        q.bind(QStringLiteral("pr_no"), l.prno);
        q.bind(QStringLiteral("prcode"), ansiCut(l.code, 20));
        q.bind(QStringLiteral("pummyung"), ansiCut(l.pummyung, 40));
        q.bind(QStringLiteral("gukuk"), ansiCut(l.gukuk, 30));
        q.bind(QStringLiteral("danwi"), ansiCut(l.danwi, 30));
        q.bind(QStringLiteral("su"), l.su.toDouble());
        q.bind(QStringLiteral("dan"), l.dan.toDouble());
        q.bind(QStringLiteral("salegum"), l.gum.toDouble());
        q.bind(QStringLiteral("salevat"), l.vat.toDouble());
        q.bind(QStringLiteral("salesum"), l.sum.toDouble());
        q.bind(QStringLiteral("message"), ansiCut(l.message, 100));
        q.bind(QStringLiteral("vat"), l.vatKind);
        q.bind(QStringLiteral("nab_date"), l.nabDate);
        q.bind(QStringLiteral("state"), l.state);
        q.execSql();
        // The new number replaces the one the line had before, so the next Replace can match this
        // line to its stored row.
        l.edno =
            int(q.fieldByName(e ? QStringLiteral("ed_no") : QStringLiteral("bad_no")).asInt64());
    }
}

namespace {
// The same document as the clerk typed it: header and lines by what they say, not by the
// numbers a save gave them.
bool sameEntry(const EstimateDraft& a, const EstimateDraft& b) {
    if (!EstimateHeader::changed(a.header, b.header, a.kind).isEmpty()) return false;
    if (a.lines.size() != b.lines.size()) return false;
    for (size_t i = 0; i < a.lines.size(); ++i) {
        const EstimateLine &x = a.lines[i], &y = b.lines[i];
        // edno, state and nabDate are left out on purpose: the save gives the first, and a deal
        // may have changed the other two in the file since. Lines are compared by position, so the
        // same lines in another order count as a change.
        if (x.prno != y.prno || x.code != y.code || x.pummyung != y.pummyung ||
            x.gukuk != y.gukuk || x.danwi != y.danwi || x.su != y.su || x.dan != y.dan ||
            x.gum != y.gum || x.vat != y.vat || x.sum != y.sum || x.message != y.message ||
            x.vatKind != y.vatKind)
            return false;
    }
    return true;
}
}  // namespace

// Looks for the stored result of an earlier save whose outcome is unknown. The first callback
// tells whether the stored document still says what the draft says; the second makes the draft
// stand for the stored document.
data::EntryLookUp EstimateStore::settleDoubt(EstimateDraft& draft) {
    return data::lookUpEntry(
        *dm_, draft.doubt, [&](const EstimateDraft& stored) { return sameEntry(draft, stored); },
        [&](const EstimateDraft& stored, bool changed) {
            // The typing is copied before the draft is overwritten. If it differs from the stored
            // document, it goes back on top while number and stamp stay the stored ones.
            const EstimateDraft typed = draft;
            draft = stored;
            draft.doubt.clear();
            draft.linesChanged = false;
            if (changed) {
                draft.header = typed.header;
                draft.lines = typed.lines;
                // Forces decide to choose Replace for the typed lines, or Delete if there are
                // none, instead of taking the restored typing for a document already stored.
                draft.linesChanged = true;
            }
        });
}

// Writes the draft if it needs writing and reports the outcome in the result; the exceptions of
// the write are turned into messages here. previous serves only to tell whether the header
// changed. After a failed write the draft keeps its typing, number and stamp, so the user can
// correct it and save again.
SaveResult EstimateStore::save(EstimateDraft& draft, const EstimateHeader& previous) {
    using A = SaveResult::Action;
    SaveResult r;
    const QString failure = text::withParticle(documentWord(), text::Particle::Object) +
                            QStringLiteral(" 저장하지 못했습니다.\n\n");
    // A save of this draft whose commit reply was lost is looked up before anything is written.
    const data::EntryLookUp l = settleDoubt(draft);
    if (l.stored()) {
        r.action = A::Insert;
        // Changed since that save: the typing stays, over the stored document, and the next
        // save writes it anew in the stored one's place.
        r.ok = !l.changed;
        r.earlierStored = l.changed;
        r.notice = data::saveNotice(l);
        return r;
    }
    if (l.notKnown()) {
        r.message = data::notKnownSentence(documentWord(), draft.doubt.untold());
        return r;
    }
    r.action = decide(draft, previous);
    // An unchanged document counts as saved without opening a write, so its stamp stays as it is.
    if (r.action == A::Nothing) {
        r.ok = true;
        return r;
    }
    // Checked before the write starts, so a text the code page cannot hold is refused with the
    // offending character named and no row is touched or locked.
    for (const QString& t : textsOf(draft)) {
        const QString bad = text::firstUnencodable(t);
        if (!bad.isEmpty()) {
            r.message = failure + text::UnencodableText(bad).message();
            return r;
        }
    }
    // Declared outside the write because the lost-reply callbacks and the lines after the try need
    // what the last attempt wrote.
    EstimateDraft w;
    // How to find out whether a save whose commit reply was lost is stored: a document written
    // anew has a number drawn in the save (returning), stored or not; an update left the stamp
    // of its own transaction; a delete left nothing.
    const data::LostReplyLookUp lostReply(
        *dm_,
        [&]() -> data::LandedCheck {
            // Everything is captured by value, since draft.doubt can hold this check after save
            // has returned and w is gone. The old number comes from the draft because a Delete
            // sets w.no to 0. If a Replace turned document 12 into 57, the check looks for 57, a
            // number only this save could have drawn.
            return [t = tables(), oldNo = draft.no, action = r.action, no = w.no,
                    stamp = w.stamp](db::Transaction& tr) {
                switch (action) {
                    case A::Delete:
                        return !data::stampOf(tr, t, oldNo).has_value();
                    case A::Update:
                        // The row existed before the update, so finding it proves nothing; only
                        // the stamp this save left shows that the update landed.
                        return data::stampOf(tr, t, no) == stamp;
                    default:
                        return data::stampOf(tr, t, no).has_value();
                }
            };
        },
        [&](data::HeldSave check) { draft.doubt.hold(std::move(check), w); });
    try {
        dm_->retryingWrite([&] {
            // Every attempt starts again from the draft. insert overwrites the document and line
            // numbers in w, and a retry that kept them would look for rows which the failed
            // attempt never left in the file.
            w = draft;
            db::Transaction& tr = *dm_->Work_Transaction1;
            // Holds the number as it was before the switch, which clears or replaces w.no.
            const db::Params no{{QStringLiteral("no"), w.no}};
            // The customer, employee and products the document names first, in the order of
            // every save: one another user deleted refuses the save.
            if (r.action != A::Delete) {
                // A Delete skips this step, so a document can be removed even when its customer,
                // employee or a product no longer exists.
                data::NamedRows named;
                named.add(data::Master::Customer, w.header.cu_no, w.header.susin);
                named.add(data::Master::Employee, w.header.da_no, w.header.damdang);
                for (const EstimateLine& l : w.lines)
                    named.add(data::Master::Product, l.prno, l.pummyung);
                data::lockNamedRows(*dm_, named);
            }
            // A stored document is written only as it was loaded or last stored here.
            if (r.action != A::Insert) data::claimAsLoaded(*dm_, tables(), w.no, w.stamp);
            switch (r.action) {
                // Not reached, as save has already returned for this action; it stands here so
                // that the switch names every case.
                case A::Nothing:
                    break;
                case A::Insert:
                    insert(w);
                    break;
                case A::Delete:
                    db::exec(tr, sql(QStringLiteral("delete from {h} where {hp}no = :no")), no);
                    // Zero marks the draft as not stored: the stamp below becomes empty, and lines
                    // typed afterwards are saved as a new document.
                    w.no = 0;
                    break;
                case A::Replace: {
                    // The lines as stored now, read before the header delete takes them.
                    QHash<int, std::pair<QString, QString>> stored;
                    for (const db::Row& row : db::rows(
                             tr,
                             sql(QStringLiteral("select {lp}no, {lp}state, {lp}nab_date from {l} "
                                                "where {lp}dno = :no")),
                             no))
                        stored.insert(
                            int(row.field(0).asInt64()),
                            {row.field(1).asString().trimmed(), row.field(2).asString().trimmed()});
                    if (db::exec(tr, sql(QStringLiteral("delete from {h} where {hp}no = :no")),
                                 no) != 1)
                        throw data::StaleDocument();
                    // This must come before insert, which writes state and nabDate and overwrites
                    // the edno used for the match.
                    for (EstimateLine& l : w.lines) {
                        // A line with edno 31 takes the state and date that row 31 has now,
                        // whatever the form held. A line with edno 0, or one whose row is gone,
                        // starts at "N" with no deal date.
                        const auto it = l.edno != 0 ? stored.constFind(l.edno) : stored.cend();
                        if (it != stored.cend()) {
                            l.state = it->first.isEmpty() ? QStringLiteral("N") : it->first;
                            l.nabDate = it->second;
                        } else {
                            l.state = QStringLiteral("N");
                            l.nabDate.clear();
                        }
                    }
                    insert(w);
                    break;
                }
                case A::Update: {
                    const EstimateHeader& h = w.header;
                    // Starts from the key parameter, so :no in the where clause is already
                    // supplied.
                    db::Params p = no;
                    p << db::Param{QStringLiteral("date"), h.date}
                      << db::Param{QStringLiteral("cu_no"), h.cu_no}
                      << db::Param{QStringLiteral("susin"), ansiCut(h.susin, 30)}
                      << db::Param{QStringLiteral("reference"), ansiCut(h.reference, 40)}
                      << db::Param{QStringLiteral("da_no"), h.da_no}
                      << db::Param{QStringLiteral("damdang"), ansiCut(h.damdang, 30)}
                      << db::Param{QStringLiteral("mail"), ansiCut(h.mail, 40)}
                      << db::Param{QStringLiteral("handphon"), ansiCut(h.handphon, 30)}
                      << db::Param{QStringLiteral("msg1"), ansiCut(h.msg[0], 100)}
                      << db::Param{QStringLiteral("msg2"), ansiCut(h.msg[1], 100)}
                      << db::Param{QStringLiteral("msg3"), ansiCut(h.msg[2], 100)}
                      << db::Param{QStringLiteral("msg4"), ansiCut(h.msg[3], 100)}
                      << db::Param{QStringLiteral("delivery"), h.delivery}
                      << db::Param{QStringLiteral("cucode"), ansiCut(h.cucode, 20)}
                      << db::Param{QStringLiteral("dacode"), ansiCut(h.dacode, 20)};
                    // The total and the state of the header are not written: Update is chosen only
                    // when the lines are unchanged. A header field added here also has to go into
                    // insert and load, and into the comparison that decide relies on.
                    QString set = QStringLiteral(
                        "{hp}date = :date, {hp}cu_no = :cu_no, {hp}susin = :susin, "
                        "{hp}reference = :reference, {hp}da_no = :da_no, {hp}damdang = :damdang, "
                        "{hp}mail = :mail, {hp}handphon = :handphon, {hp}msg1 = :msg1, "
                        "{hp}msg2 = :msg2, {hp}msg3 = :msg3, {hp}msg4 = :msg4, "
                        "{hp}delivery = :delivery, {hp}cucode = :cucode, {hp}dacode = :dacode");
                    if (kind_ == DocKind::Estimate) {
                        p << db::Param{QStringLiteral("enddate"), ansiCut(h.enddate, 60)}
                          << db::Param{QStringLiteral("condition"), ansiCut(h.condition, 60)}
                          << db::Param{QStringLiteral("kb_gubun"), ansiCut(h.kbGubun, 12)};
                        set += QStringLiteral(
                            ", es_enddate = :enddate, es_condition = :condition, "
                            "es_kb_gubun = :kb_gubun");
                    }
                    // Any count other than one means the header is no longer there as expected;
                    // the exception ends the write and reaches the user as a stale document.
                    if (db::exec(tr,
                                 sql(QStringLiteral("update {h} set ") + set +
                                     QStringLiteral(" where {hp}no = :no")),
                                 p) != 1)
                        throw data::StaleDocument();
                    // Keeps the lines' copies of the date equal to the header's; the other line
                    // columns are left alone.
                    db::exec(
                        tr,
                        sql(QStringLiteral("update {l} set {lp}date = :date where {lp}dno = :no")),
                        {{QStringLiteral("date"), h.date}, {QStringLiteral("no"), w.no}});
                    break;
                }
            }
            // Read after the last statement and in the same transaction, so it is the stamp of
            // this very write. The next save from this form claims the document with it; an older
            // stamp would make that save look stale.
            w.stamp = w.no == 0 ? QString() : data::stampOf(tr, tables(), w.no).value_or(QString());
        });
    } catch (const data::StaleDocument&) {
        // The flag lets the caller tell this refusal from other failures, which carry only a
        // message.
        r.stale = true;
        r.message = failure + data::staleMessage(documentWord());
        return r;
    } catch (const data::MissingMaster& e) {
        r.message = failure + e.message();
        return r;
    } catch (const db::CommitOutcomeUnknown& e) {
        // Leaves out the "could not save" sentence on purpose, because the document may be stored.
        // The next save of this draft looks that up first through settleDoubt.
        r.message = data::notKnownLead(documentWord()) + QStringLiteral("\n\n") + e.userText();
        r.details = e.details();
        return r;
    } catch (const db::DbError& e) {
        r.message = failure + e.userText();
        r.details = e.details();
        return r;
    } catch (const money::RangeError& e) {
        r.message = failure + QStringLiteral("금액이 너무 큽니다. 금액은 ") +
                    money::exactRangeText() + QStringLiteral(" 안이어야 합니다.");
        r.details = QString::fromUtf8(e.what());
        return r;
    } catch (const std::exception& e) {
        // Handlers are tried from top to bottom, so this general one must stay last, or it would
        // hide the specific messages above.
        r.message = failure + db::userText(e);
        r.details = db::details(e);
        return r;
    }
    // The draft now equals what is stored, so both marks are cleared before it takes over the
    // copy. If linesChanged stayed set, the next save would replace the document again and give it
    // another number.
    w.linesChanged = false;
    w.doubt.clear();
    draft = w;
    r.ok = true;
    if (lostReply.landed()) r.notice = data::savedAfterLostReply();
    return r;
}

// Reads the stamp as List_Transaction1 sees it; an empty string means that the document was not
// found.
QString EstimateStore::stampNow(int no) const {
    return data::stampOf(*dm_->List_Transaction1, tables(), no).value_or(QString());
}

// Deletes a document by number and stamp without loading it. The claim comes first, so the delete
// runs only after the stamp has been put to it. Returns whether a header row was deleted; unlike
// save it catches nothing, so the caller must handle the exceptions.
bool EstimateStore::remove(int no, const QString& stamp) {
    bool gone = false;
    dm_->retryingWrite([&] {
        data::claimForDelete(*dm_, tables(), no, stamp, documentWord());
        gone = db::exec(*dm_->Work_Transaction1,
                        sql(QStringLiteral("delete from {h} where {hp}no = :no")),
                        {{QStringLiteral("no"), no}}) > 0;
    });
    return gone;
}

}  // namespace estimates

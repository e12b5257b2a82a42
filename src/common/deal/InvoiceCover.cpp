#include "common/deal/InvoiceCover.h"

#include <QPointer>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>

#include "common/data/AsLoaded.h"
#include "common/data/dbmdl.h"
#include "common/deal/InvoiceMark.h"
#include "common/window/DealsChanged.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/db/Transaction.h"

namespace deal {

namespace {

// A few dozen numbers to a statement: one round trip each over a server, and the statement's
// text stays short.
constexpr int kPerStatement = 50;

// The SQL kind of invoice of goods line m from its VAT class; as coverKindOf.
const QString kKindOfLine =
    QStringLiteral("case trim(m.ch_vat) when 'Z' then 'Z' when 'N' then 'N' else 'T' end");

QList<int> distinctSorted(QList<int> l) {
    std::sort(l.begin(), l.end());
    l.erase(std::unique(l.begin(), l.end()), l.end());
    l.removeAll(0);
    return l;
}

// Runs `each` once per slice of numbers with ":n0, :n1, ..." and their parameters.
template <class Each>
void inSlices(const QList<int>& numbers, Each each) {
    for (int from = 0; from < numbers.size(); from += kPerStatement) {
        QStringList names;
        db::Params p;
        for (int i = from; i < numbers.size() && i < from + kPerStatement; ++i) {
            names << QStringLiteral(":n%1").arg(i - from);
            p << db::Param{QStringLiteral("n%1").arg(i - from), numbers[i]};
        }
        each(names.join(QStringLiteral(", ")), p);
    }
}

// "'I', 'O'": the one-letter classes as SQL literals; they come from the callers' enums and
// constants, never from typed text.
QString literals(const QString& letters) {
    QStringList l;
    for (const QChar c : letters)
        if (c.isLetter()) l << QStringLiteral("'%1'").arg(c);
    return l.isEmpty() ? QStringLiteral("''") : l.join(QStringLiteral(", "));
}

QChar discountKindOf(const QString& vatKinds) {
    if (vatKinds == QStringLiteral("Z")) return u'Z';
    if (vatKinds == QStringLiteral("N")) return u'N';
    return u'T';
}

QVariant orNull(int n) {
    return n ? QVariant(n) : QVariant();
}
QVariant orNull(const QString& s) {
    return s.isEmpty() ? QVariant() : QVariant(s);
}

db::Params ownerParams(const CoverOwner& o, QChar method) {
    return {{QStringLiteral("te"), orNull(o.texNo)},
            {QStringLiteral("bi"), orNull(o.bilNo)},
            {QStringLiteral("bun1"), orNull(o.bun1)},
            {QStringLiteral("bun2"), orNull(o.bun2)},
            {QStringLiteral("method"), QString(method)}};
}

QChar methodOf(const CoverOwner& o) {
    return o.texNo || o.bilNo ? u'P' : u'E';
}

struct Found {
    QList<int> freeLines, coveredLines, headers;
    QList<int> freeDiscounts, coveredDiscounts;
    int covered() const { return int(coveredLines.size() + coveredDiscounts.size()); }
};

Found find(db::Transaction& tr, const CoverRequest& r) {
    Found f;
    const QString select =
        QStringLiteral("select m.ch_no, m.ch_dno, c.ic_ch_no from maechul m left join "
                       "invoice_cover c on %1 where ")
            .arg(tieOfLine(QStringLiteral("c"), QStringLiteral("m.ch_no")));
    auto take = [&](const db::Row& row) {
        (row.isNull("ic_ch_no") ? f.freeLines : f.coveredLines) << int(row.integer("ch_no"));
        if (!row.isNull("ch_dno")) f.headers << int(row.integer("ch_dno"));
    };
    if (!r.lines.isEmpty()) {
        inSlices(distinctSorted(r.lines), [&](const QString& names, const db::Params& p) {
            for (const db::Row& row :
                 db::rows(tr, select + QStringLiteral("m.ch_no in (%1)").arg(names), p))
                take(row);
        });
    } else if (!r.headers.isEmpty()) {
        inSlices(distinctSorted(r.headers), [&](const QString& names, const db::Params& p) {
            for (const db::Row& row :
                 db::rows(tr,
                          select + QStringLiteral("m.ch_dno in (%1) and m.ch_vat in (%2) and "
                                                  "m.ch_gbcode_first in ('A', 'B', 'C', 'D')")
                                       .arg(names, literals(r.vatKinds)),
                          p))
                take(row);
        });
    }
    inSlices(distinctSorted(r.discounts), [&](const QString& names, const db::Params& p) {
        for (const db::Row& row :
             db::rows(tr,
                      QStringLiteral("select h.cs_no, c.ic_hal_no from maechul_sum h left join "
                                     "invoice_cover c on %1 where h.cs_no in (%2)")
                          .arg(tieOfDiscount(QStringLiteral("c"), QStringLiteral("h.cs_no")),
                               names),
                      p))
            (row.isNull("ic_hal_no") ? f.freeDiscounts : f.coveredDiscounts)
                << int(row.integer("cs_no"));
    });
    f.headers = distinctSorted(f.headers);
    return f;
}

// A request carried as it was listed or shown: a line or 할인 of it the file no longer holds (a
// deal edit writes them anew under new numbers, a delete takes them away) refuses it.
void refuseGone(const Found& f, const CoverRequest& r) {
    if (!r.asListed) return;
    const qsizetype lines = f.freeLines.size() + f.coveredLines.size();
    const qsizetype discounts = f.freeDiscounts.size() + f.coveredDiscounts.size();
    if ((!r.lines.isEmpty() && lines != distinctSorted(r.lines).size()) ||
        discounts != distinctSorted(r.discounts).size())
        throw ChangedSince(r.shown);
}

// A claim whose electronic send is in flight: its ties hold the lines, its headers are not
// marked yet.
constexpr QChar kPending = u'S';

// Writes the links; `method` is the owner's own unless given.
void insertLinks(Tdbmdl_f& dm, const CoverOwner& owner, const QString& vatKinds,
                 const QList<int>& lines, const QList<int>& discounts, QChar method = QChar()) {
    db::Transaction& tr = *dm.Work_Transaction1;
    const db::Params who = ownerParams(owner, method.isNull() ? methodOf(owner) : method);
    try {
        inSlices(lines, [&](const QString& names, db::Params p) {
            p << who;
            db::exec(tr,
                     QStringLiteral("insert into invoice_cover (ic_ch_no, ic_dno, ic_kind, "
                                    "ic_te_no, ic_bi_no, ic_bun1, ic_bun2, ic_method) select "
                                    "m.ch_no, m.ch_dno, %1, :te, :bi, :bun1, :bun2, :method "
                                    "from maechul m where m.ch_no in (%2)")
                         .arg(kKindOfLine, names),
                     p);
        });
        inSlices(discounts, [&](const QString& names, db::Params p) {
            p << who << db::Param{QStringLiteral("kind"), QString(discountKindOf(vatKinds))};
            db::exec(tr,
                     QStringLiteral("insert into invoice_cover (ic_hal_no, ic_dno, ic_kind, "
                                    "ic_te_no, ic_bi_no, ic_bun1, ic_bun2, ic_method) select "
                                    "h.cs_no, h.cs_no, :kind, :te, :bi, :bun1, :bun2, :method "
                                    "from maechul_sum h where h.cs_no in (%1)")
                         .arg(names),
                     p);
        });
    } catch (const db::DbError& e) {
        // Another clerk's invoice of the same line landed since it was read: the file's unique
        // index refuses the second link.
        if (e.kind() == db::DbError::Kind::UniqueViolation) throw AlreadyCovered();
        throw;
    }
}

// A batch row's lines and 할인 are tied by statements whose text is the same for every row: the
// engine compiles each once for a run on a transaction, not once a row, which is most of what a
// statement costs. A slice of numbers shorter than the statement's is filled up with its last.
constexpr int kListedSlice = 16;

QString listedNames() {
    QStringList names;
    for (int i = 0; i < kListedSlice; ++i) names << QStringLiteral(":n%1").arg(i);
    return names.join(QStringLiteral(", "));
}

// The statement of `discounts` or goods lines on transaction tr, prepared once for it on this
// thread.
db::Query& listedStatement(db::Transaction& tr, bool discounts) {
    struct Held {
        QPointer<db::Transaction> tr;
        std::unique_ptr<db::Query> lines, discounts;
    };
    thread_local std::map<const db::Transaction*, Held> held;
    Held& h = held[&tr];
    if (h.tr != &tr) h = Held{&tr, nullptr, nullptr};
    std::unique_ptr<db::Query>& q = discounts ? h.discounts : h.lines;
    if (!q || q->database != tr.database()) {
        q = std::make_unique<db::Query>();
        q->database = tr.database();
        q->transaction = &tr;
        q->setSql(discounts ? QStringLiteral("insert into invoice_cover (ic_hal_no, ic_dno, "
                                             "ic_kind, ic_te_no, ic_bi_no, ic_bun1, ic_bun2, "
                                             "ic_method) select h.cs_no, h.cs_no, :kind, :te, "
                                             ":bi, :bun1, :bun2, :method from maechul_sum h "
                                             "where h.cs_no in (%1)")
                                  .arg(listedNames())
                            : QStringLiteral("insert into invoice_cover (ic_ch_no, ic_dno, "
                                             "ic_kind, ic_te_no, ic_bi_no, ic_bun1, ic_bun2, "
                                             "ic_method) select m.ch_no, m.ch_dno, %1, :te, :bi, "
                                             ":bun1, :bun2, :method from maechul m where m.ch_no "
                                             "in (%2)")
                                  .arg(kKindOfLine, listedNames()));
    }
    return *q;
}

// Ties the numbers through the row's statement; how many it tied.
qint64 tieListed(db::Transaction& tr, bool discounts, const QList<int>& numbers,
                 const db::Params& who) {
    if (numbers.isEmpty()) return 0;
    db::Query& q = listedStatement(tr, discounts);
    qint64 tied = 0;
    for (int from = 0; from < numbers.size(); from += kListedSlice) {
        for (const db::Param& p : who) q.bind(p.name, p.value);
        for (int i = 0; i < kListedSlice; ++i)
            q.bind(QStringLiteral("n%1").arg(i),
                   numbers[std::min(from + i, int(numbers.size()) - 1)]);
        q.execSql();
        tied += q.rowsAffected();
    }
    return tied;
}

// A batch row's lines and 할인 tied as listed: the unique index refuses one another invoice
// covers, and one gone since the list was read ties nothing, which refuses the row.
void insertListed(Tdbmdl_f& dm, const CoverOwner& owner, const CoverRequest& r,
                  QChar method = QChar()) {
    db::Transaction& tr = *dm.Work_Transaction1;
    const QList<int> lines = distinctSorted(r.lines);
    const QList<int> discounts = distinctSorted(r.discounts);
    db::Params who = ownerParams(owner, method.isNull() ? methodOf(owner) : method);
    qint64 tied = 0;
    try {
        tied += tieListed(tr, false, lines, who);
        who << db::Param{QStringLiteral("kind"), QString(discountKindOf(r.vatKinds))};
        tied += tieListed(tr, true, discounts, who);
    } catch (const db::DbError& e) {
        if (e.kind() == db::DbError::Kind::UniqueViolation) throw AlreadyCovered();
        throw;
    }
    if (tied != lines.size() + discounts.size()) throw ChangedSince(r.shown);
}

// Takes the locks of the headers, in ascending number as every save takes them. A lock is a new
// version of the header: while a deal form listens, each header's move is handed back to it.
void lockHeaders(Tdbmdl_f& dm, const QList<int>& headers) {
    db::Transaction& tr = *dm.Work_Transaction1;
    if (data::HandBack::listening()) {
        const data::DocumentTables& t = headerTables();
        for (int no : distinctSorted(headers)) {
            const std::optional<QString> before = data::lockAndStamp(dm, t, no);
            if (before)
                data::HandBack::moved(dm, t.header, no, *before,
                                      data::stampOf(tr, t, no).value_or(QString()));
        }
        return;
    }
    inSlices(distinctSorted(headers), [&](const QString& names, const db::Params& q) {
        db::rows(tr,
                 QStringLiteral("select cs_no from maechul_sum where cs_no in (%1) order by cs_no "
                                "with lock")
                     .arg(names),
                 q);
    });
}

// The file keeps no key of the tie by deal: a deal's ties are found through what they cover,
// its goods lines (maechul by ch_dno) each by the tie's key, and a 할인 header's own tie by its
// number negated on the same key. The engine is to go from the lines to the ties, never the
// other way, which reads the whole tie.

// The condition that a tie (invoice_cover c) that `also` selects covers a goods line of header
// `header` (an SQL expression of its cs_no) or deducts it. "+ 0" keeps the engine from reading
// the ties first and their lines by number.
QString tiedHeader(const QString& header, const QString& also) {
    return QStringLiteral("(exists (select 1 from maechul m join invoice_cover c on %1 where "
                          "m.ch_dno = %2 and (%3)) or exists (select 1 from invoice_cover c "
                          "where %4 and (%3)))")
        .arg(tieOfLine(QStringLiteral("c"), QStringLiteral("m.ch_no + 0")), header, also,
             tieOfDiscount(QStringLiteral("c"), header));
}

// The keys of the ties of `headers` (an SQL list), as column k of derived table s, which the
// engine can only read first.
QString keysOfHeaders(const QString& headers) {
    return QStringLiteral("(select m.ch_no as k from maechul m where m.ch_dno in (%1) union all "
                          "select -d.cs_no from maechul_sum d where d.cs_no in (%1)) s")
        .arg(headers);
}

// A select of `columns` from the ties of `headers` (invoice_cover c, with the goods line m each
// covers, null for a 할인) that `also` selects.
QString tiesOfHeaders(const QString& columns, const QString& headers, const QString& also) {
    return QStringLiteral("select %1 from %2 join invoice_cover c on %3 left join maechul m on "
                          "m.ch_no = c.ic_ch_no where %4")
        .arg(columns, keysOfHeaders(headers),
             tieOfLine(QStringLiteral("c"), QStringLiteral("s.k")), also);
}

// `action` ("when matched ... then ...") on the ties of `headers` (a list of numbers), a
// statement for a few dozen of them.
void onTiesOfHeaders(db::Transaction& tr, const QList<int>& headers, const QString& action,
                     const db::Params& more = {}) {
    inSlices(distinctSorted(headers), [&](const QString& names, db::Params p) {
        p << more;
        db::exec(tr,
                 QStringLiteral("merge into invoice_cover c using %1 on %2 %3")
                     .arg(keysOfHeaders(names),
                          tieOfLine(QStringLiteral("c"), QStringLiteral("s.k")), action),
                 p);
    });
}

// Clears the mark of those of `headers` that no invoice covers any more.
void clearMarks(Tdbmdl_f& dm, const QList<int>& headers) {
    db::Transaction& tr = *dm.Work_Transaction1;
    if (headers.isEmpty()) return;
    dealnotice::dealsChanged(dm);
    inSlices(distinctSorted(headers), [&](const QString& names, const db::Params& p) {
        db::exec(tr,
                 QStringLiteral("update maechul_sum h set h.cs_tax = 'N' where h.cs_no in (%1) "
                                "and h.cs_tax = 'Y' and not %2")
                     .arg(names, tiedHeader(QStringLiteral("h.cs_no"), QStringLiteral("1 = 1"))),
                 p);
    });
}

}  // namespace

QChar coverKindOf(const QString& vat) {
    const QString v = vat.trimmed();
    if (v == QStringLiteral("Z")) return u'Z';
    if (v == QStringLiteral("N")) return u'N';
    return u'T';
}

namespace {

QString tieColumn(const QString& tie, const char* column) {
    return tie.isEmpty() ? QLatin1String(column) : tie + u'.' + QLatin1String(column);
}

}  // namespace

// A goods line's number and a 할인 header's number negated share one unique key: both are
// positive, so a line never meets a 할인, and neither is covered twice.
QString tieOfLine(const QString& tie, const QString& line) {
    return QStringLiteral("coalesce(%1, -%2) = %3")
        .arg(tieColumn(tie, "ic_ch_no"), tieColumn(tie, "ic_hal_no"), line);
}

QString tieOfDiscount(const QString& tie, const QString& header) {
    return QStringLiteral("coalesce(%1, -%2) = -(%3)")
        .arg(tieColumn(tie, "ic_ch_no"), tieColumn(tie, "ic_hal_no"), header);
}

// A tax invoice's number and an exempt invoice's number negated: one key for both.
QString tieOfInvoice(const QString& tie, const QString& param) {
    return QStringLiteral("coalesce(%1, -%2) = :%3")
        .arg(tieColumn(tie, "ic_te_no"), tieColumn(tie, "ic_bi_no"), param);
}

int invoiceKey(const CoverOwner& owner) {
    return owner.texNo ? owner.texNo : -owner.bilNo;
}

QString lineFree(const QString& alias) {
    return QStringLiteral("not exists (select 1 from invoice_cover ic where %1)")
        .arg(tieOfLine(QStringLiteral("ic"), alias + QStringLiteral(".ch_no")));
}

QString discountFree(const QString& alias) {
    return QStringLiteral("not exists (select 1 from invoice_cover ic where %1)")
        .arg(tieOfDiscount(QStringLiteral("ic"), alias + QStringLiteral(".cs_no")));
}

namespace {

// No tie matching `tie` (on invoice_cover ic) but one that names `own`, the invoice edited. A
// link is another's unless it names that invoice; -1 names no invoice, and a link without a
// paper invoice (electronic, carried over) never counts as the edited one's. The parameters,
// named from `prefix`, are added to `params`.
QString freeBut(const QString& tie, const CoverOwner& own, db::Params& params,
                const QString& prefix) {
    params << db::Param{prefix + QStringLiteral("te"), own.texNo ? own.texNo : -1}
           << db::Param{prefix + QStringLiteral("bi"), own.bilNo ? own.bilNo : -1};
    return QStringLiteral(
               "not exists (select 1 from invoice_cover ic where %1 and "
               "coalesce(ic.ic_te_no, 0) <> :%2te and coalesce(ic.ic_bi_no, 0) <> :%2bi)")
        .arg(tie, prefix);
}

}  // namespace

QString lineFreeBut(const QString& alias, const CoverOwner& own, db::Params& params) {
    return freeBut(tieOfLine(QStringLiteral("ic"), alias + QStringLiteral(".ch_no")), own, params,
                   QStringLiteral("own_"));
}

QString discountFreeBut(const QString& alias, const CoverOwner& own, db::Params& params) {
    return freeBut(tieOfDiscount(QStringLiteral("ic"), alias + QStringLiteral(".cs_no")), own,
                   params, QStringLiteral("own_hal_"));
}

QString AlreadyCovered::message() {
    return QStringLiteral(
        "이미 계산서가 발행된 거래입니다. 한 거래의 품목은 그 종류의 계산서 한 장에만 실립니다. "
        "발행된 계산서는 세금계산서관리나 계산서관리에서 확인하십시오.");
}

QString ChangedSince::message() {
    return QStringLiteral("목록을 읽은 뒤 거래가 고쳐지거나 삭제되었습니다. 다시 조회하십시오.");
}

QString ChangedSince::shownMessage() {
    return QStringLiteral("거래가 고쳐지거나 삭제되었습니다. 다시 불러오십시오.");
}

CoverWrite::CoverWrite(Tdbmdl_f& dm, CoverRequest request, bool leaveCovered)
    : dm_(dm), request_(std::move(request)) {
    if (request_.empty()) return;
    if (request_.asListed && !leaveCovered) {
        // A batch row: its headers marked first, which holds them against a deal edit until
        // the commit; its lines are checked as they are tied (link), a statement a row. The
        // ledgers show a 할인 deducted as invoiced, as they show the goods.
        markInvoiced(dm_, request_.headers + request_.discounts);
        listed_ = true;
        return;
    }
    const Found f = find(*dm_.Work_Transaction1, request_);
    covered_ = f.covered();
    if (covered_ > 0 && !leaveCovered) throw AlreadyCovered();
    freeLines_ = f.freeLines;
    freeDiscounts_ = f.freeDiscounts;
    // The deals handed over are marked as before, whatever lines they hold, and the 할인 the
    // invoice deducts.
    markInvoiced(dm_, f.headers + request_.headers + f.freeDiscounts);
}

void CoverWrite::link(const CoverOwner& owner) {
    if (listed_) {
        insertListed(dm_, owner, request_);
        return;
    }
    insertLinks(dm_, owner, request_.vatKinds, freeLines_, freeDiscounts_);
}

CoverClaim::CoverClaim(Tdbmdl_f& dm, CoverRequest request) : dm_(dm), request_(std::move(request)) {
    if (request_.empty()) return;
    db::Transaction& tr = *dm_.Work_Transaction1;
    lockHeaders(dm_, request_.headers + request_.discounts);
    if (request_.asListed) return;
    const Found f = find(tr, request_);
    if (f.covered() > 0) throw AlreadyCovered();
    freeLines_ = f.freeLines;
    freeDiscounts_ = f.freeDiscounts;
}

void CoverClaim::link(const CoverOwner& owner) {
    if (request_.empty()) return;
    if (request_.asListed)
        insertListed(dm_, owner, request_, kPending);
    else
        insertLinks(dm_, owner, request_.vatKinds, freeLines_, freeDiscounts_, kPending);
}

namespace {

// The pending ties of an electronic invoice, by what they claim: its number, still pending.
const QString kPendingOf =
    QStringLiteral("c.ic_bun1 = :bun1 and c.ic_bun2 = :bun2 and c.ic_method = 'S'");

db::Params numberParams(const CoverOwner& owner, db::Params p) {
    p << db::Param{QStringLiteral("bun1"), owner.bun1}
      << db::Param{QStringLiteral("bun2"), owner.bun2};
    return p;
}

// Where the pending ties of a claim are. A deal edited while the send was in flight wrote its
// lines anew under a new header and the ties went with them; a deal deleted took them away.
// While every header the claim named stands (locked here, so that no edit moves them until the
// commit) the ties are under those headers; once one is gone they are looked for by the number
// alone, wherever the lines went.
struct PendingTies {
    QList<int> headers;  // the headers the ties are under, 할인 headers among them
    bool moved = false;  // a header the claim named is gone
};

PendingTies findPending(Tdbmdl_f& dm, const CoverOwner& owner, const CoverRequest& request) {
    db::Transaction& tr = *dm.Work_Transaction1;
    PendingTies found;
    if (request.empty()) return found;  // nothing was claimed
    const QList<int> named = distinctSorted(request.headers + request.discounts);
    lockHeaders(dm, named);
    int standing = 0;
    inSlices(named, [&](const QString& names, const db::Params& p) {
        standing +=
            db::rows(tr,
                     QStringLiteral("select cs_no from maechul_sum where cs_no in (%1)").arg(names),
                     p)
                .size();
    });
    found.moved = standing != named.size();
    if (found.moved || named.isEmpty()) {
        // Whose lines went nobody knows: the number alone finds them, the one read of the whole
        // tie, for a deal edited or deleted while its send was in flight.
        for (const db::Row& r :
             db::rows(tr, QStringLiteral("select distinct c.ic_dno from invoice_cover c where ") +
                              kPendingOf,
                      numberParams(owner, {})))
            found.headers << int(r.integer("ic_dno"));
    } else {
        inSlices(named, [&](const QString& names, const db::Params& p) {
            for (const db::Row& r : db::rows(
                     tr,
                     tiesOfHeaders(QStringLiteral("distinct c.ic_dno"), names, kPendingOf),
                     numberParams(owner, p)))
                found.headers << int(r.integer("ic_dno"));
        });
    }
    found.headers = distinctSorted(found.headers);
    return found;
}

// `action` on the claim's ties under `found`'s headers.
void onPending(db::Transaction& tr, const CoverOwner& owner, const PendingTies& found,
               const QString& action) {
    onTiesOfHeaders(tr, found.headers,
                    QStringLiteral("when matched and %1 then %2").arg(kPendingOf, action),
                    numberParams(owner, {}));
}

}  // namespace

bool confirmClaim(Tdbmdl_f& dm, const CoverOwner& owner, const CoverRequest& request) {
    db::Transaction& tr = *dm.Work_Transaction1;
    const PendingTies found = findPending(dm, owner, request);
    onPending(tr, owner, found, QStringLiteral("update set ic_method = 'E'"));
    // The goods headers and the 할인 its ties are under, wherever the lines went.
    markInvoiced(dm, request.headers + found.headers);
    return !found.moved;
}

void dropClaim(Tdbmdl_f& dm, const CoverOwner& owner, const CoverRequest& request) {
    db::Transaction& tr = *dm.Work_Transaction1;
    const PendingTies found = findPending(dm, owner, request);
    onPending(tr, owner, found, QStringLiteral("delete"));
    clearMarks(dm, found.headers + request.headers + request.discounts);
}

bool anyCovered(Tdbmdl_f& dm, const CoverRequest& request) {
    if (request.empty()) return false;
    return find(*dm.List_Transaction1, request).covered() > 0;
}

QList<int> deductedDiscounts(Tdbmdl_f& dm, const CoverOwner& owner) {
    QList<int> out;
    const int no = invoiceKey(owner);
    if (no == 0) return out;
    for (const db::Row& r :
         db::rows(*dm.List_Transaction1,
                  QStringLiteral("select ic_hal_no from invoice_cover where %1 and "
                                 "ic_hal_no is not null order by ic_hal_no")
                      .arg(tieOfInvoice({}, QStringLiteral("no"))),
                  {{QStringLiteral("no"), no}}))
        out << int(r.integer("ic_hal_no"));
    return out;
}

FreeOfDeal freeOfDeal(Tdbmdl_f& dm, int header, const QString& vatKinds, bool withDiscount) {
    FreeOfDeal f;
    if (header <= 0) return f;
    db::Transaction& tr = *dm.List_Transaction1;
    const db::Params p{{QStringLiteral("no"), header}};
    for (const db::Row& r :
         db::rows(tr,
                  QStringLiteral("select m.ch_no, m.ch_vat, m.ch_pr_pummyung, m.ch_pr_gukuk, "
                                 "m.ch_salesu, m.ch_saledan, m.ch_salegum, m.ch_salevat, "
                                 "m.ch_salesum, c.ic_ch_no from maechul m left join "
                                 "invoice_cover c on %1 where m.ch_dno = :no and m.ch_vat in "
                                 "(%2) order by m.ch_no")
                      .arg(tieOfLine(QStringLiteral("c"), QStringLiteral("m.ch_no")),
                           literals(vatKinds)),
                  p)) {
        f.lines << FreeOfDeal::Line{int(r.integer("ch_no")),  r.text("ch_vat").trimmed(),
                                    r.text("ch_pr_pummyung"), r.text("ch_pr_gukuk"),
                                    r.number("ch_salesu"),    r.number("ch_saledan"),
                                    r.number("ch_salegum"),   r.number("ch_salevat"),
                                    r.number("ch_salesum"),   !r.isNull("ic_ch_no")};
    }
    if (!withDiscount) return f;
    // The 할인 of the deal is the header of the discount kind of its side saved with it (the
    // same group key).
    const std::optional<db::Row> d = db::firstRow(
        tr,
        QStringLiteral("select first 1 d.cs_no, d.cs_salesum from maechul_sum g join maechul_sum "
                       "d on d.cs_maech = g.cs_maech and d.cs_no <> g.cs_no where g.cs_no = :no "
                       "and g.cs_maech <> '' and d.cs_gbcode_first = case when "
                       "g.cs_gbcode_first in ('B', 'C') then 'H' else 'G' end and %1 order by "
                       "d.cs_no")
            .arg(discountFree(QStringLiteral("d"))),
        p);
    if (d) {
        f.discount = int(d->integer("cs_no"));
        f.discountTotal = d->number("cs_salesum");
    }
    return f;
}

void freeCover(Tdbmdl_f& dm, const CoverOwner& owner) {
    db::Transaction& tr = *dm.Work_Transaction1;
    const int no = invoiceKey(owner);
    if (no == 0) return;
    const QString mine = tieOfInvoice({}, QStringLiteral("no"));
    const db::Params p{{QStringLiteral("no"), no}};
    QList<int> headers;
    for (const db::Row& r : db::rows(
             tr, QStringLiteral("select distinct ic_dno from invoice_cover where %1").arg(mine), p))
        headers << int(r.integer("ic_dno"));
    headers = distinctSorted(headers);
    // The deal headers before the invoice, as every save takes them.
    inSlices(headers, [&](const QString& names, const db::Params& q) {
        db::rows(tr,
                 QStringLiteral("select cs_no from maechul_sum where cs_no in (%1) order by cs_no "
                                "with lock")
                     .arg(names),
                 q);
    });
    db::exec(tr, QStringLiteral("delete from invoice_cover where %1").arg(mine), p);
    clearMarks(dm, headers);
}

void replaceCover(Tdbmdl_f& dm, const CoverOwner& owner, const CoverRequest& request) {
    const int no = invoiceKey(owner);
    if (no == 0) return;
    db::Transaction& tr = *dm.Work_Transaction1;
    // The headers it is to cover and those it covered, before the invoice, as every save takes
    // them.
    const QList<int> headers =
        distinctSorted(find(tr, request).headers + request.headers + request.discounts);
    inSlices(headers.isEmpty() ? QList<int>{0} : headers, [&](const QString& names, db::Params p) {
        p << db::Param{QStringLiteral("own"), no};
        db::rows(tr,
                 QStringLiteral("select cs_no from maechul_sum where cs_no in (%1) or cs_no in "
                                "(select ic_dno from invoice_cover where %2) order by cs_no "
                                "with lock")
                     .arg(names, tieOfInvoice({}, QStringLiteral("own"))),
                 p);
    });
    // Its own links go, the marks of their headers following; whatever is covered then is
    // another invoice's.
    freeCover(dm, owner);
    const Found f = find(tr, request);
    refuseGone(f, request);
    if (f.covered() > 0) throw AlreadyCovered();
    markInvoiced(dm, f.headers + request.headers + f.freeDiscounts);
    insertLinks(dm, owner, request.vatKinds, f.freeLines, f.freeDiscounts);
}

bool invoicedClass(const QString& vat) {
    // A line stored without a class counts as VAT included, as the deal form saves it.
    const QString v = vat.trimmed();
    return v.isEmpty() || v == u"I" || v == u"O" || v == u"Z" || v == u"N";
}

namespace {

CarriedCover::Link linkOf(const db::Row& r) {
    CarriedCover::Link l;
    l.kind = QString(r.text("ic_kind").trimmed() + u'T').at(0);
    l.owner.texNo = r.isNull("ic_te_no") ? 0 : int(r.integer("ic_te_no"));
    l.owner.bilNo = r.isNull("ic_bi_no") ? 0 : int(r.integer("ic_bi_no"));
    l.owner.bun1 = r.text("ic_bun1").trimmed();
    l.owner.bun2 = r.text("ic_bun2").trimmed();
    l.method = QString(r.text("ic_method").trimmed() + u'P').at(0);
    return l;
}

const QString kLinkColumns = QStringLiteral(
    "c.ic_ch_no, c.ic_hal_no, c.ic_kind, c.ic_te_no, c.ic_bi_no, c.ic_bun1, c.ic_bun2, "
    "c.ic_method");

// The kinds of `kinds` that are kinds of invoice, as SQL literals.
QString kindLiterals(const QString& kinds) {
    QString k;
    for (const QChar c : kinds)
        if (c == u'T' || c == u'Z' || c == u'N') k += c;
    return literals(k);
}

}  // namespace

CarriedCover takeCover(Tdbmdl_f& dm, const QList<int>& oldHeaders) {
    CarriedCover carried;
    db::Transaction& tr = *dm.Work_Transaction1;
    const QList<int> headers = distinctSorted(oldHeaders);
    inSlices(headers, [&](const QString& names, const db::Params& p) {
        for (const db::Row& r :
             db::rows(tr,
                      tiesOfHeaders(kLinkColumns + QStringLiteral(", m.ch_vat"), names,
                                    QStringLiteral("1 = 1")) +
                          QStringLiteral(" order by 1, 2"),
                      p)) {
            CarriedCover::Link l = linkOf(r);
            if (r.isNull("ic_ch_no")) {
                l.line = int(r.integer("ic_hal_no"));
                carried.discounts << l;
            } else {
                l.line = int(r.integer("ic_ch_no"));
                l.vat = r.text("ch_vat").trimmed();
                carried.goods << l;
            }
        }
    });
    dropCover(tr, headers);
    return carried;
}

void putCover(Tdbmdl_f& dm, const CarriedCover& carried, const QHash<int, int>& lines, int newGoods,
              int newDiscount, const QString& freedKinds) {
    db::Transaction& tr = *dm.Work_Transaction1;
    auto kept = [&](const CarriedCover::Link& l) {
        return l.method != u'U' || !freedKinds.contains(l.kind);
    };
    // The new lines of each invoice, kind and way, one statement for a few dozen of them.
    struct Group {
        CarriedCover::Link link;
        QList<int> lines;
    };
    QList<Group> groups;
    if (newGoods)
        for (const CarriedCover::Link& l : carried.goods) {
            const int now = lines.value(l.line);
            if (now == 0 || !kept(l) || !invoicedClass(l.vat)) continue;
            auto same = [&](const Group& g) {
                const CoverOwner& a = g.link.owner;
                return g.link.kind == l.kind && g.link.method == l.method &&
                       a.texNo == l.owner.texNo && a.bilNo == l.owner.bilNo &&
                       a.bun1 == l.owner.bun1 && a.bun2 == l.owner.bun2;
            };
            auto g = std::find_if(groups.begin(), groups.end(), same);
            if (g == groups.end()) {
                groups.append({l, {}});
                g = groups.end() - 1;
            }
            g->lines << now;
        }
    for (const Group& g : groups)
        inSlices(distinctSorted(g.lines), [&](const QString& names, db::Params p) {
            p << ownerParams(g.link.owner, g.link.method)
              << db::Param{QStringLiteral("kind"), QString(g.link.kind)};
            db::exec(tr,
                     QStringLiteral("insert into invoice_cover (ic_ch_no, ic_dno, ic_kind, "
                                    "ic_te_no, ic_bi_no, ic_bun1, ic_bun2, ic_method) select "
                                    "m.ch_no, m.ch_dno, :kind, :te, :bi, :bun1, :bun2, :method "
                                    "from maechul m where m.ch_no in (%1)")
                         .arg(names),
                     p);
        });
    if (newDiscount && !carried.discounts.isEmpty() && kept(carried.discounts.front())) {
        const CarriedCover::Link& l = carried.discounts.front();
        db::Params p = ownerParams(l.owner, l.method);
        p << db::Param{QStringLiteral("kind"), QString(l.kind)}
          << db::Param{QStringLiteral("hal"), newDiscount}
          << db::Param{QStringLiteral("dno"), newDiscount};
        db::exec(tr,
                 QStringLiteral("insert into invoice_cover (ic_hal_no, ic_dno, ic_kind, ic_te_no, "
                                "ic_bi_no, ic_bun1, ic_bun2, ic_method) values (:hal, :dno, "
                                ":kind, :te, :bi, :bun1, :bun2, :method)"),
                 p);
        // Written anew without a mark, the 할인 shows in the ledgers as deducted again.
        db::exec(tr, QStringLiteral("update maechul_sum set cs_tax = 'Y' where cs_no = :no"),
                 {{QStringLiteral("no"), newDiscount}});
    }
}

void freeCarriedOver(Tdbmdl_f& dm, int header, const QString& kinds) {
    if (header == 0) return;
    onTiesOfHeaders(*dm.Work_Transaction1, {header},
                    QStringLiteral("when matched and c.ic_method = 'U' and c.ic_kind in (%1) "
                                   "then delete")
                        .arg(kindLiterals(kinds)));
}

QString carriedOverKinds(Tdbmdl_f& dm, int header) {
    QString kinds;
    if (header == 0) return kinds;
    for (const db::Row& r :
         db::rows(*dm.List_Transaction1,
                  tiesOfHeaders(QStringLiteral("distinct c.ic_kind"), QStringLiteral(":no"),
                                QStringLiteral("c.ic_method = 'U' and c.ic_ch_no is not null")),
                  {{QStringLiteral("no"), header}}))
        kinds += r.text("ic_kind").trimmed();
    return kinds;
}

void dropCover(db::Transaction& tr, const QList<int>& headers) {
    // The paper invoices losing ties are remembered (db/49-invoice-match.sql): one left covering
    // less than it did, another customer's 할인 or nothing at all is then told when it is
    // opened, and its list marks it. One the deal edit ties again as it was stays unmarked.
    inSlices(distinctSorted(headers), [&](const QString& names, const db::Params& p) {
        db::exec(
            tr,
            QStringLiteral("merge into invoice_match k using (select distinct "
                           "coalesce(c.ic_te_no, -c.ic_bi_no) as inv from %1 join "
                           "invoice_cover c on %2 where c.ic_te_no is not null or "
                           "c.ic_bi_no is not null) t on k.im_no = t.inv when not matched "
                           "then insert (im_no, im_off) values (t.inv, 'L')")
                .arg(keysOfHeaders(names), tieOfLine(QStringLiteral("c"), QStringLiteral("s.k"))),
            p);
    });
    onTiesOfHeaders(tr, headers, QStringLiteral("when matched then delete"));
}

bool markFromCover(Tdbmdl_f& dm, int header, bool otherwise) {
    db::Transaction& tr = *dm.Work_Transaction1;
    if (header == 0) return otherwise;
    const bool covered =
        db::firstRow(tr,
                     QStringLiteral("select first 1 1 from maechul m join invoice_cover c on %1 "
                                    "where m.ch_dno = :no")
                         .arg(tieOfLine(QStringLiteral("c"), QStringLiteral("m.ch_no + 0"))),
                     {{QStringLiteral("no"), header}})
            .has_value();
    const bool mark = covered || otherwise;
    db::exec(tr,
             QStringLiteral("update maechul_sum set cs_tax = :tax where cs_no = :no and "
                            "cs_tax is distinct from :tax"),
             {{QStringLiteral("tax"), mark ? QStringLiteral("Y") : QStringLiteral("N")},
              {QStringLiteral("no"), header}});
    return mark;
}

void unmarkLeftFree(db::Transaction& tr, const QString& going, const db::Params& p) {
    db::exec(tr,
             QStringLiteral("update maechul_sum h set h.cs_tax = 'N' where h.cs_tax = 'Y' and %1 "
                            "and not %2")
                 .arg(tiedHeader(QStringLiteral("h.cs_no"), going),
                      tiedHeader(QStringLiteral("h.cs_no"), QStringLiteral("not (%1)").arg(going))),
             p);
}

QString coverName(db::Transaction& tr, const CarriedCover::Link& l) {
    const bool exempt = l.kind == u'N';
    if (l.owner.texNo || l.owner.bilNo) {
        const bool tax = l.owner.texNo != 0;
        const auto r = db::firstRow(
            tr,
            tax ? QStringLiteral("select te_bun1 as b1, te_bun2 as b2, te_date as d from tex "
                                 "where te_no = :no")
                : QStringLiteral("select bi_bun1 as b1, bi_bun2 as b2, bi_date as d from bil "
                                 "where bi_no = :no"),
            {{QStringLiteral("no"), tax ? l.owner.texNo : l.owner.bilNo}});
        const QString word = tax ? QStringLiteral("세금계산서") : QStringLiteral("계산서");
        if (!r) return word;
        return QStringLiteral("%1 %2-%3(%4)")
            .arg(word, r->text("b1").trimmed(), r->text("b2").trimmed(), r->text("d").trimmed());
    }
    const QString electronic =
        exempt ? QStringLiteral("전자계산서") : QStringLiteral("전자세금계산서");
    if (l.method == u'E')
        return QStringLiteral("%1 %2-%3").arg(electronic, l.owner.bun1, l.owner.bun2);
    // A claim whose send is in flight: the service has not answered yet.
    if (l.method == kPending)
        return QStringLiteral("전송 중인 %1 %2-%3").arg(electronic, l.owner.bun1, l.owner.bun2);
    return exempt ? QStringLiteral("업그레이드 전에 발행 표시된 계산서(번호 모름)")
                  : QStringLiteral("업그레이드 전에 발행 표시된 세금계산서(번호 모름)");
}

QString coverMend(const CarriedCover::Link& l) {
    if (l.owner.texNo)
        return QStringLiteral(
            "세금계산서관리에서 삭제하고 다시 발행하거나 수정세금계산서를 발행하십시오.");
    if (l.owner.bilNo)
        return QStringLiteral("계산서관리에서 삭제하고 다시 발행하거나 수정계산서를 발행하십시오.");
    if (l.method == u'E')
        return l.kind == u'N' ? QStringLiteral("수정 전자계산서를 발행하십시오.")
                              : QStringLiteral("수정 전자세금계산서를 발행하십시오.");
    if (l.method == kPending)
        return l.kind == u'N' ? QStringLiteral(
                                    "전송 결과를 확인하고, 발급되었으면 수정 전자계산서를 "
                                    "발행하십시오.")
                              : QStringLiteral(
                                    "전송 결과를 확인하고, 발급되었으면 수정 전자세금계산서를 "
                                    "발행하십시오.");
    return QStringLiteral("발행한 계산서를 확인하고 수정 계산서를 발행하십시오.");
}

QStringList coveringInvoices(db::Transaction& tr, int header) {
    QStringList names;
    for (const db::Row& r :
         db::rows(tr,
                  tiesOfHeaders(QStringLiteral("distinct c.ic_kind, c.ic_te_no, c.ic_bi_no, "
                                               "c.ic_bun1, c.ic_bun2, c.ic_method"),
                                QStringLiteral(":no"), QStringLiteral("1 = 1")),
                  {{QStringLiteral("no"), header}})) {
        const QString name = coverName(tr, linkOf(r));
        if (!names.contains(name)) names << name;
    }
    return names;
}

}  // namespace deal

#include "deals/DealStore.h"

#include <QHash>
#include <QStringList>
#include <stdexcept>

#include "common/data/AsLoaded.h"
#include "common/data/CommitOutcome.h"
#include "common/data/EntryInDoubt.h"
#include "common/data/NamedRows.h"
#include "common/data/dbmdl.h"
#include "common/deal/DealKind.h"
#include "common/deal/InvoiceCover.h"
#include "common/deal/InvoiceMark.h"
#include "common/window/DealsChanged.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/money/Rounding.h"
#include "platform/money/Won.h"
#include "platform/text/CodePage.h"

namespace deals {

namespace {

using text::ansiCut;

// The goods kind whose triple a header of kind k belongs to.
QChar goodsKindOf(QChar k) {
    const deal::Kind* kind = deal::kind(k);
    if (!kind) return u'A';
    if (kind->part == deal::Part::Goods) return k;
    return kind->side == deal::Side::Sale ? u'A' : u'B';
}

QString letterOf(QChar c) {
    return c.isNull() ? QString() : QString(c);
}

int gmcode(const QString& kind) {
    const deal::Kind* k = deal::kind(kind);
    return k ? k->gmcode : 0;
}

// Every text the save binds, so that one the code page cannot hold is refused before any write.
QStringList textsOf(const DealDraft& d) {
    QStringList t{d.cucode, d.cunick, d.dacode, d.daname, d.maMemo, d.suMemo, d.haMemo};
    for (const GoodsLine& l : d.goods) t << l.code << l.pummyung << l.gukuk << l.danwi;
    for (const SettlementRow& r : d.settlements) t << r.bookscode << r.books;
    return t;
}

QString failure(const QString& detail) {
    return QStringLiteral("거래를 저장하지 못했습니다.\n\n") + detail;
}

// A save not known to be stored. Where it may have been stored and changed by another clerk
// since, the deal lists are read again, so that the clerk finds it there.
QString notKnown(Tdbmdl_f& dm, data::Untold why) {
    if (why == data::Untold::ChangedSince) dealnotice::dealsChanged(dm);
    return data::notKnownLead(QStringLiteral("거래")) + QStringLiteral("\n\n") +
           data::untoldSentence(why);
}

std::optional<QString> stampOf(db::Transaction& tr, int no) {
    return data::stampOf(tr, deal::headerTables(), no);
}

// Adds the rows whose balances up to three saved headers move, as they stand: the headers'
// customers, their lines' products and their money rows' books. One statement for all.
void addMovedBy(db::Transaction& tr, const std::vector<int>& headers, Tdbmdl_f::BalanceRows& rows) {
    int no[3] = {0, 0, 0};
    for (size_t i = 0; i < headers.size() && i < 3; ++i) no[i] = headers[i];
    for (const db::Row& r : db::rows(
             tr,
             QStringLiteral("select 'C' as t, cs_cu_no as n from maechul_sum where cs_no in (:n1, "
                            ":n2, :n3) union all select 'P', ch_pr_no from maechul where ch_dno "
                            "in (:n1, :n2, :n3) union all select 'B', su_bo_no from sugum where "
                            "su_dno in (:n1, :n2, :n3)"),
             {{QStringLiteral("n1"), no[0]},
              {QStringLiteral("n2"), no[1]},
              {QStringLiteral("n3"), no[2]}})) {
        const QString t = r.text("t");
        const int n = int(r.integer("n"));
        (t == u"C" ? rows.customers : t == u"P" ? rows.products : rows.books).insert(n);
    }
}

using StaleDeal = data::StaleDocument;

// How to find out whether a save whose commit reply was lost is stored. The headers a save
// writes anew are drawn in the save (returning), so their numbers are known before the commit:
// one of them stored is the save stored, whoever changed the deal since. A save of memos and
// marks rewrites the headers it loaded: the stamps it left them with (the lock it took is a
// record version of its own transaction) tell it. A deal emptied by its save is stored when
// its old headers are gone.
data::LandedCheck landedCheck(const DealDraft& before, const DealDraft& w, bool flagOnly) {
    std::vector<int> old;
    for (const DealDraft::LoadedHeader& h : before.loaded) old.push_back(h.no);
    return [old, flagOnly, written = w.loaded](db::Transaction& tr) {
        if (flagOnly) {
            for (const DealDraft::LoadedHeader& h : written)
                if (stampOf(tr, h.no) != h.stamp) return false;
            return true;
        }
        auto there = [&](int no) {
            return db::firstRow(tr,
                                QStringLiteral("select cs_no from maechul_sum where cs_no = :no"),
                                {{QStringLiteral("no"), no}})
                .has_value();
        };
        if (!written.empty()) return there(written.front().no);
        for (int no : old)
            if (there(no)) return false;
        return true;
    };
}

// What the invoices covering a deal covered of it before an edit, as the file held it: the
// deal's month and customer, each covered goods line and each covered 할인's total.
struct CoveredBefore {
    QString month;
    int cu = 0;
    QHash<int, GoodsLine> lines;
    QHash<int, money::Won> discounts;
};

CoveredBefore coveredBefore(db::Transaction& tr, const std::vector<DealDraft::LoadedHeader>& old,
                            const deal::CarriedCover& carried) {
    CoveredBefore b;
    if (!old.empty())
        if (const auto h = db::firstRow(
                tr, QStringLiteral("select cs_date, cs_cu_no from maechul_sum where cs_no = :no"),
                {{QStringLiteral("no"), old.front().no}})) {
            b.month = h->text("cs_date").trimmed().left(7);
            b.cu = int(h->integer("cs_cu_no"));
        }
    for (const DealDraft::LoadedHeader& h : old)
        for (const db::Row& r :
             db::rows(tr,
                      QStringLiteral("select ch_no, ch_pr_no, ch_pr_pummyung, ch_pr_gukuk, "
                                     "ch_salesu, ch_saledan, ch_salegum, ch_salevat, ch_salesum, "
                                     "ch_vat from maechul where ch_dno = :dno"),
                      {{QStringLiteral("dno"), h.no}})) {
            GoodsLine l;
            l.prno = int(r.integer("ch_pr_no"));
            l.pummyung = r.text("ch_pr_pummyung").trimmed();
            l.gukuk = r.text("ch_pr_gukuk").trimmed();
            l.su = money::Decimal3::fromDouble(r.number("ch_salesu"));
            l.dan = money::Decimal3::fromDouble(r.number("ch_saledan"));
            l.gum = money::Won::fromDouble(r.number("ch_salegum"));
            l.vat = money::Won::fromDouble(r.number("ch_salevat"));
            l.sum = money::Won::fromDouble(r.number("ch_salesum"));
            l.prvat = r.text("ch_vat").trimmed();
            b.lines.insert(int(r.integer("ch_no")), l);
        }
    for (const deal::CarriedCover::Link& l : carried.discounts)
        b.discounts.insert(
            l.line, money::Won::fromDouble(
                        db::scalar<double>(tr,
                                           QStringLiteral("select coalesce(sum(su_won), 0) from "
                                                          "sugum where su_dno = :no"),
                                           {{QStringLiteral("no"), l.line}})
                            .value_or(0)));
    return b;
}

// Whether a line differs from what its invoice carried: what an invoice prints of it, its
// amounts, or the kind of invoice its class needs.
bool differs(const GoodsLine& was, const GoodsLine& now) {
    const QString vat = now.prvat.isEmpty() ? QStringLiteral("I") : now.prvat;
    return was.prno != now.prno || was.pummyung != ansiCut(now.pummyung, 40).trimmed() ||
           was.gukuk != ansiCut(now.gukuk, 30).trimmed() || was.su != now.su ||
           was.dan != now.dan || was.gum != now.gum || was.vat != now.vat || was.sum != now.sum ||
           was.prvat != vat;
}

bool sameInvoice(const deal::CarriedCover::Link& a, const deal::CarriedCover::Link& b) {
    return a.method == b.method && a.owner.texNo == b.owner.texNo &&
           a.owner.bilNo == b.owner.bilNo && a.owner.bun1 == b.owner.bun1 &&
           a.owner.bun2 == b.owner.bun2 && (a.kind == u'N') == (b.kind == u'N');
}

// The clerk's words after an edit of a deal invoices covered: each invoice whose goods changed
// (a line of it changed or removed, the deal moved to another customer or month, its 할인
// changed), with how to mend it; and the lines added, which wait for an invoice of their own.
QString editNotice(db::Transaction& tr, const DealDraft& d, const CoveredBefore& b,
                   const deal::CarriedCover& carried, int fresh) {
    const bool moved = d.date.left(7) != b.month || d.cu_no != b.cu;
    QHash<int, const GoodsLine*> byNumber;
    for (const GoodsLine& l : d.goods) byNumber.insert(l.id, &l);
    auto freed = [&](const deal::CarriedCover::Link& l) {
        return l.method == u'U' && !d.tax && d.freeCarried.contains(l.kind);
    };
    QList<deal::CarriedCover::Link> off;
    auto add = [&](const deal::CarriedCover::Link& l) {
        for (const deal::CarriedCover::Link& o : off)
            if (sameInvoice(o, l)) return;
        off << l;
    };
    for (const deal::CarriedCover::Link& l : carried.goods) {
        if (!deal::invoicedClass(l.vat) || freed(l)) continue;
        const GoodsLine* now = byNumber.value(d.renumbered.value(l.line));
        if (moved || !now || !b.lines.contains(l.line) || differs(b.lines.value(l.line), *now))
            add(l);
    }
    for (const deal::CarriedCover::Link& l : carried.discounts) {
        if (freed(l)) continue;
        if (moved || d.HaSelectNO == 0 || d.discountTotal() != b.discounts.value(l.line)) add(l);
    }
    QStringList said;
    if (!off.isEmpty()) {
        QStringList each;
        for (const deal::CarriedCover::Link& l : off)
            each << deal::coverName(tr, l) + QStringLiteral(": ") + deal::coverMend(l);
        said << QStringLiteral(
                    "바뀐 거래가 다음 계산서에 실린 품목과 맞지 않습니다. 계산서에 실렸던 품목은 "
                    "그 계산서에 그대로 남습니다.\n") +
                    each.join(u'\n');
    }
    if (fresh > 0 && !carried.goods.isEmpty())
        said << QStringLiteral(
                    "새로 더한 품목 %1개는 아직 어느 계산서에도 실리지 않았습니다. 그 품목의 "
                    "계산서를 따로 발행하십시오. 거래의 계산서 발행(F10 등)은 아직 계산서가 "
                    "없는 품목만 싣고, 일괄발행과 거래 불러오기도 그 품목을 보여 줍니다.")
                    .arg(fresh);
    return said.join(QStringLiteral("\n\n"));
}

// The clerk unticked 세금계산서 발급 on a deal an invoice still covers: the mark stays.
QString markKeptNotice(db::Transaction& tr, int header) {
    return QStringLiteral(
               "이 거래의 품목이 실린 계산서가 있어 세금계산서 발급 표시를 지우지 않았습니다: "
               "%1. 그 계산서를 삭제하면 표시도 지워집니다.")
        .arg(deal::coveringInvoices(tr, header).join(QStringLiteral(", ")));
}

}  // namespace

DealStore::DealStore(Tdbmdl_f* dm) : dm_(dm) {}

// The rows of a deal are few: they are sorted after they are found by their header's number
// ("+ 0"), else the server walks the whole key index of the table in key order to find them.
std::optional<DealDraft> DealStore::load(int csNo) {
    db::Transaction& tr = *dm_->List_Transaction1;
    const auto head = db::firstRow(
        tr,
        QStringLiteral("select cs_no, cs_cu_no, cs_cucode, cs_cunick, cs_da_no, cs_dacode, "
                       "cs_daname, cs_date, cs_gbcode_first, cs_memo, cs_maech, cs_myung, cs_tax "
                       "from maechul_sum where cs_no = :no"),
        {{QStringLiteral("no"), csNo}});
    if (!head) return std::nullopt;

    DealDraft d;
    d.click = QStringLiteral("grid");
    d.InputState = QStringLiteral("edt");
    d.SelectNO = csNo;
    d.cu_no = int(head->integer("cs_cu_no"));
    d.maech = head->text("cs_maech").trimmed();
    d.date = d.OldDate = head->text("cs_date").trimmed();
    d.cucode = d.OldCucode = head->text("cs_cucode");
    d.cunick = d.OldCunick = head->text("cs_cunick");
    d.da_no = int(head->integer("cs_da_no"));
    d.dacode = d.OldDacode = head->text("cs_dacode");
    d.daname = d.OldDaname = head->text("cs_daname");
    const QString kind = head->text("cs_gbcode_first").trimmed();
    const deal::Triple triple = deal::tripleOf(goodsKindOf(kind.isEmpty() ? u'A' : kind.at(0)));
    d.mae_gerae = letterOf(triple.goods);
    d.su_gerae = letterOf(triple.settlement);
    d.hal_gerae = letterOf(triple.discount);

    const db::Rows headers =
        d.maech.isEmpty()
            ? db::rows(tr,
                       QStringLiteral("select cs_no, cs_gbcode_first, cs_memo, cs_myung, cs_tax "
                                      "from maechul_sum where cs_no = :no"),
                       {{QStringLiteral("no"), csNo}})
            : db::rows(
                  tr,
                  QStringLiteral("select cs_no, cs_gbcode_first, cs_memo, cs_myung, cs_tax "
                                 "from maechul_sum where cs_maech = :maech order by cs_no + 0"),
                  {{QStringLiteral("maech"), d.maech}});
    for (const db::Row& h : headers) {
        const deal::Kind* k = deal::kind(h.text("cs_gbcode_first").trimmed());
        if (!k) continue;
        const int no = int(h.integer("cs_no"));
        // The stamp is read before the rows: a change committed in between makes the save
        // refuse the deal rather than take rows older than their stamp.
        const std::optional<QString> stamp = stampOf(tr, no);
        if (!stamp) continue;
        d.loaded.push_back({no, *stamp});
        const db::Params dno{{QStringLiteral("dno"), no}};
        switch (k->part) {
            case deal::Part::Goods:
                d.MaSelectNO = no;
                d.maMemo = h.text("cs_memo");
                d.myung = h.text("cs_myung").trimmed() == u"Y";
                d.tax = h.text("cs_tax").trimmed() == u"Y";
                d.goods.clear();
                for (const db::Row& r :
                     db::rows(tr,
                              QStringLiteral("select ch_no, ch_pr_no, ch_pr_code, ch_pr_pummyung, "
                                             "ch_pr_gukuk, ch_pr_danwi, ch_salesu, ch_saledan, "
                                             "ch_salegum, ch_salevat, ch_salesum, ch_vat "
                                             "from maechul where ch_dno = :dno order by ch_no + 0"),
                              dno)) {
                    GoodsLine l;
                    l.id = int(r.integer("ch_no"));
                    l.prno = int(r.integer("ch_pr_no"));
                    l.code = r.text("ch_pr_code");
                    l.pummyung = r.text("ch_pr_pummyung");
                    l.gukuk = r.text("ch_pr_gukuk");
                    l.danwi = r.text("ch_pr_danwi");
                    l.su = money::Decimal3::fromDouble(r.number("ch_salesu"));
                    l.dan = money::Decimal3::fromDouble(r.number("ch_saledan"));
                    l.gum = money::Won::fromDouble(r.number("ch_salegum"));
                    l.vat = money::Won::fromDouble(r.number("ch_salevat"));
                    l.sum = money::Won::fromDouble(r.number("ch_salesum"));
                    l.prvat = r.text("ch_vat").trimmed();
                    d.goods.push_back(l);
                }
                break;
            case deal::Part::Settlement:
                d.SuSelectNO = no;
                d.suMemo = h.text("cs_memo");
                d.settlements.clear();
                for (const db::Row& r :
                     db::rows(tr,
                              QStringLiteral("select su_no, su_bo_no, su_bocode, su_boname, "
                                             "su_won from sugum where su_dno = :dno "
                                             "order by su_no + 0"),
                              dno)) {
                    SettlementRow s;
                    s.bono = int(r.integer("su_bo_no"));
                    s.bookscode = r.text("su_bocode");
                    s.books = r.text("su_boname");
                    s.sum = money::Won::fromDouble(r.number("su_won"));
                    d.settlements.push_back(s);
                }
                break;
            case deal::Part::Discount:
                d.HaSelectNO = no;
                d.haMemo = h.text("cs_memo");
                d.discounts.clear();
                for (const db::Row& r :
                     db::rows(tr,
                              QStringLiteral("select su_no, su_won, su_gbcode_first, "
                                             "su_gbcode_last from sugum where su_dno = :dno "
                                             "order by su_no + 0"),
                              dno)) {
                    DiscountRow s;
                    s.id = int(r.integer("su_no"));
                    s.code = r.text("su_gbcode_last").trimmed();
                    s.sum = money::Won::fromDouble(r.number("su_won"));
                    d.discounts.push_back(s);
                }
                break;
        }
    }
    return d;
}

std::optional<BookRow> DealStore::book(int boNo) {
    const auto r = db::firstRow(
        *dm_->List_Transaction1,
        QStringLiteral("select bo_no, bo_code, bo_name from books where bo_no = :bono"),
        {{QStringLiteral("bono"), boNo}});
    if (!r) return std::nullopt;
    return BookRow{int(r->integer("bo_no")), r->text("bo_code"), r->text("bo_name")};
}

QString DealStore::employeeHand(int daNo) {
    return db::scalar<QString>(*dm_->List_Transaction1,
                               QStringLiteral("select da_hand from damdang where da_no = :no"),
                               {{QStringLiteral("no"), daNo}})
        .value_or(QString());
}

SaveResult DealStore::save(DealDraft& draft) {
    SaveResult r;
    // A save of this draft whose commit reply was lost is looked up before anything is written.
    const Settled settled = settleDoubt(draft);
    switch (settled.landed) {
        case data::Landed::Yes:
            r.ok = !settled.changed;
            r.earlierStored = settled.changed;
            r.notice = data::saveNotice({settled.landed, settled.changed});
            r.MaSelectNO = draft.MaSelectNO;
            r.SuSelectNO = draft.SuSelectNO;
            r.HaSelectNO = draft.HaSelectNO;
            r.maech = draft.maech;
            return r;
        case data::Landed::Unknown:
            r.message = notKnown(*dm_, draft.doubt.untold());
            return r;
        case data::Landed::No:
            break;
    }
    for (const QString& t : textsOf(draft)) {
        const QString bad = text::firstUnencodable(t);
        if (!bad.isEmpty()) {
            r.message = failure(text::UnencodableText(bad).message());
            return r;
        }
    }
    DealDraft w;
    QString coverNotice;
    r.flagOnly = draft.flagOnly();
    const data::LostReplyLookUp lostReply(
        *dm_, [&] { return landedCheck(draft, w, r.flagOnly); },
        [&](data::HeldSave check) { draft.doubt.hold(std::move(check), w); });
    try {
        // Every attempt starts again from the draft as the user left it, and checks the saved
        // deal anew: an attempt never writes what an earlier, rolled-back one read.
        dm_->retryingWrite([&] {
            w = draft;
            coverNotice.clear();
            lockAndCheck(w);
            if (r.flagOnly)
                writeFlags(w, coverNotice);
            else
                writeAll(w, coverNotice);
            std::vector<int> numbers;
            for (int no : {w.MaSelectNO, w.SuSelectNO, w.HaSelectNO})
                if (no != 0) numbers.push_back(no);
            w.loaded = stamps(numbers);
            dealnotice::dealsChanged(*dm_);
        });
    } catch (const StaleDeal&) {
        r.stale = true;
        r.message = failure(staleMessage());
        return r;
    } catch (const data::MissingMaster& e) {
        r.message = failure(e.message());
        return r;
    } catch (const data::CommitNotKnown& e) {
        r.message = notKnown(*dm_, e.why());
        r.details = e.details();
        return r;
    } catch (const db::DbError& e) {
        r.message = failure(e.userText());
        r.details = e.details();
        return r;
    } catch (const money::RangeError& e) {
        r.message = failure(QStringLiteral("금액이 너무 큽니다. 금액은 ") +
                            money::exactRangeText() + QStringLiteral(" 안이어야 합니다."));
        r.details = QString::fromUtf8(e.what());
        return r;
    } catch (const std::exception& e) {
        r.message = failure(db::userText(e));
        r.details = db::details(e);
        return r;
    }
    if (lostReply.landed()) {
        takeStored(draft, w);
        r.notice = data::savedAfterLostReply();
    } else {
        draft.loaded = w.loaded;
        draft.MaSelectNO = w.MaSelectNO;
        draft.SuSelectNO = w.SuSelectNO;
        draft.HaSelectNO = w.HaSelectNO;
        draft.maech = w.maech;
        draft.tax = w.tax;
        draft.renumbered = w.renumbered;
        // The lines are those of the save, under their new numbers: the next save of the
        // draft finds what covers them by these.
        for (size_t i = 0; i < draft.goods.size() && i < w.goods.size(); ++i)
            draft.goods[i].id = w.goods[i].id;
    }
    r.ok = true;
    r.tax = w.tax;
    r.coverNotice = coverNotice;
    r.MaSelectNO = w.MaSelectNO;
    r.SuSelectNO = w.SuSelectNO;
    r.HaSelectNO = w.HaSelectNO;
    r.maech = w.maech;
    return r;
}

DealStore::Settled DealStore::settleDoubt(DealDraft& draft) {
    const data::EntryLookUp l = data::lookUpEntry(
        *dm_, draft.doubt, [&](const DealDraft& stored) { return draft.sameEntry(stored); },
        [&](const DealDraft& stored, bool changed) {
            if (changed)
                editStored(draft, stored);
            else
                takeStored(draft, stored);
        });
    return {l.landed, l.changed};
}

void DealStore::editStored(DealDraft& draft, const DealDraft& w) {
    DealDraft typed = draft;
    takeStored(draft, w);
    // What the clerk typed since, over the stored deal's headers and stamps: the next save
    // rewrites the stored deal with it.
    draft.date = typed.date;
    draft.cu_no = typed.cu_no;
    draft.da_no = typed.da_no;
    draft.cucode = typed.cucode;
    draft.cunick = typed.cunick;
    draft.dacode = typed.dacode;
    draft.daname = typed.daname;
    draft.maMemo = typed.maMemo;
    draft.suMemo = typed.suMemo;
    draft.haMemo = typed.haMemo;
    draft.myung = typed.myung;
    draft.tax = typed.tax;
    draft.goods = std::move(typed.goods);
    // The typed lines are the stored ones under the numbers the stored save gave them.
    for (GoodsLine& l : draft.goods) l.id = w.renumbered.value(l.id);
    draft.settlements = std::move(typed.settlements);
    draft.discounts = std::move(typed.discounts);
    draft.ContentEditCheck = true;
}

void DealStore::takeStored(DealDraft& draft, const DealDraft& w) {
    draft = w;
    draft.doubt.clear();
    draft.InputState = QStringLiteral("edt");
    draft.ContentEditCheck = false;
    draft.MaMemoEdit = draft.SuMemoEdit = draft.HaMemoEdit = false;
    draft.InvoiceCheckEdit = draft.TaxCheckEdit = false;
    draft.OldDate = draft.date;
    draft.OldCucode = draft.cucode;
    draft.OldCunick = draft.cunick;
    draft.OldDacode = draft.dacode;
    draft.OldDaname = draft.daname;
}

QString DealStore::staleMessage() {
    return data::staleMessage(QStringLiteral("거래"));
}

std::vector<DealDraft::LoadedHeader> DealStore::stamps(const std::vector<int>& numbers) {
    std::vector<DealDraft::LoadedHeader> out;
    for (int no : numbers)
        if (const std::optional<QString> stamp = stampOf(*dm_->Work_Transaction1, no))
            out.push_back({no, *stamp});
    return out;
}

// The start of every save's action: the rows whose balances the save moves are locked in the
// one order of every save (the deal's customer, products and books, new and old, and its
// employee), and a deal that names one no longer stored is refused. Then each header the deal
// was loaded from is claimed: it must still be there with the stamp it was loaded with.
void DealStore::lockAndCheck(const DealDraft& d) {
    db::Transaction& tr = *dm_->Work_Transaction1;
    // The records the deal names must still be stored; a save of memos and marks only writes
    // none of them.
    data::NamedRows named;
    if (!d.flagOnly()) {
        named.add(data::Master::Customer, d.cu_no, d.cunick);
        named.add(data::Master::Employee, d.da_no, d.daname);
        for (const GoodsLine& l : d.goods) named.add(data::Master::Product, l.prno, l.pummyung);
        for (const SettlementRow& s : d.settlements) named.add(data::Master::Book, s.bono, s.books);
    }
    Tdbmdl_f::BalanceRows rows;
    rows.customers.insert(d.cu_no);
    const bool editing = d.InputState == u"edt";
    if (editing) {
        std::vector<int> headers;
        for (const DealDraft::LoadedHeader& h : d.loaded) headers.push_back(h.no);
        addMovedBy(tr, headers, rows);
    }
    data::lockNamedRows(*dm_, named, rows);
    if (!editing) return;
    if (d.loaded.empty()) throw StaleDeal();
    for (const DealDraft::LoadedHeader& h : d.loaded)
        data::claimAsLoaded(*dm_, deal::headerTables(), h.no, h.stamp);
}

void DealStore::writeFlags(DealDraft& d, QString& coverNotice) {
    db::Transaction& tr = *dm_->Work_Transaction1;
    // The headers were checked under the customer's lock: an update that finds none means the
    // deal went meanwhile all the same.
    auto exactlyOne = [](qint64 n) {
        if (n != 1) throw StaleDeal();
    };
    if (d.MaSelectNO != 0 && (d.MaMemoEdit || d.InvoiceCheckEdit || d.TaxCheckEdit))
        exactlyOne(db::exec(
            tr,
            QStringLiteral("update maechul_sum set cs_memo = :memo, cs_myung = :myungcheck, "
                           "cs_tax = :taxcheck where cs_no = :no"),
            {{QStringLiteral("memo"), ansiCut(d.maMemo, 100)},
             {QStringLiteral("myungcheck"), d.myung ? QStringLiteral("Y") : QStringLiteral("N")},
             {QStringLiteral("taxcheck"), d.tax ? QStringLiteral("Y") : QStringLiteral("N")},
             {QStringLiteral("no"), d.MaSelectNO}}));
    // Unticked by the clerk: lines the file carried over as invoiced without an invoice, of
    // the kinds he says were never issued, are offered again; those a stored invoice covers
    // stay its own until it is deleted, and so does the mark, which follows the tie.
    if (d.MaSelectNO != 0 && d.TaxCheckEdit) {
        const bool wanted = d.tax;
        if (!wanted) deal::freeCarriedOver(*dm_, d.MaSelectNO, d.freeCarried);
        d.tax = deal::markFromCover(*dm_, d.MaSelectNO, wanted);
        if (d.tax && !wanted) coverNotice = markKeptNotice(tr, d.MaSelectNO);
    }
    const QString memoSql =
        QStringLiteral("update maechul_sum set cs_memo = :memo where cs_no = :no");
    if (d.SuMemoEdit && d.SuSelectNO != 0)
        exactlyOne(db::exec(tr, memoSql,
                            {{QStringLiteral("memo"), ansiCut(d.suMemo, 100)},
                             {QStringLiteral("no"), d.SuSelectNO}}));
    if (d.HaMemoEdit && d.HaSelectNO != 0)
        exactlyOne(db::exec(tr, memoSql,
                            {{QStringLiteral("memo"), ansiCut(d.haMemo, 100)},
                             {QStringLiteral("no"), d.HaSelectNO}}));
}

void DealStore::writeAll(DealDraft& d, QString& coverNotice) {
    db::Transaction& tr = *dm_->Work_Transaction1;
    deal::CarriedCover carried;
    CoveredBefore before;
    if (d.InputState == u"edt") {
        // What invoices covered the deal's lines stays covered under the lines' new numbers.
        QList<int> old;
        for (const DealDraft::LoadedHeader& h : d.loaded) old << h.no;
        carried = deal::takeCover(*dm_, old);
        if (!carried.empty()) before = coveredBefore(tr, d.loaded, carried);
        // The headers the deal was loaded from, checked under the customer's lock: each goes,
        // with its rows.
        for (const DealDraft::LoadedHeader& h : d.loaded)
            if (db::exec(tr, QStringLiteral("delete from maechul_sum where cs_no = :no"),
                         {{QStringLiteral("no"), h.no}}) != 1)
                throw StaleDeal();
    }
    // A part without rows has no header after this save.
    d.MaSelectNO = d.SuSelectNO = d.HaSelectNO = 0;
    d.renumbered.clear();
    if (d.isEmpty()) {
        if (!carried.empty()) coverNotice = editNotice(tr, d, before, carried, 0);
        return;
    }

    const int parts =
        int(!d.goods.empty()) + int(!d.settlements.empty()) + int(!d.discounts.empty());
    const QString cucode = ansiCut(d.cucode, 20), cunick = ansiCut(d.cunick, 40),
                  dacode = ansiCut(d.dacode, 20), daname = ansiCut(d.daname, 30);
    const db::Params copies{{QStringLiteral("date"), d.date},   {QStringLiteral("cu_no"), d.cu_no},
                            {QStringLiteral("da_no"), d.da_no}, {QStringLiteral("cucode"), cucode},
                            {QStringLiteral("cunick"), cunick}, {QStringLiteral("dacode"), dacode},
                            {QStringLiteral("daname"), daname}};
    bool first = true;
    int fresh = 0;  // lines added, of a class an invoice carries
    // Inserts a header with the key as it stands; the first header of a deal of two or three
    // parts then gives the deal its new key.
    auto header = [&](bool goods, const QString& detail, money::Won total, const QString& kind,
                      const QString& memo) {
        db::Params p = copies;
        p << db::Param{QStringLiteral("detail"), detail}
          << db::Param{QStringLiteral("salesum"), total.toDouble()}
          << db::Param{QStringLiteral("gbcode_first"), kind}
          << db::Param{QStringLiteral("memo"), ansiCut(memo, 100)}
          << db::Param{QStringLiteral("maech"), d.maech};
        QString sql;
        if (goods) {
            p << db::Param{QStringLiteral("myungcheck"),
                           d.myung ? QStringLiteral("Y") : QStringLiteral("N")}
              << db::Param{QStringLiteral("taxcheck"),
                           d.tax ? QStringLiteral("Y") : QStringLiteral("N")};
            sql = QStringLiteral(
                "insert into maechul_sum (cs_date, cs_cu_no, cs_da_no, cs_detail, cs_salesum, "
                "cs_gbcode_first, cs_memo, cs_maech, cs_myung, cs_tax, cs_cucode, cs_cunick, "
                "cs_dacode, cs_daname) values (:date, :cu_no, :da_no, :detail, :salesum, "
                ":gbcode_first, :memo, :maech, :myungcheck, :taxcheck, :cucode, :cunick, "
                ":dacode, :daname) returning cs_no");
        } else {
            sql = QStringLiteral(
                "insert into maechul_sum (cs_date, cs_cu_no, cs_da_no, cs_detail, cs_salesum, "
                "cs_gbcode_first, cs_memo, cs_maech, cs_cucode, cs_cunick, cs_dacode, "
                "cs_daname) values (:date, :cu_no, :da_no, :detail, :salesum, :gbcode_first, "
                ":memo, :maech, :cucode, :cunick, :dacode, :daname) returning cs_no");
        }
        const int no = int(db::insertReturning(tr, sql, p).integer("cs_no"));
        if (first && parts > 1) {
            d.maech = d.date + QString::number(no);
            db::exec(tr,
                     QStringLiteral("update maechul_sum set cs_maech = :maech where cs_no = :no"),
                     {{QStringLiteral("maech"), d.maech}, {QStringLiteral("no"), no}});
        }
        first = false;
        return no;
    };
    // One statement for all rows of a part, prepared once.
    auto statement = [&](db::Query& q, const QString& sql) {
        q.database = dm_->Sale_Database1;
        q.transaction = &tr;
        q.setSql(sql);
    };
    auto bindCopies = [&](db::Query& q, int dno) {
        for (const db::Param& c : copies) q.bind(c.name, c.value);
        q.bind(QStringLiteral("dno"), dno);
        q.bind(QStringLiteral("maech"), d.maech);
    };

    if (!d.goods.empty()) {
        d.MaSelectNO = header(true, d.goodsDetail(), d.goodsTotal(), d.mae_gerae, d.maMemo);
        db::Query q;
        statement(
            q,
            QStringLiteral(
                "insert into maechul (ch_date, ch_cu_no, ch_pr_no, ch_pr_code, ch_pr_pummyung, "
                "ch_pr_gukuk, ch_pr_danwi, ch_da_no, ch_salesu, ch_saledan, ch_salegum, "
                "ch_salevat, "
                "ch_salesum, ch_vat, ch_gbcode_first, ch_gbcode_last, ch_dno, ch_maech, ch_cucode, "
                "ch_cunick, ch_dacode, ch_daname) values (:date, :cu_no, :pr_no, :pr_code, "
                ":pr_pummyung, :pr_gukuk, :pr_danwi, :da_no, :salesu, :saledan, :salegum, "
                ":salevat, "
                ":salesum, :vat, :gbcode_first, :gbcode_last, :dno, :maech, :cucode, :cunick, "
                ":dacode, :daname) returning ch_no"));
        for (GoodsLine& l : d.goods) {
            bindCopies(q, d.MaSelectNO);
            q.bind(QStringLiteral("pr_no"), l.prno);
            q.bind(QStringLiteral("pr_code"), ansiCut(l.code, 20));
            q.bind(QStringLiteral("pr_pummyung"), ansiCut(l.pummyung, 40));
            q.bind(QStringLiteral("pr_gukuk"), ansiCut(l.gukuk, 30));
            q.bind(QStringLiteral("pr_danwi"), ansiCut(l.danwi, 30));
            q.bind(QStringLiteral("salesu"), l.su.toDouble());
            q.bind(QStringLiteral("saledan"), l.dan.toDouble());
            q.bind(QStringLiteral("salegum"), l.gum.toDouble());
            q.bind(QStringLiteral("salevat"), l.vat.toDouble());
            q.bind(QStringLiteral("salesum"), l.sum.toDouble());
            // A line stored without a VAT choice counts as VAT included.
            q.bind(QStringLiteral("vat"), l.prvat.isEmpty() ? QStringLiteral("I") : l.prvat);
            q.bind(QStringLiteral("gbcode_first"), d.mae_gerae);
            q.bind(QStringLiteral("gbcode_last"), QStringLiteral("1"));
            q.execSql();
            // Each loaded line becomes the new line written for it: what covered the one covers
            // the other. A line no invoice covered, or one added, is free.
            const int no = int(q.fieldByName(QStringLiteral("ch_no")).asInt64());
            if (l.id == 0 && deal::invoicedClass(l.prvat)) ++fresh;
            if (l.id != 0 && !d.renumbered.contains(l.id)) d.renumbered.insert(l.id, no);
            l.id = no;
        }
    }
    if (!d.settlements.empty()) {
        d.SuSelectNO =
            header(false, d.settlementDetail(), d.settlementTotal(), d.su_gerae, d.suMemo);
        db::Query q;
        statement(
            q,
            QStringLiteral(
                "insert into sugum (su_date, su_cu_no, su_da_no, su_won, su_gbcode_first, "
                "su_gmcode, "
                "su_bo_no, su_bocode, su_boname, su_dno, su_maech, su_cucode, su_cunick, "
                "su_dacode, "
                "su_daname) values (:date, :cu_no, :da_no, :won, :gbcode_first, :gmcode, :bo_no, "
                ":bocode, :boname, :dno, :maech, :cucode, :cunick, :dacode, :daname)"));
        for (const SettlementRow& s : d.settlements) {
            bindCopies(q, d.SuSelectNO);
            q.bind(QStringLiteral("won"), s.sum.toDouble());
            q.bind(QStringLiteral("gbcode_first"), d.su_gerae);
            q.bind(QStringLiteral("gmcode"), gmcode(d.su_gerae));
            q.bind(QStringLiteral("bo_no"), s.bono);
            q.bind(QStringLiteral("bocode"), ansiCut(s.bookscode, 20));
            q.bind(QStringLiteral("boname"), ansiCut(s.books, 30));
            q.execSql();
        }
    }
    if (!d.discounts.empty()) {
        d.HaSelectNO = header(false, d.discountDetail(), d.discountTotal(), d.hal_gerae, d.haMemo);
        db::Query q;
        statement(
            q, QStringLiteral(
                   "insert into sugum (su_date, su_cu_no, su_da_no, su_won, su_gbcode_first, "
                   "su_gbcode_last, su_gmcode, su_dno, su_maech, su_cucode, su_cunick, su_dacode, "
                   "su_daname) values (:date, :cu_no, :da_no, :won, :gbcode_first, :gbcode_last, "
                   ":gmcode, :dno, :maech, :cucode, :cunick, :dacode, :daname)"));
        for (const DiscountRow& s : d.discounts) {
            bindCopies(q, d.HaSelectNO);
            q.bind(QStringLiteral("won"), s.sum.toDouble());
            q.bind(QStringLiteral("gbcode_first"), d.hal_gerae);
            q.bind(QStringLiteral("gbcode_last"), s.code);
            q.bind(QStringLiteral("gmcode"), gmcode(d.hal_gerae));
            q.execSql();
        }
    }
    if (!carried.empty()) {
        deal::putCover(*dm_, carried, d.renumbered, d.MaSelectNO, d.HaSelectNO,
                       d.tax ? QString() : d.freeCarried);
        coverNotice = editNotice(tr, d, before, carried, fresh);
        // The mark follows the tie: kept while an invoice covers a line; where none does any
        // more, what the clerk ticked, and otherwise cleared with the last link.
        const bool wanted = d.tax;
        d.tax = deal::markFromCover(*dm_, d.MaSelectNO,
                                    carried.goods.isEmpty() ? wanted : d.TaxCheckEdit && wanted);
        if (d.tax && !wanted && d.TaxCheckEdit) {
            const QString kept = markKeptNotice(tr, d.MaSelectNO);
            coverNotice =
                coverNotice.isEmpty() ? kept : kept + QStringLiteral("\n\n") + coverNotice;
        }
    }
    markSource(d);
}

QString conversionState(int lines, int taken) {
    if (taken == 0) return QStringLiteral("N");
    return taken == lines ? QStringLiteral("Y") : QStringLiteral("M");
}

// The estimate or purchase order the lines came from: each taken line marked with the deal
// date, then the whole document's state from its lines: "N" none taken, "Y" all, else "M".
void DealStore::markSource(const DealDraft& d) {
    const bool estimate = d.click == u"mae_new";
    if (!estimate && d.click != u"bal_new") return;
    db::Transaction& tr = *dm_->Work_Transaction1;
    const QString mark = estimate ? QStringLiteral(
                                        "update es_detail set ed_state = :state, "
                                        "ed_nab_date = :nab_date where ed_no = :no")
                                  : QStringLiteral(
                                        "update ba_detail set bad_state = :state, "
                                        "bad_nab_date = :nab_date where bad_no = :no");
    for (const GoodsLine& l : d.goods)
        if (l.edno != 0)
            db::exec(tr, mark,
                     {{QStringLiteral("state"), QStringLiteral("Y")},
                      {QStringLiteral("nab_date"), d.date},
                      {QStringLiteral("no"), l.edno}});
    const QString states =
        estimate ? QStringLiteral("select ed_state from es_detail where ed_dno = :dno")
                 : QStringLiteral("select bad_state from ba_detail where bad_dno = :dno");
    int n = 0, y = 0;
    for (const db::Row& r : db::rows(tr, states, {{QStringLiteral("dno"), d.SelectNO}})) {
        ++n;
        if (r.field(0).asString().trimmed() == u"Y") ++y;
    }
    const QString state = conversionState(n, y);
    db::exec(tr,
             estimate ? QStringLiteral("update estimate set es_state = :state where es_no = :no")
                      : QStringLiteral("update balju set ba_state = :state where ba_no = :no"),
             {{QStringLiteral("state"), state}, {QStringLiteral("no"), d.SelectNO}});
}

QString DealStore::stampNow(int cs_no) {
    return stampOf(*dm_->List_Transaction1, cs_no).value_or(QString());
}

QStringList DealStore::coveringInvoices(int cs_no) {
    return deal::coveringInvoices(*dm_->List_Transaction1, cs_no);
}

DeleteOutcome DealStore::deleteHeader(int cs_no, const QString& stamp,
                                      const std::optional<QStringList>& shownInvoices) {
    Tdbmdl_f& dm = *dm_;
    DeleteOutcome out;
    if (cs_no <= 0) return out;
    dm.retryingWrite([&] {
        out = DeleteOutcome();
        db::Transaction& tr = *dm.Work_Transaction1;
        const db::Params no{{QStringLiteral("no"), cs_no}};
        // The delete moves the balances of the header's customer, its lines' products and its
        // rows' books: they are locked first, in the order of every save.
        Tdbmdl_f::BalanceRows moved;
        addMovedBy(tr, {cs_no}, moved);
        dm.lockBalanceRows(moved);
        // Only the deal as it was shown: one another user changed meanwhile would go with his
        // change.
        data::claimForDelete(dm, deal::headerTables(), cs_no, stamp, QStringLiteral("거래"));
        const auto header =
            db::firstRow(tr,
                         QStringLiteral("select cs_no, cs_date, cs_gbcode_first, cs_memo, cs_maech "
                                        "from maechul_sum where cs_no = :no"),
                         no);
        if (!header) return;
        // The clerk agreed to delete a deal as the question named its invoices: one issued or
        // deleted since is his to see first.
        if (shownInvoices && deal::coveringInvoices(tr, cs_no) != *shownInvoices)
            throw std::runtime_error(
                QStringLiteral("묻는 사이에 이 거래의 계산서가 바뀌어 삭제하지 않았습니다. 다시 "
                               "조회하여 삭제하십시오.")
                    .toStdString());
        dealnotice::dealsChanged(dm);
        // The invoices stand without these goods, as the clerk was told; their ties go with
        // the deal.
        deal::dropCover(tr, {cs_no});
        const QString key = header->text("cs_maech").trimmed();
        qint64 members = 0;
        if (!key.isEmpty())
            members = db::scalar<qint64>(tr,
                                         QStringLiteral("select count(*) from maechul_sum "
                                                        "where cs_maech = :maech"),
                                         {{QStringLiteral("maech"), key}})
                          .value_or(0);
        out.deleted =
            db::exec(tr, QStringLiteral("delete from maechul_sum where cs_no = :no"), no) > 0;
        if (key.isEmpty() || members != 2) return;
        const db::Params keys{{QStringLiteral("out_maech"), QString()},
                              {QStringLiteral("in_maech"), key}};
        db::exec(tr,
                 QStringLiteral("update maechul_sum set cs_maech = :out_maech "
                                "where cs_maech = :in_maech"),
                 keys);
        db::exec(tr,
                 QStringLiteral("update maechul set ch_maech = :out_maech "
                                "where ch_maech = :in_maech"),
                 keys);
        db::exec(tr,
                 QStringLiteral("update sugum set su_maech = :out_maech "
                                "where su_maech = :in_maech"),
                 keys);
        out.dissolved = true;
    });
    return out;
}

}  // namespace deals

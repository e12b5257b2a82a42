/*
 * Reads, saves and deletes stock adjustments in product_edit. A save first settles an earlier one
 * in doubt, then checks the date and the texts, gathers the products to lock, and runs the deletes
 * and inserts in a single write. The keys that write brings back drive the look-up when the commit
 * reply is lost. Reads run in the transaction the caller passes, while changes run in
 * Work_Transaction1. The stamp read with each listed row is what the delete later hands back to
 * claim it.
 */
#include "books/Adjustments.h"

#include <QDate>

#include "common/data/AsLoaded.h"
#include "common/data/CommitOutcome.h"
#include "common/data/NamedRows.h"
#include "common/data/dbmdl.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/text/CodePage.h"
#include "platform/text/Particle.h"

namespace books {

// The base class gets the text as UTF-8 for what(); the QString is kept beside it so message()
// needs no conversion back.
AdjustmentRefused::AdjustmentRefused(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message) {}

// The left join keeps products that have no group.
std::vector<AdjustmentProduct> adjustmentProducts(db::Transaction& tr, const QString& order) {
    QString sql = QStringLiteral(
        "select p.pr_no, p.pr_code, p.pr_pummyung, p.pr_gukuk, p.pr_danwi, p.pr_nowsu,\n"
        "       pb.pb_code, pb.pb_name\n"
        "from product p left join pr_bunryu pb on (p.pr_pb_no = pb.pb_no)");
    // A setting that matches neither name adds no order by, so the rows come in whatever order the
    // database reads them.
    if (order.trimmed() == u"코드순") sql += QStringLiteral("\norder by p.pr_code");
    if (order.trimmed() == u"제품순") sql += QStringLiteral("\norder by p.pr_pummyung, p.pr_gukuk");
    const db::Rows all = db::rows(tr, sql);
    std::vector<AdjustmentProduct> out;
    out.reserve(all.size());
    // Fields are taken by position, so the select list and the members of AdjustmentProduct must
    // change together.
    for (const db::Row& r : all)
        out.push_back({r.field(0).asInt64(), r.field(1).asString(), r.field(2).asString(),
                       r.field(3).asString(), r.field(4).asString(), r.field(5).asFloat(),
                       r.field(6).asString(), r.field(7).asString()});
    return out;
}

namespace {

// The keys of the rows inserted, read back from their inserts: a save whose commit reply was
// lost is looked up by the last. The rows of replacing go first.
std::vector<qint64> insertAdjustments(Tdbmdl_f& dm, const data::NamedRows& named,
                                      const QString& date, const std::vector<AdjustmentEntry>& rows,
                                      const std::vector<qint64>& replacing) {
    // The locks come before any change, so a product that is gone stops the save while
    // product_edit is still untouched.
    data::lockNamedRows(dm, named);
    // Each key must delete exactly one row. A count of 0 means the adjustment is already gone, and
    // the throw abandons the whole write, including the deletes done before it.
    for (qint64 no : replacing)
        if (db::exec(*dm.Work_Transaction1,
                     QStringLiteral("delete from product_edit where pe_no = :no"),
                     {{QStringLiteral("no"), no}}) != 1)
            throw AdjustmentRefused(
                data::staleMessage(QStringLiteral("재고조정 내역")) +
                QStringLiteral("\n입력하신 내용은 저장하지 않았고 화면에 그대로 있습니다."));
    // One query serves all entries: the statement is set once, and each pass only binds new values
    // and runs it.
    db::Query q;
    q.database = dm.Work_Transaction1->database();
    q.transaction = dm.Work_Transaction1;
    q.setSql(QStringLiteral(
        "insert into product_edit\n"
        "(pe_date, pe_pr_no, pe_pr_code, pe_pr_pummyung, pe_pr_gukuk, pe_pr_danwi, pe_su, "
        "pe_memo)\n"
        "values\n"
        "(:date, :pr_no, :code, :pummyung, :gukuk, :danwi, :su, :memo)\n"
        "returning pe_no"));
    std::vector<qint64> keys;
    for (const AdjustmentEntry& e : rows) {
        q.bind(QStringLiteral("date"), date);
        q.bind(QStringLiteral("pr_no"), e.pr_no);
        // The limits count bytes, not characters: 20 bytes hold 20 Latin letters but only 10
        // Hangul syllables.
        q.bind(QStringLiteral("code"), text::ansiCut(e.pr_code, kAdjCodeBytes));
        q.bind(QStringLiteral("pummyung"), text::ansiCut(e.pr_pummyung, kAdjNameBytes));
        q.bind(QStringLiteral("gukuk"), text::ansiCut(e.pr_gukuk, kAdjGukukBytes));
        q.bind(QStringLiteral("danwi"), text::ansiCut(e.pr_danwi, kAdjDanwiBytes));
        q.bind(QStringLiteral("su"), e.su);
        q.bind(QStringLiteral("memo"), text::ansiCut(e.memo, kAdjMemoBytes));
        q.execSql();
        // The returned pe_no has to be taken before the next run replaces it. Keys keep the order
        // of rows, which is why the caller can use the last one.
        keys.push_back(q.field(0).asInt64());
    }
    return keys;
}

}  // namespace

QString saveAdjustments(Tdbmdl_f* dm, const QString& date, const std::vector<AdjustmentEntry>& rows,
                        data::InDoubt<std::vector<qint64>>* doubt,
                        const std::vector<qint64>& replacing) {
    // A save whose commit reply was lost is looked up before anything is written.
    if (data::storedBefore(*dm, doubt)) return data::savedAfterLostReply();
    // The date must survive a round trip: 2024-02-30 does not parse, and a text that parses but is
    // written differently from yyyy-MM-dd fails the comparison.
    const QDate d = QDate::fromString(date, QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid() || d.toString(QStringLiteral("yyyy-MM-dd")) != date)
        throw AdjustmentRefused(QStringLiteral("조정일자를 바르게 입력하십시오."));
    // The full texts are checked before insertAdjustments cuts them, so an unencodable character
    // beyond the byte limit also refuses the save.
    for (const AdjustmentEntry& e : rows)
        for (const QString* t : {&e.memo, &e.pr_code, &e.pr_pummyung, &e.pr_gukuk, &e.pr_danwi})
            if (const QString c = text::firstUnencodable(*t); !c.isEmpty())
                throw AdjustmentRefused(
                    QStringLiteral("[%1] 품목의 적요에 저장할 수 없는 문자 %2 있습니다.")
                        .arg(e.pr_pummyung,
                             text::withParticle(u'\'' + c + u'\'', text::Particle::Subject)));
    // The products adjusted, locked in the order of every save that moves stock: one another
    // user deleted refuses the whole entry, which stays on screen.
    data::NamedRows named;
    for (const AdjustmentEntry& e : rows)
        named.add(data::Master::Product, int(e.pr_no), e.pr_pummyung);
    // Declared ahead of lostReply because its lambdas hold keys by reference and must see what the
    // write put there.
    std::vector<qint64> keys;
    // Stored when the last row it inserted is there; an entry emptied of rows, when the rows it
    // replaced are gone.
    const data::LostReplyLookUp lostReply(
        *dm,
        [&]() -> data::LandedCheck {
            // One key is enough because the rows commit together: with keys 11, 12 and 13, finding
            // 13 proves all three.
            if (!keys.empty())
                return data::rowStored(QStringLiteral("product_edit"), QStringLiteral("pe_no"),
                                       keys.back());
            // With nothing inserted and nothing replaced there is no row to look for, so the save
            // counts as stored.
            if (replacing.empty()) return [](db::Transaction&) { return true; };
            // With deletes only, the test is turned round: replacing 7 and 8 counts as stored once
            // 7 is no longer there.
            const data::LandedCheck there = data::rowStored(
                QStringLiteral("product_edit"), QStringLiteral("pe_no"), replacing.front());
            return [there](db::Transaction& tr) { return !there(tr); };
        },
        [&](data::HeldSave check) {
            // Without a doubt object the pending check is dropped, and a later save has nothing to
            // look up.
            if (doubt) doubt->hold(std::move(check), keys);
        });
    try {
        // insertAdjustments starts a new vector on each call, so a repeated run leaves only its
        // own keys here.
        dm->retryingWrite([&] { keys = insertAdjustments(*dm, named, date, rows, replacing); });
    } catch (const data::MissingMaster& e) {
        // A missing product becomes the same exception as the other refusals, so the caller shows
        // them all one way; other errors pass through.
        throw AdjustmentRefused(e.message());
    }
    return lostReply.landed() ? data::savedAfterLostReply() : QString();
}

// Both dates are included, and a start after the end gives no rows. The product texts are the
// copies stored with the adjustment, so they survive a later rename or delete of the product,
// while the group is looked up afresh.
std::vector<AdjustmentRow> adjustmentRows(db::Transaction& tr, const QString& start,
                                          const QString& end) {
    std::vector<AdjustmentRow> out;
    for (const db::Row& r :
         db::rows(tr,
                  QStringLiteral(
                      "select pe.pe_no, pe.pe_date, pe.pe_pr_no, pe.pe_pr_code, pe.pe_pr_pummyung, "
                      "pe.pe_pr_gukuk, pe.pe_pr_danwi,\n"
                      "       pe.pe_su, pe.pe_memo,\n"
                      "       pb.pb_code, pb.pb_name, '1:' || pe.rdb$record_version as stamp\n"
                      "from product_edit pe left join product p on(pe.pe_pr_no = p.pr_no)\n"
                      "                     left join pr_bunryu pb on(p.pr_pb_no = pb.pb_no)\n"
                      "where pe_date between :startdate and :enddate\n"
                      "order by pe.pe_date, pe.pe_no"),
                  {{QStringLiteral("startdate"), start}, {QStringLiteral("enddate"), end}}))
        out.push_back({r.integer("pe_no"), r.text("pe_date"), r.integer("pe_pr_no"),
                       r.text("pe_pr_code"), r.text("pe_pr_pummyung"), r.text("pe_pr_gukuk"),
                       r.text("pe_pr_danwi"), r.number("pe_su"), r.text("pe_memo"),
                       r.text("pb_code"), r.text("pb_name"), r.text("stamp")});
    return out;
}

// The claim must come before the delete in the same write: it throws when the row no longer
// matches the stamp, so the delete is not reached.
int deleteAdjustment(Tdbmdl_f* dm, qint64 peNo, const QString& stamp) {
    int n = 0;
    dm->write([&] {
        data::claimForDelete(
            *dm, data::DocumentRows{QStringLiteral("product_edit"), QStringLiteral("pe_no")},
            int(peNo), stamp, QStringLiteral("재고조정"));
        n = int(db::exec(*dm->Work_Transaction1,
                         QStringLiteral("delete from product_edit\nwhere pe_no = :no"),
                         {{QStringLiteral("no"), peNo}}));
    });
    return n;
}

// The result may be longer than kAdjMemoBytes; the cut happens only on saving.
QString memoWith(const QString& memo, const QString& text) {
    return memo.isEmpty() ? text : memo + QStringLiteral(", ") + text;
}

}  // namespace books

/*
 * Stores and loads cash book entries, each a set of sugum rows that share one key. store() checks
 * the lines, locks the books and items they name, replaces the rows of the old key and inserts
 * what rowsOf() builds under a newly drawn key. load() goes the other way and keeps only the rows
 * of the working book, so a transfer written as two rows comes back as one line. The stamp that
 * load() returns has to be handed back to store(), which uses it to detect that the entry changed
 * in between.
 */
#include "books/CashEntry.h"

#include "books/BookStore.h"
#include "common/data/AsLoaded.h"
#include "common/data/CommitOutcome.h"
#include "common/data/NamedRows.h"
#include "common/data/dbmdl.h"
#include "platform/db/Rows.h"
#include "platform/text/CodePage.h"

namespace books {

namespace {

// An entry is the sugum rows that share its key.
const data::DocumentRows& entryRows() {
    static const data::DocumentRows t{QStringLiteral("sugum"), QStringLiteral("su_skey")};
    return t;
}

}  // namespace

QString directionLetter(Direction d) {
    return d == Direction::Income ? QStringLiteral("I") : QStringLiteral("J");
}

// An item line gives one row and a transfer line two, one in each book. An expense of 500 moved
// from book 1 to book 2 gives an L row in book 1 and a K row in book 2, each naming the other as
// its related book.
std::vector<EntryRow> rowsOf(Direction d, const QString& date, const WorkingBook& book,
                             const std::vector<EntryLine>& lines, int skey) {
    const bool income = d == Direction::Income;
    // Codes and names are cut to the column sizes before they are copied into the rows.
    const QString code = text::ansiCut(book.code, kCodeBytes),
                  name = text::ansiCut(book.name, kNameBytes);
    std::vector<EntryRow> out;
    for (const EntryLine& l : lines) {
        EntryRow r;
        r.date = date;
        r.won = l.won;
        r.jukyo = text::ansiCut(l.jukyo, 100);
        r.bo_no = book.no;
        r.bocode = code;
        r.boname = name;
        r.skey = skey;
        // Both rows of a transfer carry the working book here. load() and the cash book list
        // compare it with su_bo_no to tell the side that was entered from its counterpart.
        r.write_no = book.no;
        if (l.kind == LineKind::Item) {
            r.kind = directionLetter(d);
            r.gmcode = l.acbono;
            out.push_back(r);
            continue;
        }
        const QString lcode = text::ansiCut(l.bocode, kCodeBytes),
                      lname = text::ansiCut(l.link, kNameBytes);
        r.kind = income ? QStringLiteral("K") : QStringLiteral("L");
        r.lbo_no = l.acbono;
        r.lbocode = lcode;
        r.lboname = lname;
        r.lbotype = typeCode(l.account);
        out.push_back(r);
        // The copy keeps the date, amount, text, key and write_no, so just the kind and the two
        // books are swapped. A new field that differs between the sides has to be set here too.
        EntryRow other = r;
        other.kind = income ? QStringLiteral("L") : QStringLiteral("K");
        other.bo_no = l.acbono;
        other.bocode = lcode;
        other.boname = lname;
        other.lbo_no = book.no;
        other.lbocode = code;
        other.lboname = name;
        other.lbotype = typeCode(book.typeName);
        out.push_back(other);
    }
    return out;
}

// The order matters: a missing choice is reported first, then item lines pass, and only transfers
// reach the last two tests. Nothing means the line is accepted.
std::optional<QString> lineRefusal(Direction d, int workingBook, const EntryLine& line) {
    // A typed word that names no chosen item or book is refused here, on the line, where it was
    // typed, and not first when the whole entry is stored.
    if (line.acbono == 0)
        return line.kind == LineKind::Item
                   ? QStringLiteral("항목이 선택되지 않았습니다. 항목을 선택하십시오.")
                   : QStringLiteral("관련장부가 선택되지 않았습니다. 관련장부를 선택하십시오.");
    if (line.kind != LineKind::Transfer) return std::nullopt;
    if (line.acbono == workingBook)
        return QStringLiteral(
            "작업장부와 관련장부가 같습니다. 서로 다른 장부를 선택하여 금전이동을 진행하시오.");
    if (d == Direction::Income)
        return QStringLiteral(
            "[수입]에서는 금전 이동이 되지 않습니다.\n금전출납장의 [지출]을 선택하여 작업을 "
            "진행하십시오.");
    return std::nullopt;
}

std::optional<QString> entryRefusal(const std::vector<EntryLine>& lines) {
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].acbono != 0) continue;
        return lines[i].kind == LineKind::Item
                   ? QStringLiteral("%1번째 줄에 항목이 선택되지 않았습니다. 항목을 선택하십시오.")
                         .arg(i + 1)
                   : QStringLiteral(
                         "%1번째 줄에 관련장부가 선택되지 않았습니다. 관련장부를 선택하십시오.")
                         .arg(i + 1);
    }
    return std::nullopt;
}

// Returns the key the entry now has, or 0 when it was stored with no lines. An oldKey of 0 means a
// new entry; any other key is replaced, so the caller must keep the returned key for the next
// save.
int CashEntryStore::store(int oldKey, Direction d, const QString& date, const WorkingBook& book,
                          const std::vector<EntryLine>& lines, const QString& loadedStamp,
                          data::InDoubt<int>* doubt, QString* notice) const {
    // A store whose commit reply was lost is looked up before anything is written.
    if (const std::optional<int> stored = data::storedBefore(*dm_, doubt)) {
        if (notice) *notice = data::savedAfterLostReply();
        return *stored;
    }
    if (const auto refusal = entryRefusal(lines)) throw EntryError(*refusal);
    for (const EntryLine& l : lines)
        for (const QString* s : {&l.jukyo, &l.account, &l.link, &l.bocode}) {
            // Text that cannot be encoded is refused before the write begins, so nothing has been
            // deleted or inserted by then.
            const QString bad = text::firstUnencodable(*s);
            if (!bad.isEmpty()) throw text::UnencodableText(bad);
        }
    // The books and items the entry names, locked in the order of every save: one another
    // user deleted refuses the entry, which stays on screen.
    data::NamedRows named;
    // An entry being emptied names no book, so its rows can be removed without locking one.
    if (!lines.empty()) named.add(data::Master::Book, book.no, book.name);
    for (const EntryLine& l : lines)
        named.add(l.kind == LineKind::Item ? data::Master::CashItem : data::Master::Book, l.acbono,
                  l.kind == LineKind::Item ? l.account : l.link);
    int key = 0;
    // A store whose commit reply was lost is stored when the rows of its key are there (the key
    // is drawn before the insert), or, for an entry emptied, when the old key's rows are gone.
    const data::LostReplyLookUp lostReply(
        *dm_,
        [&]() -> data::LandedCheck {
            // The outer lambda reads key when it is called and so sees the latest attempt's key,
            // while the inner one copies both keys, because a held check can be used after this
            // call has returned.
            return [key, oldKey](db::Transaction& tr) {
                auto there = [&](int k) {
                    return db::firstRow(
                               tr, QStringLiteral("select su_no from sugum where su_skey = :k"),
                               {{QStringLiteral("k"), k}})
                        .has_value();
                };
                return key != 0 ? there(key) : !there(oldKey);
            };
        },
        [&](data::HeldSave check) {
            if (doubt) doubt->hold(std::move(check), key);
        });
    try {
        dm_->retryingWrite([&] {
            // The block may run more than once. Without the reset, a key drawn by a failed attempt
            // could remain.
            key = 0;
            db::Transaction& tr = *dm_->Work_Transaction1;
            // Locks come before the claim and the delete, so a refusal over a deleted book or item
            // leaves the old rows in place.
            data::lockNamedRows(*dm_, named);
            if (oldKey != 0) {
                // Only the rows as loaded are replaced: another clerk's save of the same entry
                // meanwhile gave them another key, and the entry would be stored twice.
                data::claimAsLoaded(*dm_, entryRows(), oldKey, loadedStamp);
                db::exec(tr, QStringLiteral("delete from sugum where su_skey = :suskey"),
                         {{QStringLiteral("suskey"), oldKey}});
            }
            // The old rows are already deleted here, so an emptied entry ends with key still 0,
            // which the look-up above reads as "check that the old key is gone".
            if (lines.empty()) return;
            // Firebird generators are not rolled back with a transaction, so each attempt draws a
            // fresh key, and a failed one merely leaves a gap in the numbers.
            key = db::scalar<int>(
                      tr, QStringLiteral("select gen_id(ge_sugum_skey, 1) from rdb$database"))
                      .value_or(0);
            const QString sql = QStringLiteral(
                "insert into sugum (su_date, su_won, su_gbcode_first, su_jukyo, su_gmcode, "
                "su_bo_no, "
                "su_bocode, "
                "su_boname, su_lbo_no, su_lbocode, su_lboname, su_lbotype, su_skey, su_write_no) "
                "values (:date, :won, "
                ":gbcode_first, :jukyo, :gmcode, :bo_no, :bocode, :boname, :lbo_no, :lbocode, "
                ":lboname, :lbotype, "
                ":skey, :write_no)");
            for (const EntryRow& r : rowsOf(d, date, book, lines, key)) {
                db::exec(
                    tr, sql,
                    {{QStringLiteral("date"), r.date},
                     {QStringLiteral("won"), r.won.toDouble()},
                     {QStringLiteral("gbcode_first"), r.kind},
                     {QStringLiteral("jukyo"), r.jukyo},
                     {QStringLiteral("gmcode"), r.gmcode},
                     {QStringLiteral("bo_no"), r.bo_no},
                     {QStringLiteral("bocode"), r.bocode},
                     {QStringLiteral("boname"), r.boname},
                     {QStringLiteral("lbo_no"), r.lbo_no},
                     {QStringLiteral("lbocode"), r.lbocode},
                     {QStringLiteral("lboname"), r.lboname},
                     {QStringLiteral("lbotype"), r.lbotype ? QVariant(*r.lbotype) : QVariant()},
                     {QStringLiteral("skey"), r.skey},
                     {QStringLiteral("write_no"), r.write_no}});
            }
        });
    } catch (const data::StaleDocument&) {
        // Only a stale entry is turned into a message for the user here; other exceptions pass
        // through to the caller.
        throw EntryError(
            data::staleMessage(QStringLiteral("금전출납 내역")) +
            QStringLiteral("\n입력하신 내용은 저장하지 않았고 화면에 그대로 있습니다."));
    }
    if (lostReply.landed() && notice) *notice = data::savedAfterLostReply();
    return key;
}

// Rebuilds the lines as they were entered; a key without rows gives nothing.
std::optional<LoadedEntry> CashEntryStore::load(int skey) const {
    // The stamp is read before the rows: a change committed in between makes the save refuse
    // the entry rather than replace rows newer than their stamp.
    const QString stamp = data::stampOf(*dm_->List_Transaction1, entryRows(), skey);
    // The left join keeps a line even if its item is no longer in acount. Adding 0 to su_no keeps
    // Firebird from using an index on it for the sort, and the lines still come in the order they
    // were inserted.
    const auto rs = db::rows(
        *dm_->List_Transaction1,
        QStringLiteral("select s.su_date, s.su_gbcode_first, s.su_gmcode, s.su_won, s.su_jukyo, "
                       "s.su_bo_no, s.su_lbo_no, s.su_lbocode, s.su_lboname, s.su_lbotype, "
                       "s.su_write_no, a.ac_gwamok from sugum s left join acount a on "
                       "(a.ac_no = s.su_gmcode) where s.su_skey = :skey order by s.su_no + 0"),
        {{QStringLiteral("skey"), skey}});
    if (rs.empty()) return std::nullopt;
    LoadedEntry e;
    e.stamp = stamp;
    e.date = rs[0].text("su_date");
    for (const db::Row& r : rs) {
        // Skips the counterpart that rowsOf() adds in the other book. Loading it as well would
        // double the transfer at the next save.
        const bool working = r.integer("su_write_no") == r.integer("su_bo_no");
        if (!working) continue;
        const QString kind = r.text("su_gbcode_first").trimmed();
        // Set again for each working row, which gives one result because rowsOf() writes a whole
        // entry in a single direction.
        e.direction = (kind == u"I" || kind == u"K") ? Direction::Income : Direction::Expense;
        EntryLine l;
        l.won = money::Won::fromDouble(r.number("su_won"));
        l.jukyo = r.text("su_jukyo");
        // A related book number marks a transfer; rowsOf() fills it for transfers only.
        if (r.integer("su_lbo_no") != 0) {
            l.kind = LineKind::Transfer;
            l.account = typeName(r.text("su_lbotype"));
            l.link = r.text("su_lboname").trimmed();
            l.acbono = int(r.integer("su_lbo_no"));
            l.bocode = r.text("su_lbocode").trimmed();
        } else {
            l.kind = LineKind::Item;
            l.account = r.text("ac_gwamok").trimmed();
            l.acbono = int(r.integer("su_gmcode"));
        }
        e.lines.push_back(std::move(l));
    }
    return e;
}

}  // namespace books

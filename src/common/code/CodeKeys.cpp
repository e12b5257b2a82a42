/*
 * Finds out from the database's system tables which master tables have an active unique index on
 * their code, builds the ones it can, and gives saves a lock to queue on where there is none. The
 * table in keys() drives all of it, and stateOf is the one test of whether a key counts as
 * present, so the save path and applyKeys agree on it.
 */
#include "common/code/CodeKeys.h"

#include "platform/db/DbError.h"
#include "platform/db/ReadQuery.h"
#include "platform/db/Rows.h"
#include "platform/db/Script.h"

namespace codekeys {

const std::vector<Key>& keys() {
    static const std::vector<Key> all{
        {"customer", "cu_code", "CUSTOMER_CODE_KEY"},   {"product", "pr_code", "PRODUCT_CODE_KEY"},
        {"pr_bunryu", "pb_code", "PR_BUNRYU_CODE_KEY"}, {"damdang", "da_code", "DAMDANG_CODE_KEY"},
        {"acount", "ac_code", "ACOUNT_CODE_KEY"},       {"books", "bo_code", "BOOKS_CODE_KEY"},
    };
    return all;
}

// The pointer stays valid for the whole run, as it points into the static list in keys().
const Key* keyOf(const QString& table) {
    for (const Key& k : keys())
        if (table.compare(QLatin1String(k.table), Qt::CaseInsensitive) == 0) return &k;
    return nullptr;
}

namespace {

// The system tables hold unquoted names in upper case, which is why the index names in keys() are
// written that way.
const QString kKeySql = QStringLiteral(
    "select rdb$unique_flag, rdb$index_inactive from rdb$indices where rdb$index_name = :name");

// Whether an index of the key's name exists, and whether it is the active unique key.
struct IndexState {
    bool exists = false, activeUnique = false;
};

IndexState stateOf(db::Transaction& tr, const Key& key) {
    IndexState s;
    if (const auto r =
            db::firstRow(tr, kKeySql, {{QStringLiteral("name"), QLatin1String(key.index)}})) {
        s.exists = true;
        s.activeUnique =
            r->integer("rdb$unique_flag") == 1 && r->integer("rdb$index_inactive") == 0;
    }
    return s;
}

// For applyKeys, which has a database but no transaction to read on.
IndexState stateOf(db::Database& database, const Key& key) {
    db::ReadQuery read(&database);
    return stateOf(read.tr, key);
}

// Null codes are left out because a unique index accepts several of them; they do not stand in the
// way of a key.
QStringList duplicates(db::Database& database, const Key& key) {
    db::ReadQuery read(&database);
    QStringList out;
    for (const db::Row& r :
         db::rows(read.tr, QStringLiteral("select %1 from %2 where %1 is not null group by %1 "
                                          "having count(*) > 1 order by %1")
                               .arg(QLatin1String(key.column), QLatin1String(key.table))))
        out << r.text(key.column);
    return out;
}

}  // namespace

bool hasKey(db::Transaction& tr, const Key& key) {
    return stateOf(tr, key).activeUnique;
}

void serialiseCheck(db::Transaction& work, const QString& table) {
    const Key* key = keyOf(table);
    // With the key in place no lock is taken, so saves of that table do not wait for each other
    // here.
    if (!key || hasKey(work, *key)) return;
    // Every delivered file has exactly one settings row, which the program only ever updates.
    db::exec(work, QStringLiteral("update myinfo set my_money = my_money"));
}

// Uses the same grouping as duplicates() but stops at the first code held twice, since only a yes
// or no is needed.
bool keyCanBeMade(db::Transaction& tr, const Key& key) {
    if (stateOf(tr, key).activeUnique) return false;
    return !db::firstRow(tr, QStringLiteral("select first 1 %1 from %2 where %1 is not null group "
                                            "by %1 having count(*) > 1")
                                 .arg(QLatin1String(key.column), QLatin1String(key.table)));
}

// Each table ends in one of three ways: key already active and skipped, index created, or added to
// the result with its codes. A duplicate in one table does not keep the later tables from getting
// their keys.
std::vector<Unkeyed> applyKeys(db::Database& database) {
    std::vector<Unkeyed> left;
    for (const Key& key : keys()) {
        const IndexState s = stateOf(database, key);
        if (s.activeUnique) continue;
        QStringList codes = duplicates(database, key);
        if (codes.isEmpty()) {
            // An index of that name that is not the active unique key (made inactive, or made
            // plain by hand) is made anew.
            QString script;
            // The drop has to come before the create, as an index name can exist only once in the
            // database.
            if (s.exists) script = QStringLiteral("DROP INDEX %1;\n").arg(QLatin1String(key.index));
            script += QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3);\n")
                          .arg(QLatin1String(key.index), QLatin1String(key.table),
                               QLatin1String(key.column));
            try {
                db::runScript(database, script);
                // Skips the push_back below, which is reached only by tables left without a key.
                continue;
            } catch (const db::DbError& e) {
                // Another user stored a duplicate since it was looked for.
                if (e.kind() != db::DbError::Kind::UniqueViolation) throw;
                // The first list was empty, so the codes are read again to name the ones that
                // stopped the index.
                codes = duplicates(database, key);
            }
        }
        left.push_back({QString::fromLatin1(key.table), codes});
    }
    return left;
}

}  // namespace codekeys

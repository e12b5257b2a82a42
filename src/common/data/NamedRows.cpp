/*
 * Locks the master records that a save or delete depends on, and refuses a save that names a
 * missing one. The caller gathers numbers and names in a NamedRows; inside its write, the locking
 * functions then take the row locks on Work_Transaction1, by kind and then by ascending number.
 * When a named row is not found, the stored rows that refer to it decide whether MissingMaster
 * calls it deleted or unregistered, or whether a master record's save goes on.
 */
#include "common/data/NamedRows.h"

#include <QStringList>
#include <iterator>
#include <set>
#include <vector>

#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/text/Particle.h"

namespace data {

namespace {

struct MasterKey {
    const char* table;
    const char* key;
};

// In the order of the locks: the enumeration's order.
constexpr MasterKey kKeys[] = {
    {"customer", "cu_no"}, {"product", "pr_no"}, {"books", "bo_no"},
    {"damdang", "da_no"},  {"acount", "ac_no"},  {"pr_bunryu", "pb_no"},
};
// This checks only the count: kKeys is indexed by the enumeration's value, so two swapped entries
// would compile and lock the wrong tables.
static_assert(std::size(kKeys) == kMasterKinds);

// The columns of stored rows that name a record of each kind (table, column).
struct Naming {
    const char* table;
    const char* column;
};
const std::vector<Naming>& namingOf(Master kind) {
    // Indexed by kind, as kKeys is. Each kind needs at least one entry, since stillNamed would
    // otherwise end its statement at a bare where.
    static const std::vector<Naming> naming[kMasterKinds] = {
        {{"maechul_sum", "cs_cu_no"},
         {"maechul", "ch_cu_no"},
         {"sugum", "su_cu_no"},
         {"estimate", "es_cu_no"},
         {"balju", "ba_cu_no"}},
        {{"maechul", "ch_pr_no"},
         {"es_detail", "ed_pr_no"},
         {"ba_detail", "bad_pr_no"},
         {"product_edit", "pe_pr_no"}},
        {{"sugum", "su_bo_no"}, {"sugum", "su_lbo_no"}, {"customer", "cu_bo_no"}},
        {{"maechul_sum", "cs_da_no"},
         {"maechul", "ch_da_no"},
         {"sugum", "su_da_no"},
         {"estimate", "es_da_no"},
         {"balju", "ba_da_no"},
         {"customer", "cu_da_no"}},
        {{"sugum", "su_gmcode"}},
        {{"product", "pr_pb_no"}},
    };
    return naming[int(kind)];
}

// Whether stored rows still name record `no`: a record deleted by this program has none.
bool stillNamed(Tdbmdl_f& dm, Master kind, int no) {
    QStringList parts;
    for (const Naming& n : namingOf(kind))
        parts << QStringLiteral("exists (select 1 from %1 where %2 = :no)")
                     .arg(QString::fromLatin1(n.table), QString::fromLatin1(n.column));
    // rdb$database holds exactly one row, so the select returns a row when at least one of the
    // exists tests is true, and none otherwise.
    return db::firstRow(*dm.Work_Transaction1,
                        QStringLiteral("select 1 from rdb$database where ") +
                            parts.join(QStringLiteral(" or ")),
                        {{QStringLiteral("no"), no}})
        .has_value();
}

// Locks record `no` of the kind; whether it is stored.
bool lockOne(db::Query& q, int no) {
    q.bind(QStringLiteral("no"), no);
    q.open();
    const bool stored = !q.eof();
    // Closing the cursor does not give the lock back; it lasts until the transaction ends.
    q.close();
    return stored;
}

QString lockSql(Master kind) {
    const MasterKey& k = kKeys[int(kind)];
    return QStringLiteral("select %1 from %2 where %1 = :no with lock")
        .arg(QString::fromLatin1(k.key), QString::fromLatin1(k.table));
}

}  // namespace

void NamedRows::add(Master kind, int no, const QString& name) {
    if (no <= 0) return;
    // Indexing creates the entry even without a name, so the record is locked all the same. The
    // first non-blank name stays: adding number 5 with no name, then with A, then with B keeps A.
    QString& kept = rows_[int(kind)][no];
    if (kept.isEmpty()) kept = name.trimmed();
}

bool NamedRows::empty() const {
    for (const auto& m : rows_)
        if (!m.empty()) return false;
    return true;
}

QString masterNoun(Master kind) {
    switch (kind) {
        case Master::Customer:
            return QStringLiteral("거래처");
        case Master::Product:
            return QStringLiteral("품목");
        case Master::Book:
            return QStringLiteral("장부");
        case Master::Employee:
            return QStringLiteral("사원");
        case Master::CashItem:
            return QStringLiteral("금전출납 항목");
        case Master::ProductGroup:
            return QStringLiteral("분류");
    }
    return QString();
}

QString missingHeadline(Master kind, const QString& name, bool registered) {
    const QString noun = masterNoun(kind);
    const QString named = name.isEmpty() ? noun : noun + QStringLiteral(" '") + name + u'\'';
    // The particle is chosen from the bare noun and name, not from the closing quote it follows;
    // with no name, the noun's own ending decides.
    return named + (registered
                        ? text::particle(noun + name, text::Particle::Subject) +
                              QStringLiteral(" 다른 사용자에 의해 삭제되었습니다.")
                        : text::particle(noun + name, text::Particle::Topic) +
                              QStringLiteral(" 등록되지 않은 ") + noun + QStringLiteral("입니다."));
}

QString missingMessage(Master kind, const QString& name, bool registered) {
    const QString noun = masterNoun(kind);
    return missingHeadline(kind, name, registered) +
           QStringLiteral("\n입력하신 내용은 저장하지 않았고 화면에 그대로 있습니다. ") +
           text::withParticle(noun, text::Particle::Object) +
           QStringLiteral(" 다시 고른 뒤 저장하십시오.");
}

// what() carries the same message as UTF-8; the base is built before the members, so the text is
// made once for each.
MissingMaster::MissingMaster(Master kind, const QString& name, bool registered, int no)
    : std::runtime_error(missingMessage(kind, name, registered).toStdString()),
      message_(missingMessage(kind, name, registered)),
      name_(name),
      kind_(kind),
      registered_(registered),
      no_(no) {}

QString MissingMaster::headline() const {
    return missingHeadline(kind_, name_, registered_);
}

namespace {

void lockNamed(Tdbmdl_f& dm, const NamedRows& named, const Tdbmdl_f::BalanceRows& moved,
               bool keepUnregistered) {
    const std::set<int>* movedOf[kMasterKinds] = {&moved.customers, &moved.products, &moved.books,
                                                  nullptr,          nullptr,         nullptr};
    for (int k = 0; k < kMasterKinds; ++k) {
        const Master kind = Master(k);
        const std::map<int, QString>& names = named.of(kind);
        // The set joins both sources without duplicates and sorts them: products 7 and 3 named, 3
        // and 5 moved, are locked as 3, 5, 7.
        std::set<int> numbers;
        for (const auto& [no, name] : names) numbers.insert(no);
        if (movedOf[k])
            for (int no : *movedOf[k])
                if (no > 0) numbers.insert(no);
        if (numbers.empty()) continue;
        // A select with lock takes the row as an update would, without running the triggers of
        // an update; one statement per table, prepared once, one row at a time in ascending
        // order. In the write transaction (read committed) it sees the row as last committed:
        // a delete committed meanwhile leaves nothing to find, and one still open makes it wait
        // and then fail as a lock conflict, which runs the whole save again.
        db::Query q;
        q.database = dm.Sale_Database1;
        q.transaction = dm.Work_Transaction1;
        q.setSql(lockSql(kind));
        for (int no : numbers) {
            if (lockOne(q, no)) continue;
            const auto it = names.find(no);
            // A row that is only moved, not named, may be gone, so its absence is passed over.
            if (it == names.end()) continue;
            // If stored rows still name the number, the save goes on under keepUnregistered and is
            // otherwise refused as not registered. If none do, the record counts as deleted and
            // both callers are refused.
            const bool registered = !stillNamed(dm, kind, no);
            if (!registered && keepUnregistered) continue;
            throw MissingMaster(kind, it->second, registered, no);
        }
    }
}

}  // namespace

void lockNamedRows(Tdbmdl_f& dm, const NamedRows& named, const Tdbmdl_f::BalanceRows& moved) {
    lockNamed(dm, named, moved, false);
}

void lockNamedMasters(Tdbmdl_f& dm, const NamedRows& named) {
    lockNamed(dm, named, Tdbmdl_f::BalanceRows(), true);
}

void lockForDelete(Tdbmdl_f& dm, Master kind, int no) {
    if (no <= 0) return;
    lockNamersOf(dm, QString::fromLatin1(kKeys[int(kind)].table), no);
    db::Query q;
    q.database = dm.Sale_Database1;
    q.transaction = dm.Work_Transaction1;
    q.setSql(lockSql(kind));
    // Whether the row was found is not passed on: a record already gone raises no error here.
    lockOne(q, no);
}

void lockNamersOf(Tdbmdl_f& dm, const QString& table, int no) {
    // The master records that name this one, by ascending number.
    const char* namer = table == u"books"       ? "cu_bo_no"
                        : table == u"damdang"   ? "cu_da_no"
                        : table == u"pr_bunryu" ? "pr_pb_no"
                                                : nullptr;
    if (!namer || no <= 0) return;
    // The return above leaves only books, damdang and pr_bunryu, and the first two are named by
    // customer rows.
    const Master namerKind = table == u"pr_bunryu" ? Master::Product : Master::Customer;
    const MasterKey& k = kKeys[int(namerKind)];
    std::vector<int> namers;
    // This plain select takes no locks. The numbers are collected first and then locked in
    // ascending order, as lockNamed does for the same table.
    for (const db::Row& r :
         db::rows(*dm.Work_Transaction1,
                  QStringLiteral("select %1 from %2 where %3 = :no order by %1")
                      .arg(QString::fromLatin1(k.key), QString::fromLatin1(k.table),
                           QString::fromLatin1(namer)),
                  {{QStringLiteral("no"), no}}))
        namers.push_back(int(r.field(0).asInt64()));
    if (namers.empty()) return;
    db::Query q;
    q.database = dm.Sale_Database1;
    q.transaction = dm.Work_Transaction1;
    q.setSql(lockSql(namerKind));
    // A namer deleted since the select is simply not found, and the result is ignored.
    for (int n : namers) lockOne(q, n);
}

}  // namespace data

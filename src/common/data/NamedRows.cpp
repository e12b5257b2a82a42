#include "common/data/NamedRows.h"

#include <set>

#include "platform/db/Query.h"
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
    {"damdang", "da_no"},  {"acount", "ac_no"},
};

QString lockSql(Master kind) {
    const MasterKey& k = kKeys[int(kind)];
    return QStringLiteral("select %1 from %2 where %1 = :no with lock")
        .arg(QString::fromLatin1(k.key), QString::fromLatin1(k.table));
}

}  // namespace

void NamedRows::add(Master kind, int no, const QString& name) {
    if (no <= 0) return;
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
    }
    return QString();
}

QString missingMessage(Master kind, const QString& name) {
    const QString noun = masterNoun(kind);
    const QString named = name.isEmpty() ? noun : noun + QStringLiteral(" '") + name + u'\'';
    return named + text::particle(noun + name, text::Particle::Subject) +
           QStringLiteral(
               " 다른 사용자에 의해 삭제되었습니다.\n입력하신 내용은 저장하지 않았고 화면에 "
               "그대로 있습니다. ") +
           text::withParticle(noun, text::Particle::Object) +
           QStringLiteral(" 다시 고른 뒤 저장하십시오.");
}

MissingMaster::MissingMaster(Master kind, const QString& name)
    : std::runtime_error(missingMessage(kind, name).toStdString()),
      message_(missingMessage(kind, name)),
      kind_(kind) {}

void lockNamedRows(Tdbmdl_f& dm, const NamedRows& named, const Tdbmdl_f::BalanceRows& moved) {
    const std::set<int>* movedOf[] = {&moved.customers, &moved.products, &moved.books, nullptr,
                                      nullptr};
    for (int k = 0; k < 5; ++k) {
        const Master kind = Master(k);
        const std::map<int, QString>& names = named.of(kind);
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
            q.bind(QStringLiteral("no"), no);
            q.open();
            const bool stored = !q.eof();
            q.close();
            if (stored) continue;
            if (const auto it = names.find(no); it != names.end())
                throw MissingMaster(kind, it->second);
        }
    }
}

void lockForDelete(Tdbmdl_f& dm, Master kind, int no) {
    if (no <= 0) return;
    db::Query q;
    q.database = dm.Sale_Database1;
    q.transaction = dm.Work_Transaction1;
    q.setSql(lockSql(kind));
    q.bind(QStringLiteral("no"), no);
    q.open();
    q.close();
}

}  // namespace data

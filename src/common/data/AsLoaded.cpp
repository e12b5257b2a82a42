#include "common/data/AsLoaded.h"

#include <map>
#include <tuple>
#include <vector>

#include "common/data/dbmdl.h"
#include "platform/db/Rows.h"
#include "platform/text/Particle.h"

namespace data {

namespace {

// One statement for the header and all its row tables: through a server every statement is a
// round trip, and a claim runs in every save.
QString stampSql(const DocumentTables& t) {
    QString sql = QStringLiteral("select cast(h.rdb$record_version as varchar(20))");
    for (const auto& [table, column] : t.rows)
        sql += QStringLiteral(
                   " || '/' || (select count(*) || ':' || "
                   "coalesce(sum(r.rdb$record_version), 0) from %1 r where r.%2 = "
                   "h.%3)")
                   .arg(table, column, t.key);
    return sql + QStringLiteral(" as stamp from %1 h where h.%2 = :no").arg(t.header, t.key);
}

struct Move {
    QString header;
    int no;
    QString before, after;
};

int listeners = 0;
std::vector<Move> moves;

}  // namespace

std::optional<QString> stampOf(db::Transaction& tr, const DocumentTables& t, int no) {
    const std::optional<db::Row> r = db::firstRow(tr, stampSql(t), {{QStringLiteral("no"), no}});
    if (!r) return std::nullopt;
    return r->text("stamp");
}

std::optional<QString> lockAndStamp(Tdbmdl_f& dm, const DocumentTables& t, int no) {
    // A select with lock takes the row as an update would, without running the triggers of an
    // update. Another save holding it makes this one wait, and fail as a lock conflict once that
    // one commits: the retrying write runs the whole save again, and the claim then sees it.
    const bool there =
        db::firstRow(
            *dm.Work_Transaction1,
            QStringLiteral("select %1 from %2 where %1 = :no with lock").arg(t.key, t.header),
            {{QStringLiteral("no"), no}})
            .has_value();
    if (!there) return std::nullopt;
    return stampOf(*dm.List_Transaction1, t, no);
}

void claimAsLoaded(Tdbmdl_f& dm, const DocumentTables& t, int no, const QString& stamp) {
    if (stamp.isEmpty()) throw StaleDocument();
    if (lockAndStamp(dm, t, no) != stamp) throw StaleDocument();
}

QString staleMessage(const QString& documentWord) {
    return QStringLiteral("다른 사용자가 이 ") +
           text::withParticle(documentWord, text::Particle::Object) +
           QStringLiteral(" 수정하였거나 삭제하였습니다. 다시 불러오십시오.");
}

QString stampOf(db::Transaction& tr, const DocumentRows& t, int value) {
    return db::scalar<QString>(tr,
                               QStringLiteral("select count(*) || ':' || "
                                              "coalesce(sum(rdb$record_version), 0) from %1 "
                                              "where %2 = :v")
                                   .arg(t.table, t.column),
                               {{QStringLiteral("v"), value}})
        .value_or(QString());
}

QString rowStampColumn(const QString& alias) {
    return QStringLiteral("'1:' || %1.rdb$record_version as stamp").arg(alias);
}

QString listedVersionColumn(const QString& alias) {
    return QStringLiteral("cast(%1.rdb$record_version as varchar(20)) as listed").arg(alias);
}

QString stampAsShown(const QString& listedVersion, const QString& stamp) {
    if (listedVersion.isEmpty() || stamp.isEmpty()) return QString();
    const qsizetype rows = stamp.indexOf(u'/');
    return listedVersion.trimmed() + (rows < 0 ? QString() : stamp.mid(rows));
}

void claimAsLoaded(Tdbmdl_f& dm, const DocumentRows& t, int value, const QString& stamp) {
    if (stamp.isEmpty()) throw StaleDocument();
    // The rows' locks, as an update would take them; then, through the read transaction, the
    // rows as last committed, which the locks now hold still (see lockAndStamp).
    db::rows(*dm.Work_Transaction1,
             QStringLiteral("select %1 from %2 where %1 = :v with lock").arg(t.column, t.table),
             {{QStringLiteral("v"), value}});
    if (stampOf(*dm.List_Transaction1, t, value) != stamp) throw StaleDocument();
}

QString staleDeleteMessage(const QString& documentWord, bool gone, bool editRenumbers) {
    const QString what = text::withParticle(documentWord, text::Particle::Object);
    // An edit of such a document deletes its number and stores it under a new one: what is
    // gone may as well have been changed, and the clerk looks at the list before deleting again.
    if (gone && editRenumbers)
        return QStringLiteral("다른 사용자가 이 ") + what +
               QStringLiteral(
                   " 수정하였거나 삭제하였습니다.\n삭제하지 않았습니다. 목록을 다시 읽었으니 지금 "
                   "저장된 내용을 확인하신 후 필요하면 다시 삭제하십시오.");
    if (gone)
        return QStringLiteral("다른 사용자가 이 ") + what +
               QStringLiteral(" 이미 삭제하였습니다.\n목록을 다시 읽었습니다.");
    return QStringLiteral("다른 사용자가 이 ") + what +
           QStringLiteral(
               " 수정하였습니다.\n삭제하지 않았습니다. 목록을 다시 읽었으니 지금 저장된 내용을 "
               "확인하신 후 다시 삭제하십시오.");
}

StaleDelete::StaleDelete(const QString& documentWord, bool gone, bool editRenumbers)
    : std::runtime_error(staleDeleteMessage(documentWord, gone, editRenumbers).toStdString()),
      message_(staleDeleteMessage(documentWord, gone, editRenumbers)),
      gone_(gone) {}

void claimForDelete(Tdbmdl_f& dm, const DocumentTables& t, int no, const QString& stamp,
                    const QString& documentWord) {
    const std::optional<QString> now = lockAndStamp(dm, t, no);
    if (!now) throw StaleDelete(documentWord, true, t.editRenumbers);
    if (stamp.isEmpty() || *now != stamp) throw StaleDelete(documentWord, false);
}

void claimForDelete(Tdbmdl_f& dm, const DocumentRows& t, int value, const QString& stamp,
                    const QString& documentWord) {
    try {
        claimAsLoaded(dm, t, value, stamp);
    } catch (const StaleDocument&) {
        const bool gone = stampOf(*dm.List_Transaction1, t, value).startsWith(QStringLiteral("0:"));
        throw StaleDelete(documentWord, gone);
    }
}

HandBack::Listen::Listen() {
    if (listeners++ == 0) moves.clear();
}

HandBack::Listen::~Listen() {
    if (--listeners == 0) moves.clear();
}

bool HandBack::listening() {
    return listeners > 0;
}

void HandBack::moved(Tdbmdl_f& dm, const QString& header, int no, const QString& before,
                     const QString& after) {
    if (!listening()) return;
    dm.afterCommit([m = Move{header, no, before, after}] {
        if (listening()) moves.push_back(m);
    });
}

QString HandBack::follow(const QString& header, int no, const QString& stamp) {
    QString now = stamp;
    // A later save of the hand-over may move what an earlier one moved.
    for (const Move& m : moves)
        if (m.header == header && m.no == no && m.before == now) now = m.after;
    return now;
}

}  // namespace data

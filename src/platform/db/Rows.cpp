/*
 * Runs one SQL text on the caller's transaction and hands back either rows or a count. Each call
 * builds a fresh Query in makeQuery and executes it at once; results that carry rows share
 * ownership of that Query, while a call that gives a count lets it go on return. No function here
 * calls commit or rollback: that is left to the caller.
 */
#include "platform/db/Rows.h"

#include "platform/db/Transaction.h"
#include "platform/text/Particle.h"

namespace db {

namespace {

std::shared_ptr<Query> makeQuery(Transaction& tr, const QString& sql, const Params& params,
                                 bool raw) {
    // The database the transaction was started on comes before its default one.
    Database* database = tr.database();
    if (!database) throw DbError(QStringLiteral("트랜잭션에 데이터베이스가 지정되지 않았습니다."));
    auto q = std::make_shared<Query>();
    q->database = database;
    q->transaction = &tr;
    if (raw) {
        q->setRawSql(sql);
    } else {
        q->setSql(sql);
        for (const Param& p : params) q->bind(p.name, p.value);
    }
    return q;
}

}  // namespace

void Row::missingField(FieldName name) {
    const QString n = name.utf8_ ? QString::fromUtf8(name.utf8_) : *name.text_;
    throw DbError(QStringLiteral("필드 %1 찾을 수 없습니다.")
                      .arg(text::withParticle(n, text::Particle::Object)));
}

Rows rows(Transaction& tr, const QString& sql, const Params& params) {
    std::shared_ptr<Query> q = makeQuery(tr, sql, params, false);
    q->execSql();  // a select fetches every row; another statement keeps its output row
    return Rows(std::move(q));
}

std::optional<Row> firstRow(Transaction& tr, const QString& sql, const Params& params) {
    Rows all = rows(tr, sql, params);
    if (all.empty()) return std::nullopt;
    // The Row shares ownership of the Query, so it stays valid after `all` is gone.
    return all[0];
}

qint64 exec(Transaction& tr, const QString& sql, const Params& params) {
    std::shared_ptr<Query> q = makeQuery(tr, sql, params, false);
    q->execSql();
    return q->rowsAffected();
}

Row insertReturning(Transaction& tr, const QString& sql, const Params& params) {
    std::shared_ptr<Query> q = makeQuery(tr, sql, params, false);
    q->execSql();
    // The statement has already run when this throws, so its changes stay in the transaction until
    // the caller rolls back.
    if (q->fieldCount() == 0 || q->isEmpty())
        throw DbError(QStringLiteral("문장이 돌려준 행이 없습니다 (returning 절이 필요합니다): %1")
                          .arg(sql.section(u'\n', 0, 0)));
    return Row(std::move(q), 0);
}

qint64 execRaw(Transaction& tr, const QString& sql) {
    std::shared_ptr<Query> q = makeQuery(tr, sql, {}, true);
    q->execSql();
    return q->rowsAffected();
}

void setContext(Transaction& tr, const char* name, const QVariant& value) {
    // rdb$database holds a single row, so the function is called once; the row returned is
    // dropped.
    rows(tr,
         QStringLiteral("select rdb$set_context('USER_TRANSACTION', :name, :value) from "
                        "rdb$database"),
         {{QStringLiteral("name"), QString::fromLatin1(name)}, {QStringLiteral("value"), value}});
}

}  // namespace db

#include "common/data/ReadMoment.h"

#include "common/data/SideBySide.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

namespace datafile {

ReadMoment::ReadMoment(db::Database* database) : database_(database) {}

ReadMoment::~ReadMoment() {
    end();
}

db::Transaction& ReadMoment::transaction() {
    if (ended_)
        throw db::DbError(QStringLiteral("목록을 이미 끝까지 읽었습니다. 다시 조회하십시오."));
    if (begun_) {
        // The connection broke and took the snapshot with it: a statement now would begin
        // another one silently, at another moment.
        if (!tr_->inTransaction())
            throw db::DbError(
                QStringLiteral("연결이 끊겨 목록을 처음 읽은 시점의 자료를 더 읽을 수 "
                               "없습니다. 다시 조회하십시오."),
                db::DbError::Kind::ConnectionLost);
        return *tr_;
    }
    if (!database_)
        throw db::DbError(QStringLiteral("목록을 읽을 데이터베이스가 지정되지 않았습니다."));
    auto tr = std::make_unique<db::Transaction>();
    tr->defaultDatabase = database_;
    tr->params = db::Transaction::snapshotReadParams();
    tr->ownerTellsLoss = true;
    // Counted before the snapshot begins: a commit in between only makes side readers unsound
    // when it was not there, never the other way round.
    const quint64 commits = db::Transaction::writesCommitted();
    try {
        tr->startTransaction();
    } catch (const db::DbError& e) {
        // The link broke before anything was read at this moment (a server restarted while the
        // window stood open): the database has let the attachment go and attaches again at its
        // next call, and the moment begins there, as any first read after a break does.
        if (!db::Database::breaksConnection(e) || !database_ || !database_->lost()) throw;
        tr->startTransaction();
    }
    tr_ = std::move(tr);
    commitsAtStart_ = commits;
    begun_ = true;
    return *tr_;
}

void ReadMoment::end() {
    ended_ = true;
    if (!tr_) return;
    const std::unique_ptr<db::Transaction> tr = std::move(tr_);
    // A read-only snapshot has nothing to keep: its end only lets the server forget it, which a
    // broken connection has done already.
    try {
        if (tr->inTransaction()) tr->commit();
    } catch (...) {
    }
}

void ReadMoment::readInParts(int parts, bool sideBySide,
                             const std::function<void(db::Transaction&, int)>& work) {
    db::Transaction& tr = transaction();
    if (sideBySide && parts > 1 && canReadSideBySide(tr)) {
        // The readers' snapshots begin after this one: they see the same rows only while nothing
        // committed since, and on a file of this computer only this program can commit.
        const quint64 since = commitsAtStart_;
        if (readOnReadersOfTheirOwn(
                *tr.database(), parts,
                [since] { return db::Transaction::writesCommitted() == since; }, work))
            return;
    }
    for (int k = 0; k < parts; ++k) {
        work(transaction(), k);
        if (afterPartRead) afterPartRead(k);
    }
}

}  // namespace datafile

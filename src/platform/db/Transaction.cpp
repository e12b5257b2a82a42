#include "platform/db/Transaction.h"

#include <QMutexLocker>
#include <algorithm>
#include <atomic>
#include <optional>

#include "platform/db/Database.h"
#include "platform/db/Fb.h"

namespace db {

using namespace Firebird;

namespace {

// Whether a transaction parameter block (without its version byte) asks for a read-only
// transaction. Its items are single bytes but for the lock timeout, which carries a length and
// a value that could read as an item.
bool hasItem(const QByteArray& tpb, unsigned char wanted) {
    for (int i = 0; i < tpb.size(); ++i) {
        const unsigned char item = static_cast<unsigned char>(tpb.at(i));
        if (item == wanted) return true;
        if (item == isc_tpb_lock_timeout && i + 1 < tpb.size())
            i += 1 + static_cast<unsigned char>(tpb.at(i + 1));
    }
    return false;
}

bool readOnly(const QByteArray& tpb) {
    return hasItem(tpb, isc_tpb_read);
}

std::atomic<quint64> committedWrites{0};

}  // namespace

Transaction::Transaction(QObject* parent) : QObject(parent) {}

Transaction::~Transaction() {
    // A transaction still open at destruction never committed its work: roll it back.
    if (tr_) {
        try {
            rollback();
        } catch (...) {
            tr_ = nullptr;
        }
    }
}

QByteArray Transaction::readCommittedParams() {
    const char items[] = {char(isc_tpb_read), char(isc_tpb_read_committed),
                          char(isc_tpb_rec_version), char(isc_tpb_nowait)};
    return QByteArray(items, sizeof items);
}

QByteArray Transaction::snapshotReadParams() {
    const char items[] = {char(isc_tpb_read), char(isc_tpb_concurrency), char(isc_tpb_nowait)};
    return QByteArray(items, sizeof items);
}

QByteArray Transaction::snapshotWriteParams() {
    const char items[] = {char(isc_tpb_write), char(isc_tpb_concurrency), char(isc_tpb_nowait)};
    return QByteArray(items, sizeof items);
}

QByteArray Transaction::writeParams(int lockTimeoutSeconds) {
    QByteArray tpb;
    tpb.append(char(isc_tpb_write));
    tpb.append(char(isc_tpb_read_committed));
    tpb.append(char(isc_tpb_rec_version));
    if (lockTimeoutSeconds <= 0) {
        tpb.append(char(isc_tpb_nowait));
    } else {
        tpb.append(char(isc_tpb_wait));
        tpb.append(char(isc_tpb_lock_timeout));
        tpb.append(char(1));
        tpb.append(char(std::min(lockTimeoutSeconds, 127)));
    }
    return tpb;
}

void Transaction::startTransaction() {
    if (tr_) throw DbError(QStringLiteral("트랜잭션이 이미 시작되었습니다."));
    if (!defaultDatabase)
        throw DbError(QStringLiteral("트랜잭션에 데이터베이스가 지정되지 않았습니다."));
    // Under the database's one lock from the attachment taken to the transaction listed: a
    // drop on another thread (a lost connection) never comes between, which would leave a
    // transaction on an attachment let go, or one that no drop rolls back.
    const QMutexLocker lock(&defaultDatabase->lock_);
    IAttachment* att = defaultDatabase->handle();
    Database::watched(defaultDatabase, [&] {
        fb::guarded([&] {
            fb::Status st;
            if (params.isEmpty()) {
                tr_ = att->startTransaction(&st, 0, nullptr);
            } else {
                QByteArray tpb;
                tpb.append(char(isc_tpb_version3));
                tpb.append(params);
                tr_ =
                    att->startTransaction(&st, unsigned(tpb.size()),
                                          reinterpret_cast<const unsigned char*>(tpb.constData()));
            }
        });
    });
    db_ = defaultDatabase;
    db_->open_.append(this);
    used_ = false;
}

void Transaction::commit() {
    ITransaction* t = handle();
    try {
        Database::watched(db_, [&] {
            fb::guarded([&] {
                fb::Status st;
                t->commit(&st);  // releases the interface on success
            });
        });
    } catch (const DbError& e) {
        // The commit may have reached the server and been done there before the link broke:
        // the work of a transaction that may write is neither saved nor cancelled as far as
        // this side knows. A read-only one has nothing to lose. On a dead link the client
        // library may report an earlier failure of the attachment rather than the lost link:
        // a commit that failed otherwise is not known either unless the attachment still
        // answers.
        if (!readOnly(params)) {
            if (Database::breaksConnection(e)) throw CommitOutcomeUnknown(e);
            if (QPointer<Database> d = db_; d && !d->answers()) throw CommitOutcomeUnknown(e);
        }
        throw;
    }
    if (!readOnly(params)) ++committedWrites;
    forget();
}

void Transaction::rollback() {
    // Under the database's one lock, as a drop rolls back the transactions it lists.
    std::optional<QMutexLocker<QRecursiveMutex>> lock;
    if (db_) lock.emplace(&db_->lock_);
    ITransaction* t = handle();
    QPointer<Database> d = db_;
    forget();
    try {
        fb::Status st;
        t->rollback(&st);
    } catch (const FbException& e) {
        // The connection may be gone; the server drops the transaction with it.
        t->release();
        const DbError error = fb::toError(e);
        if (d) d->noteFailure(error);
        throw error;
    }
}

void Transaction::commitRetaining() {
    ITransaction* t = handle();
    Database::watched(db_, [&] {
        fb::guarded([&] {
            fb::Status st;
            t->commitRetaining(&st);
        });
    });
    if (!readOnly(params)) ++committedWrites;
}

quint64 Transaction::writesCommitted() {
    return committedWrites.load();
}

void Transaction::abandoned() {
    // The work of an action in progress went with the connection: the action is refused from
    // here on (WriteScope), as after an inner failure.
    if (writeDepth_ > 0) writeFailed_ = true;
}

void Transaction::forget() {
    tr_ = nullptr;
    if (db_) {
        const QMutexLocker lock(&db_->lock_);
        db_->open_.removeAll(this);
    }
    db_ = nullptr;
}

void Transaction::refuseStatement(const QString& sql) const {
    const QString first = sql.section(u'\n', 0, 0).trimmed();
    if (writeFailed_)
        throw DbError(
            QStringLiteral(
                "이 작업은 앞선 오류로 이미 취소되었습니다. 문장을 실행하지 않았습니다: %1")
                .arg(first));
    throw DbError(QStringLiteral("쓰기 트랜잭션의 문장은 쓰기 작업(write) 안에서만 실행할 수 "
                                 "있습니다. 작업 밖의 문장은 나중의 다른 작업과 함께 저장되거나 "
                                 "사라집니다: %1")
                      .arg(first));
}

void Transaction::afterCommit(std::function<void()> step, const void* once) {
    if (writeDepth_ == 0)
        throw DbError(
            QStringLiteral("커밋 뒤의 작업은 쓰기 작업(write) 안에서만 정할 수 있습니다."));
    if (once) {
        if (std::find(afterCommitOnce_.begin(), afterCommitOnce_.end(), once) !=
            afterCommitOnce_.end())
            return;
        afterCommitOnce_.push_back(once);
    }
    afterCommit_.push_back(std::move(step));
}

bool Transaction::readsCommittedOnly() const {
    return readOnly(params) && hasItem(params, isc_tpb_read_committed);
}

WriterId Transaction::writerId() {
    ITransaction* t = handle();
    WriterId id;
    id.attachment = db_->attachmentId();
    Database::watched(db_, [&] {
        fb::guarded([&] {
            fb::Status st;
            const unsigned char items[] = {isc_info_tra_id};
            unsigned char buffer[32] = {};
            t->getInfo(&st, sizeof items, items, sizeof buffer, buffer);
            id.transaction = fb::infoInteger(buffer, sizeof buffer, isc_info_tra_id);
        });
    });
    return id;
}

std::vector<std::function<void()>> Transaction::takeAfterCommit() {
    std::vector<std::function<void()>> steps;
    steps.swap(afterCommit_);
    afterCommitOnce_.clear();
    return steps;
}

ITransaction* Transaction::handle() const {
    if (!tr_) throw DbError(QStringLiteral("트랜잭션이 시작되지 않았습니다."));
    return tr_;
}

}  // namespace db

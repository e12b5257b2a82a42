#include "platform/db/Database.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <algorithm>
#include <memory>

#include "platform/db/Fb.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/os/ChildProcess.h"

namespace db {

using namespace Firebird;

namespace {

// The embedded engine keeps its lock files in a folder that belongs to root by default; a
// process of an ordinary user needs one of its own, set before the engine starts.
void ensureLockFolder() {
    static bool done = false;
    if (done) return;
    done = true;
    if (!qEnvironmentVariableIsEmpty("FIREBIRD_LOCK")) return;
    const QByteArray dir =
        QByteArray("/tmp/quorvan-fblock-") + QByteArray::number(qulonglong(getuid()));
    mkdir(dir.constData(), 0700);
    // The folder is this program's: the programs it starts do not get it.
    os::setOwnVariable("FIREBIRD_LOCK", dir);
}

// Attaches to (or creates) a database; the parameter block and the provider are released
// whatever happens.
IAttachment* attach(const QString& name, const QString& user, const QString& password, bool create,
                    int connectTimeout = 0, int pageBuffers = 0, bool noDatabaseTriggers = false) {
    return fb::guarded([&] {
        fb::Status st;
        const fb::DpbPtr dpb = fb::userDpb(st, user, password);
        const fb::ProviderPtr prov = fb::dispatcher();
        dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
        if (connectTimeout > 0) dpb->insertInt(&st, isc_dpb_connect_timeout, connectTimeout);
        if (noDatabaseTriggers) dpb->insertInt(&st, isc_dpb_no_db_triggers, 1);
        // The embedded engine ignores isc_dpb_num_buffers and keeps its configured default; a
        // database's own configuration text, given with the attachment, is what it follows.
        if (pageBuffers > 0)
            dpb->insertString(&st, isc_dpb_config,
                              QByteArray("DefaultDbCachePages = ")
                                  .append(QByteArray::number(pageBuffers))
                                  .constData());
        const QByteArray file = name.toUtf8();
        if (!create)
            return prov->attachDatabase(&st, file.constData(), dpb->getBufferLength(&st),
                                        dpb->getBuffer(&st));
        dpb->insertString(&st, isc_dpb_set_db_charset, "KSC_5601");
        dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
        dpb->insertInt(&st, isc_dpb_set_db_sql_dialect, 3);
        dpb->insertInt(&st, isc_dpb_page_size, 16384);
        return prov->createDatabase(&st, file.constData(), dpb->getBufferLength(&st),
                                    dpb->getBuffer(&st));
    });
}

}  // namespace

Database::Database(QObject* parent) : QObject(parent) {}

Database::~Database() {
    try {
        close();
    } catch (...) {
    }
}

void Database::connect() {
    // Under the one lock: two threads that meet a lost connection attach once, and no call
    // uses the attachment while it is being made.
    const QMutexLocker lock(&lock_);
    if (att_) return;
    if (databaseName.trimmed().isEmpty())
        throw DbError(QStringLiteral("데이터 파일 위치가 비어 있습니다."));
    ensureLockFolder();
    try {
        att_ = attach(databaseName, userName, password, false, connectTimeout, pageBuffers,
                      noDatabaseTriggers);
    } catch (const DbError& e) {
        // A file shorter than a database header fails as a read error of the header rather
        // than as "not a valid database": at attach, a file that opened but could not be read
        // as a database is not one.
        const auto& codes = e.gdsCodes();
        if (e.kind() == DbError::Kind::Other &&
            std::find(codes.begin(), codes.end(), isc_io_error) != codes.end())
            throw DbError(e.message(), codes, DbError::Kind::NotADatabase);
        throw;
    }
    lost_ = false;
    ++generation_;
}

void Database::close() {
    const QMutexLocker lock(&lock_);
    lost_ = false;
    drop();
}

void Database::drop() {
    const QMutexLocker lock(&lock_);
    if (!att_) return;
    // Taken first: a rollback below that fails on a broken connection tells noteFailure(),
    // which finds nothing more to drop.
    IAttachment* a = att_;
    att_ = nullptr;
    // Cursors and statements first, while the attachment they hang on is still there: a list
    // closed later then finds nothing to close.
    // Under the one lock: no query is used, ended or destroyed on another thread meanwhile.
    QSet<Query*> queries;
    queries.swap(queries_);
    for (Query* q : queries) q->attachmentEnding();
    for (Transaction* t : QList<Transaction*>(open_)) {
        // An action still running on it must not go on in a transaction begun afresh.
        t->abandoned();
        try {
            t->rollback();
        } catch (...) {
        }
    }
    open_.clear();
    try {
        fb::Status st;
        a->detach(&st);  // releases the interface on success
    } catch (const FbException&) {
        a->release();
    }
}

bool Database::breaksConnection(const DbError& e) {
    // A server that went away mid-call also answers as one that cannot be reached.
    return e.kind() == DbError::Kind::ConnectionLost ||
           e.kind() == DbError::Kind::ServerUnreachable;
}

bool Database::answers() {
    const QMutexLocker lock(&lock_);
    if (!att_) return false;
    try {
        fb::guarded([&] {
            fb::Status st;
            att_->ping(&st);
        });
        return true;
    } catch (const DbError&) {
        lost_ = true;
        drop();
        return false;
    }
}

void Database::noteFailure(const DbError& e, quint64 onGeneration) {
    const QMutexLocker lock(&lock_);
    if (!att_ || !breaksConnection(e)) return;
    if (onGeneration != 0 && onGeneration != generation_) return;
    lost_ = true;
    drop();
}

void Database::track(Query* q) {
    const QMutexLocker lock(&lock_);
    queries_.insert(q);
}

void Database::untrack(Query* q) {
    const QMutexLocker lock(&lock_);
    queries_.remove(q);
}

IAttachment* Database::handle() {
    const QMutexLocker lock(&lock_);
    if (!att_ && lost_) connect();
    if (!att_) throw DbError(QStringLiteral("데이터베이스에 연결되어 있지 않습니다."));
    return att_;
}

qint64 Database::attachmentId() {
    const QMutexLocker lock(&lock_);
    IAttachment* a = handle();
    if (attachmentIdOf_ == generation_ && attachmentId_ != 0) return attachmentId_;
    const quint64 on = generation_;
    watched(this, [&] {
        fb::guarded([&] {
            fb::Status st;
            const unsigned char items[] = {isc_info_attachment_id};
            unsigned char buffer[32] = {};
            a->getInfo(&st, sizeof items, items, sizeof buffer, buffer);
            attachmentId_ = fb::infoInteger(buffer, sizeof buffer, isc_info_attachment_id);
        });
    });
    attachmentIdOf_ = on;
    return attachmentId_;
}

void Database::create(const QString& name, const QString& user, const QString& password) {
    ensureLockFolder();
    IAttachment* a = attach(name, user, password, true);
    try {
        // A detach that succeeds frees the attachment; one that fails leaves it to us.
        fb::guarded([&] {
            fb::Status st;
            a->detach(&st);
        });
    } catch (...) {
        a->release();
        throw;
    }
}

void Database::executeImmediate(const QString& sql) {
    watched(this, [&] { executeImmediateNow(sql); });
}

void Database::executeImmediateNow(const QString& sql) {
    fb::guarded([&] {
        fb::Status st;
        ITransaction* tr = handle()->startTransaction(&st, 0, nullptr);
        try {
            handle()->execute(&st, tr, 0, sql.toUtf8().constData(), 3, nullptr, nullptr, nullptr,
                              nullptr);
            tr->commit(&st);
        } catch (...) {
            try {
                fb::Status st2;
                tr->rollback(&st2);
            } catch (...) {
                tr->release();
            }
            throw;
        }
    });
}

}  // namespace db

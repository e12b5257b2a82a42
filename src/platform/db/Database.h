#pragma once
#include <QList>
#include <QMutex>
#include <QObject>
#include <QRecursiveMutex>
#include <QSet>
#include <QString>
#include <optional>

#include "platform/db/DbError.h"

namespace Firebird {
class IAttachment;
}

namespace db {

class Query;
class Transaction;

// A connection to one Firebird database. A database name without a host ("/path/file.idb")
// opens the file with the embedded engine; "host:/path" or "host/port:/path" goes through a
// Firebird server. The connection always speaks UTF-8; the file keeps its own character set.
class Database : public QObject {
    Q_OBJECT
  public:
    explicit Database(QObject* parent = nullptr);
    ~Database() override;

    QString databaseName;
    QString userName = QStringLiteral("SYSDBA");
    QString password;
    // Seconds a connect through a server may wait for the server to answer; 0 leaves the
    // client's own default (which can be minutes for a host that does not answer).
    int connectTimeout = 0;
    // Pages of the engine's cache for a file the embedded engine opens (db/PageCache.h); 0
    // leaves the engine's own. It takes effect when the file is first opened in this process,
    // and is for files of this machine only: a server's cache is the server's business.
    int pageBuffers = 0;
    // Opens without the file's own database triggers (on connect, on disconnect, on a
    // transaction's start and end): for a file someone else controls, opened as its
    // administrator. The engine allows it to the administrator and the file's owner only and
    // refuses the connection to anyone else.
    bool noDatabaseTriggers = false;

    void connect();
    // Detaches. Open transactions are rolled back by the server.
    void close();
    // True from connect() to close(), also while the connection is lost: the next call that
    // needs the attachment attaches again.
    bool connected() const { return att_ != nullptr || lost_; }
    // True while an attachment is held (not after a lost connection, until it is made again).
    bool attached() const { return att_ != nullptr; }
    // True after a lost connection, until the attachment is made again or closed.
    bool lost() const { return lost_; }

    // Told of every failure of a call on this database. One that says the connection is gone
    // (the server stopped or restarted, the attachment ended) drops the attachment and every
    // open transaction: the server has rolled their work back. Statements prepared on it are
    // prepared again, since the generation moves on. The next call that needs the attachment
    // (handle()) attaches again, with the same name, account and settings.
    // onGeneration is the attachment the call began on (0: unknown, or none yet): a failure of
    // a call on an earlier attachment never drops the one made since.
    void noteFailure(const DbError& e, quint64 onGeneration = 0);
    // Runs one call on database (which may be null), telling it of a failure before passing
    // the failure on.
    // The call holds the database's one lock: a list read on a worker thread and a drop of the
    // attachment on another thread (a lost connection) never meet inside a statement.
    template <class F>
    static void watched(Database* database, F&& call) {
        std::optional<QMutexLocker<QRecursiveMutex>> lock;
        if (database) lock.emplace(&database->lock_);
        const quint64 on = database && database->attached() ? database->generation() : 0;
        try {
            call();
        } catch (const DbError& e) {
            if (database) database->noteFailure(e, on);
            throw;
        }
    }
    // Whether an error of a call on a live attachment means the connection is gone.
    static bool breaksConnection(const DbError& e);
    // Whether the attachment still answers the server's ping. One that does not is let go as
    // after a lost connection, whatever error the library gave for it: a failed call on a dead
    // link can come back as the error of an earlier call.
    bool answers();

    // Makes a new empty database file (character set KSC_5601, dialect 3) and leaves it closed.
    static void create(const QString& name, const QString& user, const QString& password);

    // The attachment; after a lost connection it is made again first (which can throw).
    Firebird::IAttachment* handle();
    // Counts connects, so that statements prepared on an earlier connection are not reused.
    quint64 generation() const { return generation_; }
    // The server's number of the attachment (current_connection), asked once per attachment.
    qint64 attachmentId();

    // Runs one statement in a transaction of its own and commits it (DDL, scripts).
    void executeImmediate(const QString& sql);

  private:
    friend class Query;
    friend class Transaction;
    // Ends every cursor and statement on the attachment, rolls back what is open and lets go
    // of the attachment. The client library frees what hangs on an attachment when it goes:
    // a handle still held after that is one no call may touch again.
    void drop();
    // The queries that hold a statement prepared on the attachment.
    void track(Query* q);
    void untrack(Query* q);
    void executeImmediateNow(const QString& sql);
    Firebird::IAttachment* att_ = nullptr;
    bool lost_ = false;
    quint64 generation_ = 0;
    qint64 attachmentId_ = 0;
    quint64 attachmentIdOf_ = 0;  // the generation attachmentId_ was read on
    QList<Transaction*> open_;    // transactions to roll back before detaching
    // Held by every call on the attachment, by the end of a statement or cursor, and by drop():
    // a list may be read on a worker thread while another thread finds the connection lost.
    QRecursiveMutex lock_;
    QSet<Query*> queries_;  // statements to end before detaching
};

}  // namespace db

#pragma once
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/db/Database.h"

namespace Firebird {
class ITransaction;
}

namespace db {

class Database;

// Which attachment and transaction of the server did a piece of work: the server's own numbers
// (current_connection, current_transaction), 0 when not known.
struct WriterId {
    qint64 attachment = 0;
    qint64 transaction = 0;
    bool known() const { return attachment != 0 && transaction != 0; }
};

// One Firebird transaction on a database. Params are the transaction parameter block's items
// (isc_tpb_* bytes, without the version byte); empty means the server's defaults: snapshot,
// read-write, waiting on lock conflicts.
class Transaction : public QObject {
    Q_OBJECT
  public:
    explicit Transaction(QObject* parent = nullptr);
    ~Transaction() override;

    QPointer<Database> defaultDatabase;
    QByteArray params;

    // The read transaction of lists and look-ups: read committed, record version, no wait. It
    // is also read-only, so that a read transaction left open for the whole session never holds
    // back garbage collection.
    static QByteArray readCommittedParams();
    // A read-only snapshot: every statement sees the data as it was committed when the
    // transaction started, whatever commits meanwhile. No wait: it takes no locks.
    static QByteArray snapshotReadParams();
    // A read-write snapshot, no wait: a row lock it takes fails at once on a row that another
    // transaction holds or changed after this one started.
    static QByteArray snapshotWriteParams();
    // The write transaction of user actions: read-write, read committed with record versions,
    // so that a statement sees what other users committed up to its start and a row lock taken
    // after waiting is taken on the row as the other user left it. A row another transaction
    // holds is waited for lockTimeoutSeconds at most, then the statement fails as a lock
    // conflict; 0 fails at once.
    static QByteArray writeParams(int lockTimeoutSeconds);

    bool inTransaction() const { return tr_ != nullptr; }
    // How many transactions that may write this process has committed, ever (commits that kept
    // the transaction open count too): a read that began when the count stood where it stands
    // now has seen every change this process made to its files.
    static quint64 writesCommitted();
    // A read-only snapshot whose owner tells its loss at its next read (a window's one moment):
    // when its attachment breaks, it keeps no other read on that attachment from running again on
    // the attachment made anew.
    bool ownerTellsLoss = false;
    // Read-only and read committed: each statement reads what is committed at its start, so a
    // read run again in a transaction begun afresh reads what it would have read here.
    bool readsCommittedOnly() const;
    // True once a statement has run in the transaction since it started.
    bool used() const { return used_; }
    void markUsed() {
        used_ = true;
        ++statementsRun_;
    }
    // How many statements were sent to run on this object's transactions, ever: an action that
    // failed with this count unchanged sent the server nothing of its own.
    quint64 statementsRun() const { return statementsRun_; }
    void startTransaction();
    // A commit whose connection broke under it throws CommitOutcomeUnknown (DbError.h).
    void commit();
    void rollback();
    // Commits the work so far and keeps the transaction open.
    void commitRetaining();

    Firebird::ITransaction* handle() const;
    // The server's numbers of this transaction and its attachment, while it is active: one call
    // to the server (the attachment's number is asked once per attachment).
    WriterId writerId();
    // The database it was started on while active, else the default one.
    Database* database() const { return tr_ && db_ ? db_.data() : defaultDatabase.data(); }

    // The write convention (WriteScope.h). A transaction that takes statements only inside a
    // write scope refuses one outside, rather than starting itself for work that a later,
    // unrelated action would commit or lose.
    bool statementsOnlyInWriteScope = false;
    int writeDepth() const { return writeDepth_; }
    // False when no statement may run now: outside a write scope where one is required, or in
    // an action that an inner failure has already rolled back. refuseStatement() then throws
    // the DbError that says which.
    bool statementAllowed() const {
        return !writeFailed_ && (!statementsOnlyInWriteScope || writeDepth_ > 0);
    }
    [[noreturn]] void refuseStatement(const QString& sql) const;
    // Runs step after the outermost write scope commits: work that a rollback would not undo
    // (a generator reset), or that must see the committed data. Dropped if the action rolls back.
    // A step given with a key `once` is added once per action, however often it is asked for.
    void afterCommit(std::function<void()> step, const void* once = nullptr);

  private:
    friend class WriteScope;
    friend class Database;
    void forget();
    // Its database lost the connection (or closed) under it.
    void abandoned();
    Firebird::ITransaction* tr_ = nullptr;
    bool used_ = false;
    quint64 statementsRun_ = 0;
    QPointer<Database> db_;  // the database it was started on
    int writeDepth_ = 0;
    bool writeFailed_ = false;  // an inner scope failed: the action is rolled back already
    std::vector<std::function<void()>> afterCommit_;
    std::vector<const void*> afterCommitOnce_;  // the keys of the steps added once
    // The action's steps, none left behind.
    std::vector<std::function<void()>> takeAfterCommit();
};

// Runs body(transaction) in a transaction of its own on database (params as Transaction::params,
// empty for the defaults), commits it when body returns and rolls it back when body throws, and
// gives what body returns.
template <class F>
auto inOwnTransaction(Database& database, const QByteArray& params, F&& body)
    -> std::invoke_result_t<F&, Transaction&> {
    Transaction tr;
    tr.defaultDatabase = &database;
    tr.params = params;
    tr.startTransaction();
    try {
        if constexpr (std::is_void_v<std::invoke_result_t<F&, Transaction&>>) {
            body(tr);
            tr.commit();
        } else {
            auto result = body(tr);
            tr.commit();
            return result;
        }
    } catch (...) {
        if (tr.inTransaction()) tr.rollback();
        throw;
    }
}

}  // namespace db

#pragma once
#include <QByteArray>
#include <QObject>
#include <QPointer>

#include "platform/db/Database.h"

namespace Firebird {
class ITransaction;
}

namespace db {

class Database;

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

    bool inTransaction() const { return tr_ != nullptr; }
    // True once a statement has run in the transaction since it started.
    bool used() const { return used_; }
    void markUsed() { used_ = true; }
    void startTransaction();
    void commit();
    void rollback();
    // Commits the work so far and keeps the transaction open.
    void commitRetaining();

    Firebird::ITransaction* handle() const;
    // The database it was started on while active, else the default one.
    Database* database() const { return tr_ && db_ ? db_.data() : defaultDatabase.data(); }

private:
    void forget();
    Firebird::ITransaction* tr_ = nullptr;
    bool used_ = false;
    QPointer<Database> db_;  // the database it was started on
};

}  // namespace db

#include "platform/db/Transaction.h"

#include "platform/db/Database.h"
#include "platform/db/Fb.h"

namespace db {

using namespace Firebird;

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

void Transaction::startTransaction() {
    if (tr_) throw DbError(QStringLiteral("트랜잭션이 이미 시작되었습니다."));
    if (!defaultDatabase) throw DbError(QStringLiteral("트랜잭션에 데이터베이스가 지정되지 않았습니다."));
    IAttachment* att = defaultDatabase->handle();
    fb::guarded([&] {
        fb::Status st;
        if (params.isEmpty()) {
            tr_ = att->startTransaction(&st, 0, nullptr);
        } else {
            QByteArray tpb;
            tpb.append(char(isc_tpb_version3));
            tpb.append(params);
            tr_ = att->startTransaction(&st, unsigned(tpb.size()),
                                        reinterpret_cast<const unsigned char*>(tpb.constData()));
        }
    });
    db_ = defaultDatabase;
    db_->open_.append(this);
    used_ = false;
}

void Transaction::commit() {
    ITransaction* t = handle();
    fb::guarded([&] {
        fb::Status st;
        t->commit(&st);  // releases the interface on success
    });
    forget();
}

void Transaction::rollback() {
    ITransaction* t = handle();
    forget();
    try {
        fb::Status st;
        t->rollback(&st);
    } catch (const FbException& e) {
        // The connection may be gone; the server drops the transaction with it.
        t->release();
        throw fb::toError(e);
    }
}

void Transaction::commitRetaining() {
    ITransaction* t = handle();
    fb::guarded([&] {
        fb::Status st;
        t->commitRetaining(&st);
    });
}

void Transaction::forget() {
    tr_ = nullptr;
    if (db_) db_->open_.removeAll(this);
    db_ = nullptr;
}

ITransaction* Transaction::handle() const {
    if (!tr_) throw DbError(QStringLiteral("트랜잭션이 시작되지 않았습니다."));
    return tr_;
}

}  // namespace db

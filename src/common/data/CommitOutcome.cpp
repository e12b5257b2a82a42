#include "common/data/CommitOutcome.h"

#include "platform/db/Rows.h"
#include "platform/db/Transaction.h"

namespace data {

Landed lookUp(Tdbmdl_f& dm, const LandedCheck& check) {
    try {
        // A transaction of its own: the read transaction went with the old connection, and the
        // look-up must see what is committed now.
        return db::inOwnTransaction(*dm.Sale_Database1, db::Transaction::readCommittedParams(),
                                    [&](db::Transaction& tr) { return check(tr); })
                   ? Landed::Yes
                   : Landed::No;
    } catch (...) {
        return Landed::Unknown;
    }
}

LandedCheck rowStored(const QString& table, const QString& key, qint64 no) {
    return [sql = QStringLiteral("select %1 from %2 where %1 = :no").arg(key, table),
            no](db::Transaction& tr) {
        return db::firstRow(tr, sql, {{QStringLiteral("no"), no}}).has_value();
    };
}

QString savedAfterLostReply() {
    return QStringLiteral(
        "저장하는 도중에 데이터베이스와의 연결이 끊어졌으나, 다시 연결하여 확인한 결과 "
        "저장되었습니다. 저장된 내용을 보여 드립니다.");
}

QString notSavedAfterLostReply() {
    return QStringLiteral(
        "저장하는 도중에 데이터베이스와의 연결이 끊어져, 다시 연결하여 확인한 결과 "
        "저장되지 않았습니다. 입력한 내용은 그대로 있으니 다시 저장하십시오.");
}

CommitNotStored::CommitNotStored(const db::DbError& cause)
    : db::DbError(cause.message(), cause.gdsCodes(), Kind::ConnectionLost) {
    sentence_ = notSavedAfterLostReply();
}

}  // namespace data

#include "common/data/CommitOutcome.h"

#include "platform/db/Rows.h"
#include "platform/db/Transaction.h"
#include "platform/ui/MessageBox.h"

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

QString earlierSavedAfterLostReply() {
    return QStringLiteral(
        "연결이 끊어졌던 앞의 저장을 다시 연결하여 확인한 결과, 그때의 내용이 저장되었습니다. "
        "그 뒤에 바꾼 내용은 아직 저장되지 않았습니다. 입력한 내용은 그대로 있으니 확인한 뒤 "
        "다시 저장하면, 저장된 내용을 고칩니다.");
}

QString mayBeStoredAfterLostReply() {
    return QStringLiteral(
        "연결이 끊어졌던 저장이 저장되었는지 아직 알 수 없습니다. 이미 저장되었을 수 있으니, "
        "다시 입력하기 전에 목록에서 저장되었는지 확인하십시오.");
}

void tellMayBeStored() {
    ui::information(mayBeStoredAfterLostReply());
}

void runWhenStored(const std::function<void()>& steps) {
    if (!steps) return;
    try {
        steps();
    } catch (...) {
        // The save is stored; a list that could not be told reads again on its own 조회.
    }
}

CommitNotStored::CommitNotStored(const db::DbError& cause)
    : db::DbError(cause.message(), cause.gdsCodes(), Kind::ConnectionLost) {
    sentence_ = notSavedAfterLostReply();
}

}  // namespace data

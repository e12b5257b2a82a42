#include "common/data/SaveMark.h"

#include <QRandomGenerator>
#include <QString>

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Rows.h"
#include "platform/db/Transaction.h"

namespace data {

namespace {

// A key no other save draws: 63 random bits, never 0.
qint64 drawKey() {
    qint64 key = 0;
    while (key == 0) key = qint64(QRandomGenerator::system()->generate64() & 0x7fffffffffffffffULL);
    return key;
}

const QString kInsert =
    QStringLiteral("insert into save_mark (sm_key) values (:key) returning sm_no");

}  // namespace

bool saveMarkPossible(db::Database& d) {
    db::Transaction tr;
    tr.defaultDatabase = &d;
    tr.params = db::Transaction::snapshotWriteParams();
    tr.startTransaction();
    bool possible = false;
    try {
        // The catalog first: a file of the earlier step has the table but not the key.
        const bool keyed =
            db::firstRow(tr, QStringLiteral("select 1 from rdb$relation_fields where "
                                            "rdb$relation_name = 'SAVE_MARK' and rdb$field_name = "
                                            "'SM_KEY'"))
                .has_value();
        // The right to insert is the engine's to tell, however it was given (to the account, a
        // role, everyone, the owner): the insert is tried here and rolled back.
        if (keyed) {
            db::insertReturning(tr, kInsert, {{QStringLiteral("key"), drawKey()}});
            possible = true;
        }
    } catch (const db::DbError& e) {
        // The transaction is rolled back as it goes.
        if (db::Database::breaksConnection(e)) throw;
        return false;
    }
    tr.rollback();
    return possible;
}

SaveMark leaveSaveMark(db::Transaction& work) {
    SaveMark mark;
    mark.key = drawKey();
    // The trigger draws the number and the time; the key is the program's.
    const db::Row row = db::insertReturning(work, kInsert, {{QStringLiteral("key"), mark.key}});
    mark.no = row.field(0).asInt64();
    return mark;
}

void sweepOldSaveMarks(db::Database& d) {
    try {
        db::Transaction tr;
        tr.defaultDatabase = &d;
        tr.params = db::Transaction::snapshotWriteParams();
        tr.startTransaction();
        const qint64 removed = db::exec(tr,
                                        QStringLiteral("delete from save_mark where sm_at < "
                                                       "dateadd(:days day to current_timestamp)"),
                                        {{QStringLiteral("days"), -kSaveMarkDays}});
        if (removed > 0)
            tr.commit();
        else
            tr.rollback();
    } catch (...) {
        // Left for a later sweep; a lost link is the next action's to find again.
    }
}

bool saveMarkStored(db::Transaction& tr, qint64 key) {
    return db::firstRow(tr, QStringLiteral("select sm_no from save_mark where sm_key = :key"),
                        {{QStringLiteral("key"), key}})
        .has_value();
}

}  // namespace data

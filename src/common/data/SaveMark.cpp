#include "common/data/SaveMark.h"

#include <QString>

#include "platform/db/DbError.h"
#include "platform/db/Rows.h"
#include "platform/db/Transaction.h"

namespace data {

namespace {

bool linkLost(const db::DbError& e) {
    return e.kind() == db::DbError::Kind::ConnectionLost;
}

}  // namespace

std::optional<qint64> leaveSaveMark(db::Transaction& work) {
    qint64 no = 0;
    try {
        // The trigger draws the number and the time: the statement carries nothing typed.
        const db::Row row = db::insertReturning(
            work, QStringLiteral("insert into save_mark default values returning sm_no"));
        no = row.field(0).asInt64();
    } catch (const db::DbError& e) {
        // A failed statement is undone alone; the save's own statements stand.
        if (linkLost(e)) throw;
        return std::nullopt;
    }
    if (no % kSaveMarkSweepEvery == 0) {
        try {
            db::exec(work,
                     QStringLiteral("delete from save_mark where sm_at < dateadd(:days day to "
                                    "current_timestamp)"),
                     {{QStringLiteral("days"), -kSaveMarkDays}});
        } catch (const db::DbError& e) {
            // Old marks left for a later save cost nothing but room.
            if (linkLost(e)) throw;
        }
    }
    return no;
}

bool saveMarkStored(db::Transaction& tr, qint64 no) {
    return db::firstRow(tr, QStringLiteral("select sm_no from save_mark where sm_no = :no"),
                        {{QStringLiteral("no"), no}})
        .has_value();
}

}  // namespace data

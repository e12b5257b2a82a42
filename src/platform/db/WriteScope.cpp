#include "platform/db/WriteScope.h"

#include <QStringList>

#include "platform/db/DbError.h"

namespace db {

WriteScope::WriteScope(Transaction& tr) : tr_(tr) {
    if (tr_.writeDepth_ == 0) {
        tr_.writeFailed_ = false;
        tr_.takeAfterCommit();
        if (!tr_.inTransaction()) tr_.startTransaction();
    }
    ++tr_.writeDepth_;
}

WriteScope::~WriteScope() {
    if (done_) return;
    --tr_.writeDepth_;
    tr_.takeAfterCommit();
    if (tr_.inTransaction()) {
        try {
            tr_.rollback();
        } catch (...) {
            // The rollback of a lost connection fails too; the server drops the work with it.
        }
    }
    // The levels around this one learn of the failure from the exception on its way out; one
    // that caught it and went on is refused from here on.
    tr_.writeFailed_ = tr_.writeDepth_ > 0;
}

void WriteScope::commit() {
    if (tr_.writeFailed_)
        throw DbError(QStringLiteral(
            "작업 도중의 오류로 작업 전체가 취소되었습니다. 아무것도 저장하지 않았습니다."));
    if (tr_.writeDepth_ > 1) {
        --tr_.writeDepth_;
        done_ = true;
        return;
    }
    try {
        tr_.commit();
    } catch (CommitOutcomeUnknown& e) {
        // The work may be stored: its steps go with the failure, for the look-up to run.
        e.keepAfterCommit(tr_.takeAfterCommit());
        throw;
    }
    --tr_.writeDepth_;
    done_ = true;
    runAfterCommit(tr_.takeAfterCommit());
}

void runAfterCommit(const std::vector<std::function<void()>>& steps) {
    QStringList failures, details;
    for (const auto& step : steps) {
        try {
            step();
        } catch (const std::exception& e) {
            failures << userText(e);
            if (const QString d = db::details(e); !d.isEmpty()) details << d;
        } catch (...) {
            failures << QStringLiteral("알 수 없는 오류");
        }
    }
    if (!failures.isEmpty())
        throw AfterCommitError(failures.join(QStringLiteral("\n")),
                               details.join(QStringLiteral("\n")));
}

}  // namespace db

#include "common/data/CommitOutcome.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <stdexcept>

#include "common/data/SaveMark.h"
#include "platform/db/Rows.h"
#include "platform/db/Transaction.h"
#include "platform/text/Particle.h"
#include "platform/ui/MessageBox.h"

namespace data {

namespace {

// The look-up cannot tell, for the reason it carries.
class Untellable : public std::runtime_error {
  public:
    explicit Untellable(Untold why) : std::runtime_error("untold"), why_(why) {}
    Untold why() const { return why_; }

  private:
    Untold why_;
};

// The hourglass while a look-up on the window's thread attaches and waits.
class Hourglass {
  public:
    Hourglass() {
        auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
        if (!app || QThread::currentThread() != app->thread()) return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        on_ = true;
    }
    ~Hourglass() {
        if (on_) QApplication::restoreOverrideCursor();
    }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;

  private:
    bool on_ = false;
};

// Whether the server still lists transaction tra as open. The monitoring tables keep what they
// showed first for the rest of a transaction: each question is asked in one of its own.
bool stillOpen(db::Database& d, qint64 tra) {
    return db::inOwnTransaction(
        d, db::Transaction::readCommittedParams(), [&](db::Transaction& tr) {
            return db::firstRow(tr,
                                QStringLiteral("select mon$transaction_id from mon$transactions "
                                               "where mon$transaction_id = :t"),
                                {{QStringLiteral("t"), tra}})
                .has_value();
        });
}

// Whether the engine refused the statement for a missing right.
bool refusedRight(const db::DbError& e) {
    constexpr long kNoPrivilege = 335544352;  // isc_no_priv
    const auto& codes = e.gdsCodes();
    return std::find(codes.begin(), codes.end(), kNoPrivilege) != codes.end();
}

// Whether the statement named a procedure the file does not have, or has as an earlier step left
// it (a file not upgraded yet).
bool unknownProcedure(const db::DbError& e) {
    constexpr long kProcedureUnknown = 335544581;  // isc_dsql_procedure_err
    constexpr long kInputsDiffer = 335544325;      // isc_prcmismat
    const auto& codes = e.gdsCodes();
    return std::find_if(codes.begin(), codes.end(), [](long c) {
               return c == kProcedureUnknown || c == kInputsDiffer;
           }) != codes.end();
}

// Makes sure the writer's transaction has ended on the server. True when it was still open when
// looked at (it then ended under the look-up's eyes: what the rows say now is what it did);
// false when it had ended before, or the writer is not known. Throws Untellable(StillEnding)
// when it is still open after seconds, Untellable(NoRight) when it is open and the account
// signed in may not end it, nor the key (WriterKey.h) given prove it the writer's own.
bool endWriter(db::Database& d, const db::WriterId& w, const QString& key, int seconds) {
    if (!w.known()) return false;
    const db::Params pair{{QStringLiteral("a"), w.attachment},
                          {QStringLiteral("t"), w.transaction}};
    const db::Params keyed =
        pair + db::Params{{QStringLiteral("k"), key.isEmpty() ? QVariant() : QVariant(key)}};
    // Its attachment is ended in the same step that finds the transaction open on it, and only
    // then: the clerks share one account, and a pair that is stale (a file restored from an older
    // copy counts again) must not end another clerk's attachment. An open transaction is then
    // rolled back, unless its commit is under way, which then ends one way or the other; either
    // way no later commit of it can come. The shop's account may not delete from
    // mon$attachments: the file's procedure does it for it, for the holder of the key noted for
    // that attachment alone.
    // The key is given only where the attachment is found holding the transaction: the server
    // spends it as it comes (a trace of the shared account shows it from then on), so a first
    // call without it asks, and a stale pair never costs the key.
    bool open = false;
    try {
        open = db::inOwnTransaction(
            d, db::Transaction::snapshotWriteParams(), [&](db::Transaction& tr) {
                const QString sql =
                    QStringLiteral("select listed, ended from end_writer_attachment(:a, :t, :k)");
                std::optional<db::Row> r =
                    db::firstRow(tr, sql, pair + db::Params{{QStringLiteral("k"), QVariant()}});
                if (r && r->integer("listed") != 0 && r->integer("ended") == 0 && !key.isEmpty() &&
                    w.attachment != d.attachmentId())
                    r = db::firstRow(tr, sql, keyed);
                const bool listed = r && r->integer("listed") != 0;
                // Open, and not for this program to end: its key was never noted (an account
                // not granted the step), or it is not the writer's.
                if (listed && r->integer("ended") == 0 && w.attachment != d.attachmentId())
                    throw Untellable(Untold::NoRight);
                return listed;
            });
    } catch (const db::DbError& e) {
        if (!refusedRight(e) && !unknownProcedure(e)) throw;
        const bool noProcedure = unknownProcedure(e);
        // A file without the procedure, or an account not granted it: the same step in one
        // statement, which only an account that may delete there (the administrator) can take.
        // Where the transaction has ended already, nothing needs ending.
        try {
            open = db::inOwnTransaction(
                d, db::Transaction::snapshotWriteParams(), [&](db::Transaction& tr) {
                    const bool listed =
                        db::firstRow(tr,
                                     QStringLiteral("select mon$transaction_id from "
                                                    "mon$transactions where mon$transaction_id = "
                                                    ":t and mon$attachment_id = :a"),
                                     pair)
                            .has_value();
                    if (listed && w.attachment != d.attachmentId())
                        db::exec(tr,
                                 QStringLiteral("delete from mon$attachments where "
                                                "mon$attachment_id = :a and exists (select 1 "
                                                "from mon$transactions where mon$transaction_id "
                                                "= :t and mon$attachment_id = :a)"),
                                 pair);
                    return listed;
                });
        } catch (const db::DbError& again) {
            // The procedure missing is the upgrade's to add; a right missing, the setup's.
            if (refusedRight(again))
                throw Untellable(noProcedure ? Untold::NotUpgraded : Untold::NoRight);
            throw;
        }
    }
    if (!open) return false;
    QElapsedTimer waited;
    waited.start();
    for (int pause = 20; stillOpen(d, w.transaction); pause = std::min(pause * 2, 250)) {
        if (waited.elapsed() >= qint64(seconds) * 1000) throw Untellable(Untold::StillEnding);
        QThread::msleep(ulong(pause));
    }
    return true;
}

}  // namespace

Landed lookUp(Tdbmdl_f& dm, const LandedCheck& check, Untold* why) {
    if (why) *why = Untold::NoConnection;
    const Hourglass hourglass;
    try {
        // A transaction of its own: the read transaction went with the old connection, and the
        // look-up must see what is committed now (read committed: also what commits while it
        // waits for the save's own transaction to end).
        return db::inOwnTransaction(*dm.Sale_Database1, db::Transaction::readCommittedParams(),
                                    [&](db::Transaction& tr) { return check(tr); })
                   ? Landed::Yes
                   : Landed::No;
    } catch (const Untellable& e) {
        if (why) *why = e.why();
        return Landed::Unknown;
    } catch (...) {
        return Landed::Unknown;
    }
}

LandedCheck afterWriterEnded(const db::WriterId& writer, int seconds, LandedCheck check,
                             std::optional<qint64> mark, const QString& key) {
    return [writer, seconds, check = std::move(check), mark, key](db::Transaction& tr) {
        const bool endedSeen = endWriter(*tr.database(), writer, key, seconds);
        // The writer's transaction has ended: its mark is there exactly when it committed,
        // whatever other clerks have done since to what it wrote.
        if (mark && writer.known()) return saveMarkStored(tr, *mark);
        if (check(tr)) return true;
        // A key it drew that is gone, of a transaction that had ended before the look-up: it
        // may have been committed and changed or deleted by another clerk since.
        if (!endedSeen) throw Untellable(Untold::ChangedSince);
        return false;
    };
}

void endBrokenWrite(db::Database& d, const db::WriterId& writer, const QString& key, int seconds) {
    endWriter(d, writer, key, seconds);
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

QString untoldSentence(Untold why) {
    if (why == Untold::NoRight)
        return QStringLiteral(
            "저장하는 도중에 데이터베이스와의 연결이 끊어졌습니다. 다시 연결하였으나, 이 컴퓨터가 "
            "쓰는 데이터베이스 계정에 끊어진 저장을 마무리할 권한이 없어 저장되었는지 확인하지 "
            "못했습니다. 서버 컴퓨터에서 서버 구성 마법사(QuorvanServerSetup)를 다시 실행하면 "
            "계정에 그 권한이 주어집니다. 그때까지 이 입력은 두 번 저장되지 않도록 다시 저장하지 "
            "않습니다.");
    if (why == Untold::NotUpgraded)
        return QStringLiteral(
            "저장하는 도중에 데이터베이스와의 연결이 끊어졌습니다. 다시 연결하였으나, 이 데이터 "
            "파일에 끊어진 저장을 마무리하는 절차가 없어 저장되었는지 확인하지 못했습니다. 서버 "
            "컴퓨터에서 데이터 파일 업그레이드(QuorvanUpgrade)를 실행하면 데이터 파일에 그 "
            "절차가 더해집니다. 그때까지 이 입력은 두 번 저장되지 않도록 다시 저장하지 "
            "않습니다.");
    if (why != Untold::ChangedSince) return db::CommitOutcomeUnknown::sentence();
    return QStringLiteral(
        "저장하는 도중에 데이터베이스와의 연결이 끊어졌습니다. 다시 연결하여 확인하였으나, "
        "이 저장이 만든 번호가 지금 데이터 파일에 없습니다. 저장되지 않았거나, 저장된 뒤 다른 "
        "사용자가 고치거나 지웠을 수 있습니다. 입력한 내용은 그대로 있습니다. 목록에서 확인한 "
        "뒤 다시 저장을 누르면, 새로 저장할지 묻습니다.");
}

bool askStoreAgain() {
    return ui::confirm(QStringLiteral(
        "연결이 끊어졌던 앞의 저장이 만든 번호가 지금 데이터 파일에 없습니다. 저장되지 "
        "않았거나, 저장된 뒤 다른 사용자가 고치거나 지웠을 수 있습니다.\n\n목록에서 확인하여 "
        "같은 내용이 없으면 [예]를 누르십시오. 입력한 내용을 저장되지 않은 것으로 보고 새로 "
        "저장합니다. 목록에 있으면 [아니요]를 누르십시오.\n\n입력한 내용을 새로 "
        "저장하시겠습니까?"));
}

QString notKnownLead(const QString& word) {
    return text::withParticle(word, text::Particle::Subject) +
           QStringLiteral(" 저장되었는지 알 수 없습니다.");
}

QString notStoredLead(const QString& word) {
    return text::withParticle(word, text::Particle::Object) +
           QStringLiteral(" 저장하지 못했습니다.");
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

CommitNotKnown::CommitNotKnown(const db::DbError& cause, Untold why)
    : db::CommitOutcomeUnknown(cause), why_(why) {
    sentence_ = untoldSentence(why);
}

}  // namespace data

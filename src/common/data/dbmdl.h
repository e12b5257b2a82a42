#pragma once
// The data module: every database connection, transaction and shared query of the program,
// under the names every window uses. It holds components only; nothing is connected when it is
// made.

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <set>
#include <utility>

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/db/WriteScope.h"

namespace data {
class LostReplyLookUp;
}

class Tdbmdl_f : public QObject {
    Q_OBJECT
  public:
    explicit Tdbmdl_f(QObject* parent = nullptr);
    ~Tdbmdl_f() override;

    // The installation's default account (see DataAccount.h for the account a connection takes).
    static QString adminUser();
    static QString adminPassword();

    // How long the sign-in waits for a server that does not answer before it reports the failure;
    // without it a host that is off holds the sign-in for minutes.
    int connectTimeoutSeconds = 10;

    // Main data file, its write transaction and its long read transaction.
    db::Database* Sale_Database1;
    db::Transaction* Work_Transaction1;
    db::Transaction* List_Transaction1;

    db::Query* Info_Query1;  // the settings row, open from sign-in to exit
    db::Query* Ins_Query1;
    db::Query* Edt_Query1;
    db::Query* Del_Query1;
    db::Query* Max_Query1;  // reads inside the write transaction
    db::Query* Calc_Query1;
    db::Query* Calc_Query2;
    db::Query* Calc_Query3;
    db::Query* Calc_Query4;
    db::Query* Calc_Query5;
    db::Query* Calc_Query6;
    db::Query* Calc_Query7;

    // Postal-code databases and the update server's database.
    db::Database* Post_Database1;
    db::Transaction* Post_Transaction1;
    db::Query* PostQuery;
    db::Database* NPost_Database1;
    db::Transaction* NPost_Transaction1;
    db::Query* NPostQuery;
    db::Database* UD_Database1;
    db::Transaction* UD_Transaction1;
    db::Query* UD_Query1;

    // Pick lists of the lookup columns of the bulk-edit and batch-entry grids.
    db::MemTable* PersonData1;
    db::MemTable* BooksData1;
    db::MemTable* PrGroupData1;

    // Connects the main data file under its name and starts both transactions.
    void connectMain(const QString& databaseName);
    // Rolls back what is open and detaches every database.
    void disconnectAll();

    // Refills a pick list from its source select, run on Calc_Query1.
    void fillPickList(db::MemTable* table);
    static QString pickListSql(const db::MemTable* table);

    // The write convention: one user action, one commit. Starts the write transaction when it
    // is not active, runs work, commits once; rolls back and rethrows on any exception. A
    // write() inside a write() joins the outer action: only the outermost commits, and a
    // failure inside rolls back the whole action. Statements on Work_Transaction1 run only in
    // here (db::WriteScope).
    // The outermost write notes its transaction's numbers on the server as it starts; when the
    // link breaks under it after something of it was sent, the server may hold that transaction
    // open on the dead attachment, the rows it took locked, for minutes: the next action ends
    // that attachment first, as the look-up of a lost commit reply does, so that the clerk's own
    // dead transaction never holds his next save off.
    template <class F>
    void write(F&& work) {
        if (Work_Transaction1->writeDepth() > 0) {
            db::write(*Work_Transaction1, std::forward<F>(work));
            return;
        }
        beginAction();
        const quint64 sentBefore = Work_Transaction1->statementsRun();
        try {
            db::write(*Work_Transaction1, [&] {
                startedWriter_ = Work_Transaction1->writerId();
                startedKey_ = attachmentKey();
                work();
            });
        } catch (const db::DbError& e) {
            noteBrokenWrite(e, sentBefore);
            throw;
        }
    }
    // The write of a user action that other users' saves may meet: a lock conflict rolls the
    // action back and runs it again, from its inputs, a bounded number of times with a growing,
    // jittered pause; then it is refused with the Korean lock-conflict message (a db::DbError of
    // kind LockConflict). action must compute everything it writes from what it reads inside
    // (never from what an earlier, rolled-back attempt read). Inside another write() it only
    // joins that action: the outermost writer decides whether the whole action runs again. A
    // commit whose reply was lost (db::CommitOutcomeUnknown) is never run again blindly: the
    // save's data::LostReplyLookUp finds out whether it landed (common/data/CommitOutcome.h).
    template <class F>
    void retryingWrite(F&& action) {
        if (Work_Transaction1->writeDepth() > 0) {
            action();
            return;
        }
        bool reattached = false;
        for (int attempt = 1;; ++attempt) {
            const quint64 sentBefore = Work_Transaction1->statementsRun();
            try {
                // A save that can be looked up notes the server's numbers of its transaction,
                // so that a look-up can wait until that transaction has ended on the server,
                // and leaves its mark in it (common/data/SaveMark.h).
                lastWriter_ = {};
                lastMark_.reset();
                sweepMarks_ = false;
                write([&] {
                    action();
                    if (lostReply_) noteWriter();
                });
                afterSave();
                return;
            } catch (const db::CommitOutcomeUnknown& e) {
                // Looked up as the save said (data::LostReplyLookUp): returns when it landed.
                if (!lostReply_) throw;
                // The look-up ends the save's old attachment itself.
                brokenWriter_ = {};
                lostReply_(e);
                return;
            } catch (const db::DbError& e) {
                // A link found broken (a server restarted, an idle link cut) before any
                // statement of the action reached the server: nothing of it can be stored, so
                // it runs once more at once, on the attachment made again.
                if (!reattached && db::Database::breaksConnection(e) && Sale_Database1->lost() &&
                    Work_Transaction1->statementsRun() == sentBefore) {
                    reattached = true;
                    continue;
                }
                if (e.kind() != db::DbError::Kind::LockConflict) throw;
                if (attempt >= retryAttempts) throw lockRefusal(e);
                pauseBeforeRetry(attempt);
            }
        }
    }
    // How long a look-up after a lost commit reply waits, at most, for the save's own
    // transaction to end on the server before it answers "not known" (common/data/CommitOutcome.h).
    int writerEndSeconds = 10;

    // How many times retryingWrite() runs an action before it refuses it.
    // Saves take their rows in one order and wait kLockWaitSeconds for one held, so that an
    // attempt fails only behind a long action or a writer that keeps no order: a few attempts.
    int retryAttempts = 5;
    // The pause before attempt n + 1 is drawn from [ceiling / 2, ceiling], the ceiling doubling
    // from retryPauseMs up to retryPauseMaxMs.
    int retryPauseMs = 40;
    int retryPauseMaxMs = 800;
    // How long a statement of the write transaction waits for a row another user holds, in
    // seconds, before it fails as a lock conflict; 0 fails at once.
    static constexpr int kLockWaitSeconds = 3;

    // The rows whose balances a save moves through the triggers of its inserts and deletes.
    // Every save locks them at the start of its action in one order: customers, then products,
    // then books, each by ascending number. Two saves then never hold one row each while waiting
    // for the other's: the later one waits its turn at the first row they share. Numbers <= 0
    // name no row and are skipped.
    struct BalanceRows {
        std::set<int> customers, products, books;
    };
    // Locks the rows, inside a write(). A save that names master records locks them with these
    // through data::lockNamedRows (employees and cash-book items after the books), which also
    // refuses a record deleted meanwhile.
    void lockBalanceRows(const BalanceRows& rows);

    // Runs step after the outermost write() has committed; a failure of it is thrown from that
    // write() as db::AfterCommitError, the action's data being saved.
    void afterCommit(std::function<void()> step) {
        Work_Transaction1->afterCommit(std::move(step));
    }
    // A write transaction started at sign-in and still without work would be, hours later, the
    // oldest transaction of the server, holding back the clean-up of every row version since.
    // Such an empty transaction is begun anew; one that holds work is joined as it is.
    void freshenWork();

  private:
    friend class data::LostReplyLookUp;
    // How the action of the retryingWrite() at hand is looked up when its commit reply is lost.
    std::function<void(const db::CommitOutcomeUnknown&)> lostReply_;
    // The server's numbers of the last attempt's transaction of such an action, and the key of
    // the mark it left (none where the file or the account cannot take one).
    db::WriterId lastWriter_;
    QString lastKey_;
    std::optional<qint64> lastMark_;
    // Whether the attachment of generation markAskedOn_ can take marks, asked once per
    // attachment outside any save (data::saveMarkPossible), and again at the next save after a
    // mark's insert failed (the marks' table dropped or the right taken away meanwhile).
    quint64 markAskedOn_ = 0;
    bool markPossible_ = false;
    // The save just committed is the one to sweep the old marks after.
    bool sweepMarks_ = false;
    // The server's numbers of the outermost write's transaction, noted as it starts; those of a
    // write whose link broke after it sent something, until the next action has ended its old
    // attachment.
    db::WriterId startedWriter_;
    db::WriterId brokenWriter_;
    // The key noted for the attachment of generation keyOn_, with which only this program ends
    // that attachment later (common/data/WriterKey.h): noted at its first write. Those of the
    // writers above.
    QString key_;
    quint64 keyOn_ = 0;
    QString startedKey_, brokenKey_;
    const QString& attachmentKey();
    void beginAction();
    void noteBrokenWrite(const db::DbError& e, quint64 sentBefore);
    void endBrokenWriter();
    void noteWriter();
    bool markPossible();
    void afterSave();
    void pauseBeforeRetry(int attempt);
    static db::DbError lockRefusal(const db::DbError& last);
    template <class T>
    T* make(const char* name);
    db::Query* query(const char* name, db::Database* db, db::Transaction* tr);
};

extern Tdbmdl_f* dbmdl_f;

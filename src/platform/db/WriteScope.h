#pragma once
// The write convention: one user action, one commit. An action is a write scope on a
// transaction; a scope opened inside another joins the outer action, and only the outermost
// commits. Any exception rolls the whole action back.

#include <QString>
#include <stdexcept>
#include <functional>
#include <utility>
#include <vector>

#include "platform/db/Transaction.h"

namespace db {

// The action was committed, but work that runs after the commit (Transaction::afterCommit)
// failed. The action's data is saved; what the message names is what is not done.
class AfterCommitError : public std::runtime_error {
  public:
    explicit AfterCommitError(const QString& message, const QString& details = QString())
        : std::runtime_error(message.toStdString()), message_(message), details_(details) {}
    const QString& message() const { return message_; }
    // The engine's own text of what failed, for the message's details.
    const QString& details() const { return details_; }

  private:
    QString message_;
    QString details_;
};

// One level of a write action on a transaction. The outermost level starts the transaction when
// it is not active; its commit() commits and then runs the after-commit steps. An inner level's
// commit() only hands the work back to the level around it. A level left without commit() (an
// exception on its way out) rolls the whole action back at once: the outer levels can no longer
// run statements, and their commit() throws, so that no half of the action is ever committed.
class WriteScope {
  public:
    explicit WriteScope(Transaction& tr);
    ~WriteScope();
    WriteScope(const WriteScope&) = delete;
    WriteScope& operator=(const WriteScope&) = delete;

    // Throws DbError when the commit fails (the scope then rolls back on destruction;
    // CommitOutcomeUnknown when the connection broke during the commit, the work then being
    // possibly stored), and
    // AfterCommitError when the commit went through but an after-commit step failed.
    void commit();

  private:
    Transaction& tr_;
    bool done_ = false;
};

// Runs the steps of an action that is committed, each whatever the others do; throws
// AfterCommitError naming those that failed.
void runAfterCommit(const std::vector<std::function<void()>>& steps);

// Runs work as one write action on tr (see WriteScope).
template <class F>
void write(Transaction& tr, F&& work) {
    WriteScope scope(tr);
    std::forward<F>(work)();
    scope.commit();
}

}  // namespace db

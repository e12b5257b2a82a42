#pragma once
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace db {

// A failed database call, carrying Firebird's own message text and every error code of its
// status vector, and what kind of failure that is in terms a user can act on.
class DbError : public std::runtime_error {
  public:
    enum class Kind {
        Other,
        LockConflict,         // another transaction holds the row (update conflict, deadlock)
        UniqueViolation,      // a unique key or primary key already holds the value
        ForeignKeyViolation,  // a reference to a missing row, or a row still referenced
        MissingFile,          // the data file cannot be opened (missing, or no access)
        NotADatabase,         // the file opened but is no Firebird database
        InUse,                // another engine (program, server) has the file open alone
        ServerUnreachable,    // no Firebird server answered at the host and port
        ConnectionLost,       // the connection broke, or the attachment or server was shut down
        NotUpgraded,  // a table, column, procedure or generator the program uses is not in the file
    };

    // An error of our own (no Firebird code): Kind::Other unless kind says otherwise.
    explicit DbError(const QString& message, Kind kind = Kind::Other);
    // An error from Firebird, classified from every code of its status vector.
    DbError(const QString& message, std::vector<long> gdsCodes);
    DbError(const QString& message, std::vector<long> gdsCodes, Kind kind);

    const QString& message() const { return message_; }
    // The first Firebird error code of the status vector (isc_...), 0 when the error is our own.
    long gdsCode() const { return codes_.empty() ? 0 : codes_.front(); }
    // Every isc_arg_gds code of the status vector, in order.
    const std::vector<long>& gdsCodes() const { return codes_; }
    Kind kind() const { return kind_; }

    // The Korean sentence of an error from Firebird, saying what happened and what to do (a
    // general one where the kind tells nothing more). Empty for an error of our own, whose
    // message is already written for the user.
    QString koreanSentence() const;
    // The main text of a window's message: the sentence for an error from Firebird, the message
    // itself for one of our own. Firebird's English text never stands in it.
    QString userText() const;
    // What goes to the message's details: Firebird's own text (with any context added to it),
    // empty for an error of our own.
    QString details() const;
    // True when the error came from Firebird (it carries status codes).
    bool fromEngine() const { return !codes_.empty(); }

    // The kind a status vector's codes tell. A connection that broke also reports a network
    // error, and a lost lock a plain update conflict first: every code counts, the most telling
    // wins.
    static Kind classify(const std::vector<long>& gdsCodes);
    static QString koreanSentence(Kind kind);

    // The same error with other text (more context), keeping its codes and kind.
    DbError withMessage(const QString& message) const { return DbError(message, codes_, kind_); }

  protected:
    // The main text of the window's message in place of the kind's sentence.
    QString sentence_;

  private:
    QString message_;
    std::vector<long> codes_;
    Kind kind_;
};

// A commit that failed because the connection broke under it: the server may have committed the
// work before the link went, or never received the commit. Whether the work is stored is not
// known until it is looked up on a connection made again; until then nothing may be written
// again as if it were not (a second insert would store it twice). Kind ConnectionLost, so that
// the attachment is dropped as after any lost connection; its text says the outcome is unknown,
// never that the work was cancelled.
class CommitOutcomeUnknown : public DbError {
  public:
    // Its text is uncheckedSentence(): nothing looks such a write up unless its save says so.
    explicit CommitOutcomeUnknown(const DbError& cause);
    // The text of a save that is looked up before the entry is written again (its window keeps
    // it in doubt): the next 저장 finds out first.
    static QString sentence();
    // The head of a window's message about it, in place of the window's "저장하지 못했습니다":
    // whether it was stored is what is not known.
    static QString lead();
    // The text of a write that nothing looks up (a master record, a setting): the clerk checks
    // the list before entering it again.
    static QString uncheckedSentence();
    // The same failure, told as a save that its window looks up before writing again.
    CommitOutcomeUnknown lookedUpLater() const;

    // The steps the action left to run after its commit (Transaction::afterCommit): they are
    // run when the write turns out stored after all.
    void keepAfterCommit(std::vector<std::function<void()>> steps);
    std::vector<std::function<void()>> afterCommit() const {
        return afterCommit_ ? *afterCommit_ : std::vector<std::function<void()>>{};
    }

  private:
    std::shared_ptr<const std::vector<std::function<void()>>> afterCommit_;
};

// The main text and the details of any exception a window reports. A DbError gives its
// userText() and details(); text the code page cannot hold, its Korean message; another exception
// of ours (Korean text), its text. A foreign exception (a library's English text) gives a
// general Korean sentence, its own text going to the details.
QString userText(const std::exception& e);
// The same after a lead sentence of the window ("삭제하지 못했습니다."), on a line of its own; the
// lead alone for a foreign exception. A commit whose outcome is not known is headed as such
// (CommitOutcomeUnknown::lead()), never as a failure.
QString userText(const QString& lead, const std::exception& e);
QString details(const std::exception& e);

// Whether an exception that escaped every handler of an action is one to answer in Korean and go
// on from: a database error or another runtime error, which failed that action alone. A logic
// error, a failed allocation or anything else says the program's own state cannot be trusted
// any more: the program ends rather than go on with it.
bool answerableEscape(const std::exception_ptr& escaped);

}  // namespace db

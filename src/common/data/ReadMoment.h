#pragma once
// The one moment a window reads a list at: its balance, its pages, its parts and its totals on one
// read-only snapshot of the data file, so that a row another clerk re-dates, adds or deletes
// while the list is read is listed either as it was or not at all, once, and the totals are the
// sums of the rows shown. The moment is kept until the list is read whole or read again, and ends
// with the window. A moment the connection took with it is never begun afresh in its place: the
// rest of the list would be of another moment, so the window is told to read again.

#include <QPointer>
#include <functional>
#include <memory>

namespace db {
class Database;
class Transaction;
}  // namespace db

namespace datafile {

class ReadMoment {
  public:
    // Nothing is begun until the first read.
    explicit ReadMoment(db::Database* database);
    // Ends the snapshot; never throws.
    ~ReadMoment();
    ReadMoment(const ReadMoment&) = delete;
    ReadMoment& operator=(const ReadMoment&) = delete;

    // The snapshot, begun at the first call. After end(), or once the connection broke under it,
    // throws db::DbError: the rest of the list can no longer be read at its moment.
    db::Transaction& transaction();
    // The list is read whole: the snapshot ends, and holds nothing back on the server. Never
    // throws.
    void end();
    bool begun() const { return begun_; }

    // Runs work(transaction, part) for the parts 0 .. parts - 1 at this moment. With sideBySide,
    // where that is sound, each on a read-only attachment of its own, all at once: on a file of
    // this computer, which no other program opens, and when no save of this program has committed
    // since the moment began, so that the readers' snapshots see what it sees. Otherwise one after
    // the other on the moment itself. A part's work must therefore start its results afresh.
    void readInParts(int parts, bool sideBySide,
                     const std::function<void(db::Transaction&, int)>& work);

  private:
    QPointer<db::Database> database_;
    std::unique_ptr<db::Transaction> tr_;
    quint64 commitsAtStart_ = 0;
    bool begun_ = false;
    bool ended_ = false;
};

}  // namespace datafile

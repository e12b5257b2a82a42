#pragma once
// A master record (a customer, a product, an employee, a product group, a cash-book item, a
// book) is written back only where it still stands as it was loaded. Deals move some of its
// columns all day (a customer's balance, a product's stock, a book's balance), so a stamp of the
// whole row would refuse saves that collide with nobody: what is compared is exactly the columns
// the window writes, as stored when the record was loaded into the form and as stored under the
// row's lock at the save.
//
// The loaded values are read before the form is filled: a change that lands between the two
// reads makes the save refuse, never lose the change. A save claims the row first in its write
// transaction (a select with lock, which waits for another save of it and then fails as a lock
// conflict, so the retrying write runs it again and the comparison sees that save). A record
// changed or deleted meanwhile throws StaleRecord: the save rolls back, writes nothing and is not
// tried again.

#include <QList>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <stdexcept>

class Tdbmdl_f;

namespace db {
class Transaction;
}

namespace data {

// A column a window writes and its name as the window captions it ("대표자명").
struct MasterColumn {
    QString column, label;
};

// The master table a window writes: its table and key, the word for one of its records
// ("거래처"), the column that names a record in messages, and the columns the window writes.
// Names of the schema, never typed text.
struct MasterTable {
    QString table, key, noun, nameColumn;
    QList<MasterColumn> columns;
    // The column that names a record whose name column is empty (an employee's 아이디); none:
    // such a record is "this" record.
    QString altNameColumn = QString();
    // The same table with only the given columns compared (a window that writes fewer).
    MasterTable only(const QStringList& columns) const;
};

// The written columns of one record as a load read them. Texts are compared without their
// trailing blanks and an empty text, a zero and NULL alike, as a form shows them.
struct RowAsLoaded {
    int no = 0;  // 0: nothing loaded
    QString name;
    QStringList values;  // in the order of MasterTable::columns
};

// Record `no` as transaction tr sees it; nothing when it is not stored.
std::optional<RowAsLoaded> readAsLoaded(db::Transaction& tr, const MasterTable& t, int no);
// Every record of the table (those matching `where`, a condition on the table's own columns
// without typed text, when given), by key, in one statement.
std::map<int, RowAsLoaded> readAllAsLoaded(db::Transaction& tr, const MasterTable& t,
                                           const QString& where = QString());

// Thrown inside a save's action when the record is no longer as it was loaded, or was never
// loaded (a read that failed): deleted() only when another user deleted it.
class StaleRecord : public std::runtime_error {
  public:
    StaleRecord(const QString& message, bool deleted, int no = 0);
    const QString& message() const { return message_; }
    bool deleted() const { return deleted_; }
    int no() const { return no_; }  // the record; 0 when none was loaded

  private:
    QString message_;
    bool deleted_;
    int no_;
};

// What the claim was taken for: the end of a refusal says what was not done. Merge: a merge
// that folds one record into another and deletes it; InOut: a record's move between the in-use
// and the no-longer-in-use lists.
enum class Work { Save, Delete, Approval, Merge, InOut };

// Inside a write of dm: takes the lock of the loaded record and throws StaleRecord unless every
// compared column still holds what was loaded. A record never loaded (loaded.no 0) is refused
// as not read, never as deleted by another user.
void claimAsLoaded(Tdbmdl_f& dm, const MasterTable& t, const RowAsLoaded& loaded,
                   Work work = Work::Save);

// A merge's two records, each claimed as above, the lower number first as every writer takes
// its locks: the one merged away on goneTable's columns, the one kept on keptTable's.
void claimMergeAsLoaded(Tdbmdl_f& dm, const MasterTable& goneTable, const RowAsLoaded& gone,
                        const MasterTable& keptTable, const RowAsLoaded& kept);

// "다른 사용자가 거래처 '김&이 유통'의 대표자명을 바꾸었습니다. ..."
QString changedMessage(const MasterTable& t, const QString& name, const QStringList& labels,
                       Work work = Work::Save);
// "다른 사용자가 거래처 '김&이 유통'을 삭제하였습니다. ..."
QString deletedMessage(const MasterTable& t, const QString& name, Work work = Work::Save);
// "이 거래처를 불러오지 못했습니다. ..."
QString notLoadedMessage(const MasterTable& t, Work work = Work::Save);
// The refusal of a changed record with the offer to show it as now stored.
QString reloadQuestion(const QString& message);

}  // namespace data

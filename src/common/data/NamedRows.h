#pragma once
// No document points at nothing. A save names master records by number (a deal its customer,
// employee, products and books, a cash-book row its books and cash-book item, an adjustment its
// product); inside its write it takes the lock of every one of them, in the one order of every
// save, and is refused when one is no longer stored: another user deleted it meanwhile.
//
// Why a locked read and not the database's foreign keys: files of earlier versions dropped
// their keys and may hold rows that name a number nobody has, and "no record" is stored as 0,
// which a key would refuse; keys could be added only after an upgrade rewrote every such row.
// The lock does the same work on every file as it stands: a delete of the record either runs
// first (the save then finds no row), or meets the save's lock and fails as a lock conflict,
// writing nothing (run again, it sees the saved document). A delete therefore takes the
// record's lock before it looks for or lets go of the documents that name it (lockForDelete).

#include <QString>
#include <map>
#include <stdexcept>

#include "common/data/dbmdl.h"

namespace data {

// The kinds of master record a document names, in the order their locks are taken.
enum class Master { Customer, Product, Book, Employee, CashItem };

// The master records a document names: number -> the name the document shows for it, which
// the refusal quotes (the record itself is gone). Numbers <= 0 name no record.
class NamedRows {
  public:
    void add(Master kind, int no, const QString& name = QString());
    const std::map<int, QString>& of(Master kind) const { return rows_[int(kind)]; }
    bool empty() const;

  private:
    std::map<int, QString> rows_[5];
};

// Thrown inside a save's write when a record the document names is no longer stored. The write
// rolls back as a whole (stock and balances included) and is not tried again.
class MissingMaster : public std::runtime_error {
  public:
    MissingMaster(Master kind, const QString& name);
    const QString& message() const { return message_; }
    Master kind() const { return kind_; }

  private:
    QString message_;
    Master kind_;
};

// "거래처 '라온식품'이 다른 사용자에 의해 삭제되었습니다. 입력하신 내용은 저장하지 않았고 ..."
QString missingMessage(Master kind, const QString& name);
// "거래처", "품목", "장부", "사원", "금전출납 항목".
QString masterNoun(Master kind);

// Inside a write of dm: takes the locks of the named rows together with the rows whose balances
// the save moves (`moved`, which may include rows no longer stored: an old line's product), all
// in the one order (customers, products, books, employees, cash-book items, each by ascending
// number), and throws MissingMaster for the first named row that is not stored.
void lockNamedRows(Tdbmdl_f& dm, const NamedRows& named,
                   const Tdbmdl_f::BalanceRows& moved = Tdbmdl_f::BalanceRows());

// Inside the write of a master record's delete, before it counts or changes the documents that
// name the record: takes the record's lock, so that a save that names it either committed before
// (and its document is seen) or waits behind the delete and then finds the record gone.
void lockForDelete(Tdbmdl_f& dm, Master kind, int no);

}  // namespace data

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

// The kinds of master record a document names, in the order their locks are taken. A product
// group is named by products only, whose locks come first.
enum class Master { Customer, Product, Book, Employee, CashItem, ProductGroup };
inline constexpr int kMasterKinds = 6;

// The master records a document names: number -> the name the document shows for it, which
// the refusal quotes (the record itself is gone). Numbers <= 0 name no record.
class NamedRows {
  public:
    void add(Master kind, int no, const QString& name = QString());
    const std::map<int, QString>& of(Master kind) const { return rows_[int(kind)]; }
    bool empty() const;

  private:
    std::map<int, QString> rows_[kMasterKinds];
};

// Thrown inside a save's write when a record the document names is no longer stored. The write
// rolls back as a whole (stock and balances included) and is not tried again. registered():
// the record was stored once and another user deleted it; else it never was (a number left by
// an older file that names nobody).
class MissingMaster : public std::runtime_error {
  public:
    MissingMaster(Master kind, const QString& name, bool registered = true, int no = 0);
    const QString& message() const { return message_; }
    // The first sentence alone, for a message that says itself what was not done.
    QString headline() const;
    Master kind() const { return kind_; }
    bool registered() const { return registered_; }
    int no() const { return no_; }  // the record's number

  private:
    QString message_, name_;
    Master kind_;
    bool registered_;
    int no_;
};

// "거래처 '라온식품'이 다른 사용자에 의해 삭제되었습니다. 입력하신 내용은 저장하지 않았고 ..."
// or, for a record that was never registered, "거래처 '라온식품'은 등록되지 않은 거래처입니다. ..."
QString missingMessage(Master kind, const QString& name, bool registered = true);
// Its first sentence: "거래처 '라온식품'이 다른 사용자에 의해 삭제되었습니다."
QString missingHeadline(Master kind, const QString& name, bool registered = true);
// "거래처", "품목", "장부", "사원", "금전출납 항목", "분류".
QString masterNoun(Master kind);

// Inside a write of dm: takes the locks of the named rows together with the rows whose balances
// the save moves (`moved`, which may include rows no longer stored: an old line's product), all
// in the one order (customers, products, books, employees, cash-book items, product groups,
// each by ascending number), and throws MissingMaster for the first named row that is not
// stored. A record that stored rows still name was never deleted by this program (every delete
// lets go of the rows that name its record, under its lock): it is told as not registered.
void lockNamedRows(Tdbmdl_f& dm, const NamedRows& named,
                   const Tdbmdl_f::BalanceRows& moved = Tdbmdl_f::BalanceRows());
// The same for a master record's save (a customer naming his employee and book, a product its
// group), after the record's own claim: a number that stored rows still name but nobody has,
// left by an older file, is no record deleted meanwhile and the save keeps it as it stands;
// one deleted since it was chosen refuses the save.
void lockNamedMasters(Tdbmdl_f& dm, const NamedRows& named);

// Inside the write of a master record's delete, before it counts or changes the documents that
// name the record: takes the record's lock, so that a save that names it either committed before
// (and its document is seen) or waits behind the delete and then finds the record gone. The
// master records whose own rows name it come first, as every save takes them: the customers
// that name a book or an employee, the products that name a product group. A customer's save
// holds the customer and then asks for his book; were the book taken first, each would wait for
// the other.
void lockForDelete(Tdbmdl_f& dm, Master kind, int no);
// The first half of lockForDelete: the locks of the master records that name record `no` of
// the master table (books, damdang, pr_bunryu), for a writer that is about to take the
// record's own lock; nothing for a table no master record names.
void lockNamersOf(Tdbmdl_f& dm, const QString& table, int no);

}  // namespace data

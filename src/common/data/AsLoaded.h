#pragma once
// A stored document (a deal header, a paper invoice, an estimate or purchase order) is written
// back only as it was loaded. Its stamp, read along with it, is the record version of its header
// and, for each table of its rows, their count and the sum of their record versions: a change
// another user commits to the header or to one of its rows, and a row added or deleted, gives
// another stamp.
//
// A save of a loaded document first claims it: it takes the header's lock, which every save of
// that document takes first, then compares the document as last committed with the stamp it was
// loaded with. The lock is a new version of the header, so the comparison reads through the
// read transaction, which sees the committed state that the lock now holds still. A document
// changed or deleted meanwhile throws StaleDocument: the save rolls back, writes nothing, and is
// not tried again. After its writes the save reads the document's new stamp in its own
// transaction, which is the stamp a load reads once it has committed.
//
// A window that saves on another window's behalf (an invoice that marks the deal it was opened
// from) reports the stamps it moved while a HandBack listens; the window that holds the document
// follows them and saves again without a false refusal, yet never takes in another user's change.

#include <QList>
#include <QString>
#include <optional>
#include <stdexcept>
#include <utility>

class Tdbmdl_f;

namespace db {
class Transaction;
}

namespace data {

// The tables of one kind of stored document: its header table and key column, and each table
// of its rows with the column that names the header. Names of the schema, never typed text.
struct DocumentTables {
    QString header, key;
    QList<std::pair<QString, QString>> rows;
    // An edit stores the document anew under a new number (a deal, an estimate): a number gone
    // since it was shown may be another user's edit as well as his delete.
    bool editRenumbers = false;
};

// The stamp of document `no` as transaction tr sees it; nothing when it does not exist.
std::optional<QString> stampOf(db::Transaction& tr, const DocumentTables& t, int no);

// Thrown inside a save's action when the document is no longer as it was loaded.
class StaleDocument : public std::runtime_error {
  public:
    StaleDocument() : std::runtime_error("stale document") {}
};

// Inside a write of dm: takes the lock of header `no` and returns the stamp of the document as
// last committed; nothing when it is gone.
std::optional<QString> lockAndStamp(Tdbmdl_f& dm, const DocumentTables& t, int no);

// Inside a write of dm: takes the lock of header `no` and throws StaleDocument unless the
// document stands as `stamp` says. An empty stamp (a document never loaded) is refused too.
void claimAsLoaded(Tdbmdl_f& dm, const DocumentTables& t, int no, const QString& stamp);

// The user's message for a document changed or deleted by another user since it was loaded,
// e.g. "다른 사용자가 이 거래를 수정하였거나 삭제하였습니다. 다시 불러오십시오.".
QString staleMessage(const QString& documentWord);

// A document without a header of its own (a cash-book entry: the rows that share one entry key;
// a single cash-book row or stock adjustment: the row of its key) is stamped by its rows alone:
// their count and the sum of their record versions. Names of the schema, never typed text.
struct DocumentRows {
    QString table, column;
};
// The stamp of the rows whose column holds `value`, as transaction tr sees them ("0:0": none).
QString stampOf(db::Transaction& tr, const DocumentRows& t, int value);
// Inside a write of dm: takes the locks of those rows and throws StaleDocument unless they stand
// as `stamp` says; an empty stamp (never loaded) is refused too.
void claimAsLoaded(Tdbmdl_f& dm, const DocumentRows& t, int value, const QString& stamp);
// The column list entry that reads a single row's stamp with the row ("... as stamp"), in the
// form stampOf gives for that row alone; alias names the row's table in the select.
QString rowStampColumn(const QString& alias);

// A listed document is shown in two reads: its header as a row of the list, its rows when it is
// chosen. What a delete claims is the document as shown: the header's version as the list read it
// with the rows' part of the stamp read when they were shown. A header another user changed
// between the two reads (a memo, an amount) gives a stamp that no stored document has, so the
// delete is refused rather than taking a change the clerk never saw.
// The column list entry that reads a header's version with its list row ("... as listed").
QString listedVersionColumn(const QString& alias);
// The stamp of the document as shown: `stamp` (read with its rows) with the header's version as
// listed; empty when either is.
QString stampAsShown(const QString& listedVersion, const QString& stamp);

// A delete of a document is claimed as its save is: a document another user changed or deleted
// since it was shown is refused. The message says which, and that the list was read again.
class StaleDelete : public std::runtime_error {
  public:
    // editRenumbers: a document gone may have been edited (see DocumentTables).
    StaleDelete(const QString& documentWord, bool gone, bool editRenumbers = false);
    const QString& message() const { return message_; }
    bool gone() const { return gone_; }

  private:
    QString message_;
    bool gone_;
};
// "다른 사용자가 이 거래를 수정하였습니다.\n삭제하지 않았습니다. ..." or "... 삭제하였습니다. ..."
// A document of a kind whose edit gives it a new number, gone: "... 수정하였거나 삭제하였습니다.
// ...".
QString staleDeleteMessage(const QString& documentWord, bool gone, bool editRenumbers = false);
// Inside the write of a delete: claims document `no` (or the rows of `value`) as it was shown,
// else throws StaleDelete naming the document by documentWord ("거래", "세금계산서").
void claimForDelete(Tdbmdl_f& dm, const DocumentTables& t, int no, const QString& stamp,
                    const QString& documentWord);
void claimForDelete(Tdbmdl_f& dm, const DocumentRows& t, int value, const QString& stamp,
                    const QString& documentWord);

// The stamps that saves made on another window's behalf moved, while a Listen exists (outside
// it nothing is kept, and such saves need not read stamps at all).
class HandBack {
  public:
    class Listen {
      public:
        Listen();
        ~Listen();
        Listen(const Listen&) = delete;
        Listen& operator=(const Listen&) = delete;
    };
    static bool listening();
    // Inside a write: the save moved document `no` of header table `header` from stamp `before`
    // to `after`; kept once the write has committed, dropped when it rolls back.
    static void moved(Tdbmdl_f& dm, const QString& header, int no, const QString& before,
                      const QString& after);
    // The stamp a holder's document now has when the saves it listened to moved it from
    // `stamp`; `stamp` itself when none did (or another user changed it first).
    static QString follow(const QString& header, int no, const QString& stamp);
};

}  // namespace data

#pragma once
// One cash-book entry: its date, its direction (income or expense, from the cash book's button),
// its working book and its lines. A line is an income or expense against a cash-book item, or, in
// expense entries only, a transfer to a linked book. The lines become sugum rows by a fixed table
// (one row per item line, two per transfer, the working book's first), all sharing the entry key,
// which a generator gives so that two users never share one. Storing deletes an edited entry's
// rows and inserts the new ones in one write; loading reads them back into lines, taking the
// direction from the rows in the working book.

#include <QString>
#include <optional>
#include <stdexcept>
#include <vector>

#include "common/data/InDoubt.h"
#include "platform/money/Won.h"

class Tdbmdl_f;

namespace books {

enum class Direction { Income, Expense };  // gerae "I", "J"
QString directionLetter(Direction d);

enum class LineKind { Item = 0, Transfer = 1 };  // 금전출납, 금전이동

// A line as the entry grid holds it.
struct EntryLine {
    LineKind kind = LineKind::Item;
    QString account;  // 항목: the item's name, or for a transfer the linked book's type label
    QString link;     // 관련장부: the linked book's name
    int acbono = 0;   // ac_no of the item, or bo_no of the linked book
    QString bocode;   // the linked book's code
    money::Won won;
    QString jukyo;
    bool operator==(const EntryLine&) const = default;
};

struct WorkingBook {
    int no = 0;
    QString code, name;
    QString typeName;  // 현금, 통장, ...
};

// One sugum row with the fourteen columns the cash book writes.
struct EntryRow {
    QString date;
    money::Won won;
    QString kind;
    QString jukyo;
    int gmcode = 0;
    int bo_no = 0;
    QString bocode, boname;
    int lbo_no = 0;
    QString lbocode, lboname;
    std::optional<QString> lbotype;  // null when the label names none of the six types
    int skey = 0;
    int write_no = 0;
    bool operator==(const EntryRow&) const = default;
};

// The rows of the lines in order; texts cut to their widths (codes 20, names 30, memo 100).
std::vector<EntryRow> rowsOf(Direction d, const QString& date, const WorkingBook& book,
                             const std::vector<EntryLine>& lines, int skey);

// Why a line cannot be saved into the grid: no item (or, for a transfer, no linked book) chosen,
// a transfer to the working book itself, or a transfer in an income entry. Nothing when it can.
std::optional<QString> lineRefusal(Direction d, int workingBook, const EntryLine& line);
// Why the entry cannot be stored: a line without item or linked book, named by its number.
std::optional<QString> entryRefusal(const std::vector<EntryLine>& lines);

struct LoadedEntry {
    QString stamp;  // the entry's rows as loaded, which an edit claims
    QString date;
    Direction direction = Direction::Expense;
    std::vector<EntryLine> lines;
};

class CashEntryStore {
  public:
    explicit CashEntryStore(Tdbmdl_f* dm) : dm_(dm) {}
    // In one write: the rows of oldKey (0 for a new entry) are deleted and, when lines remain,
    // the rows of the lines inserted under a new key. Returns that key (0 when nothing was
    // inserted). The rows of oldKey must stand as loaded (loadedStamp, LoadedEntry::stamp):
    // an entry another user changed or deleted since is refused with EntryError and nothing is
    // written. Throws EntryError for a line entryRefusal names, and text::UnencodableText.
    // A commit whose reply was lost is looked up (common/data/CommitOutcome.h): found stored,
    // notice says so; not known yet, doubt keeps it, and the next store with it looks it up
    // before it writes (and, found stored, writes nothing).
    int store(int oldKey, Direction d, const QString& date, const WorkingBook& book,
              const std::vector<EntryLine>& lines, const QString& loadedStamp = QString(),
              data::InDoubt<int>* doubt = nullptr, QString* notice = nullptr) const;
    // The entry of a key as seen from its working book; nothing when it has no rows.
    std::optional<LoadedEntry> load(int skey) const;

  private:
    Tdbmdl_f* dm_;
};

class EntryError : public std::runtime_error {
  public:
    explicit EntryError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    QString message() const { return message_; }

  private:
    QString message_;
};

}  // namespace books

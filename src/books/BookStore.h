#pragma once
// The SQL of the books table: the list and its search, one book, the next code, the new row and
// the edit with the duplicate test inside the write, and the delete that leaves the money rows
// and the customers that named the book without a book (0). The six book types and their names.
// No widgets: the register, the picker, the quick book panel and the import call it.

#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>
#include <vector>

class Tdbmdl_f;

namespace data {
struct MasterTable;
}

namespace books {

// Widths in code-page bytes.
inline constexpr int kCodeBytes = 20, kNameBytes = 30, kMemoBytes = 100;

// The six names in code order: 현금, 통장, 카드매출, 신용카드, 받을어음, 지급어음 for "1" to "6".
const QStringList& typeNames();
// The name of a stored type code; empty for a code outside "1" to "6".
QString typeName(const QString& code);
// The code of a name compared exactly; nothing for any other text.
std::optional<QString> typeCode(const QString& name);

struct BookRow {
    int no = 0;
    QString code, name;
    QString type;  // "1" to "6" as stored, trimmed
    double bgbalance = 0, prbalance = 0;
    QString memo;
    QString typeName() const { return books::typeName(type); }
};

enum class BookSearch { Name, Code };  // 장부명으로, 코드로

// The book table as the book window writes it (the opening balance, never the present one,
// which deals move), each column with its caption.
const data::MasterTable& bookTable();

class BookStore {
  public:
    explicit BookStore(Tdbmdl_f* dm) : dm_(dm) {}

    // Every book in the order of ki_orderby ("코드순", "제품순", else as stored); with a search
    // text, those whose name or code contains it, case ignored. Read transaction.
    std::vector<BookRow> list(const QString& orderBy,
                              const std::optional<QString>& find = std::nullopt,
                              BookSearch field = BookSearch::Name) const;
    std::optional<BookRow> read(int no) const;
    // The proposed code of a new book; an empty table starts at 0001.
    QString nextCode(const std::optional<QString>& focusedCode, bool fill) const;
    // True when a money row names the book as its own or as the other book of a transfer.
    bool hasMoneyRows(int no) const;
    // Inside a write: true when another book than exceptNo has the code as it will be stored.
    bool codeTaken(const QString& code, int exceptNo = 0) const;

    // Each runs in one write of its own (joined when called inside one). Texts are cut to their
    // widths before the duplicate test, which runs inside the write. Throws
    // text::UnencodableText for text the code page cannot hold and BookError for a duplicate
    // code or a type outside the six.
    int insert(const BookRow& row) const;   // bo_prbalance := bo_bgbalance; returns bo_no
    void update(const BookRow& row) const;  // bo_prbalance is left to the trigger
    // Deletes the book; money rows and customers that named it keep their texts and get book 0.
    void remove(int no) const;

  private:
    Tdbmdl_f* dm_;
};

// A refusal of a save, with its message for the user.
class BookError : public std::runtime_error {
  public:
    enum Kind { DuplicateCode, BadType };
    BookError(Kind kind, const QString& message);
    Kind kind() const { return kind_; }
    QString message() const { return message_; }

  private:
    Kind kind_;
    QString message_;
};

}  // namespace books

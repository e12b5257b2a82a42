#pragma once
// The SQL of the cash-book items (acount): the list and its search, one item, the new item and
// the edit with the duplicate test inside the write, the delete, and whether money rows use an
// item. The four base items carry the settlements of the deals and are neither changed nor
// deleted nor replaced by an import. No widgets: the item form and the item import call it.

#include <QString>
#include <optional>
#include <stdexcept>
#include <vector>

class Tdbmdl_f;

namespace data {
struct MasterTable;
}

namespace masterdata {

inline constexpr int kItemCodeBytes = 20, kItemNameBytes = 20;

struct AccountTitleRow {
    int no = 0;
    QString code, gwamok;
    double won = 0;
};

enum class AccountTitleSearch { Name, Code };  // 항목으로, 코드로

// One rule for the form and the import: a base item is the row with key 1 to 4, or a row whose
// code is "0001" to "0004" exactly (a key of 0 or a code left empty asks only the other half).
bool isBaseItem(int no, const QString& code);
// The notice of an imported row that names a base item; the row is skipped.
QString baseItemImportNotice(const QString& code);

// Why an item that money rows name is not deleted.
QString usedItemMessage();

// A refusal of a save with its message.
class AccountTitleError : public std::runtime_error {
  public:
    explicit AccountTitleError(const QString& message);
    QString message() const { return message_; }

  private:
    QString message_;
};

// The cash-book item table as its window writes it, each column with its caption.
const data::MasterTable& accountTitleTable();

class AccountTitleStore {
  public:
    explicit AccountTitleStore(Tdbmdl_f* dm) : dm_(dm) {}

    // Every item in the order of ki_orderby; with a search text, those whose name (or code)
    // contains it, the text bound as typed. Read transaction.
    std::vector<AccountTitleRow> list(const QString& orderBy,
                                      const std::optional<QString>& find = std::nullopt,
                                      AccountTitleSearch field = AccountTitleSearch::Name) const;
    std::optional<AccountTitleRow> read(int no) const;
    // True when a money row of any kind or date names the item.
    bool isUsed(int no) const;
    QString nextCode(const std::optional<QString>& focusedCode, bool fill) const;
    // Inside a write: true when an item other than exceptNo has the code as it will be stored.
    bool codeTaken(const QString& code, int exceptNo = 0) const;

    // Each in one write of its own (joined inside one). Texts are cut to their widths before the
    // duplicate test, which runs inside the write; text the code page cannot hold is refused
    // (text::UnencodableText), a code another item has too (AccountTitleError).
    int insert(const AccountTitleRow& row) const;  // returns ac_no
    void update(const AccountTitleRow& row) const;
    // A delete is refused (AccountTitleError, usedItemMessage()) when a money row names the item,
    // counted under the item's lock inside the delete.
    void remove(int no) const;

  private:
    Tdbmdl_f* dm_;
};

}  // namespace masterdata

#pragma once
// The code a master window proposes for a new row: it continues the numbering the user already
// has. A starting code is split into its text prefix and trailing number, and the number is
// stepped on, keeping its width, until a code no row uses is reached. "채움" chooses between the
// first free number at or after the starting code and a continuation after the greatest code of
// the series. The proposal is only a proposal: the save's duplicate check guarantees uniqueness.

#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class Database;
class Transaction;
}  // namespace db

namespace nextcode {

// The number of characters of a code before its trailing run of digits (0 when it is all
// digits, its length when it does not end in a digit).
int prefixLength(const QString& code);

// The step of a numeric tail behind a prefix: 009 -> 010, 99 -> 100, A9 -> A10. Empty when the
// tail is not numeric (not all digits, or beyond a 32-bit signed integer).
std::optional<QString> step(const QString& prefix, const QString& tail);

// The rule itself. start: the starting code; candidates: the codes of its series (those that
// begin with its prefix, or begin with a digit when it has none) in the table's ascending order.
// Codes are compared without regard to letter case.
QString propose(const QString& start, const QStringList& candidates, bool fill);

// One table that proposes codes.
struct CodeTable {
    const char* table;
    const char* codeColumn;
    const char* keyColumn;
    int emptyWidth;  // width of the first code of an empty table
};
extern const CodeTable customer;      // customer.cu_code, 6
extern const CodeTable product;       // product.pr_code, 6
extern const CodeTable productGroup;  // pr_bunryu.pb_code, 4
extern const CodeTable employee;      // damdang.da_code, 6
extern const CodeTable accountTitle;  // acount.ac_code, 6
extern const CodeTable books;         // books.bo_code, 4

// Reads what the rule needs and proposes. focusedCode: the code of the list's focused row, or
// nothing when the list is empty (the greatest code of the table starts then). Candidates always
// come from the whole table, whatever the list shows. An empty table gives its greatest key plus
// one, padded with zeros to the table's width.
QString NextCode(db::Database* database, db::Transaction* read, const CodeTable& table,
                 const std::optional<QString>& focusedCode, bool fill);

}  // namespace nextcode

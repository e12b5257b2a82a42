#pragma once
// The rows of one book in a period as the cash book shows them: what each money row reads under
// 항목, 관련장부, 수입 and 지출, whether it may be changed here, the book's balance after each row,
// and the income and expense totals of the day, month, year and period. The balance after the last
// row of the period is the book's value at the period's end by the balance rules; each earlier
// row's balance is walked back from it, so rows after the period are summed by the database and
// never fetched. The delete of a row and its scope live here too.

#include <QString>
#include <optional>
#include <vector>

class Tdbmdl_f;

namespace db {
class Transaction;
}

namespace books {

// One money row as read.
struct MoneyRow {
    int no = 0;
    QString date;
    QString kind;  // su_gbcode_first, trimmed
    QString jukyo, cunick;
    int bo_no = 0;
    QString lboname, lbotype;
    int write_no = 0;
    int skey = 0;
    double won = 0;
    QString gwamok;  // the item's name, empty without one
    QString stamp;   // the row as read, which its delete claims
};

// A row of the list.
struct CashRow {
    MoneyRow row;
    QString item;  // 항목
    QString link;  // 관련장부
    std::optional<double> income, expense;
    double balance = 0;  // the book's balance just after this row
    QString enable;  // 수정삭제가능: "Y", "N" or empty for kinds the cash book does not handle
};

// 항목 labels of a transfer's other book in this list, where type 6 reads "지불어음".
QString cashBookTypeLabel(const QString& code);
// The list's columns of one row, without its balance.
CashRow contentOf(const MoneyRow& row);
// The rows with their balances: the last row's balance is balanceAtEnd, each earlier one that of
// the row after it less that row's movement.
std::vector<CashRow> walkBack(const std::vector<MoneyRow>& rows, double balanceAtEnd);

struct CashTotals {
    double income[4] = {0, 0, 0, 0};  // 금일, 금월, 금년, 기간
    double expense[4] = {0, 0, 0, 0};
};
// Totals over the shown rows; today is the working date "yyyy-mm-dd".
CashTotals totalsOf(const std::vector<CashRow>& rows, const QString& today);

// How a cell of the list looks, by its column and row: 항목 blue for a collection and red for a
// payment; 적요 and 관련장부 greyed on rows written in another book or customer; 수입 blue, 지출
// red; 잔액 red below zero.
enum class CashLook { None, Black, Red, Blue, ZeroNo };
enum class CashColumn { Item, Memo, Link, Income, Expense, Balance, Other };
CashLook cashCellLook(CashColumn column, const CashRow& row);

// What a delete of the row removes.
enum class DeleteScope { None, Row, EntryTransfers };
DeleteScope deleteScopeOf(const CashRow& row);

class CashBook {
  public:
    explicit CashBook(Tdbmdl_f* dm) : dm_(dm) {}
    // The rows of the book dated from start to end with their balances; on the read transaction.
    std::vector<CashRow> rows(int bo_no, const QString& start, const QString& end) const;
    // How many transfer rows, in every book, the delete of this transfer row removes.
    int transferRowsOfEntry(int skey) const;
    // Deletes by the row's scope in one write; returns the rows deleted. The row must stand as
    // it was read: one another user changed or deleted since throws data::StaleDelete and
    // nothing is deleted.
    int remove(const CashRow& row) const;

  private:
    Tdbmdl_f* dm_;
};

}  // namespace books

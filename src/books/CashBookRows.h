#pragma once
// The rows of one book in a period as the cash book shows them: what each money row reads under
// 항목, 관련장부, 수입 and 지출, whether it may be changed here, the book's balance after each row,
// and the income and expense totals of the day, month, year and period. Each row's balance is the
// book's value before the period by the balance rules plus the movements of the period's rows up
// to it, so rows outside the period are summed by the database and never fetched; the window
// reads the rows a page at a time (CashBookPager) and has the database sum its totals, so that a
// year of a busy book shows its first screen without reading the rest. The delete of a row and its
// scope live here too.

#include <QHash>
#include <QString>
#include <algorithm>
#include <optional>
#include <vector>

#include "common/data/ReadMoment.h"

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
    // The rows of the book dated from start to end with their balances, read at one moment.
    std::vector<CashRow> rows(int bo_no, const QString& start, const QString& end) const;
    // What totalsOf gives over those rows, summed by the database without fetching them.
    CashTotals totals(int bo_no, const QString& start, const QString& end,
                      const QString& today) const;
    // How many transfer rows, in every book, the delete of this transfer row removes.
    int transferRowsOfEntry(int skey) const;
    // Deletes by the row's scope in one write; returns the rows deleted. The row must stand as
    // it was read: one another user changed or deleted since throws data::StaleDelete and
    // nothing is deleted.
    int remove(const CashRow& row) const;

  private:
    Tdbmdl_f* dm_;
};

// The same rows read a page at a time, in list order, at one moment (datafile::ReadMoment): each
// page starts after the last row read (by date and number), so that it costs the same in the
// book's tenth year as in its first, and a row another clerk re-dates between two pages is read
// once, where it stood when the first page was read. Each row's balance is the balance before the
// period plus the movements of the rows up to it, which at the last row is the balance at the
// period's end. The moment ends once the last page is read.
class CashBookPager {
  public:
    // pageRows 0 reads every row in one page.
    CashBookPager(Tdbmdl_f* dm, int bo_no, QString start, QString end, int pageRows);

    // Appends the next page to rows and returns how many came; atEnd() once the last is read.
    int next(std::vector<CashRow>& rows);
    // The totals of the whole period at the pages' moment, summed by the database (as
    // CashBook::totals), for a list not read whole yet.
    CashTotals totals(const QString& today);
    bool atEnd() const { return atEnd_; }
    int pageRows() const { return pageRows_; }
    void setPageRows(int rows) { pageRows_ = std::max(0, rows); }

  private:
    datafile::ReadMoment moment_;
    int bo_no_;
    QString start_, end_;
    int pageRows_;
    QHash<qint64, QString> items_;  // ac_gwamok by ac_no, read with the first page
    double balance_ = 0;            // after the last row read
    QString lastDate_;
    int lastNo_ = 0;
    bool started_ = false, atEnd_ = false;
};

}  // namespace books

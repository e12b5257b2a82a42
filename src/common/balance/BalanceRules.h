#pragma once
// The three running values of the program: a customer's balance, a product's stock and a book's
// balance. Each has an opening and a present value on its master row and is moved by dated rows
// with a sign that depends on the row's kind letter. The signs live here and in the database's
// sign functions (customer_move_sign, stock_move_sign, book_move_sign), which the triggers use to
// keep the present values current; a test holds the two to the same table.
//
// A value at the end of a date D is the present value minus the signed movements dated after D
// (a row dated D belongs to D), which is also the opening value plus the movements up to D and
// those without a date. The value before a period from S is the value at the end of the day
// before S. Whole months come from the monthly sums the database keeps (customer_month,
// product_month, book_month) and only the rows of D's own month are summed, from whichever of the
// opening and the present value lies nearer in months. Both are computed for one, several or all
// masters with grouped sums; the rows themselves are never fetched.

#include <QChar>
#include <QHash>
#include <QList>
#include <QString>

namespace db {
class Transaction;
}

namespace balance {

enum class Value {
    Customer,  // customer.cu_nowwon, moved by maechul_sum.cs_salesum
    Stock,     // product.pr_nowsu, moved by maechul.ch_salesu and product_edit.pe_su
    Book,      // books.bo_prbalance, moved by sugum.su_won
};

// +1, -1 or 0: how a row of the given kind moves the value. Returns C and D carry negative
// amounts, so their signs already turn them round. Any other letter moves nothing.
int sign(Value value, QChar kind);

// The same rule as an SQL expression over a kind column, for sums inside the database.
QString signSql(Value value, const QString& kindColumn);

// Values per master key. A master without movements has its present value.
using Values = QHash<qint64, double>;

// The value at the end of `date` ("yyyy-mm-dd") for the given masters, or every master when
// `masters` is empty. Masters that do not exist are left out.
Values valuesAt(db::Transaction& tr, Value value, const QString& date,
                const QList<qint64>& masters = {});
double valueAt(db::Transaction& tr, Value value, qint64 master, const QString& date);

// The value before a period that starts at `start`: the value at the end of the day before.
Values valuesBefore(db::Transaction& tr, Value value, const QString& start,
                    const QList<qint64>& masters = {});
double valueBefore(db::Transaction& tr, Value value, qint64 master, const QString& start);

// The signed sum of the movements dated after `date` (not on it), per master: what a caller that
// already holds the present value takes off it to reach the value at `date`.
Values movedAfter(db::Transaction& tr, Value value, const QString& date,
                  const QList<qint64>& masters = {});

// A customer's balance just before one of his deal headers: the balance at the start of the
// header's day (valueBefore) plus the movements of the same day's headers numbered before it, so
// that headers of the same day count as before it when their number is smaller. A header 0,
// missing, or of another customer undoes nothing: the present balance. A customer that does not
// exist gives 0.
double customerBalanceBeforeHeader(db::Transaction& tr, qint64 customer, qint64 header);

}  // namespace balance

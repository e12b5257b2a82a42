#pragma once
// A large main data file for benchmarks: ten years of a busy shop's trade, made deterministically
// from a seed. The rows go through the same inserts and triggers as the program's own writes, so
// balances, stock and book balances end up as the database keeps them.

#include <QString>
#include <QtGlobal>
#include <functional>

namespace db {
class Database;
}

namespace benchdata {

struct Options {
    quint64 seed = 1;
    // 1 makes the full size: 2,000 customers, 5,000 products, about 300,000 goods deals with
    // 1.2 million goods lines and 400,000 settlement and discount rows. Master tables keep a
    // small floor so that a tiny scale still has a few of each.
    double scale = 1.0;
    // Rows written between commits. A deal is never split over two transactions.
    int commitEvery = 20000;
    // Also the cash book over the same ten years, written after the deals, which it leaves as
    // they would be without it: income and expense entries against cash-book items, the cash
    // box's deposits and refills, the card account's settlements to the bank, and the bank's
    // rent, salaries, bills and interest. About 50,000 rows at full size, most in the cash box.
    bool cashBook = false;
    // Also estimates and purchase orders, written last with a random stream of their own: a few
    // per customer a year (estimates to sale customers, orders to suppliers), 1 to 30 lines each,
    // about a third of them taken into deals in part or whole with their states set as deal entry
    // sets them. About 30,000 documents at full size.
    bool estimates = false;
    // Also paper tax and exempt invoices, written after everything else from the deals: one per
    // customer, month, side and invoice kind (tax for VAT kinds I, O and Z, exempt for N), dated
    // the month's last day, numbered per month over both kinds as the entry forms number them,
    // with the month's lines (at most four, else one summary line "first 외N"), their deals
    // marked cs_tax. About 150,000 invoices at full size.
    bool paperInvoices = false;
    // Called now and then with a line of progress (may be empty).
    std::function<void(const QString&)> progress;
};

struct Counts {
    qint64 employees = 0;
    qint64 productGroups = 0;
    qint64 products = 0;
    qint64 customers = 0;
    qint64 books = 0;
    qint64 headers = 0;       // maechul_sum, every kind
    qint64 goodsHeaders = 0;  // maechul_sum of kinds A to D
    qint64 goodsLines = 0;    // maechul
    qint64 moneyRows = 0;     // sugum of kinds E to H
    qint64 stockAdjustments = 0;
    qint64 cashBookItems = 0;                     // acount rows besides the four of the settlements
    qint64 cashBookEntries = 0;                   // entries, each with its own su_skey
    qint64 cashBookRows = 0;                      // sugum of kinds I to L
    qint64 estimates = 0, estimateLines = 0;      // estimate, es_detail
    qint64 orders = 0, orderLines = 0;            // balju, ba_detail
    qint64 taxInvoices = 0, taxInvoiceLines = 0;  // tex, texdetail
    qint64 exemptInvoices = 0, exemptInvoiceLines = 0;  // bil, bildetail
    qint64 groupKeys = 0;  // deals of two or three parts, which share a group key
    qint64 statements = 0;
};

// Fills a new, empty main data file on a connected database. Commits as it goes; throws
// db::DbError on a database error (the current transaction is rolled back).
Counts fill(db::Database& database, const Options& options);

// Writes the paper invoices of Options::paperInvoices on a filled data file that has none yet,
// from its deals and customers; its own transaction, committed as it goes.
Counts addPaperInvoices(db::Database& database, const Options& options);

// Writes the estimates and purchase orders of Options::estimates on a filled data file that has
// none yet, from its customers, products and employees; its own transaction, committed as it goes.
Counts addEstimates(db::Database& database, const Options& options);

}  // namespace benchdata

#pragma once
// The daily business summary without widgets: everything recorded for one date, one row per deal
// header, money row, invoice, estimate and purchase order, under eighteen numbered kinds
// ("01. [거래장] 매출" .. "18. 발주서") with the amount in the column of its kind. The six
// sources are read in one read-only snapshot, so they all show one moment.

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace db {
class Transaction;
}

namespace reports::daily {

// The six amount columns.
enum Amount { Mi = 0, Mc, Ig, Cg, Sh, Jh, AmountCount };

struct Row {
    QString kind;  // the numbered kind text; empty for a row of no kind (it keeps its amounts)
    // The hidden numbers: not set (nullopt) draws normally, 0 greys the pair.
    std::optional<qint64> cu_no, da_no, bo_no;
    QString cucode, cunick, dacode, daname, bocode, boname;
    double amounts[AmountCount] = {0, 0, 0, 0, 0, 0};
};

// The kind text of a deal header letter (A-D) or money row letter (E-L); empty for any other.
QString dealKindText(QChar letter);
QString moneyKindText(QChar letter);
// 13-16: the invoice side "매출"/"매입" of a tax (exempt = false) or exempt invoice.
QString invoiceKindText(bool exempt, const QString& side);
// 17: "17. " and the estimate's kind word.
QString estimateKindText(const QString& word);

// The rows of a date, in source order (headers, money rows, tax invoices, exempt invoices,
// estimates, purchase orders), read in one transaction. sourceRead, when given, is called after
// each source but the last.
std::vector<Row> read(db::Transaction& tr, const QString& date,
                      const std::function<void()>& sourceRead = {});

// A new read-only snapshot on the transaction's database for the six statements; committed
// whatever happens.
std::vector<Row> readInSnapshot(db::Transaction& readTransaction, const QString& date,
                                const std::function<void()>& sourceRead = {});

}  // namespace reports::daily

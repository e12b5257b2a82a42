#pragma once
// The rows of the customer and book balance status: per master the balance at the end date by
// the balance rules, the sums of its rows per kind in the period, and from them the balance
// before the period. The period's sums per master and kind come from the monthly sums for whole
// months and from the rows of the months the period covers in part, one grouped query each,
// joined to the masters here, rather than sums per master.

#include <QHash>
#include <QString>
#include <array>
#include <vector>

namespace db {
class Transaction;
}

namespace books {

// Kinds A to H of deal headers, by letter order.
struct KindSums {
    std::array<double, 8> period{};  // dated from the start through the end date
};

struct CustomerBalance {
    qint64 cu_no = 0;
    QString cu_code, cu_nick;
    double cu_nowwon = 0, cu_safewon = 0;
    QString da_code, da_name;
    KindSums sums;
    double present = 0;  // at the end date
    double last = 0;     // before the period
    double less = 0;     // present - cu_safewon
    double period(char kind) const { return sums.period[kind - 'A']; }
};

// Every active customer whose code lies between the two codes as text, in code order. A start
// code after the end code gives none; a start date after the end date an empty period.
std::vector<CustomerBalance> customerBalances(db::Transaction& tr, const QString& startCode,
                                              const QString& endCode, const QString& start,
                                              const QString& end);

struct BookBalance {
    qint64 bo_no = 0;
    QString bo_code, bo_name, bo_type;
    double bo_prbalance = 0;
    double in = 0, out = 0;  // 입금 (E, I, K) and 출금 (F, J, L) of the period
    double present = 0, last = 0;
};

// Every book, ordered by the list order preference ("코드순", "제품순", else as read).
std::vector<BookBalance> bookBalances(db::Transaction& tr, const QString& start, const QString& end,
                                      const QString& orderSetting);

// One book's rows dated in the period, summed per kind letter (trimmed) as the balance status
// sums them: whole months from the monthly sums, the rows only of a month covered in part.
QHash<QString, double> bookPeriodSums(db::Transaction& tr, qint64 bo_no, const QString& start,
                                      const QString& end);

}  // namespace books

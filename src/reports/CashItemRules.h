#pragma once
// The rules of the cash item reports that need no window: the money columns of each kind of money
// row, the rows that have no book, the 보기 box and its kind condition, the kind words, the book
// word of a line and the print titles.

#include <QChar>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace db {
class Transaction;
}

namespace reports {

// The four money columns of a money row by its kind: 입금 (E, I), 출금 (F, J), 수금할인 (G),
// 지불할인 (H). Any other kind fills none of them.
struct CashColumns {
    bool filled = false;
    double deposit = 0, withdraw = 0, collectDiscount = 0, payDiscount = 0;
    bool operator==(const CashColumns&) const = default;
};
CashColumns cashColumns(QChar kind, double won);

// Discounts (G, H) stand in no book, whatever book number the row carries.
bool hasBook(QChar kind);

// The word of a money row's kind in 구분: 수금 E, 지불 F, 수입 I, 지출 J, 수할 G, 지할 H; empty
// for any other kind.
QString cashKindWord(QChar kind);

// The book word of a line: the type's name for a row that stands in a book, else empty.
QString lineBookWord(QChar kind, const QString& bookType);

// The items of "보기", in combo order: 모두, 금전출납장 작성 내용, 거래장 작성 내용.
QStringList cashViewItems();
// The kind condition an item adds ("and (s.su_gbcode_first in (...))"); none for an index of no
// item, which the window refuses rather than list every kind. The transfers (K, L) are under no
// item.
std::optional<QString> cashViewCondition(int index, const QString& alias);

// The print titles: "보기 : text" or "항목 : [code]name" / "사원 : [code]name", then the period.
QString cashViewPrintTitle(const QString& viewText, const QString& start, const QString& end);
QString cashSubjectPrintTitle(const QString& label, const QString& code, const QString& name,
                              const QString& start, const QString& end);

// One money row as the three list windows show it: discounts without their book, the memo
// followed by the customer's name.
struct CashLine {
    QString date;
    QChar kind;
    QString kindWord;
    QString ac_code, ac_gwamok;
    QString bookWord;
    qint64 bo_no = 0;  // 0 without a book
    QString bo_code, bo_name;
    QString memo;
    qint64 cu_no = 0;
    QString cu_code, cu_nick;
    CashColumns money;
    bool operator==(const CashLine&) const = default;
};
// The money rows of the period of the 보기 item's kinds, in the order of date and number; none
// for an index of no item. With parts above 1, on a file of this machine and a period of at least
// as many days, the days are read in that many runs side by side, each on an attachment of its
// own (a busy year is some fifty thousand rows, most of whose time is the engine's reading); the
// lines are the same either way.
std::optional<std::vector<CashLine>> cashLines(db::Transaction& tr, const QString& start,
                                               const QString& end, int viewItem, int parts = 1);
// The money rows of one cash-book item; the transfers carry no item and never come.
std::vector<CashLine> cashItemLines(db::Transaction& tr, qint64 acNo, const QString& start,
                                    const QString& end);
// The collections and payments of one employee.
std::vector<CashLine> employeeCashLines(db::Transaction& tr, qint64 daNo, const QString& start,
                                        const QString& end);

// The four sums of one cash-book item over the period, in item code order.
struct CashItemTotal {
    QString ac_code, ac_gwamok;
    double deposit = 0, withdraw = 0, collectDiscount = 0, payDiscount = 0;
};
std::optional<std::vector<CashItemTotal>> cashItemTotals(db::Transaction& tr, const QString& start,
                                                         const QString& end, int viewItem);

}  // namespace reports

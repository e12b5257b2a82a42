#pragma once
// The eight deal kinds A to H, defined once. Every window that writes, lists, totals, prints or
// exports deals reads its words, signs, codes and colours here, so that a ledger, its totals,
// its workbook and a statement can never tell a kind apart differently.
//
// The balance and stock signs repeat what common/balance knows as sign(); a test holds them to it.

#include <QChar>
#include <QList>
#include <QString>

namespace deal {

enum class Part { Goods, Settlement, Discount };
enum class Side { Sale, Purchase };

struct Kind {
    QChar letter;
    QString listWord;  // 매출, 매입, 반출, 반입, 수금, 지불, 수할, 지할: the ledger lists
    QString totalsWord;  // 매출, 매입, 반품출고, 반품입고, 수금, 지불, 수금할인, 지불할인
    Part part;
    Side side;
    int balanceSign;      // how the stored cs_salesum moves the customer's balance
    int stockSign;        // how a stored line quantity moves the stock; 0 for money kinds
    int gmcode;           // su_gmcode of a money row: E 1, F 3, G 4, H 2; 0 for goods
    QString kindStyle;    // the main window's cell style of a kind column
    QString amountStyle;  // ... and of an amount column
};

// A to H in letter order.
const QList<Kind>& kinds();

// The kind of a letter, or nullptr for anything else (the cash-book letters I to L included).
const Kind* kind(QChar letter);
const Kind* kind(const QString& letter);

// The word the ledger lists show for a letter, empty for a letter that is no deal kind.
QString listWord(QChar letter);

// The totals grids' column order: A D E G B C F H.
const QList<QChar>& totalsOrder();

// The position of a kind in totalsOrder(), or -1.
int totalsIndex(QChar letter);

// The kinds one deal form works with: (A, E, G) a sale, (B, F, H) a purchase, (D) alone a return
// in, (C) alone a return out. `goods` is the goods kind that names the triple.
struct Triple {
    QChar goods;
    QChar settlement;  // null for the returns
    QChar discount;    // null for the returns
};
Triple tripleOf(QChar goods);

// The discount kinds of money rows G and H (su_gbcode_last).
struct DiscountKind {
    QString code;  // "1", "2", "3"
    QString word;  // 에누리, 장려금, 지원금
};
const QList<DiscountKind>& discountKinds();
// The word of a code, empty for any other code.
QString discountWord(const QString& code);
// The code of a word, empty for any other word.
QString discountCode(const QString& word);

}  // namespace deal

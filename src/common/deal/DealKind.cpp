/*
 * Serves fixed lookup tables for the deal letters A to H and the discount codes 1 to 3. Each table
 * is a function-local static, built on first call and kept until the program ends, so returned
 * references and pointers stay valid. Letter lookups go through kind(), which uses the letter as
 * an index into kinds(); discount lookups scan their list.
 */
#include "common/deal/DealKind.h"

namespace deal {

namespace {

// The three ints are positional: swapping balance, stock and gmcode would still compile.
Kind make(char letter, const char* list, const char* totals, Part part, Side side, int balance,
          int stock, int gmcode, const char* kindStyle, const char* amountStyle) {
    return Kind{QChar(QLatin1Char(letter)),
                QString::fromUtf8(list),
                QString::fromUtf8(totals),
                part,
                side,
                balance,
                stock,
                gmcode,
                QString::fromLatin1(kindStyle),
                QString::fromLatin1(amountStyle)};
}

}  // namespace

// Rows must stay in unbroken letter order from A, because kind() finds a row by position.
const QList<Kind>& kinds() {
    // Returns C and D carry negative quantities and totals, so their signs are those of the
    // kind they reverse: a return in lowers the balance because its negative total is added.
    static const QList<Kind> table = {
        make('A', "매출", "매출", Part::Goods, Side::Sale, +1, -1, 0, "BlueText", "BlueText"),
        make('B', "매입", "매입", Part::Goods, Side::Purchase, -1, +1, 0, "RedText", "RedText"),
        make('C', "반출", "반품출고", Part::Goods, Side::Purchase, -1, +1, 0, "BlueGrid",
             "BlueText"),
        make('D', "반입", "반품입고", Part::Goods, Side::Sale, +1, -1, 0, "RedGrid", "RedText"),
        make('E', "수금", "수금", Part::Settlement, Side::Sale, -1, 0, 1, "RedText", "RedText"),
        make('F', "지불", "지불", Part::Settlement, Side::Purchase, +1, 0, 3, "BlueText",
             "BlueText"),
        make('G', "수할", "수금할인", Part::Discount, Side::Sale, -1, 0, 4, "RedGrid", "RedText"),
        make('H', "지할", "지불할인", Part::Discount, Side::Purchase, +1, 0, 2, "BlueGrid",
             "BlueText"),
    };
    return table;
}

const Kind* kind(QChar letter) {
    const auto& all = kinds();
    // 'D' gives 3, the fourth row; 'I' gives 8, the table's size, and is refused, as is a null
    // QChar at -65.
    const int i = letter.unicode() - 'A';
    if (i < 0 || i >= all.size()) return nullptr;
    return &all[i];
}

// The size test keeps at(0) off an empty string and refuses "AB" instead of reading it as A.
const Kind* kind(const QString& letter) {
    return letter.size() == 1 ? kind(letter.at(0)) : nullptr;
}

const QList<QChar>& totalsOrder() {
    static const QList<QChar> order = {u'A', u'D', u'E', u'G', u'B', u'C', u'F', u'H'};
    return order;
}

int totalsIndex(QChar letter) {
    return totalsOrder().indexOf(letter);
}

// A money letter such as E yields a triple whose goods is null too, unlike C and D.
Triple tripleOf(QChar goods) {
    switch (goods.unicode()) {
        case 'A':
            return {u'A', u'E', u'G'};
        case 'B':
            return {u'B', u'F', u'H'};
        case 'C':
            return {u'C', QChar(), QChar()};
        case 'D':
            return {u'D', QChar(), QChar()};
        default:
            return {QChar(), QChar(), QChar()};
    }
}

const QList<DiscountKind>& discountKinds() {
    static const QList<DiscountKind> list = {
        {QStringLiteral("1"), QStringLiteral("에누리")},
        {QStringLiteral("2"), QStringLiteral("장려금")},
        {QStringLiteral("3"), QStringLiteral("지원금")},
    };
    return list;
}

QString listWord(QChar letter) {
    const Kind* k = kind(letter);
    return k ? k->listWord : QString();
}

// The match is exact, so a code padded with a blank finds nothing.
QString discountWord(const QString& code) {
    for (const auto& d : discountKinds())
        if (d.code == code) return d.word;
    return {};
}

QString discountCode(const QString& word) {
    for (const auto& d : discountKinds())
        if (d.word == word) return d.code;
    return {};
}

}  // namespace deal

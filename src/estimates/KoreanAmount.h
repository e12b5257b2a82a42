#pragma once
// A document total in Korean words, as formal papers state an amount beside its figures:
// 1,234,500 reads 일백이십삼만사천오백. Digits are read by places of ten thousand (만, 억, 조);
// a zero digit says nothing, and a one in the tens, hundreds or thousands keeps its word
// (일십, 일백, 일천).

#include <QString>

#include "platform/money/Won.h"

namespace estimates {

// The words of |total|; the empty text for 0. A negative total reads as its absolute value:
// its sign stands only in the figures of amountCaption().
QString koreanAmountWords(money::Won total);

// The amount line of the entry form's tab and of the printed document:
// "금액 : " + words + "원정(₩" + figures "#,##0" with their sign + ")".
QString amountCaption(money::Won total);

}  // namespace estimates

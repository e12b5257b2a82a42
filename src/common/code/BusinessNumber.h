#pragma once
// The 사업자등록번호 as every paper and screen shows it: "122-81-45738", whatever way it was
// typed and stored ("1228145738", "122 81 45738", "122-8145738"). One spelling everywhere, so
// that a statement, an invoice and their lists of one customer never disagree.

#include <QString>

namespace code {

// Ten digits, in whatever company of spaces and dashes, as "NNN-NN-NNNNN"; any other text (a
// resident number, a foreign number, a number typed short) as it was typed, only trimmed: a
// number that is not a business number is never given the dashes of one.
QString businessNumberText(const QString& typed);

// The ten digits of a business number, in whatever company of spaces and dashes they were typed;
// empty for any other text (a resident number of thirteen digits, a foreign number with letters,
// a number typed short), which no form may cut down to ten boxes.
QString businessNumberDigits(const QString& typed);

}  // namespace code

#pragma once
// A box that shows a customer's 사업자번호 and types a new one through the business number's
// mask ("000-00-00000"). The mask holds ten digits: a stored number of any other form (a foreign
// buyer's thirteen digits, a 주민번호, letters) put through it would be cut to ten, shown cut,
// and read back cut by every save and hand-over that takes the box. Such a number is shown as
// stored, without the mask.

#include <QString>

class QLineEdit;

namespace code {

// Gives the box its mask for typing a business number, and keeps it as the box's own: shown
// numbers put it back or take it away.
void maskBusinessNumber(QLineEdit* box, const QString& mask);

// Shows a stored number: a business number (ten digits, with or without dashes and blanks)
// through the box's mask, any other text as stored without it. Empty: the mask, for typing.
// A box without a mask of its own shows the number as stored.
void showBusinessNumber(QLineEdit* box, const QString& stored);

// The number the box holds: its text, trimmed; empty for the bare mask of an empty box ("--").
QString businessNumberOf(const QLineEdit* box);

}  // namespace code

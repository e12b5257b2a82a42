#pragma once
// A box that shows a figure (an amount, a quantity, a date) shows it whole. A line edit scrolls
// text wider than itself to its cursor, so a right-aligned balance too wide for its box loses its
// front: its minus sign and first digits, and the clerk reads another figure. A box kept whole is
// made wide enough for the widest figure it is meant to show, where the window gives the room,
// and writes a figure wider than that in a smaller font rather than cut it.

#include <QString>

class QLineEdit;

namespace ui {

// A figure or a date: digits with their signs, separators and units ("-2,355,287", "12/14",
// "2026-12-31", "12.5%"), nothing a word is made of. Such a text is never cut on a screen.
bool isFigureText(const QString& text);
// Whether a box or a column holds codes, by its component name ("edt_cucode", "cuGrid1TV1CODE"):
// a code is never cut either, whatever its letters.
bool namesCodes(const QString& componentName);

// The width a line edit writes its text in, as QLineEdit lays it out: the style's contents
// rectangle less the text margins, the buttons it carries and its own margins.
int lineEditTextRoom(const QLineEdit* box);

// Keeps the box's figures whole: at least as wide as `widest` (when given) in its font, and a
// wider text written in a font just small enough to fit; a text too wide even at the smallest
// font that is still read at a glance widens the box (or the column of the table cell it
// stands in).
void keepFigureWhole(QLineEdit* box, const QString& widest = QString());

}  // namespace ui

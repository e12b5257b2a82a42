#pragma once
// A box that shows a figure (an amount, a quantity, a date) shows it whole. A line edit scrolls
// text wider than itself to its cursor, so a right-aligned balance too wide for its box loses its
// front: its minus sign and first digits, and the clerk reads another figure. A box kept whole is
// made wide enough for the widest figure it is meant to show, where the window gives the room,
// and writes a figure wider than that in a smaller font rather than cut it.

#include <QSize>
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

// The size hints a box kept whole had in its own font, held while it writes its figure in a
// smaller one; invalid while it does not. A line edit's hints follow its font, and a layout that
// shares its width by hints would narrow the box and widen its neighbours at every smaller size:
// a box class answers these from its sizeHint() and minimumSizeHint() while they are valid.
QSize heldSizeHint(const QLineEdit* box);
QSize heldMinimumSizeHint(const QLineEdit* box);

}  // namespace ui

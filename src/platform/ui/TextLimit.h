#pragma once
// A text field whose column keeps a number of code-page bytes. Typing and pasting are let in
// whole; when the user leaves the field with more than the column keeps, the text is cut there
// and the user is told once, by the field's caption, so that nothing is cut without a word at
// the save.

#include <QString>

class QLineEdit;

namespace ui {

// `bytes`: the column's width in code-page bytes (a Hangul syllable takes two). `caption`: the
// field's name as the form shows it ("상호").
void limitBytes(QLineEdit* field, int bytes, const QString& caption);

// The message given when a field's text was cut.
QString cutMessage(const QString& caption, int bytes);

}  // namespace ui

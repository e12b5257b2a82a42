#pragma once
// A user's or a file's text as a message quotes it: a name, a cell, what was typed. A message
// names the value, it does not repeat it: a pasted page or a cell of a megabyte would fill the
// screen and hide the message's own words.

#include <QString>
#include <QStringView>

namespace text {

// The characters a message quotes of such a text at most.
inline constexpr qsizetype kQuotedChars = 40;

// The text whole when it is at most kQuotedChars characters long, else its first kQuotedChars
// followed by "…"; a character of two UTF-16 units is never split.
QString quoted(QStringView s);

}  // namespace text

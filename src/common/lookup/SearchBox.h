#pragma once
// The one way a search box runs its search. The typed text is checked against the code page
// (a character the data file cannot hold is refused in Korean before anything is sent), cut to
// the searched column's width in code-page bytes (a longer text cannot be contained in the
// column, and binding it would fail in the engine), and handed to the search. Every error the
// search throws is answered with a Korean message, the engine's own text in its details; the
// list is left as it was, since the search fills it only after reading all it needs.

#include <QString>
#include <functional>

namespace lookup {

// The widths of the searched columns, in code-page bytes (VARCHAR(n) holds n characters, so n
// bytes always fit): codes, short names, company names and item names, addresses.
inline constexpr int kCodeBytes = 20;
inline constexpr int kNameBytes = 30;
inline constexpr int kLongNameBytes = 40;
inline constexpr int kAddressBytes = 70;

// The text a search binds for what was typed: cut to columnBytes. Empty when the code page
// cannot hold a character of it (*badChar then holds that character).
QString searchText(const QString& typed, int columnBytes, QString* badChar = nullptr);

// The message for a typed character the data file cannot hold, worded for a search.
QString unsearchableMessage(const QString& character);

// Runs search with the text to bind; true when it ran without an error. On a refused text or
// any error the user gets a Korean message and false is returned.
bool search(const QString& typed, int columnBytes,
            const std::function<void(const QString& text)>& search);

// The same guard for a search with no typed text (the 모두 buttons): any error is answered in
// Korean; true when it ran.
bool guarded(const std::function<void()>& run);

}  // namespace lookup

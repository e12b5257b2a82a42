#pragma once
// What the single and the batch electronic issue tell the user in their messages.

#include <QString>
#include <exception>

namespace einvoice {

// "전자계산서" for an exempt invoice, else "전자세금계산서".
QString invoiceWord(bool exempt);
// An error's text for the message: the engine's text for the user, the text that the Korean code
// page cannot hold, or the library's own words.
QString exceptionText(const std::exception& e);

}  // namespace einvoice

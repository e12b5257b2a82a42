#pragma once
// What the single and the batch electronic issue tell the user in their messages.

#include <QString>
#include <exception>

namespace einvoice {

// "전자계산서" for an exempt invoice, else "전자세금계산서".
QString invoiceWord(bool exempt);
// The invoice was issued while another clerk edited or deleted a deal it covers: what the clerk
// is to check, naming it ("전자세금계산서 2403-0001").
QString dealChangedInFlight(bool exempt, const QString& volume, const QString& number);
// An error's text for the message: the engine's text for the user, the text that the Korean code
// page cannot hold, or the library's own words.
QString exceptionText(const std::exception& e);

}  // namespace einvoice

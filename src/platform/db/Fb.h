#pragma once
// Private glue to Firebird's client interface: the master interface, a status that throws, and
// conversion of Firebird's status into DbError. Not for use outside platform/db.

#include <firebird/Interface.h>

#include <QString>
#include <memory>
#include <utility>
#include <vector>

#include "platform/db/DbError.h"

namespace db::fb {

Firebird::IMaster* master();
Firebird::IUtil* util();

// A status for one call sequence; throws Firebird::FbException on error and disposes itself.
class Status {
  public:
    Status();
    ~Status();
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;
    Firebird::ThrowStatusWrapper* operator&() { return &wrap_; }
    Firebird::ThrowStatusWrapper* get() { return &wrap_; }

  private:
    Firebird::IStatus* raw_;
    Firebird::ThrowStatusWrapper wrap_;
};

using DpbPtr = std::unique_ptr<Firebird::IXpbBuilder, void (*)(Firebird::IXpbBuilder*)>;
using ProviderPtr = std::unique_ptr<Firebird::IProvider, void (*)(Firebird::IProvider*)>;

// A database parameter block that begins with the user and the password.
DpbPtr userDpb(Status& st, const QString& user, const QString& password);
// The dispatcher that attaches to and creates databases.
ProviderPtr dispatcher();

// The isc_arg_gds codes of a status vector, in order.
std::vector<long> gdsCodes(const intptr_t* statusVector);

// The integer of item in an information buffer (items of a tag, a two-byte length and a
// little-endian value); 0 when the buffer does not hold it.
qint64 infoInteger(const unsigned char* buffer, size_t size, unsigned char item);

// The DbError for a Firebird exception, with Firebird's formatted message.
DbError toError(const Firebird::FbException& e);

// Whether a column or parameter type, its null flag taken off, holds text (CHAR or VARCHAR).
inline bool isText(unsigned type) {
    return type == SQL_VARYING || type == SQL_TEXT;
}

// Runs f, turning Firebird's exceptions into DbError.
template <class F>
decltype(auto) guarded(F&& f) {
    try {
        return std::forward<F>(f)();
    } catch (const Firebird::FbException& e) {
        throw toError(e);
    }
}

}  // namespace db::fb

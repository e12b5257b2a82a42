#pragma once
#include <QString>
#include <stdexcept>

namespace db {

// A failed database call, carrying Firebird's own message text.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message, long gdsCode = 0)
        : std::runtime_error(message.toStdString()), message_(message), gds_(gdsCode) {}
    const QString& message() const { return message_; }
    // The first Firebird error code of the status vector (isc_...), 0 when the error is our own.
    long gdsCode() const { return gds_; }

private:
    QString message_;
    long gds_;
};

}  // namespace db

#pragma once
// The volume and issue number of an invoice: "YYMM" of the invoice date and a four-digit number
// that runs per month over every invoice, tax and exempt, paper and electronic, kept in the
// month's row of serial_count (one row a month, a unique key on the volume).
//
// A form proposes the number after the committed counter; the save claims a number in its own
// write transaction: it locks the month's row (or inserts it), takes the shown number when it is
// still free and else the next free one, and moves the counter up to it, never down. Two users
// therefore never carry one number, and an older proposal saved after a newer one does not set
// the counter back. Edits keep their number and never touch the counter.

#include <QDate>
#include <QString>
#include <optional>
#include <stdexcept>

class Tdbmdl_f;

namespace invoices {

// Refused numbering, with a Korean message for the user (a month whose numbers are used up, a
// counter that holds no number).
class NumberingError : public std::runtime_error {
  public:
    explicit NumberingError(const QString& message);
    const QString& message() const { return message_; }

  private:
    QString message_;
};

struct Claim {
    QString number;        // the issue number the invoice is saved with
    bool changed = false;  // the shown number had been taken meanwhile
    int previous = 0;      // the counter the claim moved up, as it was under the lock
};

class InvoiceNumbering {
  public:
    static constexpr int kLastNumber = 9999;

    explicit InvoiceNumbering(Tdbmdl_f& dm) : dm_(dm) {}

    // "YYMM" of the date (March 2024 gives "2403"); empty for an invalid date.
    static QString volumeOf(const QDate& date);

    // The number after the month's committed counter ("0001" for a month without a row), read
    // in the read transaction. Nothing when the month has used its last number.
    std::optional<QString> proposeNext(const QString& volume) const;

    // Inside the caller's write (dm.write / retryingWrite): locks the month's row or inserts it,
    // and returns the number the invoice takes: `shown` when it lies above the counter, else the
    // one after the counter. The counter is set to that number. Throws NumberingError when the
    // month has no number left, and a lock conflict (db::DbError) when another user's save holds
    // or has just inserted the month's row, so that the retrying write runs the save again.
    Claim claim(const QString& volume, const QString& shown);

    // Inside the caller's write: hands a claimed number back when the invoice it was claimed for
    // was never issued, setting the counter back to `previous` (the counter before the claim),
    // but only while the counter still holds `number`: a later claim by another user keeps its
    // number. True when the counter was set back.
    bool giveBack(const QString& volume, const QString& number, int previous);

    // The notice for a claim whose shown number ("2403-0042") was taken, with the number given.
    static QString takenMessage(const QString& shown, const QString& given);
    static QString noNumberLeftMessage(const QString& volume);

  private:
    Tdbmdl_f& dm_;
};

}  // namespace invoices

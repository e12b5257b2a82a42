/*
 * Works out invoice numbers from serial_count in two steps. A proposal only reads through
 * List_Transaction1, so two open forms can show the same number; the claim reads the counter again
 * under a lock in Work_Transaction1 and settles which number is used. Nothing here commits: claim
 * and giveBack leave that to the caller's write, so a rollback undoes the counter together with
 * the invoice.
 */
#include "invoices/InvoiceNumbering.h"

#include "common/data/dbmdl.h"
#include "platform/db/Rows.h"
#include "platform/text/Particle.h"

namespace invoices {

namespace {

QString fourDigits(int n) {
    return QString::number(n).rightJustified(4, u'0');
}

// A stored counter as a number; a text that holds no number is refused rather than read as 0,
// which would hand out numbers already given.
int counterValue(const QString& volume, const QString& stored) {
    bool ok = false;
    // toInt also fails beyond the int range, so an overlong run of digits is refused like letters
    // or an empty text.
    const int n = stored.trimmed().toInt(&ok);
    if (!ok || n < 0)
        throw NumberingError(
            QStringLiteral("%1권의 일련번호 카운터에 숫자가 아닌 값(%2)이 있습니다. "
                           "관리자에게 문의하시오.")
                .arg(volume, stored.trimmed()));
    return n;
}

}  // namespace

NumberingError::NumberingError(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message) {}

QString InvoiceNumbering::volumeOf(const QDate& date) {
    if (!date.isValid()) return {};
    // Padding keeps the volume four characters wide: May 2005 gives "0505", where plain numbers
    // would give "55".
    return QString::number(date.year() % 100).rightJustified(2, u'0') +
           QString::number(date.month()).rightJustified(2, u'0');
}

std::optional<QString> InvoiceNumbering::proposeNext(const QString& volume) const {
    // max() rather than "the last row": a file that kept two rows of a month proposes after the
    // higher one.
    const std::optional<QString> stored =
        db::scalar<QString>(*dm_.List_Transaction1,
                            QStringLiteral("select max(sc_bun2) from serial_count "
                                           "where sc_bun1 = :bun1"),
                            {{QStringLiteral("bun1"), volume}});
    const int counter = stored ? counterValue(volume, *stored) : 0;
    // A counter of 9998 still proposes "9999"; at 9999 the month is full.
    if (counter >= kLastNumber) return std::nullopt;
    return fourDigits(counter + 1);
}

Claim InvoiceNumbering::claim(const QString& volume, const QString& shown) {
    db::Transaction& tr = *dm_.Work_Transaction1;
    bool ok = false;
    const int wanted = shown.trimmed().toInt(&ok);
    // The row lock lasts until the transaction ends, so the counter read here cannot move before
    // the update below.
    const std::optional<db::Row> row =
        db::firstRow(tr,
                     QStringLiteral("select sc_bun2 from serial_count where sc_bun1 = :bun1 "
                                    "with lock"),
                     {{QStringLiteral("bun1"), volume}});
    const int counter = row ? counterValue(volume, row->text("sc_bun2")) : 0;
    // With the counter at 41, a shown "0042" or "0050" is kept, the latter skipping 42 to 49. With
    // the counter at 42, "0042" becomes 43 and is reported as changed, as is a shown text that
    // holds no number.
    const int number = (ok && wanted > counter) ? wanted : counter + 1;
    if (number > kLastNumber) throw NumberingError(noNumberLeftMessage(volume));
    const Claim c{fourDigits(number), !(ok && wanted == number), counter};
    if (row) {
        db::exec(tr,
                 QStringLiteral("update serial_count set sc_bun2 = :bun2 where sc_bun1 = :bun1"),
                 {{QStringLiteral("bun1"), volume}, {QStringLiteral("bun2"), c.number}});
        return c;
    }
    try {
        db::exec(
            tr, QStringLiteral("insert into serial_count (sc_bun1, sc_bun2) values (:bun1, :bun2)"),
            {{QStringLiteral("bun1"), volume}, {QStringLiteral("bun2"), c.number}});
    } catch (const db::DbError& e) {
        // Another user's save inserted the month's row after this one looked: the whole save
        // runs again and then finds the row to lock.
        if (e.kind() != db::DbError::Kind::UniqueViolation) throw;
        throw db::DbError(e.message(), e.gdsCodes(), db::DbError::Kind::LockConflict);
    }
    return c;
}

bool InvoiceNumbering::giveBack(const QString& volume, const QString& number, int previous) {
    // Only a step down is written. A number that does not parse counts as 0 and is refused here
    // too.
    if (previous < 0 || previous >= number.toInt()) return false;
    // Check and reset are one statement. The comparison uses the padded text that claim wrote, so
    // pass Claim::number unaltered. A month's first claim goes back to "0000" and its row stays.
    return db::exec(*dm_.Work_Transaction1,
                    QStringLiteral("update serial_count set sc_bun2 = :before "
                                   "where sc_bun1 = :bun1 and sc_bun2 = :bun2"),
                    {{QStringLiteral("bun1"), volume},
                     {QStringLiteral("bun2"), number},
                     {QStringLiteral("before"), fourDigits(previous)}}) > 0;
}

QString InvoiceNumbering::takenMessage(const QString& shown, const QString& given) {
    return QStringLiteral("일련번호 %1 다른 계산서가 먼저 사용하여 %2 저장하였습니다.")
        .arg(text::withParticle(shown, text::Particle::Topic),
             text::withParticle(given, text::Particle::Toward));
}

QString InvoiceNumbering::noNumberLeftMessage(const QString& volume) {
    return QStringLiteral(
               "%1권의 일련번호 0001~9999를 모두 사용하여 이 달에는 더 발행할 수 없습니다. "
               "작성일자를 다른 달로 바꾸시오.")
        .arg(volume);
}

}  // namespace invoices

#include "common/data/WriterKey.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Rows.h"
#include "platform/db/Transaction.h"

namespace data {

QString noteWriterKey(db::Database& d) {
    // 128 bits from the system's source of secrets: another clerk may call the procedure as
    // often as he likes.
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    QString key;
    for (const quint32 w : words) key += QStringLiteral("%1").arg(w, 8, 16, QLatin1Char('0'));
    // The server is given only the key's digest: a trace of the shared account shows every
    // statement's inputs, and the digest does not give the key back. The key itself goes once,
    // to end this attachment from the next, and the server spends it as it comes.
    const QString digest = QString::fromLatin1(
        QCryptographicHash::hash(key.toLatin1(), QCryptographicHash::Sha256).toHex());
    // The procedure keeps the note in a transaction of its own; this one is rolled back, so
    // that a write's first statement on an attachment adds no commit to the link.
    db::Transaction tr;
    tr.defaultDatabase = &d;
    tr.params = db::Transaction::writeParams(3);
    tr.startTransaction();
    try {
        db::exec(tr, QStringLiteral("execute procedure note_writer_key(:k)"),
                 {{QStringLiteral("k"), digest}});
    } catch (const db::DbError& e) {
        // The transaction is rolled back as it goes.
        if (db::Database::breaksConnection(e)) throw;
        return {};
    }
    tr.rollback();
    return key;
}

}  // namespace data

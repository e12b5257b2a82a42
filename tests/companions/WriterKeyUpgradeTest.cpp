// The upgrade of a file whose writers' keys were checked by the engine's own HASH, which a key
// read from a trace of the shared account, or a value made to match, passes: the step that keeps
// a key's SHA-256 digest and spends the key once runs, and the file's procedure computes the
// digest the program computes, with the rights a new file gives it.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>

#include "companions/OlderFile.h"
#include "companions/StockTools.h"
#include "platform/db/Database.h"
#include "support/TestData.h"

namespace {

using Outcome = upgrade::RunResult::Outcome;

class WriterKeyUpgradeTest : public testsupport::HomeTest {};

// The rights the file gives the writers' procedures, as rows.
constexpr char kRights[] =
    "select trim(rdb$user) || ' ' || trim(rdb$privilege) || ' ' || trim(rdb$relation_name) from "
    "rdb$user_privileges where rdb$user in ('END_WRITER_ATTACHMENT', 'NOTE_WRITER_KEY') order "
    "by 1";

QStringList rowsOf(const QString& file, const QString& sql) {
    db::Database d;
    oldfile::connect(d, file);
    const QStringList out = testsupport::allRows(&d, sql);
    d.close();
    return out;
}

TEST_F(WriterKeyUpgradeTest, TheKeysAreCheckedByTheirDigestAfterTheUpgrade) {
    const QStringList newRights = rowsOf(testsupport::templateDataFile(), QLatin1String(kRights));
    EXPECT_TRUE(newRights.contains(QStringLiteral("END_WRITER_ATTACHMENT X WRITER_KEY_DIGEST")));

    const struct {
        const char* what;
        QStringList without;
        QStringList statements;
    } cases[] = {
        {"the last build's file, with a key noted by its HASH",
         {QStringLiteral("48-writer-key-once.sql")},
         {QStringLiteral("insert into writer_key (wk_attachment, wk_user, wk_hash) values "
                         "(999999, 'QVCLERK', hash('a key read from a trace'))")}},
        {"a file made before the keys",
         {QStringLiteral("40-writer-key.sql"), QStringLiteral("48-writer-key-once.sql")},
         {}},
    };
    int minute = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(dataFile());
        oldfile::makeWithoutSteps(dataFile(), c.without, c.statements);
        const upgrade::RunResult r =
            stocktools::upgradeOf(dataFile(), QDateTime(QDate(2026, 12, 17), QTime(9, minute++)));
        ASSERT_EQ(r.outcome, Outcome::MadeWhole)
            << r.message.toStdString() << r.details.toStdString();
        EXPECT_EQ(r.added, c.without);
        EXPECT_EQ(rowsOf(dataFile(), QLatin1String(kRights)), newRights);
        // The digest of the program's key, and none for what cannot be one.
        for (const QString& key : {QStringLiteral("0123456789abcdef0123456789abcdef"),
                                   QStringLiteral("a key read from a trace")})
            EXPECT_EQ(
                rowsOf(dataFile(), QStringLiteral("select writer_key_digest('%1') from "
                                                  "rdb$database")
                                       .arg(key)),
                QStringList{QString::fromLatin1(
                    QCryptographicHash::hash(key.toLatin1(), QCryptographicHash::Sha256).toHex())});
        EXPECT_EQ(rowsOf(dataFile(), QStringLiteral("select coalesce(writer_key_digest('%1'), "
                                                    "'none') from rdb$database")
                                         .arg(QString(56, u'k'))),
                  QStringList{QStringLiteral("none")});
    }
}

}  // namespace

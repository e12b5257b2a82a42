/*
 * Reduces the compiled parts of a Firebird database (triggers, routines, views, constraints,
 * defaults, expressions) to one SHA-256 fingerprint per named piece, and tells which pieces of a
 * given file differ from those of a newly made one. One long query lists the pieces as ordered
 * chunks of bytes, and pieceFingerprints joins and hashes the chunks of each key. The reference
 * side comes from a temporary new file, opened through onNewFile on first need and kept in
 * madeFingerprints for the rest of the process. The comparison and the text listing both read that
 * cache, so the first call of either bears the cost of making the file.
 */
#include "companions/upgrade/SchemaGate.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>

#include "common/data/DataAccount.h"
#include "common/data/DataFile.h"
#include "companions/AdminCommand.h"
#include "companions/upgrade/SchemaObjects.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Rows.h"
#include "platform/db/Transaction.h"

namespace upgrade {

namespace {

// A trigger's place: table (none for a database trigger), type, position, whether active, its
// flag, the engine and entry point of an external one, the length of its body.
QString triggerHead(const QString& t) {
    // Every nullable part is wrapped in coalesce because one null would turn the whole
    // concatenation into null and lose the other parts. The active flag is among them, so
    // switching a trigger off changes its fingerprint though its body stays the same.
    return QStringLiteral(
               "coalesce(trim(%1.rdb$relation_name), '') || '|' || coalesce(%1.rdb$trigger_type, "
               "-1) || '|' || coalesce(%1.rdb$trigger_sequence, 0) || '|' || "
               "coalesce(%1.rdb$trigger_inactive, 0) || '|' || coalesce(%1.rdb$system_flag, 0) "
               "|| '|' || coalesce(trim(%1.rdb$engine_name), '') || '|' || "
               "coalesce(trim(%1.rdb$entrypoint), '') || '|' || "
               "coalesce(octet_length(%1.rdb$trigger_blr), -1)")
        .arg(t);
}

// -1 stands for no blob at all, which keeps it apart from an empty blob of length 0.
QString length(const QString& blob) {
    return QStringLiteral("cast(coalesce(octet_length(%1), -1) as varchar(20))").arg(blob);
}

}  // namespace

// Builds a query of three columns: the piece's key, a sort number and up to 1000 bytes. Each
// select of the union must give key, ord, head and body in that order. A key is a kind without
// spaces, a space and the object's name, which nameOf relies on to split it again.
QString piecesSql() {
    // Ends in "and ", so whoever uses it must add a condition. Views are left out here because
    // their columns are read as parts of the view.
    const QString userTables = QStringLiteral(
        "from rdb$relation_fields rf join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
        "join rdb$relations r on r.rdb$relation_name = rf.rdb$relation_name where "
        "coalesce(r.rdb$system_flag, 0) = 0 and r.rdb$view_blr is null and ");
    const QString column =
        QStringLiteral("trim(rf.rdb$relation_name) || '.' || trim(rf.rdb$field_name)");
    // A column's own default wins. Without one, the default of its field source counts only when
    // the engine named that source (RDB$...). A column that takes its default from a named domain
    // gives null here and drops out, as that default is read once under DOMAIN_DEFAULT.
    const QString ownDefault = QStringLiteral(
        "coalesce(rf.rdb$default_value, iif(f.rdb$field_name starting with 'RDB$', "
        "f.rdb$default_value, null))");
    QStringList pieces;
    // Every trigger, whatever its flag, but the system triggers on the engine's own tables and
    // those the engine made of a constraint, which are read with their constraint below.
    pieces << QStringLiteral(
                  "select 'TRIGGER ' || trim(t.rdb$trigger_name), 0, %1, t.rdb$trigger_blr from "
                  "rdb$triggers t where not (t.rdb$system_flag = 1 and exists (select 1 from "
                  "rdb$relations s where s.rdb$relation_name = t.rdb$relation_name and "
                  "s.rdb$system_flag = 1)) and not (t.rdb$system_flag in (3, 4) and exists "
                  "(select 1 from rdb$check_constraints c join rdb$relation_constraints r on "
                  "r.rdb$constraint_name = c.rdb$constraint_name where c.rdb$trigger_name = "
                  "t.rdb$trigger_name and r.rdb$constraint_type in ('CHECK', 'FOREIGN KEY')))")
                  .arg(triggerHead(QStringLiteral("t")));
    // The engine name and entry point are in the head because an external procedure is told by
    // them and not by a body. Packaged procedures are left out.
    pieces << QStringLiteral(
                  "select 'PROCEDURE ' || trim(rdb$procedure_name), 0, "
                  "coalesce(rdb$procedure_type, 0) || '|' || coalesce(trim(rdb$engine_name), '') "
                  "|| '|' || coalesce(trim(rdb$entrypoint), '') || '|' || %1, rdb$procedure_blr "
                  "from rdb$procedures where coalesce(rdb$system_flag, 0) = 0 and "
                  "rdb$package_name is null")
                  .arg(length(QStringLiteral("rdb$procedure_blr")));
    // A function from an external library has no compiled body, so module, engine and entry point
    // in the head are what tell a change in it.
    pieces << QStringLiteral(
                  "select 'FUNCTION ' || trim(rdb$function_name), 0, "
                  "coalesce(trim(rdb$module_name), '') || '|' || coalesce(trim(rdb$engine_name), "
                  "'') || '|' || coalesce(trim(rdb$entrypoint), '') || '|' || "
                  "coalesce(rdb$legacy_flag, 0) || '|' || coalesce(rdb$deterministic_flag, 0) || "
                  "'|' || %1, rdb$function_blr from rdb$functions where coalesce(rdb$system_flag, "
                  "0) = 0 and rdb$package_name is null")
                  .arg(length(QStringLiteral("rdb$function_blr")));
    // The view's own body has ord 0 and so comes before its columns, which share the key further
    // down with ord 1 + position. The column at position 2 gets ord 3, and its rows sort from 300.
    pieces << QStringLiteral(
                  "select 'VIEW ' || trim(rdb$relation_name), 0, %1, rdb$view_blr from "
                  "rdb$relations where coalesce(rdb$system_flag, 0) = 0 and rdb$view_blr is not "
                  "null")
                  .arg(length(QStringLiteral("rdb$view_blr")));
    // A CHECK constraint is the triggers the engine made of it, whatever their names, in the
    // order of their types: a trigger flagged as one of them is one more.
    pieces << QStringLiteral(
                  "select 'CHECK ' || trim(r.rdb$relation_name) || '.' || "
                  "trim(r.rdb$constraint_name), coalesce(t.rdb$trigger_type, 0), %1, "
                  "t.rdb$trigger_blr from rdb$relation_constraints r join rdb$check_constraints "
                  "c on c.rdb$constraint_name = r.rdb$constraint_name join rdb$triggers t on "
                  "t.rdb$trigger_name = c.rdb$trigger_name where r.rdb$constraint_type = 'CHECK'")
                  .arg(triggerHead(QStringLiteral("t")));
    // So is a foreign key's action: the triggers the engine made of it, with the rules they
    // carry out.
    pieces
        << QStringLiteral(
               "select 'FOREIGN_KEY ' || trim(r.rdb$relation_name) || '.' || "
               "trim(r.rdb$constraint_name), coalesce(t.rdb$trigger_type, 0), "
               "coalesce(trim(f.rdb$update_rule), '') || '|' || coalesce(trim(f.rdb$delete_rule), "
               "'') || '|' || %1, t.rdb$trigger_blr from rdb$relation_constraints r join "
               "rdb$ref_constraints f on f.rdb$constraint_name = r.rdb$constraint_name join "
               "rdb$check_constraints c on c.rdb$constraint_name = r.rdb$constraint_name join "
               "rdb$triggers t on t.rdb$trigger_name = c.rdb$trigger_name where "
               "r.rdb$constraint_type = 'FOREIGN KEY'")
               .arg(triggerHead(QStringLiteral("t")));
    // A view's expression column is compiled on its own, as its field's computed value (the
    // view's body holds only the tables it reads): each column is one more part of the view,
    // in the columns' order, with its expression where it has one.
    pieces << QStringLiteral(
                  "select 'VIEW ' || trim(rf.rdb$relation_name), 1 + coalesce(rf.rdb$field_position, "
                  "0), trim(rf.rdb$field_name) || '|' || %1, f.rdb$computed_blr from "
                  "rdb$relation_fields rf join rdb$fields f on f.rdb$field_name = "
                  "rf.rdb$field_source join rdb$relations r on r.rdb$relation_name = "
                  "rf.rdb$relation_name where coalesce(r.rdb$system_flag, 0) = 0 and "
                  "r.rdb$view_blr is not null")
                  .arg(length(QStringLiteral("f.rdb$computed_blr")));
    // %3 stands twice: as the body that is read, and as the condition that closes the "and " of
    // userTables. All four values go in with one arg call, so the numbers match the order of its
    // arguments.
    pieces << QStringLiteral("select 'DEFAULT ' || %1, 0, %2, %3 %4 %3 is not null")
                  .arg(column, length(ownDefault), ownDefault, userTables);
    pieces << QStringLiteral(
                  "select 'COMPUTED ' || %1, 0, %2, f.rdb$computed_blr %3 f.rdb$computed_blr is "
                  "not null")
                  .arg(column, length(QStringLiteral("f.rdb$computed_blr")), userTables);
    // Domains named RDB$... are those the engine made for single columns, whose defaults and
    // expressions are read with the columns above. This text also ends in "and " and needs a
    // condition after it.
    const QString domains = QStringLiteral(
        "from rdb$fields where coalesce(rdb$system_flag, 0) = 0 and not rdb$field_name starting "
        "with 'RDB$' and ");
    pieces << QStringLiteral(
                  "select 'DOMAIN_DEFAULT ' || trim(rdb$field_name), 0, %1, rdb$default_value %2 "
                  "rdb$default_value is not null")
                  .arg(length(QStringLiteral("rdb$default_value")), domains);
    pieces << QStringLiteral(
                  "select 'DOMAIN_CHECK ' || trim(rdb$field_name), 0, %1, rdb$validation_blr %2 "
                  "rdb$validation_blr is not null")
                  .arg(length(QStringLiteral("rdb$validation_blr")), domains);
    // The table stands in the head, so an index of the same name and expression on another table
    // gives another fingerprint.
    pieces << QStringLiteral(
                  "select 'INDEX_EXPRESSION ' || trim(rdb$index_name), 0, "
                  "trim(rdb$relation_name) || '|' || %1, rdb$expression_blr from rdb$indices "
                  "where coalesce(rdb$system_flag, 0) = 0 and rdb$expression_blr is not null")
                  .arg(length(QStringLiteral("rdb$expression_blr")));
    // Row k = 0 carries the head, and rows 1 to 63 carry the body in slices of 1000 bytes. A body
    // of 2,500 bytes gives four rows: the head, then 1000, 1000 and 500 bytes; a null or empty
    // body gives the head alone. Since k stays below 100, ord * 100 + k keeps the parts of one key
    // from mixing. The casts to octets hand the bytes over without character set conversion.
    return QStringLiteral(
               "with recursive n (k) as (select 0 from rdb$database union all select k + 1 from "
               "n where k < 63), p (pkey, ord, head, body) as (%1) select cast(p.pkey as "
               "varchar(300) character set octets), p.ord * 100 + n.k, cast(iif(n.k = 0, "
               "coalesce(p.head, ''), substring(p.body from (n.k - 1) * 1000 + 1 for 1000)) as "
               "varchar(1000) character set octets) from p join n on n.k = 0 or (n.k - 1) * 1000 "
               "< octet_length(p.body) order by 1, 2")
        .arg(pieces.join(QStringLiteral(" union all ")));
}

// Maps each key, as upper-case hex digits, to the SHA-256 of its joined chunks. Both sides of a
// comparison must come through here, since the hash is taken over the hex text and not over the
// raw bytes.
QHash<QByteArray, QByteArray> pieceFingerprints(db::Database& database) {
    QList<QByteArray> order;
    QHash<QByteArray, QByteArray> digits;
    db::inOwnTransaction(database, db::Transaction::snapshotReadParams(), [&](db::Transaction& tr) {
        for (const db::Row& r : db::rows(tr, piecesSql())) {
            const QByteArray key = r.field(0).asBytes().toHex().toUpper();
            if (!digits.contains(key)) order << key;
            // Appending is right only because the query sorts by key and then by sort number; the
            // same chunks in another order would give another hash.
            digits[key] += r.field(2).asBytes().toHex().toUpper();
        }
    });
    QHash<QByteArray, QByteArray> out;
    for (const QByteArray& key : order)
        out[key] = QCryptographicHash::hash(digits.value(key), QCryptographicHash::Sha256).toHex();
    return out;
}

// Runs use on a throwaway database: a copy of given, or of the prepared file when given is empty.
// If that source is missing or can't be copied, a new file is made instead, so a wrong path raises
// no error here. The connection is valid only during the call.
void onNewFile(const QString& given, const std::function<void(db::Database&)>& use) {
    // Declared before the database object, so that it is destroyed after it, also when use throws;
    // its destructor removes the folder with the file.
    QTemporaryDir dir;
    if (!dir.isValid()) throw db::DbError(QStringLiteral("임시 폴더를 만들 수 없습니다."));
    const QString path = dir.path() + QStringLiteral("/new.idb");
    const QString prepared =
        given.isEmpty() ? datafile::preparedFolder() + QStringLiteral("/quorvan_data.idb") : given;
    // Opened as a copy: an attachment writes the file's header.
    if (!QFileInfo::exists(prepared) || !QFile::copy(prepared, path)) {
        // Clears whatever a failed copy left, so that createNew starts on a free path.
        QFile::remove(path);
        datafile::createNew(path);
    }
    // QFile::copy takes over the permissions of its source, and a read-only prepared file would
    // give a copy that can't be attached for writing.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    db::Database d;
    d.databaseName = path;
    dataaccount::apply(d);
    // Has to come before connect, like the account above, because it sets up how the attachment is
    // made.
    companions::withoutFileTriggers(d);
    d.connect();
    use(d);
    d.close();
}

// The reference returned points to the static map and stays valid until the program ends.
const QHash<QByteArray, QByteArray>& madeFingerprints() {
    static QHash<QByteArray, QByteArray> made;
    static bool read = false;
    if (!read) {
        onNewFile({}, [&](db::Database& d) { made = pieceFingerprints(d); });
        // Set only after onNewFile has returned: if it throws, the next call tries again. A flag
        // of its own also keeps an empty result from being read anew.
        read = true;
    }
    return made;
}

namespace {

// Turns a key back into readable text: 564945572056 is "VIEW V", split at the first space into the
// kind for kindWord and " V", which keeps its space. Later spaces belong to the object's name.
QString nameOf(const QByteArray& keyDigits) {
    const QString key = QString::fromUtf8(QByteArray::fromHex(keyDigits));
    const qsizetype space = key.indexOf(u' ');
    return kindWord(key.left(space)) + key.mid(space);
}

}  // namespace

// Lists the pieces that both files have under the same key but with different fingerprints. A
// piece found in just one of the two is not listed, so an empty list doesn't mean that both hold
// the same set of objects.
QStringList piecesNotAsMade(db::Database& database) {
    const QHash<QByteArray, QByteArray>& made = madeFingerprints();
    const QHash<QByteArray, QByteArray> file = pieceFingerprints(database);
    QStringList out;
    for (auto it = file.cbegin(); it != file.cend(); ++it)
        if (made.contains(it.key()) && made.value(it.key()) != it.value()) out << nameOf(it.key());
    // QHash has no fixed order, so sorting keeps the list the same from run to run.
    out.sort();
    return out;
}

// Gives one line per piece of the new file: key digits, fingerprint and readable name, parted by
// spaces. The first two hold no spaces, so the name is all that follows the second one.
QString madePiecesLines() {
    const QHash<QByteArray, QByteArray>& made = madeFingerprints();
    QList<QByteArray> keys = made.keys();
    // Sorting the hex digits orders the lines by the bytes of the keys, which puts pieces of one
    // kind together and makes two listings comparable line by line.
    std::sort(keys.begin(), keys.end());
    QStringList lines;
    for (const QByteArray& k : keys)
        lines << QString::fromLatin1(k + ' ' + made.value(k)) + u' ' + nameOf(k);
    return lines.join(u'\n');
}

}  // namespace upgrade

#pragma once
// The schema's own pieces of code and expressions as the engine keeps them, told against what
// the db/ scripts compile to: a name proves nothing, since a piece dropped and made again under
// its own name may be a trigger of another kind (ON CONNECT, a DDL or a commit trigger), on
// another table, at another position, or hold another body, and the engine runs it as whoever
// writes. Each piece is read as binary strings (its place and its compiled body) and kept as
// one fingerprint, so that the server setup's grant step, which reads the served file with the
// stock isql and cannot make a piece again, judges it alike: the statement and the fingerprints
// of a new file are filled into its script.

#include <QByteArray>
#include <functional>
#include <QHash>
#include <QString>
#include <QStringList>

namespace db {
class Database;
}

namespace upgrade {

// The statement that reads each piece whose name the schema may give: rows of the piece's key
// ("TRIGGER NAME", "CHECK TABLE.NAME", "DEFAULT TABLE.COLUMN", ...), a part number and the part,
// key and part as binary strings (which isql shows as hexadecimal digits): first the piece's
// place (table, trigger type and position, whether active, flags, length), then its compiled
// body in pieces of 1,000 bytes. In the order of key and part.
QString piecesSql();

// Each piece's fingerprint: its key's hexadecimal digits -> the SHA-256 (hexadecimal, lower
// case) of its parts' hexadecimal digits (upper case, as isql shows them) in order. Throws
// db::DbError.
QHash<QByteArray, QByteArray> pieceFingerprints(db::Database& database);

// Those of a new data file made from the scripts this program was built with, read once.
// Throws db::DbError.
const QHash<QByteArray, QByteArray>& madeFingerprints();

// The pieces of the file that a new file holds under the same key and that differ from it, each
// named as "트리거 NAME", "검사 제약 TABLE.NAME", "열 기본값 TABLE.COLUMN", ... Throws db::DbError.
QStringList piecesNotAsMade(db::Database& database);

// The new file's fingerprints as the setup script compares them: one line per piece, "KEY
// FINGERPRINT NAME" (the key in hexadecimal digits, the name in Korean as piecesNotAsMade
// gives it).
QString madePiecesLines();

// Opens a new data file made from the scripts (the one given, else the one prepared beside the
// program, else one made now), as a copy in a folder of its own, for use. Throws db::DbError.
void onNewFile(const QString& given, const std::function<void(db::Database&)>& use);

}  // namespace upgrade

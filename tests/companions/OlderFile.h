#pragma once
// A main data file of the older schema, as the older program left it: the tables of 01-base.sql
// and rows of every kind the upgrade migrates.

#include <QString>
#include <QStringList>

namespace db {
class Database;
}

namespace oldfile {

// Writes a new older-schema file with the rows below at path (made once per test program and
// copied). Throws db::DbError.
void make(const QString& path);

// The rows, as statements on a file of the older schema. Numbers are the generators' (each table
// numbers its rows 1, 2, ... in insert order).
QStringList rows();

// Opens a connection to a data file.
void connect(db::Database& d, const QString& path);

// Writes at path a file of a build before this one: every step of this one but those named
// (by their scripts' names), then the statements. Throws db::DbError.
void makeWithoutSteps(const QString& path, const QStringList& without,
                      const QStringList& statements);

}  // namespace oldfile

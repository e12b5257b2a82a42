#pragma once
// The settings row: the single row of myinfo with the business profile and the preferences.
// Read through the data module's Info_Query1 (first row, field by name, as text); written with
// "update myinfo" without a WHERE clause, naming only the columns that change.

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class Tdbmdl_f;

namespace settingsrow {

// The code-page byte width a writer cuts a column's text to; 0 where the column holds a word of
// a fixed code set, a number or a picture, or is stored as typed.
int width(const QString& column);

// Re-reads the settings row, so that every window sees what was just written.
void reopen(Tdbmdl_f* dm);

// A column of the first row as text; the empty text when the row or the value is missing.
QString text(Tdbmdl_f* dm, const QString& column);
QByteArray picture(Tdbmdl_f* dm, const QString& column);

using Assignments = QList<QPair<QString, QVariant>>;

// Writes the given columns in the write transaction and commits; texts are cut to their width
// first. Rolls back and rethrows on failure; on success re-reads the row, and throws
// db::AfterCommitError when the row was written but could not be read again.
void update(Tdbmdl_f* dm, const Assignments& values);

// True when a provider of electronic invoices is chosen: ki_connected NULL and empty both mean
// none.
bool hasProvider(Tdbmdl_f* dm);

}  // namespace settingsrow

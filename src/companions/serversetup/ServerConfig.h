#pragma once
// The changes that make this computer's Firebird server serve the main data file to the shop's
// network, as pure edits of the server's configuration texts: every line the edit does not set
// stays as it was, comments included, and an edited text edited again is the same text.

#include <QString>
#include <QStringList>

namespace serversetup {

// The port the other computers reach the server on.
inline constexpr int kServerPort = 3050;
// The name the other computers open the data file by ("host:quorvan").
inline constexpr char kAlias[] = "quorvan";

// firebird.conf: the server listens on every network interface (no RemoteBindAddress in force:
// a line that sets it is commented out) at RemoteServicePort = port (the first line that sets it
// is rewritten, later ones commented out, and a missing one added after its commented default,
// else at the end). Keys compare without regard to case.
QString editFirebirdConf(const QString& text, int port = kServerPort);

// databases.conf: alias names dataFile (the first line for it rewritten, later ones commented
// out, else one line added at the end).
QString editDatabasesConf(const QString& text, const QString& alias, const QString& dataFile);

// The value a configuration text gives key (the last line in force), empty when none does.
QString confValue(const QString& text, const QString& key);

}  // namespace serversetup

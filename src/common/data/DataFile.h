#pragma once
// Making a new main data file from the schema in db/, and opening the main data file at start.

#include <QString>
#include <QStringList>

class Tdbmdl_f;

namespace datafile {

// The schema scripts in the order they run.
QStringList schemaScripts();

// Makes a new main data file at path. The file is built under a temporary name beside it and
// renamed only when complete, so a failure leaves no half-made file. Throws db::DbError.
void createNew(const QString& path);

// Makes the two address databases of the postal-code lookup ("data/post.idb" and
// "data/sZipCode.idb" in the installation folder) where they are missing.
void ensureAddressDatabases();

// Prepared files: the empty main data file and the two address databases, made from the
// scripts when the program is built and copied on the first start, which then runs no script.
// They lie in the folder "prepared" beside the program, with a digest of the scripts they were
// made from; a file missing there, or made from other scripts, is made from the scripts.
QString preparedFolder();
// Another folder, for programs that do not lie beside the prepared files.
void setPreparedFolder(const QString& folder);
// Makes the prepared files in folder. Throws db::DbError.
void makePreparedFiles(const QString& folder);

// What the start found, and the Korean message for the user where it could not go on.
struct StartResult {
    bool ok = false;
    bool createdIni = false;
    bool createdData = false;
    QString message;
    QString details;  // the engine's own text, for the message's details
};

// Prepares the installation folder (a new User.ini and a new data file on the first start)
// without connecting: the sign-in connects. Fails only where the settings file cannot be read
// or the new data file cannot be made; a location that cannot be used, or a data file that
// User.ini names and that is not there, is left to the sign-in, which says so. Only a start
// without a User.ini makes a data file.
StartResult prepareMainData(const QString& version);

// Prepares the installation folder (a new User.ini and a new data file on the first start)
// and connects the data module to the data location of User.ini. Overwrites nothing.
StartResult openMainData(Tdbmdl_f* dm, const QString& version);

}  // namespace datafile

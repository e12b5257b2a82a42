#pragma once
// The backup set: the data file as "yy-mm-dd.bak" and the settings file as "user.ini", in one
// folder, read back later by the backup program. The program file is not part of it: the program
// is reinstalled from its packages, and its copy would only make every set much larger. Sets
// written earlier hold it as "quorvan.exe" and are still read. The set
// is copied only from a data file no one is attached to, each copy is checked against its
// source, and the old set in the folder is replaced only when the whole new set is there. The
// copy goes in pieces with the progress window up, and the program's windows keep being painted
// between pieces.

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

class Tdbmdl_f;

namespace db {
class Database;
}

namespace backupset {

// The names the set is written under, in the order data file, settings file.
QStringList names(const QDate& day);
// The program file's name in sets written before the set stopped holding it.
QString oldProgramName();

// The files of the set of day in folder, in the order of names() followed by the program file
// when an older set holds it; names compare without regard to case. Empty when the data file or
// the settings file is missing, that is when there is no set to read.
QStringList setFiles(const QString& folder, const QDate& day);
// The file of folder named name without regard to case; empty when there is none.
QString fileNamed(const QString& folder, const QString& name);

// This computer's name (thiscomputer::name); empty when the system cannot give it.
QString computerName();

// The folder of the set: ki_backup when set, else the installation's "backup" folder.
QString defaultFolder();
QString folderFor(const QString& kiBackup);
// True when the folder is the installation's "backup" folder, however it is written.
bool isDefaultFolder(const QString& folder);

struct Sources {
    QString dataFile, iniFile;
};
// The files of the running installation: the data file of the session's data location and
// User.ini.
Sources currentSources();

struct Result {
    bool ok = false;
    bool cancelled = false;  // stopped by the user; nothing of it was left behind
    QString message;         // Korean, why it failed
    // Korean, for a set that was made: what the user must know about it (a medium that keeps
    // no file modes leaves the set's user.ini, which holds the password, readable to others).
    QString warning;
};

// The mode bits a file holds on its medium; a test stands in for a medium that ignores modes.
using ModeOf = std::function<unsigned(const QString& file)>;
// The warning of a set whose user.ini others may read.
QString readableIniWarning();

// Called after each piece copied or checked, for the progress window.
using Step = std::function<void()>;
// Asked after each piece: true stops the copy.
using Stop = std::function<bool()>;

// The steps of copySet for the sources: one per piece of each file copied and one per piece
// read again to check the copy.
int copySteps(const Sources& src);

// Copies the set into folder for day. Nothing in the folder changes unless every copy is
// made and checked; a program file an older set left in the folder goes with the set it
// belonged to. A stop, or an exception thrown by step, removes the new files made so far and
// leaves the folder as it was (the exception then goes on to the caller).
// The set's user.ini is narrowed to its owner (0600); where the medium keeps group or other
// bits all the same (FAT, exFAT, SMB), the set is made and Result::warning says so.
Result copySet(const Sources& src, const QString& folder, const QDate& day, const Step& step = {},
               const Stop& stop = {}, const ModeOf& modeOf = {});

// copySet of the running installation's files with the progress window over the main window;
// the events other than the user's input are handled between pieces.
Result copyCurrentSet(const QString& folder, const QDate& day);

// Other attachments to the main data file than the module's own; -1 when it cannot be told.
int otherAttachments(Tdbmdl_f* dm);
// The same for any connection to a data file: the companion programs hold no data module.
int otherAttachments(db::Database& database);

// The backup while the program goes on: refused while another user is attached; gathers the
// statistics of every index, so that a set restored later plans its queries on figures that
// describe its rows; detaches the data file for the copy and attaches it again afterwards.
Result backupConnected(Tdbmdl_f* dm, const QString& folder, const QDate& day);

}  // namespace backupset

#pragma once
// What the backup program does, apart from its window: it writes the main program's backup set
// (backupset::copySet, the one implementation of the set) from the data file of User.ini's data
// location, lists the sets under a folder, and restores a chosen set over the data file. Both
// work on files only, and only while no one is attached to the data file; the data file is
// replaced only by a copy that holds exactly the set's bytes and opens as a data file, and the
// file it replaces is kept beside it.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

#include "shell/datatools/BackupSet.h"

namespace backuptool {

// The data file's name in the folder a set is restored into.
inline constexpr char kDataFileName[] = "quorvan_data.idb";

// One restorable data file of a folder of sets.
struct SetRow {
    QString name;  // the file name, as the list shows it
    QString path;  // the full path, also for a file found in a subfolder
    qint64 size = 0;
};

// The ".bak" files under folder and every folder below it (names compare without regard to
// case), in the order of their paths. Empty for a folder that does not exist.
QList<SetRow> listSets(const QString& folder);

// A size in bytes with thousands separators ("#,##0").
QString sizeText(qint64 bytes);

// The data file of the data location in the settings file at iniPath, when it lies on this
// computer (computerName); else message says why the backup cannot be made here.
struct Location {
    QString dataFile;
    QString message;
};
Location localDataFile(const QString& iniPath, const QString& computerName);

// The folder a set is restored into by default: the folder of the local data location, else the
// installation's "data" folder.
QString defaultRestoreFolder(const QString& iniPath, const QString& computerName);

// The name a file replaced by a restore is kept under, beside it: "quorvan_data.idb" becomes
// "quorvan_data.before-restore-20261213-101500.idb".
QString keptName(const QString& file, const QDateTime& now);

struct Outcome {
    bool ok = false;
    bool cancelled = false;
    QString message;  // Korean, for the user
    QString details;  // the engine's own text, if any
    QString keptData, keptIni;
};

// Writes the set of the installation's files: refused while someone is attached to the data
// file, the statistics of every index gathered first, then backupset::copySet while no one can
// attach.
Outcome backup(const backupset::Sources& src, const QString& folder, const QDate& day,
               const backupset::Step& step = {}, const backupset::Stop& stop = {});

// Puts the set of a chosen ".bak" back: its data file as targetFolder/quorvan_data.idb and the
// set's settings file, found beside the ".bak", as iniPath. Refused while anyone is attached to
// the data file, asked before the copy and again, under the engine's lock, right before the files
// change places; any failure leaves the data file and the settings file as they were.
class Restore {
  public:
    Restore(const QString& bakPath, const QString& targetFolder, const QString& iniPath);

    // The steps run() reports: each piece copied and each piece read again.
    int steps() const;

    Outcome run(const QDateTime& now, const backupset::Step& step = {},
                const backupset::Stop& stop = {});

    // Called with each copy before it is checked against its source.
    std::function<void(const QString& copy)> afterCopy;

  private:
    QString bak_, target_, ini_;
};

}  // namespace backuptool

#pragma once
// What the settings editor shows and stores, apart from its widgets: every control of the editor
// with the settings-row column it edits, the words of each code set, the load of the controls from
// the row and the one update that saves them, and the stamp pictures.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

class Tdbmdl_f;

namespace settingsmap {

enum class Kind {
    Text,    // a text box: the column's text, cut to the column's width when saved
    Choice,  // a combo box: item i stores words[i]
    Check,   // a check box: words[0] when checked, words[1] when not
    Radio,   // a radio group: button radios[i] stores words[i]
};

struct Entry {
    QString column;
    QString param;
    QString control;  // the control's objectName; for a radio group the group's own name
    Kind kind = Kind::Text;
    QStringList words;
    // Choice: the item a stored word outside the code set loads as; -1 leaves no choice.
    int loadFallback = -1;
    // Choice: the word stored when no item is chosen; empty stores NULL.
    QString noChoiceWord;
    QStringList radios;  // Radio: the buttons in the order of words
    // Text: what an empty column loads as.
    QString emptyShows;
    // Text: a folder of this machine; a Windows-era path under "C:\Quorvan" loads as the folder
    // it stands for here.
    bool localFolder = false;
};

// The 73 assignments of the save, in its order.
const QList<Entry>& entries();
const Entry* entryForControl(const QString& control);

// The values of the controls: a text for Text, an item index (-1 none) for Choice and Radio, a
// bool for Check, keyed by Entry::control.
using Values = QHash<QString, QVariant>;

// The control values for a settings row given as column -> text (NULL as the empty text).
Values load(const QHash<QString, QString>& row);
// The same, read from the data module's settings row.
Values loadFromRow(Tdbmdl_f* dm);

// The value bound to each parameter of the save: a cut text, a word, or a null QVariant for NULL.
QHash<QString, QVariant> parameters(const Values& values);
// "update myinfo" with the set list of every entry, without a WHERE clause.
QString updateSql();

// The texts of the values that the code page cannot hold: the Korean message for the first one,
// else empty.
QString unencodableMessage(const Values& values);

// Runs the update in the write transaction and commits; rolls back and rethrows on failure.
void save(Tdbmdl_f* dm, const Values& values);

// ---- stamps ----

struct Stamp {
    QString group;    // "myung", "tax", "est"
    QString title;    // the group box caption
    QString picture;  // the picture's objectName
    QString column;   // do_..._stamp
    QString param;    // ..._stamp
    QString loadError;
    QString missingSize;  // the save's warning when the stamp is used without a size
};
const QList<Stamp>& stamps();

// Files larger than this, or pictures wider or higher than kMaxStampSide pixels, are refused.
constexpr qint64 kMaxStampBytes = 10 * 1024 * 1024;
constexpr int kMaxStampSide = 4000;

// The JPEG image to store for a chosen picture file: a JPEG file as it is, any other picture
// converted at quality 100. Empty with a Korean message in *error when the file is no readable
// picture or too large.
QByteArray stampJpeg(const QString& file, QString* error);

// Writes (or with an empty picture clears) the stamp column and commits at once, then re-reads
// the settings row; throws db::AfterCommitError when the stamp was stored but the row could not
// be read again.
void storeStamp(Tdbmdl_f* dm, const Stamp& stamp, const QByteArray& jpeg);

}  // namespace settingsmap

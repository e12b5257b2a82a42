#pragma once
// The spreadsheet import of master rows, without widgets: a profile says which sheet column
// fills which value, how each is read, cut and checked, which stored row a code matches, which
// codes of other tables it links, and the insert and update it turns into. load() reads a sheet
// into rows; run() writes the rows in one write transaction and reports what it did.
//
// Every lookup runs inside the write: the stored codes are read once there and each row written
// is added to them, so a code that comes twice in one sheet is inserted once and then updated.
// Codes are cut to their stored width before they are looked up, so a long code finds the row it
// made on the previous import. A failure in any row rolls the whole run back.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <stdexcept>
#include <vector>

class Tdbmdl_f;

namespace sheet {
class SheetTable;
}

namespace masterimport {

// Number and WholeNumber read an empty cell as 0; RequiredNumber (an amount read as its text)
// refuses an empty cell as it refuses text that is no number.
enum class ValueKind { Text, Number, WholeNumber, RequiredNumber };

struct Column {
    QString caption;  // the grid caption
    QString name;     // the grid column's component name
    ValueKind kind = ValueKind::Text;
    QString param;        // the statement parameter it binds; empty for a link column
    int cutBytes = 0;     // text cut to this many code-page bytes (whole characters)
    int limitBytes = 0;   // text bound whole: longer than this fails the row
    QStringList letters;  // when set: the only values taken (an empty cell too); other rows skip
    bool editable = true;
    bool insertOnly = false;  // the code: written by the insert, never by the update
    // When set: the stored value of the text as the sheet has it (a type name to its code).
    std::function<QString(const QString&)> convert;
    QStringList words;  // the words the column takes, named in the template's heading

    // How the window shows the column: its component name (empty: named after the field), its
    // width (0: the window's own), the decimals of a number (-1: by its kind) and the setting
    // that chooses them ("ki_sosu_su"; a value outside "0".."3" keeps them).
    QString gridName;
    int width = 0;
    int decimals = -1;
    QString decimalsSetting;
};

// A column holding the code of a row of another table, bound as that row's key (0 when the
// cell is empty or no row has the code).
struct Link {
    int column = -1;
    QString table, keyField, codeField;
    QString param;
};

struct Profile {
    QString table, keyField, codeField;
    std::vector<Column> columns;  // column 0 holds the code
    int nameColumn = 1;
    std::vector<Link> links;
    QString insertSql;  // ":name" parameters of the columns and links; returns the new key as "key"
    QString updateSql;  // the same parameters but the code, and ":no" for the key
    bool baseItems = false;  // cash-book items: the four base items are neither added nor changed
    int countColumn = -1, sumColumn = -1;  // the grid footer: the row count, the amount's sum

    // Window words.
    QString caption, title, note;
    QString barNote;       // the line left of the step buttons; empty for none
    QString templateFile;  // the file name under exceldata
    QString listWord, breakText, loadObject, item, duplicateText, nameLabel, completion;
    QString instructions;
};

// One loaded row: per column a QString (text) or a double (number).
using Row = std::vector<QVariant>;

Profile customerProfile();
Profile productProfile();
Profile productGroupProfile();
Profile accountTitleProfile();

// What the load read: the rows and the sheet row (from 1) of each.
struct Loaded {
    std::vector<Row> rows;
    std::vector<int> sheetRows;
};

// A load that cannot go on: sheetRow is the spreadsheet row being read (0 before the first data
// row), reason what was wrong with it. readBefore holds the rows read before it and, last, the
// failing row with the columns filled before its faulty cell (for a window that shows them).
class LoadFailure : public std::runtime_error {
  public:
    LoadFailure(int sheetRow, const QString& reason);
    int sheetRow;
    QString reason;
    Loaded readBefore;
};

// Reads rows 2 to the last of the sheet: a row whose code cell is blank after trimming both ends
// is skipped; text cells lose their leading blanks only; an empty numeric cell reads 0, one
// holding text that is no number stops the load naming its row and column, and so does a cell
// the reader could not read. step is called once per sheet row.
Loaded load(const Profile& p, const sheet::SheetTable& table,
            const std::function<void()>& step = {});

struct Report {
    int inserted = 0, updated = 0;
    std::vector<int> skipped;  // rows skipped (duplicates, base items, letters), in order
    QStringList notices;       // the notice of each skipped row
};

// A run that failed at row `row`: nothing of it is stored.
class ImportFailure : public std::runtime_error {
  public:
    ImportFailure(int row, const QString& code, const QString& name, const QString& reason);
    int row;
    QString code, name, reason;
};

// Writes the rows in one write transaction and commits; throws ImportFailure when any row fails
// (the run rolled back). step is called once per row.
Report run(Tdbmdl_f* dm, const Profile& p, const std::vector<Row>& rows,
           const std::function<void()>& step = {});

// Fills insertSql and updateSql from the columns and links; fixed fields are inserted besides
// with the given value expressions (":won" for the present balance, "'I'").
void buildStatements(Profile& p, const QStringList& fixedInsertFields = {},
                     const QStringList& fixedInsertValues = {});
// The instructions memo of a window: its template, its code word, and a line on what an update
// changes.
QString instructionsText(const QString& templateFile, const QString& codeWord,
                         const QString& extra);
// The note of the title bar naming the template.
QString templateNote(const QString& templateFile, bool changed);

// The rows (indexes, in record order) whose opening stock (기초재고) is below zero; none for a
// profile without one.
std::vector<int> minusOpeningStockRows(const Profile& p, const std::vector<Row>& rows);
// The question asked before those rows are written, naming each by its code and name, as the
// product form asks before it saves a minus opening stock.
QString minusOpeningStockQuestion(const Profile& p, const std::vector<Row>& rows,
                                  const std::vector<int>& which);

// The messages of the window, with the profile's words.
QString loadCompleteMessage(const Profile& p);
QString loadErrorMessage(const Profile& p, const LoadFailure& f);
// A file that could not be read at all (no workbook, damaged, too large): no row to name.
QString fileErrorMessage(const Profile& p, const QString& reason);
QString importErrorMessage(const Profile& p, const ImportFailure& f);

// A code as the database compares it: trailing blanks do not count.
QString comparedCode(const QString& code);
// The codes of a table read once inside the write: code as compared -> keys, in key order.
QHash<QString, QList<int>> codeMap(Tdbmdl_f* dm, const QString& table, const QString& key,
                                   const QString& codeField);

// Spaces and control characters off the start (and, for trimBoth, off the end as well).
QString trimStart(const QString& s);
QString trimBoth(const QString& s);

}  // namespace masterimport

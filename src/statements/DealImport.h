#pragma once
// The spreadsheet imports of goods deals, settlements and discounts, without widgets. A profile
// holds the layout (the columns as masterimport reads them, the window's words); load() reads a
// sheet with masterimport's load and applies the goods sign rule; run() forms deals from runs of
// consecutive rows with equal 그룹 text and writes them in one write transaction: one header per
// run, one goods line or money row per record.
//
// Every record is checked before the first insert, against code maps read once inside the
// write: a date that is not a real day, a kind, VAT or discount word outside its list, a customer
// code that matches no customer, a money amount of 0 or less, text the code page cannot hold and
// a text longer than its column refuse the whole run, naming the group. An unmatched product code
// stores the line as a typed item (product 0 with the file's name), an unmatched employee or book
// code stores 0; the report counts them. Each header is read back by "insert ... returning", so
// its lines can never land on another user's header.

#include <QChar>
#include <QString>
#include <functional>
#include <stdexcept>
#include <vector>

#include "common/data/InDoubt.h"
#include "masterdata/MasterImport.h"

class Tdbmdl_f;

namespace sheet {
class SheetTable;
}

namespace dealimport {

enum class Layout { Goods, Settlement, Discount };

// Sheet columns (A = 0). The first seven are the same in the three layouts.
enum Common { cGroup = 0, cDate, cKind, cCuCode, cCuName, cDaCode, cDaName };
enum Goods { gPrCode = 7, gPrName, gGukuk, gDanwi, gSu, gDan, gGum, gVat, gSum, gTax, gMemo };
enum Settlement { sBoCode = 7, sBoName, sSum, sMemo };
enum Discount { dType = 7, dSum, dMemo };

struct Profile {
    Layout layout = Layout::Goods;
    masterimport::Profile sheet;  // columns, window texts, template, memo
    int amountColumn = gSum;      // summed into cs_salesum
    int memoColumn = gMemo;
    QString entryWord;  // 거래, 결제, 할인: "<word> 등록을 ..."
    QString nameLabel;  // 품명 or 장부코드: the record the import message names; empty for none
    int nameColumn = gPrName;
};

Profile goodsProfile();
Profile settlementProfile();
Profile discountProfile();

using masterimport::Row;

// The 구분 letter of a word of the layout (A B C D, E F, G H), null for any other word.
QChar kindLetter(Layout layout, const QString& word);
// I O N Z E of a 과세구분 word, empty for any other word.
QString vatLetter(const QString& word);

// Returns ("반입", "반출"): quantity and amounts as minus their magnitude; every row: the unit
// price positive. Other rows keep their signs.
void applySigns(Row& row);

// The sheet into rows (masterimport::load), with the sign rule applied to goods rows, those a
// LoadFailure carries included.
masterimport::Loaded load(const Profile& p, const sheet::SheetTable& table,
                          const std::function<void()>& step = {});

// A run: records first .. first + count - 1 with equal 그룹 text.
struct Run {
    int first = 0;
    int count = 0;
};
std::vector<Run> runs(const std::vector<Row>& rows);

struct Report {
    int headers = 0, records = 0;
    int typedProducts = 0;     // lines stored as typed items (product code matched nothing)
    int unknownEmployees = 0;  // deals stored without an employee (code matched nothing)
    int unknownBooks = 0;      // settlement rows stored without a book (code matched nothing)
    // The commit's reply was lost and the import was found stored after all.
    bool afterLostReply = false;
};

// A run that nothing of was stored. row: the record the message names (the first of the group
// when the group as a whole failed); whole: a failure of the import as such (a lock conflict
// that outlasted the tries), whose reason is the whole message.
class Failure : public std::runtime_error {
  public:
    Failure(int row, const QString& group, const QString& name, const QString& reason,
            bool whole = false);
    int row;
    QString group, name, reason;
    bool whole;
};

// Writes every run, or nothing: one write action with its retries. Goods rows are signed by the
// sign rule first, as the reading signs them. Throws Failure. A commit whose reply was lost is
// looked up (common/data/CommitOutcome.h) by the last header's number, read back before the
// commit: not known yet, doubt keeps it, and the next run with it looks it up before it writes
// (and, found stored, writes nothing).
Report run(Tdbmdl_f* dm, const Profile& p, const std::vector<Row>& rows,
           const std::function<void()>& step = {}, data::InDoubt<Report>* doubt = nullptr);

// Messages.
QString loadCompleteMessage(const Profile& p);
QString importErrorMessage(const Profile& p, const Failure& f);
// The notice after the commit, with what matched nothing counted.
QString completionMessage(const Profile& p, const Report& r);

}  // namespace dealimport

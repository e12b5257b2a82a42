#pragma once
// Reading customers for the customer list and the customer search: one statement built from the
// state, the search field and the order, with the search text always bound ("O'Brien" and "50%"
// are sought as typed), the employee filter of a user who may see only his own customers, and
// the conversions that turn a listed row into a pick.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "common/lookup/CustomerTarget.h"
#include "platform/db/Rows.h"

struct TProgramState;
class Tdbmdl_f;

namespace db {
class Transaction;
}

namespace customerlookup {

enum class State { Active, Closed, All };  // 거래중, 거래정리, 모두
// The items of the search-field combo, in their order.
enum class Field { Name, Person, Phone, Address, Code };
QStringList fieldWords();  // "거래처명으로", "이름으로", "전화번호로", "주소로", "코드로"
// The width in code-page bytes of the narrowest column a search by field looks in.
int findBytes(Field field);

struct Query {
    State state = State::Active;
    // With a text, the rows whose columns of field contain it (case ignored; a null column never
    // matches, so an empty text lists the rows with a value in one of them).
    std::optional<QString> find;
    Field field = Field::Name;
    QString orderBy;  // ki_orderby: "코드순" by code, "제품순" by name, else as stored
    // The balance status window picks the ends of a code range: its search is by code where the
    // others are by name.
    bool rangeEnds = false;
    // Only customers of this employee (a user without the right to see every customer).
    std::optional<int> onlyEmployee;
};

// The employee filter of the signed-in user: his own customers when permission_view is "N".
std::optional<int> employeeFilter(const TProgramState& st);

// The order line of a query.
QString orderLine(const Query& q);
// Its where line over the customer "c" and the employee in charge "d" (empty without a
// condition); the values it binds are appended to params.
QString whereLine(const Query& q, db::Params& params);

// One customer with the names of its employee and book (empty when they no longer exist).
struct Row {
    int cu_no = 0;
    QString cu_code, cu_nick, cu_name, cu_daepyo, cu_saupcode, cu_subcode;
    QString cu_cpost, cu_cadd1, cu_cadd2, cu_uptae, cu_jongmok;
    QString cu_tel1, cu_tel2, cu_fax;
    QString cu_cudamdang, cu_handphon, cu_email, cu_cudamdang2, cu_handphon2, cu_email2;
    QString cu_gubun, cu_class, cu_tax, cu_inout;  // trimmed letters
    double cu_won = 0, cu_nowwon = 0, cu_safewon = 0;
    QString cu_date, cu_memo;
    int cu_da_no = 0, cu_bo_no = 0;
    QString da_code, da_name, bo_code, bo_name;
};

std::vector<Row> find(db::Transaction& tr, const Query& q);
std::optional<Row> read(db::Transaction& tr, int cuNo);

// Whole won of a stored balance, ties to the even neighbour (1,234.5 -> 1,234; -0.4 -> 0).
qint64 wholeEven(double v);
// The business number's digits; its dashed form from them (shorter groups for fewer digits, the
// two dashes alone for none); the ten boxes of the paper invoice, empty where digits run out.
QString saupDigits(const QString& saupcode);
QString saupDashed(const QString& saupcode);
QStringList saupBoxes(const QString& saupcode);

// The pick of a listed row; the employee in charge is looked up on tr.
CustomerPick pick(db::Transaction& tr, const Row& row);

// The grade caption of a stored letter: ki_price_a .. ki_price_f for "A".."F", else empty.
QStringList gradeCaptions(Tdbmdl_f* dm);
// The same from captions read once for a whole list.
QString gradeCaption(const QStringList& captions, const QString& letter);

}  // namespace customerlookup

/*
 * Keeps the books table: lists, reads, adds, changes and deletes books. Reads for the screen use
 * List_Transaction1, while the duplicate check and all changes use Work_Transaction1 within a
 * write. Adding and changing follow one path: the texts are checked and cut first, then the code
 * is tested and the row written inside retryingCodeWrite. Deleting first takes the book out of the
 * money rows and customers that name it. A book's type is stored as a digit that stands for its
 * place in typeNames.
 */
#include "books/BookStore.h"

#include "common/code/CodeKeys.h"
#include "common/code/NextCode.h"
#include "common/data/NamedRows.h"
#include "common/data/RowAsLoaded.h"
#include "common/data/dbmdl.h"
#include "platform/db/Rows.h"
#include "platform/text/CodePage.h"

namespace books {

namespace {

// rowOf reads these columns by name, so a column it needs must be listed here. Callers append
// where and order by clauses, so the text has to end at the table name.
const QString kSelect = QStringLiteral(
    "select bo_no, bo_code, bo_name, bo_type, bo_bgbalance, bo_prbalance, bo_memo from books");

// The text starts with a space because it is glued to the end of a statement. Any other setting
// leaves the order to the database.
QString orderLine(const QString& orderBy) {
    if (orderBy == u"코드순") return QStringLiteral(" order by bo_code");
    if (orderBy == u"제품순") return QStringLiteral(" order by bo_name");
    return QString();
}

// Code, name and type lose their surrounding blanks, while the memo is kept exactly as stored.
BookRow rowOf(const db::Row& r) {
    BookRow b;
    b.no = int(r.integer("bo_no"));
    b.code = r.text("bo_code").trimmed();
    b.name = r.text("bo_name").trimmed();
    b.type = r.text("bo_type").trimmed();
    b.bgbalance = r.number("bo_bgbalance");
    b.prbalance = r.number("bo_prbalance");
    b.memo = r.text("bo_memo");
    return b;
}

// The texts as they will be stored; refuses what the code page cannot hold.
struct StoredTexts {
    QString code, name, memo, type;
};
// The encoding check sees the full texts, before the cut, so a bad character in the part that
// would be cut off is refused too.
StoredTexts stored(const BookRow& row) {
    for (const QString* s : {&row.code, &row.name, &row.memo}) {
        const QString bad = text::firstUnencodable(*s);
        if (!bad.isEmpty()) throw text::UnencodableText(bad);
    }
    // The type goes from digit to name and back: "3" gives 카드매출 and passes, while "7" gives an
    // empty name, which is not in the list, and is refused.
    if (!typeCode(typeName(row.type)))
        throw BookError(BookError::BadType, QStringLiteral("장부구분은 %1 중 하나를 고르십시오.")
                                                .arg(typeNames().join(QStringLiteral(", "))));
    return {text::ansiCut(row.code, kCodeBytes), text::ansiCut(row.name, kNameBytes),
            text::ansiCut(row.memo, kMemoBytes), row.type};
}

// Thrown directly when codeTaken finds the code and also handed to retryingCodeWrite, so both
// routes give the user the same message.
BookError duplicateCode() {
    return BookError(
        BookError::DuplicateCode,
        QStringLiteral("코드 중복입니다.\n코드를 확인하시고 새로운 코드로 등록하십시오."));
}

}  // namespace

BookError::BookError(Kind kind, const QString& message)
    : std::runtime_error(message.toStdString()), kind_(kind), message_(message) {}

// The position is the stored code: 현금 is "1" and 지급어음 is "6". Reordering the list would change the
// meaning of books already saved; a new type belongs at the end, and the limit of 6 in typeName
// must then grow with it.
const QStringList& typeNames() {
    static const QStringList names{QStringLiteral("현금"),     QStringLiteral("통장"),
                                   QStringLiteral("카드매출"), QStringLiteral("신용카드"),
                                   QStringLiteral("받을어음"), QStringLiteral("지급어음")};
    return names;
}

// Gives an empty string for anything but a single digit from 1 to 6: "2" gives 통장, while "0", "7"
// and "02" give nothing.
QString typeName(const QString& code) {
    bool ok = false;
    const int n = code.trimmed().toInt(&ok);
    if (!ok || code.trimmed().size() != 1 || n < 1 || n > 6) return QString();
    return typeNames().at(n - 1);
}

// The name must match exactly; an empty or unknown one gives nullopt, which stored relies on to
// refuse a bad type.
std::optional<QString> typeCode(const QString& name) {
    const int i = typeNames().indexOf(name);
    if (i < 0) return std::nullopt;
    return QString::number(i + 1);
}

// Without a search text, field has no effect and all books are listed. The text is bound as a
// parameter, and containing matches it anywhere in the column regardless of case.
std::vector<BookRow> BookStore::list(const QString& orderBy, const std::optional<QString>& find,
                                     BookSearch field) const {
    QString sql = kSelect;
    db::Params params;
    if (find) {
        sql += field == BookSearch::Name ? QStringLiteral(" where bo_name containing :find")
                                         : QStringLiteral(" where bo_code containing :find");
        params.append({QStringLiteral("find"), *find});
    }
    std::vector<BookRow> out;
    for (const db::Row& r : db::rows(*dm_->List_Transaction1, sql + orderLine(orderBy), params))
        out.push_back(rowOf(r));
    return out;
}

// Gives nullopt when no book has this key, for instance after another user deleted it.
std::optional<BookRow> BookStore::read(int no) const {
    const auto r =
        db::firstRow(*dm_->List_Transaction1, kSelect + QStringLiteral(" where bo_no = :bono"),
                     {{QStringLiteral("bono"), no}});
    if (!r) return std::nullopt;
    return rowOf(*r);
}

// The code is a proposal and is not reserved; insert tests it again when the book is saved.
QString BookStore::nextCode(const std::optional<QString>& focusedCode, bool fill) const {
    return nextcode::NextCode(dm_->Sale_Database1, dm_->List_Transaction1, nextcode::books,
                              focusedCode, fill);
}

// A money row can name the book in either of two columns, so both are tested. One row is enough
// for the answer, hence first 1.
bool BookStore::hasMoneyRows(int no) const {
    return db::scalar<int>(*dm_->List_Transaction1,
                           QStringLiteral("select first 1 su_no from sugum where su_bo_no = :bo_no "
                                          "or su_lbo_no = :lbo_no"),
                           {{QStringLiteral("bo_no"), no}, {QStringLiteral("lbo_no"), no}})
        .has_value();
}

// Call this inside a write, since it works in Work_Transaction1. serialiseCheck has to come before
// the select, so that two users saving the same code do not both find it free. The code is cut as
// it will be stored, so two long codes that differ only after kCodeBytes count as equal. exceptNo
// leaves out the book being changed.
bool BookStore::codeTaken(const QString& code, int exceptNo) const {
    codekeys::serialiseCheck(*dm_->Work_Transaction1, QStringLiteral("books"));
    return db::scalar<int>(
               *dm_->Work_Transaction1,
               QStringLiteral(
                   "select first 1 bo_no from books where bo_code = :code and bo_no <> :no"),
               {{QStringLiteral("code"), text::ansiCut(code, kCodeBytes)},
                {QStringLiteral("no"), exceptNo}})
        .has_value();
}

// The texts are checked before the write begins, so refused input touches no transaction.
int BookStore::insert(const BookRow& row) const {
    const StoredTexts t = stored(row);
    int no = 0;
    codekeys::retryingCodeWrite(
        *dm_,
        [&] {
            db::Transaction& tr = *dm_->Work_Transaction1;
            if (codeTaken(t.code)) throw duplicateCode();
            // The present balance starts as the opening one, since no money row can name a new
            // book yet: an opening 50000 is written to both columns. The prbalance in row is
            // ignored.
            no = int(
                db::insertReturning(tr,
                                    QStringLiteral("insert into books (bo_code, bo_name, bo_type, "
                                                   "bo_bgbalance, bo_prbalance, bo_memo) "
                                                   "values (:code, :name, :botype, :bgbalance, "
                                                   ":prbalance, :memo) returning bo_no"),
                                    {{QStringLiteral("code"), t.code},
                                     {QStringLiteral("name"), t.name},
                                     {QStringLiteral("botype"), t.type},
                                     {QStringLiteral("bgbalance"), row.bgbalance},
                                     {QStringLiteral("prbalance"), row.bgbalance},
                                     {QStringLiteral("memo"), t.memo}})
                    .integer("bo_no"));
        },
        duplicateCode);
    return no;
}

// bo_prbalance is not among the columns set, so a prbalance changed in row is not stored.
void BookStore::update(const BookRow& row) const {
    const StoredTexts t = stored(row);
    codekeys::retryingCodeWrite(
        *dm_,
        [&] {
            db::Transaction& tr = *dm_->Work_Transaction1;
            // The book's own key is passed as the exception; otherwise saving without changing the
            // code would be refused as a duplicate of itself.
            if (codeTaken(t.code, row.no)) throw duplicateCode();
            db::exec(tr,
                     QStringLiteral(
                         "update books set bo_code = :code, bo_name = :name, bo_type = :botype, "
                         "bo_bgbalance = :bgbalance, bo_memo = :memo where bo_no = :no"),
                     {{QStringLiteral("code"), t.code},
                      {QStringLiteral("name"), t.name},
                      {QStringLiteral("botype"), t.type},
                      {QStringLiteral("bgbalance"), row.bgbalance},
                      {QStringLiteral("memo"), t.memo},
                      {QStringLiteral("no"), row.no}});
        },
        duplicateCode);
}

// Does not consult hasMoneyRows: the money rows stay, with 0 in place of the book, so a caller
// that wants to warn must ask beforehand. All steps share one write, so a failure leaves the book
// and its rows as they were.
void BookStore::remove(int no) const {
    dm_->write([&] {
        db::Transaction& tr = *dm_->Work_Transaction1;
        const db::Params p{{QStringLiteral("no"), no}};
        // The book's lock first: a save that names the book has committed (its rows are
        // taken off below) or waits behind this delete and then finds the book gone.
        data::lockForDelete(*dm_, data::Master::Book, no);
        // The update trigger takes each row's amount off this book and puts it on none.
        db::exec(tr, QStringLiteral("update sugum set su_bo_no = 0 where su_bo_no = :no"), p);
        // Separate from the update before it because a row may name different books in its two
        // columns, and only the deleted one may be cleared.
        db::exec(tr, QStringLiteral("update sugum set su_lbo_no = 0 where su_lbo_no = :no"), p);
        // A customer left naming a deleted book would move no book with his later collections.
        db::exec(tr, QStringLiteral("update customer set cu_bo_no = 0 where cu_bo_no = :no"), p);
        // Comes last, when the money rows and customers no longer name the book.
        db::exec(tr, QStringLiteral("delete from books where bo_no = :no"), p);
    });
}

// Describes the table to the shared master code: table, key, label, name column, then the columns
// with their Korean captions. bo_prbalance is not listed, in line with update, which does not
// write it either.
const data::MasterTable& bookTable() {
    static const data::MasterTable t{QStringLiteral("books"),
                                     QStringLiteral("bo_no"),
                                     QStringLiteral("장부"),
                                     QStringLiteral("bo_name"),
                                     {{QStringLiteral("bo_code"), QStringLiteral("코드")},
                                      {QStringLiteral("bo_name"), QStringLiteral("장부명")},
                                      {QStringLiteral("bo_type"), QStringLiteral("장부구분")},
                                      {QStringLiteral("bo_bgbalance"), QStringLiteral("기초잔액")},
                                      {QStringLiteral("bo_memo"), QStringLiteral("메모")}}};
    return t;
}

}  // namespace books

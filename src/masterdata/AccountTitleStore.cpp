/*
 * Reads and writes the acount table for the item window and the import. Listings and single reads
 * use List_Transaction1, while the duplicate test, the writes and the delete use
 * Work_Transaction1, so that each test belongs to the same transaction as the change it protects.
 * insert and update follow one path: check and cut the texts, refuse a code already taken, then
 * write. Refusals are thrown as AccountTitleError from inside the write, before the changing
 * statement runs.
 */
#include "masterdata/AccountTitleStore.h"

#include "common/code/CodeKeys.h"
#include "common/code/NextCode.h"
#include "common/data/NamedRows.h"
#include "common/data/RowAsLoaded.h"
#include "common/data/dbmdl.h"
#include "platform/db/Rows.h"
#include "platform/text/CodePage.h"
#include "platform/text/Particle.h"

namespace masterdata {

namespace {

// Shared by list and read, and accountTitleOf picks the columns out by name, so a column dropped
// here breaks both. Clauses added to it begin with a space.
const QString kAccountTitleSelect =
    QStringLiteral("select ac_no, ac_code, ac_gwamok, ac_won from acount");

QString accountTitleOrder(const QString& orderBy) {
    if (orderBy == u"코드순") return QStringLiteral(" order by ac_code");
    if (orderBy == u"제품순") return QStringLiteral(" order by ac_gwamok");
    // Another setting adds no order by, and the rows come in whatever order the database returns
    // them.
    return QString();
}

AccountTitleRow accountTitleOf(const db::Row& r) {
    return {int(r.integer("ac_no")), r.text("ac_code"), r.text("ac_gwamok"), r.number("ac_won")};
}

db::Params accountTitleParams(const AccountTitleRow& row) {
    // The whole text is tested before it is cut, so a character the code page cannot hold is
    // refused even when it stands beyond the part that would be stored.
    text::requireEncodable(row.code);
    text::requireEncodable(row.gwamok);
    return {{QStringLiteral("code"), text::ansiCut(row.code, kItemCodeBytes)},
            {QStringLiteral("gwamok"), text::ansiCut(row.gwamok, kItemNameBytes)},
            {QStringLiteral("won"), row.won}};
}

}  // namespace

bool isBaseItem(int no, const QString& code) {
    // Either half is enough: key 2 with an empty code is a base item, and so is key 0 with code
    // 0003. Key 57 with code 1 is not, as the code is compared in full, leading zeros included.
    if (no >= 1 && no <= 4) return true;
    return code == u"0001" || code == u"0002" || code == u"0003" || code == u"0004";
}

QString baseItemImportNotice(const QString& code) {
    return QStringLiteral("[기본 항목은 수정하거나 신규로 입력할 수 없습니다.]\r코드 = ") +
           text::withParticle(code, text::Particle::Topic) +
           QStringLiteral(" 기본 항목입니다. 0001 ~ 0004번이 아닌 코드로 입력하십시오.") + u'\r' +
           QStringLiteral("금전출납 항목 코드가 ") + code +
           QStringLiteral(" 인 데이터는 작업을 건너 뛰겠습니다.");
}

QString usedItemMessage() {
    return QStringLiteral("선택한 항목으로 입력된 금전출납 내역이 있어 삭제할 수 없습니다.");
}

AccountTitleError::AccountTitleError(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message) {}

std::vector<AccountTitleRow> AccountTitleStore::list(const QString& orderBy,
                                                     const std::optional<QString>& find,
                                                     AccountTitleSearch field) const {
    QString sql = kAccountTitleSelect;
    db::Params params;
    // Tests whether a text was given, not whether it is empty: an empty one still adds the
    // condition.
    if (find) {
        sql += field == AccountTitleSearch::Name
                   ? QStringLiteral(" where ac_gwamok containing :find")
                   : QStringLiteral(" where ac_code containing :find");
        params.append({QStringLiteral("find"), *find});
    }
    std::vector<AccountTitleRow> out;
    // The order clause is added last, since SQL wants it after the where.
    for (const db::Row& r :
         db::rows(*dm_->List_Transaction1, sql + accountTitleOrder(orderBy), params))
        out.push_back(accountTitleOf(r));
    return out;
}

std::optional<AccountTitleRow> AccountTitleStore::read(int no) const {
    auto r = db::firstRow(*dm_->List_Transaction1,
                          kAccountTitleSelect + QStringLiteral(" where ac_no = :no"),
                          {{QStringLiteral("no"), no}});
    if (!r) return std::nullopt;
    return accountTitleOf(*r);
}

bool AccountTitleStore::isUsed(int no) const {
    // Asks for one row only, because the answer needs existence and not a count.
    return db::firstRow(
               *dm_->List_Transaction1,
               QStringLiteral("select first 1 su_gmcode from sugum where su_gmcode = :gmcode"),
               {{QStringLiteral("gmcode"), no}})
        .has_value();
}

// Only a proposal: another user can take the code before the save, which is why insert tests it
// again inside its write.
QString AccountTitleStore::nextCode(const std::optional<QString>& focusedCode, bool fill) const {
    return nextcode::NextCode(dm_->Sale_Database1, dm_->List_Transaction1, nextcode::accountTitle,
                              focusedCode, fill);
}

bool AccountTitleStore::codeTaken(const QString& code, int exceptNo) const {
    // Comes before the select and on the same transaction, so the answer still holds when the
    // write follows.
    codekeys::serialiseCheck(*dm_->Work_Transaction1, QStringLiteral("acount"));
    // Compares the code as cut for storing: two codes that differ only after the twentieth byte
    // count as the same. insert passes 0 as exceptNo because the new row has no key yet.
    return db::firstRow(*dm_->Work_Transaction1,
                        QStringLiteral("select first 1 ac_no from acount "
                                       "where ac_code = :accode and ac_no <> :no"),
                        {{QStringLiteral("accode"), text::ansiCut(code, kItemCodeBytes)},
                         {QStringLiteral("no"), exceptNo}})
        .has_value();
}

namespace {
// Thrown by refuseDuplicate and also handed to retryingCodeWrite, so both ways of finding a
// duplicate give the user one message.
AccountTitleError duplicateCode() {
    return AccountTitleError(
        QStringLiteral("코드 중복입니다.\r코드를 확인하시고 새로운 코드로 "
                       "등록하십시오."));
}

void refuseDuplicate(const AccountTitleStore& s, const QString& code, int exceptNo) {
    if (s.codeTaken(code, exceptNo)) throw duplicateCode();
}
}  // namespace

// Ignores row.no and returns the key the database assigned.
int AccountTitleStore::insert(const AccountTitleRow& row) const {
    int no = 0;
    codekeys::retryingCodeWrite(
        *dm_,
        [&] {
            // The parameters and the duplicate test are made inside the callback, so each run of
            // it tests the code anew. Text that cannot be stored is refused first, before any
            // query.
            const db::Params p = accountTitleParams(row);
            refuseDuplicate(*this, row.code, 0);
            no = int(db::insertReturning(
                         *dm_->Work_Transaction1,
                         QStringLiteral("insert into acount (ac_code, ac_gwamok, ac_won) "
                                        "values (:code, :gwamok, :won) returning ac_no"),
                         p)
                         .integer("ac_no"));
        },
        duplicateCode);
    return no;
}

void AccountTitleStore::update(const AccountTitleRow& row) const {
    codekeys::retryingCodeWrite(
        *dm_,
        [&] {
            db::Params p = accountTitleParams(row);
            // The row's own key is excepted; otherwise an edit that keeps its code would be
            // refused as its own duplicate.
            refuseDuplicate(*this, row.code, row.no);
            // Added here because accountTitleParams holds only the three values that insert and
            // update share.
            p.append({QStringLiteral("no"), row.no});
            db::exec(*dm_->Work_Transaction1,
                     QStringLiteral("update acount set ac_code = :code, ac_gwamok = :gwamok, "
                                    "ac_won = :won where ac_no = :no"),
                     p);
        },
        duplicateCode);
}

void AccountTitleStore::remove(int no) const {
    dm_->write([&] {
        // Under the item's lock, so that a cash-book entry saved meanwhile is seen here, or waits
        // and then finds the item gone.
        data::lockForDelete(*dm_, data::Master::CashItem, no);
        // Repeats the test of isUsed, but on the work transaction and after the lock. The throw
        // leaves the write before the delete statement is reached.
        if (db::firstRow(*dm_->Work_Transaction1,
                         QStringLiteral("select first 1 su_gmcode from sugum where su_gmcode = "
                                        ":gmcode"),
                         {{QStringLiteral("gmcode"), no}}))
            throw AccountTitleError(usedItemMessage());
        db::exec(*dm_->Work_Transaction1, QStringLiteral("delete from acount where ac_no = :no"),
                 {{QStringLiteral("no"), no}});
    });
}

const data::MasterTable& accountTitleTable() {
    // Built at the first call and kept for the life of the program, so callers such as the
    // window's base class may hold on to the reference.
    static const data::MasterTable t{QStringLiteral("acount"),
                                     QStringLiteral("ac_no"),
                                     QStringLiteral("항목"),
                                     QStringLiteral("ac_gwamok"),
                                     {{QStringLiteral("ac_code"), QStringLiteral("코드")},
                                      {QStringLiteral("ac_gwamok"), QStringLiteral("항목")},
                                      {QStringLiteral("ac_won"), QStringLiteral("기초금액")}}};
    return t;
}

}  // namespace masterdata

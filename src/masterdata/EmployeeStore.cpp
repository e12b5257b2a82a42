/*
 * Reads and writes the damdang rows through short-lived statements and turns fetched rows into
 * EmployeeRow values. The list, search and single-row reads run on List_Transaction1 and the
 * writes on Work_Transaction1, both taken from the data module the store points to; no line here
 * commits, so that is left to the caller around the writes. The two operations that span several
 * tables first lock or claim the employee, then repoint documents and customers, and remove the
 * damdang row last. Insert and update share the bind helpers, so their SQL must carry the same
 * parameter names.
 */
#include "masterdata/EmployeeStore.h"

#include <algorithm>

#include "common/code/CodeKeys.h"
#include "common/code/CodeWords.h"
#include "common/data/NamedRows.h"
#include "common/data/RowAsLoaded.h"
#include "common/data/dbmdl.h"
#include "common/entry/MasterEntry.h"
#include "platform/db/Query.h"
#include "platform/os/PasswordHash.h"
#include "platform/text/CodePage.h"
#include "shell/signin/SignInStore.h"

namespace masterdata {

namespace {

using codewords::rightGranted;
using codewords::rightLetter;
using codewords::trimmedChar;

// Ends right after the table name, so that list(), active() and read() can append their own where
// and order. Every column that employeeOf() fetches by name has to be selected here. The password
// column da_bimil is left out, so its digest does not travel in an EmployeeRow.
const QString kEmployeeSelect = QStringLiteral(
    "select da_code, da_name, da_tel, da_hand, da_type, da_email, da_no, da_inout, da_belong, "
    "da_deal, da_acount, da_estimate, da_management, da_report, da_edit, da_ins, da_view "
    "from damdang");

// The result begins with a space because it is glued straight onto the statement. Only these fixed
// texts reach the SQL, not orderBy itself; any other value adds no order by, and the row order is
// then up to the database.
QString employeeOrder(const QString& orderBy) {
    if (orderBy == u"코드순") return QStringLiteral(" order by da_code");
    if (orderBy == u"제품순") return QStringLiteral(" order by da_name");
    return QString();
}

// Converts the row the query stands on, so the query must be open and not at its end.
EmployeeRow employeeOf(const db::Query& q) {
    auto s = [&](const char* c) { return q.fieldByName(QString::fromLatin1(c)).asString(); };
    EmployeeRow r;
    r.no = q.fieldByName(QStringLiteral("da_no")).asInteger();
    r.code = s("da_code");
    r.name = s("da_name");
    r.tel = s("da_tel");
    r.hand = s("da_hand");
    r.email = s("da_email");
    r.inout = trimmedChar(s("da_inout"));
    r.belong = trimmedChar(s("da_belong"));
    r.type = trimmedChar(s("da_type"));
    EmployeeRights& g = r.rights;
    // Derived from the trimmed letter, so r.type has to be filled before this line. From here on
    // the type exists twice in the row: as the letter in type and as this flag.
    g.rightsUser = codewords::isRightsUser(r.type);
    g.deal = rightGranted(s("da_deal"));
    g.acount = rightGranted(s("da_acount"));
    g.estimate = rightGranted(s("da_estimate"));
    g.management = rightGranted(s("da_management"));
    g.report = rightGranted(s("da_report"));
    g.edit = rightGranted(s("da_edit"));
    g.ins = rightGranted(s("da_ins"));
    g.viewAll = rightGranted(s("da_view"));
    return r;
}

// Opens the query itself, so every parameter must be bound before the call. recordCount() only
// sizes the vector; the loop ends on eof(). No match gives an empty vector, which read() turns
// into nullopt.
std::vector<EmployeeRow> employeesOf(db::Query& q) {
    q.open();
    std::vector<EmployeeRow> rows;
    rows.reserve(q.recordCount());
    for (q.first(); !q.eof(); q.next()) rows.push_back(employeeOf(q));
    return rows;
}

// A statement on one of the data module's transactions.
struct Statement : db::Query {
    // The SQL is set at construction; the user of the object then binds each named parameter and
    // calls open() or execSql(), in that order.
    Statement(Tdbmdl_f* dm, db::Transaction* tr, const QString& sql) {
        database = dm->Sale_Database1;
        transaction = tr;
        setSql(sql);
    }
};

// Fills nine parameters, and a statement passed in must name them all. The stored da_type comes
// from g.rightsUser, not from EmployeeRow::type: changing only the letter in a row has no effect
// on what is saved.
void bindRights(db::Query& q, const EmployeeRights& g) {
    q.bind(QStringLiteral("datype"), codewords::typeLetter(g.rightsUser));
    q.bind(QStringLiteral("deal"), rightLetter(g.deal));
    q.bind(QStringLiteral("acount"), rightLetter(g.acount));
    q.bind(QStringLiteral("estimate"), rightLetter(g.estimate));
    q.bind(QStringLiteral("management"), rightLetter(g.management));
    q.bind(QStringLiteral("report"), rightLetter(g.report));
    q.bind(QStringLiteral("edit"), rightLetter(g.edit));
    q.bind(QStringLiteral("dains"), rightLetter(g.ins));
    q.bind(QStringLiteral("daview"), rightLetter(g.viewAll));
}

// The limits count bytes, not characters: in 20 bytes, a code made of two-byte letters keeps at
// most 10 of them. codeTaken() cuts its code the same way, so both must change together.
void bindTexts(db::Query& q, const EmployeeRow& r) {
    q.bind(QStringLiteral("code"), text::ansiCut(r.code, kCodeBytes));
    q.bind(QStringLiteral("name"), text::ansiCut(r.name, kNameBytes));
    q.bind(QStringLiteral("tel"), text::ansiCut(r.tel, kTelBytes));
    q.bind(QStringLiteral("hand"), text::ansiCut(r.hand, kHandBytes));
    q.bind(QStringLiteral("email"), text::ansiCut(r.email, kEmailBytes));
}

}  // namespace

// Rests wholly on the member defaults in the header: rightsUser false and all eight rights true.
// Changing a default there changes this preset, and the one below, which starts from the same
// values.
EmployeeRights EmployeeRights::administrator() {
    return EmployeeRights{};
}

// Takes three rights away from the defaults; ins, deal, acount, estimate and management stay
// granted.
EmployeeRights EmployeeRights::rightsUserPreset() {
    EmployeeRights g;
    g.rightsUser = true;
    g.report = false;
    g.edit = false;
    g.viewAll = false;
    return g;
}

// Needs belong as well as type, since the word depends on both letters.
QString EmployeeRow::typeWord() const {
    return codewords::employeeTypeWord(belong, type);
}

std::vector<EmployeeRow> EmployeeStore::list(EmployeeView view, const QString& orderBy,
                                             const std::optional<QString>& find,
                                             EmployeeSearch field) const {
    QStringList where;
    if (view == EmployeeView::In) where << QStringLiteral("(da_inout = 'I')");
    if (view == EmployeeView::Out) where << QStringLiteral("(da_inout = 'O')");
    if (find)
        where << (field == EmployeeSearch::Name ? QStringLiteral("(da_name containing :find)")
                                                : QStringLiteral("(da_code containing :find)"));
    QString sql = kEmployeeSelect;
    if (!where.isEmpty()) sql += QStringLiteral(" where ") + where.join(QStringLiteral(" and "));
    Statement q(dm_, dm_->List_Transaction1, sql + employeeOrder(orderBy));
    // Bound under the same test that put :find into the text; without a search the statement has
    // no such parameter.
    if (find) q.bind(QStringLiteral("find"), *find);
    return employeesOf(q);
}

// The in-service condition is fixed, so the search can simply follow with "and". Unlike list(), it
// searches by name only.
std::vector<EmployeeRow> EmployeeStore::active(const QString& orderBy,
                                               const std::optional<QString>& find) const {
    QString sql = kEmployeeSelect + QStringLiteral(" where da_inout = 'I'");
    if (find) sql += QStringLiteral(" and (da_name containing :find)");
    Statement q(dm_, dm_->List_Transaction1, sql + employeeOrder(orderBy));
    if (find) q.bind(QStringLiteral("find"), *find);
    return employeesOf(q);
}

// Looks on the read transaction, so a change made on Work_Transaction1 but not yet committed is
// not seen here.
std::optional<EmployeeRow> EmployeeStore::read(int no) const {
    Statement q(dm_, dm_->List_Transaction1,
                kEmployeeSelect + QStringLiteral(" where da_no = :dano"));
    q.bind(QStringLiteral("dano"), no);
    auto rows = employeesOf(q);
    if (rows.empty()) return std::nullopt;
    return rows.front();
}

// Passing the write transaction lets the count include that transaction's own uncommitted changes.
// insert() stores da_belong "P" and update() leaves that column alone, so employees added through
// this store are not counted while they keep that letter.
int EmployeeStore::lastAdministrator(db::Transaction* tr) const {
    Statement q(dm_, tr ? tr : dm_->List_Transaction1,
                QStringLiteral("select da_no from damdang "
                               "where (da_type = :datype) and (da_belong = :dabelong)"));
    q.bind(QStringLiteral("datype"), QStringLiteral("A"));
    q.bind(QStringLiteral("dabelong"), QStringLiteral("H"));
    q.open();
    return q.recordCount() == 1 ? q.field(0).asInteger() : 0;
}

// rdb$database holds exactly one row, so the select returns one row when at least one exists() is
// true and none otherwise. The customer table is not asked: false does not mean that no customer
// points at the employee, and deleteAlone() and merge() repoint customers as well.
bool EmployeeStore::isNamedOnRows(int no) const {
    Statement q(dm_, dm_->List_Transaction1,
                QStringLiteral("select 1 from rdb$database where "
                               "exists (select 1 from maechul_sum where cs_da_no = :no) or "
                               "exists (select 1 from maechul where ch_da_no = :no) or "
                               "exists (select 1 from sugum where su_da_no = :no) or "
                               "exists (select 1 from estimate where es_da_no = :no) or "
                               "exists (select 1 from balju where ba_da_no = :no)"));
    q.bind(QStringLiteral("no"), no);
    q.open();
    return !q.isEmpty();
}

// The check is serialised before the select runs; looking first would leave a gap in which another
// user could store the same code. No da_no is excluded, so an employee's own unchanged code also
// counts as taken.
bool EmployeeStore::codeTaken(const QString& code) const {
    codekeys::serialiseCheck(*dm_->Work_Transaction1, QStringLiteral("damdang"));
    Statement q(dm_, dm_->Work_Transaction1,
                QStringLiteral("select first 1 da_code from damdang where da_code = :dacode"));
    q.bind(QStringLiteral("dacode"), text::ansiCut(code, kCodeBytes));
    q.open();
    return !q.isEmpty();
}

// Takes only the texts and the rights from row; its no, inout, belong and type are not used. The
// key is absent from the column list and comes back through the returning clause.
int EmployeeStore::insert(const EmployeeRow& row) const {
    Statement q(dm_, dm_->Work_Transaction1,
                QStringLiteral(
                    "insert into damdang "
                    "(da_code, da_name, da_bimil, da_tel, da_hand, da_email, da_inout, "
                    "da_type, da_deal, da_acount, da_estimate, da_management, da_report, da_edit, "
                    "da_ins, da_view, da_belong, da_permission) "
                    "values "
                    "(:code, :name, :bimil, :tel, :hand, :email, :inout, "
                    ":datype, :deal, :acount, :estimate, :management, :report, :edit, "
                    ":dains, :daview, :belong, :permission) returning da_no"));
    bindTexts(q, row);
    bindRights(q, row.rights);
    // The first password every employee is given, kept as its digest like any other; the sign-in
    // makes him choose his own before his first session starts.
    q.bind(QStringLiteral("bimil"), os::hashPassword(signin::kNewEmployeePassword.toString()));
    q.bind(QStringLiteral("inout"), QStringLiteral("I"));
    q.bind(QStringLiteral("belong"), QStringLiteral("P"));
    q.bind(QStringLiteral("permission"), QStringLiteral("N"));
    q.execSql();
    // Field 0 is the da_no of the returning clause, so it can be read only after execSql().
    return q.field(0).asInteger();
}

// Overwrites all five texts and every right, so row must be complete, for example one from read()
// with the edits applied; a field left blank is stored blank. Service state, belonging, approval
// and password are not in the set list and survive an edit.
void EmployeeStore::update(const EmployeeRow& row) const {
    Statement q(
        dm_, dm_->Work_Transaction1,
        QStringLiteral("update damdang set da_code = :code, da_name = :name, da_tel = :tel, "
                       "da_hand = :hand, da_email = :email, da_type = :datype, "
                       "da_deal = :deal, da_acount = :acount, da_estimate = :estimate, "
                       "da_management = :management, da_report = :report, "
                       "da_edit = :edit, da_ins = :dains, da_view = :daview "
                       "where da_no = :no"));
    bindTexts(q, row);
    bindRights(q, row.rights);
    q.bind(QStringLiteral("no"), row.no);
    q.execSql();
}

void EmployeeStore::setInout(int no, const QString& inout) const {
    Statement q(dm_, dm_->Work_Transaction1,
                QStringLiteral("update damdang set da_inout = :dainout where da_no = :dano"));
    q.bind(QStringLiteral("dainout"), inout);
    q.bind(QStringLiteral("dano"), no);
    q.execSql();
}

// Removes only the damdang row and does not touch what points at it. deleteAlone() and merge()
// therefore call it last, after the repointing.
void EmployeeStore::deleteRow(int no) const {
    Statement q(dm_, dm_->Work_Transaction1,
                QStringLiteral("delete from damdang where da_no = :no"));
    q.bind(QStringLiteral("no"), no);
    q.execSql();
}

void EmployeeStore::deleteAlone(int no) const {
    const char* const updates[] = {
        "update maechul_sum set cs_da_no = :da_no where cs_da_no = :no",
        "update maechul set ch_da_no = :da_no where ch_da_no = :no",
        "update sugum set su_da_no = :da_no where su_da_no = :no",
        "update estimate set es_da_no = :da_no where es_da_no = :no",
        "update balju set ba_da_no = :da_no where ba_da_no = :no",
        "update customer set cu_da_no = :da_no where cu_da_no = :no",
    };
    // The employee's lock before his documents are let go: one saved meanwhile is let go too.
    data::lockForDelete(*dm_, data::Master::Employee, no);
    // All six statements use the same two names: :no is the employee being deleted and :da_no the
    // new value 0, which stands for nobody.
    for (const char* sql : updates) {
        Statement q(dm_, dm_->Work_Transaction1, QString::fromLatin1(sql));
        q.bind(QStringLiteral("da_no"), 0);
        q.bind(QStringLiteral("no"), no);
        q.execSql();
    }
    deleteRow(no);
}

// Cut down from employeeTable(), so key and captions stay the same. As only these two columns are
// compared, another user's change of the kept employee's phone number, say, does not refuse the
// merge.
const data::MasterTable& EmployeeStore::mergeKeptTable() {
    static const data::MasterTable t =
        employeeTable().only({QStringLiteral("da_code"), QStringLiteral("da_name")});
    return t;
}

void EmployeeStore::merge(const data::RowAsLoaded& gone, const data::RowAsLoaded& kept,
                          const std::function<void()>& step) const {
    const int dno = gone.no, rno = kept.no;
    // Without this test the updates would move the rows onto themselves, and deleteRow() would
    // then remove the very employee who was to be kept.
    if (dno == rno)
        throw masterentry::Refusal(
            QStringLiteral("병합되어 삭제될 사원과 남겨질 사원이 같습니다. 서로 다른 사원을 "
                           "선택하시오."));
    // Both employees claimed as read, which takes their locks, by number, before the documents
    // move: one saved meanwhile for either is moved too, or waits and then finds its employee
    // gone; another user's change of either refuses the whole merge.
    data::claimMergeAsLoaded(*dm_, employeeTable(), gone, mergeKeptTable(), kept);
    // The copies take the kept employee's code and name as stored, not as a box shows them.
    Statement stored(dm_, dm_->Work_Transaction1,
                     QStringLiteral("select da_code, da_name from damdang where da_no = :rno"));
    stored.bind(QStringLiteral("rno"), rno);
    stored.open();
    if (stored.isEmpty())
        throw masterentry::Refusal(QStringLiteral("병합되어 남겨질 사원이 없습니다."));
    // Cut to the widths that bindTexts() uses, before the texts go into the documents.
    const QString code = text::ansiCut(stored.field(0).asString(), kCodeBytes);
    const QString name = text::ansiCut(stored.field(1).asString(), kNameBytes);

    // Each statement takes the same four parameters, so one loop serves all five. With gone 7 and
    // kept 3, an estimate with es_da_no 7 gets number 3 and the code and name of 3. deleteAlone(),
    // by contrast, leaves those text copies alone.
    const char* const updates[] = {
        "update estimate set es_da_no = :rno, es_dacode = :code, es_damdang = :name "
        "where es_da_no = :dno",
        "update balju set ba_da_no = :rno, ba_dacode = :code, ba_damdang = :name "
        "where ba_da_no = :dno",
        "update maechul_sum set cs_da_no = :rno, cs_dacode = :code, cs_daname = :name "
        "where cs_da_no = :dno",
        "update maechul set ch_da_no = :rno, ch_dacode = :code, ch_daname = :name "
        "where ch_da_no = :dno",
        "update sugum set su_da_no = :rno, su_dacode = :code, su_daname = :name "
        "where su_da_no = :dno",
    };
    for (const char* sql : updates) {
        Statement q(dm_, dm_->Work_Transaction1, QString::fromLatin1(sql));
        q.bind(QStringLiteral("rno"), rno);
        q.bind(QStringLiteral("dno"), dno);
        q.bind(QStringLiteral("code"), code);
        q.bind(QStringLiteral("name"), name);
        q.execSql();
        if (step) step();
    }
    // A customer is given only the number here, no code or name, so this update stands outside the
    // loop. It does not call step().
    Statement customers(
        dm_, dm_->Work_Transaction1,
        QStringLiteral("update customer set cu_da_no = :rno where cu_da_no = :dno"));
    customers.bind(QStringLiteral("rno"), rno);
    customers.bind(QStringLiteral("dno"), dno);
    customers.execSql();
    deleteRow(dno);
    // The sixth call, after five in the loop; a further reported step would need kMergeSteps
    // raised too.
    if (step) step();
}

// Built on first use and kept for the whole run, so the reference stays valid. The listed columns
// are the fourteen that update() sets; a column added there belongs here too, or a merge would not
// notice another user's change of it in the employee to be deleted.
const data::MasterTable& employeeTable() {
    static const data::MasterTable t{
        QStringLiteral("damdang"),
        QStringLiteral("da_no"),
        QStringLiteral("사원"),
        QStringLiteral("da_name"),
        {{QStringLiteral("da_code"), QStringLiteral("아이디")},
         {QStringLiteral("da_name"), QStringLiteral("사원명")},
         {QStringLiteral("da_tel"), QStringLiteral("전화")},
         {QStringLiteral("da_hand"), QStringLiteral("휴대폰")},
         {QStringLiteral("da_email"), QStringLiteral("E-mail")},
         {QStringLiteral("da_type"), QStringLiteral("프로그램권한")},
         {QStringLiteral("da_ins"), QStringLiteral("데이터입력")},
         {QStringLiteral("da_edit"), QStringLiteral("데이터수정/삭제")},
         {QStringLiteral("da_report"), QStringLiteral("보고서출력")},
         {QStringLiteral("da_deal"), QStringLiteral("거래장")},
         {QStringLiteral("da_acount"), QStringLiteral("금전출납장")},
         {QStringLiteral("da_estimate"), QStringLiteral("견적서")},
         {QStringLiteral("da_management"), QStringLiteral("발주서")},
         {QStringLiteral("da_view"), QStringLiteral("거래장보기")}},
        // An employee may be stored without a name: his 아이디 names him then.
        QStringLiteral("da_code")};
    return t;
}

}  // namespace masterdata

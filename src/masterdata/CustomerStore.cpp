/*
 * Reads, writes and deletes customers by SQL, and builds the steps by which an entry window saves
 * one. Lists and single reads use List_Transaction1; the code check, the locks and the writes use
 * Work_Transaction1 and contain no commit of their own, so the caller has to run them inside its
 * write transaction. A save goes through customerSaveSteps, which sets up the duplicate check and
 * then an insert or update, and the texts are cut to their column sizes as they are bound. The
 * order of locks and statements matters, above all in the deletes.
 */
#include "masterdata/CustomerStore.h"

#include <memory>

#include "common/code/CodeKeys.h"
#include "common/data/NamedRows.h"
#include "common/data/dbmdl.h"
#include "common/window/DealsChanged.h"
#include "platform/db/Rows.h"
#include "platform/text/CodePage.h"
#include "platform/ui/MessageBox.h"

namespace masterdata {

namespace {

using text::ansiCut;

// Handed out by reference, so a check, a lock and a write made through it belong to one
// transaction and are kept or rolled back together.
db::Transaction& work(Tdbmdl_f* dm) {
    return *dm->Work_Transaction1;
}

// The 29 values that insert and update have in common. Their names have to match the placeholders
// in both statements. Values used by only one of them (nowwon, inout, no) are appended there.
db::Params customerParams(const CustomerEntry& raw) {
    // The cut copy is bound, never the raw entry, so a text that is too long is shortened here
    // instead of reaching the database.
    const CustomerEntry e = raw.cut();
    auto p = [](const char* n, const QVariant& v) { return db::Param{QString::fromLatin1(n), v}; };
    return {p("code", e.code),
            p("name", e.name),
            p("nick", e.nick),
            p("da_no", e.da_no),
            p("bo_no", e.bo_no),
            p("daepyo", e.daepyo),
            p("saupcode", e.saupcode),
            p("subcode", e.subcode),
            p("uptae", e.uptae),
            p("jongmok", e.jongmok),
            p("cpost", e.cpost),
            p("cadd1", e.cadd1),
            p("cadd2", e.cadd2),
            p("tel1", e.tel1),
            p("tel2", e.tel2),
            p("fax", e.fax),
            p("cudamdang", e.cudamdang),
            p("handphon", e.handphon),
            p("email", e.email),
            p("cudamdang2", e.cudamdang2),
            p("handphon2", e.handphon2),
            p("email2", e.email2),
            p("clas", e.clas),
            p("cutax", e.tax),
            p("gubun", e.gubun),
            p("won", e.won),
            p("safewon", e.safewon),
            p("date", e.date),
            p("memo", e.memo)};
}

}  // namespace

// The same 22 fields that cut() shortens, but uncut. The numbers and amounts are left out, and so
// are the grade, tax and kind letters, which the panel takes from its combo boxes.
QStringList CustomerEntry::texts() const {
    return {code,  nick,       name,      daepyo, saupcode, subcode, uptae,     jongmok,
            cpost, cadd1,      cadd2,     tel1,   tel2,     fax,     cudamdang, handphon,
            email, cudamdang2, handphon2, email2, date,     memo};
}

// Returns a shortened copy and leaves the entry as typed. The limits count bytes of the ANSI code
// page, not characters: in the Korean one a Hangul syllable takes two bytes, so a nick of 40 bytes
// holds 20 syllables. A limit changed here has to fit its column.
CustomerEntry CustomerEntry::cut() const {
    CustomerEntry e = *this;
    e.code = ansiCut(code, kCustomerCodeBytes);
    e.nick = ansiCut(nick, 40);
    e.name = ansiCut(name, 40);
    e.daepyo = ansiCut(daepyo, 30);
    e.saupcode = ansiCut(saupcode, 15);
    e.subcode = ansiCut(subcode, 4);
    e.uptae = ansiCut(uptae, 40);
    e.jongmok = ansiCut(jongmok, 40);
    e.cpost = ansiCut(cpost, 7);
    e.cadd1 = ansiCut(cadd1, 70);
    e.cadd2 = ansiCut(cadd2, 70);
    e.tel1 = ansiCut(tel1, 30);
    e.tel2 = ansiCut(tel2, 30);
    e.fax = ansiCut(fax, 30);
    e.cudamdang = ansiCut(cudamdang, 30);
    e.handphon = ansiCut(handphon, 30);
    e.email = ansiCut(email, 70);
    e.cudamdang2 = ansiCut(cudamdang2, 30);
    e.handphon2 = ansiCut(handphon2, 30);
    e.email2 = ansiCut(email2, 70);
    e.date = ansiCut(date, 10);
    e.memo = ansiCut(memo, 100);
    return e;
}

// Reads run on the list transaction, so showing customers needs no write transaction.
std::vector<customerlookup::Row> CustomerStore::list(const customerlookup::Query& q) const {
    return customerlookup::find(*dm_->List_Transaction1, q);
}

std::optional<customerlookup::Row> CustomerStore::read(int no) const {
    return customerlookup::read(*dm_->List_Transaction1, no);
}

bool CustomerStore::codeTaken(const QString& code) const {
    // Has to come before the select: otherwise two users entering the same new code at once could
    // both find it free and both store it.
    codekeys::serialiseCheck(work(dm_), QStringLiteral("customer"));
    // Looks for the cut code, since that is what the column holds; a longer text would match
    // nothing. The customer's own row is found as well, so this may be asked for an existing
    // customer only when his code has changed.
    return !db::rows(work(dm_),
                     QStringLiteral("select cu_code from customer where cu_code = :cucode"),
                     {{QStringLiteral("cucode"), ansiCut(code, kCustomerCodeBytes)}})
                .empty();
}

namespace {

// The employee and book the customer names must still be stored: locked as every save that
// names a master record locks it, after the customer's own claim (customers come first).
void lockNamed(Tdbmdl_f& dm, const CustomerEntry& e) {
    data::NamedRows named;
    named.add(data::Master::Book, e.bo_no, e.boname);
    named.add(data::Master::Employee, e.da_no, e.daname);
    data::lockNamedMasters(dm, named);
}

}  // namespace

int CustomerStore::insert(const CustomerEntry& e) const {
    // Locked before the row is written, so the new customer cannot name a book or employee that is
    // deleted in between.
    lockNamed(*dm_, e);
    db::Params p = customerParams(e);
    // A new customer has no deals yet, so the present balance starts as the opening one: with won
    // 50000, cu_won and cu_nowwon both become 50000.
    p.append({QStringLiteral("nowwon"), e.won});
    p.append({QStringLiteral("inout"), QStringLiteral("I")});
    const db::Row r = db::insertReturning(
        work(dm_),
        QStringLiteral(
            "insert into customer "
            "(cu_code, cu_name, cu_nick, cu_da_no, cu_bo_no, cu_daepyo, cu_saupcode, cu_subcode, "
            "cu_uptae, cu_jongmok, cu_cpost, cu_cadd1, cu_cadd2, cu_tel1, cu_tel2, cu_fax, "
            "cu_cudamdang, cu_handphon, cu_email, cu_cudamdang2, cu_handphon2, cu_email2, "
            "cu_class, cu_tax, cu_gubun, cu_won, cu_nowwon, cu_safewon, cu_inout, cu_date, "
            "cu_memo) values "
            "(:code, :name, :nick, :da_no, :bo_no, :daepyo, :saupcode, :subcode, :uptae, "
            ":jongmok, :cpost, :cadd1, :cadd2, :tel1, :tel2, :fax, :cudamdang, :handphon, :email, "
            ":cudamdang2, :handphon2, :email2, :clas, :cutax, :gubun, :won, :nowwon, :safewon, "
            ":inout, :date, :memo) returning cu_no"),
        p);
    // cu_no is not among the inserted columns. The database assigns it, and the returning clause
    // brings it back in the same statement.
    return int(r.integer("cu_no"));
}

void CustomerStore::update(int no, const CustomerEntry& e) const {
    lockNamed(*dm_, e);
    // The statement leaves out cu_nowwon and cu_inout: deals move the present balance, and the
    // state is changed through setInout. Adding either here would overwrite it with whatever the
    // window last knew.
    db::Params p = customerParams(e);
    p.append({QStringLiteral("no"), no});
    db::exec(work(dm_),
             QStringLiteral(
                 "update customer set cu_code = :code, cu_name = :name, cu_nick = :nick, "
                 "cu_da_no = :da_no, cu_bo_no = :bo_no, cu_daepyo = :daepyo, "
                 "cu_saupcode = :saupcode, cu_subcode = :subcode, cu_uptae = :uptae, "
                 "cu_jongmok = :jongmok, cu_cpost = :cpost, cu_cadd1 = :cadd1, cu_cadd2 = :cadd2, "
                 "cu_tel1 = :tel1, cu_tel2 = :tel2, cu_fax = :fax, cu_cudamdang = :cudamdang, "
                 "cu_handphon = :handphon, cu_email = :email, cu_cudamdang2 = :cudamdang2, "
                 "cu_handphon2 = :handphon2, cu_email2 = :email2, cu_class = :clas, "
                 "cu_tax = :cutax, cu_gubun = :gubun, cu_won = :won, cu_safewon = :safewon, "
                 "cu_date = :date, cu_memo = :memo where cu_no = :no"),
             p);
}

void CustomerStore::setInout(int no, const QString& inout) const {
    // Writes this one column, so switching the state does not touch the customer's other fields.
    db::exec(work(dm_),
             QStringLiteral("update customer set cu_inout = :cuinout where cu_no = :cuno"),
             {{QStringLiteral("cuinout"), inout}, {QStringLiteral("cuno"), no}});
}

CustomerLinks CustomerStore::links(int no) const {
    // A query that yields no value counts as 0.
    auto count = [&](const char* sql) {
        return int(
            db::scalar<qint64>(work(dm_), QString::fromLatin1(sql), {{QStringLiteral("no"), no}})
                .value_or(0));
    };
    // Counted under the customer's lock: a save that names him has committed and is counted,
    // or waits behind the delete and then finds him gone.
    data::lockForDelete(*dm_, data::Master::Customer, no);
    CustomerLinks l;
    // maechul_sum holds the deal headers, so this is the number of deals and not of their lines.
    l.deals = count("select count(*) from maechul_sum where cs_cu_no = :no");
    l.estimates = count("select count(*) from estimate where es_cu_no = :no");
    l.orders = count("select count(*) from balju where ba_cu_no = :no");
    return l;
}

// Removes the customer's row alone. Both deletes below use it and deal with the history
// themselves; called by itself it suits a customer whose links are all 0.
void CustomerStore::deleteRow(int no) const {
    db::exec(work(dm_), QStringLiteral("delete from customer where cu_no = :no"),
             {{QStringLiteral("no"), no}});
}

void CustomerStore::deleteWithHistory(int no) const {
    const db::Params p{{QStringLiteral("no"), no}};
    // The customer row goes first: the headers' balance trigger then has no present balance to
    // move on each of them. One transaction, so nobody sees the order.
    deleteRow(no);
    db::exec(work(dm_), QStringLiteral("delete from maechul_sum where cs_cu_no = :no"), p);
    db::exec(work(dm_), QStringLiteral("delete from estimate where es_cu_no = :no"), p);
    db::exec(work(dm_), QStringLiteral("delete from balju where ba_cu_no = :no"), p);
    // One notice after the last delete, not one per table.
    dealnotice::dealsChanged(*dm_);
}

void CustomerStore::deleteKeepHistory(int no) const {
    // 0 is the customer number of a deal without a customer. For customer 57, each row that held
    // 57 holds 0 afterwards, and p serves all five updates.
    const db::Params p{{QStringLiteral("cu_no"), 0}, {QStringLiteral("no"), no}};
    // The customer's lock before his deals are let go: a deal saved meanwhile is let go too.
    data::lockForDelete(*dm_, data::Master::Customer, no);
    db::exec(work(dm_),
             QStringLiteral("update maechul_sum set cs_cu_no = :cu_no where cs_cu_no = :no"), p);
    db::exec(work(dm_), QStringLiteral("update maechul set ch_cu_no = :cu_no where ch_cu_no = :no"),
             p);
    db::exec(work(dm_), QStringLiteral("update sugum set su_cu_no = :cu_no where su_cu_no = :no"),
             p);
    db::exec(work(dm_),
             QStringLiteral("update estimate set es_cu_no = :cu_no where es_cu_no = :no"), p);
    db::exec(work(dm_), QStringLiteral("update balju set ba_cu_no = :cu_no where ba_cu_no = :no"),
             p);
    // By now none of the five tables above names the customer, so no row in them is left with a
    // number that leads nowhere.
    deleteRow(no);
    dealnotice::dealsChanged(*dm_);
}

void CustomerStore::reassignDeals(int no, int daNo) const {
    QString code, name;
    // Deals carry the employee's code and name beside his number, so both are read once and copied
    // into them. If no employee has this number, as when the customer's employee was cleared to 0,
    // code and name stay empty and the deals get the number with blank texts.
    if (auto r = db::firstRow(
            work(dm_), QStringLiteral("select da_code, da_name from damdang where da_no = :dano"),
            {{QStringLiteral("dano"), daNo}})) {
        code = ansiCut(r->text("da_code"), 20);
        name = ansiCut(r->text("da_name"), 30);
    }
    const db::Params p{{QStringLiteral("da_new_no"), daNo},
                       {QStringLiteral("dacode"), code},
                       {QStringLiteral("daname"), name},
                       {QStringLiteral("cu_no"), no}};
    // The condition names only the customer, so all his deals move, including those that belonged
    // to someone other than his previous employee. Headers and lines each hold their own copy and
    // are updated one after the other.
    db::exec(work(dm_),
             QStringLiteral("update maechul_sum set cs_da_no = :da_new_no, cs_dacode = :dacode, "
                            "cs_daname = :daname where cs_cu_no = :cu_no"),
             p);
    db::exec(work(dm_),
             QStringLiteral("update maechul set ch_da_no = :da_new_no, ch_dacode = :dacode, "
                            "ch_daname = :daname where ch_cu_no = :cu_no"),
             p);
}

// Describes the customer table to the shared master record code: table, key, caption, the column
// that names a record, and the columns with the captions a user reads. It is built on the first
// call and then lives on, so the returned reference stays valid.
const data::MasterTable& customerTable() {
    static const data::MasterTable t{
        QStringLiteral("customer"),
        QStringLiteral("cu_no"),
        QStringLiteral("거래처"),
        QStringLiteral("cu_nick"),
        {{QStringLiteral("cu_code"), QStringLiteral("거래처코드")},
         {QStringLiteral("cu_nick"), QStringLiteral("거래처명")},
         {QStringLiteral("cu_name"), QStringLiteral("상호")},
         {QStringLiteral("cu_daepyo"), QStringLiteral("대표자명")},
         {QStringLiteral("cu_saupcode"), QStringLiteral("사업자등록번호")},
         {QStringLiteral("cu_subcode"), QStringLiteral("종사업장번호")},
         {QStringLiteral("cu_cpost"), QStringLiteral("우편번호")},
         {QStringLiteral("cu_cadd1"), QStringLiteral("사업장소재지")},
         {QStringLiteral("cu_cadd2"), QStringLiteral("사업장소재지(상세)")},
         {QStringLiteral("cu_uptae"), QStringLiteral("업태")},
         {QStringLiteral("cu_jongmok"), QStringLiteral("종목")},
         {QStringLiteral("cu_tel1"), QStringLiteral("전화1")},
         {QStringLiteral("cu_tel2"), QStringLiteral("전화2")},
         {QStringLiteral("cu_fax"), QStringLiteral("팩스")},
         {QStringLiteral("cu_date"), QStringLiteral("거래시작일")},
         {QStringLiteral("cu_cudamdang"), QStringLiteral("담당1")},
         {QStringLiteral("cu_handphon"), QStringLiteral("휴대폰1")},
         {QStringLiteral("cu_email"), QStringLiteral("e-mail1")},
         {QStringLiteral("cu_cudamdang2"), QStringLiteral("담당2")},
         {QStringLiteral("cu_handphon2"), QStringLiteral("휴대폰2")},
         {QStringLiteral("cu_email2"), QStringLiteral("e-mail2")},
         {QStringLiteral("cu_da_no"), QStringLiteral("관리/담당사원")},
         {QStringLiteral("cu_bo_no"), QStringLiteral("주결제장부")},
         {QStringLiteral("cu_gubun"), QStringLiteral("거래처구분")},
         {QStringLiteral("cu_class"), QStringLiteral("출고등급")},
         {QStringLiteral("cu_tax"), QStringLiteral("과세구분")},
         // The opening balance, never the present one: deals move that all day.
         {QStringLiteral("cu_won"), QStringLiteral("기초잔액")},
         {QStringLiteral("cu_safewon"), QStringLiteral("적정잔액")},
         {QStringLiteral("cu_memo"), QStringLiteral("메모")}}};
    return t;
}

QString duplicateMessage() {
    return QStringLiteral("코드 중복입니다.\n코드를 확인하시고 새로운 코드로 등록하십시오.");
}

QString reassignQuestion(const QString& nick) {
    // The text begins with the particle 의, which attaches to the name without a space.
    return nick +
           QStringLiteral(
               "의 담당사원을 변경하였습니다.\n거래처 담당사원 변경과 함께 해당 거래처에 입력된 "
               "모든 거래(매입, 매출, 수금, 지불...)도 담당사원을 변경하시겠습니까?\n\n기존 "
               "거래된 거래의 담당사원을 변경하시려면 \"Yes\"를 기존 거래된 거래의 담당사원을 "
               "그대로 두시려면 \"No\"를 클릭하십시오.");
}

// The steps run after this function has returned. They hold copies of the entry, but only a
// reference to store and the bare pointer newNo, so both have to outlive the steps. For a new
// customer newNo must not be null; for an existing one it is not used.
masterentry::SaveSteps customerSaveSteps(const CustomerStore& store, const CustomerSaveInput& in,
                                         int* newNo) {
    const CustomerEntry& e = in.entry;
    // Code, name and nick are all required: one empty field makes this condition false. The texts
    // are passed uncut, as they were typed.
    masterentry::SaveSteps s = masterentry::codeSaveSteps(
        !e.code.isEmpty() && !e.name.isEmpty() && !e.nick.isEmpty(), e.texts());
    // The code as it will be stored: a typed code longer than the column is cut, and the cut
    // code is what must be free.
    const QString code = ansiCut(e.code, kCustomerCodeBytes);
    // A new customer's code is checked in any case, an existing one's only if it differs. With
    // originalCode A01, typing A01 again sets no check, since his own row would count as a
    // duplicate; A02 sets one.
    if (in.isNew || code != in.originalCode)
        s.duplicate = [&store, code] { return store.codeTaken(code); };
    if (in.isNew) {
        // If the save runs again, the insert does too and overwrites newNo, so the number left is
        // that of the last run.
        s.write = [&store, e, newNo] { *newNo = store.insert(e); };
    } else {
        const int no = in.no;
        const bool employeeChanged = e.da_no != in.daOldNo;
        // A save that meets another user's lock runs again: the question is asked once and its
        // answer kept for the next run.
        auto answer = std::make_shared<std::optional<bool>>();
        // The answer sits behind a shared pointer, so copies of this function share it and it
        // lasts from one run to the next.
        s.write = [&store, e, no, employeeChanged, answer] {
            store.update(no, e);
            if (!employeeChanged) return;
            if (!*answer) *answer = ui::confirm(reassignQuestion(e.nick));
            // Either answer leaves the customer with his new employee. Yes also moves the deals he
            // already has, no leaves them as they are.
            if (**answer) store.reassignDeals(no, e.da_no);
        };
    }
    return s;
}

}  // namespace masterdata

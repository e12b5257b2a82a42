/*
 * Writes customers, employees, deal headers and their lines straight into the test's data file
 * with SQL, and sets the settings row and the program-wide state before a test and puts that state
 * back after it. The row helpers go through one insert that commits at once and gives back the new
 * number. Those numbers set the order of calls: a header needs its customer, and a goods line or
 * money row needs its header, from which it copies the date.
 */
#include "LedgerFixture.h"

#include "common/data/SettingsRow.h"
#include "common/program/ProgramState.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

namespace ledgertest {

void LedgerData::SetUp() {
    DataTest::SetUp();
    exec(
        {"update myinfo set ki_orderby = '코드순', ki_viewdate = '모두', ki_cu_where = '', "
         "ki_price_a = 'A단가', ki_price_b = 'B단가', ki_price_c = 'C단가', "
         "ki_price_d = 'D단가', ki_price_e = 'E단가', ki_price_f = 'F단가'"});
    settingsrow::reopen(dm);
    savedNow = programState().nowdate;
    programState().nowdate = QDateTime(QDate(2011, 2, 1), QTime(9, 0));
}

void LedgerData::otherClerk(const QString& sql) {
    db::Database other;
    other.databaseName = dm->Sale_Database1->databaseName;
    other.userName = dm->Sale_Database1->userName;
    other.password = dm->Sale_Database1->password;
    other.connect();
    {
        // The block ends the transaction before its database is closed, since it points at that
        // database.
        db::Transaction t;
        t.defaultDatabase = &other;
        db::exec(t, sql);
        t.commit();
    }
    other.close();
}

void LedgerData::TearDown() {
    TProgramState& st = programState();
    // The state is shared by the whole program, so a value left here would reach the next test.
    st.nowdate = savedNow;
    st.permission_ins = st.permission_edit = st.permission_view = QStringLiteral("Y");
    st.log_da_no = 0;
    st.op_frm.clear();
    st.frm.clear();
    st.ch.clear();
    DataTest::TearDown();
}

// The statement must end in a returning clause with the number as its first column.
int LedgerData::insertReturning(const QString& sql, const db::Params& params) {
    int no = 0;
    dm->write([&] {
        no = int(db::insertReturning(*dm->Work_Transaction1, sql, params).field(0).asInt64());
    });
    return no;
}

int LedgerData::customer(const QString& code, const QString& nick, const QString& gubun, double won,
                         int daNo) {
    // The opening balance goes into cu_won and cu_nowwon alike, so a new customer starts with the
    // two equal. The nick serves as the name too.
    return insertReturning(
        "insert into customer (cu_code, cu_name, cu_nick, cu_gubun, cu_class, cu_tax, cu_won, "
        "cu_nowwon, cu_inout, cu_da_no, cu_tel1) values (:code, :nick, :nick, :gubun, 'A', 'I', "
        ":won, :won, 'I', :da, :tel) returning cu_no",
        {{"code", code},
         {"nick", nick},
         {"gubun", gubun},
         {"won", won},
         {"da", daNo},
         {"tel", "02-" + code}});
}

int LedgerData::employee(const QString& code, const QString& name) {
    return insertReturning(
        "insert into damdang (da_code, da_name, da_inout, da_belong, da_type) values (:code, "
        ":name, 'I', 'P', 'A') returning da_no",
        {{"code", code}, {"name", name}});
}

// The sum is stored as given and not added up from lines, so a header of 3000 may carry a line of
// 2000. An empty detail becomes kind and date, such as "A2011-01-01".
int LedgerData::header(int cuNo, const QString& date, const QString& kind, double salesum,
                       const QString& maech, const QString& detail) {
    return insertReturning(
        "insert into maechul_sum (cs_date, cs_cu_no, cs_da_no, cs_detail, cs_salesum, "
        "cs_gbcode_first, cs_memo, cs_maech, cs_myung, cs_tax) values (:date, :cu, 0, :detail, "
        ":sum, :kind, '', :maech, 'N', 'N') returning cs_no",
        {{"date", date},
         {"cu", cuNo},
         {"detail", detail.isEmpty() ? kind + date : detail},
         {"sum", salesum},
         {"kind", kind},
         {"maech", maech}});
}

void LedgerData::goodsLine(int csNo, int cuNo, const QString& name, double su, double dan,
                           const QString& maech, int prNo) {
    // Selecting from the header gives the line its date and kind; a number without a header
    // selects nothing and inserts nothing. The amount is su times dan, so -1 at 500 gives -500,
    // with no tax.
    insertReturning(
        "insert into maechul (ch_date, ch_cu_no, ch_pr_no, ch_pr_code, ch_pr_pummyung, "
        "ch_pr_gukuk, ch_pr_danwi, ch_salesu, ch_saledan, ch_salegum, ch_salevat, ch_salesum, "
        "ch_vat, ch_gbcode_first, ch_gbcode_last, ch_dno, ch_maech) "
        "select cs_date, :cu, :pr, 'P-' || :name, :name, '10kg', 'EA', :su, :dan, :gum, 0, :gum, "
        "'N', cs_gbcode_first, '1', cs_no, :maech from maechul_sum where cs_no = :cs "
        "returning ch_no",
        {{"cu", cuNo},
         {"pr", prNo},
         {"name", name},
         {"su", su},
         {"dan", dan},
         {"gum", su * dan},
         {"maech", maech},
         {"cs", csNo}});
}

void LedgerData::moneyRow(int csNo, int cuNo, const QString& kind, double won,
                          const QString& discountCode, const QString& maech,
                          const QString& bookName) {
    // Without a discount code su_gbcode_last is null, not an empty text. The book code is B1 when
    // a book name is given and empty otherwise.
    insertReturning(
        "insert into sugum (su_date, su_cu_no, su_da_no, su_won, su_gbcode_first, "
        "su_gbcode_last, su_gmcode, su_bo_no, su_bocode, su_boname, su_dno, su_maech) "
        "select cs_date, :cu, 0, :won, :kind, :last, 1, 0, :bocode, :boname, cs_no, :maech "
        "from maechul_sum where cs_no = :cs returning su_no",
        {{"cu", cuNo},
         {"won", won},
         {"kind", kind},
         {"last", discountCode.isEmpty() ? QVariant() : QVariant(discountCode)},
         {"bocode", bookName.isEmpty() ? QString() : QStringLiteral("B1")},
         {"boname", bookName},
         {"maech", maech},
         {"cs", csNo}});
}

double LedgerData::nowwon(int cuNo) {
    return scalar(QStringLiteral("select cu_nowwon from customer where cu_no = %1").arg(cuNo))
        .toDouble();
}

}  // namespace ledgertest

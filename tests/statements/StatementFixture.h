/*
 * Prepares the data for each statement test and gives it short calls to write deals and read them
 * back. SetUp stores an employee and a customer and keeps their numbers in da and cu, which
 * header() then uses by default. A test writes its headers first, since line() builds on a stored
 * header, changes settings if it needs to, and calls read() for the finished document.
 */
#pragma once
// A data file with a business profile, a customer with an opening balance of 100,000 and an
// employee, and helpers that write deal headers, goods lines and settings as other writers do,
// each in one committed write so that the database keeps the present balance.

#include <QString>

#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "platform/db/Rows.h"
#include "statements/StatementDocument.h"
#include "support/TestData.h"

namespace stmttest {

class StatementTest : public testsupport::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        exec(
            {"update myinfo set my_name = '우리상회', my_saup = '123-45-67890', "
             "my_daepyo = '김대표', my_add1 = '서울시 중구', my_add2 = '1층', "
             "my_uptae = '도소매', my_jongmok = '문구', ga_myunggubun = '1', "
             "ga_preview = '미리보기', ga_paper = '가용지', ga_top1 = '0', ga_left1 = '0', "
             "ga_gerae_message = '감사합니다', ga_gerae_message2 = '또 오세요'"});
        // The update above was plain SQL that did not go through settingsrow, so the row is opened
        // afresh before a test uses it.
        settingsrow::reopen(dm);
        da = insert(
            "insert into damdang (da_code, da_name) values ('D1', '박담당') "
            "returning da_no",
            {});
        cu = customer("C1", "가나 상사", 100000);
    }

    // The SQL must have a returning clause whose first column is the new row's number; that number
    // is picked up inside the write.
    int insert(const QString& sql, const db::Params& p) {
        int no = 0;
        dm->write([&] {
            no = int(db::insertReturning(*dm->Work_Transaction1, sql, p).field(0).asInt64());
        });
        return no;
    }

    // The same amount fills cu_won and cu_nowwon, so a new customer starts with both balances
    // equal.
    int customer(const QString& code, const QString& name, double won) {
        return insert(
            "insert into customer (cu_code, cu_nick, cu_name, cu_saupcode, cu_daepyo, cu_cadd1, "
            "cu_cadd2, cu_uptae, cu_jongmok, cu_tel1, cu_tel2, cu_gubun, cu_class, cu_tax, "
            "cu_won, cu_nowwon, cu_inout) values (:code, :name, :name, '222-33-44444', '이사장', "
            "'부산시', '2층', '제조', '종이', '051-111-2222', '051-333-4444', 'M', 'A', 'I', "
            ":won, :won, 'I') returning cu_no",
            {{"code", code}, {"name", name}, {"won", won}});
    }

    // Only maechul_sum is written here; moving the customer's balance is left to the database. The
    // sum is stored as given, so a return must be passed negative. A cuNo of 0 means the customer
    // in cu.
    int header(const QString& date, const QString& kind, double sum,
               const QString& maech = QString(), const QString& memo = QString(), int cuNo = 0) {
        return insert(
            "insert into maechul_sum (cs_date, cs_cu_no, cs_da_no, cs_detail, cs_salesum, "
            "cs_gbcode_first, cs_memo, cs_maech, cs_myung, cs_tax) values (:date, :cu, :da, "
            "'x', :sum, :kind, :memo, :maech, 'N', 'N') returning cs_no",
            {{"date", date},
             {"cu", cuNo ? cuNo : cu},
             {"da", da},
             {"sum", sum},
             {"kind", kind},
             {"memo", memo},
             {"maech", maech}});
    }

    // Date, customer, kind and group key are copied from the header, so a line agrees with its
    // deal. With an unknown csNo the select finds no row and nothing is inserted. The line's total
    // is derived: gum 1,000 and vat 100 store 1,100.
    void line(int csNo, const QString& name, double su, double dan, double gum, double vat) {
        insert(
            "insert into maechul (ch_date, ch_cu_no, ch_pr_no, ch_pr_code, ch_pr_pummyung, "
            "ch_pr_gukuk, ch_pr_danwi, ch_salesu, ch_saledan, ch_salegum, ch_salevat, "
            "ch_salesum, ch_vat, ch_gbcode_first, ch_gbcode_last, ch_dno, ch_maech) "
            "select cs_date, cs_cu_no, 0, 'P1', :name, '', 'EA', :su, :dan, :gum, :vat, "
            ":sum, 'O', cs_gbcode_first, '1', cs_no, cs_maech from maechul_sum "
            "where cs_no = :cs returning ch_no",
            {{"name", name},
             {"su", su},
             {"dan", dan},
             {"gum", gum},
             {"vat", vat},
             {"sum", gum + vat},
             {"cs", csNo}});
    }

    void setting(const QString& column, const QString& value) {
        settingsrow::update(dm, {{column, value}});
    }

    // Sets no customer block, so a test that needs one builds its own request.
    statements::StatementDocument read(int header, const QString& caller = "DealManagement") {
        statement::StatementRequest r;
        r.header = header;
        r.caller = caller;
        return statements::readStatement(dm, r);
    }

    // Reads the stored balance instead of summing the deals, so a test can check what the database
    // kept.
    double nowwon() {
        return scalar(QStringLiteral("select cu_nowwon from customer where cu_no = %1").arg(cu))
            .toDouble();
    }

    int cu = 0, da = 0;
};

}  // namespace stmttest

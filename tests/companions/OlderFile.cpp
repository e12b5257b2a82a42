/*
 * Makes data files in the state an upgrade finds them in, so that tests can upgrade, back up or
 * restore them. There are two ways to get one: a file holding the older schema alone and a fixed
 * set of rows, or a file with every schema step except chosen ones and the caller's own
 * statements. The first is built once per test process and copied for each caller, the second is
 * built anew at each call. Both builders, and tests that look into a file afterwards, open it
 * through the same connect, which signs in with the data account.
 */
#include "companions/OlderFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/data/DataAccount.h"
#include "companions/upgrade/SchemaSteps.h"
#include "platform/db/Database.h"

namespace oldfile {

// The path and the account are both put on d before it connects. The caller keeps d and closes it;
// the builders below close theirs before the file is handed on.
void connect(db::Database& d, const QString& path) {
    d.databaseName = path;
    dataaccount::apply(d);
    d.connect();
}

// Leaving out one step gives a file of a build that did not have it yet: with "42-cover-deal.sql"
// in without, all the other steps run and an upgrade has just that one to add. Names are compared
// whole, and one that matches no step is ignored, so a misspelt name gives a file with nothing
// left out.
void makeWithoutSteps(const QString& path, const QStringList& without,
                      const QStringList& statements) {
    // The path without its last part is the folder: for "/a/data/x.idb" it is "/a/data". It is
    // made first because a database file cannot be created in a folder that does not exist.
    QDir().mkpath(path.section(u'/', 0, -2));
    const dataaccount::Account account = dataaccount::accountFor(path);
    db::Database::create(path, account.user, account.password);
    db::Database d;
    connect(d, path);
    // The steps run in the order schemaSteps lists them, so a step that is kept must not need
    // anything from one left out before it.
    for (const upgrade::SchemaStep& s : upgrade::schemaSteps())
        if (!without.contains(s.name)) upgrade::runStep(d, s);
    // The statements come after the last step, so they may use whatever the kept steps made.
    for (const QString& sql : statements) d.executeImmediate(sql);
    d.close();
}

// The order of the statements matters. Rows go in with the key 0 and the file numbers them from 1
// as they come, and later rows and the closing updates point to those numbers: cu_no 1 is 가나상사
// because it goes in first. The numbers after the sugum rows are the same count, so a row put in
// between shifts all that follow. Some rows point nowhere on purpose to the test data: bank 99 and
// 없는카드 match no bank or card above, and su_skey 500, 600 and 700 tie two, one and three transfer
// rows.
QStringList rows() {
    // The amounts agree with each other: the sale is 2 at 5000 plus 1000 VAT, 11000, as in its tex
    // row, and the purchase is 5 at 1200, 6000, as in its bil row. Change them together.
    return {
        // employees and customers: the names the slips are to carry are the ones of today
        "insert into damdang (da_no, da_code, da_name) values (0, 'E01', '김철수')",
        "insert into damdang (da_no, da_code, da_name) values (0, 'E02', '이영희')",
        "insert into customer (cu_no, cu_code, cu_nick, cu_name, cu_gubun, cu_class, cu_won, "
        "cu_nowwon, cu_inout) values (0, 'C001', '가나상사', '가나상사', '1', '1', 1000, 0, 'Y')",
        "insert into customer (cu_no, cu_code, cu_nick, cu_name, cu_gubun, cu_class, cu_won, "
        "cu_nowwon, cu_inout) values (0, 'C002', '다라상회', '다라상회', '1', '1', 0, 0, 'Y')",
        "insert into pr_bunryu (pb_no, pb_code, pb_name) values (0, '01', '문구')",
        "insert into product (pr_no, pr_code, pr_pummyung, pr_gukuk, pr_danwi, pr_inprice, pr_su, "
        "pr_nowsu, pr_pb_no) values (0, 'P001', '볼펜', '0.7mm', '자루', 500, 10, 0, 1)",
        "insert into product (pr_no, pr_code, pr_pummyung, pr_gukuk, pr_danwi, pr_inprice, pr_su, "
        "pr_nowsu, pr_pb_no) values (0, 'P002', '공책', 'A4', '권', 1200, 0, 0, 0)",
        "insert into product_edit (pe_no, pe_date, pe_pr_no, pe_su, pe_memo) values (0, "
        "'2025-01-05', 1, 5, '실사')",
        // cash-book item groups and items, keyed by text codes
        "insert into acguejung (ag_code, ag_gubun) values ('1', '1')",
        "insert into acguejung (ag_code, ag_gubun) values ('2', '2')",
        "insert into acount (ac_gmcode, ac_brcode, ac_gwamok) values ('1', '1', '식대')",
        "insert into acount (ac_gmcode, ac_brcode, ac_gwamok) values ('12', '1', '교통비')",
        "insert into acount (ac_gmcode, ac_brcode, ac_gwamok) values ('0003', '2', '임대료')",
        // two bank accounts (the second with a long name to cut) and two cards
        "insert into bank (bank_no, bank_code, bank_name, bank_gueja, bank_won) values (0, '01', "
        "'국민은행', '123-45', 100000)",
        "insert into bank (bank_no, bank_code, bank_name, bank_gueja, bank_won) values (0, '02', "
        "'우리은행테헤란로중앙지점', '1002-345-678901', 0)",
        "insert into card (ca_code, ca_name) values ('01', '삼성카드')",
        "insert into card (ca_code, ca_name) values ('02', '현대카드')",
        // deals: a sale to the first customer, a purchase from the second
        "insert into maechul_sum (cs_no, cs_date, cs_cu_no, cs_da_no, cs_salesum, "
        "cs_gbcode_first) values (0, '2025-02-01', 1, 1, 11000, 'A')",
        "insert into maechul (ch_no, ch_date, ch_cu_no, ch_da_no, ch_pr_no, ch_salesu, ch_saledan, "
        "ch_salesum, ch_gbcode_first, ch_dno) values (0, '2025-02-01', 1, 1, 1, 2, 5000, 11000, "
        "'A', 1)",
        "insert into maechul_sum (cs_no, cs_date, cs_cu_no, cs_da_no, cs_salesum, "
        "cs_gbcode_first) values (0, '2025-02-02', 2, 2, 6000, 'B')",
        "insert into maechul (ch_no, ch_date, ch_cu_no, ch_da_no, ch_pr_no, ch_salesu, ch_saledan, "
        "ch_salesum, ch_gbcode_first, ch_dno) values (0, '2025-02-02', 2, 2, 2, 5, 1200, 6000, "
        "'B', 2)",
        // money rows by settlement means: 1 cash, 2 bank, 3 note, 4 card
        "insert into sugum (su_no, su_date, su_cu_no, su_da_no, su_won, su_gbcode_first, "
        "su_gbcode_last, su_gmcode) values (0, '2025-03-01', 1, 1, 30000, 'E', '1', 0)",  // 1
        "insert into sugum (su_no, su_date, su_cu_no, su_da_no, su_won, su_gbcode_first, "
        "su_gbcode_last, su_gmcode, su_ba_no) values (0, '2025-03-02', 2, 2, 10000, 'F', '2', 0, "
        "1)",  // 2
        "insert into sugum (su_no, su_date, su_cu_no, su_da_no, su_won, su_gbcode_first, "
        "su_gbcode_last, su_gmcode, su_ba_no) values (0, '2025-03-03', 1, 1, 30000, 'E', '2', 0, "
        "1)",  // 3
        "insert into sugum (su_no, su_date, su_cu_no, su_won, su_gbcode_first, su_gbcode_last, "
        "su_gmcode, su_ba_no) values (0, '2025-03-04', 1, 5000, 'E', '2', 0, 99)",  // 4 b9b9
        "insert into sugum (su_no, su_date, su_cu_no, su_won, su_gbcode_first, su_gbcode_last, "
        "su_gmcode, su_ba_no) values (0, '2025-03-04', 1, 1000, 'G', '2', 0, 99)",  // 5 discount
        "insert into sugum (su_no, su_date, su_cu_no, su_won, su_gbcode_first, su_gbcode_last, "
        "su_gmcode) values (0, '2025-03-05', 1, 4000, 'E', '3', 0)",  // 6 d001
        "insert into sugum (su_no, su_date, su_cu_no, su_won, su_gbcode_first, su_gbcode_last, "
        "su_gmcode) values (0, '2025-03-05', 2, 3000, 'F', '3', 0)",  // 7 d002
        "insert into sugum (su_no, su_date, su_cu_no, su_won, su_gbcode_first, su_gbcode_last, "
        "su_gmcode, su_card_card) values (0, '2025-03-06', 1, 2000, 'E', '4', 0, '삼성카드')",  // 8
        "insert into sugum (su_no, su_date, su_cu_no, su_won, su_gbcode_first, su_gbcode_last, "
        "su_gmcode, su_card_card) values (0, '2025-03-06', 2, 1500, 'F', '4', 0, '현대카드')",  // 9
        "insert into sugum (su_no, su_date, su_cu_no, su_won, su_gbcode_first, su_gbcode_last, "
        "su_gmcode, su_card_card) values (0, '2025-03-07', 1, 700, 'E', '4', 0, '없는카드')",  // 10
        "insert into sugum (su_no, su_date, su_cu_no, su_won, su_gbcode_first, su_gbcode_last, "
        "su_gmcode, su_card_card) values (0, '2025-03-07', 2, 300, 'F', '4', 0, '없는카드')",  // 11
        // cash book: income and expense, and transfers of one, two and three rows
        "insert into sugum (su_no, su_date, su_won, su_gbcode_first, su_gbcode_last, su_gmcode) "
        "values (0, '2025-03-08', 2000, 'I', '1', 1)",  // 12
        "insert into sugum (su_no, su_date, su_won, su_gbcode_first, su_gbcode_last, su_gmcode, "
        "su_ba_no) values (0, '2025-03-08', 800, 'J', '2', 12, 2)",  // 13
        "insert into sugum (su_no, su_date, su_won, su_gbcode_first, su_gbcode_last, su_gmcode, "
        "su_skey) values (0, '2025-03-09', 7000, 'K', '1', 0, 500)",  // 14
        "insert into sugum (su_no, su_date, su_won, su_gbcode_first, su_gbcode_last, su_gmcode, "
        "su_skey, su_ba_no) values (0, '2025-03-09', 7000, 'L', '2', 0, 500, 1)",  // 15
        "insert into sugum (su_no, su_date, su_won, su_gbcode_first, su_gbcode_last, su_gmcode, "
        "su_skey, su_ba_no) values (0, '2025-03-10', 900, 'K', '2', 0, 600, 2)",  // 16
        "insert into sugum (su_no, su_date, su_won, su_gbcode_first, su_gbcode_last, su_gmcode, "
        "su_skey) values (0, '2025-03-11', 100, 'K', '1', 0, 700)",  // 17
        "insert into sugum (su_no, su_date, su_won, su_gbcode_first, su_gbcode_last, su_gmcode, "
        "su_skey, su_ba_no) values (0, '2025-03-11', 100, 'L', '2', 0, 700, 2)",  // 18
        "insert into sugum (su_no, su_date, su_won, su_gbcode_first, su_gbcode_last, su_gmcode, "
        "su_skey) values (0, '2025-03-11', 100, 'K', '3', 0, 700)",  // 19
        // paper invoices and an estimate
        "insert into tex (te_no, te_date, te_salegum, te_salevat, te_salesum, te_name) values (0, "
        "'2025-02-01', 10000, 1000, 11000, '가나상사')",
        "insert into bil (bi_no, bi_date, bi_salesum, bi_name) values (0, '2025-02-02', 6000, "
        "'다라상회')",
        "insert into estimate (es_no, es_date, es_cu_no) values (0, '2025-01-20', 1)",
        // the names changed after the deals were saved: the slips get today's
        "update customer set cu_nick = '가나상사(주)' where cu_no = 1",
        "update damdang set da_name = '김철수2' where da_no = 1",
    };
}

// Whatever stood at path is replaced, so a test may call this again in a loop and start each round
// from the same untouched file.
void make(const QString& path) {
    // Static, so the first call's file serves the later ones, and the folder is removed when the
    // process ends.
    static QTemporaryDir dir;
    const QString made = dir.path() + QStringLiteral("/older.idb");
    if (!QFile::exists(made)) {
        const dataaccount::Account account = dataaccount::accountFor(made);
        db::Database::create(made, account.user, account.password);
        db::Database d;
        connect(d, made);
        const QList<upgrade::SchemaStep> steps = upgrade::schemaSteps();
        // Just this one step is run, so everything the other steps bring is still lacking and is
        // left for the upgrade to add.
        upgrade::runStep(d, *upgrade::findStep(steps, QLatin1String(upgrade::kOlderSchema)));
        for (const QString& sql : rows()) d.executeImmediate(sql);
        // Closed before the copy below, so that no attachment still holds the file while its bytes
        // are read.
        d.close();
    }
    QDir().mkpath(path.section(u'/', 0, -2));
    // QFile::copy does not overwrite: with an older file left at path it would fail and the test
    // would go on with that one.
    QFile::remove(path);
    QFile::copy(made, path);
    // A copy takes over the permissions of its source; setting them here gives the owner read and
    // write and nobody else anything, whatever the source had.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

}  // namespace oldfile

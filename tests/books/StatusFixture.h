/*
 * Seeds a test data file with the rows the status windows read. The helpers bind their arguments
 * by name into one insert statement and hand it to insert, which runs it in the work transaction
 * and gives back the new key. Those keys tie the rows together: a product takes the key of its
 * group, a goods line that of its product, a customer that of its employee, a money row that of
 * its book, so the owner has to be written first. A key of 0 stands for no link.
 */
#pragma once
// Rows for the status window tests, each written and committed at once: product groups and
// products with their opening values, goods lines and adjustments, customers with an employee,
// deal headers, money rows and the paper documents of the daily work report.

#include <QString>

#include "common/data/dbmdl.h"
#include "platform/db/Rows.h"

namespace statusfixture {

// The statement must end in a returning clause with the key first, since field 0 of the returned
// row is read. The lambda assigns through a captured reference, so the key is still there after
// write returns.
inline qint64 insert(Tdbmdl_f* dm, const QString& sql, const db::Params& params) {
    qint64 no = 0;
    dm->write(
        [&] { no = db::insertReturning(*dm->Work_Transaction1, sql, params).field(0).asInt64(); });
    return no;
}

inline qint64 group(Tdbmdl_f* dm, const QString& code, const QString& name) {
    return insert(dm, "insert into pr_bunryu (pb_code, pb_name) values (:c, :n) returning pb_no",
                  {{"c", code}, {"n", name}});
}

// The opening quantity goes into both pr_su and pr_nowsu through the one :su parameter, so opening
// and current stock start out equal. The default "I" is an open product; "O" makes a closed one.
inline qint64 product(Tdbmdl_f* dm, const QString& code, double su, double baseprice,
                      double inprice, qint64 pb = 0, double safe = 0,
                      const QString& inout = QStringLiteral("I")) {
    return insert(dm,
                  "insert into product (pr_code, pr_pummyung, pr_gukuk, pr_danwi, pr_su, "
                  "pr_nowsu, pr_baseprice, pr_inprice, pr_safesu, pr_inout, pr_pb_no) values "
                  "(:c, :n, 'G', 'EA', :su, :su, :b, :i, :s, :io, :pb) returning pr_no",
                  {{"c", code},
                   {"n", code + QStringLiteral(" 품목")},
                   {"su", su},
                   {"b", baseprice},
                   {"i", inprice},
                   {"s", safe},
                   {"io", inout},
                   {"pb", pb}});
}

// The amount is stored as given, not worked out from q and price: 100 at 820 may come with 90200,
// a tenth more than 82000. Of the kinds, "A" is a sale and "B" a purchase. ch_cu_no is fixed at 0,
// so the line belongs to no customer.
inline void line(Tdbmdl_f* dm, qint64 pr, const QString& date, const QString& kind, double q,
                 double price = 0, double amount = 0) {
    insert(dm,
           "insert into maechul (ch_date, ch_pr_no, ch_cu_no, ch_salesu, ch_saledan, ch_salesum, "
           "ch_gbcode_first, ch_dno) values (:d, :pr, 0, :q, :p, :s, :k, 0) returning ch_no",
           {{"d", date}, {"pr", pr}, {"q", q}, {"p", price}, {"s", amount}, {"k", kind}});
}

// q is signed: -1 takes one piece out of the stock.
inline void adjustment(Tdbmdl_f* dm, qint64 pr, const QString& date, double q) {
    insert(dm,
           "insert into product_edit (pe_date, pe_pr_no, pe_su) values (:d, :pr, :q) returning "
           "pe_no",
           {{"d", date}, {"pr", pr}, {"q", q}});
}

inline qint64 employee(Tdbmdl_f* dm, const QString& code, const QString& name) {
    return insert(dm, "insert into damdang (da_code, da_name) values (:c, :n) returning da_no",
                  {{"c", code}, {"n", name}});
}

// The opening balance fills cu_won and cu_nowwon alike, and the code doubles as cu_name.
inline qint64 customer(Tdbmdl_f* dm, const QString& code, double opening, qint64 da = 0,
                       double safe = 0, const QString& inout = QStringLiteral("I")) {
    return insert(dm,
                  "insert into customer (cu_code, cu_name, cu_nick, cu_gubun, cu_class, cu_won, "
                  "cu_nowwon, cu_safewon, cu_inout, cu_da_no) values (:c, :c, :n, 'M', 'A', :w, "
                  ":w, :s, :io, :da) returning cu_no",
                  {{"c", code},
                   {"n", code + QStringLiteral(" 상회")},
                   {"w", opening},
                   {"s", safe},
                   {"io", inout},
                   {"da", da}});
}

// Writes no goods lines, so a test that needs both a balance and a stock movement has to write
// each side itself.
inline void header(Tdbmdl_f* dm, qint64 cu, const QString& date, const QString& kind,
                   double amount) {
    insert(dm,
           "insert into maechul_sum (cs_date, cs_cu_no, cs_gbcode_first, cs_salesum) values "
           "(:d, :cu, :k, :s) returning cs_no",
           {{"d", date}, {"cu", cu}, {"k", kind}, {"s", amount}});
}

inline qint64 book(Tdbmdl_f* dm, const QString& code, const QString& type, double opening) {
    return insert(
        dm,
        "insert into books (bo_code, bo_name, bo_type, bo_bgbalance, bo_prbalance) "
        "values (:c, :n, :t, :b, :b) returning bo_no",
        {{"c", code}, {"n", code + QStringLiteral(" 장부")}, {"t", type}, {"b", opening}});
}

// A money row of kind E to L on a book (0 for none), the other book for a transfer.
inline void moneyRow(Tdbmdl_f* dm, const QString& date, const QString& kind, double won, qint64 bo,
                     qint64 other = 0) {
    // The kind's second part and su_gmcode are fixed, so rows made here differ in date, kind,
    // amount and books alone.
    insert(dm,
           "insert into sugum (su_date, su_gbcode_first, su_gbcode_last, su_gmcode, su_won, "
           "su_bo_no, su_lbo_no) values (:d, :k, '1', 0, :w, :b, :o) returning su_no",
           {{"d", date}, {"k", kind}, {"w", won}, {"b", bo}, {"o", other}});
}

}  // namespace statusfixture

/*
 * Puts trade rows straight into a test's database and returns the key the database gave the new
 * row. The public functions differ in their insert statement and bound values; all of them go
 * through one helper that runs the statement on the work transaction inside the data module's
 * write call. The keys of a customer and a product are what the line functions take as cuNo and
 * prNo, so a test that wants linked rows makes those two first.
 */
#include "support/TradeRows.h"

#include "common/data/dbmdl.h"
#include "platform/db/Rows.h"

namespace testsupport {

namespace {

// The statement must end in a returning clause with the key as its first column, since field(0) is
// what gets read, as 64 bits and then narrowed to int. The lambda writes into no by reference,
// which carries the key out of the write.
int inserted(Tdbmdl_f* dm, const QString& sql, const db::Params& params) {
    int no = 0;
    dm->write([&] {
        no = int(db::insertReturning(*dm->Work_Transaction1, sql, params).field(0).asInt64());
    });
    return no;
}

}  // namespace

// One code fills cu_code, cu_name and cu_nick, so the three are equal in the new row. Both cu_won
// and cu_nowwon start at 0.
int addCustomer(Tdbmdl_f* dm, const QString& code, const QString& grade, const QString& vat) {
    return inserted(dm,
                    "insert into customer (cu_code, cu_name, cu_nick, cu_gubun, cu_class, cu_tax, "
                    "cu_won, cu_nowwon, cu_inout) values (:code, :code, :code, 'M', :grade, "
                    ":vat, 0, 0, 'I') returning cu_no",
                    {{"code", code}, {"grade", grade}, {"vat", vat}});
}

// With the default base of 1000, pr_outprice gets 1000, pr_outprice_b 1100 and so on to 1500 in
// pr_outprice_f; six distinct prices show a test which one was picked. The three quantity columns
// start at 0.
int addProduct(Tdbmdl_f* dm, const QString& code, const QString& name, double base, double in,
               const QString& inout, const QString& tex) {
    return inserted(dm,
                    "insert into product (pr_code, pr_pummyung, pr_gukuk, pr_danwi, pr_inprice, "
                    "pr_outprice, pr_outprice_b, pr_outprice_c, pr_outprice_d, pr_outprice_e, "
                    "pr_outprice_f, pr_su, pr_nowsu, pr_safesu, pr_tex, pr_inout, pr_pb_no) "
                    "values (:code, :name, '', 'EA', :inp, :a, :b, :c, :d, :e, :f, 0, 0, 0, :tex, "
                    ":inout, 0) returning pr_no",
                    {{"code", code},
                     {"name", name},
                     {"inp", in},
                     {"a", base},
                     {"b", base + 100},
                     {"c", base + 200},
                     {"d", base + 300},
                     {"e", base + 400},
                     {"f", base + 500},
                     {"tex", tex},
                     {"inout", inout}});
}

// The amount is worked out here: 3 at 1000 stores 3000 in ch_salegum, with nothing added for vat.
// kind goes into both ch_gbcode_first and ch_gbcode_last. name and code are stored as passed, not
// looked up through prNo, so a test that needs them to match the product must pass them.
int addGoodsLine(Tdbmdl_f* dm, const QString& date, int cuNo, int prNo, const QString& kind,
                 double quantity, double price, const QString& vat, const QString& name,
                 const QString& code) {
    return inserted(dm,
                    "insert into maechul (ch_date, ch_cu_no, ch_pr_no, ch_pr_code, "
                    "ch_pr_pummyung, ch_salesu, ch_saledan, ch_salegum, ch_vat, ch_gbcode_first, "
                    "ch_gbcode_last, ch_dno) values (:date, :cu, :pr, :code, :name, :q, :p, "
                    ":gum, :vat, :kind, :kind, 0) returning ch_no",
                    {{"date", date},
                     {"cu", cuNo},
                     {"pr", prNo},
                     {"code", code},
                     {"name", name},
                     {"q", quantity},
                     {"p", price},
                     {"gum", quantity * price},
                     {"vat", vat},
                     {"kind", kind}});
}

// pe_pr_code is the fixed text 'OLD', whatever code the product prNo has; the date is fixed too.
int addStockAdjustment(Tdbmdl_f* dm, int prNo, double quantity) {
    return inserted(dm,
                    "insert into product_edit (pe_date, pe_pr_no, pe_su, pe_pr_code) "
                    "values ('2026-01-01', :pr, :q, 'OLD') returning pe_no",
                    {{"pr", prNo}, {"q", quantity}});
}

int addEstimateLine(Tdbmdl_f* dm, int prNo) {
    return inserted(dm,
                    "insert into es_detail (ed_dno, ed_pr_no, ed_prcode, ed_su) "
                    "values (0, :pr, 'OLD', 1) returning ed_no",
                    {{"pr", prNo}});
}

// Like the estimate line, it has document number 0, quantity 1 and the fixed code 'OLD'.
int addOrderLine(Tdbmdl_f* dm, int prNo) {
    return inserted(dm,
                    "insert into ba_detail (bad_dno, bad_pr_no, bad_prcode, bad_su) "
                    "values (0, :pr, 'OLD', 1) returning bad_no",
                    {{"pr", prNo}});
}

}  // namespace testsupport

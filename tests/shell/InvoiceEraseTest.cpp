// The invoice erases of the data tools, the dated one and the full one, follow one rule: the
// ties of the invoices they delete go with them, and a deal no other invoice covers loses its
// mark, so that the ledgers say 안함 for exactly what the runs offer again. What an invoice
// that stays covers, an electronic invoice's included, stays covered and marked.

#include <gtest/gtest.h>

#include <QDate>
#include <functional>

#include "common/data/dbmdl.h"
#include "platform/db/Rows.h"
#include "shell/datatools/DataErase.h"
#include "support/TestData.h"

namespace {

class InvoiceEraseTest : public testsupport::DataTest {
  protected:
    int insert(const QString& sql) {
        int no = 0;
        dm->write(
            [&] { no = int(db::insertReturning(*dm->Work_Transaction1, sql).field(0).asInt64()); });
        return no;
    }
    // A marked sale of one taxed and one exempt line.
    int sale(const QString& date) {
        const int cs = insert(QStringLiteral("insert into maechul_sum (cs_date, cs_cu_no, "
                                             "cs_salesum, cs_gbcode_first, cs_tax) values ('%1', "
                                             "0, 8100, 'A', 'Y') returning cs_no")
                                  .arg(date));
        for (const char* l : {"'sauce', 'O', 1100", "'mackerel', 'N', 7000"})
            insert(QStringLiteral("insert into maechul (ch_date, ch_cu_no, ch_pr_pummyung, "
                                  "ch_vat, ch_salesum, ch_gbcode_first, ch_dno) values ('%1', "
                                  "0, %2, 'A', %3) returning ch_no")
                       .arg(date, QLatin1String(l))
                       .arg(cs));
        return cs;
    }
    // The deal's lines of the class tied to an owner ("ic_te_no = 3", "ic_bun1 = '2403'").
    void tie(int cs, const char* vat, const QString& owner, const char* method) {
        exec({QStringLiteral("insert into invoice_cover (ic_ch_no, ic_dno, ic_kind, ic_te_no, "
                             "ic_bi_no, ic_bun1, ic_bun2, ic_method) select ch_no, ch_dno, "
                             "iif(ch_vat = 'N', 'N', 'T'), %1, '%2' from maechul where ch_dno = "
                             "%3 and ch_vat = '%4'")
                  .arg(owner, QLatin1String(method))
                  .arg(cs)
                  .arg(QLatin1String(vat))});
    }
    // Each sale's mark and the number of its ties.
    QString state(const QList<int>& deals) {
        QStringList s;
        for (int cs : deals)
            s << scalar(QStringLiteral("select trim(cs_tax) || (select count(*) from "
                                       "invoice_cover where ic_dno = %1) from maechul_sum where "
                                       "cs_no = %1")
                            .arg(cs));
        return s.join(u' ');
    }
};

// January's sale: its tax invoice and 계산서 of January; March's sale: its tax invoice of March
// and an electronic 계산서. Erasing the invoices up to the end of January, or all of them, takes
// the ties of exactly the invoices erased, and the marks of the deals left without a tie.
TEST_F(InvoiceEraseTest, BothErasesTakeTheTiesAndMarksOfTheInvoicesTheyDelete) {
    struct Case {
        const char* what;
        std::function<void()> erase;
        QString after;  // January's sale, March's sale: mark and ties
    };
    const Case cases[] = {
        {"up to a day",
         [this] {
             dataerase::DeleteGroups g;
             g.tax = true;
             dataerase::deleteHistory(dm, g, QStringLiteral("2024-01-31"), QDate(2024, 4, 1));
         },
         "N0 Y2"},
        {"all",
         [this] {
             dataerase::InitGroups g;
             g.tax = true;
             dataerase::initialize(dm, g, 0);
         },
         "N0 Y1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec({"delete from maechul_sum", "delete from invoice_cover", "delete from tex",
              "delete from bil"});
        const int january = sale(QStringLiteral("2024-01-10"));
        const int march = sale(QStringLiteral("2024-03-10"));
        const int texJanuary = insert(
            "insert into tex (te_date, te_bun1, te_bun2) values ('2024-01-10', '2401', "
            "'0001') returning te_no");
        const int bilJanuary = insert(
            "insert into bil (bi_date, bi_bun1, bi_bun2) values ('2024-01-10', '2401', "
            "'0002') returning bi_no");
        const int texMarch = insert(
            "insert into tex (te_date, te_bun1, te_bun2) values ('2024-03-10', '2403', "
            "'0001') returning te_no");
        tie(january, "O", QStringLiteral("%1, null, null, null").arg(texJanuary), "P");
        tie(january, "N", QStringLiteral("null, %1, null, null").arg(bilJanuary), "P");
        tie(march, "O", QStringLiteral("%1, null, null, null").arg(texMarch), "P");
        tie(march, "N", QStringLiteral("null, null, '2403', '0002'"), "E");
        ASSERT_EQ(state({january, march}), "Y2 Y2");

        ASSERT_NO_THROW(c.erase());
        EXPECT_EQ(state({january, march}), c.after);
        EXPECT_EQ(scalar("select count(*) from invoice_cover c where c.ic_te_no is not null and "
                         "not exists (select 1 from tex t where t.te_no = c.ic_te_no)"),
                  "0")
            << "no tie names an erased tax invoice";
        EXPECT_EQ(scalar("select count(*) from invoice_cover c where c.ic_bi_no is not null and "
                         "not exists (select 1 from bil b where b.bi_no = c.ic_bi_no)"),
                  "0");
    }
}

}  // namespace

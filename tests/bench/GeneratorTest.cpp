// The benchmark data file is only worth measuring if it holds what the program itself would
// write: the database's own balances agree with the deals, goods lines follow the money rule,
// headers and rows hang together, and a seed always gives the same file.

#include <gtest/gtest.h>

#include <QFile>
#include <memory>

#include "DataGenerator.h"
#include "common/data/dbmdl.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "support/TestData.h"

namespace {

constexpr double kScale = 0.004;

// A copy of the empty template data file, filled by the generator.
class FilledFile {
  public:
    FilledFile(const QString& path, quint64 seed) {
        QFile::copy(testsupport::templateDataFile(), path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        db_.databaseName = path;
        db_.userName = Tdbmdl_f::adminUser();
        db_.password = Tdbmdl_f::adminPassword();
        db_.connect();
        benchdata::Options o;
        o.seed = seed;
        o.scale = kScale;
        o.commitEvery = 1000;  // several commits even at this size
        counts = benchdata::fill(db_, o);
    }

    // The first row of a select, each column as text.
    QStringList row(const QString& sql) { return testsupport::firstRow(&db_, sql); }
    qint64 number(const QString& sql) { return row(sql).value(0).toLongLong(); }

    // Sums over every table the generator fills that change when any amount, quantity, key,
    // date or copied text changes. Texts count by a hash, kept small so that the sums stay
    // within 64 bits.
    QStringList fingerprint() {
        const auto texts = [](const char* expr) {
            return QStringLiteral("sum(mod(hash(%1), 1000003))").arg(QLatin1String(expr));
        };
        const QString sql[] = {
            "select count(*), sum(cs_salesum), sum(cs_no * cs_salesum), " +
                texts("cs_date || cs_detail || cs_maech || cs_cucode || cs_cunick || cs_dacode || "
                      "coalesce(cs_memo, '') || coalesce(cs_myung, '-') || coalesce(cs_tax, '-')") +
                " from maechul_sum",
            "select count(*), sum(ch_salesu), sum(ch_salesum), sum(ch_no * ch_salegum), " +
                texts("ch_pr_code || ch_pr_pummyung || ch_vat || ch_maech || ch_dacode") +
                " from maechul",
            "select count(*), sum(su_won), sum(su_no * su_won), sum(su_dno), " +
                texts("coalesce(su_boname, su_gbcode_last) || su_maech") + " from sugum",
            "select count(*), sum(pe_su), sum(pe_pr_no * pe_no), " + texts("pe_date || pe_memo") +
                " from product_edit",
            "select sum(cu_nowwon), " +
                texts("cu_code || cu_nick || cu_name || cu_cadd1 || cu_gubun") + " from customer",
            "select sum(pr_nowsu), sum(pr_outprice), " +
                texts("pr_pummyung || pr_gukuk || pr_tex") + " from product",
            "select sum(bo_prbalance) from books",
        };
        QStringList out;
        for (const QString& s : sql) out << row(s).join(u'|');
        return out;
    }

    benchdata::Counts counts;

  private:
    db::Database db_;
};

class GeneratorTest : public testsupport::HomeTest {
  protected:
    QString path(const char* name) const { return home() + u'/' + QString::fromLatin1(name); }
};

TEST_F(GeneratorTest, FillsATinyFileThatHoldsTogetherAndRepeatsWithItsSeed) {
    auto f = std::make_unique<FilledFile>(path("a.idb"), 7);
    const benchdata::Counts& c = f->counts;

    {
        SCOPED_TRACE("row counts follow the scale and agree with the file");
        EXPECT_EQ(f->number("select count(*) from maechul_sum"), c.headers);
        EXPECT_EQ(
            f->number(
                "select count(*) from maechul_sum where cs_gbcode_first in ('A','B','C','D')"),
            c.goodsHeaders);
        EXPECT_EQ(f->number("select count(*) from maechul"), c.goodsLines);
        EXPECT_EQ(f->number("select count(*) from sugum"), c.moneyRows);
        EXPECT_EQ(f->number("select count(*) from product_edit"), c.stockAdjustments);
        EXPECT_EQ(f->number("select count(*) from customer"), c.customers);
        EXPECT_NEAR(double(c.goodsHeaders), 300000 * kScale, 300000 * kScale * 0.1);
        EXPECT_NEAR(double(c.goodsLines), 1200000 * kScale, 1200000 * kScale * 0.1);
        EXPECT_NEAR(double(c.moneyRows), 400000 * kScale, 400000 * kScale * 0.1);
        EXPECT_EQ(c.stockAdjustments, qint64(20000 * kScale));
        // Sales are the bulk of the goods deals; every kind occurs.
        const QStringList kinds = f->row(
            "select sum(iif(cs_gbcode_first = 'A', 1, 0)), sum(iif(cs_gbcode_first = 'B', 1, 0)), "
            "sum(iif(cs_gbcode_first = 'C', 1, 0)), sum(iif(cs_gbcode_first = 'D', 1, 0)), "
            "count(distinct cs_gbcode_first) from maechul_sum");
        EXPECT_GT(kinds[0].toInt(), 2 * kinds[1].toInt());
        EXPECT_GT(kinds[1].toInt(), kinds[3].toInt());
        EXPECT_GT(kinds[2].toInt(), 0);
        EXPECT_EQ(kinds[4], "8");
    }

    {
        SCOPED_TRACE("present values equal the opening value plus the signed movements");
        EXPECT_EQ(
            f->number("select count(*) from customer c where abs(c.cu_nowwon - c.cu_won - "
                      "coalesce((select "
                      "sum(case when s.cs_gbcode_first in ('A','D','F','H') then s.cs_salesum "
                      "when s.cs_gbcode_first in ('B','C','E','G') then -s.cs_salesum end) "
                      "from maechul_sum s where s.cs_cu_no = c.cu_no), 0)) > 0.001"),
            0);
        EXPECT_EQ(
            f->number(
                "select count(*) from product p where abs(p.pr_nowsu - p.pr_su - coalesce((select "
                "sum(case when m.ch_gbcode_first in ('B','C') then m.ch_salesu "
                "when m.ch_gbcode_first in ('A','D') then -m.ch_salesu end) "
                "from maechul m where m.ch_pr_no = p.pr_no), 0) - coalesce((select sum(e.pe_su) "
                "from product_edit e where e.pe_pr_no = p.pr_no), 0)) > 0.001"),
            0);
        EXPECT_EQ(
            f->number(
                "select count(*) from books b where abs(b.bo_prbalance - b.bo_bgbalance - "
                "coalesce((select sum(case when s.su_gbcode_first in ('E','I','K') then s.su_won "
                "when s.su_gbcode_first in ('F','J','L') then -s.su_won end) "
                "from sugum s where s.su_bo_no = b.bo_no), 0)) > 0.001"),
            0);
        // Not a check of nothing: balances, stocks and every book moved.
        EXPECT_GT(f->number("select count(*) from customer where cu_nowwon <> cu_won"),
                  c.customers / 2);
        EXPECT_GT(f->number("select count(*) from product where pr_nowsu <> pr_su"),
                  c.products / 2);
        EXPECT_EQ(f->number("select count(*) from books where bo_prbalance <> bo_bgbalance"),
                  c.books);
    }

    {
        SCOPED_TRACE("goods lines follow the money rule");
        // Whole won, total = supply + VAT, the sign of the kind, and the amount within half a
        // won of quantity times price.
        EXPECT_EQ(
            f->number("select count(*) from maechul where ch_salesum <> ch_salegum + ch_salevat "
                      "or ch_salegum <> cast(ch_salegum as bigint) "
                      "or ch_salevat <> cast(ch_salevat as bigint) or ch_saledan <= 0 "
                      "or (ch_gbcode_first in ('A','B') and ch_salesu <= 0) "
                      "or (ch_gbcode_first in ('C','D') and ch_salesu >= 0) "
                      "or abs(iif(ch_vat = 'O', ch_salegum, ch_salesum) - ch_salesu * ch_saledan) "
                      "> 0.5000001"),
            0);
        EXPECT_EQ(f->number("select count(*) from maechul where "
                            "(ch_vat = 'I' and abs(ch_salegum - ch_salesum / 1.1) >= 0.5) "
                            "or (ch_vat = 'O' and abs(ch_salevat - ch_salegum * 0.1) > 0.5000001) "
                            "or (ch_vat in ('N','Z','E') and ch_salevat <> 0) "
                            "or ch_vat not in ('I','O','N','Z','E')"),
                  0);
        // Halves go away from zero: a supply ending in 5 won takes VAT rounded up in size, and a
        // quantity times price ending in half a won is rounded up in size.
        const char* tieVat =
            "from maechul where ch_vat = 'O' and mod(cast(ch_salegum as bigint), 10) in (5, -5)";
        EXPECT_GT(f->number(QStringLiteral("select count(*) %1").arg(QLatin1String(tieVat))), 0);
        EXPECT_EQ(f->number(QStringLiteral("select count(*) %1 and ch_salevat * 10 <> ch_salegum + "
                                           "sign(ch_salegum) * 5")
                                .arg(QLatin1String(tieVat))),
                  0);
        const char* tieAmount =
            "from maechul where abs(abs(ch_salesu * ch_saledan - trunc(ch_salesu * ch_saledan)) - "
            "0.5) "
            "< 1e-7";
        EXPECT_GT(f->number(QStringLiteral("select count(*) %1").arg(QLatin1String(tieAmount))), 0);
        EXPECT_EQ(
            f->number(QStringLiteral("select count(*) %1 and abs(iif(ch_vat = 'O', ch_salegum, "
                                     "ch_salesum)) < abs(ch_salesu * ch_saledan)")
                          .arg(QLatin1String(tieAmount))),
            0);
    }

    {
        SCOPED_TRACE("headers, lines and rows hang together");
        // A header's total is the sum of its lines or rows, and every line or row has its
        // header's kind, date, customer and group key.
        EXPECT_EQ(
            f->number("select count(*) from maechul_sum s where s.cs_salesum <> coalesce((select "
                      "sum(m.ch_salesum) from maechul m where m.ch_dno = s.cs_no), 0) + "
                      "coalesce((select sum(u.su_won) from sugum u where u.su_dno = s.cs_no), 0)"),
            0);
        EXPECT_EQ(
            f->number(
                "select count(*) from maechul m left join maechul_sum s on s.cs_no = m.ch_dno "
                "where s.cs_no is null or m.ch_gbcode_first <> s.cs_gbcode_first "
                "or m.ch_date <> s.cs_date or m.ch_cu_no <> s.cs_cu_no or m.ch_maech <> s.cs_maech "
                "or m.ch_cunick <> s.cs_cunick"),
            0);
        EXPECT_EQ(
            f->number(
                "select count(*) from sugum u left join maechul_sum s on s.cs_no = u.su_dno "
                "where s.cs_no is null or u.su_gbcode_first <> s.cs_gbcode_first "
                "or u.su_date <> s.cs_date or u.su_cu_no <> s.cs_cu_no or u.su_maech <> s.cs_maech "
                "or u.su_gmcode <> decode(u.su_gbcode_first, 'E', 1, 'F', 3, 'G', 4, 'H', 2) "
                "or (u.su_gbcode_first in ('E','F') and coalesce(u.su_bo_no, 0) <= 0) "
                "or (u.su_gbcode_first in ('G','H') and u.su_bo_no is not null)"),
            0);
        // Copies of the customer and employee as they stand in their tables.
        EXPECT_EQ(
            f->number("select count(*) from maechul_sum s join customer c on c.cu_no = s.cs_cu_no "
                      "left join damdang d on d.da_no = s.cs_da_no where s.cs_cucode <> c.cu_code "
                      "or s.cs_cunick <> c.cu_nick or coalesce(d.da_name, '') <> s.cs_daname"),
            0);
        EXPECT_EQ(
            f->number(
                "select count(*) from maechul_sum s left join customer c on c.cu_no = s.cs_cu_no "
                "where c.cu_no is null"),
            0);
        // A group key is the date and the number of the group's first header, and only deals of
        // two or three parts have one.
        EXPECT_GT(c.groupKeys, 0);
        EXPECT_EQ(
            f->number("select count(distinct cs_maech) from maechul_sum where cs_maech <> ''"),
            c.groupKeys);
        EXPECT_EQ(
            f->number(
                "select count(*) from (select cs_maech, min(cs_date) d, min(cs_no) n, count(*) k "
                "from maechul_sum where cs_maech <> '' group by cs_maech) "
                "where cs_maech <> d || n or k < 2 or k > 3"),
            0);
    }

    {
        SCOPED_TRACE("a seed always gives the same file, another seed another file");
        const QStringList first = f->fingerprint();
        f.reset();
        EXPECT_EQ(FilledFile(path("b.idb"), 7).fingerprint(), first);
        const QStringList other = FilledFile(path("c.idb"), 8).fingerprint();
        EXPECT_NE(other, first);
        EXPECT_NE(other.first(), first.first());
    }
}

}  // namespace

// The cash book the generator adds to the benchmark file: entries written as the cash-book entry
// writes them, balances kept by the database, and the deals exactly as they are without it.

#include <gtest/gtest.h>

#include <QFile>

#include "DataGenerator.h"
#include "common/data/dbmdl.h"
#include "platform/db/Database.h"
#include "support/TestData.h"

namespace {

class CashBookGeneratorTest : public testsupport::HomeTest {
  protected:
    // A copy of the empty template filled with the given options; counts in `counts`.
    void fill(db::Database& db, const char* name, bool cashBook) {
        const QString path = home() + u'/' + QString::fromLatin1(name);
        QFile::copy(testsupport::templateDataFile(), path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        db.databaseName = path;
        db.userName = Tdbmdl_f::adminUser();
        db.password = Tdbmdl_f::adminPassword();
        db.connect();
        benchdata::Options o;
        o.seed = 5;
        o.scale = 0.004;
        o.commitEvery = 1000;
        o.cashBook = cashBook;
        counts = benchdata::fill(db, o);
    }
    static qint64 number(db::Database& db, const QString& sql) {
        return testsupport::firstRow(&db, sql).value(0).toLongLong();
    }
    // The deals as sums over every column the generator writes.
    static QStringList deals(db::Database& db) {
        QStringList out;
        for (const char* sql :
             {"select count(*), sum(cs_no * cs_salesum), sum(mod(hash(cs_date || cs_detail || "
              "cs_maech || cs_cunick), 1000003)) from maechul_sum",
              "select count(*), sum(ch_no * ch_salesum), sum(ch_salesu) from maechul",
              "select count(*), sum(su_no * su_won), sum(su_dno), sum(mod(hash(coalesce(su_boname, "
              "su_gbcode_last) || su_maech), 1000003)) from sugum where su_gbcode_first in "
              "('E','F','G','H')",
              "select sum(cu_nowwon), sum(cu_no) from customer",
              "select sum(pr_nowsu), count(*) from product"})
            out << testsupport::firstRow(&db, QString::fromLatin1(sql)).join(u'|');
        return out;
    }
    benchdata::Counts counts;
};

TEST_F(CashBookGeneratorTest, EntriesHoldTogetherAndTheDealsStayAsTheyAre) {
    db::Database plain;
    fill(plain, "plain.idb", false);
    const QStringList without = deals(plain);
    EXPECT_EQ(counts.cashBookRows, 0);
    EXPECT_EQ(number(plain,
                     "select count(*) from sugum where su_gbcode_first in "
                     "('I','J','K','L')"),
              0);
    plain.close();

    db::Database f;
    fill(f, "cash.idb", true);
    const benchdata::Counts c = counts;
    EXPECT_EQ(deals(f), without) << "the cash book changes nothing of the deals";

    {
        SCOPED_TRACE("counts and kinds");
        EXPECT_EQ(number(f,
                         "select count(*) from sugum where su_gbcode_first in "
                         "('I','J','K','L')"),
                  c.cashBookRows);
        EXPECT_EQ(number(f, "select count(distinct su_skey) from sugum where su_skey is not null"),
                  c.cashBookEntries);
        EXPECT_EQ(number(f, "select count(*) from acount where ac_no > 4"), c.cashBookItems);
        for (const char* kind : {"I", "J", "K", "L"})
            EXPECT_GT(number(f, QStringLiteral("select count(*) from sugum where "
                                               "su_gbcode_first = '%1'")
                                    .arg(QLatin1String(kind))),
                      0)
                << kind;
        // some entries mix an item line with a transfer
        EXPECT_GT(number(f,
                         "select count(*) from (select su_skey from sugum where su_skey is "
                         "not null group by su_skey having count(distinct su_gbcode_first) "
                         "> 2)"),
                  0);
    }

    {
        SCOPED_TRACE("rows as the cash-book entry writes them");
        // one date, one writing book and one direction per entry; items on item rows only
        EXPECT_EQ(number(f,
                         "select count(*) from (select su_skey from sugum where su_skey is "
                         "not null group by su_skey having count(distinct su_date) > 1 or "
                         "count(distinct su_write_no) > 1 or count(distinct iif(su_bo_no = "
                         "su_write_no, iif(su_gbcode_first in ('I','K'), 'in', 'out'), null)) "
                         "<> 1)"),
                  0);
        EXPECT_EQ(number(f,
                         "select count(*) from sugum s where s.su_skey is not null and "
                         "(s.su_gbcode_first not in ('I','J','K','L') or s.su_cu_no is not "
                         "null or s.su_dno is not null or s.su_maech is not null "
                         "or (s.su_gbcode_first in ('I','J') and (s.su_lbo_no <> 0 or "
                         "s.su_bo_no <> s.su_write_no or not exists (select 1 from acount a "
                         "where a.ac_no = s.su_gmcode and a.ac_no > 4))) "
                         "or (s.su_gbcode_first in ('K','L') and (s.su_gmcode <> 0 or "
                         "s.su_lbo_no = s.su_bo_no or s.su_lbo_no = 0)))"),
                  0);
        // every transfer row has its other side right after or before it (the writing book's
        // first): same entry, amount and memo, the books crossed, each naming the other's code,
        // name and type
        EXPECT_EQ(number(f,
                         "select count(*) from sugum a where a.su_gbcode_first in ('K','L') "
                         "and not exists (select 1 from sugum b join books ab on ab.bo_no = "
                         "a.su_bo_no join books bb on bb.bo_no = b.su_bo_no where b.su_skey = "
                         "a.su_skey and b.su_no <> a.su_no and b.su_gbcode_first <> "
                         "a.su_gbcode_first and b.su_gbcode_first in ('K','L') and b.su_won = "
                         "a.su_won and b.su_jukyo = a.su_jukyo and b.su_bo_no = a.su_lbo_no "
                         "and b.su_lbo_no = a.su_bo_no and a.su_lbocode = bb.bo_code and "
                         "a.su_lboname = bb.bo_name and a.su_lbotype = bb.bo_type and "
                         "b.su_lbotype = ab.bo_type and abs(b.su_no - a.su_no) = 1 and "
                         "(a.su_bo_no = a.su_write_no) = (a.su_no < b.su_no))"),
                  0);
    }

    {
        SCOPED_TRACE("books moved by the database, each paying what it pays");
        EXPECT_EQ(number(f,
                         "select count(*) from books b where abs(b.bo_prbalance - "
                         "b.bo_bgbalance - coalesce((select sum(case when s.su_gbcode_first "
                         "in ('E','I','K') then s.su_won when s.su_gbcode_first in "
                         "('F','J','L') then -s.su_won end) from sugum s where s.su_bo_no = "
                         "b.bo_no), 0)) > 0.001"),
                  0);
        // the day-to-day items are paid out of the cash box, the month's bills by the bank
        EXPECT_EQ(number(f,
                         "select count(distinct s.su_bo_no) from sugum s join acount a on "
                         "a.ac_no = s.su_gmcode where a.ac_code starting with '10'"),
                  1);
        EXPECT_EQ(number(f,
                         "select count(*) from sugum s join acount a on a.ac_no = "
                         "s.su_gmcode join books b on b.bo_no = s.su_bo_no where "
                         "(a.ac_code starting with '10' and b.bo_code <> '101') or "
                         "(a.ac_code starting with '20' and b.bo_code not in ('201', '301'))"),
                  0);
        // transfers move money between books and none out of all of them
        EXPECT_EQ(number(f,
                         "select sum(iif(su_gbcode_first = 'K', su_won, -su_won)) from sugum "
                         "where su_gbcode_first in ('K','L')"),
                  0);
    }
    f.close();

    {
        SCOPED_TRACE("a seed gives the same cash book again");
        db::Database again;
        fill(again, "again.idb", true);
        const char* sql =
            "select count(*), sum(su_no * su_won), sum(su_skey), sum(mod(hash(su_date || "
            "su_jukyo || su_gbcode_first), 1000003)) from sugum where su_skey is not null";
        db::Database first;
        first.databaseName = home() + QStringLiteral("/cash.idb");
        first.userName = Tdbmdl_f::adminUser();
        first.password = Tdbmdl_f::adminPassword();
        first.connect();
        EXPECT_EQ(testsupport::firstRow(&again, QString::fromLatin1(sql)),
                  testsupport::firstRow(&first, QString::fromLatin1(sql)));
        first.close();
        again.close();
    }
}

}  // namespace

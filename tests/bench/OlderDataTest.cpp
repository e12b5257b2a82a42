// The older-schema file the upgrade is timed on, written from a generated file: its cash-book
// rows name their items as the older program wrote them, by the item's code.

#include <gtest/gtest.h>

#include <QFile>

#include "DataGenerator.h"
#include "OlderData.h"
#include "common/data/dbmdl.h"
#include "platform/db/Database.h"
#include "support/TestData.h"

namespace {

class OlderDataTest : public testsupport::HomeTest {
  protected:
    static void open(db::Database& db, const QString& path) {
        db.databaseName = path;
        db.userName = Tdbmdl_f::adminUser();
        db.password = Tdbmdl_f::adminPassword();
        db.connect();
    }
};

// The older schema keyed an item by its text code (ac_gmcode) and a money row named it by that
// code as a number; the upgrade numbers the items by their codes and keeps the rows as they
// are. Every income and expense row of the older file names the item the generated row names,
// and the settlement rows keep their base items, whose codes are their numbers.
TEST_F(OlderDataTest, MoneyRowsNameTheirItemsByTheItemsCode) {
    const QString generated = home() + QStringLiteral("/generated.idb");
    ASSERT_TRUE(QFile::copy(testsupport::templateDataFile(), generated));
    QFile::setPermissions(generated, QFile::ReadOwner | QFile::WriteOwner);
    {
        db::Database db;
        open(db, generated);
        benchdata::Options o;
        o.seed = 7;
        o.scale = 0.004;
        o.commitEvery = 1000;
        o.cashBook = true;
        const benchdata::Counts counts = benchdata::fill(db, o);
        ASSERT_GT(counts.cashBookRows, 0);
        db.close();
    }
    const QString older = home() + QStringLiteral("/older.idb");
    ASSERT_NO_THROW(benchdata::makeOlderFile(generated, older));

    // Each row's item by its name, by row: the generated file's through ac_no, the older one's
    // through the code.
    db::Database now, before;
    open(now, generated);
    open(before, older);
    const QStringList named = testsupport::allRows(
        &now, QStringLiteral("select s.su_no, s.su_gbcode_first, a.ac_gwamok from sugum s join "
                             "acount a on a.ac_no = s.su_gmcode where s.su_gbcode_first in ('E', "
                             "'F', 'G', 'H', 'I', 'J') order by s.su_no"));
    const QStringList namedBefore = testsupport::allRows(
        &before,
        QStringLiteral("select s.su_no, s.su_gbcode_first, a.ac_gwamok from sugum s join acount "
                       "a on cast(a.ac_gmcode as integer) = s.su_gmcode where "
                       "s.su_gbcode_first in ('E', 'F', 'G', 'H', 'I', 'J') order by s.su_no"));
    EXPECT_GT(testsupport::firstRow(&now, QStringLiteral("select count(*) from sugum where "
                                                         "su_gbcode_first in ('I', 'J')"))
                  .value(0)
                  .toInt(),
              0);
    EXPECT_EQ(namedBefore.size(), named.size());
    EXPECT_EQ(namedBefore, named);
    // No income or expense row of the older file names a number no item's code gives.
    EXPECT_EQ(testsupport::firstRow(
                  &before, QStringLiteral("select count(*) from sugum s where s.su_gbcode_first "
                                          "in ('I', 'J') and not exists (select 1 from acount a "
                                          "where cast(a.ac_gmcode as integer) = s.su_gmcode)")),
              QStringList{QStringLiteral("0")});
    now.close();
    before.close();
}

}  // namespace

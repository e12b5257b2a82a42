// The codes of the master tables are unique in the database: a new file has every key, and the
// step applied to an older file keys every table whose codes are unique and names the
// duplicates of the others.

#include <gtest/gtest.h>

#include "common/code/CodeKeys.h"
#include "common/data/dbmdl.h"
#include "platform/db/DbError.h"
#include "platform/db/Rows.h"
#include "support/TestData.h"

namespace {

using testsupport::DataTest;

class CodeKeysTest : public DataTest {
  protected:
    bool keyed(const char* table) {
        db::Transaction& tr = *dm->List_Transaction1;
        if (tr.inTransaction()) tr.commit();
        tr.startTransaction();
        return codekeys::hasKey(tr, *codekeys::keyOf(QString::fromLatin1(table)));
    }
    // Inserts a row with the code, as a statement of its own; the engine's error kind, if any.
    db::DbError::Kind insert(const QString& sql) {
        try {
            exec({sql});
        } catch (const db::DbError& e) {
            return e.kind();
        }
        return db::DbError::Kind::Other;
    }
};

TEST_F(CodeKeysTest, ANewFileHasEveryKeyAndRefusesASecondRowWithACode) {
    ASSERT_EQ(codekeys::keys().size(), 6u);
    for (const codekeys::Key& k : codekeys::keys()) EXPECT_TRUE(keyed(k.table)) << k.table;
    EXPECT_TRUE(codekeys::applyKeys(*dm->Sale_Database1).empty());

    const struct {
        const char* table;
        QString row;
    } rows[] = {
        {"customer",
         "insert into customer (cu_code, cu_name, cu_gubun, cu_class, cu_won, cu_nowwon, "
         "cu_inout) values ('%1', 'n', 'O', 'A', 0, 0, 'I')"},
        {"product", "insert into product (pr_code, pr_pummyung) values ('%1', 'n')"},
        {"pr_bunryu", "insert into pr_bunryu (pb_code, pb_name) values ('%1', 'n')"},
        {"damdang", "insert into damdang (da_code, da_name) values ('%1', 'n')"},
        {"acount", "insert into acount (ac_code, ac_gwamok, ac_won) values ('%1', 'n', 0)"},
        {"books",
         "insert into books (bo_code, bo_name, bo_type, bo_bgbalance, bo_prbalance) values "
         "('%1', 'n', '1', 0, 0)"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.table);
        EXPECT_EQ(insert(r.row.arg(QStringLiteral("K1"))), db::DbError::Kind::Other);
        EXPECT_EQ(insert(r.row.arg(QStringLiteral("K1"))), db::DbError::Kind::UniqueViolation);
        // The comparison ignores trailing blanks, as the windows' checks do.
        EXPECT_EQ(insert(r.row.arg(QStringLiteral("K1 "))), db::DbError::Kind::UniqueViolation);
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from %1").arg(r.table)),
                  QString::number(std::string_view(r.table) == "acount" ? 5 : 1));
    }
    // Employees and items of an older file without a code may stay many.
    EXPECT_EQ(insert("insert into damdang (da_name) values ('a')"), db::DbError::Kind::Other);
    EXPECT_EQ(insert("insert into damdang (da_name) values ('b')"), db::DbError::Kind::Other);
}

TEST_F(CodeKeysTest, TheStepOnAFileWithDuplicatesKeysTheRestAndNamesThem) {
    // An older file: no keys, customers and books holding codes twice, products unique.
    QStringList drop;
    for (const codekeys::Key& k : codekeys::keys())
        drop << QStringLiteral("drop index %1").arg(QLatin1String(k.index));
    exec(drop);
    for (const codekeys::Key& k : codekeys::keys()) EXPECT_FALSE(keyed(k.table)) << k.table;
    QStringList rows;
    for (const char* code : {"B", "A", "A", "C", "B", "B"})
        rows << QStringLiteral(
                    "insert into customer (cu_code, cu_name, cu_gubun, cu_class, cu_won, "
                    "cu_nowwon, cu_inout) values ('%1', 'n', 'O', 'A', 0, 0, 'I')")
                    .arg(QLatin1String(code));
    for (const char* code : {"현금", "현금", "통장"})
        rows << QStringLiteral(
                    "insert into books (bo_code, bo_name, bo_type, bo_bgbalance, bo_prbalance) "
                    "values ('%1', 'n', '1', 0, 0)")
                    .arg(QString::fromUtf8(code));
    for (const char* code : {"P1", "P2"})
        rows << QStringLiteral("insert into product (pr_code, pr_pummyung) values ('%1', 'n')")
                    .arg(QLatin1String(code));
    exec(rows);

    const std::vector<codekeys::Unkeyed> left = codekeys::applyKeys(*dm->Sale_Database1);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].table, "customer");
    EXPECT_EQ(left[0].codes, QStringList({"A", "B"}));
    EXPECT_EQ(left[1].table, "books");
    EXPECT_EQ(left[1].codes, QStringList({QStringLiteral("현금")}));
    for (const codekeys::Key& k : codekeys::keys())
        EXPECT_EQ(keyed(k.table),
                  std::string_view(k.table) != "customer" && std::string_view(k.table) != "books")
            << k.table;
    // Nothing was changed in the rows.
    EXPECT_EQ(scalar("select count(*) from customer"), "6");
    EXPECT_EQ(scalar("select count(*) from books"), "3");

    // Once the duplicates are mended, the step keys the table; keys already there stay.
    exec({"update customer set cu_code = cu_code || cu_no where cu_code in ('A', 'B')",
          "delete from books where bo_code = '통장'",
          "update books set bo_code = '통장' where bo_no = (select min(bo_no) from books)"});
    EXPECT_TRUE(codekeys::applyKeys(*dm->Sale_Database1).empty());
    for (const codekeys::Key& k : codekeys::keys()) EXPECT_TRUE(keyed(k.table)) << k.table;
}

}  // namespace

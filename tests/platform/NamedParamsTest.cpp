#include <gtest/gtest.h>

#include "platform/db/NamedParams.h"

using db::parseNamedParams;

TEST(NamedParams, MarkersAndTextAroundThem) {
    struct Case {
        const char* sql;
        const char* expected;
        QStringList markers;
    };
    const Case cases[] = {
        {"select * from t where a = :a", "select * from t where a = ?", {"A"}},
        {"insert into t (a,b) values (:a, :B_2)",
         "insert into t (a,b) values (?, ?)",
         {"A", "B_2"}},
        // one name used twice is bound twice
        {"where x >= :d and y <= :d", "where x >= ? and y <= ?", {"D", "D"}},
        // a colon inside a literal, a quoted identifier or a comment is not a parameter
        {"select ':a', \"b:c\" from t -- :x\nwhere t = :t",
         "select ':a', \"b:c\" from t -- :x\nwhere t = ?",
         {"T"}},
        {"select /* :no */ 1 from t where s = 'it''s :no' and u = :u",
         "select /* :no */ 1 from t where s = 'it''s :no' and u = ?",
         {"U"}},
        {"select '12:30:00' from rdb$database", "select '12:30:00' from rdb$database", {}},
        // Korean text in a literal stays as it is
        {"where cu_name = '거래처:1' and cu_no = :cu_no",
         "where cu_name = '거래처:1' and cu_no = ?",
         {"CU_NO"}},
        // a colon not followed by a name is left alone
        {"select a : b from t", "select a : b from t", {}},
    };
    for (const Case& c : cases) {
        const auto p = parseNamedParams(QString::fromUtf8(c.sql));
        EXPECT_EQ(p.sql, QString::fromUtf8(c.expected)) << c.sql;
        EXPECT_EQ(p.markers, c.markers) << c.sql;
    }
}

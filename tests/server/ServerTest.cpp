// Two copies of the program sharing one data file through a Firebird server, as on a network.
// The server is the private one that the test run starts on 127.0.0.1.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <chrono>
#include <future>

#include "TwoUsers.h"
#include "common/data/DataFile.h"
#include "common/data/dbmdl.h"
#include "common/program/UserIni.h"
#include "platform/db/PageCache.h"
#include "support/TestData.h"

namespace {

class ServerTest : public TwoUsersOnServer {
  protected:
    static int count(Tdbmdl_f& dm, const QString& who) {
        dm.Calc_Query1->setSql(QStringLiteral("select count(*) from log where log_da_code = :who"));
        dm.Calc_Query1->bind(QStringLiteral("who"), who);
        dm.Calc_Query1->open();
        return dm.Calc_Query1->field(0).asInteger();
    }

    static void insertLog(Tdbmdl_f& dm, const QString& who) {
        dm.Ins_Query1->setSql(QStringLiteral(
            "insert into log (log_date, log_time, log_da_code, log_da_name, log_gubun) "
            "values ('2026-12-12', '10:00:00', :who, '사용자', 'Login')"));
        dm.Ins_Query1->bind(QStringLiteral("who"), who);
        dm.Ins_Query1->execSql();
    }
};

TEST_F(ServerTest, EachConnectionSeesTheOthersCommittedRowsOnly) {
    if (a.Work_Transaction1->inTransaction()) a.Work_Transaction1->commit();
    a.write([&] { insertLog(a, QStringLiteral("A1")); });
    EXPECT_EQ(count(b, QStringLiteral("A1")), 1);  // b's long read transaction sees a's commit

    b.write([&] {
        insertLog(b, QStringLiteral("B1"));
        EXPECT_EQ(count(a, QStringLiteral("B1")), 0);  // not yet committed
    });
    EXPECT_EQ(count(a, QStringLiteral("B1")), 1);
}

TEST_F(ServerTest, ReadNeverWaitsOnTheWriter) {
    a.write([&] { insertLog(a, QStringLiteral("R")); });
    // a changes the row and holds the change uncommitted: the row version is locked.
    a.write([&] {
        a.Edt_Query1->setSql(
            QStringLiteral("update log set log_da_name = '바뀐이름' where log_da_code = 'R'"));
        a.Edt_Query1->execSql();

        // b reads the same row on its read transaction; if it waited for a it would never
        // return while a stays as it is, so the read runs apart and must finish within seconds.
        auto reading = std::async(std::launch::async, [&] {
            b.Calc_Query2->setSql(
                QStringLiteral("select log_da_name from log where log_da_code = 'R'"));
            b.Calc_Query2->open();
            return b.Calc_Query2->field(0).asString();
        });
        ASSERT_EQ(reading.wait_for(std::chrono::seconds(20)), std::future_status::ready)
            << "the read transaction waited for the writer";
        EXPECT_EQ(reading.get(), QStringLiteral("사용자"));  // the last committed version
    });
    b.Calc_Query2->open();
    EXPECT_EQ(b.Calc_Query2->field(0).asString(), QStringLiteral("바뀐이름"));
}

// The cache of a file a server opens is the server's: the program's fitting is for files this
// computer opens itself.
TEST_F(ServerTest, AServerKeepsItsOwnPageCache) {
    EXPECT_EQ(a.Sale_Database1->pageBuffers, 0);
    a.Calc_Query1->setSql(QStringLiteral("select mon$page_buffers from mon$database"));
    a.Calc_Query1->open();
    EXPECT_EQ(a.Calc_Query1->field(0).asInteger(), db::kEnginePageBuffers);
}

}  // namespace

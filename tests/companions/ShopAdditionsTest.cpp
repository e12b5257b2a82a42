// A shop's own additions to its data file (a consultant's report view or procedure, a table,
// column, index or generator of its own) are named in the upgrade's first check, before any step
// runs, with what the shop can do about them; the grants the upgrade takes away are named in its
// closing message, not only in its log.

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>

#include "companions/OlderFile.h"
#include "companions/upgrade/UpgradeRun.h"
#include "platform/db/Database.h"
#include "platform/os/FileHash.h"
#include "support/TestData.h"

namespace {

void runOn(const QString& file, const QString& sql) {
    db::Database d;
    oldfile::connect(d, file);
    d.executeImmediate(sql);
    d.close();
}

class ShopAdditionsTest : public testsupport::HomeTest {
  protected:
    upgrade::RunResult runUpgrade(QStringList* stepsRun = nullptr) {
        upgrade::Target t;
        t.file = dataFile();
        t.databaseName = dataFile();
        upgrade::RunSettings s;
        s.newFile = testsupport::templateDataFile();
        s.now = QDateTime(QDate(2026, 12, 16), QTime(11, runs_++, 0));
        if (stepsRun) s.beforeStep = [stepsRun](const QString& step) { *stepsRun << step; };
        return upgrade::UpgradeRun(t, s).run();
    }

  private:
    int runs_ = 0;
};

// Each addition is named before any step runs (the copy alone is made), the message says what
// the shop can do, and the file is as it was.
TEST_F(ShopAdditionsTest, EachAdditionIsNamedBeforeAnyStepWithWhatTheShopCanDo) {
    const struct {
        const char* sql;
        const char* named;
    } additions[] = {
        {"create view qv_sales as select cu_no, cu_name from customer", "뷰 QV_SALES"},
        {"create procedure qv_report returns (n integer) as begin n = 1; suspend; end",
         "프로시저 QV_REPORT"},
        {"create sequence qv_ticket", "발생기 QV_TICKET"},
        {"create table qv_notes (n integer)", "테이블 QV_NOTES"},
        {"alter table customer add qv_grade char(1)", "열 CUSTOMER.QV_GRADE"},
        {"create index qv_customer_nick on customer (cu_nick)", "색인 QV_CUSTOMER_NICK"},
    };
    for (const auto& a : additions) {
        SCOPED_TRACE(a.sql);
        oldfile::make(dataFile());
        runOn(dataFile(), QString::fromUtf8(a.sql));
        const QByteArray before = os::fileSha256(dataFile());
        QStringList stepsRun;
        const upgrade::RunResult r = runUpgrade(&stepsRun);
        EXPECT_EQ(r.outcome, upgrade::RunResult::Outcome::NotStarted);
        EXPECT_EQ(stepsRun, QStringList{QStringLiteral("copy")});
        EXPECT_TRUE(r.message.contains(QString::fromUtf8(a.named))) << r.message.toStdString();
        EXPECT_TRUE(r.message.contains(QStringLiteral("업그레이드하지 않았습니다")))
            << r.message.toStdString();
        // What to do: keep the definition, take out what the data needs, remove it, try again.
        EXPECT_TRUE(r.message.contains(QStringLiteral("정의를 받아 두고")))
            << r.message.toStdString();
        EXPECT_TRUE(r.message.contains(QStringLiteral("다시 시도하십시오")))
            << r.message.toStdString();
        EXPECT_EQ(os::fileSha256(dataFile()), before);
    }
}

// A grant to PUBLIC the file brings is taken away and named in the closing message, for an
// older file upgraded and for a file already at 7.0 given a step it lacked.
TEST_F(ShopAdditionsTest, TheClosingMessageNamesTheGrantsTakenAway) {
    const struct {
        const char* what;
        std::function<void(const QString&)> make;
    } files[] = {
        {"an older file", [](const QString& path) { oldfile::make(path); }},
        {"a 7.0 file without the save marks' key",
         [](const QString& path) {
             QDir().mkpath(path.section(u'/', 0, -2));
             QFile::remove(path);
             QFile::copy(testsupport::templateDataFile(), path);
             QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
             runOn(path, QStringLiteral("drop index save_mark_by_key"));
             runOn(path, QStringLiteral("alter table save_mark drop sm_key"));
         }},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.what);
        f.make(dataFile());
        runOn(dataFile(), QStringLiteral("grant select on customer to public"));
        const upgrade::RunResult r = runUpgrade();
        ASSERT_TRUE(r.ok()) << r.message.toStdString() << r.details.toStdString();
        EXPECT_TRUE(r.message.contains(QStringLiteral("권한 CUSTOMER → PUBLIC")))
            << r.message.toStdString();
    }
}

}  // namespace

// The whole upgrade on real files: an older file with rows of every kind the migration touches
// ends with the objects of a new file from the same scripts, the rows the migration makes, every
// present value at its rule and the index statistics gathered; any failure leaves the file as it
// was; a file already at 7.0 is told so and made whole.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "common/data/DataAccount.h"
#include "companions/OlderFile.h"
#include "companions/upgrade/SchemaSteps.h"
#include "companions/upgrade/UpgradeRun.h"
#include "companions/upgrade/WorkingCopy.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/os/FileHash.h"
#include "platform/text/CodePage.h"
#include "support/TestData.h"

namespace {

using Outcome = upgrade::RunResult::Outcome;

class Recorder : public upgrade::RunProgress {
  public:
    void overall(int done, int max) override { overalls << qMakePair(done, max); }
    void stepStarted(const QString& label) override { labels << label; }
    QList<QPair<int, int>> overalls;
    QStringList labels;
};

class UpgradeRunTest : public testsupport::HomeTest {
  protected:
    void SetUp() override {
        HomeTest::SetUp();
        oldfile::make(dataFile());
        backup = home() + QStringLiteral("/backup");
    }
    upgrade::RunResult runUpgrade(std::function<void(const QString&)> beforeStep = {},
                                  Recorder* progress = nullptr) {
        upgrade::Target t;
        t.file = dataFile();
        t.databaseName = dataFile();
        upgrade::RunSettings s;
        s.newFile = testsupport::templateDataFile();
        s.now = QDateTime(QDate(2026, 12, 13), QTime(10, 0, ++second_));
        s.beforeStep = std::move(beforeStep);
        return upgrade::UpgradeRun(t, s, progress).run();
    }
    QStringList rowsOf(const QString& path, const QString& sql) {
        db::Database d;
        oldfile::connect(d, path);
        const QStringList out = testsupport::allRows(&d, sql);
        d.close();
        return out;
    }
    QStringList rows(const QString& sql) { return rowsOf(dataFile(), sql); }
    QStringList fileList(const QString& folder) const {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QString backup;
    int second_ = 0;
};

// The catalog of a file, kind by kind, each object one text: what a new file and an upgraded
// one must hold alike.
const struct {
    const char* kind;
    const char* sql;
} kCatalog[] = {
    {"relations",
     "select trim(rdb$relation_name) || ' ' || iif(rdb$view_blr is null, 'T', 'V') from "
     "rdb$relations where coalesce(rdb$system_flag, 0) = 0 order by 1"},
    {"fields",
     "select trim(rf.rdb$relation_name) || '.' || trim(rf.rdb$field_name) || ' ' || "
     "iif(rf.rdb$field_source starting with 'RDB$', '-', trim(rf.rdb$field_source)) || ' ' || "
     "f.rdb$field_type || ' ' || coalesce(f.rdb$character_length, f.rdb$field_length) || ' ' || "
     "coalesce(f.rdb$field_scale, 0) || ' ' || coalesce(rf.rdb$null_flag, 0) || "
     "coalesce(f.rdb$null_flag, 0) from rdb$relation_fields rf join rdb$fields f on "
     "f.rdb$field_name = rf.rdb$field_source where coalesce(rf.rdb$system_flag, 0) = 0 order by "
     "1"},
    {"indexes",
     "select trim(i.rdb$index_name) || ' ' || trim(i.rdb$relation_name) || ' ' || "
     "coalesce(i.rdb$unique_flag, 0) || coalesce(i.rdb$index_type, 0) || "
     "coalesce(i.rdb$index_inactive, 0) || ' ' || (select list(trim(s.rdb$field_name)) from "
     "rdb$index_segments s where s.rdb$index_name = i.rdb$index_name) from rdb$indices i where "
     "coalesce(i.rdb$system_flag, 0) = 0 order by 1"},
    {"triggers",
     "select trim(rdb$trigger_name) || ' ' || coalesce(trim(rdb$relation_name), '') || ' ' || "
     "rdb$trigger_type || ' ' || rdb$trigger_sequence || ' ' || coalesce(rdb$trigger_inactive, "
     "0) || ' ' || cast(rdb$trigger_source as varchar(8000)) from rdb$triggers where "
     "coalesce(rdb$system_flag, 0) = 0 order by 1"},
    {"generators",
     "select trim(rdb$generator_name) from rdb$generators where coalesce(rdb$system_flag, 0) = 0 "
     "order by 1"},
    {"functions",
     "select trim(rdb$function_name) || ' ' || cast(rdb$function_source as varchar(8000)) from "
     "rdb$functions where coalesce(rdb$system_flag, 0) = 0 order by 1"},
    {"procedures",
     "select trim(rdb$procedure_name) || ' ' || cast(rdb$procedure_source as varchar(8000)) "
     "from rdb$procedures where coalesce(rdb$system_flag, 0) = 0 order by 1"},
    {"views",
     "select trim(rdb$relation_name) || ' ' || cast(rdb$view_source as varchar(8000)) from "
     "rdb$relations where rdb$view_blr is not null and coalesce(rdb$system_flag, 0) = 0 order by "
     "1"},
    // What the file's procedures may do beyond the caller (the end of a lost save's attachment).
    {"rights of procedures",
     "select distinct trim(rdb$user) || ' ' || trim(rdb$privilege) || ' ' || "
     "trim(rdb$relation_name) from rdb$user_privileges where rdb$user_type = 5 order by 1"},
};

TEST_F(UpgradeRunTest, AnOlderFileEndsWithTheObjectsOfANewFileAndTheMigratedRows) {
    const QByteArray original = os::fileSha256(dataFile());
    Recorder progress;
    const upgrade::RunResult r = runUpgrade({}, &progress);
    ASSERT_EQ(r.outcome, Outcome::Upgraded) << r.message.toStdString() << r.details.toStdString();
    EXPECT_TRUE(r.message.startsWith(QString::fromUtf8(upgrade::kCompletedText)));
    // The upper gauge runs from the copy to the replacement without a step back.
    ASSERT_FALSE(progress.overalls.isEmpty());
    EXPECT_EQ(progress.overalls.last().first, progress.overalls.last().second);
    for (int i = 1; i < progress.overalls.size(); ++i)
        EXPECT_GE(progress.overalls[i].first, progress.overalls[i - 1].first);

    // The original is kept whole as the first backup; no copy is left beside the file.
    EXPECT_EQ(r.keptAs, backup + QStringLiteral("/BackupVer6.bak"));
    EXPECT_EQ(os::fileSha256(r.keptAs), original);
    EXPECT_EQ(fileList(home() + QStringLiteral("/data")),
              QStringList{QStringLiteral("quorvan_data.idb")});
    EXPECT_TRUE(QFile::exists(home() + QStringLiteral("/upgrade.log")));

    // Rebuilt with its pages through the system's cache, it keeps writing them through itself.
    EXPECT_EQ(rows("select mon$forced_writes from mon$database"), QStringList{"1"});

    // A new file's catalog, and the upgraded file's.
    const QString fresh = home() + QStringLiteral("/new.idb");
    ASSERT_TRUE(QFile::copy(testsupport::templateDataFile(), fresh));
    QFile::setPermissions(fresh, QFile::ReadOwner | QFile::WriteOwner);
    for (const auto& c : kCatalog) {
        QStringList upgraded = rows(QString::fromUtf8(c.sql));
        QStringList made = rowsOf(fresh, QString::fromUtf8(c.sql));
        upgraded.sort();
        made.sort();
        EXPECT_EQ(upgraded, made) << c.kind;
    }

    // Copies of today's codes and names on the slips.
    EXPECT_EQ(rows("select ch_no, ch_cucode, ch_cunick, ch_dacode, ch_daname from maechul order "
                   "by ch_no"),
              (QStringList{"1|C001|가나상사(주)|E01|김철수2", "2|C002|다라상회|E02|이영희"}));
    EXPECT_EQ(
        rows("select cs_no, cs_cucode, cs_cunick, cs_dacode, cs_daname, cs_myung, cs_tax "
             "from maechul_sum order by cs_no"),
        (QStringList{"1|C001|가나상사(주)|E01|김철수2|N|N", "2|C002|다라상회|E02|이영희|N|N"}));
    EXPECT_EQ(rows("select su_cucode, su_cunick, su_dacode, su_daname from sugum where su_no in "
                   "(1, 2) order by su_no"),
              (QStringList{"C001|가나상사(주)|E01|김철수2", "C002|다라상회|E02|이영희"}));
    EXPECT_EQ(rows("select pe_pr_code, pe_pr_pummyung, pe_pr_gukuk, pe_pr_danwi from "
                   "product_edit"),
              QStringList{"P001|볼펜|0.7mm|자루"});
    EXPECT_EQ(rows("select pr_no, pr_baseprice from product order by pr_no"),
              (QStringList{"1|500", "2|1200"}));
    EXPECT_EQ(rows("select cu_no, cu_bo_no from customer order by cu_no"),
              (QStringList{"1|0", "2|0"}));
    EXPECT_EQ(rows("select da_belong, da_permission from damdang"), (QStringList{"H|Y", "H|Y"}));
    EXPECT_EQ(rows("select te_money, te_moneycheck, te_bill, te_uncollect, te_method from tex"),
              QStringList{"0|0|0|0|P"});
    EXPECT_EQ(rows("select bi_money, bi_moneycheck, bi_bill, bi_uncollect, bi_method from bil"),
              QStringList{"0|0|0|0|P"});

    // Items and groups numbered by their codes; the item generator past the largest number.
    EXPECT_EQ(rows("select ac_no, ac_code, ac_ag_no from acount order by ac_no"),
              (QStringList{"1|0001|1", "3|0003|2", "12|0012|1"}));
    EXPECT_EQ(rows("select ag_no, ag_code from acguejung order by ag_no"),
              (QStringList{"1|0001", "2|0002"}));
    EXPECT_EQ(rows("select gen_id(ge_acount, 0) from rdb$database"), QStringList{"12"});

    // The books, each balance its opening balance and its settlements; the long bank name cut
    // to 30 bytes of the code page.
    const QString longName =
        text::ansiCut(QStringLiteral("우리은행테헤란로중앙지점1002-345-678901"), 30);
    EXPECT_EQ(text::ansiLength(longName), 30);
    EXPECT_EQ(rows("select bo_code, bo_name, bo_type, bo_bgbalance, bo_prbalance from books "
                   "order by bo_no"),
              (QStringList{"a001|현금출납부|1|0|39100", "b01|국민은행123-45|2|100000|113000",
                           "b02|" + longName + "|2|0|0", "d001|받을어음|5|0|4100",
                           "d002|지불어음|6|0|-3000", "c01|삼성카드|3|0|2000",
                           "c02|현대카드|3|0|-1500", "b9b9|통장(알수없음)|2|0|5000",
                           "c9c9|카드매출(알수없음)|3|0|700", "c7c7|신용카드(알수없음)|4|0|-300"}));
    // Each settlement on its book; the discount with a bank means on none.
    EXPECT_EQ(
        rows(
            "select s.su_no, b.bo_code, s.su_bocode, iif(s.su_boname = b.bo_name, 1, 0) from sugum "
            "s left join books b on b.bo_no = s.su_bo_no order by s.su_no"),
        (QStringList{"1|a001|a001|1", "2|b01|b01|1", "3|b01|b01|1", "4|b9b9|b9b9|1", "5|||0",
                     "6|d001|d001|1", "7|d002|d002|1", "8|c01|c01|1", "9|c02|c02|1",
                     "10|c9c9|c9c9|1", "11|c7c7|c7c7|1", "12|a001|a001|1", "13|b02|b02|1",
                     "14|a001|a001|1", "15|b01|b01|1", "16|b02|b02|1", "17|a001|a001|1",
                     "18|b02|b02|1", "19|d001|d001|1"}));
    // Income and expense rows keyed by themselves; transfers paired with each other's book.
    EXPECT_EQ(rows("select su_no, su_skey from sugum where su_gbcode_first in ('I', 'J') order by "
                   "su_no"),
              (QStringList{"12|12", "13|13"}));
    EXPECT_EQ(
        rows("select s.su_no, coalesce(s.su_lbocode, '-'), coalesce(s.su_lbotype, '-') "
             "from sugum s where su_gbcode_first in ('K', 'L') order by su_no"),
        (QStringList{"14|b01|2", "15|a001|1", "16|b02|2", "17|b02|2", "18|a001|1", "19|-|-"}));

    // Present values at their rules; the cash-book entry key past every key given.
    EXPECT_EQ(rows("select cu_no, cu_nowwon from customer order by cu_no"),
              (QStringList{"1|12000", "2|-6000"}));
    EXPECT_EQ(rows("select pr_no, pr_nowsu from product order by pr_no"),
              (QStringList{"1|13", "2|5"}));
    EXPECT_EQ(rows("select iif(gen_id(ge_sugum_skey, 0) >= 700, 1, 0) from rdb$database"),
              QStringList{"1"});
    // The month sums were filled, and every index on rows has its statistics.
    EXPECT_NE(rows("select count(*) from book_month"), QStringList{"0"});
    // Filled in parts side by side, they are the sums a whole refill makes.
    const char* const sumTables[] = {
        "select cm_cu_no, cm_month, cm_kind, cm_won from customer_month order by 1, 2, 3",
        "select pm_pr_no, pm_month, pm_kind, pm_pr_code, pm_pummyung, pm_gukuk, pm_danwi, pm_qty, "
        "pm_gum, pm_vat, pm_won from product_month order by 1, 2, 3, 4, 5, 6, 7",
        "select bm_bo_no, bm_month, bm_kind, bm_won from book_month order by 1, 2, 3"};
    QList<QStringList> filled;
    for (const char* sql : sumTables) filled << rows(QString::fromLatin1(sql));
    {
        db::Database d;
        oldfile::connect(d, dataFile());
        d.executeImmediate(QStringLiteral("execute procedure refill_month_sums"));
        d.close();
    }
    for (int i = 0; i < filled.size(); ++i)
        EXPECT_EQ(rows(QString::fromLatin1(sumTables[i])), filled[i]) << sumTables[i];
    EXPECT_EQ(rows("select count(*) from rdb$indices i join rdb$relations r on "
                   "r.rdb$relation_name = i.rdb$relation_name where coalesce(i.rdb$system_flag, "
                   "0) = 0 and i.rdb$relation_name in ('SUGUM', 'MAECHUL', 'CUSTOMER') and "
                   "coalesce(i.rdb$statistics, 0) = 0"),
              QStringList{"0"});
}

// The slips get today's code and name of their customer and employee and the new columns'
// defaults together, and each of the three steps keeps its own line and count in the log: a
// slip whose customer or employee is gone gets no copy of that one.
TEST_F(UpgradeRunTest, TheSlipCopiesAndDefaultsKeepEachStepsCountAndLeaveCopiesOfAMasterGone) {
    {
        db::Database d;
        oldfile::connect(d, dataFile());
        for (const char* sql :
             {"insert into maechul_sum (cs_no, cs_date, cs_cu_no, cs_da_no, cs_salesum, "
              "cs_gbcode_first) values (0, '2025-02-03', null, 1, 0, 'A')",
              "insert into maechul (ch_no, ch_date, ch_cu_no, ch_da_no, ch_pr_no, ch_salesu, "
              "ch_saledan, ch_salesum, ch_gbcode_first, ch_dno) values (0, '2025-02-03', 2, 99, "
              "1, 0, 0, 0, 'A', 3)",
              "insert into sugum (su_no, su_date, su_cu_no, su_da_no, su_won, su_gbcode_first, "
              "su_gbcode_last, su_gmcode) values (0, '2025-03-12', 99, 99, 0, 'G', '1', 0)"})
            d.executeImmediate(QString::fromUtf8(sql));
        d.close();
    }
    Recorder progress;
    const upgrade::RunResult r = runUpgrade({}, &progress);
    ASSERT_EQ(r.outcome, Outcome::Upgraded) << r.message.toStdString() << r.details.toStdString();
    EXPECT_EQ(rows("select cs_no, cs_cucode, cs_cunick, cs_dacode, cs_daname, cs_myung, cs_tax "
                   "from maechul_sum where cs_no = 3"),
              QStringList{"3|||E01|김철수2|N|N"});
    EXPECT_EQ(rows("select ch_no, ch_cucode, ch_cunick, ch_dacode, ch_daname from maechul where "
                   "ch_no = 3"),
              QStringList{"3|C002|다라상회||"});
    EXPECT_EQ(rows("select su_cucode, su_cunick, su_dacode, su_daname from sugum where su_no = "
                   "20"),
              QStringList{"|||"});
    // The rows each step changed: the defaults of two customers, an invoice of each kind, three
    // headers and two employees; the customer's copies on three lines, two headers and eleven
    // money rows; the employee's on two lines, three headers and three money rows.
    const auto logged = [&](const char* step) {
        for (const QString& line : r.log)
            if (line.contains(QLatin1String(step))) return line.section(QStringLiteral(": "), -1);
        return QString();
    };
    EXPECT_EQ(logged("FillNewColumnDefaults"), QStringLiteral("9행"));
    EXPECT_EQ(logged("CopyCustomerIntoSlips"), QStringLiteral("16행"));
    EXPECT_EQ(logged("CopyEmployeeIntoSlips"), QStringLiteral("8행"));
    for (const char* label :
         {"새 항목의 기본값", "거래처 코드와 상호 복사", "담당자 코드와 이름 복사"})
        EXPECT_TRUE(progress.labels.join(u'\n').contains(QString::fromUtf8(label))) << label;
}

TEST_F(UpgradeRunTest, AFailureInAnyBlockLeavesTheFileByteForByteAndARerunSucceeds) {
    const QByteArray original = os::fileSha256(dataFile());
    const QStringList names = upgrade::UpgradeRun::stepNames();
    // One step of each block, the later steps and the finishing ones.
    const char* failing[] = {"schema70",
                             "RenameItemColumns",
                             "ChangeCodeTypes",
                             "CreateCardBooks",
                             "SetTransferKeys",
                             "LinkSettlementsToBooks",
                             "LinkTransferCounterBooks",
                             "09-books.sql",
                             "17-code-keys.sql",
                             "statistics",
                             "check",
                             "replace"};
    for (const char* step : failing) {
        ASSERT_TRUE(names.contains(QLatin1String(step))) << step;
        const upgrade::RunResult r = runUpgrade([&](const QString& name) {
            if (name == QLatin1String(step))
                throw db::DbError(QStringLiteral("lock time-out on wait transaction"),
                                  std::vector<long>{335544345L});
        });
        EXPECT_EQ(r.outcome, Outcome::Failed) << step;
        EXPECT_TRUE(r.message.contains(QStringLiteral("업그레이드 전 그대로"))) << step;
        EXPECT_FALSE(r.message.contains(QStringLiteral("lock time-out"))) << step;
        EXPECT_TRUE(r.details.contains(QStringLiteral("lock time-out"))) << step;
        EXPECT_EQ(os::fileSha256(dataFile()), original) << step;
        EXPECT_EQ(fileList(home() + QStringLiteral("/data")),
                  QStringList{QStringLiteral("quorvan_data.idb")})
            << step;
        EXPECT_FALSE(QFile::exists(backup + QStringLiteral("/BackupVer6.bak"))) << step;
    }
    const upgrade::RunResult r = runUpgrade();
    EXPECT_EQ(r.outcome, Outcome::Upgraded) << r.message.toStdString() << r.details.toStdString();
}

TEST_F(UpgradeRunTest, ItemCodesThatCannotBecomeNumbersOrCollideAreNamedAndNothingChanges) {
    const struct {
        const char* statement;
        const char* named;
    } cases[] = {
        {"insert into acount (ac_gmcode, ac_brcode) values ('0001', '1')", "1, 0001"},
        {"insert into acount (ac_gmcode, ac_brcode) values ('A7', '1')", "'A7'"},
        {"insert into acguejung (ag_code) values ('00002')", "2, 00002"},
    };
    for (const auto& c : cases) {
        oldfile::make(dataFile());
        {
            db::Database d;
            oldfile::connect(d, dataFile());
            d.executeImmediate(QString::fromUtf8(c.statement));
            d.close();
        }
        const QByteArray before = os::fileSha256(dataFile());
        const upgrade::RunResult r = runUpgrade();
        EXPECT_EQ(r.outcome, Outcome::Failed) << c.statement;
        EXPECT_TRUE(r.message.contains(QString::fromUtf8(c.named)) ||
                    r.message.contains(QString::fromUtf8(c.named).section(u',', 1).trimmed() +
                                       QStringLiteral(", ") +
                                       QString::fromUtf8(c.named).section(u',', 0, 0)))
            << r.message.toStdString();
        EXPECT_EQ(os::fileSha256(dataFile()), before) << c.statement;
    }
}

// A genuine older file may hold income and expense rows whose item was deleted long ago: they
// come over with their numbers, and the closing message and the log count them, the rows whose
// item is there (by its code, which the numbering keeps), the transfers and the settlements
// not among them.
TEST_F(UpgradeRunTest, IncomeAndExpenseRowsWhoseItemIsGoneAreCountedAndTold) {
    {
        db::Database d;
        oldfile::connect(d, dataFile());
        for (const char* sql :
             {"insert into sugum (su_no, su_date, su_won, su_gbcode_first, su_gbcode_last, "
              "su_gmcode) values (0, '2025-03-12', 300, 'I', '1', 7)",
              "insert into sugum (su_no, su_date, su_won, su_gbcode_first, su_gbcode_last, "
              "su_gmcode) values (0, '2025-03-12', 400, 'J', '1', 99)",
              "insert into sugum (su_no, su_date, su_won, su_gbcode_first, su_gbcode_last, "
              "su_gmcode) values (0, '2025-03-13', 500, 'J', '1', 3)"})
            d.executeImmediate(QString::fromUtf8(sql));
        d.close();
    }
    const upgrade::RunResult r = runUpgrade();
    ASSERT_EQ(r.outcome, Outcome::Upgraded) << r.message.toStdString() << r.details.toStdString();
    EXPECT_TRUE(
        r.message.contains(QStringLiteral("수입·지출 2건은 그 항목(계정과목)이 데이터 파일에 "
                                          "없어 항목 없이 옮겨졌습니다")))
        << r.message.toStdString();
    EXPECT_TRUE(r.log.contains(QStringLiteral("항목을 찾을 수 없는 수입·지출: 2행")))
        << r.log.join(u'\n').toStdString();
    // The rows keep their item numbers; the one whose item is there reads its name.
    EXPECT_EQ(rows("select s.su_gmcode, coalesce(a.ac_gwamok, '-') from sugum s left join "
                   "acount a on a.ac_no = s.su_gmcode where s.su_gbcode_first in ('I', 'J') "
                   "order by s.su_no"),
              (QStringList{"1|식대", "12|교통비", "7|-", "99|-", "3|임대료"}));

    // A file whose every row finds its item is told nothing of it.
    oldfile::make(dataFile());
    QDir(backup).removeRecursively();
    const upgrade::RunResult whole = runUpgrade();
    ASSERT_EQ(whole.outcome, Outcome::Upgraded) << whole.message.toStdString();
    EXPECT_FALSE(whole.message.contains(QStringLiteral("항목 없이")))
        << whole.message.toStdString();
    EXPECT_TRUE(whole.log.contains(QStringLiteral("항목을 찾을 수 없는 수입·지출: 0행")))
        << whole.log.join(u'\n').toStdString();
}

// A second run on the upgraded file lacks nothing: it is told so and stops, and nothing is copied
// into the backup folder, left beside the file or put in its place.
TEST_F(UpgradeRunTest, TheFirstBackupIsNeverWrittenOverAndAnUpgradedFileIsToldAndLeftAlone) {
    QDir().mkpath(backup);
    writeFile(QStringLiteral("backup/BackupVer6.bak"), "the first one");
    upgrade::RunResult r = runUpgrade();
    ASSERT_EQ(r.outcome, Outcome::Upgraded) << r.message.toStdString() << r.details.toStdString();
    EXPECT_EQ(readFile(QStringLiteral("backup/BackupVer6.bak")), QByteArray("the first one"));
    EXPECT_TRUE(r.keptAs.startsWith(backup + QStringLiteral("/BackupVer6-2026")));

    const QStringList books = rows("select bo_code, bo_prbalance from books order by bo_no");
    const QStringList kept = QDir(backup).entryList(QDir::Files | QDir::Hidden);
    const QStringList data =
        QDir(home() + QStringLiteral("/data")).entryList(QDir::Files | QDir::Hidden);
    const QByteArray file = os::fileSha256(dataFile());
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        r = runUpgrade();
        EXPECT_EQ(r.outcome, Outcome::AlreadyUpgraded)
            << r.message.toStdString() << r.details.toStdString();
        EXPECT_EQ(r.message, QString::fromUtf8(upgrade::kAlreadyUpgradedText));
        EXPECT_TRUE(r.added.isEmpty());
        EXPECT_TRUE(r.keptAs.isEmpty());
        EXPECT_EQ(os::fileSha256(dataFile()), file);
        EXPECT_EQ(QDir(backup).entryList(QDir::Files | QDir::Hidden), kept);
        EXPECT_EQ(QDir(home() + QStringLiteral("/data")).entryList(QDir::Files | QDir::Hidden),
                  data);
    }
    // Nothing migrated twice.
    EXPECT_EQ(rows("select bo_code, bo_prbalance from books order by bo_no"), books);
    EXPECT_EQ(readFile(QStringLiteral("backup/BackupVer6.bak")), QByteArray("the first one"));
}

// Each run's part of upgrade.log is its heading, its counts and its closing message once: a file
// that lacks nothing, and a location that is refused before anything is opened.
TEST_F(UpgradeRunTest, EachRunClosesItsPartOfTheLogOnce) {
    ASSERT_TRUE(QFile::remove(dataFile()));
    ASSERT_TRUE(QFile::copy(testsupport::templateDataFile(), dataFile()));
    QFile::setPermissions(dataFile(), QFile::ReadOwner | QFile::WriteOwner);
    const upgrade::RunResult told = runUpgrade();
    ASSERT_EQ(told.outcome, Outcome::AlreadyUpgraded) << told.message.toStdString();

    upgrade::Target elsewhere;
    elsewhere.message = QStringLiteral("데이터 파일이 다른 컴퓨터(OFFICE)에 있습니다.");
    upgrade::RunSettings settings;
    settings.now = QDateTime(QDate(2026, 12, 13), QTime(11, 0));
    const upgrade::RunResult refused = upgrade::UpgradeRun(elsewhere, settings).run();

    const QStringList runs = QString::fromUtf8(readFile(QStringLiteral("upgrade.log")))
                                 .split(QStringLiteral("---- "), Qt::SkipEmptyParts);
    ASSERT_EQ(runs.size(), 2);
    const QString closing[] = {told.message, refused.message};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(runs[i].toStdString());
        const QStringList lines = runs[i].split(u'\n', Qt::SkipEmptyParts);
        EXPECT_EQ(lines.count(closing[i]), 1);
        EXPECT_EQ(lines.last(), closing[i]);
    }
}

TEST_F(UpgradeRunTest, ASevenPointZeroFileMadeBeforeTheLaterStepsGetsThemAndCanKeepItsCashBook) {
    // A 7.0 file of an earlier build: the older schema, the 7.0 lists, the balances and a new
    // file's rows, without the later steps.
    QFile::remove(dataFile());
    {
        const dataaccount::Account account = dataaccount::accountFor(dataFile());
        db::Database::create(dataFile(), account.user, account.password);
        db::Database d;
        oldfile::connect(d, dataFile());
        const QList<upgrade::SchemaStep> steps = upgrade::schemaSteps();
        for (const char* name : {upgrade::kOlderSchema, upgrade::kSchema70, upgrade::kSchema70Items,
                                 upgrade::kBalances, upgrade::kNewFileRows})
            upgrade::runStep(d, *upgrade::findStep(steps, QLatin1String(name)));
        d.close();
    }
    EXPECT_EQ(rows("select count(*) from rdb$generators where rdb$generator_name = "
                   "'GE_SUGUM_SKEY'"),
              QStringList{"0"});
    db::Database before;
    oldfile::connect(before, dataFile());
    QStringList lacking;
    for (const upgrade::SchemaStep& s :
         upgrade::lackingSteps(before, upgrade::stepsAfterMigration(upgrade::schemaSteps())))
        lacking << s.name;
    before.close();
    ASSERT_TRUE(lacking.contains(QStringLiteral("18-password-digest.sql")));
    upgrade::RunResult r = runUpgrade();
    ASSERT_EQ(r.outcome, Outcome::MadeWhole) << r.message.toStdString() << r.details.toStdString();
    // Told which steps it got, each once.
    EXPECT_EQ(r.added, lacking);
    for (const QString& step : lacking) EXPECT_TRUE(r.message.contains(step)) << step.toStdString();
    EXPECT_EQ(rows("select count(*) from rdb$generators where rdb$generator_name = "
                   "'GE_SUGUM_SKEY'"),
              QStringList{"1"});
    EXPECT_EQ(rows("select count(*) from rdb$relations where rdb$relation_name = "
                   "'CUSTOMER_MONTH'"),
              QStringList{"1"});
    // The first backup's name is for a file of the older program only.
    EXPECT_TRUE(r.keptAs.startsWith(backup + QStringLiteral("/BackupVer6-2026")))
        << r.keptAs.toStdString();
    EXPECT_FALSE(QFile::exists(backup + QStringLiteral("/BackupVer6.bak")));
    {
        db::Database d;
        oldfile::connect(d, dataFile());
        EXPECT_EQ(
            upgrade::lackingSteps(d, upgrade::stepsAfterMigration(upgrade::schemaSteps())).size(),
            0);
    }
    // Run again, it has nothing left to add.
    const QStringList kept = QDir(backup).entryList(QDir::Files);
    r = runUpgrade();
    EXPECT_EQ(r.outcome, Outcome::AlreadyUpgraded) << r.message.toStdString();
    EXPECT_EQ(QDir(backup).entryList(QDir::Files), kept);
}

TEST_F(UpgradeRunTest, AnotherUserAttachedOrAFileThatIsNoDatabaseIsRefusedWithNothingChanged) {
    db::Database other;
    oldfile::connect(other, dataFile());
    upgrade::RunResult r = runUpgrade();
    other.close();
    EXPECT_EQ(r.outcome, Outcome::NotStarted);
    EXPECT_TRUE(r.message.contains(QStringLiteral("다른 사용자"))) << r.message.toStdString();
    EXPECT_EQ(rows("select count(*) from rdb$relations where rdb$relation_name = 'BOOKS'"),
              QStringList{"0"});

    writeFile(QStringLiteral("data/quorvan_data.idb"), QByteArray(16384, 'x'));
    r = runUpgrade();
    EXPECT_EQ(r.outcome, Outcome::NotStarted);
    EXPECT_TRUE(r.message.contains(QStringLiteral("데이터 파일이 아닙니다")))
        << r.message.toStdString();
    EXPECT_EQ(readFile(QStringLiteral("data/quorvan_data.idb")), QByteArray(16384, 'x'));
    EXPECT_FALSE(QFile::exists(backup + QStringLiteral("/BackupVer6.bak")));
}

}  // namespace

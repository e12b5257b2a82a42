// The upgrade of a file whose save marks kept two keys, by number and by the key a save draws:
// the key by number, which no look-up reads and every save's commit wrote, goes, and a save on
// the upgraded file is looked up by its own key as before, marks left before the upgrade too.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>

#include "common/data/SaveMark.h"
#include "companions/OlderFile.h"
#include "companions/StockTools.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "support/TestData.h"

namespace {

using Outcome = upgrade::RunResult::Outcome;

constexpr char kMarksStep[] = "37-save-marks.sql";
constexpr char kMarkKeyStep[] = "39-save-mark-key.sql";
constexpr char kMarkNumberStep[] = "46-save-mark-number.sql";

class SaveMarkUpgradeTest : public testsupport::HomeTest {};

TEST_F(SaveMarkUpgradeTest, TheMarksKeepOnlyTheKeyASaveIsLookedUpBy) {
    const QString keys = QStringLiteral(
        "select trim(rdb$index_name), rdb$unique_flag from rdb$indices where rdb$relation_name = "
        "'SAVE_MARK' order by 1");
    const QStringList newFile = [&] {
        db::Database d;
        oldfile::connect(d, testsupport::templateDataFile());
        const QStringList out = testsupport::allRows(&d, keys);
        d.close();
        return out;
    }();
    EXPECT_EQ(newFile, QStringList{QStringLiteral("SAVE_MARK_BY_KEY|1")});

    const struct {
        const char* what;
        QStringList without;
        QStringList statements;  // on the file before the upgrade
        qint64 markedBefore;     // the key of a mark left before the upgrade, 0 for none
    } cases[] = {
        {"the last build's file, with a mark of a save",
         {kMarkNumberStep},
         {QStringLiteral("insert into save_mark (sm_key) values (4242)")},
         4242},
        // The step that makes the key by number runs, and then the one that drops it.
        {"a file made before the marks", {kMarksStep, kMarkKeyStep, kMarkNumberStep}, {}, 0},
    };
    int minute = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(dataFile());
        oldfile::makeWithoutSteps(dataFile(), c.without, c.statements);
        // Each run at a minute of its own: the backup it leaves is named after its time.
        const upgrade::RunResult r = stocktools::upgradeOf(
            dataFile(), QDateTime(QDate(2026, 12, 15), QTime(11, minute++)));
        ASSERT_EQ(r.outcome, Outcome::MadeWhole) << r.message.toStdString()
                                                 << r.details.toStdString();
        EXPECT_EQ(r.added, c.without);

        db::Database d;
        oldfile::connect(d, dataFile());
        EXPECT_EQ(testsupport::allRows(&d, keys), newFile);
        ASSERT_TRUE(data::saveMarkPossible(d));
        db::Transaction save;
        save.defaultDatabase = &d;
        save.params = db::Transaction::snapshotWriteParams();
        save.startTransaction();
        const data::SaveMark mark = data::leaveSaveMark(save);
        save.commit();
        db::Transaction look;
        look.defaultDatabase = &d;
        look.params = db::Transaction::snapshotReadParams();
        look.startTransaction();
        EXPECT_TRUE(data::saveMarkStored(look, mark.key));
        if (c.markedBefore) EXPECT_TRUE(data::saveMarkStored(look, c.markedBefore));
        EXPECT_FALSE(data::saveMarkStored(look, 4241));
        look.commit();
        d.close();
    }
}

}  // namespace

// The backup program's window driven as a clerk would: back up, list, choose, confirm, restore,
// with the refusals and the answers a hurried click gets.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "common/program/ProgramEnd.h"
#include "common/program/UserIni.h"
#include "companions/backup/backup_main.h"
#include "platform/db/Database.h"
#include "shell/datatools/BackupFolder.h"
#include "shell/datatools/BackupSet.h"
#include "support/TestData.h"

namespace {

using testsupport::DataTest;

class BackupWindowTest : public DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        userini::writeDefaults(userini::iniPath(), QStringLiteral("7.0"));
        exec({QStringLiteral("update myinfo set my_name = '백업한 상호'")});
        dm->disconnectAll();
    }
    QString sangho() {
        db::Database d;
        d.databaseName = dataFile();
        d.connect();
        return testsupport::firstRow(&d, QStringLiteral("select trim(my_name) from myinfo"))
            .value(0);
    }
    QStringList gridNames(const Tbackup_main_f& w) const {
        QStringList names;
        for (int r = 0; r < w.cxGrid1->rowCount(); ++r) names << w.cxGrid1->item(r, 0)->text();
        return names;
    }
};

TEST_F(BackupWindowTest, BackupThenRestoreThroughTheWindow) {
    Tbackup_main_f w;
    w.show();
    // The restore page first, the folders of the installation and of the data location.
    EXPECT_EQ(w.PageControl1->currentWidget(), w.TabSheet1);
    EXPECT_EQ(w.JvDirectoryEdit1->text(), home() + QStringLiteral("/backup"));
    EXPECT_EQ(w.JvDirectoryEdit2->text(), home() + QStringLiteral("/data"));
    EXPECT_EQ(w.backupFolder->folder(), home() + QStringLiteral("/backup"));
    EXPECT_EQ(w.cxGrid1->rowCount(), 0);

    // Restore with nothing listed: refused, nothing asked.
    w.btn_restore->click();
    EXPECT_EQ(recorder.last(), QStringLiteral("복원할 데이터를 목록에서 선택하십시오."));

    w.PageControl1->setCurrentWidget(w.TabSheet2);
    w.btn_backup->click();
    const QString setName = backupset::names(QDate::currentDate()).first();
    ASSERT_TRUE(QFile::exists(home() + QStringLiteral("/backup/") + setName))
        << recorder.last().toStdString();
    EXPECT_TRUE(
        recorder.last().startsWith(QStringLiteral("백업완료... 정상적으로 백업되었습니다.")))
        << recorder.last().toStdString();
    EXPECT_FALSE(w.busy());
    EXPECT_TRUE(w.btn_stop->isHidden());
    // The list of the same folder shows the new set at once.
    EXPECT_EQ(gridNames(w), QStringList{setName});

    // Typing the folder relists on every keystroke; a path half typed lists nothing.
    w.JvDirectoryEdit1->clear();
    QTest::keyClicks(w.JvDirectoryEdit1, home() + QStringLiteral("/bac"));
    EXPECT_EQ(w.cxGrid1->rowCount(), 0);
    QTest::keyClicks(w.JvDirectoryEdit1, QStringLiteral("kup"));
    EXPECT_EQ(gridNames(w), QStringList{setName});

    {
        dm->connectMain(dataFile());
        exec({QStringLiteral("update myinfo set my_name = '나중 상호'")});
        dm->disconnectAll();
    }
    w.PageControl1->setCurrentWidget(w.TabSheet1);
    w.cxGrid1->setCurrentCell(0, 0);
    // No at the question changes nothing.
    recorder.messages.clear();
    recorder.answers = {ui::Answer::No};
    w.btn_restore->click();
    ASSERT_EQ(recorder.messages.size(), 2);
    EXPECT_TRUE(recorder.messages[0].text.contains(
        QStringLiteral("선택된 복원 데이터(%1)로 변경됩니다.").arg(setName)));
    EXPECT_EQ(recorder.last(), QStringLiteral("복원이 취소 되었습니다."));
    EXPECT_EQ(sangho(), QStringLiteral("나중 상호"));

    // While the data file is in use the restore is refused and the file stays.
    dm->connectMain(dataFile());
    w.btn_restore->click();
    EXPECT_TRUE(recorder.last().startsWith(QStringLiteral("복원실패...")));
    EXPECT_TRUE(recorder.last().contains(
        QStringLiteral("다른 사용자가 데이터를 사용 중이라 복원하지 않았습니다")));
    dm->disconnectAll();
    EXPECT_EQ(sangho(), QStringLiteral("나중 상호"));

    w.btn_restore->click();
    EXPECT_TRUE(
        recorder.last().startsWith(QStringLiteral("복원완료... 정상적으로 복원 되었습니다.")))
        << recorder.last().toStdString();
    EXPECT_EQ(sangho(), QStringLiteral("백업한 상호"));
    EXPECT_EQ(QDir(home() + QStringLiteral("/data"))
                  .entryList({QStringLiteral("quorvan_data.before-restore-*.idb")})
                  .size(),
              1);
}

// A backup into a folder that cannot be made, or of a data file someone is attached to, says why
// in Korean and writes nothing.
TEST_F(BackupWindowTest, RefusedBackups) {
    writeFile(QStringLiteral("blocker"), QByteArray("a file, not a folder"));
    struct Case {
        const char* what;
        QString folder;
        bool attached;
        QString says;
    };
    const QList<Case> cases = {
        {"folder that cannot be made", home() + QStringLiteral("/blocker/sets"), false,
         home() + QStringLiteral("/blocker/sets")},
        {"data file in use", home() + QStringLiteral("/sets"), true,
         QStringLiteral("다른 사용자가 데이터를 사용 중이라 백업하지 않았습니다")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.attached) dm->connectMain(dataFile());
        Tbackup_main_f w;
        w.show();
        w.backupFolder->setFolder(c.folder);
        w.btn_backup->click();
        dm->disconnectAll();
        EXPECT_TRUE(
            recorder.last().startsWith(QStringLiteral("백업실패... 확인후 다시 시도하십시오.")))
            << recorder.last().toStdString();
        EXPECT_TRUE(recorder.last().contains(c.says)) << recorder.last().toStdString();
        EXPECT_EQ(readFile(QStringLiteral("blocker")), QByteArray("a file, not a folder"));
        EXPECT_TRUE(QDir(home() + QStringLiteral("/sets")).isEmpty());
        EXPECT_FALSE(w.busy());
        EXPECT_TRUE(w.PageControl1->isEnabled());
    }
}

// A log-out or shut-down while a backup copies: the copy stops before its next piece, the
// folder keeps no half set, and the window is free again for the program to end.
TEST_F(BackupWindowTest, TheEndTheSystemAsksForStopsTheCopy) {
    Tbackup_main_f w;
    w.show();
    w.PageControl1->setCurrentWidget(w.TabSheet2);
    programend::endOnSignal();
    w.btn_backup->click();
    testsupport::forgetProgramEnd();

    EXPECT_TRUE(recorder.last().startsWith(QStringLiteral("백업을 중지했습니다")))
        << recorder.last().toStdString();
    EXPECT_TRUE(QDir(home() + QStringLiteral("/backup"))
                    .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)
                    .isEmpty());
    EXPECT_FALSE(w.busy());
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] { loop.exit(7); });
    EXPECT_EQ(loop.exec(), 7);
}

}  // namespace

// The way out: the exit dialog with and without the backup set, the backup set's names and
// checks, the computer check, the backup dialog and the log viewer.

#include <gtest/gtest.h>

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include "common/data/SettingsRow.h"
#include "common/data/UserLog.h"
#include "common/program/ProgramEnd.h"
#include "common/program/ProgramState.h"
#include "common/program/UserIni.h"
#include "common/progress/gauge.h"
#include "platform/os/FileHash.h"
#include "shell/datatools/BackupFolder.h"
#include "shell/datatools/BackupSet.h"
#include "shell/datatools/back.h"
#include "shell/datatools/close.h"
#include "shell/datatools/log_list.h"
#include "shell/main/main.h"
#include "support/TestData.h"

namespace {

using testsupport::DataTest;
using testsupport::HomeTest;

TEST(BackupSetNames, FixedDate) {
    EXPECT_EQ(backupset::names(QDate(2026, 3, 5)),
              (QStringList{QStringLiteral("26-03-05.bak"), QStringLiteral("user.ini")}));
    EXPECT_EQ(backupset::names(QDate(2031, 12, 31)).first(), QStringLiteral("31-12-31.bak"));
}

TEST(UserLogStamp, DateAndTimeFromOneReading) {
    // Just before midnight: date and time must belong to the same instant.
    const userlog::Stamp s = userlog::stamp(QDateTime(QDate(2026, 3, 5), QTime(23, 59, 59, 999)));
    EXPECT_EQ(s.date, QStringLiteral("2026-03-05"));
    EXPECT_EQ(s.time, QStringLiteral("23:59:59"));
}

class ExitTest : public DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        userini::writeDefaults(userini::iniPath(), QStringLiteral("7.0"));
        programend::reset();
        exec({QStringLiteral(
            "insert into damdang (da_code, da_name, da_bimil, da_type, da_belong, da_permission) "
            "values ('boss', '사장', 'pw', 'A', 'H', 'Y')")});
        settingsrow::reopen(dm);
    }
    void TearDown() override {
        programend::reset();
        DataTest::TearDown();
    }
    void signedIn(Tmain_f& w) {
        w.log_da_no =
            scalar(QStringLiteral("select da_no from damdang where da_code = 'boss'")).toInt();
        w.ITEM_protocol = QStringLiteral("1");
        w.ITEM_datalocation = QString::fromLatin1(userini::kDefaultDatalocation);
    }
    int logRows(const QString& gubun) {
        return scalar(
                   QStringLiteral(
                       "select count(*) from log where log_gubun = '%1' and log_da_code = 'boss' "
                       "and log_da_name = '사장'")
                       .arg(gubun))
            .toInt();
    }
};

TEST_F(ExitTest, ExitWithAndWithoutBackup) {
    const QString folder = home() + QStringLiteral("/bak");
    settingsrow::update(dm, {{QStringLiteral("ki_backup"), folder}});
    QDir().mkpath(folder);
    struct Case {
        const char* what;
        std::function<void(Tclose_f&)> press;
        bool ended;
        int logouts;
        bool backup;
    };
    const QList<Case> cases = {
        {"종료", [](Tclose_f& c) { c.btn_notbak->click(); }, true, 1, false},
        {"Escape is 종료", [](Tclose_f& c) { c.reject(); }, true, 1, false},
        {"취소", [](Tclose_f& c) { c.btn_cnc->click(); }, false, 0, false},
        {"백업종료", [](Tclose_f& c) { c.btn_bak->click(); }, true, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!dm->Sale_Database1->connected()) {
            dm->connectMain(dataFile());
            settingsrow::reopen(dm);
        }
        exec({QStringLiteral("delete from log")});
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        programend::reset();
        recorder.messages.clear();
        Tmain_f w;
        signedIn(w);
        Tclose_f dlg(&w);
        EXPECT_FALSE(dlg.pnl_backup->isHidden());
        EXPECT_TRUE(dlg.pnl_client->isHidden());
        EXPECT_EQ(dlg.folder->folder(), folder);
        c.press(dlg);
        EXPECT_EQ(programend::endRequested(), c.ended);
        EXPECT_EQ(dm->Sale_Database1->connected(), !c.ended);
        if (!dm->Sale_Database1->connected()) dm->connectMain(dataFile());
        EXPECT_EQ(logRows(QStringLiteral("Logout")), c.logouts);
        const QStringList names = backupset::names(QDate::currentDate());
        EXPECT_EQ(QFile::exists(folder + u'/' + names[0]), c.backup);
        EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.last().toStdString();
        if (c.backup) {
            QFile a(dataFile()), b(folder + u'/' + names[0]);
            ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
            EXPECT_EQ(a.size(), b.size());
            EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/user.ini")));
            // The program is reinstalled from its packages, not from the set.
            EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                      (QStringList{names[0], QStringLiteral("user.ini")}));
        }
    }
}

TEST_F(ExitTest, EmptyBackupSettingAndOtherComputer) {
    Tmain_f w;
    signedIn(w);
    {
        Tclose_f dlg(&w);
        EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.last().toStdString();
        EXPECT_EQ(dlg.folder->folder(), backupset::defaultFolder());
    }
    recorder.messages.clear();
    {
        Tback_f dlg(&w);
        EXPECT_TRUE(recorder.messages.isEmpty());
        EXPECT_EQ(dlg.folder->folder(), backupset::defaultFolder());
    }
    w.ITEM_hostname = QStringLiteral("\\\\NOT-THIS-COMPUTER-") + backupset::computerName();
    {
        Tclose_f dlg(&w);
        EXPECT_TRUE(dlg.pnl_backup->isHidden());
        EXPECT_FALSE(dlg.pnl_client->isHidden());
        EXPECT_TRUE(dlg.btn_bak->isHidden());
        EXPECT_EQ(dlg.memo_client->toPlainText().split(u'\n'), Tclose_f::memoLines());
    }
    recorder.messages.clear();
    int dialogs = 0;
    recorder.onModal = [&](QDialog* d) {
        ++dialogs;
        d->reject();
        return 0;
    };
    Tback_f::openFromMenu(&w);
    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(recorder.last().contains(
        QStringLiteral("따라서 이 컴퓨터에서는 데이터 백업을 사용할 수 없습니다.")));
    w.ITEM_hostname = QStringLiteral("\\\\") + backupset::computerName();
    Tback_f::openFromMenu(&w);
    EXPECT_EQ(dialogs, 1);

    // A server on this computer, however its host is written, is this computer as the backup
    // program and the upgrade see it: the exit dialog offers the backup.
    for (const QString& host :
         {QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.1/3050"),
          QStringLiteral("localhost"), backupset::computerName() + QStringLiteral("/3050")}) {
        SCOPED_TRACE(host.toStdString());
        w.ITEM_hostname = host;
        Tclose_f dlg(&w);
        EXPECT_FALSE(dlg.pnl_backup->isHidden());
        EXPECT_TRUE(dlg.pnl_client->isHidden());
        EXPECT_FALSE(dlg.btn_bak->isHidden());
        Tback_f::openFromMenu(&w);
    }
    EXPECT_EQ(dialogs, 5);
}

class BackupCopyTest : public HomeTest {};

// The set is copied piece by piece, one step a piece copied and one a piece read back for the
// check, and the copies hold their sources' bytes whatever their size.
TEST_F(BackupCopyTest, PiecesAndSteps) {
    const qint64 piece = os::kFilePiece;
    struct Case {
        qint64 dataSize;
        int steps;  // data file 2 per piece, settings file 2
    };
    const Case cases[] = {{0, 2}, {1, 4}, {piece, 4}, {piece + 1, 6}, {5 * piece / 2, 8}};
    writeFile(QStringLiteral("src/user.ini"), QByteArray("[User]\r\n"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataSize);
        QByteArray data(c.dataSize, '\0');
        for (qint64 i = 0; i < c.dataSize; ++i) data[i] = char(i * 7 % 251);
        writeFile(QStringLiteral("src/data.idb"), data);
        const backupset::Sources src{home() + QStringLiteral("/src/data.idb"),
                                     home() + QStringLiteral("/src/user.ini")};
        int steps = 0;
        const backupset::Result r = backupset::copySet(src, home() + QStringLiteral("/bak"),
                                                       QDate(2026, 3, 5), [&steps] { ++steps; });
        EXPECT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(backupset::copySteps(src), c.steps);
        EXPECT_EQ(readFile(QStringLiteral("bak/26-03-05.bak")), data);
        EXPECT_EQ(readFile(QStringLiteral("bak/user.ini")), QByteArray("[User]\r\n"));
    }
}

// A copy that does not hold its source's bytes when read back is refused: the old set stays and
// no part of the new one is left.
TEST_F(BackupCopyTest, ACopyThatDiffersFromItsSourceIsRefused) {
    writeFile(QStringLiteral("src/data.idb"), QByteArray(3 * os::kFilePiece, 'd'));
    writeFile(QStringLiteral("src/user.ini"), QByteArray("[User]\r\n"));
    writeFile(QStringLiteral("bak/26-03-05.bak"), QByteArray("old set"));
    writeFile(QStringLiteral("bak/quorvan.exe"), QByteArray("old program"));
    const backupset::Sources src{home() + QStringLiteral("/src/data.idb"),
                                 home() + QStringLiteral("/src/user.ini")};
    int steps = 0;
    const backupset::Result r =
        backupset::copySet(src, home() + QStringLiteral("/bak"), QDate(2026, 3, 5), [&] {
            // The data file's copy is complete after its third piece: spoil one byte of it.
            if (++steps != 3) return;
            QFile copy(home() + QStringLiteral("/bak/.26-03-05.bak.new"));
            ASSERT_TRUE(copy.open(QIODevice::ReadWrite));
            copy.seek(os::kFilePiece + 5);
            copy.write("x");
        });
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.contains(QStringLiteral("복사하지 못했습니다")))
        << r.message.toStdString();
    EXPECT_EQ(readFile(QStringLiteral("bak/26-03-05.bak")), QByteArray("old set"));
    EXPECT_EQ(QDir(home() + QStringLiteral("/bak")).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("26-03-05.bak"), QStringLiteral("quorvan.exe")}));
}

// A copy stopped by the user, or broken off by an exception from its step, leaves no new file
// behind and the old set as it was; the exception goes on to the caller.
TEST_F(BackupCopyTest, AStoppedOrBrokenCopyLeavesNothingBehind) {
    writeFile(QStringLiteral("src/data.idb"), QByteArray(3 * os::kFilePiece, 'd'));
    writeFile(QStringLiteral("src/user.ini"), QByteArray("[User]\r\n"));
    const backupset::Sources src{home() + QStringLiteral("/src/data.idb"),
                                 home() + QStringLiteral("/src/user.ini")};
    struct Case {
        const char* what;
        int at;  // the step that stops or throws
        bool thrown;
    };
    // Steps 1-3 copy the data file, 4-6 check it, 7 and 8 the settings file.
    const Case cases[] = {{"stopped while copying", 2, false},
                          {"stopped at the settings file", 7, false},
                          {"thrown while checking", 5, true},
                          {"thrown at the last step", 8, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(home() + QStringLiteral("/bak")).removeRecursively();
        writeFile(QStringLiteral("bak/26-03-05.bak"), QByteArray("old set"));
        writeFile(QStringLiteral("bak/user.ini"), QByteArray("old settings"));
        int steps = 0;
        const auto step = [&] {
            ++steps;
            if (c.thrown && steps == c.at) throw std::runtime_error("broken");
        };
        const auto stop = [&] { return !c.thrown && steps >= c.at; };
        if (c.thrown) {
            EXPECT_THROW(backupset::copySet(src, home() + QStringLiteral("/bak"), QDate(2026, 3, 5),
                                            step, stop),
                         std::runtime_error);
        } else {
            const backupset::Result r = backupset::copySet(src, home() + QStringLiteral("/bak"),
                                                           QDate(2026, 3, 5), step, stop);
            EXPECT_FALSE(r.ok);
            EXPECT_TRUE(r.cancelled);
            EXPECT_EQ(steps, c.at);
            EXPECT_TRUE(r.message.contains(QStringLiteral("중지"))) << r.message.toStdString();
        }
        EXPECT_EQ(QDir(home() + QStringLiteral("/bak")).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{QStringLiteral("26-03-05.bak"), QStringLiteral("user.ini")}));
        EXPECT_EQ(readFile(QStringLiteral("bak/26-03-05.bak")), QByteArray("old set"));
        EXPECT_EQ(readFile(QStringLiteral("bak/user.ini")), QByteArray("old settings"));
    }
}

// Sets are read with or without the program file older sets hold; a set lacks nothing else. A
// new set written over an older one takes the older one's program file away with it.
TEST_F(BackupCopyTest, SetsWithAndWithoutTheProgramFile) {
    const QString bak = home() + QStringLiteral("/bak");
    const QDate day(2026, 3, 5);
    struct Case {
        const char* what;
        QStringList files;  // in the folder
        QStringList read;   // what setFiles gives
    };
    const Case cases[] = {
        {"new set", {"26-03-05.bak", "user.ini"}, {"26-03-05.bak", "user.ini"}},
        {"older set",
         {"26-03-05.bak", "user.ini", "quorvan.exe"},
         {"26-03-05.bak", "user.ini", "quorvan.exe"}},
        {"older set, other case",
         {"26-03-05.BAK", "User.ini", "Quorvan.EXE"},
         {"26-03-05.BAK", "User.ini", "Quorvan.EXE"}},
        {"another day's set", {"26-03-04.bak", "user.ini", "quorvan.exe"}, {}},
        {"no settings file", {"26-03-05.bak", "quorvan.exe"}, {}},
        {"program file only", {"quorvan.exe"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(bak).removeRecursively();
        for (const QString& f : c.files) writeFile(QStringLiteral("bak/") + f, f.toUtf8());
        QStringList want;
        for (const QString& f : c.read) want << bak + u'/' + f;
        EXPECT_EQ(backupset::setFiles(bak, day), want);
    }

    QDir(bak).removeRecursively();
    writeFile(QStringLiteral("bak/26-03-04.bak"), QByteArray("yesterday"));
    writeFile(QStringLiteral("bak/user.ini"), QByteArray("old settings"));
    writeFile(QStringLiteral("bak/quorvan.exe"), QByteArray("old program"));
    writeFile(QStringLiteral("src/data.idb"), QByteArray("today's data"));
    writeFile(QStringLiteral("src/user.ini"), QByteArray("[User]\r\n"));
    const backupset::Result r = backupset::copySet(
        {home() + QStringLiteral("/src/data.idb"), home() + QStringLiteral("/src/user.ini")}, bak,
        day);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(QDir(bak).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("26-03-04.bak"), QStringLiteral("26-03-05.bak"),
                           QStringLiteral("user.ini")}));
    EXPECT_EQ(backupset::setFiles(bak, day), (QStringList{bak + QStringLiteral("/26-03-05.bak"),
                                                          bak + QStringLiteral("/user.ini")}));
    EXPECT_EQ(readFile(QStringLiteral("bak/user.ini")), QByteArray("[User]\r\n"));
    // The day before keeps its data file and is read with the shared settings file.
    EXPECT_EQ(backupset::setFiles(bak, day.addDays(-1)).size(), 2);
}

// The set's user.ini holds the database password: readable by its owner only. Where the medium
// keeps group and other bits all the same (FAT, exFAT, a network folder), the set is still
// made and the backup says so in Korean.
TEST_F(BackupCopyTest, ASetWhoseUserIniOthersMayReadIsMadeAndSaidSo) {
    writeFile(QStringLiteral("src/data.idb"), QByteArray("data"));
    writeFile(QStringLiteral("src/user.ini"), QByteArray("[User]\r\nDbPassword=secret\r\n"));
    QFile::setPermissions(home() + QStringLiteral("/src/user.ini"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                              QFileDevice::ReadGroup | QFileDevice::ReadOther);
    const backupset::Sources src{home() + QStringLiteral("/src/data.idb"),
                                 home() + QStringLiteral("/src/user.ini")};
    const QString bak = home() + QStringLiteral("/bak");
    const QDate day(2026, 3, 5);
    const struct {
        const char* what;
        backupset::ModeOf modeOf;  // none: the medium's own
        bool warned;
    } cases[] = {
        {"a medium that keeps modes", {}, false},
        {"a medium that ignores them", [](const QString&) { return 0755u; }, true},
        {"one that leaves others only reading", [](const QString&) { return 0604u; }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const backupset::Result r = backupset::copySet(src, bak, day, {}, {}, c.modeOf);
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_EQ(r.warning.isEmpty(), !c.warned);
        if (c.warned) EXPECT_EQ(r.warning, backupset::readableIniWarning());
        EXPECT_EQ(QFile::permissions(bak + QStringLiteral("/user.ini")),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                      QFileDevice::WriteUser);
    }
    EXPECT_TRUE(backupset::readableIniWarning().contains(QStringLiteral("user.ini")));
    EXPECT_TRUE(backupset::readableIniWarning().contains(QStringLiteral("비밀번호")));
}

// Both dialogs show the progress window for the copy, step it to its end, keep handling the
// program's events between pieces, and take it away afterwards.
TEST_F(ExitTest, BackupShowsItsProgressAndKeepsTheWindowsPainted) {
    struct Case {
        const char* what;
        std::function<void(Tmain_f&, const QString&)> backup;
    };
    const Case cases[] = {
        {"backup dialog",
         [](Tmain_f& w, const QString& folder) {
             Tback_f dlg(&w);
             dlg.folder->setFolder(folder);
             dlg.ac_back->click();
         }},
        {"exit dialog",
         [](Tmain_f& w, const QString& folder) {
             Tclose_f dlg(&w);
             dlg.folder->setFolder(folder);
             dlg.btn_bak->click();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!dm->Sale_Database1->connected()) dm->connectMain(dataFile());
        programend::reset();
        Tmain_f w;
        signedIn(w);
        const QString folder = home() + QStringLiteral("/bak-") + QString::number(&c - cases);
        const int steps = backupset::copySteps(backupset::currentSources());
        ASSERT_GT(steps, 10);
        // A timer of the program: it runs between the pieces and looks at the progress window.
        QList<int> seen;
        int maximum = 0;
        QTimer timer;
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (!gauge_f) return;
            seen << gauge_f->Gauge1->Progress();
            maximum = gauge_f->Gauge1->MaxValue();
            EXPECT_TRUE(gauge_f->isVisible());
        });
        timer.start();
        c.backup(w, folder);
        timer.stop();
        EXPECT_EQ(gauge_f, nullptr);
        EXPECT_EQ(maximum, steps);
        ASSERT_GT(seen.size(), 1);
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
        EXPECT_EQ(seen.last(), steps);
        EXPECT_EQ(QFileInfo(folder + u'/' + backupset::names(QDate::currentDate())[0]).size(),
                  QFileInfo(dataFile()).size());
    }
}

// The exit dialog proposes the folder of the settings row; the installation's own folder is made
// without a word however the row names it, and only a chosen folder that has gone is reported.
TEST_F(ExitTest, ProposedBackupFolderAndWhenItIsMissing) {
    const QString own = home() + QStringLiteral("/backup");
    const QString chosen = home() + QStringLiteral("/usb/백업");
    QDir().mkpath(chosen);
    struct Case {
        const char* what;
        QString kiBackup;
        QString proposed;
        bool warned;
    };
    const Case cases[] = {
        {"nothing chosen", QString(), own, false},
        {"the Windows-era default the settings editor stored",
         QStringLiteral("C:\\Quorvan\\backup"), own, false},
        {"the default as a path of this machine", own, own, false},
        {"a chosen folder that is there", chosen, chosen, false},
        {"a chosen folder that has gone", home() + QStringLiteral("/gone"), own, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(own).removeRecursively();
        settingsrow::update(dm, {{QStringLiteral("ki_backup"), c.kiBackup}});
        recorder.messages.clear();
        Tmain_f w;
        signedIn(w);
        Tclose_f dlg(&w);
        EXPECT_EQ(dlg.folder->folder(), c.proposed);
        EXPECT_EQ(dlg.folder->dlb_list->text(), c.proposed);  // as this machine writes it
        EXPECT_EQ(recorder.messages.size(), c.warned ? 1 : 0) << recorder.last().toStdString();
        if (c.warned) {
            EXPECT_TRUE(recorder.last().startsWith(
                QStringLiteral("지정하신 데이터 백업 위치를 찾지 못했습니다.")));
        }
        // The installation's folder, not there yet, is not made by opening the dialog: the
        // dialog says that 백업종료 makes it.
        const bool missing = c.proposed == own;
        EXPECT_EQ(QDir(c.proposed).exists(), !missing);
        EXPECT_EQ(!dlg.lab_folder_made->isHidden(), missing);
        if (missing) {
            EXPECT_TRUE(dlg.lab_folder_made->text().contains(
                QStringLiteral("[백업종료]를 누르면 폴더를 만들어 백업합니다")));
        }
    }
    // 백업종료 then makes it and writes the set into it.
    QDir(own).removeRecursively();
    settingsrow::update(dm, {{QStringLiteral("ki_backup"), QString()}});
    recorder.messages.clear();
    Tmain_f w;
    signedIn(w);
    Tclose_f dlg(&w);
    ASSERT_FALSE(dlg.lab_folder_made->isHidden());
    dlg.btn_bak->click();
    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.last().toStdString();
    EXPECT_TRUE(programend::endRequested());
    EXPECT_TRUE(QFile::exists(own + u'/' + backupset::names(QDate::currentDate())[0]));
    dm->connectMain(dataFile());
}

// The backup dialog detaches for the copy, checks it, and attaches again; a folder that cannot
// be written leaves the old set as it was.
TEST_F(ExitTest, BackupDialogAndUnwritableFolder) {
    Tmain_f w;
    signedIn(w);
    const QString folder = home() + QStringLiteral("/bak2");
    Tback_f dlg(&w);
    dlg.folder->setFolder(folder);
    dlg.ac_back->click();
    EXPECT_EQ(recorder.last(), QStringLiteral("백업완료... 정상적으로 백업 되었습니다."));
    EXPECT_TRUE(dm->Sale_Database1->connected());
    EXPECT_EQ(settingsrow::text(dm, QStringLiteral("ki_backup")),
              QString());  // the row reads again
    const QString bak = folder + u'/' + backupset::names(QDate::currentDate())[0];
    EXPECT_EQ(QFileInfo(bak).size(), QFileInfo(dataFile()).size());

    // A folder that cannot be made (its name is taken by a file): a message, the old set kept.
    const QString old = home() + QStringLiteral("/ro");
    writeFile(QStringLiteral("ro/user.ini"), QByteArray("old set"));
    const backupset::Result r = backupset::copySet(
        {dataFile(), userini::iniPath()}, old + QStringLiteral("/user.ini"), QDate::currentDate());
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.contains(QStringLiteral("쓸 수 없습니다")));
    EXPECT_EQ(readFile(QStringLiteral("ro/user.ini")), QByteArray("old set"));
    // A source missing after a good copy: nothing replaced either, no half set left.
    const backupset::Result missing = backupset::copySet(
        {dataFile(), home() + QStringLiteral("/none")}, old, QDate::currentDate());
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(readFile(QStringLiteral("ro/user.ini")), QByteArray("old set"));
    EXPECT_EQ(QDir(old).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("user.ini")});
}

// The set of a file grown from an empty one carries index statistics that describe its rows,
// and the session goes on with the file attached again.
TEST_F(ExitTest, TheBackupGathersIndexStatistics) {
    QStringList rows;
    for (int i = 1; i <= 20; ++i)
        rows << QStringLiteral(
                    "insert into damdang (da_code, da_name, da_bimil, da_type, da_belong, "
                    "da_permission) values ('u%1', '사원%1', 'pw', 'A', 'H', 'Y')")
                    .arg(i);
    exec(rows);
    const QString sql = QStringLiteral(
        "select count(*) from rdb$indices where rdb$relation_name = 'DAMDANG' and "
        "rdb$statistics > 0");
    ASSERT_EQ(scalar(sql), QStringLiteral("0"));
    Tmain_f w;
    signedIn(w);
    const QString folder = home() + QStringLiteral("/bak");
    const backupset::Result r = backupset::backupConnected(dm, folder, QDate(2026, 3, 5));
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_TRUE(dm->Sale_Database1->connected());
    db::Database copy;
    copy.databaseName = folder + QStringLiteral("/26-03-05.bak");
    copy.connect();
    EXPECT_NE(testsupport::firstRow(&copy, sql).value(0), QStringLiteral("0"));
}

TEST_F(ExitTest, LogViewerRangeAndOrder) {
    exec({QStringLiteral("insert into log values ('2026-03-05', '10:00:00', 'b', 'B', 'Login')"),
          QStringLiteral("insert into log values ('2026-03-04', '18:00:00', 'a', 'A', 'Logout')"),
          QStringLiteral("insert into log values ('2026-03-05', '09:00:00', 'c', 'C', 'Login')"),
          QStringLiteral("insert into log values ('2026-03-06', '08:00:00', 'd', 'D', 'Login')")});
    Tmain_f w;
    w.nowdate = QDateTime(QDate(2026, 3, 5), QTime(12, 0));
    Tlog_list_f dlg(&w);
    auto codes = [&dlg] {
        QStringList out;
        for (int r = 0; r < dlg.cxGrid1->rowCount(); ++r)
            out << dlg.cxGrid1->item(r, 0)->text() + u'@' + dlg.cxGrid1->item(r, 3)->text();
        return out;
    };
    EXPECT_EQ(codes(), (QStringList{QStringLiteral("c@09:00:00"), QStringLiteral("b@10:00:00")}));
    dlg.startdate->setDate(QDate(2026, 3, 4));
    dlg.enddate->setDate(QDate(2026, 3, 6));
    dlg.ac_view->click();
    EXPECT_EQ(codes(), (QStringList{QStringLiteral("a@18:00:00"), QStringLiteral("c@09:00:00"),
                                    QStringLiteral("b@10:00:00"), QStringLiteral("d@08:00:00")}));
    EXPECT_TRUE(dlg.emptyText->isHidden());
    dlg.startdate->setDate(QDate(2026, 3, 6));
    dlg.enddate->setDate(QDate(2026, 3, 4));
    dlg.ac_view->click();
    EXPECT_EQ(dlg.cxGrid1->rowCount(), 0);
    EXPECT_FALSE(dlg.emptyText->isHidden());
}

// The period button opens the shortcut panel over the log; a shortcut sets both dates from the
// working date, and the search reads them.
TEST_F(ExitTest, LogViewerPeriodShortcuts) {
    exec({QStringLiteral("insert into log values ('2026-02-27', '10:00:00', 'a', 'A', 'Login')"),
          QStringLiteral("insert into log values ('2026-03-02', '09:00:00', 'b', 'B', 'Login')"),
          QStringLiteral("insert into log values ('2026-03-05', '09:00:00', 'c', 'C', 'Login')"),
          QStringLiteral("insert into log values ('2026-04-01', '08:00:00', 'd', 'D', 'Login')")});
    Tmain_f w;
    w.nowdate = QDateTime(QDate(2026, 3, 5), QTime(12, 0));
    Tlog_list_f dlg(&w);
    dlg.show();
    auto codes = [&dlg] {
        QStringList out;
        for (int r = 0; r < dlg.cxGrid1->rowCount(); ++r) out << dlg.cxGrid1->item(r, 0)->text();
        return out;
    };
    auto* panel = dlg.findChild<QFrame*>(QStringLiteral("pnl_date"));
    ASSERT_NE(panel, nullptr);
    struct Case {
        const char* button;
        QDate start, end;
        QStringList codes;
    };
    const Case cases[] = {
        {"bnt_nowmonth", QDate(2026, 3, 1), QDate(2026, 3, 31), {"b", "c"}},
        {"btn_minusmonth", QDate(2026, 2, 1), QDate(2026, 2, 28), {"a"}},
        {"btn_nowweek", QDate(2026, 3, 1), QDate(2026, 3, 7), {"b", "c"}},
        {"btn_1quarter", QDate(2026, 1, 1), QDate(2026, 3, 31), {"a", "b", "c"}},
        {"btn_nowdate", QDate(2026, 3, 5), QDate(2026, 3, 5), {"c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        dlg.btn_date->click();
        ASSERT_TRUE(panel->isVisible());
        // The panel opens whole inside the window.
        EXPECT_TRUE(dlg.rect().contains(panel->geometry())) << panel->geometry().y();
        panel->findChild<QToolButton*>(QString::fromLatin1(c.button))->click();
        EXPECT_FALSE(panel->isVisible());
        EXPECT_EQ(dlg.startdate->date(), c.start);
        EXPECT_EQ(dlg.enddate->date(), c.end);
        dlg.ac_view->click();
        EXPECT_EQ(codes(), c.codes);
    }
}

}  // namespace

namespace {

// A failed backup asks whether to exit anyway; staying keeps the session, attached again, and
// the log shows the user back in after the "Logout" written before the copy.
TEST_F(ExitTest, StayingAfterAFailedBackupKeepsTheSessionAndTheLog) {
    writeFile(QStringLiteral("taken"), QByteArray("a file where the folder should be"));
    exec({QStringLiteral("delete from log")});
    programend::reset();
    Tmain_f w;
    signedIn(w);
    Tclose_f dlg(&w);
    dlg.folder->setFolder(home() + QStringLiteral("/taken/bak"));  // cannot be made
    recorder.messages.clear();
    recorder.answers = {ui::Answer::No};  // not "exit without a backup"
    dlg.btn_bak->click();
    EXPECT_FALSE(programend::endRequested());
    EXPECT_TRUE(dm->Sale_Database1->connected());
    ASSERT_FALSE(recorder.messages.isEmpty());
    EXPECT_TRUE(recorder.messages.last().text.startsWith(QStringLiteral("백업실패...")))
        << recorder.messages.last().text.toStdString() << " / "
        << dlg.folder->folder().toStdString();
    EXPECT_EQ(logRows(QStringLiteral("Logout")), 1);
    EXPECT_EQ(logRows(QStringLiteral("Login")), 1);
}

}  // namespace

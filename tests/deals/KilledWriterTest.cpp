// A writer killed in the middle of its saves, then the data file validated as a careful shop
// would. (The writer is this test program run again on the killed-writer test alone.)

#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>
#include <cstdio>

#include "common/data/dbmdl.h"
#include "deals/DealFixture.h"
#include "deals/DealStore.h"
#include "platform/db/Rows.h"

namespace {

const char* const kWriterFile = "QUORVAN_KILLED_WRITER_FILE";

// Saves sales of two lines and a collection into the file of the environment, one after the other
// until it is killed, and says after each commit how many it saved.
TEST(KilledWriter, DISABLED_SavesUntilKilled) {
    const QString file = qEnvironmentVariable(kWriterFile);
    if (file.isEmpty()) GTEST_SKIP();
    Tdbmdl_f dm;
    dm.connectMain(file);
    auto number = [&](const char* sql) {
        return int(db::scalar<qint64>(*dm.List_Transaction1, QString::fromLatin1(sql)).value_or(0));
    };
    const int cu = number("select cu_no from customer where cu_code = 'C1'");
    const int pr = number("select pr_no from product where pr_code = 'P1'");
    const int bo = number("select bo_no from books where bo_code = 'B1'");
    for (int i = 1;; ++i) {
        deals::DealDraft d;
        d.date = QStringLiteral("2024-03-%1").arg(1 + i % 28, 2, 10, QChar(u'0'));
        d.cu_no = cu;
        d.cucode = QStringLiteral("C1");
        d.cunick = QStringLiteral("가나상사");
        for (int k = 0; k < 2; ++k) {
            deals::GoodsLine l;
            l.prno = pr;
            l.code = QStringLiteral("P1");
            l.pummyung = QStringLiteral("볼펜");
            l.su = dealtest::dec(1);
            l.dan = dealtest::dec(1000);
            l.gum = l.sum = dealtest::won(1000);
            l.prvat = QStringLiteral("E");
            d.goods.push_back(l);
        }
        d.settlements.push_back(
            {bo, QStringLiteral("B1"), QStringLiteral("현금"), dealtest::won(500)});
        const deals::SaveResult r = deals::DealStore(&dm).save(d);
        if (!r.ok) {
            std::printf("refused %s\n", qPrintable(r.message + r.details));
            std::fflush(stdout);
            return;
        }
        std::printf("saved %d\n", i);
        std::fflush(stdout);
    }
}

class KilledWriterTest : public dealtest::DealTest {
  protected:
    // gfix on the file, embedded as the program opens it; its output.
    QString gfix(const QStringList& args) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(
            QStringLiteral("gfix"),
            args + QStringList{QStringLiteral("-user"), Tdbmdl_f::adminUser(),
                               QStringLiteral("-password"), Tdbmdl_f::adminPassword(), dataFile()});
        EXPECT_TRUE(p.waitForFinished(120000));
        return QString::fromLocal8Bit(p.readAll());
    }
    // Starts the writer, waits for `saves` commits and a moment of its next save, and kills it.
    void killWriterAfter(int saves, int microseconds) {
        QProcess w;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kWriterFile), dataFile());
        w.setProcessEnvironment(env);
        w.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=KilledWriter.DISABLED_SavesUntilKilled"),
                 QStringLiteral("--gtest_also_run_disabled_tests")});
        ASSERT_TRUE(w.waitForStarted(10000));
        QString out;
        while (!out.contains(QStringLiteral("saved %1\n").arg(saves))) {
            ASSERT_TRUE(w.waitForReadyRead(60000)) << out.toStdString();
            out += QString::fromLocal8Bit(w.readAllStandardOutput());
            ASSERT_FALSE(out.contains(QStringLiteral("refused"))) << out.toStdString();
        }
        QThread::usleep(microseconds);
        ::kill(pid_t(w.processId()), SIGKILL);
        ASSERT_TRUE(w.waitForFinished(30000));
    }
};

TEST_F(KilledWriterTest, Probe) {
    dm->disconnectAll();
    const int runs = qEnvironmentVariableIntValue("PROBE_RUNS");
    for (int run = 0; run < runs; ++run) {
        const int us =
            QRandomGenerator::global()->bounded(qEnvironmentVariableIntValue("PROBE_US"));
        killWriterAfter(2, us);
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("fbsvcmgr"),
                {QStringLiteral("service_mgr"), QStringLiteral("-user"), Tdbmdl_f::adminUser(),
                 QStringLiteral("-password"), Tdbmdl_f::adminPassword(),
                 QStringLiteral("action_validate"), QStringLiteral("dbname"), dataFile(),
                 QStringLiteral("val_tab_incl"), QStringLiteral("(MAECHUL%|SUGUM)")});
        p.waitForFinished(120000);
        const QString v = QString::fromLocal8Bit(p.readAll());
        QStringList bad;
        for (const QString& l : v.split(u'\n'))
            if (l.contains(QStringLiteral("corrupt")) || l.contains(QStringLiteral("rror")) ||
                l.contains(QStringLiteral("arning")))
                bad << l;
        std::printf("run %d kill +%dus: %s\n", run, us, qPrintable(bad.join(u'\n')));
        std::fflush(stdout);
    }
}

}  // namespace

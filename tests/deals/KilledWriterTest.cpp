// A writer killed in the middle of its saves, then the data file validated as a careful shop
// would. Every committed deal is whole, the balances are right, and what the validation may find
// is the engine's own unfinished work: a kill leaves at most records of the one transaction that
// never committed, which no reader sees. Their index entries may be missing where the engine had
// written the data page and not yet the index page when it died (it writes a record before the
// entries that point to it, and the transaction's commit mark last); the validation may name them,
// and a pointer page whose bit for a swept data page was not yet written. The sweep removes such
// records with their transaction and sets the bits, so that the validation after it is clean. A
// record of a committed deal without its index entry, a fault of the write order, would stay after
// the sweep. (The writer is this test program run again on the killed-writer test alone.)

#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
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
    // A tool of the engine on the file, embedded as the program opens it; its output.
    QString tool(const QString& program, const QStringList& args) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, args);
        EXPECT_TRUE(p.waitForFinished(120000)) << program.toStdString();
        return QString::fromLocal8Bit(p.readAll());
    }
    // The lines of the engine's validation of the deal tables that report a fault.
    QStringList faults() {
        const QString out =
            tool(QStringLiteral("fbsvcmgr"),
                 {QStringLiteral("service_mgr"), QStringLiteral("-user"), Tdbmdl_f::adminUser(),
                  QStringLiteral("-password"), Tdbmdl_f::adminPassword(),
                  QStringLiteral("action_validate"), QStringLiteral("dbname"), dataFile(),
                  QStringLiteral("val_tab_incl"),
                  QStringLiteral("(MAECHUL%|SUGUM|CUSTOMER|PRODUCT|BOOKS)")});
        EXPECT_TRUE(out.contains(QStringLiteral("Validation finished"))) << out.toStdString();
        QStringList bad;
        for (const QString& l : out.split(u'\n'))
            if (l.contains(QStringLiteral("corrupt"), Qt::CaseInsensitive) ||
                l.contains(QStringLiteral("error"), Qt::CaseInsensitive) ||
                l.contains(QStringLiteral("warning"), Qt::CaseInsensitive))
                bad << l.trimmed();
        return bad;
    }
    // Starts the writer, waits for `saves` commits and a moment into its next save, and kills it.
    // Says how many commits the writer reported before it died: on a busy machine that can be
    // more than `saves`, since it runs on while this side reads and sleeps.
    int killWriterAfter(int saves, int microseconds) {
        QProcess w;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kWriterFile), dataFile());
        w.setProcessEnvironment(env);
        w.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=KilledWriter.DISABLED_SavesUntilKilled"),
                 QStringLiteral("--gtest_also_run_disabled_tests")});
        EXPECT_TRUE(w.waitForStarted(10000));
        QString out;
        while (!out.contains(QStringLiteral("saved %1\n").arg(saves))) {
            if (!w.waitForReadyRead(60000)) {
                ADD_FAILURE() << out.toStdString();
                break;
            }
            out += QString::fromLocal8Bit(w.readAllStandardOutput());
            EXPECT_FALSE(out.contains(QStringLiteral("refused"))) << out.toStdString();
        }
        QThread::usleep(microseconds);
        ::kill(pid_t(w.processId()), SIGKILL);
        EXPECT_TRUE(w.waitForFinished(30000));
        out += QString::fromLocal8Bit(w.readAllStandardOutput());
        return int(out.count(QStringLiteral("saved ")));
    }
};

TEST_F(KilledWriterTest, AKillLeavesWholeDealsAndNothingTheSweepDoesNotClear) {
    dm->disconnectAll();
    int before = 0;
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        // A moment anywhere in the next save, its commit included.
        const int reported = killWriterAfter(2, QRandomGenerator::global()->bounded(40000));
        ASSERT_GE(reported, 2);
        // Nothing but what the engine left of its own work when it died, if anything: index
        // entries missing for records of the killed transaction, and a pointer page whose
        // "swept" bit for a data page was not yet written.
        for (const QString& f : faults())
            EXPECT_TRUE(f.contains(QStringLiteral("missing entries")) ||
                        f.contains(QStringLiteral("are not consistent with data page")) ||
                        f.contains(QStringLiteral("ERRORS found")) ||
                        f.contains(QStringLiteral("WARNINGS")))
                << f.toStdString();

        dm->connectMain(dataFile());
        const auto n = [&](const char* sql) { return count(QString::fromLatin1(sql)); };
        const int deals = n("select count(*) from maechul_sum where cs_gbcode_first = 'A'");
        // Every reported save committed, and the one it was killed in whole or not at all.
        EXPECT_GE(deals, before + reported);
        EXPECT_LE(deals, before + reported + 1);
        before = deals;
        EXPECT_EQ(n("select count(*) from maechul_sum where cs_gbcode_first = 'E'"), deals);
        EXPECT_EQ(n("select count(*) from maechul"), 2 * deals);
        EXPECT_EQ(n("select count(*) from sugum"), deals);
        EXPECT_EQ(n("select count(*) from maechul_sum s where (select count(*) from maechul m "
                    "where m.ch_dno = s.cs_no) <> iif(s.cs_gbcode_first = 'A', 2, 0)"),
                  0);
        EXPECT_EQ(n("select cast(cu_nowwon as integer) from customer where cu_code = 'C1'"),
                  100000 + 1500 * deals);
        EXPECT_EQ(n("select cast(pr_nowsu as integer) from product where pr_code = 'P1'"),
                  10 - 2 * deals);
        EXPECT_EQ(n("select cast(bo_prbalance as integer) from books where bo_code = 'B1'"),
                  5000 + 500 * deals);
        dm->disconnectAll();
    }
    // The sweep takes whatever the killed transactions left; then the validation is clean.
    tool(QStringLiteral("gfix"),
         {QStringLiteral("-sweep"), QStringLiteral("-user"), Tdbmdl_f::adminUser(),
          QStringLiteral("-password"), Tdbmdl_f::adminPassword(), dataFile()});
    EXPECT_EQ(faults(), QStringList());
    dm->connectMain(dataFile());
}

}  // namespace

// A writer killed in the middle of its saves, then the data file validated as a careful shop
// would. Every committed deal is whole and the balances are right. What the engine's validation
// may still report is its own unfinished work, none of which holds data a reader can see:
//
//  - Orphan back versions ("Relation has N orphan backversions"). A back version is an older
//    version of a record, reached only through the back pointer of the version after it. The
//    engine writes a back version before the version that points to it, and when it collects
//    old versions it clears the pointer before it frees the version; a process killed between
//    the two writes leaves a version that no chain reaches. Reads, backups and the sweep all walk
//    the chains from the newest version, so nothing reads it: it is wasted space. Firebird's
//    validation reports it as a warning, not an error; its notes say that a backup and restore
//    reclaims the space, and the sweep does not look for it, so it may stay after the sweep.
//  - Index entries missing for records of the killed transaction ("Index n is corrupt {missing
//    entries for record r}"). The engine writes a record before the index entries that point to
//    it, and a transaction's commit mark last, so a kill may leave a record of a transaction that
//    never committed without its entries. No reader sees such a record, and the sweep removes it
//    with its transaction. Each record the validation names is looked up by its database key in a
//    committed read: a committed record without its entry would be a fault of the write order.
//  - Pointer-page bits out of step with their data page ("Pointer page ... bits ... are not
//    consistent with data page ..."). A pointer page keeps beside each data page a few hints
//    (full, swept, ...); they hold no record, and the sweep writes them again.
//
// Anything else fails the test: any other error or warning, an error on a committed record, a
// broken page or chain, a line the validation does not print on a sound file, a validation that
// did not finish, a walk that stopped inside a table or never reached one of the tables it was
// asked for, and a wrong count or sum. After the sweep only the orphan back versions may be
// left. (The writer is this test program run again on the killed-writer test alone.)
//
// The moments of the kills come from a seed the test prints; QUORVAN_KILLED_WRITER_SEED=<seed>
// runs the test again with the same moments.

#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>
#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include "common/data/dbmdl.h"
#include "deals/DealFixture.h"
#include "deals/DealStore.h"
#include "platform/db/Rows.h"

namespace {

// When the validation is read: right after the kill, or after the sweep that follows.
enum class After { Kill, Sweep };

// Whether a committed read finds the record of that number in the table of that id and name.
using CommittedRecord =
    std::function<bool(int relationId, const QString& table, qint64 recordNumber)>;

// The tables the validation walks: those a save of a deal writes, itself or through the
// triggers that keep the monthly and yearly sums.
const QStringList kValidatedTables = {
    QStringLiteral("MAECHUL_SUM"),    QStringLiteral("MAECHUL"),
    QStringLiteral("SUGUM"),          QStringLiteral("CUSTOMER"),
    QStringLiteral("PRODUCT"),        QStringLiteral("BOOKS"),
    QStringLiteral("CUSTOMER_MONTH"), QStringLiteral("PRODUCT_MONTH"),
    QStringLiteral("PRODUCT_YEAR"),   QStringLiteral("BOOK_MONTH"),
    QStringLiteral("SAVE_MARK"),      QStringLiteral("INVOICE_COVER"),
    QStringLiteral("DEAL_PARTY_MONTH"), QStringLiteral("DEAL_PARTY_YEAR"),
    QStringLiteral("DEAL_DAY")};

// The lines of the engine's validation output (fbsvcmgr action_validate) that the leftovers of a
// killed writer, described at the head of this file, do not explain; none when the file is sound
// and every one of `tables` was walked to its end.
QStringList unexplainedFindings(const QString& output, After after,
                                const CommittedRecord& committed, const QStringList& tables) {
    // Each line starts with the time of day; a relation's findings follow its name.
    static const QRegularExpression time(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d+ "));
    static const QRegularExpression relation(QStringLiteral("^Relation (\\d+) \\((\\S+)\\)$"));
    static const QRegularExpression relationOk(
        QStringLiteral("^Relation (\\d+) \\((\\S+)\\) is ok$"));
    static const QRegularExpression relationErrors(
        QStringLiteral("^Relation (\\d+) \\((\\S+)\\) : (\\d+) ERRORS found$"));
    static const QRegularExpression progress(
        QStringLiteral("^(process pointer page +\\d+ of +\\d+|Index \\d+ \\(\\S+\\))$"));
    static const QRegularExpression orphanVersions(
        QStringLiteral("^Warning: Relation has \\d+ orphan backversions \\{\\d+ in use\\}$"));
    static const QRegularExpression missingEntry(
        QStringLiteral("^Error: Index \\d+ is corrupt \\{missing entries for record (\\d+)\\}$"));
    static const QRegularExpression pointerBits(QStringLiteral(
        "^Warning: Pointer page \\d+ \\{sequence \\d+\\} bits \\{0x[0-9A-F]+ [^}]*\\} are not "
        "consistent with data page \\d+ \\{sequence \\d+\\} state \\{0x[0-9A-F]+ [^}]*\\}$"));

    QStringList unexplained;
    bool started = false, finished = false;
    // The relation being walked: its header seen, its summary line not yet. The engine prints
    // "Validation finished" also when its walk was aborted, so only a summary line after each
    // header shows that the relation was walked to its end.
    int relationId = -1;
    QString table;
    bool open = false;
    QStringList walked;
    int errorsListed = 0;
    const auto stopped = [&] {
        if (open)
            unexplained << table + QStringLiteral(": the walk stopped before the table's summary");
        open = false;
    };
    for (QString line : output.split(u'\n')) {
        line.remove(time);
        line = line.trimmed();
        if (line.isEmpty()) continue;
        if (line == QLatin1String("Validation started")) {
            started = true;
            continue;
        }
        if (line == QLatin1String("Validation finished")) {
            stopped();
            finished = started;
            continue;
        }
        if (const auto m = relation.match(line); m.hasMatch()) {
            stopped();
            relationId = m.captured(1).toInt();
            table = m.captured(2);
            open = true;
            errorsListed = 0;
            continue;
        }
        const auto ok = relationOk.match(line);
        const auto errors = relationErrors.match(line);
        if (ok.hasMatch() || errors.hasMatch()) {
            const auto& m = ok.hasMatch() ? ok : errors;
            if (!open || m.captured(1).toInt() != relationId || m.captured(2) != table) {
                unexplained << line;
                continue;
            }
            open = false;
            walked << table;
            // The count must be that of the errors listed, each judged on its own line.
            if (errors.hasMatch() && errors.captured(3).toInt() != errorsListed)
                unexplained << line;
            continue;
        }
        if (progress.match(line).hasMatch()) continue;
        if (line.startsWith(QLatin1String("Error: "))) ++errorsListed;
        if (orphanVersions.match(line).hasMatch()) continue;
        if (after == After::Kill) {
            if (pointerBits.match(line).hasMatch()) continue;
            const auto m = missingEntry.match(line);
            if (m.hasMatch() && !committed(relationId, table, m.captured(1).toLongLong())) continue;
        }
        unexplained << (table.isEmpty() ? line : table + QStringLiteral(": ") + line);
    }
    stopped();
    if (!finished) unexplained << QStringLiteral("the validation did not finish");
    for (const QString& t : tables)
        if (!walked.contains(t)) unexplained << t + QStringLiteral(": not walked");
    return unexplained;
}

// Outputs of the validation, accepted or refused, with a table whose record 5 is committed.
TEST(KilledWriterLeftovers, OnlyWhatHoldsNoDataIsAccepted) {
    const auto committed = [](int relationId, const QString& table, qint64 record) {
        return relationId == 131 && table == QLatin1String("MAECHUL_SUM") && record == 5;
    };
    // A sound file's output, as the engine prints it, with one line put in before its last line.
    const auto output = [](const QStringList& lines) {
        QString s = QStringLiteral(
            "11:23:10.71 Validation started \n \n"
            "11:23:10.71 Relation 131 (MAECHUL_SUM) \n"
            "11:23:10.71   process pointer page    0 of    1 \n"
            "11:23:10.72 Index 1 (RDB$PRIMARY12) \n"
            "11:23:10.72 Index 2 (MAECHUL_SUM_DATE) \n");
        for (const QString& l : lines) s += QStringLiteral("11:23:10.72 ") + l + u'\n';
        return s + QStringLiteral(
                       "11:23:10.72 Relation 131 (MAECHUL_SUM) is ok \n \n"
                       "11:23:10.72 Validation finished \n");
    };
    const QString orphans =
        QStringLiteral("Warning: Relation has 1 orphan backversions {0 in use} ");
    const QString missing17 =
        QStringLiteral("Error: Index 2 is corrupt {missing entries for record 17}");
    const QString missing5 =
        QStringLiteral("Error: Index 2 is corrupt {missing entries for record 5}");
    const QString bits = QStringLiteral(
        "Warning: Pointer page 180 {sequence 0} bits {0x03 full, swept} are not consistent with "
        "data page 181 {sequence 0} state {0x01 full}");
    const QString oneError =
        QStringLiteral("11:23:10.72 Relation 131 (MAECHUL_SUM) : 1 ERRORS found \n");
    const auto withErrors = [&](const QStringList& lines, const QString& summary) {
        QString s = output(lines);
        return s.replace(QStringLiteral("11:23:10.72 Relation 131 (MAECHUL_SUM) is ok \n"),
                         summary);
    };
    const QString finished = QStringLiteral("11:23:10.72 Validation finished \n");
    // The output with a second table walked after the first.
    const auto withSugum = [&](QString s) {
        return s.replace(finished,
                         QStringLiteral("11:23:10.73 Relation 132 (SUGUM) \n"
                                        "11:23:10.73   process pointer page    0 of    1 \n"
                                        "11:23:10.73 Index 1 (RDB$PRIMARY20) \n"
                                        "11:23:10.73 Relation 132 (SUGUM) is ok \n \n") +
                             finished);
    };
    // The output of a walk aborted inside the first table: the engine prints no summary line
    // for it, and still says it finished.
    const auto aborted = [&](QString s) {
        return s.remove(QStringLiteral("11:23:10.72 Relation 131 (MAECHUL_SUM) is ok \n \n"));
    };
    const QStringList both = {QStringLiteral("MAECHUL_SUM"), QStringLiteral("SUGUM")};
    const struct {
        const char* what;
        After after;
        QString output;
        bool accepted;
        // The tables the validation was asked for.
        QStringList tables = {QStringLiteral("MAECHUL_SUM")};
    } cases[] = {
        {"a sound file", After::Kill, output({}), true},
        {"orphan back versions", After::Kill, output({orphans}), true},
        {"orphan back versions after the sweep", After::Sweep, output({orphans}), true},
        {"an entry missing for a record no one sees", After::Kill,
         withErrors({missing17}, oneError), true},
        {"pointer-page bits", After::Kill, output({bits}), true},
        {"all three at once", After::Kill, withErrors({orphans, bits, missing17}, oneError), true},
        {"an entry missing for a committed record", After::Kill, withErrors({missing5}, oneError),
         false},
        {"an entry still missing after the sweep", After::Sweep, withErrors({missing17}, oneError),
         false},
        {"pointer-page bits after the sweep", After::Sweep, output({bits}), false},
        {"a broken chain", After::Kill,
         withErrors({QStringLiteral("Error: Chain for record 5 is broken")}, oneError), false},
        {"a record of the wrong length", After::Kill,
         withErrors({QStringLiteral("Error: Record 17 is wrong length")}, oneError), false},
        {"a confused data page", After::Kill,
         withErrors({QStringLiteral("Error: Data page 181 {sequence 0} is confused")}, oneError),
         false},
        {"a corrupt index page", After::Kill,
         withErrors({QStringLiteral("Error: Index 2 is corrupt on page 190 level 0 at offset 52. "
                                    "File: ./src/jrd/validation.cpp, line: 2360")},
                    oneError),
         false},
        {"an orphan index page", After::Kill,
         output({QStringLiteral("Warning: Index 2 has orphan child page at page 191")}), false},
        {"a blob that looks inconsistent", After::Kill,
         output({QStringLiteral("Warning: Blob 40 appears inconsistent")}), false},
        {"more errors counted than listed", After::Kill,
         withErrors({missing17},
                    QStringLiteral("11:23:10.72 Relation 131 (MAECHUL_SUM) : 2 ERRORS found \n")),
         false},
        {"a line a sound file never shows", After::Kill,
         output({QStringLiteral("Acquire lock for relation (MAECHUL_SUM) failed")}), false},
        {"a validation cut short", After::Kill,
         output({}).remove(QStringLiteral("11:23:10.72 Validation finished \n")), false},
        {"the engine's refusal instead of a validation", After::Kill,
         QStringLiteral("lock time-out on wait transaction\n-object /tmp/q.idb is in use\n"),
         false},
        {"two tables, each walked to its end", After::Kill, withSugum(output({})), true, both},
        {"a walk aborted inside a table", After::Kill, aborted(output({})), false},
        {"a walk aborted inside a table, the next table whole", After::Kill,
         aborted(withSugum(output({}))), false, both},
        {"a walk aborted after leftovers it would accept", After::Kill,
         aborted(output({orphans, bits})), false},
        {"a summary line for a table not being walked", After::Kill,
         output({}).replace(QStringLiteral("Relation 131 (MAECHUL_SUM) is ok"),
                            QStringLiteral("Relation 132 (SUGUM) is ok")),
         false},
        {"a validation that walked no table", After::Kill,
         QStringLiteral("11:23:10.71 Validation started \n \n") + finished, false},
        {"a table asked for and not walked", After::Kill, output({}), false, both},
    };
    for (const auto& c : cases) {
        const QStringList unexplained = unexplainedFindings(c.output, c.after, committed, c.tables);
        EXPECT_EQ(unexplained.isEmpty(), c.accepted)
            << c.what << ": " << unexplained.join(u'\n').toStdString();
    }
}

// The writer's i-th save: a sale of two lines and a collection, on the fixture's C1, P1 and B1.
deals::DealDraft writerDeal(int i, int cu, int pr, int bo) {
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
    d.settlements.push_back({bo, QStringLiteral("B1"), QStringLiteral("현금"), dealtest::won(500)});
    return d;
}

const char* const kWriterFile = "QUORVAN_KILLED_WRITER_FILE";
const char* const kKillSeed = "QUORVAN_KILLED_WRITER_SEED";

// Saves sales of two lines and a collection into the file of the environment, one after the other
// until it is killed, and says after each commit how many it saved.
TEST(KilledWriter, DISABLED_SavesUntilKilled) {
    const QString file = qEnvironmentVariable(kWriterFile);
    if (file.isEmpty()) GTEST_SKIP() << "the writer that the killed-writer test starts and kills";
    Tdbmdl_f dm;
    dm.connectMain(file);
    auto number = [&](const char* sql) {
        return int(db::scalar<qint64>(*dm.List_Transaction1, QString::fromLatin1(sql)).value_or(0));
    };
    const int cu = number("select cu_no from customer where cu_code = 'C1'");
    const int pr = number("select pr_no from product where pr_code = 'P1'");
    const int bo = number("select bo_no from books where bo_code = 'B1'");
    for (int i = 1;; ++i) {
        deals::DealDraft d = writerDeal(i, cu, pr, bo);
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
    // The engine's validation of the deal tables, as it prints it; with nobody attached.
    QString validation() {
        return tool(QStringLiteral("fbsvcmgr"),
                    {QStringLiteral("service_mgr"), QStringLiteral("-user"), Tdbmdl_f::adminUser(),
                     QStringLiteral("-password"), Tdbmdl_f::adminPassword(),
                     QStringLiteral("action_validate"), QStringLiteral("dbname"), dataFile(),
                     QStringLiteral("val_tab_incl"),
                     QLatin1Char('(') + kValidatedTables.join(u'|') + QLatin1Char(')')});
    }
    // Whether a committed read finds the record: by its database key, which holds the table's
    // id in its first two bytes and the record's number plus one in its last five (the engine
    // numbers its keys from one), little end first.
    bool committedRecord(int relationId, const QString& table, qint64 number) {
        const quint64 key = quint64(number) + 1;
        QByteArray bytes(8, '\0');
        bytes[0] = char(relationId & 0xff);
        bytes[1] = char((relationId >> 8) & 0xff);
        bytes[3] = char((key >> 32) & 0xff);
        for (int i = 0; i < 4; ++i) bytes[4 + i] = char((key >> (8 * i)) & 0xff);
        return count(QStringLiteral("select count(*) from \"%1\" where rdb$db_key = x'%2'")
                         .arg(table, QString::fromLatin1(bytes.toHex()))) == 1;
    }
    QStringList unexplained(const QString& output, After after) {
        return unexplainedFindings(
            output, after,
            [this](int id, const QString& t, qint64 n) { return committedRecord(id, t, n); },
            kValidatedTables);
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
        EXPECT_TRUE(w.waitForStarted(60000));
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

TEST_F(KilledWriterTest, AKillLeavesWholeDealsAndOnlyWhatHoldsNoData) {
    // A record is looked up under the number the validation gives it: the one employee of the
    // fixture is the first row of its table, record 0.
    const int damdang = count(QStringLiteral(
        "select rdb$relation_id from rdb$relations where rdb$relation_name = 'DAMDANG'"));
    EXPECT_TRUE(committedRecord(damdang, QStringLiteral("DAMDANG"), 0));
    EXPECT_FALSE(committedRecord(damdang, QStringLiteral("DAMDANG"), 1));
    dm->disconnectAll();
    // The moments of the kills come from a seed, printed so that a failure can be run again with
    // the same moments (where the kill lands in the save still depends on the machine's pace).
    quint32 seed = QRandomGenerator::global()->generate();
    if (qEnvironmentVariableIsSet(kKillSeed)) {
        bool ok = false;
        seed = qEnvironmentVariable(kKillSeed).toUInt(&ok);
        ASSERT_TRUE(ok) << kKillSeed
                        << " is not a number: " << qEnvironmentVariable(kKillSeed).toStdString();
    }
    std::printf("kill seed %u (%s=%u runs these kills again)\n", seed, kKillSeed, seed);
    std::fflush(stdout);
    RecordProperty("kill_seed", std::to_string(seed));
    SCOPED_TRACE(std::string(kKillSeed) + "=" + std::to_string(seed));
    QRandomGenerator moments(seed);
    int before = 0;
    for (int run = 0; run < 3; ++run) {
        // A moment anywhere in the next save, its commit included.
        const int microseconds = moments.bounded(40000);
        SCOPED_TRACE("run " + std::to_string(run) + ": killed " + std::to_string(microseconds) +
                     " µs after the writer's second save");
        const int reported = killWriterAfter(2, microseconds);
        ASSERT_GE(reported, 2);
        const QString output = validation();

        dm->connectMain(dataFile());
        EXPECT_EQ(unexplained(output, After::Kill), QStringList()) << output.toStdString();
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
    // The sweep takes the records of the killed transactions and writes the pointer pages'
    // hints again; only the orphan back versions it does not look for may stay.
    tool(QStringLiteral("gfix"),
         {QStringLiteral("-sweep"), QStringLiteral("-user"), Tdbmdl_f::adminUser(),
          QStringLiteral("-password"), Tdbmdl_f::adminPassword(), dataFile()});
    const QString output = validation();
    dm->connectMain(dataFile());
    EXPECT_EQ(unexplained(output, After::Sweep), QStringList()) << output.toStdString();
}

// The validation must walk every table the writer's save changes, those its triggers write (the
// monthly and yearly sums) included: a table left out would hide a broken record there. The
// engine's own counts of inserted, updated and deleted records per table, before and after one
// such save, name them.
TEST_F(KilledWriterTest, TheValidationWalksEveryTableTheSaveChanges) {
    const auto changes = [&] {
        std::map<QString, qint64> n;
        for (const QString& row : testsupport::allRows(
                 dm->Sale_Database1,
                 QStringLiteral(
                     "select trim(t.mon$table_name), r.mon$record_inserts + r.mon$record_updates + "
                     "r.mon$record_deletes from mon$table_stats t join mon$record_stats r on "
                     "r.mon$stat_id = t.mon$record_stat_id where t.mon$stat_group = 0"))) {
            const QStringList cells = row.split(u'|');
            n[cells.value(0)] += cells.value(1).toLongLong();
        }
        return n;
    };
    const auto number = [&](const char* sql) { return count(QString::fromLatin1(sql)); };
    const int cu = number("select cu_no from customer where cu_code = 'C1'");
    const int pr = number("select pr_no from product where pr_code = 'P1'");
    const int bo = number("select bo_no from books where bo_code = 'B1'");
    const auto before = changes();
    deals::DealDraft deal = writerDeal(1, cu, pr, bo);
    const deals::SaveResult r = deals::DealStore(dm).save(deal);
    ASSERT_TRUE(r.ok) << (r.message + r.details).toStdString();
    const auto after = changes();
    QStringList changed;
    for (const auto& [table, n] : after)
        if (!table.startsWith(QLatin1String("RDB$")) && !table.startsWith(QLatin1String("MON$")) &&
            n > (before.count(table) ? before.at(table) : 0))
            changed << table;
    ASSERT_FALSE(changed.isEmpty());
    for (const QString& table : changed)
        EXPECT_TRUE(kValidatedTables.contains(table)) << table.toStdString() << " is not walked";
}

}  // namespace

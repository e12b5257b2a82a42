// Several clerks of one shop saving at once on a served file: 2 and 4 clerks, each a thread with
// an attachment of its own signed in as the shop's account (as the server setup makes it and
// grants it), saving 30 sales of one date, each clerk to a customer of his own, through the deal
// form's save. Nothing one clerk saves is another's: any wait between them is the file's own
// making. Reported per run: the saves refused after the attempts, the lock conflicts met on the
// way, and the 90th percentile and the longest of the saves' times (each from the first attempt
// to the last).
//
// The save's own attempts are run here, one at a time, so that each conflict is counted: the
// store is told to try once, and a refused attempt is tried again after the pause the program
// takes (from 40 ms, doubling up to 800 ms, drawn from its upper half), five attempts in all.
//
// Each run has a server of its own (scripts/fbserver, in the bench copies' folder, on a free
// port) and a fresh copy of the new data file with the customers; the clerks' home folder holds
// the User.ini that names the account.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <vector>

#include "BenchData.h"
#include "Suites.h"
#include "common/data/dbmdl.h"
#include "common/program/UserIni.h"
#include "companions/serversetup/ServerSetup.h"
#include "deals/DealStore.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Rows.h"
#include "platform/os/IniFile.h"
#include "platform/ui/MessageBox.h"

namespace clerks_bench {
namespace {

constexpr int kSaves = 30;
constexpr int kAttempts = 5;
const QString kUser = QStringLiteral("QVCLERK");
const QString kPassword = QStringLiteral("Clerk2024Clerk2024");
const QString kAdmin = QStringLiteral("SYSDBA");
const QString kAdminPassword = QStringLiteral("bluegrass");

// Takes the messages of every clerk's thread.
class Quiet : public ui::Handler {
  public:
    ui::Answer message(ui::MessageKind, const QString&, const QString&) override {
        return ui::Answer::Ok;
    }
    int modal(QDialog*) override { return 0; }
};

int freePort() {
    for (int p = 25000 + int(QCoreApplication::applicationPid() % 5000); p < 32700; p += 7) {
        QTcpServer probe;
        if (probe.listen(QHostAddress::LocalHost, quint16(p))) return p;
    }
    return 0;
}

bool server(const QString& command, const QString& dir, int port = 0) {
    QStringList args{command, dir};
    if (port) args << QString::number(port);
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QStringLiteral(QUORVAN_BENCH_FBSERVER_SCRIPT), args);
    return p.waitForFinished(300000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Runs sql on the file as the server's administrator: the grants and the customers.
void asAdministrator(const QString& location, const QStringList& sql) {
    db::Database admin;
    admin.databaseName = location;
    admin.userName = kAdmin;
    admin.password = kAdminPassword;
    admin.connect();
    for (const QString& s : sql) admin.executeImmediate(s);
    admin.close();
}

// One clerk's sale of day `date` to his customer.
deals::DealDraft sale(int clerk, int cuNo, int i) {
    deals::DealDraft d;
    d.date = QStringLiteral("2026-12-18");
    d.cu_no = cuNo;
    d.cucode = QStringLiteral("K%1").arg(clerk);
    d.cunick = QStringLiteral("점원거래처%1").arg(clerk);
    d.maMemo = QStringLiteral("%1-%2").arg(clerk).arg(i);
    for (int k = 0; k < 3; ++k) {
        deals::GoodsLine l;
        l.code = QStringLiteral("P%1").arg(k);
        l.pummyung = QStringLiteral("품목 %1").arg(k);
        l.su = money::Decimal3::fromDouble(1 + k);
        l.dan = money::Decimal3::fromDouble(1000 + i);
        l.gum = money::Won((1 + k) * (1000 + i));
        l.sum = l.gum;
        l.prvat = QStringLiteral("E");
        d.goods.push_back(l);
    }
    return d;
}

struct ClerkRun {
    int refused = 0, conflicts = 0;
    std::vector<double> ms;
};

ClerkRun saveAll(Tdbmdl_f& dm, int clerk, int cuNo) {
    ClerkRun r;
    dm.retryAttempts = 1;
    deals::DealStore store(&dm);
    for (int i = 0; i < kSaves; ++i) {
        const auto start = std::chrono::steady_clock::now();
        bool ok = false;
        int ceiling = 40;
        for (int attempt = 1; attempt <= kAttempts && !ok; ++attempt) {
            deals::DealDraft d = sale(clerk, cuNo, i);
            ok = store.save(d).ok;
            if (ok || attempt == kAttempts) break;
            ++r.conflicts;
            QThread::msleep(
                ulong(ceiling / 2 + int(QRandomGenerator::global()->bounded(ceiling / 2 + 1))));
            ceiling = std::min(ceiling * 2, 800);
        }
        if (!ok) {
            ++r.refused;
            ++r.conflicts;
        }
        r.ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    return r;
}

void BM_ClerksSavingOneDate(benchmark::State& state) {
    const int clerks = int(state.range(0));
    const QString base = QStringLiteral(QUORVAN_BENCH_COPY_DIR);
    QDir().mkpath(base);
    const QString dir = base + QStringLiteral("/clerks-server");
    const QString copy = base + QStringLiteral("/clerks.idb");
    QTemporaryDir home;
    qputenv("QUORVAN_HOME", home.path().toLocal8Bit());
    {
        const QString ini = home.path() + QStringLiteral("/User.ini");
        os::IniFile f(ini);
        f.setValue(QStringLiteral("User"), QStringLiteral("DbUser"), kUser);
        f.setValue(QStringLiteral("User"), QStringLiteral("DbPassword"), kPassword);
        userini::saveOwnerOnly(f, ini);
    }
    QString why;
    const QString grant = serversetup::grantStatement(kUser, &why);
    if (grant.isEmpty()) return state.SkipWithError(qPrintable(why));
    Quiet quiet;
    ui::ScopedHandler handler(&quiet);
    ClerkRun all;
    for (auto _ : state) {
        state.PauseTiming();
        const int port = freePort();
        if (!port || !server(QStringLiteral("start"), dir, port) ||
            !benchdata::freshCopy(QStringLiteral(QUORVAN_PREPARED_DIR "/quorvan_data.idb"), copy)) {
            state.SkipWithError("no server or no copy");
            break;
        }
        const QString location = QStringLiteral("127.0.0.1/%1:").arg(port) + copy;
        QStringList setup{grant};
        for (int c = 0; c < clerks; ++c)
            setup << QStringLiteral(
                         "insert into customer (cu_code, cu_nick, cu_name, cu_gubun, "
                         "cu_class, cu_won, cu_nowwon, cu_inout) values ('K%1', "
                         "'점원거래처%1', '점원거래처%1', 'M', 'A', 0, 0, 'I')")
                         .arg(c);
        std::vector<std::unique_ptr<Tdbmdl_f>> dms;
        std::vector<int> customers;
        try {
            asAdministrator(location, setup);
            for (int c = 0; c < clerks; ++c) {
                dms.push_back(std::make_unique<Tdbmdl_f>());
                dms.back()->connectMain(location);
                customers.push_back(int(
                    db::firstRow(*dms.back()->List_Transaction1,
                                 QStringLiteral("select cu_no from customer where cu_code = :c"),
                                 {{QStringLiteral("c"), QStringLiteral("K%1").arg(c)}})
                        ->integer("cu_no")));
            }
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            server(QStringLiteral("stop"), dir);
            break;
        }
        state.ResumeTiming();
        std::vector<std::future<ClerkRun>> runs;
        for (int c = 0; c < clerks; ++c)
            runs.push_back(std::async(std::launch::async, [&, c] {
                return saveAll(*dms[size_t(c)], c, customers[size_t(c)]);
            }));
        for (auto& f : runs) {
            ClerkRun r = f.get();
            all.refused += r.refused;
            all.conflicts += r.conflicts;
            all.ms.insert(all.ms.end(), r.ms.begin(), r.ms.end());
        }
        state.PauseTiming();
        for (auto& dm : dms) dm->disconnectAll();
        dms.clear();
        server(QStringLiteral("stop"), dir);
        QFile::remove(copy);
        state.ResumeTiming();
    }
    if (all.ms.empty()) return;
    std::sort(all.ms.begin(), all.ms.end());
    state.counters["saves"] = double(all.ms.size());
    state.counters["refused"] = all.refused;
    state.counters["conflicts"] = all.conflicts;
    state.counters["p90_ms"] = all.ms[size_t(double(all.ms.size() - 1) * 0.9)];
    state.counters["max_ms"] = all.ms.back();
}

}  // namespace
}  // namespace clerks_bench

int suites::clerksBench(int argc, char** argv) {
    using namespace clerks_bench;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::RegisterBenchmark("BM_ClerksSavingOneDate", BM_ClerksSavingOneDate)
        ->Arg(2)
        ->Arg(4)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    return benchdata::run(argc, argv);
}

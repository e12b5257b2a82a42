// The update check of the sign-in against an update database on the test run's private Firebird
// server, and the wizard's download from a small HTTP server inside the test.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <functional>
#include <memory>

#include "common/data/dbmdl.h"
#include "common/program/ProgramEnd.h"
#include "common/program/UserIni.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/os/IniFile.h"
#include "platform/os/OpenFile.h"
#include "shell/update/update.h"
#include "support/TestData.h"

namespace {

// A stopped transfer and a missing file on the server both end in these two messages, in this
// order. The stop test compares them whole, the refusal test only by their start.
const QString kStopped = QStringLiteral("전송이 중지되었습니다");
const QString kNoFile = QStringLiteral("설치에 필요한 파일을 찾을 수가 없습니다.");

// Serves fixed bodies by path (404 for any other), optionally in slow chunks, so that a
// download reports progress several times and can be stopped halfway.
class HttpServer {
  public:
    // Port 0 lets the system pick a free port, so test processes running side by side do not
    // collide; url() reads the chosen port back. The handler takes connections until none is
    // pending and captures this, so the object has to stay where it was built.
    HttpServer() {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) serve(s);
        });
    }
    // The path goes in last on purpose. Inserted text is not scanned again after the final arg(),
    // so a path such as "/files/..%2F..%2Fevil.exe" arrives unchanged; put in first, its "%2"
    // would be taken for a placeholder.
    QString url(const QString& path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
    }
    // The key is compared with the path exactly as it stands in the request line, leading slash
    // included and escapes not decoded. A second put for the same path replaces the body.
    void put(const QString& path, const QByteArray& body) { files_[path] = body; }

    // Number of pieces a body is cut into. It is a divisor in sendChunk, so it must be at least 1.
    int chunks = 1;
    // Pause between two chunks, and also the interval at which a held-back chunk asks shown again.
    int chunkDelayMs = 0;
    // Counts requests whose header arrived complete, those answered with 404 included. Tests that
    // loop over cases set it back to 0 themselves.
    int requests = 0;
    // When set, how much of the body the client shows it has: each chunk then waits until the
    // chunks before it are shown, so that the client sees them apart however a busy machine
    // orders the threads that carry them.
    std::function<qint64()> shown;

  private:
    // Answers one request per connection. The request buffer is shared with the lambda because it
    // has to outlive this call: the header may come in over several reads. The socket deletes
    // itself once disconnected.
    void serve(QTcpSocket* s) {
        auto request = std::make_shared<QByteArray>();
        QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, request] {
            if (request->endsWith("\r\n\r\n")) return;  // answered already
            request->append(s->readAll());
            if (!request->contains("\r\n\r\n")) return;
            // Cutting off whatever follows the blank line makes the buffer end in it, which is
            // what the check at the top of the lambda relies on to ignore later reads. Otherwise
            // trailing bytes could lead to a second answer.
            request->truncate(request->indexOf("\r\n\r\n") + 4);
            ++requests;
            // "GET /setup.exe HTTP/1.1" split at the spaces gives "/setup.exe" as element 1. A
            // line without a second word gives an empty path and so the 404.
            const QString path = QString::fromLatin1(request->split(' ').value(1));
            if (!files_.contains(path)) {
                s->write(
                    "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\n"
                    "not found");
                // Closes only after the bytes already written have been sent, so the answer is not
                // cut short.
                s->disconnectFromHost();
                return;
            }
            const QByteArray body = files_.value(path);
            // The length of the whole body is announced before the first chunk, so the client
            // knows its maximum from the start, however slowly the chunks follow.
            s->write(
                "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n");
            sendChunk(s, body, 0);
        });
    }
    // Sends chunk i and schedules the next one. The socket may be deleted between two timer runs,
    // when the client stops the download; the QPointer is then null and the chain ends here.
    void sendChunk(QPointer<QTcpSocket> s, const QByteArray& body, int i) {
        if (!s) return;
        // Rounded up, so that no more than the wanted number of chunks results: 10 bytes in 4
        // chunks gives (10 + 3) / 4 = 3, sent as 3, 3, 3 and 1. Rounded down, a body shorter than
        // the number of chunks would give size 0 and the sending would not end.
        const qsizetype size = (body.size() + chunks - 1) / chunks;
        // Chunk i waits until the i chunks before it are shown. With 65536 bytes in 8 chunks the
        // size is 8192: chunk 0 needs 0 and goes at once, chunk 1 waits for 8192. The value
        // returned by shown must therefore count bytes, as the wizard's progress bar does.
        if (shown && shown() < qint64(i) * size) {
            // Same i again: nothing was sent, only the question is repeated.
            QTimer::singleShot(chunkDelayMs, s, [this, s, body, i] { sendChunk(s, body, i); });
            return;
        }
        s->write(body.mid(i * size, size));
        // True for the chunk that reaches the end of the body, and at once for an empty body,
        // where size is 0.
        if ((i + 1) * size >= body.size()) {
            s->disconnectFromHost();
            return;
        }
        QTimer::singleShot(chunkDelayMs, s, [this, s, body, i] { sendChunk(s, body, i + 1); });
    }

    QTcpServer server_;
    QHash<QString, QByteArray> files_;
};

// One row to publish. The tests fill it by position, so the order of the fields matters. The row's
// save path is missing here because publish sets it itself.
struct Offer {
    QString ver, url, memo, checksum;
};

// Gives 64 lower-case hex digits. The download test turns them into upper case to show that the
// comparison ignores case.
QString sha256(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// 65536 bytes in which each block of 256 differs from the others: i / 256 shifts the pattern by
// one per block, so byte 0 is 0 and byte 256 is 1. Chunks lost, doubled or swapped would therefore
// show when the saved file is compared.
QByteArray installerBytes() {
    QByteArray b;
    for (int i = 0; i < 64 * 1024; ++i) b.append(char((i * 131 + i / 256) & 0xff));
    return b;
}

// Fixture for the sign-in's update check. Each test publishes rows on the server, then calls
// CheckForUpdate, directly or through checkAndDrive, and looks at what was recorded: messages,
// wizards opened, files handed to the opener and the end request of the program.
class UpdateServerTest : public testsupport::HomeTest {
  protected:
    void SetUp() override {
        // Every test uses the one update database the server knows by name: one test at a time.
        const QByteArray lock = QByteArrayLiteral(QUORVAN_TEST_FBSERVER_DIR "/update.lock");
        // Blocks until another process that holds the lock closes its descriptor. The system also
        // releases it when a process dies, so a crashed run does not hold up the next. It is taken
        // before anything else is set up.
        lockFd_ = ::open(lock.constData(), O_CREAT | O_RDWR, 0600);
        if (lockFd_ >= 0) ::flock(lockFd_, LOCK_EX);
        HomeTest::SetUp();
        // A test before this one in the same process may have ended the program, which leaves
        // the application's quit pending and would end the download's event loop at once; a
        // brief run of the application's loop takes it.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
        // The installed version becomes 7.0, the version of the row most tests publish; a test
        // that needs another calls setVersion. The server keys are set after this so that they
        // replace the defaults.
        userini::writeDefaults(userini::iniPath(), QStringLiteral("7.0"));
        configureServer(QString(), QStringLiteral(QUORVAN_TEST_FBSERVER), QString());
        programend::reset();
        dbmdl_f = &dm;
        // Default answer to a modal dialog: count it and close it, so a wizard that opens
        // unexpectedly shows up in wizards instead of waiting for a user.
        recorder.onModal = [this](QDialog* d) {
            ++wizards;
            d->reject();
            return d->result();
        };
    }
    // The data module is disconnected while dbmdl_f still points to it, and the lock is given up
    // last, when this test no longer uses the update database.
    void TearDown() override {
        dm.disconnectAll();
        dbmdl_f = nullptr;
        programend::reset();
        HomeTest::TearDown();
        if (lockFd_ >= 0) ::close(lockFd_);
    }

    void configureServer(const QString& open, const QString& ip, const QString& close) {
        os::IniFile ini(userini::iniPath());
        ini.setValue(QStringLiteral("Ftp_Server"), QStringLiteral("I_Open"), open);
        ini.setValue(QStringLiteral("Ftp_Server"), QStringLiteral("Ip"), ip);
        ini.setValue(QStringLiteral("Ftp_Server"), QStringLiteral("I_Close"), close);
        ini.save();
    }
    // An empty version is allowed and selects the row published with an empty version.
    void setVersion(const QString& ver) {
        os::IniFile ini(userini::iniPath());
        ini.setValue(QStringLiteral("Setting"), QStringLiteral("Ver"), ver);
        ini.save();
    }

    // Replaces the table of offered updates on the server; older servers have no checksum.
    static void publish(const QList<Offer>& offers, bool withChecksum = true) {
        // The file is created once and then reused by later tests; only its table is replaced.
        const QString file = QStringLiteral(QUORVAN_TEST_FBSERVER_DIR "/data/SmartUpdateUrl.gdb");
        if (!QFileInfo::exists(file))
            db::Database::create(QStringLiteral(QUORVAN_TEST_FBSERVER ":") + file,
                                 QStringLiteral("SYSDBA"), QStringLiteral("bluegrass"));
        db::Database d;
        // The connection uses this Windows path, not the path the file was created under. The
        // tests depend on the server resolving it to that same file.
        d.databaseName =
            QStringLiteral(QUORVAN_TEST_FBSERVER ":c:\\QuorvanUpdate\\SmartUpdateUrl.gdb");
        d.password = QStringLiteral("bluegrass");
        d.connect();
        // "recreate" drops an existing table first, so rows and columns from an earlier test are
        // gone, and a call with the checksum column can follow one without it.
        d.executeImmediate(
            QStringLiteral("recreate table gsupdate (ex_ver varchar(20), server_give varchar(300), "
                           "server_take varchar(300), memo varchar(2000)%1)")
                .arg(withChecksum ? QStringLiteral(", checksum varchar(80)") : QString()));
        db::Transaction t;
        t.defaultDatabase = &d;
        t.startTransaction();
        db::Query q;
        q.database = &d;
        q.transaction = &t;
        // The insert names no columns, so the parameters must keep the order of the table
        // definition above: version, address, save path, memo, checksum.
        q.setSql(withChecksum ? QStringLiteral("insert into gsupdate values (:v, :g, :t, :m, :c)")
                              : QStringLiteral("insert into gsupdate values (:v, :g, :t, :m)"));
        for (const Offer& o : offers) {
            q.bind(QStringLiteral("v"), o.ver);
            q.bind(QStringLiteral("g"), o.url);
            // A row that would like the file saved somewhere of its choosing.
            q.bind(QStringLiteral("t"), QStringLiteral("c:\\Windows\\System32\\setup.exe"));
            q.bind(QStringLiteral("m"), o.memo);
            // The parameter :c exists only in the five-column statement.
            if (withChecksum) q.bind(QStringLiteral("c"), o.checksum);
            q.execSql();
        }
        // The check reads over a connection of its own and sees the rows only once they are
        // committed.
        t.commit();
        d.close();
    }

    // Runs the check with the wizard driven by drive; the wizard is shown so that staying open
    // can be seen.
    void checkAndDrive(const std::function<void(Tupdate_f*)>& drive) {
        // The visibility is read after drive and before reject(), so stillOpen tells whether the
        // wizard closed itself. Since reject() also overwrites the dialog's result, a test that
        // wants the wizard's own result must read it inside drive.
        recorder.onModal = [this, drive](QDialog* d) {
            ++wizards;
            d->show();
            drive(qobject_cast<Tupdate_f*>(d));
            stillOpen = d->isVisible();
            d->reject();
            return d->result();
        };
        // Returns after the wizard is closed. Without an offer drive is not run at all, so
        // expectations placed inside it prove nothing unless wizards or a value it sets is checked
        // as well.
        CheckForUpdate();
    }

    // Returns null for an unknown name, and the callers use the result unchecked: the name must be
    // that of a button in the wizard.
    static QPushButton* button(QWidget* w, const char* name) {
        return w->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    QString downloadFolder() const { return home() + QStringLiteral("/Download"); }
    QStringList downloaded() const {
        // Hidden and system files are listed too, so that a leftover part file is found under a
        // dotted name as well. A folder that does not exist gives an empty list.
        return QDir(downloadFolder()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }
    QStringList texts() const {
        QStringList out;
        for (const auto& m : recorder.messages) out << m.text;
        return out;
    }

    Tdbmdl_f dm;
    HttpServer http;
    int wizards = 0;
    bool stillOpen = false;
    QStringList opened;
    // Records the path instead of starting the installer; true reports to the caller that the
    // start succeeded. The list is declared before the opener, so it outlives the callback that
    // writes to it.
    os::ScopedFileOpener opener{[this](const QString& p) {
        opened << p;
        return true;
    }};

  private:
    // -1 means no lock file is open, and TearDown then closes nothing.
    int lockFd_ = -1;
};

// The version has to match exactly. The row with the empty version is no fallback: 7.1 gets no
// offer although that row is there.
TEST_F(UpdateServerTest, OffersOnlyTheRowOfTheInstalledVersion) {
    publish({{QStringLiteral("7.0"), http.url(QStringLiteral("/q/setup70.exe")),
              QStringLiteral("7.0 변경 사항\n- 거래명세서 인쇄 개선"), QString()},
             {QString(), http.url(QStringLiteral("/q/setup.exe")), QStringLiteral("버전 없는 설치"),
              QString()}});
    // The server part may be split across the three keys; they are joined as they stand.
    const QString server = QStringLiteral(QUORVAN_TEST_FBSERVER);
    configureServer(server.left(4), server.mid(4, 5), server.mid(9));
    const struct {
        QString ver;
        QString memo;  // empty: no offer
    } cases[] = {
        {QStringLiteral("7.0"), QStringLiteral("7.0 변경 사항\n- 거래명세서 인쇄 개선")},
        {QString(), QStringLiteral("버전 없는 설치")},
        {QStringLiteral("7.1"), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ver.toStdString());
        setVersion(c.ver);
        wizards = 0;
        // These stay empty when no wizard opens, which is what the comparison with the empty memo
        // expects for 7.1.
        QString memo, title, take;
        checkAndDrive([&](Tupdate_f* w) {
            title = w->windowTitle();
            memo = w->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->toPlainText();
            take = w->file_take;
            EXPECT_TRUE(button(w, "btn_start")->isEnabled());
        });
        EXPECT_EQ(wizards, c.memo.isEmpty() ? 0 : 1);
        EXPECT_EQ(memo, c.memo);
        if (!c.memo.isEmpty()) {
            EXPECT_EQ(title, QStringLiteral("Quorvan 자동 업그레이드 마법사"));
            // The download folder, not the row's own path.
            EXPECT_TRUE(take.startsWith(downloadFolder() + u'/')) << take.toStdString();
        }
        EXPECT_TRUE(recorder.messages.isEmpty());
        EXPECT_FALSE(dm.UD_Database1->connected());
    }
    // Showing the offer alone fetches nothing; the download waits for the start button.
    EXPECT_EQ(http.requests, 0);
}

TEST_F(UpdateServerTest, NoServerOrNoAnswerKeepsTheSignInSilent) {
    // Borrows a free port from the system and gives it back, which yields a port where nothing
    // listens.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const QString deadPort = QStringLiteral("127.0.0.1/%1").arg(probe.serverPort());
    probe.close();
    const struct {
        const char* what;
        QString ip;
        bool tried;
    } cases[] = {
        {"nothing listening", deadPort, true},
        {"no address", QString(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        configureServer(QString(), c.ip, QString());
        // A marker: with an address the check replaces the name before it tries to connect,
        // without one it leaves the data module untouched. This separates "tried and failed" from
        // "not tried", which look alike to the user.
        dm.UD_Database1->databaseName = QStringLiteral("untouched");
        CheckForUpdate();
        EXPECT_EQ(wizards, 0);
        EXPECT_TRUE(recorder.messages.isEmpty());
        EXPECT_FALSE(dm.UD_Database1->connected());
        EXPECT_EQ(dm.UD_Database1->databaseName != QLatin1String("untouched"), c.tried);
    }
}

TEST_F(UpdateServerTest, StartDownloadsWithProgressAndStartsTheMatchingInstaller) {
    const QByteArray body = installerBytes();
    http.put(QStringLiteral("/files/QuorvanSetup.exe"), body);
    // 65536 bytes in 8 chunks of 8192.
    http.chunks = 8;
    http.chunkDelayMs = 5;
    // Published in upper case with stray spaces, as people paste it.
    publish({{QStringLiteral("7.0"), http.url(QStringLiteral("/files/QuorvanSetup.exe")),
              QStringLiteral("새 버전"), QStringLiteral("  ") + sha256(body).toUpper() + u' '}});
    QList<int> values;
    int maximum = -1, result = -1;
    checkAndDrive([&](Tupdate_f* w) {
        auto* bar = w->findChild<QProgressBar*>(QStringLiteral("ProgressBar1"));
        QObject::connect(bar, &QProgressBar::valueChanged, [&values](int v) { values << v; });
        // Ties the server to the bar: a chunk leaves only when the bar has shown those before it.
        // Without this, fast chunks could merge into a single step and the check for more than one
        // value would depend on timing.
        http.shown = [&values] { return values.isEmpty() ? 0 : values.last(); };
        // The click returns when the download has ended, because the wizard runs an event loop
        // meanwhile. That is why the bar and the result can be read right after it.
        button(w, "btn_start")->click();
        maximum = bar->maximum();
        result = w->result();
    });
    const QString target = downloadFolder() + QStringLiteral("/QuorvanSetup.exe");
    EXPECT_EQ(opened, QStringList{target});
    EXPECT_TRUE(programend::endRequested());
    EXPECT_EQ(result, int(QDialog::Accepted));
    EXPECT_FALSE(stillOpen);
    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.last().toStdString();
    EXPECT_GT(values.size(), 1);
    ASSERT_FALSE(values.isEmpty());
    // The bar counts bytes: its last value, its maximum and the size of the body are all the same.
    EXPECT_EQ(values.last(), maximum);
    EXPECT_EQ(maximum, body.size());
    EXPECT_EQ(testsupport::HomeTest::readFile(QStringLiteral("Download/QuorvanSetup.exe")), body);
    // Only the finished file is left, with no part file beside it.
    EXPECT_EQ(downloaded(), QStringList{QStringLiteral("QuorvanSetup.exe")});
}

TEST_F(UpdateServerTest, StopHalfwayKeepsNoPartFileAndTheWizardOpen) {
    const QByteArray body = installerBytes();
    http.put(QStringLiteral("/setup.exe"), body);
    http.chunks = 32;
    http.chunkDelayMs = 15;
    publish({{QStringLiteral("7.0"), http.url(QStringLiteral("/setup.exe")),
              QStringLiteral("새 버전"), sha256(body)}});
    // A file from an earlier try stays as it was until a complete one replaces it.
    writeFile(QStringLiteral("Download/setup.exe"), QByteArrayLiteral("earlier"));
    int valueAtStop = -1, maximum = -1;
    bool startEnabled = true;
    checkAndDrive([&](Tupdate_f* w) {
        auto* bar = w->findChild<QProgressBar*>(QStringLiteral("ProgressBar1"));
        QPushButton* stop = button(w, "btn_stop");
        // The server may still ask after the wizard is gone. The QPointer then gives 0, which
        // holds back further chunks.
        http.shown = [bar = QPointer<QProgressBar>(bar)] { return bar ? bar->value() : 0; };
        // The user presses "중지" once the first part has arrived.
        QObject::connect(bar, &QProgressBar::valueChanged, stop, [&, stop, bar](int v) {
            // Only the first value above 0 triggers the stop; later ones must not overwrite
            // valueAtStop or click again.
            if (v <= 0 || valueAtStop >= 0) return;
            valueAtStop = v;
            maximum = bar->maximum();
            // Queued rather than clicked here, so the stop comes from the event loop, as a user's
            // click would, and not from inside the progress update.
            QTimer::singleShot(0, stop, &QPushButton::click);
        });
        button(w, "btn_start")->click();
        startEnabled = button(w, "btn_start")->isEnabled();
    });
    EXPECT_GT(valueAtStop, 0);
    // Shows that the stop came partway: with 32 chunks of 2048 bytes, most of the body was still
    // to come.
    EXPECT_LT(valueAtStop, maximum);
    EXPECT_EQ(texts(), (QStringList{kStopped, kNoFile}));
    EXPECT_TRUE(stillOpen);
    // After a stop the start button stays disabled although the wizard is open.
    EXPECT_FALSE(startEnabled);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(programend::endRequested());
    EXPECT_EQ(downloaded(), QStringList{QStringLiteral("setup.exe")});
    EXPECT_EQ(readFile(QStringLiteral("Download/setup.exe")), QByteArrayLiteral("earlier"));
}

TEST_F(UpdateServerTest, MissingOrRefusedInstallerStartsNothing) {
    // Only the first case reaches the server. In the others the address itself is refused, so no
    // request is counted. "..%2F..%2Fevil.exe" decodes to "../../evil.exe" and "a%5Cevil.exe" to a
    // name with a backslash; both are refused, not shortened to "evil.exe".
    const struct {
        const char* what;
        QString url;
        QStringList messages;  // the start of each message
        int requests;
    } cases[] = {
        {"not on the server", http.url(QStringLiteral("/gone/setup.exe")), {kStopped, kNoFile}, 1},
        {"ftp",
         QStringLiteral("ftp://127.0.0.1/setup.exe"),
         {QStringLiteral("업그레이드 파일의 주소가 http 또는 https 주소가 아니어서")},
         0},
        {"file",
         QStringLiteral("file:///tmp/setup.exe"),
         {QStringLiteral("업그레이드 파일의 주소가 http 또는 https 주소가 아니어서")},
         0},
        {"no file name",
         http.url(QStringLiteral("/files/")),
         {QStringLiteral("업그레이드 파일의 주소에 사용할 수 있는 파일 이름이 없어")},
         0},
        {"escaped separator",
         http.url(QStringLiteral("/files/..%2F..%2Fevil.exe")),
         {QStringLiteral("업그레이드 파일의 주소에 사용할 수 있는 파일 이름이 없어")},
         0},
        {"escaped backslash",
         http.url(QStringLiteral("/files/a%5Cevil.exe")),
         {QStringLiteral("업그레이드 파일의 주소에 사용할 수 있는 파일 이름이 없어")},
         0},
        {"dot dot",
         http.url(QStringLiteral("/files/..")),
         {QStringLiteral("업그레이드 파일의 주소에 사용할 수 있는 파일 이름이 없어")},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A filled-in checksum keeps the case of a missing one out of this test. Its value does
        // not matter, as no file arrives to be compared.
        publish({{QStringLiteral("7.0"), c.url, QStringLiteral("새 버전"), sha256("x")}});
        recorder.messages.clear();
        http.requests = 0;
        wizards = 0;
        checkAndDrive([&](Tupdate_f* w) { button(w, "btn_start")->click(); });
        EXPECT_EQ(wizards, 1);
        // An ASSERT, because the loop below indexes the recorded messages by the expected count.
        ASSERT_EQ(recorder.messages.size(), c.messages.size()) << recorder.last().toStdString();
        for (int i = 0; i < c.messages.size(); ++i)
            EXPECT_TRUE(recorder.messages[i].text.startsWith(c.messages[i]))
                << recorder.messages[i].text.toStdString();
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(http.requests, c.requests);
        EXPECT_TRUE(downloaded().isEmpty()) << downloaded().join(u' ').toStdString();
        EXPECT_TRUE(opened.isEmpty());
        EXPECT_FALSE(programend::endRequested());
    }
}

TEST_F(UpdateServerTest, ChecksumMismatchIsRefusedAndTheFileRemoved) {
    http.put(QStringLiteral("/setup.exe"), installerBytes());
    publish({{QStringLiteral("7.0"), http.url(QStringLiteral("/setup.exe")),
              QStringLiteral("새 버전"), sha256("another installer")}});
    checkAndDrive([&](Tupdate_f* w) { button(w, "btn_start")->click(); });
    // The transfer itself completes, so the pair of messages for a stopped one must not appear:
    // the checksum message is the only one.
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_TRUE(recorder.last().contains(
        QStringLiteral("게시된 체크섬과 일치하지 않아 실행하지 않았습니다")))
        << recorder.last().toStdString();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(programend::endRequested());
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(downloaded().isEmpty());
}

TEST_F(UpdateServerTest, WithoutPublishedChecksumTheFileIsKeptButNotStarted) {
    const QByteArray body = installerBytes();
    http.put(QStringLiteral("/setup.exe"), body);
    const struct {
        const char* what;
        bool column;
    } cases[] = {{"server without the column", false}, {"empty checksum", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the file kept by the first case; otherwise the second could pass on it without
        // downloading anything.
        QDir(downloadFolder()).removeRecursively();
        recorder.messages.clear();
        publish({{QStringLiteral("7.0"), http.url(QStringLiteral("/setup.exe")),
                  QStringLiteral("새 버전"), QString()}},
                c.column);
        checkAndDrive([&](Tupdate_f* w) { button(w, "btn_start")->click(); });
        const QString target = downloadFolder() + QStringLiteral("/setup.exe");
        ASSERT_EQ(recorder.messages.size(), 1);
        EXPECT_TRUE(recorder.last().contains(QStringLiteral("실행하지 않았습니다")));
        // The message has to name the full path of the kept file.
        EXPECT_TRUE(recorder.last().contains(target)) << recorder.last().toStdString();
        EXPECT_EQ(readFile(QStringLiteral("Download/setup.exe")), body);
        EXPECT_TRUE(opened.isEmpty());
        EXPECT_FALSE(programend::endRequested());
        EXPECT_TRUE(stillOpen);
    }
}

TEST_F(UpdateServerTest, CancelBeforeStartDownloadsNothing) {
    http.put(QStringLiteral("/setup.exe"), installerBytes());
    publish({{QStringLiteral("7.0"), http.url(QStringLiteral("/setup.exe")),
              QStringLiteral("새 버전"), sha256(installerBytes())}});
    int result = -1;
    checkAndDrive([&](Tupdate_f* w) {
        button(w, "btn_close")->click();
        result = w->result();
    });
    // A dialog's result is already Rejected before it closes, so this alone would not show that
    // the button worked; the next check, that the wizard is no longer visible, does.
    EXPECT_EQ(result, int(QDialog::Rejected));
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(http.requests, 0);
    // Even the download folder is not created until a download starts.
    EXPECT_FALSE(QFileInfo::exists(downloadFolder()));
    EXPECT_TRUE(recorder.messages.isEmpty());
    EXPECT_FALSE(programend::endRequested());
}

}  // namespace

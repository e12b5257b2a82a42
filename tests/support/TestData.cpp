/*
 * Sets up and takes down the surroundings of a test, and gives it short ways to query its data.
 * HomeTest points QUORVAN_HOME at a temporary folder and routes message boxes to a recorder;
 * DataTest builds on it, copying the template data file there and connecting a data module. The
 * environment variable and the global dbmdl_f are shared by the whole process, so only one fixture
 * can be live at a time, and teardown undoes setup in reverse.
 */
#include "support/TestData.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include "common/data/DataFile.h"
#include "common/program/ProgramEnd.h"
#include "platform/db/ReadQuery.h"
#include "platform/db/Rows.h"
#include "platform/db/Transaction.h"

namespace testsupport {

QString templateDataFile() {
    static QString cached;
    if (!cached.isEmpty()) return cached;
    // The file is named by a hash of the schema scripts, so a changed script leads to a new
    // template instead of a stale one.
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (const QString& s : datafile::schemaScripts()) {
        QFile f(s);
        if (f.open(QIODevice::ReadOnly)) h.addData(f.readAll());
    }
    const QString dir = QStringLiteral(QUORVAN_TEST_BINARY_DIR "/test-template");
    QDir().mkpath(dir);
    const QString path = dir + QStringLiteral("/") +
                         QString::fromLatin1(h.result().toHex().left(12)) + QStringLiteral(".idb");
    // Test programs run side by side: one makes the template while the others wait.
    const QByteArray lockPath = (dir + QStringLiteral("/.lock")).toLocal8Bit();
    const int fd = ::open(lockPath.constData(), O_CREAT | O_RDWR, 0600);
    if (fd >= 0) ::flock(fd, LOCK_EX);
    // Looked up only once the lock is held: a program that waited finds the file finished and
    // doesn't create it again.
    if (!QFileInfo::exists(path)) datafile::createNew(path);
    if (fd >= 0) {
        ::flock(fd, LOCK_UN);
        ::close(fd);
    }
    // Each test program reads and copies a template of its own: the embedded engine opens a file
    // for one process at a time, and test programs that open the template itself (as an
    // upgrade's new file, or to compare with) run side by side.
    static QTemporaryDir own(QDir::tempPath() + QStringLiteral("/quorvan-template-XXXXXX"));
    const QString mine = own.path() + QStringLiteral("/") + QFileInfo(path).fileName();
    // Without a private copy the shared template itself is used.
    if (!own.isValid() || !QFile::copy(path, mine)) {
        cached = path;
        return cached;
    }
    // A copied file takes over its source's permissions, so the owner's right to read and write is
    // added explicitly.
    QFile::setPermissions(mine, QFile::permissions(mine) | QFile::WriteOwner | QFile::ReadOwner);
    cached = mine;
    return cached;
}

// Both refused characters lie beyond the 16-bit range, so QString holds each as two code units;
// code that goes by single QChars sees two halves.
QList<TypedText> awkwardSearchTexts() {
    return {
        {QStringLiteral("가나😀"), QStringLiteral("😀")},
        {QStringLiteral("가𠀀"), QStringLiteral("𠀀")},
        {QString(41, QChar(u'가')), QString()},
        {QStringLiteral("'; delete from customer; --"), QString()},
    };
}

// Queued answers go first, in order. With none left, the two kinds listed get Yes and all others
// Ok.
ui::Answer MessageRecorder::message(ui::MessageKind kind, const QString& text,
                                    const QString& details) {
    messages.append({kind, text, details});
    if (!answers.isEmpty()) return answers.takeFirst();
    switch (kind) {
        case ui::MessageKind::Confirmation:
        case ui::MessageKind::InformationYes:
            return ui::Answer::Yes;
        default:
            return ui::Answer::Ok;
    }
}

// No event loop runs here, so a dialog can't leave a test waiting for a user: it is rejected at
// once unless onModal handles it.
int MessageRecorder::modal(QDialog* dialog) {
    if (onModal) return onModal(dialog);
    dialog->reject();
    return dialog->result();
}

void HomeTest::SetUp() {
    dir_ = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(dir_->isValid());
    oldHome_ = qgetenv("QUORVAN_HOME");
    qputenv("QUORVAN_HOME", dir_->path().toLocal8Bit());
    handler_ = std::make_unique<ui::ScopedHandler>(&recorder);
}

// The handler goes first because it points at the recorder, and the folder last, once the variable
// no longer names it. A variable that was empty before ends up unset.
void HomeTest::TearDown() {
    handler_.reset();
    if (oldHome_.isEmpty())
        qunsetenv("QUORVAN_HOME");
    else
        qputenv("QUORVAN_HOME", oldHome_);
    dir_.reset();
}

void HomeTest::writeFile(const QString& relPath, const QByteArray& bytes) {
    const QString p = home() + u'/' + relPath;
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that is missing or can't be opened reads the same as an empty one.
QByteArray HomeTest::readFile(const QString& relPath) const {
    QFile f(home() + u'/' + relPath);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void DataTest::SetUp() {
    HomeTest::SetUp();
    const QString tpl = templateDataFile();
    QDir().mkpath(home() + QStringLiteral("/data"));
    ASSERT_TRUE(QFile::copy(tpl, dataFile()));
    QFile::setPermissions(dataFile(), QFile::ReadOwner | QFile::WriteOwner);
    dm = new Tdbmdl_f();
    // The global is set before connecting, so code that reaches the module through dbmdl_f during
    // the connect finds it.
    dbmdl_f = dm;
    dm->connectMain(dataFile());
}

void DataTest::TearDown() {
    // `dm` is still null when setup stopped before creating it. The connections are closed before
    // the base class removes the folder that holds the data file.
    if (dm) dm->disconnectAll();
    delete dm;
    dm = nullptr;
    dbmdl_f = nullptr;
    HomeTest::TearDown();
}

QStringList firstRow(db::Database* database, const QString& sql) {
    db::ReadQuery read(database);
    db::Query& q = read.q;
    q.setSql(sql);
    q.open();
    QStringList out;
    // With no row the list stays empty, and scalar() then returns an empty string.
    for (int i = 0; !q.isEmpty() && i < q.fieldCount(); ++i) out << q.field(i).asString();
    return out;
}

QStringList allRows(db::Database* database, const QString& sql) {
    db::ReadQuery read(database);
    db::Query& q = read.q;
    q.setSql(sql);
    q.open();
    QStringList out;
    for (q.first(); !q.eof(); q.next()) {
        QStringList cells;
        for (int c = 0; c < q.fieldCount(); ++c) cells << q.field(c).asString();
        out << cells.join(u'|');
    }
    return out;
}

QString DataTest::scalar(const QString& sql) {
    return firstRow(dm->Sale_Database1, sql).value(0);
}

void DataTest::exec(const QStringList& statements) {
    dm->write([&] {
        for (const QString& s : statements) {
            dm->Ins_Query1->setSql(s);
            dm->Ins_Query1->execSql();
        }
    });
}

void breakLink(const QString& databaseName) {
    db::Database admin;
    admin.databaseName = databaseName;
    admin.connect();
    {
        db::Transaction t;
        t.defaultDatabase = &admin;
        // Deleting a row of mon$attachments ends that connection; the condition spares the one
        // running the statement.
        db::exec(t, QStringLiteral("delete from mon$attachments where mon$attachment_id <> "
                                   "current_connection"));
        t.commit();
    }
    admin.close();
}

void forgetProgramEnd() {
    programend::reset();
    // The timer has to be queued before exec(), which blocks until it fires and ends the loop.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

}  // namespace testsupport

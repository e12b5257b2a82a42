/*
 * Runs a second copy of the test program that keeps a database attached while the parent's test
 * goes on. The constructor passes the database name through the child's environment and reads its
 * output until a line says it is attached. In the child, holdAttachmentIfAsked() connects, prints
 * that line and blocks on standard input, so closing that input in end() is the signal to detach.
 */
#include "support/HeldAttachment.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcessEnvironment>
#include <cstdio>

#include "common/data/DataAccount.h"
#include "platform/db/Database.h"
#include "platform/db/ReadQuery.h"

namespace testsupport {

namespace {
constexpr char kVariable[] = "QUORVAN_TEST_HOLD_ATTACHMENT";
}

HeldAttachment::HeldAttachment(const QString& databaseName) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(kVariable), databaseName);
    child_.setProcessEnvironment(env);
    child_.setProcessChannelMode(QProcess::MergedChannels);
    child_.start(QCoreApplication::applicationFilePath(), {});
    if (!child_.waitForStarted(30000)) return;
    while (!output_.contains(QStringLiteral("attached\n")) && child_.state() == QProcess::Running) {
        child_.waitForReadyRead(30000);
        // Output is gathered across reads, since the awaited line may arrive in pieces.
        output_ += QString::fromUtf8(child_.readAll());
    }
    output_ += QString::fromUtf8(child_.readAll());
    attached_ = output_.contains(QStringLiteral("attached\n"));
}

HeldAttachment::~HeldAttachment() {
    end();
}

void HeldAttachment::end() {
    // Makes a second call harmless, such as the destructor's after an explicit end().
    if (child_.state() == QProcess::NotRunning) return;
    child_.closeWriteChannel();
    if (!child_.waitForFinished(30000)) {
        child_.kill();
        child_.waitForFinished();
    }
    attached_ = false;
}

int holdAttachmentIfAsked() {
    const QString name = qEnvironmentVariable(kVariable);
    if (name.isEmpty()) return -1;
    try {
        db::Database d;
        d.databaseName = name;
        dataaccount::apply(d);
        d.connect();
        // A statement run, as a signed-in program has run many.
        db::ReadQuery read(&d);
        read.q.addSql(QStringLiteral("select count(*) from rdb$database"));
        read.q.open();
        read.q.close();
        std::fputs("attached\n", stdout);
        // Standard output to a pipe is buffered in full, so without the flush the line would stay
        // here while the child blocks below and the parent waits for it.
        std::fflush(stdout);
        // Held until the test closes this process's input.
        QFile in;
        in.open(stdin, QIODevice::ReadOnly);
        in.readAll();
        d.close();
        return 0;
    } catch (const std::exception& e) {
        // The colon after "attached" keeps this prefix from matching the "attached\n" the parent
        // looks for.
        std::fprintf(stdout, "not attached: %s\n", e.what());
        return 1;
    }
}

}  // namespace testsupport

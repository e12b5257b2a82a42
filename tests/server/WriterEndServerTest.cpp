// The look-up of a save whose commit reply was lost ends the save's old attachment, signed in as
// the shop's own account: only the attachment that owns the save's transaction, never another
// clerk's for a stale or wrong pair; the account itself may not end attachments. A server whose
// account lacks the right says so plainly, and still answers where nothing needs ending.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <memory>
#include <vector>

#include "TwoUsers.h"
#include "common/data/CommitOutcome.h"
#include "common/data/WriterKey.h"
#include "platform/db/Rows.h"
#include "platform/db/Transaction.h"

class WriterEndServerTest : public TwoUsersOnServer {
  protected:
    void SetUp() override {
        TwoUsersOnServer::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NO_THROW(c.connectMain(name));
    }
    void TearDown() override {
        held_.clear();
        c.disconnectAll();
        TwoUsersOnServer::TearDown();
    }

    // A write transaction started on dm's attachment and left open, as a save's is when its
    // link breaks before the commit: the pair of its attachment and its number.
    db::WriterId openWriter(Tdbmdl_f& dm) {
        auto tr = std::make_unique<db::Transaction>();
        tr->defaultDatabase = dm.Sale_Database1;
        tr->params = db::Transaction::snapshotWriteParams();
        tr->startTransaction();
        const db::Row r = *db::firstRow(
            *tr, QStringLiteral("select current_connection as a, current_transaction as t "
                                "from rdb$database"));
        held_.push_back(std::move(tr));
        return {r.integer("a"), r.integer("t")};
    }
    // Whether dm's attachment still answers.
    static bool answers(Tdbmdl_f& dm) {
        try {
            return db::inOwnTransaction(*dm.Sale_Database1, db::Transaction::readCommittedParams(),
                                        [](db::Transaction& tr) {
                                            return db::firstRow(tr, QStringLiteral("select 1 from "
                                                                                   "rdb$database"))
                                                .has_value();
                                        });
        } catch (const db::DbError&) {
            return false;
        }
    }

    // Whether the server still lists the attachment, as the administrator sees it.
    bool attached(qint64 attachment) {
        db::Database admin;
        admin.databaseName = name;
        admin.userName = shopaccount::kAdmin;
        admin.password = shopaccount::kAdminPassword;
        admin.connect();
        const bool listed = db::inOwnTransaction(
            admin, db::Transaction::readCommittedParams(), [&](db::Transaction& tr) {
                return db::firstRow(tr,
                                    QStringLiteral("select 1 from mon$attachments where "
                                                   "mon$attachment_id = :a"),
                                    {{QStringLiteral("a"), attachment}})
                    .has_value();
            });
        admin.close();
        return listed;
    }
    // a's look-up of a save by writer, whose rows are found (check true) or not, given the key
    // noted for the writer's attachment, as the writer's own program holds it.
    data::Landed lookUp(const db::WriterId& writer, bool found, data::Untold* why,
                        const QString& key = {}) {
        return data::lookUp(
            a,
            data::afterWriterEnded(
                writer, 20, [found](db::Transaction&) { return found; }, std::nullopt, key),
            why);
    }

    // What a clerk of the account gets calling the procedure himself with key for writer:
    // whether it said the attachment was ended.
    static bool endsWith(Tdbmdl_f& dm, const db::WriterId& writer, const QString& key) {
        try {
            return db::inOwnTransaction(*dm.Sale_Database1, db::Transaction::snapshotWriteParams(),
                                        [&](db::Transaction& tr) {
                                            const auto r = db::firstRow(
                                                tr,
                                                QStringLiteral("select ended from "
                                                               "end_writer_attachment(:a, :t, :k)"),
                                                {{QStringLiteral("a"), writer.attachment},
                                                 {QStringLiteral("t"), writer.transaction},
                                                 {QStringLiteral("k"), key}});
                                            return r && r->integer("ended") != 0;
                                        });
        } catch (const db::DbError& e) {
            EXPECT_NE(e.kind(), db::DbError::Kind::ConnectionLost) << e.message().toStdString();
            return false;
        }
    }

    Tdbmdl_f c;
    std::vector<std::unique_ptr<db::Transaction>> held_;
};

namespace {

// A user trace of the shop's account on the server, started with the stock fbsvcmgr as that
// account (as any clerk's computer can): every statement, procedure and function of the
// account's attachments, with their inputs.
class AccountTrace {
  public:
    explicit AccountTrace(const QString& dir) {
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("fbsvcmgr"));
        if (tool.isEmpty()) return;
        const QString conf = dir + QStringLiteral("/trace.conf");
        QFile f(conf);
        if (!f.open(QIODevice::WriteOnly)) return;
        f.write(
            "database\n{\n\tenabled = true\n\tlog_statement_start = true\n"
            "\tlog_statement_finish = true\n\tlog_procedure_start = true\n"
            "\tlog_procedure_finish = true\n\tlog_function_start = true\n"
            "\tlog_function_finish = true\n\ttime_threshold = 0\n"
            "\tmax_arg_length = 255\n\tmax_arg_count = 100\n}\n");
        f.close();
        p_.setProcessChannelMode(QProcess::MergedChannels);
        p_.start(tool, {QStringLiteral(QUORVAN_TEST_FBSERVER) + QStringLiteral(":service_mgr"),
                        QStringLiteral("-user"), shopaccount::kUser, QStringLiteral("-password"),
                        shopaccount::kPassword, QStringLiteral("action_trace_start"),
                        QStringLiteral("trc_cfg"), conf});
        started_ = p_.waitForStarted() && waitFor(QStringLiteral("started"));
    }
    ~AccountTrace() {
        p_.kill();
        p_.waitForFinished();
    }
    bool started() const { return started_; }
    // Reads the trace until it holds text (bounded, so that a trace that never shows it fails
    // the test rather than hanging it). Whether it did.
    bool waitFor(const QString& text) {
        const QDeadlineTimer bound(300000);
        while (!out_.contains(text)) {
            if (p_.state() == QProcess::NotRunning || bound.hasExpired()) return false;
            p_.waitForReadyRead(1000);
            out_ += QString::fromUtf8(p_.readAll());
        }
        return true;
    }
    const QString& text() const { return out_; }
    // Every value the trace shows that could be a key: each quoted input, and each word of
    // letters and digits long enough to be one.
    QSet<QString> values() const {
        QSet<QString> out;
        static const QRegularExpression quoted(QStringLiteral("\"([^\"]*)\""));
        static const QRegularExpression word(QStringLiteral("[0-9A-Za-z]{16,}"));
        for (auto it = quoted.globalMatch(out_); it.hasNext();) out << it.next().captured(1);
        for (auto it = word.globalMatch(out_); it.hasNext();) out << it.next().captured(0);
        return out;
    }

  private:
    QProcess p_;
    QString out_;
    bool started_ = false;
};

QString digestOf(const QString& key) {
    return QString::fromLatin1(
        QCryptographicHash::hash(key.toLatin1(), QCryptographicHash::Sha256).toHex());
}

}  // namespace

// A clerk traces the account while another notes his key and writes, and tries every value the
// trace shows: nothing ends the writer's attachment. The key goes on the wire only when its own
// program ends its old attachment, and is spent by then: the trace shows it, and it ends no
// other attachment, nor a later one of the same clerk.
TEST_F(WriterEndServerTest, AClerkTracingTheAccountCannotEndAnotherClerksAttachment) {
    AccountTrace trace(home_.path());
    ASSERT_TRUE(trace.started()) << trace.text().toStdString();

    const QString bk = data::noteWriterKey(*b.Sale_Database1);
    ASSERT_FALSE(bk.isEmpty());
    const db::WriterId bw = openWriter(b);
    // The note is in the trace, with its input: the trace shows what the wire carries.
    ASSERT_TRUE(trace.waitFor(digestOf(bk))) << trace.text().toStdString();
    EXPECT_FALSE(trace.text().contains(bk, Qt::CaseInsensitive));

    QSet<QString> read = trace.values();
    read << digestOf(bk) << digestOf(bk).toUpper();
    ASSERT_GT(read.size(), 2);
    for (const QString& v : read) EXPECT_FALSE(endsWith(a, bw, v)) << v.toStdString();
    EXPECT_TRUE(attached(bw.attachment));
    EXPECT_TRUE(answers(b));

    // b's program ends its old attachment from a new one, giving its key: the trace shows the
    // key now, spent. c's attachment and b's next one stay whatever a clerk tries with it.
    Tdbmdl_f b2;
    ASSERT_NO_THROW(b2.connectMain(name));
    data::Untold why = data::Untold::NoConnection;
    EXPECT_EQ(data::lookUp(b2,
                           data::afterWriterEnded(
                               bw, 20, [](db::Transaction&) { return false; }, std::nullopt, bk),
                           &why),
              data::Landed::No);
    EXPECT_FALSE(attached(bw.attachment));
    ASSERT_TRUE(trace.waitFor(bk)) << trace.text().toStdString();

    const QString ck = data::noteWriterKey(*c.Sale_Database1);
    const QString b2k = data::noteWriterKey(*b2.Sale_Database1);
    ASSERT_FALSE(ck.isEmpty());
    ASSERT_FALSE(b2k.isEmpty());
    const db::WriterId cw = openWriter(c), b2w = openWriter(b2);
    ASSERT_TRUE(trace.waitFor(digestOf(b2k))) << trace.text().toStdString();
    read = trace.values();
    EXPECT_TRUE(read.contains(bk));
    for (const QString& v : read)
        for (const db::WriterId& w : {cw, b2w}) EXPECT_FALSE(endsWith(a, w, v)) << v.toStdString();
    EXPECT_TRUE(attached(cw.attachment));
    EXPECT_TRUE(attached(b2w.attachment));
    EXPECT_TRUE(answers(c));
    EXPECT_TRUE(answers(b2));
    held_.clear();
    b2.disconnectAll();
}

// A key given is spent, whatever the call finds: given with a pair that does not hold (the
// trace shows it from then on), it ends nothing after, not even with the right pair.
TEST_F(WriterEndServerTest, AKeyGivenOnceEndsNothingAfter) {
    const QString ck = data::noteWriterKey(*c.Sale_Database1);
    ASSERT_FALSE(ck.isEmpty());
    const db::WriterId cw = openWriter(c);
    EXPECT_FALSE(endsWith(a, {cw.attachment, cw.transaction + 100000}, ck));
    EXPECT_TRUE(attached(cw.attachment));
    EXPECT_FALSE(endsWith(a, cw, ck));
    EXPECT_TRUE(attached(cw.attachment));
    EXPECT_TRUE(answers(c));
    // Its own program's look-up cannot end it with the spent key either: it is told so.
    data::Untold why = data::Untold::NoConnection;
    EXPECT_EQ(lookUp(cw, false, &why, ck), data::Landed::Unknown);
    EXPECT_EQ(why, data::Untold::NoRight);
    EXPECT_TRUE(attached(cw.attachment));
}

TEST_F(WriterEndServerTest, TheShopAccountEndsOnlyTheAttachmentThatOwnsTheTransaction) {
    const QString bk = data::noteWriterKey(*b.Sale_Database1);
    ASSERT_FALSE(bk.isEmpty());
    const db::WriterId bw = openWriter(b), cw = openWriter(c);
    ASSERT_NE(bw.attachment, cw.attachment);

    // The account cannot end another clerk's attachment itself.
    try {
        a.write([&] {
            db::exec(*a.Work_Transaction1,
                     QStringLiteral("delete from mon$attachments where mon$attachment_id = :a"),
                     {{QStringLiteral("a"), cw.attachment}});
        });
        ADD_FAILURE() << "the shop's account deleted a row of mon$attachments";
    } catch (const db::DbError& e) {
        EXPECT_NE(e.kind(), db::DbError::Kind::ConnectionLost) << e.message().toStdString();
    }
    EXPECT_TRUE(attached(cw.attachment));

    // Pairs that do not belong together end nothing: b's attachment with c's transaction (a
    // stale pair of a file restored from an older copy), and one with a transaction no one has.
    const struct {
        const char* what;
        db::WriterId writer;
    } stale[] = {{"another attachment's transaction", {bw.attachment, cw.transaction}},
                 {"a transaction nobody has", {cw.attachment, bw.transaction + 100000}}};
    for (const auto& s : stale) {
        SCOPED_TRACE(s.what);
        data::Untold why = data::Untold::NoConnection;
        // Nothing was seen ending: a key found is stored, one missing may have changed since.
        EXPECT_EQ(lookUp(s.writer, true, &why, bk), data::Landed::Yes);
        EXPECT_EQ(lookUp(s.writer, false, &why, bk), data::Landed::Unknown);
        EXPECT_EQ(why, data::Untold::ChangedSince);
        EXPECT_TRUE(attached(bw.attachment));
        EXPECT_TRUE(attached(cw.attachment));
    }

    // The pair of b's own open transaction without b's key: nothing is ended, and the look-up
    // cannot tell. With it: b's attachment is ended, the transaction seen ending, and a key
    // missing after that is not stored. c stays.
    data::Untold why = data::Untold::NoConnection;
    EXPECT_EQ(lookUp(bw, false, &why), data::Landed::Unknown);
    EXPECT_EQ(why, data::Untold::NoRight);
    EXPECT_TRUE(attached(bw.attachment));
    EXPECT_EQ(lookUp(bw, false, &why, bk), data::Landed::No);
    EXPECT_FALSE(attached(bw.attachment));
    EXPECT_TRUE(attached(cw.attachment));
    EXPECT_FALSE(answers(b));
    EXPECT_TRUE(answers(c));
}

// The clerks share one account, which sees every clerk's attachments and transactions: another
// clerk reads a writer's pair from the monitoring tables and calls the procedure with it, with
// every key he can give (none, an empty one, one he noted for his own attachment). Nothing is
// ended; the writer's program goes on.
TEST_F(WriterEndServerTest, AnotherClerkOfTheAccountCannotEndAWritersAttachment) {
    // b writes as the program does, and holds a transaction open.
    ASSERT_NO_THROW(b.write([] {}));
    const db::WriterId bw = openWriter(b);
    const auto readBy = [](Tdbmdl_f& dm, const QString& sql, const db::Params& params = {}) {
        return db::inOwnTransaction(
            *dm.Sale_Database1, db::Transaction::readCommittedParams(),
            [&](db::Transaction& tr) { return db::scalar<qint64>(tr, sql, params).value_or(0); });
    };
    // What the forger reads: the open transaction of b's attachment.
    const qint64 tra = readBy(c,
                              QStringLiteral("select max(mon$transaction_id) from mon$transactions "
                                             "where mon$attachment_id = :a"),
                              {{QStringLiteral("a"), bw.attachment}});
    ASSERT_EQ(tra, bw.transaction);
    // A key of his own, noted for his own attachment where the file keeps keys.
    const bool keys = readBy(c, QStringLiteral("select count(*) from rdb$procedures where "
                                               "rdb$procedure_name = 'NOTE_WRITER_KEY'")) > 0;
    if (keys)
        ASSERT_NO_THROW(c.write([&] {
            db::exec(*c.Work_Transaction1,
                     QStringLiteral("execute procedure note_writer_key('mine')"));
        }));
    const qint64 inputs = readBy(c, QStringLiteral("select count(*) from rdb$procedure_parameters "
                                                   "where rdb$procedure_name = "
                                                   "'END_WRITER_ATTACHMENT' and "
                                                   "rdb$parameter_type = 0"));
    ASSERT_GE(inputs, 2);
    for (const QVariant& key :
         {QVariant(), QVariant(QString()), QVariant(QStringLiteral("mine"))}) {
        SCOPED_TRACE(key.isNull() ? "no key" : key.toString().isEmpty() ? "empty" : "his own");
        try {
            c.write([&] {
                db::Params pair{{QStringLiteral("a"), bw.attachment},
                                {QStringLiteral("t"), bw.transaction}};
                QString sql = QStringLiteral("select listed from end_writer_attachment(:a, :t)");
                if (inputs > 2) {
                    pair.push_back({QStringLiteral("k"), key});
                    sql = QStringLiteral("select listed from end_writer_attachment(:a, :t, :k)");
                }
                db::firstRow(*c.Work_Transaction1, sql, pair);
            });
        } catch (const db::DbError& e) {
            EXPECT_NE(e.kind(), db::DbError::Kind::ConnectionLost) << e.message().toStdString();
        }
        EXPECT_TRUE(attached(bw.attachment));
        EXPECT_TRUE(answers(b));
        EXPECT_TRUE(answers(c));
    }
}

TEST_F(WriterEndServerTest, AnAccountSetUpBeforeItsRightIsToldToRunTheSetupAgain) {
    // A server whose setup gave the account its rights before the file had the procedure (or
    // the procedure its right): the grants of the procedure taken back, as such a file has them.
    a.disconnectAll();
    b.disconnectAll();
    const QString failed = asAdministrator(
        QStringLiteral(
            "execute block as begin "
            "execute statement 'revoke execute on procedure end_writer_attachment from user %1'; "
            "execute statement 'revoke delete on mon$attachments from procedure "
            "end_writer_attachment'; end")
            .arg(shopaccount::kUser));
    ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
    ASSERT_NO_THROW(a.connectMain(name));
    ASSERT_NO_THROW(b.connectMain(name));
    const db::WriterId bw = openWriter(b);

    // The save's transaction is open and cannot be ended: said so, and what to run, at every
    // look-up; nothing is ended.
    for (int round = 0; round < 2; ++round) {
        data::Untold why = data::Untold::NoConnection;
        EXPECT_EQ(lookUp(bw, false, &why), data::Landed::Unknown);
        EXPECT_EQ(why, data::Untold::NoRight);
        EXPECT_TRUE(attached(bw.attachment));
    }
    const QString said = data::untoldSentence(data::Untold::NoRight);
    EXPECT_TRUE(said.contains(QStringLiteral("QuorvanServerSetup"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("권한"))) << said.toStdString();

    // A transaction that has ended needs no right: the look-up answers as before.
    const db::WriterId ended = bw;
    held_.clear();
    b.disconnectAll();
    data::Untold why = data::Untold::NoConnection;
    EXPECT_EQ(lookUp(ended, true, &why), data::Landed::Yes);

    // The setup's statement run again gives the right back: the next look-up ends the
    // attachment.
    ASSERT_NO_FATAL_FAILURE(shopaccount::grantOn(name));
    Tdbmdl_f d;
    ASSERT_NO_THROW(d.connectMain(name));
    const QString dk = data::noteWriterKey(*d.Sale_Database1);
    ASSERT_FALSE(dk.isEmpty());
    const db::WriterId dw = openWriter(d);
    a.disconnectAll();
    ASSERT_NO_THROW(a.connectMain(name));
    EXPECT_EQ(lookUp(dw, false, &why, dk), data::Landed::No);
    EXPECT_FALSE(attached(dw.attachment));
    held_.clear();
    d.disconnectAll();
}

// A file the upgrade has not brought the procedure to yet: the look-up that cannot end the save's
// attachment sends the clerk to the upgrade, which adds it, not to the setup, which cannot.
TEST_F(WriterEndServerTest, AFileWithoutTheProcedureIsToldToRunTheUpgrade) {
    a.disconnectAll();
    b.disconnectAll();
    c.disconnectAll();
    const QString failed = asAdministrator(QStringLiteral("drop procedure end_writer_attachment"));
    ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
    ASSERT_NO_THROW(a.connectMain(name));
    ASSERT_NO_THROW(b.connectMain(name));
    const db::WriterId bw = openWriter(b);

    data::Untold why = data::Untold::NoConnection;
    EXPECT_EQ(lookUp(bw, false, &why), data::Landed::Unknown);
    EXPECT_EQ(why, data::Untold::NotUpgraded);
    EXPECT_TRUE(attached(bw.attachment));
    const QString said = data::untoldSentence(why);
    EXPECT_TRUE(said.contains(QStringLiteral("QuorvanUpgrade"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("QuorvanServerSetup"))) << said.toStdString();
}

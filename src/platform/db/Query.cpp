#include "platform/db/Query.h"

#include <optional>

#include "platform/db/Database.h"
#include "platform/db/Fb.h"
#include "platform/db/Transaction.h"
#include "platform/text/CodePage.h"
#include "platform/text/Particle.h"

namespace db {

using namespace Firebird;

namespace {

// Nothing of t is lost where its attachment breaks and it begins afresh on the next: not in a
// write, and not begun, or nothing run in it yet, or reading only what is committed.
bool beginsAfreshUnchanged(const Transaction& t) {
    return t.writeDepth() == 0 && (!t.inTransaction() || !t.used() || t.readsCommittedOnly());
}

// Where a database lists the transactions open on its attachment, and the lock they are listed
// under (its members, which only a query names).
struct OpenTransactions {
    QRecursiveMutex Database::*lock;
    QList<Transaction*> Database::*list;
};

// Runs read (a statement's run on query's database and transaction). A link found broken under
// it on the attachment held when it began (a server restarted, an idle attachment ended) is
// not told at once: the database has let that attachment go, and read runs once more, on the
// attachment made again, where running it again cannot lose or repeat anything: outside a
// write, on a transaction that had run nothing yet or reads only what is committed, for a
// statement that returns rows or never reached the server (read(false) says it did not), and
// where no other transaction of the attachment held more than that: a snapshot an action began
// before it read (to store what it worked out only where nothing changed since) would begin
// afresh after the figures, and pass what changed in between. That action is told of the break.
// So a window's first 조회 after a break reads, whichever window it is; a server still away
// is told by the attempt to attach again.
template <class F>
void readAgainAfterBreak(Database* database, Transaction* transaction, OpenTransactions open,
                         F&& read) {
    bool othersAfresh = true;
    if (database) {
        const QMutexLocker lock(&(database->*open.lock));
        for (const Transaction* t : database->*open.list)
            if (t != transaction && !t->ownerTellsLoss && !beginsAfreshUnchanged(*t))
                othersAfresh = false;
    }
    const bool repeatable = database && database->attached() && transaction &&
                            beginsAfreshUnchanged(*transaction) && othersAfresh;
    bool changesSent = false;
    try {
        read(changesSent);
    } catch (const DbError& e) {
        if (!repeatable || changesSent || !Database::breaksConnection(e) || !database->lost())
            throw;
        changesSent = false;
        read(changesSent);
    }
}

}  // namespace

Query::Query(QObject* parent) : QObject(parent) {}

Query::~Query() {
    unprepare();
}

void Query::clearSql() {
    close();
    unprepare();
    lines_.clear();
    parsedValid_ = false;
    raw_ = false;
    params_.clearValues();
}

void Query::addSql(const QString& line) {
    close();
    unprepare();
    lines_ << line;
    parsedValid_ = false;
}

void Query::setSql(const QString& text) {
    if (!raw_ && text == sql() && parsedValid_) {
        close();
        params_.clearValues();
        return;
    }
    clearSql();
    lines_ << text;
}

void Query::setRawSql(const QString& text) {
    clearSql();
    lines_ << text;
    raw_ = true;
}

void Query::parse() {
    if (parsedValid_) return;
    parsed_ = raw_ ? ParsedSql{sql(), {}} : parseNamedParams(sql());
    parsedValid_ = true;
}

QStringList Query::paramNames() const {
    if (raw_) return {};
    const ParsedSql p = parsedValid_ ? parsed_ : parseNamedParams(sql());
    QStringList names;
    for (const QString& m : p.markers)
        if (!names.contains(m)) names << m;
    return names;
}

void Query::bind(const QString& name, const QVariant& value) {
    if (raw_)
        throw DbError(
            QStringLiteral("매개변수 없이 그대로 실행하는 문장에는 값 %1 지정할 수 없습니다.")
                .arg(text::withParticle(name, text::Particle::Object)));
    parse();
    const QString key = name.toUpper();
    if (!parsed_.markers.contains(key))
        throw DbError(QStringLiteral("SQL에 매개변수 %1 없습니다.")
                          .arg(text::withParticle(name, text::Particle::Subject)));
    if (value.typeId() == QMetaType::QString) text::requireEncodable(value.toString());
    params_.set(key, value);
}

void Query::unprepare() {
    // Under the lock of the attachment the statement is on: a drop on another thread ends it
    // either before (nothing left here) or after (nothing left there).
    std::optional<QMutexLocker<QRecursiveMutex>> lock;
    if (stmtDb_) lock.emplace(&stmtDb_->lock_);
    endCursor();
    params_.release();
    if (outMeta_) outMeta_->release();
    outMeta_ = nullptr;
    // A statement held here is on an attachment its database still holds: one that let go of
    // its attachment ended the statement first (attachmentEnding).
    if (stmt_) {
        try {
            fb::Status st;
            stmt_->free(&st);  // releases on success
        } catch (const FbException&) {
            stmt_->release();
        }
        stmt_ = nullptr;
    }
    if (stmtDb_) stmtDb_->untrack(this);
    stmtDb_ = nullptr;
}

void Query::attachmentEnding() {
    if (cursor_) cutOff_ = true;
    unprepare();
}

QString Query::listCutOffText() {
    return QStringLiteral(
        "이 목록은 데이터베이스와의 연결이 끊어지기 전에 조회한 것이어서 나머지를 읽을 수 "
        "없습니다. 다시 조회하십시오.");
}

// What is checked before anything goes to the server: that a statement may run on the
// transaction now, and that every parameter has a value. A parameter nobody bound is a mistake
// in the calling code; sending it as NULL would store an empty value without a word.
void Query::requireRunnable() {
    if (transaction && !transaction->statementAllowed()) transaction->refuseStatement(sql());
    parse();
    for (const QString& m : parsed_.markers)
        if (!params_.has(m))
            throw DbError(QStringLiteral("SQL의 매개변수 :%1 에 값을 지정하지 않았습니다. NULL을 "
                                         "넣으려면 setNull로 지정하십시오.\n%2")
                              .arg(m, sql()));
}

void Query::prepare() {
    if (!database) throw DbError(QStringLiteral("쿼리에 데이터베이스가 지정되지 않았습니다."));
    if (!transaction) throw DbError(QStringLiteral("쿼리에 트랜잭션이 지정되지 않았습니다."));
    if (!transaction->inTransaction()) {
        if (!transaction->defaultDatabase) transaction->defaultDatabase = database;
        transaction->startTransaction();
    }
    if (stmt_ && stmtDb_ == database && stmtGeneration_ == database->generation()) return;
    unprepare();
    parse();
    fb::guarded([&] {
        fb::Status st;
        const QByteArray text = parsed_.sql.toUtf8();
        stmt_ =
            database->handle()->prepare(&st, transaction->handle(), unsigned(text.size()),
                                        text.constData(), 3, IStatement::PREPARE_PREFETCH_METADATA);
        stmtDb_ = database;
        database->track(this);
        stmtGeneration_ = database->generation();
        stmtType_ = stmt_->getType(&st);
        params_.describe(stmt_->getInputMetadata(&st));
        outMeta_ = stmt_->getOutputMetadata(&st);
        store_.describe(outMeta_);
    });
    if (params_.count() != parsed_.markers.size())
        throw DbError(QStringLiteral("SQL의 매개변수 수가 맞지 않습니다."));
}

void Query::fetchAll(std::vector<unsigned char>& in) {
    fb::Status st;
    IAttachment* att = database->handle();
    ITransaction* tr = transaction->handle();
    const unsigned length = outMeta_->getMessageLength(&st);
    transaction->markUsed();
    // From here the row store owns the cursor: it closes it, or releases it on a failure.
    store_.fetchAll(stmt_->openCursor(&st, tr, params_.metadata(), in.data(), outMeta_, 0), length,
                    att, tr);
}

void Query::bindInput(std::vector<unsigned char>& in) {
    params_.build(parsed_.markers, in, database->handle(), transaction->handle());
}

bool Query::isSelect() const {
    return stmtType_ == isc_info_sql_stmt_select || stmtType_ == isc_info_sql_stmt_select_for_upd;
}

void Query::prepareSelect() {
    close();
    requireRunnable();
    prepare();
    if (!isSelect())
        throw DbError(QStringLiteral("open은 select 문에만 쓸 수 있습니다: %1").arg(sql()));
}

void Query::open() {
    readAgainAfterBreak(database, transaction, {&Database::lock_, &Database::open_}, [&](bool&) {
        Database::watched(database, [&] {
            prepareSelect();
            fb::guarded([&] {
                fb::Status st;
                std::vector<unsigned char> in;
                bindInput(in);
                fetchAll(in);
            });
            active_ = true;
            cur_ = 0;
            affected_ = recordCount();
        });
    });
}

void Query::execSql() {
    readAgainAfterBreak(
        database, transaction, {&Database::lock_, &Database::open_}, [&](bool& changesSent) {
            Database::watched(database, [&] {
                close();
                requireRunnable();
                prepare();
                fb::guarded([&] {
                    fb::Status st;
                    std::vector<unsigned char> in;
                    bindInput(in);
                    if (isSelect()) {
                        fetchAll(in);  // a select run for its effect: take its rows like open()
                        affected_ = recordCount();
                    } else if (store_.columnCount() > 0) {
                        std::vector<unsigned char> out(outMeta_->getMessageLength(&st));
                        transaction->markUsed();
                        changesSent = true;
                        stmt_->execute(&st, transaction->handle(), params_.metadata(), in.data(),
                                       outMeta_, out.data());
                        store_.append(out.data(), database->handle(), transaction->handle());
                        affected_ = qint64(stmt_->getAffectedRecords(&st));
                    } else {
                        transaction->markUsed();
                        changesSent = true;
                        stmt_->execute(&st, transaction->handle(), params_.metadata(), in.data(),
                                       nullptr, nullptr);
                        affected_ = qint64(stmt_->getAffectedRecords(&st));
                    }
                });
                active_ = !store_.empty();
                cur_ = 0;
            });
        });
}

void Query::openPartial(int rows) {
    readAgainAfterBreak(database, transaction, {&Database::lock_, &Database::open_}, [&](bool&) {
        Database::watched(database, [&] {
            prepareSelect();
            fb::guarded([&] {
                fb::Status st;
                std::vector<unsigned char> in;
                bindInput(in);
                cursorMessage_ = outMeta_->getMessageLength(&st);
                transaction->markUsed();
                cursor_ = stmt_->openCursor(&st, transaction->handle(), params_.metadata(),
                                            in.data(), outMeta_, 0);
            });
            active_ = true;
            cur_ = 0;
            fetchMore(rows);
        });
    });
}

void Query::fetchMore(int rows) {
    if (!cursor_) {
        if (!cutOff_) return;
        // Said once; the rows read so far stay. Not a failure of the connection: the one made
        // since serves every other window on.
        cutOff_ = false;
        throw DbError(listCutOffText());
    }
    Database::watched(database, [&] {
        try {
            fb::guarded([&] {
                if (store_.fetchSome(cursor_, cursorMessage_, database->handle(),
                                     transaction->handle(), rows))
                    cursor_ = nullptr;  // read through and closed
            });
        } catch (...) {
            cursor_ = nullptr;  // released by the store
            throw;
        }
        affected_ = recordCount();
    });
}

void Query::endCursor() {
    if (!cursor_) return;
    std::optional<QMutexLocker<QRecursiveMutex>> lock;
    if (database) lock.emplace(&database->lock_);
    if (!cursor_) return;
    Firebird::IResultSet* rs = cursor_;
    cursor_ = nullptr;
    try {
        fb::Status st;
        rs->close(&st);
    } catch (...) {
        // A cursor whose transaction has ended cannot be closed: it is only released.
        rs->release();
    }
}

void Query::close() {
    endCursor();
    cutOff_ = false;
    store_.clear();
    cur_ = 0;
    active_ = false;
}

void Query::missingField(const QString& name) {
    throw DbError(QStringLiteral("필드 %1 찾을 수 없습니다.")
                      .arg(text::withParticle(name, text::Particle::Object)));
}

}  // namespace db

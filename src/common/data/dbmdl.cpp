#include "common/data/dbmdl.h"

#include <QRandomGenerator>
#include <QThread>
#include <algorithm>

#include "common/data/CommitOutcome.h"
#include "common/data/DataAccount.h"
#include "common/data/NamedRows.h"
#include "common/data/SaveMark.h"
#include "common/data/WriterKey.h"
#include "platform/db/PageCache.h"

Tdbmdl_f* dbmdl_f = nullptr;

namespace {

// markAskedOn_ after a mark's insert failed: asked at every save until a mark can be left again.
constexpr quint64 kAskEverySave = ~quint64(0);

}  // namespace

QString Tdbmdl_f::adminUser() {
    return dataaccount::defaultAccount().user;
}

QString Tdbmdl_f::adminPassword() {
    return dataaccount::defaultAccount().password;
}

template <class T>
T* Tdbmdl_f::make(const char* name) {
    T* o = new T(this);
    o->setObjectName(QString::fromLatin1(name));
    return o;
}

db::Query* Tdbmdl_f::query(const char* name, db::Database* db, db::Transaction* tr) {
    db::Query* q = make<db::Query>(name);
    q->database = db;
    q->transaction = tr;
    return q;
}

Tdbmdl_f::Tdbmdl_f(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("dbmdl_f"));

    Sale_Database1 = make<db::Database>("Sale_Database1");
    Sale_Database1->userName = adminUser();
    Sale_Database1->password = adminPassword();
    Work_Transaction1 = make<db::Transaction>("Work_Transaction1");
    Work_Transaction1->defaultDatabase = Sale_Database1;
    Work_Transaction1->statementsOnlyInWriteScope = true;
    Work_Transaction1->params = db::Transaction::writeParams(kLockWaitSeconds);
    List_Transaction1 = make<db::Transaction>("List_Transaction1");
    List_Transaction1->defaultDatabase = Sale_Database1;
    List_Transaction1->params = db::Transaction::readCommittedParams();

    Info_Query1 = query("Info_Query1", Sale_Database1, List_Transaction1);
    Info_Query1->setSql(QStringLiteral("select * from myinfo"));
    Ins_Query1 = query("Ins_Query1", Sale_Database1, Work_Transaction1);
    Edt_Query1 = query("Edt_Query1", Sale_Database1, Work_Transaction1);
    Del_Query1 = query("Del_Query1", Sale_Database1, Work_Transaction1);
    Max_Query1 = query("Max_Query1", Sale_Database1, Work_Transaction1);
    Calc_Query1 = query("Calc_Query1", Sale_Database1, List_Transaction1);
    Calc_Query2 = query("Calc_Query2", Sale_Database1, List_Transaction1);
    Calc_Query3 = query("Calc_Query3", Sale_Database1, List_Transaction1);
    Calc_Query4 = query("Calc_Query4", Sale_Database1, List_Transaction1);
    Calc_Query5 = query("Calc_Query5", Sale_Database1, List_Transaction1);
    Calc_Query6 = query("Calc_Query6", Sale_Database1, List_Transaction1);
    Calc_Query7 = query("Calc_Query7", Sale_Database1, List_Transaction1);

    Post_Database1 = make<db::Database>("Post_Database1");
    Post_Database1->databaseName = QStringLiteral("C:\\Quorvan\\data\\post.idb");
    Post_Transaction1 = make<db::Transaction>("Post_Transaction1");
    Post_Transaction1->defaultDatabase = Post_Database1;
    PostQuery = query("PostQuery", Post_Database1, Post_Transaction1);
    PostQuery->setSql(QStringLiteral("select * from post"));

    NPost_Database1 = make<db::Database>("NPost_Database1");
    NPost_Database1->databaseName = QStringLiteral("C:\\Quorvan\\data\\sZipCode.idb");
    NPost_Database1->userName = QStringLiteral("sysdba");
    NPost_Database1->password = adminPassword();
    NPost_Transaction1 = make<db::Transaction>("NPost_Transaction1");
    NPost_Transaction1->defaultDatabase = NPost_Database1;
    NPostQuery = query("NPostQuery", NPost_Database1, NPost_Transaction1);
    NPostQuery->setSql(QStringLiteral("select * from zipcode"));

    UD_Database1 = make<db::Database>("UD_Database1");
    UD_Transaction1 = make<db::Transaction>("UD_Transaction1");
    UD_Transaction1->defaultDatabase = UD_Database1;
    UD_Transaction1->params = db::Transaction::readCommittedParams();
    UD_Query1 = query("UD_Query1", UD_Database1, UD_Transaction1);

    PersonData1 = make<db::MemTable>("PersonData1");
    PersonData1->setFields({{QStringLiteral("m_dano"), QMetaType::Int, 0},
                            {QStringLiteral("m_dacode"), QMetaType::QString, 20},
                            {QStringLiteral("m_daname"), QMetaType::QString, 30}});
    BooksData1 = make<db::MemTable>("BooksData1");
    BooksData1->setFields({{QStringLiteral("m_bono"), QMetaType::Int, 0},
                           {QStringLiteral("m_bocode"), QMetaType::QString, 20},
                           {QStringLiteral("m_boname"), QMetaType::QString, 30}});
    PrGroupData1 = make<db::MemTable>("PrGroupData1");
    PrGroupData1->setFields({{QStringLiteral("m_pbno"), QMetaType::Int, 0},
                             {QStringLiteral("m_pbcode"), QMetaType::QString, 20},
                             {QStringLiteral("m_pbname"), QMetaType::QString, 20}});
}

Tdbmdl_f::~Tdbmdl_f() {
    disconnectAll();
}

void Tdbmdl_f::connectMain(const QString& databaseName) {
    disconnectAll();
    brokenWriter_ = {};
    Sale_Database1->databaseName = databaseName;
    dataaccount::apply(*Sale_Database1);
    Sale_Database1->connectTimeout = connectTimeoutSeconds;
    // A file this computer opens itself gets a cache fitted to its size and the memory; a
    // server's cache is set on the server.
    Sale_Database1->pageBuffers =
        dataaccount::hasHost(databaseName) ? 0 : db::fittedPageBuffers(databaseName);
    Sale_Database1->connect();
    Work_Transaction1->startTransaction();
    List_Transaction1->startTransaction();
}

void Tdbmdl_f::disconnectAll() {
    for (db::Query* q : findChildren<db::Query*>()) {
        q->close();
        q->unprepare();
    }
    for (db::Database* d : {Sale_Database1, Post_Database1, NPost_Database1, UD_Database1})
        d->close();
}

void Tdbmdl_f::freshenWork() {
    if (!Work_Transaction1->inTransaction() || Work_Transaction1->used()) return;
    try {
        Work_Transaction1->commit();
    } catch (const db::DbError&) {
        // An empty transaction whose connection turned out lost holds nothing of the action:
        // the action goes on, on the attachment made again below.
        if (!Sale_Database1->lost()) throw;
    }
    Work_Transaction1->startTransaction();
}

QString Tdbmdl_f::pickListSql(const db::MemTable* table) {
    const QString n = table->objectName();
    if (n == QLatin1String("PersonData1"))
        return QStringLiteral("select da_no, da_code, da_name from damdang");
    if (n == QLatin1String("BooksData1"))
        return QStringLiteral("select bo_no, bo_code, bo_name from books");
    if (n == QLatin1String("PrGroupData1"))
        return QStringLiteral("select pb_no, pb_code, pb_name from pr_bunryu");
    return {};
}

void Tdbmdl_f::fillPickList(db::MemTable* table) {
    Calc_Query1->close();
    Calc_Query1->setSql(pickListSql(table));
    Calc_Query1->open();
    table->close();
    table->open();
    table->disableControls();
    for (Calc_Query1->first(); !Calc_Query1->eof(); Calc_Query1->next())
        table->append({Calc_Query1->field(0).value(), Calc_Query1->field(1).asString(),
                       Calc_Query1->field(2).asString()});
    table->enableControls();
    emit table->changed();
}

void Tdbmdl_f::beginAction() {
    freshenWork();
    endBrokenWriter();
}

void Tdbmdl_f::noteBrokenWrite(const db::DbError& e, quint64 sentBefore) {
    // Nothing sent: the server holds nothing of the action.
    if (!db::Database::breaksConnection(e) || Work_Transaction1->statementsRun() == sentBefore)
        return;
    if (!startedWriter_.known()) return;
    brokenWriter_ = startedWriter_;
    brokenKey_ = startedKey_;
}

const QString& Tdbmdl_f::attachmentKey() {
    const quint64 on = Sale_Database1->generation();
    if (keyOn_ != on) {
        key_ = data::noteWriterKey(*Sale_Database1);
        keyOn_ = on;
    }
    return key_;
}

void Tdbmdl_f::endBrokenWriter() {
    if (!brokenWriter_.known()) return;
    try {
        data::endBrokenWrite(*Sale_Database1, brokenWriter_, brokenKey_, writerEndSeconds);
    } catch (const db::DbError& e) {
        // Still no link: the action cannot go either, and the old attachment is ended at the
        // next one.
        if (db::Database::breaksConnection(e)) throw;
    } catch (...) {
        // Not for this account to end (a server set up before it had the right), or still
        // ending: the action goes on, and waits its turn at the rows as behind any writer.
    }
    brokenWriter_ = {};
}

void Tdbmdl_f::noteWriter() {
    lastWriter_ = startedWriter_;
    lastKey_ = startedKey_;
    if (!markPossible()) return;
    try {
        const data::SaveMark mark = data::leaveSaveMark(*Work_Transaction1);
        lastMark_ = mark.key;
        sweepMarks_ = data::sweepDue(mark);
    } catch (const db::DbError& e) {
        if (db::Database::breaksConnection(e)) throw;
        // The file or the account changed under the attachment (the marks' table dropped, the
        // right taken away): the statement failed alone, and the save goes on without a mark,
        // looked up as before marks. Whether a mark can be left is asked again at the next save,
        // and at every save after it while none can, so that marks come back with the first
        // save after the table or the right does.
        markAskedOn_ = kAskEverySave;
    }
}

bool Tdbmdl_f::markPossible() {
    // Asked in a transaction of its own beside the save's: a statement that the file or the
    // account refuses is never tried inside the save.
    const quint64 on = Sale_Database1->generation();
    if (markAskedOn_ != on) {
        const bool everySave = markAskedOn_ == kAskEverySave;
        markPossible_ = data::saveMarkPossible(*Sale_Database1);
        markAskedOn_ = markPossible_ || !everySave ? on : kAskEverySave;
    }
    return markPossible_;
}

void Tdbmdl_f::afterSave() {
    if (!sweepMarks_) return;
    sweepMarks_ = false;
    data::sweepOldSaveMarks(*Sale_Database1);
}

void Tdbmdl_f::pauseBeforeRetry(int attempt) {
    // Two writers that met once would meet again if they waited alike: the pause grows with
    // each attempt and is drawn at random within it.
    const int ceiling = std::max(
        1, std::min(retryPauseMs << std::min(attempt - 1, 10), std::max(retryPauseMaxMs, 1)));
    QThread::msleep(ulong(ceiling / 2 + QRandomGenerator::global()->bounded(ceiling / 2 + 1)));
}

void Tdbmdl_f::lockBalanceRows(const BalanceRows& rows) {
    data::lockNamedRows(*this, data::NamedRows(), rows);
}

db::DbError Tdbmdl_f::lockRefusal(const db::DbError& last) {
    return db::DbError(last.message(), last.gdsCodes(), db::DbError::Kind::LockConflict);
}

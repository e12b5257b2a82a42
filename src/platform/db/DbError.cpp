#include "platform/db/DbError.h"

#include <firebird/Interface.h>

#include <algorithm>
#include <initializer_list>

#include "platform/text/CodePage.h"

namespace db {

DbError::DbError(const QString& message, Kind kind)
    : std::runtime_error(message.toStdString()), message_(message), kind_(kind) {}

DbError::DbError(const QString& message, std::vector<long> gdsCodes)
    : DbError(message, gdsCodes, classify(gdsCodes)) {}

DbError::DbError(const QString& message, std::vector<long> gdsCodes, Kind kind)
    : std::runtime_error(message.toStdString()),
      message_(message),
      codes_(std::move(gdsCodes)),
      kind_(kind) {}

DbError::Kind DbError::classify(const std::vector<long>& codes) {
    auto any = [&](std::initializer_list<long> wanted) {
        return std::any_of(codes.begin(), codes.end(), [&](long c) {
            return std::find(wanted.begin(), wanted.end(), c) != wanted.end();
        });
    };
    // A broken connection comes as a network error too ("Unable to complete network request"
    // followed by "Error reading data from the connection"), so it is asked first.
    if (any({isc_net_read_err, isc_net_write_err, isc_conn_lost, isc_lost_db_connection,
             isc_shutdown, isc_att_shutdown, isc_shutinprog, isc_net_server_shutdown}))
        return Kind::ConnectionLost;
    if (any({isc_network_error, isc_net_connect_err, isc_net_connect_listen_err, isc_net_lookup_err,
             isc_host_unknown, isc_connect_reject}))
        return Kind::ServerUnreachable;
    // A file another engine keeps to itself fails its lock, as an I/O error of the "lock"
    // operation followed by "Database already opened with engine instance": the file is in
    // use, not damaged.
    if (any({isc_already_opened})) return Kind::InUse;
    // "I/O error during "open" operation" is followed by the reason; a failed read or write
    // of a file that did open is something else.
    if (any({isc_io_error}) && any({isc_io_open_err, isc_io_access_err})) return Kind::MissingFile;
    if (any({isc_bad_db_format})) return Kind::NotADatabase;
    if (any({isc_lock_conflict, isc_deadlock, isc_update_conflict, isc_lock_timeout}))
        return Kind::LockConflict;
    if (any({isc_unique_key_violation, isc_no_dup})) return Kind::UniqueViolation;
    if (any({isc_foreign_key, isc_foreign_key_notfound, isc_foreign_key_references_present}))
        return Kind::ForeignKeyViolation;
    // Every statement of the program names only what its schema makes: an object the engine does
    // not know is one the file has not been given yet (a file not upgraded, or a set from before
    // the step restored), never a passing failure to try again.
    if (any({isc_dsql_relation_err, isc_dsql_field_err, isc_dsql_procedure_err,
             isc_dsql_function_err, isc_gennotdef}))
        return Kind::NotUpgraded;
    return Kind::Other;
}

QString DbError::koreanSentence(Kind kind) {
    switch (kind) {
        case Kind::LockConflict:
            return QStringLiteral(
                "다른 사용자가 같은 자료를 고치고 있어 처리하지 못했습니다. 잠시 후 다시 "
                "시도하십시오.");
        case Kind::UniqueViolation:
            return QStringLiteral(
                "같은 값이 이미 저장되어 있어 저장하지 못했습니다. 코드나 번호가 겹치지 않는지 "
                "확인하십시오.");
        case Kind::ForeignKeyViolation:
            return QStringLiteral(
                "다른 자료와 연결되어 있어 처리하지 못했습니다. 이 자료를 쓰는 자료가 있거나, "
                "연결할 자료가 없습니다.");
        case Kind::MissingFile:
            return QStringLiteral(
                "데이터 파일을 찾을 수 없거나 열 수 없습니다. 데이터 위치를 확인하십시오.");
        case Kind::NotADatabase:
            return QStringLiteral(
                "지정한 파일은 데이터 파일이 아니거나 손상된 파일입니다. 데이터 위치를 "
                "확인하십시오.");
        case Kind::InUse:
            return QStringLiteral(
                "다른 사용자나 프로그램이 데이터 파일을 사용 중입니다. 데이터를 쓰는 프로그램을 "
                "모두 종료한 뒤 다시 시도하십시오.");
        case Kind::ServerUnreachable:
            return QStringLiteral(
                "데이터 서버에 연결할 수 없습니다. 서버 컴퓨터가 켜져 있는지, 서버 주소와 "
                "네트워크를 확인하십시오.");
        case Kind::ConnectionLost:
            return QStringLiteral(
                "데이터베이스와의 연결이 끊어졌습니다. 끝나지 않은 작업은 취소되었고, 입력한 "
                "내용은 그대로 있습니다. 서버가 켜져 있는지 확인한 뒤 다시 시도하면 새로 "
                "연결합니다.");
        case Kind::NotUpgraded:
            return QStringLiteral(
                "데이터 파일에 이 프로그램이 쓰는 표나 절차가 없어 처리하지 못했습니다. 데이터 "
                "파일이 아직 업그레이드되지 않았거나, 업그레이드 전의 백업을 복원한 파일입니다. "
                "데이터 파일이 있는 컴퓨터(데이터 서버를 쓰면 서버 컴퓨터)에서 데이터 파일 "
                "업그레이드(QuorvanUpgrade)를 실행한 뒤 다시 하십시오.");
        case Kind::Other:
            break;
    }
    return QStringLiteral(
        "데이터베이스 작업을 하지 못했습니다. 잠시 후 다시 시도하고, 같은 일이 "
        "되풀이되면 자세한 내용을 관리자에게 알려 주십시오.");
}

QString DbError::koreanSentence() const {
    if (kind_ == Kind::Other && codes_.empty()) return {};
    return koreanSentence(kind_);
}

QString DbError::userText() const {
    if (!sentence_.isEmpty()) return sentence_;
    if (!fromEngine() && !message_.isEmpty()) return message_;
    return koreanSentence(kind_);
}

QString DbError::details() const {
    return fromEngine() ? message_ : QString();
}

CommitOutcomeUnknown::CommitOutcomeUnknown(const DbError& cause)
    : DbError(cause.message(), cause.gdsCodes(), Kind::ConnectionLost) {
    sentence_ = uncheckedSentence();
}

CommitOutcomeUnknown CommitOutcomeUnknown::lookedUpLater() const {
    CommitOutcomeUnknown e = *this;
    e.sentence_ = sentence();
    return e;
}

void CommitOutcomeUnknown::keepAfterCommit(std::vector<std::function<void()>> steps) {
    afterCommit_ = std::make_shared<const std::vector<std::function<void()>>>(std::move(steps));
}

QString CommitOutcomeUnknown::uncheckedSentence() {
    return QStringLiteral(
        "저장하는 도중에 데이터베이스와의 연결이 끊어져, 저장되었는지 알 수 없습니다. 입력한 "
        "내용은 그대로 있습니다. 서버가 켜져 있는지 확인하고, 목록에서 확인한 뒤 저장되지 "
        "않았을 때에만 다시 저장하십시오.");
}

QString CommitOutcomeUnknown::sentence() {
    return QStringLiteral(
        "저장하는 도중에 데이터베이스와의 연결이 끊어져, 저장되었는지 알 수 없습니다. 입력한 "
        "내용은 그대로 있습니다. 서버가 켜져 있는지 확인한 뒤 다시 저장하면, 먼저 저장되었는지 "
        "확인하고 두 번 저장하지 않습니다.");
}

QString CommitOutcomeUnknown::lead() {
    return QStringLiteral("저장되었는지 알 수 없습니다.");
}

namespace {
// Our own exceptions speak Korean; a library's speak English.
bool ours(const QString& s) {
    for (QChar c : s)
        if (c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3) return true;
    return false;
}
}  // namespace

QString userText(const std::exception& e) {
    const QString s = userText(QString(), e);
    return s.isEmpty() ? DbError::koreanSentence(DbError::Kind::Other) : s;
}

QString userText(const QString& lead, const std::exception& e) {
    QString text;
    if (const auto* d = dynamic_cast<const DbError*>(&e))
        text = d->userText();
    else if (const auto* u = dynamic_cast<const text::UnencodableText*>(&e))
        text = u->message();
    else if (const QString what = QString::fromUtf8(e.what()); ours(what))
        text = what;
    if (lead.isEmpty() || text.isEmpty()) return lead.isEmpty() ? text : lead;
    if (dynamic_cast<const CommitOutcomeUnknown*>(&e))
        return CommitOutcomeUnknown::lead() + u'\n' + text;
    return lead + u'\n' + text;
}

QString details(const std::exception& e) {
    if (const auto* d = dynamic_cast<const DbError*>(&e)) return d->details();
    if (dynamic_cast<const text::UnencodableText*>(&e)) return QString();
    const QString what = QString::fromUtf8(e.what());
    return ours(what) ? QString() : what;
}

bool answerableEscape(const std::exception_ptr& escaped) {
    if (!escaped) return false;
    try {
        std::rethrow_exception(escaped);
    } catch (const std::runtime_error&) {
        // DbError is one.
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace db

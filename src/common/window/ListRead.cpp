#include "common/window/ListRead.h"

#include <QStringList>

#include "platform/db/DbError.h"
#include "platform/text/Particle.h"
#include "platform/ui/MessageBox.h"

namespace listread {

namespace {

// One per thread: a save on a worker thread (a batch, two clerks' saves in a test) announces its
// commit there, beside the window's thread.
QStringList& saves() {
    thread_local QStringList s;
    return s;
}

// The search running on this thread: none, its first run (a broken link is held back and
// read again), or its second (everything is told).
enum class SearchRun { None, First, Second };
thread_local SearchRun searchRun = SearchRun::None;
thread_local bool brokeInFirstRun = false;

bool brokenLink(const std::exception& e) {
    const auto* d = dynamic_cast<const db::DbError*>(&e);
    // A commit whose outcome is unknown is a save's business, never read over.
    return d && d->kind() == db::DbError::Kind::ConnectionLost &&
           !dynamic_cast<const db::CommitOutcomeUnknown*>(&e);
}

}  // namespace

void search(const std::function<void()>& run) {
    if (searchRun != SearchRun::None) {
        run();
        return;
    }
    struct Reset {
        ~Reset() {
            searchRun = SearchRun::None;
            brokeInFirstRun = false;
        }
    } reset;
    searchRun = SearchRun::First;
    brokeInFirstRun = false;
    run();
    if (!brokeInFirstRun) return;
    searchRun = SearchRun::Second;
    run();
}

AfterSave::AfterSave(const QString& saved) {
    saves().append(saved.isEmpty() ? QStringLiteral("저장했습니다.") : saved);
}

AfterSave::~AfterSave() {
    saves().removeLast();
}

QString message(const QString& list, const std::exception& e) {
    const QString object = text::withParticle(list, text::Particle::Object);
    const auto* d = dynamic_cast<const db::DbError*>(&e);
    const bool lost = d && d->kind() == db::DbError::Kind::ConnectionLost;
    // A read cancels nothing of the clerk's: the engine's sentence for a lost connection, which
    // says that unfinished work was cancelled, is not the list's.
    if (saves().isEmpty())
        return lost
                   ? object + QStringLiteral(
                                  " 읽지 못했습니다.\n데이터베이스와의 연결이 끊어졌습니다. 서버가 "
                                  "켜져 있는지 확인한 뒤 다시 조회하면 새로 연결합니다.")
                   : db::userText(object + QStringLiteral(" 읽지 못했습니다."), e);
    // The save is stored; only the list could not be read.
    const QString lead =
        saves().first() + u'\n' + object + QStringLiteral(" 다시 읽지 못했습니다.");
    if (lost)
        return lead + QStringLiteral(
                          "\n데이터베이스와의 연결이 끊어져 저장한 내용이 목록에 아직 보이지 "
                          "않습니다. 서버가 켜져 있는지 확인한 뒤 조회하면 새로 연결하여 다시 "
                          "읽습니다.");
    return db::userText(lead, e);
}

void tell(const QString& list, const std::exception& e) {
    if (searchRun == SearchRun::First && brokenLink(e)) {
        brokeInFirstRun = true;
        return;
    }
    ui::error(message(list, e), db::details(e));
}

bool guarded(const QString& list, const std::function<void()>& read) {
    try {
        read();
        return true;
    } catch (const std::exception& e) {
        tell(list, e);
    } catch (...) {
        ui::error(text::withParticle(list, text::Particle::Object) +
                  QStringLiteral(" 읽지 못했습니다."));
    }
    return false;
}

}  // namespace listread

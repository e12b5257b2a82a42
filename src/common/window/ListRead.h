#pragma once
// How a list window says that it could not read its rows. A list read again after a save that
// committed (a deal form's 완료닫기, the notice that deals were stored, a cash entry) must not
// make a stored save look cancelled: the engine's sentence for a lost connection says that work
// not finished was cancelled, which the clerk takes for his save, and he types it again. While an
// AfterSave lives, a list that cannot be read says that the save is stored and only the list could
// not be read. Outside one, a list that cannot be read says so, never that anything was cancelled.

#include <QString>
#include <exception>
#include <functional>

namespace listread {

// Alive while lists read again for a save that has committed. saved is the sentence for it
// ("거래를 저장했습니다."); the outermost one speaks.
class AfterSave {
  public:
    explicit AfterSave(const QString& saved = QString());
    ~AfterSave();
    AfterSave(const AfterSave&) = delete;
    AfterSave& operator=(const AfterSave&) = delete;
};

// Runs a search (조회) so that the first search after a break reads: a read inside it that
// fails because the link broke is not told (the database attaches again at its next call) and
// the search runs once more at once, on the new attachment. Only what the second run meets is
// told. A search leaves the rows on screen as they were when a read fails, so running it again
// is what the clerk's second 조회 would do. Nested searches run as one.
void search(const std::function<void()>& run);

// The message for a list (e.g. "거래 목록") that could not be read, for the error e.
QString message(const QString& list, const std::exception& e);
// Shows it as an error, the engine's own text in its details. Inside the first run of a
// search, a broken link is held back instead: the search reads again.
void tell(const QString& list, const std::exception& e);
// Runs read; any error is told as above. True when it ran without one.
bool guarded(const QString& list, const std::function<void()>& read);

}  // namespace listread

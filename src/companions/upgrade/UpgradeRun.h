#pragma once
// One upgrade of the main data file, all or nothing: a checked copy beside the file, the 7.0
// statement list, the migration blocks, every later db/ step, the recount of the present values
// and the index statistics, all on the copy; then the copy checked and put in place, the
// original kept in the backup folder. On any failure the copy is deleted and the original is
// as it was. A file already at 7.0 that lacks a later step gets those it lacks and the
// statistics, the same way; one that lacks nothing is told so and left as it is: its copy, made
// only to ask, is deleted, and nothing is kept or replaced.
// The window drives it, and so do the tests.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

#include "companions/upgrade/UpgradeTarget.h"

namespace upgrade {

// The texts the window shows when the run ends.
inline constexpr char kAlreadyUpgradedText[] =
    "이미 업그레이드가 완료 되어있습니다. [종료]버튼을 눌러 종료하십시오.";
inline constexpr char kCompletedText[] =
    "업그레이드를 완료하였습니다. [종료]버튼을 눌러 종료하십시오.";
// Said after an older file's upgrade: that program kept no mark of an invoice on a deal, so every
// past deal comes over as never invoiced.
inline constexpr char kPastDealsOfferedText[] =
    "이전 프로그램의 데이터 파일에는 계산서 발행 표시가 없어, 업그레이드 전의 거래는 모두 "
    "계산서를 발행하지 않은 거래로 옮겨졌습니다. 세금계산서·계산서 일괄발행과 거래 불러오기는 "
    "그 거래도 발급 대상으로 보여 주니, 이미 발행한 기간의 계산서는 다시 발행하지 마십시오.";

// Said after an older file's upgrade where income or expense rows name an item the file no
// longer holds (one deleted long ago): they come over with no item.
QString itemlessEntriesText(qint64 rows);

// What a run shows while it works: the upper gauge over the whole run, the lower one over the
// step at hand, and the step's name.
class RunProgress {
  public:
    virtual ~RunProgress() = default;
    virtual void overall(int done, int max) {}
    virtual void step(int done, int max) {}
    virtual void stepStarted(const QString& label) {}
};

struct RunSettings {
    QString backupFolder;  // where the original is kept; "<home>/backup" when empty
    QString logFile;       // the counts and messages of each run, appended; "<home>/upgrade.log"
    QDateTime now;         // names a later kept original; the current time when invalid
    // A new data file made from the same scripts, whose objects the upgraded file must match;
    // when empty, the prepared one beside the program, else one made in a temporary folder.
    QString newFile;
    // Called with each step's name before it runs: where a test makes a step fail.
    std::function<void(const QString& step)> beforeStep;
};

struct RunResult {
    enum class Outcome {
        NotStarted,       // refused before anything was copied (the file, its place, other users)
        AlreadyUpgraded,  // a file at 7.0 that lacks no step: told so, left as it is
        Upgraded,         // an older file now at 7.0
        MadeWhole,        // a file already at 7.0, given the later steps it lacked (added), or
                          // made the administrator's (formerOwner)
        Failed,           // a step failed: the original is as it was
    };
    Outcome outcome = Outcome::NotStarted;
    QString message;    // Korean, the closing message
    QString details;    // the engine's own text, for the message's details
    QString keptAs;     // where the original was kept
    QStringList log;    // what each step did
    QStringList added;  // MadeWhole: the steps the file lacked, now run, by name
    // The account that owned the file before the run made it the administrator's; empty where
    // the administrator owned it.
    QString formerOwner;
    bool ok() const { return outcome == Outcome::Upgraded || outcome == Outcome::MadeWhole; }
};

class UpgradeRun {
  public:
    UpgradeRun(const Target& target, RunSettings settings, RunProgress* progress = nullptr);

    RunResult run();

    // Names of the steps, as beforeStep receives them: "copy", "owner" (the file made the
    // administrator's where another account owns it), "schema70", the migration's
    // steps, the later db/ files by name, "recount", "monthsums", "statistics", "grants" (the
    // shop's account of User.ini given its rights), "check" and "replace".
    static QStringList stepNames();

  private:
    Target target_;
    RunSettings settings_;
    RunProgress* progress_;
    RunProgress silent_;
};

}  // namespace upgrade

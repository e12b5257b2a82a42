#pragma once
// The two administrator tools that remove data: the initialisation empties chosen groups of
// tables and restarts their key generators; the deletion removes the history of chosen groups up
// to a cut-off day after carrying every customer balance, stock and book balance into the opening
// columns, so that no present value moves. Each runs as one write transaction; the dialogs only
// collect the choice and show progress and messages.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>
#include <stdexcept>

class Tdbmdl_f;

namespace dataerase {

// Called once after each step, for the progress window.
using Step = std::function<void()>;

// The groups of the initialisation, in the order they run.
struct InitGroups {
    bool deal = false;
    bool expense = false;
    bool tax = false;
    bool estimate = false;
    bool order = false;
    bool myinfo = false;
    bool customer = false;
    bool product = false;
    bool damdang = false;
    bool books = false;
};
constexpr int kInitSteps = 10;

// The groups of the deletion, in the order they run.
struct DeleteGroups {
    bool deal = false;
    bool expense = false;
    bool tax = false;
    bool estimate = false;
    bool order = false;
    bool any() const { return deal || expense || tax || estimate || order; }
};
// Progress steps of the chosen groups: deals 10, cash book 3, invoices 2, estimates 1, orders 1.
int deleteSteps(const DeleteGroups& groups);

// A request refused before anything was written; what() is the message for the user (UTF-8).
class Refused : public std::runtime_error {
  public:
    explicit Refused(const QString& message)
        : std::runtime_error(message.toStdString()), text(message) {}
    QString text;
};

// Empties the chosen groups in one write transaction that also holds the "Initialize" log row
// of employee daNo. Generators restart only after the commit, and only where their table is
// then empty. Rethrows the database error after the rollback; throws db::AfterCommitError when
// the data was initialised but the numbering could not be restarted.
void initialize(Tdbmdl_f* dm, const InitGroups& groups, int daNo, const Step& step = {},
                const QDateTime& now = QDateTime::currentDateTime());

// Empty when text is a "yyyy-mm-dd" day not after today, else the message for the user.
QString checkCutOff(const QString& text, const QDate& today);

// Deletes the chosen history dated on or before cutOff ("yyyy-mm-dd") in one write transaction,
// carrying balances forward first. Throws Refused (nothing written) on no group or a bad day;
// rethrows a database error after the rollback.
void deleteHistory(Tdbmdl_f* dm, const DeleteGroups& groups, const QString& cutOff,
                   const QDate& today, const Step& step = {});

}  // namespace dataerase

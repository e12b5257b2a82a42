#pragma once
// The sign-in dialog: identifier and password, the data location, and the start of the session
// (connection, transactions, settings row, the user's row, the "Login" row and the rights to the
// menus). The main window is shown only when it closes signed in; quitting, a waiting user and a
// duplicate identifier end the program from inside it.

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QStringList>
#include <chrono>
#include <functional>

#include "shell/signin/SignInStore.h"

class QCheckBox;
class QEventLoop;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTimer;
class QWidget;
class Tdbmdl_f;

namespace signin {

// The notices list: title, link, kind.
struct Notice {
    QString title, url, kind;
};
QList<Notice> notices();

// The servers offered in the network choice: the ones saved before, most recent first.
QStringList usedServers();

// The lines of the notice shown while the network is searched for server computers.
QStringList scanNoticeLines();

}  // namespace signin

class TLogin_f : public QDialog {
    Q_OBJECT
  public:
    explicit TLogin_f(QWidget* parent = nullptr);
    ~TLogin_f() override;

    QWidget* pnl_login = nullptr;
    QLineEdit* edt_user = nullptr;
    QLineEdit* edt_key = nullptr;
    QCheckBox* cb_user = nullptr;
    QPushButton* btn_ok = nullptr;
    QPushButton* btn_remote = nullptr;
    QPushButton* btn_ext = nullptr;

    QWidget* pnl_database = nullptr;
    QRadioButton* rdo_server = nullptr;
    QRadioButton* rdo_client = nullptr;
    QComboBox* cmb_comname = nullptr;
    QPushButton* btn_datasav = nullptr;
    // Over the panels while the network is searched.
    QPlainTextEdit* notice = nullptr;
    // Starts the search one second after network use was chosen, so that the notice is on the
    // screen before the search holds the dialog.
    QTimer* ComFind_Timer = nullptr;
    // The time since network use was chosen ("hh:mm:ss"), outside the visible area.
    QLineEdit* edt_time = nullptr;
    QDateTime StartTime;

    QWidget* pnl_enter = nullptr;
    QPushButton* btn_enter = nullptr;
    QPushButton* btn_remote2 = nullptr;

    QTableWidget* cxGrid1TableView1 = nullptr;

    // True while the network is searched: the dialog paints, and refuses all input.
    bool searching() const { return searching_; }

    // True once the session started for the typed identifier and its password matched.
    bool sessionStarted() const { return sessionOk_; }

    void FormShow();
    void btn_okClick();
    void StartSession();
    void btn_enterClick();
    void btn_extClick();
    void btn_datasavClick();
    // Network and stand-alone use, chosen with the mouse (the keyboard does not choose).
    void rdo_clientMouseUp();
    void rdo_serverMouseUp();
    void ComFind_TimerTimer();
    // The clock the search's wait reads (the system's unless a test gives another).
    void setClock(std::function<QDateTime()> now) { now_ = std::move(now); }
    // How long the lookup of the server's name is waited for (a bound of its own unless a test
    // gives another).
    void setHostLookupBound(std::chrono::milliseconds bound) { lookupBound_ = bound; }
    // True while the server's name is looked up: the dialog paints, refuses all input but Esc,
    // which calls the lookup off.
    bool lookingUp() const { return lookingUp_ != nullptr; }
    void FirstRunPrompts();

  protected:
    void reject() override;
    // However the dialog closes, a search still waiting for its second is called off.
    void done(int r) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void showIdentifierStep();
    void showConfirmationStep();
    bool readUserRow(signin::UserRow* row, int* count);
    void addUser(bool administrator);
    void applyUser(const signin::UserRow& row);
    // checks: what to check, where the general list does not fit (empty: the general list).
    void connectionFailed(const QString& detail, const QString& cause = QString(),
                          const QStringList& checks = QStringList());
    // Not signed in after all: disconnected, told why, and asked for the password again.
    void backToPassword(const QString& text);
    void searchEnded(const QStringList& found, bool failed, const QString& failure);
    // NoAnswer: addresses were found, but none took a connection in time.
    enum class HostLookup { Go, Cancelled, TimedOut, NotFound, NoAnswer };
    // Looks up the server a database name reaches, on a thread of its own, and tries its
    // addresses in turn there, until lookupBound_. On Go, *reachable is the database name to
    // open: the server's name replaced by the address that took the connection, so that opening
    // it waits on no lookup of its own.
    HostLookup lookUpServer(const QString& databaseName, QString* reachable);
    // What to tell of a lookup of the server of databaseName that did not end in Go: the Korean
    // sentence, the details, and what to check (the name's list; none: the general list).
    struct LookupFailure {
        QString why, details;
        QStringList checks;
    };
    LookupFailure lookupFailure(HostLookup found, const QString& databaseName) const;

    Tdbmdl_f* dm_;
    QWidget* panels_ = nullptr;
    std::function<QDateTime()> now_ = [] { return QDateTime::currentDateTime(); };
    bool sessionOk_ = false;
    bool updateChecked_ = false;
    bool searching_ = false;
    int searchRun_ = 0;
    std::chrono::milliseconds lookupBound_;
    QEventLoop* lookingUp_ = nullptr;
    bool lookupCancelled_ = false;
    // 확인 was pressed while the server's address was still being tried: the sign-in goes on
    // to it once the session started, as if pressed then.
    bool enterKept_ = false;
    // The addresses the last lookup of a server's name found.
    QStringList lookedUpAddresses_;
};

extern TLogin_f* Login_f;

inline TLogin_f::~TLogin_f() {
    if (Login_f == this) Login_f = nullptr;
    // A search still running ends unseen; the hourglass goes with the dialog.
    if (searching_) QApplication::restoreOverrideCursor();
}

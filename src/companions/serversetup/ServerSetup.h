#pragma once
// Making this Linux computer the Firebird server of the shop's network, step by step, each step
// reported done or failed. What needs the administrator (the server's configuration, the data
// file's group, the firewall, the service) runs in one script the user sees before it runs,
// through pkexec; the rest (the package check, the final sign-in) runs as the user. The script
// is built into the program and handed to the shell as text: no file that a user could change
// between the look and the run is ever run as the administrator. The system is reached through
// System, so that tests run the script on a private server without root.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "common/program/UserIni.h"

namespace serversetup {

// The Debian package of the Firebird server, and the command that installs it.
inline constexpr char kServerPackage[] = "firebird3.0-server";
QString installCommand();

// What the setup needs of the system.
class System {
  public:
    virtual ~System() = default;
    virtual bool packageInstalled(const QString& package) = 0;
    // Runs program with its arguments as the administrator; output collects what it printed.
    // False when it could not be run at all (no pkexec, the password refused).
    virtual bool runPrivileged(const QString& program, const QStringList& args,
                               QString* output) = 0;
};

// The real system: dpkg-query and pkexec.
class DebianSystem : public System {
  public:
    bool packageInstalled(const QString& package) override;
    bool runPrivileged(const QString& program, const QStringList& args, QString* output) override;
};

// The privileged script built into the program (setup-server.sh of its sources), and the shell
// it is run with, as "/bin/sh -c <script> setup-server.sh <arguments>".
QString builtInScript();

// The statement whose rows name the steps of the db/ scripts (after the migration) that a file
// lacks, each told by the object it makes first, as the upgrade tells them: the script refuses
// such a file and sends it to QuorvanUpgrade. Throws where the scripts cannot be read.
QString lackingStepsSql();
inline constexpr char kShell[] = "/bin/sh";
// The script's SHA-256, in hex, as the command shown names it.
QString scriptDigest(const QString& script);

// Where the setup works.
// The system's own server's configuration folder.
inline constexpr char kSystemConfDir[] = "/etc/firebird/3.0";

struct Settings {
    QString confDir = QLatin1String(kSystemConfDir);
    QString dataFile;                            // the main data file on this computer
    QString group = QStringLiteral("firebird");  // the server's group
    int port = 3050;
    // The program that restarts the server, run without arguments; empty: the service's own
    // restart ("systemctl restart firebird3.0").
    QString restart;
    QString script = builtInScript();  // the privileged script's text
    QString checkHost;  // how the sign-in check reaches the server ("127.0.0.1/3050")
    // The shop's own database account, made by the script and written to the settings file
    // (User.ini, section "User", "DbUser" and "DbPassword"); the server administrator's password
    // comes from adminPasswordFile ("ISC_PASSWORD=...", as Debian keeps it).
    QString dbUser = QStringLiteral("QUORVAN");
    QString adminPasswordFile = QStringLiteral("/etc/firebird/3.0/SYSDBA.password");
    QString iniPath;  // the settings file; userini::iniPath() when empty
};

// One step as the window lists it.
struct Step {
    QString id;    // the script's name of the step
    QString name;  // Korean
    enum class State { Waiting, Done, Failed, Skipped } state = State::Waiting;
    QString note;  // why it failed or was skipped
};

// The steps in their order, all waiting.
QList<Step> plannedSteps();

// The command line the user is shown before it runs; passwordFile holds the password of the
// shop's account (none where empty).
QString commandLine(const Settings& s, const QString& passwordFile = {});

// Reads the script's "STEP <id> OK|FAIL|SKIP [note]" lines into steps.
void readReport(const QString& output, QList<Step>& steps);

// The steps that follow the server's serving (the keep-alive timing and the announcement) and did
// not do their work, in Korean: each step, what that leaves, and what the administrator can do.
// A keep-alive skipped on the system's own server counts: the system's two-hour default stays.
// Empty where none.
QString notDoneAfterServing(const QList<Step>& steps, const Settings& s);

// What the script said of the server after a failure at or after its restart, in Korean: that it
// runs again on the configuration it had, or that it is stopped and how to start it. Empty where
// the script said neither.
QString serverAfterFailure(const QString& output);

class Setup {
  public:
    Setup(System& system, const Settings& settings) : sys_(system), s_(settings) {}

    // Empty when the server package is there, else the Korean message with the install command.
    QString checkPackage();

    // Runs every step. confirm is asked with the command line before anything runs as the
    // administrator; false stops before it. Returns the steps as they ended.
    QList<Step> run(const std::function<bool(const QString& command)>& confirm);

    // The password made for the shop's account by this run, once the script made the account
    // with it and it was written to the settings file: to be shown once. Empty when the
    // settings file already held the account's password, which the run kept.
    QString newPassword() const { return newPassword_; }
    // True when the server already had an account of that name and this run made a password the
    // account does not have: the script kept the account as it was and nothing was written to
    // the settings file, which must be given the account's own password.
    bool accountKeptWithoutPassword() const { return keptWithout_; }
    // serverAfterFailure() of the last run's script.
    QString serverNote() const { return serverNote_; }
    // The data location this computer's settings file was given by the last run ("host:path"),
    // once every step was done: this computer too opens the data through its own server. Empty
    // where it was not given one (a step failed, or the account's password is not in the file).
    QString ownServer() const { return ownServer_; }
    // The location the run gives this computer: its own server, as the check reaches it, and
    // the data file's path.
    userini::DataLocation ownServerLocation() const;

  private:
    void pointAtOwnServer(const QList<Step>& steps);
    System& sys_;
    Settings s_;
    QString newPassword_;
    bool keptWithout_ = false;
    QString serverNote_;
    QString ownServer_;
};

// The statement that gives the shop's account its rights on a data file (its tables, the
// program's counters, its procedures and functions), as the built-in script gives them: the
// script prints it (--print-grants) without changing anything. Empty, with the reason in
// *error, where the account's name is not one the script takes or the script cannot be run.
QString grantStatement(const QString& account, QString* error);

// A password for a database account: 24 letters and digits from the system's random source.
QString generatePassword();

}  // namespace serversetup

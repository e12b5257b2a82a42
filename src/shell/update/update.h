#pragma once
// The update check of every sign-in and the wizard that fetches a newer installer and starts it.
// The update server is a small database named in User.ini (section "Ftp_Server"); its table
// gsupdate holds, per installed version, the installer's address, a note and the installer's
// SHA-256. The installer is saved only in the installation's download folder and started only
// when its checksum matches the published one.

#include <QDialog>
#include <QString>
#include <QUrl>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace updatecheck {

// The folder every installer is saved in: <installation folder>/Download.
QString downloadFolder();

// A Korean message when url cannot be an installer's address (not http or https, no file name,
// or a name that would reach outside the download folder); empty when it can.
QString installerUrlProblem(const QUrl& url);

// Where the installer at url is saved: the download folder and the address's file name. Empty
// when installerUrlProblem refuses the address.
QString installerPath(const QUrl& url);

// True when a computed checksum equals the published one (hex in either case, spaces around
// ignored). An empty published checksum matches nothing.
bool checksumMatches(const QString& actualHex, const QString& published);

}  // namespace updatecheck

// Asks the update server whether this version has an update and, if so, offers it in the
// wizard. Silent when no server is configured or the server cannot be reached.
void CheckForUpdate();

// Downloads url into file with the open wizard's progress bar and its stop button; purgeCache
// fetches from the server, never from a cache. On failure or stop the user is told, and false
// comes back.
bool DownloadFile(const QString& url, const QString& file, bool purgeCache);

// The download's progress listener: it shows the progress on the open wizard and passes on the
// wizard's stop request. It keeps nothing of its own.
class TMyStatus {
  public:
    enum Answer { Continue, Abort };
    Answer OnProgress(qint64 progress, qint64 progressMax, int statusCode,
                      const QString& statusText);
};

class Tupdate_f : public QDialog {
    Q_OBJECT
  public:
    explicit Tupdate_f(QWidget* parent = nullptr);
    ~Tupdate_f() override;

    QLabel* Image1 = nullptr;
    QLabel* lab_down = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* btn_start = nullptr;
    QPushButton* btn_stop = nullptr;
    QPushButton* btn_close = nullptr;

    QString file_give;  // the installer's address
    QString file_take;  // where it is saved (in the download folder)
    QString checksum;   // the published SHA-256; empty when the server publishes none
    // The stop request of the running download (the stop button's tag): 0 go on, 1 stop.
    int stopTag = 0;

    void btn_startClick();
    void btn_stopClick();
    void btn_closeClick();

  protected:
    // Escape too: the running download, if any, stops.
    void reject() override;

  private:
    void endProgram();
};

extern Tupdate_f* update_f;

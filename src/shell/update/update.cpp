#include "shell/update/update.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <climits>

#include "common/data/DataAccount.h"
#include "common/data/dbmdl.h"
#include "common/program/ProgramEnd.h"
#include "common/program/UserIni.h"
#include "platform/os/Download.h"
#include "platform/os/FileHash.h"
#include "platform/os/IniFile.h"
#include "platform/os/OpenFile.h"
#include "platform/ui/MessageBox.h"
#include "shell/dialog/DialogParts.h"

Tupdate_f* update_f = nullptr;

namespace updatecheck {

QString downloadFolder() {
    return userini::home() + QStringLiteral("/Download");
}

namespace {

// The file name the address ends in, with its escapes undone; what would be written to disk.
QString urlFileName(const QUrl& url) {
    return QUrl::fromPercentEncoding(url.fileName(QUrl::FullyEncoded).toUtf8());
}

}  // namespace

QString installerUrlProblem(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty())
        return QStringLiteral(
                   "업그레이드 파일의 주소가 http 또는 https 주소가 아니어서 받을 수 "
                   "없습니다.\n%1")
            .arg(url.toString());
    const QString name = urlFileName(url);
    // The name becomes a file in the download folder: nothing that could lead out of it.
    if (name.trimmed().isEmpty() || name.contains(u'/') || name.contains(u'\\') ||
        name.contains(QLatin1String("..")) || name.contains(QChar(0)))
        return QStringLiteral(
                   "업그레이드 파일의 주소에 사용할 수 있는 파일 이름이 없어 받을 수 "
                   "없습니다.\n%1")
            .arg(url.toString());
    return QString();
}

QString installerPath(const QUrl& url) {
    if (!installerUrlProblem(url).isEmpty()) return QString();
    return downloadFolder() + u'/' + urlFileName(url);
}

bool checksumMatches(const QString& actualHex, const QString& published) {
    const QString want = published.trimmed();
    if (want.isEmpty() || actualHex.isEmpty()) return false;
    return actualHex.trimmed().compare(want, Qt::CaseInsensitive) == 0;
}

}  // namespace updatecheck

namespace {

const char* kUpdateDatabase = ":c:\\QuorvanUpdate\\SmartUpdateUrl.gdb";
// An update server that does not answer must not hold up the sign-in.
constexpr int kConnectTimeoutSeconds = 5;

using dialogparts::named;

}  // namespace

void CheckForUpdate() {
    const os::IniFile ini(userini::iniPath());
    const QString section = QStringLiteral("Ftp_Server");
    const QString server = ini.value(section, QStringLiteral("I_Open")) +
                           ini.value(section, QStringLiteral("Ip")) +
                           ini.value(section, QStringLiteral("I_Close"));
    const QString ver = ini.value(QStringLiteral("Setting"), QStringLiteral("Ver"));
    Tdbmdl_f* dm = dbmdl_f;
    // No address: this installation has no update server, and nothing is tried.
    if (server.trimmed().isEmpty() || !dm) return;

    db::Database* d = dm->UD_Database1;
    db::Query* q = dm->UD_Query1;
    try {
        d->close();
        d->databaseName = server + QString::fromLatin1(kUpdateDatabase);
        dataaccount::applyDefault(*d);
        d->connectTimeout = kConnectTimeoutSeconds;
        d->connect();
        dm->UD_Transaction1->startTransaction();
        q->close();
        q->setSql(QStringLiteral("select * from gsupdate where ex_ver = :ver"));
        q->bind(QStringLiteral("ver"), ver);
        q->open();
        if (!q->eof()) {
            Tupdate_f wizard;
            wizard.file_give = q->fieldByName(QStringLiteral("server_give")).asString().trimmed();
            // The row's own local path (server_take) is not used: a row must not choose where a
            // file lands on this computer.
            wizard.file_take = updatecheck::installerPath(QUrl(wizard.file_give));
            // Servers set up before checksums were published have no such column.
            if (q->fieldIndex(QStringLiteral("checksum")) >= 0)
                wizard.checksum = q->fieldByName(QStringLiteral("checksum")).asString().trimmed();
            wizard.Memo1->setPlainText(q->fieldByName(QStringLiteral("memo")).asString());
            q->close();
            ui::runModal(&wizard);
        }
    } catch (...) {
        // No network, no server, no database or no table: the sign-in goes on without a word.
    }
    try {
        q->close();
        q->unprepare();
        d->close();
    } catch (...) {
    }
}

TMyStatus::Answer TMyStatus::OnProgress(qint64 progress, qint64 progressMax, int, const QString&) {
    Tupdate_f* w = update_f;
    if (!w) return Continue;
    if (progressMax > 0) {
        // The bar counts in int: large files are shown in coarser steps.
        int shift = 0;
        while ((progressMax >> shift) > INT_MAX) ++shift;
        w->ProgressBar1->setRange(0, int(progressMax >> shift));
        w->ProgressBar1->setValue(int(qMin(progress, progressMax) >> shift));
    }
    return w->stopTag != 0 ? Abort : Continue;
}

bool DownloadFile(const QString& url, const QString& file, bool purgeCache) {
    TMyStatus status;
    const os::DownloadResult r = os::download(
        QUrl(url), file,
        [&](qint64 received, qint64 total) {
            return status.OnProgress(received, total, 0, url) == TMyStatus::Continue;
        },
        purgeCache);
    if (!r.ok) {
        ui::information(QStringLiteral("전송이 중지되었습니다"));
        return false;
    }
    return true;
}

Tupdate_f::Tupdate_f(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("update_f"));
    update_f = this;
    setWindowTitle(QStringLiteral("Quorvan 자동 업그레이드 마법사"));
    setMinimumWidth(500);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 10);

    Image1 = named(new QLabel(this), "Image1");
    const QPixmap picture(userini::home() + QStringLiteral("/image/quorvan_update.jpg"));
    if (!picture.isNull()) {
        Image1->setPixmap(picture);
    } else {
        // Without the picture the header is a plain band with the wizard's name.
        Image1->setText(QStringLiteral("Quorvan 자동 업그레이드"));
        Image1->setMinimumHeight(56);
        Image1->setContentsMargins(16, 0, 16, 0);
        Image1->setStyleSheet(QStringLiteral(
            "background-color: #1f4e79; color: white; font-size: 16pt; font-weight: bold;"));
    }
    root->addWidget(Image1);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 6, 12, 0);
    lab_down = named(
        new QLabel(
            QStringLiteral("다운로드할 업그레이드 파일이 있습니다.\n지금 업그레이드를 하시려면 "
                           "[시작]버튼을 클릭하시고, 다음에 업그레이드를 하시려면 [취소] "
                           "버튼을 클릭하십시오."),
            this),
        "lab_down");
    lab_down->setWordWrap(true);
    body->addWidget(lab_down);

    Memo1 = named(new QPlainTextEdit(this), "Memo1");
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setMinimumHeight(140);
    body->addWidget(Memo1, 1);

    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    body->addWidget(ProgressBar1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btn_start = named(new QPushButton(QStringLiteral("시작"), this), "btn_start");
    btn_stop = named(new QPushButton(QStringLiteral("중지"), this), "btn_stop");
    btn_close = named(new QPushButton(QStringLiteral("취소"), this), "btn_close");
    for (QPushButton* b : {btn_start, btn_stop, btn_close}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    body->addLayout(buttons);
    root->addLayout(body, 1);

    connect(btn_start, &QPushButton::clicked, this, &Tupdate_f::btn_startClick);
    connect(btn_stop, &QPushButton::clicked, this, &Tupdate_f::btn_stopClick);
    connect(btn_close, &QPushButton::clicked, this, &Tupdate_f::btn_closeClick);
}

Tupdate_f::~Tupdate_f() {
    if (update_f == this) update_f = nullptr;
}

void Tupdate_f::btn_startClick() {
    // One start per wizard: a second click during or after a download would start another.
    btn_start->setEnabled(false);
    stopTag = 0;
    const QString problem = updatecheck::installerUrlProblem(QUrl(file_give));
    if (!problem.isEmpty() || file_take.isEmpty()) {
        ui::information(problem);
        return;
    }
    const bool downloaded = DownloadFile(file_give, file_take, true);
    // A stopped or failed download starts nothing, not even a file left from an earlier one.
    if (!downloaded || !QFileInfo::exists(file_take)) {
        ui::information(QStringLiteral("설치에 필요한 파일을 찾을 수가 없습니다."));
        return;
    }
    const QString shown = QDir::toNativeSeparators(file_take);
    if (checksum.trimmed().isEmpty()) {
        ui::information(
            QStringLiteral(
                "업그레이드 파일을 받았지만, 업데이트 서버에 이 파일의 체크섬이 게시되어 "
                "있지 않아 확인할 수 없으므로 실행하지 않았습니다.\n받은 파일은 아래에 "
                "있습니다. 직접 실행하여 업그레이드하십시오.\n\n%1")
                .arg(shown));
        return;
    }
    if (!updatecheck::checksumMatches(QString::fromLatin1(os::fileSha256(file_take).toHex()),
                                      checksum)) {
        QFile::remove(file_take);
        ui::information(
            QStringLiteral("받은 업그레이드 파일이 게시된 체크섬과 일치하지 않아 실행하지 "
                           "않았습니다.\n받은 파일은 삭제하였습니다.\n\n%1")
                .arg(shown));
        return;
    }
    if (!os::openFile(file_take)) {
        ui::information(QStringLiteral("업그레이드 파일을 실행하지 못했습니다.\n아래 파일을 직접 "
                                       "실행하여 업그레이드하십시오.\n\n%1")
                            .arg(shown));
        return;
    }
    endProgram();
}

void Tupdate_f::endProgram() {
    // The installer replaces this program's files: the program ends the way its exit does. The
    // end request also keeps the sign-in dialog, whose making opened this wizard, from waiting.
    programend::endProgram();
    QDialog::done(QDialog::Accepted);
}

void Tupdate_f::btn_stopClick() {
    stopTag = 1;
}

void Tupdate_f::btn_closeClick() {
    reject();
}

void Tupdate_f::reject() {
    stopTag = 1;
    QDialog::reject();
}

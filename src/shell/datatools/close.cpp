/*
 * Runs the end of the program: the user cancels, leaves, or backs up and leaves. The constructor
 * decides from the computer name and the host which of two panels is shown, the backup folder or a
 * note that the data lies on another computer. Leaving follows a fixed order: write the logout
 * row, disconnect, copy the files if asked, then end the program and close the parent window. Only
 * a failed copy can turn back from there, by connecting again to the same database.
 */
#include "shell/datatools/close.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/data/SettingsRow.h"
#include "common/data/UserLog.h"
#include "common/data/dbmdl.h"
#include "common/program/MakerPages.h"
#include "common/program/ProgramEnd.h"
#include "common/program/ProgramState.h"
#include "common/program/ThisComputer.h"
#include "platform/db/DbError.h"
#include "platform/os/OpenUrl.h"
#include "platform/ui/MessageBox.h"
#include "shell/datatools/BackupFolder.h"
#include "shell/datatools/BackupSet.h"

Tclose_f* close_f = nullptr;

QStringList Tclose_f::memoLines() {
    return {QStringLiteral("프로그램을 종료합니다."),
            QString(),
            QStringLiteral("데이터 백업에 관하여..."),
            QStringLiteral("현재 로그인한 고객님의 아이디를 확인한 결과 고객님이 작업한 "),
            QStringLiteral("데이터는 이 컴퓨터가 아닌 서버로 설정한 다른 컴퓨터에 있는것"),
            QStringLiteral("으로 확인됩니다."),
            QStringLiteral("따라서 이 컴퓨터에서는 데이터 백업을 사용할 수 없습니다."),
            QStringLiteral("데이터 백업을 사용하려면 서버로 설정한 컴퓨터에서 로그인 한 "),
            QStringLiteral("뒤 사용하십시오."),
            QString(),
            QStringLiteral("현재 로그인한 고객님의 아이디는... "),
            QStringLiteral("서버컴퓨터와 네트웍이 연결된 어떤 컴퓨터에서든 프로그램에 로"),
            QStringLiteral("그인 하면 고객님 데이터를 사용할 수 있는 아이디이므로 비밀번"),
            QStringLiteral("호 유출에 각별히 주의하실것을 당부드립니다. "),
            QString(),
            QStringLiteral("감사합니다.")};
}

Tclose_f::Tclose_f(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("close_f"));
    close_f = this;
    setWindowTitle(QApplication::applicationDisplayName());
    setFixedSize(373, 293);
    auto* v = new QVBoxLayout(this);

    pnl_backup = new QGroupBox(QStringLiteral("데이터 백업할 위치"), this);
    pnl_backup->setObjectName(QStringLiteral("pnl_backup"));
    auto* bv = new QVBoxLayout(pnl_backup);
    folder = new TBackupFolder(pnl_backup);
    bv->addWidget(folder);
    lab_folder_made = new QLabel(pnl_backup);
    lab_folder_made->setObjectName(QStringLiteral("lab_folder_made"));
    lab_folder_made->setWordWrap(true);
    lab_folder_made->hide();
    bv->addWidget(lab_folder_made);
    v->addWidget(pnl_backup);

    pnl_client = new QWidget(this);
    pnl_client->setObjectName(QStringLiteral("pnl_client"));
    auto* cv = new QVBoxLayout(pnl_client);
    cv->setContentsMargins(0, 0, 0, 0);
    memo_client = new QPlainTextEdit(pnl_client);
    memo_client->setObjectName(QStringLiteral("memo_client"));
    memo_client->setReadOnly(true);
    memo_client->setPlainText(memoLines().join(u'\n'));
    cv->addWidget(memo_client);
    v->addWidget(pnl_client, 1);

    pnl_button = new QWidget(this);
    pnl_button->setObjectName(QStringLiteral("pnl_button"));
    auto* pv = new QVBoxLayout(pnl_button);
    Label1 =
        new QLabel(QStringLiteral("쿼르반을 사용해 주셔서 감사합니다.\n불편한 점이나 궁금한 점은 "
                                  "홈페이지 묻고답하기에 남겨 주십시오."),
                   pnl_button);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setCursor(Qt::PointingHandCursor);
    Label1->setAlignment(Qt::AlignCenter);
    // A QLabel has no clicked signal, so the mouse release is caught in eventFilter.
    Label1->installEventFilter(this);
    pv->addStretch();
    pv->addWidget(Label1);
    auto* buttons = new QWidget(pnl_button);
    buttons->setFixedHeight(34);
    btn_cnc = new QPushButton(QStringLiteral("취소"), buttons);
    btn_cnc->setObjectName(QStringLiteral("btn_cnc"));
    btn_notbak = new QPushButton(QStringLiteral("종료"), buttons);
    btn_notbak->setObjectName(QStringLiteral("btn_notbak"));
    btn_bak = new QPushButton(QStringLiteral("백업종료"), buttons);
    btn_bak->setObjectName(QStringLiteral("btn_bak"));
    int left =
        63 - 22;  // design lefts are of the client area; two layout margins of 11 lie between
    // The buttons are placed by hand, 101 apart: the lefts come out as 41, 142 and 243.
    for (QPushButton* b : {btn_cnc, btn_notbak, btn_bak}) {
        b->setGeometry(left, 4, 84, 26);
        // Keeps Enter from pressing a button merely because it has the focus or comes first.
        b->setAutoDefault(false);
        left += 101;
    }
    pv->addWidget(buttons);
    v->addWidget(pnl_button, 1);

    connect(btn_cnc, &QPushButton::clicked, this, &Tclose_f::btn_cncClick);
    connect(btn_notbak, &QPushButton::clicked, this, &Tclose_f::btn_notbakClick);
    connect(btn_bak, &QPushButton::clicked, this, &Tclose_f::btn_bakClick);

    const QString computer = backupset::computerName();
    // With no computer name the host test cannot be made; the backup panel stays visible, and no
    // folder is proposed.
    if (computer.isEmpty()) {
        pnl_client->hide();
        return;
    }
    if (!thiscomputer::isHost(programState().ITEM_hostname, computer)) {
        pnl_backup->hide();
        pnl_client->show();
        btn_bak->hide();
        // With btn_bak hidden, the other two move one place to the right: btn_cnc from 41 to 142,
        // btn_notbak from 142 to 243.
        for (QPushButton* b : {btn_notbak, btn_cnc}) b->move(b->x() + 101, b->y());
        // Caps the button panel so that the note above it gets the remaining height.
        pnl_button->setMaximumHeight(90);
        return;
    }
    pnl_client->hide();
    const QString kiBackup =
        dbmdl_f ? settingsrow::text(dbmdl_f, QStringLiteral("ki_backup")) : QString();
    const QString chosen = backupset::folderFor(kiBackup);
    // A folder the user chose that has gone is worth a word, and the installation's own backup
    // folder stands in for it. The installation's folder is made by 백업종료 when it is not
    // there yet, which the dialog says under it.
    QString proposed = chosen;
    // A missing default folder is left out of this test because it is no user mistake; the label
    // set further down covers it. The message appears while the dialog is still being built, so
    // before it is on screen.
    if (!backupset::isDefaultFolder(chosen) && !QDir(chosen).exists()) {
        ui::information(
            QStringLiteral("지정하신 데이터 백업 위치를 찾지 "
                           "못했습니다.\n[P/G관리]-[환경설정]창으로 이동하여 [종합1]탭의 [8. "
                           "백업위치]항목을 올바른 위치로 변경하십시오."));
        proposed = backupset::defaultFolder();
    }
    folder->setFolder(proposed);
    if (!QDir(proposed).exists()) {
        lab_folder_made->setText(
            QStringLiteral("백업 위치 폴더가 아직 없습니다. [백업종료]를 누르면 폴더를 만들어 "
                           "백업합니다."));
        lab_folder_made->show();
    }
}

Tclose_f::~Tclose_f() {
    if (close_f == this) close_f = nullptr;
}

void Tclose_f::WriteLogoutLog() {
    writeLogoutRow();
}

void Tclose_f::writeLogoutRow() {
    // Nothing is logged without a live connection, so the row has to be written before
    // disconnectAll.
    if (!dbmdl_f || !dbmdl_f->Sale_Database1->connected()) return;
    try {
        userlog::write(dbmdl_f, programState().log_da_no, QStringLiteral("Logout"));
    } catch (...) {
        // Rolled back; the exit goes on.
    }
}

// The last step of every way out. The dialog is finished through QDialog::done because reject() is
// overridden here to mean leaving, and the parent is closed last.
void Tclose_f::endProgram() {
    programend::endProgram();
    QDialog::done(QDialog::Accepted);
    if (QWidget* main = parentWidget()) main->close();
}

void Tclose_f::btn_notbakClick() {
    WriteLogoutLog();
    if (dbmdl_f) dbmdl_f->disconnectAll();
    endProgram();
}

void Tclose_f::btn_bakClick() {
    Tdbmdl_f* dm = dbmdl_f;
    const QString target = folder->folder();
    // Another program attached to the file would make the copy unusable: say so before anything.
    const int others = dm ? backupset::otherAttachments(dm) : 0;
    if (others != 0) {
        const QString why =
            others > 0 ? QStringLiteral("다른 사용자가 데이터에 접속해 있어 백업할 수 없습니다.")
                       : QStringLiteral("데이터의 접속 상태를 확인할 수 없어 백업할 수 없습니다.");
        // Declining leaves the dialog open with nothing logged and the connection untouched;
        // agreeing takes the plain exit.
        if (!ui::confirm(why + QStringLiteral("\n\n백업하지 않고 종료하시겠습니까?"))) return;
        btn_notbakClick();
        return;
    }
    WriteLogoutLog();
    // The name is taken before disconnecting because connectMain needs it if the copy fails and
    // the user stays.
    const QString name = dm ? dm->Sale_Database1->databaseName : QString();
    // The program's own connections are dropped first, so that the files are copied while it is
    // not attached to them.
    if (dm) dm->disconnectAll();
    const backupset::Result r = backupset::copyCurrentSet(target, QDate::currentDate());
    if (!r.ok) {
        // Agreeing here skips the block and falls through to endProgram. Declining restores the
        // session and returns to the open dialog.
        if (!ui::confirm(QStringLiteral("백업실패...\n%1\n\n백업하지 않고 종료하시겠습니까?")
                             .arg(r.message))) {
            // The user stays: the session goes on with its data file attached again.
            try {
                if (dm) {
                    dm->connectMain(name);
                    // The settings row was lost with the connection, so it is opened again before
                    // the session continues.
                    settingsrow::reopen(dm);
                    // The "Logout" row went in before the copy; the session goes on, so the
                    // log says so too.
                    try {
                        // This has its own handler because a failed log row must not reach the
                        // outer one, which gives up the session.
                        userlog::write(dm, programState().log_da_no, QStringLiteral("Login"));
                    } catch (...) {
                    }
                }
                return;
            } catch (const std::exception& e) {
                // Without a connection the session cannot go on, so after this message control
                // runs down to endProgram although the user chose to stay.
                ui::error(
                    db::userText(
                        QStringLiteral("데이터에 다시 연결하지 못해 프로그램을 종료합니다."), e),
                    db::details(e));
            }
        }
    } else if (!r.warning.isEmpty()) {
        // The backup itself succeeded; the user reads the warning before the program ends.
        ui::information(QStringLiteral("백업완료... 정상적으로 백업 되었습니다.\n\n") + r.warning);
    }
    endProgram();
}

// Only a mouse release on Label1 is taken and reported as handled; other events go to the base
// class.
bool Tclose_f::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Label1 && event->type() == QEvent::MouseButtonRelease) {
        os::openUrl(QUrl(makerpages::home().toString() + QStringLiteral("qna/")));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Calls done directly, since reject() would leave the program instead of cancelling.
void Tclose_f::btn_cncClick() {
    QDialog::done(QDialog::Rejected);
}

// QDialog also calls this when its visible window is closed from the title bar, so that counts as
// leaving too; btn_cnc is the way to stay.
void Tclose_f::reject() {
    // Escape is "종료".
    btn_notbakClick();
}

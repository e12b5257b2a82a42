/*
 * Shows the backup dialog and runs one backup into the chosen folder, then tells the user how it
 * went. The menu enters through openFromMenu, which decides whether this computer may back up at
 * all before a dialog is built. The dialog stays open after a backup, whether it succeeded or
 * failed.
 */
#include "shell/datatools/back.h"

#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/program/ProgramState.h"
#include "common/program/ThisComputer.h"
#include "platform/ui/MessageBox.h"
#include "shell/datatools/BackupFolder.h"
#include "shell/datatools/BackupSet.h"
#include "shell/dialog/DialogParts.h"

Tback_f* back_f = nullptr;

Tback_f::Tback_f(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("back_f"));
    back_f = this;
    setWindowTitle(QStringLiteral("데이터백업"));
    setFixedSize(406, 293);
    auto* v = new QVBoxLayout(this);
    v->addWidget(dialogparts::heading(QStringLiteral("데이터 백업"), this));
    auto* box = new QGroupBox(QStringLiteral("데이터 백업할 위치"), this);
    auto* bv = new QVBoxLayout(box);
    folder = new TBackupFolder(box);
    bv->addWidget(folder);
    v->addWidget(box);
    v->addStretch();
    auto* h = new QHBoxLayout;
    h->addStretch();
    ac_back = dialogparts::button(this, "ac_back", QStringLiteral("백업"));
    ac_ext = dialogparts::button(this, "ac_ext", QStringLiteral("닫기"));
    h->addWidget(ac_back);
    h->addWidget(ac_ext);
    v->addLayout(h);
    connect(ac_back, &QPushButton::clicked, this, &Tback_f::ac_backExecute);
    connect(ac_ext, &QPushButton::clicked, this, &QDialog::reject);

    // Without a data module there is no settings row to read, and folderFor is given an empty text
    // to work from.
    const QString kiBackup =
        dbmdl_f ? settingsrow::text(dbmdl_f, QStringLiteral("ki_backup")) : QString();
    folder->setFolder(backupset::folderFor(kiBackup));
}

Tback_f::~Tback_f() {
    // Clears the global pointer only if no later dialog has taken it over.
    if (back_f == this) back_f = nullptr;
}

void Tback_f::ac_backExecute() {
    // With a data module the backup goes through the live connection; without one the set is
    // copied directly.
    const backupset::Result r =
        dbmdl_f ? backupset::backupConnected(dbmdl_f, folder->folder(), QDate::currentDate())
                : backupset::copyCurrentSet(folder->folder(), QDate::currentDate());
    // A successful backup can still carry a warning, which is added to the success message;
    // r.message is shown only on failure.
    if (r.ok)
        ui::information(QStringLiteral("백업완료... 정상적으로 백업 되었습니다.") +
                        (r.warning.isEmpty() ? QString() : QStringLiteral("\n\n") + r.warning));
    else
        ui::information(QStringLiteral("백업실패...\n") + r.message);
}

void Tback_f::openFromMenu(QWidget* owner) {
    const QString computer = backupset::computerName();
    // With no computer name there is nothing to compare with the host, so the command ends without
    // a message.
    if (computer.isEmpty()) return;
    if (!thiscomputer::isHost(programState().ITEM_hostname, computer)) {
        ui::information(
            QStringLiteral("현재 로그인한 고객님의 아이디를 확인한 결과 고객님이 작업한 데이터는 "
                           "이 컴퓨터가 아닌 서버로 "
                           "설정한 다른 컴퓨터에 있는것으로 확인됩니다.\n따라서 이 컴퓨터에서는 "
                           "데이터 백업을 사용할 수 "
                           "없습니다.\n데이터 백업을 사용하려면 서버로 설정한 컴퓨터에서 로그인 한 "
                           "뒤 사용하십시오."));
        return;
    }
    // The dialog lives on the stack, so back_f is null again once the modal run is over, unless
    // another instance has set it.
    Tback_f dlg(owner);
    ui::runModal(&dlg);
}

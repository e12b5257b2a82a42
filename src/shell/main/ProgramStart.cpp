#include "shell/main/ProgramStart.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include "common/data/DataFile.h"
#include "common/data/dbmdl.h"
#include "common/program/AppSetup.h"
#include "common/program/ProgramEnd.h"
#include "common/program/UserIni.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WidgetsLook.h"
#include "shell/datatools/close.h"
#include "shell/main/main.h"
#include "shell/signin/Login.h"

void openSavesAtShopHome() {
    // The first save dialog of a session opens in the installation folder, which the shop
    // knows, rather than in a documents folder of the desktop's; later ones where the clerk last
    // saved (the dialogs remember the folder of the file chosen).
    if (QFileInfo(userini::home()).isDir())
        ui::rememberSaveFolder(QDir(userini::home()).filePath(QStringLiteral("User.ini")));
}

int runProgram(QApplication& app, const std::function<void(Tmain_f&)>& afterShow) {
    ui::installLook(app);
    dbmdl_f = new Tdbmdl_f(&app);
    programend::reset();
    // The first start makes User.ini and the data file; the sign-in connects.
    const datafile::StartResult start = datafile::prepareMainData(appsetup::version());
    if (!start.ok) {
        ui::error(start.message, start.details);
        return 1;
    }
    openSavesAtShopHome();
    int rc = 0;
    {
        Tmain_f w;
        // The sign-in belongs to the main window's making: the window is shown only to a user
        // whose session started; every other way out of the dialog ends the program here.
        {
            TLogin_f login(&w);
            ui::runModal(&login);
            const bool signedIn = login.sessionStarted() && login.result() == QDialog::Accepted;
            if (!signedIn || programend::endRequested()) {
                // A session a signal ended in its last questions is ended as 종료 ends it.
                if (login.sessionStarted() && programend::endedBySignal())
                    Tclose_f::writeLogoutRow();
                dbmdl_f->disconnectAll();
                return 0;
            }
        }
        w.showAsLastLeft();
        if (afterShow) afterShow(w);
        rc = app.exec();
        // A log-out or shut-down of the desktop ends the session as 종료 does: its "Logout" row
        // (which 종료 itself has written already, closing the data file) and the file closed.
        if (programend::endedBySignal()) Tclose_f::writeLogoutRow();
    }
    dbmdl_f->disconnectAll();
    return rc;
}

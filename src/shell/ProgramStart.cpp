#include "shell/ProgramStart.h"

#include <QApplication>

#include "platform/ui/MessageBox.h"
#include "shell/AppSetup.h"
#include "shell/DataFile.h"
#include "shell/MenuTable.h"
#include "shell/SettingValue.h"
#include "shell/dbmdl.h"
#include "shell/main.h"

int runProgram(QApplication& app, const std::function<void(Tmain_f&)>& afterShow) {
    dbmdl_f = new Tdbmdl_f(&app);
    const datafile::StartResult start = datafile::openMainData(dbmdl_f, appsetup::version());
    if (!start.ok) {
        ui::error(start.message);
        return 1;
    }
    int rc = 0;
    {
        Tmain_f w;
        // Until the sign-in exists every right is given; the provider menus follow the settings
        // row as the sign-in would set them.
        w.applyMenuStates(menutable::providerStates(settingOrEmpty(QStringLiteral("ki_connected"))));
        w.show();
        if (afterShow) afterShow(w);
        rc = app.exec();
    }
    dbmdl_f->disconnectAll();
    return rc;
}

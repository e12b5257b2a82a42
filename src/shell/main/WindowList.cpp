// The windows of subsystem 1 that the main menu opens, one line each; menu items of windows no
// subsystem registers say that the window is not available yet.

#include "shell/main/WindowList.h"

#include "common/window/WindowRegistry.h"
#include "shell/datatools/DataDelete.h"
#include "shell/datatools/DataInitialize.h"
#include "shell/datatools/back.h"
#include "shell/datatools/close.h"
#include "shell/datatools/log_list.h"
#include "shell/main/RemortControl.h"
#include "shell/main/auto_request_call.h"
#include "shell/main/info.h"
#include "shell/settings/Setting.h"
#include "shell/settings/post.h"

namespace shell {

void registerWindows() {
    using windows::registerModal;
    static bool done = false;
    if (done) return;
    done = true;
    registerModal<Tinfo_f>(info_f);
    registerModal<Tauto_request_call_f>(auto_request_call_f);
    registerModal<TRemortControl_f>(RemortControl_f);
    registerModal<Tclose_f>(close_f);
    registerModal<Tback_f>(back_f);
    registerModal<Tlog_list_f>(log_list_f);
    registerModal<TSetting_f>(Setting_f);
    registerModal<Tpost_f>(post_f);
    registerModal<TDataInitialize_f>(DataInitialize_f);
    registerModal<TDataDelete_f>(DataDelete_f);
}

}  // namespace shell

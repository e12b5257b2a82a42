// The windows of the program that the main menu opens. A subsystem adds one line here for each
// of its windows as it is built; menu items of windows not listed say that the window is not
// available yet.

#include "shell/DataDelete.h"
#include "shell/DataInitialize.h"
#include "shell/RemortControl.h"
#include "shell/Setting.h"
#include "shell/WindowRegistry.h"
#include "shell/auto_request_call.h"
#include "shell/back.h"
#include "shell/close.h"
#include "shell/info.h"
#include "shell/log_list.h"
#include "shell/post.h"

namespace windows {

void registerProgramWindows() {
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

}  // namespace windows

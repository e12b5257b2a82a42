#include "app/AllWindows.h"

#include "reports/WindowList.h"
#include "shell/main/WindowList.h"

void registerAllWindows() {
    shell::registerWindows();
    reports::registerWindows();
}

#include "app/AllWindows.h"

#include "shell/main/WindowList.h"

void registerAllWindows() {
    shell::registerWindows();
}

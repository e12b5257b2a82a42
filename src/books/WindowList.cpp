// The windows of the books and the cash book that the menus and other windows open by class name.

#include "books/WindowList.h"

#include "common/window/WindowRegistry.h"

namespace books {

void registerWindows() {
    static bool done = false;
    if (done) return;
    done = true;
}

}  // namespace books

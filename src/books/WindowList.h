#pragma once

namespace books {

// Registers the windows of the books and the cash book with the window registry; safe to call
// more than once.
void registerWindows();

}  // namespace books

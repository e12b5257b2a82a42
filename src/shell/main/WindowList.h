#pragma once

namespace shell {

// Registers the windows of the shell with the window registry; safe to call more than once.
void registerWindows();

}  // namespace shell

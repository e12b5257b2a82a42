#pragma once

namespace deals {

// Registers the windows of the deals with the window registry; safe to call more than once.
void registerWindows();

}  // namespace deals

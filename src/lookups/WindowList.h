#pragma once

namespace lookups {

// Registers the lookup dialogs with the window registry; safe to call more than once.
void registerWindows();

}  // namespace lookups

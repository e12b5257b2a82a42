#pragma once

namespace reports {

// Registers the report windows with the window registry; safe to call more than once.
void registerWindows();

}  // namespace reports

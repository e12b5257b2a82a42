#pragma once

namespace masterdata {

// Registers the windows of master data with the window registry; safe to call more than once.
void registerWindows();

}  // namespace masterdata

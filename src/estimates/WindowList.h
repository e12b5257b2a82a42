#pragma once

namespace estimates {

// Registers the estimate and purchase-order lists with the window registry; safe to call more
// than once.
void registerWindows();

}  // namespace estimates

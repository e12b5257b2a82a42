#pragma once

namespace statements {

// Makes the statement forms reachable: installs the statement printer of the other windows.
void registerWindows();

}  // namespace statements

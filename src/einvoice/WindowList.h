#pragma once

namespace einvoice {

// Registers the four electronic invoice forms, the two service settings forms and the notice
// after a Hiworks issue under their class names.
void registerWindows();

}  // namespace einvoice

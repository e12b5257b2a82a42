#pragma once

namespace invoices {

// Registers the paper invoice entry forms under their class names.
void registerWindows();

}  // namespace invoices

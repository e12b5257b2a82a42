#pragma once

// Registers the windows of every subsystem, in building order, so that the menus open them by
// class name. Called by main() before the program starts, and by the start-up benchmark.
void registerAllWindows();

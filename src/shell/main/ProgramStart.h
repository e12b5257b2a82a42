#pragma once
#include <functional>

class QApplication;
class Tmain_f;

// The program's start after the application object exists: the data module, the main data
// file, then the main window and the event loop. afterShow runs once the main window is shown
// (benchmarks and screenshots use it). Returns the exit code.
int runProgram(QApplication& app, const std::function<void(Tmain_f&)>& afterShow = {});

// Points the session's first save dialog at the installation folder (userini::home()).
void openSavesAtShopHome();

#pragma once
// 닫기 of a list, status or report window: the window closes with the main window's tab that holds
// it, or alone where no tab holds it.

class QWidget;

void closeWindow(QWidget* window);

#pragma once
// The main window of a companion program: while its work runs the window refuses to close, and
// Esc asks the work to stop where the program can; otherwise Esc closes the window.

#include <QWidget>

class CompanionWindow : public QWidget {
  public:
    using QWidget::QWidget;

    // The program's work goes on.
    virtual bool busy() const = 0;

  protected:
    // Esc while busy. By default nothing: the window stays until the work ends.
    virtual void stopWork() {}

    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

#pragma once
// The main window of a companion program: it reads what it shows at its first showing; while
// its work runs the window refuses to close, and Esc asks the work to stop where the program
// can; otherwise Esc closes the window.

#include <QWidget>

class CompanionWindow : public QWidget {
  public:
    using QWidget::QWidget;

    // What the window reads and shows when it first appears.
    virtual void FormShow() = 0;
    // The program's work goes on.
    virtual bool busy() const = 0;

  protected:
    // FormShow() unless the window has read it already.
    void showFirstTime();
    // Esc while busy. By default nothing: the window stays until the work ends.
    virtual void stopWork() {}

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    bool shown_ = false;
};

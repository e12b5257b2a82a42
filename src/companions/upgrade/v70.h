#pragma once
// QuorvanUpgrade's one window: what version 7.0 brings, two gauges (the whole upgrade above, the
// step at hand below), 시작 and 종료. The data file is the one User.ini's data location names;
// the upgrade itself is UpgradeRun's.

#include "companions/CompanionWindow.h"
#include "companions/upgrade/UpgradeRun.h"
#include "companions/upgrade/UpgradeTarget.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

class Tv70_f : public CompanionWindow, private upgrade::RunProgress {
    Q_OBJECT
  public:
    explicit Tv70_f(QWidget* parent = nullptr);
    ~Tv70_f() override;

    // Reads the data location from User.ini (as shown) and finds the file it names.
    void FormShow() override;

    void BitBtn1Click();  // 시작
    void BitBtn2Click();  // 종료

    bool running() const { return running_; }
    // Tests set what the run needs beside the data location (the new file to compare with, a
    // failure to inject).
    upgrade::RunSettings settings;

    QLabel* Panel1;
    QPlainTextEdit* Memo1;
    QProgressBar* Gauge2;  // the whole upgrade
    QProgressBar* Gauge1;  // the step at hand
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    QString ITEM_protocol, ITEM_hostname, ITEM_datalocation;

  protected:
    // The file is being copied and rebuilt: closing now would leave the copy half made.
    bool busy() const override { return running_; }

  private:
    void overall(int done, int max) override;
    void step(int done, int max) override;
    void repaintNow();

    upgrade::Target target_;
    bool running_ = false;
};

extern Tv70_f* v70_f;

// What version 7.0 brings, as the window lists it.
QString v70ReleaseNotes();

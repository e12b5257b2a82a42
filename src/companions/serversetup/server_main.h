#pragma once
// The server setup program's window: 1. make this computer the data server (the steps and
// their report), 2. this computer's name, which can be changed here, 3. what to choose on the
// other computers, with a picture of the sign-in dialog. Its help window says what the setup does
// on Linux and what it leaves to the user.

#include <QDialog>
#include <QWidget>
#include <memory>

#include "companions/CompanionWindow.h"
#include "companions/serversetup/ServerSetup.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;

class Texplain_f : public QDialog {
    Q_OBJECT
  public:
    explicit Texplain_f(QWidget* parent = nullptr);
    QPlainTextEdit* Memo1;
    QPushButton* cxButton1;
    // The help text, line by line.
    static QStringList helpLines();
};

class Tserver_main_f : public CompanionWindow {
    Q_OBJECT
  public:
    // system and settings: the real ones by default; tests give their own.
    explicit Tserver_main_f(QWidget* parent = nullptr);
    ~Tserver_main_f() override;

    QLabel* Label7;
    QPushButton* btn_help;
    QPushButton* btn_remort;
    QPushButton* btn_exit;
    QLabel* cxLabel2;
    QPushButton* btn_download;
    QProgressBar* cxProgressBar1;
    QTreeWidget* lst_steps;  // the step report
    QLabel* cxLabel1;
    QLineEdit* edt_com_name;
    QPushButton* btn_OpenComputerName;
    QLabel* lab_com_name;
    QLabel* Image1;

    void FormShow() override;
    void btn_downloadClick();
    void btn_helpClick();
    void btn_remortClick();
    void btn_exitClick();
    void btn_OpenComputerNameClick();

    // The system and the settings the setup runs with (tests put stand-ins here).
    serversetup::System* system = nullptr;
    serversetup::Settings settings;
    // The data file of User.ini on this computer; a Korean message when there is none.
    QString dataFileProblem;
    // The program that renames the computer, run through system as the administrator.
    QString renameProgram;

    // Shows the steps as they stand.
    void showSteps(const QList<serversetup::Step>& steps);

  protected:
    bool busy() const override { return running_; }

  private:
    std::unique_ptr<serversetup::System> own_;
    bool running_ = false;
};

extern Tserver_main_f* server_main_f;

#pragma once
// The exit dialog: exit, exit with the backup set, or go on. Escape is "종료".

#include <QDialog>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TBackupFolder;

class Tclose_f : public QDialog {
    Q_OBJECT
  public:
    explicit Tclose_f(QWidget* parent = nullptr);
    ~Tclose_f() override;

    QGroupBox* pnl_backup = nullptr;
    TBackupFolder* folder = nullptr;
    // Under the folder: that it is not there yet and that 백업종료 makes it; hidden otherwise.
    QLabel* lab_folder_made = nullptr;
    QWidget* pnl_client = nullptr;
    QPlainTextEdit* memo_client = nullptr;
    QWidget* pnl_button = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* btn_cnc = nullptr;
    QPushButton* btn_notbak = nullptr;
    QPushButton* btn_bak = nullptr;

    // Writes the "Logout" row; never raises.
    void WriteLogoutLog();
    // The same row without the dialog, for an end that did not pass through it (a signal).
    static void writeLogoutRow();
    void btn_notbakClick();
    void btn_bakClick();
    void btn_cncClick();

    static QStringList memoLines();

    // Escape is "종료".
    void reject() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void endProgram();
};

extern Tclose_f* close_f;

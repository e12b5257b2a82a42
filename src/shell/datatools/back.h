#pragma once
// The backup dialog: the backup set without leaving the program.

#include <QDialog>

class QPushButton;
class TBackupFolder;
class QWidget;

class Tback_f : public QDialog {
    Q_OBJECT
  public:
    explicit Tback_f(QWidget* parent = nullptr);
    ~Tback_f() override;

    TBackupFolder* folder = nullptr;
    QPushButton* ac_back = nullptr;
    QPushButton* ac_ext = nullptr;

    void ac_backExecute();

    // The menu command: refused when the data lies on another computer, else the dialog.
    static void openFromMenu(QWidget* owner);
};

extern Tback_f* back_f;

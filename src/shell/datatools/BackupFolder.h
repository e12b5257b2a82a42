#pragma once
// The folder choice of the exit and backup dialogs: a drive box of the mounted volumes and the
// folder of the set, which can be typed or browsed.

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;

class TBackupFolder : public QWidget {
    Q_OBJECT
  public:
    explicit TBackupFolder(QWidget* parent = nullptr);

    QComboBox* dcb_list = nullptr;
    QLineEdit* dlb_list = nullptr;
    QPushButton* btn_browse = nullptr;

    QString folder() const;
    // Selects the folder and its volume in the drive box.
    void setFolder(const QString& path);
};

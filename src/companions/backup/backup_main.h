#pragma once
// The backup program's one window: the restore page (the sets under a folder, the folder the
// data file is restored into) and the backup page (the folder the set is written into). Copies
// run with the progress window up and can be stopped; nothing else takes input meanwhile.

#include <atomic>
#include <functional>

#include "companions/CompanionWindow.h"
#include "companions/backup/BackupRestore.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class TBackupFolder;

class Tbackup_main_f : public CompanionWindow {
    Q_OBJECT
  public:
    explicit Tbackup_main_f(QWidget* parent = nullptr);
    ~Tbackup_main_f() override;

    QWidget* Panel1;
    QLabel* Label7;
    QPushButton* btn_ext;
    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    QLineEdit* JvDirectoryEdit1;
    QPushButton* btn_browse1;
    QTableWidget* cxGrid1;
    QLineEdit* JvDirectoryEdit2;
    QPushButton* btn_browse2;
    QPushButton* btn_restore;
    TBackupFolder* backupFolder;  // the drive box dcb_list and the folder dlb_list
    QPushButton* btn_backup;
    QPushButton* btn_stop;  // stops a running copy; shown only while one runs

    void FormShow() override;
    void JvDirectoryEdit1Change();
    void ListBackupFiles(const QString& folder);
    void btn_backupClick();
    void btn_restoreClick();
    void btn_extClick();
    void btn_stopClick();

    // A copy is stopped first (Esc stops it); the window closes once it has cleaned up.
    bool busy() const override { return busy_; }

  protected:
    void stopWork() override { btn_stopClick(); }

  private:
    using Work = std::function<backuptool::Outcome(const backupset::Step&, const backupset::Stop&)>;
    // Runs a copy of steps pieces with the progress window, the stop button the only control
    // that takes input.
    backuptool::Outcome runCopy(int steps, const Work& work);

    bool busy_ = false;
    std::atomic<bool> stop_{false};
};

extern Tbackup_main_f* backup_main_f;

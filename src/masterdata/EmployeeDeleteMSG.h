#pragma once
// 사원 삭제: asked when the employee to delete is named on deals, settlements, estimates or
// orders. It offers the merge (his rows go to another employee) or the delete alone (his rows are
// left without an employee).

#include <QDialog>
#include <functional>

class QPushButton;

class TEmployeeDeleteMSG_f : public QDialog {
    Q_OBJECT
  public:
    explicit TEmployeeDeleteMSG_f(QWidget* parent = nullptr);
    ~TEmployeeDeleteMSG_f() override;

    QPushButton *ac_merge, *ac_person, *ac_cnc;
    int no = 0;            // the employee to delete
    bool deleted = false;  // the employee is gone (deleted alone, or by another user)
    // Runs the delete through the window's compare with the record as loaded
    // (MasterWindow::removeShown): true once the record is gone.
    std::function<bool(const std::function<void()>& write)> remove;
    bool merged = false;  // the merge dialog was shown

    void ac_mergeExecute();
    void ac_personExecute();
};

extern TEmployeeDeleteMSG_f* EmployeeDeleteMSG_f;

#pragma once
// 담당 사원 찾기: lists the employees in service, searches them by name, and hands the chosen one
// to the window that asked, named by the caller tag frm.

#include <optional>

#include "common/lookup/EmployeeTarget.h"
#include "common/lookup/FindWindow.h"
#include "masterdata/EmployeeStore.h"

class QLineEdit;
class QPushButton;

namespace ui {
class GridView;
}

class TEmployeeFind_f : public lookup::FindWindow {
    Q_OBJECT
  public:
    explicit TEmployeeFind_f(QWidget* parent = nullptr);
    ~TEmployeeFind_f() override;

    QPushButton *btn_all, *btn_find, *btn_choice, *btn_ext;
    ui::GridView* pfGrid1;
    int ps_SelLine = -1;
    int colNo, colCode, colName, colHand, colEmail, colType;

    void FormShow() override;
    void ListActiveEmployees();
    void SearchEmployees();
    // Takes the focused row to the caller of the tag and closes.
    void ChooseEmployee();
    // The pick of the focused row; nothing without one.
    std::optional<EmployeePick> focusedPick() const;

  protected:
  private:
    void fill(const std::vector<masterdata::EmployeeRow>& rows);
};

extern TEmployeeFind_f* EmployeeFind_f;

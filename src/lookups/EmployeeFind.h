#pragma once
// 담당 사원 찾기: lists the employees in service, searches them by name, and hands the chosen one
// to the window that asked, named by the caller tag frm.

#include <QDialog>
#include <optional>

#include "common/lookup/EmployeeTarget.h"
#include "common/lookup/LookupRun.h"
#include "masterdata/EmployeeStore.h"

class QLineEdit;
class QPushButton;

namespace ui {
class GridView;
}

class TEmployeeFind_f : public QDialog, public lookup::SearchTextInput {
    Q_OBJECT
  public:
    explicit TEmployeeFind_f(QWidget* parent = nullptr);
    ~TEmployeeFind_f() override;

    QLineEdit* edt_find;
    QPushButton *btn_all, *btn_find, *btn_choice, *btn_ext;
    ui::GridView* pfGrid1;
    int ps_SelLine = -1;
    int colNo, colCode, colName, colHand, colEmail, colType;

    void setSearchText(const QString& text) override;

    void FormShow();
    void ListActiveEmployees();
    void SearchEmployees();
    // Takes the focused row to the caller of the tag and closes.
    void ChooseEmployee();
    // The pick of the focused row; nothing without one.
    std::optional<EmployeePick> focusedPick() const;

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void fill(const std::vector<masterdata::EmployeeRow>& rows);
    bool shown_ = false;
};

extern TEmployeeFind_f* EmployeeFind_f;

#pragma once
// 사원 병합: moves every deal, goods line, settlement, estimate, order and customer of one
// employee to another and deletes the first. Each side is chosen through the employee search.

#include "common/lookup/EmployeeTarget.h"
#include "masterdata/MergeWindow.h"

class QLineEdit;

class TEmployeeMerge_f : public MergeWindow {
    Q_OBJECT
  public:
    explicit TEmployeeMerge_f(QWidget* parent = nullptr);
    ~TEmployeeMerge_f() override;

    QLineEdit *edt_dcode, *edt_dname;  // [병합 후 삭제될 사원]
    QLineEdit *edt_rcode, *edt_rname;  // [병합되어 남겨질 사원]

    void ac_rightExecute() override;
    // Opens the employee search for a side ("EmployeeMergeD" or "EmployeeMergeR").
    void findEmployee(const QString& tag, const QString& text) { find(tag, text); }

  private:
    // One side of the merge as the employee search's target.
    struct Side : EmployeeTarget {
        Side(TEmployeeMerge_f& window, int side) : window(window), side(side) {}
        void applyEmployee(const EmployeePick& pick) override;
        TEmployeeMerge_f& window;
        int side;  // 0: merged away, 1: remains
    };
    Side deleteSide_{*this, 0};
    Side remainSide_{*this, 1};
    lookup::TargetRegistration<EmployeeTarget> regD_{QStringLiteral("EmployeeMergeD"),
                                                     &deleteSide_};
    lookup::TargetRegistration<EmployeeTarget> regR_{QStringLiteral("EmployeeMergeR"),
                                                     &remainSide_};
};

extern TEmployeeMerge_f* EmployeeMerge_f;

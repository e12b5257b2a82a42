#pragma once
// 거래처별 잔액: for every active customer of a code range, the balance before a period, the
// period's deals per kind, the balance at the end, the proper balance and the distance from it.

#include "books/StatusWindow.h"
#include "common/lookup/CustomerTarget.h"
#include "common/lookup/LookupTargets.h"

class QLineEdit;

class TPresentBalance_f : public books::StatusWindow {
    Q_OBJECT
  public:
    explicit TPresentBalance_f(QWidget* parent = nullptr);
    ~TPresentBalance_f() override;

    QGroupBox* group_customer;
    QLineEdit *startcustomer, *endcustomer;
    QLabel* lab_notice;
    double PresentBalance = 0, LastBalance = 0, LessBalance = 0;
    QAction* ac_GroupPerson;

    int cCode, cNick, cDaCode, cDaName, cLast, cMi, cBc, cJb, cJh, cMc, cBi, cSg, cSh, cPresent,
        cSafe, cLess, cPerson;

    void FormShow() override;
    void ac_viewExecute() override;

    class RangeEnd : public CustomerTarget {
      public:
        RangeEnd(TPresentBalance_f* w, bool start) : w_(w), start_(start) {}
        void applyCustomer(const CustomerPick& pick) override;

      private:
        TPresentBalance_f* w_;
        bool start_;
    };

  protected:
    QStringList titleLines() const override;

  private:
    RangeEnd startEnd_{this, true}, endEnd_{this, false};
    lookup::TargetRegistration<CustomerTarget> startTag_, endTag_;
};

extern TPresentBalance_f* PresentBalance_f;

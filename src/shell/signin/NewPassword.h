#pragma once
// The choice of a new password by a user who signed in with the password every new employee is
// given: twice the same, not empty, not that password again. Saved as its digest when "확인"
// closes it; any other way out leaves the old password and the user outside.

#include <QDialog>

class QLineEdit;
class QPushButton;
class Tdbmdl_f;

class TNewPassword_f : public QDialog {
    Q_OBJECT
  public:
    TNewPassword_f(Tdbmdl_f* dm, int daNo, QWidget* parent = nullptr);
    ~TNewPassword_f() override;

    QLineEdit* edt_new = nullptr;
    QLineEdit* edt_again = nullptr;
    QPushButton* btn_ok = nullptr;
    QPushButton* btn_cancel = nullptr;

    void btn_okClick();

  private:
    Tdbmdl_f* dm_;
    int daNo_;
};

extern TNewPassword_f* NewPassword_f;

#pragma once
// The notice for a user awaiting approval: who can approve him. Closing it in any way ends the
// program (the sign-in sees to that).

#include <QDialog>

class QPushButton;
class QTableWidget;

class TAskApproval_f : public QDialog {
    Q_OBJECT
  public:
    explicit TAskApproval_f(QWidget* parent = nullptr);
    ~TAskApproval_f() override;

    QTableWidget* daGrid1TV1 = nullptr;
    QPushButton* btn_confirmation = nullptr;

    void LoadAdministrators();
};

extern TAskApproval_f* AskApproval_f;

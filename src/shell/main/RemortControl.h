#pragma once
// The remote-support window: the maker's remote-support page, filling the window.

#include <QDialog>

namespace web {
class Browser;
}

class TRemortControl_f : public QDialog {
    Q_OBJECT
  public:
    explicit TRemortControl_f(QWidget* parent = nullptr);
    ~TRemortControl_f() override;

    web::Browser* WebBrowser1;

    void FormShow();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    bool shown_ = false;
};

extern TRemortControl_f* RemortControl_f;

#pragma once
// The Hiworks sign-up window: the service's sign-up request page beside an illustrated guide to
// it, with a splitter between them.

#include <QDialog>

class QLabel;
class QPushButton;
class QScrollArea;
class QSplitter;
class QAction;

namespace web {
class Browser;
}

class Tauto_request_call_f : public QDialog {
    Q_OBJECT
  public:
    explicit Tauto_request_call_f(QWidget* parent = nullptr);
    ~Tauto_request_call_f() override;

    // The guide picture in the program's image folder.
    static QString picturePath();

    QPushButton* btn_close;
    QAction* ac_ext;
    QSplitter* cxSplitter1;
    web::Browser* WebBrowser1;
    QScrollArea* ScrollBox1;
    QLabel* Image1;

    void FormShow();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    bool shown_ = false;
};

extern Tauto_request_call_f* auto_request_call_f;

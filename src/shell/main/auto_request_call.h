#pragma once
// The Hiworks sign-up window: the service's sign-up request page (opened in the default browser)
// beside an illustrated guide to it.

#include <QDialog>

class QLabel;
class QPushButton;
class QScrollArea;
class QSplitter;
class QTextBrowser;
class QAction;

class Tauto_request_call_f : public QDialog {
    Q_OBJECT
  public:
    explicit Tauto_request_call_f(QWidget* parent = nullptr);
    ~Tauto_request_call_f() override;

    static QString picturePath();

    QPushButton* btn_close;
    QAction* ac_ext;
    QSplitter* cxSplitter1;
    QTextBrowser* WebBrowser1;
    QScrollArea* ScrollBox1;
    QLabel* Image1;

    void FormShow();

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool shown_ = false;
};

extern Tauto_request_call_f* auto_request_call_f;

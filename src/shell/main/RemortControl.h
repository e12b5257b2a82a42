#pragma once
// The remote-support window: the maker's remote-support page (opened in the default browser).

#include <QDialog>

class QTextBrowser;

class TRemortControl_f : public QDialog {
    Q_OBJECT
  public:
    explicit TRemortControl_f(QWidget* parent = nullptr);
    ~TRemortControl_f() override;

    QTextBrowser* WebBrowser1;

    void FormShow();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    bool shown_ = false;
};

extern TRemortControl_f* RemortControl_f;

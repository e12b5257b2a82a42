#pragma once
// The service settings forms (SmileEDI: Tsmileedi_setting_f, Hiworks: Thiworks_setting_f) and the
// notice after a Hiworks issue (Thiwork_ok_f). A settings form chooses its service (or none, with
// its box cleared) and keeps its sign-in values in the settings row, each cut to 50 code-page
// bytes, through settingsrow::update, which reads the row again.

#include <QDialog>

#include "einvoice/ServiceSettingsForm.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QLabel;
class QScrollArea;
class QSplitter;

namespace web {
class Browser;
}

class Tsmileedi_setting_f : public ServiceSettingsForm {
    Q_OBJECT
  public:
    explicit Tsmileedi_setting_f(QWidget* parent = nullptr);
    ~Tsmileedi_setting_f() override;

    QCheckBox* cbx_smileedi;
    QLineEdit *smile_id, *smile_pw;
    QPushButton *btn_ViewCert, *btn_TAX_CONF, *lab_memb_chk, *lab_id_chk, *lab_EndCert;
    QPushButton *btn_smileedi_how, *btn_smileedi_join, *btn_close, *btn_ext;
    // Under the buttons: where the service is used once it is set up.
    QLabel* Image1;
};

class Thiworks_setting_f : public ServiceSettingsForm {
    Q_OBJECT
  public:
    explicit Thiworks_setting_f(QWidget* parent = nullptr);
    ~Thiworks_setting_f() override;

    QCheckBox* cbx_hiworks;
    QLineEdit *hiworks_domain, *hiworks_id, *hiworks_no;
    QPushButton *btn_close, *btn_ext, *btn_ext2;
    // Below: the service's page, the splitter, and the grey box with the explanation line and
    // the instruction picture.
    QSplitter* cxSplitter1;
    web::Browser* WebBrowser1;
    QScrollArea* ScrollBox1;
    QLabel* lab_explain;
    QLabel* Image1;

    void FormShow();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    bool shown_ = false;
};

class Thiwork_ok_f : public QDialog {
    Q_OBJECT
  public:
    explicit Thiwork_ok_f(QWidget* parent = nullptr);
    ~Thiwork_ok_f() override;

    QPushButton *btn_urlOpen, *btn_ext;
    // Under the buttons: the menu item that opens the management page again later.
    QLabel* Image1;

  private:
    void ac_urlOpenExecute();
};

extern Tsmileedi_setting_f* smileedi_setting_f;
extern Thiworks_setting_f* hiworks_setting_f;
extern Thiwork_ok_f* hiwork_ok_f;

#pragma once
// The settings editor: the business profile and every preference of the settings row, the three
// stamp pictures and the choice of the electronic-invoice provider. The caller picks the tab it
// opens on with the caller tag op_frm3.

#include <QByteArray>
#include <QDialog>
#include <QHash>

#include "shell/settings/SettingsMapping.h"
#include "shell/settings/post.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class Tdbmdl_f;

class TSetting_f : public QDialog, public PostalTarget {
    Q_OBJECT
  public:
    explicit TSetting_f(QWidget* parent = nullptr);
    ~TSetting_f() override;

    // The tab a caller tag opens on: its index in PageControl1.
    static int tabForCaller(const QString& opFrm3);

    QTabWidget* PageControl1;
    QWidget* TabSheet_my;     // "사업장"
    QWidget* TabSheet_ki1;    // "종합1"
    QWidget* TabSheet_ki2;    // "종합2"
    QWidget* TabSheet_myung;  // "거래명세서"
    QWidget* TabSheet_edi;    // "전자세금계산서"
    QWidget* TabSheet_tax;    // "세금계산서"
    QWidget* TabSheet_est;    // "견적/청구서"
    QWidget* TabSheet_stamp;  // "도장"
    QLineEdit* edt_post;
    QLineEdit* edt_add1;
    QLineEdit* edt_add2;
    QLineEdit* edt_backup;
    QLabel* lab_edi1;
    QLabel* lab_edi2;
    QAction* ac_sav;
    QAction* ac_help;
    QAction* ac_ext;

    // The control values as the save binds them, and their load.
    settingsmap::Values values() const;
    void setValues(const settingsmap::Values& v);

    // The JPEG image a stamp group shows; empty when it shows none.
    QByteArray stampPicture(const QString& group) const { return stampJpeg_.value(group); }

    void FormShow();
    void ac_savExecute();
    void ac_helpExecute();
    void btn_findClick();
    void btn_backupClick();
    // Stores the picture file as the group's stamp ("찾기" after its dialog), or clears it.
    void storeStampFile(const QString& group, const QString& file);
    void clearStamp(const QString& group);

    void setPostalAddress(const QString& postcode, const QString& address1) override;

    // True when a control holds another value than the settings row gave it or the last save
    // stored.
    bool unsaved() const;
    // Esc, the title bar's X and 닫기 ask before typed settings are dropped.
    void reject() override;

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildMy();
    void buildKi1();
    void buildKi2();
    void buildMyung();
    void buildEdi();
    void buildTax();
    void buildEst();
    void buildStamps();
    void showProvider();
    void loadStamps();
    void showStamp(const settingsmap::Stamp& stamp, const QByteArray& jpeg);
    void openRegistered(const QString& className, const QString& caption);
    QComboBox* useBox(const QString& group) const;

    Tdbmdl_f* dm_;
    bool shown_ = false;
    QHash<QString, QByteArray> stampJpeg_;
    settingsmap::Values stored_;  // the values as loaded or last saved
};

extern TSetting_f* Setting_f;

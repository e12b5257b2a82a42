#pragma once
// 우편 발송: a list of addresses, extracted from the customers or typed in, printed as postal
// labels with the recipient's name and an honorific; and labels with the business's own
// address. The margins and the own-label count are kept in the settings row.

#include <QWidget>
#include <vector>

#include "masterdata/LabelSheet.h"
#include "masterdata/SmsCondition.h"
#include "platform/print/PrintEngine.h"
#include "shell/settings/post.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;

class Tdm_f : public QWidget, public MailListTarget, public PostalTarget {
    Q_OBJECT
  public:
    explicit Tdm_f(QWidget* parent = nullptr);
    ~Tdm_f() override;

    QLineEdit *edt_name, *edt_daepyo, *edt_cudamdang, *edt_cpost, *edt_cadd1, *edt_cadd2;
    QPushButton *btn_cpostfind, *btn_find, *ac_edt, *ac_ins;
    QSpinBox *spe_start, *spe_top, *spe_left, *spe_my;
    QComboBox* cmb_name;
    QLineEdit* edt_name2;
    QPushButton *btn_myprt, *ac_print, *btn_allnone, *btn_allcheck, *ac_ext;
    QTreeWidget* ListView1;

    // The checked rows as the print takes them, rebuilt at every 우편출력.
    std::vector<labelsheet::Recipient> printBuffer;

    void ac_viewExecute();  // 불러오기
    void ac_insExecute();   // 추가
    void ac_edtExecute();   // 수정
    void ac_printExecute();
    void btn_myprtClick();
    void setAllChecked(bool on);

    labelsheet::Margins margins() const;
    // The labels 우편출력 and 자사우편출력 print, position by position.
    std::vector<labelsheet::Label> listLabels();
    std::vector<labelsheet::Label> ownLabels() const;
    // What the last print showed (tests read it).
    print::PrintedDocument lastDocument;

    void addFound(const std::vector<mailextraction::Found>& rows) override;
    void setPostalAddress(const QString& postcode, const QString& address1) override;

    // Writes dm_my, dm_top and dm_left; a failure is dropped, as the window closes anyway.
    void saveSettings();

  protected:
    void closeEvent(QCloseEvent* e) override;

  private:
    void appendRow(const QStringList& values, bool checked);
    void marginsChanged();
    bool mayPrint(labelsheet::Margins& m) const;
    void showLabels(const std::vector<labelsheet::Label>& labels, const QString& tag);
    bool saved_ = false;
};

extern Tdm_f* dm_f;

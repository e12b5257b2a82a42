#pragma once
// What the two service settings forms do alike: 완료닫기 saves the service's choice and its
// fields (and closes the form when the program was asked to end), and Esc, the title bar's X and
// 취소닫기 ask before dropping what was typed since the form opened or last saved.

#include <QDialog>
#include <QList>
#include <QPair>

#include "platform/ui/CloseGuard.h"

class QCheckBox;
class QLineEdit;

class ServiceSettingsForm : public QDialog {
  protected:
    using QDialog::QDialog;

    // The service as ki_connected names it, the box that chooses it, and its fields with the
    // captions a refusal names them by; what they hold now counts as saved.
    void keep(const QString& service, QCheckBox* use,
              const QList<QPair<QString, QLineEdit*>>& fields);
    void ac_extExecute();
    void reject() override;

  private:
    QList<QWidget*> controls() const;

    QString service_;
    QCheckBox* use_ = nullptr;
    QList<QPair<QString, QLineEdit*>> fields_;
    ui::FormSnapshot snapshot_;
    bool saving_ = false;
};

#pragma once
// The connection-failure dialog of the sign-in: what to check when the data file could not be
// reached, the remote-support page, and Firebird's own words on what went wrong.

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class Tremote_f : public QDialog {
    Q_OBJECT
  public:
    // detail: the database's message, shown under the checklist; may be empty.
    explicit Tremote_f(QWidget* parent = nullptr, const QString& detail = QString());

    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* btn_remote = nullptr;
    QPushButton* btn_close = nullptr;

    // The checklist as the memo shows it.
    static QStringList checklist();
};

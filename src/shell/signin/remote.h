#pragma once
// The connection-failure dialog of the sign-in: what to check when the data file could not be
// reached, the remote-support page, and what went wrong: in a Korean sentence first, then in
// Firebird's own words. A data file the operating system refused to open gets its own cause
// and checklist: its owner and permissions.

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;
class QPushButton;

class Tremote_f : public QDialog {
    Q_OBJECT
  public:
    // cause: what went wrong in a Korean sentence; detail: the database's own message. Both are
    // shown above the checklist; either may be empty. checks: the checklist that fits the cause,
    // where the general one does not (empty: the general one).
    explicit Tremote_f(QWidget* parent = nullptr, const QString& detail = QString(),
                       const QString& cause = QString(), const QStringList& checks = QStringList());

    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* btn_remote = nullptr;
    QPushButton* btn_close = nullptr;

    // The checklist as the memo shows it.
    static QStringList checklist();
    // What to check when the server computer's name gave no address: the name, the computer,
    // the network's name service; no virus or data file has a part in it.
    static QStringList nameChecklist();
};

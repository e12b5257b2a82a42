#pragma once
// The program-wide state that every window reads and writes: the working date, the signed-in
// user and his rights, the caller tags by which one window tells another who opened it, the
// data location and the values passed to the electronic-invoice libraries. The main window
// carries it (Tmain_f derives from it); programState() reaches it before the main window exists
// and in tests.

#include <QByteArray>
#include <QDateTime>
#include <QString>

struct TProgramState {
    QDateTime nowdate;
    int log_da_no = 0;
    QString PermissionType;
    QString permission_report = QStringLiteral("Y");
    QString permission_edit = QStringLiteral("Y");
    QString permission_ins = QStringLiteral("Y");
    QString permission_view = QStringLiteral("Y");

    // Caller tags.
    QString frm, op_frm, op_frm2, op_frm3, ch, click;

    // The data location of the session.
    QString ITEM_protocol, ITEM_hostname, ITEM_datalocation;

    // Passed to the electronic-invoice libraries, in the Korean code page.
    QByteArray e_channel, e_compnum, e_userid, e_passwd, Hiworks_Partner_no;
};

// The state of the running program (the main window's, once it exists).
TProgramState& programState();
// The working date: the day of nowdate, or the system's today before nowdate is set. Windows
// take it as today for their default dates and periods.
QDate workingDate();
// The main window installs its own state here when it is made.
void setProgramState(TProgramState* state);

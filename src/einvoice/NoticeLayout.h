#pragma once
// The body the two service notices share (Thiwork_ok_f, TSmileediOk_f): a bold first line, the
// lines under it, and the buttons 전자세금계산서 관리 and 닫기 at the right below them.

#include <QStringList>

class QDialog;
class QPushButton;

namespace einvoice {

struct NoticeButtons {
    QPushButton* urlOpen;
    QPushButton* ext;
};

NoticeButtons buildNotice(QDialog* notice, const QString& head, const QStringList& lines);

}  // namespace einvoice

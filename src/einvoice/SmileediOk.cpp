/*
 * Builds the notice from the shared layout and wires its button to the sales-invoice search. The
 * search goes through the main menu's own entry when the main form has one, otherwise straight to
 * the SmileEDI agent.
 */
#include "einvoice/SmileediOk.h"

#include <QAction>
#include <QPushButton>
#include <QScreen>

#include "common/program/ProgramState.h"
#include "einvoice/NoticeLayout.h"
#include "platform/einvoice/SmileEdiAgent.h"
#include "shell/main/main.h"

TSmileediOk_f* SmileediOk_f = nullptr;

TSmileediOk_f::TSmileediOk_f(QWidget* parent) : QDialog(parent) {
    SmileediOk_f = this;
    setObjectName(QStringLiteral("SmileediOk_f"));
    setWindowTitle(QStringLiteral("전자세금계산서 전송 확인"));
    const einvoice::NoticeButtons b = einvoice::buildNotice(
        this,
        QStringLiteral("아래 전자세금계산서 관리를 클릭하여 전송된 전자세금계산서 확인하십시오."),
        {QStringLiteral("쿼르반에서 SmileEDI를 이용하여 전자세금계산서를 발급하시면 전송 즉시 "
                        "국세청 신고 완료됩니다."),
         QStringLiteral("아래 [전자세금계산서 관리] 버튼을 클릭하여 신고 완료된 전자세금계산서를 "
                        "확인하십시오.")});
    btn_urlOpen = b.urlOpen;
    btn_ext = b.ext;
    connect(btn_urlOpen, &QPushButton::clicked, this, &TSmileediOk_f::ac_urlOpenExecute);
}

TSmileediOk_f::~TSmileediOk_f() {
    // A newer notice may have taken the global pointer over by now, so it is cleared just when it
    // still names this one.
    if (SmileediOk_f == this) SmileediOk_f = nullptr;
}

void TSmileediOk_f::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // availableGeometry leaves out a docked taskbar, so the caption is not hidden under one at the
    // top or left edge.
    if (const QScreen* s = screen()) move(s->availableGeometry().topLeft());
}

// The main menu's sales-invoice search, with the sign-in values the program loaded; the notice
// stays open.
void TSmileediOk_f::ac_urlOpenExecute() {
    if (main_f)
        if (QAction* a = main_f->menuItem(QStringLiteral("memu_S_SEARCH"))) {
            a->trigger();
            return;
        }
    const TProgramState& st = programState();
    einvoice::smileEdi().SmEdiSiteOpen(st.e_channel, st.e_compnum, st.e_userid, st.e_passwd,
                                       QByteArrayLiteral("DTI_S_SEARCH"));
}

#include "einvoice/SmileediOk.h"

#include <QAction>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "common/program/ProgramState.h"
#include "platform/einvoice/SmileEdiAgent.h"
#include "platform/ui/Widgets.h"
#include "shell/main/main.h"

TSmileediOk_f* SmileediOk_f = nullptr;

TSmileediOk_f::TSmileediOk_f(QWidget* parent) : QDialog(parent) {
    SmileediOk_f = this;
    setObjectName(QStringLiteral("SmileediOk_f"));
    setWindowTitle(QStringLiteral("SmileediOk_f"));
    auto* v = new QVBoxLayout(this);
    auto* head = new QLabel(
        QStringLiteral("아래 전자세금계산서 관리를 클릭하여 전송된 전자세금계산서 확인하십시오."),
        this);
    head->setObjectName(QStringLiteral("Label1"));
    QFont f = head->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    head->setFont(f);
    v->addWidget(head);
    int n = 2;
    for (const char* line : {"쿼르반에서 SmileEDI를 이용하여 전자세금계산서를 발급하시면 전송 "
                             "즉시 국세청 신고 완료됩니다.",
                             "아래 [전자세금계산서 관리] 버튼을 클릭하여 신고 완료된 "
                             "전자세금계산서를 확인하십시오."}) {
        auto* l = new QLabel(QString::fromUtf8(line), this);
        l->setObjectName(QStringLiteral("Label%1").arg(n++));
        v->addWidget(l);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btn_urlOpen = ui::button(this, "btn_urlOpen", QStringLiteral("전자세금계산서 관리"));
    btn_ext = ui::button(this, "btn_ext", QStringLiteral("닫기"));
    btn_urlOpen->setAutoDefault(false);
    btn_ext->setAutoDefault(false);
    buttons->addWidget(btn_urlOpen);
    buttons->addWidget(btn_ext);
    buttons->addStretch();
    v->addLayout(buttons);
    connect(btn_urlOpen, &QPushButton::clicked, this, &TSmileediOk_f::ac_urlOpenExecute);
    // 닫기 and Esc close the notice.
    connect(btn_ext, &QPushButton::clicked, this, &TSmileediOk_f::reject);
}

TSmileediOk_f::~TSmileediOk_f() {
    if (SmileediOk_f == this) SmileediOk_f = nullptr;
}

void TSmileediOk_f::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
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

#include "shell/main/RemortControl.h"

#include <QTextBrowser>
#include <QVBoxLayout>

#include "platform/os/OpenUrl.h"
#include "shell/main/MakerPages.h"
#include "shell/main/ServicePage.h"

TRemortControl_f* RemortControl_f = nullptr;

TRemortControl_f::TRemortControl_f(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("RemortControl_f"));
    RemortControl_f = this;
    setWindowTitle(QStringLiteral("RemortControl_f"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(1018, 639);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    WebBrowser1 = new QTextBrowser(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    WebBrowser1->setOpenLinks(false);
    connect(WebBrowser1, &QTextBrowser::anchorClicked, this, [](const QUrl& u) { os::openUrl(u); });
    layout->addWidget(WebBrowser1);
}

TRemortControl_f::~TRemortControl_f() {
    if (RemortControl_f == this) RemortControl_f = nullptr;
}

void TRemortControl_f::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!shown_) FormShow();
}

void TRemortControl_f::FormShow() {
    shown_ = true;
    servicepage::open(WebBrowser1, QStringLiteral("원격 지원 연결"), makerpages::remoteSupport());
}

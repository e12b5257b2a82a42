/*
 * Shows one web page in a dialog without margins. The constructor only builds the browser; the
 * first show event centres the window and loads the page, so showing the same object again does
 * neither.
 */
#include "shell/main/RemortControl.h"

#include <QVBoxLayout>

#include "common/program/MakerPages.h"
#include "platform/web/WebBrowser.h"

TRemortControl_f* RemortControl_f = nullptr;

TRemortControl_f::TRemortControl_f(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("RemortControl_f"));
    RemortControl_f = this;
    setWindowTitle(QStringLiteral("원격 지원 연결"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(1018, 639);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    WebBrowser1 = new web::Browser(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    layout->addWidget(WebBrowser1);
}

TRemortControl_f::~TRemortControl_f() {
    // Cleared only while it still points here, so destroying an old dialog cannot empty the
    // pointer of a newer one.
    if (RemortControl_f == this) RemortControl_f = nullptr;
}

void TRemortControl_f::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!shown_) FormShow();
}

void TRemortControl_f::FormShow() {
    shown_ = true;
    // Centred on the main window.
    if (QWidget* owner = parentWidget()) {
        // The frame rectangle includes the title bar, and move() places a window by its frame, so
        // the two agree.
        QRect r = frameGeometry();
        r.moveCenter(owner->window()->frameGeometry().center());
        move(r.topLeft());
    }
    WebBrowser1->navigate(makerpages::remoteSupport());
}

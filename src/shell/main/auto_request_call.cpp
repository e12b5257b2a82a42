/*
 * Builds a two-pane dialog with a live web page on the left and a long scrolling picture that
 * explains it on the right. The constructor lays out the widgets and leaves the picture blank; the
 * first show event fills the screen, requests the page and then loads the picture. The splitter,
 * scroll box and picture loading come from the servicepage helpers, which expect the page as first
 * pane and the guide as second.
 */
#include "shell/main/auto_request_call.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>

#include "common/program/MakerPages.h"
#include "platform/ui/MessageBox.h"
#include "platform/web/WebBrowser.h"
#include "shell/dialog/DialogParts.h"
#include "shell/main/ServicePage.h"

Tauto_request_call_f* auto_request_call_f = nullptr;

Tauto_request_call_f::Tauto_request_call_f(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("auto_request_call_f"));
    auto_request_call_f = this;
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    auto* layout = new QVBoxLayout(this);

    auto* header = new QHBoxLayout;
    header->addWidget(
        dialogparts::heading(QStringLiteral("Hiworks 회원 가입 및 서비스 신청"), this));
    header->addStretch();
    ac_ext = new QAction(QStringLiteral("닫기"), this);
    ac_ext->setObjectName(QStringLiteral("ac_ext"));
    ac_ext->setShortcut(Qt::Key_Escape);
    addAction(ac_ext);
    // Escape and the button both go through this one action, so closing has a single path that
    // ends in reject().
    connect(ac_ext, &QAction::triggered, this, &QDialog::reject);
    btn_close = dialogparts::button(this, "btn_close", QStringLiteral("닫기"));
    connect(btn_close, &QPushButton::clicked, ac_ext, &QAction::trigger);
    header->addWidget(btn_close);
    layout->addLayout(header);

    cxSplitter1 = new QSplitter(Qt::Horizontal, this);
    cxSplitter1->setObjectName(QStringLiteral("cxSplitter1"));
    WebBrowser1 = new web::Browser(cxSplitter1);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));

    auto* guide = new QWidget(cxSplitter1);
    auto* guideLayout = new QVBoxLayout(guide);
    guideLayout->setContentsMargins(0, 0, 0, 0);
    auto* guideHeader = new QLabel(
        QStringLiteral(
            "[화면설명] 왼쪽 => Hiworks에 실제 회원가입 및 서비스 신청 작업 화면,  오른쪽 "
            "=> 그에 대한 설명서 화면.\n                왼쪽 화면과 오른쪽 화면 사이 "
            "스플리터를 좌우로 움직이면 적당한 화면 크기로 조절하여 보실 수 있습니다."),
        guide);
    guideHeader->setObjectName(QStringLiteral("lab_header"));
    guideHeader->setWordWrap(true);
    guideLayout->addWidget(guideHeader);
    ScrollBox1 = servicepage::guideBox(guide);
    Image1 = new QLabel;
    Image1->setObjectName(QStringLiteral("Image1"));
    // The scroll area does not resize its widget by default, so this fixed height is what gives
    // the box something to scroll even before the picture is loaded.
    Image1->setFixedSize(660, 2500);
    // The label was made without a parent; the scroll area takes ownership of it here.
    ScrollBox1->setWidget(Image1);
    ScrollBox1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    guideLayout->addWidget(ScrollBox1, 1);
    auto* guideFooter = new QLabel(
        QStringLiteral(
            "[알림] 회원가입 및 서비스 신청을 완료하시면, 고객님에 대한 사용 승인에 소요되는 "
            "시간이 "
            "1~2시간 가량 소요되므로\n          상단 [닫기]버튼을 클릭하여 이 창을 닫은 후 "
            "1~2시간뒤 쿼르반 프로그램을 실행시켜 [P/G관리]-[환경설정]\n          창의 "
            "[전자세금계산서]탭에서 [Hiworks 연동 설정]버튼을 클릭하여 다음 작업을 진행하십시오."),
        guide);
    guideFooter->setObjectName(QStringLiteral("lab_footer"));
    guideFooter->setWordWrap(true);
    guideLayout->addWidget(guideFooter);
    // Adding a widget the splitter already holds moves it to the end, so these two calls settle
    // the order: page at index 0, guide at index 1, as placeGuide needs.
    cxSplitter1->addWidget(WebBrowser1);
    cxSplitter1->addWidget(guide);
    servicepage::placeGuide(cxSplitter1);
    layout->addWidget(cxSplitter1, 1);
}

Tauto_request_call_f::~Tauto_request_call_f() {
    if (auto_request_call_f == this) auto_request_call_f = nullptr;
}

QString Tauto_request_call_f::picturePath() {
    // Must name the same picture that FormShow loads, because the name is written out in both
    // places.
    return servicepage::picturePath(QStringLiteral("hiworks_help01.jpg"));
}

void Tauto_request_call_f::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!shown_) FormShow();
}

void Tauto_request_call_f::FormShow() {
    shown_ = true;
    setWindowTitle(QApplication::applicationDisplayName());
    servicepage::maximise(this);
    WebBrowser1->navigate(makerpages::hiworksSignUp());
    // With the focus on the guide, the arrow and page keys scroll it at once.
    ScrollBox1->setFocus();
    // Loaded last, so a missing picture costs only a message: the window is already sized and its
    // page requested.
    QString why;
    if (!servicepage::showPicture(Image1, QStringLiteral("hiworks_help01.jpg"), QSize(660, 2500),
                                  &why))
        ui::error(QStringLiteral("안내 그림 파일(image/hiworks_help01.jpg)을 열 수 없습니다."),
                  why);
}

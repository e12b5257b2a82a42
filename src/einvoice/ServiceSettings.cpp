/*
 * Builds the two forms in which the user picks an electronic-invoice service and enters its
 * sign-in values, and the notice that leads on to the Hiworks management page. Each settings
 * constructor lays out its widgets, connects the buttons, fills the fields from the settings row
 * and ends with keep(), which hands the controls to the base class for saving and for the question
 * before closing. The Hiworks form puts off loading its web page and guide picture until it is
 * first shown. All three dialogs publish themselves in a global pointer that their destructors
 * clear.
 */
#include "einvoice/ServiceSettings.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>

#include "common/data/SettingValue.h"
#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/lookup/LookupRun.h"
#include "common/program/MakerPages.h"
#include "common/program/ProgramEnd.h"
#include "common/program/ProgramState.h"
#include "common/program/UserInfoCheck.h"
#include "einvoice/NoticeLayout.h"
#include "einvoice/ServiceModule.h"
#include "platform/db/DbError.h"
#include "platform/einvoice/HiworksBillApi.h"
#include "platform/einvoice/SmileEdiAgent.h"
#include "platform/os/OpenUrl.h"
#include "platform/text/CodePage.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Widgets.h"
#include "platform/web/WebBrowser.h"
#include "shell/main/ServicePage.h"

// Outside any namespace, as the resource's initialiser requires.
static void initPictures() {
    Q_INIT_RESOURCE(einvoice_pictures);
}

// Each pointer names the dialog of its class that was built last, or is null once that one is
// gone. They own nothing, so code that uses them has to test for null.
Tsmileedi_setting_f* smileedi_setting_f = nullptr;
Thiworks_setting_f* hiworks_setting_f = nullptr;
Thiwork_ok_f* hiwork_ok_f = nullptr;

namespace {

// A link that is really a flat QPushButton, so it keeps clicked() and can be connected like the
// other buttons of the form.
QPushButton* link(QWidget* parent, const char* name, const QString& caption) {
    QPushButton* b = ui::button(parent, name, caption);
    b->setFlat(true);
    b->setAutoDefault(false);
    b->setStyleSheet(QStringLiteral("color:blue; text-decoration:underline;"));
    return b;
}

// Reads one settings column, trims it and converts it to code-page bytes, the form in which the
// Hiworks call below takes its values.
QByteArray settingAnsi(const char* column) {
    return text::toAnsi(settingOrEmpty(QString::fromLatin1(column)).trimmed());
}

// The form is asked for by a name in a string, so the compiler does not notice when the name and
// the class drift apart.
void openHiworksSettings(QWidget* parent) {
    lookup::run(QStringLiteral("Thiworks_setting_f"), parent);
}

// The explanatory picture the build made for a form, at its own size, under the buttons.
QLabel* formPicture(QWidget* form, const QString& file) {
    // A static local is initialised once, so the resource is registered at the first picture only,
    // and before the QPixmap below looks up its path.
    static const bool ready = (initPictures(), true);
    Q_UNUSED(ready);
    auto* label = new QLabel(form);
    label->setObjectName(QStringLiteral("Image1"));
    label->setAlignment(Qt::AlignCenter);
    const QPixmap picture(QStringLiteral(":/einvoice/") + file);
    // Without its picture the form is whole; the picture only explains.
    if (!picture.isNull()) label->setPixmap(picture);
    return label;
}

}  // namespace

// ---- SmileEDI

Tsmileedi_setting_f::Tsmileedi_setting_f(QWidget* parent) : ServiceSettingsForm(parent) {
    // Set at the very start, so the pointer is already valid while the rest of the form is being
    // built.
    smileedi_setting_f = this;
    setObjectName(QStringLiteral("smileedi_setting_f"));
    setWindowTitle(QStringLiteral("SmileEDI를 사용하여 전자세금계산서 발행 설정"));
    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    cbx_smileedi =
        new QCheckBox(QStringLiteral("SmileEDI를 사용하여 전자세금계산서 발행 하도록 설정"), this);
    cbx_smileedi->setObjectName(QStringLiteral("cbx_smileedi"));
    top->addWidget(cbx_smileedi);
    top->addStretch();
    btn_close = ui::button(this, "btn_close", QStringLiteral("취소닫기"));
    btn_ext = ui::button(this, "btn_ext", QStringLiteral("완료닫기"));
    btn_close->setAutoDefault(false);
    btn_ext->setAutoDefault(false);
    top->addWidget(btn_close);
    top->addWidget(btn_ext);
    v->addLayout(top);
    auto* g = new QGridLayout;
    smile_id = ui::lineEdit(this, "smile_id");
    smile_pw = ui::lineEdit(this, "smile_pw");
    // Only the display is masked; text() still returns the typed characters, which the ID check
    // and the save rely on.
    smile_pw->setEchoMode(QLineEdit::Password);
    btn_ViewCert = ui::button(this, "btn_ViewCert", QStringLiteral("인증서 관리"));
    btn_TAX_CONF = ui::button(this, "btn_TAX_CONF", QStringLiteral("국세청 전송 설정"));
    lab_memb_chk = link(this, "lab_memb_chk", QStringLiteral("가입 확인"));
    lab_id_chk = link(this, "lab_id_chk", QStringLiteral("아이디 확인"));
    lab_EndCert = link(this, "lab_EndCert", QStringLiteral("인증서 만료일"));
    g->addWidget(new QLabel(QStringLiteral("1) SmileEDI  ID"), this), 0, 0);
    g->addWidget(smile_id, 0, 1);
    g->addWidget(lab_memb_chk, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("2) SmileEDI PW"), this), 1, 0);
    g->addWidget(smile_pw, 1, 1);
    g->addWidget(lab_id_chk, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("3) 발행에 사용할 인증서 선택"), this), 2, 0);
    g->addWidget(btn_ViewCert, 2, 1);
    g->addWidget(lab_EndCert, 2, 2);
    g->addWidget(new QLabel(QStringLiteral("4) 발행된 세금계산서를 국세청에 "), this), 3, 0);
    g->addWidget(btn_TAX_CONF, 3, 1);
    v->addLayout(g);
    auto* bottom = new QHBoxLayout;
    btn_smileedi_how = ui::button(this, "btn_smileedi_how", QStringLiteral("SmileEDI 가입 방법"));
    btn_smileedi_join = ui::button(this, "btn_smileedi_join", QStringLiteral("SmileEDI 회원 가입"));
    bottom->addWidget(btn_smileedi_how);
    bottom->addWidget(btn_smileedi_join);
    bottom->addStretch();
    v->addLayout(bottom);
    Image1 = formPicture(this, QStringLiteral("smileedi_setting.png"));
    v->addWidget(Image1);
    v->addStretch();
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter in a field would
    // then press one of them. This pass runs after the last button is created, so it also reaches
    // those that were not set one by one above.
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);

    // The lambdas hold a reference to the program state, not a copy, so they send the channel,
    // number and sign-in values it has at the moment of the click. The state therefore has to
    // outlive the form.
    const TProgramState& st = programState();
    connect(btn_close, &QPushButton::clicked, this, &Tsmileedi_setting_f::reject);
    connect(btn_ext, &QPushButton::clicked, this, &Tsmileedi_setting_f::ac_extExecute);
    connect(btn_ViewCert, &QPushButton::clicked, this, [&st] {
        try {
            // A false result is not an exception: the agent keeps the reason, and SmGetMessage()
            // is asked for it right after the failed call, before another call to the agent can
            // come between.
            if (!einvoice::smileEdi().SmViewCert(st.e_compnum))
                ui::information(text::fromAnsi(einvoice::smileEdi().SmGetMessage()));
        } catch (const std::exception& e) {
            ui::information(QStringLiteral("인증서관리 Exception:") +
                            QString::fromLocal8Bit(e.what()));
        }
    });
    connect(btn_TAX_CONF, &QPushButton::clicked, this, [&st] {
        // Opens the service's site with the ID and password from the program state, not with those
        // typed in the fields above; TAX_CONF names the page wanted.
        einvoice::smileEdi().SmEdiSiteOpen(st.e_channel, st.e_compnum, st.e_userid, st.e_passwd,
                                           QByteArrayLiteral("TAX_CONF"));
    });
    connect(lab_memb_chk, &QPushButton::clicked, this, [&st] {
        try {
            // Membership is asked for by channel and registration number alone, so it can be
            // answered before an ID has been typed.
            ui::information(einvoice::smileEdi().SmIsMember(st.e_channel, st.e_compnum)
                                ? QStringLiteral("가입된 회원")
                                : QStringLiteral("미가입 회원"));
        } catch (const std::exception& e) {
            ui::information(QStringLiteral("회원가입여부 Exception:") +
                            QString::fromLocal8Bit(e.what()));
        }
    });
    connect(lab_id_chk, &QPushButton::clicked, this, [this, &st] {
        try {
            // Unlike the other buttons, this one sends the ID and password as they stand in the
            // fields, saved or not, so the user can try them out before 완료닫기.
            ui::information(einvoice::smileEdi().SmIsUser(st.e_channel, st.e_compnum,
                                                          text::toAnsi(smile_id->text()),
                                                          text::toAnsi(smile_pw->text()))
                                ? QStringLiteral("아이디 일치")
                                : QStringLiteral("일치하는 아이디 없음"));
        } catch (const std::exception& e) {
            ui::information(QStringLiteral("아이디/비밀번호 검증 Exception:") +
                            QString::fromLocal8Bit(e.what()));
        }
    });
    connect(lab_EndCert, &QPushButton::clicked, this, [&st] {
        ui::information(QStringLiteral("인증서 만료일 : ") +
                        text::fromAnsi(einvoice::smileEdi().SmGetCertExpirationDate(st.e_compnum)));
    });
    connect(btn_smileedi_how, &QPushButton::clicked, this, [] {
        os::openUrl(QStringLiteral("https://www.quorvan.co.kr/sub/subFrame.php?menu_id=02070400"));
    });
    connect(btn_smileedi_join, &QPushButton::clicked, this,
            [] { os::openUrl(QStringLiteral("https://www.smileedi.com")); });

    // Choosing a service whose module this computer lacks is told at once, not at the first 발급.
    connect(cbx_smileedi, &QCheckBox::clicked, this, [](bool on) {
        // The result is not used: a missing module brings up its message, but the box stays ticked
        // and the choice can still be saved.
        if (on) einvoice::moduleReady(QStringLiteral("SmileEDI"));
    });
    // ki_connected holds one service name, so at most one of the two forms opens ticked.
    // setChecked() does not emit clicked(), so filling the box here does not bring up the module
    // message.
    cbx_smileedi->setChecked(settingOrEmpty(QStringLiteral("ki_connected")) == u"SmileEDI");
    smile_id->setText(settingOrEmpty(QStringLiteral("smile_id")));
    smile_pw->setText(settingOrEmpty(QStringLiteral("smile_pw")));
    // Has to come after the fields are filled, because their contents at this moment become the
    // saved state; called earlier, it would make an untouched form look changed. The order of the
    // pairs also matters: the base class matches them to columns by position.
    keep(QStringLiteral("SmileEDI"), cbx_smileedi,
         {{QStringLiteral("SmileEDI ID"), smile_id}, {QStringLiteral("SmileEDI PW"), smile_pw}});
}

Tsmileedi_setting_f::~Tsmileedi_setting_f() {
    // If a second form was built before this one is destroyed, the pointer already names the newer
    // form and must be left alone.
    if (smileedi_setting_f == this) smileedi_setting_f = nullptr;
}

// ---- Hiworks

Thiworks_setting_f::Thiworks_setting_f(QWidget* parent) : ServiceSettingsForm(parent) {
    hiworks_setting_f = this;
    setObjectName(QStringLiteral("hiworks_setting_f"));
    // The title is the application's own name, with a fixed fallback for when none was set.
    setWindowTitle(QCoreApplication::applicationName().isEmpty()
                       ? QStringLiteral("Quorvan")
                       : QCoreApplication::applicationName());
    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(ui::titleLabel(QStringLiteral("Hiworks 연동 설정"), this));
    top->addStretch();
    btn_close = ui::button(this, "btn_close", QStringLiteral("취소닫기"));
    btn_ext = ui::button(this, "btn_ext", QStringLiteral("완료닫기"));
    top->addWidget(btn_close);
    top->addWidget(btn_ext);
    v->addLayout(top);
    auto* g = new QGridLayout;
    cbx_hiworks =
        new QCheckBox(QStringLiteral("Hiworks를 사용하여 전자세금계산서 발행 하도록 설정"), this);
    cbx_hiworks->setObjectName(QStringLiteral("cbx_hiworks"));
    g->addWidget(cbx_hiworks, 0, 0, 1, 4);
    hiworks_domain = ui::lineEdit(this, "hiworks_domain");
    hiworks_id = ui::lineEdit(this, "hiworks_id");
    hiworks_no = ui::lineEdit(this, "hiworks_no");
    g->addWidget(new QLabel(QStringLiteral("하이웍스 개설 오피스주소"), this), 1, 0);
    g->addWidget(hiworks_domain, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("사용자 ID"), this), 1, 2);
    g->addWidget(hiworks_id, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("연동 KEY"), this), 2, 0);
    g->addWidget(hiworks_no, 2, 1, 1, 2);
    // A second 완료닫기 beside the link key, so it can be saved where it is entered; both buttons run
    // the same slot.
    btn_ext2 = ui::button(this, "btn_ext2", QStringLiteral("완료닫기"));
    g->addWidget(btn_ext2, 2, 3);
    g->addWidget(new QLabel(QStringLiteral("아래 화면에서 발급받은 연동키를 여기에 입력하시고\n"
                                           "[완료닫기]하십시오."),
                            this),
                 3, 0, 1, 4);
    v->addLayout(g);
    // The service's page at the left, where the link key is issued; the guide to it at the right.
    cxSplitter1 = new QSplitter(Qt::Horizontal, this);
    cxSplitter1->setObjectName(QStringLiteral("cxSplitter1"));
    WebBrowser1 = new web::Browser(cxSplitter1);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    ScrollBox1 = servicepage::guideBox(cxSplitter1);
    // Created without a parent: setWidget() below hands it to the scroll box, which then owns it
    // along with the label and picture inside.
    auto* guide = new QWidget;
    auto* guideLayout = new QVBoxLayout(guide);
    guideLayout->setContentsMargins(0, 0, 0, 0);
    lab_explain = new QLabel(
        QStringLiteral("[화면설명] 상단 => Hiworks와의 연동키 입력란 (Hiworks에서 발급받은 "
                       "연동키를 여기에 입력하여야 합니다.), \n                왼쪽 => "
                       "Hiworks에서 연동키 발급 받는 작업을 할 화면,  오른쪽 => 설명서 화면.\n"
                       "                왼쪽 화면과 오른쪽 화면 사이 스플리터를 좌우로 "
                       "움직이면 적당한 화면 크기로 조절하여 보실 수 있습니다."),
        guide);
    lab_explain->setObjectName(QStringLiteral("lab_explain"));
    lab_explain->setWordWrap(true);
    lab_explain->setFixedWidth(660);
    guideLayout->addWidget(lab_explain);
    Image1 = new QLabel(guide);
    Image1->setObjectName(QStringLiteral("Image1"));
    // The size is fixed before any picture is loaded, because FormShow() passes Image1->size() on
    // as the size wanted. The width equals that of the explanation line above it.
    Image1->setFixedSize(660, 2950);
    guideLayout->addWidget(Image1);
    // Called after the guide has its layout and contents, so the scroll box takes over a finished
    // widget.
    ScrollBox1->setWidget(guide);
    ScrollBox1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Both widgets already have the splitter as their parent; adding them in this order settles
    // that the page is on the left and the guide on the right.
    cxSplitter1->addWidget(WebBrowser1);
    cxSplitter1->addWidget(ScrollBox1);
    servicepage::placeGuide(cxSplitter1);
    // The stretch factor gives spare height to the splitter, so the setting fields above keep
    // their natural height when the form is maximised.
    v->addWidget(cxSplitter1, 1);
    // Keeps Enter in a field, for instance after pasting the link key, from pressing a button and
    // so closing or saving the form.
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
    connect(btn_close, &QPushButton::clicked, this, &Thiworks_setting_f::reject);
    connect(btn_ext, &QPushButton::clicked, this, &Thiworks_setting_f::ac_extExecute);
    connect(btn_ext2, &QPushButton::clicked, this, &Thiworks_setting_f::ac_extExecute);

    // As in the SmileEDI form, only a click by the user asks for the module; the setChecked()
    // below does not.
    connect(cbx_hiworks, &QCheckBox::clicked, this, [](bool on) {
        if (on) einvoice::moduleReady(QStringLiteral("Hiworks"));
    });
    cbx_hiworks->setChecked(settingOrEmpty(QStringLiteral("ki_connected")) == u"Hiworks");
    hiworks_domain->setText(settingOrEmpty(QStringLiteral("hiworks_domain")));
    hiworks_id->setText(settingOrEmpty(QStringLiteral("hiworks_id")));
    hiworks_no->setText(settingOrEmpty(QStringLiteral("hiworks_no")));
    // The pairs follow the column order used when saving: domain, ID, key. Swapping two of them
    // would store each value in the other's column.
    keep(QStringLiteral("Hiworks"), cbx_hiworks,
         {{QStringLiteral("하이웍스 개설 오피스주소"), hiworks_domain},
          {QStringLiteral("사용자 ID"), hiworks_id},
          {QStringLiteral("연동 KEY"), hiworks_no}});
}

Thiworks_setting_f::~Thiworks_setting_f() {
    if (hiworks_setting_f == this) hiworks_setting_f = nullptr;
}

void Thiworks_setting_f::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A dialog gets a show event each time it is shown again, for example after being hidden; the
    // flag keeps the page and picture from being loaded again.
    if (!shown_) FormShow();
}

void Thiworks_setting_f::FormShow() {
    // Set before the other steps, so that a show event raised while they run cannot start them a
    // second time.
    shown_ = true;
    servicepage::maximise(this);
    // Done on showing rather than in the constructor, so building the form alone does not start
    // loading a web page.
    WebBrowser1->navigate(makerpages::hiworksHome());
    ScrollBox1->setFocus();
    // Without its picture the guide keeps its explanation line and the rest of the form works.
    QString why;
    // On failure the reason comes back in why and is shown as the label's text, in the place where
    // the picture would be.
    if (!servicepage::showPicture(Image1, QStringLiteral("hiworks_help02.jpg"), Image1->size(),
                                  &why))
        Image1->setText(QStringLiteral("(설명 그림을 열 수 없습니다: %1)").arg(why));
}

// ---- the notice after a Hiworks issue

Thiwork_ok_f::Thiwork_ok_f(QWidget* parent) : QDialog(parent) {
    hiwork_ok_f = this;
    setObjectName(QStringLiteral("hiwork_ok_f"));
    setWindowTitle(QStringLiteral("국세청 전송을 완료하십시오."));
    // buildNotice() installs the dialog's layout and connects 닫기, so it must run before layout()
    // is used below; without it layout() would be null.
    const einvoice::NoticeButtons b = einvoice::buildNotice(
        this, QStringLiteral("전송된 전자세금계산서 확인 후 국세청 전송을 완료하십시오."),
        {QStringLiteral("실제 e-mail 전송 과 국세청 신고는 아래 [전자세금계산서 관리]를 클릭하여"),
         QStringLiteral("1. 전송한 문서를 선택"),
         QStringLiteral("2. [발급 및 국세청 전송] 버튼 클릭"),
         QStringLiteral("하셔야 전자세금계산서 발급이 완전히 성공하게 됩니다.")});
    btn_urlOpen = b.urlOpen;
    btn_ext = b.ext;
    // Appended last, so the picture ends up under the row of buttons.
    Image1 = formPicture(this, QStringLiteral("hiwork_ok.png"));
    layout()->addWidget(Image1);
    connect(btn_urlOpen, &QPushButton::clicked, this, &Thiwork_ok_f::ac_urlOpenExecute);
}

Thiwork_ok_f::~Thiwork_ok_f() {
    if (hiwork_ok_f == this) hiwork_ok_f = nullptr;
}

void Thiwork_ok_f::ac_urlOpenExecute() {
    // When the check says no, the notice stays open and the service is not called. The lambda lets
    // the check open the Hiworks settings with this notice as parent.
    if (!UserInfo_Check(dbmdl_f, [this] { openHiworksSettings(this); })) return;
    // The values are read from the settings at the click, so a key saved while the notice was open
    // is the one sent.
    einvoice::hiworksBill().HiworksBillAPI_WebSearch(
        settingAnsi("hiworks_no"), settingAnsi("hiworks_id"), settingAnsi("hiworks_domain"));
    // Reached only after the page has been asked for; the notice then has done its work and
    // closes.
    accept();
}

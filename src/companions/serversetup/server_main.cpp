/*
 * Builds the wizard's window and turns its buttons into runs of serversetup::Setup and of the
 * computer rename, reporting each outcome in Korean. The constructor finds the data file, the
 * rename program and the real System, but reports no problem itself: the click handlers read those
 * members later and speak up then. A setup run goes from the package check through the user's
 * consent to the privileged script, then into the step list and one closing message. Setup and
 * rename share running_, so neither starts while the other works, and both reach the administrator
 * only through the system pointer.
 */
#include "companions/serversetup/server_main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "common/program/MakerPages.h"
#include "common/program/UserIni.h"
#include "common/progress/gauge.h"
#include "companions/backup/BackupRestore.h"
#include "companions/serversetup/ComputerName.h"
#include "platform/os/OpenUrl.h"
#include "platform/text/Particle.h"
#include "platform/ui/MessageBox.h"
#include "shell/datatools/BackupSet.h"
#include "shell/dialog/DialogParts.h"

// Points at the window made last: the constructor sets it and the destructor clears it, so it is
// null while no window exists.
Tserver_main_f* server_main_f = nullptr;

// Outside any namespace, as the resource's initialiser requires.
static void initPictures() {
    // Registers the picture with Qt's resource system. A resource linked in from a static library
    // may otherwise stay unregistered, and the pixmap loaded from ":/serversetup/..." would then
    // be null.
    Q_INIT_RESOURCE(serversetup_pictures);
}

namespace {

// Nothing runs as the administrator that the user has not seen.
bool confirmPrivileged(const QString& command, const QString& notice = QString()) {
    // The two-argument arg() fills %1 and %2 in one pass, so a "%1" or "%2" inside the command
    // itself is shown as it stands. A notice brings its own blank line; without one, nothing is
    // left between the command and the question.
    return ui::confirm(QStringLiteral("아래 명령을 관리자 권한으로 실행합니다. 다음 "
                                      "화면에서 관리자 암호를 물으면 입력하십시오.\n\n%1\n\n"
                                      "%2실행하시겠습니까?")
                           .arg(command, notice.isEmpty() ? QString() : notice + u'\n' + u'\n'));
}

// The three groups share the window's fixed height with the sign-in picture.
void tight(QVBoxLayout* layout) {
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(3);
}

// The name becomes the widget's object name and is read as Latin-1. The label belongs to parent,
// so the caller need not delete it.
QLabel* redLabel(const QString& text, const char* name, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setStyleSheet(QStringLiteral("color: red;"));
    l->setWordWrap(true);
    return l;
}

// Waiting leaves the switch and gets the dash below. There is no default case, so a compiler that
// checks enum switches can point out a state added to Step later.
QString stateText(serversetup::Step::State s) {
    switch (s) {
        case serversetup::Step::State::Done:
            return QStringLiteral("완료");
        case serversetup::Step::State::Failed:
            return QStringLiteral("실패");
        case serversetup::Step::State::Skipped:
            return QStringLiteral("건너뜀");
        case serversetup::Step::State::Waiting:
            break;
    }
    return QStringLiteral("-");
}

}  // namespace

// One entry for each line of the memo, empty strings being blank lines. The port 3050 and the
// package name are written out here and not taken from Settings or kServerPackage, so a change
// there has to be repeated in this text.
QStringList Texplain_f::helpLines() {
    return {
        QString(),
        QStringLiteral("- 쿼르반은"),
        QString(),
        QStringLiteral("  여러 컴퓨터들과 아주 쉽게 데이터를 공유하여 작업 (데이터 조회, 등록, "
                       "수정)을 할 수 있도록"),
        QStringLiteral("개발된 프로그램 입니다."),
        QString(),
        QStringLiteral("- 이 프로그램은"),
        QString(),
        QStringLiteral(
            "  이 컴퓨터의 쿼르반 데이터를 같은 네트워크의 다른 컴퓨터들과 공유할 수 있도록"),
        QStringLiteral("설정하는 프로그램입니다. (각 컴퓨터에는 쿼르반이 설치되어 있어야 합니다.)"),
        QString(),
        QStringLiteral("- [시작]을 누르면 차례로"),
        QString(),
        QStringLiteral("  1) 데이터베이스 서버(firebird3.0-server)가 설치되어 있는지 확인합니다."),
        QStringLiteral("     없으면 설치 명령을 보여 드리고 멈춥니다."),
        QStringLiteral("  2) 관리자 권한으로 실행할 설정 명령을 먼저 보여 드리고, 확인하시면"),
        QStringLiteral("     관리자 암호를 물은 뒤 실행합니다:"),
        QStringLiteral("     - 다른 컴퓨터의 접속을 받도록 서버를 설정합니다 (포트 3050)."),
        QStringLiteral("     - 데이터 파일을 \"quorvan\" 이라는 이름으로 등록합니다."),
        QStringLiteral("     - 서버가 데이터 폴더를 읽고 쓸 수 있게 합니다."),
        QStringLiteral("     - 방화벽(ufw)을 쓰고 있으면 3050 포트를 엽니다."),
        QStringLiteral("     - 데이터베이스 서버를 다시 시작합니다."),
        QStringLiteral("  3) 서버에 실제로 접속되는지 확인합니다."),
        QStringLiteral("  단계마다 완료 또는 실패가 표시됩니다."),
        QString(),
        QStringLiteral("- 작업 방법은"),
        QString(),
        QStringLiteral("  프로그램에 표시된 순서대로 1 -> 2 -> 3 을 차례로 진행하십시오."),
        QString(),
        QStringLiteral("[참고]"),
        QString(),
        QStringLiteral("- 데이터의 공유는 같은 네트워크에 포함된 컴퓨터들 만 가능합니다."),
        QStringLiteral("- 이 프로그램이 하지 않는 일:"),
        QStringLiteral(
            "  윈도우의 네트워크 설정(netsh)과 윈도우 버전별 처리, 한 컴퓨터용 데이터베이스"),
        QStringLiteral(
            "  파일의 삭제, 업데이트 서버에서 설치 프로그램을 받아 실행하는 일. 데이터베이스"),
        QStringLiteral("  서버는 위의 설치 명령으로 설치하십시오."),
        QStringLiteral("- 컴퓨터 이름이 한글이면 2 의 [이 컴퓨터 이름 바꾸기]로 영문 이름으로"),
        QStringLiteral("  바꾸십시오 (관리자 암호를 묻습니다)."),
    };
}

// The help lines are joined with line breaks into a read-only memo. The close button accepts the
// dialog; btn_helpClick ignores the result, so closing it any other way comes to the same.
Texplain_f::Texplain_f(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("explain_f"));
    setWindowTitle(QStringLiteral("쿼르반 서버 구성 마법사 설명"));
    setFixedSize(526, 485);
    auto* v = new QVBoxLayout(this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setPlainText(helpLines().join(u'\n'));
    v->addWidget(Memo1);
    auto* h = new QHBoxLayout;
    h->addStretch(1);
    cxButton1 = dialogparts::button(this, "cxButton1", QStringLiteral("닫기"));
    h->addWidget(cxButton1);
    v->addLayout(h);
    connect(cxButton1, &QPushButton::clicked, this, &QDialog::accept);
}

// Builds the widgets first and connects the buttons, then fills the members the click handlers
// use. The computer's name is not filled in here but by FormShow().
Tserver_main_f::Tserver_main_f(QWidget* parent) : CompanionWindow(parent) {
    setObjectName(QStringLiteral("server_main_f"));
    server_main_f = this;
    setWindowTitle(QStringLiteral("서버 구성 마법사 - 쿼르반"));
    // The flags are given as a whole: the title bar gets minimise and close but no maximise, in
    // keeping with the fixed size set next.
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(526, 609);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 6);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel2"));
    panel->setFixedHeight(34);
    // Without this the panel would not paint its palette's window colour, and the white set below
    // would not show.
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, Qt::white);
    panel->setPalette(pal);
    auto* ph = new QHBoxLayout(panel);
    ph->setContentsMargins(4, 3, 4, 3);
    Label7 = new QLabel(QStringLiteral("서버 구성 마법사"), panel);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->setStyleSheet(
        QStringLiteral("background: #808080; color: white; font-weight: bold; padding: 2px;"));
    btn_help = dialogparts::button(panel, "btn_help", QStringLiteral("Help"));
    btn_remort = dialogparts::button(panel, "btn_remort", QStringLiteral("원격지원"));
    btn_exit = dialogparts::button(panel, "btn_exit", QStringLiteral("종료"));
    // The stretch gives the title all spare width and so keeps the three buttons at the right
    // edge.
    ph->addWidget(Label7, 1);
    ph->addWidget(btn_help);
    ph->addWidget(btn_remort);
    ph->addWidget(btn_exit);
    v->addWidget(panel);

    auto* inner = new QVBoxLayout;
    inner->setSpacing(4);
    inner->setContentsMargins(3, 0, 3, 0);
    v->addLayout(inner, 1);

    auto* g1 = new QGroupBox(
        QStringLiteral("1. 다른 컴퓨터의 쿼르반이 이 컴퓨터의 데이터를 공유 할 수 있도록 설정"),
        this);
    g1->setObjectName(QStringLiteral("GroupBox1"));
    auto* g1v = new QVBoxLayout(g1);
    tight(g1v);
    cxLabel2 = redLabel(
        QStringLiteral("[시작]버튼을 눌러 지시에 따라 설치하면 이 컴퓨터가 서버가 됩니다.\n\n"
                       "시작 하시기 전에...\n"
                       "- 설치 중간에 취소하면 절대로 안됩니다.\n"
                       "- 은행거래등 보안과 관련된 사이트를 접속하는 컴퓨터를 서버로 설정하면 "
                       "안됩니다."),
        "cxLabel2", g1);
    g1v->addWidget(cxLabel2);
    auto* g1h = new QHBoxLayout;
    btn_download = dialogparts::button(g1, "btn_download", QStringLiteral("시작"));
    cxProgressBar1 = new QProgressBar(g1);
    cxProgressBar1->setObjectName(QStringLiteral("cxProgressBar1"));
    cxProgressBar1->setFixedWidth(400);
    cxProgressBar1->setValue(0);
    g1h->addWidget(btn_download);
    g1h->addWidget(cxProgressBar1);
    g1h->addStretch(1);
    g1v->addLayout(g1h);
    lst_steps = new QTreeWidget(g1);
    lst_steps->setObjectName(QStringLiteral("lst_steps"));
    lst_steps->setColumnCount(3);
    lst_steps->setHeaderLabels(
        {QStringLiteral("단계"), QStringLiteral("결과"), QStringLiteral("내용")});
    lst_steps->setRootIsDecorated(false);
    lst_steps->header()->resizeSection(0, 230);
    lst_steps->header()->resizeSection(1, 50);
    // Steps that do not fit this height are reached by scrolling; a taller list would take its
    // room from the groups below.
    lst_steps->setFixedHeight(64);
    g1v->addWidget(lst_steps);
    inner->addWidget(g1);

    auto* g2 = new QGroupBox(
        QStringLiteral("2. 다른 컴퓨터에서 이 컴퓨터를 찾을 수 있도록 이 컴퓨터의 이름을 기억"),
        this);
    g2->setObjectName(QStringLiteral("GroupBox2"));
    auto* g2v = new QVBoxLayout(g2);
    tight(g2v);
    cxLabel1 = redLabel(
        QStringLiteral("[이 컴퓨터의 이름]을 기억해 두고 이 프로그램을 종료.\n"
                       "컴퓨터의 이름이 한글이름이라면 아래 컴퓨터 이름바꾸기를 눌러 영문이름으로 "
                       "바꾸고\n바뀐 컴퓨터 이름을 기억해 두시오."),
        "cxLabel1", g2);
    g2v->addWidget(cxLabel1);
    auto* g2h = new QHBoxLayout;
    g2h->addWidget(new QLabel(QStringLiteral("이 컴퓨터의 이름 :"), g2));
    edt_com_name = new QLineEdit(g2);
    edt_com_name->setObjectName(QStringLiteral("edt_com_name"));
    // Only FormShow() writes this field, with the name the system reports. The rename relies on
    // that when it compares the field with the name asked for.
    edt_com_name->setReadOnly(true);
    QFont f = edt_com_name->font();
    f.setBold(true);
    f.setPixelSize(16);
    edt_com_name->setFont(f);
    g2h->addWidget(edt_com_name, 1);
    btn_OpenComputerName =
        dialogparts::button(g2, "btn_OpenComputerName", QStringLiteral("이 컴퓨터 이름 바꾸기"));
    g2h->addWidget(btn_OpenComputerName);
    g2v->addLayout(g2h);
    inner->addWidget(g2);

    auto* g3 = new QGroupBox(
        QStringLiteral("3. 다른 컴퓨터의 쿼르반에서 이 컴퓨터의 데이터와 연결"), this);
    g3->setObjectName(QStringLiteral("GroupBox3"));
    auto* g3v = new QVBoxLayout(g3);
    tight(g3v);
    // Empty until FormShow() knows the computer's name, which its text contains.
    lab_com_name = redLabel(QString(), "lab_com_name", g3);
    g3v->addWidget(lab_com_name);
    // The main program's own sign-in dialog, pictured by the build, with the four places marked.
    initPictures();
    Image1 = new QLabel(g3);
    Image1->setObjectName(QStringLiteral("Image1"));
    // The label does not scale its pixmap, so a picture larger than this would be cut off.
    Image1->setFixedSize(500, 200);
    Image1->setPixmap(QPixmap(QStringLiteral(":/serversetup/signin_server.png")));
    g3v->addWidget(Image1, 0, Qt::AlignHCenter);
    inner->addWidget(g3, 1);

    connect(btn_download, &QPushButton::clicked, this, &Tserver_main_f::btn_downloadClick);
    connect(btn_help, &QPushButton::clicked, this, &Tserver_main_f::btn_helpClick);
    connect(btn_remort, &QPushButton::clicked, this, &Tserver_main_f::btn_remortClick);
    connect(btn_exit, &QPushButton::clicked, this, &Tserver_main_f::btn_exitClick);
    connect(btn_OpenComputerName, &QPushButton::clicked, this,
            &Tserver_main_f::btn_OpenComputerNameClick);

    // own_ keeps the real system alive, while the handlers use the plain pointer. Another System
    // can be set there, but this window does not delete it, and it has to outlive the clicks that
    // use it.
    own_ = std::make_unique<serversetup::DebianSystem>();
    system = own_.get();
    settings.checkHost = QStringLiteral("127.0.0.1/%1").arg(settings.port);
    // A message here means there is no data file to share. It is kept, not shown, and
    // btn_downloadClick() shows it instead of starting.
    const backuptool::Location loc =
        backuptool::localDataFile(userini::iniPath(), backupset::computerName());
    settings.dataFile = loc.dataFile;
    dataFileProblem = loc.message;
    renameProgram = serversetup::renameProgram();
    // Lists the planned steps before any run, each with a dash and the bar at zero.
    showSteps(serversetup::plannedSteps());
}

Tserver_main_f::~Tserver_main_f() {
    // A window made later may have taken the pointer over; it must then keep pointing at that one.
    if (server_main_f == this) server_main_f = nullptr;
}

// Reads the computer's name afresh each time. The rename calls it again to learn which name the
// system now has.
void Tserver_main_f::FormShow() {
    QString name = backupset::computerName();
    while (name.endsWith(u' ')) name.chop(1);
    // With no name to show, the field and the instruction keep what they had.
    if (name.isEmpty()) return;
    edt_com_name->setText(name);
    // The closing bracket is joined to the name before withParticle() so that the particle follows
    // the bracket; the opening bracket stands in the text.
    lab_com_name->setText(
        QStringLiteral("네트워크에 연결된 다른 컴퓨터로 이동하여 쿼르반을 실행시켜 로그온한 뒤\n"
                       "아래 그림처럼 [2. 에서 기억해둔 서버가 된 이 컴퓨터 -> %1 선택"
                       "(목록에 없으면 입력).")
            .arg(text::withParticle(name + u']', text::Particle::Object)));
}

// Rebuilds the list from nothing, so it can be called with any list of steps. The bar counts each
// step that is no longer waiting, failed ones too: of 8 steps with 5 done, 1 failed and 2 waiting
// it shows 6 of 8. An empty list would set the maximum to 0, which Qt draws as a busy bar.
void Tserver_main_f::showSteps(const QList<serversetup::Step>& steps) {
    lst_steps->clear();
    int finished = 0;
    for (const serversetup::Step& s : steps) {
        // Passing the list as parent adds the row and hands over its ownership; clear() deletes it
        // at the next call. The note is also the tool tip, since the column may be too narrow for
        // it.
        auto* item = new QTreeWidgetItem(lst_steps, {s.name, stateText(s.state), s.note});
        item->setToolTip(2, s.note);
        if (s.state == serversetup::Step::State::Failed) item->setForeground(1, Qt::red);
        if (s.state != serversetup::Step::State::Waiting) ++finished;
    }
    cxProgressBar1->setMaximum(int(steps.size()));
    cxProgressBar1->setValue(finished);
}

// Runs the whole setup in this one call and ends with a single message box. The boxes shown on the
// way run their own event loops, so running_ is what keeps a second run or a rename from starting
// meanwhile.
void Tserver_main_f::btn_downloadClick() {
    if (running_) return;
    // Leaves before running_ is set and the button disabled, so there is nothing to undo here.
    if (!dataFileProblem.isEmpty()) {
        ui::information(dataFileProblem);
        return;
    }
    running_ = true;
    btn_download->setEnabled(false);
    // Setup keeps its own copy of settings but only a reference to the system. It lives until this
    // handler returns, and the password, the notes and the flags have to be read from it before
    // then.
    serversetup::Setup setup(*system, settings);
    if (const QString m = setup.checkPackage(); !m.isEmpty()) {
        QList<serversetup::Step> steps = serversetup::plannedSteps();
        // The first planned step stands for the package check; the rest stay waiting. Its note is
        // the install command itself, so that it remains in the list after the message is closed.
        steps[0].state = serversetup::Step::State::Failed;
        steps[0].note = serversetup::installCommand();
        showSteps(steps);
        ui::information(m);
    } else {
        // Override cursors are stacked, so this one needs exactly one restore after the run.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The server's configuration is edited to listen on every address of this computer, not
        // only on itself: the user hears it before he agrees.
        const QString listening =
            QStringLiteral(
                "이 설정으로 데이터베이스 서버는 이 컴퓨터의 모든 네트워크 주소에서 포트 %1의 "
                "접속을 받습니다. 가게 밖(인터넷)에서 이 컴퓨터에 닿을 수 있다면 공유기나 "
                "방화벽에서 이 포트를 막으십시오.")
                .arg(settings.port);
        // The callback holds listening by reference, which is sound because run() asks and returns
        // while listening still exists. Answering no makes run() stop before anything privileged.
        const QList<serversetup::Step> steps = setup.run(
            [&listening](const QString& command) { return confirmPrivileged(command, listening); });
        QApplication::restoreOverrideCursor();
        showSteps(steps);
        // A skipped step counts as finished, so a skip alone does not turn the run into a failure.
        // The skips that matter are brought up by notDoneAfterServing().
        const auto finished = [](const serversetup::Step& s) {
            return s.state == serversetup::Step::State::Done ||
                   s.state == serversetup::Step::State::Skipped;
        };
        const bool allDone = std::all_of(steps.begin(), steps.end(), finished);
        // The keep-alive timing and the announcement come after the server serves: where one of
        // them did not do its work, the server serves all the same, and the administrator is
        // told what that leaves and what he can do, never to run the whole setup again.
        const QString notDone = serversetup::notDoneAfterServing(steps, settings);
        // Like allDone, but the keepalive and announce steps may end in any state. The ids have to
        // match the ones plannedSteps() gives.
        const bool serving =
            std::all_of(steps.begin(), steps.end(), [&finished](const serversetup::Step& s) {
                return s.id == QLatin1String("keepalive") || s.id == QLatin1String("announce") ||
                       finished(s);
            });
        // Three outcomes. All steps done and notDone empty: success. Announce failed and the rest
        // done: allDone is false but serving is true, so with a reason in notDone the second text
        // says the computer serves and lists what is left. The second text is also chosen when all
        // steps are finished but a skipped keepalive put something into notDone. Any other step
        // failed or still waiting: the last text asks for a new start.
        QString text = allDone && notDone.isEmpty()
                           ? QStringLiteral(
                                 "서버 구성을 마쳤습니다. 이 컴퓨터가 서버가 "
                                 "되었습니다.\n2, 3 의 안내대로 진행하십시오.")
                       : serving && !notDone.isEmpty()
                           ? QStringLiteral(
                                 "이 컴퓨터가 서버가 되어 다른 컴퓨터에 데이터를 제공합니다. "
                                 "2, 3 의 안내대로 진행하십시오.\n\n다만 다음 단계는 일을 "
                                 "마치지 못했습니다:\n%1")
                                 .arg(notDone)
                           : QStringLiteral(
                                 "서버 구성을 마치지 못했습니다. 실패한 단계를 "
                                 "확인한 뒤 다시 [시작]을 누르십시오.");
        // From here on, paragraphs are added to whichever text was chosen. The advice on this
        // computer's own access has two forms: the location already written, or, if there is none
        // but the server serves, the lines to write by hand. A run that does not serve and wrote
        // no location gets neither.
        if (const QString server = setup.serverNote(); !server.isEmpty())
            text += QStringLiteral("\n\n") + server;
        // This computer's own way to the data: through the server from now on, or what to write.
        if (const QString own = setup.ownServer(); !own.isEmpty())
            text += QStringLiteral(
                        "\n\n이 컴퓨터도 이제 데이터 서버를 거쳐 데이터에 접속합니다(%1). "
                        "User.ini의 [User]에 Hostname과 Datalocation을 그렇게 적어 두었습니다. "
                        "이 컴퓨터에서 쿼르반이 실행 중이면 끝낸 뒤 다시 시작하십시오.")
                        .arg(own);
        else if (serving)
            text += QStringLiteral(
                        "\n\n이 컴퓨터는 아직 데이터 파일을 직접 엽니다. 그러면 먼저 접속한 쪽이 "
                        "다른 쪽을 막으니, 계정의 DbPassword를 User.ini [User]에 적은 뒤 같은 "
                        "곳에 Protocol=1, Hostname=%1, Datalocation=%2 줄을 적으십시오.")
                        .arg(setup.ownServerLocation().hostname,
                             setup.ownServerLocation().datalocation);
        // Shown this once: the settings file keeps it for this computer only.
        if (const QString pw = setup.newPassword(); !pw.isEmpty())
            text += QStringLiteral(
                        "\n\n가게의 데이터베이스 사용자를 만들었습니다.\n"
                        "    DbUser=%1\n    DbPassword=%2\n"
                        "이 암호는 다시 보여 주지 않습니다. 이 컴퓨터의 User.ini에는 적어 "
                        "두었으니, 다른 컴퓨터마다 User.ini의 [User]에 위의 두 줄을 "
                        "적으십시오.")
                        .arg(settings.dbUser, pw);
        // The name appears twice: %1 with its Korean particle, as part of the sentence, and %2
        // bare, because it belongs to a line the user copies into User.ini.
        if (setup.accountKeptWithoutPassword())
            text += QStringLiteral(
                        "\n\n데이터베이스 서버에 가게의 사용자 %1 이미 있어 그 암호를 바꾸지 "
                        "않았습니다. 새 암호는 User.ini에 적지 않았으니, 이 컴퓨터와 "
                        "다른 컴퓨터의 User.ini [User]에 DbUser=%2 줄과 그 계정의 DbPassword "
                        "줄을 적으십시오.")
                        .arg(text::withParticle(settings.dbUser, text::Particle::Subject),
                             settings.dbUser);
        // The window keeps no copy of a new password: once this box is closed and the handler
        // returns, it is gone with setup.
        ui::information(text);
    }
    // Reached by both branches, so the button works again after a missing package or a failed
    // step.
    btn_download->setEnabled(true);
    running_ = false;
}

// Asks for a name, checks it, shows the command, runs it as the administrator and then believes
// only the name the system reports. Each early return comes before running_ is set.
void Tserver_main_f::btn_OpenComputerNameClick() {
    if (running_) return;
    const QString program = renameProgram;
    if (program.isEmpty()) {
        ui::information(
            QStringLiteral("이 컴퓨터에는 이름을 바꾸는 프로그램(hostnamectl)이 "
                           "없습니다.\n시스템 설정에서 컴퓨터 이름을 바꾸십시오."));
        return;
    }
    QInputDialog ask(this);
    ask.setObjectName(QStringLiteral("ask_com_name"));
    ask.setWindowTitle(QStringLiteral("이 컴퓨터 이름 바꾸기"));
    ask.setLabelText(QStringLiteral("새 컴퓨터 이름 (영문자, 숫자, '-'):"));
    ask.setTextValue(edt_com_name->text());
    if (ui::runModal(&ask) != QDialog::Accepted) return;
    const QString name = ask.textValue().trimmed();
    // The input was trimmed first, so the present name with a blank after it also counts as
    // unchanged and ends without a message.
    if (name == edt_com_name->text()) return;
    // An unusable name is turned down with its reason before the user is asked to approve any
    // command.
    if (const QString problem = serversetup::computerNameProblem(name); !problem.isEmpty()) {
        ui::information(problem);
        return;
    }
    const QStringList args = serversetup::renameArguments(name);
    // The words are joined with spaces only for display. runPrivileged() gets program and args
    // separately, so the two must stay built from the same values.
    if (!confirmPrivileged((QStringList{QStringLiteral("pkexec"), program} + args).join(u' ')))
        return;
    running_ = true;
    QString output;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ran = system->runPrivileged(program, args, &output);
    QApplication::restoreOverrideCursor();
    running_ = false;
    // Must come before the comparison below, which reads the field this call refreshes. If the
    // system gives no name, the field keeps the old one and the rename is reported as failed.
    FormShow();
    // The name the system answers with afterwards tells whether it took the new one.
    if (ran && edt_com_name->text() == name) {
        ui::information(QStringLiteral("컴퓨터 이름을 바꾸었습니다. 바뀐 이름 %1 기억해 두십시오.")
                            .arg(text::withParticle(name, text::Particle::Object)));
        return;
    }
    // Covers two cases: the command could not be run, which adds the hint about administrator
    // rights, or it ran and the name is still not the one asked for. What the program printed goes
    // along in either case.
    ui::error(QStringLiteral("컴퓨터 이름을 바꾸지 못했습니다.") +
                  (ran ? QString()
                       : QStringLiteral("\n관리자 권한을 얻지 못했습니다 (pkexec가 없거나 "
                                        "암호가 거부됨).")),
              output.trimmed());
}

void Tserver_main_f::btn_helpClick() {
    // The dialog lives on the stack, which works because runModal() returns only after it is
    // closed.
    Texplain_f dlg(this);
    ui::runModal(&dlg);
}

void Tserver_main_f::btn_remortClick() {
    os::openUrl(makerpages::remoteSupport());
}

void Tserver_main_f::btn_exitClick() {
    // Goes through the window's close event, as the title bar's close button does, so both ways
    // out are handled alike.
    close();
}

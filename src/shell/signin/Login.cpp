#include "shell/signin/Login.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

#include "common/data/DataAccount.h"
#include "common/data/MonthSums.h"
#include "common/data/SettingsRow.h"
#include "common/data/UserLog.h"
#include "common/data/dbmdl.h"
#include "common/period/DateText.h"
#include "common/program/MakerPages.h"
#include "common/program/ProgramEnd.h"
#include "common/program/ProgramState.h"
#include "common/program/UserIni.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/einvoice/SmileEdiAgent.h"
#include "platform/net/NameLookup.h"
#include "platform/os/IniFile.h"
#include "platform/os/OpenUrl.h"
#include "platform/os/PasswordHash.h"
#include "platform/text/CodePage.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Widgets.h"
#include "shell/dialog/DialogParts.h"
#include "shell/main/MenuTable.h"
#include "shell/main/main.h"
#include "shell/signin/AccountRefusal.h"
#include "shell/signin/AskApproval.h"
#include "shell/signin/NetworkServers.h"
#include "shell/signin/NewPassword.h"
#include "shell/signin/OlderFile.h"
#include "shell/signin/UserConfirm.h"
#include "shell/signin/remote.h"
#include "shell/update/update.h"

TLogin_f* Login_f = nullptr;

namespace signin {

QList<Notice> notices() {
    const QString base = makerpages::home().toString() + QStringLiteral("notice/");
    return {
        {QStringLiteral("- 포멧및 새로운 pc에 쿼르반 재설치 방법."),
         base + QStringLiteral("reinstall"), QStringLiteral("3")},
        {QStringLiteral("- 쿼르반 데이터 백업및 복원 방법."), base + QStringLiteral("backup"),
         QStringLiteral("3")},
        {QStringLiteral("- 하드디스크외 다른 저장 장치에 백업하세요."),
         base + QStringLiteral("storage"), QStringLiteral("0")},
        {QStringLiteral("- 항상 바이러스 점검 하세요."), base + QStringLiteral("virus"),
         QStringLiteral("0")},
        {QStringLiteral("- 구매한 양식지(거래명세서,세금계산서) 사용 방법."),
         base + QStringLiteral("forms"), QStringLiteral("3")},
    };
}

QStringList usedServers() {
    return userini::usedServers(os::IniFile(userini::iniPath()));
}

QStringList scanNoticeLines() {
    return {QString(),
            QStringLiteral("잠시만 기다리십시오."),
            QString(),
            QString(),
            QStringLiteral("네트워크에서 연결 가능한 컴퓨터들을 찾아옵니다."),
            QStringLiteral("작업이 완료되면 리스트에서 연결할 데이터가 있는 컴퓨터 이름을 선택"),
            QStringLiteral("하시고, [위치저장]버튼을 클릭하십시오."),
            QString(),
            QString(),
            QStringLiteral("[참고]"),
            QStringLiteral("이 작업은 최소 1~2분 가량 시간이 소요되며 작업이 완료되었을때 이 "),
            QStringLiteral("화면은 사라집니다.")};
}

}  // namespace signin

namespace {

// A radio button that tells when the mouse was released over it, after it took the click: the
// location choice acts on that and not on a change made with the keyboard.
class LoginMouseRadio : public QRadioButton {
  public:
    using QRadioButton::QRadioButton;
    std::function<void()> mouseReleased;

  protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        QRadioButton::mouseReleaseEvent(e);
        if (mouseReleased) mouseReleased();
    }
};

// A press of a button: the left mouse button, or Space or Enter where it has the focus.
bool pressesButton(const QEvent* e) {
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick)
        return static_cast<const QMouseEvent*>(e)->button() == Qt::LeftButton;
    if (e->type() != QEvent::KeyPress) return false;
    const int key = static_cast<const QKeyEvent*>(e)->key();
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
}

QLabel* label(const QString& text, QWidget* parent) {
    return new QLabel(text, parent);
}

using dialogparts::named;

const QString kRequestText = QStringLiteral(
    "\n프로그램 종료후 다시 실행하십시오.\n만약 같은 문제가 계속 발생한다면 쿼르반 홈페이지에 "
    "원격지원 신청하셔서 문제를 해결하십시오.");

}  // namespace

TLogin_f::TLogin_f(QWidget* parent)
    : QDialog(parent), dm_(dbmdl_f), lookupBound_(net::kHostLookupBound) {
    setObjectName(QStringLiteral("Login_f"));
    Login_f = this;
    // No close box: the dialog is left by "종료", "확인" or by the program ending.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(698, 325);

    auto* root = new QVBoxLayout(this);
    auto* top = new QWidget(this);
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);

    pnl_login = named(new QWidget(top), "pnl_login");
    {
        auto* g = new QGridLayout(pnl_login);
        edt_user = named(new QLineEdit(pnl_login), "edt_user");
        edt_key = named(new QLineEdit(pnl_login), "edt_key");
        edt_key->setEchoMode(QLineEdit::Password);
        cb_user = named(new QCheckBox(QStringLiteral("아이디 저장"), pnl_login), "cb_user");
        btn_ok = named(new QPushButton(QStringLiteral("로그인"), pnl_login), "btn_ok");
        btn_ok->setMinimumHeight(52);
        btn_remote = named(new QPushButton(QStringLiteral("지원요청"), pnl_login), "btn_remote");
        btn_ext = named(new QPushButton(QStringLiteral("종료"), pnl_login), "btn_ext");
        g->addWidget(label(QStringLiteral("아이디 :"), pnl_login), 0, 0);
        g->addWidget(edt_user, 0, 1);
        g->addWidget(label(QStringLiteral("비밀번호 :"), pnl_login), 1, 0);
        g->addWidget(edt_key, 1, 1);
        g->addWidget(btn_ok, 0, 2, 2, 1);
        auto* h = new QHBoxLayout;
        h->addWidget(cb_user);
        h->addStretch();
        h->addWidget(btn_remote);
        h->addWidget(btn_ext);
        g->addLayout(h, 2, 0, 1, 3);
    }
    topLayout->addWidget(pnl_login);

    pnl_database = named(new QWidget(top), "pnl_database");
    {
        auto* g = new QGridLayout(pnl_database);
        g->addWidget(
            label(QStringLiteral("고객님 아이디는 아래 선택된 위치의 데이터와 연결합니다."),
                  pnl_database),
            0, 0, 1, 3);
        auto* server = named(
            new LoginMouseRadio(QStringLiteral("단독 사용 [네트웍 연결하지 않음]"), pnl_database),
            "rdo_server");
        auto* client =
            named(new LoginMouseRadio(QStringLiteral("네트웍 사용 [서버 선택]"), pnl_database),
                  "rdo_client");
        server->mouseReleased = [this] { rdo_serverMouseUp(); };
        client->mouseReleased = [this] { rdo_clientMouseUp(); };
        rdo_server = server;
        rdo_client = client;
        cmb_comname = named(new QComboBox(pnl_database), "cmb_comname");
        cmb_comname->setEditable(true);
        cmb_comname->setMinimumWidth(220);
        btn_datasav =
            named(new QPushButton(QStringLiteral("위치 저장"), pnl_database), "btn_datasav");
        g->addWidget(rdo_server, 1, 0);
        g->addWidget(rdo_client, 2, 0);
        g->addWidget(cmb_comname, 2, 1);
        g->addWidget(btn_datasav, 1, 2, 2, 1);
    }
    topLayout->addWidget(pnl_database);

    pnl_enter = named(new QWidget(top), "pnl_enter");
    {
        auto* h = new QHBoxLayout(pnl_enter);
        btn_enter = named(new QPushButton(QStringLiteral("확인"), pnl_enter), "btn_enter");
        btn_remote2 = named(new QPushButton(QStringLiteral("지원요청"), pnl_enter), "btn_remote2");
        h->addStretch();
        h->addWidget(btn_enter);
        h->addWidget(btn_remote2);
    }
    topLayout->addWidget(pnl_enter);
    topLayout->addStretch();
    root->addWidget(top);
    panels_ = top;

    root->addWidget(label(QStringLiteral("- 공지사항"), this));
    cxGrid1TableView1 = named(new QTableWidget(0, 3, this), "cxGrid1TableView1");
    cxGrid1TableView1->setHorizontalHeaderLabels(
        {QStringLiteral("공지사항"), QStringLiteral("url"), QStringLiteral("kind")});
    cxGrid1TableView1->horizontalHeader()->hide();
    cxGrid1TableView1->verticalHeader()->hide();
    cxGrid1TableView1->verticalHeader()->setDefaultSectionSize(20);
    cxGrid1TableView1->horizontalHeader()->setStretchLastSection(true);
    cxGrid1TableView1->setColumnHidden(1, true);
    cxGrid1TableView1->setColumnHidden(2, true);
    cxGrid1TableView1->setShowGrid(false);
    cxGrid1TableView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1TableView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    root->addWidget(cxGrid1TableView1, 1);

    notice = named(new QPlainTextEdit(this), "notice");
    notice->setReadOnly(true);
    notice->setFrameShape(QFrame::NoFrame);
    notice->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    notice->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    notice->setStyleSheet(QStringLiteral("QPlainTextEdit { background: black; color: white; }"));
    notice->setPlainText(signin::scanNoticeLines().join(u'\n'));
    notice->hide();
    edt_time = named(new QLineEdit(this), "edt_time");
    edt_time->setGeometry(-400, -400, 80, 20);
    ComFind_Timer = new QTimer(this);
    ComFind_Timer->setObjectName(QStringLiteral("ComFind_Timer"));
    ComFind_Timer->setInterval(1000);

    connect(btn_ok, &QPushButton::clicked, this, &TLogin_f::btn_okClick);
    connect(btn_enter, &QPushButton::clicked, this, &TLogin_f::btn_enterClick);
    connect(btn_ext, &QPushButton::clicked, this, &TLogin_f::btn_extClick);
    connect(btn_datasav, &QPushButton::clicked, this, &TLogin_f::btn_datasavClick);
    for (QPushButton* b : {btn_remote, btn_remote2})
        connect(b, &QPushButton::clicked, this, [] { os::openUrl(makerpages::remoteSupport()); });
    connect(edt_user, &QLineEdit::returnPressed, this, [this] { edt_key->setFocus(); });
    connect(edt_key, &QLineEdit::returnPressed, this, &TLogin_f::btn_okClick);
    connect(ComFind_Timer, &QTimer::timeout, this, &TLogin_f::ComFind_TimerTimer);
    connect(cxGrid1TableView1, &QTableWidget::cellClicked, this, [this](int row, int) {
        if (QTableWidgetItem* it = cxGrid1TableView1->item(row, 1)) os::openUrl(QUrl(it->text()));
    });

    FormShow();
}

void TLogin_f::FormShow() {
    setWindowTitle(QStringLiteral("로그인"));
    cxGrid1TableView1->setRowCount(0);
    const Tmain_f* m = main_f;
    for (const signin::Notice& n : signin::notices()) {
        const int r = cxGrid1TableView1->rowCount();
        cxGrid1TableView1->insertRow(r);
        auto* title = new QTableWidgetItem(n.title);
        if (n.kind == QLatin1String("3")) {
            QFont f = title->font();
            f.setBold(true);
            title->setFont(f);
            title->setForeground(Qt::red);
        } else if (m) {
            const ui::CellStyle& s = r % 2 == 0 ? m->GridStyle_O : m->GridStyle_I;
            if (s.background.isValid()) title->setBackground(s.background);
        }
        cxGrid1TableView1->setItem(r, 0, title);
        cxGrid1TableView1->setItem(r, 1, new QTableWidgetItem(n.url));
        cxGrid1TableView1->setItem(r, 2, new QTableWidgetItem(n.kind));
    }
    edt_user->clear();
    edt_key->clear();
    showIdentifierStep();

    const os::IniFile ini(userini::iniPath());
    const QString title =
        QStringLiteral("Quorvan v") + ini.value(QStringLiteral("Setting"), QStringLiteral("Ver"));
    ui::setProgramTitle(title);
    if (ini.value(QStringLiteral("Setting"), QStringLiteral("NameCheck")) == QLatin1String("Y")) {
        cb_user->setChecked(true);
        edt_user->setText(ini.value(QStringLiteral("Setting"), QStringLiteral("Name")));
        edt_key->setFocus();
    } else {
        cb_user->setChecked(false);
        edt_user->clear();
        edt_user->setFocus();
    }
}

void TLogin_f::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (updateChecked_) return;
    updateChecked_ = true;
    // The update server can take seconds to answer: the dialog is on the screen first.
    QTimer::singleShot(0, this, [] { CheckForUpdate(); });
}

void TLogin_f::showIdentifierStep() {
    pnl_login->show();
    pnl_database->hide();
    pnl_enter->hide();
}

void TLogin_f::showConfirmationStep() {
    pnl_login->hide();
    pnl_database->show();
    pnl_enter->show();
    const QString host = programState().ITEM_hostname;
    // The servers used before stand first in the list, before the ones a search finds.
    cmb_comname->clear();
    cmb_comname->addItems(signin::usedServers());
    if (!host.isEmpty()) {
        rdo_client->setChecked(true);
        cmb_comname->show();
        cmb_comname->setEditText(host);
    } else {
        rdo_server->setChecked(true);
        cmb_comname->hide();
    }
    btn_enter->setFocus();
}

void TLogin_f::btn_okClick() {
    // A blank identifier would become a user nobody can name again (or the administrator).
    if (edt_user->text().trimmed().isEmpty()) {
        ui::information(QStringLiteral("아이디를 입력하십시오."));
        edt_user->setFocus();
        return;
    }
    const os::IniFile ini(userini::iniPath());
    const userini::DataLocation loc = userini::readDataLocation(ini);
    TProgramState& st = programState();
    st.ITEM_protocol = loc.protocol;
    st.ITEM_hostname = loc.hostname;
    st.ITEM_datalocation = loc.datalocation;
    showConfirmationStep();
    enterKept_ = false;
    StartSession();
    // A 확인 pressed while the server's address was tried is answered now: a clerk who typed at
    // once would otherwise wait at this step for a press he thinks he made. Where the session
    // did not start he has been told why, and the press goes with that.
    const bool kept = std::exchange(enterKept_, false);
    if (kept && sessionOk_ && !programend::endRequested() && isVisible()) btn_enterClick();
}

void TLogin_f::connectionFailed(const QString& detail, const QString& cause,
                                const QStringList& checks) {
    sessionOk_ = false;
    dm_->disconnectAll();
    Tremote_f dlg(this, detail, cause, checks);
    ui::runModal(&dlg);
}

bool TLogin_f::readUserRow(signin::UserRow* row, int* count) {
    const QList<signin::UserRow> rows = signin::usersWithCode(dm_, edt_user->text());
    *count = int(rows.size());
    if (*count != 1) return false;
    *row = rows.first();
    return true;
}

void TLogin_f::addUser(bool administrator) {
    try {
        signin::insertUser(dm_, edt_user->text(), edt_key->text(), administrator);
    } catch (const std::exception&) {
        // Rolled back; no row results and the step after reports it.
    }
}

void TLogin_f::applyUser(const signin::UserRow& row) {
    TProgramState& st = programState();
    st.log_da_no = row.da_no;
    st.PermissionType = row.da_type;
    const QString n = QStringLiteral("N");
    st.permission_report = row.da_report == n ? n : QStringLiteral("Y");
    st.permission_edit = row.da_edit == n ? n : QStringLiteral("Y");
    st.permission_ins = row.da_ins == n ? n : QStringLiteral("Y");
    st.permission_view = row.da_view == n ? n : QStringLiteral("Y");
    if (Tmain_f* m = main_f) {
        m->showUser(row.da_name, row.da_code);
        if (row.da_type == QLatin1String("U"))
            m->lab_type->setText(QStringLiteral("로그인 유형 : 권한 사용자"));
        else if (row.da_type == QLatin1String("A"))
            m->lab_type->setText(QStringLiteral("로그인 유형 : 최고 관리자"));
        menutable::MenuStates states =
            menutable::rightsStates({row.da_type, row.da_deal, row.da_acount, row.da_estimate,
                                     row.da_management, row.da_report});
        states += menutable::providerStates(settingsrow::text(dm_, QStringLiteral("ki_connected")));
        m->applyMenuStates(states);
    }
}

void TLogin_f::backToPassword(const QString& text) {
    dm_->disconnectAll();
    ui::information(text);
    edt_key->clear();
    showIdentifierStep();
    edt_key->setFocus();
}

void TLogin_f::StartSession() {
    sessionOk_ = false;
    TProgramState& st = programState();
    signin::UserRow row;
    int count = 0;
    const userini::DataLocation loc{st.ITEM_protocol, st.ITEM_hostname, st.ITEM_datalocation};
    try {
        if (userini::databaseName(loc).isEmpty())
            throw db::DbError(QStringLiteral("설정 파일(User.ini)에 데이터 위치가 없습니다."));
        const QString name = userini::nativeDatabaseName(loc);
        QString reachable = name;
        const HostLookup found = lookUpServer(name, &reachable);
        // Called off with Esc: not signed in, and the dialog stays where it is.
        if (found == HostLookup::Cancelled) return;
        if (found != HostLookup::Go) {
            // The client would only look the name up again, on this thread, and fail.
            const LookupFailure f = lookupFailure(found, name);
            connectionFailed(f.details, f.why, f.checks);
            return;
        }
        dm_->connectMain(reachable);
        // A file of the older schema lacks the columns every read below names.
        if (signin::olderSchema(dm_)) {
            connectionFailed(QString(), signin::olderSchemaCause(), signin::olderSchemaChecks());
            return;
        }
        settingsrow::reopen(dm_);

        const QString company = settingsrow::text(dm_, QStringLiteral("my_name"));
        if (Tmain_f* m = main_f) m->lab_company->setText(QStringLiteral("사업장 : ") + company);
        st.e_channel = QByteArrayLiteral("947");
        st.e_compnum = text::toAnsi(datetext::SearchAndReplace(
            settingsrow::text(dm_, QStringLiteral("my_saup")), QStringLiteral("-"), QString()));
        st.e_userid = text::toAnsi(settingsrow::text(dm_, QStringLiteral("smile_id")));
        st.e_passwd = text::toAnsi(settingsrow::text(dm_, QStringLiteral("smile_pw")));
        st.Hiworks_Partner_no = QByteArrayLiteral("K5182");
        // Without the agent module on this computer there is nothing to update; that is said
        // where the service is chosen and at 발급, never at every sign-in.
        if (settingsrow::text(dm_, QStringLiteral("ki_connected")) == QLatin1String("SmileEDI") &&
            einvoice::smileEdiInstalled()) {
            einvoice::SmileEdiAgent& agent = einvoice::smileEdi();
            if (!agent.SmAutoUpdateH(st.e_channel, st.e_compnum))
                ui::error(text::fromAnsi(agent.SmGetMessage()));
        }

        signin::ensurePasswordRoom(dm_);
        datafile::ensureMonthSums(dm_);
        if (signin::noUserYet(dm_)) addUser(true);

        if (!readUserRow(&row, &count) && count == 0) {
            addUser(false);
            readUserRow(&row, &count);
        }
    } catch (const db::DbError& e) {
        // Another program on this computer has the file: that is all there is to say.
        const QString name = userini::nativeDatabaseName(loc);
        if (const QString held = signin::openInAnotherProgram(e, name); !held.isEmpty()) {
            sessionOk_ = false;
            dm_->disconnectAll();
            ui::error(held);
            return;
        }
        connectionFailed(e.message(), signin::connectionCause(e, name, userini::iniPath()));
        return;
    } catch (const std::exception& e) {
        connectionFailed(QString::fromUtf8(e.what()));
        return;
    }

    if (count >= 2) {
        ui::information(QStringLiteral("같은 아이디의 담당자가 2명 이상 등록되어 있습니다. ") +
                        kRequestText);
        programend::endProgram();
        QDialog::reject();
        return;
    }
    if (count == 0) {
        ui::information(QStringLiteral("담당사원 불러오기에 실패하였습니다.") + kRequestText);
        programend::endProgram();
        QDialog::reject();
        return;
    }
    // The stored password is the key to the identifier; a new row was just made with the typed one.
    const QString typed = edt_key->text();
    if (!os::passwordMatches(typed, row.da_bimil)) {
        backToPassword(QStringLiteral(
            "비밀번호가 맞지 않습니다.\n비밀번호를 확인한 뒤 다시 로그인 하십시오."));
        return;
    }
    // A password an older program kept as typed: now that it is known, its digest takes its place.
    if (!os::isPasswordHash(row.da_bimil)) {
        try {
            signin::setPassword(dm_, row.da_no, typed);
        } catch (const std::exception&) {
            // Rolled back; it stays as it was and the next sign-in tries again.
        }
    }
    // The password every new employee is given lets anybody in as him: he chooses his own first.
    if (typed == signin::kNewEmployeePassword) {
        TNewPassword_f choose(dm_, row.da_no, this);
        if (ui::runModal(&choose) != QDialog::Accepted) {
            backToPassword(QStringLiteral(
                "새 비밀번호를 정해야 로그인 할 수 있습니다.\n다시 로그인 하십시오."));
            return;
        }
    }

    try {
        userlog::write(dm_, row.da_no, QStringLiteral("Login"));
    } catch (const std::exception&) {
        // Rolled back; the log is no reason to keep the user out.
    }
    applyUser(row);
    sessionOk_ = true;

    if (row.da_permission == QLatin1String("N")) {
        TAskApproval_f notice(this);
        ui::runModal(&notice);
        // However the notice is closed, a waiting user goes no further.
        sessionOk_ = false;
        programend::endProgram();
        QDialog::reject();
        return;
    }
    if (row.da_type == QLatin1String("A") && useradmin::waitingUsers(dm_) > 0) {
        TUserConfirm_f approval(this);
        ui::runModal(&approval);
    }
}

void TLogin_f::btn_enterClick() {
    if (!sessionOk_) {
        // The data could not be reached (a server not started yet, a network that was down):
        // 확인 tries the same location again. A failure again is told as the first one was,
        // and the panel stays for the next try.
        StartSession();
        if (!sessionOk_ || programend::endRequested()) return;
    }
    os::IniFile ini(userini::iniPath());
    const bool keep = cb_user->isChecked();
    try {
        // An identifier holding a line break is refused whole (said in Korean), never written
        // as two lines.
        ini.setValue(QStringLiteral("Setting"), QStringLiteral("NameCheck"),
                     keep ? QStringLiteral("Y") : QStringLiteral("N"));
        ini.setValue(QStringLiteral("Setting"), QStringLiteral("Name"),
                     keep ? edt_user->text() : QString());
        userini::saveOwnerOnly(ini);
    } catch (const std::exception& e) {
        ui::error(db::userText(e), db::details(e));
    }
    FirstRunPrompts();
    accept();
}

void TLogin_f::FirstRunPrompts() {
    if (programState().PermissionType != QLatin1String("A")) return;
    Tmain_f* m = main_f;
    bool incomplete = false;
    for (const char* c : {"my_saup", "my_name", "my_daepyo", "my_uptae", "my_jongmok", "my_add1"})
        if (settingsrow::text(dm_, QString::fromLatin1(c)).isEmpty()) incomplete = true;
    if (incomplete) {
        if (!ui::confirm(QStringLiteral("편리한 프로그램 사용을 위해 사업장 정보를 모두 작성하실 "
                                        "것을 권장합니다.\r\r또한 상단의 "
                                        "탭들을 클릭하여 종합1, 종합2, 전자세금계산서, 거래명세서, "
                                        "세금계산서, 도장 등의 설정들을 "
                                        "귀사의 환경에 맞도록 설정하실 것을 권장합니다.\r\r지금 "
                                        "사업장 정보를 작성 하시겠습니까?")))
            return;
        programState().op_frm3 = QStringLiteral("my");
        if (m) m->openWindow(QStringLiteral("TSetting_f"), QStringLiteral("환경설정"));
    }
    os::IniFile ini(userini::iniPath());
    const QString provider = settingsrow::text(dm_, QStringLiteral("ki_connected"));
    if (ini.value(QStringLiteral("Setting"), QStringLiteral("EDI")) == QLatin1String("N") &&
        provider != QLatin1String("SmileEDI") && provider != QLatin1String("Hiworks")) {
        // Asked once: a shop that issues no electronic invoices says No once, not at every
        // start; the provider stays to be chosen in 환경설정.
        if (ui::confirm(QStringLiteral("전자세금계산서 발행에 사용할 연계 사업자를 "
                                       "선택하십시오.\r\r이 메세지는 전자세금계산서 "
                                       "연계 사업자 선택 창을 확인하시면 다음부터 열리지 "
                                       "않습니다.\r지금 전자세금계산서 연계 "
                                       "사업자 선택 창으로 이동 하시겠습니까?"))) {
            programState().op_frm3 = QStringLiteral("edi");
            if (m) m->openWindow(QStringLiteral("TSetting_f"), QStringLiteral("환경설정"));
        }
        ini.load(userini::iniPath());
        ini.setValue(QStringLiteral("Setting"), QStringLiteral("EDI"), QStringLiteral("Y"));
        try {
            userini::saveOwnerOnly(ini);
        } catch (const std::exception& e) {
            ui::error(db::userText(e), db::details(e));
        }
    }
}

void TLogin_f::btn_extClick() {
    programend::endProgram();
    QDialog::reject();
}

void TLogin_f::reject() {
    // Escape and any other way out of the dialog end the program, as "종료" does.
    btn_extClick();
}

void TLogin_f::done(int r) {
    ComFind_Timer->stop();
    // A lookup of the server's name still waited for is called off.
    if (lookingUp_) {
        lookupCancelled_ = true;
        lookingUp_->quit();
    }
    notice->hide();
    // A search still running ends unseen: its result finds no dialog to fill.
    if (searching_) {
        searching_ = false;
        ++searchRun_;
        if (!lookingUp_) qApp->removeEventFilter(this);
        QApplication::restoreOverrideCursor();
    }
    QDialog::done(r);
}

void TLogin_f::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F4 && (e->modifiers() & Qt::AltModifier)) return;
    // Enter belongs to the edits' own handling, not to a default button.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return;
    QDialog::keyPressEvent(e);
}

void TLogin_f::btn_datasavClick() {
    const QString failed =
        QStringLiteral("데이터 접속 위치 변경에 실패 하였습니다.\n\n잠시후 다시 시도해 보십시오.");
    const TProgramState& st = programState();
    const userini::DataLocation current{st.ITEM_protocol, st.ITEM_hostname, st.ITEM_datalocation};
    userini::DataLocation loc;
    if (rdo_server->isChecked()) {
        loc.protocol = QStringLiteral("1");
        loc.datalocation = QString::fromLatin1(userini::kDefaultDatalocation);
    } else if (rdo_client->isChecked() && !cmb_comname->currentText().trimmed().isEmpty()) {
        const QString chosen = cmb_comname->currentText().trimmed();
        // A name with a line break would become two lines of User.ini.
        if (os::IniFile::controlCharacter(chosen) >= 0) {
            ui::information(
                failed.section(u'\n', 0, 0) +
                QStringLiteral("\n\n컴퓨터 이름에 줄바꿈이나 제어 문자가 들어 있어 저장하지 "
                               "않았습니다. 이름을 다시 입력하십시오."));
            return;
        }
        loc = signin::networkLocation(chosen, current);
    }
    if (loc.protocol.isEmpty()) {
        ui::information(failed);
        return;
    }
    // A network location is stored only once its data opens, as the next start will open it;
    // the installation's own file is made at the next start where it is missing.
    if (!loc.hostname.isEmpty()) {
        QString why, details;
        const QString name = userini::nativeDatabaseName(loc);
        QString reachable = name;
        const HostLookup found = lookUpServer(name, &reachable);
        // Called off with Esc: nothing is stored, and the dialog stays.
        if (found == HostLookup::Cancelled) return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            if (found != HostLookup::Go) {
                const LookupFailure f = lookupFailure(found, name);
                why = f.why;
                details = f.details;
            } else {
                // The account is the one the stored location's name is given.
                db::Database probe;
                probe.databaseName = name;
                dataaccount::apply(probe);
                probe.databaseName = reachable;
                probe.connectTimeout = dm_->connectTimeoutSeconds;
                probe.connect();
                probe.close();
            }
        } catch (const db::DbError& e) {
            // A refused account names the lines of User.ini that admit this computer.
            why = signin::connectionCause(e, name, userini::iniPath());
            if (why.isEmpty()) why = e.userText();
            details = db::details(e);
        } catch (const std::exception& e) {
            why = db::userText(e);
            details = db::details(e);
        }
        QApplication::restoreOverrideCursor();
        if (!why.isEmpty() || !details.isEmpty()) {
            ui::information(failed.section(u'\n', 0, 0) +
                                QStringLiteral("\n\n%1의 데이터에 연결할 수 없어 저장하지 "
                                               "않았습니다.\n%2")
                                    .arg(userini::databaseName(loc), why),
                            details);
            return;
        }
    }
    if (!userini::saveDataLocation(userini::iniPath(), loc)) {
        ui::information(failed);
        return;
    }
    ui::information(
        QStringLiteral("데이터 접속 위치 변경에 성공 하였습니다.\n\n쿼르반을 종료한 뒤 다시 "
                       "시작하십시오.\n다음 로그인 "
                       "부터는 위에서 설정한 위치의 데이터에 접속됩니다."));
    programend::endProgram();
    QDialog::reject();
}

void TLogin_f::rdo_serverMouseUp() {
    if (rdo_server->isChecked()) cmb_comname->hide();
}

void TLogin_f::rdo_clientMouseUp() {
    if (!rdo_client->isChecked()) return;
    cmb_comname->show();
    cmb_comname->clearEditText();
    // Over the panels, down to the foot of the dialog so that every line shows.
    const QRect area = panels_->geometry();
    notice->setGeometry(area.x(), area.y(), area.width(),
                        std::max(area.height(), height() - area.y() - area.x()));
    notice->show();
    notice->raise();
    StartTime = now_();
    edt_time->setText(QStringLiteral("00:00:00"));
    ComFind_Timer->start();
}

void TLogin_f::ComFind_TimerTimer() {
    // A tick that was already on its way when the dialog closed finds nobody to search for.
    if (!isVisible()) {
        ComFind_Timer->stop();
        return;
    }
    const qint64 seconds = std::max<qint64>(0, StartTime.msecsTo(now_()) / 1000);
    edt_time->setText(
        QTime(0, 0).addSecs(int(seconds % 86400)).toString(QStringLiteral("hh:mm:ss")));
    // The first tick lands in the first second; one the event loop held back past it must
    // search too, or the notice would stay over the panels with the timer ticking for good.
    if (seconds >= 1 && !searching_) {
        ComFind_Timer->stop();
        // The search runs on a thread of its own: the dialog paints and shows the hourglass
        // while the notice stands. Whatever the user does meanwhile is refused (not queued to
        // act once the notice is gone, on the control that stood under it).
        searching_ = true;
        const int run = ++searchRun_;
        qApp->installEventFilter(this);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        signin::searchInBackground(net::searchNetwork(), this,
                                   [this, run](const signin::NetworkSearchResult& r) {
                                       // A search the dialog's closing called off is not shown.
                                       if (run == searchRun_ && searching_)
                                           searchEnded(r.found, r.failed, r.failure);
                                   });
    }
    cmb_comname->setCurrentIndex(0);
}

void TLogin_f::searchEnded(const QStringList& found, bool failed, const QString& failure) {
    // What was found before a failure is kept.
    cmb_comname->addItems(found);
    cmb_comname->setCurrentIndex(0);
    QApplication::restoreOverrideCursor();
    notice->hide();
    if (!lookingUp_) qApp->removeEventFilter(this);
    searching_ = false;
    if (failed)
        ui::error(QStringLiteral("네트워크에서 컴퓨터를 찾는 중 오류가 발생했습니다."), failure);
}

TLogin_f::HostLookup TLogin_f::lookUpServer(const QString& databaseName, QString* reachable) {
    *reachable = databaseName;
    lookedUpAddresses_.clear();
    const QString host = net::hostToLookUp(databaseName);
    if (host.isEmpty()) return HostLookup::Go;
    // The lookup, and the tries of the addresses it found, run on a thread of its own (a hung
    // resolver holds that thread, never the dialog), waited for until the bound; the dialog
    // paints and takes only Esc meanwhile.
    const net::LookupClock::time_point deadline = net::LookupClock::now() + lookupBound_;
    const net::HostLookup lookup(host, net::serverPort(databaseName), deadline);
    const auto ended = [&] {
        const net::HostLookup::State s = lookup.state();
        return s == net::HostLookup::State::Found || s == net::HostLookup::State::NotFound;
    };
    // The events are handled here rather than in an event loop of their own: such a loop
    // returns at once after the application was told to end, and would then give every later
    // lookup up at once. An end of the program asked for meanwhile ends the wait; the timer
    // wakes it to look at the lookup again.
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, &loop, [] {});
    lookupCancelled_ = false;
    lookingUp_ = &loop;
    qApp->installEventFilter(this);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    poll.start();
    while (!ended() && !lookupCancelled_ && !programend::endRequested() &&
           net::LookupClock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    poll.stop();
    QApplication::restoreOverrideCursor();
    lookingUp_ = nullptr;
    btn_enter->setDown(false);
    if (!searching_) qApp->removeEventFilter(this);
    if (lookupCancelled_) return HostLookup::Cancelled;
    lookedUpAddresses_ = lookup.addresses();
    switch (lookup.state()) {
        case net::HostLookup::State::Pending:
            return HostLookup::TimedOut;
        case net::HostLookup::State::Trying:
            return HostLookup::NoAnswer;
        case net::HostLookup::State::NotFound:
            return HostLookup::NotFound;
        case net::HostLookup::State::Found:
            break;
    }
    *reachable = net::withHostAddress(databaseName, lookup.address());
    return HostLookup::Go;
}

TLogin_f::LookupFailure TLogin_f::lookupFailure(HostLookup found,
                                                const QString& databaseName) const {
    const QString host = net::hostToLookUp(databaseName);
    const qint64 seconds = std::chrono::duration_cast<std::chrono::seconds>(lookupBound_).count();
    switch (found) {
        case HostLookup::TimedOut:
            return {QStringLiteral("서버 컴퓨터 %1의 주소를 %2초 안에 찾지 못했습니다. 컴퓨터 "
                                   "이름을 찾아 주는 서비스(.local 이름이면 Avahi 서비스)가 "
                                   "응답하지 않습니다. 잠시 후 다시 시도하거나 서버의 IP 주소를 "
                                   "입력하십시오.")
                        .arg(host)
                        .arg(seconds),
                    QStringLiteral("host lookup of %1 did not end").arg(host),
                    Tremote_f::nameChecklist()};
        case HostLookup::NoAnswer:
            // The name was found: what to check is the server computer and the network.
            return {QStringLiteral("서버 컴퓨터 %1의 주소(%2)에서 %3초 안에 데이터베이스 서버가 "
                                   "응답하지 않았습니다. 서버 컴퓨터가 켜져 있고 네트워크에 "
                                   "연결되어 있는지 확인하십시오.")
                        .arg(host, lookedUpAddresses_.join(QStringLiteral(", ")))
                        .arg(seconds),
                    QStringLiteral("no address of %1 (%2) took a connection to port %3 in time")
                        .arg(host, lookedUpAddresses_.join(u' '))
                        .arg(net::serverPort(databaseName)),
                    {}};
        default:
            return {QStringLiteral("서버 컴퓨터 %1의 주소를 찾지 못했습니다. 컴퓨터 이름이 맞는지, "
                                   "서버 컴퓨터가 켜져 있는지 확인하거나 서버의 IP 주소를 "
                                   "입력하십시오.")
                        .arg(host),
                    QStringLiteral("host lookup of %1 found no address").arg(host),
                    Tremote_f::nameChecklist()};
    }
}

bool TLogin_f::eventFilter(QObject* watched, QEvent* e) {
    if (!searching_ && !lookingUp_) return QDialog::eventFilter(watched, e);
    switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::InputMethod: {
            // Only this dialog's own input; the rest of the program is not held.
            bool own = false;
            for (QObject* o = watched; o && !own; o = o->parent()) own = o == this;
            // A window of its own (a message box over the dialog) is left alone.
            if (auto* w = qobject_cast<QWidget*>(watched); w && w->window() == this) own = true;
            if (!own) break;
            // 확인 pressed with the mouse or the keyboard while the address is tried is kept, the
            // button shown down meanwhile; nothing else is.
            if (lookingUp_ && watched == btn_enter && pressesButton(e)) {
                enterKept_ = true;
                btn_enter->setDown(true);
            }
            // Esc calls a lookup of the server's name off.
            if (lookingUp_ && e->type() == QEvent::KeyPress &&
                static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
                lookupCancelled_ = true;
                lookingUp_->quit();
            }
            return true;
        }
        default:
            break;
    }
    return QDialog::eventFilter(watched, e);
}

/*
 * Shows why the data file could not be opened, with a list of things to check and a button that
 * opens the remote support page. The constructor puts the whole memo together once, from the
 * database's message, the caller's cause and the caller's checks. If the message shows that the
 * operating system refused access, the built-in cause and list for that case replace the caller's.
 * The general checklist is what remains when no other applies.
 */
#include "shell/signin/remote.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/program/MakerPages.h"
#include "platform/os/OpenUrl.h"

// Each string becomes one line of the memo and an empty one a blank line, because the constructor
// joins them with line breaks. This list is used when the caller gives no checks and access was
// not refused.
QStringList Tremote_f::checklist() {
    return {
        QStringLiteral(
            "이 메세지는 대부분 사용자 쪽의 오류로 나타납니다. 아래 내용을 점검하여 주십시오."),
        QStringLiteral(
            "점검 후에도 같은 문제가 계속되면 쿼르반 고객센터(%1)에 문의하시거나 원격지원을 "
            "신청하십시오. 이 메세지가 나타나기 직전에 하신 작업을 자세히 알려주시면 빠른 "
            "해결에 도움이 됩니다.")
            .arg(makerpages::homeAddress()),
        QString(),
        QStringLiteral(
            "      ----------------------------  아      래   ----------------------------"),
        QString(),
        QStringLiteral("[1인 사용자라면]"),
        QStringLiteral(
            "  1. 쿼르반을 사용하고 있는 컴퓨터가 바이러스에 감염되어 있는지 확인하십시오."),
        QStringLiteral("  2. 데이터파일의 위치를 변경하였는지 확인하십시오."),
        QString(),
        QStringLiteral("[Network 프로그램 Server 쪽 사용자라면]"),
        QStringLiteral("  1인 사용자의 점검 내용에 추가로"),
        QStringLiteral(
            "  1. [제어판]-[프로그램 추가/제거]에서 [Firebird]가 실행되고 있는지 확인하십시오."),
        QStringLiteral(
            "  2. 새로운 pc에 쿼르반을 설치하였다면, 데이터 연결 위치를 새로운 pc로 바꾸십시오. "),
        QString(),
        QStringLiteral("[Network 프로그램 Client 쪽 사용자라면]"),
        QStringLiteral("  1인 사용자의 점검 내용에 추가로"),
        QStringLiteral("  1. Server 쪽 컴퓨터가 켜져 있는지 확인하십시오. "),
        QStringLiteral("  2. Server 쪽의 컴퓨터이름이나 IP가 변경되었는지 확인하십시오."),
        QStringLiteral(
            "  3. NetWork이 제대로 되고있는지 확인하십시오.(Server쪽으로 Ping을 확인하십시오.)"),
        QStringLiteral(
            "  4. Server 쪽의 바이러스 체크 프로그램(V3, 알약, 피씨그린...) 등이 데이터 공유를 "
            "방해하고 있는지 확인하십시오."),
        QStringLiteral(
            "  5. Server 쪽 컴퓨터의 인터넷뱅킹 사용 등의 이유로 데이터 공유가 방해되고 있는지 "
            "확인하십시오. "),
    };
}

// For a server whose computer name cannot be resolved. The constructor does not recognise that
// case by itself, so this list reaches the memo only when it is passed in as checks.
QStringList Tremote_f::nameChecklist() {
    return {
        QStringLiteral("서버 컴퓨터의 이름으로 그 컴퓨터를 찾지 못했습니다. 아래 내용을 점검하여 "
                       "주십시오."),
        QString(),
        QStringLiteral(
            "      ----------------------------  아      래   ----------------------------"),
        QString(),
        QStringLiteral("  1. 서버 컴퓨터가 켜져 있고 이 컴퓨터와 같은 네트워크에 연결되어 있는지 "
                       "확인하십시오."),
        QStringLiteral("  2. 서버 컴퓨터의 이름이 바뀌지 않았는지, 데이터 위치에 적은 이름과 "
                       "같은지 확인하십시오."),
        QStringLiteral("  3. 이름이 .local로 끝나면 이 컴퓨터의 Avahi 서비스(avahi-daemon)가 "
                       "실행되고 있는지 확인하십시오."),
        QStringLiteral("  4. 그 밖의 이름이면 공유기나 DNS 서버가 응답하는지 확인하십시오."),
        QStringLiteral("  5. 이름으로 찾을 수 없으면 데이터 위치에 서버 컴퓨터의 IP 주소를 "
                       "입력하십시오."),
        QString(),
        QStringLiteral("점검 후에도 같은 문제가 계속되면 쿼르반 고객센터(%1)에 문의하시거나 "
                       "원격지원을 신청하십시오.")
            .arg(makerpages::homeAddress()),
    };
}

namespace {

// True when the database's message says that the operating system refused to open the data
// file (its owner or permissions), which no virus or network check would mend. The engine
// passes on the system's own words for the failed open, on this computer or on the server's.
bool accessRefused(const QString& detail) {
    // Looks for the system's wording anywhere in the message and in any case, since the database
    // puts its own text around it. A detail ending in "permission denied" matches as well as one
    // starting with "Permission denied"; an empty detail matches neither phrase.
    return detail.contains(QLatin1String("Permission denied"), Qt::CaseInsensitive) ||
           detail.contains(QLatin1String("Operation not permitted"), Qt::CaseInsensitive);
}

// What the memo says instead then: the cause in Korean and what to check.
QString accessCause() {
    return QStringLiteral(
        "운영체제가 데이터 파일에 대한 접근을 거부하여 데이터 파일을 열 수 없습니다. 데이터 "
        "파일의 소유자와 권한을 확인하십시오.");
}

// Goes together with accessCause: both are chosen by the same flag, so the cause and the advice
// below it cannot contradict each other.
QStringList accessChecklist() {
    return {
        QStringLiteral("데이터 파일과 그 위의 폴더들을 이 프로그램(또는 데이터 서버)이 읽고 쓸 수 "
                       "있어야 합니다. 아래 내용을 점검하여 주십시오."),
        QString(),
        QStringLiteral(
            "      ----------------------------  아      래   ----------------------------"),
        QString(),
        QStringLiteral(
            "  1. 데이터 파일의 소유자와 그룹이 복원이나 복사 전과 같은지 확인하십시오."),
        QStringLiteral("     (데이터 서버를 쓰면 서버의 그룹(firebird)이 파일을 읽고 쓸 수 있어야 "
                       "합니다.)"),
        QStringLiteral(
            "  2. 데이터 파일의 권한이 소유자와 그룹에 읽기/쓰기를 주는지 확인하십시오."),
        QStringLiteral("  3. 데이터 파일이 있는 폴더와 그 위의 폴더들을 지나갈 수 있는지 "
                       "확인하십시오."),
        QString(),
        QStringLiteral("점검 후에도 같은 문제가 계속되면 쿼르반 고객센터(%1)에 문의하시거나 "
                       "원격지원을 신청하십시오.")
            .arg(makerpages::homeAddress()),
    };
}

}  // namespace

// detail is the database's own message, cause a sentence for the user, and checks the list to
// show. Each may be empty, and the memo still ends with a checklist.
Tremote_f::Tremote_f(QWidget* parent, const QString& detail, const QString& cause,
                     const QStringList& checks)
    : QDialog(parent) {
    setObjectName(QStringLiteral("remote_f"));
    setWindowTitle(QApplication::applicationDisplayName());
    resize(560, 420);
    auto* v = new QVBoxLayout(this);
    auto* head =
        new QLabel(QStringLiteral("!!!!!   데이터파일과 접속되지 않았습니다.   !!!!!"), this);
    head->setObjectName(QStringLiteral("pnl_head"));
    head->setAlignment(Qt::AlignCenter);
    head->setStyleSheet(
        QStringLiteral("background:#800000;color:white;font-weight:bold;padding:8px"));
    v->addWidget(head);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    // Read-only text can still be selected and copied, which lets the user pass the message on to
    // support.
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // What went wrong comes first, in Korean; the database's own words below it tell a wrong
    // path from a stopped server or a refused password to whoever gives support.
    // A file the system refused to open is no virus's or network's doing: the memo says what
    // it is and what to check instead.
    const bool refused = accessRefused(detail);
    // Refused access wins over whatever cause the caller gave, because it is read from the
    // database's message itself.
    const QString said = refused ? accessCause() : cause.trimmed();
    QStringList lines;
    // The error section appears only if there is something to put in it. With the cause "A" and
    // the detail "B" the memo starts with the heading, A, B and a blank line, then the checks;
    // with both blank it starts straight with the checks.
    if (!said.isEmpty() || !detail.trimmed().isEmpty()) {
        lines << QStringLiteral("[오류 내용]");
        if (!said.isEmpty()) lines << said;
        if (!detail.trimmed().isEmpty()) lines << detail.trimmed();
        lines << QString();
    }
    // In order of precedence: the access list if access was refused, then the caller's checks if
    // there are any, and the general list last.
    lines << (refused ? accessChecklist() : !checks.isEmpty() ? checks : checklist());
    // Set as plain text, so angle brackets or similar signs in the database's message appear as
    // they are instead of being read as markup.
    Memo1->setPlainText(lines.join(u'\n'));
    v->addWidget(Memo1);
    auto* h = new QHBoxLayout;
    h->addStretch();
    btn_remote = new QPushButton(QStringLiteral("지원요청"), this);
    btn_remote->setObjectName(QStringLiteral("btn_remote"));
    btn_close = new QPushButton(QStringLiteral("닫기"), this);
    btn_close->setObjectName(QStringLiteral("btn_close"));
    h->addWidget(btn_remote);
    h->addWidget(btn_close);
    v->addLayout(h);
    // Opens the support page and leaves the dialog up, so the user can still read the message
    // while asking for help.
    connect(btn_remote, &QPushButton::clicked, this,
            [] { os::openUrl(makerpages::remoteSupport()); });
    connect(btn_close, &QPushButton::clicked, this, &QDialog::reject);
}

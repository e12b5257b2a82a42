#include "shell/signin/remote.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/program/MakerPages.h"
#include "platform/os/OpenUrl.h"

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

Tremote_f::Tremote_f(QWidget* parent, const QString& detail, const QString& cause)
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
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // What went wrong comes first, in Korean; the database's own words below it tell a wrong
    // path from a stopped server or a refused password to whoever gives support.
    QStringList lines;
    if (!cause.trimmed().isEmpty() || !detail.trimmed().isEmpty()) {
        lines << QStringLiteral("[오류 내용]");
        if (!cause.trimmed().isEmpty()) lines << cause.trimmed();
        if (!detail.trimmed().isEmpty()) lines << detail.trimmed();
        lines << QString();
    }
    lines << checklist();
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
    connect(btn_remote, &QPushButton::clicked, this,
            [] { os::openUrl(makerpages::remoteSupport()); });
    connect(btn_close, &QPushButton::clicked, this, &QDialog::reject);
}

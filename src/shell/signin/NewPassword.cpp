/*
 * Asks for a new password in two masked fields and stores it for one user. The constructor lays
 * out the form and leads both 확인 and Enter in the second field to btn_okClick. That handler either
 * returns with the dialog still open, after a message, or hands the password to
 * signin::setPassword and closes the dialog as accepted.
 */
#include "shell/signin/NewPassword.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/DbError.h"
#include "platform/ui/MessageBox.h"
#include "shell/dialog/DialogParts.h"
#include "shell/signin/SignInStore.h"

// Set by the constructor and cleared by the destructor, so it is null while no such dialog exists.
TNewPassword_f* NewPassword_f = nullptr;

TNewPassword_f::TNewPassword_f(Tdbmdl_f* dm, int daNo, QWidget* parent)
    : QDialog(parent), dm_(dm), daNo_(daNo) {
    setObjectName(QStringLiteral("NewPassword_f"));
    NewPassword_f = this;
    setWindowTitle(QStringLiteral("비밀번호 변경"));
    auto* v = new QVBoxLayout(this);
    auto* note = new QLabel(QStringLiteral("처음 받은 비밀번호로 로그인 하였습니다.\n다른 사람이 "
                                           "쓰지 못하도록 사용할 새 비밀번호를 정하십시오."),
                            this);
    note->setWordWrap(true);
    v->addWidget(note);
    auto* g = new QGridLayout;
    edt_new = new QLineEdit(this);
    edt_new->setObjectName(QStringLiteral("edt_new"));
    edt_again = new QLineEdit(this);
    edt_again->setObjectName(QStringLiteral("edt_again"));
    for (QLineEdit* e : {edt_new, edt_again}) e->setEchoMode(QLineEdit::Password);
    g->addWidget(new QLabel(QStringLiteral("새 비밀번호 :"), this), 0, 0);
    g->addWidget(edt_new, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("비밀번호 확인 :"), this), 1, 0);
    g->addWidget(edt_again, 1, 1);
    v->addLayout(g);
    auto* h = new QHBoxLayout;
    h->addStretch();
    btn_ok = dialogparts::button(this, "btn_ok", QStringLiteral("확인"));
    btn_cancel = dialogparts::button(this, "btn_cancel", QStringLiteral("취소"));
    for (QPushButton* b : {btn_ok, btn_cancel}) h->addWidget(b);
    v->addLayout(h);
    connect(btn_ok, &QPushButton::clicked, this, &TNewPassword_f::btn_okClick);
    connect(btn_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(edt_new, &QLineEdit::returnPressed, this, [this] { edt_again->setFocus(); });
    connect(edt_again, &QLineEdit::returnPressed, this, &TNewPassword_f::btn_okClick);
    edt_new->setFocus();
}

TNewPassword_f::~TNewPassword_f() {
    // A dialog created later has taken the pointer over; destroying the earlier one must not clear
    // it.
    if (NewPassword_f == this) NewPassword_f = nullptr;
}

void TNewPassword_f::btn_okClick() {
    const QString pw = edt_new->text();
    // Keeps the dialog open for another try. The confirmation is emptied each time, the first
    // field only when it is the one to retype: after "abc" and "abd", "abc" stays and only the
    // confirmation is typed again.
    auto again = [this](QLineEdit* focus, const QString& text) {
        ui::information(text);
        edt_again->clear();
        if (focus == edt_new) edt_new->clear();
        focus->setFocus();
    };
    // Tested before the comparison below, which two empty fields would pass.
    if (pw.isEmpty()) {
        again(edt_new, QStringLiteral("새 비밀번호를 입력하십시오."));
        return;
    }
    if (pw == signin::kNewEmployeePassword) {
        again(edt_new, QStringLiteral("처음 받은 비밀번호는 쓸 수 없습니다.\n다른 비밀번호를 "
                                      "입력하십시오."));
        return;
    }
    // Compared exactly as typed, with case and blanks counting: "ab" and "ab " do not match.
    if (edt_again->text() != pw) {
        again(edt_again, QStringLiteral("비밀번호 확인이 새 비밀번호와 다릅니다.\n비밀번호 "
                                        "확인을 다시 입력하십시오."));
        return;
    }
    try {
        signin::setPassword(dm_, daNo_, pw);
    } catch (const db::DbError& e) {
        // Rolled back: the old password stands, and the user may try again from here.
        ui::error(
            QStringLiteral("새 비밀번호를 저장하지 못했습니다. 다시 한번 확인을 누르십시오.\n\n") +
            e.userText());
        return;
    } catch (const std::exception&) {
        // No detail is shown here, since only the database error above brings a text meant for the
        // user.
        ui::error(
            QStringLiteral("새 비밀번호를 저장하지 못했습니다. 다시 한번 확인을 누르십시오."));
        return;
    }
    // Reached only when setPassword returned without throwing, so an accepted result means the new
    // password was stored.
    accept();
}

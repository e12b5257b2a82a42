// The sign-in against a real data file: what each state of the employee table gives (rows
// written, the "Login" row, the rights and the menus), the approval of waiting users, and the
// refusals that keep a user out.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QThread>
#include <QToolButton>

#include "common/program/ProgramEnd.h"
#include "common/program/ProgramState.h"
#include "common/program/UserIni.h"
#include "platform/db/DataFileLock.h"
#include "platform/db/DbError.h"
#include "platform/os/IniFile.h"
#include "platform/os/PasswordHash.h"
#include "shell/SignInFixture.h"
#include "shell/main/main.h"
#include "shell/settings/Setting.h"
#include "shell/signin/AskApproval.h"
#include "shell/signin/Login.h"
#include "shell/signin/UserConfirm.h"
#include "shell/signin/remote.h"
#include "support/TestData.h"

namespace {

class SignInTest : public testsupport::SignInDataTest {
  public:
    // An older file that holds an identifier twice, and so has no unique key on the code.
    void withoutCodeKey() { exec({QStringLiteral("drop index DAMDANG_CODE_KEY")}); }

    // A user row as the sign-in or the approval would leave it.
    void addUser(const QString& code, const QString& pw, const QString& type,
                 const QString& permission, const QString& report = QStringLiteral("Y"),
                 const QString& deal = QStringLiteral("Y")) {
        exec({QStringLiteral(
                  "insert into damdang (da_code, da_name, da_bimil, da_inout, da_type, da_deal, "
                  "da_acount, da_estimate, da_management, da_report, da_edit, da_ins, da_view, "
                  "da_belong, da_permission) values ('%1', '이름%1', '%2', 'I', '%3', '%6', 'Y', "
                  "'Y', 'Y', '%5', 'Y', 'Y', 'Y', 'H', '%4')")
                  .arg(code, pw, type, permission, report, deal)});
    }

    int count(const QString& sql) { return scalar(sql).toInt(); }

    // Signed in as "boss", an administrator with every right, who may approve and refuse.
    void signedInAsAdministrator() {
        addUser(QStringLiteral("boss"), QStringLiteral("pw"), QStringLiteral("A"),
                QStringLiteral("Y"));
        TProgramState& st = programState();
        st.log_da_no =
            scalar(QStringLiteral("select da_no from damdang where da_code = 'boss'")).toInt();
        st.PermissionType = QStringLiteral("A");
        st.permission_edit = QStringLiteral("Y");
    }

    // Types identifier and password and presses the sign-in button.
    void signIn(TLogin_f& login, const QString& id, const QString& pw) {
        login.edt_user->setText(id);
        login.edt_key->setText(pw);
        login.btn_ok->click();
    }

    QString storedPassword(const QString& code) {
        return scalar(
            QStringLiteral("select da_bimil from damdang where da_code = '%1'").arg(code));
    }
    // The row keeps the digest of password, never the password itself.
    void expectDigestOf(const QString& code, const QString& password) {
        const QString stored = storedPassword(code);
        EXPECT_TRUE(os::isPasswordHash(stored)) << stored.toStdString();
        EXPECT_TRUE(os::passwordMatches(password, stored));
        if (password.size() > 3) EXPECT_FALSE(stored.contains(password));
    }

    bool disabled(Tmain_f& w, const char* name) {
        if (QAction* a = w.menuItem(QString::fromLatin1(name))) return !a->isEnabled();
        return !w.toolButton(QString::fromLatin1(name))->isEnabled();
    }
};

TEST_F(SignInTest, EmployeeTableStates) {
    struct Case {
        const char* what;
        std::function<void(SignInTest&)> prepare;
        QString id, pw;
        bool started;     // the session started and "확인" may close the dialog
        bool ended;       // the program ends from the dialog
        int damdangRows;  // rows in damdang afterwards
        int loginRows;    // "Login" rows of the identifier
        QString message;  // a part of the last message, empty: none
        QString labType;
        QList<const char*> off;  // menu items and buttons disabled
        QList<const char*> on;   // and enabled
    };
    const auto none = [](SignInTest&) {};
    const QList<Case> cases = {
        {"empty table: first administrator",
         none,
         QStringLiteral("boss"),
         QStringLiteral("pw"),
         true,
         false,
         1,
         1,
         QString(),
         QStringLiteral("로그인 유형 : 최고 관리자"),
         {},
         {"MTopSetting", "MTopReport", "btnCustomer"}},
        {"unknown identifier waits for approval",
         [](SignInTest& t) {
             t.addUser(QStringLiteral("boss"), QStringLiteral("pw"), QStringLiteral("A"),
                       QStringLiteral("Y"));
         },
         QStringLiteral("kim"),
         QStringLiteral("k1"),
         false,
         true,
         2,
         1,
         QString(),
         QString(),
         {},
         {}},
        {"administrator",
         [](SignInTest& t) {
             t.addUser(QStringLiteral("boss"), QStringLiteral("pw"), QStringLiteral("A"),
                       QStringLiteral("Y"));
         },
         QStringLiteral("boss"),
         QStringLiteral("pw"),
         true,
         false,
         1,
         1,
         QString(),
         QStringLiteral("로그인 유형 : 최고 관리자"),
         {},
         {"MDataInitialize", "MTopReport"}},
        {"rights user without reports and deals",
         [](SignInTest& t) {
             t.addUser(QStringLiteral("boss"), QStringLiteral("pw"), QStringLiteral("A"),
                       QStringLiteral("Y"));
             t.addUser(QStringLiteral("lee"), QStringLiteral("L"), QStringLiteral("U"),
                       QStringLiteral("Y"), QStringLiteral("N"), QStringLiteral("N"));
         },
         QStringLiteral("lee"),
         QStringLiteral("L"),
         true,
         false,
         2,
         1,
         QString(),
         QStringLiteral("로그인 유형 : 권한 사용자"),
         {"MTopReport", "btnPresentBalance", "btnBooksBalance", "btnPresentInventory",
          "MTopSetting", "MSetting", "MDataInitialize", "btnCustomer", "MDealManagement",
          "btnDealManagement"},
         {"MExpenseManagement", "MEstimateManagement"}},
        {"duplicate identifier",
         [](SignInTest& t) {
             t.withoutCodeKey();
             t.addUser(QStringLiteral("dup"), QStringLiteral("d"), QStringLiteral("A"),
                       QStringLiteral("Y"));
             t.addUser(QStringLiteral("dup"), QStringLiteral("d"), QStringLiteral("U"),
                       QStringLiteral("Y"));
         },
         QStringLiteral("dup"),
         QStringLiteral("d"),
         false,
         true,
         2,
         0,
         QStringLiteral("2명 이상"),
         QString(),
         {},
         {}},
        {"wrong password",
         [](SignInTest& t) {
             t.addUser(QStringLiteral("boss"), QStringLiteral("pw"), QStringLiteral("A"),
                       QStringLiteral("Y"));
         },
         QStringLiteral("boss"),
         QStringLiteral("PW"),
         false,
         false,
         1,
         0,
         QStringLiteral("비밀번호가 맞지 않습니다"),
         QString(),
         {},
         {}},
        {"blank identifier on an empty table",
         none,
         QStringLiteral("   "),
         QStringLiteral("pw"),
         false,
         false,
         0,
         0,
         QStringLiteral("아이디를 입력하십시오"),
         QString(),
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec({QStringLiteral("delete from damdang"), QStringLiteral("delete from log")});
        c.prepare(*this);
        programend::reset();
        recorder.messages.clear();
        QStringList modals;
        recorder.onModal = [&](QDialog* d) {
            modals << QString::fromLatin1(d->metaObject()->className());
            d->reject();
            return int(QDialog::Rejected);
        };
        Tmain_f w;
        TLogin_f login(&w);
        signIn(login, c.id, c.pw);
        EXPECT_EQ(login.sessionStarted(), c.started);
        EXPECT_EQ(programend::endRequested(), c.ended);
        dm->connectMain(dataFile());
        EXPECT_EQ(count(QStringLiteral("select count(*) from damdang")), c.damdangRows);
        EXPECT_EQ(
            count(QStringLiteral(
                      "select count(*) from log where log_gubun = 'Login' and log_da_code = '%1'")
                      .arg(c.id)),
            c.loginRows);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.last().toStdString();
        } else {
            EXPECT_TRUE(recorder.last().contains(c.message)) << recorder.last().toStdString();
        }
        if (!c.labType.isEmpty()) {
            EXPECT_EQ(w.lab_type->text(), c.labType);
        }
        for (const char* n : c.off) EXPECT_TRUE(disabled(w, n)) << n;
        for (const char* n : c.on) EXPECT_FALSE(disabled(w, n)) << n;
        // A waiting user sees the notice and nothing else.
        if (c.id == QLatin1String("kim")) {
            EXPECT_EQ(modals, QStringList{QStringLiteral("TAskApproval_f")});
        } else {
            EXPECT_TRUE(modals.isEmpty()) << modals.join(u',').toStdString();
        }
    }
}

TEST_F(SignInTest, FirstAdministratorRowAndWaitingUserRow) {
    recorder.onModal = [](QDialog* d) {
        d->reject();
        return int(QDialog::Rejected);
    };
    {
        Tmain_f w;
        TLogin_f login(&w);
        signIn(login, QStringLiteral("boss"), QStringLiteral("secret"));
        EXPECT_EQ(w.lab_company->text().left(6), QStringLiteral("사업장 : "));
        // The first administrator has no name yet: the label names him by his identifier.
        EXPECT_EQ(w.lab_user->text(), QStringLiteral("사용자 : boss"));
        EXPECT_EQ(w.permission_report, QStringLiteral("Y"));
    }
    dm->connectMain(dataFile());
    EXPECT_EQ(scalar(QStringLiteral(
                  "select da_type || da_deal || da_acount || da_estimate || da_management || "
                  "da_report || da_edit || da_ins || da_view || da_belong || da_permission || "
                  "da_inout from damdang where da_code = 'boss'")),
              QStringLiteral("AYYYYYYYYHYI"));
    expectDigestOf(QStringLiteral("boss"), QStringLiteral("secret"));
    programend::reset();
    {
        Tmain_f w;
        TLogin_f login(&w);
        signIn(login, QStringLiteral("kim"), QStringLiteral("k"));
        EXPECT_TRUE(programend::endRequested());
        EXPECT_EQ(w.permission_report, QStringLiteral("N"));
    }
    dm->connectMain(dataFile());
    EXPECT_EQ(scalar(QStringLiteral(
                  "select da_type || da_deal || da_acount || da_estimate || da_management || "
                  "da_report || da_edit || da_ins || da_view || da_belong || da_permission || "
                  "da_inout from damdang where da_code = 'kim'")),
              QStringLiteral("UYYYYNNYNHNI"));
    expectDigestOf(QStringLiteral("kim"), QStringLiteral("k"));
}

// A password an older program kept as typed signs in once and is replaced by its digest at that
// sign-in; from then on the digest decides, and a wrong password is refused either way.
TEST_F(SignInTest, PlainStoredPasswordSignsInOnceAndIsReplacedByItsDigest) {
    addUser(QStringLiteral("boss"), QStringLiteral("s3cret-Pass"), QStringLiteral("A"),
            QStringLiteral("Y"));
    struct Step {
        const char* what;
        QString pw;
        bool started;
        bool digestBefore;  // the row held a digest before this sign-in
    };
    const Step steps[] = {
        {"wrong password against the plain row", QStringLiteral("s3cret-pass"), false, false},
        {"right password against the plain row", QStringLiteral("s3cret-Pass"), true, false},
        {"wrong password against the digest", QStringLiteral("s3cret-pass"), false, true},
        {"the plain row's text against the digest", QStringLiteral(""), false, true},
        {"right password against the digest", QStringLiteral("s3cret-Pass"), true, true},
    };
    QString digest;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        dm->connectMain(dataFile());
        const QString before = storedPassword(QStringLiteral("boss"));
        EXPECT_EQ(os::isPasswordHash(before), s.digestBefore);
        recorder.messages.clear();
        Tmain_f w;
        TLogin_f login(&w);
        signIn(login, QStringLiteral("boss"), s.pw.isEmpty() ? before : s.pw);
        EXPECT_EQ(login.sessionStarted(), s.started);
        if (!s.started) {
            EXPECT_TRUE(recorder.last().startsWith(QStringLiteral("비밀번호가 맞지 않습니다")));
            EXPECT_TRUE(login.edt_key->text().isEmpty());
        }
        dm->connectMain(dataFile());
        const QString after = storedPassword(QStringLiteral("boss"));
        if (s.started && !s.digestBefore) {
            expectDigestOf(QStringLiteral("boss"), QStringLiteral("s3cret-Pass"));
            digest = after;
        } else {
            EXPECT_EQ(after, before);  // a refusal or a digest already there changes nothing
        }
    }
    EXPECT_EQ(storedPassword(QStringLiteral("boss")), digest);
    EXPECT_EQ(count(QStringLiteral("select count(*) from log where log_gubun = 'Login'")), 2);
}

// A file made before passwords were kept as digests has a column of 30 characters: the sign-in
// widens it, so that the plain password is replaced by its digest and a new identifier can
// still register.
TEST_F(SignInTest, AnOlderFilesNarrowPasswordColumnIsWidenedForTheDigest) {
    exec({QStringLiteral("alter table damdang drop da_bimil")});
    exec({QStringLiteral("alter table damdang add da_bimil varchar(30)")});
    addUser(QStringLiteral("boss"), QStringLiteral("pw"), QStringLiteral("A"), QStringLiteral("Y"));
    dm->connectMain(dataFile());
    {
        Tmain_f w;
        TLogin_f login(&w);
        signIn(login, QStringLiteral("boss"), QStringLiteral("pw"));
        EXPECT_TRUE(login.sessionStarted());
    }
    dm->connectMain(dataFile());
    expectDigestOf(QStringLiteral("boss"), QStringLiteral("pw"));
    EXPECT_EQ(count(QStringLiteral(
                  "select f.rdb$character_length from rdb$relation_fields rf join rdb$fields f "
                  "on f.rdb$field_name = rf.rdb$field_source where rf.rdb$relation_name = "
                  "'DAMDANG' and rf.rdb$field_name = 'DA_BIMIL'")),
              signin::kPasswordColumnChars);
}

// However the waiting user leaves the notice, the program ends; its grid lists the administrators.
TEST_F(SignInTest, WaitingUserNoticeEndsTheProgramHoweverClosed) {
    addUser(QStringLiteral("boss"), QStringLiteral("pw"), QStringLiteral("A"), QStringLiteral("Y"));
    for (bool byButton : {true, false}) {
        SCOPED_TRACE(byButton ? "확인" : "title-bar close");
        programend::reset();
        QStringList admins;
        recorder.onModal = [&](QDialog* d) {
            auto* notice = qobject_cast<TAskApproval_f*>(d);
            EXPECT_NE(notice, nullptr);
            if (notice) {
                for (int r = 0; r < notice->daGrid1TV1->rowCount(); ++r)
                    admins << notice->daGrid1TV1->item(r, 0)->text();
                if (byButton) notice->btn_confirmation->click();
            }
            if (!byButton) d->reject();
            return d->result();
        };
        Tmain_f w;
        TLogin_f login(&w);
        signIn(login, QStringLiteral("kim"), QStringLiteral("k"));
        EXPECT_TRUE(programend::endRequested());
        EXPECT_FALSE(login.sessionStarted());
        EXPECT_EQ(admins, QStringList{QStringLiteral("boss")});
        dm->connectMain(dataFile());
    }
}

// The administrator's next sign-in offers the approval: approve, refuse (No and Yes), defer.
TEST_F(SignInTest, AdministratorApprovesOrRefusesWaitingUser) {
    addUser(QStringLiteral("boss"), QStringLiteral("pw"), QStringLiteral("A"), QStringLiteral("Y"));
    struct Case {
        const char* what;
        std::function<void(TUserConfirm_f*)> act;
        QList<ui::Answer> answers;
        QString kimRow;  // type, rights and permission afterwards; empty: row deleted
    };
    const QList<Case> cases = {
        {"approve as rights user with every right",
         [](TUserConfirm_f* f) {
             f->selectRow(0);
             f->type_user->click();
             for (QRadioButton* r : {f->report_y, f->edit_y, f->view_all}) r->setChecked(true);
             f->ac_confirmation->click();
         },
         {},
         QStringLiteral("UYYYYYYYYY")},
        {"refuse, answered No",
         [](TUserConfirm_f* f) {
             f->selectRow(0);
             f->ac_refusal->click();
         },
         {ui::Answer::No},
         QStringLiteral("UYYYYNNYNN")},
        {"defer",
         [](TUserConfirm_f* f) {
             f->selectRow(0);
             f->ac_ext->click();
         },
         {},
         QStringLiteral("UYYYYNNYNN")},
        {"refuse, answered Yes",
         [](TUserConfirm_f* f) {
             f->selectRow(0);
             f->ac_refusal->click();
         },
         {ui::Answer::Yes},
         QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec({QStringLiteral("delete from damdang where da_code <> 'boss'")});
        addUser(QStringLiteral("kim"), QStringLiteral("k"), QStringLiteral("U"),
                QStringLiteral("N"), QStringLiteral("N"));
        exec({QStringLiteral(
            "update damdang set da_edit = 'N', da_view = 'N' where da_code = 'kim'")});
        // Not offered: a record-only employee and a retired waiting user.
        exec({QStringLiteral(
                  "insert into damdang (da_code, da_inout, da_type, da_belong, da_permission) "
                  "values ('rec', 'I', 'A', 'P', 'N')"),
              QStringLiteral(
                  "insert into damdang (da_code, da_inout, da_type, da_belong, da_permission) "
                  "values ('gone', 'O', 'U', 'H', 'N')")});
        recorder.answers = c.answers;
        QStringList listed;
        int opened = 0;
        recorder.onModal = [&](QDialog* d) {
            auto* f = qobject_cast<TUserConfirm_f*>(d);
            EXPECT_NE(f, nullptr);
            if (!f) return int(QDialog::Rejected);
            ++opened;
            EXPECT_EQ(UserConfirm_f, f);
            for (int r = 0; r < f->daGrid1TV1->rowCount(); ++r)
                listed << f->daGrid1TV1->item(r, TUserConfirm_f::colCode)->text();
            c.act(f);
            return f->result();
        };
        Tmain_f w;
        TLogin_f login(&w);
        signIn(login, QStringLiteral("boss"), QStringLiteral("pw"));
        EXPECT_TRUE(login.sessionStarted());
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(UserConfirm_f, nullptr);  // the dialog lived on the sign-in's stack
        EXPECT_EQ(listed, QStringList{QStringLiteral("kim")});
        EXPECT_EQ(scalar(QStringLiteral(
                      "select da_type || da_deal || da_acount || da_estimate || da_management || "
                      "da_report || da_edit || da_ins || da_view || da_permission from damdang "
                      "where da_code = 'kim'")),
                  c.kimRow);
    }
}

// Approving is an administrator's edit: without the edit right he is refused in the program's
// usual words, and nobody grants a right (or a type) that he does not hold himself.
TEST_F(SignInTest, ApprovalNeedsTheEditRightAndGrantsNoMoreThanTheApproverHolds) {
    const QString kimRow = QStringLiteral(
        "select da_type || da_deal || da_acount || da_estimate || da_management || da_report || "
        "da_edit || da_ins || da_view || da_permission from damdang where da_code = 'kim'");
    const QString waiting = QStringLiteral("UYYYYNNYNN");
    struct Case {
        const char* what;
        QString bossType, bossRights;  // deal acount estimate management report edit ins view
        std::function<void(TUserConfirm_f*)> choose;
        QPushButton* TUserConfirm_f::*button;
        QList<ui::Answer> answers;
        QString message;   // the last message
        QString kimAfter;  // empty: row deleted
    };
    const auto asWaiting = [](TUserConfirm_f*) {};
    const auto asAdministrator = [](TUserConfirm_f* f) { f->type_admin->click(); };
    const QString approved = QStringLiteral("선택한 사용자에 대한 사용 승인을 완료 하였습니다.");
    const QList<Case> cases = {
        {"administrator without the edit right approves",
         "A",
         "YYYYYNYY",
         asWaiting,
         &TUserConfirm_f::ac_confirmation,
         {},
         QStringLiteral("수정 권한이 없습니다."),
         waiting},
        {"administrator without the edit right refuses",
         "A",
         "YYYYYNYY",
         asWaiting,
         &TUserConfirm_f::ac_refusal,
         {ui::Answer::Yes},
         QStringLiteral("삭제 권한이 없습니다."),
         waiting},
        {"full administrator approves as administrator",
         "A",
         "YYYYYYYY",
         asAdministrator,
         &TUserConfirm_f::ac_confirmation,
         {},
         approved,
         QStringLiteral("AYYYYYYYYY")},
        {"administrator without deals and reports grants every right",
         "A",
         "NYYYNYYY",
         asAdministrator,
         &TUserConfirm_f::ac_confirmation,
         {},
         QStringLiteral("본인에게 없는 권한으로는 승인할 수 없습니다.\n\n없는 권한 : 거래장, "
                        "보고서출력"),
         waiting},
        {"administrator seeing his own deals only grants all deals",
         "A",
         "YYYYYYYN",
         [](TUserConfirm_f* f) { f->view_all->setChecked(true); },
         &TUserConfirm_f::ac_confirmation,
         {},
         QStringLiteral("본인에게 없는 권한으로는 승인할 수 없습니다.\n\n없는 권한 : 거래장보기 "
                        "모두"),
         waiting},
        {"administrator whose edit right went after his sign-in",
         "A",
         "YYYYYYYY",
         [this](TUserConfirm_f*) {
             exec({QStringLiteral("update damdang set da_edit = 'N' where da_code = 'boss'")});
         },
         &TUserConfirm_f::ac_confirmation,
         {},
         QStringLiteral("수정 권한이 없습니다."),
         waiting},
        {"administrator without deals grants what he holds",
         "A",
         "NYYYYYYY",
         [](TUserConfirm_f* f) {
             f->type_user->click();
             f->deal_n->setChecked(true);
         },
         &TUserConfirm_f::ac_confirmation,
         {},
         approved,
         QStringLiteral("UNYYYNNYNY")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec({QStringLiteral("delete from damdang")});
        addUser(QStringLiteral("boss"), QStringLiteral("pw"), c.bossType, QStringLiteral("Y"));
        const QString& r = c.bossRights;
        exec({QStringLiteral("update damdang set da_deal = '%1', da_acount = '%2', "
                             "da_estimate = '%3', da_management = '%4', da_report = '%5', "
                             "da_edit = '%6', da_ins = '%7', da_view = '%8' where da_code = 'boss'")
                  .arg(r[0])
                  .arg(r[1])
                  .arg(r[2])
                  .arg(r[3])
                  .arg(r[4])
                  .arg(r[5])
                  .arg(r[6])
                  .arg(r[7])});
        addUser(QStringLiteral("kim"), QStringLiteral("k"), QStringLiteral("U"),
                QStringLiteral("N"), QStringLiteral("N"));
        exec({QStringLiteral(
            "update damdang set da_edit = 'N', da_view = 'N' where da_code = 'kim'")});
        recorder.messages.clear();
        recorder.answers = c.answers;
        int opened = 0;
        recorder.onModal = [&](QDialog* d) {
            auto* f = qobject_cast<TUserConfirm_f*>(d);
            EXPECT_NE(f, nullptr);
            if (!f) return int(QDialog::Rejected);
            ++opened;
            f->selectRow(0);
            c.choose(f);
            (f->*c.button)->click();
            return f->result();
        };
        Tmain_f w;
        TLogin_f login(&w);
        signIn(login, QStringLiteral("boss"), QStringLiteral("pw"));
        EXPECT_TRUE(login.sessionStarted());
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(recorder.last(), c.message);
        EXPECT_EQ(scalar(kimRow), c.kimAfter);
    }
}

TEST_F(SignInTest, ApprovalWithoutSelectionWritesNothing) {
    addUser(QStringLiteral("kim"), QStringLiteral("k"), QStringLiteral("U"), QStringLiteral("N"));
    TUserConfirm_f f;
    f.ac_confirmation->click();
    f.ac_refusal->click();
    ASSERT_EQ(recorder.messages.size(), 2);
    EXPECT_EQ(recorder.messages[0].kind, ui::MessageKind::Error);
    EXPECT_EQ(recorder.messages[0].text, QStringLiteral("왼쪽 표에서 승인할 사용자를 선택하시오."));
    EXPECT_EQ(recorder.messages[1].text, QStringLiteral("왼쪽 표에서 거부할 사용자를 선택하시오."));
    EXPECT_EQ(scalar(QStringLiteral("select da_permission from damdang where da_code = 'kim'")),
              QStringLiteral("N"));
    // An administrator row that still waits shows as administrator with its own rights.
    exec({QStringLiteral(
        "update damdang set da_type = 'A', da_report = 'N' where da_code = 'kim'")});
    f.OpenPendingUsers();
    f.selectRow(0);
    EXPECT_TRUE(f.type_admin->isChecked());
    EXPECT_TRUE(f.report_n->isChecked());
}

// When the data file refuses the approval or the refusal, the administrator is told, the dialog
// stays open on the same user, and the row is as it was; a later try goes through.
TEST_F(SignInTest, FailedApprovalOrRefusalKeepsTheDialogAndTheRow) {
    addUser(QStringLiteral("kim"), QStringLiteral("k"), QStringLiteral("U"), QStringLiteral("N"),
            QStringLiteral("N"));
    signedInAsAdministrator();
    exec({QStringLiteral("create exception e_refused 'refused'"),
          QStringLiteral("create trigger damdang_refused for damdang before update or delete "
                         "as begin exception e_refused; end")});
    const QString kimRow = QStringLiteral(
        "select da_type || da_deal || da_report || da_edit || da_permission from damdang "
        "where da_code = 'kim'");
    TUserConfirm_f f;
    f.show();
    f.selectRow(0);
    struct Case {
        const char* what;
        QPushButton* button;
        QString message;
    };
    const Case cases[] = {
        {"approve", f.ac_confirmation, QStringLiteral("사용 승인을 저장하지 못했습니다.")},
        {"refuse", f.ac_refusal, QStringLiteral("사용 거부를 저장하지 못했습니다.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder.messages.clear();
        recorder.answers = {ui::Answer::Yes};  // the refusal's question
        f.type_admin->click();
        c.button->click();
        ASSERT_FALSE(recorder.messages.isEmpty());
        EXPECT_EQ(recorder.messages.last().kind, ui::MessageKind::Error);
        EXPECT_TRUE(recorder.last().startsWith(c.message)) << recorder.last().toStdString();
        EXPECT_TRUE(f.isVisible());
        EXPECT_NE(f.result(), int(QDialog::Accepted));
        EXPECT_EQ(scalar(kimRow), QStringLiteral("UYNYN"));
        EXPECT_EQ(
            f.no,
            scalar(QStringLiteral("select da_no from damdang where da_code = 'kim'")).toInt());
    }
    exec({QStringLiteral("alter trigger damdang_refused inactive")});
    recorder.messages.clear();
    f.ac_confirmation->click();
    EXPECT_EQ(recorder.last(), QStringLiteral("선택한 사용자에 대한 사용 승인을 완료 하였습니다."));
    EXPECT_EQ(f.result(), int(QDialog::Accepted));
    EXPECT_EQ(scalar(kimRow), QStringLiteral("AYYYY"));
}

// Another administrator settled the waiting user after this dialog listed him: 승인 and 거부
// act only on a row still waiting as listed. Nothing is written over his approval, a row he
// refused is not approved back, the administrator is told in Korean, and the list is read again.
TEST_F(SignInTest, AnApprovalOrRefusalOfAUserAnotherAdministratorSettledWritesNothing) {
    signedInAsAdministrator();
    const QString kimRow = QStringLiteral(
        "select coalesce(max(da_type || da_deal || da_report || da_edit || da_permission), "
        "'gone') from damdang where da_code = 'kim'");
    const struct {
        const char* what;
        const char* other;  // the other administrator's work
        QPushButton* TUserConfirm_f::*button;
        const char* said;
        const char* kimAfter;
    } cases[] = {
        {"approve an approved user",
         "update damdang set da_deal = 'N', da_permission = 'Y' where da_code = 'kim'",
         &TUserConfirm_f::ac_confirmation,
         "다른 사용자가 사용자 '이름kim'의 승인, 거래장을 바꾸었습니다.", "UNYYY"},
        {"refuse an approved user", "update damdang set da_permission = 'Y' where da_code = 'kim'",
         &TUserConfirm_f::ac_refusal, "다른 사용자가 사용자 '이름kim'의 승인을 바꾸었습니다.",
         "UYYYY"},
        {"approve a refused user", "delete from damdang where da_code = 'kim'",
         &TUserConfirm_f::ac_confirmation, "다른 사용자가 사용자 '이름kim'을(를) 삭제하였습니다.",
         "gone"},
        {"approve a user whose rights changed",
         "update damdang set da_report = 'N' where da_code = 'kim'",
         &TUserConfirm_f::ac_confirmation,
         "다른 사용자가 사용자 '이름kim'의 보고서출력을 바꾸었습니다.", "UYNYN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        exec({QStringLiteral("delete from damdang where da_code <> 'boss'")});
        addUser(QStringLiteral("kim"), QStringLiteral("k"), QStringLiteral("U"),
                QStringLiteral("N"));
        TUserConfirm_f f;
        f.show();
        f.selectRow(0);
        ASSERT_NE(f.no, 0);
        exec({QString::fromUtf8(c.other)});
        recorder.messages.clear();
        recorder.answers = {ui::Answer::Yes};  // the refusal's question
        f.type_admin->click();
        (f.*c.button)->click();
        EXPECT_EQ(recorder.last(),
                  QString::fromUtf8(c.said) +
                      QStringLiteral("\n처리하지 않았습니다. 목록을 다시 읽었습니다."));
        EXPECT_EQ(scalar(kimRow), QString::fromUtf8(c.kimAfter));
        EXPECT_NE(f.result(), int(QDialog::Accepted));
        // The list as the rows now wait: an approved or deleted user no longer, a changed one
        // as changed, and nothing chosen.
        EXPECT_EQ(f.daGrid1TV1->rowCount(), QByteArray(c.kimAfter).endsWith('N') ? 1 : 0);
        EXPECT_EQ(f.no, 0);
    }
}

// Two clicks on 승인 or 거부 before any event is handled: the user is approved or refused once,
// and the second click is dropped rather than told as another administrator's change.
TEST_F(SignInTest, ADoubleClickOnApproveOrRefuseActsOnce) {
    signedInAsAdministrator();
    const struct {
        const char* what;
        QPushButton* TUserConfirm_f::*button;
        QStringList said;
        const char* kimAfter;
    } cases[] = {
        {"approve",
         &TUserConfirm_f::ac_confirmation,
         {QStringLiteral("선택한 사용자에 대한 사용 승인을 완료 하였습니다.")},
         "UY"},
        {"refuse",
         &TUserConfirm_f::ac_refusal,
         {QStringLiteral("정말로 해당 사용자의 사용 요청을 거부 하시겠습니까?")},
         "gone"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        exec({QStringLiteral("delete from damdang where da_code <> 'boss'")});
        addUser(QStringLiteral("kim"), QStringLiteral("k"), QStringLiteral("U"),
                QStringLiteral("N"));
        TUserConfirm_f f;
        f.show();
        f.selectRow(0);
        ASSERT_NE(f.no, 0);
        recorder.messages.clear();
        QPushButton* b = f.*c.button;
        const QPointF at = QRectF(b->rect()).center();
        for (int i = 0; i < 2; ++i)
            for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                QCoreApplication::postEvent(
                    b,
                    new QMouseEvent(t, at, b->mapToGlobal(at), Qt::LeftButton,
                                    t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                    Qt::NoModifier));
        QCoreApplication::processEvents();
        QStringList said;
        for (const auto& m : recorder.messages) said << m.text;
        EXPECT_EQ(said, c.said);
        EXPECT_EQ(scalar("select coalesce(max(da_type || da_permission), 'gone') from damdang "
                         "where da_code = 'kim'"),
                  QString::fromUtf8(c.kimAfter));
        EXPECT_EQ(f.result(), int(QDialog::Accepted));
    }
}

// The row the grid highlights is the user 승인 approves, however it came to be highlighted: the
// current row the grid takes with the focus when the dialog opens, or an arrow key.
TEST_F(SignInTest, TheHighlightedWaitingUserIsTheOneApproved) {
    signedInAsAdministrator();
    const QString waiting = QStringLiteral(
        "select list(trim(da_code), ',') from (select da_code from damdang where da_permission = "
        "'N' order by da_code)");
    struct Case {
        const char* what;
        std::function<void(QTableWidget*)> move;
        const char* approved;  // the user approved
        const char* left;      // who still waits
    };
    const auto focusRow = [](QTableWidget* g) {
        // What the grid does as it takes the focus: the first row current, nothing chosen.
        g->selectionModel()->setCurrentIndex(g->model()->index(0, TUserConfirm_f::colCode),
                                             QItemSelectionModel::NoUpdate);
    };
    const QList<Case> cases = {
        {"focus on opening", focusRow, "kim", "lee"},
        {"arrow key down",
         [&](QTableWidget* g) {
             focusRow(g);
             QTest::keyClick(g, Qt::Key_Down);
         },
         "lee", "kim"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec({QStringLiteral("delete from damdang where da_code <> 'boss'")});
        for (const char* code : {"kim", "lee"})
            addUser(QLatin1String(code), QStringLiteral("k"), QStringLiteral("U"),
                    QStringLiteral("N"), QStringLiteral("N"));
        TUserConfirm_f f;
        f.show();
        c.move(f.daGrid1TV1);
        const QModelIndexList highlighted = f.daGrid1TV1->selectionModel()->selectedRows();
        ASSERT_EQ(highlighted.size(), 1);
        EXPECT_EQ(f.daGrid1TV1->item(highlighted[0].row(), TUserConfirm_f::colCode)->text(),
                  QLatin1String(c.approved));
        recorder.messages.clear();
        f.ac_confirmation->click();
        EXPECT_EQ(recorder.last(),
                  QStringLiteral("선택한 사용자에 대한 사용 승인을 완료 하였습니다."));
        EXPECT_EQ(scalar(waiting), QLatin1String(c.left));
    }
}

// A data file the operating system refuses to open is said to be that, with what to check (its
// owner and permissions), not the advice about viruses and the network; other failures keep it.
TEST_F(SignInTest, ConnectionDialogSaysWhenTheSystemRefusesTheDataFile) {
    struct Case {
        const char* what;
        QString detail;  // the engine's own words
        QString cause;   // what the sign-in said in Korean
        bool refused;
    };
    const QString missing = db::DbError::koreanSentence(db::DbError::Kind::MissingFile);
    const QList<Case> cases = {
        {"permission denied on this computer",
         QStringLiteral("I/O error during \"open\" operation for file \"/srv/d.idb\"\n"
                        "-Error while trying to open file\n-Permission denied"),
         missing, true},
        {"operation not permitted",
         QStringLiteral("I/O error during \"open\" operation for file \"/srv/d.idb\"\n"
                        "-Error while trying to open file\n-Operation not permitted"),
         missing, true},
        {"missing file",
         QStringLiteral("I/O error during \"open\" operation for file \"/srv/d.idb\"\n"
                        "-Error while trying to open file\n-No such file or directory"),
         missing, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tremote_f dlg(nullptr, c.detail, c.cause);
        const QString memo = dlg.Memo1->toPlainText();
        const bool saysRefused = memo.contains(
            QStringLiteral("운영체제가 데이터 파일에 대한 접근을 거부하여 데이터 파일을 열 수 "
                           "없습니다"));
        EXPECT_EQ(saysRefused, c.refused) << memo.toStdString();
        EXPECT_EQ(memo.contains(QStringLiteral("소유자와 권한을 확인하십시오")), c.refused);
        EXPECT_EQ(memo.contains(QStringLiteral("바이러스")), !c.refused);
        EXPECT_EQ(memo.contains(missing), !c.refused);
        // The engine's own words stay, for whoever gives support.
        EXPECT_TRUE(memo.contains(c.detail));
    }
}

// A location that cannot be reached: the failure dialog, nothing written, and "확인" does not let
// the user in; a retry after the location is mended signs in.
TEST_F(SignInTest, ConnectionFailureKeepsTheUserInTheDialog) {
    os::IniFile ini(userini::iniPath());
    ini.setValue(QStringLiteral("User"), QStringLiteral("Datalocation"),
                 home() + QStringLiteral("/data/none.idb"));
    ini.save();
    writeFile(QStringLiteral("data/notdb.idb"), QByteArray("this is not a database"));
    QStringList details;
    recorder.onModal = [&](QDialog* d) {
        if (auto* r = qobject_cast<Tremote_f*>(d)) details << r->Memo1->toPlainText();
        d->reject();
        return int(QDialog::Rejected);
    };
    Tmain_f w;
    TLogin_f login(&w);
    const struct {
        QString path;
        db::DbError::Kind kind;  // the cause told first, in Korean
    } cases[] = {
        {home() + QStringLiteral("/data/none.idb"), db::DbError::Kind::MissingFile},
        {home() + QStringLiteral("/data/notdb.idb"), db::DbError::Kind::NotADatabase},
        {QStringLiteral("127.0.0.1/1:") + home() + QStringLiteral("/data/x.idb"),
         db::DbError::Kind::ServerUnreachable},
    };
    for (const auto& [path, kind] : cases) {
        SCOPED_TRACE(path.toStdString());
        details.clear();
        ini.setValue(QStringLiteral("User"), QStringLiteral("Datalocation"), path);
        ini.save();
        signIn(login, QStringLiteral("boss"), QStringLiteral("pw"));
        ASSERT_EQ(details.size(), 1);
        EXPECT_TRUE(details[0].startsWith(QStringLiteral("[오류 내용]\n") +
                                          db::DbError::koreanSentence(kind) + u'\n'))
            << details[0].toStdString();
        EXPECT_TRUE(details[0].contains(QStringLiteral("[1인 사용자라면]")));
        EXPECT_FALSE(login.sessionStarted());
        EXPECT_FALSE(programend::endRequested());
        // 확인 tries the location again: the same failure, told again, and the location
        // panel stays for the next try.
        login.btn_enter->click();
        ASSERT_EQ(details.size(), 2);
        EXPECT_TRUE(details[1].startsWith(QStringLiteral("[오류 내용]\n") +
                                          db::DbError::koreanSentence(kind) + u'\n'))
            << details[1].toStdString();
        EXPECT_FALSE(login.sessionStarted());
        EXPECT_NE(login.result(), int(QDialog::Accepted));
        EXPECT_FALSE(login.pnl_database->isHidden());
        EXPECT_FALSE(programend::endRequested());
    }
    dm->connectMain(dataFile());
    EXPECT_EQ(count(QStringLiteral("select count(*) from damdang")), 0);
    ini.setValue(QStringLiteral("User"), QStringLiteral("Datalocation"),
                 QString::fromLatin1(userini::kDefaultDatalocation));
    ini.save();
    signIn(login, QStringLiteral("boss"), QStringLiteral("pw"));
    EXPECT_TRUE(login.sessionStarted());
    login.btn_enter->click();
    EXPECT_EQ(login.result(), int(QDialog::Accepted));
}

// A second program on this computer has the data file open (its engine holds the file's lock):
// the sign-in says in Korean that the file is open in another Quorvan here, and nothing else: no
// engine text, no checklist of a failed connection. Once that program is gone, it signs in.
TEST_F(SignInTest, AFileOpenInAnotherProgramHereIsToldSoAndNothingElse) {
    dm->disconnectAll();
    int failureDialogs = 0;
    recorder.onModal = [&](QDialog* d) {
        if (qobject_cast<Tremote_f*>(d)) ++failureDialogs;
        d->reject();
        return int(QDialog::Rejected);
    };
    Tmain_f w;
    TLogin_f login(&w);
    {
        db::DataFileLock otherProgram(dataFile());
        ASSERT_TRUE(otherProgram.held());
        recorder.messages.clear();
        signIn(login, QStringLiteral("boss"), QStringLiteral("pw"));
        EXPECT_EQ(failureDialogs, 0);
        ASSERT_EQ(recorder.messages.size(), 1);
        const auto& said = recorder.messages.first();
        EXPECT_EQ(said.kind, ui::MessageKind::Error);
        EXPECT_TRUE(said.text.contains(QStringLiteral("이 컴퓨터에서 실행 중인 다른 쿼르반")))
            << said.text.toStdString();
        static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
        EXPECT_FALSE(said.text.contains(latin)) << said.text.toStdString();
        EXPECT_TRUE(said.details.isEmpty()) << said.details.toStdString();
        EXPECT_FALSE(login.sessionStarted());
        EXPECT_FALSE(programend::endRequested());
    }
    recorder.messages.clear();
    signIn(login, QStringLiteral("boss"), QStringLiteral("pw"));
    EXPECT_TRUE(login.sessionStarted());
    EXPECT_EQ(failureDialogs, 0);
}

// The data could not be reached at the sign-in (a server not started yet); once it can, the
// location panel's 확인 signs in on the same location without the identifier typed again.
TEST_F(SignInTest, TheLocationPanelsConfirmTriesTheDataAgain) {
    dm->disconnectAll();
    const QString away = dataFile() + QStringLiteral(".away");
    ASSERT_TRUE(QFile::rename(dataFile(), away));
    int failures = 0;
    recorder.onModal = [&](QDialog* d) {
        if (qobject_cast<Tremote_f*>(d)) ++failures;
        d->reject();
        return int(QDialog::Rejected);
    };
    Tmain_f w;
    TLogin_f login(&w);
    signIn(login, QStringLiteral("boss"), QStringLiteral("pw"));
    ASSERT_EQ(failures, 1);
    EXPECT_FALSE(login.sessionStarted());
    login.btn_enter->click();
    EXPECT_EQ(failures, 2);
    EXPECT_FALSE(login.sessionStarted());

    ASSERT_TRUE(QFile::rename(away, dataFile()));
    recorder.answers = {ui::Answer::No, ui::Answer::No};  // the first-run questions
    login.btn_enter->click();
    EXPECT_EQ(failures, 2);
    EXPECT_TRUE(login.sessionStarted());
    EXPECT_EQ(login.result(), int(QDialog::Accepted));
    EXPECT_EQ(count(QStringLiteral("select count(*) from log where log_gubun = 'Login'")), 1);
}

// The first administrator is asked for the business profile after the sign-in; the name saved in
// the settings editor shows in the main window at once, not from the next start.
TEST_F(SignInTest, BusinessNameOfTheFirstRunPromptShowsAtOnce) {
    Tmain_f w;
    TLogin_f login(&w);
    signIn(login, QStringLiteral("boss"), QStringLiteral("pw"));
    ASSERT_TRUE(login.sessionStarted());
    EXPECT_EQ(w.lab_company->text(), QStringLiteral("사업장 : "));
    int editors = 0;
    recorder.onModal = [&](QDialog* d) {
        auto* form = qobject_cast<TSetting_f*>(d);
        EXPECT_NE(form, nullptr);
        if (form && editors++ == 0) {
            form->show();
            form->findChild<QLineEdit*>(QStringLiteral("edt_name"))
                ->setText(QStringLiteral("큰나무상사"));
            form->ac_sav->trigger();
            EXPECT_EQ(w.lab_company->text(), QStringLiteral("사업장 : 큰나무상사"));
        }
        d->reject();
        return int(QDialog::Rejected);
    };
    recorder.answers = {ui::Answer::Yes, ui::Answer::Ok, ui::Answer::No};  // 작성, 저장 완료, EDI
    login.btn_enter->click();
    EXPECT_EQ(editors, 1);
    EXPECT_EQ(recorder.messages.at(1).text, QStringLiteral("저장 완료 하였습니다."));
    EXPECT_EQ(w.lab_company->text(), QStringLiteral("사업장 : 큰나무상사"));
}

// "확인" remembers the identifier when asked; the next show offers it.
TEST_F(SignInTest, RemembersIdentifier) {
    {
        Tmain_f w;
        TLogin_f login(&w);
        login.cb_user->setChecked(true);
        signIn(login, QStringLiteral("boss"), QStringLiteral("pw"));
        recorder.answers = {ui::Answer::No};
        login.btn_enter->click();
    }
    os::IniFile ini(userini::iniPath());
    EXPECT_EQ(ini.value(QStringLiteral("Setting"), QStringLiteral("NameCheck")),
              QStringLiteral("Y"));
    EXPECT_EQ(ini.value(QStringLiteral("Setting"), QStringLiteral("Name")), QStringLiteral("boss"));
    Tmain_f w;
    TLogin_f again(&w);
    EXPECT_EQ(again.edt_user->text(), QStringLiteral("boss"));
    EXPECT_TRUE(again.cb_user->isChecked());
}

}  // namespace

// The update server can take seconds to answer; the sign-in dialog is on the screen before it
// is asked, and it is asked once however often the dialog is shown.
TEST_F(SignInTest, UpdateCheckWaitsUntilTheDialogIsShown) {
    os::IniFile ini(userini::iniPath());
    ini.setValue(QStringLiteral("Ftp_Server"), QStringLiteral("Ip"), QStringLiteral("127.0.0.1/1"));
    ini.save();
    Tmain_f w;
    dm->UD_Database1->databaseName.clear();
    TLogin_f login(&w);
    QCoreApplication::processEvents();
    EXPECT_TRUE(dm->UD_Database1->databaseName.isEmpty()) << "asked before the dialog showed";
    login.show();
    // Asked once the dialog is up; on a busy machine that may take a while.
    for (QDeadlineTimer patience(60000);
         dm->UD_Database1->databaseName.isEmpty() && !patience.hasExpired();) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    EXPECT_TRUE(dm->UD_Database1->databaseName.startsWith(QStringLiteral("127.0.0.1/1")));
    EXPECT_TRUE(recorder.messages.isEmpty()) << "an unreachable update server is silent";
    login.hide();
    dm->UD_Database1->databaseName.clear();
    login.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(dm->UD_Database1->databaseName.isEmpty());
}

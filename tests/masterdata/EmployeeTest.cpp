/*
 * Drives the employee form, its delete and merge dialogs, the store beneath them and the sign-in
 * against a test database, and checks the messages shown as well as the rows left behind.
 * Employees and the trade rows naming them are put in by SQL; the tests then call the forms'
 * actions, while recorder collects messages and answers the dialogs. Editing, deleting and
 * retiring work on the employee shown in the panel, so show() comes before them. Rights are read
 * from the global program state, which is put back after each test.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "common/data/dbmdl.h"
#include "common/program/ProgramEnd.h"
#include "common/program/ProgramState.h"
#include "common/program/UserIni.h"
#include "masterdata/Employee.h"
#include "masterdata/EmployeeDeleteMSG.h"
#include "masterdata/EmployeeMerge.h"
#include "masterdata/EmployeeStore.h"
#include "platform/os/PasswordHash.h"
#include "platform/ui/GridView.h"
#include "shell/signin/Login.h"
#include "shell/signin/NewPassword.h"
#include "support/TestData.h"

namespace {

using masterentry::Mode;

// Employees are handled by da_no throughout. Trade rows hold that number together with their own
// copy of code and name, while customers hold the number alone, so a delete or a merge has to be
// checked on both kinds.
class EmployeeTest : public testsupport::DataTest {
  protected:
    void TearDown() override {
        // The tests withdraw rights in the global state; without this reset a later test would be
        // refused for a reason it did not set up.
        TProgramState& st = programState();
        st.permission_edit = st.permission_ins = st.permission_report = QStringLiteral("Y");
        st.frm.clear();
        DataTest::TearDown();
    }
    // A damdang row; every right "Y" unless rights says which are "N".
    int employee(const QString& code, const QString& name, const QString& belong = "P",
                 const QString& type = "A", const QString& inout = "I",
                 const QString& rights = "YYYYYYYY") {
        // The first arg call fills %1 to %5 in one go, each later one the lowest marker left.
        // rights must have eight characters in the order of the columns from da_deal to da_view;
        // "YYYYNNYN" takes away report, edit and view. The texts go into the statement as they
        // are, so a quote in a name has to be passed doubled.
        exec({QStringLiteral("insert into damdang (da_code, da_name, da_belong, da_type, da_inout, "
                             "da_deal, da_acount, da_estimate, da_management, da_report, da_edit, "
                             "da_ins, da_view, da_permission, da_bimil) values ('%1', '%2', '%3', "
                             "'%4', '%5', '%6', '%7', '%8', '%9', '%10', '%11', '%12', '%13', 'Y', "
                             "'pw')")
                  .arg(code, name, belong, type, inout)
                  .arg(rights[0])
                  .arg(rights[1])
                  .arg(rights[2])
                  .arg(rights[3])
                  .arg(rights[4])
                  .arg(rights[5])
                  .arg(rights[6])
                  .arg(rights[7])});
        // The new row is found as the highest number, which holds as long as da_no grows with each
        // insert.
        return scalar(QStringLiteral("select max(da_no) from damdang")).toInt();
    }
    // Joins the chosen columns with "|", so one comparison covers a whole row, as in "U|N|N|N|Y".
    QString row(int no, const QString& columns) {
        return testsupport::firstRow(
                   dm->Sale_Database1,
                   QStringLiteral("select %1 from damdang where da_no = %2").arg(columns).arg(no))
            .join(u'|');
    }
    // where is a bare SQL condition; "1 = 1" counts the whole table.
    int count(const QString& where) {
        return scalar(QStringLiteral("select count(*) from damdang where ") + where).toInt();
    }
    // Shows the employee of da_no in the form's panel.
    void show(TEmployee_f& f, int no) {
        // The record is looked up in the list as it is filtered now, and -1 means not listed. A
        // retired employee therefore needs rdo_inout or rdo_out first. A failed ASSERT ends only
        // this helper, not the calling test.
        const int rec = f.recordOfNo(no);
        ASSERT_GE(rec, 0);
        f.daGrid1CellClick(rec);
    }
    // Every row of the five trade tables and the customers, per employee number, as text.
    QString pointers() {
        // A snapshot to compare before and after an action. Each trade table gives
        // number:code:name entries in the order of the number, such as "0:a:가,3:c:다", and the
        // tables and the customers are joined by "/".
        QStringList out;
        const char* const tables[][4] = {
            {"maechul_sum", "cs_da_no", "cs_dacode", "cs_daname"},
            {"maechul", "ch_da_no", "ch_dacode", "ch_daname"},
            {"sugum", "su_da_no", "su_dacode", "su_daname"},
            {"estimate", "es_da_no", "es_dacode", "es_damdang"},
            {"balju", "ba_da_no", "ba_dacode", "ba_damdang"},
        };
        // coalesce is needed because joining a null gives null, and list() skips nulls: a row
        // without a code or name would vanish from the snapshot.
        for (auto& t : tables)
            out << testsupport::firstRow(
                       dm->Sale_Database1,
                       QStringLiteral("select list(%2 || ':' || coalesce(%3, '') || ':' || "
                                      "coalesce(%4, ''), ',') from (select * from %1 order by %2)")
                           .arg(QString::fromLatin1(t[0]), QString::fromLatin1(t[1]),
                                QString::fromLatin1(t[2]), QString::fromLatin1(t[3])))
                       .join(QString());
        // Ordered by the customer's own number, so each place in the list stays with the same
        // customer when his employee changes.
        out << scalar(QStringLiteral(
            "select list(cu_da_no, ',') from (select cu_da_no from customer order by cu_no)"));
        return out.join(u'/');
    }
    // One row naming the employee in each trade table and a customer of his.
    void trade(int no, const QString& code, const QString& name) {
        // code and name are those of the trade rows and may differ from the employee's own. The
        // number also goes into the customer's code, which keeps the codes apart when several
        // employees get trade rows.
        const QString n = QString::number(no);
        exec({QStringLiteral("insert into maechul_sum (cs_da_no, cs_dacode, cs_daname) values (%1, "
                             "'%2', '%3')")
                  .arg(n, code, name),
              QStringLiteral(
                  "insert into maechul (ch_da_no, ch_dacode, ch_daname) values (%1, '%2', '%3')")
                  .arg(n, code, name),
              QStringLiteral(
                  "insert into sugum (su_da_no, su_dacode, su_daname) values (%1, '%2', '%3')")
                  .arg(n, code, name),
              QStringLiteral(
                  "insert into estimate (es_da_no, es_dacode, es_damdang) values (%1, '%2', '%3')")
                  .arg(n, code, name),
              QStringLiteral(
                  "insert into balju (ba_da_no, ba_dacode, ba_damdang) values (%1, '%2', '%3')")
                  .arg(n, code, name),
              QStringLiteral("insert into customer (cu_code, cu_name, cu_gubun, cu_class, cu_won, "
                             "cu_nowwon, cu_inout, cu_da_no) values ('C%1', 'c', 'O', 'A', 0, 0, "
                             "'I', %1)")
                  .arg(n)});
    }
};

TEST_F(EmployeeTest, ANewEmployeeIsARecordOnlyEmployeeWithEveryRight) {
    TEmployee_f f;
    f.show();
    f.ac_newExecute();
    EXPECT_EQ(f.edt_code->text(), "000001");  // empty table: width 6
    EXPECT_FALSE(f.pnl_belong->isVisible());
    f.edt_name->setText(QStringLiteral("김철수"));
    f.edt_tel->setText("02-123-4567");
    f.edt_hand->setText("010-1111-2222");
    f.edt_email->setText("kim@example.com");
    f.ac_savExecute();
    // A refused save would have left a message; the text is printed because it tells the cause.
    ASSERT_TRUE(recorder.messages.isEmpty()) << recorder.last().toStdString();
    const int no = scalar("select max(da_no) from damdang").toInt();
    // Only name and contact data were typed; the rest is what the form fills in: in service, type
    // A, all eight rights, belonging "P" and no permission to sign in.
    EXPECT_EQ(row(no,
                  "da_code, da_name, da_tel, da_hand, da_email, da_inout, da_type, "
                  "da_deal, da_acount, da_estimate, da_management, da_report, da_edit, "
                  "da_ins, da_view, da_belong, da_permission"),
              "000001|김철수|02-123-4567|010-1111-2222|kim@example.com|I|A|Y|Y|Y|Y|Y|Y|Y|Y|"
              "P|N");
    // The first password only as its digest.
    const QString stored = row(no, "da_bimil");
    EXPECT_TRUE(os::isPasswordHash(stored)) << stored.toStdString();
    EXPECT_TRUE(os::passwordMatches(QStringLiteral("7391"), stored));
    // Nothing of the employee list shows it, not even a column the chooser could bring back.
    const ui::GridData& g = f.daGrid1->data();
    // Searches the column names without regard to case, so hidden columns are covered as well; the
    // loop after it looks for the digest itself among the cell texts.
    for (int c = 0; c < g.columnCount(); ++c)
        EXPECT_FALSE(g.column(c).name.contains(QStringLiteral("bimil"), Qt::CaseInsensitive))
            << g.column(c).name.toStdString();
    for (int r = 0; r < g.recordCount(); ++r)
        for (int c = 0; c < g.columnCount(); ++c) EXPECT_NE(g.displayText(r, c), stored);
    EXPECT_EQ(f.no, no);
    const int rec = f.recordOfNo(no);
    ASSERT_GE(rec, 0);
    // The type cell is blank for a record-only employee, although his row holds "A" in da_type.
    EXPECT_EQ(f.daGrid1->data().text(rec, f.colType), QString());
    EXPECT_EQ(f.daGrid1->currentRecord(), rec);
    EXPECT_EQ(f.mode(), Mode::Selected);

    // The next proposal continues from the focused new row.
    f.ac_newExecute();
    EXPECT_EQ(f.edt_code->text(), "000002");
}

// The first password of a new employee is known to everybody: it lets nobody into a session.
// Whoever signs in with it chooses a password of his own first (not empty, twice the same, not the
// first one again); leaving that choice leaves him outside, and afterwards only his own opens.
TEST_F(EmployeeTest, ANewEmployeeChoosesHisOwnPasswordBeforeHisFirstSession) {
    // The sign-in sets the session's user and rights: the next test starts from the same state.
    struct Restore {
        // Holds a copy of the whole program state and writes it back on destruction, so also when
        // an ASSERT leaves the test early. TearDown alone resets just three rights and frm.
        TProgramState state;
        ~Restore() { programState() = state; }
    } restore{programState()};
    userini::writeDefaults(userini::iniPath(), QStringLiteral("7.0"));
    {
        TEmployee_f f;
        f.show();
        f.ac_newExecute();
        f.edt_name->setText(QStringLiteral("김철수"));
        f.ac_savExecute();
        ASSERT_TRUE(recorder.messages.isEmpty()) << recorder.last().toStdString();
    }
    const int no = scalar("select max(da_no) from damdang").toInt();
    // The form makes a record-only employee; he signs in once the administrator approves him.
    exec({QStringLiteral("update damdang set da_belong = 'H', da_permission = 'Y' where da_no = %1")
              .arg(no)});
    // The digest of the first password, kept to show that a refused choice does not touch the
    // stored one.
    const QString first = row(no, "da_bimil");
    const QString kNew = QStringLiteral("새비번-77");

    struct Attempt {
        const char* what;
        // The password for the sign-in dialog itself; the pairs in entries belong to the dialog
        // that follows it.
        QString typed;
        // Each pair typed into the dialog in turn, then the button pressed; empty: no dialog
        // expected. The last pair of a list that ends the dialog is a good one.
        QList<std::pair<QString, QString>> entries;
        bool cancel;       // "취소" after the entries
        QStringList told;  // the messages, in order
        bool dialog;       // the choice was asked for
        bool started;
        // Counted over all attempts, not per attempt: 0 after the cancelled one, 1 after the first
        // session, still 1 after the refused password, then 2.
        int logins;  // "Login" rows so far
    };
    const QString notSet =
        QStringLiteral("새 비밀번호를 정해야 로그인 할 수 있습니다.\n다시 로그인 하십시오.");
    const QString wrong =
        QStringLiteral("비밀번호가 맞지 않습니다.\n비밀번호를 확인한 뒤 다시 로그인 하십시오.");
    // The order matters, as each attempt starts from the password the one before it left. The
    // second sets the new password, which is why the third is refused and the fourth gets in
    // without being asked again.
    const Attempt attempts[] = {
        {"the first password, the choice cancelled",
         QStringLiteral("7391"),
         {},
         true,
         {notSet},
         true,
         false,
         0},
        {"the first password, bad choices then a good one",
         QStringLiteral("7391"),
         {{QString(), QString()},
          {QStringLiteral("7391"), QStringLiteral("7391")},
          {kNew, kNew + u'x'},
          {kNew, kNew}},
         false,
         {QStringLiteral("새 비밀번호를 입력하십시오."),
          QStringLiteral("처음 받은 비밀번호는 쓸 수 없습니다.\n다른 비밀번호를 입력하십시오."),
          QStringLiteral("비밀번호 확인이 새 비밀번호와 다릅니다.\n비밀번호 확인을 다시 "
                         "입력하십시오.")},
         true,
         true,
         1},
        {"the first password no more", QStringLiteral("7391"), {}, false, {wrong}, false, false, 1},
        {"his own", kNew, {}, false, {}, false, true, 2},
    };
    for (const Attempt& a : attempts) {
        SCOPED_TRACE(a.what);
        programend::reset();
        recorder.messages.clear();
        // Assigned anew for each attempt, so answers left over from the one before cannot slip
        // into this sign-in.
        recorder.answers = {ui::Answer::No, ui::Answer::No};  // the first-run prompts
        int dialogs = 0;
        recorder.onModal = [&](QDialog* d) {
            auto* choose = qobject_cast<TNewPassword_f*>(d);
            // EXPECT with an explicit return, since the lambda gives back an int; any other dialog
            // is reported by its class name and rejected.
            EXPECT_NE(choose, nullptr) << d->metaObject()->className();
            if (!choose) return int(QDialog::Rejected);
            ++dialogs;
            // The checks stand before the typing, so each round judges the entry before it. What
            // the last entry did is seen in the result returned after the loop.
            for (const auto& [pw, again] : a.entries) {
                // Refused choices keep the dialog and the stored password.
                EXPECT_NE(choose->result(), int(QDialog::Accepted));
                EXPECT_EQ(row(no, "da_bimil"), first);
                choose->edt_new->setText(pw);
                choose->edt_again->setText(again);
                choose->btn_ok->click();
            }
            if (a.cancel) choose->btn_cancel->click();
            return choose->result();
        };
        TLogin_f login(nullptr);
        login.edt_user->setText(QStringLiteral("000001"));
        login.edt_key->setText(a.typed);
        login.btn_ok->click();
        // Counts the password dialogs: one while the first password is still the stored one, none
        // for a wrong password or his own.
        EXPECT_EQ(dialogs, a.dialog ? 1 : 0);
        EXPECT_EQ(login.sessionStarted(), a.started);
        QStringList told;
        for (const auto& m : recorder.messages) told << m.text;
        EXPECT_EQ(told, a.told);
        // The main window comes only after a dialog that closed signed in.
        login.btn_enter->click();
        // The enter button is pressed after every attempt, so a refused or cancelled sign-in also
        // has to withstand it.
        EXPECT_EQ(login.result() == QDialog::Accepted, a.started);
        dm->connectMain(dataFile());
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from log where log_gubun = 'Login' and "
                                        "log_da_code = '000001'"))
                      .toInt(),
                  a.logins);
    }
    const QString stored = row(no, "da_bimil");
    EXPECT_TRUE(os::isPasswordHash(stored));
    EXPECT_TRUE(os::passwordMatches(kNew, stored));
    EXPECT_FALSE(os::passwordMatches(QStringLiteral("7391"), stored));
}

TEST_F(EmployeeTest, SaveCases) {
    const int admin = employee("admin", "관리자", "H", "A");
    const int rec = employee("R01", "기록", "P", "A", "I", "NNYYYYYN");
    // An older file may hold duplicates, and then has no unique key on the code.
    exec({"drop index DAMDANG_CODE_KEY"});
    employee("DUP", "하나");
    const int dup2 = employee("DUP", "둘");
    // A later case types this code with one more syllable, 22 bytes. Cut to 20 bytes it becomes
    // exactly this one, so the duplicate check has to look at the cut code.
    employee(QStringLiteral("가나다라마바사아자차"), "열 글자");  // 20 bytes
    struct Case {
        const char* what;
        int no;  // 0: a new row
        QString code, name;
        // Clicks the rights-user type after the edit has begun, which would take the administrator
        // type away from the employee.
        bool asRightsUser;
        QString message;  // empty: saved
        // Compared only when no is set. For a refused case it is the row as it was before.
        QString stored;   // code|name|type|rights after
    };
    const QString dupMsg =
        QStringLiteral("코드 중복입니다.\n코드를 확인하시고 새로운 코드로 등록하십시오.");
    const QString lastMsg = QStringLiteral(
        "선택한 사원은 최고관리자 권한을 가진 유일한 사용자로 권한을 수정할 수 없습니다.");
    // The cases run in order on the same rows: "기록2", saved by the first one, is what the later
    // refusals for R01 must leave. Changing the fifth right of the last administrator is allowed,
    // as he stays an administrator; only the change of type is refused.
    const Case cases[] = {
        {"a record-only row keeps its rights", rec, "R01", "기록2", false, "",
         "R01|기록2|A|NNYYYYYN"},
        {"same code twice in the table: no check without a change", dup2, "DUP", "둘2", false, "",
         "DUP|둘2|A|YYYYYYYY"},
        {"changed to a code in use", rec, "DUP", "기록3", false, dupMsg, "R01|기록2|A|NNYYYYYN"},
        {"a new row with a code in use", 0, "admin", "새", false, dupMsg, ""},
        {"a new code that is in use once cut to its width", 0,
         QStringLiteral("가나다라마바사아자차카"), "새", false, dupMsg, ""},
        {"the last administrator as a rights user", admin, "admin", "관리자", true, lastMsg,
         "admin|관리자|A|YYYYYYYY"},
        {"the last administrator with changed rights", admin, "admin", "관리자", false, "",
         "admin|관리자|A|YYYYNYYY"},
        {"empty name", rec, "R01", "", false,
         QStringLiteral("입력해야 할 곳이 모두 입력되지 않았습니다.\n [*] 가 있는 곳은 모두 "
                        "입력하여야 합니다."),
         "R01|기록2|A|NNYYYYYN"},
    };
    // The eight rights are glued together in the order employee() takes them, so an expected value
    // reads like its rights argument.
    const QString rights = QStringLiteral(
        "da_code || '|' || da_name || '|' || da_type || '|' || da_deal || da_acount || "
        "da_estimate || da_management || da_report || da_edit || da_ins || da_view");
    TEmployee_f f;
    f.show();
    f.rdo_inout->click();
    for (const Case& c : cases) {
        recorder.messages.clear();
        const int before = count("1 = 1");
        if (c.no) {
            show(f, c.no);
            f.ac_edtExecute();
            if (c.asRightsUser) f.type_user->click();
            // The step is picked by the wording of the label; if that text is changed, the case no
            // longer changes a right.
            if (QString(c.what).contains("changed rights")) f.report_n->setChecked(true);
        } else {
            f.ac_newExecute();
        }
        f.edt_code->setText(c.code);
        f.edt_name->setText(c.name);
        f.ac_savExecute();
        EXPECT_EQ(recorder.last(), c.message) << c.what;
        if (c.no) EXPECT_EQ(row(c.no, rights), c.stored) << c.what;
        // A refusal adds no row and leaves the form in its entry with the typed name. The cancel
        // ends that entry, so the next case starts from a settled form.
        if (!c.message.isEmpty()) {
            EXPECT_EQ(count("1 = 1"), before) << c.what;
            EXPECT_NE(f.mode(), Mode::Idle) << c.what;
            EXPECT_EQ(f.edt_name->text(), c.name) << c.what;  // typed values kept
            f.ac_cncExecute();
        }
    }
}

TEST_F(EmployeeTest, TheLastAdministratorRuleCountsUserAccountsOfTypeAIncludingRetired) {
    // lastAdministrator() gives the number of the only administrator, or 0 when there is more than
    // one. An administrator has both belonging "H" and type "A"; p and u each lack one of the two.
    masterdata::EmployeeStore store(dm);
    const int a = employee("a", "가", "H", "A");
    employee("p", "나", "P", "A");  // record-only rows never count
    employee("u", "다", "H", "U");
    EXPECT_EQ(store.lastAdministrator(), a);
    const int b = employee("b", "라", "H", "A", "O");  // retired, counts
    EXPECT_EQ(store.lastAdministrator(), 0);
    // Deleted by SQL, past the store, so the answer has to come from the table each time and not
    // from a remembered value.
    exec({QStringLiteral("delete from damdang where da_no = %1").arg(b)});
    EXPECT_EQ(store.lastAdministrator(), a);

    // Two administrators: either may become a rights user.
    const int c = employee("c", "마", "H", "A");
    TEmployee_f f;
    f.show();
    show(f, c);
    EXPECT_TRUE(f.pnl_belong->isVisibleTo(&f));
    f.ac_edtExecute();
    f.type_user->click();
    // The preset of the rights-user radio.
    EXPECT_TRUE(f.ins_y->isChecked() && f.deal_y->isChecked() && f.report_n->isChecked() &&
                f.edit_n->isChecked() && f.view_one->isChecked());
    f.ac_savExecute();
    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.last().toStdString();
    // The preset has reached the row along with the type: report, edit and view are "N", insert
    // stays "Y".
    EXPECT_EQ(row(c, "da_type, da_report, da_edit, da_view, da_ins"), "U|N|N|N|Y");

    // Now a is the last one: neither deleted nor merged away.
    show(f, a);
    f.ac_delExecute();
    EXPECT_EQ(recorder.last(),
              "선택한 사원은 최고관리자 권한을 가진 유일한 사용자로 삭제할 수 없습니다.");
    EXPECT_EQ(count(QStringLiteral("da_no = %1").arg(a)), 1);
    TEmployeeMerge_f m;
    // The numbers are set directly, without the dialog's selection, so it is the merge itself that
    // has to refuse.
    m.NoDelete = a;
    m.NoRemain = c;
    m.ac_rightExecute();
    EXPECT_EQ(recorder.last(),
              "선택한 사원은 최고관리자 권한을 가진 유일한 사용자로 삭제할 수 없습니다.");
    EXPECT_EQ(count(QStringLiteral("da_no = %1").arg(a)), 1);
    // A record-only employee merged into him is fine.
    const int p2 = employee("p2", "바");
    // The rule guards only the employee who disappears; the last administrator may be the one who
    // remains.
    m.NoDelete = p2;
    m.NoRemain = a;
    m.ac_rightExecute();
    EXPECT_EQ(recorder.last(), "사원 병합을 완료 하였습니다.");
    EXPECT_EQ(count(QStringLiteral("da_no = %1").arg(p2)), 0);
}

TEST_F(EmployeeTest, ARetiredAdministratorCountsInSaveDeleteAndMerge) {
    const int a = employee("a", "가", "H", "A");
    const int b = employee("b", "나", "H", "A", "O");
    TEmployee_f f;
    f.show();
    // Lists those in service and the retired together; without it show() would not find the
    // retired b.
    f.rdo_inout->click();
    show(f, a);
    f.ac_edtExecute();
    f.type_user->click();
    f.ac_savExecute();  // b, retired, is an administrator too
    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.last().toStdString();
    EXPECT_EQ(row(a, "da_type"), "U");

    // Now the retired b is the last one.
    const QString refused =
        QStringLiteral("선택한 사원은 최고관리자 권한을 가진 유일한 사용자로 삭제할 수 없습니다.");
    // a is a rights user by now, so b is the only administrator left, and being retired does not
    // open the way to deleting or merging him.
    show(f, b);
    f.ac_delExecute();
    EXPECT_EQ(recorder.last(), refused);
    TEmployeeMerge_f m;
    m.NoDelete = b;
    m.NoRemain = a;
    m.ac_rightExecute();
    EXPECT_EQ(recorder.last(), refused);
    EXPECT_EQ(count("1 = 1"), 2);
}

TEST_F(EmployeeTest, DeleteWithoutRowsAsksOnceAndFreesHisCustomers) {
    const int keep = employee("k", "남음");
    // A customer is all that refers to him. That alone does not bring up the choice between
    // merging and deleting, only the plain question.
    const int gone = employee("g", "감");
    exec({QStringLiteral("insert into customer (cu_code, cu_name, cu_gubun, cu_class, cu_won, "
                         "cu_nowwon, cu_inout, cu_da_no) values ('C1', 'c', 'O', 'A', 0, 0, 'I', "
                         "%1)")
              .arg(gone)});
    TEmployee_f f;
    f.show();
    show(f, gone);
    f.ac_delExecute();
    // No answer was queued and the delete still goes through, so the recorder agrees by default.
    // The question being the last message also shows that nothing was reported after it.
    EXPECT_EQ(recorder.last(), "'감' 사원을 삭제하시겠습니까?");
    EXPECT_EQ(count(QStringLiteral("da_no = %1").arg(gone)), 0);
    // The customer stays and only loses his employee: 0 stands for nobody.
    EXPECT_EQ(scalar("select cu_da_no from customer"), "0");
    EXPECT_EQ(f.recordOfNo(gone), -1);
    EXPECT_GE(f.recordOfNo(keep), 0);
    EXPECT_EQ(f.mode(), Mode::Idle);
}

TEST_F(EmployeeTest, RowsInAnyTradeTableOfferMergeOrDeleteAlone) {
    const int keep = employee("k", "남음");
    const int gone = employee("g", "감");
    // Only an order names him: the plain delete must not leave it pointing at nobody's number.
    exec({QStringLiteral("insert into balju (ba_da_no, ba_dacode, ba_damdang) values (%1, 'g', "
                         "'감')")
              .arg(gone)});
    trade(keep, "k", "남음");
    TEmployee_f f;
    f.show();
    show(f, gone);
    bool asked = false;
    // Plays the user who chooses to delete the person alone. Other dialogs get 0, and asked shows
    // that the choice really came up.
    recorder.onModal = [&](QDialog* d) {
        auto* msg = qobject_cast<TEmployeeDeleteMSG_f*>(d);
        if (!msg) return 0;
        asked = true;
        EXPECT_EQ(msg->no, gone);
        msg->ac_personExecute();
        return 1;
    };
    f.ac_delExecute();
    EXPECT_TRUE(asked);
    EXPECT_EQ(count(QStringLiteral("da_no = %1").arg(gone)), 0);
    // The number is set to 0 while the code stays in the order, so the two read "0g". The row from
    // trade() has code "k" and is left out by the condition.
    EXPECT_EQ(scalar(QStringLiteral("select ba_da_no || ba_dacode from balju where ba_dacode = "
                                    "'g'")),
              "0g");
    EXPECT_EQ(f.recordOfNo(gone), -1);
}

TEST_F(EmployeeTest, DeleteAloneAndMergeReachAllFiveTablesAndTheCustomers) {
    const int a = employee("a", "가");
    const int b = employee("b", "나");
    const int c = employee("c", "다");
    trade(a, "a", "가");
    // The trade rows of b hold an older code and name than his employee row, so it can be seen
    // whether an action keeps, copies or replaces them.
    trade(b, "oldb", "옛나");
    trade(c, "c", "다");
    const masterdata::EmployeeStore store(dm);

    dm->write([&] { store.deleteAlone(a); });
    // Despite its name, an holds the number of b; the rows of a stand at 0 by this time.
    const QString an = QString::number(b), cn = QString::number(c);
    // Deleting a alone sets his number to 0 in all five tables and at the customer, but his code
    // and name stay readable in the trade rows. The rows of b and c are untouched.
    EXPECT_EQ(pointers(), QStringLiteral("0:a:가,%1:oldb:옛나,%2:c:다/0:a:가,%1:oldb:옛나,%2:c:다/"
                                         "0:a:가,%1:oldb:옛나,%2:c:다/0:a:가,%1:oldb:옛나,%2:c:다/"
                                         "0:a:가,%1:oldb:옛나,%2:c:다/0,%1,%2")
                              .arg(an, cn));

    // The merge moves b's rows to c with c's code and name as stored.
    TEmployeeMerge_f m;
    m.NoDelete = b;
    m.NoRemain = c;
    m.edt_rcode->setText("typed");  // what the boxes say does not matter
    m.edt_rname->setText("아무개");
    m.ac_rightExecute();
    EXPECT_EQ(recorder.last(), "사원 병합을 완료 하였습니다.");
    // The rows of b now carry number, code and name of c, and "옛나" is gone. The rows at 0 belong
    // to nobody and are not drawn into the merge.
    const QString five = QStringLiteral("0:a:가,%1:c:다,%1:c:다").arg(cn);
    EXPECT_EQ(
        pointers(),
        QStringList({five, five, five, five, five, QStringLiteral("0,%1,%1").arg(cn)}).join(u'/'));
    EXPECT_EQ(count(QStringLiteral("da_no = %1").arg(b)), 0);
    // A finished merge clears the selection, so pressing the button again ends in the message
    // about choosing the employees.
    EXPECT_EQ(m.NoDelete, 0);
    EXPECT_EQ(m.edt_rname->text(), QString());
}

TEST_F(EmployeeTest, MergeRefusalsChangeNothing) {
    const int a = employee("a", "가");
    const int b = employee("b", "나");
    trade(a, "a", "가");
    const QString before = pointers();
    TEmployeeMerge_f m;
    struct Case {
        // d is the employee to disappear and r the one to remain; 0 means none chosen.
        int d, r;
        QString right, message;
    };
    const Case cases[] = {
        {a, 0, "Y", "병합될 사원들을 선택한뒤 작업을 진행하시오."},
        {0, b, "Y", "병합될 사원들을 선택한뒤 작업을 진행하시오."},
        {a, a, "Y", "병합되어 삭제될 사원과 남겨질 사원이 같습니다. 서로 다른 사원을 선택하시오."},
        {a, b, "N", "삭제 권한이 없습니다."},
    };
    for (const Case& c : cases) {
        // Merging needs the edit right, although the message speaks of the delete right.
        programState().permission_edit = c.right;
        m.NoDelete = c.d;
        m.NoRemain = c.r;
        m.ac_rightExecute();
        EXPECT_EQ(recorder.last(), c.message);
        // Compared after each case, so a refusal that had already moved rows would be caught at
        // the case that caused it.
        EXPECT_EQ(pointers(), before);
        EXPECT_EQ(count("1 = 1"), 2);
    }
}

TEST_F(EmployeeTest, AFailedMergeLeavesEveryTableAndTheDialogAsTheyWere) {
    const int a = employee("a", "가");
    const int b = employee("b", "나");
    trade(a, "a", "가");
    trade(b, "b", "나");
    // The last step fails.
    exec({"create exception no_delete 'no'",
          "create trigger damdang_no_delete for damdang before delete as begin exception "
          "no_delete; end"});
    // Taken after both employees have trade rows. The trigger fires only when the employee row is
    // deleted, so rows moved before that have to be taken back for the snapshots to match.
    const QString before = pointers();
    TEmployeeMerge_f m;
    m.NoDelete = a;
    // The boxes are filled by hand because the choosing is skipped; their texts are needed for the
    // checks at the end.
    m.edt_dcode->setText("a");
    m.edt_dname->setText("가");
    m.NoRemain = b;
    m.edt_rcode->setText("b");
    m.edt_rname->setText("나");
    m.ac_rightExecute();
    EXPECT_EQ(recorder.last(), "사원 병합에 실패 하였습니다.");
    EXPECT_EQ(pointers(), before);
    EXPECT_EQ(count("1 = 1"), 2);
    // Unlike a finished merge, a failed one keeps both numbers and the texts, so it can be tried
    // again without choosing anew.
    EXPECT_EQ(m.NoDelete, a);
    EXPECT_EQ(m.NoRemain, b);
    EXPECT_EQ(m.edt_dname->text(), "가");
    EXPECT_EQ(m.edt_rcode->text(), "b");
}

TEST_F(EmployeeTest, RetireToggleNeedsTheEditRightAndAShownRow) {
    const int a = employee("a", "가");
    TEmployee_f f;
    f.show();
    f.btn_inoutClick();  // nothing shown yet: nothing asked, nothing written
    EXPECT_TRUE(recorder.messages.isEmpty());
    show(f, a);
    programState().permission_edit = "N";
    f.btn_inoutClick();
    EXPECT_EQ(recorder.last(), "수정 권한이 없습니다.");
    // The refusal comes before anything is written, so he is still in service.
    EXPECT_EQ(row(a, "da_inout"), "I");
    programState().permission_edit = "Y";
    f.btn_inoutClick();
    EXPECT_EQ(recorder.last(), "퇴사 처리 하시겠습니까?");
    EXPECT_EQ(row(a, "da_inout"), "O");
    EXPECT_EQ(f.recordOfNo(a), -1);  // the list of those in service no longer holds him,
    EXPECT_EQ(f.no, 0);              // nor does the panel
    EXPECT_EQ(f.edt_name->text(), QString());
    f.btn_inoutClick();  // nothing shown: nothing asked
    EXPECT_EQ(recorder.last(), "퇴사 처리 하시겠습니까?");
    // He is now listed only among the retired; show() would fail on the list of those in service.
    f.rdo_out->click();
    show(f, a);
    f.btn_inoutClick();
    EXPECT_EQ(recorder.last(), "퇴사자 입니다.\n다시 복귀 시키겠습니까?");
    EXPECT_EQ(row(a, "da_inout"), "I");
}

TEST_F(EmployeeTest, SearchBindsTheTypedText) {
    // The quotes are doubled because employee() puts the name straight into its statement; the
    // table holds a single one.
    employee("q1", "O''Brien");
    employee("q2", "김''수");
    employee("x1", "다른", "P", "A", "O");
    TEmployee_f f;
    f.show();
    struct Case {
        QString text;
        // The index in the search box: 0 looks in the name, 1 in the code.
        int field;
        QRadioButton* view;
        int rows;
    };
    // A part of the text is enough and case does not matter: "o'b" finds O'Brien, "Q" finds q1 and
    // q2. The retired x1 appears only in the views that include the retired. The last text matches
    // no name as it stands and would bring back rows only as part of the statement.
    const Case cases[] = {{"o'b", 0, f.rdo_in, 1},
                          {"'", 0, f.rdo_in, 2},
                          {"Q", 1, f.rdo_in, 2},
                          {"x", 1, f.rdo_in, 0},
                          {"x", 1, f.rdo_inout, 1},
                          {"다", 0, f.rdo_out, 1},
                          {"') or (1=1", 0, f.rdo_inout, 0}};
    for (const Case& c : cases) {
        c.view->setChecked(true);
        f.edt_find->setText(c.text);
        f.cmb_find->setCurrentIndex(c.field);
        f.btn_findClick();
        EXPECT_EQ(f.daGrid1->data().recordCount(), c.rows) << c.text.toStdString();
    }
    // A quote in the search text must not end in an error message either.
    EXPECT_TRUE(recorder.messages.isEmpty());
}

TEST_F(EmployeeTest, BadTextIsRefusedAndLongTextCutOnWholeCharacters) {
    TEmployee_f f;
    f.show();
    f.ac_newExecute();
    f.edt_name->setText(QStringLiteral("사원😀"));
    f.ac_savExecute();
    // A character that cannot be stored refuses the whole save instead of being dropped or
    // replaced; the entry stays open with the text as typed.
    EXPECT_TRUE(recorder.last().contains(QStringLiteral("저장할 수 없습니다")));
    EXPECT_EQ(count("1 = 1"), 0);
    EXPECT_EQ(f.mode(), Mode::New);
    EXPECT_EQ(f.edt_name->text(), QStringLiteral("사원😀"));

    // Cleared so that the check below judges the second save alone. The form is still in the same
    // new entry, which is why one row is expected and the selects need no condition.
    recorder.messages.clear();
    f.edt_code->setText(QString(15, QChar(0xAC00)));  // 30 bytes: 10 whole syllables fit
    f.edt_name->setText(QStringLiteral("가나다라마바사아자차카타파하가나"));  // 32 bytes
    f.ac_savExecute();
    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.last().toStdString();
    EXPECT_EQ(scalar("select da_code from damdang"), QString(10, QChar(0xAC00)));
    // The name has 16 syllables of two bytes; 30 bytes hold 15 of them, so the last one is dropped
    // whole.
    EXPECT_EQ(scalar("select da_name from damdang"),
              QStringLiteral("가나다라마바사아자차카타파하가"));
}

TEST_F(EmployeeTest, RightsRefusals) {
    const int a = employee("a", "가");
    TEmployee_f f;
    f.show();
    programState().permission_ins = "N";
    f.ac_newExecute();
    f.edt_name->setText("x");
    f.ac_savExecute();
    EXPECT_EQ(recorder.last(), "입력 권한이 없습니다.");
    // The one row is a, so the refused entry has added nothing.
    EXPECT_EQ(count("1 = 1"), 1);
    // Leaves the refused entry before another employee is shown.
    f.ac_cncExecute();
    programState().permission_edit = "N";
    show(f, a);
    // Deleting is governed by the edit right, as merging is.
    f.ac_delExecute();
    EXPECT_EQ(recorder.last(), "삭제 권한이 없습니다.");
    EXPECT_EQ(count("1 = 1"), 1);
    programState().permission_report = "N";
    f.ac_PrtExecute();
    EXPECT_EQ(recorder.last(), "출력 권한이 없습니다.");
}

}  // namespace

namespace {

// The form with a user account shown (rights panel open) and the first page of "사원 LIST"; with
// QUORVAN_SCREENSHOTS set both are written there as PNG files to be looked at.
TEST_F(EmployeeTest, RightsPanelAndPrintedList) {
    employee("admin", "관리자", "H", "A");
    // The fifth, sixth and eighth right are "N", for report, edit and view; the radio buttons
    // checked below have to mirror exactly these.
    const int u = employee("kim01", "김영업", "H", "U", "I", "YYYYNNYN");
    employee("park", "박기록");
    exec(
        {"update damdang set da_tel = '02-555-1234', da_hand = '010-9876-5432', da_email = "
         "'kim@quorvan.co.kr' where da_code = 'kim01'"});
    TEmployee_f f;
    f.resize(1100, 680);
    f.show();
    show(f, u);
    EXPECT_TRUE(f.pnl_belong->isVisible());
    // The note and the rights panel take turns: with a user account shown, the note is hidden.
    EXPECT_FALSE(f.lab_note->isVisible());
    EXPECT_TRUE(f.type_user->isChecked());
    EXPECT_TRUE(f.report_n->isChecked() && f.edit_n->isChecked() && f.view_one->isChecked());
    EXPECT_TRUE(f.ins_y->isChecked() && f.deal_y->isChecked());

    const print::PrintedDocument doc = f.listDocument();
    ASSERT_GE(doc.pageCount(), 1);
    const QStringList texts = doc.pages[0].texts();
    // The list prints the types in words, so both kinds of user account have to turn up next to
    // the headings and the data of kim01.
    for (const char* t : {"사원 LIST", "프로그램권한", "아이디", "사원명", "김영업", "권한 사용자",
                          "최고 관리자", "kim@quorvan.co.kr"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;
    // contains() looks for a text that is exactly this heading, not for a part of one.
    EXPECT_FALSE(texts.contains("BELONG"));  // hidden columns are not printed
    EXPECT_EQ(f.daGrid1->data().footerText(0), "3 개");

    const QString dir = qEnvironmentVariable("QUORVAN_SCREENSHOTS");
    // An unset variable reads as empty, so a normal run writes no files.
    if (!dir.isEmpty()) {
        f.ac_edtExecute();  // the panel as it is edited
        f.grab().save(dir + "/emp-form.png");
        print::renderPageImage(doc, 0, 110).save(dir + "/emp-list.png");
    }
}

}  // namespace

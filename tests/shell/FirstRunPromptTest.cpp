// The questions an administrator meets after the sign-in, over more than one start of the
// program.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "common/data/SettingsRow.h"
#include "shell/SignInFixture.h"
#include "shell/main/main.h"
#include "shell/signin/Login.h"
#include "support/TestData.h"

namespace {

class FirstRunPromptTest : public testsupport::SignInDataTest {
  protected:
    // Types identifier and password and presses the sign-in button.
    static void signIn(TLogin_f& login, const QString& id, const QString& pw) {
        login.edt_user->setText(id);
        login.edt_key->setText(pw);
        login.btn_ok->click();
    }
};

// The administrator is asked once whether to choose the electronic-invoice provider: the answer
// No is remembered as Yes is, and the next start goes straight to the main window.
TEST_F(FirstRunPromptTest, TheElectronicInvoiceQuestionIsAskedOnce) {
    settingsrow::update(dm, {{"my_saup", "214-86-12345"},
                             {"my_name", "서해인테리어"},
                             {"my_daepyo", "김대표"},
                             {"my_uptae", "도소매"},
                             {"my_jongmok", "가구"},
                             {"my_add1", "인천광역시 연수구"}});
    const auto asked = [this] {
        int n = 0;
        for (const auto& m : recorder.messages) n += m.text.contains(u"연계 사업자");
        return n;
    };
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        recorder.messages.clear();
        Tmain_f w;
        TLogin_f login(&w);
        signIn(login, QStringLiteral("boss"), QStringLiteral("pw"));
        recorder.answers = {ui::Answer::No};
        login.btn_enter->click();
        EXPECT_EQ(login.result(), int(QDialog::Accepted));
        EXPECT_EQ(asked(), start == 0 ? 1 : 0);
    }
}

}  // namespace

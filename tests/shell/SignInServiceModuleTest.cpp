// The sign-in with SmileEDI chosen: the agent module is updated when it is on this computer, and
// a missing module is not said at sign-in (the settings and 발급 say it).

#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include "common/data/SettingsRow.h"
#include "common/program/ProgramEnd.h"
#include "common/program/ProgramState.h"
#include "common/program/UserIni.h"
#include "platform/einvoice/SmileEdiAgent.h"
#include "shell/main/main.h"
#include "shell/signin/Login.h"
#include "support/TestData.h"

namespace {

class SignInServiceModuleTest : public testsupport::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        userini::writeDefaults(userini::iniPath(), QStringLiteral("7.0"));
        programend::reset();
        saved_ = programState();
        settingsrow::update(dm, {{"ki_connected", QStringLiteral("SmileEDI")}});
        // Rejects a dialog as soon as it opens, so neither pass waits for a user.
        recorder.onModal = [](QDialog* d) {
            d->reject();
            return int(QDialog::Rejected);
        };
    }
    void TearDown() override {
        einvoice::setSmileEdi(nullptr);
        programState() = saved_;
        programend::reset();
        DataTest::TearDown();
    }
    TProgramState saved_;
};

TEST_F(SignInServiceModuleTest, AMissingAgentModuleIsNotSaidAtSignIn) {
    for (bool installed : {false, true}) {
        SCOPED_TRACE(installed ? "installed" : "missing");
        einvoice::SmileEdiStandIn agent;
        agent.replies["SmAutoUpdateH"] = true;
        einvoice::setSmileEdi(installed ? &agent : nullptr);
        recorder.messages.clear();
        {
            Tmain_f w;
            TLogin_f login(&w);
            login.edt_user->setText(QStringLiteral("boss"));
            login.edt_key->setText(QStringLiteral("pw"));
            login.btn_ok->click();
            EXPECT_TRUE(login.sessionStarted());
        }
        QStringList errors;
        // Other messages are let through: only an error, or a text of whatever kind that names a
        // module, fails the pass.
        for (const auto& m : recorder.messages)
            if (m.kind == ui::MessageKind::Error || m.text.contains(QStringLiteral("모듈")))
                errors << m.text;
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
        // Checked both ways: installed false expects no update call, installed true expects one
        // among the recorded functions.
        EXPECT_EQ(agent.functions().contains(QStringLiteral("SmAutoUpdateH")), installed);
        // The agent is local to this pass, so the pointer is cleared before it is destroyed.
        einvoice::setSmileEdi(nullptr);
        dm->connectMain(dataFile());
    }
}

}  // namespace

// Every window's global instance names the window while it lives and is empty once it is gone,
// however the window was made: on the stack by its caller, through the main window's menu, or
// freed with its owner.

#include <gtest/gtest.h>

#include <QDialog>
#include <functional>
#include <memory>

#include "common/progress/gauge.h"
#include "platform/os/OpenUrl.h"
#include "shell/datatools/DataDelete.h"
#include "shell/datatools/DataInitialize.h"
#include "shell/datatools/back.h"
#include "shell/datatools/close.h"
#include "shell/datatools/log_list.h"
#include "shell/main/RemortControl.h"
#include "shell/main/auto_request_call.h"
#include "shell/main/info.h"
#include "shell/main/main.h"
#include "shell/settings/Setting.h"
#include "shell/settings/post.h"
#include "shell/signin/AskApproval.h"
#include "shell/signin/Login.h"
#include "shell/signin/NewPassword.h"
#include "shell/signin/UserConfirm.h"
#include "shell/update/update.h"
#include "support/TestData.h"

namespace {

using testsupport::DataTest;

struct Window {
    const char* className;
    std::function<QWidget*(QWidget* owner)> make;
    std::function<QWidget*()> global;
    bool registered;  // opened by the main window's menu
};

template <class T>
Window window(const char* className, T*& global, bool registered) {
    return {className, [](QWidget* owner) -> QWidget* { return new T(owner); },
            [&global]() -> QWidget* { return global; }, registered};
}

const QList<Window>& allWindows() {
    static const QList<Window> all = {
        window<TLogin_f>("TLogin_f", Login_f, false),
        window<TUserConfirm_f>("TUserConfirm_f", UserConfirm_f, false),
        window<TAskApproval_f>("TAskApproval_f", AskApproval_f, false),
        {"TNewPassword_f",
         [](QWidget* owner) -> QWidget* { return new TNewPassword_f(dbmdl_f, 0, owner); },
         []() -> QWidget* { return NewPassword_f; }, false},
        window<Tupdate_f>("Tupdate_f", update_f, false),
        window<Tclose_f>("Tclose_f", close_f, true),
        window<Tlog_list_f>("Tlog_list_f", log_list_f, true),
        window<Tback_f>("Tback_f", back_f, true),
        window<TDataDelete_f>("TDataDelete_f", DataDelete_f, true),
        window<TDataInitialize_f>("TDataInitialize_f", DataInitialize_f, true),
        window<TSetting_f>("TSetting_f", Setting_f, true),
        window<Tpost_f>("Tpost_f", post_f, true),
        window<Tinfo_f>("Tinfo_f", info_f, true),
        window<TRemortControl_f>("TRemortControl_f", RemortControl_f, true),
        window<Tauto_request_call_f>("Tauto_request_call_f", auto_request_call_f, true),
    };
    return all;
}

class WindowGlobalsTest : public DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        previous = os::setUrlOpener([](const QUrl&) { return true; });
    }
    void TearDown() override {
        os::setUrlOpener(previous);
        DataTest::TearDown();
    }
    os::UrlOpener previous;
};

// Made and freed by their caller, as the sign-in does with the approval dialog.
TEST_F(WindowGlobalsTest, EmptyOnceTheWindowIsGone) {
    {
        Tmain_f owner;
        EXPECT_EQ(main_f, &owner);
        for (const Window& w : allWindows()) {
            SCOPED_TRACE(w.className);
            {
                std::unique_ptr<QWidget> made(w.make(&owner));
                EXPECT_EQ(w.global(), made.get());
                made->show();
                // Closed as "cancel" closes it: the exit dialog's Escape would end the session.
                static_cast<QDialog*>(made.get())->done(QDialog::Rejected);
            }
            EXPECT_EQ(w.global(), nullptr);
        }
        {
            TGaugeScope progress(3);
            EXPECT_NE(gauge_f, nullptr);
        }
        EXPECT_EQ(gauge_f, nullptr);
    }
    EXPECT_EQ(main_f, nullptr);

    // The progress window goes with the main window it sits over, also in mid-operation.
    auto owner = std::make_unique<Tmain_f>();
    TGaugeScope progress(3);
    ASSERT_NE(gauge_f, nullptr);
    owner.reset();
    EXPECT_EQ(gauge_f, nullptr);
    if (gauge_f) gauge_f = nullptr;  // a dangling one must not be touched on the way out
    progress.step();
}

// Opened through the main window's menu: the global names the dialog while it runs.
TEST_F(WindowGlobalsTest, OpenedThroughTheMenu) {
    Tmain_f owner;
    for (const Window& w : allWindows()) {
        if (!w.registered) continue;
        SCOPED_TRACE(w.className);
        QWidget* shown = nullptr;
        recorder.onModal = [&](QDialog* d) {
            shown = d;
            EXPECT_EQ(w.global(), d);
            d->done(QDialog::Rejected);
            return int(QDialog::Rejected);
        };
        owner.openWindow(QString::fromLatin1(w.className), QStringLiteral("창"));
        EXPECT_NE(shown, nullptr);
        EXPECT_EQ(w.global(), nullptr);
    }
}

}  // namespace

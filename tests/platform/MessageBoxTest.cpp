/*
 * Runs message boxes and a modal dialog against an installed recorder, so a test can answer them
 * and look at what was asked. The recorder notes kind, text and details of a box in parallel lists
 * and replies with a preset answer. It is declared outside the block that holds ui::ScopedHandler,
 * so the lists outlive the handler's scope and are compared after it.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>

#include "platform/ui/MessageBox.h"

namespace {

struct MessageRecorder : ui::Handler {
    QStringList texts;
    QStringList details;
    QList<ui::MessageKind> kinds;
    // Stays in force until a test changes it, so one recorder can first agree and then refuse.
    ui::Answer next = ui::Answer::Yes;
    ui::Answer message(ui::MessageKind kind, const QString& text, const QString& d) override {
        kinds << kind;
        texts << text;
        details << d;
        return next;
    }
    // Plays the user without an event loop: accept() sets the result that result() hands back.
    // findChild matches by type and object name, so a dialog run through here needs a QLineEdit
    // named edt_code.
    int modal(QDialog* d) override {
        d->findChild<QLineEdit*>("edt_code")->setText("A001");
        d->accept();
        return d->result();
    }
};

TEST(MessageBox, TheInstalledHandlerAnswersEveryBoxAndFillsEveryDialog) {
    MessageRecorder r;
    {
        ui::ScopedHandler h(&r);
        ui::information(QStringLiteral("입력 권한이 없습니다."));
        EXPECT_TRUE(ui::confirm(QStringLiteral("삭제하시겠습니까?")));
        r.next = ui::Answer::No;
        EXPECT_FALSE(ui::confirm(QStringLiteral("정말로?")));
        EXPECT_FALSE(ui::informationYes(QStringLiteral("설정 화면으로 이동합니다.")));
        ui::error(QStringLiteral("오류"));

        QDialog d;
        auto* e = new QLineEdit(&d);
        e->setObjectName("edt_code");
        EXPECT_EQ(ui::runModal(&d), QDialog::Accepted);
        EXPECT_EQ(e->text(), QStringLiteral("A001"));
    }
    EXPECT_EQ(r.kinds,
              (QList<ui::MessageKind>{ui::MessageKind::Information, ui::MessageKind::Confirmation,
                                      ui::MessageKind::Confirmation,
                                      ui::MessageKind::InformationYes, ui::MessageKind::Error}));
    EXPECT_EQ(r.texts.first(), QStringLiteral("입력 권한이 없습니다."));
}

TEST(MessageBox, AnErrorKeepsItsDetailsApartFromItsText) {
    MessageRecorder r;
    {
        ui::ScopedHandler h(&r);
        ui::error(QStringLiteral("저장하지 못했습니다."),
                  QStringLiteral("deadlock\nupdate conflicts with concurrent update"));
        ui::error(QStringLiteral("코드를 입력하십시오."));
    }
    EXPECT_EQ(r.texts, (QStringList{QStringLiteral("저장하지 못했습니다."),
                                    QStringLiteral("코드를 입력하십시오.")}));
    // A box without details still adds an entry, an empty string, which keeps details and texts
    // aligned by index.
    EXPECT_EQ(r.details,
              (QStringList{QStringLiteral("deadlock\nupdate conflicts with concurrent update"),
                           QString()}));
}

}  // namespace

// A window whose link to the data breaks (a server restarted, a network cut) never ends the
// program: every window of the menu, opened after a break, and each of its searches, re-reads and
// the re-read after an entry dialog, pressed after a break, answers in Korean, and nothing it
// throws reaches the event loop. The next action attaches again.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QRegularExpression>
#include <iostream>

#include "common/deal/DealContracts.h"
#include "common/window/RefreshableList.h"
#include "common/window/WindowRegistry.h"
#include "reports/ReportFixture.h"

namespace {

using BrokenLinkTest = reporttest::AllWindowsTest;

// The controls that read the data: searches (조회, 찾기, 모두), the period's own buttons, and the
// entries whose dialog the list reads again after.
bool reads(const QString& name) {
    static const QRegularExpression r(QStringLiteral(
        "^(ac|btn)_(view|find|search|all|alldate|refresh|new|edt|suip|jichul|mae|ba)$"));
    return r.match(name).hasMatch();
}

bool korean(const QString& s) {
    static const QRegularExpression hangul(QStringLiteral("[\\x{AC00}-\\x{D7A3}]"));
    return s.contains(hangul);
}

class Walk {
  public:
    Walk(testsupport::MessageRecorder& recorder, QString dataFile)
        : recorder_(recorder), dataFile_(std::move(dataFile)) {}

    // Breaks the link, runs what a clerk does, and says what went wrong: an exception that
    // escaped, a message that is not Korean.
    void press(const QString& where, const std::function<void()>& action) {
        testsupport::breakLink(dataFile_);
        const qsizetype before = recorder_.messages.size();
        try {
            action();
            QApplication::processEvents();
        } catch (const std::exception& e) {
            problems << where + QStringLiteral(": escaped: ") + QString::fromUtf8(e.what());
        } catch (...) {
            problems << where + QStringLiteral(": escaped: an unknown exception");
        }
        bool told = false;
        for (qsizetype i = before; i < recorder_.messages.size(); ++i) {
            const auto& m = recorder_.messages[i];
            if (m.kind == ui::MessageKind::Error) told = true;
            if (!korean(m.text)) problems << where + QStringLiteral(": not Korean: ") + m.text;
        }
        if (told) ++answered;
        ++pressed;
    }

    QStringList problems;
    int pressed = 0, answered = 0;

  private:
    testsupport::MessageRecorder& recorder_;
    QString dataFile_;
};

// The reading controls of a shown window, pressed one by one after a break; the dialogs they
// open are closed as 취소 closes them, after the link breaks again under them.
void pressAll(Walk& walk, QWidget* window, const QString& className) {
    QList<QObject*> controls;
    for (QAction* a : window->findChildren<QAction*>())
        if (reads(a->objectName())) controls << a;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (reads(b->objectName())) controls << b;
    for (QObject* o : controls) {
        QPointer<QObject> alive(o);
        QPointer<QWidget> shown(window);
        if (!alive || !shown) return;
        const QString where = className + u'.' + o->objectName();
        walk.press(where, [&] {
            if (auto* a = qobject_cast<QAction*>(o)) {
                if (a->isEnabled()) a->trigger();
            } else if (auto* b = qobject_cast<QAbstractButton*>(o)) {
                if (b->isEnabled() && b->isVisibleTo(window)) b->click();
            }
        });
    }
    if (!window) return;
    // The re-reads other windows ask for after their saves.
    if (auto* l = dynamic_cast<RefreshableList*>(window))
        walk.press(className + QStringLiteral(".refreshList"), [l] { l->refreshList(); });
    if (auto* o = dynamic_cast<deal::DealOpener*>(window))
        walk.press(className + QStringLiteral(".WriteContentsToGrid"),
                   [o] { o->WriteContentsToGrid(); });
}

TEST_F(BrokenLinkTest, EveryWindowAnswersABrokenLinkInKoreanAndNothingEscapes) {
    const QStringList names = windows::classNames();
    ASSERT_GT(names.size(), 40);
    Walk walk(recorder, dataFile());
    for (const QString& className : names) {
        int depth = 0;
        // A dialog is walked as it opens; a dialog it opens in turn is closed unread. Each is
        // closed after the link breaks under it, so that its opener reads again (as after a
        // save) on a broken link.
        recorder.onModal = [&](QDialog* d) {
            if (depth++ == 0) {
                d->show();
                QApplication::processEvents();
                pressAll(walk, d, className);
            }
            testsupport::breakLink(dataFile());
            d->done(QDialog::Rejected);
            --depth;
            return int(QDialog::Rejected);
        };
        QPointer<QWidget> w;
        walk.press(className + QStringLiteral(" (opened)"),
                   [&] { w = main->openWindow(className, QStringLiteral("창")); });
        if (w) pressAll(walk, w, className);
        recorder.onModal = {};
        closeAll();
        QApplication::processEvents();
    }
    std::cout << "[ figures ] presses after a break: " << walk.pressed
              << ", answered with an error: " << walk.answered << "\n";
    EXPECT_TRUE(walk.problems.isEmpty()) << walk.problems.join(u'\n').toStdString();
    EXPECT_GT(walk.answered, 40);
}

}  // namespace

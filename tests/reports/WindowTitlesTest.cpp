// Every window the program opens by class name says in its title bar what it is, in Korean: not
// its class or component name, and not an English word in place of its caption.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMdiSubWindow>
#include <QRegularExpression>

#include "app/AllWindows.h"
#include "common/window/WindowRegistry.h"
#include "platform/os/OpenUrl.h"
#include "reports/ReportFixture.h"

namespace {

using WindowTitlesTest = reporttest::AllWindowsTest;

// A caption names its window in Korean, or is the program's own title (as the exit dialog's is).
QString titleProblem(const QString& className, const QWidget* w) {
    const QString title = w->windowTitle().trimmed();
    if (title.isEmpty()) return QStringLiteral("no title");
    QString bare = className;
    if (bare.startsWith(u'T')) bare.remove(0, 1);
    if (title == className || title == bare || title == w->objectName())
        return QStringLiteral("the class name: ") + title;
    static const QRegularExpression hangul(QStringLiteral("[\\x{AC00}-\\x{D7A3}]"));
    const QString program = QApplication::applicationDisplayName();
    if (!title.contains(hangul) && !(!program.isEmpty() && title.startsWith(program)))
        return QStringLiteral("not Korean: ") + title;
    return {};
}

TEST_F(WindowTitlesTest, EveryRegisteredWindowShowsAKoreanCaption) {
    const QStringList names = windows::classNames();
    ASSERT_GT(names.size(), 40);
    for (const QString& className : names) {
        SCOPED_TRACE(className.toStdString());
        QString problem = QStringLiteral("never shown");
        int depth = 0;
        recorder.onModal = [&](QDialog* d) {
            // Some set their caption as they are shown; a dialog such a window opens in turn is
            // closed unread.
            if (depth++ == 0) {
                d->show();
                QApplication::processEvents();
                problem = titleProblem(className, d);
            }
            // Closed as 취소 closes it: the exit dialog's Escape would end the session.
            d->done(QDialog::Rejected);
            --depth;
            return int(QDialog::Rejected);
        };
        try {
            QWidget* w = main->openWindow(className, QStringLiteral("창"));
            if (w) {
                QApplication::processEvents();
                problem = titleProblem(className, w);
            }
        } catch (const std::exception& e) {
            problem = QStringLiteral("opening it threw: ") + QString::fromUtf8(e.what());
        }
        EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
        recorder.onModal = {};
        closeAll();
        QApplication::processEvents();
    }
}

}  // namespace

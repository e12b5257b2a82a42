#pragma once
// A signed-in main window over a fresh data file with a small trade in December 2026, the
// report windows registered, the working date on 12 December and the clock fixed on the 31st,
// so every window opens on the period 2026-12-01 ~ 2026-12-31.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolButton>
#include <memory>

#include "app/AllWindows.h"
#include "common/period/Today.h"
#include "platform/os/OpenUrl.h"
#include "platform/ui/GridData.h"
#include "platform/ui/GridView.h"
#include "reports/DealLineReport.h"
#include "reports/WindowList.h"
#include "shell/main/WindowList.h"
#include "shell/main/main.h"
#include "support/TestData.h"

namespace reporttest {

// What a product report says when it is searched with no product chosen.
inline const QString kNoProduct =
    QStringLiteral("조회할 품목이 선택되어있지 않습니다. 먼저 품목을 찾아 선택하시오.");

class ReportTest : public testsupport::DataTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Opens a report window by its menu item, as the user does.
    template <class T>
    T* open(const char* menuItem) {
        main->runItem(QString::fromLatin1(menuItem));
        auto* sub = main->dxTabbedMDIManager1->activeSubWindow();
        return sub ? qobject_cast<T*>(sub->widget()) : nullptr;
    }
    void closeAll() { main->dxTabbedMDIManager1->closeAllSubWindows(); }

    // The keys of the fixture's rows.
    qint64 productNo(const char* code);
    qint64 customerNo(const char* code);
    qint64 employeeNo(const char* code);
    void setSetting(const char* column, const QString& value);

    // Focuses the card of a number.
    static void focusCard(reports::ReportForm* w, qint64 key);
    // A shown column's cell text of a record, by component name.
    static QString cell(reports::ReportForm* w, int row, const char* column);
    static double number(reports::ReportForm* w, int row, const char* column);
    // The record numbers in the grid's shown order.
    static std::vector<int> rows(reports::ReportForm* w);
    static QString footer(reports::ReportForm* w, const char* column);

    Tmain_f* main = nullptr;
    std::unique_ptr<period::ScopedNow> now;
};

// A report fixture with every window of the program registered by class name, and pages the
// windows would open in a browser opened nowhere: for the checks that walk every window.
class AllWindowsTest : public ReportTest {
  protected:
    void SetUp() override {
        ReportTest::SetUp();
        registerAllWindows();
        previousUrlOpener = os::setUrlOpener([](const QUrl&) { return true; });
    }
    void TearDown() override {
        os::setUrlOpener(previousUrlOpener);
        ReportTest::TearDown();
    }
    os::UrlOpener previousUrlOpener;
};

}  // namespace reporttest

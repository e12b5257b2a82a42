// Pictures of the main window and a master window for a person to look at: the toolbar's and
// the buttons' icons, the pressed button of the active tab, and read-only fields. Written only
// when QUORVAN_MAIN_SHOTS names a folder.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <memory>

#include "LedgerFixture.h"
#include "common/window/WindowRegistry.h"
#include "deals/DealManagement.h"
#include "masterdata/Customer.h"
#include "platform/ui/WidgetsLook.h"
#include "shell/main/main.h"

namespace {

class MainShots : public ledgertest::LedgerData {};

TEST_F(MainShots, MainWindowWithALedgerTabAndTheCustomerWindow) {
    const QString dir = qEnvironmentVariable("QUORVAN_MAIN_SHOTS");
    if (dir.isEmpty())
        GTEST_SKIP() << "pictures to look at, made when QUORVAN_MAIN_SHOTS names a folder";
    std::unique_ptr<QObject> look(ui::installLook(*qApp));
    customer("C0001", "가나다상사", "O", 1500000);
    customer("C0002", "라마바유통", "I", -200000);
    windows::registerMdi<TDealManagement_f>(DealManagement_f);
    {
        Tmain_f main;
        main.showUser(QString(), QStringLiteral("boss"));
        main.show();
        main.runItem(QStringLiteral("MDealManagement"));
        QApplication::processEvents();
        EXPECT_TRUE(main.grab().save(dir + QStringLiteral("/main-ledger.png")));
        if (auto* menu = main.findChild<QMenu*>(QStringLiteral("MTopSetting"))) {
            menu->popup(main.mapToGlobal(QPoint(0, main.MainMenu1->height())));
            QApplication::processEvents();
            EXPECT_TRUE(menu->grab().save(dir + QStringLiteral("/main-menu.png")));
            menu->hide();
        }
    }
    windows::remove(QStringLiteral("TDealManagement_f"));
    Tcustomer_f c;
    c.show();
    QApplication::processEvents();
    EXPECT_TRUE(c.grab().save(dir + QStringLiteral("/customer.png")));
}

}  // namespace

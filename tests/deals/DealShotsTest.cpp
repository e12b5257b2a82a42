// Pictures of the deal form for a person to look at: a sale, a return, and a purchase on its
// payment and discount tabs. Written only when QUORVAN_DEAL_SHOTS names a folder.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>

#include "DealFixture.h"
#include "common/deal/DealKind.h"
#include "common/program/ProgramState.h"
#include "deals/Deal.h"
#include "deals/DealStore.h"
#include "platform/ui/NumberBox.h"

namespace {

// Drives the real deal form through its widgets and saves what it shows as PNG files. Each scene
// sets a request, builds a form, fills and clicks its controls as a clerk would, then grabs the
// window. The request has to be set before the form is constructed, since the constructor takes no
// arguments. The only checks are that the seed deal saves and that each picture is written; how
// the form looks is left to the person viewing it.
class DealShots : public dealtest::DealTest {};

TEST_F(DealShots, SaleReturnAndPurchase) {
    const QString dir = qEnvironmentVariable("QUORVAN_DEAL_SHOTS");
    // An unset variable and an empty one both read as an empty string, so either one skips before
    // any deal is saved.
    if (dir.isEmpty())
        GTEST_SKIP() << "pictures to look at, made when QUORVAN_DEAL_SHOTS names a folder";
    programState().op_frm = QStringLiteral("DealManagement");
    programState().nowdate = QDateTime(QDate(2024, 3, 5), QTime(9, 0));
    // The fixed size keeps the pictures comparable, and processEvents lets the pending show and
    // layout events run before the grab. save() does not create folders, so a missing folder fails
    // the expectation, but the remaining pictures are still tried.
    auto shot = [&](TDeal_f& f, const QString& name) {
        f.resize(1000, 680);
        f.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(f.grab().save(dir + u'/' + name));
    };

    deals::DealDraft saved = sale(3, 1, 1);
    saved.goods[2].pummyung = QStringLiteral("A4 복사용지 (80g) 2500매");
    saved.maMemo = QStringLiteral("3월 정기 납품");
    ASSERT_TRUE(deals::DealStore(dm).save(saved).ok);
    // "grid" is used with the number of a saved deal, "button" with 0 for a new one.
    auto open = [&](const QString& click, const QString& kind, int selectNo) {
        deal::setRequest(dealtest::request(click, kind, c1, selectNo));
        return std::make_unique<TDeal_f>();
    };
    {
        auto f = open("grid", "A", saved.MaSelectNO);
        f->btn_customer->click();
        shot(*f, "deal-sale.png");
    }
    {
        auto f = open("button", "D", 0);
        f->edt_pummyung->setText("볼펜");
        f->edt_danwi->setText("자루");
        f->ced_saledan->setText("1500");
        f->ced_saledan->commitText();
        f->ced_salesu->setText("3");
        f->ced_salesu->commitText();
        f->ac_sav_mae->click();
        shot(*f, "deal-return.png");
    }
    {
        auto f = open("button", "B", 0);
        f->edt_pummyung->setText("공책");
        f->ced_salesu->setText("100");
        f->ced_salesu->commitText();
        f->ced_saledan->setText("1100");
        f->ced_saledan->commitText();
        f->ac_sav_mae->click();
        // One form serves both purchase pictures, so the second is taken after the goods line (100
        // at 1100) and the payment of 100000 were already entered.
        f->pcl_list->setCurrentWidget(f->Tab_Su);
        f->ced_won->setText("100000");
        f->ced_won->commitText();
        f->ac_sav_su->click();
        shot(*f, "deal-purchase-payment.png");
        f->pcl_list->setCurrentWidget(f->Tab_Hal);
        f->cmb_hal_jong->setCurrentIndex(1);
        f->ced_hal_won->setText("5000");
        f->ced_hal_won->commitText();
        f->ac_sav_hal->click();
        shot(*f, "deal-purchase-discount.png");
    }
}

}  // namespace

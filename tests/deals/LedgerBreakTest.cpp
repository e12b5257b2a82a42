// The customer ledger's 조회 and its 매출 button after the link to the data broke (a server
// restarted, a network cut, an idle attachment ended): the first press reads on the attachment
// made again, and says nothing, as a second press would.

#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include "LedgerChoice.h"
#include "LedgerFixture.h"
#include "deals/Deal.h"
#include "deals/DealManagement.h"
#include "deals/WindowList.h"
#include "platform/ui/GridView.h"
#include "support/TestData.h"

namespace {

using LedgerBreakTest = ledgertest::LedgerData;

TEST_F(LedgerBreakTest, TheFirstSearchAfterABreakReadsTheCustomersDeals) {
    const int c1 = customer("C1", "가나상회", "O");
    goodsLine(header(c1, "2011-02-01", "A", 3000), c1, "사과", 2, 1000);
    goodsLine(header(c1, "2011-02-03", "A", 500), c1, "배", 1, 500);
    TDealManagement_f w;
    w.show();
    ledgertest::chooseCustomer(w, QStringLiteral("C1"));
    const int shown = w.SumGrid1->data().recordCount();
    ASSERT_GT(shown, 0);

    testsupport::breakLink(dataFile());
    recorder.messages.clear();
    w.btn_view->click();
    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.last().toStdString();
    EXPECT_EQ(w.SumGrid1->data().recordCount(), shown);
}

// 매출 after the attachment went while the ledger stood idle: the deal form opens for the chosen
// customer at the first press, and nothing is said of the break.
TEST_F(LedgerBreakTest, TheSaleButtonAfterABreakOpensTheDealFormAtTheFirstPress) {
    deals::registerWindows();
    const int c1 = customer("C1", "가나상회", "O");
    goodsLine(header(c1, "2011-02-01", "A", 3000), c1, "사과", 2, 1000);
    TDealManagement_f w;
    w.show();
    ledgertest::chooseCustomer(w, QStringLiteral("C1"));
    int opened = 0;
    recorder.onModal = [&](QDialog* d) {
        if (auto* f = dynamic_cast<TDeal_f*>(d)) {
            ++opened;
            EXPECT_EQ(f->edt_customer->text(), QStringLiteral("가나상회"));
        }
        return int(QDialog::Rejected);
    };
    for (int press = 1; press <= 2; ++press) {
        SCOPED_TRACE(press);
        testsupport::breakLink(dataFile());
        recorder.messages.clear();
        w.ac_maechul->click();
        EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.last().toStdString();
        EXPECT_EQ(opened, press);
    }
    recorder.onModal = {};
}

}  // namespace

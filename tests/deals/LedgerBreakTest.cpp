// The customer ledger's 조회 after the link to the data broke (a server restarted, a network
// cut): the first press reads the customer's deals on the attachment made again, and says
// nothing, as a second press would.

#include <gtest/gtest.h>

#include <QPushButton>

#include "LedgerChoice.h"
#include "LedgerFixture.h"
#include "deals/DealManagement.h"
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

}  // namespace

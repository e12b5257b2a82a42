// The batch entry forms as the ledgers open them: by class name, modally, with op_frm set.

#include <QCoreApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>

#include "DealFixture.h"
#include "common/deal/BatchOpener.h"
#include "common/program/ProgramState.h"
#include "common/window/WindowRegistry.h"
#include "deals/Discount.h"
#include "deals/Payment.h"
#include "deals/WindowList.h"
#include "platform/ui/GridView.h"

namespace {

struct FakeLedger : deal::DealOpener, deal::BatchOpener {
    QString su = QStringLiteral("E"), hal = QStringLiteral("G");
    int refreshed = 0;
    void WriteContentsToGrid() override { ++refreshed; }
    QString batchSettlementKind() const override { return su; }
    QString batchDiscountKind() const override { return hal; }
};

class BatchFormTest : public dealtest::DealTest {
  protected:
    void SetUp() override {
        DealTest::SetUp();
        deals::registerWindows();
        programState().op_frm = QStringLiteral("PeriodManagement");
        deal::registerOpener(QStringLiteral("PeriodManagement"), &ledger);
        deal::registerBatchOpener(QStringLiteral("PeriodManagement"), &ledger);
    }
    void TearDown() override {
        deal::unregisterOpener(QStringLiteral("PeriodManagement"), &ledger);
        deal::unregisterBatchOpener(QStringLiteral("PeriodManagement"), &ledger);
        DealTest::TearDown();
    }

    // Opens the form of `className` as a ledger does and lets `user` work in it while it runs.
    int run(const QString& className,
            const std::function<void(deals::BatchMoneyEntryForm&)>& user) {
        const windows::Registration* r = windows::find(className);
        EXPECT_TRUE(r);
        if (!r) return -1;
        std::unique_ptr<QWidget> w(r->create(nullptr));
        auto* form = qobject_cast<deals::BatchMoneyEntryForm*>(w.get());
        EXPECT_TRUE(form);
        recorder.onModal = [&](QDialog* d) {
            d->show();  // the form fills its grid when it is shown
            user(*form);
            return d->result();
        };
        return ui::runModal(form);
    }

    FakeLedger ledger;
};

TEST_F(BatchFormTest, APaymentSavedFromTheFormRefreshesTheLedgerAndCloses) {
    ledger.su = QStringLiteral("F");
    QString title;
    const int rc = run(deal::kPaymentForm, [&](deals::BatchMoneyEntryForm& f) {
        title = f.lab_gerae->text();
        deals::BatchMoneyEntry& e = *f.entry();
        ui::GridData& g = f.grid->data();
        ASSERT_EQ(g.recordCount(), 2);
        // The key columns stay out of sight.
        for (int c : {e.cCuno, e.cDano, e.cBono})
            EXPECT_TRUE(f.grid->treeView()->header()->isSectionHidden(c)) << c;
        EXPECT_FALSE(f.grid->treeView()->header()->isSectionHidden(e.cSum));
        // The filter row narrows the list to C2; C1, ticked before, is still saved.
        g.editCell(0, e.cSum, "4000");
        g.setFilter(e.cCucode, QStringLiteral("C2"));
        ASSERT_EQ(g.shownRows().size(), 1u);
        // C2 has no book: the save stops at it and writes nothing.
        g.editCell(1, e.cSum, "1000");
        f.btn_savenclose->click();
        EXPECT_EQ(recorder.last(),
                  "결제 장부를 선택하지 않은 데이터가 있습니다. 결제 장부를 선택 하십시오.");
        EXPECT_EQ(f.grid->currentRecord(), 1);
        EXPECT_EQ(count("select count(*) from maechul_sum"), 0);
        g.editCell(1, e.cSum, "");
        f.btn_savenclose->click();
    });
    EXPECT_EQ(title, "일괄 지불");
    EXPECT_EQ(rc, QDialog::Accepted);
    EXPECT_EQ(ledger.refreshed, 1);
    EXPECT_EQ(count("select count(*) from maechul_sum where cs_gbcode_first = 'F'"), 1);
    EXPECT_EQ(scalar(QStringLiteral("select su_won from sugum where su_cu_no = %1").arg(c1)),
              "4000");
}

TEST_F(BatchFormTest, AFailedDiscountSaveKeepsTheFormOpenWithItsRows) {
    exec({"alter table sugum add constraint batch_form_won check (su_won <> 13)"});
    ledger.hal = QStringLiteral("H");
    const int rc = run(deal::kDiscountForm, [&](deals::BatchMoneyEntryForm& f) {
        EXPECT_EQ(f.lab_gerae->text(), "일괄 할인");
        deals::BatchMoneyEntry& e = *f.entry();
        ui::GridData& g = f.grid->data();
        g.editCell(0, e.cSum, "13");
        f.btn_savenclose->click();
        EXPECT_TRUE(recorder.last().startsWith("일괄 저장을 하지 못했습니다."))
            << recorder.last().toStdString();
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(e.isTicked(0));
        EXPECT_EQ(ledger.refreshed, 0);
        g.editCell(0, e.cSum, "15");
        f.btn_savenclose->click();
    });
    EXPECT_EQ(rc, QDialog::Accepted);
    EXPECT_EQ(ledger.refreshed, 1);
    EXPECT_EQ(scalar("select su_gmcode from sugum"), "2");
}

TEST_F(BatchFormTest, CancelWritesNothing) {
    const int rc = run(deal::kDiscountForm, [&](deals::BatchMoneyEntryForm& f) {
        f.grid->data().editCell(0, f.entry()->cSum, "500");
        f.btn_close->click();
    });
    EXPECT_EQ(rc, QDialog::Rejected);
    EXPECT_EQ(count("select count(*) from maechul_sum"), 0);
    EXPECT_EQ(ledger.refreshed, 0);
}

// Pictures of both forms for a person to look at, written only when QUORVAN_BATCH_SHOTS names
// a folder: a payment with a ticked row and an open date cell, and a discount.
TEST_F(BatchFormTest, Shots) {
    const QString dir = qEnvironmentVariable("QUORVAN_BATCH_SHOTS");
    if (dir.isEmpty())
        GTEST_SKIP() << "pictures to look at, made when QUORVAN_BATCH_SHOTS names a folder";
    ledger.su = QStringLiteral("F");
    run(deal::kPaymentForm, [&](deals::BatchMoneyEntryForm& f) {
        f.resize(1000, 400);
        ui::GridData& g = f.grid->data();
        g.editCell(0, f.entry()->cSum, "125000");
        g.editCell(0, f.entry()->cMemo, "12월분 결제");
        f.grid->focusRecord(1);
        QCoreApplication::processEvents();
        EXPECT_TRUE(f.grab().save(dir + QStringLiteral("/batch-payment.png")));
        f.reject();
    });
    run(deal::kDiscountForm, [&](deals::BatchMoneyEntryForm& f) {
        f.resize(1000, 400);
        ui::GridData& g = f.grid->data();
        g.editCell(1, f.entry()->cJong, "장려금");
        g.editCell(1, f.entry()->cSum, "30000");
        QCoreApplication::processEvents();
        EXPECT_TRUE(f.grab().save(dir + QStringLiteral("/batch-discount.png")));
        f.reject();
    });
}

}  // namespace

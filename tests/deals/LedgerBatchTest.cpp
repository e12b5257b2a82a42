// The batch entries both ledgers open from the drop-downs of 수금, 수할, 지불 and 지할: the entry
// right first, then the form of the kind with the ledger named as its opener.

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "LedgerFixture.h"
#include "common/program/ProgramState.h"
#include "deals/DealManagement.h"
#include "deals/Discount.h"
#include "deals/Payment.h"
#include "deals/PeriodManagement.h"
#include "deals/WindowList.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"

namespace {

// The modal hook notes a TPayment_f or TDiscount_f as its class name and the kind it took, such as
// "TPayment_f E", and returns at once, so no form holds up the test. Another dialog leaves no
// note.
class LedgerBatchTest : public ledgertest::LedgerData {
  protected:
    void SetUp() override {
        LedgerData::SetUp();
        deals::registerWindows();
        recorder.onModal = [this](QDialog* d) {
            d->show();  // the form takes its kind from the opener when it is shown
            if (auto* p = qobject_cast<TPayment_f*>(d)) opened << "TPayment_f " + p->su_gerae;
            if (auto* p = qobject_cast<TDiscount_f*>(d)) opened << "TDiscount_f " + p->hal_gerae;
            return 0;
        };
    }
    void TearDown() override {
        programState().permission_ins = QStringLiteral("Y");
        LedgerData::TearDown();
    }
    template <class W>
    void runAll(W& w, const QString& tag) {
        // A row names the tool button, the batch action in its menu, the text of the plain entry
        // above that action, and the note the hook must leave.
        const struct {
            const char* arrow;
            const char* action;
            const char* plain;
            const char* form;
        } cases[] = {
            {"ac_sugum_menu", "ac_sugumbloc", "수금", "TPayment_f E"},
            {"ac_suhal_menu", "ac_suhalbloc", "수금할인", "TDiscount_f G"},
            {"ac_jigup_menu", "ac_jigupbloc", "지불", "TPayment_f F"},
            {"ac_jihal_menu", "ac_jihalbloc", "지불할인", "TDiscount_f H"},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.action);
            auto* arrow = w.template findChild<QToolButton*>(QString::fromLatin1(c.arrow));
            ASSERT_NE(arrow, nullptr);
            // An ASSERT that fails in here leaves runAll alone; the calling test goes on with its
            // next line.
            const QList<QAction*> items = arrow->menu()->actions();
            ASSERT_EQ(items.size(), 2);
            EXPECT_EQ(items[0]->text(), QString::fromUtf8(c.plain));
            EXPECT_EQ(items[1]->objectName(), QString::fromLatin1(c.action));

            programState().permission_ins = QStringLiteral("N");
            opened.clear();
            // The case before left its tag in op_frm, so without this the check for an empty tag
            // after the refusal would fail from the second case on.
            programState().op_frm.clear();
            items[1]->trigger();
            EXPECT_EQ(recorder.last(), QStringLiteral("입력 권한이 없습니다."));
            EXPECT_TRUE(opened.isEmpty());
            EXPECT_TRUE(programState().op_frm.isEmpty()) << "nothing is set after a refusal";

            programState().permission_ins = QStringLiteral("Y");
            // The same press with the right given. The list was emptied before the refused press,
            // so it must now hold exactly one form.
            items[1]->trigger();
            EXPECT_EQ(opened, QStringList{QString::fromUtf8(c.form)});
            EXPECT_EQ(programState().op_frm, tag);
        }
    }
    QStringList opened;
};

TEST_F(LedgerBatchTest, TheCustomerLedgerOpensEachBatchEntryAndEmptiesItsSearch) {
    TDealManagement_f w;
    w.show();
    w.edt_find->setText(QStringLiteral("가나"));
    runAll(w, QStringLiteral("DealManagement"));
    EXPECT_TRUE(w.edt_find->text().isEmpty());
    EXPECT_EQ(w.gr_cl, QStringLiteral("no"));
}

TEST_F(LedgerBatchTest, TheCustomerLedgersListShowsTheBalancesABatchCollectionMoved) {
    // The third customer gets no collection, so his row shows that an unmoved balance is still
    // listed as stored.
    const int a = customer("C001", "가나상회", "O", 1000);
    const int b = customer("C002", "다라상회", "O", 2000);
    customer("C003", "마바상회", "O", 3000);
    // Takes the place of the hook from SetUp. The two collections are written while the payment
    // form counts as open, so they are committed before the ledger goes on.
    recorder.onModal = [&](QDialog* d) {
        if (!qobject_cast<TPayment_f*>(d)) return 0;
        header(a, "2011-01-05", "E", 300);  // as the batch save writes a collection per customer
        header(b, "2011-01-05", "E", 500);
        return 0;
    };
    TDealManagement_f w;
    w.show();
    auto* arrow = w.findChild<QToolButton*>(QStringLiteral("ac_sugum_menu"));
    ASSERT_NE(arrow, nullptr);
    arrow->menu()->actions().at(1)->trigger();
    // Had the balances not moved, a list that was not read again would pass the comparison below.
    ASSERT_NE(nowwon(a), 1000);
    ASSERT_NE(nowwon(b), 2000);
    QStringList shown, stored;
    const ui::GridData& g = w.cuGrid1->data();
    for (int r = 0; r < g.recordCount(); ++r) {
        shown << QString::number(g.number(r, w.cuNowwon));
        // Looked up by the customer number in the same row, so the order of the list does not
        // matter.
        stored << QString::number(nowwon(int(g.number(r, w.cuCuno))));
    }
    EXPECT_EQ(shown, stored);
    EXPECT_EQ(shown.size(), 3);
}

TEST_F(LedgerBatchTest, ThePeriodLedgerOpensEachBatchEntry) {
    TPeriodManagement_f w;
    w.show();
    runAll(w, QStringLiteral("PeriodManagement"));
}

}  // namespace

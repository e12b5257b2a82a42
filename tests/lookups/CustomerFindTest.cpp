/*
 * Opens the customer search dialog the way a caller does and checks what it lists and what it
 * hands back. The fixture fills a test database, puts a caller tag in the global program state and
 * starts the dialog by its class name through lookup::run. The recorder's modal hook then stands
 * in for the user: it shows the dialog, lets the test drive it and returns its result. A chosen
 * customer travels through the target registered under the current tag into a fake caller, whose
 * stored picks the tests read after the dialog is gone.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <utility>

#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/lookup/CustomerTarget.h"
#include "common/lookup/LookupRun.h"
#include "common/program/ProgramState.h"
#include "lookups/CustomerFind.h"
#include "lookups/WindowList.h"
#include "platform/ui/GridView.h"
#include "support/TestData.h"

namespace {

// Keeps the picks in order of arrival, so a test can check how many came as well as what they
// hold.
struct FakeCustomerCaller : CustomerTarget {
    std::vector<CustomerPick> picks;
    void applyCustomer(const CustomerPick& p) override { picks.push_back(p); }
};

class CustomerFindTest : public testsupport::DataTest {
  protected:
    // The three customers differ in what the tests need. C1 is active, has a quote in its nickname
    // and belongs to a real employee. C2 is active, has a percent sign in its nickname and points
    // to employee 999, who does not exist. C3 has cu_inout 'O' and must stay out of the lists. The
    // windows are registered first because run opens the dialog by name.
    void SetUp() override {
        DataTest::SetUp();
        lookups::registerWindows();
        // Grades A and B get the same caption on purpose, so a pick that worked the grade back
        // from its caption could not tell them apart.
        exec({"update myinfo set ki_price_a = '소매', ki_price_b = '소매', ki_orderby = '코드순'",
              "insert into damdang (da_code, da_name, da_hand, da_inout, da_belong, da_type) "
              "values ('E1', '김사원', '010-9', 'I', 'P', 'A')"});
        // The database assigns da_no, so it is read back before the customers are inserted: C1
        // stores it as cu_da_no.
        kim = scalar("select max(da_no) from damdang").toInt();
        exec({QStringLiteral("insert into customer (cu_code, cu_nick, cu_name, cu_gubun, cu_class, "
                             "cu_tax, cu_won, cu_nowwon, cu_inout, cu_da_no, cu_saupcode, "
                             "cu_safewon) values ('C1', 'O''Brien', '오브라이언', 'I', 'B', 'Z', "
                             "1234.5, 0, 'I', %1, '1234567890', 99.5)")
                  .arg(kim),
              "insert into customer (cu_code, cu_nick, cu_name, cu_gubun, cu_class, cu_tax, "
              "cu_won, cu_nowwon, cu_inout, cu_da_no) values ('C2', '50% 할인', '할인', 'O', 'G', "
              "'I', -0.4, 0, 'I', 999)",
              "insert into customer (cu_code, cu_nick, cu_name, cu_gubun, cu_class, cu_tax, "
              "cu_won, cu_nowwon, cu_inout) values ('C3', '정리된곳', '정리', 'O', 'A', 'I', 0, "
              "0, 'O')"});
        // The settings were changed above by plain SQL, so the settings row is opened again before
        // a dialog relies on it.
        settingsrow::reopen(dm);
    }
    // The registry holds the address of a fixture member, so it must let go before the fixture
    // dies. The program state is global, and a view right left at N would narrow the lists of the
    // tests that follow.
    void TearDown() override {
        customerlookup::unregisterTarget("Deal", &caller);
        TProgramState& st = programState();
        st.frm.clear();
        st.permission_view = QStringLiteral("Y");
        st.log_da_no = 0;
        DataTest::TearDown();
    }
    // act runs inside the modal call, while the dialog is alive; afterwards only what it stored
    // elsewhere can be checked. The tag is set before the dialog opens because it decides who
    // receives the pick.
    void run(const QString& tag, const QString& text, std::function<void(TCustomerFind_f*)> act) {
        programState().frm = tag;
        recorder.onModal = [&](QDialog* d) {
            auto* f = qobject_cast<TCustomerFind_f*>(d);
            // Any other modal dialog is answered with 0, the value of QDialog::Rejected.
            if (!f) return 0;
            f->show();
            act(f);
            return f->result();
        };
        ASSERT_TRUE(lookup::run("TCustomerFind_f", nullptr, text));
        // The global dialog pointer must be null again once the modal call has returned.
        EXPECT_EQ(CustomerFind_f, nullptr);
    }
    // Gives one "code:balance:grade caption" string per shown row in display order, so one
    // comparison covers filter, order, rounding and caption.
    static QStringList rows(TCustomerFind_f* f) {
        QStringList l;
        const ui::GridData& g = f->cfGrid1->data();
        for (int r : g.shownRows())
            l << g.text(r, f->colCode) + ":" + QString::number(g.number(r, f->colNowwon)) + ":" +
                     g.text(r, f->colClass);
        return l;
    }
    FakeCustomerCaller caller;
    int kim = 0;
};

TEST_F(CustomerFindTest, ListsActiveSearchesBoundAndRoundsHalfEven) {
    run("Deal", "", [](TCustomerFind_f* f) {
        // C1 holds 1234.5, halfway between two whole numbers, and goes to the even one, 1234,
        // where rounding half up would give 1235. C2 holds -0.4 and reads 0 without a minus sign;
        // its grade G has no caption here.
        EXPECT_EQ(rows(f), QStringList({"C1:1234:소매", "C2:0:"}));
        // Lower case finds O'Brien, and the quote is taken as part of the text, although it would
        // end a string literal if it were pasted into the SQL.
        f->edt_find->setText("o'b");
        f->btn_find->click();
        EXPECT_EQ(rows(f), QStringList({"C1:1234:소매"}));
        f->edt_find->setText("50%");
        f->btn_find->click();
        EXPECT_EQ(rows(f), QStringList({"C2:0:"}));
        f->cmb_find->setCurrentIndex(1);  // 이름으로: the employee in charge too
        // Neither name of C1 contains this text. The match comes from 김사원, the employee its
        // cu_da_no points to.
        f->edt_find->setText("김사");
        f->btn_find->click();
        EXPECT_EQ(rows(f), QStringList({"C1:1234:소매"}));
        f->btn_ext->click();
    });
}

// The balances show whole at the first look: the right edge of 적정잔액 lies inside the list, so
// "2,000,000" is never read cut at the dialog's edge as "2,000,00", also where the balances are
// wider than their columns and widen them as the rows come in.
TEST_F(CustomerFindTest, TheBalancesShowWholeAtTheFirstLook) {
    // The pairs are the current and the safe balance written to C1, growing from short figures to
    // 13 digits, so that the later ones need more room than the first.
    for (const auto& [balance, safe] :
         {std::pair{"0", "2000000"}, std::pair{"-1234567890", "2000000"},
          std::pair{"-1234567890123", "2000000000000"}}) {
        SCOPED_TRACE(balance);
        exec({QStringLiteral("update customer set cu_nowwon = %1, cu_safewon = %2 where "
                             "cu_code = 'C1'")
                  .arg(QString::fromLatin1(balance), QString::fromLatin1(safe))});
        run("Deal", "", [](TCustomerFind_f* f) {
            // Lets pending layout and resize events run, so that the widths measured below are the
            // ones a user would see.
            QApplication::processEvents();
            QTreeView* t = f->cfGrid1->treeView();
            const QHeaderView* h = t->header();
            // Position plus width gives the column's right edge in viewport coordinates, which can
            // be compared directly with the viewport width.
            const int right =
                h->sectionViewportPosition(f->colSafewon) + h->sectionSize(f->colSafewon);
            EXPECT_LE(right, t->viewport()->width()) << "dialog " << f->width();
            // Without this check a list scrolled to the right could pass, with the start of the
            // column cut off on the left.
            EXPECT_GE(h->sectionViewportPosition(f->colSafewon), 0);
            f->btn_ext->click();
        });
    }
}

TEST_F(CustomerFindTest, ThePickCarriesTheStoredGradeAndTheEmployee) {
    customerlookup::registerTarget("Deal", &caller);
    // The opening text narrows the list to C1, and the button takes that row without the test
    // selecting it.
    run("Deal", "O'B", [](TCustomerFind_f* f) { f->btn_choice->click(); });
    ASSERT_EQ(caller.picks.size(), 1u);
    const CustomerPick& p = caller.picks[0];
    EXPECT_EQ(p.cu_code, "C1");
    EXPECT_EQ(p.gradeLetter, "B");  // not "A", though both captions read 소매
    EXPECT_EQ(p.vatLetter, "Z");
    EXPECT_EQ(p.balance, 1234);
    // Stored as 99.5: the even neighbour is 100, so half-even goes up here, while 1234.5 above
    // went down.
    EXPECT_EQ(p.safeBalance, 100);
    // The ten digits are split 3-2-5; the boxes below hold the same digits without dashes.
    EXPECT_EQ(p.saupDashed, "123-45-67890");
    EXPECT_EQ(p.saupBoxes.join(""), "1234567890");
    ASSERT_TRUE(p.employee);
    EXPECT_EQ(p.employee->da_hand, "010-9");

    // A missing employee: the not-found branch. A tag nobody registered gets nothing.
    run("Deal", "할인", [](TCustomerFind_f* f) { f->btn_choice->click(); });
    ASSERT_EQ(caller.picks.size(), 2u);
    // Employee 999 has no damdang row, so the pick still arrives but its employee is empty.
    EXPECT_FALSE(caller.picks[1].employee);
    run("Order", "할인", [](TCustomerFind_f* f) { f->btn_choice->click(); });
    // Only "Deal" is registered, so the choice made under "Order" leaves the count at two.
    EXPECT_EQ(caller.picks.size(), 2u);
}

// A hurried double click on 선택 hands the caller one customer, not two.
TEST_F(CustomerFindTest, ADoubleClickOnTheChoiceButtonPicksOnce) {
    customerlookup::registerTarget("Deal", &caller);
    run("Deal", "O'B", [](TCustomerFind_f* f) {
        // The first press and release choose; the second press comes as a double click.
        QTest::mouseClick(f->btn_choice, Qt::LeftButton);
        // The button is used again after the first click has already chosen, so the dialog object
        // has to outlive its closing until the modal call returns.
        QTest::mouseDClick(f->btn_choice, Qt::LeftButton);
        QTest::mouseRelease(f->btn_choice, Qt::LeftButton);
        // Delivers whatever the clicks posted while the hook is still running, so a late second
        // choice would be counted too.
        QCoreApplication::processEvents();
    });
    ASSERT_EQ(caller.picks.size(), 1u);
    EXPECT_EQ(caller.picks[0].cu_code, "C1");
}

// With the view right at N the list keeps to customers whose cu_da_no is the logged-in employee.
// C1 belongs to kim and C2 to 999, so C2 drops out, and the button that lists all must not bring
// it back.
TEST_F(CustomerFindTest, OwnCustomersOnlyWithoutTheViewRight) {
    programState().permission_view = QStringLiteral("N");
    programState().log_da_no = kim;
    run("Deal", "", [](TCustomerFind_f* f) {
        EXPECT_EQ(rows(f), QStringList({"C1:1234:소매"}));
        f->btn_all->click();
        EXPECT_EQ(rows(f), QStringList({"C1:1234:소매"}));
        f->btn_ext->click();
    });
}

}  // namespace

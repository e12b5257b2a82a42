// The batch statement window driven offscreen on a real data file with the real statement forms
// and the printer sink: how it opens, the list and its counts, the loop's order under a sort of
// the view, 취소 during the loop, the confirmation of a count of 0 and the refusal without a
// statement form.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

#include "common/period/PeriodShortcutPanel.h"
#include "common/program/ProgramState.h"
#include "platform/print/PrintOut.h"
#include "platform/ui/GridView.h"
#include "statements/BatchInvioce.h"
#include "statements/StatementFixture.h"
#include "statements/myungse.h"

namespace {

class BatchInvioceWindowTest : public stmttest::IssueTest {
  protected:
    void SetUp() override {
        IssueTest::SetUp();
        programState().nowdate = QDateTime(QDate(2024, 3, 5), QTime(9, 0));
        programState().permission_view = QStringLiteral("Y");
        setting("ga_preview", "바로인쇄");
    }
    int sale(const QString& date, double sum) {
        const int h = header(date, "A", sum);
        line(h, "연필", 1, sum / 1.1, sum - sum / 1.1, 0);
        return h;
    }
};

TEST_F(BatchInvioceWindowTest, OpensEmptyOnTheWorkingDateAndCountsTheChoices) {
    setting("ga_preview", "미리보기");
    const int a = sale("2024-03-05", 11000);
    const int b = sale("2024-03-05", 2200);
    TBatchInvioce_f w;
    EXPECT_EQ(w.windowTitle(), "거래명세서 일괄 발행");
    EXPECT_EQ(w.period->startdate->date(), QDate(2024, 3, 5));
    EXPECT_EQ(w.period->enddate->date(), QDate(2024, 3, 5));
    EXPECT_EQ(w.cmb_jong->currentText(), "매출, 반품입고");
    EXPECT_EQ(w.cmb_preview->currentText(), "미리보기");
    EXPECT_EQ(w.cxGrid1->data().recordCount(), 0);
    EXPECT_FALSE(w.btn_cnc->isVisibleTo(&w));

    w.btn_view->click();
    ASSERT_EQ(w.cxGrid1->data().recordCount(), 2);
    EXPECT_EQ(w.lab_count->text(), "2/2");
    EXPECT_EQ(w.lab_AmountSum->text(), "13,200");
    w.cxGrid1->data().editCell(0, w.gChoice, false);
    EXPECT_EQ(w.lab_count->text(), "1/2");
    EXPECT_EQ(w.lab_AmountSum->text(), "2,200");
    EXPECT_EQ(w.SelectedCount, 1);
    w.cbx_check->setChecked(false);
    EXPECT_EQ(w.lab_count->text(), "0/2");
    EXPECT_EQ(w.lab_AmountSum->text(), "0");
    w.cbx_check->setChecked(true);
    EXPECT_EQ(w.lab_count->text(), "2/2");
    EXPECT_EQ(w.rows()[0].cs_no, a);
    EXPECT_EQ(w.rows()[1].cs_no, b);

    // A start after the end: an empty list.
    w.period->setPeriod(QDate(2024, 3, 6), QDate(2024, 3, 1));
    w.btn_view->click();
    EXPECT_EQ(w.cxGrid1->data().recordCount(), 0);
    EXPECT_EQ(w.lab_count->text(), "0/0");
    EXPECT_EQ(w.lab_AmountSum->text(), "0");
}

// Sorted by amount in the view, the loop still goes in load order; every statement is marked.
// The confirmation names the count; during the loop 조회, the filters and 닫기 are disabled.
TEST_F(BatchInvioceWindowTest, TheLoopGoesInLoadOrderWhateverTheViewsSort) {
    const int small = sale("2024-03-05", 1100);
    const int big = sale("2024-03-05", 99000);
    const int mid = sale("2024-03-05", 5500);
    TBatchInvioce_f w;
    w.btn_view->click();
    w.cxGrid1->data().setSort({{w.gSalesum, Qt::DescendingOrder}});
    ASSERT_EQ(w.cxGrid1->data().shownRows().front(), 1);
    bool disabledWhileRunning = true;
    onPrinted = [&] {
        disabledWhileRunning = disabledWhileRunning && !w.btn_view->isEnabled() &&
                               !w.btn_ext->isEnabled() && !w.cmb_jong->isEnabled() &&
                               w.btn_cnc->isVisibleTo(&w) && w.running();
    };
    w.btn_print->click();
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages[0].kind, ui::MessageKind::Confirmation);
    EXPECT_EQ(recorder.messages[0].text,
              "3건의 거래명세서를 바로 인쇄(발행) 하도록 선택하였습니다.\r\r"
              "지금 인쇄를 시작 하시겠습니까?");
    EXPECT_EQ(output->headers, (QList<int>{small, big, mid}));
    EXPECT_EQ(printed.size(), 3);
    EXPECT_TRUE(disabledWhileRunning);
    EXPECT_FALSE(w.running());
    EXPECT_TRUE(w.btn_view->isEnabled());
    EXPECT_FALSE(w.btn_cnc->isVisibleTo(&w));
    EXPECT_EQ(marked(), QString("%1 %2 %3").arg(small).arg(big).arg(mid));
}

// 취소 during the first statement: it is finished and marked, the others are not reached.
TEST_F(BatchInvioceWindowTest, CancelLetsTheStatementUnderWayFinish) {
    const int first = sale("2024-03-05", 1100);
    sale("2024-03-05", 2200);
    sale("2024-03-05", 3300);
    TBatchInvioce_f w;
    w.btn_view->click();
    onPrinted = [&] {
        if (w.btn_cnc->isEnabled()) w.btn_cnc->click();
    };
    w.btn_print->click();
    EXPECT_EQ(output->headers, QList<int>{first});
    EXPECT_EQ(marked(), QString::number(first));
    EXPECT_TRUE(recorder.messages.size() == 1) << recorder.last().toStdString();
}

// A count of 0 asks all the same and does nothing; No does nothing; no form set refuses with the
// way to the settings and marks nothing.
TEST_F(BatchInvioceWindowTest, NothingIsPrintedOrMarkedWithoutChoiceAnswerOrForm) {
    sale("2024-03-05", 1100);
    TBatchInvioce_f w;
    w.btn_view->click();
    w.cbx_check->setChecked(false);
    w.btn_print->click();
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_TRUE(recorder.messages[0].text.startsWith("0건의 거래명세서를"));
    w.cbx_check->setChecked(true);
    recorder.answers << ui::Answer::No;
    w.btn_print->click();
    EXPECT_TRUE(output->headers.isEmpty());
    setting("ga_myunggubun", "");
    recorder.messages.clear();
    w.btn_print->click();
    ASSERT_EQ(recorder.messages.size(), 2);
    EXPECT_EQ(recorder.messages[1].kind, ui::MessageKind::Information);
    EXPECT_TRUE(recorder.messages[1].text.contains("[거래명세서 설정]"));
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_EQ(marked(), "");
}

}  // namespace

// The batch statement issue without its window, on a real data file with the real statement
// forms and the printer sink: the list by kind filter and the view right, the count and sum
// texts, the confirmations, and the issue loop's order, stop, refusal and marks.

#include <gtest/gtest.h>

#include <QPrinterInfo>

#include "common/program/ProgramState.h"
#include "platform/print/PrintOut.h"
#include "statements/BatchStatementIssue.h"
#include "statements/StatementFixture.h"
#include "statements/myungse.h"

namespace {

using statements::BatchKinds;
using statements::BatchRow;
using statements::BatchStatementIssue;
using Outcome = BatchStatementIssue::HeaderResult::Outcome;

// The real statement output, recording the header of every request it is handed.

class BatchStatementIssueTest : public stmttest::IssueTest {
  protected:
    // The base SetUp runs first, then the modal hook is replaced by one that only counts. It
    // returns 0, the value of QDialog::Rejected, so the preview runs below also show that a header
    // is marked without the preview being accepted.
    void SetUp() override {
        IssueTest::SetUp();
        recorder.onModal = [this](QDialog*) {
            ++previews;
            return 0;
        };
    }
    // Joins the numbers in list order, so one string comparison checks content, order and length
    // together, and a failure prints both lists. An empty list gives an empty string.
    static QString nos(const std::vector<BatchRow>& rows) {
        QStringList l;
        for (const BatchRow& r : rows) l << QString::number(r.cs_no);
        return l.join(u' ');
    }
    // The same text for the plain numbers that the output and the progress callback collect, so
    // they compare directly with loaded rows.
    static QString nos(const QList<int>& v) {
        QStringList l;
        for (int n : v) l << QString::number(n);
        return l.join(u' ');
    }

    // Counts over the whole test; a test that runs several passes sets it back to 0 itself.
    int previews = 0;
};

TEST_F(BatchStatementIssueTest,
       TheListTakesTheKindsOfItsFilterAndOnlyTheUsersOwnDealsWithoutTheViewRight) {
    // A second employee, whose number is later written into one header to make it another user's
    // deal.
    const int other = insert(
        "insert into damdang (da_code, da_name) values ('D2', '최사원') "
        "returning da_no",
        {});
    // Inserted out of date order: the list orders by date, then number.
    const int a = header("2024-03-05", "A", 11000);
    // Inserted second but dated a day earlier, so it must lead the full list; ordering by number
    // alone would put it after the first header.
    const int b = header("2024-03-04", "B", 22000);
    const int c = header("2024-03-05", "C", -3300);
    const int d = header("2024-03-05", "D", -1100);
    header("2024-03-05", "E", 5000);  // settlements never list
    const int foreign = header("2024-03-05", "A", 7700);
    // Moves the deal to the second employee after the insert. It keeps the date and kind of the
    // user's own deals, so only its owner can keep it out of the "N" case.
    exec({QStringLiteral("update maechul_sum set cs_da_no = %1 where cs_no = %2")
              .arg(other)
              .arg(foreign)});
    // The cases end on 2024-03-05 and still expect that day's deals, so the end date is inclusive
    // and this header is the first day outside it.
    header("2024-03-06", "A", 1000);  // after the period
    const auto n = [](int x) { return QString::number(x); };

    struct Case {
        BatchKinds kinds;
        QString view;
        QString start, end;
        QString rows;
    };
    // Kinds A and D make up the sale side, B and C the purchase side. The fourth case repeats the
    // second without the view right and loses just the foreign deal. The last one has its start
    // after its end and expects an empty list.
    const Case cases[] = {
        {BatchKinds::All, "Y", "2024-03-01", "2024-03-05",
         n(b) + ' ' + n(a) + ' ' + n(c) + ' ' + n(d) + ' ' + n(foreign)},
        {BatchKinds::SaleSide, "Y", "2024-03-01", "2024-03-05",
         n(a) + ' ' + n(d) + ' ' + n(foreign)},
        {BatchKinds::PurchaseSide, "Y", "2024-03-01", "2024-03-05", n(b) + ' ' + n(c)},
        {BatchKinds::SaleSide, "N", "2024-03-01", "2024-03-05", n(a) + ' ' + n(d)},
        {BatchKinds::All, "Y", "2024-03-05", "2024-03-04", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE((k.view + ' ' + k.start + ' ' + k.end + ' ' + n(int(k.kinds))).toStdString());
        TProgramState st;
        st.permission_view = k.view;
        // The user's number is set in the "Y" cases too, so the foreign deal in their expected
        // rows shows that the view right lifts the owner filter, not that a number was lacking.
        st.log_da_no = da;
        const std::vector<BatchRow> rows =
            BatchStatementIssue(dm).load(k.start, k.end, k.kinds, st);
        EXPECT_EQ(nos(rows), k.rows);
        // Rows come out of the load ticked; a caller that wants fewer statements unticks them.
        for (const BatchRow& r : rows) EXPECT_TRUE(r.chosen);
    }
    // A default program state also lists the foreign deal: four rows for the one day. The later
    // tests rely on this when they load without setting a user or a right.
    TProgramState st;
    const std::vector<BatchRow> rows =
        BatchStatementIssue(dm).load("2024-03-05", "2024-03-05", BatchKinds::All, st);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].cucode, "C1");
    EXPECT_EQ(rows[0].cunick, "가나 상사");
    EXPECT_EQ(rows[0].daname, "박담당");
    // Row 0 is the A header, so row 1 is the C header and row 2 the D header, in order of their
    // numbers.
    EXPECT_EQ(statements::batchKindText(rows[1].kind), "반출");
    EXPECT_EQ(statements::batchKindText(rows[2].kind), "반입");
}

TEST_F(BatchStatementIssueTest, CountAndSumFollowTheChoicesAndAnEmptyListShowsNoughts) {
    // The rows are default-made and no choice is set, so the first count of 3/3 also checks that a
    // new row starts chosen.
    std::vector<BatchRow> rows(3);
    rows[0].salesum = 1234567;
    rows[1].salesum = -1100;
    // The fraction tests the rounding. All three rows add up to 1233967.4, shown as 1,233,967.
    // Without the first they give -599.6, shown as -600, where cutting off the fraction would give
    // -599.
    rows[2].salesum = 500.4;
    EXPECT_EQ(BatchStatementIssue::countText(rows), "3/3");
    EXPECT_EQ(BatchStatementIssue::sumText(rows), "1,233,967");
    rows[0].chosen = false;
    EXPECT_EQ(BatchStatementIssue::countText(rows), "2/3");
    EXPECT_EQ(BatchStatementIssue::sumText(rows), "-600");
    // The total counts all rows and the first figure only the chosen ones, so an empty list still
    // has both figures.
    EXPECT_EQ(BatchStatementIssue::countText({}), "0/0");
    EXPECT_EQ(BatchStatementIssue::sumText({}), "0");
}

TEST_F(BatchStatementIssueTest, TheConfirmationSaysTheCountAndTheMode) {
    // The flag picks the wording in both sentences, at once or after a preview. The count is
    // grouped by thousands, and a count of 0 still yields the full text.
    EXPECT_EQ(BatchStatementIssue::confirmation(1234, false),
              "1,234건의 거래명세서를 바로 인쇄(발행) 하도록 선택하였습니다.\r\r"
              "지금 인쇄를 시작 하시겠습니까?");
    EXPECT_EQ(BatchStatementIssue::confirmation(0, true),
              "0건의 거래명세서를 미리보기 후 인쇄(발행) 하도록 선택하였습니다.\r\r"
              "지금 미리보기 후 인쇄를 시작 하시겠습니까?");
}

// Every chosen header in load order, each printed once and marked; unticked rows untouched; in
// preview mode the header is marked once its preview closed.
TEST_F(BatchStatementIssueTest, EveryChosenHeaderIsPrintedInLoadOrderAndMarkedAfterIt) {
    // The later date is inserted first, so the load order differs from the insertion order and a
    // loop that went by insertion would fail the checks.
    const int late = header("2024-03-05", "A", 11000);
    line(late, "연필", 10, 1000, 10000, 1000);
    const int early = header("2024-03-04", "A", 5500);
    line(early, "지우개", 5, 1000, 5000, 500);
    const int skipped = header("2024-03-04", "D", -1100);
    line(skipped, "반품", -1, 1000, -1000, -100);

    for (bool preview : {false, true}) {
        SCOPED_TRACE(preview);
        // The first pass leaves both headers marked. Without this reset the second pass would find
        // those marks and its check would prove nothing.
        exec({"update maechul_sum set cs_myung = 'N'"});
        output->headers.clear();
        printed.clear();
        previews = 0;
        TProgramState st;
        std::vector<BatchRow> rows =
            BatchStatementIssue(dm).load("2024-03-01", "2024-03-31", BatchKinds::SaleSide, st);
        ASSERT_EQ(nos(rows), QString("%1 %2 %3").arg(early).arg(skipped).arg(late));
        // The unticked row lies between the two chosen ones, so the loop has to step over it and
        // go on, not merely end early.
        rows[1].chosen = false;
        QList<int> current;
        // The stop callback is asked but never agrees; the other callback collects the number of
        // each header the loop takes up, which must match what the output received.
        const BatchStatementIssue::Run run = BatchStatementIssue(dm).issue(
            rows, preview, [] { return false; }, [&](int no) { current << no; }, nullptr);
        EXPECT_FALSE(run.refused);
        EXPECT_FALSE(run.stopped);
        EXPECT_EQ(nos(output->headers), QString("%1 %2").arg(early).arg(late));
        EXPECT_EQ(nos(current), nos(output->headers));
        // The mode stays readable in the shared program state after the run, with one value for
        // preview and another for printing at once.
        EXPECT_EQ(programState().op_frm2, preview ? "BatchInvioce_Preview" : "BatchInvioce_Print");
        EXPECT_EQ(previews, preview ? 2 : 0);
        EXPECT_EQ(printed.size(), preview ? 0 : 2);
        // Results hold an entry for each chosen row only: three rows were loaded, two are
        // reported.
        ASSERT_EQ(run.results.size(), 2u);
        for (const auto& r : run.results) EXPECT_EQ(r.outcome, Outcome::Marked);
        // The marked headers are expected in order of number, while printing went by date, hence
        // the smaller number first here.
        EXPECT_EQ(marked(), QString("%1 %2").arg(std::min(early, late)).arg(std::max(early, late)));
        // A depth of 0 means that no write transaction is left open once the marks are written.
        EXPECT_EQ(dm->Work_Transaction1->writeDepth(), 0);
    }
}

// The stop answered between headers: the statement under way is finished and marked, later
// chosen ones are neither printed nor marked. A choice changed before its row is reached counts.
TEST_F(BatchStatementIssueTest, AStopLetsTheStatementUnderWayFinishAndLaterChoicesCount) {
    setting("ga_preview", "바로인쇄");
    for (int i = 0; i < 4; ++i) line(header("2024-03-05", "A", 1100), "연필", 1, 1000, 1000, 100);
    TProgramState st;
    std::vector<BatchRow> rows =
        BatchStatementIssue(dm).load("2024-03-05", "2024-03-05", BatchKinds::All, st);
    ASSERT_EQ(rows.size(), 4u);
    rows[3].chosen = false;
    int asked = 0;
    // The first and second questions let rows 0 and 1 through. The third answers true before row
    // 2, so two statements go out and neither row 2 nor the newly ticked row 3 is reached.
    const BatchStatementIssue::Run run = BatchStatementIssue(dm).issue(
        rows, false,
        [&] {
            ++asked;
            if (asked == 2) rows[3].chosen = true;  // ticked while the loop runs: not reached
            return asked == 3;
        },
        {}, nullptr);
    EXPECT_TRUE(run.stopped);
    EXPECT_EQ(nos(output->headers), QString("%1 %2").arg(rows[0].cs_no).arg(rows[1].cs_no));
    EXPECT_EQ(marked(), QString("%1 %2").arg(rows[0].cs_no).arg(rows[1].cs_no));
}

// Nothing chosen, or no statement form set: nothing printed, nothing marked; the refusal leads
// the user to the settings.
TEST_F(BatchStatementIssueTest, NothingChosenOrNoFormSetPrintsAndMarksNothing) {
    const int h = header("2024-03-05", "A", 1100);
    line(h, "연필", 1, 1000, 1000, 100);
    TProgramState st;
    std::vector<BatchRow> rows =
        BatchStatementIssue(dm).load("2024-03-05", "2024-03-05", BatchKinds::All, st);
    rows[0].chosen = false;
    // Both callbacks may be left empty. A run with nothing chosen ends normally with no results,
    // which is different from a refusal.
    BatchStatementIssue::Run run = BatchStatementIssue(dm).issue(rows, false, {}, {}, nullptr);
    EXPECT_FALSE(run.refused);
    EXPECT_TRUE(run.results.empty());

    rows[0].chosen = true;
    // An empty value, a number without a form and a text that is no number must all be refused
    // alike; the forms belong to the values 1 and 2.
    for (const char* form : {"", "3", "x"}) {
        SCOPED_TRACE(form);
        setting("ga_myunggubun", form);
        run = BatchStatementIssue(dm).issue(rows, false, {}, {}, nullptr);
        EXPECT_TRUE(run.refused);
        EXPECT_TRUE(run.message.contains("[거래명세서 설정]")) << run.message.toStdString();
        // The refusal comes before the first row is taken up, so the chosen row has no result, not
        // even a failed one.
        EXPECT_TRUE(run.results.empty());
        EXPECT_TRUE(output->headers.isEmpty());
        EXPECT_TRUE(printed.isEmpty());
        EXPECT_EQ(marked(), "");
    }
}

// A mark that fails after its statement went out is reported by header, and the loop goes on.
TEST_F(BatchStatementIssueTest, AFailedMarkAfterAPrintedStatementIsReported) {
    const int h1 = header("2024-03-05", "A", 1100);
    line(h1, "연필", 1, 1000, 1000, 100);
    const int h2 = header("2024-03-05", "A", 2200);
    line(h2, "공책", 2, 1000, 2000, 200);
    // The exception has to exist before the trigger that names it. The trigger fires only when
    // this one header is set to Y, so other updates and the second header's mark pass.
    exec({"create exception no_mark 'no mark'",
          QStringLiteral("create trigger refuse_mark for maechul_sum before update as begin "
                         "if (new.cs_no = %1 and new.cs_myung = 'Y') then exception no_mark; end")
              .arg(h1)});
    TProgramState st;
    const std::vector<BatchRow> rows =
        BatchStatementIssue(dm).load("2024-03-05", "2024-03-05", BatchKinds::All, st);
    const BatchStatementIssue::Run run =
        BatchStatementIssue(dm).issue(rows, false, {}, {}, nullptr);
    ASSERT_EQ(run.results.size(), 2u);
    EXPECT_EQ(run.results[0].outcome, Outcome::Unmarked);
    EXPECT_TRUE(run.results[0].message.contains(QString::number(h1)));
    EXPECT_EQ(run.results[1].outcome, Outcome::Marked);
    // The run can list the headers that were printed but not marked, so a caller need not search
    // the results.
    EXPECT_EQ(run.unmarked(), std::vector<int>{h1});
    // Both statements went out although one mark failed, because the mark is written after the
    // printing.
    EXPECT_EQ(printed.size(), 2);
    EXPECT_EQ(marked(), QString::number(h2));
    // The failed update must not leave its write transaction open either, or the following header
    // would be written inside it.
    EXPECT_EQ(dm->Work_Transaction1->writeDepth(), 0);
}

// Printing at once without a printer: the loop ends with the Korean message, nothing marked.
TEST_F(BatchStatementIssueTest, WithoutAPrinterNothingIsMarked) {
    // With the sink removed below, the output goes to the machine's own printer. Where one exists
    // the statement would really be printed and the expected failure would not occur.
    if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "this machine has a printer";
    print::setPrinterSink({});
    const int h = header("2024-03-05", "A", 1100);
    line(h, "연필", 1, 1000, 1000, 100);
    // The second chosen header is there to show that the loop ends: two rows are handed in and one
    // result comes back.
    line(header("2024-03-05", "A", 1100), "연필", 1, 1000, 1000, 100);
    TProgramState st;
    const std::vector<BatchRow> rows =
        BatchStatementIssue(dm).load("2024-03-05", "2024-03-05", BatchKinds::All, st);
    const BatchStatementIssue::Run run =
        BatchStatementIssue(dm).issue(rows, false, {}, {}, nullptr);
    ASSERT_EQ(run.results.size(), 1u);
    // Unlike a failed mark, a failed print ends the run, and its message gives the general
    // sentence first and then the cause.
    EXPECT_EQ(run.results[0].outcome, Outcome::Failed);
    EXPECT_TRUE(run.message.startsWith("거래명세서 출력을 완료하지 못했습니다."));
    EXPECT_TRUE(run.message.contains("프린터")) << run.message.toStdString();
    EXPECT_EQ(marked(), "");
}

}  // namespace

// The SmileEDI test console against the stand-in: each button's call sequence (signed in with
// the sample identity, SmInitTax(2), SmCloseTax whatever happened), the log blocks, the sample
// documents the agent takes, and the page buttons that leave the log alone.

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>

#include "einvoice/DllTest.h"
#include "platform/einvoice/SmileEdiAgent.h"
#include "support/TestData.h"

namespace {

using einvoice::SmileEdiStandIn;

class DllTestConsoleTest : public testsupport::HomeTest {
  protected:
    // The registered pointer refers to a member of this fixture, so it is valid only until
    // TearDown withdraws it.
    void SetUp() override {
        HomeTest::SetUp();
        einvoice::setSmileEdi(&agent);
    }
    // Withdraws the pointer before the fixture and its agent are destroyed; otherwise the global
    // setting would dangle into the next test.
    void TearDown() override {
        einvoice::setSmileEdi(nullptr);
        HomeTest::TearDown();
    }
    // Splitting keeps empty parts, so an empty log counts as one line, not zero. Expected counts
    // of 1 below therefore also fit a log with nothing in it.
    QStringList logLines() const { return w.MemoLog->toPlainText().split(u'\n'); }
    SmileEdiStandIn agent;
    TDllTest_f w;
};

TEST_F(DllTestConsoleTest, SampleDocumentsAreOnesTheAgentTakes) {
    EXPECT_EQ(einvoice::smileEdiTagProblem(TDllTest_f::sampleDocument(true)), QString());
    EXPECT_EQ(einvoice::smileEdiTagProblem(TDllTest_f::sampleDocument(false)), QString());
    EXPECT_TRUE(TDllTest_f::sampleDocument(true).contains("Impo_num"));
    EXPECT_FALSE(TDllTest_f::sampleDocument(false).contains("Impo_num"));
    // The key document carries only the serial number and the two business numbers, supplier
    // first.
    EXPECT_EQ(TDllTest_f::keyDocument("2009-11-1", false),
              "<TaxInvoice><TaxInvoice.Serialnum>2009-11-1</TaxInvoice.Serialnum>"
              "<TaxInvoice.S_compnum>2148612345</TaxInvoice.S_compnum>"
              "<TaxInvoice.R_compnum>1058712345</TaxInvoice.R_compnum></TaxInvoice>");
}

// The sequences of the exchange buttons for each answer of the agent: the calls in order, the
// message shown, and SmCloseTax ending every one.
TEST_F(DllTestConsoleTest, ExchangesCloseWhateverTheAgentAnswers) {
    // These replies carry a button past sign-in and initialisation. A function without an entry
    // answers as a refusal, which is how the cases below stop at a chosen step.
    const QHash<QString, QVariant> ready{{"SmSetUserInfo", true}, {"SmInitTax", true}};
    QHash<QString, QVariant> sent = ready;
    sent["SmSendTax"] = true;
    QHash<QString, QVariant> cancelled = ready;
    cancelled["SmTaxCancel"] = true;
    cancelled["SmGetOkCount"] = 2;
    const struct {
        const char* name;
        QPushButton* button;
        QHash<QString, QVariant> replies;
        QStringList calls;
        QString message;
        // Counted with logLines(), so 1 is the smallest possible value.
        int logLines;
    } cases[] = {
        {"issuer refused",
         w.ButtonSendTax,
         {},
         {"SmSetUserInfo", "SmCloseTax"},
         "발행자정보 설정오류",
         1},
        {"init refused",
         w.ButtonState,
         {{"SmSetUserInfo", true}},
         {"SmSetUserInfo", "SmInitTax", "SmGetMessage", "SmCloseTax"},
         "초기화실패:SmileEDI 연동 모듈이 설치되어 있지 않습니다.",
         1},
        {"send refused",
         w.ButtonSendTax,
         ready,
         {"SmSetUserInfo", "SmInitTax", "SmAddTax", "SmAddTax", "SmSendTax", "SmGetMessage",
          "SmCloseTax"},
         "실패:SmileEDI 연동 모듈이 설치되어 있지 않습니다.",
         1},
        {"mail refused",
         w.ButtonSendMail,
         ready,
         {"SmSetUserInfo", "SmInitTax", "SmAddRow", "SmAddRow", "SmSendMail", "SmGetMessage",
          "SmCloseTax"},
         "실패:SmileEDI 연동 모듈이 설치되어 있지 않습니다.",
         1},
        {"cancelled",
         w.ButtonTaxCancel,
         cancelled,
         {"SmSetUserInfo", "SmInitTax", "SmAddRow", "SmAddRow", "SmTaxCancel", "SmGetOkCount",
          "SmTaxState", "SmTaxState", "SmCloseTax"},
         "성공 : 2건",
         9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        agent.clear();
        // The whole table is replaced, so no answer of the previous case stays in force.
        agent.replies = c.replies;
        recorder.messages.clear();
        // Seeding the log shows that a click empties it even when the exchange is refused at the
        // first call.
        w.MemoLog->setPlainText(QStringLiteral("old"));
        c.button->click();
        EXPECT_EQ(agent.functions(), c.calls);
        EXPECT_EQ(recorder.last(), c.message);
        EXPECT_EQ(logLines().size(), c.logLines) << w.MemoLog->toPlainText().toStdString();
        EXPECT_FALSE(w.MemoLog->toPlainText().contains("old"));
        // In the "issuer refused" case the second call is SmCloseTax, so the argument is checked
        // only where initialisation was reached.
        if (agent.calls.size() > 1 && agent.calls[1].function == "SmInitTax")
            EXPECT_EQ(agent.calls[1].args, QList<QByteArray>{"2"});
    }

    // An issue that went out: one block of twelve lines per sample, A first.
    agent.clear();
    agent.replies = sent;
    agent.replies["SmTaxState"] = QByteArray("S");
    w.ButtonSendTax->click();
    const QStringList lines = logLines();
    // Two samples of twelve lines make 24. This is an ASSERT because the fixed indexes below would
    // run past a shorter list.
    ASSERT_EQ(lines.size(), 24);
    EXPECT_EQ(lines[0], "일련번호:2009-11-1");
    EXPECT_EQ(lines[1], "공급받는자:1058712345");
    EXPECT_EQ(lines[2], "상태코드:S");
    EXPECT_EQ(lines[3], "상태변경시간:SmTaxStateDate:2009-11-1");
    EXPECT_EQ(lines[11], QString(40, u'-'));
    EXPECT_EQ(lines[12], "일련번호:2009-11-2");

    // States with no fetched row: the index section ends at its count line.
    agent.clear();
    // SmGetTotCount is left without a reply, so the total reads as 0 and no row is fetched.
    agent.replies = ready;
    agent.replies["SmGetTaxStateAll"] = true;
    w.ButtonState->click();
    const QStringList states = logLines();
    // The sum is 36, with the count line at index 35.
    ASSERT_EQ(states.size(), 2 * 15 + 2 + 4);
    EXPECT_EQ(states[5], "거래처확인시간:SmTaxReadDate:2009-11-1");
    EXPECT_EQ(states.last(), "---------- 0건 ----------");
    EXPECT_EQ(agent.calls[agent.calls.size() - 2].function, "SmGetTotCount");
    EXPECT_EQ(agent.calls.last().function, "SmCloseTax");
}

TEST_F(DllTestConsoleTest, SearchWritesOneBlockPerFoundInvoiceAndPagesLeaveTheLog) {
    // SmInitTax is left out on purpose: the search must succeed without it, going from sign-in
    // straight to the query, which is then calls[1].
    agent.replies = {{"SmSetUserInfo", true}, {"SmGetTaxSearch", true}, {"SmGetTotCount", 2}};
    w.ButtonTaxSearch->click();
    EXPECT_FALSE(agent.functions().contains("SmInitTax"));
    EXPECT_EQ(agent.calls[1].args, (QList<QByteArray>{"R", "20090901", "20090930", "0"}));
    const QStringList lines = logLines();
    // Two found invoices at 40 lines each give 80, so the second heading sits at index 40.
    ASSERT_EQ(lines.size(), 2 * 40);
    EXPECT_EQ(lines[0], "-- 1번째 --");
    EXPECT_EQ(lines[1], "일련번호:Serialnum:1");
    EXPECT_EQ(lines[40], "-- 2번째 --");
    EXPECT_EQ(agent.calls.last().function, "SmCloseTax");

    // Only the count changes; the other replies stay. The 80 lines of the previous search are
    // still in the log, so an empty log shows that the search clears it before writing.
    agent.replies["SmGetTotCount"] = 0;
    w.ButtonTaxSearch->click();
    EXPECT_TRUE(w.MemoLog->toPlainText().isEmpty()) << "nothing found, no block";

    w.MemoLog->setPlainText(QStringLiteral("kept"));
    // Clearing the record makes the two page clicks calls 0 and 1. The count of exactly two also
    // shows that neither sign-in nor SmCloseTax surrounds them.
    agent.clear();
    w.Button1->click();
    w.BitBtn1->click();
    EXPECT_EQ(w.MemoLog->toPlainText(), "kept");
    ASSERT_EQ(agent.calls.size(), 2);
    EXPECT_EQ(agent.calls[0].args, (QList<QByteArray>{"947", "2148612345", "", "", "MEMB_JOIN"}));
    EXPECT_EQ(agent.calls[1].args,
              (QList<QByteArray>{"947", "2148612345", "plum482", "plum482", "DTI_S_SEARCH"}));
}

}  // namespace
